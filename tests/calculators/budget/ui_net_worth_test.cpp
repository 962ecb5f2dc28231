// The net worth window driven as a user would: pages, prompts, documents, closing and printing.
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "calculators/budget/net_worth_calc.h"
#include "documents/calculator_kind.h"
#include "shell/calculator_registry.h"
#include "shell/tlyra6_main.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "shell/accnt_form.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/number_keys.h"
#include "tests/support/pdf_text.h"
#include "tests/support/shown_hint.h"
#include "tests/support/tab_order.h"

namespace {

// Drives real net worth windows through their widgets and checks what a user would see: captions,
// totals, titles, recorded messages and files in the test's folder. A typical test opens a window,
// fills it with the example statement, presses buttons or changes pages, then reads the labels
// back. Questions and file dialogs don't wait for a person: their answers are set beforehand, so
// each one has to be in place before the click, page change or close that raises the question.
// What those dialogs said collects in `messages`. Reopening tests delete the windows first, so
// that the next one starts from the files and stored options alone.
class NetWorthWindow : public DocumentWindowTest {
protected:
    NetWorthWindow() : DocumentWindowTest("tallyra-ui-networth-") {}
    void TearDown() override
    {
        // The answer is kept outside the fixture object, so a Yes or No set by one test would
        // otherwise still answer questions in the next. The windows then go before the base class
        // does its own teardown.
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        deleteCalculatorWindows();
        DocumentWindowTest::TearDown();
    }
    TcalcNetWorth* open(int instance = 1) { return openWindow<TcalcNetWorth>(instance, true); }
    static QTabWidget* pages(QWidget* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    // The name has to be that of a QLabel in the window, since its text is read straight off the
    // search result.
    static QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }
    // Returns null when the window has no line edit of that exact object name; a test can use that
    // to check that a field exists.
    static QLineEdit* line(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name); }
    // Fills in one known statement. Its assets add up to 524,834.18 and its liabilities to
    // 201,863.27 (4,363.27 short term plus 197,500.00 long term), so the net worth is 322,970.91.
    // Tests throughout expect these totals as literal text, so changing an amount here means
    // changing them too. Nothing is calculated here.
    static void example(QWidget* w)
    {
        type(w, "oedIRA", 45000);
        type(w, "oedEmployerPensions", 60000);
        type(w, "oedCashOnHand", 300);
        type(w, "oedChecking", 2534.18L);
        type(w, "oedSavings", 8000);
        type(w, "oedShortTerm", 5000);
        type(w, "oedUSBonds", 1000);
        type(w, "oedEquitiesBonds", 25000);
        type(w, "oedMutualFunds", 18000);
        type(w, "oedResidence", 320000);
        type(w, "oedFurnishings", 20000);
        type(w, "oedAutos", 18000);
        type(w, "oedOtherPerProp", 2000);
        // Only the first entry spells out std::pair: it fixes the element type of the list, and
        // the plain braces after it convert to that type.
        for (auto [name, v] : {std::pair{"oedCreditCards", 2413.27L}, {"oedOtherCharges", 150.0L},
                               {"oedShortTermLoans", 1000.0L}, {"oedTaxes", 800.0L}, {"oedResMortgages", 185000.0L},
                               {"oedPersonalAssetLoans", 12500.0L}})
            type(w, name, v);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
};

}  // namespace

TEST_F(NetWorthWindow, TwoWindowsPagesAndTheToggle)
{
    TcalcNetWorth* one = open(1);
    TcalcNetWorth* two = open(2);
    // Under "Last entered calculation" the caption is the title alone, with or without an autosave.
    EXPECT_EQ(one->windowTitle(), "Net Worth Calculator");
    EXPECT_EQ(two->windowTitle(), "Net Worth Calculator");
    // The instance number becomes part of the section name, so the second window has a section of
    // its own.
    EXPECT_EQ(two->BoundsSection(), "NetWorth2");
    EXPECT_EQ(one->DesignSize(), QSize(648, 578));
    EXPECT_EQ(one->minimumHeight(), 450);

    auto* toggle = one->findChild<QPushButton*>("btnToggleInputPages");
    // The button names the page it leads to, not the one showing: it reads Liabilities while the
    // assets are up, and Assets after the click below.
    EXPECT_EQ(toggle->text(), "Lia&bilities");
    EXPECT_EQ(label(one, "lIRA"), "&IRAs?:");
    EXPECT_EQ(label(one, "strTotalAssets"), "$0.00");
    example(one);
    // The total stood at $0.00 before this. One calculation fills the totals of both pages, which
    // is why the liabilities and net worth can be read below without another click.
    click(one, "btnCalc");
    EXPECT_EQ(label(one, "strTotalAssets"), "$524,834.18");
    toggle->click();
    EXPECT_EQ(pages(one)->currentWidget()->objectName(), "pgLiabilities");
    EXPECT_EQ(toggle->text(), "&Assets");
    EXPECT_EQ(label(one, "strTotalLiabilities"), "$201,863.27");
    EXPECT_EQ(label(one, "strNetWorth"), "$322,970.91");
    // Pictures of every page, at the design size and made smaller, when asked for.
    for (QSize size : {one->DesignSize(), QSize(560, 450)}) {
        one->resize(size);
        for (int p = 0; p < pages(one)->count(); ++p) {
            pages(one)->setCurrentIndex(p);
            // Lets the resize and the page change be laid out and painted before the picture is
            // taken.
            QApplication::processEvents();
            // Width and page index keep the names apart: the first picture is net-worth-648-0.png,
            // and the smaller set starts at net-worth-560-0.png.
            shot(one, QStringLiteral("net-worth-%1-%2.png").arg(size.width()).arg(p).toUtf8().constData());
        }
    }
    // The picture loop ends on the last page, so the liabilities are brought up again before the
    // toggle is tried in the other direction.
    pages(one)->setCurrentIndex(TcalcNetWorth::pgLiabilities);
    toggle->click();
    EXPECT_EQ(pages(one)->currentWidget()->objectName(), "pgAssets");

    // Prompts and Options pages: no Calc, no toggle; Save and Open only off the Options page.
    pages(one)->setCurrentIndex(TcalcNetWorth::pgAssetPrompts);
    EXPECT_FALSE(one->findChild<QPushButton*>("btnCalc")->isEnabled());
    EXPECT_TRUE(one->findChild<QPushButton*>("btnSave")->isEnabled());
    EXPECT_EQ(toggle->text(), "&Assets");  // the input page left
    pages(one)->setCurrentIndex(TcalcNetWorth::pgOptions);
    EXPECT_FALSE(one->findChild<QPushButton*>("btnSave")->isEnabled());
    EXPECT_FALSE(one->findChild<QRadioButton*>("rbLocal")->isEnabled());
    EXPECT_FALSE(one->findChild<QRadioButton*>("rbGlobal")->isEnabled());
    // A 200-character paste into a prompt keeps 40.
    EXPECT_EQ(line(one, "oedIRAPrmpt")->maxLength(), 40);
    // This name ends in Prmt where its neighbours end in Prmpt. The search matches the object name
    // exactly, so the spelling has to stay the same here and in the window.
    ASSERT_TRUE(line(one, "oedCashOnHandPrmt"));
    ASSERT_TRUE(line(one, "oedOtherInvestmentAssetsPrmpt"));
    // All the pages were visited without an edit, so leaving the prompt pages must not have raised
    // the question about changed prompts.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(NetWorthWindow, ChangedPromptsAreUsedOnlyWhenTheUserSaysYes)
{
    TcalcNetWorth* w = open();
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssetPrompts);
    // The prompt reads as its label shows it, without the accelerator mark.
    EXPECT_EQ(line(w, "oedIRAPrmpt")->text(), "IRAs?:");
    EXPECT_EQ(line(w, "oedCreditCardsPrmpt")->text(), "Credit Cards Due?:");
    line(w, "oedIRAPrmpt")->setText("Roth IRAs?:");
    EXPECT_TRUE(w->PromptsChanged());
    // An edited prompt counts as a change to the document at once, before the user has said
    // whether the statement should use it.
    EXPECT_TRUE(w->Documents().State().Modified());
    // The question comes up while the page is being left, so the answer has to be set before the
    // page changes.
    platform::ui::setAskAnswer(QMessageBox::No);
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssets);
    // After No, neither the statement's captions nor the label has taken the new text.
    EXPECT_EQ(w->Buffer().Transfer.Captions[NetWorthLineOf("IRA")], "&IRAs?:");
    EXPECT_EQ(label(w, "lIRA"), "&IRAs?:");
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssetPrompts);
    // Coming back fills the prompt from the statement's caption again, so the refused text is
    // gone.
    EXPECT_EQ(line(w, "oedIRAPrmpt")->text(), "IRAs?:");

    // A plain ampersand in a caption would be taken as an accelerator mark. This one is part of
    // the text and has to come through to the label and the clipboard as a single visible
    // character.
    line(w, "oedIRAPrmpt")->setText("Roth IRAs & Keoghs?:");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssets);
    EXPECT_EQ(platform::ui::shownCaption(label(w, "lIRA")), "Roth IRAs & Keoghs?:");  // the "&" the user typed
    EXPECT_EQ(label(w, "lCreditCards"), "C&redit Cards Due?:");                         // untouched: its accelerator
    click(w, "btnCopy");
    EXPECT_NE(platform::ui::Clipboard::text().find("Roth IRAs & Keoghs?:"), std::string::npos);
}

TEST_F(NetWorthWindow, ResetOnLiabilitiesShowsAssetsWithZerosAndTheStoredOptions)
{
    TcalcNetWorth* w = open();
    example(w);
    click(w, "btnCalc");
    pages(w)->setCurrentIndex(TcalcNetWorth::pgOptions);
    // Choosing an option on the page stores nothing yet; leaving the page does, which the next
    // step relies on.
    w->findChild<QRadioButton*>("rbDefaults")->click();
    pages(w)->setCurrentIndex(TcalcNetWorth::pgLiabilities);  // the options are stored on leaving
    // Changed while the liabilities page is up, so no leaving of the Options page stores it. Reset
    // must put the button back to the stored Defaults choice, which the check further down shows.
    w->findChild<QRadioButton*>("rbLastCalc")->setChecked(true);
    click(w, "btnReset");
    EXPECT_EQ(pages(w)->currentWidget()->objectName(), "pgAssets");
    EXPECT_EQ(value(w, "oedIRA"), 0);
    EXPECT_EQ(value(w, "oedCreditCards"), 0);
    EXPECT_EQ(label(w, "strTotalAssets"), "$0.00");
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
    // Under Defaults an untitled window carries its instance number in the caption, unlike the
    // bare title under Last entered calculation.
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator 1");
    EXPECT_FALSE(w->Documents().State().Modified());
}

// Reset clears the statement without a question: Undo right after brings it back whole, its prompts, its
// document and its Modified flag; once the user changes an amount, Undo leaves the reset statement.
TEST_F(NetWorthWindow, UndoRightAfterResetBringsTheStatementBack)
{
    TcalcNetWorth* w = open();
    example(w);
    dialogAnswer = QString::fromStdString(path("mine.nwt"));
    click(w, "btnSave");
    // Written straight into the statement, past the prompt page and its question. The label
    // doesn't know of it yet, hence the trip to the other page and back.
    w->Buffer().Transfer.Captions[static_cast<std::size_t>(NetWorthLineOf("IRA"))] = "Roth &IRAs?:";
    pages(w)->setCurrentIndex(TcalcNetWorth::pgLiabilities);
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssets);  // the labels follow the captions on arrival
    ASSERT_EQ(label(w, "lIRA"), "Roth &IRAs?:");
    // Makes the statement differ from the saved file, so that Undo has a set Modified flag to
    // bring back and an amount, 46,000, that is in no file.
    type(w, "oedIRA", 46000);
    ASSERT_TRUE(w->Documents().State().Modified());

    click(w, "btnReset");
    EXPECT_EQ(value(w, "oedIRA"), 0);
    EXPECT_EQ(label(w, "lIRA"), "&IRAs?:");
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedIRA"), 46000);
    // A liability is checked as well: Undo must restore the whole statement, not just the page
    // showing.
    EXPECT_EQ(value(w, "oedResMortgages"), 185000);
    EXPECT_EQ(label(w, "lIRA"), "Roth &IRAs?:");
    EXPECT_TRUE(w->Documents().State().Modified());
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator  - [mine.nwt]");

    // Second round: a new amount after the reset ends the chance to go back. Undo then returns to
    // the last calculation, which already holds the 5 in savings, so IRA stays 0 and doesn't jump
    // back to 46,000.
    click(w, "btnReset");
    type(w, "oedSavings", 5);
    click(w, "btnCalc");
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedIRA"), 0);
    EXPECT_EQ(value(w, "oedSavings"), 5);
}

TEST_F(NetWorthWindow, AutosaveAtCloseReopensUntitledAndSaveGoesToSaveAs)
{
    {
        // A QPointer turns null if the window is destroyed, so closing can't leave it dangling.
        QPointer<TcalcNetWorth> w = open();
        example(w);  // typed, never calculated: the autosave calculates first
        w->close();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
    // Gets rid of the old window, so the one opened next has only Last.nwt to take its amounts
    // from.
    deleteCalculatorWindows();
    ASSERT_TRUE(std::filesystem::exists(folder / "Last.nwt"));

    TcalcNetWorth* w = open();
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator");
    EXPECT_EQ(value(w, "oedIRA"), 45000);
    // Nobody pressed Calc in either window, so this total shows that the statement was calculated
    // on its way through the autosave.
    EXPECT_EQ(label(w, "strTotalAssets"), "$524,834.18");
    EXPECT_FALSE(w->Documents().State().Modified());
    // The autosave isn't a document of the user's, so it must not show up in the recent list, and
    // Save below has to ask for a name.
    EXPECT_TRUE(w->Documents().State().Recent()[0].empty());

    dialogAnswer = QString::fromStdString(path("Mine.nwt"));
    click(w, "btnSave");
    ASSERT_TRUE(std::filesystem::exists(folder / "Mine.nwt"));
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator  - [Mine.nwt]");
    EXPECT_EQ(w->Documents().State().Recent()[0], path("Mine.nwt"));

    // A changed named document asks at close; Cancel keeps the window.
    type(w, "oedIRA", 1);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    // Tells a window that stayed open from one that was deleted: had the close gone through and
    // destroyed it, the guard would be null and the test would stop before using `w`.
    QPointer<TcalcNetWorth> guard = w;
    w->close();
    ASSERT_TRUE(guard);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(messages.join("\n").contains("Do you want to save changes?"));
}

TEST_F(NetWorthWindow, AnAutosaveThatCannotBeReadStartsAsANewWindowAndIsLeftAlone)
{
    // The opening is passed as a callback, so it runs when the helper calls it and not while the
    // arguments are evaluated.
    expectUnreadableAutosaveLeftAlone(folder / "Last.nwt", "not a statement", [&] { return open(); });
}

TEST_F(NetWorthWindow, AFileOfAnotherKindIsRefusedAndChangesNothing)
{
    TcalcNetWorth* w = open();
    example(w);
    click(w, "btnCalc");
    const std::string budget = path("plan.bdg");
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before the window reads it. The content is well-formed XML, so it is the root
    // element that makes it the wrong kind.
    std::ofstream(budget) << "<?xml version=\"1.0\"?><Budget/>";
    // With unsaved changes the window could ask about saving first. Clearing the flag leaves the
    // refusal as the single message expected.
    w->Documents().State().SetModified(false);
    platform::ui::guarded(w, [&] { w->Documents().OpenNamedFile(QString::fromStdString(budget)); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("unsupported version")) << messages[0].toStdString();
    EXPECT_EQ(value(w, "oedIRA"), 45000);
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator");

    // A prompt file that is none: 601, no prompts question afterwards.
    messages.clear();
    // On a prompt page Open reads a prompt file instead of a statement, so the same budget file
    // now takes the other route and must be refused there too.
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssetPrompts);
    dialogAnswer = QString::fromStdString(budget);
    click(w, "btnOpen");
    ASSERT_EQ(messages.size(), 1);
    // A refused file must not count as an edit, or leaving the page would ask about prompts nobody
    // changed.
    EXPECT_FALSE(w->PromptsChanged());
    EXPECT_EQ(line(w, "oedIRAPrmpt")->text(), "IRAs?:");
}

TEST_F(NetWorthWindow, PromptFileSaveWritesTheEditsAndOpenReachesTheStatement)
{
    TcalcNetWorth* w = open();
    pages(w)->setCurrentIndex(TcalcNetWorth::pgLiabilityPrompts);
    line(w, "oedCreditCardsPrmpt")->setText("Store & Bank Cards?:");
    dialogAnswer = QString::fromStdString(path("mine.nwp"));
    // On a prompt page Save writes the prompts as they stand in the fields. The page hasn't been
    // left, so no question has been answered and the edit isn't part of the statement yet.
    click(w, "btnSave");
    ASSERT_TRUE(std::filesystem::exists(folder / "mine.nwp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Last.nwt"));

    TcalcNetWorth* other = open(2);
    pages(other)->setCurrentIndex(TcalcNetWorth::pgLiabilityPrompts);
    // The dialog answer is still mine.nwp from the save above, so the second window opens the file
    // the first one wrote.
    click(other, "btnOpen");
    EXPECT_EQ(line(other, "oedCreditCardsPrmpt")->text(), "Store & Bank Cards?:");
    // The statement stores the typed ampersand doubled, because a single one would mark an
    // accelerator; the field above shows it once. Index 0 is the credit cards line.
    EXPECT_EQ(other->Buffer().Transfer.Captions[0], "Store && Bank Cards?:");
    EXPECT_TRUE(other->PromptsChanged());
    // Loading prompts doesn't give the statement a name, so the caption stays as it was.
    EXPECT_EQ(other->windowTitle(), "Net Worth Calculator");
}

// File > Print calculates and prints the statement from any page; File > Save As saves it from the Options
// page too, and proposes the document's name rather than the autosave's.
TEST_F(NetWorthWindow, FilePrintAndSaveAsWorkFromEveryPage)
{
    {
        TcalcNetWorth* w = open();
        example(w);
        w->close();
        deleteCalculatorWindows();
    }
    TcalcNetWorth* w = open();  // the autosave open
    auto trigger = [&](const char* name) { w->findChild<QAction*>(name)->trigger(); };
    // Neither page lets the user press Calc, so a right total after printing shows that the print
    // command calculated by itself.
    for (int page : {TcalcNetWorth::pgAssetPrompts, TcalcNetWorth::pgOptions}) {
        SCOPED_TRACE(page);
        pages(w)->setCurrentIndex(page);
        // Adding the page index gives each pass its own amount. The autosave holds 45,000, so the
        // total must be 524,834.18 plus the index, and a total left over from the pass before
        // would not match.
        type(w, "oedIRA", 45000 + page);
        // Has to exist before the command is triggered: the account dialog is modal, and the call
        // would not return until something closed it.
        CancelModals cancel;
        trigger("mnuPrint");
        ASSERT_FALSE(cancel.shown.isEmpty());
        EXPECT_EQ(cancel.shown[0], "TfrmAccountInfo");
        EXPECT_EQ(label(w, "strTotalAssets"), QString::fromStdString(
                                                   platform::text::format("%.2m", {524834.18L + page})));
    }
    QString proposed;
    // Answers the dialog and also keeps the name it was offered. It holds references to locals of
    // this test, so the command has to be triggered while they are alive.
    TDocumentCommands::setDialogAnswer([&](bool, const QString& name) {
        proposed = name;
        return QString::fromStdString(path("options.nwt"));
    });
    trigger("mniSaveAs");
    EXPECT_EQ(proposed, "Net Worth.nwt");
    ASSERT_TRUE(std::filesystem::exists(folder / "options.nwt"));
    // Reads the file into a buffer of its own, without a window, so the check covers what was
    // written to disk. The Options page came last in the loop, so its index is in the amount.
    TbufNetWorth saved(nullptr);
    saved.LoadFile(path("options.nwt"));
    EXPECT_EQ(saved.Transfer.Amounts[static_cast<std::size_t>(NetWorthLineOf("IRA"))], 45000 + TcalcNetWorth::pgOptions);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(NetWorthWindow, PrintThenSkipPrintsTheStatementWithoutTheAccountBlock)
{
    TcalcNetWorth* w = open();
    example(w);
    // Gives the account block a name to print, so that its absence further down comes from
    // skipping the dialog and not from empty account data.
    AccountInfo().FName = "Jane";
    {
        CancelModals cancel;
        click(w, "btnPrint");
        ASSERT_FALSE(cancel.shown.isEmpty());
        EXPECT_EQ(cancel.shown[0], "TfrmAccountInfo");
    }
    const auto& d = w->LastStatement();
    EXPECT_EQ(d.pageCount, 2);
    bool block = false, worth = false;
    for (const auto& i : d.items) {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the text begins with the heading, whatever name follows it.
        block = block || (i.page == 1 && i.text.rfind("Prepared For:", 0) == 0);
        worth = worth || i.text == "$322,970.91";
    }
    EXPECT_FALSE(block);
    EXPECT_TRUE(worth);
    // The account information is shared by the whole program, so Jane would otherwise turn up in
    // later tests.
    AccountInfo() = TAccountInfo{};
}

TEST_F(NetWorthWindow, TheStatementAsPdfReadsBack)
{
    TcalcNetWorth* w = open();
    example(w);
    {
        CancelModals cancel;
        click(w, "btnPrint");
    }
    const QString pdf = QString::fromStdString(path("statement.pdf"));
    ASSERT_TRUE(platform::print::renderToPdf(w->LastStatement(), pdf));
    // From here on `pages` means the pages of the PDF and hides the fixture's helper of the same
    // name.
    const auto pages = pdf_text::Read(pdf.toStdString());
    // Stops the test here if the count is off, since the second page is read by index just below.
    ASSERT_EQ(pages.size(), 2u);
    const std::string text = pages[1].text();
    // The last entry checks that an ampersand in a caption is printed once, as text.
    for (const char* wanted : {"TOTAL ASSETS", "$524,834.18", "NET WORTH", "$322,970.91", "Stocks & Bonds:"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted << "\n" << text;
    // Keeps a copy for looking at when the variable names a folder. Without the overwrite option a
    // second run would throw on the file already there.
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        std::filesystem::copy_file(pdf.toStdString(), std::string(dir) + "/net-worth-statement.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(NetWorthWindow, AStatementGivenToTheMainWindowOpensHereEvenUnderDefaults)
{
    {
        // Builds the document without a window, calculated before it is saved, so its totals agree
        // with its amounts.
        TbufNetWorth b(nullptr);
        b.Transfer.Amounts[NetWorthLineOf("IRA")] = 45000;
        b.Calculate();
        b.SaveFile(path("handed.nwt"));
    }
    AppInfo->SetBool("Tips", false);
    // Each opening choice has a flag of its own, so switching to Defaults means clearing one and
    // setting the other. A window would now start from zeros, and the document handed over has to
    // win over that.
    AppInfo->WriteBool("NetWorth", "DefaultLastenteredcalculation", false);
    AppInfo->WriteBool("NetWorth", "DefaultDefaults", true);
    // The main window creates calculators through this registration. It outlives the test, so the
    // last line takes it out again.
    SetCalculatorFactory("TcalcNetWorth", &MakeCalculator<TcalcNetWorth>);
    auto* main = new TfrmTlyraMain;
    main->kindFromExtension = [](const QString& name) { return CalculatorKindFromExtension(name.toStdString()); };
    // The document has to be pending before OpenDataFile is called, which takes its path from
    // there.
    main->PendingDocument = QString::fromStdString(path("handed.nwt"));
    main->OpenDataFile();
    // The cast gives null both when the slot is empty and when it holds another kind of
    // calculator; the messages printed on failure help tell why.
    auto* w = dynamic_cast<TcalcNetWorth*>(main->Slot(CalculatorByClass("TcalcNetWorth"), 1));
    ASSERT_NE(w, nullptr) << messages.join("\n").toStdString();
    EXPECT_EQ(value(w, "oedIRA"), 45000);
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator  - [handed.nwt]");
    delete main;
    SetCalculatorFactory("TcalcNetWorth", nullptr);
}

// Under "Last entered calculation" a statement handed over names itself in the caption; only the autosave
// leaves the caption to the title alone.
TEST_F(NetWorthWindow, AStatementHandedOverUnderLastCalculationKeepsItsName)
{
    {
        TbufNetWorth b(nullptr);
        b.Transfer.Amounts[NetWorthLineOf("IRA")] = 45000;
        b.Calculate();
        b.SaveFile(path("handed.nwt"));
    }
    // Built by hand instead of through `open`, because the document has to be among the arguments
    // the window is initialised with.
    auto* w = new TcalcNetWorth;
    TInstanceArgs args;
    args.instance = 2;
    args.document = QString::fromStdString(path("handed.nwt"));
    w->InitInstance(args);
    EXPECT_EQ(value(w, "oedIRA"), 45000);
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator  - [handed.nwt]");
    EXPECT_FALSE(w->Documents().State().Modified());
}

// The autosave keeps an untitled statement only under "Last entered calculation": under "Defaults" a change
// is asked about, and Cancel keeps window and change.
TEST_F(NetWorthWindow, UnderDefaultsAChangeIsAskedAboutAtClose)
{
    // Set before the window opens, so that it starts under Defaults.
    AppInfo->WriteBool("NetWorth", "DefaultLastenteredcalculation", false);
    AppInfo->WriteBool("NetWorth", "DefaultDefaults", true);
    QPointer<TcalcNetWorth> w = open();
    type(w, "oedIRA", 1234);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    w->close();
    // Null here would mean that the window had been destroyed in spite of Cancel.
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(value(w, "oedIRA"), 1234);
    EXPECT_TRUE(messages.join("\n").contains("Do you want to save changes?"));
    platform::ui::setAskAnswer(QMessageBox::No);
    // No discards the change, so this close goes through, and no autosave is left behind either.
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(std::filesystem::exists(folder / "Last.nwt"));
}

// Every amount as a person types it: letters passed over, negatives taken, a tenth digit refused with the
// range message; the total follows what the edit kept.
TEST_F(NetWorthWindow, AmountsKeepWhatAPersonCanTypeAndTheTotalFollows)
{
    TcalcNetWorth* w = open();
    // Key presses and leaving a field depend on keyboard focus, which Qt gives to widgets of the
    // active window.
    QApplication::setActiveWindow(w);
    for (const char* line : {"oedIRA", "oedOtherPerProp"}) {
        for (const number_keys::Case& c : number_keys::kMoneyCases) {
            SCOPED_TRACE(std::string(line) + " " + c.keys);
            // Each case checks for the range message anew, so one left from the case before would
            // count as a refusal.
            messages.clear();
            number_keys::typeAndLeave(edit(w, line), c.keys);
            EXPECT_EQ(value(w, line), c.value);
            // Holds only while every other amount is zero, which is why the field is set back to 0
            // before the next one is tried.
            EXPECT_EQ(label(w, "strTotalAssets"), QString::fromStdString(platform::text::format("%.2m", {c.value})));
            EXPECT_EQ(messages.contains("Value is not within required range"), c.refused) << messages.join("|").toStdString();
        }
        type(w, line, 0);
    }
    pages(w)->setCurrentIndex(TcalcNetWorth::pgLiabilities);
    // A negative liability is kept and shown in parentheses. With all assets at zero the net worth
    // is 0 - (-250), hence a positive $250.00.
    number_keys::typeAndLeave(edit(w, "oedTaxes"), "-250");
    EXPECT_EQ(label(w, "strTotalLiabilities"), "($250.00)");
    EXPECT_EQ(label(w, "strNetWorth"), "$250.00");
}

// Tab runs down each group and on to the next as the page reads: retirement, liquid, investment, personal,
// then the commands; on the liabilities page short term, then long term.
TEST_F(NetWorthWindow, TabFollowsTheGroupsAsThePageReads)
{
    TcalcNetWorth* w = open();
    QApplication::setActiveWindow(w);
    // Apart from the first pair, which stays inside its group, each goes from the last field of a
    // group to the first of the next, and the final one to the Calc button.
    const std::pair<const char*, const char*> assets[] = {{"oedIRA", "oedKeoghs"},
                                                          {"oedOtherRetirement", "oedCashOnHand"},
                                                          {"oedOtherLiq", "oedUSBonds"},
                                                          {"oedOtherInvstAssets", "oedResidence"},
                                                          {"oedOtherPerProp", "btnCalc"}};
    for (auto [from, to] : assets)
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
    // Fields on a page that isn't showing can't take the focus, so the page has to be up before
    // its order is tried.
    pages(w)->setCurrentIndex(TcalcNetWorth::pgLiabilities);
    for (auto [from, to] : {std::pair{"oedOtherShortTerm", "oedResMortgages"}, {"oedOtherLongTerm", "btnCalc"}})
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
}

// A statement saved under a name reopens in another window as it was: amounts, renamed prompts, totals.
TEST_F(NetWorthWindow, ASavedStatementReopensWithItsAmountsPromptsAndTotals)
{
    TcalcNetWorth* w = open();
    example(w);
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssetPrompts);
    platform::ui::setAskAnswer(QMessageBox::Yes);  // the renamed prompt reaches the statement
    line(w, "oedIRAPrmpt")->setText("Roth IRAs?:");
    pages(w)->setCurrentIndex(TcalcNetWorth::pgAssets);
    EXPECT_EQ(label(w, "lIRA"), "Roth IRAs?:");
    EXPECT_TRUE(messages.join("|").contains("used by the current assets and liability screens?"));
    // The question about the prompts was expected and is now checked. Clearing it lets the last
    // line insist that nothing else was reported.
    messages.clear();
    dialogAnswer = QString::fromStdString(path("family.nwt"));
    w->Documents().SaveAs();
    EXPECT_FALSE(w->Documents().State().Modified());
    deleteCalculatorWindows();

    // Under Defaults the next window starts from zeros, as checked below, so whatever it shows
    // afterwards can only have come from the file.
    AppInfo->WriteBool("NetWorth", "DefaultLastenteredcalculation", false);
    AppInfo->WriteBool("NetWorth", "DefaultDefaults", true);
    TcalcNetWorth* again = open(2);
    EXPECT_EQ(value(again, "oedIRA"), 0);
    again->OpenDocument(QString::fromStdString(path("family.nwt")));
    EXPECT_EQ(again->windowTitle(), "Net Worth Calculator  - [family.nwt]");
    EXPECT_EQ(value(again, "oedIRA"), 45000);
    // 2413.27 has no exact binary form, and its long double and double values differ. Rounding to
    // double first makes both sides the same number.
    EXPECT_EQ(static_cast<double>(value(again, "oedCreditCards")), 2413.27);
    EXPECT_EQ(label(again, "lIRA"), "Roth IRAs?:");
    EXPECT_EQ(label(again, "strTotalAssets"), "$524,834.18");
    EXPECT_EQ(label(again, "strNetWorth"), "$322,970.91");
    EXPECT_EQ(again->Documents().State().Recent()[0], path("family.nwt"));
    EXPECT_FALSE(again->Documents().State().Modified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// A damaged statement (empty, cut short, not text, another kind's) is refused with the message, and the
// named statement shown stays as it was: amounts, caption, document name, Modified.
TEST_F(NetWorthWindow, ADamagedStatementIsRefusedAndTheOneShownStays)
{
    TcalcNetWorth* w = open();
    example(w);
    dialogAnswer = QString::fromStdString(path("mine.nwt"));
    w->Documents().SaveAs();
    std::ifstream in(path("mine.nwt"), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    // Gives the refusals something to lose: 46,000 is in the window only, while mine.nwt holds
    // 45,000, so a reload of the saved file would be noticed.
    type(w, "oedIRA", 46000);  // a change not saved yet
    // The third case gives its length, 11, because of the zero byte inside it: without it the
    // string would end after three bytes.
    const std::string cases[] = {"", whole.substr(0, whole.size() / 2), std::string("\x01\x02\xff\x00garbage", 11),
                                 "<?xml version=\"1.0\"?><Budget/>"};
    platform::ui::setAskAnswer(QMessageBox::No);
    for (const std::string& junk : cases) {
        SCOPED_TRACE(junk.size());
        // Replaces the file of the case before and closes it at the end of the statement, so the
        // window reads just this case.
        std::ofstream(path("bad.nwt"), std::ios::binary | std::ios::trunc) << junk;
        messages.clear();
        w->OpenDocument(QString::fromStdString(path("bad.nwt")));
        EXPECT_TRUE(messages.join("|").contains("Data file was created with an unsupported version."))
            << messages.join("|").toStdString();
        EXPECT_EQ(value(w, "oedIRA"), 46000);
        EXPECT_EQ(w->windowTitle(), "Net Worth Calculator  - [mine.nwt]");
        EXPECT_EQ(w->Documents().State().CurrentFile(), path("mine.nwt"));
        // No was the ready answer to any question about saving, yet the change must still count as
        // unsaved, since the refused file has replaced nothing.
        EXPECT_TRUE(w->Documents().State().Modified());
    }
}

// Of two resized windows, the one whose item is chosen goes back to the default size.
TEST_F(NetWorthWindow, ResetToDefaultSizeAfterAResize)
{
    TcalcNetWorth* one = open(1);
    TcalcNetWorth* two = open(2);
    for (TcalcNetWorth* w : {one, two})
        w->resize(900, 700);
    // Lets both resizes take effect before the command, and the second call does the same for the
    // reset.
    QApplication::processEvents();
    two->findChild<QAction*>("mnuResettodefaultsize")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(two->size(), QSize(648, 578));
    EXPECT_EQ(one->size(), QSize(900, 700));
}

// "Defaults" starts from zeros and leaves the autosave as it is; "Last entered calculation" chosen again keeps
// what the window showed at its close for the next one.
TEST_F(NetWorthWindow, TheOpeningChoiceDecidesWhetherTheAutosaveOpens)
{
    // Goes through the Options page and off it again, because the choice is stored on leaving;
    // checking the button alone would not reach the next window.
    auto choose = [&](TcalcNetWorth* w, const char* choice) {
        pages(w)->setCurrentIndex(TcalcNetWorth::pgOptions);
        w->findChild<QRadioButton*>(choice)->setChecked(true);
        pages(w)->setCurrentIndex(TcalcNetWorth::pgAssets);
    };
    QPointer<TcalcNetWorth> w = open();
    example(w);
    choose(w, "rbDefaults");
    // Stays in force for the later closes as well, so the second window, also changed and under
    // Defaults, closes without being held up.
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();  // under Defaults the change is asked about: No
    deleteCalculatorWindows();
    EXPECT_FALSE(std::filesystem::exists(folder / "Last.nwt"));

    w = open();
    example(w);
    w->close();  // still under Defaults: nothing is kept
    deleteCalculatorWindows();
    // The window before was closed with the example in it, so the zeros and the numbered caption
    // show that none of it was kept.
    w = open();
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator 1");
    EXPECT_EQ(value(w, "oedIRA"), 0);
    // Typed while Defaults still applies and before the choice changes: what counts is the choice
    // at the close, so the 7 has to reach Last.nwt.
    type(w, "oedIRA", 7);
    choose(w, "rbLastCalc");
    w->close();
    deleteCalculatorWindows();
    ASSERT_TRUE(std::filesystem::exists(folder / "Last.nwt"));
    w = open();
    EXPECT_EQ(w->windowTitle(), "Net Worth Calculator");
    EXPECT_EQ(value(w, "oedIRA"), 7);
}

// Show Button Hints off silences every button's hint; on, each shows its own.
TEST_F(NetWorthWindow, ButtonHintsFollowTheirSwitch)
{
    // Pairs each button's object name with the exact hint it must show, shortcut included, so
    // rewording a hint or moving a shortcut means changing it here too.
    const std::pair<const char*, const char*> hints[] = {
        {"btnCalc", "Calculate [Alt][C]"},       {"btnToggleInputPages", "Switch between liabilities and assets"},
        {"btnClose", "Close [Esc]"},             {"btnHelp", "Help [F1]"},
        {"btnPrint", "Print schedule [Ctrl][P]"}, {"btnCopy", "Copy to clipboard."},
        {"btnSave", "Save data [Alt][S]"},       {"btnOpen", "Load data from disk [Alt][L]"},
        {"btnReset", "Reset - Clear all values."}, {"btnUndo", "Undo changes since last calculation."}};
    ExpectButtonHintsFollowTheirSwitch<TcalcNetWorth>(hints);
}
