// The one date field of the suite, typed into as a person does.
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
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

}  // namespace
