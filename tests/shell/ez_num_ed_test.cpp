// The numeric edit control, driven from the keyboard as a user would.
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "shell/ez_num_ed.h"
#include "tests/support/country_profile.h"
#include "tests/support/format_settings.h"

namespace {

class NumEdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new QWidget;
        auto* layout = new QVBoxLayout(form);
        edit = new TcoNumEdit(form);
        edit->setObjectName("oedAmount");
        other = new TcoNumEdit(form);
        other->setObjectName("oedOther");
        layout->addWidget(edit);
        layout->addWidget(other);
        form->show();
        QApplication::setActiveWindow(form);
    }
    void TearDown() override { delete form; }
    void focusEdit()
    {
        other->setFocus();
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
    }
    void type(const char* keys) { QTest::keyClicks(edit, keys); }
    QWidget* form = nullptr;
    TcoNumEdit* edit = nullptr;
    TcoNumEdit* other = nullptr;
};

TEST_F(NumEdTest, MasksFromDigitsAndDecimals)
{
    struct Case { int digits; int decimals; bool thousands; const char* mask; } cases[] = {
        {8, 2, true, "##,###,##0.00"}, {9, 2, true, "###,###,##0.00"}, {4, 0, true, "#,##0"},
        {3, 0, true, "##0"}, {8, 0, false, "#######0"}, {1, 0, false, "0"}};
    for (auto c : cases) {
        edit->EditFormat().SetDigits(c.digits);
        edit->EditFormat().SetDecimals(c.decimals);
        edit->EditFormat().SetUseThousandSeparator(c.thousands);
        EXPECT_EQ(edit->EditFormat().BuildMask(), QString(c.mask)) << c.digits;
    }
    edit->EditFormat().SetDigits(0);  // refused
    EXPECT_EQ(edit->EditFormat().Digits(), 1);
}

TEST_F(NumEdTest, DisplayFormatShowsGroupingZeroTextAndParentheses)
{
    other->setFocus();
    edit->SetNumericValue(1234567.891L);
    EXPECT_EQ(edit->GetFormattedText(), "1,234,567.89");
    edit->SetNumericValue(0);
    EXPECT_EQ(edit->GetFormattedText(), "0.00");
    edit->DisplayFormat().SetZeroValue("0");
    EXPECT_EQ(edit->GetFormattedText(), "0");

    edit->DisplayFormat().SetNegUseParens(true);
    edit->SetNumericValue(-12.5L);
    EXPECT_EQ(edit->DisplayedText(), "(12.50)");
    edit->EditFormat().SetLeftInfo("$");
    edit->DisplayFormat().SetLeftInfo("$");
    EXPECT_EQ(edit->DisplayedText(), "($12.50)");
    focusEdit();
    EXPECT_EQ(edit->DisplayedText(), "$-12.50");  // focused: no parentheses
}

// A negative amount of money reads as copies write it, in the format settings' negative currency form.
// A country whose numbers group no digits (Portugal's numeric locale names no thousands separator) sees its
// figures ungrouped, as the formatter writes them, never grouped with a stand-in "," beside its decimal comma.
TEST_F(NumEdTest, ACountryThatGroupsNoDigitsSeesNoGrouping)
{
    platform::text::FormatSettings ungrouped = platform::text::decimalComma();
    ungrouped.thousandSeparator.clear();
    FormatSettingsGuard guard(ungrouped);
    EXPECT_TRUE(NumEdThousandSeparator().isNull());
    other->setFocus();
    edit->SetNumericValue(1234567.891L);
    EXPECT_EQ(edit->GetFormattedText(), "1234567,89");
    focusEdit();
    EXPECT_EQ(edit->DisplayedText(), "1234567,89");
    type("2500,5");  // typing after focusing in replaces the figure
    other->setFocus();
    EXPECT_EQ(edit->NumericValue(), 2500.5L);
    EXPECT_EQ(edit->GetFormattedText(), "2500,50");
}

TEST_F(NumEdTest, NegativeMoneyFollowsTheNegativeCurrencyForm)
{
    const platform::text::FormatSettings saved = platform::text::current();
    platform::text::FormatSettings us = platform::text::unitedStates();
    platform::text::setCurrent(us);
    for (TEzEditFormat* f : {&edit->EditFormat(), static_cast<TEzEditFormat*>(&edit->DisplayFormat())})
        f->SetLeftInfo(QLatin1String(kCurrencySymbolMark));
    other->setFocus();
    edit->SetNumericValue(-10000);
    EXPECT_EQ(edit->DisplayedText(), "($10,000.00)");
    us.negCurrFormat = 1;
    platform::text::setCurrent(us);
    EXPECT_EQ(edit->DisplayedText(), "-$10,000.00");
    edit->SetNumericValue(10000);
    EXPECT_EQ(edit->DisplayedText(), "$10,000.00");
    platform::text::setCurrent(saved);
}

TEST_F(NumEdTest, DisplayInfoNeedsAnEditInfo)
{
    other->setFocus();
    edit->DisplayFormat().SetLeftInfo("\\c");
    edit->SetNumericValue(5);
    EXPECT_EQ(edit->DisplayedText(), "5.00");
    edit->EditFormat().SetLeftInfo("\\c");
    EXPECT_EQ(edit->DisplayedText(), NumEdCurrencySymbol() + "5.00");
}

TEST_F(NumEdTest, RoundsHalfAwayFromZero)
{
    other->setFocus();
    const std::pair<long double, const char*> cases[] = {{2.675L, "2.68"}, {0.125L, "0.13"}, {-0.125L, "-0.13"},
                                                         {-0.001L, "0.00"}, {999.995L, "1,000.00"}};
    for (auto [value, text] : cases) {
        edit->SetNumericValue(value);
        EXPECT_EQ(edit->GetFormattedText(), QString(text)) << static_cast<double>(value);
    }
}

TEST_F(NumEdTest, TypingCases)
{
    struct Case { long double start; bool insertFirst; const char* keys; long double expect; } cases[] = {
        {1234.56L, false, "5", 5.0L},       // typing replaces after tabbing in
        {1234.56L, true, "5", 12345.56L},   // Insert: typing edits
        {7.0L, false, ".25", 7.25L},        // decimals overtyped under the caret
        {7.0L, false, ".259", 7.25L},       // a digit beyond the decimals is refused
        {0.0L, false, "-4", -4.0L},         // pending minus applies to the next digit
        {0.0L, false, "--", 0.0L},
        {0.0L, false, "123456789", 12345678.0L},  // eight integer digits fill the mask
        {0.0L, false, "-123456789", -1234567.0L},  // seven when negative
    };
    QStringList refused;
    platform::ui::setErrorSink([&](const QString& text) { refused << text; });
    for (const Case& c : cases) {
        edit->SetNumericValue(c.start);
        focusEdit();
        if (c.insertFirst)
            QTest::keyClick(edit, Qt::Key_Insert);
        refused.clear();
        type(c.keys);
        EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), static_cast<double>(c.expect)) << c.keys;
        // A digit the mask cannot hold is refused aloud, never dropped unseen.
        const bool overlong = std::string(c.keys).find("123456789") != std::string::npos ||
                              std::string(c.keys) == ".259";
        EXPECT_EQ(refused.isEmpty(), !overlong) << c.keys;
        EXPECT_EQ(refused.count("Value is not within required range"), refused.size()) << c.keys;
    }
    platform::ui::setErrorSink({});
}

// "5.25" into a field of one decimal: the 2 stays and the 5 is refused (it used to overwrite the 2).
TEST_F(NumEdTest, OneDecimalFieldKeepsTheFirstDecimalTyped)
{
    edit->EditFormat().SetDecimals(1);
    edit->DisplayFormat().SetDecimals(1);
    QStringList refused;
    platform::ui::setErrorSink([&](const QString& text) { refused << text; });
    focusEdit();
    type("5.25");
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 5.2);
    EXPECT_EQ(refused.size(), 1);
    platform::ui::setErrorSink({});
}

// A figure wider than its field shows whole or in a shorter form, never with its leading digits cut:
// P(100, 20) = 100!/80! = 1.303995510025E39.
TEST_F(NumEdTest, AFigureTooWideForItsFieldShowsInAFormThatFits)
{
    edit->EditFormat().SetDigits(40);
    edit->DisplayFormat().SetDigits(40);
    edit->EditFormat().SetDecimals(0);
    edit->DisplayFormat().SetDecimals(0);
    edit->SetNumericValue(1.303995510025e39L);
    other->setFocus();  // the figure as shown, not as being typed
    const QFontMetrics fm(edit->font());
    const QString whole = edit->DisplayedText();
    EXPECT_EQ(edit->FittedText(fm, fm.horizontalAdvance(whole)), whole);
    for (int width : {60, 90, 150, 250}) {
        const QString shown = edit->FittedText(fm, width);
        EXPECT_LE(fm.horizontalAdvance(shown), width) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("1.3") || shown.startsWith("1E")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("E39")) << shown.toStdString();
    }
    EXPECT_EQ(edit->FittedText(fm, fm.horizontalAdvance("1.303995510025E39")), "1.303995510025E39");
    edit->SetBlank(true);
    EXPECT_EQ(edit->DisplayedText(), "");
}

TEST_F(NumEdTest, MinusAtZeroIsShownPending)
{
    edit->SetNumericValue(0);
    focusEdit();
    type("-");
    EXPECT_EQ(edit->DisplayedText(), "-0.00");
    type("-");
    EXPECT_EQ(edit->DisplayedText(), "0.00");
}

TEST_F(NumEdTest, BackspaceInIntegerAndDecimalPlaces)
{
    edit->SetNumericValue(123.45L);
    focusEdit();
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 12.45);

    // Into the decimals: caret on the first place, then the second; Backspace zeroes it and steps left.
    type(".");
    type("6");  // 12.65, caret on the last place
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 12.60);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 12.00);
    // Back in the integer part now.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 1.0);
}

TEST_F(NumEdTest, CaretSitsUnderTheDigitBeingTyped)
{
    edit->SetNumericValue(7);
    focusEdit();
    EXPECT_EQ(edit->CaretIndex(), 1);  // "7.00": last integer digit
    type(".");
    EXPECT_EQ(edit->CaretIndex(), 3);
    type("25");
    EXPECT_EQ(edit->CaretIndex(), 4);  // stays under the last decimal place
}

TEST_F(NumEdTest, UnknownStateHidesInfoTextsUntilTheNextDigit)
{
    edit->AllowUnKnown = true;
    edit->EditFormat().SetRightInfo("%");
    edit->DisplayFormat().SetRightInfo("%");
    edit->SetNumericValue(8);
    focusEdit();
    QSignalSpy changes(edit, &TEzNumEd::OnChange);
    type("U");
    EXPECT_EQ(edit->UnKnownValue(), "Unknown");
    EXPECT_EQ(edit->DisplayedText(), "Unknown");
    EXPECT_EQ(changes.count(), 1);
    type("3");
    EXPECT_TRUE(edit->UnKnownValue().isEmpty());
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 3.0);
    EXPECT_EQ(edit->DisplayedText(), "3.00%");

    edit->AllowUnKnown = false;
    type("U");  // ignored without the unknown state
    EXPECT_TRUE(edit->UnKnownValue().isEmpty());
}

// After an unknown the field is typed into as a fresh number, however often "U" was typed before: each
// decimal lands in its own place (7.25 once became 7.0205 %).
TEST_F(NumEdTest, NumbersTypedAfterAnUnknownKeepTheirDecimals)
{
    edit->AllowUnKnown = true;
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edit->EditFormat()),
                             static_cast<TEzEditFormat*>(&edit->DisplayFormat())}) {
        f->SetDecimals(4);
        f->SetRightInfo("%");
    }
    struct Case { const char* keys; long double value; const char* shown; } cases[] = {
        {"7.25", 7.25L, "7.2500%"}, {"U", 0, "Unknown"}, {"7.25", 7.25L, "7.2500%"}, {"8.5", 8.5L, "8.5000%"},
        {"U", 0, "Unknown"}, {"6.5", 6.5L, "6.5000%"}, {"U9.125", 9.125L, "9.1250%"}, {"6.5", 6.5L, "6.5000%"},
    };
    for (const Case& c : cases) {
        focusEdit();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        type(c.keys);
        other->setFocus();
        EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), static_cast<double>(c.value)) << c.keys;
        EXPECT_EQ(edit->DisplayedText().toStdString(), c.shown) << c.keys;
    }
    // A format set while the decimals are being typed leaves the caret where it was.
    focusEdit();
    type("3.1");
    const int caret = edit->CaretIndex();
    edit->EditFormat().SetRightInfo("%");
    EXPECT_EQ(edit->CaretIndex(), caret);
    type("4");
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 3.14);
}

TEST_F(NumEdTest, EscapeRestoresWithoutChangeNotification)
{
    edit->SetNumericValue(42);
    focusEdit();
    type("17");
    QSignalSpy changes(edit, &TEzNumEd::OnChange);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 42.0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(NumEdTest, ChangeNotificationsFromWritesAndKeys)
{
    QSignalSpy changes(edit, &TEzNumEd::OnChange);
    QSignalSpy keyboard(edit, &TEzNumEd::EditChange);
    edit->SetNumericValue(1);
    edit->SetNumericValue(1);  // same value: nothing
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(keyboard.count(), 0);
    focusEdit();
    type("5x");  // the refused key notifies nothing
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(keyboard.count(), 1);
}

TEST_F(NumEdTest, ClipboardCopyAndPaste)
{
    edit->SetNumericValue(1234.5L);
    focusEdit();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234.5");
    QApplication::clipboard()->setText("-77.25");
    edit->AcceptNegatives = false;
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 77.25);
    QApplication::clipboard()->setText("not a number");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 77.25);
}

TEST_F(NumEdTest, PastedNumbersKeepToTheDigitsATypedOneMayHave)
{
    edit->EditFormat().SetDigits(8);
    edit->SetNumericValue(5);
    focusEdit();
    QApplication::clipboard()->setText("99999999.99");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 99999999.99);
    QStringList refused;
    platform::ui::setErrorSink([&](const QString& text) { refused << text; });
    for (const char* text : {"100000000", "1e300", "-123456789012345678901"}) {
        edit->SetNumericValue(5);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 5.0) << text;
    }
    platform::ui::setErrorSink({});
    EXPECT_EQ(refused, QStringList(3, "Value is not within required range"));
}

// The check a stored or pasted number goes through says what the digit keys give: as many nines as each mask
// takes, with and without a minus typed first, can be typed, and one nine more cannot. Under the default mask
// a negative figure stops at seven integer digits (-9,999,999.99), a positive one at eight.
TEST_F(NumEdTest, TheTypingCheckAgreesWithTheDigitKeys)
{
    struct Mask { int digits, decimals; bool grouping; } masks[] = {
        {8, 2, true}, {8, 2, false}, {4, 2, true}, {2, 4, true}, {3, 0, true}, {1, 2, false},
    };
    platform::ui::setErrorSink([](const QString&) {});
    for (const Mask& m : masks) {
        edit->EditFormat().SetDigits(m.digits);
        edit->EditFormat().SetDecimals(m.decimals);
        edit->EditFormat().SetUseThousandSeparator(m.grouping);
        for (const char* keys : {"99999999999", "-99999999999"}) {
            SCOPED_TRACE(std::to_string(m.digits) + " digits, " + keys);
            edit->SetNumericValue(0);
            focusEdit();
            type(keys);
            const long double typed = edit->NumericValue();
            ASSERT_NE(typed, 0);
            EXPECT_TRUE(edit->CouldBeTyped(typed));
            EXPECT_FALSE(edit->CouldBeTyped(typed * 10 + (typed < 0 ? -9 : 9)));
        }
    }
    platform::ui::setErrorSink({});
    edit->EditFormat().SetDigits(8);
    edit->EditFormat().SetDecimals(2);
    edit->EditFormat().SetUseThousandSeparator(true);
    EXPECT_FALSE(edit->CouldBeTyped(-99999999.0L));
    EXPECT_TRUE(edit->CouldBeTyped(-9999999.99L));
    EXPECT_TRUE(edit->CouldBeTyped(99999999.99L));
}

// A field that keeps no decimals and shows no thousands separator takes either mark for its point, and refuses
// the decimal typed after it: "24.5" and "24,5" are 24 in every country (a tax bracket once took them as 245 %).
// Where the field shows groups, the country's group mark typed among the digits is passed over ("1.234").
TEST_F(NumEdTest, AWholeNumberFieldTakesTheSameKeysAsTheSameFigureInEveryCountry)
{
    struct Case {
        int digits;
        bool grouping;
        const char* keys;  // "G" the country's group mark, "D" its decimal point
        long double value;
        int refused;
    } cases[] = {
        {3, false, "24.5", 24, 1}, {3, false, "24,5", 24, 1}, {3, true, "24.5", 24, 1}, {3, true, "24,5", 24, 1},
        {3, false, "24.\b5", 245, 0},  // the point taken back
        {3, false, "24..5", 245, 0},    // and pressed again
        {6, true, "1G234", 1234, 0},    {6, true, "24D5", 24, 1},
    };
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        const CountryProfile profile(locale);
        if (!profile.available())
            continue;
        for (const Case& c : cases) {
            QString keys = QString::fromLatin1(c.keys);
            keys.replace('G', NumEdThousandSeparator()).replace('D', NumEdDecimalSeparator());
            SCOPED_TRACE(std::string(locale) + " " + keys.toStdString());
            for (TEzEditFormat* f : {&edit->EditFormat(), static_cast<TEzEditFormat*>(&edit->DisplayFormat())}) {
                f->SetDigits(c.digits);
                f->SetDecimals(0);
                f->SetUseThousandSeparator(c.grouping);
            }
            QStringList refused;
            platform::ui::setErrorSink([&](const QString& text) { refused << text; });
            edit->SetNumericValue(35);
            focusEdit();
            QTest::keyClicks(edit, keys);
            EXPECT_EQ(edit->NumericValue(), c.value);
            EXPECT_EQ(refused, QStringList(c.refused, "Value is not within required range"));
            platform::ui::setErrorSink({});
        }
    }
}

TEST_F(NumEdTest, ReadOnlyRefusesTyping)
{
    edit->SetNumericValue(9);
    edit->ReadOnly = true;
    focusEdit();
    type("123");
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_DOUBLE_EQ(static_cast<double>(edit->NumericValue()), 9.0);
}

}  // namespace
