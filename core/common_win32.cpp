#include "core/common_win32.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/xml_doc.h"

void EnsureXmlDeclaration(const std::vector<std::string>& lines, const std::filesystem::path& file)
{
    std::vector<std::string> out = lines;
    if (std::find(out.begin(), out.end(), platform::xml::kDeclaration) == out.end())
        out.insert(out.begin(), std::string(platform::xml::kDeclaration));
    platform::files::replaceFile(file, platform::xml::joinLinesCp1252(out));
}

std::string GetAppDataFolder()
{
    return platform::files::userDataHome().string();
}

std::string GetRegisteredOwner()
{
    return platform::files::accountFullName();
}

std::string GetRegisteredOrganization(std::string_view configured)
{
    return std::string(configured);
}

int GetWindowsVersionKind()
{
    return 9;
}

namespace {

void removeAll(std::string& text, std::string_view what)
{
    if (what.empty())
        return;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p))
        text.erase(p, what.size());
}

}  // namespace

double ParseDisplayedNumber(std::string_view shown, const platform::text::FormatSettings& settings)
{
    std::string t(shown);
    removeAll(t, settings.thousandSeparator);
    removeAll(t, settings.currencyString);
    removeAll(t, "%");
    removeAll(t, "Unknown");
    // The original's own negative currency form wraps the amount in parentheses.
    bool negative = false;
    const auto open = t.find('('), close = t.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close) {
        t.erase(close, 1);
        t.erase(open, 1);
        negative = true;
    }
    if (t.find('-') != std::string::npos) {
        removeAll(t, "-");
        negative = true;
    }
    const auto first = t.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    const auto v = platform::text::strToFloat(t, settings);
    if (!v)
        throw platform::text::EConvertError(platform::text::EConvertError::kNumber,
                                            "'" + std::string(shown) + "' is not a valid floating point value");
    return negative ? -*v : *v;
}

double ParseDisplayedNumber(std::string_view text)
{
    return ParseDisplayedNumber(text, platform::text::current());
}
