/*
 * Turns a delimited text file into a table of strings in one call to Parse. TIniText first reduces
 * the definition text to pairs of section and line, which tell how many lines to remove and how
 * wide a row is. The data is then read, brought to UTF-8, cut into lines, thinned out and split at
 * the delimiter. The protected members of TParser carry the intermediate results, so each Parse
 * overwrites those of the call before, and a delimiter other than the comma has to be set ahead of
 * it.
 */
#include "documents/parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "documents/document_fields.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/intl.h"

namespace {

constexpr std::size_t kMaxImportBytes = 16u << 20;

std::string upper(std::string s)
{
    // toupper is defined only for unsigned char values and EOF, so the parameter type keeps bytes
    // above 127 from arriving as negative numbers.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    // CR LF ends one line, as does a lone CR or LF. A final line end adds no empty line, because
    // the rest is stored after the loop only when it holds text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

TIniText::TIniText(const std::string& text)
{
    std::string section;
    for (const auto& raw : splitLines(text)) {
        std::string line(docfields::trim(raw));
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = upper(std::string(docfields::trim(line.substr(1, line.size() - 2))));
            continue;
        }
        // Entries ahead of the first section header are stored under an empty section name.
        entries_.push_back({section, line});
    }
}

int TIniText::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    std::string s = upper(section), k = upper(key);
    for (const auto& e : entries_) {
        if (e.section != s)
            continue;
        auto eq = e.line.find('=');
        if (eq == std::string::npos || upper(std::string(docfields::trim(e.line.substr(0, eq)))) != k)
            continue;
        auto v = docfields::parseInt(e.line.substr(eq + 1));
        // The first entry with the key decides: a value that does not parse or lies beyond a
        // million either way gives the default, and a later duplicate is not tried.
        if (!v || *v < -1000000 || *v > 1000000)
            return defaultValue;
        return static_cast<int>(*v);
    }
    return defaultValue;
}

std::vector<std::string> TIniText::SectionEntries(const std::string& section) const
{
    std::vector<std::string> out;
    std::string s = upper(section);
    for (const auto& e : entries_)
        if (e.section == s)
            out.push_back(e.line);
    return out;
}

TParserTable TTextFileParser::Parse(const std::filesystem::path& definitionFile, const std::filesystem::path& dataFile)
{
    std::string definition;
    if (!definitionFile.empty())
        try {
            definition = platform::files::readFile(definitionFile, 1u << 20);
        } catch (const platform::files::EFileError&) {
            // an unreadable definition file leaves the defaults
        }
    TIniText ini(definition);
    importFromRow_ = ini.ReadInteger("DATA DESCRIPTION", "IMPORTFROMROW", 2);
    schema_ = ini.SectionEntries("SCHEMA");

    std::string text;
    try {
        text = platform::files::readFile(dataFile, kMaxImportBytes);
    } catch (const platform::files::EFileError&) {
        throw EParserError(1, std::string(_("Cannot read the file")) + " " + dataFile.string());
    }
    // Text files come from other programs in either encoding: UTF-8 when they are, else windows-1252.
    if (!platform::text::isValidUtf8(text))
        text = platform::text::cp1252ToUtf8(text);
    // The lines to remove are counted before blank lines and those with '#' are dropped:
    // IMPORTFROMROW 5 removes two, the second and third of the file.
    data_ = splitLines(text);

    // The first line always stays; values above 3 remove lines from the second on.
    for (int i = 0; i < importFromRow_ - 3 && data_.size() > 1; ++i)
        data_.erase(data_.begin() + 1);
    std::erase_if(data_, [](const std::string& line) {
        return line.find('#') != std::string::npos || docfields::trim(line).empty();
    });

    if (!schema_.empty()) {
        columnCount_ = static_cast<int>(schema_.size()) + 1;
    } else {
        // With schema entries an empty file gives an empty table; without them the first remaining
        // line is needed to count the fields.
        if (data_.empty())
            throw EParserError(2, _("The file holds no data."));
        char d = delimiter_.empty() ? ',' : delimiter_[0];
        columnCount_ = static_cast<int>(std::count(data_[0].begin(), data_[0].end(), d)) + 1;
    }
    rowCount_ = static_cast<int>(data_.size());

    TParserTable table(data_.size(), std::vector<std::string>(static_cast<std::size_t>(columnCount_)));
    for (std::size_t r = 0; r < data_.size(); ++r) {
        std::string_view line = data_[r];
        for (int k = 0; k < columnCount_; ++k) {
            // An empty delimiter is not searched for, so the whole line lands in the first field.
            // Fields past columnCount_ are dropped: a,b,c with two columns gives a and b.
            std::size_t pos = delimiter_.empty() ? std::string_view::npos : line.find(delimiter_);
            std::string field(line.substr(0, pos));
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            table[r][static_cast<std::size_t>(k)] = std::move(field);
            if (pos == std::string_view::npos) {
                line = {};
                // the remaining fields of a short line stay empty
                for (int rest = k + 1; rest < columnCount_; ++rest)
                    table[r][static_cast<std::size_t>(rest)].clear();
                break;
            }
            line = line.substr(pos + delimiter_.size());
        }
    }
    return table;
}
