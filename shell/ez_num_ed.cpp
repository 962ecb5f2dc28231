// The numeric edit control.
#include "shell/ez_num_ed.h"

#include "core/masks_unit.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/common_types_texts.h"
#include "core/common_win32.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"

namespace {

// Ctrl+A in a number box selects the box's text, as in any text box, before a window's own Ctrl+A (such as
// Select All lines) can take the key. The selection is the one a double click makes.
class SelectAllKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll))
            return false;
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            QMouseEvent select(QEvent::MouseButtonDblClick, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &select);
        }
        return true;
    }
};

// The unknown state shows no info texts: they are kept aside (restoreInfo brings them back), and a text kept
// from an earlier unknown entry stays when the format shows none now.
void takeInfoAside(TEzEditFormat& edit, QString& left, QString& right)
{
    if (!edit.LeftInfo().isEmpty())
        left = edit.LeftInfo();
    if (!edit.RightInfo().isEmpty())
        right = edit.RightInfo();
    edit.SetLeftInfo({});
    edit.SetRightInfo({});
}

}  // namespace

namespace {

// The one character of a separator the formatter holds ("\u202F" is one too), else the fallback.
QChar separatorOf(const std::string& separator, QChar fallback)
{
    const QString text = QString::fromStdString(separator);
    return text.size() == 1 ? text.front() : fallback;
}

}  // namespace

QChar NumEdDecimalSeparator() { return separatorOf(platform::text::current().decimalSeparator, QChar('.')); }

QChar NumEdThousandSeparator()
{
    // A country that groups no digits (its format names no separator) gets none, as the formatter writes its
    // figures: a stand-in "," would read as the decimal comma of most such countries.
    const std::string& separator = platform::text::current().thousandSeparator;
    return separator.empty() ? QChar() : separatorOf(separator, QChar(','));
}

QString NumEdCurrencySymbol()
{
    const std::string& symbol = platform::text::current().currencyString;
    return symbol.empty() ? QStringLiteral("$") : QString::fromStdString(symbol);
}

namespace {

// |value| with `decimals` places, rounded half away from zero on its 15-significant-digit decimal text.
std::string fixedText(long double value, int decimals)
{
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.14Le", std::fabs(value));
    std::string digits;
    const char* p = sci;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // digits[0] has weight 10^exponent; keep integer digits plus `decimals` places.
    int keep = exponent + 1 + decimals;
    if (keep < 0)
        return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
    bool roundUp = keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep), '0');
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    int integerCount = static_cast<int>(digits.size()) - decimals;
    std::string integer = integerCount > 0 ? digits.substr(0, static_cast<size_t>(integerCount)) : "0";
    std::string fraction = integerCount >= 0 ? digits.substr(static_cast<size_t>(integerCount))
                                             : std::string(static_cast<size_t>(-integerCount), '0') + digits;
    size_t nz = integer.find_first_not_of('0');
    integer = nz == std::string::npos ? "0" : integer.substr(nz);
    return decimals > 0 ? integer + "." + fraction : integer;
}

// value with `significant` digits in the exponent form of the copy texts: "1.304E39", "-2.5E-7".
QString exponentText(long double value, int significant, QChar decimalSeparator)
{
    char sci[64];
    const auto written = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, std::max(significant - 1, 0));
    std::string text(sci, written.ptr);  // "." whatever the process's locale
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    QString result = QString::fromStdString(mantissa);
    result.replace('.', decimalSeparator);
    return exponent == 0 ? result : result + 'E' + QString::number(exponent);
}

}  // namespace

// --- formats ---

void TEzEditFormat::changed()
{
    if (owner_)
        owner_->formatChanged();
}

void TEzEditFormat::SetDigits(int value)
{
    if (value >= 1)
        store(digits_, value, false);
}

void TEzEditFormat::SetDecimals(int value) { store(decimals_, value < 0 ? 0 : value, false); }
void TEzEditFormat::SetUseThousandSeparator(bool value) { store(thousands_, value, false); }
void TEzEditFormat::SetLeftInfo(const QString& value) { store(leftInfo_, value, false); }
void TEzEditFormat::SetRightInfo(const QString& value) { store(rightInfo_, value, false); }
void TEzEditFormat::SetNegColor(QColor value) { store(negColor_, value, true); }
void TEzEditFormat::SetSpaces(int value) { store(spaces_, value, true); }

void TEzEditFormat::Assign(const TEzEditFormat& other)
{
    decimals_ = other.decimals_;
    thousands_ = other.thousands_;
    leftInfo_ = other.leftInfo_;
    rightInfo_ = other.rightInfo_;
    negColor_ = other.negColor_;
    changed();
}

QString TEzEditFormat::BuildMask() const
{
    QString mask;
    if (thousands_) {
        int length = digits_ + digits_ / 3 - (digits_ % 3 == 0 ? 1 : 0);
        mask = QString(length, '#');
        mask[length - 1] = '0';
        for (int pos = length - 3; pos > 0; pos -= 4)
            mask[pos - 1] = ',';
    } else {
        mask = QString(digits_ - 1, '#') + '0';
    }
    if (decimals_ > 0)
        mask += '.' + QString(decimals_, '0');
    return mask;
}

void TEzDisplayFormat::SetShow(bool value) { store(show_, value, true); }
void TEzDisplayFormat::SetZeroValue(const QString& value) { store(zeroValue_, value, true); }
void TEzDisplayFormat::SetNegUseParens(bool value) { store(negUseParens_, value, true); }

void TEzDisplayFormat::AssignDisplay(const TEzDisplayFormat& other)
{
    show_ = other.show_;
    zeroValue_ = other.zeroValue_;
    negUseParens_ = other.negUseParens_;
    Assign(other);
}

// --- the control ---

TEzNumEd::TEzNumEd(QWidget* parent)
    : QWidget(parent), edit_(new TEzEditFormat(this)), display_(new TEzDisplayFormat(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMinimumHeight(22);
    resize(121, 24);
    installEventFilter(new SelectAllKey(this));
}

TEzNumEd::~TEzNumEd()
{
    // The formats must not call back into a control being destroyed.
    delete edit_;
    delete display_;
}

void TEzNumEd::formatChanged()
{
    // A format set while the user types (the info texts coming back after "Unknown") is no keystroke: the
    // caret stays under the place being typed.
    if (hasFocus()) {
        keepCaret_ = true;
        UpdateCaret();
    }
    update();
}

void TEzNumEd::SetFigureText(const QString& figure)
{
    figure_ = figure;
    update();
}

void TEzNumEd::SetNumericValue(long double value)
{
    if (!figure_.isEmpty()) {
        figure_.clear();
        update();
    }
    if (value == value_)
        return;
    value_ = value;
    oldValue_ = value;
    if (hasFocus())
        UpdateCaret();
    update();
    Change(false);
}

void TEzNumEd::SetUnKnownValue(const QString& value)
{
    if (!AllowUnKnown)
        return;
    unknown_ = value;
    if (!value.isEmpty()) {
        takeInfoAside(*edit_, savedLeftInfo_, savedRightInfo_);
    } else {
        restoreInfo();
    }
    update();
}

void TEzNumEd::restoreInfo()
{
    // The info texts the unknown state took away come back once, unless a format set since gave others.
    if (!savedLeftInfo_.isEmpty() && edit_->LeftInfo().isEmpty())
        edit_->SetLeftInfo(savedLeftInfo_);
    if (!savedRightInfo_.isEmpty() && edit_->RightInfo().isEmpty())
        edit_->SetRightInfo(savedRightInfo_);
    savedLeftInfo_.clear();
    savedRightInfo_.clear();
}

void TEzNumEd::SetHeightPad(int value)
{
    if (value != heightPad_) {
        heightPad_ = value;
        update();
    }
}

void TEzNumEd::SetWidthPad(int value)
{
    if (value != widthPad_) {
        widthPad_ = value;
        update();
    }
}

QString TEzNumEd::format(const TEzEditFormat& fmt, long double value, bool grouping) const
{
    std::string text = fixedText(value, fmt.Decimals());
    bool negative = value < 0 && text.find_first_not_of("0.") != std::string::npos;
    size_t dot = text.find('.');
    std::string integer = text.substr(0, dot);
    QString result;
    if (grouping && fmt.UseThousandSeparator() && !NumEdThousandSeparator().isNull()) {
        int count = 0;
        for (int i = static_cast<int>(integer.size()) - 1; i >= 0; --i) {
            if (count > 0 && count % 3 == 0)
                result.prepend(NumEdThousandSeparator());
            result.prepend(QChar::fromLatin1(integer[static_cast<size_t>(i)]));
            ++count;
        }
    } else {
        result = QString::fromStdString(integer);
    }
    if (dot != std::string::npos)
        result += NumEdDecimalSeparator() + QString::fromStdString(text.substr(dot + 1));
    return negative ? '-' + result : result;
}

QString TEzNumEd::expandInfo(const QString& info) const
{
    if (edit_->RightInfo().isEmpty() && edit_->LeftInfo().isEmpty())
        return {};
    QString pad(edit_->Spaces(), ' ');
    QString currency = edit_->RightInfo().isEmpty() ? NumEdCurrencySymbol() + pad : pad + NumEdCurrencySymbol();
    QString result = info;
    result.replace(QStringLiteral("\\c"), currency, Qt::CaseInsensitive);
    return result;
}

QString TEzNumEd::GetFormattedText() const
{
    if (AllowUnKnown && !unknown_.isEmpty())
        return unknown_;
    if (!figure_.isEmpty() && !hasFocus()) {
        const bool whole = std::all_of(figure_.begin(), figure_.end(), [](QChar c) { return c.isDigit(); });
        if (!whole || !display_->UseThousandSeparator() || NumEdThousandSeparator().isNull())
            return QString(figure_).replace('.', NumEdDecimalSeparator());
        QString grouped = figure_;
        for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
            grouped.insert(at, NumEdThousandSeparator());
        return grouped;
    }
    if (hasFocus())
        return format(*edit_, value_, true);
    if (value_ == 0 && !display_->ZeroValue().trimmed().isEmpty())
        return display_->ZeroValue();
    return format(*display_, value_, true);
}

void TEzNumEd::SetBlank(bool value)
{
    if (blank_ == value)
        return;
    blank_ = value;
    update();
}

QString TEzNumEd::FittedText(const QFontMetrics& metrics, int width) const
{
    const QString text = DisplayedText();
    if (metrics.horizontalAdvance(text) <= width || hasFocus() || blank_ || (AllowUnKnown && !unknown_.isEmpty()))
        return text;
    const QString left = expandInfo(display_->LeftInfo()), right = expandInfo(display_->RightInfo());
    // First the figure without its grouping, then ever fewer significant digits in exponent form.
    const QString plain =
        figure_.isEmpty() ? format(*display_, value_, false) : QString(figure_).replace('.', NumEdDecimalSeparator());
    QString shown = left + plain + right;
    for (int digits = 15; digits >= 1 && metrics.horizontalAdvance(shown) > width; --digits)
        shown = left + exponentText(value_, digits, NumEdDecimalSeparator()) + right;
    return shown;
}

QString TEzNumEd::DisplayedText() const
{
    if (blank_)
        return {};
    const TEzEditFormat& fmt = hasFocus() ? static_cast<const TEzEditFormat&>(*edit_) : *display_;
    QString left = expandInfo(fmt.LeftInfo());
    QString right = expandInfo(fmt.RightInfo());
    QString number = GetFormattedText();
    bool parens = false;
    if (!hasFocus() && display_->NegUseParens() && value_ < 0) {
        left.prepend('(');
        right.prepend(')');
        if (number.startsWith('-'))
            number.remove(0, 1);
        parens = true;
    }
    // A negative amount of money shows in the one form the format settings give it, as copies do.
    if (!hasFocus() && !parens && number.startsWith('-') && fmt.LeftInfo() == QLatin1String(kCurrencySymbolMark) &&
        fmt.RightInfo().isEmpty() && !(AllowUnKnown && !unknown_.isEmpty()))
        return QString::fromStdString(
            platform::text::negativeCurrencyText(number.mid(1).toStdString(), platform::text::current()));
    QString text = left + number;
    if (value_ == 0 && minusPending_ && !parens)
        text.prepend('-');
    return text + right;
}

QString TEzNumEd::GetEditText() const
{
    QString text = (AllowUnKnown && !unknown_.isEmpty()) ? QStringLiteral("0") : format(*edit_, value_, false);
    text.remove(' ');
    return text;
}

long double TEzNumEd::toValue(const QString& text) const
{
    std::string s = text.toStdString();
    for (char& c : s)
        if (QChar::fromLatin1(c) == NumEdDecimalSeparator())
            c = '.';
    if (s.empty() || s == "-")
        return 0;
    long double v = 0;
    // An integer part that was deleted entirely (".45") is zero.
    if (s[0] == '.')
        s.insert(s.begin(), '0');
    if (s.size() > 1 && s[0] == '-' && s[1] == '.')
        s.insert(s.begin() + 1, '0');
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() ? v : 0;
}

void TEzNumEd::Change(bool fromKeyboard)
{
    emit OnChange(this);
    if (fromKeyboard)
        emit EditChange();
}

void TEzNumEd::PlaceCaret(int index)
{
    QString text = GetFormattedText() + expandInfo(edit_->RightInfo());
    if (index >= 1 && index <= text.size())
        caretIndex_ = index;
}

void TEzNumEd::UpdateCaret()
{
    for (;;) {
        QString text = GetFormattedText();
        int p = text.indexOf(NumEdDecimalSeparator()) + 1;  // 1-based, 0 when none
        if (!decimalMode_) {
            PlaceCaret(p > 0 ? p - 1 : static_cast<int>(text.size()));
            break;
        }
        if (p == 0) {
            decimalMode_ = false;
            break;
        }
        int i = std::max(p, caretIndex_);
        if (lastKey_ == QChar('\b'))
            --i;
        else if (!keepCaret_)
            ++i;
        i = std::min(i, static_cast<int>(text.size()));
        if (i < p + 1) {
            if (lastKey_ == QChar('\b')) {
                decimalMode_ = false;
                continue;
            }
            i = p + 1;
        }
        PlaceCaret(i);
        break;
    }
    keepCaret_ = false;
    update();
}

void TEzNumEd::copyValue() const
{
    // Unformatted, to fifteen digits, in the user's own decimal separator: what a paste here or a spreadsheet
    // of his country reads back as the same figure.
    QApplication::clipboard()->setText(
        QString::fromStdString(platform::text::floatToStr(static_cast<double>(value_), platform::text::current())));
}

bool TEzNumEd::pasteValue()
{
    // A figure as the user's country writes it, grouped or not, with the texts a field shows around it.
    const std::string text = QApplication::clipboard()->text().trimmed().toStdString();
    const std::optional<double> pasted =
        text.empty() ? std::nullopt : ReadDisplayedNumber(text, platform::text::current());
    if (!pasted) {
        QApplication::beep();
        return false;
    }
    long double v = *pasted;
    if (!AcceptNegatives)
        v = std::fabs(v);
    // A pasted number is held to the digits a typed one may have, so "1e300" cannot reach a calculation the
    // keyboard could never have given it.
    if (!CouldBeTyped(v)) {
        platform::ui::showErrorText(this, QString::fromUtf8(CommonText(TCommonText::MsgNotInRange)));
        return false;
    }
    value_ = v;
    Change(true);
    update();
    return true;
}

bool TEzNumEd::CouldBeTyped(long double v) const
{
    if (!std::isfinite(v) || (!AcceptNegatives && v < 0) || std::fabs(v) >= std::pow(10.0L, edit_->Digits()))
        return false;
    // The last integer digit goes in only while the text before it, its minus included, is shorter than the
    // mask: so a negative figure may have a digit fewer than a positive one.
    const long double before = std::trunc(std::fabs(v) / 10);
    if (before == 0)
        return true;
    return format(*edit_, v < 0 ? -before : before, true).size() < edit_->BuildMask().size();
}

void TEzNumEd::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;

    // Key downs first.
    if (key == Qt::Key_Insert && mods == Qt::NoModifier) {
        entryBegun_ = true;
        selectAll_ = false;
        update();
        return;
    }
    if (key == Qt::Key_Insert && mods == Qt::ControlModifier) {
        copyValue();
        return;
    }
    if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) {
        if (!ReadOnly && pasteValue()) {
            entryBegun_ = true;
            selectAll_ = false;
        }
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (!ReadOnly) {
            value_ = 0;
            entryBegun_ = true;
            pastWhole_ = false;
            Change(true);
            update();
        }
        return;
    }

    // Character keys.
    QString text = event->text();
    bool isBackspace = key == Qt::Key_Backspace;
    bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    bool isEscape = key == Qt::Key_Escape;
    if (text.isEmpty() && !isBackspace && !isEnter && !isEscape) {
        QWidget::keyPressEvent(event);  // arrows and function keys go to the form
        return;
    }
    selectAll_ = false;
    if (AllowUnKnown)
        restoreInfo();
    if (isEnter) {
        if (TabOnEnterKey)
            focusNextChild();
        else
            event->ignore();  // the dialog's default button takes it
        return;
    }
    if (isEscape) {
        if (ReadOnly) {
            event->ignore();
            return;
        }
        if (value_ == oldValue_ && !entryBegun_) {
            update();
            event->ignore();  // passes on to the form
            return;
        }
        value_ = oldValue_;
        entryBegun_ = false;
        minusPending_ = false;
        pastWhole_ = false;
        UpdateCaret();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
        copyValue();
        return;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_V) {
        if (!ReadOnly)
            pasteValue();
        return;
    }
    if (ReadOnly)
        return;

    QChar ch = isBackspace ? QChar('\b') : text.at(0);
    const QChar sep = NumEdDecimalSeparator();
    const QString mask = edit_->BuildMask();
    // A field that keeps no decimals and shows no thousands separator takes either mark for its decimal point,
    // so that "24.5" and "24,5" are the same figure whatever the country's writing.
    if ((ch == '.' || ch == ',') && !mask.contains('.') && !mask.contains(','))
        ch = sep;
    bool accepted = ch == QChar('\b') || ch == '-' || ch.isDigit() || ch == 'U' || ch == 'u' || ch == sep;
    if (!accepted || (ch.isDigit() && ch.unicode() > '9')) {
        QApplication::beep();
        return;
    }
    lastKey_ = ch;
    if (!ch.isDigit())
        decimalsFull_ = false;
    QString edit = GetEditText();
    unknown_.clear();
    const bool oneDigit = mask.size() == 1 || (edit.size() >= 2 && edit.contains(sep) && mask.size() >= 2 &&
                                               mask[0] == '0' && mask[1] == sep);
    bool changed = false;

    if (ch.isDigit()) {
        // A decimal the field does not keep is refused as one too many after the point is: the figure stays
        // the whole part typed, never a larger one.
        if (pastWhole_) {
            platform::ui::showErrorText(this, QString::fromUtf8(CommonText(TCommonText::MsgNotInRange)));
            return;
        }
        if (!entryBegun_) {
            value_ = 0;
            edit = GetEditText();
            entryBegun_ = true;
        }
        if (!decimalMode_) {
            QString shown = format(*edit_, value_, true);
            bool full = !oneDigit && shown.trimmed().size() >= mask.size();
            if (full) {
                // A digit that does not fit would leave a different number than the one typed ("1000" as 10):
                // say so, and keep what the field holds.
                platform::ui::showErrorText(this, QString::fromUtf8(CommonText(TCommonText::MsgNotInRange)));
                return;
            }
            {
                int s = edit.indexOf(sep);
                if (s < 0)
                    edit = edit == QStringLiteral("0") ? QString(ch) : edit + ch;
                else if (oneDigit)
                    edit[s - 1] = ch;
                else
                    edit.insert(s, ch);
            }
        } else {
            // Every decimal place typed: a further digit is refused, as one too many before the point
            // is, rather than written over the last place typed.
            if (decimalsFull_) {
                platform::ui::showErrorText(this, QString::fromUtf8(CommonText(TCommonText::MsgNotInRange)));
                return;
            }
            QString shown = format(*edit_, value_, true);
            int q = shown.indexOf(sep) + 2;  // 1-based first decimal place
            caretIndex_ = std::max(caretIndex_, q);
            int at = edit.indexOf(sep) + (caretIndex_ - q + 1);  // 0-based
            if (at > edit.indexOf(sep) && at < edit.size())
                edit[at] = ch;
            decimalsFull_ = at == edit.size() - 1;
        }
        value_ = toValue(edit);
        if (minusPending_) {
            value_ = -value_;
            minusPending_ = false;
        }
        UpdateCaret();
        changed = true;
    } else if (ch == QChar('\b') && pastWhole_) {
        pastWhole_ = false;  // the point goes, the whole part stays
        entryBegun_ = true;
        changed = true;
    } else if (ch == QChar('\b')) {
        if (!decimalMode_) {
            int s = edit.indexOf(sep);
            int at = s < 0 ? static_cast<int>(edit.size()) - 1 : s - 1;
            if (at >= 0)
                edit.remove(at, 1);
        } else {
            QString shown = format(*edit_, value_, true);
            int q = shown.indexOf(sep) + 2;
            caretIndex_ = std::max(caretIndex_, q);
            int at = edit.indexOf(sep) + (caretIndex_ - q + 1);
            if (at > edit.indexOf(sep) && at < edit.size())
                edit[at] = '0';
        }
        if (edit.isEmpty() || edit == QStringLiteral("-")) {
            value_ = 0;
            minusPending_ = false;
        } else {
            value_ = toValue(edit);
        }
        entryBegun_ = true;
        UpdateCaret();
        changed = true;
    } else if (ch == sep) {
        entryBegun_ = true;
        decimalMode_ = !decimalMode_ && mask.contains('.');
        pastWhole_ = !pastWhole_ && !mask.contains('.');
        UpdateCaret();
        changed = true;
    } else if (ch == '-') {
        if (AcceptNegatives) {
            if (!entryBegun_) {
                value_ = 0;
                entryBegun_ = true;
            }
            value_ = -value_;
            if (value_ == 0)
                minusPending_ = !minusPending_;
            changed = true;
        }
    } else if (ch == 'U' || ch == 'u') {
        if (AllowUnKnown) {
            unknown_ = QStringLiteral("Unknown");
            value_ = 0;
            entryBegun_ = true;
            pastWhole_ = false;
            takeInfoAside(*edit_, savedLeftInfo_, savedRightInfo_);
            changed = true;
        }
    }
    if (changed)
        Change(true);
    update();
}

void TEzNumEd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    oldValue_ = value_;
    entryBegun_ = false;
    decimalMode_ = false;
    decimalsFull_ = false;
    pastWhole_ = false;
    minusPending_ = false;
    selectAll_ = true;
    UpdateCaret();
}

void TEzNumEd::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    selectAll_ = false;
    minusPending_ = false;
    update();
}

void TEzNumEd::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
        if (selectAll_)
            selectAll_ = false;
        else
            mouseSelecting_ = true;
    }
    update();
}

void TEzNumEd::mouseDoubleClickEvent(QMouseEvent*)
{
    selectAll_ = true;
    entryBegun_ = false;
    update();
}

void TEzNumEd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (hasFocus()) {
        keepCaret_ = true;
        UpdateCaret();
    }
}

void TEzNumEd::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void TEzNumEd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    const QPalette& pal = palette();
    p.fillRect(r, pal.color(QPalette::Base));
    p.setPen(hasFocus() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);

    const bool negative = value_ < 0;
    const TEzEditFormat& fmt = hasFocus() ? static_cast<const TEzEditFormat&>(*edit_) : *display_;
    QColor ink = !isEnabled() ? QColor(128, 128, 128) : negative ? fmt.NegColor() : pal.color(QPalette::Text);
    // WidthPad insets the text; a negative pad shrinks the rectangle by its amount on each side.
    // A negative WidthPad insets the text; Qt's metrics need a third of the original's inset.
    const int inset = std::max(3, -widthPad_ / 3);
    QRect textRect = r.adjusted(inset, -heightPad_, -inset, heightPad_);
    QFontMetrics fm(font());
    const QString text = FittedText(fm, textRect.width());
    if (selectAll_) {
        int w = fm.horizontalAdvance(text);
        QRect band(textRect.right() - w - 1, textRect.center().y() - fm.height() / 2, w + 2, fm.height());
        p.fillRect(band, pal.color(QPalette::Highlight));
        if (!negative)
            ink = pal.color(QPalette::HighlightedText);
    }
    p.setPen(ink);
    p.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, text);

    if (hasFocus() && !ReadOnly) {
        // The caret marker: a small triangle centred under the character it stands on.
        QString caretText = GetFormattedText() + expandInfo(edit_->RightInfo());
        if (caretIndex_ >= 1 && caretIndex_ <= caretText.size()) {
            int total = fm.horizontalAdvance(caretText);
            int before = fm.horizontalAdvance(caretText.left(caretIndex_ - 1));
            int charW = fm.horizontalAdvance(caretText.at(caretIndex_ - 1));
            double cx = textRect.right() + 1 - total + before + charW / 2.0;
            int h = height() > 60 ? 11 : height() > 30 ? 9 : 7;
            int w = h * 2 - 1;
            double base = height() - 2;
            QPainterPath tri;
            tri.moveTo(cx, base - h);
            tri.lineTo(cx - w / 2.0, base);
            tri.lineTo(cx + w / 2.0, base);
            tri.closeSubpath();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(tri, pal.color(QPalette::Highlight));
        }
    }
}

void CopyNumberFormat(TcoNumEdit& edit, const TNumberFormatRec& country)
{
    for (TEzEditFormat* f : {&edit.EditFormat(), static_cast<TEzEditFormat*>(&edit.DisplayFormat())}) {
        const TNumberFormatRec own = {.Decimals = f->Decimals(), .Digits = f->Digits(), .LeftInfo = {},
                                      .RightInfo = {}, .Spaces = f->Spaces(), .UseThousandSeparator = false};
        const TNumberFormatRec r = OverFieldFormat(own, country);
        f->SetDecimals(r.Decimals);
        f->SetDigits(r.Digits);
        f->SetLeftInfo(QString::fromStdString(r.LeftInfo));
        f->SetRightInfo(QString::fromStdString(r.RightInfo));
        f->SetSpaces(r.Spaces);
        f->SetUseThousandSeparator(r.UseThousandSeparator);
    }
}
