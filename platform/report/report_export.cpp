/*
 * Converts a prepared report into text, CSV, HTML, XML, RTF and spreadsheet files. Except for XML,
 * which walks the items directly, the exports start from linesOf(), which rebuilds reading lines
 * from item positions. Text and RTF then place those lines on a character grid through
 * textLines(), while CSV, HTML and the spreadsheet assign columns through gridOf(). The
 * intermediate lines hold pointers into the report, so it must stay alive and unchanged during an
 * export. File errors reach the caller as EReportError.
 */
#include "platform/report/report_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>

#include <pugixml.hpp>

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/intl.h"
#include "platform/office/sheet_sink.h"
#include "platform/office/xlsx_sheet.h"
#include "platform/report/report_expression.h"
#include "platform/text_format.h"

namespace platform::report {

namespace {

// Items whose tops lie this close print on one line.
constexpr double kSameLine = 3.0;
// Lefts this close are one column.
constexpr double kSameColumn = 4.0;
// A 10-point monospace character: 0.6 em = 6 pt = 8 units.
constexpr double kCharUnits = 8.0;

// Borrows the item from the report; column has no meaning until gridOf() has set it.
struct Cell {
    const PreparedItem* item;
    size_t column = 0;
};
using Line = std::vector<Cell>;

// Every text an export writes: valid UTF-8 (U+FFFD for a bad byte) without the control characters that
// XML, and the programs that open the other kinds, refuse; a label may hold anything.
std::string clean(std::string_view text) { return text::xmlSafeUtf8(text); }

std::string oneLine(std::string_view raw)
{
    // Each break character becomes one blank, so a CR LF pair leaves two.
    std::string text = clean(raw);
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::vector<Line> linesOf(const PreparedPage& page)
{
    std::vector<const PreparedItem*> texts;
    for (const auto& item : page.items)
        if (item.kind == PreparedItem::Kind::Text && !item.text.empty())
            texts.push_back(&item);
    // Stable, so items with equal tops keep their print order until the sort by left edge.
    std::stable_sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->y < b->y; });
    std::vector<Line> lines;
    double top = 0;
    for (const PreparedItem* item : texts) {
        // top stays at the first item of the line, so a line cannot creep downwards: tops 10, 12
        // and 14 give one line with 10 and 12, and a second with 14.
        if (lines.empty() || item->y > top + kSameLine) {
            lines.emplace_back();
            top = item->y;
        }
        lines.back().push_back({item});
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Cell& a, const Cell& b) { return a.item->x < b.item->x; });
    return lines;
}

enum class ColumnsFrom {
    // Each distinct left edge of the whole report one column, in order.
    EveryLeft,
    // The left edges of the lines with the most items (a table's rows) only; the items of other lines (titles,
    // inputs above the table) take the column at or before them. A spreadsheet then holds the table without
    // empty columns between its figures.
    WidestLines,
};

// Works in two passes over the whole report: first it collects the left edges that define columns,
// then it gives each cell a column. All pages thus share one set of columns. The columns result is
// final only on return, and each cell's column is below it, so callers can size a row with it and
// index without a check.
std::vector<std::vector<Line>> gridOf(const PreparedReport& report, size_t& columns,
                                      ColumnsFrom from = ColumnsFrom::EveryLeft)
{
    std::vector<std::vector<Line>> pages;
    size_t widest = 0;
    for (const auto& page : report.pages) {
        pages.push_back(linesOf(page));
        // The maximum spans all pages, so under WidestLines a page whose lines are all shorter
        // contributes no column.
        for (const auto& line : pages.back())
            widest = std::max(widest, line.size());
    }
    std::vector<double> lefts;
    for (const auto& page : pages)
        for (const auto& line : page)
            if (from == ColumnsFrom::EveryLeft || line.size() == widest)
                for (const auto& cell : line)
                    lefts.push_back(cell.item->x);
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> starts;
    // Compared with the column's first left edge, not the latest one: 10, 13 and 16 start columns
    // at 10 and 16.
    for (double x : lefts)
        if (starts.empty() || x > starts.back() + kSameColumn)
            starts.push_back(x);
    columns = starts.size();
    for (auto& page : pages)
        for (auto& line : page) {
            size_t next = 0;
            for (auto& cell : line) {
                // Finds the last start at or before x + 4. With starts 10 and 100, an item at 97
                // takes column 1, and one at 60 takes column 0. An item left of every start would
                // give -1 and is raised to column 0.
                auto it = std::upper_bound(starts.begin(), starts.end(), cell.item->x + kSameColumn);
                size_t column = static_cast<size_t>(std::max<std::ptrdiff_t>(0, it - starts.begin() - 1));
                cell.column = std::max(column, next);  // two items in one column keep their order
                next = cell.column + 1;
            }
            // Items pushed to the right can pass the last start: two items at the only start take
            // columns 0 and 1, and the count grows to 2.
            columns = std::max(columns, next);
        }
    return pages;
}

// Writes beside the target and renames: a failed export leaves no half-written file.
void writeFile(const std::filesystem::path& file, std::string_view bytes)
{
    // Callers see one exception type for a failed write, with the target path and the underlying
    // reason in its message.
    try {
        files::replaceFile(file, bytes);
    } catch (const files::EFileError& e) {
        throw EReportError(EReportError::kExport,
                           text::format(_("The report could not be exported to %s: %s"), {file.string(), e.what()}));
    }
}

// A measure as the XML export writes it: "%.17g" with "." (pugixml's own number text follows the locale).
std::string measureText(double value)
{
    char buf[32];
    // to_chars ignores the locale and writes no terminating zero, hence the string built from the
    // end pointer. Seventeen digits let a double be read back exactly; 0.1 comes out as
    // 0.10000000000000001.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    return std::string(buf, written.ptr);
}

std::string csvQuoted(std::string_view s)
{
    // Quoting every field means commas and line breaks need no special case; only inner quotes are
    // doubled, so 5" becomes "5""".
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string htmlEscaped(std::string_view s)
{
    // A single pass over the input, so the ampersands of entities already written are not escaped
    // again.
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

// RTF is 7-bit: everything else as \uN? with its UTF-16 code units.
std::string rtfEscaped(std::string_view s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned cp = len == 1 ? '?' : c & (0xFF >> (len + 1));
        // The size check stops a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(len);
        auto unit = [&](unsigned u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Each line's items at their character columns: left text from its left edge, right text ending at its
// right edge, centred text around its middle; an item that would overwrite the one before follows it.
std::vector<std::string> textLines(const PreparedPage& page)
{
    std::vector<std::string> out;
    for (const auto& line : linesOf(page)) {
        std::string s;
        size_t used = 0;  // characters, not bytes, so that UTF-8 text keeps its columns
        for (const auto& cell : line) {
            const std::string t = oneLine(cell.item->text);
            size_t chars = 0;
            for (unsigned char c : t)
                chars += (c & 0xC0) != 0x80;
            // Positions are turned into character columns. A right-aligned "1.50" with x 80 and w
            // 80 ends at column 20, so it starts at 20 - 4 = 16.
            double start = cell.item->x / kCharUnits;
            if (cell.item->halign == HAlign::Right)
                start = (cell.item->x + cell.item->w) / kCharUnits - static_cast<double>(chars);
            else if (cell.item->halign == HAlign::Centre)
                start = (cell.item->x + cell.item->w / 2) / kCharUnits - static_cast<double>(chars) / 2;
            // Clamped before the cast, because converting a negative double to size_t is
            // undefined.
            size_t col = static_cast<size_t>(std::max(0.0, std::round(start)));
            // Keeps at least one blank between neighbours. It also ensures col is not below used,
            // so the unsigned subtraction in the append cannot wrap.
            if (used > 0 && col <= used)
                col = used + 1;
            s.append(col - used, ' ');
            s += t;
            used = col + chars;
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

std::vector<std::vector<std::string>> pageRows(const PreparedPage& page)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& line : linesOf(page)) {
        rows.emplace_back();
        for (const auto& cell : line)
            rows.back().push_back(oneLine(cell.item->text));
    }
    return rows;
}

std::string textOf(const PreparedReport& report)
{
    std::string out;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += "\f";
        for (const auto& line : textLines(report.pages[p]))
            out += line + "\r\n";
    }
    return out;
}

void exportText(const PreparedReport& report, const std::filesystem::path& file) { writeFile(file, textOf(report)); }

void exportCsv(const PreparedReport& report, const std::filesystem::path& file)
{
    size_t columns = 0;
    std::string out;
    for (const auto& page : gridOf(report, columns))
        for (const auto& line : page) {
            // Starts with an empty string for every column, so each record has the same number of
            // fields even where a line has no item.
            std::vector<std::string> cells(columns);
            for (const auto& cell : line)
                cells[cell.column] = oneLine(cell.item->text);
            for (size_t c = 0; c < columns; ++c)
                out += (c ? "," : "") + csvQuoted(cells[c]);
            out += "\r\n";
        }
    writeFile(file, out);
}

void exportHtml(const PreparedReport& report, const std::filesystem::path& file)
{
    size_t columns = 0;
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Report</title>\n"
                      "<style>table{border-collapse:collapse;margin-bottom:2em}td{padding:1px 6px}"
                      "td.r{text-align:right}td.c{text-align:center}</style></head><body>\n";
    for (const auto& page : gridOf(report, columns)) {
        out += "<table>\n";
        for (const auto& line : page) {
            std::vector<const PreparedItem*> cells(columns, nullptr);
            for (const auto& cell : line)
                cells[cell.column] = cell.item;
            out += "<tr>";
            for (const PreparedItem* item : cells) {
                // An empty cell holds the place, so that later items stay under their own columns.
                if (!item) {
                    out += "<td></td>";
                    continue;
                }
                const char* cls = item->halign == HAlign::Right ? " class=\"r\"" : item->halign == HAlign::Centre ? " class=\"c\"" : "";
                // Uses clean() rather than oneLine(), so line breaks survive and become <br>. The
                // bold tags go on after escaping, which would otherwise turn them into visible
                // text.
                std::string t = htmlEscaped(clean(item->text));
                if (item->font.bold)
                    t = "<b>" + t + "</b>";
                out += std::string("<td") + cls + ">" + t + "</td>";
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    }
    out += "</body></html>\n";
    writeFile(file, out);
}

void exportXml(const PreparedReport& report, const std::filesystem::path& file)
{
    // Indexed by the numeric value of PreparedItem::Kind, so the order must match that enum and a
    // new kind needs a name here.
    static constexpr const char* kKinds[] = {"text", "line", "rect", "check", "chart"};
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("report");
    root.append_attribute("pages") = static_cast<unsigned long long>(report.pageCount());
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const auto& page = report.pages[p];
        auto pn = root.append_child("page");
        pn.append_attribute("number") = static_cast<unsigned long long>(p + 1);
        pn.append_attribute("width") = measureText(page.width).c_str();
        pn.append_attribute("height") = measureText(page.height).c_str();
        for (const auto& item : page.items) {
            auto in = pn.append_child("item");
            in.append_attribute("kind") = kKinds[static_cast<int>(item.kind)];
            in.append_attribute("name") = clean(item.name).c_str();
            // Positions and sizes are rounded to hundredths of a unit: 12.3456 is written from
            // 12.35.
            in.append_attribute("x") = measureText(std::round(item.x * 100) / 100).c_str();
            in.append_attribute("y") = measureText(std::round(item.y * 100) / 100).c_str();
            in.append_attribute("width") = measureText(std::round(item.w * 100) / 100).c_str();
            in.append_attribute("height") = measureText(std::round(item.h * 100) / 100).c_str();
            if (item.kind == PreparedItem::Kind::Check)
                in.append_attribute("checked") = item.checked;
            // Line breaks are kept here, and pugixml escapes the markup characters itself.
            if (!item.text.empty())
                in.text() = clean(item.text).c_str();
        }
    }
    std::ostringstream s;
    doc.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
    writeFile(file, s.str());
}

void exportRtf(const PreparedReport& report, const std::filesystem::path& file)
{
    // \fs20 is in half-points, so the text is 10 pt. The blanks that textLines() inserts line up
    // only in a monospaced font.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Liberation Mono;}}\\f0\\fs20\n";
    for (size_t p = 0; p < report.pages.size(); ++p) {
        if (p > 0)
            out += "\\page\n";
        // Escaping comes after the placing of columns, since escape sequences are longer than the
        // characters they stand for and would shift what follows.
        for (const auto& line : textLines(report.pages[p]))
            out += rtfEscaped(line) + "\\par\n";
    }
    out += "}\n";
    writeFile(file, out);
}

namespace {

bool cutPrefix(std::string_view& t, std::string_view prefix)
{
    // An empty prefix counts as not found; otherwise a session without a currency string would
    // make every number an amount of money. On failure t is left untouched, so calls can be
    // chained.
    if (prefix.empty() || t.substr(0, prefix.size()) != prefix)
        return false;
    t = trimBlanks(t.substr(prefix.size()));
    return true;
}

bool cutSuffix(std::string_view& t, std::string_view suffix)
{
    // The length is tested before the subtraction, which would wrap for a text shorter than the
    // suffix.
    if (suffix.empty() || t.size() < suffix.size() || t.substr(t.size() - suffix.size()) != suffix)
        return false;
    t = trimBlanks(t.substr(0, t.size() - suffix.size()));
    return true;
}

// The value is ready to store: the sign is applied and a percentage is already divided by 100.
struct SheetNumber {
    double value;
    std::string format;
};

// A report text that is wholly an amount, a percentage or a count in the session's format settings
// ("$1,523.77", "($12.50)", "6.25%", "360") as the number it shows, with a spreadsheet format of the same
// decimals; any other text (a label, a date, "Total 78,006.00") is none, and stays text.
std::optional<SheetNumber> numberShownBy(std::string_view raw, const text::FormatSettings& s)
{
    // Peels off brackets, sign, percent and currency from the outside in, then checks the
    // remaining characters one by one. Anything left that is not a digit or a separator makes the
    // whole text no number.
    std::string_view t = trimBlanks(raw);
    bool negative = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        negative = true;
        t = trimBlanks(t.substr(1, t.size() - 2));
    }
    // Brackets already mean negative, so a sign inside them is not removed and "(-5)" stays text.
    if (!negative && (cutPrefix(t, "-") || cutSuffix(t, "-")))
        negative = true;
    const bool percent = cutSuffix(t, "%");
    // Percent and currency exclude each other: in "$5%" the currency string is left in place and
    // the digit scan rejects it.
    const bool currency = !percent && (cutPrefix(t, s.currencyString) || cutSuffix(t, s.currencyString));
    // Covers a sign inside the currency string, as in "$-5".
    if (!negative && currency && cutPrefix(t, "-"))
        negative = true;
    // Digits in groups of three or ungrouped, then the decimals.
    std::string plain;
    bool grouped = false;
    size_t run = 0, decimals = 0;
    bool inFraction = false;
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++run;
            decimals += inFraction;
            ++i;
        } else if (!inFraction && !s.decimalSeparator.empty() && t.substr(i, s.decimalSeparator.size()) == s.decimalSeparator) {
            // A digit must precede the decimal separator, so ".50" stays text; after grouping the
            // last group must have three digits, which rejects "1,23.5".
            if (run == 0 || (grouped && run != 3))
                return std::nullopt;
            // Always a point, whatever the session uses, because the parse below runs with United
            // States settings.
            plain += '.';
            inFraction = true;
            run = 0;
            i += s.decimalSeparator.size();
        } else if (!inFraction && !s.thousandSeparator.empty() &&
                   t.substr(i, s.thousandSeparator.size()) == s.thousandSeparator) {
            // The first group has one to three digits and each later one exactly three: "1,234"
            // passes, "1234,567" does not.
            if (run == 0 || run > 3 || (grouped && run != 3))
                return std::nullopt;
            grouped = true;
            run = 0;
            i += s.thousandSeparator.size();
        } else {
            return std::nullopt;
        }
    }
    // Catches what the loop cannot see until the end: no digits, a trailing separator as in "12.",
    // or a short last group as in "12,34". Texts with more than 17 digits and point together stay
    // text, since a double could not hold all their digits.
    if (run == 0 || (grouped && !inFraction && run != 3) || plain.size() > 17)
        return std::nullopt;
    const auto value = text::strToFloat(plain, text::unitedStates());
    if (!value)
        return std::nullopt;
    // The currency string is not carried into the format: "$1,523.77" becomes 1523.77 with
    // "#,##0.00".
    std::string format = grouped || currency ? "#,##0" : "0";
    if (decimals > 0)
        format += "." + std::string(decimals, '0');
    double v = negative ? -*value : *value;
    if (percent) {
        // A percent format displays the value times 100, so "6.25%" is stored as 0.0625 with
        // "0.00%".
        v /= 100;
        format += "%";
    }
    return SheetNumber{v, format};
}

}  // namespace

void writeSheet(const PreparedReport& report, office::SheetSink& sheet)
{
    const text::FormatSettings& settings = text::current();
    size_t columns = 0;
    // Runs on across pages, so they follow one another on the one worksheet.
    std::uint32_t row = 0;
    for (const auto& page : gridOf(report, columns, ColumnsFrom::WidestLines))
        for (const auto& line : page) {
            for (const auto& cell : line) {
                // Rows and columns count from zero, and 16383 is the last column an XLSX sheet
                // has. The minimum is taken before the cast, as a larger index could wrap in 16
                // bits.
                const std::string name =
                    office::cellName(row, static_cast<std::uint16_t>(std::min<size_t>(cell.column, 16383)));
                const std::string shown = oneLine(cell.item->text);
                // Amounts go in as numbers a spreadsheet can sum; everything else as text, so a report cell
                // that starts with "=" is never a formula.
                if (const auto number = numberShownBy(shown, settings))
                    sheet.number(name, number->value, number->format, shown);
                else
                    sheet.text(name, shown);
            }
            // 1048575 is the last row index of an XLSX sheet; the counter stops there.
            if (row < 1048575)
                ++row;
        }
}

void exportXlsx(const PreparedReport& report, const std::filesystem::path& file)
{
    office::XlsxSheet sheet("Report");
    writeSheet(report, sheet);
    // The sheet saves itself instead of going through writeFile(), so its exceptions are
    // translated here into the same error and message.
    try {
        sheet.save(file);
    } catch (const ECodedException& e) {
        throw EReportError(EReportError::kExport,
                           text::format(_("The report could not be exported to %s: %s"), {file.string(), e.what()}));
    }
}

std::span<const ReportExport> reportExports()
{
    // Static storage keeps the returned span valid after the call. A new format needs a function
    // with this signature and an entry here; two extensions may share a function, as html and htm
    // do.
    static constexpr ReportExport kExports[] = {
        {"txt", exportText}, {"csv", exportCsv}, {"html", exportHtml}, {"htm", exportHtml},
        {"xml", exportXml},  {"rtf", exportRtf}, {"xlsx", exportXlsx},
    };
    return kExports;
}

}  // namespace platform::report
