// The one date field of the suite, typed into as a person does.
#include <cmath>

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/string_grid.h"
#include "tests/support/date_keys.h"

namespace {

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
        field.setMinimumDate(QDate(1, 1, 1));
        field.show();
    }
    void TearDown() override { platform::ui::setErrorSink(nullptr); }
    QStringList messages;
    TDateField field;
};

TEST_F(DateFieldTest, TakesTypedDatesAndRefusesOnesThatDoNotExist) { date_keys::expectTypedDates(&field, messages); }

// Keys that are no part of a date change nothing; a short year is this century's; a day the month typed
// lacks, kept from before, becomes its last day.
TEST_F(DateFieldTest, LettersShortYearsAndKeptDays)
{
    struct Case {
        const char* format;
        QDate before;
        const char* keys;
        QDate expected;
    } const cases[] = {
        {"MM/dd/yyyy", QDate(2026, 12, 15), "x1y2/0z1/q27", QDate(2027, 12, 1)},
        {"MM/dd/yy", QDate(2026, 12, 15), "3/4/27", QDate(2027, 3, 4)},
        {"MM/dd/yyyy", QDate(2026, 1, 31), "2", QDate(2026, 2, 28)},
    };
    QApplication::setActiveWindow(&field);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        field.setDisplayFormat(QString::fromLatin1(c.format));
        field.setDate(c.before);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, QString::fromLatin1(c.keys));
        field.clearFocus();
        EXPECT_EQ(field.date(), c.expected);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A schedule's dates written straight from their numbers read as Qt's own conversion writes them, in formats
// of numbers alone and in formats with names or quoted text.
TEST(DateTexts, WriteWhatQDateWrites)
{
    const QStringList formats = {"MM/dd/yyyy", "d.M.yy", "yyyy-MM-dd", "dd/MM/yyyy", "M/d/yy",
                                 "MMM d, yyyy", "dddd dd", "d 'de' MMMM yyyy", "yyy",
                                 "yyyy/MM/dd yyyy/MM/dd yyyy/MM/dd yyyy/MM/dd yyyy/MM/dd yyyy/MM/dd"};
    const QList<QDate> dates = {QDate(2024, 12, 31), QDate(2000, 2, 29), QDate(1899, 12, 30), QDate(999, 1, 5),
                                QDate(2107, 7, 4), QDate(1, 1, 1), QDate(123456, 10, 9), QDate(-44, 3, 15), QDate()};
    platform::ui::StringGrid grid;
    grid.setShape(1 + int(formats.size()), int(dates.size()), 1, 0);
    // Every row is written before any is read: a cell keeps its day, and its text, made when it is first
    // read, is the one its own format writes however many fills of other formats came after it.
    for (qsizetype f = 0; f < formats.size(); ++f) {
        const platform::ui::DateTexts texts(formats[f]);
        grid.setRows(int(f) + 1, 1, [&](int, platform::ui::GridRowWriter& row) {
            for (const QDate& date : dates)
                texts.put(row, date);
        });
    }
    for (qsizetype f = 0; f < formats.size(); ++f) {
        for (qsizetype d = 0; d < dates.size(); ++d)
            EXPECT_EQ(grid.cell(int(f) + 1, int(d)), dates[d].toString(formats[f])) << formats[f].toStdString();
    }
}

// Stored days become the dates a spreadsheet gives them (1 is 31 December 1899), and a day no calendar
// field can show (not a number, infinite, past year 9999) comes back as day zero rather than anything the
// conversion happens to make of it.
TEST(DayConversion, StoredDaysAndTheirDates)
{
    const struct {
        double day;
        QDate date;
    } cases[] = {{0, QDate(1899, 12, 30)}, {1, QDate(1899, 12, 31)}, {45658, QDate(2025, 1, 1)},
                 {36585.75, QDate(2000, 2, 29)}, {-1, QDate(1899, 12, 29)}, {2958465, QDate(9999, 12, 31)},
                 {std::nan(""), QDate(1899, 12, 30)}, {HUGE_VAL, QDate(1899, 12, 30)},
                 {-HUGE_VAL, QDate(1899, 12, 30)}, {2958466, QDate(1899, 12, 30)}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ui::ToQDate(c.day), c.date) << c.day;
        if (std::isfinite(c.day) && c.day <= 2958465) {
            EXPECT_EQ(platform::ui::ToDateTime(c.date), std::floor(c.day)) << c.day;
        }
    }
}

}  // namespace
