// The fields a decimal-comma country used to get wrong, typed key by key as a German user types them: each keeps
// the whole digits and decimals it has in the United States, and only the separators and the sign's place are
// the country's.
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/country_profile.h"

namespace country_fields {

class CountryFields : public RegisteredWindowTest {
protected:
    CountryFields() : RegisteredWindowTest("tallyra-country-fields-") {}
    void SetUp() override { SetUpWindows("TadvLoanComp"); }

    // A new window of the registered class, shown.
    QWidget* openClass(const char* className)
    {
        entry_ = CalculatorByClass(QString::fromLatin1(className));
        QWidget* w = open();
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        return w;
    }
    // The field, on its page brought to the front as the user clicks its tab.
    static TcoNumEdit* field(QWidget* w, const char* name)
    {
        auto* e = w->findChild<TcoNumEdit*>(QString::fromLatin1(name));
        for (QWidget* p = e; p && p->parentWidget(); p = p->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget()))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    tabs->setCurrentWidget(p);
        QApplication::processEvents();
        return e;
    }
    static void typeAndLeave(TcoNumEdit* e, const char* keys)
    {
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, QString::fromUtf8(keys));
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static QString shownCell(platform::ui::StringGrid* g, int r, int c)
    {
        return g->model()->data(g->model()->index(r - 1, c), Qt::DisplayRole).toString();
    }
};

// A zero's price of 68 3/8, a bond's of 105 17/32 (105.531), all of a lease's interest deductible, points of
// two and a half: each typed whole, shown in the country's writing; a tax bracket of 24.5 % is the 24 % its
// whole-number field keeps, the 5 refused aloud, in either writing.
TEST_F(CountryFields, EachFieldTakesItsOwnDigitsInTheCountrysWriting)
{
    const CountryProfile germany(kDecimalCommaLocale);
    if (!germany.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    struct Case {
        const char* window;
        const char* field;
        const char* keys;
        long double value;
        const char* shown;
        int refused;
    } cases[] = {
        {"TcalcFixedIncomeZeroDiscountCoupon", "oedPVDisc", "68,375", 68.375L, "68,37500000 €", 0},
        {"TcalcBondWithCoupons", "oedPV", "105,531", 105.531L, "105,531 €", 0},
        {"TadvLeaseBuy", "oedDeductablePercent", "100", 100, "100,0000%", 0},
        {"TadvLoanComp", "oedPoints1", "2,5", 2.5L, "2,5000%", 0},
        {"TcalcMACRS_v2", "oedTaxBracket", "24,5", 24, "24%", 1},
        {"TcalcMACRS_v2", "oedTaxBracket", "24.5", 24, "24%", 1},
        {"TcalcMACRS_v2", "oedBusinessUse179", "65,5", 65, "65%", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.field + " typed " + c.keys);
        QWidget* w = openClass(c.window);
        TcoNumEdit* e = field(w, c.field);
        ASSERT_NE(e, nullptr);
        messages.clear();
        typeAndLeave(e, c.keys);
        EXPECT_EQ(e->NumericValue(), c.value);
        EXPECT_EQ(e->DisplayedText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(messages, QStringList(c.refused, "Value is not within required range"));
        deleteCalculatorWindows();
    }
}

// Points a document or the last calculation holds show with their decimals (2.5 once showed as 3); the
// occupancy takes the whole-number format its window copies in, without the "%" it has in the United States.
TEST_F(CountryFields, StoredFiguresShowWithTheirDecimalsInTheFormatTheirWindowGivesThem)
{
    const CountryProfile germany(kDecimalCommaLocale);
    if (!germany.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    QWidget* loans = openClass("TadvLoanComp");
    for (const char* points : {"oedPoints2", "oedDefaultPoints"}) {
        field(loans, points)->SetNumericValue(2.5L);
        EXPECT_EQ(field(loans, points)->DisplayedText(), QStringLiteral("2,5000%")) << points;
    }
    QWidget* rental = openClass("TcalcRentalAnalysis");
    field(rental, "oedOccupancyRate")->SetNumericValue(95);
    EXPECT_EQ(field(rental, "oedOccupancyRate")->DisplayedText(), QStringLiteral("95"));
    field(rental, "oedBusinessUse")->SetNumericValue(95);
    EXPECT_EQ(field(rental, "oedBusinessUse")->DisplayedText(), QStringLiteral("95%"));
    deleteCalculatorWindows();
}

// The debt grid writes an amount as the entry field beside it does, the sign after it in a country that puts
// it there.
TEST_F(CountryFields, TheDebtGridShowsTheSignWhereTheEntryFieldsDo)
{
    const CountryProfile germany(kDecimalCommaLocale);
    if (!germany.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    QWidget* w = openClass("TadvDebtAdviser");
    w->findChild<QPushButton*>("btnAdd")->click();
    w->findChild<QLineEdit*>("edNameOfDebt")->setText(QStringLiteral("Car"));
    const std::pair<const char*, const char*> typed[] = {
        {"edDebtBalance", "2.275,00"}, {"edInterestRate", "7,5"}, {"edCurrentPayment", "150"}, {"edPmtDueDay", "15"}};
    for (auto [name, keys] : typed)
        typeAndLeave(w->findChild<TcoNumEdit*>(name), keys);
    const QString entry = w->findChild<TcoNumEdit*>("edDebtBalance")->DisplayedText();
    w->findChild<QPushButton*>("btnSave")->click();
    QApplication::processEvents();
    EXPECT_EQ(entry, QStringLiteral("2.275,00 €"));
    auto* grid = w->findChild<platform::ui::StringGrid*>("sgDebts");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(shownCell(grid, 1, 1), entry);
    EXPECT_EQ(shownCell(grid, 1, 3), QStringLiteral("150,00 €"));
    deleteCalculatorWindows();
}

// A federal tax bracket above 100 % saves more than all of the depreciation: Calc refuses it by name and the
// page keeps what it showed.
TEST_F(CountryFields, ATaxBracketAboveTheWholeIsRefusedAtCalc)
{
    QWidget* w = openClass("TcalcMACRS_v2");
    field(w, "oedAssetCost")->SetNumericValue(100000);
    typeAndLeave(field(w, "oedTaxBracket"), "245");
    messages.clear();
    w->findChild<QPushButton*>("btnCalc179")->click();
    QApplication::processEvents();
    EXPECT_EQ(messages, QStringList("'Federal Tax Bracket' must be between 0% and 100% inclusive."));
    EXPECT_EQ(field(w, "oedSavings")->NumericValue(), 0);
    EXPECT_EQ(field(w, "oedTaxBracket")->NumericValue(), 245);
    // 100 % of a 100,000 asset at 35 %: 35,000 saved (the page's own example).
    typeAndLeave(field(w, "oedTaxBracket"), "35");
    messages.clear();
    w->findChild<QPushButton*>("btnCalc179")->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(field(w, "oedSavings")->NumericValue(), 35000);
    deleteCalculatorWindows();
}

}  // namespace country_fields
