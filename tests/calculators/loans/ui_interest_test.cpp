/*
 * Drives the interest, equivalent rate, present value and return on investment windows the way a
 * user would: values and dates go into widgets found by name, btnCalc is clicked, and the results
 * are read back from the same window. Each test opens its own window through open and closes it at
 * the end. The messages list inherited from the fixture holds the texts a window reported, so an
 * empty list shows that a calculation was accepted, and one entry that it was refused. Calls to
 * shot only produce pictures and decide nothing about pass or fail.
 */
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "calculators/loans/equrate_calc.h"
#include "calculators/loans/int_rate_calc.h"
#include "calculators/loans/interest_calc.h"
#include "calculators/loans/pv_calc.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/text_format.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "tests/calculators/window_fixture.h"

namespace {

class InterestWindows : public CalculatorWindowTest {
protected:
    InterestWindows() : CalculatorWindowTest("tallyra-iw-") {}
    template <class W>
    W* open()
    {
        return openWindow<W>(1, true);
    }
    // findChild matches the object name and the type together and gives null if either differs.
    // The callers use the pointer at once, so the name must be that of a QDateEdit inside w.
    static QDateEdit* date(QWidget* w, const char* name) { return w->findChild<QDateEdit*>(name); }
    // The index is the position in the combo box's list, so reordering a list changes what the
    // tests below select.
    static void choose(QWidget* w, const char* name, int index) { w->findChild<QComboBox*>(name)->setCurrentIndex(index); }
};

}  // namespace

// 1 January 2024 was a Monday and 15 February 2024 a Thursday; the boxes follow the dates however they move.
TEST_F(InterestWindows, InterestWeekdaysFollowTheDates)
{
    auto* w = open<TcalcInterest>();
    auto* startDay = w->findChild<QLineEdit*>("StartDay");
    auto* endDay = w->findChild<QLineEdit*>("EndDay");
    ASSERT_NE(startDay, nullptr);
    ASSERT_NE(endDay, nullptr);
    EXPECT_TRUE(startDay->isReadOnly());
    EXPECT_EQ(startDay->focusPolicy(), Qt::NoFocus);
    date(w, "oedStartDate")->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(startDay->text(), "Monday");
    // 45 days from 1 January is 31 to reach 1 February and 14 more to reach the 15th, so the end
    // day must become a Thursday without the end date being set here.
    edit(w, "oedNumDays")->SetNumericValue(45);
    EXPECT_EQ(endDay->text(), "Thursday");
    edit(w, "oedNumDays")->SetNumericValue(-1);  // the start moves to the day before the end, a Wednesday
    EXPECT_EQ(startDay->text(), "Wednesday");
    w->resize(560, 700);
    QApplication::processEvents();
    shot(w, "interest_resized.png");
    click(w, "btnReset");
    EXPECT_EQ(startDay->text().toStdString(), TcalcDateMathEx::DayName(single_screen::Today()));
    w->close();
}

// The help ids of the interest window's controls, those of its options page among them.
TEST_F(InterestWindows, InterestControlsCarryTheirHelpIds)
{
    auto* w = open<TcalcInterest>();
    // Ids cannot be derived from one page to the other: oedRate and oedDefaultRate share 81, but
    // cbxDaysPerYear has 6070 where cbxDefaultDaysPerYear has 45. A new control therefore needs
    // its own row.
    const std::pair<const char*, int> help[] = {
        {"oedPV", 6},   {"oedNumDays", 39},      {"oedRate", 81},          {"oedStartDate", 41},
        {"oedEndDate", 42}, {"cbxCmpPYR", 13},   {"cbxDaysPerYear", 6070}, {"oedDefaultRate", 81},
        {"cbxDefaultCmpPYR", 13}, {"cbxDefaultDaysPerYear", 45}, {"btnCalc", 118}, {"btnCopy", 27},
        {"btnPrint", 26}, {"btnHelp", 24}, {"btnReset", 19}, {"btnUndo", 28}, {"btnClose", 381}};
    for (auto [name, id] : help) {
        auto* control = w->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(platform::ui::helpContextOf(control), id) << name;
    }
    // The options page is brought up only for the picture. The loop above has already reached its
    // controls, because findChild walks the object tree whether or not a page is showing.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    shot(w, "interest_options.png");
    w->close();
}

// The day count takes six digits: 100,000 days typed from 1 January 2024 end on 16 October 2297 and calculate.
TEST_F(InterestWindows, InterestTakesASixDigitDayCount)
{
    auto* w = open<TcalcInterest>();
    edit(w, "oedPV")->SetNumericValue(1000);
    edit(w, "oedRate")->SetNumericValue(5);
    date(w, "oedStartDate")->setDate(QDate(2024, 1, 1));
    // The count goes in as key strokes rather than through SetNumericValue, so the field's own
    // handling of typed characters is part of the test.
    typeKeys(w, "oedNumDays", "100000");
    EXPECT_EQ(edit(w, "oedNumDays")->NumericValue(), 100000);
    EXPECT_EQ(date(w, "oedEndDate")->date(), QDate(2297, 10, 16));
    click(w, "btnCalc");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    w->close();
}

// 1,000 at 12 % monthly over 1 January to 15 February 2024: one month (10.00) and 14 simple days (4.65).
TEST_F(InterestWindows, InterestFromATypedDayCount)
{
    auto* w = open<TcalcInterest>();
    edit(w, "oedPV")->SetNumericValue(1000);
    edit(w, "oedRate")->SetNumericValue(12);
    date(w, "oedStartDate")->setDate(QDate(2024, 1, 1));
    edit(w, "oedNumDays")->SetNumericValue(45);
    EXPECT_EQ(date(w, "oedEndDate")->date(), QDate(2024, 2, 15));
    // The expected 4.65 needs a 365-day year: 1,010 x 0.12 x 14 / 365 = 4.6488, while 360 days
    // would give 4.71.
    choose(w, "cbxDaysPerYear", 2);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // The unrounded sum is 14.6488, so the tight tolerance also demands that the result is rounded
    // to cents.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedInterest")->NumericValue()), 14.65, 1e-9);
    // The yield follows from the rounded interest: (1 + 14.65 / 1000) ^ (365 / 45) - 1 = 12.5206
    // %. Starting from 14.6488 would give 12.5195 % and miss the tolerance.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedAPY")->NumericValue()), 12.5206, 5e-5);
    click(w, "btnCopy");
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Interest For Term:                           $14.65"));
    shot(w, "interest.png");

    // A negative count moves the start date back, and leaving the field drops the sign.
    date(w, "oedEndDate")->setDate(QDate(2024, 3, 31));
    // The field needs the focus first, so that moving it to oedPV below counts as leaving the
    // field. Until then the count may stay negative.
    edit(w, "oedNumDays")->setFocus();
    edit(w, "oedNumDays")->SetNumericValue(-30);
    EXPECT_EQ(date(w, "oedStartDate")->date(), QDate(2024, 3, 1));
    edit(w, "oedPV")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit(w, "oedNumDays")->NumericValue(), 30);
    EXPECT_EQ(date(w, "oedEndDate")->date(), QDate(2024, 3, 31));

    // Dates typed in reverse show a negative count.
    date(w, "oedEndDate")->setDate(QDate(2024, 2, 20));
    // The start is still 1 March from the step above, and 2024 has a 29 February, so 20 February
    // lies ten days before it.
    EXPECT_EQ(edit(w, "oedNumDays")->NumericValue(), -10);
    w->close();
}

TEST_F(InterestWindows, EquivalentRateFromTheNominalRate)
{
    auto* w = open<TcalcEquivalentRate>();
    edit(w, "oedNominalRate")->SetNumericValue(12);
    choose(w, "cbxCmpPYR", 6);
    choose(w, "cbxDaysInYear", 2);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // Monthly compounding: 1.01 ^ 12 - 1 = 12.682503 %.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedEffectiveRate")->NumericValue()), 12.682503, 5e-6);
    // The daily figure is (1 + 0.12 / 365) ^ 365 - 1 = 12.747462 %. A 360-day year gives about
    // 12.747430 %, which the tolerance is tight enough to reject.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedDaily")->NumericValue()), 12.747462, 5e-6);
    shot(w, "equrate.png");
    w->close();
}

// PV(0.1, 2, 0, -1000) = 826.45.
TEST_F(InterestWindows, PresentValueAndItsZeroMessage)
{
    auto* w = open<TcalcPVAmount>();
    EXPECT_EQ(edit(w, "oedNumPmts")->NumericValue(), 1);
    edit(w, "oedFV")->SetNumericValue(1000);
    edit(w, "oedRate")->SetNumericValue(10);
    date(w, "oedStartDate")->setDate(QDate(2020, 1, 1));
    date(w, "oedEndDate")->setDate(QDate(2022, 1, 1));
    // 2020 is a leap year, so the two years hold 366 + 365 = 731 days.
    EXPECT_EQ(edit(w, "oedNumPmts")->NumericValue(), 731);
    choose(w, "cbxCmpPYR", 11);
    choose(w, "cbxDaysPerYear", 2);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // 1000 / 1.1 ^ 2 = 826.45 means that the 731 days count as exactly two yearly periods. Taking
    // 731 / 365 as the exponent would give 826.23.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPVA")->NumericValue()), 826.45, 0.005);
    shot(w, "pv_amount.png");

    // Equal dates make the day count zero, which Calc refuses; the present value from the first
    // calculation must stay on display.
    date(w, "oedEndDate")->setDate(QDate(2020, 1, 1));
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("No Zero Values allowed.")) << messages[0].toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPVA")->NumericValue()), 826.45, 0.005);
    w->close();
}

TEST_F(InterestWindows, ReturnOnInvestmentRefusesReversedDates)
{
    auto* w = open<TcalcIntRate>();
    edit(w, "oedAmtInv")->SetNumericValue(1000);
    edit(w, "oedAmtRet")->SetNumericValue(1500);
    date(w, "oedStartDate")->setDate(QDate(2020, 1, 1));
    date(w, "oedEndDate")->setDate(QDate(2025, 1, 1));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w, "oedGainLoss")->NumericValue()), 500, 1e-9);
    shot(w, "roi.png");

    // The end now lies a year before the start. The refusal must leave the earlier gain of 1,500 -
    // 1,000 = 500 untouched.
    date(w, "oedEndDate")->setDate(QDate(2019, 1, 1));
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("Ending date is earlier than starting date.")) << messages[0].toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w, "oedGainLoss")->NumericValue()), 500, 1e-9);
    w->close();
}

// A click on the year selects it, so four typed digits are the new year; Tab then goes on to the next input
// in one step, and Shift+Tab comes back to the year.
TEST_F(InterestWindows, DateFieldTakesATypedYearAndLeavesWithOneTab)
{
    auto* w = open<TcalcIntRate>();
    // Qt reports a focus widget only within the active window, so the window is activated before
    // the focus checks below.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    auto* start = date(w, "oedStartDate");
    start->setDate(QDate(2020, 3, 15));
    start->setFocus();
    QApplication::processEvents();
    // The year is the last part of the United States pattern: click near the text's right end.
    auto* text = start->findChild<QLineEdit*>();
    // Four pixels back from the end of the drawn text lands on the last digit of the year; a click
    // beyond the text might select nothing.
    const int x = text->fontMetrics().horizontalAdvance(text->text()) - 4;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->contentsRect().left() + x, text->height() / 2));
    // Day and month must survive: only the selected year is replaced, so 15 March 2020 turns into
    // 15 March 2031.
    QTest::keyClicks(start, "2031");
    EXPECT_EQ(start->date(), QDate(2031, 3, 15));

    // QDateTimeEdit uses Tab to step through its own sections before leaving. The year is the last
    // one, so a single Tab has to reach oedAmtRet.
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "oedAmtRet"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(start->hasFocus());
    EXPECT_EQ(start->currentSection(), QDateTimeEdit::YearSection);
    w->close();
}
