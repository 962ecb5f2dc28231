#include <charconv>

#include "documents/document_fields.h"
#include "documents/parser.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/files.h"
#include "platform/intl.h"

namespace {

const char* const kDefinitionName = "irr.ini";

// The amount of a cash-flow field as the user typed it: grouping, the currency, "%" and "Unknown" are
// dropped, a "-" anywhere makes it negative, an empty text is 0.
std::optional<long double> displayTextToFloat(const std::string& text, const platform::text::FormatSettings& format)
{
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
    if (res.ec != std::errc() || res.ptr != t.data() + t.size())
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
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

bool TTlyraFileReadWrite::ImportIRRCashFlows(const std::string& fileName, TIRRFileRec& rec,
                                             TCashFlowList& flows)
{
    lastError_.clear();
    ImportedRows rows;
    if (!parseImport(importDefinition_, fileName, true, rows, lastError_))
        return false;
    TIRRFileRec read = rec;
    TCashFlowList readFlows;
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
    if (auto d = platform::text::strToDate(rows.table[0][0], format_))
        read.StartDate = *d;
    rec = read;
    flows.insert(flows.end(), std::make_move_iterator(readFlows.begin()), std::make_move_iterator(readFlows.end()));
    return true;
}

bool TTlyraFileReadWrite::ImportNPVCashFlows(const std::string& fileName, TNetPVFileRec& rec,
                                             TCashFlowList& flows)
{
    lastError_.clear();
    ImportedRows rows;
    if (!parseImport(importDefinition_, fileName, false, rows, lastError_))
        return false;
    if (rows.table.size() > 32768) {
        lastError_ = _("The file holds too many cash flows.");
        return false;
    }
    TNetPVFileRec read = rec;
    TCashFlowList readFlows;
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
