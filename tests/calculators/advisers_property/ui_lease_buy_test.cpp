// The lease versus buy window driven as a user would: steps, the Y/N fields, Calc on the way to the
// narrative, the cash-flow grid, and how further windows start.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "calculators/advisers_property/lease_buy_calc.h"
#include "calculators/advisers_property/ls_buy_charts_form.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/report_view.h"
#include "tests/support/command_output.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/string_grid.h"
#include "tests/calculators/advisers_property/tab_walk.h"
#include "tests/calculators/window_fixture.h"

namespace {

using lease_buy_calc::TadvLeaseBuy;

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
    EXPECT_EQ(grid->cell(16, 2), "($6,960)");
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
    QTest::keyClicks(e, "hello");
    EXPECT_EQ(e->text(), "Y");
    // Emptied, the field shows the No it holds: when it is left, and when the window takes it unleft.
    e->clear();
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->text(), "N");
    e->clear();
    enterVan(w);
    calc(w);
    EXPECT_FALSE(w->Buffer().Inputs.TaxFinancedText);  // empty is No
    EXPECT_EQ(e->text(), "N");
    e->setText("Y");
    calc(w);
    EXPECT_TRUE(w->Buffer().Inputs.TaxFinancedText);
}

// The van used for business, typed as a person does, against a cent-by-cent loan schedule (python3
// decimal: 579.98 a month, interest by year 1,655.72 / 1,328.57 / 981.25 / 612.51 / 221.04, payoff 0.29)
// and, with depreciation, IRS Publication 946 Table A-1 (5-year, 200 % DB, half year: 20, 32, 19.2,
// 11.52, 11.52 %) on the business share. Tax savings are business use x tax rate x the deductions.
// The third case ends inside year 4: a 40-month loan (829.37, interest 1,572.03 / 1,055.13 / 506.37 /
// 41.06) against a 48-month lease, so year 4 holds 4 payments and half of that year's depreciation.
TEST_F(LeaseBuyWindow, BusinessUseSharesTheTaxSavingsOfBothSides)
{
    struct Case {
        const char *use, *depreciate, *loanPayments, *leasePayments;
        double financeSavings, financeCost, leaseSavings, leaseCost, lastFinanceYear;
    };
    for (const Case& c : {Case{"50", "N", "60", "60", 719.86, -24079.23, 4500.00, -25500.00, 3073.11},
                          Case{"80", "Y", "60", "60", 6580.01, -18219.08, 7200.00, -22800.00, 3756.55},
                          Case{"80", "Y", "40", "48", 5194.80, -17979.79, 4800.00, -15200.00, 7024.36}}) {
        SCOPED_TRACE(std::string(c.use) + "% over " + c.loanPayments);
        QPointer<TadvLeaseBuy> w = open();
        enterVan(w);
        w->ShowPage(TadvLeaseBuy::pgPurchase);
        typeKeys(w, "oedPurchaseNumPmts", c.loanPayments);
        w->ShowPage(TadvLeaseBuy::pgLease);
        typeKeys(w, "oedLeaseNumPmts", c.leasePayments);
        w->ShowPage(TadvLeaseBuy::pgGeneral);
        typeKeys(w, "oedBusinessUsePercent", c.use);
        typeKeys(w, "oedTaxRate", "30");
        w->ShowPage(TadvLeaseBuy::pgBusiness);
        typeKeys(w, "oedDepreciate", c.depreciate);
        typeKeys(w, "oedLife", "5");
        click(w, "btnNext");
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        const auto& a = w->Buffer().Analysis();
        double financeSavings = 0, leaseSavings = 0;
        for (double v : a.FinanceTaxSavings) financeSavings += v;
        for (double v : a.LeaseTaxSavings) leaseSavings += v;
        EXPECT_NEAR(financeSavings, c.financeSavings, 0.005);
        EXPECT_NEAR(leaseSavings, c.leaseSavings, 0.005);
        EXPECT_NEAR(static_cast<double>(w->Buffer().PurchaseCost()), c.financeCost, 0.005);
        EXPECT_NEAR(static_cast<double>(w->Buffer().LeaseCost()), c.leaseCost, 0.005);
        EXPECT_NEAR(a.FinanceCashFlow[w->Buffer().EndColumn()], c.lastFinanceYear, 0.005);
        std::string narrative;
        for (const std::string& l : w->Buffer().Narrative()) narrative += l;
        EXPECT_NE(narrative.find(std::string("The asset will be used for business ") + c.use + "% of the time."),
                  std::string::npos);
        EXPECT_NE(narrative.find(c.depreciate[0] == 'Y' ? "Depreciation will be taken on the buy side."
                                                        : "No depreciation will be taken."),
                  std::string::npos);
        shot(w, (std::string("lease_buy_business_use_") + c.use + "_" + c.loanPayments + ".png").c_str());
        w->close();
        deleteCalculatorWindows();
        messages.clear();  // the question the close asked
    }
}

// A click into a field showing N puts the next letter over it; keys that would empty it change nothing.
TEST_F(LeaseBuyWindow, YesNoFieldIsOvertypedAfterAClick)
{
    QPointer<TadvLeaseBuy> w = open();
    w->ShowPage(TadvLeaseBuy::pgPurchase);
    QApplication::setActiveWindow(w);
    QLineEdit* e = line(w, "oedTaxFinanced");
    e->setText("N");
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(e, "y");
    EXPECT_EQ(e->text(), "Y");
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_7, Qt::Key_Space}) {
        QTest::keyClick(e, key);
        EXPECT_EQ(e->text(), "Y") << key;
    }
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "Y");
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClicks(e, "n");
    EXPECT_EQ(e->text(), "N");
}

TEST_F(LeaseBuyWindow, CopyAfterAChangeCalculatesFirst)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    type(w, "oedLeaseEndOptionPrice", 8000);
    click(w, "btnCopy");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const std::string text = platform::ui::Clipboard::text();
    EXPECT_NE(text.find("($28,000)"), std::string::npos);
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
    QPointer<TadvLeaseBuy> second = open(2);
    EXPECT_EQ(second->size(), QSize(671, 511));
    EXPECT_EQ(line(second, "oedAsset")->text(), "Van");
    EXPECT_EQ(value(second, "oedPrice"), 30000);
    delete second.data();
    ASSERT_TRUE(first->close());
    QApplication::processEvents();
    // Closed under "Last entered calculation": the next window reads what the first one left.
    QPointer<TadvLeaseBuy> third = open(1);
    EXPECT_EQ(value(third, "oedPrice"), 30000);
    EXPECT_FALSE(third->Documents().State().Modified());
}

// Local defaults stored on the Options page are there at the next opening, and a window started under
// them takes them.
TEST_F(LeaseBuyWindow, LocalDefaultsAreKeptForTheNextWindow)
{
    QPointer<TadvLeaseBuy> w = open();
    w->ShowPage(TadvLeaseBuy::pgOptions);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    type(w, "oedDefaultPurchaseRate", 5.5);
    w->findChild<QComboBox*>("oedDefaultDepreciationMthd")->setCurrentIndex(2);
    w->findChild<QComboBox*>("cbxDefaultLeasePmtPYR")->setCurrentIndex(10);
    w->ShowPage(TadvLeaseBuy::pgGeneral);
    ASSERT_TRUE(w->close());
    QApplication::processEvents();

    QPointer<TadvLeaseBuy> next = open();
    EXPECT_NEAR(value(next, "oedDefaultPurchaseRate"), 5.5, 1e-6);
    EXPECT_EQ(next->findChild<QComboBox*>("oedDefaultDepreciationMthd")->currentIndex(), 2);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxDefaultLeasePmtPYR")->currentIndex(), 10);
    EXPECT_NEAR(value(next, "oedPurchaseRate"), 5.5, 1e-6);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxLeasePmtPYR")->currentIndex(), 10);
}

// The clipboard names the adviser, not the window that copied; a new document is proposed under its asset.
TEST_F(LeaseBuyWindow, ASecondWindowCopiesUnderTheAdvisersNameAndProposesTheAsset)
{
    open(1);
    QPointer<TadvLeaseBuy> w = open(2);
    EXPECT_EQ(w->windowTitle(), "Lease v. Buy Adviser");  // started from the last calculation
    enterVan(w);
    calc(w);
    click(w, "btnCopy");
    const std::string text = platform::ui::Clipboard::text();
    EXPECT_NE(text.find("Lease v. Buy Adviser"), std::string::npos);
    EXPECT_EQ(text.find("Adviser 2"), std::string::npos);
    QString proposed;
    TDocumentCommands::setDialogAnswer([&](bool, const QString& name) {
        proposed = name;
        return QString();
    });
    w->Documents().SaveAs();
    EXPECT_EQ(proposed, "Van.lb");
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

// Every input at the largest value its field takes (999,999,999.99 in an amount field) is what the document
// written from it opens with.
TEST_F(LeaseBuyWindow, InputsAtTheEdgesOfTheirFieldsReadBackAsTyped)
{
    QPointer<TadvLeaseBuy> w = open();
    std::vector<std::pair<std::string, long double>> typed;
    for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>()) {
        if (e->ReadOnly || !e->isEnabled() || e->objectName().isEmpty())
            continue;
        const long double step = std::pow(10.0L, -e->EditFormat().Decimals());
        const long double largest = std::pow(10.0L, e->EditFormat().Digits()) - step;
        e->SetNumericValue(largest);
        typed.emplace_back(e->objectName().toStdString(), e->NumericValue());
    }
    ASSERT_FALSE(typed.empty());
    dialogAnswer = QString::fromStdString((folder / "Data" / "edges.lb").string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder / "Data" / "edges.lb"));
    QPointer<TadvLeaseBuy> again = open(2);
    again->OpenDocument(dialogAnswer);
    for (const auto& [name, v] : typed)
        EXPECT_NEAR(static_cast<double>(value(again, name.c_str())), static_cast<double>(v), 1e-6 * std::fabs(static_cast<double>(v)))
            << name;
}

// The start document "Last.lb" is the autosave: Save on it asks for a name (a cancelled dialog writes
// nothing and keeps the changes marked), then writes the chosen file; the autosave stays as it was.
TEST_F(LeaseBuyWindow, SaveOnTheStartDocumentAsksForAName)
{
    QPointer<TadvLeaseBuy> first = open();
    enterVan(first);
    calc(first);
    ASSERT_TRUE(first->close());
    QApplication::processEvents();
    messages.clear();  // the question at close, answered No
    const std::filesystem::path last = folder / "Last.lb";
    ASSERT_TRUE(std::filesystem::exists(last));
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string autosaved = bytes(last);

    QPointer<TadvLeaseBuy> w = open();
    EXPECT_EQ(value(w, "oedPrice"), 30000);  // opened from Last.lb
    EXPECT_FALSE(w->windowTitle().contains("Last.lb", Qt::CaseInsensitive)) << w->windowTitle().toStdString();
    type(w, "oedPrice", 25000);
    w->Documents().MarkModified();
    QStringList proposed;
    QString answer;
    TDocumentCommands::setDialogAnswer([&](bool save, const QString& name) {
        if (save) proposed << name;
        return answer;
    });
    w->findChild<QAction*>("mnuSave")->trigger();  // cancelled
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0], "Van.lb");  // named from the asset, as an untitled document
    EXPECT_TRUE(w->Documents().State().Modified());
    EXPECT_EQ(bytes(last), autosaved);

    answer = QString::fromStdString((folder / "Data" / "fleet.lb").string());
    w->findChild<QAction*>("mnuSave")->trigger();
    EXPECT_EQ(proposed.size(), 2);
    ASSERT_TRUE(std::filesystem::exists(folder / "Data" / "fleet.lb"));
    EXPECT_TRUE(w->windowTitle().contains("fleet.lb")) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->Documents().State().Modified());
    EXPECT_EQ(bytes(last), autosaved);
    // The document has a name now: Save writes it without asking.
    type(w, "oedPrice", 26000);
    w->findChild<QAction*>("mnuSave")->trigger();
    EXPECT_EQ(proposed.size(), 2);
    TbufLeaseBuy saved;
    saved.LoadFromFile((folder / "Data" / "fleet.lb").string());
    EXPECT_EQ(saved.Inputs.PriceText, 26000);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A save that cannot be written says so; the document keeps its caption and stays marked changed.
TEST_F(LeaseBuyWindow, AFailedSaveSaysSoAndKeepsTheChanges)
{
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    w->Documents().MarkModified();
    const QString caption = w->windowTitle();
    dialogAnswer = QString::fromStdString((folder / "missing" / "van.lb").string());
    w->findChild<QAction*>("mnuSave")->trigger();
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder / "missing" / "van.lb"));
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(w->Documents().State().Modified());
    EXPECT_EQ(value(w, "oedPrice"), 30000);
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
    int points = -1;
    WhenModal<TfrmLeaseBuyCharts>([&](TfrmLeaseBuyCharts& d) {
        points = d.ChartAt(0).pointCount(0);
        shot(&d, "lease_buy_charts.png");
        d.findChild<QPushButton*>("btnClose")->click();
    });
    click(w, "btnCharts");
    EXPECT_EQ(points, 12);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// Each chart's title lines break where the dialog is too narrow for them, so every word shows; the dialog
// has its status bar.
TEST_F(LeaseBuyWindow, ChartTitlesReadWholeAndTheDialogHasItsStatusBar)
{
    TfrmLeaseBuyCharts d;
    TadvLeaseBuyTransferRec r;
    r.PriceText = 10000;
    r.PurchaseRateText = 6;
    r.LeasePmtText = 300;
    d.Plot(r, -9000, -8000, 2000);
    d.show();
    EXPECT_NE(d.findChild<QStatusBar*>("StatusBar1"), nullptr);
    const char* subtitles[3] = {"Negotiate for an asset price (bottom axis) so that financing equals leasing.",
                                "Negotiate for an interest rate (bottom axis) so that financing equals leasing.",
                                "Negotiate for a periodic lease payment amount (bottom axis) so that leasing equals "
                                "financing."};
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        auto* view = d.ChartAt(tab).findChild<QChartView*>();
        ASSERT_NE(view, nullptr);
        d.findChild<QTabWidget*>()->setCurrentIndex(tab);
        QApplication::processEvents();
        QString title = view->chart()->title();
        title.remove(QStringLiteral("<center>")).remove(QStringLiteral("</center>"));
        const QStringList lines = title.split(QStringLiteral("<br>"));
        const QFontMetricsF metrics(view->chart()->titleFont());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), view->width() - 12) << line.toStdString();
        EXPECT_EQ(lines.mid(1).join(' ').toStdString(), subtitles[tab]);
    }
    shot(&d, "lease_buy_charts_titles.png");
}

TEST_F(LeaseBuyWindow, ZeroLeasePaymentStillOpensTheCharts)
{
    TfrmLeaseBuyCharts d;
    TadvLeaseBuyTransferRec r;
    d.Plot(r, -9000, -8000, 2000);
    for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(d.ChartAt(tab).pointCount(0) + d.ChartAt(tab).pointCount(1), 0);
    WhenModal<TfrmLeaseBuyCharts>([](TfrmLeaseBuyCharts& dialog) { dialog.accept(); });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
}

// The text of every page of a PDF, as pdftotext reads it (layout kept); empty without the tool.
std::vector<std::string> PdfPages(const std::string& pdf, std::size_t pages)
{
    std::vector<std::string> out;
    for (std::size_t p = 1; p <= pages; ++p) out.push_back(PdfToText(pdf, static_cast<int>(p)));
    return out;
}

// Keeps a copy of a printed PDF to look at, when TALLYRA_SCREENSHOTS names a folder.
void KeepPdf(const std::string& pdf, const char* name)
{
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        std::filesystem::copy_file(pdf, std::filesystem::path(dir) / name, std::filesystem::copy_options::overwrite_existing);
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(LeaseBuyWindow, PrintShowsTheTemplateReportsWithTheirExports)
{
    linkShippedReports();
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    QStringList buttons;
    WhenModal<platform::report::ReportPreview>([&](platform::report::ReportPreview& d) {
        for (const char* name : {"btnPrint", "btnExport"})
            if (d.findChild<QPushButton*>(name)) buttons << name;
        d.reject();
    });
    click(w, "btnPrint");
    EXPECT_EQ(buttons, QStringList({"btnPrint", "btnExport"}));
    ASSERT_EQ(w->LastPrintout().pageCount(), 2u);

    // Read back from the PDF the preview exports: the loan payments under years 1-5 (rows 16 and 22 of
    // years 1-4; the sale changes year 5's total), each row's label, the page numbers.
    const std::string pdf = (folder / "flows.pdf").string();
    platform::report::exportByExtension(w->LastPrintout(), QString::fromStdString(pdf));
    KeepPdf(pdf, "lease_buy_cash_flows.pdf");
    const auto pages = PdfPages(pdf, 2);
    if (pages[0].empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    EXPECT_EQ(Count(pages[0], "($6,960)") + Count(pages[1], "($6,960)"), 9);
    for (const std::string& page : pages)
        for (const char* label : {"ADJUSTMENTS TO TAXABLE INCOME", "Loan Payments:", "Estimated Lease Cost:",
                                  "() indicates outflow"})
            EXPECT_EQ(Count(page, label), label == std::string("ADJUSTMENTS TO TAXABLE INCOME") ? 2 : 1) << label;
    EXPECT_EQ(Count(pages[0], "Origination"), 1);
    EXPECT_EQ(Count(pages[1], "Origination"), 0);
    EXPECT_NE(pages[0].find("Page: 1"), std::string::npos);
    EXPECT_NE(pages[1].find("Page: 2"), std::string::npos);
    EXPECT_NE(pages[1].find("($24,799)"), std::string::npos);  // row 25: 10,000 - 60 x 579.98
    EXPECT_NE(pages[1].find("($30,000)"), std::string::npos);  // row 59
    // Printed twice: the same pages.
    EXPECT_EQ(w->PrepareReport(TadvLeaseBuy::Printout::CashFlows), w->LastPrintout());

    w->ShowPage(TadvLeaseBuy::pgNarrative);
    WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& d) { d.reject(); });
    click(w, "btnPrint");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const std::size_t narrativePages = w->LastPrintout().pageCount();
    ASSERT_GE(narrativePages, 1u);
    platform::report::exportByExtension(w->LastPrintout(), QString::fromStdString(pdf));
    KeepPdf(pdf, "lease_buy_narrative.pdf");
    // pdftotext keeps no double or trailing blanks: compare with blanks squeezed.
    auto squeezed = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (!(c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n'))) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    };
    std::string narrative;
    for (const std::string& page : PdfPages(pdf, narrativePages)) narrative += squeezed(page);
    for (const auto& input : w->Buffer().ReportInputs()) {
        EXPECT_NE(narrative.find(input.Label), std::string::npos) << input.Label;
        std::string value = input.Value;
        value.erase(0, value.find_first_not_of(' '));
        EXPECT_NE(narrative.find(value), std::string::npos) << input.Label << ": " << value;
    }
    // Each wrapped line printed as one line of at most 85 characters.
    for (const std::string& line : w->Buffer().WrappedNarrative()) {
        EXPECT_LE(line.size(), 85u);
        if (!line.empty()) {
            EXPECT_NE(narrative.find(squeezed(line)), std::string::npos) << line;
        }
    }
    shot(w, "lease_buy_window.png");
    w->ShowPage(TadvLeaseBuy::pgBusiness);
    shot(w, "lease_buy_business.png");
    w->ShowPage(TadvLeaseBuy::pgOptions);
    shot(w, "lease_buy_options.png");
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    shot(w, "lease_buy_cash_flows_aligned.png");
    w->resize(900, 650);
    w->ShowPage(TadvLeaseBuy::pgPurchase);
    QApplication::processEvents();
    shot(w, "lease_buy_purchase_resized.png");
}

// Names typed with accents print whole in both reports (PDFs read back with pdftotext); a name typed past
// its 30 characters keeps its first 30.
TEST_F(LeaseBuyWindow, ReportsReadBackHoldAccentedNamesWhole)
{
    linkShippedReports();
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    const std::pair<const char*, QString> names[] = {{"oedAsset", "Véhicule électrique de société à louer"},
                                                     {"oedBuyerLessee", "Société Générale Équipement"}};
    for (const auto& [name, text] : names) {
        QLineEdit* edit = line(w, name);
        edit->clear();
        edit->setFocus();
        // Key by key, as a keyboard with these letters sends them (QTest knows only ASCII keys).
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    calc(w);
    const std::string pdf = (folder / "names.pdf").string();
    std::string all;
    for (const TadvLeaseBuy::Page page : {TadvLeaseBuy::pgNarrative, TadvLeaseBuy::pgCashFlows}) {
        w->ShowPage(page);
        WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& d) { d.reject(); });
        click(w, "btnPrint");
        ASSERT_GE(w->LastPrintout().pageCount(), 1u) << messages.join('\n').toStdString();
        platform::report::exportByExtension(w->LastPrintout(), QString::fromStdString(pdf));
        all += PdfToText(pdf);
    }
    if (all.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    EXPECT_NE(all.find("Véhicule électrique de société"), std::string::npos) << all;
    EXPECT_NE(all.find("Société Générale Équipement"), std::string::npos) << all;
    EXPECT_EQ(all.find("société à"), std::string::npos);
    EXPECT_EQ(all.find("\xEF\xBF\xBD"), std::string::npos);  // no replacement character
}

// Print after an input change calculates first; an input the analysis refuses shows its message and
// prints nothing.
TEST_F(LeaseBuyWindow, PrintAfterAChangeCalculatesFirst)
{
    linkShippedReports();
    QPointer<TadvLeaseBuy> w = open();
    enterVan(w);
    calc(w);
    type(w, "oedLeaseEndOptionPrice", 8000);
    w->ShowPage(TadvLeaseBuy::pgCashFlows);
    WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& d) { d.reject(); });
    click(w, "btnPrint");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const auto shown = w->LastPrintout();
    std::string all;
    for (const auto& page : shown.pages)
        for (const auto& item : page.items) all += item.text + "\n";
    EXPECT_NE(all.find("($28,000)"), std::string::npos);  // row 59 with the option taken
    type(w, "oedPrice", 0);
    click(w, "btnPrint");  // no preview opens: a preview would be answered as "another dialog"
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Purchase price can't be zero.");
    EXPECT_EQ(w->LastPrintout(), shown);
}

// Its Close button's hint says "Close [Esc]": the key closes the window; and every opening is counted.
TEST_F(LeaseBuyWindow, EscClosesAndEveryOpeningIsCounted)
{
    QPointer<TadvLeaseBuy> w = open();
    open(2);
    EXPECT_EQ(AppInfo->ReadInteger("LeaseVsBuy", "RunTimes", 0), 2);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.data(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
}

// Tab goes down each step's fields as they stand on the page (a resale value's tick before its edit), then
// on to the buttons.
TEST_F(LeaseBuyWindow, TabGoesDownEachStepThenToTheButtons)
{
    QPointer<TadvLeaseBuy> w = open();
    w->show();
    w->findChild<QCheckBox*>("OverrideEndPurchase")->setChecked(true);
    const std::pair<TadvLeaseBuy::Page, QStringList> steps[] = {
        {TadvLeaseBuy::pgGeneral,
         {"oedAsset", "oedBuyerLessee", "oedDiscountRate", "oedBusinessUsePercent", "oedTaxRate", "oedTaxRateSale",
          "oedTaxRateProperty", "oedPropTaxOnPurchase", "oedPropTaxOnLease", "btnNext"}},
        {TadvLeaseBuy::pgPurchase,
         {"oedPrice", "oedPurchaseSalesTax", "oedTaxFinanced", "oedPurchaseDeposit", "oedPurchaseRate",
          "oedPurchaseNumPmts", "cbxPurchasePmtPYR", "OverrideEndPurchase", "oedPurchaseEndValue",
          "oedDeductablePercent", "btnPrior"}},
        {TadvLeaseBuy::pgLease,
         {"oedLeasePmt", "oedLeaseNumPmts", "cbxLeasePmtPYR", "oedLeaseSalesTax", "oedLeaseDeposit",
          "oedAcquisitionCosts", "oedLeaseMiscExpense", "oedLeaseEndExpense", "OverrideEndLease",
          "oedLeaseEndOptionPrice", "btnPrior"}},
        {TadvLeaseBuy::pgBusiness,
         {"oedDepreciate", "oedLife", "oedDepreciationMthd", "oedSection179Amt", "oedDeductDepositWhen",
          "oedDeductSalesTaxWhen", "oedListed", "oedLibertyZoneProperty", "oedAuto", "oedElectricAuto", "btnPrior"}},
    };
    for (const auto& [page, order] : steps) {
        w->ShowPage(page);
        EXPECT_EQ(TabWalk(w, w->findChild<QWidget*>(order.front()), static_cast<int>(order.size()) - 1), order);
    }
}

}  // namespace
