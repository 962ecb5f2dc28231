// The debt reduction adviser's window driven as a user would, on the household of the model's tests: a
// store card of 500.00 at 22 % paying 25.00, a Visa of 2,000.00 at 18 % paying 60.00 and a car loan of
// 8,000.00 at 7 % paying 250.00, entered on 20 January 2025. Their payoffs (47 months, 1,802.86 of
// interest; level payment 37 months, 1,744.81) are the model's, checked there against a cent schedule
// written in the test and the spreadsheet's NPER.
#include <filesystem>
#include <fstream>
#include <regex>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QToolTip>
#include <QPointer>
#include <QHelpEvent>

#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "calculators/advisers_personal/debts_settings_form.h"
#include "calculators/registry.h"
#include "shell/calculator_registry.h"
#include "shell/tlyra6_main.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/string_grid.h"
#include "shell/accnt_form.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/civil_date.h"
#include "tests/support/country_profile.h"
#include "tests/support/pdf_text.h"
#include "platform/widgets/report_view.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fs = std::filesystem;
using platform::ui::StringGrid;

namespace {

class DebtAdviserWindow : public DocumentWindowTest {
protected:
    DebtAdviserWindow() : DocumentWindowTest("tallyra-debtwin-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        TadvDebtAdviser::PinDay(Date(2025, 1, 20));
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        TadvDebtAdviser::PinDay(0);
        DocumentWindowTest::TearDown();
    }
    TadvDebtAdviser* open(int instance = 1) { return openWindow<TadvDebtAdviser>(instance, true); }

    struct Debt {
        const char* name;
        double balance, rate, payment, minimum = 0, percent = 0;
        bool tick = false;
        double dueDay = 15;
    };
    // Add, fill the entry fields, Save.
    static void enter(TadvDebtAdviser* w, const Debt& d)
    {
        click(w, "btnAdd");
        w->findChild<QLineEdit*>("edNameOfDebt")->setText(QString::fromUtf8(d.name));
        type(w, "edDebtBalance", d.balance);
        type(w, "edInterestRate", d.rate);
        type(w, "edCurrentPayment", d.payment);
        type(w, "edMinimumPaymentPercent", d.percent);
        w->findChild<QCheckBox*>("chkMinimumPayment")->setChecked(d.tick);
        type(w, "edMinimumPayment", d.minimum);
        type(w, "edPmtDueDay", d.dueDay);
        click(w, "btnSave");
    }
    static void household(TadvDebtAdviser* w)
    {
        enter(w, {"Store", 500, 22, 25});
        enter(w, {"Visa", 2000, 18, 60});
        enter(w, {"Car", 8000, 7, 250});
    }
    // Eight debts for a window pinned to December 2026 (the model's tests work out their plans).
    static void eightDebts(TadvDebtAdviser* w)
    {
        enter(w, {"Visa Rewards", 6750, 24.49, 210, 30, 2.5, true});
        enter(w, {"Dept store", 1480, 29.99, 60, 25, 4, true});
        enter(w, {"Car loan", 21600, 6.4, 455});
        enter(w, {"Student loan", 27300, 5.05, 290});
        enter(w, {"Promo card", 3200, 0, 100, 25, 1, true});
        enter(w, {"Barely card", 5000, 22.8, 105, 20, 2, true});
        enter(w, {"Personal loan", 9400, 11.75, 310});
        enter(w, {"Furniture", 2150, 17.5, 80, 20, 3, true});
    }
    static void clickTab(QWidget* w, int page)
    {
        QTabBar* bar = pages(w)->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_EQ(pages(w)->currentIndex(), page);
    }
    static platform::ui::PageControl* pages(QWidget* w) { return w->findChild<platform::ui::PageControl*>("pgcDebts"); }
    static void go(QWidget* w, int page) { pages(w)->setCurrentIndex(page); }
    static StringGrid* grid(QWidget* w, const char* name) { return w->findChild<StringGrid*>(name); }
    static QString shown(StringGrid* g, int r, int c)
    {
        return g->model()->data(g->model()->index(r - 1, c), Qt::DisplayRole).toString();
    }
    static QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text().trimmed(); }
    static QString lineText(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name)->text(); }
    static QCheckBox* check(QWidget* w, const char* name) { return w->findChild<QCheckBox*>(name); }
    static QStringList visibleTabs(QWidget* w)
    {
        QStringList tabs;
        for (int i = 0; i < pages(w)->count(); ++i)
            if (pages(w)->isTabVisible(i)) tabs << pages(w)->tabText(i).trimmed();
        return tabs;
    }
    static QAction* action(QWidget* w, const char* name)
    {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    fs::path file(const char* name) const { return folder / "Data" / name; }
    // Runs a report from its menu item, answering the account dialog (when the report asks) with confirm,
    // prints the preview to a PDF and gives back its pages' texts.
    std::vector<std::string> report(QWidget* w, const char* item, bool account, bool confirm = false)
    {
        const fs::path pdf = folder / (std::string(item) + ".pdf");
        platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
        auto preview = [this, item] {
            WhenModal<platform::report::ReportPreview>([this, item](platform::report::ReportPreview& p) {
                previewZoom = p.findChild<QComboBox*>("cbZoom")->currentText();
                shot(&p, (std::string(item) + "_preview.png").c_str());
                p.btnPrintClick();
                p.reject();
            });
        };
        if (account)
            WhenModal<TfrmAccountInfo>([preview, confirm](TfrmAccountInfo& a) {
                preview();
                confirm ? a.accept() : a.reject();
            });
        else
            preview();
        action(w, item)->trigger();
        platform::report::setPdfPrinter({});
        std::vector<std::string> texts;
        if (!fs::exists(pdf)) return texts;
        for (const pdf_text::Page& page : pdf_text::Read(pdf.string())) texts.push_back(page.text());
        return texts;
    }
    QString previewZoom;  // the zoom the last report's preview opened at
    static std::string joined(const std::vector<std::string>& pages)
    {
        std::string all;
        for (const std::string& p : pages) all += p;
        return all;
    }
    static int count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(DebtAdviserWindow, NewWindowShowsTheEntryPagesAndNothingToPrint)
{
    TadvDebtAdviser* w = open();
    EXPECT_EQ(w->windowTitle(), "Debt Reduction Adviser");
    EXPECT_EQ(visibleTabs(w), (QStringList{"Debts", "Debt Reduction Methods", "Options"}));
    for (const char* b : {"btnNext", "btnPrior", "btnPrint", "btnCopy"}) {
        EXPECT_FALSE(w->findChild<QPushButton*>(b)->isEnabled()) << b;
    }
    EXPECT_TRUE(w->findChild<QPushButton*>("btnAdd")->isEnabled());
    household(w);
    EXPECT_EQ(visibleTabs(w).size(), 6);
    EXPECT_TRUE(w->findChild<QPushButton*>("btnNext")->isEnabled());
    shot(w, "debt_adviser_debts.png");
}

// The entry labels stay whole at the default size and wider, however wide the totals beside them grow.
TEST_F(DebtAdviserWindow, EntryLabelsAreWholeAtTheDefaultSize)
{
    TadvDebtAdviser* w = open();
    enter(w, {"Mortgage", 250000000, 6, 1500000});  // totals of eleven digits and more
    for (QSize size : {QSize(671, 511), QSize(900, 600)}) {
        w->resize(size);
        QApplication::processEvents();
        for (QLabel* l : w->findChild<QWidget*>("tbcDebts")->findChildren<QLabel*>()) {
            if (!l->buddy() || l->wordWrap()) continue;
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString() << " at " << size.width();
        }
    }
    shot(w, "debt_adviser_debts_wide_totals.png");
}

TEST_F(DebtAdviserWindow, EntryChecksRefuseAWrongDebtWithItsReason)
{
    struct Case {
        Debt debt;
        QString message;  // empty: accepted
    } cases[] = {
        {{"Zero", 0, 10, 10}, "Too many unknowns.\n\nMake sure, you have entered values for Balance,?\nCurrent Payment and Interest Rate"},
        {{"", 1000, 10, 100}, "\"Debt description\" is not entered, please enter a description."},
        {{"Over", 1000, 10, 1001}, "Current Payment cann't be greater than Loan Balance."},
        {{"Equal", 1000, 10, 1000}, ""},
        {{"Both", 1000, 10, 40, 50, 2, true}, "\"Current Payment\" is less than the minimum payment percent or amount."},
        {{"Percent", 1000, 10, 15, 0, 2, false}, "\"Current Payment\" is less than the minimum payment percent."},
        {{"Amount", 1000, 10, 40, 50, 0, true}, "\"Current Payment\" is less than the minimum payment amount."},
        {{"Card", 1000, 24, 15}, "The current payment for loan 'Card' is not large enough to pay off the loan.."},
    };
    TadvDebtAdviser* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debt.name);
        messages.clear();
        const int before = w->Buffer().DebtCount();
        enter(w, c.debt);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            EXPECT_EQ(w->Buffer().DebtCount(), before + 1);
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(w->Buffer().DebtCount(), before);
        EXPECT_TRUE(w->findChild<QPushButton*>("btnSave")->isEnabled());  // the entry stays pending
        click(w, "btnUndoDebt");
    }
}

TEST_F(DebtAdviserWindow, DueDayOutsideTheMonthWarnsAndBecomesTheFirst)
{
    TadvDebtAdviser* w = open();
    for (double day : {0.0, 32.0, 1e9}) {
        messages.clear();
        enter(w, {"Due", 500, 10, 50, 0, 0, false, day});
        ASSERT_EQ(messages.size(), 1) << day;
        EXPECT_EQ(messages[0], "'Payment Due Day' must be between 1 and 31 inclusive.");
        EXPECT_EQ(w->Buffer().GetDebt(w->Buffer().DebtCount())->PmtDueDay, 1);
    }
    messages.clear();
    enter(w, {"Last", 500, 10, 50, 0, 0, false, 31});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(w->Buffer().GetDebt(w->Buffer().DebtCount())->PmtDueDay, 31);
}

TEST_F(DebtAdviserWindow, GridStoresPlainTextsAndShowsMoneyAndRates)
{
    TadvDebtAdviser* w = open();
    enter(w, {"Loan", 1234.5, 12.5, 100});
    StringGrid* g = grid(w, "sgDebts");
    EXPECT_EQ(g->cell(1, 4), "12.50");
    EXPECT_EQ(shown(g, 1, 4), "12.5000%");
    EXPECT_EQ(g->cell(1, 1), "1234.50");
    EXPECT_EQ(shown(g, 1, 1), "$1,234.50");
    enter(w, {"Store", 500, 22, 25});
    enter(w, {"Visa", 2000, 18, 60});
    platform::ui::setAskAnswer(QMessageBox::Yes);
    click(w, "btnDelete");
    EXPECT_EQ(w->Buffer().DebtCount(), 2);
}

// What the grids store in the country's writing they read back as that figure: in Germany, and as Portugal
// writes (a decimal comma and no thousands separator, where deleting the "," the edits group with once showed
// a balance of 1234,50 as 123450,00, a payment of 100 as 10000,00 and a rate of 12,5 as 1250,0000%).
TEST_F(DebtAdviserWindow, TheGridsShowWhatTheyStoredInEveryCountrysWriting)
{
    struct Writing {
        const char* name;
        bool grouped;
        QString stored, balance, rate, payment;
    } const writings[] = {
        {"United States", true, "1234.50", "$1,234.50", "12.5000%", "$100.00"},
        {"Germany", true, "1234,50", "1.234,50 \u20ac", "12,5000%", "100,00 \u20ac"},
        {"Portugal", false, "1234,50", "1234,50 \u20ac", "12,5000%", "100,00 \u20ac"},
    };
    for (const Writing& c : writings) {
        SCOPED_TRACE(c.name);
        const bool abroad = c.stored.contains(',');
        CountryProfile country(abroad ? kDecimalCommaLocale : "C");
        if (!country.available())
            continue;
        platform::text::FormatSettings writing = platform::text::current();
        if (!c.grouped)
            writing.thousandSeparator.clear();
        FormatSettingsGuard ungrouped(writing);
        TadvDebtAdviser* w = open();
        enter(w, {"Loan", 1234.5, 12.5, 100});
        StringGrid* g = grid(w, "sgDebts");
        EXPECT_EQ(g->cell(1, 1), c.stored);
        EXPECT_EQ(shown(g, 1, 1), c.balance);
        EXPECT_EQ(shown(g, 1, 3), c.payment);
        EXPECT_EQ(shown(g, 1, 4), c.rate);
        go(w, TadvDebtAdviser::pCurrPayBack);
        StringGrid* payback = grid(w, "sgCurrPayback");
        int first = 1;
        while (first < payback->rowCount() && payback->cell(first, 1) != "1")
            ++first;
        ASSERT_LT(first, payback->rowCount());
        EXPECT_EQ(shown(payback, first, 3), c.payment);
        shot(w, (std::string("debt_payback_") + c.name + ".png").c_str());
        go(w, TadvDebtAdviser::pDebts);
        shot(w, (std::string("debt_grid_") + c.name + ".png").c_str());
        deleteCalculatorWindows();
    }
}

TEST_F(DebtAdviserWindow, TotalsAndASortThatSurvivesPagesAndCommits)
{
    TadvDebtAdviser* w = open();
    household(w);
    EXPECT_EQ(label(w, "lTotalBalance"), "$10,500.00");
    EXPECT_EQ(label(w, "lTotalCurrPmt"), "$335.00");
    EXPECT_EQ(label(w, "lNoOfDebts"), "3 Debts");
    StringGrid* g = grid(w, "sgDebts");
    // Highest rate first until a title is clicked; "Debt Balance" sorts up, a second click turns it round.
    EXPECT_EQ(g->cell(1, 0), "Store");
    EXPECT_EQ(g->cell(3, 0), "Car");
    emit g->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(g->cell(1, 0), "Store");
    emit g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g->cell(1, 0), "Car");
    emit g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g->cell(1, 0), "Visa");
    go(w, TadvDebtAdviser::pPlans);
    go(w, TadvDebtAdviser::pDebts);
    EXPECT_EQ(g->cell(1, 0), "Visa");
    enter(w, {"Boat", 3000, 9, 100});
    EXPECT_EQ(g->cell(1, 0), "Visa");
    EXPECT_EQ(g->cell(4, 0), "Boat");
}

TEST_F(DebtAdviserWindow, CurrentPaybackOfAllDebtsAndOfOne)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pCurrPayBack);
    auto* list = w->findChild<QComboBox*>("cbxDebtDes");
    // The page opens on the debt of the grid's current row; "A. All Debts" shows them all.
    choose(list, 0);
    StringGrid* g = grid(w, "sgCurrPayback");
    EXPECT_EQ(g->rowCount() - 1, 117);
    int totals = 0;
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(r, 1) == "Totals:") {
            ++totals;
            EXPECT_EQ(g->backgroundOf(r, 3), QColor(0xC0, 0xC0, 0xC0));
        }
    EXPECT_EQ(totals, 8);
    QApplication::processEvents();
    shot(w, "debt_adviser_payback.png");
    EXPECT_TRUE(label(w, "lNumberofPeriods").endsWith(" 47"));
    EXPECT_EQ(label(w, "lTotPaybackPmt"), "$12,302.86");
    EXPECT_EQ(label(w, "lTotPaybackPrincipal"), "$10,500.00");
    EXPECT_EQ(label(w, "lTotPaybackInterest"), "$1,802.86");
    EXPECT_TRUE(w->findChild<QLabel*>("lInterestRateDisplay")->isHidden());
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(1), "B. Store");
    choose(list, 1);
    int payments = 0;
    for (int r = 1; r < g->rowCount(); ++r) {
        bool number = false;
        g->cell(r, 1).toInt(&number);
        if (number && g->cell(r, 1) != "0") {
            ++payments;
            EXPECT_EQ(g->cell(r, 0), "B");
        }
    }
    EXPECT_EQ(payments, 26);
    EXPECT_TRUE(label(w, "lInterestRateDisplay").endsWith("22.0000%"));
    choose(list, 0);
    w->findChild<QRadioButton*>("rbMinimumPayment")->click();
    EXPECT_TRUE(w->Buffer().UseMinimumPayments);
    EXPECT_EQ(g->rowCount() - 1, 117);  // no minimums: the current payments
    w->findChild<QRadioButton*>("rbCurrentPayment")->click();
    go(w, TadvDebtAdviser::pPlans);
    const QString sentence = label(w, "lDrmLoanPaidOff");
    EXPECT_TRUE(sentence.contains("$12,302.86")) << sentence.toStdString();
    EXPECT_TRUE(sentence.endsWith(" 47")) << sentence.toStdString();
    shot(w, "debt_adviser_methods.png");
}

// 6,000 at 18 % paying 3 % of the balance with its interest, at least 25 (the box ticked), as a cent-by-cent
// schedule of that rule pays it: 174 payments, the first 182.70 (3 % of 6,090), 5,346.36 of interest.
TEST_F(DebtAdviserWindow, MinimumPaymentPaybackFollowsTheMinimumRule)
{
    TadvDebtAdviser* w = open();
    enter(w, {"Card", 6000, 18, 200, 25, 3, true});
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    go(w, TadvDebtAdviser::pCurrPayBack);
    w->findChild<QRadioButton*>("rbMinimumPayment")->click();
    choose(w->findChild<QComboBox*>("cbxDebtDes"), 1);  // "B. Card"
    EXPECT_TRUE(label(w, "lNumberofPeriods").endsWith(" 174")) << label(w, "lNumberofPeriods").toStdString();
    EXPECT_EQ(label(w, "lTotPaybackInterest"), "$5,346.36");
    EXPECT_EQ(label(w, "lTotPaybackPrincipal"), "$6,000.00");
    StringGrid* g = grid(w, "sgCurrPayback");
    bool first = false;
    for (int r = 1; r < g->rowCount() && !first; ++r)
        if (g->cell(r, 1) == "1") {
            first = true;
            QStringList cells;
            for (int c = 0; c < g->colCount(); ++c)
                cells << g->cell(r, c);
            EXPECT_TRUE(cells.contains("182.70")) << cells.join('|').toStdString();
        }
    EXPECT_TRUE(first);
}

// The methods page names the month the current payback ends (47 months from 01/2025), not the last row of
// whichever schedule a grid showed last: one debt's payback, or a plan's results.
TEST_F(DebtAdviserWindow, TheMethodsPageNamesTheCurrentPaybacksLastMonth)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pCurrPayBack);
    choose(w->findChild<QComboBox*>("cbxDebtDes"), 1);  // "B. Store", paid off in 03/2027
    const QString wanted = "monthly payments or by 12/2028 and the total interest paid will be $1,802.86.";
    go(w, TadvDebtAdviser::pPlans);
    EXPECT_EQ(label(w, "ltotInterest").simplified(), wanted);
    go(w, TadvDebtAdviser::pResults);  // the level payment plan, 37 months
    go(w, TadvDebtAdviser::pPlans);
    EXPECT_EQ(label(w, "ltotInterest").simplified(), wanted);
}

// Eight debts with a balance in December 2026: their current payback is 125 months, 103,503.52 paid and
// 26,623.52 of interest (the model's cent schedules), so the last payment falls in May 2037. The methods
// page says so when its tab is clicked straight from the Debts page, in a plan typed into a fresh window
// and in one the next window starts from its autosave.
TEST_F(DebtAdviserWindow, TheMethodsTabSpeaksOfTheDebtsShownHoweverItIsReached)
{
    TadvDebtAdviser::PinDay(Date(2026, 12, 17));
    auto expectSentences = [](QWidget* w) {
        EXPECT_EQ(label(w, "lDrmLoanPaidOff").simplified(),
                  "The total of all Payment is $103,503.52. At the current payment rate, the loans will be paid "
                  "off in 125");
        EXPECT_EQ(label(w, "ltotInterest").simplified(),
                  "monthly payments or by 05/2037 and the total interest paid will be $26,623.52.");
    };
    TadvDebtAdviser* w = open();
    eightDebts(w);
    clickTab(w, TadvDebtAdviser::pPlans);
    expectSentences(w);
    EXPECT_NEAR(w->Buffer().TotalPayment, 1610, 1e-9);
    shot(w, "debt_adviser_methods_by_tab.png");
    platform::ui::setAskAnswer(QMessageBox::No);  // not saved as a file: the autosave keeps it
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(fs::exists(folder / "Last.dr"));

    TadvDebtAdviser* next = open();
    ASSERT_EQ(next->Buffer().DebtCount(), 8);
    clickTab(next, TadvDebtAdviser::pPlans);
    expectSentences(next);
}

// The plans of those debts on their pages: the level plan pays 97,298.48 (20,418.48 of interest) in 61
// months; one new loan of all of them at 9.9 % over 60 months, its payment solved (1,629.69, the last
// 1,629.87), pays 97,781.58 (20,901.58) by 12/2031 on the results page and the Analysis page alike.
TEST_F(DebtAdviserWindow, ALevelPlanAndAConsolidationOfEightDebtsOnTheirPages)
{
    TadvDebtAdviser::PinDay(Date(2026, 12, 17));
    TadvDebtAdviser* w = open();
    eightDebts(w);
    clickTab(w, TadvDebtAdviser::pResults);
    EXPECT_EQ(label(w, "lTotPmt"), "$97,298.48");
    EXPECT_EQ(label(w, "lTotInt"), "$20,418.48");
    shot(w, "debt_adviser_eight_level.png");
    clickTab(w, TadvDebtAdviser::pPlans);
    check(w, "chkLevelPmtMthd")->click();
    check(w, "chkConsolidationMthd")->click();
    type(w, "edConsolidationRate", 9.9);
    type(w, "edConsolidationPeriods", 60);
    clickTab(w, TadvDebtAdviser::pResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(label(w, "lTotPmt"), "$97,781.58");
    EXPECT_EQ(label(w, "lTotInt"), "$20,901.58");
    StringGrid* g = grid(w, "sgResults");
    int last = 0;
    for (int r = 1; r < g->rowCount(); ++r)
        if (g->cell(r, 1) != "Totals:") last = r;
    EXPECT_EQ(g->cell(last, 1), "60");
    EXPECT_EQ(g->cell(last, 3), "1,629.87");
    EXPECT_EQ(g->cell(last, 6), "0.00");
    shot(w, "debt_adviser_eight_consolidation.png");
    clickTab(w, TadvDebtAdviser::pAnalysis);
    EXPECT_EQ(lineText(w, "edAPMonthsRequired"), "60");
    EXPECT_EQ(lineText(w, "edtAPDate"), "12/2031");
    shot(w, "debt_adviser_eight_analysis.png");
}

// The twelve month amounts are the user's: a save made with the extra payment method off keeps them, and
// ticking the method again in the window that opens the file brings them back into the plan.
TEST_F(DebtAdviserWindow, MonthAmountsOutliveASaveWithTheExtraMethodOff)
{
    static const char* const months[] = {"edJan", "edFeb", "edMar", "edApr", "edMay", "edJun",
                                         "edJul", "edAug", "edSep", "edOct", "edNov", "edDec"};
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkExtraPmtMthd")->click();
    check(w, "chkPayExtrathisMonth")->click();
    for (int i = 0; i < 12; ++i) type(w, months[i], 10 * (i + 1));
    check(w, "chkExtraPmtMthd")->click();
    const QString path = QString::fromStdString(file("extras.dr").string());
    dialogAnswer = path;
    action(w, "mniSaveAs")->trigger();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(value(w, months[i]), 10 * (i + 1)) << months[i];

    TadvDebtAdviser* second = open(2);
    dialogAnswer = path;
    action(second, "mnuLoad")->trigger();
    ASSERT_EQ(second->Buffer().DebtCount(), 3);
    go(second, TadvDebtAdviser::pPlans);
    EXPECT_FALSE(check(second, "chkExtraPmtMthd")->isChecked());
    check(second, "chkExtraPmtMthd")->click();
    EXPECT_TRUE(check(second, "chkPayExtrathisMonth")->isChecked());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(value(second, months[i]), 10 * (i + 1)) << months[i];
    go(second, TadvDebtAdviser::pResults);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(second->Buffer().Data.Stored.MonthlyExtra[static_cast<std::size_t>(i)], 10 * (i + 1));
    EXPECT_TRUE(second->Buffer().ExtraPayments);
}

TEST_F(DebtAdviserWindow, MethodsExcludeEachOther)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    QCheckBox *level = check(w, "chkLevelPmtMthd"), *consolidation = check(w, "chkConsolidationMthd"),
              *extra = check(w, "chkExtraPmtMthd"), *goal = check(w, "chkMeetAGoalMthd");
    auto note = [&](const char* name) { return w->findChild<QLabel*>(name)->text(); };
    // A new plan starts with the level payment method.
    EXPECT_TRUE(level->isChecked());
    EXPECT_EQ(w->Buffer().Method, dmLevelPayment);
    EXPECT_FALSE(consolidation->isEnabled());
    EXPECT_FALSE(goal->isEnabled());
    EXPECT_EQ(note("Label15"), "Note: Uncheck the \"Level Payment Method\" to use this option.");
    EXPECT_EQ(note("lUncheckOtherMthd"), "Note: Uncheck the \"Level Payment Method\" to use this option.");
    extra->click();
    EXPECT_EQ(note("lUncheckOtherMthd"),
              "Note: Uncheck the \"Level Payment Method\" and \"Extra Payment Method\" to use this option.");
    extra->click();
    level->click();
    EXPECT_TRUE(goal->isEnabled());
    EXPECT_EQ(w->Buffer().Method, dmNone);
    goal->click();
    EXPECT_FALSE(extra->isChecked());
    EXPECT_FALSE(level->isEnabled());
    EXPECT_FALSE(consolidation->isEnabled());
    EXPECT_EQ(note("Label15"), "Note: Uncheck the \"Meet a Goal Method\" to use this option.");
    EXPECT_EQ(note("Label17"), "Note: Uncheck the \"Meet a Goal Method\" to use this option.");
    goal->click();
    consolidation->click();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbFullBalance")->isChecked());
    EXPECT_EQ(w->Buffer().Method, dmConsolidation);
    w->findChild<QRadioButton*>("rbThisAmt")->click();
    type(w, "edConsolidationAmt", 1000);
    w->findChild<QRadioButton*>("rbHigherIntRate")->click();
    EXPECT_FALSE(edit(w, "edConsolidationAmt")->isEnabled());
    EXPECT_EQ(value(w, "edConsolidationAmt"), 0);
    consolidation->click();
    extra->click();
    check(w, "chkPayEachMonth")->setChecked(true);
    type(w, "edPayExtraEachMonth", 50);
    type(w, "edMar", 7);
    go(w, TadvDebtAdviser::pDebts);
    for (double amount : w->Buffer().Data.Stored.MonthlyExtra) EXPECT_EQ(amount, 50);
}

TEST_F(DebtAdviserWindow, ResultsOfTheLevelPlanAndTheRefusedRuns)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pResults);  // the level payment method of a new plan
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(label(w, "lNumPeriods").endsWith(" 37"));
    EXPECT_EQ(label(w, "lTotInt"), "$1,744.81");
    shot(w, "debt_adviser_results.png");
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkLevelPmtMthd")->click();
    go(w, TadvDebtAdviser::pResults);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "No Debt Reduction Method is selected.\nPlease select one.");
    EXPECT_EQ(grid(w, "sgResults")->rowCount(), 1);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkConsolidationMthd")->click();
    messages.clear();
    go(w, TadvDebtAdviser::pResults);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Interest Rate for new Loan can't be 0.\nPlease correct.");
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkConsolidationMthd")->click();
    check(w, "chkLevelPmtMthd")->click();
    messages.clear();
    go(w, TadvDebtAdviser::pResults);

    go(w, TadvDebtAdviser::pAnalysis);
    EXPECT_EQ(lineText(w, "edNPMonthsRequired"), "47");
    EXPECT_EQ(lineText(w, "edNPYr"), "3");
    EXPECT_EQ(lineText(w, "edNPMonths"), "11");
    EXPECT_EQ(lineText(w, "edtNPDate"), "12/2028");
    EXPECT_EQ(lineText(w, "edAPMonthsRequired"), "37");
    EXPECT_EQ(lineText(w, "edAPYR"), "3");
    EXPECT_EQ(lineText(w, "edAPMonths"), "1");
    EXPECT_EQ(lineText(w, "edtAPDate"), "02/2028");
    auto* term = w->findChild<platform::chart::Chart*>("chtTerm");
    using Axis = platform::chart::Chart::Axis;
    EXPECT_EQ(term->range(Axis::Left), (std::pair<double, double>{1, 94}));
    EXPECT_EQ(term->point(0, 0), (std::pair<double, double>{100, 47}));
    EXPECT_EQ(term->point(1, 0), (std::pair<double, double>{200, 37}));
    auto* interest = w->findChild<platform::chart::Chart*>("chtInterest");
    EXPECT_NEAR(interest->range(Axis::Left).second, 1983.146, 1e-6);  // 1.1 x 1,802.86
    EXPECT_NEAR(interest->point(0, 0).second, 1802.86, 1e-6);
    EXPECT_NEAR(interest->point(1, 0).second, 1744.81, 1e-6);
    QApplication::processEvents();
    shot(w, "debt_adviser_analysis.png");
    w->resize(900, 700);
    QApplication::processEvents();
    shot(w, "debt_adviser_analysis_large.png");
    w->findChild<QPushButton*>("btnPrint")->click();
    EXPECT_TRUE(action(w, "mnuSummaryPage")->isVisible());
    EXPECT_FALSE(action(w, "mnuThisScheduleOnly")->isVisible());
}

// Consolidating the store card (above 20 %) into a loan over the longest term, 47 x 15.43 (725.00 paid,
// PMT(20 %/12, 47, -500)); Visa and the car each paid off over its own term, its payment solved too
// (PMT(18 %/12, 47, -2,000) = 59.61 and PMT(7 %/12, 36, -8,000) = 247.02; 2,801.46 and 8,892.59 paid in
// python3 decimal cent schedules): "A. All Debts" lists all three, 12,419.05 paid and 1,919.05 of interest.
TEST_F(DebtAdviserWindow, AllDebtsOfAConsolidationOnTheScreenAndTheClipboard)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkLevelPmtMthd")->click();
    check(w, "chkConsolidationMthd")->click();
    w->findChild<QRadioButton*>("rbHigherIntRate")->click();
    type(w, "edConsolidationRate", 20);
    go(w, TadvDebtAdviser::pResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    choose(w->findChild<QComboBox*>("cbxDebtDesResult"), 0);
    EXPECT_EQ(label(w, "lTotPmt"), "$12,419.05");
    EXPECT_EQ(label(w, "lTotInt"), "$1,919.05");
    StringGrid* g = grid(w, "sgResults");
    EXPECT_EQ(g->cell(1, 0) + g->cell(2, 0) + g->cell(3, 0), "CDNew");
    EXPECT_EQ(g->cell(3, 3), "15.43");
    QApplication::processEvents();
    shot(w, "debt_adviser_consolidation_all.png");
    click(w, "btnCopy");
    const std::string copied = platform::ui::Clipboard::text();
    EXPECT_NE(copied.find("12,419.05"), std::string::npos) << copied.substr(0, 300);
    EXPECT_NE(copied.find("New  \t    1\t02/2025\t          15.43"), std::string::npos) << copied.substr(0, 300);
}

// Lowest Rate chosen on the results page: the grid letters the car B and the store card D, and the picker's
// lines and the schedule shown follow (the store card's 26 payments under D).
TEST_F(DebtAdviserWindow, APriorityChosenOnAResultsPageLettersThePickerAsTheGrid)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pResults);
    auto* list = w->findChild<QComboBox*>("cbxDebtDesResult");
    choose(list, 3);
    EXPECT_EQ(list->currentText(), "D. Car");
    WhenModal<TfrmDebtsSettings>([](TfrmDebtsSettings& d) {
        d.findChild<QComboBox*>("cbxPriorityPayOffMthd")->setCurrentIndex(7);  // "Lowest Rate"
        d.findChild<QPushButton*>("btnClose")->click();
    });
    action(w, "mnuSettings")->trigger();
    EXPECT_EQ(grid(w, "sgDebts")->cell(1, 0), "Car");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(1), "B. Car");
    EXPECT_EQ(list->itemText(3), "D. Store");
    EXPECT_EQ(list->currentIndex(), 3);
    StringGrid* g = grid(w, "sgResults");
    EXPECT_EQ(g->cell(1, 0), "D");
    EXPECT_EQ(g->cell(1, 6), "500.00");
    int payments = 0;
    for (int r = 1; r < g->rowCount(); ++r) {
        bool number = false;
        if (g->cell(r, 1).toInt(&number) > 0 && number) ++payments;
    }
    EXPECT_EQ(payments, 26);
    QApplication::processEvents();
    shot(w, "debt_adviser_priority_picker.png");
    go(w, TadvDebtAdviser::pCurrPayBack);
    EXPECT_EQ(w->findChild<QComboBox*>("cbxDebtDes")->itemText(1), "B. Car");
}

// The reinvestment plan walked from the methods page straight to the Analysis tab: the level plan's 37
// months and what it leaves in the pocket invested at 6 % (36.13, the model's figure checked there against an
// independent cent schedule); a rate changed afterwards is what the page shows next time.
TEST_F(DebtAdviserWindow, TheAnalysisShowsTheReinvestmentOfThePlanAsChosen)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkReinvestMthd")->click();
    type(w, "edReinvest", 6);
    go(w, TadvDebtAdviser::pAnalysis);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(lineText(w, "edAPMonthsRequired"), "37");
    EXPECT_EQ(lineText(w, "edReinvestmentAmount"), "$36.13");
    go(w, TadvDebtAdviser::pPlans);
    type(w, "edReinvest", 0);
    go(w, TadvDebtAdviser::pAnalysis);
    EXPECT_EQ(lineText(w, "edReinvestmentAmount"), "$0.00");
    QApplication::processEvents();
    shot(w, "debt_adviser_reinvest_analysis.png");
}

// Reports > Debt Reduction Results prints the plan's schedule (the level plan's 37 months) from any page.
TEST_F(DebtAdviserWindow, TheReportsMenuPrintsTheDebtReductionResults)
{
    linkShippedReports();
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pCurrPayBack);
    const std::string printed = joined(report(w, "mnuResult", true));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(pages(w)->currentIndex(), TadvDebtAdviser::pResults);
    EXPECT_NE(printed.find("Debt Reduction Result"), std::string::npos) << printed;
    // The Visa's 37th payment ends the plan (184.81: the cent schedule of the model's level test).
    EXPECT_NE(printed.find("C 37 02/2028    $184.81"), std::string::npos) << printed;
}

// At the default size the analysis charts' axis labels are whole: labels closer than their text's height
// are drawn cut to "...".
TEST_F(DebtAdviserWindow, AnalysisChartLabelsAreWholeAtTheDefaultSize)
{
    TadvDebtAdviser* w = open();
    household(w);
    w->resize(671, 511);
    go(w, TadvDebtAdviser::pResults);
    go(w, TadvDebtAdviser::pAnalysis);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    for (const char* name : {"chtTerm", "chtInterest"}) {
        auto* view = w->findChild<platform::chart::Chart*>(name)->findChild<QChartView*>();
        ASSERT_NE(view, nullptr) << name;
        view->grab();  // lays the labels out
        int labels = 0;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                const QString shown = text->toPlainText();
                if (shown.isEmpty()) continue;
                ++labels;
                EXPECT_FALSE(shown.contains(QStringLiteral("...")) || shown.contains(QChar(0x2026)))
                    << name << " " << shown.toStdString();
            }
        EXPECT_GE(labels, 1) << name;
    }
    shot(w, "debt_adviser_analysis_default.png");
}

TEST_F(DebtAdviserWindow, GoalMonthOutsideTheYearOrNotAfterTheFirstPaymentStaysOnThePage)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkLevelPmtMthd")->click();
    check(w, "chkMeetAGoalMthd")->click();
    for (const char* goal : {"13/2026", "01/2025", "00/2026", "  /    ", "99/9999"}) {
        messages.clear();
        w->findChild<QLineEdit*>("edGoalDate")->setText(QString::fromLatin1(goal));
        go(w, TadvDebtAdviser::pResults);
        EXPECT_EQ(pages(w)->currentIndex(), TadvDebtAdviser::pPlans) << goal;
        EXPECT_EQ(messages, QStringList{"Invalid Date"}) << goal;
    }
    w->findChild<QLineEdit*>("edGoalDate")->setText("12/2026");
    messages.clear();
    go(w, TadvDebtAdviser::pResults);
    EXPECT_EQ(pages(w)->currentIndex(), TadvDebtAdviser::pResults);
}

TEST_F(DebtAdviserWindow, SettingsChangeOnlyWhenChangedAndKept)
{
    TadvDebtAdviser* w = open();
    household(w);
    auto run = [&](std::function<void(TfrmDebtsSettings&)> act) {
        WhenModal<TfrmDebtsSettings>(act);
        action(w, "mnuSettings")->trigger();
    };
    run([](TfrmDebtsSettings& d) { d.findChild<QPushButton*>("btnClose")->click(); });
    EXPECT_EQ(w->Buffer().PriorityPayOffMthd, 0);
    run([](TfrmDebtsSettings& d) {
        d.findChild<QComboBox*>("cbxPriorityPayOffMthd")->setCurrentIndex(1);
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_EQ(w->Buffer().PriorityPayOffMthd, 0);
    run([&](TfrmDebtsSettings& d) {
        shot(&d, "debt_adviser_settings.png");
        d.findChild<QComboBox*>("cbxPriorityPayOffMthd")->setCurrentIndex(7);  // "Lowest Rate"
        d.findChild<QPushButton*>("btnClose")->click();
    });
    EXPECT_EQ(w->Buffer().PriorityPayOffMthd, 7);
    StringGrid* g = grid(w, "sgDebts");
    EXPECT_EQ(g->cell(1, 0), "Car");
    EXPECT_EQ(g->cell(1, 5).trimmed(), "1");
    EXPECT_EQ(g->cell(2, 0), "Visa");
    EXPECT_EQ(g->cell(3, 0), "Store");
    EXPECT_EQ(g->cell(3, 5).trimmed(), "3");
}

TEST_F(DebtAdviserWindow, SavedPlanComesBackWhole)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkExtraPmtMthd")->click();  // with the level payment method of a new plan
    go(w, TadvDebtAdviser::pDebts);
    emit grid(w, "sgDebts")->horizontalHeader()->sectionClicked(0);
    const fs::path path = file("plan.dr");
    dialogAnswer = QString::fromStdString(path.string());
    WhenModal<TfrmAccountInfo>([](TfrmAccountInfo& a) { a.reject(); });
    action(w, "mnuSave")->trigger();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(w->windowTitle(), "Debt Reduction Adviser  - [plan.dr]");
    EXPECT_FALSE(w->Modified());
    delete w;

    TadvDebtAdviser* again = open();
    action(again, "mnuLoad")->trigger();
    EXPECT_EQ(again->Buffer().DebtCount(), 3);
    EXPECT_EQ(grid(again, "sgDebts")->cell(1, 0), "Car");
    EXPECT_TRUE(check(again, "chkLevelPmtMthd")->isChecked());
    EXPECT_TRUE(check(again, "chkExtraPmtMthd")->isChecked());
    EXPECT_EQ(again->Buffer().SortColumn, 0);
}

TEST_F(DebtAdviserWindow, RefusedFilesLeaveTheWindowAsItWas)
{
    TadvDebtAdviser* w = open();
    household(w);
    auto* commands = w->findChild<TDocumentCommands*>();
    ASSERT_NE(commands, nullptr);
    const QString title = w->windowTitle();
    platform::ui::setAskAnswer(QMessageBox::No);
    // A file of another kind, dropped.
    const fs::path other = file("goal.glp");
    std::ofstream(other) << "<?xml version=\"1.0\"?><Tallyra><Calculator>Goal Planning</Calculator></Tallyra>";
    auto drop = [&](const fs::path& path) {
        platform::ui::guarded(w, [&] { commands->OpenNamedFile(QString::fromStdString(path.string())); });
    };
    drop(other);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith("Data file was created with an unsupported version.")) << messages.last().toStdString();
    // An empty and a garbled file.
    for (const char* text : {"", "<Tallyra><Debt"}) {
        std::ofstream(file("bad.dr")) << text;
        messages.clear();
        drop(file("bad.dr"));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith("Data file was created with an unsupported version.")) << text;
    }
    // A recent file that is gone.
    messages.clear();
    drop(file("gone.dr"));
    EXPECT_EQ(messages, (QStringList{"Do you want to save changes?", "Invalid file or file not found."}));
    EXPECT_EQ(w->Buffer().DebtCount(), 3);
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_TRUE(w->Modified());
    // Cancel at the question: no dialog.
    int dialogs = 0;
    TDocumentCommands::setDialogAnswer([&](bool, const QString&) {
        ++dialogs;
        return QString();
    });
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    action(w, "mnuLoad")->trigger();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(w->Buffer().DebtCount(), 3);
}

// A plan opened over the one shown replaces the debts the entry fields and the grid's selection pointed
// into: the window shows the opened plan's debts, and a Save writes them, not what the old ones left behind.
TEST_F(DebtAdviserWindow, APlanOpensOverTheShownOneWithADebtSelected)
{
    const fs::path saved = file("boat.dr");
    {
        TadvDebtAdviser* w = open();
        enter(w, {"Boat", 12000, 9, 300});
        dialogAnswer = QString::fromStdString(saved.string());
        action(w, "mniSaveAs")->trigger();
        ASSERT_TRUE(fs::exists(saved));
        delete w;
    }
    std::ifstream in(saved, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    {
        QPointer<TadvDebtAdviser> w = open();
        household(w);
        platform::ui::setAskAnswer(QMessageBox::No);
        w->close();  // the household goes to the autosave
        QApplication::processEvents();
    }
    TadvDebtAdviser* w = open(2);
    ASSERT_EQ(w->Buffer().DebtCount(), 3);  // started from the autosave
    CancelModals skipAccount;                // Save asks for the account first
    for (int row : {3, 1}) {
        SCOPED_TRACE(row);
        grid(w, "sgDebts")->setCurrentCell(row, 0);
        ASSERT_EQ(lineText(w, "edNameOfDebt"), grid(w, "sgDebts")->cell(row, 0));
        auto* commands = w->findChild<TDocumentCommands*>();
        platform::ui::guarded(w, [&] { commands->OpenNamedFile(QString::fromStdString(saved.string())); });
        EXPECT_TRUE(messages.filter("unsupported").isEmpty()) << messages.join('|').toStdString();
        ASSERT_EQ(w->Buffer().DebtCount(), 1);
        EXPECT_EQ(lineText(w, "edNameOfDebt"), "Boat");
        EXPECT_EQ(w->EditMode(), TadvDebtAdviser::emBrowsing);
        shot(w, ("debt_adviser_opened_over_row" + std::to_string(row) + ".png").c_str());
        action(w, "mnuSave")->trigger();
        std::ifstream again(saved, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), before);
        // The household again, to open the boat over it once more from another selected debt.
        if (row == 3) {
            dialogAnswer = QString::fromStdString((folder / "Last.dr").string());
            platform::ui::guarded(w, [&] { commands->OpenNamedFile(dialogAnswer); });
            ASSERT_EQ(w->Buffer().DebtCount(), 3);
        }
    }
}

TEST_F(DebtAdviserWindow, AFailedSaveSaysWhyAndChangesNothing)
{
    TadvDebtAdviser* w = open();
    household(w);
    // A folder that cannot be written to: here a file stands where the folder should be (permissions do not
    // stop a test run as root).
    const fs::path locked = folder / "locked";
    std::ofstream(locked) << "not a folder";
    dialogAnswer = QString::fromStdString((locked / "plan.dr").string());
    const QString title = w->windowTitle();
    action(w, "mniSaveAs")->trigger();
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_EQ(w->windowTitle(), title);
    EXPECT_TRUE(w->Modified());
    EXPECT_FALSE(action(w, "mniFile1")->isVisible());
}

TEST_F(DebtAdviserWindow, SaveTakesTheValueStillBeingTyped)
{
    TadvDebtAdviser* w = open();
    household(w);
    const fs::path path = file("typed.dr");
    dialogAnswer = QString::fromStdString(path.string());
    action(w, "mniSaveAs")->trigger();
    // The debt committed last (the car) is shown; a key in the payment starts editing it.
    TcoNumEdit* payment = edit(w, "edCurrentPayment");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QApplication::sendEvent(payment, &key);
    EXPECT_EQ(w->EditMode(), TadvDebtAdviser::emEditing);
    payment->SetNumericValue(300);
    WhenModal<TfrmAccountInfo>([](TfrmAccountInfo& a) { a.reject(); });
    action(w, "mnuSave")->trigger();
    TbufDebtReduction read;
    read.LoadFromFile(path.string());
    bool found = false;
    for (const auto& d : read.Debts.Items)
        if (d->Description == "Car") {
            found = true;
            EXPECT_EQ(d->Payment0(), 300);
        }
    EXPECT_TRUE(found);
}

// A figure a debt's detail field holds but the debt's checks refuse, typed key by key into the debt shown:
// after the message the field shows what the debt holds, and Save writes that.
TEST_F(DebtAdviserWindow, ARefusedFigureGivesWayToWhatTheDebtHolds)
{
    const QString notEnough = "The current payment for loan 'Store card' is not large enough to pay off the loan..";
    const QString belowMinimum = "\"Current Payment\" is less than the minimum payment percent or amount.";
    const QString unknowns = "Too many unknowns.\n\nMake sure, you have entered values for Balance,?\nCurrent Payment and Interest Rate";
    const QString overBalance = "Current Payment cann't be greater than Loan Balance.";
    using Held = double (*)(const TLoanClass&);
    const Held rate = [](const TLoanClass& d) { return static_cast<double>(d.Rate0()); };
    const Held percent = [](const TLoanClass& d) { return d.MinimumPmtPrcnt * 100; };
    const Held minimum = [](const TLoanClass& d) { return d.MinimumPmt; };
    const Held balance = [](const TLoanClass& d) { return d.Balance; };
    const Held payment = [](const TLoanClass& d) { return d.Payment0(); };
    const struct {
        const char* field;
        const char* keys;
        QString message;
        Held held;
        double was;
    } cases[] = {
        {"edInterestRate", "99.9999", notEnough, rate, 24.99},
        {"edMinimumPaymentPercent", "99.9999", belowMinimum, percent, 3},
        {"edMinimumPayment", "99999999.99", belowMinimum, minimum, 25},
        {"edDebtBalance", "999999999.99", belowMinimum, balance, 800},
        {"edDebtBalance", "0", unknowns, balance, 800},
        {"edDebtBalance", "0.01", overBalance, balance, 800},
        {"edCurrentPayment", "999999999.99", overBalance, payment, 40},
        {"edCurrentPayment", "0", unknowns, payment, 40},
        {"edCurrentPayment", "0.01", belowMinimum, payment, 40},
    };
    TadvDebtAdviser* w = open();
    enter(w, {"Store card", 800, 24.99, 40, 25, 3, true});
    const fs::path path = file("refused.dr");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        messages.clear();
        QTest::mouseClick(edit(w, c.field), Qt::LeftButton);
        typeKeys(w, c.field, c.keys);
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_NEAR(static_cast<double>(value(w, c.field)), c.was, 1e-4);
        fs::remove(path);
        dialogAnswer = QString::fromStdString(path.string());
        messages.clear();
        action(w, "mniSaveAs")->trigger();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        ASSERT_TRUE(fs::exists(path));
        TbufDebtReduction read;
        ASSERT_TRUE(read.LoadFromFile(path.string()));
        ASSERT_EQ(read.DebtCount(), 1);
        EXPECT_NEAR(c.held(*read.GetDebt(1)), static_cast<double>(value(w, c.field)), 1e-4);
    }
}

TEST_F(DebtAdviserWindow, RecentFilesKeepFourAndTheLastPlanOpensTheNextWindow)
{
    TadvDebtAdviser* w = open();
    household(w);
    for (int i = 1; i <= 5; ++i) {
        dialogAnswer = QString::fromStdString(file(("plan" + std::to_string(i) + ".dr").c_str()).string());
        action(w, "mniSaveAs")->trigger();
    }
    EXPECT_TRUE(action(w, "mniFile1")->text().endsWith("plan5.dr"));
    EXPECT_TRUE(action(w, "mniFile4")->text().endsWith("plan2.dr"));
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(folder / "Last.dr"));
    TadvDebtAdviser* next = open(2);
    EXPECT_EQ(next->windowTitle(), "Debt Reduction Adviser");
    EXPECT_EQ(next->Buffer().DebtCount(), 3);
    shot(next, "debt_adviser_reopened.png");
}

TEST_F(DebtAdviserWindow, AnAutosaveThatCannotBeReadStartsAsANewWindowAndIsLeftAlone)
{
    expectUnreadableAutosaveLeftAlone(folder / "Last.dr", "not a plan", [&] { return open(); });
}

// How a window starts and ends: a plan handed over by the main window opens under either start choice, under
// its name; a window nobody touched closes without a question; Esc closes.
TEST_F(DebtAdviserWindow, AHandedOverPlanOpensUnderEitherStartChoiceUnderItsName)
{
    {
        TadvDebtAdviser* w = open();
        household(w);
        dialogAnswer = QString::fromStdString(file("handed.dr").string());
        action(w, "mniSaveAs")->trigger();
        delete w;
    }
    auto start = [&](bool lastCalc) {
        AppInfo->WriteBool(kDebtAdviserSection, "DefaultLastenteredcalculation", lastCalc);
        AppInfo->WriteBool(kDebtAdviserSection, "DefaultDefaults", !lastCalc);
        auto* w = new TadvDebtAdviser;
        TInstanceArgs args;
        args.document = QString::fromStdString(file("handed.dr").string());
        w->InitInstance(args);
        w->show();
        return w;
    };
    for (const bool lastCalc : {false, true}) {
        SCOPED_TRACE(lastCalc ? "Last entered calculation" : "Defaults");
        TadvDebtAdviser* w = start(lastCalc);
        EXPECT_EQ(w->Buffer().DebtCount(), 3);
        EXPECT_EQ(w->windowTitle(), "Debt Reduction Adviser  - [handed.dr]");
        delete w;
    }
}

TEST_F(DebtAdviserWindow, AnUntouchedWindowClosesWithoutAQuestionAndEscClosesToo)
{
    {
        QPointer<TadvDebtAdviser> first = open(1);
        household(first);
        platform::ui::setAskAnswer(QMessageBox::No);
        first->close();  // the plan goes to the autosave
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        QApplication::processEvents();
    }
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        QPointer<TadvDebtAdviser> second = open(2);
        ASSERT_EQ(second->Buffer().DebtCount(), 3);
        messages.clear();
        if (esc) {
            QApplication::setActiveWindow(second);
            second->activateWindow();
            QTest::keyClick(second, Qt::Key_Escape);
        } else {
            second->close();
        }
        QApplication::processEvents();
        EXPECT_TRUE(!second || !second->isVisible());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

// Typed as a person types into a new debt: letters and a minus never enter, a rate holds two digits before
// the point, and Tab runs down the entry fields to Save and Cancel.
TEST_F(DebtAdviserWindow, TypedKeysAndTabFollowTheEntryFields)
{
    TadvDebtAdviser* w = open();
    w->show();
    click(w, "btnAdd");
    const struct {
        const char* field;
        const char* keys;
        long double value;
    } typed[] = {
        {"edDebtBalance", "abc", 0},
        {"edDebtBalance", "-5", 5},
        {"edDebtBalance", "1e12", 112},
        {"edDebtBalance", "999999999999", 999999999},
        {"edInterestRate", "100", 10},
        {"edInterestRate", "18.5", 18.5},
        {"edCurrentPayment", "-60", 60},
    };
    for (const auto& t : typed) {
        typeKeys(w, t.field, t.keys);
        EXPECT_EQ(value(w, t.field), t.value) << t.field << " " << t.keys;
    }
    EXPECT_EQ(tabWalk(w, "edNameOfDebt", 10),
              (QStringList{"edNameOfDebt", "edCurrentPayment", "edDebtBalance", "edInterestRate", "cbxCmpPYR",
                           "edMinimumPaymentPercent", "chkMinimumPayment", "edPmtDueDay", "btnSave", "btnUndoDebt"}));
}

// Show Button Hints off silences the hints of the bar and of the Debts page; on, each shows its own.
TEST_F(DebtAdviserWindow, ButtonHintsFollowTheirSwitch)
{
    const QString newPlan = "Each indiviual (or family) should have\ntheir own debt reduction plan.\n\n"
                            "Each debt reduction plan can have many debts";
    const std::pair<const char*, QString> hints[] = {
        {"btnAdd", "Add a new debt to the current plan."}, {"btnSave", "Save data [Alt][S]"},
        {"btnNew", newPlan}, {"btnUndoDebt", "Cancel the edits."}, {"btnDelete", "No hint"},
        {"btnRemoveAll", "No hint"}, {"btnClose", "Close [Esc]"}, {"btnNext", "Next step"}};
    ExpectButtonHintsFollowTheirSwitch<TadvDebtAdviser>(hints);
}

TEST_F(DebtAdviserWindow, SummaryAndScheduleReports)
{
    linkShippedReports();
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pResults);
    go(w, TadvDebtAdviser::pAnalysis);
    const std::string summary = joined(report(w, "mnuSummaryPage", false));
    EXPECT_NE(summary.find("Number of Debts:"), std::string::npos) << summary;
    EXPECT_NE(summary.find("12/2028"), std::string::npos) << summary;
    EXPECT_NE(summary.find("02/2028"), std::string::npos) << summary;

    go(w, TadvDebtAdviser::pCurrPayBack);
    auto* list = w->findChild<QComboBox*>("cbxDebtDes");
    choose(list, 1);  // "B. Store"
    const std::string schedule = joined(report(w, "mnuThisScheduleOnly", true));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_NE(schedule.find("(B) Store"), std::string::npos) << schedule;
    EXPECT_EQ(count(schedule, "/20"), 26 + 1) << schedule;  // the balance row and 26 payments
    // The footer with the account details (PageFooter2) waits for a confirmed dialog.
    EXPECT_EQ(count(schedule, "Prepared For:"), 0) << schedule;
    const std::string confirmed = joined(report(w, "mnuThisScheduleOnly", true, true));
    EXPECT_EQ(count(confirmed, "Prepared For:"), 2) << confirmed;
}

TEST_F(DebtAdviserWindow, PaymentScheduleAndComprehensiveReports)
{
    linkShippedReports();
    TadvDebtAdviser* w = open();
    enter(w, {"Store", 500, 22, 50});
    go(w, TadvDebtAdviser::pCurrPayBack);
    const std::string payments = joined(report(w, "mnuPaymentSchedule", true));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(previewZoom, "100 %");  // the other reports open at the page width
    // 500 at 22 % paying 50 a month from February 2025: eleven payments, nothing in January.
    EXPECT_GE(count(payments, "--"), 1) << payments;
    EXPECT_NE(payments.find("50.00"), std::string::npos) << payments;

    delete w;
    w = open();
    household(w);
    go(w, TadvDebtAdviser::pResults);
    const std::vector<std::string> without = report(w, "mnuPrint", true);
    EXPECT_EQ(previewZoom, "Page width");
    EXPECT_EQ(joined(without).find("Investment Schedule"), std::string::npos);
    go(w, TadvDebtAdviser::pPlans);
    check(w, "chkReinvestMthd")->click();
    type(w, "edReinvest", 6);
    go(w, TadvDebtAdviser::pResults);
    const std::vector<std::string> with = report(w, "mnuPrint", true);
    EXPECT_EQ(with.size(), without.size() + 1);
    EXPECT_NE(joined(with).find("Investment Schedule"), std::string::npos) << joined(with);
    // What the level plan leaves in the pocket invested at 6 % until the current payback would have ended
    // (the model's figure, within a cent of an independent cent schedule there).
    EXPECT_NE(with.front().find("$36.13"), std::string::npos) << with.front();
    EXPECT_NE(with.back().find("($524.15)"), std::string::npos) << with.back();  // drawn by February 2028
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        fs::copy_file(folder / "mnuPrint.pdf", fs::path(dir) / "debt_comprehensive.pdf", fs::copy_options::overwrite_existing);
}

// What the printed reports say of the level plan (37 months, 1,744.81 of interest) against the current
// payback (47 months, 1,802.86): each chart bar its own value ("#,###" for the interest) under series named
// as on the screen, the heading once, the due-day column headed, each payment-schedule line its year.
TEST_F(DebtAdviserWindow, ReportsLabelBothBarsHeadEveryColumnAndDateEachLine)
{
    linkShippedReports();
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pResults);
    go(w, TadvDebtAdviser::pAnalysis);
    const std::string summary = joined(report(w, "mnuSummaryPage", false));
    EXPECT_EQ(count(summary, "Debt Summary"), 1) << summary;
    for (const char* wanted : {"1,803", "1,745"})
        EXPECT_EQ(count(summary, wanted), 1) << wanted << "\n" << summary;
    // The payoff summaries' headings, then each chart's legend.
    for (const char* wanted : {"Normal", "Accelerated"})
        EXPECT_EQ(count(summary, wanted), 3) << wanted << "\n" << summary;
    // The heading wraps in its column: "Payment" stands above "Day", which follows the rate's heading.
    const std::regex paymentDay(R"(Rate\s+Day\s)");
    const std::string all = joined(report(w, "mnuPrint", true));
    EXPECT_EQ(count(all, "Debt Summary"), 1) << all;
    EXPECT_TRUE(std::regex_search(all, paymentDay)) << all;

    go(w, TadvDebtAdviser::pCurrPayBack);
    choose(w->findChild<QComboBox*>("cbxDebtDes"), 0);  // "A. All Debts"
    const std::string schedule = joined(report(w, "mnuThisScheduleOnly", true));
    EXPECT_TRUE(std::regex_search(schedule, paymentDay)) << schedule;
    const std::string payments = joined(report(w, "mnuPaymentSchedule", true));
    // The store card runs to 12/2028 with nothing that year: its last line is empty but dated.
    for (const char* debt : {"Store", "Visa", "Car"})
        for (const char* year : {"2025", "2026", "2027", "2028"}) {
            const std::regex line(std::string(debt) + R"([^\n]*\s)" + year + R"(\s)");
            EXPECT_TRUE(std::regex_search(payments, line)) << debt << " " << year << "\n" << payments;
        }
}

TEST_F(DebtAdviserWindow, AMissingTemplateIsNamedAndNothingShown)
{
    TadvDebtAdviser* w = open();
    household(w);
    // An empty resource folder for this program alone: the shipped one is shared with the tests running beside it.
    const fs::path empty = folder / "no-resources";
    fs::create_directories(empty);
    platform::files::setResourceFolder(empty);
    go(w, TadvDebtAdviser::pAnalysis);
    action(w, "mnuSummaryPage")->trigger();
    platform::files::setResourceFolder({});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages[0].indexOf("debt_analysis_chart.FR3"), -1) << messages[0].toStdString();
}

TEST_F(DebtAdviserWindow, TheMainWindowOpensTwoAtMost)
{
    AppInfo->SetBool("Tips", false);
    RegisterCalculators();
    auto* main = new TfrmTlyraMain;
    const int entry = CalculatorByClass("TadvDebtAdviser");
    auto* first = dynamic_cast<TadvDebtAdviser*>(main->OpenCalculator(entry));
    ASSERT_NE(first, nullptr);
    auto* second = dynamic_cast<TadvDebtAdviser*>(main->OpenCalculator(entry));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), "Debt Reduction Adviser");
    EXPECT_EQ(main->OpenCalculator(entry), nullptr);
    EXPECT_EQ(messages.back(), "Maximum number of this calculator displayed.");
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DebtAdviserWindow, UserOverridePrioritiesSurviveTheNextCommit)
{
    TadvDebtAdviser* w = open();
    household(w);
    StringGrid* g = grid(w, "sgDebts");
    WhenModal<TfrmDebtsSettings>([](TfrmDebtsSettings& d) {
        d.findChild<QComboBox*>("cbxPriorityPayOffMthd")->setCurrentIndex(8);  // "User Override"
        d.findChild<QPushButton*>("btnClose")->click();
    });
    action(w, "mnuSettings")->trigger();
    EXPECT_EQ(w->Buffer().PriorityPayOffMthd, kUserOverridePriority);
    EXPECT_EQ(g->cell(1, 0), "Store");  // choosing User Override re-sorts nothing
    // The car first, the store last, typed in the priority column.
    auto typeIn = [&](int row, const char* text) {
        QApplication::setActiveWindow(w);
        g->setFocus();
        g->setCurrentCell(row, 5);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, *c);
        g->commitEdit();
    };
    for (const auto& [row, priority] : {std::pair{1, "3"}, std::pair{2, "2"}, std::pair{3, "1"}}) typeIn(row, priority);
    EXPECT_EQ(w->Buffer().GetDebt(1)->Priority, 3);
    enter(w, {"Boat", 3000, 9, 100});
    EXPECT_EQ(g->cell(1, 0), "Car");
    EXPECT_EQ(g->cell(2, 0), "Visa");
    EXPECT_EQ(g->cell(3, 0), "Store");
    EXPECT_EQ(g->cell(4, 0), "Boat");
    messages.clear();
    typeIn(1, "x1");
    EXPECT_FALSE(messages.isEmpty());
}

TEST_F(DebtAdviserWindow, OptionsAreKeptWhenLeftOrClosedFrom)
{
    TadvDebtAdviser* w = open();
    go(w, TadvDebtAdviser::pOptions);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnPrint")->isEnabled());
    w->findChild<QRadioButton*>("rbDefaults")->click();
    // The plan has only the publisher's defaults: Local and Global never become choices.
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbPublisher")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbLocal")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbGlobal")->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnNext")->isEnabled());  // the bar is locked here
    action(w, "mnuNext")->trigger();
    EXPECT_EQ(pages(w)->currentIndex(), TadvDebtAdviser::pDebts);  // wrapped round
    EXPECT_TRUE(AppInfo->ReadBool("KDebtAdviser", "DefaultDefaults", false));
    go(w, TadvDebtAdviser::pOptions);
    w->findChild<QRadioButton*>("rbLastCalc")->click();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(AppInfo->ReadBool("KDebtAdviser", "DefaultLastenteredcalculation", false));
}

TEST_F(DebtAdviserWindow, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    QPointer<TadvDebtAdviser> w = open();
    household(w);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    w->close();
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages.last(), "Do you want to save changes?");
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(folder / "Last.dr"));  // the autosave runs all the same
}

TEST_F(DebtAdviserWindow, YesAtTheCloseQuestionWithAFailingSaveKeepsTheWindowAndItsPlan)
{
    QPointer<TadvDebtAdviser> w = open();
    household(w);
    // A folder that cannot be written to: a file stands where the folder should be.
    const fs::path locked = folder / "locked";
    std::ofstream(locked) << "not a folder";
    dialogAnswer = QString::fromStdString((locked / "plan.dr").string());
    platform::ui::setAskAnswer(QMessageBox::Yes);
    messages.clear();
    w->close();
    QApplication::processEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Buffer().DebtCount(), 3);
    EXPECT_TRUE(w->Modified());
    EXPECT_EQ(w->windowTitle(), "Debt Reduction Adviser");
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], "Do you want to save changes?");
    EXPECT_NE(messages[1].indexOf("plan.dr"), -1) << messages[1].toStdString();
    EXPECT_FALSE(fs::exists(folder / "Last.dr"));  // nothing closed, so nothing was autosaved
    platform::ui::setAskAnswer(QMessageBox::No);
}

TEST_F(DebtAdviserWindow, GarbageSettingsAndHugePlansStartCleanly)
{
    AppInfo->WriteString("KDebtAdviser", "DefaultLastenteredcalculation", "maybe");
    AppInfo->WriteString("KDebtAdviser1", "Left", "garbage");
    AppInfo->WriteString("KDebtAdviser1", "Width", "99999999999999999999");
    TadvDebtAdviser* w = open();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Five hundred debts through the model, then the pages that show them.
    for (int i = 0; i < 500; ++i) {
        w->Buffer().Data.Description = "Debt " + std::to_string(i);
        w->Buffer().Data.Balance = 1000 + i;
        w->Buffer().Data.InterestRate = 10;
        w->Buffer().Data.CurrentPmt = 100;
        w->Buffer().AddDebt();
    }
    dialogAnswer = QString::fromStdString(file("many.dr").string());
    action(w, "mniSaveAs")->trigger();
    action(w, "mnuLoad")->trigger();
    EXPECT_EQ(grid(w, "sgDebts")->rowCount(), 501);
    go(w, TadvDebtAdviser::pCurrPayBack);
    go(w, TadvDebtAdviser::pResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Typed nonsense in the goal and a 20-digit due day.
    go(w, TadvDebtAdviser::pDebts);
    enter(w, {"Wide", 500, 10, 50, 0, 0, false, 99999999999999999999.0});
    EXPECT_EQ(w->Buffer().GetDebt(w->Buffer().DebtCount())->PmtDueDay, 1);
}

TEST_F(DebtAdviserWindow, CopyPutsTheScheduleShownOnTheClipboard)
{
    TadvDebtAdviser* w = open();
    household(w);
    go(w, TadvDebtAdviser::pCurrPayBack);
    choose(w->findChild<QComboBox*>("cbxDebtDes"), 1);
    click(w, "btnCopy");
    const std::string copied = platform::ui::Clipboard::text();
    EXPECT_NE(copied.find("\r\n"), std::string::npos);
    EXPECT_NE(copied.find("3.56"), std::string::npos) << copied;  // the store's last payment
    click(w, "btnPrint");
    EXPECT_FALSE(action(w, "mnuSummaryPage")->isVisible());
    EXPECT_TRUE(action(w, "mnuThisScheduleOnly")->isVisible());
}

TEST_F(DebtAdviserWindow, ResetToDefaultSizeIsReachable)
{
    TadvDebtAdviser* w = open();
    w->resize(900, 700);
    action(w, "mnuResettodefaultsize")->trigger();
    EXPECT_EQ(w->size(), QSize(671, 511));
    go(w, TadvDebtAdviser::pOptions);
    shot(w, "debt_adviser_options.png");
}

}  // namespace
