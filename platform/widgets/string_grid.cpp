// The string grid: one model of stored texts served through the window's hooks, a delegate that runs the
// editors and the validation, and an overlay view that keeps the fixed columns in view.
#include "platform/widgets/string_grid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QDateEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "platform/calendar.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"

namespace platform::ui {

// ---- default hooks ----------------------------------------------------------------------------------------
QString GridHooks::shown(int, int, const QString& stored) { return stored; }
Qt::Alignment GridHooks::align(int r, int) { return r == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter; }
CellLook GridHooks::look(int, int) { return {}; }
QString GridHooks::hint(int, int) { return {}; }
bool GridHooks::fixedCell(int, int) { return false; }
bool GridHooks::clickable(int, int) { return true; }
bool GridHooks::editable(int, int) { return false; }
CellEditor GridHooks::editor(int, int) { return CellEditor{CellEditor::Text}; }
void GridHooks::editStarting(int, int) {}
Verdict GridHooks::validate(int, int, QString&) { return Verdict::Accept; }
void GridHooks::listChosen(int, int, int) {}
void GridHooks::cellChanged(int, int) {}
bool GridHooks::cellChanging(int, int, int, int) { return true; }
void GridHooks::rowChanging(int, int) {}
bool GridHooks::key(QKeyEvent&) { return false; }
bool GridHooks::mouse(QMouseEvent&, int, int) { return false; }
void GridHooks::doubleClicked(int, int) {}
void GridHooks::titleClicked(int) {}

namespace {
GridHooks& defaultHooks()
{
    static GridHooks hooks;
    return hooks;
}

// Hooks asked while painting must not open a message box in the middle of a paint: a failure there
// falls back to the plain value.
template <class T, class F>
T quietly(F&& fn, T fallback)
{
    try {
        return fn();
    } catch (...) {
        return fallback;
    }
}

constexpr int kRowHeight = 22;

QFont defaultCellFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

// The shape of a stored text that is a plain number ("-1234.5"): its sign and its digits before and after
// the point, which set its shown width in any format of fixed decimals. Any other text: nothing.
struct NumberShape {
    bool negative;
    int whole, decimals;
};

// True when every character of [first, last) is a digit; balances run to hundreds of digits, which are
// checked four at a time: each below 0x8000, then at least '0' (its top bit set once 0x8000 - '0' is
// added) and below ':' (not set once 0x8000 - ':' is added), no sum carrying into the next character.
bool allDigits(const char16_t* first, const char16_t* last)
{
    constexpr std::uint64_t kTops = 0x8000800080008000, kFromZero = 0x7FD07FD07FD07FD0, kPastNine = 0x7FC67FC67FC67FC6;
    for (; last - first >= 4; first += 4) {
        std::uint64_t four;
        std::memcpy(&four, first, sizeof four);
        if ((four & kTops) != 0 || ((four + kFromZero) & kTops) != kTops || ((four + kPastNine) & kTops) != 0)
            return false;
    }
    for (; first < last; ++first)
        if (char16_t(*first - u'0') > 9)
            return false;
    return true;
}

std::optional<NumberShape> plainNumber(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* ch = text.utf16();
    const qsizetype from = n > 0 && ch[0] == u'-' ? 1 : 0;
    // The decimals are few (at most 19): the digits are read back from the end to the first other
    // character, which must be the point; a date or a label stops at its last separator.
    qsizetype start = n;
    while (start > from && char16_t(ch[start - 1] - u'0') <= 9)
        --start;
    qsizetype point = n;
    if (start > from) {
        if (ch[start - 1] != u'.' || n - start >= 20)
            return std::nullopt;
        point = start - 1;
    }
    const int whole = int(point - from), decimals = int(n - std::min(n, point + 1));
    if (whole + decimals == 0 || !allDigits(ch + from, ch + point))
        return std::nullopt;
    return NumberShape{from == 1, whole, decimals};
}

// A text's width as the sum of its characters' advances (the widest line of several), each character
// asked of the font once: enough to rank texts by width, not to size them (kerning is left out).
class Advances {
public:
    explicit Advances(const QFont& font) : metrics_(font) { latin_.fill(-1); }
    int of(char16_t ch)
    {
        if (ch >= latin_.size())
            return metrics_.horizontalAdvance(QChar(ch));
        int& advance = latin_[ch];
        if (advance < 0)
            advance = metrics_.horizontalAdvance(QChar(ch));
        return advance;
    }
    int of(const QString& text)
    {
        int line = 0, widest = 0;
        for (QChar ch : text) {
            if (ch == u'\n') {
                widest = std::max(widest, line);
                line = 0;
            } else if (ch.unicode() < latin_.size()) {
                int& advance = latin_[ch.unicode()];
                if (advance < 0)
                    advance = metrics_.horizontalAdvance(ch);
                line += advance;
            } else {
                line += metrics_.horizontalAdvance(ch);
            }
        }
        return std::max(widest, line);
    }

private:
    QFontMetrics metrics_;
    std::array<int, 256> latin_;
};

QFont defaultTitleFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(9);
    return f;
}
}  // namespace

// ---- value texts ------------------------------------------------------------------------------------------
struct GridValueText::Rule {
    enum Kind { FloatMask, Pattern, DateTime, Written };
    Kind kind;
    std::string how;
    platform::text::FormatSettings settings;
    bool widens;  // of one sign, a larger magnitude never has the narrower text
    std::function<std::string(long double)> write = {};  // a Written rule's
    // A Written rule's: values of one key have texts of one width where the digits are of one advance;
    // below 0 where a value's text has to be made to be measured.
    std::function<long long(long double)> widthKey = {};

    // A day the formatter refuses is written at once, so that it raises where the text is asked for.
    bool keeps(long double value) const
    {
        return kind != DateTime || (std::isfinite(value) && value >= platform::calendar::kFirstDay && value < platform::calendar::kLastDay + 1);
    }
    std::string text(long double value) const
    {
        switch (kind) {
        case FloatMask:
            return platform::text::formatFloat(how, value, settings);
        case Pattern:
            return platform::text::format(how, {value}, settings);
        case Written:
            return write(value);
        case DateTime:
            break;
        }
        return platform::text::formatDateTime(how, static_cast<TDateTime>(value), settings);
    }
};

GridValueText GridValueText::formatFloat(std::string_view mask, const platform::text::FormatSettings& settings)
{
    return GridValueText(std::make_shared<const Rule>(
        Rule{Rule::FloatMask, std::string(mask), settings, platform::text::formatFloatWidensWithMagnitude(mask)}));
}

GridValueText GridValueText::format(std::string_view pattern, const platform::text::FormatSettings& settings)
{
    (void)platform::text::format(pattern, {0.0L}, settings);  // a pattern that cannot take a real raises here
    return GridValueText(std::make_shared<const Rule>(
        Rule{Rule::Pattern, std::string(pattern), settings, platform::text::formatWidensWithMagnitude(pattern)}));
}

GridValueText GridValueText::formatDateTime(std::string_view pattern, const platform::text::FormatSettings& settings)
{
    return GridValueText(std::make_shared<const Rule>(Rule{Rule::DateTime, std::string(pattern), settings, false}));
}

GridValueText GridValueText::written(std::function<std::string(long double)> write,
                                     std::function<long long(long double)> widthKey)
{
    return GridValueText(std::make_shared<const Rule>(Rule{Rule::Written, std::string(), platform::text::FormatSettings{},
                                                           false, std::move(write), std::move(widthKey)}));
}

std::string GridValueText::text(long double value) const { return rule_->text(value); }

// ---- texts ------------------------------------------------------------------------------------------------
// Every cell's text is a span of a few large blocks of characters: a schedule's hundreds of thousands of
// texts cost no allocation each, and a block once written never moves. A text that outgrows its span
// takes new room at the end; once most of the blocks is text no cell holds, the texts move to new blocks.
// A number written in fixed decimals or through a mask keeps its value until its text is first read: a
// schedule's texts are made for the rows painted, copied or asked for, not for every row at each Calc.
class TextStore {
public:
    // How a number's text is made (GridRowWriter::fixed and qtFixed; a value's rule is one of rules_).
    enum Rounding : std::int32_t { HalfEven = 0, AsQt = 0x100, Ruled = 0x200 };

    void assign(size_t cells)
    {
        spans_.assign(cells, Span{});
        blocks_.clear();
        rules_.clear();
        lastRule_ = otherRule_ = nullptr;
        dropRulesAt_ = kFewRules;
        used_ = capacity_ = held_ = live_ = 0;
    }
    void resize(size_t cells)
    {
        for (size_t i = cells; i < spans_.size(); ++i)
            if (spans_[i].number < 0)
                live_ -= spans_[i].size;
        spans_.resize(cells, Span{});
    }
    // A number's text is made here when first asked for; views given before stay valid (blocks never
    // move while texts are made, only when a cell's text is set).
    QStringView view(size_t i)
    {
        if (spans_[i].number >= 0)
            make(i);
        return {spans_[i].at, qsizetype(spans_[i].size)};
    }
    // The value of a number whose text is not made yet, with how it is written (decimals | rounding, or a
    // mask), the sign its text follows and whether a larger magnitude of that sign is never the narrower.
    struct Pending {
        long double value;
        std::int32_t number;
        bool negative, widens;
        const GridValueText::Rule* rule = nullptr;  // of a ruled value
    };
    std::optional<Pending> pending(size_t i) const
    {
        const Span& s = spans_[i];
        if (s.number < 0)
            return std::nullopt;
        if ((s.number & Ruled) != 0) {
            const long double value = ruledValue(s);
            // A mask picks its section by the value below zero or not, and a pattern its sign: -0 is written
            // as 0.
            const GridValueText::Rule* rule = rules_[size_t(s.number >> kRuleShift)].get();
            return Pending{value, s.number, value < 0, rule->widens, rule};
        }
        return Pending{s.value, s.number, std::signbit(s.value), true};
    }
    // A fixed or Qt-rounded number whose text is not made yet: its value and how it is written.
    bool fixedPending(size_t i, double& value, std::int32_t& number) const
    {
        const Span& s = spans_[i];
        if (s.number < 0 || (s.number & Ruled) != 0)
            return false;
        value = s.value;
        number = s.number;
        return true;
    }
    // Cells first to last - 1 without text, as an empty text leaves them.
    void clear(size_t first, size_t last)
    {
        for (size_t i = first; i < last; ++i) {
            Span& s = spans_[i];
            if (s.number >= 0) {
                s = Span{};
            } else {
                live_ -= s.size;
                s.size = 0;
            }
        }
    }
    // The text may be one of the store's own: the blocks it lies in stay until it is copied.
    void set(size_t i, QStringView text)
    {
        std::copy(text.utf16(), text.utf16() + text.size(), place(i, size_t(text.size())));
        retired_.clear();
    }
    void setLatin1(size_t i, std::string_view text)
    {
        char16_t* to = place(i, text.size());
        for (char ch : text)
            *to++ = char16_t(static_cast<unsigned char>(ch));
        retired_.clear();
    }
    // decimals 0-255.
    void setNumber(size_t i, double value, int decimals, Rounding rounding)
    {
        Span& s = spans_[i];
        if (s.number < 0)
            live_ -= s.size;
        s.value = value;
        s.size = 0;
        s.number = std::int32_t(decimals) | rounding;
    }
    // False, with the cell as it was, where the value cannot be kept whole or the store holds its most
    // masks: the caller writes the text then.
    bool setRuled(size_t i, long double value, const std::shared_ptr<const GridValueText::Rule>& rule)
    {
        if constexpr (!kKeepsLongDoubles) {
            return false;
        } else {
            if (!rule->keeps(value) || !knowRule(rule))
                return false;
            Span& s = spans_[i];
            if (s.number < 0)
                live_ -= s.size;
            // The 80-bit value whole: its significand in the span's first word, its sign and exponent in size.
            unsigned char bytes[sizeof(long double)];
            std::memcpy(bytes, &value, sizeof bytes);
            std::memcpy(&s.significand, bytes, sizeof s.significand);
            s.size = std::uint32_t(bytes[8]) | std::uint32_t(bytes[9]) << 8;
            s.number = Ruled | lastRuleIndex_ << kRuleShift;
            return true;
        }
    }
    // The text of a number as the writer's fixed() or qtFixed() gives it.
    static void numberText(double value, int decimals, bool asQt, const std::function<void(QStringView)>& take);

private:
    struct Span {
        union {
            const char16_t* at = nullptr;
            double value;                // a fixed or Qt-rounded number's, while number >= 0
            std::uint64_t significand;   // a ruled value's long double, its sign and exponent in size
        };
        std::uint32_t size = 0;
        std::int32_t number = -1;  // how the number whose text is not made yet is written
    };
    static constexpr size_t kFirstBlock = 1024, kLargestBlock = size_t(1) << 20;
    static constexpr int kRuleShift = 10;
    static constexpr size_t kFewRules = 8, kMostRules = 4096;
    static constexpr bool kKeepsLongDoubles =
        std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10;

    // Makes rule the last used, found among the rules or added to them. The store holds each rule it
    // met, so no other can take its address; a window makes its rules anew for each fill, and those no
    // cell waits on any more go once the rules grow past a few.
    bool knowRule(const std::shared_ptr<const GridValueText::Rule>& rule)
    {
        if (rule.get() == lastRule_)
            return true;
        // A row often takes turns between two rules (its dates and its amounts).
        if (rule.get() == otherRule_) {
            std::swap(lastRule_, otherRule_);
            std::swap(lastRuleIndex_, otherRuleIndex_);
            return true;
        }
        size_t known = size_t(std::find(rules_.begin(), rules_.end(), rule) - rules_.begin());
        if (known == rules_.size()) {
            if (rules_.size() >= dropRulesAt_) {
                dropUnusedRules();
                dropRulesAt_ = std::max(kFewRules, 2 * rules_.size());
            }
            if (rules_.size() >= kMostRules)
                return false;
            known = rules_.size();
            rules_.push_back(rule);
        }
        otherRule_ = lastRule_;
        otherRuleIndex_ = lastRuleIndex_;
        lastRule_ = rule.get();
        lastRuleIndex_ = std::int32_t(known);
        return true;
    }
    void dropUnusedRules()
    {
        auto ruled = [](const Span& s) { return s.number >= 0 && (s.number & Ruled) != 0; };
        std::vector<std::int32_t> renumbered(rules_.size(), -1);
        for (const Span& s : spans_)
            if (ruled(s))
                renumbered[size_t(s.number >> kRuleShift)] = 0;
        size_t kept = 0;
        for (size_t k = 0; k < rules_.size(); ++k)
            if (renumbered[k] == 0) {
                renumbered[k] = std::int32_t(kept);
                if (kept != k)
                    rules_[kept] = std::move(rules_[k]);
                ++kept;
            }
        rules_.resize(kept);
        for (Span& s : spans_)
            if (ruled(s))
                s.number = Ruled | renumbered[size_t(s.number >> kRuleShift)] << kRuleShift;
        lastRule_ = otherRule_ = nullptr;
    }
    static long double ruledValue(const Span& s)
    {
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &s.significand, sizeof s.significand);
        bytes[8] = static_cast<unsigned char>(s.size & 0xFF);
        bytes[9] = static_cast<unsigned char>(s.size >> 8);
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    void make(size_t i)
    {
        const Span made = spans_[i];
        spans_[i] = Span{};
        auto take = [&](QStringView text) {
            std::copy(text.utf16(), text.utf16() + text.size(), place(i, size_t(text.size()), false));
        };
        if ((made.number & Ruled) != 0) {
            const std::string text = rules_[size_t(made.number >> kRuleShift)]->text(ruledValue(made));
            if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
                char16_t* to = place(i, text.size(), false);
                for (char ch : text)
                    *to++ = char16_t(ch);
            } else {
                take(QString::fromUtf8(text.data(), qsizetype(text.size())));
            }
            return;
        }
        numberText(made.value, made.number & 0xFF, (made.number & AsQt) != 0, take);
    }
    // Room for a text of `size` characters as cell i's, in its own span when it fits there.
    char16_t* place(size_t i, size_t size, bool mayRepack = true)
    {
        Span& s = spans_[i];
        if (s.number >= 0)
            s = Span{};
        live_ = live_ - s.size + size;
        if (size > s.size) {
            if (mayRepack && held_ > 2 * live_ + kLargestBlock)
                repack();
            s.at = room(size);
        }
        s.size = std::uint32_t(size);
        return const_cast<char16_t*>(s.at);
    }
    char16_t* room(size_t size)
    {
        if (used_ + size > capacity_) {
            capacity_ = std::max(size, std::clamp(2 * capacity_, kFirstBlock, kLargestBlock));
            blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity_));
            used_ = 0;
        }
        char16_t* at = blocks_.back().get() + used_;
        used_ += size;
        held_ += size;
        return at;
    }
    void repack()
    {
        retired_ = std::move(blocks_);
        blocks_.clear();
        used_ = capacity_ = held_ = 0;
        for (Span& s : spans_)
            if (s.number < 0 && s.size > 0) {
                char16_t* to = room(s.size);
                std::copy(s.at, s.at + s.size, to);
                s.at = to;
            }
    }

    std::vector<Span> spans_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_, retired_;
    size_t used_ = 0, capacity_ = 0;  // of the last block
    size_t held_ = 0;                 // characters written into the blocks
    size_t live_ = 0;                 // characters the cells hold
    std::vector<std::shared_ptr<const GridValueText::Rule>> rules_;
    const GridValueText::Rule *lastRule_ = nullptr, *otherRule_ = nullptr;
    std::int32_t lastRuleIndex_ = 0, otherRuleIndex_ = 0;
    size_t dropRulesAt_ = kFewRules;
};

void TextStore::numberText(double value, int decimals, bool asQt, const std::function<void(QStringView)>& take)
{
    if (!asQt) {
        std::array<char, 400> chars;
        const auto [end, ec] = platform::text::fixedText(chars.data(), chars.data() + chars.size(), value, decimals);
        if (ec == std::errc()) {
            std::array<char16_t, 400> text;
            const qsizetype n = end - chars.data();
            for (qsizetype k = 0; k < n; ++k)
                text[size_t(k)] = char16_t(static_cast<unsigned char>(chars[size_t(k)]));
            take(QStringView(text.data(), n));
            return;
        }
    }
    take(QString::number(value, 'f', decimals));
}

// ---- model ------------------------------------------------------------------------------------------------
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(StringGrid& grid) : grid_(grid) {}

    int rows = 0, cols = 0, fixedRows = 1, fixedCols = 0;
    mutable TextStore texts;  // row-major, the title row included; numbers get their texts when read
    std::vector<char> marks;

    size_t cellIndex(int r, int c) const { return size_t(r) * size_t(cols) + size_t(c); }
    QStringView view(int r, int c) const { return texts.view(cellIndex(r, c)); }
    QString text(int r, int c) const { return view(r, c).toString(); }
    void setText(int r, int c, QStringView text) { texts.set(cellIndex(r, c), text); }
    int gridRow(const QModelIndex& index) const { return index.row() + fixedRows; }

    void reshape(int newRows, int newCols, int newFixedRows, int newFixedCols)
    {
        beginResetModel();
        rows = std::max(newRows, newFixedRows);
        cols = std::max(newCols, 0);
        fixedRows = newFixedRows;
        fixedCols = std::clamp(newFixedCols, 0, cols);
        texts.assign(size_t(rows) * size_t(cols));
        marks.assign(size_t(rows), 0);
        endResetModel();
    }

    void resizeRows(int newRows)
    {
        newRows = std::max(newRows, fixedRows);
        if (newRows > rows) {
            beginInsertRows({}, rows - fixedRows, newRows - fixedRows - 1);
            texts.resize(size_t(newRows) * size_t(cols));
            marks.resize(size_t(newRows), 0);
            rows = newRows;
            endInsertRows();
        } else if (newRows < rows) {
            beginRemoveRows({}, newRows - fixedRows, rows - fixedRows - 1);
            texts.resize(size_t(newRows) * size_t(cols));
            marks.resize(size_t(newRows));
            rows = newRows;
            endRemoveRows();
        }
    }

    bool fixedAt(int r, int c) const
    {
        return r < fixedRows || c < fixedCols || quietly<bool>([&] { return grid_.hooks().fixedCell(r, c); }, false);
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows - fixedRows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols; }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (fixedAt(gridRow(index), index.column()))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    QVariant cellData(int r, int c, int role) const
    {
        GridHooks& h = grid_.hooks();
        switch (role) {
        case Qt::DisplayRole: {
            const QString stored = text(r, c);
            return quietly<QString>([&] { return h.shown(r, c, stored); }, stored);
        }
        case Qt::EditRole:
            return text(r, c);
        case Qt::ToolTipRole: {
            QString tip = quietly<QString>([&] { return h.hint(r, c); }, QString());
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                quietly<Qt::Alignment>([&] { return h.align(r, c); }, Qt::AlignLeft | Qt::AlignVCenter));
        case Qt::BackgroundRole:
            return grid_.backgroundOf(r, c);
        case Qt::ForegroundRole: {
            CellLook look = quietly<CellLook>([&] { return h.look(r, c); }, CellLook{});
            return look.text ? QVariant(*look.text) : QVariant();
        }
        case Qt::FontRole: {
            QFont f = r < fixedRows ? grid_.titleFont_ : grid_.cellFont_;
            if (quietly<CellLook>([&] { return h.look(r, c); }, CellLook{}).bold)
                f.setBold(true);
            return f;
        }
        default:
            return {};
        }
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        return cellData(gridRow(index), index.column(), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || fixedRows == 0 || section < 0 || section >= cols)
            return {};
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
            return {};
        return cellData(0, section, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(gridRow(index), index.column(), value.toString());
        emit dataChanged(index, index);
        return true;
    }

private:
    StringGrid& grid_;
};

// ---- delegate ---------------------------------------------------------------------------------------------
class StringGridDelegate : public QStyledItemDelegate {
public:
    explicit StringGridDelegate(StringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    CellEditor current;
    bool refused = false;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        QWidget* editor = nullptr;
        switch (current.kind) {
        case CellEditor::Text: {
            auto* line = new QLineEdit(parent);
            if (current.maxLength > 0)
                line->setMaxLength(current.maxLength);
            editor = line;
            break;
        }
        case CellEditor::List: {
            auto* box = new QComboBox(parent);
            box->addItems(current.items);
            editor = box;
            break;
        }
        case CellEditor::Date: {
            auto* date = new TDateField(parent);
            date->setDisplayFormat(current.dateFormat);
            editor = date;
            break;
        }
        case CellEditor::Hosted:
            editor = current.make ? current.make(parent) : nullptr;
            break;
        case CellEditor::None:
            break;
        }
        if (editor) {
            editor->setFont(grid_.cellFont_);
            // A hosted editor may carry the name its window gives it.
            if (editor->objectName().isEmpty())
                editor->setObjectName(QStringLiteral("gridEditor"));
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (current.kind == CellEditor::Hosted) {
            if (current.load)
                guarded(&grid_, [&] { current.load(editor, text); });
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // Typing that opened the editor replaces the text, as in a spreadsheet.
            if (!line->isModified())
                line->setText(text);
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(box->findText(text));
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            QDate d = QDate::fromString(text, current.dateFormat);
            if (d.isValid())
                date->setDate(d);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int r = index.row() + grid_.fixedRows(), c = index.column();
        QString text;
        int listIndex = -1;
        if (current.kind == CellEditor::Hosted) {
            if (!current.store)
                return;
            bool ok = false;
            guarded(&grid_, [&] { text = current.store(editor); ok = true; });
            if (!ok)
                return;
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text = line->text();
        } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
            text = box->currentText();
            listIndex = box->currentIndex();
        } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
            text = date->date().toString(current.dateFormat);
        }
        auto* self = const_cast<StringGridDelegate*>(this);
        self->refused = true;
        Verdict verdict = Verdict::RefuseQuietly;
        guarded(&grid_, [&] { verdict = grid_.hooks().validate(r, c, text); });
        if (verdict == Verdict::Refuse)
            QApplication::beep();
        if (verdict != Verdict::Accept)
            return;
        self->refused = false;
        model->setData(index, text, Qt::EditRole);
        guarded(&grid_, [&] {
            if (listIndex >= 0)
                grid_.hooks().listChosen(r, c, listIndex);
            grid_.hooks().cellChanged(r, c);
        });
        emit grid_.cellEdited(r, c);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool current = index == grid_.currentIndex();
        if (current && grid_.options_.boldCurrent)
            option->font.setBold(true);
        if (!grid_.options_.showSelection)
            option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (current.editorKeys.contains(key->key()))
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_.setFocus();
            if (!refused) {
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
                grid_.keyPressEvent(&again);
            }
            return true;
        }
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    StringGrid& grid_;
};

// ---- grid -------------------------------------------------------------------------------------------------
StringGrid::StringGrid(QWidget* parent, GridHooks* hooks)
    : QTableView(parent), model_(std::make_unique<StringGridModel>(*this)), hooks_(hooks),
      cellFont_(defaultCellFont()), titleFont_(defaultTitleFont())
{
    markColour_ = QColor(0xC0, 0xDC, 0xC0);
    plainColour_ = palette().color(QPalette::Base);
    setModel(model_.get());
    delegate_ = new StringGridDelegate(*this);
    setItemDelegate(delegate_);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setFont(cellFont_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFont(titleFont_);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setMinimumSectionSize(0);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: palette(button); }"));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { guarded(this, [&] { this->hooks().titleClicked(c); }); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { syncFrozenColumns(); });
}

StringGrid::~StringGrid()
{
    // The views go before the model they show.
    delete frozen_;
    frozen_ = nullptr;
    setModel(nullptr);
}

void StringGrid::setHooks(GridHooks* hooks)
{
    hooks_ = hooks;
    refresh();
}

GridHooks& StringGrid::hooks() const { return hooks_ ? *hooks_ : defaultHooks(); }

void StringGrid::setShape(int rows, int cols, int fixedRows, int fixedCols)
{
    fixedRows = std::clamp(fixedRows, 0, 1);
    model_->reshape(rows, cols, fixedRows, fixedCols);
    horizontalHeader()->setVisible(fixedRows > 0);
    setFixedCols(fixedCols);
    applyFractions();
}

void StringGrid::setRowCount(int rows) { model_->resizeRows(rows); }

void StringGrid::setFixedCols(int fixedCols)
{
    model_->fixedCols = std::clamp(fixedCols, 0, model_->cols);
    if (model_->fixedCols > 0 && !frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("fixedColumns"));
        frozen_->setModel(model_.get());
        frozen_->setSelectionModel(selectionModel());
        // A delegate of its own: the shared one's commits would reach this view, which never edits, and
        // Qt warns of an editor that does not belong to it.
        frozen_->setItemDelegate(new StringGridDelegate(*this));
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(NoEditTriggers);
        frozen_->setWordWrap(false);
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setFont(titleFont_);
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setStyleSheet(styleSheet() + QStringLiteral(" QTableView { border: none; }"));
        frozen_->viewport()->installEventFilter(this);
        viewport()->stackUnder(frozen_);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int c) { guarded(this, [&] { this->hooks().titleClicked(c); }); });
    }
    if (frozen_) {
        frozen_->setVisible(model_->fixedCols > 0);
        frozen_->horizontalHeader()->setVisible(model_->fixedRows > 0);
    }
    syncFrozenColumns();
}

int StringGrid::rowCount() const { return model_->rows; }
int StringGrid::colCount() const { return model_->cols; }
int StringGrid::fixedRows() const { return model_->fixedRows; }
int StringGrid::fixedCols() const { return model_->fixedCols; }

QString StringGrid::cell(int r, int c) const
{
    if (r < 0 || c < 0 || r >= model_->rows || c >= model_->cols)
        return {};
    return model_->text(r, c);
}

void StringGrid::setCell(int r, int c, const QString& text)
{
    if (r < 0 || c < 0 || r >= model_->rows || c >= model_->cols)
        return;
    if (model_->view(r, c) == text)
        return;
    model_->setText(r, c, text);
    if (r < model_->fixedRows)
        emit model_->headerDataChanged(Qt::Horizontal, c, c);
    else
        emit model_->dataChanged(indexOf(r, c), indexOf(r, c));
}

void StringGrid::setRow(int r, const QStringList& texts)
{
    if (r < 0 || r >= model_->rows)
        return;
    const int n = std::min<int>(int(texts.size()), model_->cols);
    // The titles a fill writes again as they were leave the header as it is, not laid out again.
    bool changed = r >= model_->fixedRows;
    for (int c = 0; c < n; ++c)
        if (changed || model_->view(r, c) != texts[c]) {
            changed = true;
            model_->setText(r, c, texts[c]);
        }
    if (r < model_->fixedRows) {
        if (changed)
            emit model_->headerDataChanged(Qt::Horizontal, 0, model_->cols - 1);
    } else if (n > 0) {
        emit model_->dataChanged(indexOf(r, 0), indexOf(r, n - 1));
    }
}

GridRowWriter& GridRowWriter::operator<<(QStringView text)
{
    if (col_ < model_.cols)
        model_.setText(row_, col_, text);
    ++col_;
    return *this;
}

GridRowWriter& GridRowWriter::latin1(std::string_view text)
{
    if (col_ < model_.cols)
        model_.texts.setLatin1(model_.cellIndex(row_, col_), text);
    ++col_;
    return *this;
}

GridRowWriter& GridRowWriter::number(double value, int decimals, bool asQt)
{
    if (col_ < model_.cols) {
        if (decimals >= 0 && decimals <= 0xFF)
            model_.texts.setNumber(model_.cellIndex(row_, col_), value, decimals,
                                   asQt ? TextStore::AsQt : TextStore::HalfEven);
        else
            TextStore::numberText(value, decimals, asQt, [&](QStringView text) { model_.setText(row_, col_, text); });
    }
    ++col_;
    return *this;
}

GridRowWriter& GridRowWriter::fixed(double value, int decimals) { return number(value, decimals, false); }

GridRowWriter& GridRowWriter::qtFixed(double value, int decimals) { return number(value, decimals, true); }

GridRowWriter& GridRowWriter::value(long double value, const GridValueText& text)
{
    if (col_ >= model_.cols || model_.texts.setRuled(model_.cellIndex(row_, col_), value, text.rule_)) {
        ++col_;
        return *this;
    }
    return utf8(text.text(value));
}

GridRowWriter& GridRowWriter::whole(long long value)
{
    // Kept as a value until read: a whole number a double holds exactly reads as QString::number writes it
    // in no decimals.
    constexpr long long kExact = 1LL << 53;
    if (value > -kExact && value < kExact)
        return number(static_cast<double>(value), 0, true);
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return latin1(std::string_view(digits, size_t(written.ptr - digits)));
}

GridRowWriter& GridRowWriter::utf8(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        return latin1(text);
    return *this << QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void StringGrid::setRows(int first, int count, const std::function<void(int r, GridRowWriter& row)>& fill)
{
    first = std::max(first, model_->fixedRows);
    const int last = std::min(first + count, model_->rows) - 1;
    if (last < first || model_->cols == 0)
        return;
    // The rows taken so far are redrawn also when a row's texts cannot be made.
    struct Redraw {
        StringGrid& grid;
        int first, last = -1;
        ~Redraw()
        {
            if (last >= first)
                emit grid.model_->dataChanged(grid.indexOf(first, 0), grid.indexOf(last, grid.model_->cols - 1));
        }
    } redraw{*this, first};
    for (int r = first; r <= last; ++r) {
        GridRowWriter row(*model_, r);
        fill(r, row);
        redraw.last = r;
    }
}

void StringGrid::clearBody()
{
    model_->texts.clear(model_->cellIndex(model_->fixedRows, 0), model_->cellIndex(model_->rows, 0));
    refresh();
}

void StringGrid::refresh()
{
    if (model_->rows > model_->fixedRows && model_->cols > 0)
        emit model_->dataChanged(indexOf(model_->fixedRows, 0), indexOf(model_->rows - 1, model_->cols - 1));
    if (model_->cols > 0)
        emit model_->headerDataChanged(Qt::Horizontal, 0, model_->cols - 1);
    viewport()->update();
    if (frozen_)
        frozen_->viewport()->update();
}

QModelIndex StringGrid::indexOf(int r, int c) const { return model_->index(r - model_->fixedRows, c); }

void StringGrid::setCurrentCell(int r, int c)
{
    QModelIndex index = indexOf(r, c);
    if (!index.isValid())
        return;
    moving_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    moving_ = false;
    scrollTo(index);
}

bool StringGrid::commitEdit()
{
    if (state() != EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    delegate_->refused = true;  // only an accepted text clears it
    commitData(editor);
    const bool taken = !delegate_->refused;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return taken;
}

int StringGrid::currentRowIndex() const
{
    QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + model_->fixedRows : -1;
}

int StringGrid::currentColIndex() const
{
    QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : -1;
}

QString StringGrid::selectionText() const
{
    QModelIndexList chosen = selectionModel()->selectedIndexes();
    if (chosen.isEmpty() && currentIndex().isValid())
        chosen.push_back(currentIndex());
    if (chosen.isEmpty())
        return {};
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QModelIndex& i : chosen) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            if (col > left)
                text += QLatin1Char('\t');
            QModelIndex i = model_->index(row, col);
            if (selectionModel()->isSelected(i) || i == currentIndex())
                text += i.data(Qt::DisplayRole).toString();
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

void StringGrid::markRow(int r, bool on)
{
    if (r < 0 || r >= model_->rows || bool(model_->marks[size_t(r)]) == on)
        return;
    model_->marks[size_t(r)] = on;
    if (r >= model_->fixedRows && model_->cols > 0)
        emit model_->dataChanged(indexOf(r, 0), indexOf(r, model_->cols - 1));
}

bool StringGrid::marked(int r) const { return r >= 0 && r < model_->rows && model_->marks[size_t(r)]; }

void StringGrid::setMarkColour(const QColor& colour)
{
    markColour_ = colour;
    refresh();
}

void StringGrid::setOptions(const GridOptions& options)
{
    options_ = options;
    setSelectionMode(options.rangeSelect ? ContiguousSelection : SingleSelection);
    EditTriggers triggers = DoubleClicked | EditKeyPressed | AnyKeyPressed;
    if (options.alwaysEdit)
        triggers |= CurrentChanged | SelectedClicked;
    setEditTriggers(triggers);
    horizontalHeader()->setSectionResizeMode(options.userResize ? QHeaderView::Interactive : QHeaderView::Fixed);
    refresh();
}

void StringGrid::setColumnFractions(std::vector<double> fractions, int reservePx)
{
    fractions_ = std::move(fractions);
    reservePx_ = reservePx;
    applyFractions();
}

void StringGrid::applyFractions()
{
    if (fractions_.empty())
        return;
    const double room = std::max(0, width() - reservePx_);
    for (int c = 0; c < model_->cols && c < int(fractions_.size()); ++c)
        setColumnWidth(c, int(std::lround(fractions_[size_t(c)] * room)));
}

void StringGrid::fitColumnsToContents()
{
    ensurePolished();
    // The widest texts by rank that are measured through the delegate, enough to cover what kerning moves;
    // in a font of fixed pitch the ranks are the widths, and the widest alone is measured.
    const size_t kMeasured = QFontInfo(cellFont_).fixedPitch() ? 1 : 8;
    // A number's shown width follows its sign, its whole digits (grouped) and its decimals: of each sign
    // and count of decimals, the one with the most whole digits is measured.
    struct Shape {
        bool negative;
        int decimals, whole, row;
    };
    struct Column {
        std::vector<Shape> widest;                // of the numbers stored as texts
        std::vector<std::pair<int, int>> ranked;  // (ranked width, row) of the texts that are no numbers
    };
    const int cols = model_->cols;
    std::vector<Column> columns(size_t(std::max(cols, 0)));
    Advances advances(cellFont_);
    auto shape = [](Column& column, const NumberShape& number, int r) {
        for (Shape& known : column.widest)
            if (known.negative == number.negative && known.decimals == number.decimals) {
                if (number.whole > known.whole)
                    known.whole = number.whole, known.row = r;
                return;
            }
        column.widest.push_back({number.negative, number.decimals, number.whole, r});
    };
    // One buffer for the stored texts handed to the hooks: free again once the hook's answer is gone, it
    // takes each next text without an allocation.
    QString plain;
    auto text = [&](Column& column, int r, int c, QStringView stored) {
        if (const std::optional<NumberShape> number = plainNumber(stored)) {
            shape(column, *number, r);
            return;
        }
        plain.resize(stored.size());
        std::copy(stored.begin(), stored.end(), plain.begin());
        QString shown;
        try {
            shown = hooks().shown(r, c, plain);
        } catch (...) {
            shown = plain;
        }
        if (!shown.isEmpty())
            column.ranked.emplace_back(advances.of(shown), r);
    };
    // A number whose text is not made yet: rounding to fixed decimals keeps the order of magnitudes, so of
    // each sign, decimals and rounding (or mask) the largest is the widest, and only its text is made. A
    // mask whose texts may narrow as values grow ("#.##") has each of its texts made and measured.
    struct Largest {
        std::int32_t number;
        bool negative;
        long double magnitude;
        int row;
    };
    std::vector<std::vector<Largest>> largest(size_t(std::max(cols, 0)));
    std::vector<size_t> lastKind(largest.size(), 0);
    // Values whose rule tells the width of their texts by a key (a date's count of digits in each part):
    // where the font's digits are of one advance, one text of each key is made and measured.
    std::vector<std::vector<std::pair<std::int32_t, long long>>> keyed(largest.size());
    const bool digitsOfOneAdvance = [&] {
        for (char16_t digit = u'1'; digit <= u'9'; ++digit)
            if (advances.of(digit) != advances.of(u'0'))
                return false;
        return true;
    }();
    // Of each sign and kind, the largest magnitude and its row.
    auto note = [&](int r, int c, std::int32_t number, bool negative, long double magnitude) {
        std::vector<Largest>& known = largest[size_t(c)];
        // A column's numbers are mostly of one kind: the kind last met is tried first.
        size_t& last = lastKind[size_t(c)];
        if (last >= known.size() || known[last].number != number || known[last].negative != negative) {
            last = size_t(std::find_if(known.begin(), known.end(),
                                       [&](const Largest& l) { return l.number == number && l.negative == negative; }) -
                          known.begin());
            if (last == known.size())
                known.push_back({number, negative, -1, r});
        }
        if (magnitude > known[last].magnitude)
            known[last].magnitude = magnitude, known[last].row = r;
    };
    // Row by row, the order the texts lie in memory.
    for (int r = model_->fixedRows; r < model_->rows; ++r) {
        const size_t rowStart = model_->cellIndex(r, 0);
        for (int c = 0; c < cols; ++c) {
            Column& column = columns[size_t(c)];
            const size_t i = rowStart + size_t(c);
            // Most of a schedule's cells are amounts in fixed decimals: their values are read straight.
            double fixed = 0;
            std::int32_t fixedNumber = 0;
            if (model_->texts.fixedPending(i, fixed, fixedNumber) && std::isfinite(fixed)) {
                note(r, c, fixedNumber, std::signbit(fixed), std::fabs(fixed));
                continue;
            }
            const std::optional<TextStore::Pending> pending = model_->texts.pending(i);
            if (pending && pending->rule && pending->rule->widthKey && digitsOfOneAdvance) {
                const long long key = pending->rule->widthKey(pending->value);
                if (key >= 0) {
                    std::vector<std::pair<std::int32_t, long long>>& known = keyed[size_t(c)];
                    if (std::find(known.begin(), known.end(), std::pair{pending->number, key}) == known.end()) {
                        known.emplace_back(pending->number, key);
                        text(column, r, c, model_->texts.view(i));
                    }
                    continue;
                }
            }
            if (!pending || !pending->widens || !std::isfinite(pending->value)) {
                text(column, r, c, model_->texts.view(i));
                continue;
            }
            note(r, c, pending->number, pending->negative, std::fabs(pending->value));
        }
    }
    const int currentRow = currentRowIndex(), currentCol = currentColIndex();
    for (int c = 0; c < cols; ++c) {
        if (isColumnHidden(c))
            continue;
        Column& column = columns[size_t(c)];
        std::vector<std::pair<int, int>>& ranked = column.ranked;
        const size_t measured = std::min(ranked.size(), kMeasured);
        std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(measured), ranked.end(),
                          [](const auto& x, const auto& y) { return x.first > y.first; });
        ranked.resize(measured);
        for (const Shape& widest : column.widest)
            ranked.emplace_back(0, widest.row);
        // Of the numbers kept as values, the largest of each kind is measured, whatever its kind's decimals.
        for (const Largest& l : largest[size_t(c)])
            ranked.emplace_back(0, l.row);
        // The current cell is shown in bold.
        if (c == currentCol && currentRow >= model_->fixedRows && !model_->view(currentRow, c).isEmpty())
            ranked.emplace_back(0, currentRow);
        int content = 0;
        for (const auto& [rank, r] : ranked)
            content = std::max(content, cellWidth(r, c));
        if (content > 0 && showGrid())
            ++content;
        const int title = horizontalHeader()->isHidden() ? 0 : titleWidth(c);
        setColumnWidth(c, std::max(content, title));
    }
}

int StringGrid::cellWidth(int r, int c)
{
    // The delegate sizes a cell by its shown text and its font: the view's options and style, the same for
    // every cell, are part of what the widths were measured under, and the widths go when those change.
    const QModelIndex index = indexOf(r, c);
    QFont font = model_->cellData(r, c, Qt::FontRole).value<QFont>().resolve(this->font());
    if (options_.boldCurrent && index == currentIndex())
        font.setBold(true);
    const MeasureState now{style(), wordWrap(), textElideMode(), iconSize()};
    if (!(now == measureState_) || measuredWidths_.size() > 512) {
        measuredWidths_.clear();
        uniformDigits_.clear();
        measureState_ = now;
    }
    QString key = model_->cellData(r, c, Qt::DisplayRole).toString();
    // In a font of fixed pitch whose ten digits are of one advance, texts that differ in their digits alone
    // are as wide: one width serves every amount of as many digits.
    auto uniform = std::find_if(uniformDigits_.begin(), uniformDigits_.end(), [&](const auto& f) { return f.first == font; });
    if (uniform == uniformDigits_.end()) {
        const QFontMetrics metrics(font);
        bool same = QFontInfo(font).fixedPitch();
        for (char16_t digit = u'1'; same && digit <= u'9'; ++digit)
            same = metrics.horizontalAdvance(QChar(digit)) == metrics.horizontalAdvance(QChar(u'0'));
        uniform = uniformDigits_.insert(uniformDigits_.end(), {font, same});
    }
    if (uniform->second)
        for (QChar& ch : key)
            if (ch.unicode() >= u'1' && ch.unicode() <= u'9')
                ch = QChar(u'0');
    for (const MeasuredWidth& known : measuredWidths_)
        if (known.text == key && known.font == font)
            return known.width;
    const int width = sizeHintForIndex(index).width();
    measuredWidths_.push_back({std::move(key), font, width});
    return width;
}

int StringGrid::titleWidth(int c)
{
    // A schedule's titles stay from one fit to the next: each is measured again only once its text, its
    // font or its sort arrow changed.
    QHeaderView* header = horizontalHeader();
    TitleWidth now{.text = model_->cellData(0, c, Qt::DisplayRole).toString(),
                   .font = model_->cellData(0, c, Qt::FontRole).value<QFont>(),
                   .arrow = header->isSortIndicatorShown() && header->sortIndicatorSection() == c};
    if (titleWidths_.size() < size_t(model_->cols))
        titleWidths_.resize(size_t(model_->cols));
    TitleWidth& known = titleWidths_[size_t(c)];
    if (known.width < 0 || known.text != now.text || known.font != now.font || known.arrow != now.arrow) {
        now.width = header->sectionSizeHint(c);
        known = std::move(now);
    }
    return known.width;
}

void StringGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        titleWidths_.clear();
        measuredWidths_.clear();
        uniformDigits_.clear();
    }
    QTableView::changeEvent(event);
}

void StringGrid::setBanding(bool on, const QColor& colour)
{
    // A fill sets the banding it had: the rows it wrote are redrawn already.
    if (on == bandingOn_ && colour == (on ? bandColour_ : plainColour_))
        return;
    bandingOn_ = on;
    if (on)
        bandColour_ = colour;
    else
        plainColour_ = colour;
    refresh();
}

QColor StringGrid::backgroundOf(int r, int c) const
{
    if (r < model_->fixedRows || c < model_->fixedCols)
        return palette().color(QPalette::Button);
    CellLook look = quietly<CellLook>([&] { return hooks().look(r, c); }, CellLook{});
    if (look.back)
        return *look.back;
    if (marked(r))
        return markColour_;
    if (bandingOn_)
        return (r - model_->fixedRows) % 2 == 0 ? bandColour_ : palette().color(QPalette::Base);
    return plainColour_;
}

void StringGrid::setFonts(const QFont& cells, const QFont& titles)
{
    cellFont_ = cells;
    titleFont_ = titles;
    measuredWidths_.clear();
    uniformDigits_.clear();
    setFont(cells);
    horizontalHeader()->setFont(titles);
    if (frozen_)
        frozen_->horizontalHeader()->setFont(titles);
    refresh();
}

void StringGrid::setSortArrow(int col, Qt::SortOrder order)
{
    horizontalHeader()->setSortIndicatorShown(col >= 0);
    horizontalHeader()->setSortIndicator(col, order);
}

int StringGrid::gridRowHeight(int r) const
{
    if (r < model_->fixedRows)
        return horizontalHeader()->height();
    return rowHeight(r - model_->fixedRows);
}

void StringGrid::setGridRowHeight(int r, int height)
{
    if (r < model_->fixedRows) {
        horizontalHeader()->setFixedHeight(height);
        if (frozen_)
            frozen_->horizontalHeader()->setFixedHeight(height);
    } else {
        setRowHeight(r - model_->fixedRows, height);
        if (frozen_)
            frozen_->setRowHeight(r - model_->fixedRows, height);
    }
    layoutFrozen();
}

void StringGrid::setBodyRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    if (frozen_)
        frozen_->verticalHeader()->setDefaultSectionSize(height);
    layoutFrozen();
}

int StringGrid::bodyRowHeight() const { return verticalHeader()->defaultSectionSize(); }

// ---- navigation -------------------------------------------------------------------------------------------
bool StringGrid::focusable(int r, int c) const
{
    if (r < model_->fixedRows || r >= model_->rows || c < 0 || c >= model_->cols || isColumnHidden(c))
        return false;
    return !model_->fixedAt(r, c);
}

std::pair<int, int> StringGrid::nextCell(int r, int c, int step, bool& wrapped) const
{
    wrapped = false;
    const int first = model_->fixedRows, count = (model_->rows - first) * model_->cols;
    if (count <= 0)
        return {r, c};
    int pos = (r - first) * model_->cols + c;
    for (int i = 0; i < count; ++i) {
        pos += step;
        if (pos >= count || pos < 0) {
            pos = (pos + count) % count;
            wrapped = true;
        }
        int nr = pos / model_->cols + first, nc = pos % model_->cols;
        if (focusable(nr, nc))
            return {nr, nc};
    }
    return {r, c};
}

bool StringGrid::moveTo(int r, int c)
{
    const int fromRow = currentRowIndex(), fromCol = currentColIndex();
    if (r == fromRow && c == fromCol)
        return true;
    bool allowed = false;
    guarded(this, [&] { allowed = hooks().cellChanging(fromRow, fromCol, r, c); });
    if (!allowed)
        return false;
    setCurrentCell(r, c);
    return true;
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex here = currentIndex();
    int r = currentRowIndex(), c = currentColIndex();
    if (!here.isValid()) {
        bool wrapped = false;
        auto [nr, nc] = nextCell(model_->fixedRows, -1, 1, wrapped);
        return focusable(nr, nc) ? indexOf(nr, nc) : QModelIndex();
    }
    auto walk = [&](int dr, int dc) {
        int nr = r + dr, nc = c + dc;
        while (nr >= 0 && nr < model_->rows && nc >= 0 && nc < model_->cols) {
            if (focusable(nr, nc))
                return indexOf(nr, nc);
            nr += dr;
            nc += dc;
        }
        return here;
    };
    QModelIndex target;
    bool wrapped = false;
    switch (action) {
    case MoveUp:
        target = walk(-1, 0);
        break;
    case MoveDown:
        target = walk(1, 0);
        break;
    case MoveLeft:
        target = walk(0, -1);
        break;
    case MoveRight:
        target = walk(0, 1);
        break;
    case MoveNext: {
        auto [nr, nc] = nextCell(r, c, 1, wrapped);
        target = indexOf(nr, nc);
        break;
    }
    case MovePrevious: {
        auto [nr, nc] = nextCell(r, c, -1, wrapped);
        target = indexOf(nr, nc);
        break;
    }
    case MoveHome:
    case MoveEnd: {
        const bool home = action == MoveHome;
        const bool whole = modifiers & Qt::ControlModifier;
        const int fromRow = whole ? (home ? model_->fixedRows : model_->rows - 1) : r;
        target = here;
        for (int i = 0; i < (whole ? model_->rows : 1) && target == here; ++i) {
            int row = home ? fromRow + i : fromRow - i;
            for (int k = 0; k < model_->cols; ++k) {
                int col = home ? k : model_->cols - 1 - k;
                if (focusable(row, col)) {
                    target = indexOf(row, col);
                    break;
                }
            }
        }
        break;
    }
    case MovePageUp:
    case MovePageDown: {
        QModelIndex base = QTableView::moveCursor(action, modifiers);
        int nr = base.isValid() ? base.row() + model_->fixedRows : r;
        const int dr = action == MovePageUp ? 1 : -1;  // back towards where we came from
        while (nr != r && !focusable(nr, c))
            nr += dr;
        target = indexOf(nr, c);
        break;
    }
    }
    if (!target.isValid() || target == here || moving_)
        return target;
    bool allowed = false;
    const int tr = target.row() + model_->fixedRows, tc = target.column();
    guarded(this, [&] { allowed = hooks().cellChanging(r, c, tr, tc); });
    return allowed ? target : here;
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    const int from = previous.isValid() ? previous.row() + model_->fixedRows : -1;
    const int to = current.isValid() ? current.row() + model_->fixedRows : -1;
    if (from != to && to >= 0)
        guarded(this, [&] { hooks().rowChanging(from, to); });
    // The bold face follows the current cell.
    if (options_.boldCurrent) {
        if (previous.isValid())
            update(previous);
        if (current.isValid())
            update(current);
    }
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    bool swallowed = false;
    guarded(this, [&] { swallowed = hooks().key(*event); });
    if (swallowed) {
        event->accept();
        return;
    }
    const int r = currentRowIndex(), c = currentColIndex();
    const bool editing = state() == EditingState;
    if (event->matches(QKeySequence::Copy)) {
        Clipboard::setText(selectionText().toStdString());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (options_.enterMovesNext && !editing && r >= 0) {
            bool wrapped = false;
            auto [nr, nc] = nextCell(r, c, 1, wrapped);
            moveTo(nr, nc);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!options_.tabCellToCell || r < 0) {
            event->ignore();
            return;
        }
        const int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        bool wrapped = false;
        auto [nr, nc] = nextCell(r, c, step, wrapped);
        if (wrapped && options_.tabOutAtEnd) {
            event->ignore();
            return;
        }
        moveTo(nr, nc);
        event->accept();
        return;
    }
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int r = index.isValid() ? index.row() + model_->fixedRows : -1, c = index.isValid() ? index.column() : -1;
    bool swallowed = false;
    guarded(this, [&] { swallowed = hooks().mouse(*event, r, c); });
    if (swallowed)
        return;
    if (index.isValid()) {
        bool clickable = false;
        guarded(this, [&] { clickable = hooks().clickable(r, c); });
        if (!clickable || !focusable(r, c))
            return;
        if (index != currentIndex()) {
            bool allowed = false;
            guarded(this, [&] { allowed = hooks().cellChanging(currentRowIndex(), currentColIndex(), r, c); });
            if (!allowed)
                return;
        }
    }
    moving_ = true;
    QTableView::mousePressEvent(event);
    moving_ = false;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        const int r = index.row() + model_->fixedRows, c = index.column();
        guarded(this, [&] { hooks().doubleClicked(r, c); });
    }
    QTableView::mouseDoubleClickEvent(event);
}

bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || state() == EditingState)
        return QTableView::edit(index, trigger, event);
    if (trigger != AllEditTriggers && !(editTriggers() & trigger))
        return false;
    const int r = index.row() + model_->fixedRows, c = index.column();
    if (!focusable(r, c))
        return false;
    bool open = false;
    CellEditor editor;
    guarded(this, [&] {
        if (!hooks().editable(r, c))
            return;
        editor = hooks().editor(r, c);
        if (editor.kind == CellEditor::None || (editor.kind == CellEditor::Hosted && !editor.make))
            return;
        hooks().editStarting(r, c);
        open = true;
    });
    if (!open)
        return false;
    if (editor.kind == CellEditor::List || editor.kind == CellEditor::Date)
        for (int k : {int(Qt::Key_Up), int(Qt::Key_Down)})
            if (!editor.editorKeys.contains(k))
                editor.editorKeys.push_back(k);
    delegate_->current = std::move(editor);
    delegate_->refused = false;
    return QTableView::edit(index, trigger, event);
}

void StringGrid::keyboardSearch(const QString&) {}

void StringGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyFractions();
    layoutFrozen();
}

void StringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (frozen_)
        frozen_->viewport()->update();
}

void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // A cell under the fixed columns is scrolled out from under them.
    if (frozen_ && frozen_->isVisible() && index.isValid() && index.column() >= model_->fixedCols) {
        const int covered = frozen_->width() - visualRect(index).left();
        if (covered > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
    }
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks on the fixed columns behave as clicks on the grid (hooks see them; cells take no focus).
    if (frozen_ && watched == frozen_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            const QModelIndex index = frozen_->indexAt(me->position().toPoint());
            const int r = index.isValid() ? index.row() + model_->fixedRows : -1;
            const int c = index.isValid() ? index.column() : -1;
            guarded(this, [&] {
                if (event->type() == QEvent::MouseButtonDblClick)
                    hooks().doubleClicked(r, c);
                else
                    hooks().mouse(*me, r, c);
            });
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void StringGrid::syncFrozenColumns()
{
    if (!frozen_)
        return;
    for (int c = 0; c < model_->cols; ++c) {
        frozen_->setColumnHidden(c, c >= model_->fixedCols);
        if (c < model_->fixedCols)
            frozen_->setColumnWidth(c, columnWidth(c));
    }
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    layoutFrozen();
}

void StringGrid::layoutFrozen()
{
    if (!frozen_ || model_->fixedCols == 0)
        return;
    int width = 0;
    for (int c = 0; c < model_->fixedCols; ++c)
        width += columnWidth(c);
    const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    frozen_->setGeometry(frameWidth(), frameWidth(), width + 1, viewport()->height() + header);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

}  // namespace platform::ui
