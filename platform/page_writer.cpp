/*
 * Turns writing calls into a list of positioned items and paints nothing itself. Tabbed, left,
 * right and centred text all reduce to a left edge, which put() records with the current page,
 * baseline and font. The cursor x_, y_ is in inches, with y growing downwards; newLine() moves it
 * and may open a page, after which home() resets it. Width measurement uses the font set at that
 * moment, so font calls must come before the text they affect.
 */
#include "platform/page_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace platform::print {

namespace {
constexpr double kPointsPerInch = 72.0;
// Sums of 1/lpi drift slightly, so a line that lands exactly on the bottom limit must still count
// as fitting.
constexpr double kEpsilon = 1e-9;

std::size_t codePoints(std::string_view utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}
}  // namespace

std::string substituteFont(std::string_view name)
{
    static constexpr std::pair<std::string_view, std::string_view> kStandIns[] = {
        {"courier new", "Liberation Mono"}, {"arial", "Liberation Sans"}, {"times new roman", "Liberation Serif"},
        {"tahoma", "DejaVu Sans"},          {"ms sans serif", "DejaVu Sans"},
    };
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [from, to] : kStandIns)
        if (lower == from)
            return std::string(to);
    return std::string(name);
}

double MonospaceMetrics::width(std::string_view utf8, const FontSpec& font) const
{
    // At 10 pt a character is 0.6 * 10 / 72 = 0.0833 inch, so 12 characters fill one inch.
    return static_cast<double>(codePoints(utf8)) * 0.6 * font.pt / kPointsPerInch;
}

std::vector<const PageItem*> PageDocument::textsOn(int page) const
{
    // The pointers refer into items and become invalid when that vector grows.
    std::vector<const PageItem*> out;
    for (const auto& item : items)
        if (item.page == page && item.kind == PageItem::Kind::Text)
            out.push_back(&item);
    return out;
}

const PageItem* PageDocument::findText(int page, std::string_view text, bool prefix) const
{
    for (const auto* item : textsOn(page))
        if (prefix ? std::string_view(item->text).substr(0, text.size()) == text : item->text == text)
            return item;
    return nullptr;
}

PageWriter::PageWriter(PageSetup setup, const TextMetrics& metrics) : metrics_(metrics)
{
    // Written as a negation so that NaN is replaced too. It must precede home(), which divides by
    // lpi.
    if (!(setup.lpi > 0))
        setup.lpi = 6.0;
    doc_.setup = setup;
    x_ = setup.left;
    home();
}

void PageWriter::font(std::string name, double pt)
{
    font_.name = std::move(name);
    if (pt > 0)
        font_.pt = pt;
}

void PageWriter::tab(std::optional<double> x, Justify justify, double width, double margin)
{
    double at = x ? *x : (tabs_.empty() ? doc_.setup.left : tabs_.back().x + tabs_.back().width);
    tabs_.push_back(TabStop{at, justify, width, margin});
}

void PageWriter::tabbed(std::string_view line)
{
    std::size_t cell = 0;  // 0 = before the first TAB
    std::size_t start = 0;
    // "<=" lets a line ending in a TAB still yield its last, empty cell.
    while (start <= line.size()) {
        std::size_t end = line.find('\t', start);
        std::string_view part = line.substr(start, end == std::string_view::npos ? line.npos : end - start);
        if (cell == 0) {
            if (!part.empty())
                left(part, doc_.setup.left);
        } else if (cell <= tabs_.size()) {
            const TabStop& stop = tabs_[cell - 1];
            switch (stop.justify) {
            case Justify::Left: left(part, stop.x + stop.margin); break;
            case Justify::Right: right(part, stop.x + stop.width - stop.margin); break;
            // Centring uses the middle of the full cell; the margin plays no part.
            case Justify::Centre: centre(part, stop.x + stop.width / 2); break;
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
        ++cell;
    }
}

void PageWriter::left(std::string_view text, double x) { put(text, x); }

void PageWriter::right(std::string_view text, double x) { put(text, x - metrics_.width(text, font_)); }

void PageWriter::centre(std::string_view text, double x) { put(text, x - metrics_.width(text, font_) / 2); }

void PageWriter::put(std::string_view text, double leftX)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.page = doc_.pageCount;
    item.x = leftX;
    item.y = y_;
    item.text = std::string(text);
    item.font = font_;
    doc_.items.push_back(std::move(item));
    x_ = leftX + metrics_.width(text, font_);
}

void PageWriter::newLine(int count)
{
    for (int i = 0; i < count; ++i) {
        // The test looks at the next baseline. With 11 inches, no margins and 6 lpi, 66 lines fit
        // and the 67th opens a page, whose first line counts as that step.
        if (autoBreak_ && y_ + lineHeight() > bottomLimit() + kEpsilon)
            newPage();
        else
            y_ += lineHeight();
    }
    x_ = doc_.setup.left;
}

void PageWriter::newPage()
{
    ++doc_.pageCount;
    home();
}

void PageWriter::home()
{
    // y_ is a baseline, so the first one lies a full line below the margin: top 0.5 at 6 lpi gives
    // 0.667.
    y_ = doc_.setup.top + lineHeight();
    x_ = doc_.setup.left;
}

void PageWriter::toFooter() { y_ = bottomLimit(); }

int PageWriter::linesLeft() const
{
    double left = (bottomLimit() - y_) * doc_.setup.lpi;
    // With the limit at 11 and y_ at 10.5, 0.5 * 6 leaves 3 lines; the epsilon keeps 2.9999999999
    // from becoming 2.
    return left <= 0 ? 0 : static_cast<int>(std::floor(left + kEpsilon));
}

double PageWriter::pageWidth() const
{
    return doc_.setup.landscape ? doc_.setup.paperH : doc_.setup.paperW;
}

double PageWriter::pageHeight() const
{
    return doc_.setup.landscape ? doc_.setup.paperW : doc_.setup.paperH;
}

void PageWriter::line(double x1, double y1, double x2, double y2)
{
    PageItem item;
    item.kind = PageItem::Kind::Line;
    item.page = doc_.pageCount;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.font = font_;
    doc_.items.push_back(std::move(item));
}

}  // namespace platform::print
