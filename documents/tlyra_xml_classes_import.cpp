#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "documents/document_fields.h"
#include "documents/parser.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/intl.h"

namespace {

const char* const kDefinitionName = "irr.ini";

// An amount as the program's export writes it: "." decimals, no grouping, no currency, in every country.
std::optional<long double> exportedAmount(std::string_view text)
{
    text = docfields::trim(text);
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return static_cast<long double>(v);
}

// An amount the export wrote, in a file read under a format whose decimal separator is not ".": a "." that
// is not followed by exactly three digits cannot be that format's grouping ("9875.50", "-12500.75", "22.32%").
std::optional<long double> pointWrittenAmount(std::string_view text, const platform::text::FormatSettings& format)
{
    if (format.decimalSeparator == ".")
        return std::nullopt;
    text = docfields::trim(text);
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.find('.', point + 1) != std::string_view::npos ||
        text.size() - point - 1 == 3)
        return std::nullopt;
    return exportedAmount(text);
}

// The amount of a cash-flow field as the user typed it: grouping, the currency, "%" and "Unknown" are
// dropped, a "-" anywhere makes it negative, an empty text is 0.
std::optional<long double> displayTextToFloat(const std::string& text, const platform::text::FormatSettings& format)
{
    if (auto written = pointWrittenAmount(text, format))
        return written;
    std::string t = text;
    auto removeAll = [&t](const std::string& what) {
        if (what.empty())
            return;
        for (auto pos = t.find(what); pos != std::string::npos; pos = t.find(what))
            t.erase(pos, what.size());
    };
    removeAll(format.thousandSeparator);
    removeAll(format.currencyString);
    removeAll("%");
    removeAll("Unknown");
    bool negative = t.find('-') != std::string::npos;
    removeAll("-");
    t = std::string(docfields::trim(t));
    if (t.empty())
        return 0.0L;
    if (format.decimalSeparator != "." && !format.decimalSeparator.empty())
        for (auto pos = t.find(format.decimalSeparator); pos != std::string::npos; pos = t.find(format.decimalSeparator))
            t.replace(pos, format.decimalSeparator.size(), ".");
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    // "nan" and "inf" parse as numbers; no amount of a cash flow is either.
    if (res.ec != std::errc() || res.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -static_cast<long double>(v) : static_cast<long double>(v);
}

}  // namespace

std::filesystem::path FindImportDefinitionFile()
{
    if (auto resource = platform::files::findResource(kDefinitionName))
        return *resource;
    const auto data = platform::files::documentsFolder();
    std::error_code ec;
    if (!data.empty() && std::filesystem::is_regular_file(data / kDefinitionName, ec))
        return data / kDefinitionName;
    return {};
}

namespace {

// No file of at most 32768 flows comes near this size; a bigger one is refused before it is read.
constexpr std::uintmax_t kMaxImportBytes = 16u << 20;
constexpr std::size_t kMaxImportFlows = 32768;  // rows, the initial one included

// The fields of RFC 4180 records: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> csvRecords(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else
                quoted = false;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (any || !field.empty()) {
                fields.push_back(std::move(field));
                records.push_back(std::move(fields));
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any || !field.empty()) {
        fields.push_back(std::move(field));
        records.push_back(std::move(fields));
    }
    return records;
}

bool isInitialLine(const std::vector<std::string>& record)
{
    return record.size() == 3 && (record[1] == "Initial Investment" || record[1] == _("Initial Investment"));
}

// The program's own export of the flows ("IRRExport.csv", "NetPVExport.csv"): the initial line, one line a
// flow and, after at least one flow, four summary lines dated like the last flow, which are no flows.
// False when the file is not such an export (`error` empty) or when it is one that cannot be read.
bool readOwnExport(const std::string& text, const platform::text::FormatSettings& format, TCashFlowList& flows,
                   std::string& error)
{
    const std::size_t firstLineEnd = text.find_first_of("\r\n");
    auto first = csvRecords(text.substr(0, firstLineEnd == std::string::npos ? text.size() : firstLineEnd));
    if (first.size() != 1 || !isInitialLine(first[0]))
        return false;
    auto records = csvRecords(text);
    std::size_t count = records.size();
    if (count >= 6) {
        bool summary = true;
        for (std::size_t i = count - 4; i < count; ++i)
            summary = summary && records[i].size() == 3 && records[i][0] == records[count - 5][0];
        if (summary)
            count -= 4;
    }
    if (count > kMaxImportFlows) {
        error = _("The file holds too many cash flows.");
        return false;
    }
    TCashFlowList read;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& r = records[i];
        auto date = r.size() == 3 ? platform::text::strToDate(docfields::trim(r[0]), format) : std::nullopt;
        auto amount = r.size() == 3 ? exportedAmount(r[2]) : std::nullopt;
        if (!date || !amount) {
            error = std::string(_("Line")) + " " + std::to_string(i + 1) + ": " +
                    (!date ? _("not a date:") + std::string(" ") + (r.empty() ? std::string() : r[0])
                           : _("not an amount:") + std::string(" ") + r[2]);
            return false;
        }
        TCashFlowClass flow(*date, *amount);
        if (i > 0)
            flow.Description = std::string(docfields::trim(r[1]));
        read.push_back(std::move(flow));
    }
    flows = std::move(read);
    return true;
}

// The rows of a cash-flow text file, or an error text. `amountColumn` follows the row width unless fixed.
struct ImportedRows {
    TParserTable table;
    std::size_t amountColumn = 1;
    bool hasDescription = false;
};

bool parseImport(const std::filesystem::path& definition, const std::string& fileName, bool irr, ImportedRows& out,
                 std::string& error)
{
    try {
        TTextFileParser parser;
        parser.SetDelimiter(",");
        out.table = parser.Parse(definition, fileName);
        if (irr && parser.ColumnCount() != 2) {
            out.amountColumn = 2;
            out.hasDescription = true;
        }
        if (parser.ColumnCount() <= static_cast<int>(out.amountColumn)) {
            error = _("The file has no amount column.");
            return false;
        }
        if (out.table.size() > kMaxImportFlows) {
            error = _("The file holds too many cash flows.");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

namespace {

// The file's text when it is small enough to import; otherwise the reason.
std::optional<std::string> importText(const std::string& fileName, std::string& error)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (ec) {
        error = _("The file could not be read.");
        return std::nullopt;
    }
    if (size > kMaxImportBytes) {
        error = _("The file is too large to import.");
        return std::nullopt;
    }
    std::ifstream in(fileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = _("The file could not be read.");
        return std::nullopt;
    }
    if (!platform::text::isValidUtf8(text))
        text = platform::text::cp1252ToUtf8(text);
    return text;
}

}  // namespace

// Reads the file as the program's own export when it is one. 1: read into `flows`; 0: not an export; -1:
// an export or a file that cannot be imported (`error` says why).
int TTlyraFileReadWrite::ImportOwnExport(const std::string& fileName, TCashFlowList& flows)
{
    lastError_.clear();
    const auto text = importText(fileName, lastError_);
    if (!text)
        return -1;
    if (readOwnExport(*text, format_, flows, lastError_))
        return 1;
    return lastError_.empty() ? 0 : -1;
}

bool TTlyraFileReadWrite::ImportIRRCashFlows(const std::string& fileName, TIRRFileRec& rec,
                                             TCashFlowList& flows)
{
    TCashFlowList readFlows;
    const int own = ImportOwnExport(fileName, readFlows);
    if (own < 0)
        return false;
    TIRRFileRec read = rec;
    ImportedRows rows;
    if (own == 0 && !parseImport(importDefinition_, fileName, true, rows, lastError_))
        return false;
    for (std::size_t i = 0; i < rows.table.size(); ++i) {
        const auto& row = rows.table[i];
        TCashFlowClass flow;
        if (auto d = platform::text::strToDate(row[0], format_))
            flow.Date = *d;
        if (rows.hasDescription)
            flow.Description = docfields::trim(row[1]);
        auto amount = displayTextToFloat(std::string(docfields::trim(row[rows.amountColumn])), format_);
        if (!amount) {
            lastError_ = std::string(_("Line")) + " " + std::to_string(i + 1) + ": " + _("not an amount:") + " " +
                         row[rows.amountColumn];
            return false;
        }
        flow.Amount = *amount;
        readFlows.push_back(std::move(flow));
    }
    if (readFlows.size() < 2)
        return true;
    read.InitialInvestment = static_cast<double>(readFlows[0].Amount);
    read.TotalPeriods = static_cast<std::int32_t>(readFlows.size() - 1);
    read.IRR = read.TotalInvested = read.TotalReturn = read.NetCashFlow = 0;
    if (own == 1)
        read.StartDate = readFlows[0].Date;
    else if (auto d = platform::text::strToDate(rows.table[0][0], format_))
        read.StartDate = *d;
    rec = read;
    flows.insert(flows.end(), std::make_move_iterator(readFlows.begin()), std::make_move_iterator(readFlows.end()));
    return true;
}

bool TTlyraFileReadWrite::ImportNPVCashFlows(const std::string& fileName, TNetPVFileRec& rec,
                                             TCashFlowList& flows)
{
    TCashFlowList readFlows;
    const int own = ImportOwnExport(fileName, readFlows);
    if (own < 0)
        return false;
    ImportedRows rows;
    if (own == 0 && !parseImport(importDefinition_, fileName, false, rows, lastError_))
        return false;
    TNetPVFileRec read = rec;
    for (std::size_t i = 0; i < rows.table.size(); ++i) {
        const auto& row = rows.table[i];
        auto date = platform::text::strToDate(row[0], format_);
        auto amount = displayTextToFloat(std::string(docfields::trim(row[1])), format_);
        if (!date || !amount) {
            lastError_ = std::string(_("Line")) + " " + std::to_string(i + 1) + ": " +
                         (!date ? _("not a date:") + std::string(" ") + row[0]
                                : _("not an amount:") + std::string(" ") + row[1]);
            return false;
        }
        readFlows.emplace_back(*date, *amount);
    }
    if (readFlows.size() < 2)
        return true;
    read.InitialInvestment = static_cast<double>(readFlows[0].Amount);
    read.TotalPeriods = static_cast<std::int16_t>(readFlows.size() - 1);
    read.StartDate = readFlows[0].Date;
    read.NetPV = read.TotalInvested = read.TotalReturn = read.NetCashFlow = 0;
    rec = read;
    flows.insert(flows.end(), std::make_move_iterator(readFlows.begin()), std::make_move_iterator(readFlows.end()));
    return true;
}
