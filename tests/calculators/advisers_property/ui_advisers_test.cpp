// The loan comparison and refinance windows driven as a user would: Calc and Next, errors that keep the
// page, Undo, the Options page, the start-up file and settings, second windows, copy and print. Figures
// are the spreadsheet's PMT of the example loans.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>

#include "calculators/advisers_property/adviser_common.h"
#include "calculators/advisers_property/loan_compare_calc.h"
#include "calculators/advisers_property/refinance_calc.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "shell/page_printing.h"
#include "tests/calculators/advisers_property/adviser_examples.h"
#include "tests/calculators/advisers_property/tab_walk.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/pdf_text.h"

namespace fs = std::filesystem;
using RefinanceWindow = refinance_calc::TadvRefinance;

namespace {

// Tests two calculator windows by finding their controls by object name, typing into them and
// clicking the real buttons, then reading back the memo, the page index, the captions and the
// stored settings. The fixture supplies shortcuts for those lookups and two sets of example
// inputs. Messages gather in a list shared with the window fixture, so a test counts them to prove
// that a step did or did not complain. The print sink, the dialog answer and the ask answer are
// global hooks that outlive a test body, so teardown has to clear them.
class AdviserWindows : public CalculatorWindowTest {
protected:
    AdviserWindows() : CalculatorWindowTest("tallyra-advisers-") {}
    void TearDown() override
    {
        // Windows go before the hooks are cleared and before the base class tears down its own
        // state. The hooks must not outlast the test: a print sink captures a local vector by
        // reference, and the dialog answer captures the fixture itself.
        deleteCalculatorWindows();
        setPrintedPageSink(nullptr);
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        CalculatorWindowTest::TearDown();
    }
    static QTabWidget* tabs(QWidget* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    // Tests use an empty memo as the sign that no narrative has been calculated yet.
    static QString memo(QWidget* w) { return w->findChild<QPlainTextEdit*>("Memo1")->toPlainText(); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    static void choose(QWidget* w, const char* name, int index) { w->findChild<QComboBox*>(name)->setCurrentIndex(index); }
    // Loan 1: 100,000, 360 payments at 6 % with 2 points; loan 2: 100,000, 180 at 5.5 %; sold after 5 years.
    static void typeTwoLoans(QWidget* w)
    {
        type(w, "oedPV1", 100000);
        type(w, "oedNumPmts1", 360);
        type(w, "oedRate1", 6);
        type(w, "oedPoints1", 2);
        type(w, "oedPV2", 100000);
        type(w, "oedNumPmts2", 180);
        type(w, "oedRate2", 5.5);
        type(w, "oedSoldAfter", 5);
    }
    // The fields lie on three different pages, yet all are filled without turning to them. Names
    // and combo boxes stay as the window set them, so only the amounts, counts and rates that the
    // calculation refuses at zero need typing.
    static void typeRefinance(QWidget* w)
    {
        type(w, "oedSoldAfter", 5);
        type(w, "oedCurrentloanbalance", 200000);
        type(w, "oedPmtsRemaining", 300);
        type(w, "oedCurrentRate", 7);
        type(w, "oedNewPV", 200000);
        type(w, "oedNumPmts", 360);
        type(w, "oedPossibleRate", 5.5);
    }
};

TEST_F(AdviserWindows, LoanCalcShowsResultsAnErrorStaysOnInputsAndUndoRestores)
{
    auto* w = openWindow<TadvLoanComp>(1, true);
    EXPECT_EQ(w->windowTitle(), "Loan Comparison Adviser 1");
    EXPECT_EQ(button(w, "btnNext")->text(), "&Calc");
    EXPECT_FALSE(button(w, "btnPrior")->isEnabled());
    typeTwoLoans(w);
    shot(w, "loan-comparison-inputs.png");
    click(w, "btnNext");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    // Loan 1 pays 100,000 x 0.005 / (1 - 1.005^-360) = 599.55 a month. Loan 2, at 5.5 % over 180
    // payments, pays 817.08.
    EXPECT_TRUE(memo(w).contains("$599.55")) << memo(w).toStdString();
    EXPECT_TRUE(memo(w).contains("$817.08"));
    EXPECT_FALSE(button(w, "btnNext")->isEnabled());
    shot(w, "loan-comparison-results.png");
    w->resize(900, 640);
    QApplication::processEvents();
    shot(w, "loan-comparison-results-wide.png");
    tabs(w)->setCurrentIndex(2);
    shot(w, "loan-comparison-options.png");
    tabs(w)->setCurrentIndex(0);

    click(w, "btnPrior");
    type(w, "oedPV2", 0);
    click(w, "btnNext");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Loan amount can't be zero.");
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    click(w, "btnUndo");
    // Undo goes back to the inputs of the last successful calculation. The refused zero never
    // became that state, so the 100,000 typed before it returns.
    EXPECT_EQ(value(w, "oedPV2"), 100000);
}

TEST_F(AdviserWindows, ACountTheRecordCannotHoldIsRefusedAndTheInputsKept)
{
    auto* w = openWindow<TadvLoanComp>(1, false);
    typeTwoLoans(w);
    // The count must be refused as a whole: one message, no page change, and the number left in
    // the field as typed, neither cut down nor reset, so that the user can correct it.
    type(w, "oedNumPmts1", 40000);
    click(w, "btnNext");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    EXPECT_EQ(value(w, "oedNumPmts1"), 40000);
    EXPECT_TRUE(memo(w).isEmpty());
}

TEST_F(AdviserWindows, LoanResultsTabDoesNotCalculateAndOptionsDisableSixButtons)
{
    auto* w = openWindow<TadvLoanComp>(1, false);
    typeTwoLoans(w);
    tabs(w)->setCurrentIndex(1);
    // Turning to the results tab by hand only shows the memo. Filling it takes a calculation,
    // which Next, Copy or Print starts.
    EXPECT_TRUE(memo(w).isEmpty());
    tabs(w)->setCurrentIndex(2);
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo", "btnPrior", "btnNext"})
        EXPECT_FALSE(button(w, name)->isEnabled()) << name;
    EXPECT_TRUE(button(w, "btnHelp")->isEnabled());
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    tabs(w)->setCurrentIndex(0);
    // btnPrior is left out of this list because it is disabled on the first page even when the
    // others come back.
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo", "btnNext"})
        EXPECT_TRUE(button(w, name)->isEnabled()) << name;
    // Each fallback value is the opposite of what is expected, so a setting that was never written
    // fails the test instead of passing by default.
    EXPECT_FALSE(AppInfo->ReadBool("LoanComparison", "DefaultLastenteredcalculation", true));
    EXPECT_TRUE(AppInfo->ReadBool("LoanComparison", "DefaultLocal", false));
}

TEST_F(AdviserWindows, LastDocumentAtStartOpensCalculated)
{
    {
        // The inner block writes the file and drops the buffer before the window is opened, since
        // the window looks for the last document as it starts.
        TbufLoanCompare b;
        b.SetTransferRec(adviser_examples::TwoLoans(5));
        b.SaveToFile((folder / "Last.lca").string());
    }
    auto* w = openWindow<TadvLoanComp>(1, false);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(value(w, "oedNumPmts2"), 180);
    // The narrative is ready at start-up without a click on Calc, although the window still opens
    // on the inputs page and its title does not name the file.
    EXPECT_TRUE(memo(w).contains("First, your monthly payment for loan 1 will be $599.55"));
    EXPECT_EQ(w->windowTitle(), "Loan Comparison Adviser 1");
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
}

TEST_F(AdviserWindows, AStoredValueItCannotTakeStartsWithLocalDefaults)
{
    // One stored value is unusable and one stored default is good. The bad one must switch the
    // start-up choice to local defaults without a message, and the good one must then show up as
    // the rate.
    AppInfo->WriteInteger("LoanComparison", "lPYR1Text", 42);
    AppInfo->WriteFloat("LoanComparison", "DefaultlDefaultRateText", 4.5);
    auto* w = openWindow<TadvLoanComp>(1, false);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLocal")->isChecked());
    // An exact comparison works here because 4.5 has an exact binary form.
    EXPECT_EQ(value(w, "oedRate1"), 4.5L);
    EXPECT_EQ(w->findChild<QComboBox*>("cbxPYR1")->currentIndex(), 5);
}

TEST_F(AdviserWindows, SecondWindowsEndInTwoAndKeepTheirOwnInputs)
{
    auto* one = openWindow<TadvLoanComp>(1, false);
    auto* two = openWindow<TadvLoanComp>(2, false);
    EXPECT_TRUE(two->windowTitle().endsWith(" 2"));
    // The window number is part of the settings section, so each window keeps its own position and
    // size.
    EXPECT_EQ(two->BoundsSection(), "LoanComparison2");
    type(one, "oedPV1", 5000);
    EXPECT_EQ(value(two, "oedPV1"), 0);
    auto* refinance = openWindow<RefinanceWindow>(2, false);
    // With "Last entered calculation" the start-up leaves the plain title.
    EXPECT_EQ(refinance->windowTitle(), "Refinance Adviser");
    EXPECT_EQ(refinance->BoundsSection(), "Refinance2");
}

TEST_F(AdviserWindows, CopyAndPrintAfterAChangeCalculateFirst)
{
    auto* w = openWindow<TadvLoanComp>(1, false);
    typeTwoLoans(w);
    // Nothing has been calculated at this point: the copy must do it itself, or the text would
    // lack the payment sentence checked below.
    click(w, "btnCopy");
    const std::string text = platform::ui::Clipboard::text();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the title.
    EXPECT_EQ(text.rfind("Loan Comparison Adviser 1\r\n\r\n", 0), 0u);
    EXPECT_NE(text.find("     First, your monthly payment for loan 1 will be $599.55"), std::string::npos);

    std::vector<platform::print::PageDocument> printed;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { printed.push_back(d); });
    // The earlier results are still there, but printing must calculate the changed inputs first. A
    // zero rate fails that step, so no page may reach the sink.
    type(w, "oedRate1", 0);
    click(w, "btnPrint");
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Rate must be greater than zero.");
    type(w, "oedRate1", 6);
    click(w, "btnPrint");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_DOUBLE_EQ(printed[0].setup.left, 0.3);

    // The page on paper: written as a PDF and read back.
    const fs::path pdf = folder / "loans.pdf";
    ASSERT_TRUE(platform::print::renderToPdf(printed[0], QString::fromStdString(pdf.string())));
    // The copy is made only when the variable is set. Overwriting is allowed because a file left
    // by an earlier run would otherwise make the copy throw.
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(dir) / "loan-comparison-printout.pdf", fs::copy_options::overwrite_existing);
    const auto pages = pdf_text::Read(pdf.string());
    ASSERT_EQ(pages.size(), 1u);
    std::string all;
    for (const auto& line : pages[0].lines) all += line + "\n";
    EXPECT_NE(all.find("Loan Comparison Adviser 1"), std::string::npos) << all;
    EXPECT_NE(all.find("$599.55"), std::string::npos) << all;
}

TEST_F(AdviserWindows, AFailedSaveSaysSoAndClosingAsksAndKeepsTheInputsAsShown)
{
    // The window is destroyed by closing it, and a QPointer turns null at that moment, which lets
    // the test check for it afterwards.
    QPointer<TadvLoanComp> w = openWindow<TadvLoanComp>(1, true);
    type(w, "oedPV1", 123456);
    // The path leads through a folder that the test does not create, so the write fails.
    TDocumentCommands::setDialogAnswer(
        [this](bool, const QString&) { return QString::fromStdString((folder / "missing" / "a.lca").string()); });
    EXPECT_FALSE(w->Documents().SaveAs());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The document could not be saved.")) << messages[0].toStdString();
    EXPECT_TRUE(w->Documents().State().Modified());

    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    // The question is recorded in the same list as the save error, so two entries mean one of
    // each. Answering No skips the document, yet the settings and the last file still take the
    // inputs.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "Do you want to save changes?");
    EXPECT_DOUBLE_EQ(AppInfo->ReadFloat("LoanComparison", "lPV1Text", 0), 123456);
    EXPECT_TRUE(fs::exists(folder / "Last.lca"));
}

TEST_F(AdviserWindows, RefinanceNextTurnsToCalcAndZerosShowResultsWithTheMessage)
{
    auto* w = openWindow<RefinanceWindow>(1, true);
    EXPECT_EQ(button(w, "btnNext")->text(), "Ne&xt");
    shot(w, "refinance-general.png");
    click(w, "btnNext");
    shot(w, "refinance-current.png");
    click(w, "btnNext");
    shot(w, "refinance-possible.png");
    EXPECT_EQ(tabs(w)->currentIndex(), RefinanceWindow::pgPossible);
    EXPECT_EQ(button(w, "btnNext")->text(), "&Calc");
    click(w, "btnNext");
    // With zeros this window moves to the results page and leaves the memo empty, whereas the loan
    // comparison stays on its inputs.
    EXPECT_EQ(tabs(w)->currentIndex(), RefinanceWindow::pgResults);
    EXPECT_TRUE(memo(w).isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "No Zero Values allowed.");
    click(w, "btnPrior");
    EXPECT_EQ(button(w, "btnNext")->text(), "&Calc");
    typeRefinance(w);
    click(w, "btnNext");
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(memo(w).contains("Bottom line? Your total net SAVINGS will be")) << memo(w).toStdString();
    shot(w, "refinance-results.png");
    // The Navigate and Reports items change the page without calculating.
    for (const char* item : {"mnuGeneralInfo", "mnuNarrative", "mnuOptions"})
        w->findChild<QAction*>(item)->trigger();
    EXPECT_EQ(tabs(w)->currentIndex(), RefinanceWindow::pgOptions);
    EXPECT_FALSE(button(w, "btnNext")->isEnabled());
    w->findChild<QAction*>("mnuPossibleFinancing")->trigger();
    EXPECT_TRUE(button(w, "btnNext")->isEnabled());
    EXPECT_EQ(messages.size(), 1);
    // A tab click shows the last narrative without calculating again.
    tabs(w)->setCurrentIndex(RefinanceWindow::pgCurrent);
    // The zero is a probe: a calculation would have to refuse it with a second message, so an
    // unchanged count shows that the tab click ran none.
    type(w, "oedCurrentRate", 0);
    tabs(w)->setCurrentIndex(RefinanceWindow::pgResults);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(memo(w).contains("Bottom line?"));
}

TEST_F(AdviserWindows, FreshRefinanceCopiesItsInputsWithoutANarrative)
{
    auto* w = openWindow<RefinanceWindow>(1, false);
    click(w, "btnCopy");
    EXPECT_TRUE(messages.isEmpty());
    TbufRefinance fresh;
    EXPECT_EQ(platform::ui::Clipboard::text(), fresh.ClipboardText());
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_NE(fresh.ClipboardText().find("Interest & Points are?:"), std::string::npos);
}

// Names typed with accents print whole: the page on paper (a PDF read back with pdftotext) holds every
// letter, a name longer than its 30 characters its first 30.
TEST_F(AdviserWindows, RefinancePrintoutReadBackHoldsAccentedNamesWhole)
{
    auto* w = openWindow<RefinanceWindow>(1, true);
    typeRefinance(w);
    const std::pair<const char*, QString> names[] = {{"oedAsset", "Résidence Les Érables, Sète"},
                                                     {"oedCurrentLender", "Caisse d'Épargne Île-de-France à Paris"},
                                                     {"oedPossibleLender", "Crédit Coopératif"}};
    for (const auto& [name, text] : names) {
        auto* edit = w->findChild<QLineEdit*>(name);
        edit->setFocus();
        // Key by key, as a keyboard with these letters sends them (QTest knows only ASCII keys).
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    std::vector<platform::print::PageDocument> printed;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { printed.push_back(d); });
    click(w, "btnPrint");
    ASSERT_EQ(printed.size(), 1u) << messages.join('\n').toStdString();
    const fs::path pdf = folder / "refinance.pdf";
    ASSERT_TRUE(platform::print::renderToPdf(printed[0], QString::fromStdString(pdf.string())));
    const std::string text = PdfToText(pdf.string());
    // Skipping leaves the test here, after the checks on printing and on writing the PDF have
    // already run.
    if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    for (const char* whole : {"Résidence Les Érables, Sète", "Caisse d'Épargne Île-de-France", "Crédit Coopératif"})
        EXPECT_NE(text.find(whole), std::string::npos) << whole << "\n" << text;
    // The letter after "France" is the 32nd character, so finding it would mean that the limit was
    // not applied.
    EXPECT_EQ(text.find("Île-de-France à"), std::string::npos);
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);  // no replacement character
}

// Tab goes down each loan's column, then to the years; on each refinance page down its fields, then to the
// buttons.
TEST_F(AdviserWindows, TabGoesDownTheFieldsAsTheyStandThenToTheButtons)
{
    auto* loans = openWindow<TadvLoanComp>(1, true);
    const QStringList columns = {"oedPV1", "oedNumPmts1", "oedRate1", "oedPoints1", "cbxPointsPaidMthdSimple1",
                                 "cbxPYR1", "cbxCmpPYR1", "oedPV2", "oedNumPmts2", "oedRate2", "oedPoints2",
                                 "cbxPointsPaidMthdSimple2", "cbxPYR2", "cbxCmpPYR2", "oedSoldAfter", "btnNext"};
    // The walk returns the starting control plus one name for each press, so 16 names need 15
    // presses.
    EXPECT_EQ(TabWalk(loans, loans->findChild<QWidget*>(columns.front()), static_cast<int>(columns.size()) - 1),
              columns);
    auto* w = openWindow<RefinanceWindow>(1, true);
    const QStringList pages[] = {
        {"oedAsset", "cbxDeduct", "cbxPointsAre", "oedSoldAfter", "oedProTaxBracket", "oedDiscountRate",
         "cbxInvestDifference", "btnNext"},
        {"oedCurrentLender", "oedCurrentloanbalance", "oedPmtsRemaining", "oedCurrentRate", "cbxCurrentPYR", "btnPrior"},
        {"oedPossibleLender", "oedNewPV", "oedNumPmts", "oedPossibleRate", "cbxPossiblePYR", "oedPoints", "oedMisc",
         "oedPenalty", "btnPrior"},
    };
    for (int p = 0; p < 3; ++p) {
        // The page has to be showing before the walk, because a control on a hidden page cannot
        // take the focus.
        tabs(w)->setCurrentIndex(p);
        EXPECT_EQ(TabWalk(w, w->findChild<QWidget*>(pages[p].front()), static_cast<int>(pages[p].size()) - 1), pages[p]);
    }
}

}  // namespace
