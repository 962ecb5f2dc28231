#include "platform/widgets/date_field.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/string_grid.h"

TDateField::TDateField(QWidget* parent) : QDateEdit(parent)
{
    // Clicks land on the text inside, not on the spin box.
    lineEdit()->installEventFilter(this);
    // A date set from elsewhere while a date is typed ends the typing: what was typed no longer applies.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!applying_)
            entry_ = {};
    });
}

void TDateField::apply(const QDate& d)
{
    applying_ = true;
    setDate(d);
    applying_ = false;
}

bool TDateField::focusNextPrevChild(bool next)
{
    // The spin box's own step goes from part to part; the field's neighbours come next instead.
    return QWidget::focusNextPrevChild(next);
}

void TDateField::focusInEvent(QFocusEvent* e)
{
    entry_ = {};
    QDateEdit::focusInEvent(e);
    // Coming back with Shift+Tab lands on the year, forwards on the first part.
    if (e->reason() == Qt::BacktabFocusReason)
        setSelectedSection(sectionAt(sectionCount() - 1));
}

void TDateField::focusOutEvent(QFocusEvent* e)
{
    finishEntry();
    QDateEdit::focusOutEvent(e);
}

bool TDateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        finishEntry();
    const bool handled = QDateEdit::eventFilter(watched, event);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        // After the text has placed the caret: the part under it is selected, so typing replaces it.
        lineEdit()->event(event);
        setSelectedSection(currentSection());
        return true;
    }
    return handled;
}

bool TDateField::numericParts() const
{
    // Month and day names are typed as Qt reads them.
    const QString f = displayFormat();
    return !f.contains(QLatin1String("MMM")) && !f.contains(QLatin1String("ddd"));
}

int TDateField::partDigits(Section s) const
{
    if (s != YearSection)
        return 2;
    return displayFormat().count(QLatin1Char('y')) >= 4 ? 4 : 2;
}

void TDateField::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (isReadOnly() || !numericParts() || !plain || text.size() != 1 || !text[0].isPrint()) {
        finishEntry();
        QDateEdit::keyPressEvent(e);
        return;
    }
    const QChar c = text[0];
    if (c.isDigit() && c.unicode() < 128) {
        typeDigit(c);
    } else if (c.isPunct() || c.isSpace() || c.isSymbol()) {
        // A separator ends the part being typed; right after a part filled by itself it is the one typed
        // between the parts, and nothing more.
        if (!entry_.active)
            setSelectedSection(sectionAt(std::min(currentSectionIndex() + 1, sectionCount() - 1)));
        else if (!entry_.digits.isEmpty())
            nextPart();
    } else {
        QApplication::beep();
    }
    e->accept();
}

void TDateField::typeDigit(QChar digit)
{
    if (!entry_.active) {
        const QLineEdit* line = lineEdit();
        const bool whole = line->hasSelectedText() && line->selectedText() == line->text();
        entry_ = {};
        entry_.active = true;
        entry_.section = whole ? 0 : std::max(currentSectionIndex(), 0);
        entry_.before = date();
        entry_.year = date().year();
        entry_.month = date().month();
        entry_.day = date().day();
    }
    entry_.digits += digit;
    const Section part = sectionAt(entry_.section);
    const int value = entry_.digits.toInt();
    bool full = entry_.digits.size() >= partDigits(part);
    switch (part) {
    case MonthSection:
        entry_.month = value;
        full = full || value * 10 > 12;
        break;
    case DaySection:
        entry_.day = value;
        entry_.dayTyped = true;
        full = full || value * 10 > 31;
        break;
    case YearSection:
        if (full)
            entry_.year = partDigits(part) == 4 ? value : (value < 50 ? 2000 : 1900) + value;
        break;
    default: break;
    }
    showEntry();
    if (full)
        nextPart();
    else
        setSelectedSection(part);
}

void TDateField::nextPart()
{
    if (sectionAt(entry_.section) == YearSection && !entry_.digits.isEmpty() &&
        entry_.digits.size() < partDigits(YearSection)) {
        // A year of one or two digits is this century's up to 49, else the last one's.
        const int value = entry_.digits.toInt();
        entry_.year = entry_.digits.size() <= 2 ? (value < 50 ? 2000 : 1900) + value : value;
    }
    entry_.digits.clear();
    if (entry_.section + 1 >= sectionCount()) {
        finishEntry();
        return;
    }
    ++entry_.section;
    showEntry();
    setSelectedSection(sectionAt(entry_.section));
}

void TDateField::showEntry()
{
    // While a date is typed the parts shown stay a date: a day the month lacks shows as its last day until
    // the typing ends.
    if (entry_.month < 1 || entry_.month > 12 || entry_.year < 1)
        return;
    const int last = QDate(entry_.year, entry_.month, 1).daysInMonth();
    const QDate shown(entry_.year, entry_.month, std::clamp(entry_.day, 1, last));
    if (shown.isValid() && shown != date())
        apply(shown);
}

QString TDateField::entryText() const
{
    // The date as typed, in the field's own pattern.
    QString out;
    const QString f = displayFormat();
    for (int i = 0; i < f.size();) {
        int n = 1;
        while (i + n < f.size() && f[i + n] == f[i]) ++n;
        const QChar c = f[i];
        if (c == QLatin1Char('y'))
            out += QString::number(n >= 4 ? entry_.year : entry_.year % 100).rightJustified(n >= 4 ? 4 : 2, '0');
        else if (c == QLatin1Char('M'))
            out += QString::number(entry_.month).rightJustified(n, '0');
        else if (c == QLatin1Char('d'))
            out += QString::number(entry_.day).rightJustified(n, '0');
        else
            out += f.mid(i, n);
        i += n;
    }
    return out;
}

void TDateField::finishEntry()
{
    if (!entry_.active || refusing_)
        return;
    if (!entry_.digits.isEmpty() && sectionAt(entry_.section) == YearSection)
        nextPart();  // the year's digits so far are the year; that ends the typing
    if (!entry_.active)
        return;
    entry_.active = false;
    const bool monthValid = entry_.month >= 1 && entry_.month <= 12 && entry_.year >= 1;
    int day = entry_.day;
    // A day kept from the earlier date gives way to the last day of the month typed.
    if (monthValid && !entry_.dayTyped)
        day = std::min(day, QDate(entry_.year, entry_.month, 1).daysInMonth());
    const QDate typed = monthValid ? QDate(entry_.year, entry_.month, day) : QDate();
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        if (typed != date())
            apply(typed);
        return;
    }
    refusing_ = true;
    const QString shown = entryText();
    apply(entry_.before);
    platform::ui::showErrorText(this, QLatin1Char('\'') + shown + QLatin1String("' ") +
                                          QString::fromStdString(_("is not a valid date")));
    refusing_ = false;
}

namespace platform::ui {

namespace {
const QDate kDayZero(1899, 12, 30);
}  // namespace

QDate ToQDate(TDateTime day)
{
    if (!std::isfinite(day) || day < platform::calendar::kFirstDay || day > platform::calendar::kLastDay)
        return kDayZero;
    return kDayZero.addDays(static_cast<qint64>(std::floor(day)));
}

TDateTime ToDateTime(const QDate& date) { return static_cast<TDateTime>(kDayZero.daysTo(date)); }

struct DateTexts::Pattern {
    static constexpr std::size_t kLongestText = 64;  // longer formats go through QDate
    QString format;
    std::vector<std::pair<char, int>> parts;  // a part of width 0 is a separator character
    bool numeric = false;
    // A day or a month of one digit or two (d, M): the texts' widths follow their digits.
    bool dayVaries = false, monthVaries = false;
    qint64 fourDigitYears[2] = {QDate(1000, 1, 1).toJulianDay(), QDate(9999, 12, 31).toJulianDay()};

    explicit Pattern(const QString& f);
    // Digits and separators in `text`, or false where QDate writes the date itself.
    bool digits(const QDate& date, std::string& text) const;
};

DateTexts::Pattern::Pattern(const QString& f) : format(f)
{
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == ch)
            ++run;
        const char letter = ch.toLatin1();
        const bool dayOrMonth = (letter == 'd' || letter == 'M') && run <= 2;
        const bool year = letter == 'y' && (run == 2 || run == 4);
        if (dayOrMonth || year) {
            parts.push_back({letter, static_cast<int>(run)});
            if (run == 1)
                (letter == 'd' ? dayVaries : monthVaries) = true;
        } else if (ch.isLetter() || ch == '\'' || ch.unicode() > 0x7f) {
            parts.clear();
            return;  // names, quoted text: QDate's own conversion
        } else {
            for (qsizetype k = 0; k < run; ++k)
                parts.push_back({letter, 0});
        }
        i += run;
    }
    // A separator is one character, a day or a month two digits, a year at most ten.
    std::size_t longest = 0;
    for (const auto& [letter, width] : parts)
        longest += width == 0 ? 1 : letter == 'y' ? 10 : 2;
    numeric = longest <= kLongestText;
}

bool DateTexts::Pattern::digits(const QDate& date, std::string& text) const
{
    int year = 0, month = 0, day = 0;
    if (numeric && date.isValid())
        date.getDate(&year, &month, &day);
    if (year < 1)
        return false;
    // Each part's digits from the last, padded to its width: a year of any size whole, as QDate writes it.
    char written[kLongestText];
    char* end = written;
    for (const auto& [letter, width] : parts) {
        if (width == 0) {
            *end++ = letter;
            continue;
        }
        int value = letter == 'd' ? day : letter == 'M' ? month : width == 2 ? year % 100 : year;
        char* first = end;
        do {
            *end++ = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (end - first < width)
            *end++ = '0';
        std::reverse(first, end);
    }
    text.assign(written, static_cast<std::size_t>(end - written));
    return true;
}

namespace {
// The proleptic Gregorian date of a Julian day, as QDate reckons it but with a year 0 before year 1:
// a few operations, for the column fit's look at every date of a schedule.
void JulianToCivil(qint64 julian, int& year, int& month, int& day)
{
    const qint64 z = julian - 2440588 + 719468;  // days from 1 March of year 0
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shifted = (5 * dayOfYear + 2) / 153;  // months from March
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}
}  // namespace

DateTexts::DateTexts(const QString& format) : pattern_(std::make_shared<const Pattern>(format))
{
    // QDate writes its names in English whatever the locale, so a text written later is the one written now.
    days_ = std::make_shared<const GridValueText>(GridValueText::written([pattern = pattern_](long double day) {
        const QDate date = QDate::fromJulianDay(static_cast<qint64>(day));
        std::string text;
        if (!pattern->digits(date, text))
            text = date.toString(pattern->format).toStdString();
        return text;
    }, [pattern = pattern_](long double day) -> long long {
        // Of a format of numbers alone, the dates whose parts have as many digits are written alike.
        if (pattern->parts.empty() || !pattern->numeric)
            return -1;
        // Where days and months are written in two digits, only the year's digits tell widths apart.
        const qint64 julian = static_cast<qint64>(day);
        if (!pattern->dayVaries && !pattern->monthVaries && julian >= pattern->fourDigitYears[0] &&
            julian <= pattern->fourDigitYears[1])
            return 4 << 2;
        int year = 0, month = 0, dayOfMonth = 0;
        JulianToCivil(julian, year, month, dayOfMonth);
        if (year < 1)
            return -1;
        int yearDigits = 0;
        for (long long y = year; y > 0; y /= 10)
            ++yearDigits;
        return (pattern->dayVaries && dayOfMonth >= 10 ? 1 : 0) | (pattern->monthVaries && month >= 10 ? 2 : 0) |
               yearDigits << 2;
    }));
}

void DateTexts::put(GridRowWriter& row, const QDate& date) const
{
    if (!date.isValid()) {
        row << date.toString(pattern_->format);
        return;
    }
    row.value(static_cast<long double>(date.toJulianDay()), *days_);
}

}  // namespace platform::ui
