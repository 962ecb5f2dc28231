// The budget window driven as a user would: months and kinds, the month commands, a second window, the print
// dialog's range, the autosave document and the prompt files.
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "calculators/budget/budget_calc.h"
#include "calculators/budget/budget_info_form.h"
#include "calculators/budget/budget_init_cash_form.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/number_keys.h"
#include "tests/support/pdf_text.h"
#include "tests/support/shown_hint.h"
#include "tests/support/tab_order.h"

namespace fs = std::filesystem;

namespace {

// Each test opens real budget windows, works them through widgets found by object name, and checks
// the result both on screen and in the window's buffer. Months are indexes from 0 (January) to 11,
// and the bool given to Month() picks the actual budget when true, the projected one when false.
// Questions and file dialogs run inside the command that raises them, so setAskAnswer or
// dialogAnswer has to be set beforehand; what was shown is then read from messages.
class BudgetWindowTest : public DocumentWindowTest {
protected:
    BudgetWindowTest() : DocumentWindowTest("budget-window-") {}
    // The windows go first, so none is left alive when the base fixture takes its own state down.
    // The answer is kept outside the fixture object, so it is put back to NoButton here or it
    // would carry over into the next test.
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    // The instance number can appear in the caption, as in "Budget Calculator 2". Tests that have
    // two windows open at once pass 2 for the second.
    TcalcBudget* open(int instance = 1) { return openWindow<TcalcBudget>(instance, true); }
    // The name must belong to an existing QAction of the window: findChild gives null for an
    // unknown name, and the result is used at once.
    static void action(QWidget* w, const char* name) { w->findChild<QAction*>(name)->trigger(); }
    static QString status(TcalcBudget* w) { return w->statusBar()->currentMessage(); }
    // Tab order: 0 expenses, 1 income, 2 expense prompts, 3 income prompts, 4 options. Leaving a
    // prompts page after an edit asks whether to apply the prompts, so set the answer before
    // moving away.
    static void page(TcalcBudget* w, int index) { w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(index); }
};

TEST_F(BudgetWindowTest, MonthMovesWrapWithinTheYear)
{
    TcalcBudget* w = open();
    struct Case {
        int from;
        const char* button;
        int to;
    };
    // Moves count modulo 12: six back from index 2 is -4, which becomes 8, and six on from 8 is
    // 14, which becomes 2. The first entry names Case because the element type of the braced list
    // is deduced from it.
    for (const Case& c : {Case{0, "btnPrior", 11}, {2, "btnPrior6", 8}, {5, "btnNext6", 11}, {8, "btnNext6", 2},
                          {11, "btnNext", 0}}) {
        w->JumpToMonth(c.from);
        click(w, c.button);
        EXPECT_EQ(w->MonthIndex(), c.to) << c.button << " from " << c.from;
    }
    action(w, "mnuMar");
    EXPECT_EQ(w->MonthIndex(), 2);
    EXPECT_EQ(status(w), "Actual budget for March");
    click(w, "btnActualProjectedToggle");
    EXPECT_EQ(status(w), "Projected budget for March");
    // The menu item of the kind on screen is the disabled one, so after the switch to projected
    // only Actual can be chosen.
    EXPECT_TRUE(w->findChild<QAction*>("mnuActual")->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("mnuProjected")->isEnabled());
}

TEST_F(BudgetWindowTest, EachMonthKeepsItsOwnAmountsAndTotals)
{
    TcalcBudget* w = open();
    w->JumpToMonth(0);
    type(w, "oedMortRentPmt", 1250);
    type(w, "oedSaleries", 5200);
    click(w, "btnCalc");
    // 5,200 of income less 1,250 of expenses leaves 3,950. The expense total below counts the
    // mortgage line alone, as nothing else was entered.
    EXPECT_EQ(w->findChild<QLabel*>("strSurplusDeficit")->text(), "$3,950.00");
    EXPECT_EQ(w->findChild<QLabel*>("strTotalMonExp")->text(), "$1,250.00");
    // February was never filled, so its edit must show zero rather than keep January's figure;
    // going back has to refill 1,250 from the buffer.
    click(w, "btnNext");
    EXPECT_EQ(value(w, "oedMortRentPmt"), 0);
    click(w, "btnPrior");
    EXPECT_EQ(value(w, "oedMortRentPmt"), 1250);
    // Computed totals sit in the same Amounts array as the entered lines, so the difference is
    // stored with its month and can be read by index.
    EXPECT_EQ(w->Buffer().Month(true, 0).Amounts[btDiffTotal], 3950);
}

TEST_F(BudgetWindowTest, CtrlEnterTakesThePriorMonthsValueOfThatFieldAlone)
{
    TcalcBudget* w = open();
    w->activateWindow();
    // December is filled and January is the target, so the prior month has to be found by wrapping
    // from index 0 to 11 within the same budget.
    w->JumpToMonth(11);
    type(w, "oedGroceries", 600);
    // The control value: if the key copied the whole prior month, clothes would show 80 in January
    // instead of zero.
    type(w, "oedClothes", 80);
    w->JumpToMonth(0);
    TcoNumEdit* groceries = edit(w, "oedGroceries");
    // The edit gets the focus, and the focus events are run, before any key is sent, so the
    // shortcut arrives as it would from a user standing in that field.
    groceries->setFocus();
    QApplication::processEvents();
    QTest::keyClick(groceries, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(value(w, "oedGroceries"), 600);
    EXPECT_EQ(value(w, "oedClothes"), 0);
    EXPECT_EQ(w->MonthIndex(), 0);
    // The month shortcut works from inside an edit. Calculate was never clicked here, so the 600
    // found in January's buffer below can only have been stored by the move itself.
    QTest::keyClick(groceries, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w->MonthIndex(), 1);
    EXPECT_EQ(w->Buffer().Month(true, 0).Amounts[blGroceries], 600);  // stored when the month changed
    EXPECT_TRUE(w->Documents().State().Modified());
}

TEST_F(BudgetWindowTest, DupeOnTheIncomePageCopiesTheIncomesOnly)
{
    TcalcBudget* w = open();
    w->JumpToMonth(3);
    type(w, "oedSaleries", 4000);
    type(w, "oedMortRentPmt", 900);
    w->JumpToMonth(4);
    // May gets a mortgage of its own, 950 against April's 900, so an unwanted copy of the expenses
    // would show as 900.
    type(w, "oedMortRentPmt", 950);
    // Dupe copies the group of the page on screen, so the income page has to be in front before
    // the button is clicked.
    click(w, "btnToggleInputPg");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    click(w, "btnDupe");
    EXPECT_EQ(value(w, "oedSaleries"), 4000);
    EXPECT_EQ(value(w, "oedMortRentPmt"), 950);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("This will set the current month's amounts"));
    EXPECT_TRUE(messages[0].contains("press & hold [Ctrl] & then press [Enter].")) << messages[0].toStdString();
}

TEST_F(BudgetWindowTest, ResetCurrentMonthZeroesBothKindsOfItAndUndoBringsThemBack)
{
    TcalcBudget* w = open();
    w->JumpToMonth(6);
    type(w, "oedTele", 60);
    click(w, "btnActualProjectedToggle");
    // The same line holds 60 in the actual and 55 in the projected budget of July. The different
    // figures show that each kind is reset, and later restored, from its own amounts.
    type(w, "oedTele", 55);
    click(w, "btnCalc");
    // Typing has already set Modified. It is cleared here so that the check after the reset proves
    // that the reset marks the document changed by itself.
    w->Documents().State().SetModified(false);
    action(w, "mnuCurrentMonthOnly");
    EXPECT_EQ(value(w, "oedTele"), 0);
    click(w, "btnActualProjectedToggle");
    EXPECT_EQ(value(w, "oedTele"), 0);
    EXPECT_TRUE(w->Documents().State().Modified());
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedTele"), 60);
    // The screen shows the actual budget at this point, so the projected amount brought back by
    // Undo can only be seen in the buffer.
    EXPECT_EQ(w->Buffer().Month(false, 6).Amounts[blTele], 55);
    EXPECT_EQ(w->Buffer().Month(true, 6).Amounts[blTele], 60);

    // A change after the reset is the user's: Undo keeps it and brings back nothing.
    action(w, "mnuCurrentMonthOnly");
    type(w, "oedGroceries", 10);
    // Calculating makes the reset month with its 10 for groceries the state that Undo returns to,
    // so the 60 from before the reset is no longer within reach.
    click(w, "btnCalc");
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedTele"), 0);
    EXPECT_EQ(value(w, "oedGroceries"), 10);
    // So is a move to another month.
    type(w, "oedTele", 70);
    click(w, "btnCalc");
    action(w, "mnuCurrentMonthOnly");
    // Leaving the month and coming back is enough to drop what the reset had put aside: the 70
    // entered just before must not return, and Undo leaves zero.
    w->JumpToMonth(5);
    w->JumpToMonth(6);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedTele"), 0);
}

// The Reset menu closed without a choice changes no amount, and leaves the user on the expenses at their
// first field as a choice does.
TEST_F(BudgetWindowTest, TheResetMenuClosedWithoutAChoiceShowsTheExpensesAtTheirFirstField)
{
    TcalcBudget* w = open();
    w->activateWindow();
    click(w, "btnToggleInputPg");
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    const int income = pages->currentIndex();
    TcoNumEdit* pensions = edit(w, "oedPensions");
    pensions->setFocus();
    QApplication::processEvents();
    bool closed = false;
    // The click on Reset does not return while its menu is open, so the closing is scheduled
    // beforehand and fires while the menu is waiting. The closed flag proves that a menu really
    // appeared; without it the checks below could pass with no menu at all.
    QTimer::singleShot(50, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            closed = true;
            menu->close();
        }
    });
    type(w, "oedPensions", 250);
    click(w, "btnReset");
    EXPECT_TRUE(closed);
    EXPECT_NE(pages->currentIndex(), income);
    EXPECT_EQ(pages->currentWidget()->objectName(), "pgExpenses");
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "oedMortRentPmt"));
    click(w, "btnToggleInputPg");
    // The 250 was typed but never calculated, so this also shows that the forced move to the
    // expenses page stores a pending income amount.
    EXPECT_EQ(value(w, "oedPensions"), 250);
}

// Close answers Esc.
TEST_F(BudgetWindowTest, EscCloses)
{
    // Closing may delete the window. QPointer turns null when that happens, so the check below can
    // accept either a deleted or a merely hidden window.
    QPointer<TcalcBudget> w = open();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(BudgetWindowTest, ResetAllMonthsAsksFirstAndNoChangesNothing)
{
    TcalcBudget* w = open();
    type(w, "oedTele", 60);
    click(w, "btnCalc");
    // The document is saved with 60 and then changed to 65, which gives it both a file name and
    // unsaved changes. Each of them can then be seen to survive a No.
    dialogAnswer = QString::fromStdString((folder / "Data" / "year.bdg").string());
    w->SaveAsClick();
    type(w, "oedTele", 65);
    click(w, "btnCalc");
    ASSERT_TRUE(w->Documents().State().Modified());
    platform::ui::setAskAnswer(QMessageBox::No);
    action(w, "mnuAll12Months");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), "This will set the amounts of all months,\nprojected and actual, to zero.\n"
                                         "This CANNOT be undone!! Continue?\n");
    EXPECT_EQ(value(w, "oedTele"), 65);
    EXPECT_EQ(w->Buffer().Month(true, w->MonthIndex()).Amounts[blTele], 65);
    EXPECT_EQ(w->windowTitle(), "Budget Calculator  - [year.bdg]");
    EXPECT_TRUE(w->Documents().State().Modified());
    EXPECT_TRUE(w->Documents().State().FileKnown());

    // After a Yes the window is a fresh document: the file name leaves the caption, the instance
    // number returns, and Modified is off although the amounts have just changed.
    platform::ui::setAskAnswer(QMessageBox::Yes);
    action(w, "mnuAll12Months");
    EXPECT_EQ(value(w, "oedTele"), 0);
    EXPECT_EQ(w->windowTitle(), "Budget Calculator 1");
    EXPECT_FALSE(w->Documents().State().Modified());
}

TEST_F(BudgetWindowTest, ASecondWindowTakesTheFirstsCaptionsAndItsOwnZeros)
{
    TcalcBudget* first = open(1);
    page(first, 2);  // Expense Prompts
    first->findChild<QLineEdit*>("oedGroceriesPrmpt")->setText("Food?:");
    // QLineEdit emits textEdited only for edits by the user, not for setText, so the signal is
    // raised by hand to make the window take the prompt as typed.
    emit first->findChild<QLineEdit*>("oedGroceriesPrmpt")->textEdited("Food?:");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    page(first, 0);
    EXPECT_EQ(first->findChild<QLabel*>("lGroceries")->text(), "Food?:");
    type(first, "oedGroceries", 321);
    click(first, "btnCalc");

    // Opened while the first window still shows its renamed line. The captions are shared with the
    // newcomer, the 321 entered under them is not.
    TcalcBudget* second = open(2);
    EXPECT_EQ(second->findChild<QLabel*>("lGroceries")->text(), "Food?:");
    EXPECT_EQ(value(second, "oedGroceries"), 0);
    EXPECT_EQ(second->windowTitle(), "Budget Calculator 2");
}

TEST_F(BudgetWindowTest, ThePromptPagesShowPlainTextAndEachLabelKeepsItsLine)
{
    TcalcBudget* w = open();
    // A new window: Misc under its caption, its prompt beside and in its prompt edit.
    EXPECT_EQ(platform::ui::shownCaption(w->findChild<QLabel*>("lMisc")->text()), "Miscellaneous?:");
    page(w, 2);  // Expense Prompts
    EXPECT_EQ(w->findChild<QLineEdit*>("oedMortRentPmtPrmpt")->text(), "Mortgage/Rent Payments?:");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedUtilitiesPrmpt")->text(), "Electric, Gas & Water?:");
    // The label keeps its accelerator mark, here before the g, while the edit beside it shows the
    // same prompt without the mark. A comparison against the wrong form fails although the text
    // reads the same.
    EXPECT_EQ(w->findChild<QLabel*>("lMiscPrmpt")->text(), "Misc. Closin&g Costs?:");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedMiscPrmpt")->text(), "Misc. Closing Costs?:");
    // A person types a new prompt with an "&" of their own.
    QLineEdit* groceries = w->findChild<QLineEdit*>("oedGroceriesPrmpt");
    // Real key strokes are used here, so textEdited comes from the edit itself. The selection
    // makes them replace the old prompt instead of adding to it.
    groceries->setFocus();
    groceries->selectAll();
    QTest::keyClicks(groceries, "Food & Drink?:");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    page(w, 0);
    const struct {
        const char* label;
        const char* shown;
    } labels[] = {{"lGroceries", "Food & Drink?:"},
                  {"lMisc", "Misc. Closing Costs?:"},  // the prompts applied: Misc takes its prompt
                  {"lUtilities", "Electric, Gas & Water?:"},
                  {"lMortRentPmt", "Mortgage/Rent Payments?:"}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label);
        // The label as a person reads it: its accelerator mark is no letter of the text.
        EXPECT_EQ(platform::ui::shownCaption(w->findChild<QLabel*>(l.label)->text()), l.shown);
    }
    EXPECT_EQ(w->Buffer().Transfer().Captions[blMortRentPmt], "&Mortgage/Rent Payments?:");  // accelerator kept
    // Going back to the prompts checks the round trip: the typed ampersand must neither vanish as
    // an accelerator mark nor come back doubled.
    page(w, 2);
    EXPECT_EQ(groceries->text(), "Food & Drink?:");
}

TEST_F(BudgetWindowTest, ARefillIsNoChangeOfTheUsers)
{
    TcalcBudget* w = open();
    EXPECT_FALSE(w->Documents().State().Modified());
    // A month move, a change of kind and an Undo each rewrite the edits from code. None of them
    // may count as an entry; only the typing further down sets Modified.
    click(w, "btnNext");
    click(w, "btnActualProjectedToggle");
    click(w, "btnUndo");
    EXPECT_FALSE(w->Documents().State().Modified());
    type(w, "oedCharity", 20);
    EXPECT_TRUE(w->Documents().State().Modified());
}

TEST_F(BudgetWindowTest, TheAutosaveIsWrittenBesideTheSettingsAndReopensUntitled)
{
    QPointer<TcalcBudget> w = open();
    w->JumpToMonth(1);
    type(w, "oedGroceries", 444);
    // Closed straight after typing, without Calculate, so the 444 must be stored on the way out.
    // An untitled budget goes to the autosave without a question, which is why messages stays
    // empty.
    w->close();
    QApplication::processEvents();
    // The window deletes itself after closing, but only once events have run, hence the
    // processEvents call before this check.
    EXPECT_TRUE(w.isNull());
    const fs::path autosave = folder / "Last.bdg";
    ASSERT_TRUE(fs::exists(autosave));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    TcalcBudget* again = open();
    EXPECT_EQ(again->windowTitle(), "Budget Calculator");
    EXPECT_EQ(again->Buffer().Month(true, 1).Amounts[blGroceries], 444);
    // The autosave must not pass for a document of the user's: it may enter neither the list of
    // recent files in memory nor the one in the settings.
    EXPECT_TRUE(again->Documents().State().Recent()[0].empty());
    EXPECT_EQ(AppInfo->ReadString("Budget", "RecentFileName1", ""), "");
}

// Options never stored: the window starts as a new one, under "Last entered calculation".
TEST_F(BudgetWindowTest, AnAutosaveThatCannotBeReadStartsAsANewWindowAndIsLeftAlone)
{
    const fs::path autosave = folder / "Last.bdg";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // window looks for its autosave.
    std::ofstream(autosave) << "not a budget";
    QPointer<TcalcBudget> w = open();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLastCalc")->isChecked());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
    EXPECT_TRUE(messages.isEmpty());
    // The window closes with nothing entered. The file is read back afterwards, because writing an
    // autosave here would replace content that the window could not read.
    w->close();
    QApplication::processEvents();
    std::ifstream in(autosave);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a budget");
}

TEST_F(BudgetWindowTest, ANamedDocumentWithChangesAsksBeforeClosing)
{
    QPointer<TcalcBudget> w = open();
    type(w, "oedGroceries", 100);
    dialogAnswer = QString::fromStdString((folder / "Data" / "mine.bdg").string());
    w->SaveAsClick();
    EXPECT_EQ(w->windowTitle(), "Budget Calculator  - [mine.bdg]");  // no instance number
    type(w, "oedGroceries", 200);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    w->close();
    QApplication::processEvents();
    // An assertion rather than an expectation, since the lines below use the window again: Cancel
    // has to leave it open with its changes.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(messages.contains("Do you want to save changes?"));
    platform::ui::setAskAnswer(QMessageBox::Yes);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    TbufBudget check;
    check.LoadFile((folder / "Data" / "mine.bdg").string());
    // The window opens on the current month and none was chosen here. QDate counts months from 1
    // and the buffer from 0, so in March month() gives 3 and the amount is at index 2.
    EXPECT_EQ(check.Month(true, QDate::currentDate().month() - 1).Amounts[blGroceries], 200);
}

TEST_F(BudgetWindowTest, ADroppedNetWorthFileIsRefusedWithNothingChanged)
{
    TcalcBudget* w = open();
    type(w, "oedGroceries", 77);
    click(w, "btnCalc");
    const fs::path other = folder / "Data" / "a.nwt";
    // Well-formed XML with another root element, so the refusal has to come from what the file
    // holds and not from a parse error.
    std::ofstream(other) << "<?xml version=\"1.0\"?>\r\n<NetWorth Calculator=\"Net Worth\" MajorVersion=\"2\"/>";
    platform::ui::setAskAnswer(QMessageBox::No);
    platform::ui::guarded(w, [&] { w->Documents().OpenNamedFile(QString::fromStdString(other.string())); });
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith("Data file was created with an unsupported version."));
    EXPECT_EQ(value(w, "oedGroceries"), 77);
    EXPECT_EQ(w->windowTitle(), "Budget Calculator");
}

TEST_F(BudgetWindowTest, PromptSaveAsProposesTheKindsNameAndSaveThenWritesThatFile)
{
    TcalcBudget* w = open();
    page(w, 3);  // Income Prompts
    w->findChild<QLineEdit*>("oedSaleriesPrmpt")->setText("Wages?:");
    QString proposed;
    const fs::path file = folder / "Data" / "mine.bdp";
    // The hook receives whether the dialog is for saving and the name it proposes, and returns the
    // path in place of the user's choice. The proposal is kept only for a save dialog.
    TDocumentCommands::setDialogAnswer([&](bool save, const QString& p) {
        if (save)
            proposed = p;
        return QString::fromStdString(file.string());
    });
    w->SaveAsClick();
    EXPECT_EQ(proposed.toStdString(), "Budget Calculator Prompts.bdp");  // the kind's name, never "Last.bdp"
    ASSERT_TRUE(fs::exists(file));
    TbufBudget check;
    check.LoadPromptFile(file.string());
    EXPECT_EQ(check.Prompts().ShortPrompts[blSaleries], "Wages?:");
    EXPECT_EQ(w->windowTitle(), "Budget Calculator");  // prompt files leave the caption alone
    EXPECT_TRUE(w->Documents().State().Recent()[0].empty());

    // Save then writes that file without asking, with the prompts as typed.
    w->findChild<QLineEdit*>("oedSaleriesPrmpt")->setText("Pay?:");
    TDocumentCommands::setDialogAnswer([](bool, const QString&) {
        ADD_FAILURE() << "a file dialog was shown";
        return QString();
    });
    // The modal account dialog would block SaveClick, so its dismissal is arranged first.
    // Rejecting it does not stop the prompt file from being written, as the reload below shows.
    WhenModal<TfrmAccountInfo>([](TfrmAccountInfo& d) { d.reject(); });
    w->SaveClick();
    check.LoadPromptFile(file.string());
    EXPECT_EQ(check.Prompts().ShortPrompts[blSaleries], "Pay?:");
}

TEST_F(BudgetWindowTest, ThePrintDialogRefusesARangeThatIsNoMonths)
{
    // The settings are written before the dialog is constructed, since it opens with them. No end
    // month is stored, and the dialog then shows 12.
    AppInfo->WriteInteger("Budget1", "FromMonth", 3);
    AppInfo->WriteBool("Budget1", "MonthRange", true);
    AppInfo->WriteBool("Budget1", "CurrentMonth", false);
    // AccountInfo() is shared by all callers, so it is emptied first; otherwise a name left by an
    // earlier test could spoil the check that a refused OK stores nothing.
    AccountInfo() = TAccountInfo();
    TfrmBudgetAccountInfo dialog;
    dialog.SettingsSection = "Budget1";
    dialog.show();
    QApplication::processEvents();
    shot(&dialog, "budget-print-dialog.png");
    // Opens as stored.
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbRange")->isChecked());
    EXPECT_EQ(value(&dialog, "oedFrom"), 3);
    EXPECT_EQ(value(&dialog, "oedTo"), 12);
    dialog.findChild<QLineEdit*>("oedFName")->setText("Ann");
    // 13 and 0 lie just outside the valid months 1 to 12, while -1 and 999 stand for a negative
    // and a far too large entry. Months in this dialog count from 1, unlike the buffer's indexes.
    for (long double bad : {13.0L, 0.0L, -1.0L, 999.0L}) {
        messages.clear();
        type(&dialog, "oedFrom", bad);
        click(&dialog, "btnOK");
        ASSERT_EQ(messages.size(), 1) << static_cast<double>(bad);
        EXPECT_EQ(messages[0], "Invalid month range");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(AccountInfo().FName, "");  // a refused OK changes nothing
        EXPECT_EQ(AppInfo->ReadInteger("Budget1", "FromMonth", 0), 3);
        // Cancel right after a refused OK is expected to leave the dialog open as well, and the
        // loop relies on that to try its next value in the same dialog.
        click(&dialog, "btnCancel");
        EXPECT_TRUE(dialog.isVisible());
    }
    // From after To runs over the year end.
    type(&dialog, "oedFrom", 11);
    type(&dialog, "oedTo", 2);
    click(&dialog, "btnOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.PrintRange, 1);
    // 11 to 2 means November, December, January and February. The dialog hands over both ends as
    // typed and does not swap them.
    EXPECT_EQ(dialog.RangeFrom, 11);
    EXPECT_EQ(dialog.RangeTo, 2);
    EXPECT_EQ(AccountInfo().FName, "Ann");
    EXPECT_EQ(AppInfo->ReadInteger("Budget1", "FromMonth", 0), 11);
}

TEST_F(BudgetWindowTest, TheInitialCashDialogKeepsItsAmountOnlyOnOK)
{
    TfrmInitialCash dialog;
    dialog.SetInitialCash(2000);
    EXPECT_EQ(dialog.GetInitialCash(), 2000);
    dialog.show();
    QApplication::processEvents();
    shot(&dialog, "budget-initial-cash.png");
    int changes = 0;
    // Connected only after the dialog has been filled, so the counter sees just the second call.
    // Setting the same 2,000 from code must not be reported as a change.
    QObject::connect(dialog.Edit(), &TEzNumEd::OnChange, [&] { ++changes; });
    dialog.SetInitialCash(2000);
    EXPECT_EQ(changes, 0);
}

TEST_F(BudgetWindowTest, PagesAtTheDefaultSizeAndResized)
{
    TcalcBudget* w = open();
    action(w, "mnuResettoDefaultSize");
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(800, 582));
    const char* names[] = {"expenses", "income", "expense-prompts", "income-prompts", "options"};
    // The names above follow the tab indexes, so their order has to match the pages. The loop ends
    // on index 4, and the button checks after it depend on the Options page still being in front.
    for (int p = 0; p < 5; ++p) {
        page(w, p);
        QApplication::processEvents();
        shot(w, (std::string("budget-") + names[p] + ".png").c_str());
    }
    // Only the input pages calculate; Save and Open are off on the Options page.
    EXPECT_FALSE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnSave")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbLocal")->isEnabled());
    w->resize(1000, 700);
    page(w, 0);
    QApplication::processEvents();
    shot(w, "budget-expenses-large.png");
    EXPECT_TRUE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
}

TEST_F(BudgetWindowTest, ThePrintoutsPdfsHoldTheExampleFigures)
{
    TbufBudget b;
    TcalcBudgetTransferRec rec;
    rec.Amounts = {1250, 200, 75, 180, 60, 50, 0, 350, 120, 90, 40, 25, 300, 30, 45, 25, 600, 150, 100,
                   200, 40, 60, 50, 75, 0, 45, 150, 100, 20, 35, 500, 5200, 0, 25, 0, 100, 300};
    TcalcBudgetTransferRec actual = rec;
    // Only groceries differ, 630 actual against 600 projected, so the monthly surplus is 630 and
    // 660. A report that read the wrong kind would print other figures.
    actual.Amounts[blGroceries] = 630;
    for (int m = 0; m < 12; ++m) {
        b.SetAmounts(rec);
        // Calculate works on the amounts last set and stores them with their totals under the
        // given kind and month. SetAmounts therefore comes before each call, as the two kinds take
        // turns.
        b.Calculate(false, m);
        b.SetAmounts(actual);
        b.Calculate(true, m);
    }
    b.InitialCashOnHand = 2000;
    b.SetTitle("Budget Calculator 1");
    platform::print::QtTextMetrics metrics;
    TBudgetPrintSettings print;
    // The settings hold only a pointer to the metrics, so the metrics object has to live until the
    // last report has been built.
    print.Metrics = &metrics;
    print.FontName = "Courier New";
    b.ReportKind = 1;
    b.ReportRange = 0;
    struct Case {
        const char* file;
        platform::print::PageDocument doc;
        const char* figure;
    };
    platform::print::PageDocument month = b.PrintBudget(print);
    // The year's reports run over all twelve months, as the Reports menu sets them.
    b.FirstMonth = 0;
    b.LastMonth = 11;
    // 22.2% is 1,250 of the month's income of 5,625. $9,920.00 is the opening 2,000 plus twelve
    // projected surpluses of 660 (5,625 less 4,965); from the actual budget it would be 9,560.
    const Case cases[] = {{"budget-month.pdf", month, "22.2%"},
                          {"budget-cash-flows.pdf", b.PrintCashFlows(false, print), "$9,920.00"},
                          {"budget-summary.pdf", b.PrintSavingsLoanSummary(print), "104%"}};
    for (const Case& c : cases) {
        const std::string file = (folder / c.file).string();
        ASSERT_TRUE(platform::print::renderToPdf(c.doc, QString::fromStdString(file)));
        const auto pages = pdf_text::Read(file);
        ASSERT_FALSE(pages.empty()) << c.file;
        EXPECT_NE(pages[0].text().find(c.figure), std::string::npos) << c.file << "\n" << pages[0].text();
        // The PDFs are kept only when the variable names a directory. Overwriting is asked for
        // because copy_file otherwise fails when the file is there from an earlier run.
        if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
            fs::copy_file(file, fs::path(dir) / c.file, fs::copy_options::overwrite_existing);
    }
}

}  // namespace

// A budget the main window hands over opens under either start choice and names itself in the caption.
TEST_F(BudgetWindowTest, AHandedOverBudgetOpensUnderEveryStartChoiceWithItsName)
{
    const std::string handed = (folder / "handed.bdg").string();
    {
        TbufBudget b;
        b.SetAmounts([] {
            TcalcBudgetTransferRec r;
            r.Amounts[blGroceries] = 321;
            return r;
        }());
        b.Calculate(true, 2);
        b.SaveFile(handed);
    }
    for (bool lastCalc : {true, false}) {
        SCOPED_TRACE(lastCalc);
        AppInfo->WriteBool("Budget", "DefaultLastenteredcalculation", lastCalc);
        AppInfo->WriteBool("Budget", "DefaultDefaults", !lastCalc);
        // Built by hand because open() passes on only an instance number, whereas here the start
        // arguments must also carry the path of the budget.
        auto* w = new TcalcBudget;
        TInstanceArgs args;
        args.instance = 2;
        args.document = QString::fromStdString(handed);
        w->InitInstance(args);
        EXPECT_EQ(w->Buffer().Month(true, 2).Amounts[blGroceries], 321);
        EXPECT_EQ(w->windowTitle(), "Budget Calculator  - [handed.bdg]");
        EXPECT_FALSE(w->Documents().State().Modified());
        // The opened budget is unchanged, so close() has to succeed at once, without the question
        // about saving.
        EXPECT_TRUE(w->close());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

// The window opens on Expenses with the first line ready for typing, also after a visit to the Options page.
TEST_F(BudgetWindowTest, TheWindowOpensOnExpensesWithTheFocusOnTheFirstLine)
{
    for (int instance : {1, 2}) {
        SCOPED_TRACE(instance);
        TcalcBudget* w = open(instance);
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        EXPECT_EQ(w->findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
        // Checked with an assertion because the next line reads the focused widget's name, and
        // there is none when no window is active.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "oedMortRentPmt");
        // The first window is left on Options and removed, so the second pass shows that a new
        // window starts on Expenses whatever page was in front last.
        page(w, 4);
        w->close();
        deleteCalculatorWindows();
    }
}

// Every amount as a person types it: letters passed over, negatives taken, a tenth digit refused with the
// range message; the month's total follows what the edit kept.
TEST_F(BudgetWindowTest, AmountsKeepWhatAPersonCanTypeAndTheTotalsFollow)
{
    TcalcBudget* w = open();
    QApplication::setActiveWindow(w);
    auto total = [&](const char* name) { return w->findChild<QLabel*>(name)->text(); };
    for (const number_keys::Case& c : number_keys::kMoneyCases) {
        SCOPED_TRACE(c.keys);
        messages.clear();
        // Leaving the edit is what calculates: the buffer and the total are checked right after
        // it, with no click on Calculate.
        number_keys::typeAndLeave(edit(w, "oedGroceries"), c.keys);
        EXPECT_EQ(value(w, "oedGroceries"), c.value);
        EXPECT_EQ(w->Buffer().Month(true, w->MonthIndex()).Amounts[blGroceries], c.value);
        EXPECT_EQ(total("strTotalMonExp"), QString::fromStdString(platform::text::format("%m", {c.value})));
        EXPECT_EQ(messages.contains("Value is not within required range"), c.refused) << messages.join("|").toStdString();
    }
    // With groceries back at zero the month has no expenses, so an income of -100 gives a
    // difference of -100, which the label shows in parentheses.
    type(w, "oedGroceries", 0);
    page(w, 1);
    number_keys::typeAndLeave(edit(w, "oedSaleries"), "-100");
    EXPECT_EQ(total("strSurplusDeficit"), "($100.00)");
}

// Tab runs down each group and on to the next as the page reads, then to the month commands.
TEST_F(BudgetWindowTest, TabFollowsTheGroupsAsThePageReads)
{
    TcalcBudget* w = open();
    QApplication::setActiveWindow(w);
    const std::pair<const char*, const char*> expenses[] = {
        {"oedMortRentPmt", "oedPropTaxes"},  {"oedFurniture", "oedCarPmts"}, {"oedOtherTrans", "oedHealthIns"},
        {"oedPersonalGroom", "oedGroceries"}, {"oedClothes", "oedVacations"}, {"oedBabysitting", "oedLifeIns"},
        {"oedInvestments", "btnPrior6"}};
    for (auto [from, to] : expenses)
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
    page(w, 1);
    // The income edits can take the focus only while their page is shown, hence the page change
    // before this loop. On both pages the last field leads to btnPrior6.
    for (auto [from, to] : {std::pair{"oedSaleries", "oedPensions"}, {"oedLoanAdvances", "btnPrior6"}})
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
}

// A damaged budget (empty, cut short, not text, another kind's) is refused with the message, and the named
// budget shown stays as it was: its months, caption, document name, Modified.
TEST_F(BudgetWindowTest, ADamagedBudgetIsRefusedAndTheOneShownStays)
{
    TcalcBudget* w = open();
    type(w, "oedGroceries", 100);
    click(w, "btnCalc");
    const std::string mine = (folder / "mine.bdg").string(), bad = (folder / "bad.bdg").string();
    dialogAnswer = QString::fromStdString(mine);
    w->SaveAsClick();
    std::ifstream in(mine, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    // The file holds 100 and the window 200, unsaved. A refusal that reread the old file or
    // cleared Modified would show in the checks of the loop.
    type(w, "oedGroceries", 200);
    click(w, "btnCalc");
    // The third case gives its length, 11, because it contains a zero byte: built from the literal
    // alone, the string would end after three bytes.
    const std::string cases[] = {"", whole.substr(0, whole.size() / 2), std::string("\x01\x02\xff\x00garbage", 11),
                                 "<?xml version=\"1.0\"?><NetWorth/>"};
    platform::ui::setAskAnswer(QMessageBox::No);
    for (const std::string& junk : cases) {
        SCOPED_TRACE(junk.size());
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << junk;
        messages.clear();
        w->OpenDocument(QString::fromStdString(bad));
        EXPECT_TRUE(messages.join("|").contains("Data file was created with an unsupported version."))
            << messages.join("|").toStdString();
        EXPECT_EQ(value(w, "oedGroceries"), 200);
        EXPECT_EQ(w->Buffer().Month(true, w->MonthIndex()).Amounts[blGroceries], 200);
        EXPECT_EQ(w->windowTitle(), "Budget Calculator  - [mine.bdg]");
        EXPECT_EQ(w->Documents().State().CurrentFile(), mine);
        EXPECT_TRUE(w->Documents().State().Modified());
    }
}

// A window closed while an amount has the focus leaves that field as it hides: it calculates once more, but a
// closed window is no one's last calculation, and the next window starts from the autosave.
TEST_F(BudgetWindowTest, AWindowClosedFromAnAmountIsNoOnesLastCalculation)
{
    QPointer<TcalcBudget> w = open();
    QApplication::setActiveWindow(w);
    number_keys::typeAndLeave(edit(w, "oedGroceries"), "444");
    edit(w, "oedGroceries")->setFocus();
    QApplication::processEvents();
    w->close();
    // Opened straight after close(), with no processEvents call between them. The caption without
    // a file name or number and the 444 show that it started from the autosave.
    TcalcBudget* next = open(2);
    EXPECT_EQ(next->windowTitle(), "Budget Calculator");
    EXPECT_EQ(next->Buffer().Month(true, next->MonthIndex()).Amounts[blGroceries], 444);
}

// "Defaults" starts from empty months and leaves the autosave as it is; "Last entered calculation" chosen
// again keeps the year the window showed at its close for the next one.
TEST_F(BudgetWindowTest, TheOpeningChoiceDecidesWhetherTheAutosaveOpens)
{
    // The choice is made on the Options page and the window then returns to Expenses, as a user
    // would leave it. What was chosen shows only in the next window opened.
    auto choose = [&](TcalcBudget* w, const char* choice) {
        page(w, 4);
        w->findChild<QRadioButton*>(choice)->setChecked(true);
        page(w, 0);
    };
    const fs::path autosave = folder / "Last.bdg";
    QPointer<TcalcBudget> w = open();
    type(w, "oedGroceries", 444);
    click(w, "btnCalc");
    w->close();
    ASSERT_TRUE(fs::exists(autosave));
    deleteCalculatorWindows();

    w = open();
    choose(w, "rbDefaults");
    w->close();
    deleteCalculatorWindows();
    w = open();
    // The two kinds of start differ in the caption: with "Defaults" the instance number is shown,
    // while a window opened from the autosave has none.
    EXPECT_EQ(w->windowTitle(), "Budget Calculator 1");
    EXPECT_EQ(value(w, "oedGroceries"), 0);
    {
        TbufBudget kept;
        kept.LoadFile(autosave.string());
        // The window closed under "Defaults" was showing 444 as well, so the file is read directly
        // to check that the amount is still there.
        EXPECT_EQ(kept.Month(true, w->MonthIndex()).Amounts[blGroceries], 444);
    }
    platform::ui::setAskAnswer(QMessageBox::No);
    type(w, "oedGroceries", 7);
    click(w, "btnCalc");
    // Chosen before the close, so that this window's 7 replaces the 444 in the autosave and is
    // what the next window shows.
    choose(w, "rbLastCalc");
    w->close();
    deleteCalculatorWindows();
    w = open();
    EXPECT_EQ(w->windowTitle(), "Budget Calculator");
    EXPECT_EQ(value(w, "oedGroceries"), 7);
}

// A prompt file opened on a prompts page fills the edits, and the lines take it when the user says Yes; a
// damaged one is refused with the message and the edits stay.
TEST_F(BudgetWindowTest, APromptFileReachesTheLinesAndADamagedOneIsRefused)
{
    const std::string prompts = (folder / "wages.bdp").string(), bad = (folder / "bad.bdp").string();
    {
        TbufBudget b;
        TcalcBudgetPromptsTransferRec rec;
        // The record is first filled with the current prompts, so changing one entry leaves the
        // others in the file as they were.
        b.GetPrompts(rec);
        rec.ShortPrompts[blSaleries] = "&Wages?:";
        b.SetPrompts(rec);
        b.SavePromptFile(prompts);
    }
    TcalcBudget* w = open();
    page(w, 3);  // Income Prompts
    dialogAnswer = QString::fromStdString(prompts);
    click(w, "btnLoad");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedSaleriesPrmpt")->text(), "Wages?:");
    // Loading fills the edits only. The prompts count as changed until the user leaves the page
    // and agrees to use them for the lines.
    EXPECT_TRUE(w->PromptsChanged());

    std::ifstream in(prompts, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    for (const std::string& junk : {std::string(), whole.substr(0, whole.size() / 2), std::string("\x01\x02garbage")}) {
        SCOPED_TRACE(junk.size());
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << junk;
        messages.clear();
        dialogAnswer = QString::fromStdString(bad);
        click(w, "btnLoad");
        EXPECT_TRUE(messages.join("|").contains("Data file was created with an unsupported version."))
            << messages.join("|").toStdString();
        EXPECT_EQ(w->findChild<QLineEdit*>("oedSaleriesPrmpt")->text(), "Wages?:");
    }
    // Cleared so that the question checked below can only come from the page change. The label
    // then takes the prompt with its accelerator mark, which the edit had shown without.
    messages.clear();
    platform::ui::setAskAnswer(QMessageBox::Yes);
    page(w, 1);  // Income
    EXPECT_TRUE(messages.join("|").contains("used by the current expense and income screens?"));
    EXPECT_EQ(w->findChild<QLabel*>("lSaleries")->text(), "&Wages?:");
}

// Show Button Hints off silences every button's hint; on, each shows its own.
TEST_F(BudgetWindowTest, ButtonHintsFollowTheirSwitch)
{
    // Each pair is a button's object name and the hint expected while the switch is on, so a
    // renamed button or a reworded hint has to be changed here too.
    const std::pair<const char*, const char*> hints[] = {
        {"btnPrior6", "Go back 6 months"},
        {"btnPrior", "Prior month"},
        {"btnNext", "Next month"},
        {"btnNext6", "Advance 6 months"},
        {"btnCalc", "Calculate [Alt][C]"},
        {"btnActualProjectedToggle", "Switch between actual and projected"},
        {"btnToggleInputPg", "Switch between income and expenses"},
        {"btnClose", "Close [Esc]"},
        {"btnHelp", "Help [F1]"},
        {"btnPrint", "Print schedule [Ctrl][P]"},
        {"btnCopy", "Copy to clipboard."},
        {"btnDupe", "Duplicate prior months entry"},
        {"btnSave", "Save [Alt][S]"},
        {"btnLoad", "Load data from disk [Alt][L]"},
        {"btnReset", "Reset - Clear all values."},
        {"btnUndo", "Undo changes since last calculation."}};
    ExpectButtonHintsFollowTheirSwitch<TcalcBudget>(hints);
}
