#include "documents/document_fields.h"

#include <charconv>
#include <cmath>

namespace docfields {

namespace {
thread_local std::string refusedElement;
}  // namespace

const std::string& RefusedElement() { return refusedElement; }
void ClearRefusal() { refusedElement.clear(); }

void Refuse(const char* element)
{
    refusedElement = element ? element : "";
    throw ReadFailure{};
}

const platform::text::FormatSettings& fixedForm()
{
    static const platform::text::FormatSettings form = platform::text::unitedStates();
    return form;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::optional<long long> parseInt(std::string_view text)
{
    text = trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::string realText(double value) { return platform::text::floatToStr(value, fixedForm()); }

std::string dateText(TDateTime date)
{
    // The calendar's own range (years 1 to 9999); anything else has no text.
    if (!std::isfinite(date) || date < -693593.0 || date >= 2958466.0)
        date = 0;
    return platform::text::formatDateTime("mm/dd/yyyy", date, fixedForm());
}

std::optional<double> parseReal(std::string_view text, const platform::text::FormatSettings& user)
{
    // "NAN" and "INF" are what a non-finite value was once written as; no calculator can take one, so a
    // field holding either fails the load like any other text that is no number.
    const std::string_view t = trim(text);
    if (auto v = platform::text::strToFloat(t, fixedForm()))
        return v;
    return platform::text::strToFloat(t, user);
}

std::optional<TDateTime> parseDate(std::string_view text, const platform::text::FormatSettings& user)
{
    if (auto d = platform::text::strToDate(text, fixedForm()))
        return d;
    return platform::text::strToDate(text, user);
}

}  // namespace docfields
