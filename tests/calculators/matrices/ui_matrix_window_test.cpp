// The matrix windows driven as a user would: grids filled and emptied, the compounding warning, the check box
// that recalculates, the documents and the autosave, the rate sheet printed to PDF and read back. Figures
// are the spreadsheet's PMT and FV at r = rate / 1200.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "calculators/matrices/matrix_window.h"
#include "core/common_types.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/country_profile.h"
#include "tests/support/pdf_text.h"

namespace fs = std::filesystem;
using platform::ui::StringGrid;

namespace {

class MatrixWindowTest : public CalculatorWindowTest {
protected:
    MatrixWindowTest() : CalculatorWindowTest("tallyra-matrix-") {}
    void SetUp() override
    {
        linkShippedReports();
        CalculatorWindowTest::SetUp();
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        CalculatorWindowTest::TearDown();
    }
    static StringGrid* grid(QWidget* w, const char* name) { return w->findChild<StringGrid*>(name); }
    static QTabWidget* tabs(QWidget* w) { return w->findChild<QTabWidget*>(); }
    static QString shown(StringGrid* g, int r, int c)
    {
        // The model holds the body rows; the title row is its header.
        return g->model()->data(g->model()->index(r - 1, c), Qt::DisplayRole).toString();
    }
    static bool blank(StringGrid* g)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->colCount(); ++c)
                if (!g->cell(r, c).isEmpty()) return false;
        return true;
    }
    // The payment page of the loan window: 10,000 at 6 % stepping 1 %, 12 periods stepping 12.
    static void loanPayments(QWidget* w, float rate = 6)
    {
        type(w, "oedPV", 10000);
        type(w, "oedRate", rate);
        type(w, "oedStepRate", 1);
        type(w, "oedNumPmts", 12);
        type(w, "oedStepNumPmts", 12);
    }
    static void loanAmounts(QWidget* w)
    {
        type(w, "oedPmtAmt", 500);
        type(w, "oedRate_A", 6);
        type(w, "oedStepRate_A", 1);
        type(w, "oedNumPmts_A", 12);
        type(w, "oedStepNumPmts_A", 12);
    }
    void answerFiles(const fs::path& path)
    {
        TDocumentCommands::setDialogAnswer([path](bool, const QString&) { return QString::fromStdString(path.string()); });
    }
};

}  // namespace

TEST_F(MatrixWindowTest, CalcFillsThePageGridWithHeadingsAndCurrencyCells)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, true);
    EXPECT_EQ(w->windowTitle(), "Loan Matrix Calculator");  // started from the last calculation
    EXPECT_EQ(tabs(w)->tabText(0), "Periodic Payment");
    EXPECT_EQ(tabs(w)->tabText(1), "Amount of Loan");
    loanPayments(w, 6.1f);
    click(w, "btnCalc");
    StringGrid* g = grid(w, "sgMatrix2");
    EXPECT_EQ(g->rowCount(), 31);
    EXPECT_EQ(g->colCount(), 7);
    EXPECT_EQ(g->cell(0, 1), "6.1000%");
    EXPECT_EQ(g->cell(0, 6), "11.1000%");
    EXPECT_EQ(g->cell(1, 0), "12");
    EXPECT_EQ(g->cell(30, 0), "360");
    EXPECT_EQ(g->cell(1, 1), "861.12");   // PMT(6.1/1200, 12, -10000)
    EXPECT_EQ(shown(g, 1, 1), "$861.12");
    EXPECT_EQ(g->cell(30, 6), "95.99");   // PMT(11.1/1200, 360, -10000)
    EXPECT_FLOAT_EQ(static_cast<float>(value(w, "oedRate")), 6.1f);
    EXPECT_EQ(value(w, "oedStepRate"), 1);
    EXPECT_EQ(value(w, "oedNumPmts"), 12);
    EXPECT_EQ(value(w, "oedStepNumPmts"), 12);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    shot(w, "loan-matrix-payments.png");
    w->resize(1100, 760);
    QApplication::processEvents();
    shot(w, "loan-matrix-resized.png");

    // The amount page: PV(r, 12, -500) at 6 %; a bigger sum shows its thousands separator.
    tabs(w)->setCurrentIndex(1);
    loanAmounts(w);
    click(w, "btnCalc");
    EXPECT_EQ(shown(grid(w, "sgMatrix"), 1, 1), "$5,809.47");
    EXPECT_EQ(grid(w, "sgMatrix")->cell(30, 1), "83395.81");

    // An edit empties its own page's grid only, headings included.
    type(w, "oedRate_A", 7);
    EXPECT_TRUE(blank(grid(w, "sgMatrix")));
    EXPECT_EQ(g->cell(1, 1), "861.12");
    EXPECT_EQ(w->Buffer().RowCount(TMatrixPage::Amount), 0);

    // Reset empties both and shows the first tab under the numbered title.
    click(w, "btnReset");
    EXPECT_TRUE(blank(g));
    EXPECT_TRUE(blank(grid(w, "sgMatrix")));
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    EXPECT_EQ(w->windowTitle(), "Loan Matrix Calculator 1");
}

// Under a decimal-comma country the cells read back as the window wrote them and show the currency sign where
// the country puts it, as the page's amount field does: not 100 times the figure, not the sign in front.
TEST_F(MatrixWindowTest, TheGridShowsItsFiguresInTheCountrysWritingBesideTheFields)
{
    CountryProfile country(kDecimalCommaLocale);
    if (!country.available()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    auto* w = openWindow<TcalcLoanMatrix>(1, true);
    loanPayments(w, 6.1f);
    click(w, "btnCalc");
    StringGrid* g = grid(w, "sgMatrix2");
    EXPECT_EQ(shown(g, 1, 1), "861,12 €");  // PMT(6.1/1200, 12, -10000)
    EXPECT_EQ(shown(g, 30, 6), "95,99 €");  // PMT(11.1/1200, 360, -10000)
    tabs(w)->setCurrentIndex(1);
    loanAmounts(w);
    click(w, "btnCalc");
    EXPECT_EQ(shown(grid(w, "sgMatrix"), 1, 1), "5.809,47 €");  // PV(0.5 %, 12, -500)
    EXPECT_EQ(shown(grid(w, "sgMatrix"), 30, 1), "83.395,81 €");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Undo brings back the inputs of the last calculation, but not the table an input change emptied; the other
// page's table stays as it was.
TEST_F(MatrixWindowTest, UndoBringsBackTheInputsButNotAnEmptiedTable)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, true);
    tabs(w)->setCurrentIndex(1);
    loanAmounts(w);
    click(w, "btnCalc");
    ASSERT_FALSE(blank(grid(w, "sgMatrix")));
    tabs(w)->setCurrentIndex(0);
    loanPayments(w);
    click(w, "btnCalc");
    StringGrid* g = grid(w, "sgMatrix2");
    EXPECT_EQ(g->cell(1, 1), "860.66");  // PMT(6/1200, 12, -10000)
    type(w, "oedRate", 7);
    type(w, "oedPV", 20000);
    ASSERT_TRUE(blank(g));
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedPV"), 10000);
    EXPECT_EQ(value(w, "oedRate"), 6);
    EXPECT_TRUE(blank(g));
    EXPECT_EQ(w->Buffer().RowCount(TMatrixPage::Payment), 0);
    EXPECT_GT(w->Buffer().RowCount(TMatrixPage::Amount), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    click(w, "btnCalc");  // the inputs put back give their table again at the next Calc
    EXPECT_EQ(g->cell(1, 1), "860.66");
}

TEST_F(MatrixWindowTest, RefusedInputsSayWhyAndCalculateNothing)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, false);
    type(w, "oedPV", 10000);
    type(w, "oedRate", 6);
    click(w, "btnCalc");  // the publisher's periods: 0
    EXPECT_EQ(messages, QStringList{"No Zero Values allowed."});
    EXPECT_TRUE(blank(grid(w, "sgMatrix2")));
    messages.clear();
    type(w, "oedNumPmts", 40000);
    click(w, "btnCalc");
    EXPECT_EQ(messages, QStringList{"Value is not within required range"});
    EXPECT_EQ(w->Buffer().RowCount(TMatrixPage::Payment), 0);
    messages.clear();
    AppInfo->SetInt("AmortMthdText", 4);  // no interest
    delete w;
    auto* again = openWindow<TcalcLoanMatrix>(2, false);
    loanPayments(again);
    click(again, "btnCalc");
    EXPECT_EQ(messages, QStringList{"No interest loans must have the annual interest rate set to 0.0"});
}

TEST_F(MatrixWindowTest, HostileInputsGiveAMessageAndKeepTheWindow)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, true);
    loanPayments(w);
    click(w, "btnCalc");
    // A long paste into an edit, a dropped folder, a file that is not there.
    platform::ui::Clipboard::setText(std::string(10000, '9'));
    TcoNumEdit* pv = edit(w, "oedPV");
    pv->setFocus();
    QTest::keyClick(pv, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(std::isfinite(static_cast<double>(pv->NumericValue())));
    w->Documents().State().SetModified(false);
    messages.clear();
    w->Documents().OpenNamedFile(QString::fromStdString(folder.string()));
    w->Documents().OpenNamedFile(QString::fromStdString((folder / "missing.lmx").string()));
    EXPECT_EQ(messages, QStringList({"Invalid file or file not found.", "Invalid file or file not found."}));
    EXPECT_EQ(w->windowTitle(), "Loan Matrix Calculator");
    // The fewest and the most periods the record holds.
    for (long double periods : {-32768.0L, 32767.0L}) {
        messages.clear();
        type(w, "oedPV", 10000);
        type(w, "oedNumPmts", periods);
        click(w, "btnCalc");
        if (w->Buffer().RowCount(TMatrixPage::Payment) == 0)
            EXPECT_EQ(messages.size(), 1);
        else
            EXPECT_EQ(grid(w, "sgMatrix2")->cell(1, 0), QString::number(static_cast<int>(periods)));
    }
}

TEST_F(MatrixWindowTest, CompoundingWarningFollowsEachPagesOwnChoices)
{
    struct Case {
        const char *pyr, *cmp;
        int payment, compounding;
        bool warns;
    } cases[] = {
        {"cbxPYR", "cbxCmpPYR", 5, 2, true},       // Monthly payments, Weekly compounding
        {"cbxPYR", "cbxCmpPYR", 1, 2, false},      // Weekly and Weekly
        {"cbxPYR", "cbxCmpPYR", 5, 1, false},      // Daily compounding
        {"cbxPYR", "cbxCmpPYR", 5, 4, false},      // Twice Monthly compounding
        {"cbxPYR_A", "cbxCmpPYR_A", 5, 2, true},   // the second tab: its own choices
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pyr << " " << c.payment << " " << c.compounding);
        messages.clear();
        auto* w = openWindow<TcalcLoanMatrix>(1, false);
        const bool second = std::string(c.pyr) == "cbxPYR_A";
        if (second) {
            tabs(w)->setCurrentIndex(1);
            loanAmounts(w);
        } else {
            loanPayments(w);
        }
        w->findChild<QComboBox*>(c.pyr)->setCurrentIndex(c.payment);
        w->findChild<QComboBox*>(c.cmp)->setCurrentIndex(c.compounding);
        click(w, "btnCalc");
        const bool warned = !messages.isEmpty() && messages.front().startsWith("With this calculator");
        EXPECT_EQ(warned, c.warns) << messages.join("|").toStdString();
        EXPECT_EQ(w->Buffer().RowCount(second ? TMatrixPage::Amount : TMatrixPage::Payment), 30);
        delete w;
    }
    auto* annuity = openWindow<TcalcAnnuityMatrix>(1, false);
    type(annuity, "oedDptAmt", 500);
    type(annuity, "oedRateAnnuity", 6);
    type(annuity, "oedNumPmtsAnnuity", 12);
    annuity->findChild<QComboBox*>("cbxCmpPYRAnnuity")->setCurrentIndex(2);
    messages.clear();
    click(annuity, "btnCalc");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.front().contains("withdrawal. If this is material"));
}

TEST_F(MatrixWindowTest, FutureValueCheckBoxRecalculatesAndOptionsDisableCalc)
{
    auto* w = openWindow<TcalcFVMatrix>(1, true);
    EXPECT_EQ(tabs(w)->tabText(0), "Future Value");
    EXPECT_EQ(tabs(w)->tabText(1), "Deposit Amount");
    type(w, "oedDptAmt", 100);
    type(w, "oedRateFV", 6);
    type(w, "oedNumPmtsFV", 12);
    type(w, "oedStepNumPmtsFV", 12);
    click(w, "btnCalc");
    EXPECT_EQ(grid(w, "sgMatrix")->cell(1, 1), "1233.56");  // FV(0.005, 12, -100)
    w->findChild<QCheckBox*>("chkAssumeSingleDeposit")->click();
    EXPECT_EQ(grid(w, "sgMatrix")->cell(1, 1), "106.17");   // 100 x 1.005^12
    EXPECT_EQ(grid(w, "sgMatrix")->cell(30, 1), "602.26");  // 100 x 1.005^360
    shot(w, "fv-matrix.png");

    tabs(w)->setCurrentIndex(2);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
    shot(w, "fv-matrix-options.png");
    w->mnuPrintClick();  // inert here: a preview would wait for a close that never comes
    tabs(w)->setCurrentIndex(0);
    EXPECT_TRUE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
}

// The Future Value page's deposits fall at the end of each period (the Deposit Amount page's at the start):
// 8,154.48 a month at 4 % reaches FV(4%/12, 12, -8154.48) = 99,667.83, and the help page says so.
TEST_F(MatrixWindowTest, FutureValueDepositsFallAtTheEndOfEachPeriodAsTheHelpSays)
{
    auto* w = openWindow<TcalcFVMatrix>(1, false);
    type(w, "oedDptAmt", 8154.48);
    type(w, "oedRateFV", 4);
    type(w, "oedNumPmtsFV", 12);
    type(w, "oedStepNumPmtsFV", 12);
    click(w, "btnCalc");
    EXPECT_EQ(grid(w, "sgMatrix")->cell(1, 1), "99667.83");
    std::ifstream page(fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "help" / "fv_matrix.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    for (const char* said : {"at the end of its period", "8,154.48", "99,667.83"})
        EXPECT_NE(html.find(said), std::string::npos) << said;
}

TEST_F(MatrixWindowTest, SecondWindowStartsFromTheFirstsPaymentPage)
{
    auto* first = openWindow<TcalcLoanMatrix>(1, false);
    loanPayments(first);
    click(first, "btnCalc");
    tabs(first)->setCurrentIndex(1);
    loanAmounts(first);
    auto* second = openWindow<TcalcLoanMatrix>(2, false);
    EXPECT_EQ(value(second, "oedPV"), 10000);
    EXPECT_EQ(value(second, "oedNumPmts"), 12);
    EXPECT_EQ(value(second, "oedPmtAmt"), 0);
    EXPECT_TRUE(blank(grid(second, "sgMatrix2")));
}

TEST_F(MatrixWindowTest, DocumentsOpenWithBothTablesAndRefuseOtherKinds)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, false);
    loanPayments(w);
    tabs(w)->setCurrentIndex(1);
    loanAmounts(w);
    const fs::path home = folder / "Data" / "Home.lmx";
    answerFiles(home);
    w->findChild<QAction*>("mniSaveAs")->trigger();
    EXPECT_EQ(w->windowTitle(), "Loan Matrix Calculator  - [Home.lmx]");
    ASSERT_TRUE(fs::exists(home));

    auto* other = openWindow<TcalcLoanMatrix>(2, false);
    answerFiles(home);
    click(other, "btnOpen");
    EXPECT_EQ(other->windowTitle(), "Loan Matrix Calculator  - [Home.lmx]");
    EXPECT_EQ(grid(other, "sgMatrix2")->cell(1, 1), "860.66");   // PMT(0.005, 12, -10000)
    EXPECT_EQ(grid(other, "sgMatrix")->cell(30, 1), "83395.81");  // PV(0.005, 360, -500)
    EXPECT_EQ(grid(other, "sgMatrix")->cell(0, 1), "6.0000%");

    // A future value document: the message, and the window as it was.
    auto* fv = openWindow<TcalcFVMatrix>(1, false);
    type(fv, "oedDptAmt", 100);
    const fs::path fvm = folder / "Data" / "goal.fvm";
    answerFiles(fvm);
    fv->findChild<QAction*>("mniSaveAs")->trigger();
    messages.clear();
    answerFiles(fvm);
    click(other, "btnOpen");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Data file was created with an unsupported version."));
    EXPECT_TRUE(messages.front().contains("goal.fvm"));
    EXPECT_EQ(other->windowTitle(), "Loan Matrix Calculator  - [Home.lmx]");
    EXPECT_EQ(value(other, "oedPV"), 10000);
    EXPECT_EQ(grid(other, "sgMatrix2")->cell(1, 1), "860.66");

    // A failed save says so and keeps the window's document.
    messages.clear();
    answerFiles(folder / "no-such-folder" / "x.lmx");
    other->findChild<QAction*>("mniSaveAs")->trigger();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(other->windowTitle(), "Loan Matrix Calculator  - [Home.lmx]");

    // Save writes what the inputs show now, also when changed after the document was opened.
    type(other, "oedPV", 30000);
    answerFiles(home);  // the open dialog shown above left the document without a name
    click(other, "btnSave");
    TbufLoanMatrix saved;
    ASSERT_TRUE(saved.LoadFromFile(home.string()));
    EXPECT_EQ(saved.TransferRec().PaymentPage.Amount, 30000);
}

// What stored settings and files know each matrix window by: its object name and settings section (which hold
// its options, bounds and recent files), its documents' extension and the file dialogs' type name.
TEST_F(MatrixWindowTest, EachWindowKeepsItsSectionExtensionAndDialogTexts)
{
    struct Case {
        TMatrixWindow* window;
        const char* section, *ext, *typeName;
    } cases[] = {
        {openWindow<TcalcLoanMatrix>(1, false), "LoanMatrix", "lmx", "Loan Matrix"},
        {openWindow<TcalcFVMatrix>(1, false), "FutureValueMatrix", "fvm", "Future Value Matrix"},
        {openWindow<TcalcAnnuityMatrix>(1, false), "AnnuityMatrix", "amx", "Annuity Matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(c.window->objectName(), c.section);
        EXPECT_EQ(c.window->Declaration().section, c.section);
        EXPECT_EQ(c.window->Buffer().Section(), c.section);
        const TDocumentKind& kind = c.window->Documents().State().Kind();
        EXPECT_EQ(kind.ext, c.ext);
        EXPECT_EQ(kind.section, c.section);
        EXPECT_EQ(kind.description, c.typeName);
        EXPECT_EQ(c.window->Documents().State().SaveFilter(),
                  std::string("Tallyra! ") + c.typeName + " (*." + c.ext + ");;All Files (*.*)");
    }
}

TEST_F(MatrixWindowTest, RecentFilesKeepFourAndTheAutosaveOpensTheNextWindow)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, false);
    loanPayments(w);
    for (int i = 1; i <= 5; ++i) {
        answerFiles(folder / "Data" / ("doc" + std::to_string(i) + ".lmx"));
        w->findChild<QAction*>("mniSaveAs")->trigger();
    }
    const auto& recent = w->Documents().State().Recent();
    EXPECT_EQ(fs::path(recent[0]).filename(), "doc5.lmx");
    EXPECT_EQ(fs::path(recent[3]).filename(), "doc2.lmx");
    EXPECT_TRUE(w->findChild<QAction*>("mniFile4")->isVisible());

    // Closing with "Last entered calculation" writes Last.lmx, which the next window opens.
    click(w, "btnCalc");
    type(w, "oedNumPmts", 24);  // typed after the calculation, saved all the same
    platform::ui::setAskAnswer(QMessageBox::No);
    ASSERT_TRUE(w->close());
    ASSERT_TRUE(fs::exists(folder / "Last.lmx"));
    auto* next = openWindow<TcalcLoanMatrix>(1, false);
    EXPECT_EQ(next->windowTitle(), "Loan Matrix Calculator");
    EXPECT_EQ(value(next, "oedNumPmts"), 24);
    EXPECT_EQ(grid(next, "sgMatrix2")->cell(1, 0), "24");
    QString offered;
    TDocumentCommands::setDialogAnswer([&offered](bool, const QString& proposed) {
        offered = proposed;
        return QString();
    });
    click(next, "btnSave");
    // Untitled, it is offered under the kind's name: under the autosave's, the next close would write over it.
    EXPECT_EQ(offered, "Loan Matrix.lmx");
}

TEST_F(MatrixWindowTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    auto* w = openWindow<TcalcAnnuityMatrix>(1, false);
    type(w, "oedDptAmt", 500);
    messages.clear();
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages, QStringList{"Do you want to save changes?"});
    // Periods out of range stop the close that would write the autosave.
    platform::ui::setAskAnswer(QMessageBox::No);
    type(w, "oedNumPmtsAnnuity", 40000);
    messages.clear();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(messages.contains("Value is not within required range"));
}

// The table of the loan sheet holds payments for a given loan and loans for a given payment: the caption
// that names the given amount stands beside it on both pages, never over the table.
TEST_F(MatrixWindowTest, TheLoanSheetHeadsItsTableWithWhatItHolds)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, false);
    // The payment page tabulates payments for the loan given; the amount page loans for the payment given.
    const struct {
        int page;
        const char* given;
        const char* heading;
    } pagesOfTheSheet[] = {{0, "$10,000.00", "Periodic Payment"}, {1, "$500.00", "Amount of Loan"}};
    for (const auto& c : pagesOfTheSheet) {
        SCOPED_TRACE(c.heading);
        tabs(w)->setCurrentIndex(c.page);
        if (c.page == 0)
            loanPayments(w);
        else
            loanAmounts(w);
        click(w, "btnCalc");
        const fs::path pdf = folder / "given.pdf";
        fs::remove(pdf);
        platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
        WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& p) {
            p.btnPrintClick();
            p.reject();
        });
        click(w, "btnPrint");
        platform::report::setPdfPrinter({});
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        const std::vector<pdf_text::Page> pages = pdf_text::Read(pdf.string());
        ASSERT_EQ(pages.size(), 1u);
        const std::vector<std::string>& lines = pages[0].lines;
        std::string heading;  // the last line with text before the rate headings
        bool given = false, headed = false;
        for (const std::string& line : lines) {
            given = given || line.find(c.given) != std::string::npos;
            if (line.find("# Periods") != std::string::npos) {
                headed = true;
                break;
            }
            if (line.find_first_not_of(' ') != std::string::npos) heading = line;
        }
        EXPECT_TRUE(given) << pages[0].text();
        ASSERT_TRUE(headed) << pages[0].text();
        heading.erase(heading.find_last_not_of(' ') + 1);
        EXPECT_EQ(heading.substr(heading.find_first_not_of(' ')), c.heading) << pages[0].text();
    }
}

TEST_F(MatrixWindowTest, CopyAndPrintTheShownPage)
{
    auto* w = openWindow<TcalcLoanMatrix>(1, false);
    loanPayments(w);
    click(w, "btnCalc");
    click(w, "btnCopy");
    const std::string copied = platform::ui::Clipboard::text();
    // Headed by the caption the start left.
    EXPECT_EQ(copied.rfind("Loan Matrix Calculator\r\n\r\nAmount of Loan?:", 0), 0u);
    EXPECT_NE(copied.find(" 12       $860.66"), std::string::npos);

    const fs::path pdf = folder / "sheet.pdf";
    platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
    WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& p) {
        p.btnPrintClick();
        if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
            platform::report::exportImages(p.pane()->report(), QString::fromUtf8(dir) + "/loan-rate-sheet.png");
        p.reject();
    });
    click(w, "btnPrint");
    platform::report::setPdfPrinter({});
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(dir) / "loan-rate-sheet.pdf", fs::copy_options::overwrite_existing);
    const std::vector<pdf_text::Page> pages = pdf_text::Read(pdf.string());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].width, pages[0].height);  // landscape
    const std::string text = pages[0].text();
    for (const char* s : {"Loan Matrix Calculator", "6.0000%", "11.0000%", "$860.66", "$59.96", "# Periods", "360"})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    // Inside the printable area: 10 mm is 28.35 points.
    for (const pdf_text::Glyph& g : pages[0].glyphs) {
        EXPECT_GE(g.x, 28.0);
        EXPECT_LE(g.x, pages[0].width - 28.0);
    }
}
