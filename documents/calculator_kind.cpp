#include "documents/calculator_kind.h"

#include <string>
#include <string_view>

#include "documents/calculator_rows.h"

namespace {

// The one kind that no calculator opens (the main window refuses it) but that its extension still names.
constexpr struct {
    int kind;
    const char* extension;
} kKindWithoutCalculator{27, "bam"};

bool sameExtension(std::string_view ext, const char* extension)
{
    if (!extension || ext.size() != std::char_traits<char>::length(extension))
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i])
            return false;
    }
    return true;
}

// The text after the last dot, empty when a folder separator or drive colon follows that dot (a dot
// in a folder's name is no extension). Both separators count, as names come from either system.
std::string_view extensionOf(std::string_view name)
{
    auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    auto sep = name.find_last_of("\\/:");
    if (sep != std::string_view::npos && sep > dot)
        return {};
    return name.substr(dot + 1);
}

}  // namespace

int CalculatorKindFromExtension(const std::string& fileName)
{
    const std::string_view ext = extensionOf(fileName);
    if (ext.empty())
        return 0;
    // The prompt files of the budget and net worth calculators are no row's extension: they select nothing.
    for (const TCalculatorRow& row : CalculatorRows())
        if (row.documentKind != 0 && (sameExtension(ext, row.extension) || sameExtension(ext, row.otherExtension)))
            return row.documentKind;
    return sameExtension(ext, kKindWithoutCalculator.extension) ? kKindWithoutCalculator.kind : 0;
}
