/*
 * Keeps a sheet in maps under zero-based row and column keys until it is read back or written out.
 * Methods that take an address or a column letter pass it through parseCell, so reads raise on a
 * bad one just as writes do, and "b2" and "B2" meet in the same entry. Header and footer text is
 * stored as given; headerFooterCode later cleans it, doubles its ampersands and then cuts it, in
 * that order because the doubled marks count toward the limit.
 */
#include "platform/office/sheet_sink.h"

#include <cmath>

#include "platform/codec.h"
#include "platform/office/office_error.h"

namespace platform::office {

namespace {

constexpr std::uint32_t kMaxRows = 1048576;
constexpr std::uint32_t kMaxColumns = 16384;

[[noreturn]] void badCell(std::string_view cell)
{
    throw EOfficeError(EOfficeError::kBadCell, "\"" + text::xmlSafeUtf8(cell, 40) + "\" is not a cell of the sheet.");
}

// U+2060, the word joiner: it shows as nothing.
constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";

std::string doubledAmpersands(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] != '&')
            continue;
        out += '&';
        // libxlsxwriter counts "&G" and "&[Picture]" as image places even after a doubled "&", and refuses
        // a header whose count does not match its images; an invisible joiner keeps the user's text whole.
        if (i + 1 < s.size() && (s[i + 1] == 'G' || s[i + 1] == '['))
            out += kWordJoiner;
    }
    return out;
}

// The first `chars` characters of escaped text, never ending on the first half of a doubled "&".
std::string cutEscaped(const std::string& escaped, std::size_t chars)
{
    std::size_t i = 0, n = 0;
    while (i < escaped.size() && n < chars) {
        std::size_t len = 1;
        if (escaped[i] == '&') {
            if (n + 2 > chars)
                break;
            len = 2, ++n;
        } else {
            while (i + len < escaped.size() && (static_cast<unsigned char>(escaped[i + len]) & 0xC0) == 0x80)
                ++len;
        }
        i += len, ++n;
    }
    return escaped.substr(0, i);
}

}  // namespace

std::pair<std::uint32_t, std::uint16_t> parseCell(std::string_view cell)
{
    std::size_t i = 0;
    std::uint32_t column = 0;
    // Letters are base-26 digits from 1 to 26, so "XFD" is 24*676 + 6*26 + 4 = 16384, the last
    // column. Stopping at four letters keeps the sum small, and four letters give at least 18279,
    // which the check below refuses.
    for (; i < cell.size() && i < 4; ++i) {
        char c = cell[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
    }
    // The end test must come before cell[i] is read. At most seven digits may follow the letters,
    // so the row cannot overflow 32 bits, and refusing a leading 0 also refuses row 0, which would
    // wrap at row - 1.
    if (i == 0 || column > kMaxColumns || i == cell.size() || i + 7 < cell.size() || cell[i] == '0')
        badCell(cell);
    std::uint32_t row = 0;
    for (; i < cell.size(); ++i) {
        if (cell[i] < '0' || cell[i] > '9')
            badCell(cell);
        row = row * 10 + static_cast<std::uint32_t>(cell[i] - '0');
    }
    if (row > kMaxRows)
        badCell(cell);
    return {row - 1, static_cast<std::uint16_t>(column - 1)};
}

std::string cellName(std::uint32_t row, std::uint16_t column)
{
    std::string letters;
    // There is no zero digit, hence n - 1 at each step. Column 27 starts as n = 28: 27 % 26 gives
    // "B", n becomes 27 / 26 = 1, which gives "A" in front: "AB".
    for (std::uint32_t n = column + 1u; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row + 1u);
}

std::string headerFooterCode(std::string_view left, std::string_view right)
{
    std::string leftCode = doubledAmpersands(text::xmlSafeUtf8(left));
    std::string rightCode = doubledAmpersands(text::xmlSafeUtf8(right));
    // "&L" and "&R" take two places each out of the 255, and an empty part takes none.
    const std::size_t codes = (leftCode.empty() ? 0 : 2) + (rightCode.empty() ? 0 : 2);
    if (codes == 0)
        return {};
    rightCode = cutEscaped(rightCode, kHeaderFooterMax - codes);
    // With both parts present and a right part of 16 characters, the left may hold 255 - 4 - 16 =
    // 235. A right part that fills its 251 leaves the left nothing, and "&L" is then dropped too.
    leftCode = cutEscaped(leftCode, kHeaderFooterMax - codes - text::utf8Length(rightCode));
    std::string out;
    if (!leftCode.empty())
        out += "&L" + leftCode;
    if (!rightCode.empty())
        out += "&R" + rightCode;
    return out;
}

void RecordedSheet::text(std::string_view cell, std::string_view value)
{
    const Key key = parseCell(cell);
    cells_[key] = text::xmlSafeUtf8(value, kCellTextMax);
    // A number left from an earlier write would otherwise still be written out in place of this
    // text.
    numbers_.erase(key);
}

void RecordedSheet::number(std::string_view cell, double value, std::string_view numberFormat, std::string_view shown)
{
    // Must run before the number is stored, because text erases the number under the same key. For
    // an infinity or NaN the cell simply stays the text written here.
    text(cell, shown);
    if (std::isfinite(value))
        numbers_[parseCell(cell)] = Number{value, std::string(numberFormat)};
}

std::optional<RecordedSheet::Number> RecordedSheet::numberAt(std::string_view cell) const
{
    const auto it = numbers_.find(parseCell(cell));
    return it == numbers_.end() ? std::nullopt : std::optional<Number>(it->second);
}

void RecordedSheet::columnWidth(char column, double chars)
{
    // Borrowing row 1 lets parseCell check the letter: 'c' and 'C' both give column 2, and a
    // character that is no letter raises.
    const std::string name(1, column);
    widths_[parseCell(name + "1").second] = chars;
}

// Kept apart from the cells, so wrap may be set before or after the text, or on a cell that never
// gets any.
void RecordedSheet::wrap(std::string_view cell, bool on) { wraps_[parseCell(cell)] = on; }

void RecordedSheet::headerFooter(std::string_view leftHead, std::string_view rightHead, std::string_view leftFoot)
{
    leftHead_ = leftHead;
    rightHead_ = rightHead;
    leftFoot_ = leftFoot;
}

std::string RecordedSheet::at(std::string_view cell) const
{
    const auto it = cells_.find(parseCell(cell));
    return it == cells_.end() ? std::string() : it->second;
}

bool RecordedSheet::has(std::string_view cell) const { return cells_.count(parseCell(cell)) != 0; }

std::optional<double> RecordedSheet::width(char column) const
{
    const auto it = widths_.find(parseCell(std::string(1, column) + "1").second);
    return it == widths_.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<bool> RecordedSheet::wrapOf(std::string_view cell) const
{
    const auto it = wraps_.find(parseCell(cell));
    return it == wraps_.end() ? std::nullopt : std::optional<bool>(it->second);
}

}  // namespace platform::office
