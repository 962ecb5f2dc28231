// The lease versus buy window driven as a user would: steps, the Y/N fields, Calc on the way to the
// narrative, the cash-flow grid, and how further windows start.
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "calculators/advisers_property/lease_buy_calc.h"
#include "calculators/advisers_property/ls_buy_charts_form.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/page_printer.h"
#include "tests/support/pdf_text.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/string_grid.h"
#include "tests/calculators/window_fixture.h"

namespace {

using lease_buy_calc::TadvLeaseBuy;

// Drives the lease versus buy window through its own widgets and checks what the pages, clipboard,
// documents, charts and printouts then hold. Most tests open a window, fill in the same van with
// enterVan and run calc, which presses Next on the last input page. Results are then read from the
// widgets or from the window's Buffer. Questions are answered with No throughout, and TearDown
// deletes the windows before it resets that answer.
class LeaseBuyWindow : public DocumentWindowTest {
protected:
    LeaseBuyWindow() : DocumentWindowTest("tallyra-lease-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        platform::ui::setAskAnswer(QMessageBox::No);  // unsaved changes are not saved
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    TadvLeaseBuy* open(int instance = 1) { return openWindow<TadvLeaseBuy>(instance, true); }
    static QLineEdit* line(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    // The van: 30,000 at 6 % over 60 months, or 500 a month over 60 months, resale values entered.
    static void enterVan(TadvLeaseBuy* w)
    {
        line(w, "oedAsset")->setText("Van");
        type(w, "oedPrice", 30000);
        type(w, "oedPurchaseRate", 6);
        type(w, "oedPurchaseNumPmts", 60);
        w->findChild<QCheckBox*>("OverrideEndPurchase")->setChecked(true);
        type(w, "oedPurchaseEndValue", 10000);
        type(w, "oedLeasePmt", 500);
        type(w, "oedLeaseNumPmts", 60);
        w->findChild<QCheckBox*>("OverrideEndLease")->setChecked(true);
        type(w, "oedLeaseEndValue", 10000);
        type(w, "oedLeaseEndOptionPrice", 12000);
    }
    // The page is chosen first because btnNext acts by page: on pgBusiness it reads "&Calc" and
    // calculates, ending on the narrative, while on the narrative it only moves on to the cash
    // flows.
    static void calc(TadvLeaseBuy* w)
    {
        w->ShowPage(TadvLeaseBuy::pgBusiness);
        click(w, "btnNext");
    }
};

TEST_F(LeaseBuyWindow, NextFromTheLastStepCalculatesAndTabsOnlyShow)
{
    QPointer<TadvLeaseBuy> w = open();
    EXPECT_EQ(w->size(), QSize(671, 511));
    enterVan(w);
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    // Setting the index directly goes round btnNext, so the narrative must stay empty and the
    // buffer uncalculated.
    tabs->setCurrentIndex(TadvLeaseBuy::pgNarrative);  // a tab click
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("FNarrative")->toPlainText().isEmpty());
    EXPECT_FALSE(w->Buffer().Calculated());
    w->ShowPage(TadvLeaseBuy::pgBusiness);
    EXPECT_EQ(w->findChild<QPushButton*>("btnNext")->text(), "&Calc");
    click(w, "btnNext");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(w->CurrentPage(), TadvLeaseBuy::pgNarrative);
    EXPECT_EQ(w->findChild<QPushButton*>("btnNext")->text(), "&More");
    EXPECT_FALSE(w->findChild<QPlainTextEdit*>("FNarrative")->toPlainText().isEmpty());
    auto* grid = w->findChild<platform::ui::StringGrid*>("sgCashFlows");
    EXPECT_EQ(grid->cell(0, 1), "Origination");
    EXPECT_EQ(grid->cell(16, 0), "Loan Payments:");
    // Cells are addressed row first, then column; column 1 is the origination and column 2 the
    // first year. 30,000 at 0.5 % a month over 60 months costs 579.98 a month, and twelve of those
    // make 6,960.
    EXPECT_EQ(grid->cell(16, 2), "($6,960)");
    // Column 6 is the fifth year. Five years of payments come to 34,799, and taking off the resale
    // value of 10,000 leaves 24,799 paid out.
    EXPECT_EQ(grid->cell(25, 6), "($24,799)");
    click(w, "btnNext");
    EXPECT_EQ(w->CurrentPage(), TadvLeaseBuy::pgCashFlows);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnNext")->isEnabled());
    shot(w, "lease_buy_cash_flows.png");
}

TEST_F(LeaseBuyWindow, YesNoFieldsTakeOnlyYAndN)
{
    QPointer<TadvLeaseBuy> w = open();
    QLineEdit* e = line(w, "oedTaxFinanced");
    w->ShowPage(TadvLeaseBuy::pgPurchase);
    e->clear();
    e->setFocus();
    QTest::keyClicks(e, "7");
    EXPECT_EQ(e->text(), "");
    QTest::keyClicks(e, "y");
    EXPECT_EQ(e->text(), "Y");
    e->selectAll();
    // None of these letters is Y or N, so the selected Y must survive: a refused key may not
    // delete the selection either.
    QTest::keyClicks(e, "hello");
    EXPECT_EQ(e->text(), "Y");
    e->clear();
    enterVan(w);
    calc(w);
    EXPECT_FALSE(w->Buffer().Inputs.TaxFinancedText);  // empty is No
    e->setText("Y");
    // The buffer's inputs are compared after a fresh calc, as the text set in the field is not
    // itself the buffer's value.
    calc(w);
    EXPECT_TRUE(w->Buffer().Inputs.TaxFinancedText);
}

TEST_F(LeaseBuyWindow, CopyAfterAChangeCalculatesFirst)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    // The new option price makes old and new results distinguishable: 500 a month over 60 months
    // is 30,000, plus 8,000 for the option, less the 10,000 resale value, gives the 28,000 looked
    // for below. At 12,000 the same sum would be 32,000.
    type(w, "oedLeaseEndOptionPrice", 8000);
    click(w, "btnCopy");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const std::string text = platform::ui::Clipboard::text();
    EXPECT_NE(text.find("($28,000)"), std::string::npos);
    // A price of zero makes the calculation fail, so Copy must report it once and leave the
    // earlier text on the clipboard.
    type(w, "oedPrice", 0);
    click(w, "btnCopy");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Purchase price can't be zero.");
    EXPECT_EQ(platform::ui::Clipboard::text(), text);
}

TEST_F(LeaseBuyWindow, FurtherWindowsStartFromTheLastCalculationThenFromTheirOptions)
{
    QPointer<TadvLeaseBuy> first = open(1);
    enterVan(first);
    calc(first);
    // The first window is still open here, so the second has to get the van without the first
    // having been closed.
    QPointer<TadvLeaseBuy> second = open(2);
    EXPECT_EQ(second->size(), QSize(671, 511));
    EXPECT_EQ(line(second, "oedAsset")->text(), "Van");
    EXPECT_EQ(value(second, "oedPrice"), 30000);
    // Deleted rather than closed, so the first window is the only one closed before the third
    // opens.
    delete second.data();
    ASSERT_TRUE(first->close());
    QApplication::processEvents();
    // Closed under "Last entered calculation": the next window reads what the first one left.
    QPointer<TadvLeaseBuy> third = open(1);
    EXPECT_EQ(value(third, "oedPrice"), 30000);
    // Values filled in at the start must not count as a change by the user.
    EXPECT_FALSE(third->Documents().State().Modified());
}

TEST_F(LeaseBuyWindow, DocumentsSaveOpenAndRefuseOtherFiles)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    // The start-up document is saved under a name of the user's.
    dialogAnswer = QString::fromStdString((folder / "Data" / "van.lb").string());
    w->findChild<QAction*>("mnuSave")->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder / "Data" / "van.lb"));
    EXPECT_TRUE(w->windowTitle().contains("van.lb"));
    EXPECT_FALSE(w->Documents().State().Modified());
    // A price that differs from the saved 30,000 separates the two outcomes: the refused file
    // leaves 25,000 standing, and reopening van.lb brings 30,000 back.
    type(w, "oedPrice", 25000);
    const std::string notes = (folder / "Data" / "notes.txt").string();
    std::ofstream(notes) << "not a lease document";
    w->OpenDocument(QString::fromStdString(notes));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.back().contains("Version Mismatch")) << messages.back().toStdString();
    EXPECT_EQ(value(w, "oedPrice"), 25000);  // the inputs stay
    w->OpenDocument(dialogAnswer);
    EXPECT_EQ(value(w, "oedPrice"), 30000);
    EXPECT_TRUE(w->Buffer().Calculated());
}

TEST_F(LeaseBuyWindow, PrintOnInputPagesPrintsNothing)
{
    QPointer<TadvLeaseBuy> w = open();
    for (auto page : {TadvLeaseBuy::pgGeneral, TadvLeaseBuy::pgLease, TadvLeaseBuy::pgOptions}) {
        w->ShowPage(page);
        EXPECT_EQ(w->PrintoutOfPage(), TadvLeaseBuy::Printout::None);
    }
    w->ShowPage(TadvLeaseBuy::pgOptions);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnPrint")->isEnabled());
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    EXPECT_EQ(w->PrintoutOfPage(), TadvLeaseBuy::Printout::CashFlows);
}

TEST_F(LeaseBuyWindow, ChartsShowTheLastCalculation)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    type(w, "oedPrice", 0);  // typed after the calculation: the charts keep to what was calculated
    // Starts at -1, so the test fails if the dialog never appears and the handler never runs.
    int points = -1;
    // The handler is set up before the click because the dialog is modal: the click does not
    // return until something closes it.
    WhenModal<TfrmLeaseBuyCharts>([&](TfrmLeaseBuyCharts& d) {
        points = d.ChartAt(0).pointCount(0);
        shot(&d, "lease_buy_charts.png");
        d.findChild<QPushButton*>("btnClose")->click();
    });
    click(w, "btnCharts");
    EXPECT_EQ(points, 12);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(LeaseBuyWindow, ZeroLeasePaymentStillOpensTheCharts)
{
    TfrmLeaseBuyCharts d;
    TadvLeaseBuyTransferRec r;
    // A default record with no window behind it stands for a calculation without yearly figures;
    // Plot must accept it and leave both series empty on the three tabs.
    d.Plot(r, -9000, -8000, 2000);
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(d.ChartAt(tab).pointCount(0) + d.ChartAt(tab).pointCount(1), 0);
    WhenModal<TfrmLeaseBuyCharts>([](TfrmLeaseBuyCharts& dialog) { dialog.accept(); });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
}

TEST_F(LeaseBuyWindow, PrintOnTheCashFlowsShowsTheirPages)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    // The print dialog is turned down, yet LastPrintout must still hold the pages that were
    // prepared.
    WhenModal<QDialog>([](QDialog& d) { d.reject(); });
    click(w, "btnPrint");
    EXPECT_EQ(w->LastPrintout().pageCount, 2);
    // Read back from the PDF: the loan payments under the five years, on the two pages.
    const QString pdf = QString::fromStdString((folder / "flows.pdf").string());
    ASSERT_TRUE(platform::print::renderToPdf(w->LastPrintout(), pdf));
    const auto pages = pdf_text::Read(pdf.toStdString());
    ASSERT_EQ(pages.size(), 2u);
    // Counts every place where the text occurs, searching on from one character after the last
    // hit.
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // The two pages are added together, so the check does not depend on which years fall on which
    // page.
    EXPECT_EQ(count(pages[0].text(), "($6,960)") + count(pages[1].text(), "($6,960)"), 9);  // rows 16 and 22
    w->ShowPage(TadvLeaseBuy::pgNarrative);
    WhenModal<QDialog>([](QDialog& d) { d.reject(); });
    click(w, "btnPrint");
    // The same path is used again, which is fine because the cash-flow pages were already read
    // into memory.
    ASSERT_TRUE(platform::print::renderToPdf(w->LastPrintout(), pdf));
    // The pages are joined before searching, so the expected texts may stand on whichever page
    // they like.
    std::string narrative;
    for (const auto& page : pdf_text::Read(pdf.toStdString())) narrative += page.text();
    EXPECT_NE(narrative.find("Price of asset?:"), std::string::npos);
    EXPECT_NE(narrative.find("$30,000.00"), std::string::npos);
    for (const auto& page : pdf_text::Read(pdf.toStdString()))
        for (const std::string& l : page.lines) EXPECT_LE(l.size(), 100u) << l;
    shot(w, "lease_buy_window.png");
    w->ShowPage(TadvLeaseBuy::pgBusiness);
    shot(w, "lease_buy_business.png");
    w->ShowPage(TadvLeaseBuy::pgOptions);
    shot(w, "lease_buy_options.png");
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    shot(w, "lease_buy_cash_flows_aligned.png");
    // Resized before the page is shown, and events are processed so that the layout has settled
    // when the picture is taken.
    w->resize(900, 650);
    w->ShowPage(TadvLeaseBuy::pgPurchase);
    QApplication::processEvents();
    shot(w, "lease_buy_purchase_resized.png");
}

}  // namespace
