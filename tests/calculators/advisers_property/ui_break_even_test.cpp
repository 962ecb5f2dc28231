// The break-even window driven as a user would: the pages and their buttons, the cost grids with their
// totals, Calc, Copy and Print, second windows, the Options page, documents and closing. The figures are the
// textbook cost-volume-profit ones: units = costs / (price - one unit's components).
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "calculators/advisers_property/break_even_calc.h"
#include "calculators/registry.h"
#include "documents/calculator_kind.h"
#include "platform/page_writer.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/string_grid.h"
#include "shell/calculator_registry.h"
#include "shell/page_printing.h"
#include "shell/tlyra6_main.h"
#include "tests/calculators/advisers_property/tab_walk.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/country_profile.h"

namespace fs = std::filesystem;
using BeWindow = break_even_calc::TadvBreakEven;

namespace {

// Drives the break-even window as a whole: tests press its buttons and type into its fields and
// grids, found by object name, then read back the labels, the window's buffer and the collected
// messages. Typed amounts pass from a grid into the buffer, Calc turns the buffer into results,
// and the Results page shows them. Changing pages takes the inputs but calculates nothing; Calc,
// Copy and Print do calculate. The window state, the print sink and the preset answer to questions
// outlive a test body, so the teardown puts them back.
class BreakEvenWindow : public DocumentWindowTest {
protected:
    BreakEvenWindow() : DocumentWindowTest("tallyra-break-even-") {}
    void TearDown() override
    {
        // The windows go first, while the print sink, the preset answer and the base fixture are
        // still in place for whatever their closing does.
        deleteCalculatorWindows();
        // The sinks set by the tests capture a vector local to the test body by reference. That
        // vector is gone by now, so the sink has to be dropped before anything else prints.
        setPrintedPageSink(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    static QTabWidget* tabs(QWidget* w) { return w->findChild<QTabWidget*>("PageControl1"); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }
    static QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }
    // An amount typed into a grid's cell and taken as the user leaves it.
    static void typeAmount(BeWindow* w, TBreakEvenList list, int row, const char* digits)
    {
        platform::ui::StringGrid& g = w->Grid(list);
        w->activateWindow();
        g.setFocus();
        g.setCurrentCell(row + 1, 2);
        // The first key may open an editor in the cell that takes the focus, so the receiver is
        // looked up again for each key. The grid itself gets the key when nothing has the focus.
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &g, *c);
        // Until the edit is committed the digits stand in the cell's editor and not in the buffer.
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(g.commitEdit());
    }
    // Fixed 10,000, variable 2,000, price 50, components 20 a unit, through the pages.
    static void enterTextbook(BeWindow* w)
    {
        // From a new window this ends on Component Costs with nothing calculated yet, so the
        // caller's next click on btnNext is the Calc.
        type(w, "oedPrice", 50);
        click(w, "btnNext");
        typeAmount(w, blFixed, 0, "10000");
        click(w, "btnNext");
        typeAmount(w, blVariable, 0, "2000");
        click(w, "btnNext");
        typeAmount(w, blComponent, 0, "20");
    }
    // What the buttons should look like on one page. One flag covers Print and Copy, another Reset
    // and Undo, because each pair is expected to switch together.
    struct State {
        bool prior, next;
        const char* nextCaption;
        bool output, resetUndo;
    };
    static void expectState(QWidget* w, const State& s)
    {
        EXPECT_EQ(button(w, "btnPrior")->isEnabled(), s.prior);
        EXPECT_EQ(button(w, "btnNext")->isEnabled(), s.next);
        // The button's text keeps the ampersand that marks its shortcut letter, so the expected
        // captions are written with it.
        EXPECT_EQ(button(w, "btnNext")->text(), s.nextCaption);
        EXPECT_EQ(button(w, "btnPrint")->isEnabled(), s.output);
        EXPECT_EQ(button(w, "btnCopy")->isEnabled(), s.output);
        EXPECT_EQ(button(w, "btnReset")->isEnabled(), s.resetUndo);
        EXPECT_EQ(button(w, "btnUndo")->isEnabled(), s.resetUndo);
    }
};

TEST_F(BreakEvenWindow, ANewWindowShowsFiftyDefaultLinesPerGridAndTheCaption)
{
    auto* w = openWindow<BeWindow>(1, true);
    EXPECT_EQ(w->windowTitle(), "Break Even Point Calculator");  // started from the last calculation
    const std::pair<TBreakEvenList, const char*> grids[] = {
        {blFixed, "Fixed Costs?:"}, {blVariable, "Variable Costs?:"}, {blComponent, "Component Costs?:"}};
    for (const auto& [list, description] : grids) {
        platform::ui::StringGrid& g = w->Grid(list);
        // Fifty lines and the heading row.
        EXPECT_EQ(g.rowCount(), 51);
        EXPECT_EQ(g.cell(0, 1), "Description");
        EXPECT_EQ(g.cell(50, 0), "50)");
        EXPECT_EQ(g.cell(50, 1), description);
        // The model counts rows without the heading, so its index 49 is the same line as grid row
        // 50.
        EXPECT_EQ(g.model()->index(49, 2).data().toString(), "$0.00");
    }
    EXPECT_EQ(value(w, "oedPrice"), 0);
    EXPECT_EQ(label(w, "lTotalFixedCosts"), "Total fixed costs:");
    EXPECT_EQ(label(w, "lSellingInfo4"), "will be the number of hours or days which must be billed to break even.");
}

TEST_F(BreakEvenWindow, ButtonStatesFollowThePage)
{
    auto* w = openWindow<BeWindow>(1, true);
    // One row for each page, in the order of the Page enumeration, since the index is cast to a
    // page below. A page added or moved needs its row here. Results, the fifth, is the one page
    // with Print and Copy on and with Reset and Undo off.
    const State states[] = {
        {false, true, "Ne&xt", false, true},  {true, true, "Ne&xt", false, true}, {true, true, "Ne&xt", false, true},
        {true, true, "&Calc", false, true},   {true, false, "&Calc", true, false},
        {false, false, "Ne&xt", false, true},
    };
    for (int p = 0; p < BeWindow::kPageCount; ++p) {
        SCOPED_TRACE(p);
        w->ShowPage(static_cast<BeWindow::Page>(p));
        expectState(w, states[p]);
    }
}

TEST_F(BreakEvenWindow, NextOnComponentCostsCalculatesAndShowsTheTextbookResults)
{
    auto* w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    EXPECT_EQ(label(w, "strTotalUnitCost"), "$20.00");  // one unit's, while editing
    // Looks for the colour alone, so the rest of the style sheet may change freely.
    EXPECT_TRUE(w->findChild<QLabel*>("strTotalUnitCost")->styleSheet().contains("#008000"));
    click(w, "btnNext");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(w->CurrentPage(), BeWindow::pgResults);
    // Costs of 10,000 + 2,000 over a margin of 50 - 20 give 400 units, and 400 x 50 gives the
    // 20,000 of sales on the next line.
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 400);
    EXPECT_EQ(value(w, "oedSaleBrkEven"), 20000);
    // Shares of the 20,000 in sales: 10,000 is 50 %, 2,000 is 10 % and components of 8,000 are 40
    // %. They add up to 100 because nothing is left over at break even. Compared as floats, which
    // allows for rounding in the last digits.
    EXPECT_FLOAT_EQ(float(value(w, "oedFixCostSal")), 50);
    EXPECT_FLOAT_EQ(float(value(w, "oedVarCostSal")), 10);
    EXPECT_FLOAT_EQ(float(value(w, "oedMatCostSal")), 40);
    EXPECT_EQ(label(w, "strTotalUnitCost"), "$8,000.00");  // 20 x 400 units
    EXPECT_EQ(label(w, "lFixCostSal"), "$10,000.00 in fixed costs as % of sales:");
    EXPECT_TRUE(w->Documents().State().Modified());
    shot(w, "break_even_results.png");
}

TEST_F(BreakEvenWindow, ComponentsAtThePriceSayWhyKeepThePageAndTheAmount)
{
    auto* w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    click(w, "btnNext");
    // Back from a finished calculation, so that there are results and a total which the refusal
    // below must leave standing.
    w->ShowPage(BeWindow::pgComponentCosts);
    messages.clear();
    // Brings one unit's components to 20 + 30, exactly the price. The margin would be 0 and the
    // division impossible, so equality is refused as well as a higher total.
    typeAmount(w, blComponent, 1, "30");  // 50 a unit: no margin
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "'Selling Price' must be greater than total of component costs");
    // The refusal concerns the total, not the entry: the amount typed stays in the buffer.
    EXPECT_EQ(w->Buffer().Costs(blComponent)[1].Amount, 30);
    // Still the total of the last calculation, 20 x 400, and not the $50.00 that one unit would
    // now cost.
    EXPECT_EQ(label(w, "strTotalUnitCost"), "$8,000.00");
    click(w, "btnNext");
    // The messages were not cleared since the edit, so this is the edit's refusal plus the one
    // from Calc.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(w->CurrentPage(), BeWindow::pgComponentCosts);
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 400);
}

TEST_F(BreakEvenWindow, LettersInAnAmountAndLongDescriptionsAreBounded)
{
    auto* w = openWindow<BeWindow>(1, true);
    type(w, "oedPrice", 50);
    click(w, "btnNext");
    typeAmount(w, blFixed, 0, "12ab3");
    // The letters are dropped and the digits around them close up: 1, 2, 3.
    EXPECT_EQ(w->Buffer().Costs(blFixed)[0].Amount, 123);
    platform::ui::StringGrid& g = w->Grid(blFixed);
    g.setCurrentCell(2, 1);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &g, 'x');
    ASSERT_TRUE(g.commitEdit());
    // Thirty letters were typed and 25 are kept. The buffer and the cell are both checked, so the
    // grid can't show more than the document holds.
    EXPECT_EQ(w->Buffer().Costs(blFixed)[1].Description, std::string(25, 'x'));
    EXPECT_EQ(g.cell(2, 1), QString(25, 'x'));
}

TEST_F(BreakEvenWindow, ATabClickShowsTheResultsWithoutCalculating)
{
    auto* w = openWindow<BeWindow>(1, true);
    // A fresh window's Results page shows what its record holds, and asks nothing of its empty inputs.
    w->ShowPage(BeWindow::pgResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(w->CurrentPage(), BeWindow::pgResults);
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 0);
    EXPECT_EQ(label(w, "lFixCostSal"), "Fixed Costs as % of Sales:");

    enterTextbook(w);
    w->ShowPage(BeWindow::pgResults);  // by its tab, from Component Costs: no calculation
    // All inputs for 400 units are entered by now, yet the tab alone leaves the result at 0.
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 0);
    w->ShowPage(BeWindow::pgComponentCosts);
    click(w, "btnNext");  // Calc
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 400);  // (10,000 + 2,000) / (50 - 20)
    // A price changed since, then Fixed Costs and its tab to Results: the last calculated results.
    w->ShowPage(BeWindow::pgSellingPrice);
    type(w, "oedPrice", 20);  // no margin over one unit's components: a calculation would refuse it
    // Leaving Selling Price takes the typed 20 into the record, and stopping at Fixed Costs shows
    // that this route to Results doesn't calculate either.
    w->ShowPage(BeWindow::pgFixedCosts);
    messages.clear();
    w->ShowPage(BeWindow::pgResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(w->CurrentPage(), BeWindow::pgResults);
    // With the price at 20 and components at 20 a calculation would have given a message and no
    // result, so 400 can come only from the earlier one.
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 400);
    EXPECT_EQ(label(w, "lFixCostSal"), "$10,000.00 in fixed costs as % of sales:");
    EXPECT_EQ(w->Buffer().TransferRec().PriceValue, 20);  // the typed price is kept
}

TEST_F(BreakEvenWindow, UndoPutsBackThePriceLastTakenAndKeepsGridEdits)
{
    auto* w = openWindow<BeWindow>(1, true);
    type(w, "oedPrice", 50);
    // Next takes the 50 into the record, which makes it the price that Undo returns to.
    click(w, "btnNext");
    typeAmount(w, blFixed, 0, "900");
    click(w, "btnPrior");
    // Typed with no page change afterwards, so the 70 is in the field but not yet taken.
    type(w, "oedPrice", 70);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedPrice"), 50);
    // The 900 reached the buffer when the cell was committed, and putting the price back doesn't
    // touch the lists.
    EXPECT_EQ(w->Buffer().Costs(blFixed)[0].Amount, 900);
}

TEST_F(BreakEvenWindow, CopyAndPrintCalculateFirst)
{
    auto* w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    // Reaching Results this way calculates nothing, so the $20,000.00 looked for below has to come
    // from Copy itself.
    w->ShowPage(BeWindow::pgResults);
    click(w, "btnCopy");
    const std::string text = platform::ui::Clipboard::text();
    // The copied heading carries the window's number, and its lines end in CR LF.
    EXPECT_NE(text.find("Break Even Point Calculator 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("$20,000.00"), std::string::npos) << text;
    std::vector<platform::print::PageDocument> printed;
    // Hands the printed document to the test. The vector is captured by reference and so has to
    // outlive the printing.
    setPrintedPageSink([&](const platform::print::PageDocument& d) { printed.push_back(d); });
    // Set straight in the buffer, past the grid, so the results on show are out of date when Print
    // is chosen.
    w->Buffer().SetAmount(blFixed, 0, 16000);  // 18,000 / 30 = 600 units
    w->findChild<QAction*>("mnuResults")->trigger();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 600);
    bool sales = false;
    // Sales at the new point are 600 x 50 = 30,000. A part of a text is enough, as the amount may
    // share its item with other words.
    for (const auto* item : printed[0].textsOn(1)) sales = sales || item->text.find("$30,000.00") != std::string::npos;
    EXPECT_TRUE(sales);
    EXPECT_DOUBLE_EQ(printed[0].setup.left, 0.3);
    // A copy to look at, made when the variable names a folder; the test doesn't depend on it.
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        platform::print::renderToPdf(printed[0], QString::fromUtf8(dir) + "/break_even_print.pdf");
}

TEST_F(BreakEvenWindow, ASecondWindowStartsWithTheFirstsPriceListsAndResults)
{
    auto* first = openWindow<BeWindow>(1, true);
    enterTextbook(first);
    click(first, "btnNext");
    // Opened while the first window is still there and without the test saving anything.
    auto* second = openWindow<BeWindow>(2, true);
    EXPECT_EQ(second->windowTitle(), "Break Even Point Calculator 2");
    EXPECT_EQ(value(second, "oedPrice"), 50);
    EXPECT_EQ(value(second, "oedUnitBrkEven"), 400);
    EXPECT_EQ(second->Grid(blFixed).model()->index(0, 2).data().toString(), "$10,000.00");
    // Compares the whole component list, descriptions included, where the lines around it look at
    // single values.
    EXPECT_EQ(second->Buffer().Costs(blComponent), first->Buffer().Costs(blComponent));
    EXPECT_EQ(label(second, "lMatCostSal"), "$8,000.00 in material costs as % of sales:");
}

TEST_F(BreakEvenWindow, OptionsAreStoredOnLeavingAndResetShowsSellingPrice)
{
    auto* w = openWindow<BeWindow>(1, true);
    w->ShowPage(BeWindow::pgOptions);
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbLocal")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbGlobal")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbPublisher")->isEnabled());
    // A real click, because setChecked would not send the clicked signal that a page may be
    // listening to.
    w->findChild<QRadioButton*>("rbDefaults")->click();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbPublisher")->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbGlobal")->isEnabled());
    // Leaving the Options page is what stores them.
    w->ShowPage(BeWindow::pgFixedCosts);
    // The fallback given to each read is the opposite of the value expected, so a key that was not
    // written fails the check.
    EXPECT_TRUE(AppInfo->ReadBool("BreakEvenPoint", "DefaultDefaults", false));
    EXPECT_FALSE(AppInfo->ReadBool("BreakEvenPoint", "DefaultLastenteredcalculation", true));
    w->ShowPage(BeWindow::pgOptions);
    // A price for Reset to clear: the field must be back at 0 below, not at 12.
    type(w, "oedPrice", 12);
    click(w, "btnReset");
    EXPECT_EQ(w->CurrentPage(), BeWindow::pgSellingPrice);
    expectState(w, {false, true, "Ne&xt", false, true});
    EXPECT_EQ(value(w, "oedPrice"), 0);
}

TEST_F(BreakEvenWindow, DocumentsRoundTripAndARefusedFileChangesNothing)
{
    auto* w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    click(w, "btnNext");
    const QString path = QString::fromStdString((folder / "Data" / "shop.brk").string());
    // Stands in for the name a user would choose in the file dialog.
    dialogAnswer = path;
    ASSERT_TRUE(w->Documents().SaveAs());
    EXPECT_EQ(w->windowTitle(), "Break Even Point Calculator  - [shop.brk]");
    EXPECT_FALSE(w->Documents().State().Modified());

    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // window opens it.
    std::ofstream((folder / "Data" / "other.brk").string()) << "<LoanComparison/>";
    // A mark in the current document: if the refused file had replaced or cleared the lists, this
    // 1 would be gone.
    w->Buffer().SetAmount(blFixed, 1, 1);
    messages.clear();
    w->OpenDocument(QString::fromStdString((folder / "Data" / "other.brk").string()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Version Mismatch");
    EXPECT_EQ(w->Buffer().Costs(blFixed)[1].Amount, 1);
    EXPECT_EQ(w->windowTitle(), "Break Even Point Calculator  - [shop.brk]");

    auto* other = openWindow<BeWindow>(2, true);
    messages.clear();
    other->OpenDocument(path);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(value(other, "oedUnitBrkEven"), 400);
    EXPECT_EQ(other->Grid(blVariable).model()->index(0, 2).data().toString(), "$2,000.00");
    EXPECT_EQ(other->windowTitle(), "Break Even Point Calculator  - [shop.brk]");
}

// The sample saved under another name and reopened: the price, the three lists and the results it opened
// with, calculated again as it opens, and nothing to save. Its price is not above its components: each opening
// says so, as Calc does.
TEST_F(BreakEvenWindow, TheSampleSavedAndReopenedHoldsTheSameListsAndResults)
{
    const QStringList refused{"'Selling Price' must be greater than total of component costs"};
    auto* w = openWindow<BeWindow>(1, true);
    const std::string sample = (folder / "Data" / "sample.brk").string();
    // Works on a copy in the test's own folder, so the shared sample is not written to.
    fs::copy_file(std::string(TALLYRA_TEST_DATA) + "/documents/sample.brk", sample);
    w->OpenDocument(QString::fromStdString(sample));
    ASSERT_EQ(messages, refused);
    messages.clear();
    // Copied by value before the save, so the reopened document is compared with what was first
    // opened and not with something the save may have altered.
    const TadvBrkEvnTransferClass opened = w->Buffer().TransferRec();
    dialogAnswer = QString::fromStdString((folder / "Data" / "again.brk").string());
    ASSERT_TRUE(w->Documents().SaveAs());
    auto* again = openWindow<BeWindow>(2, true);
    again->OpenDocument(dialogAnswer);
    EXPECT_EQ(messages, refused);
    // The calculation done on opening, though refused, must not count as a change by the user.
    EXPECT_FALSE(again->Documents().State().Modified());
    for (int l = 0; l < kBreakEvenListCount; ++l)
        EXPECT_EQ(again->Buffer().Costs(TBreakEvenList(l)), w->Buffer().Costs(TBreakEvenList(l))) << l;
    EXPECT_EQ(again->Buffer().TransferRec(), opened);
    EXPECT_EQ(value(again, "oedUnitBrkEven"), value(w, "oedUnitBrkEven"));
    EXPECT_EQ(label(again, "lFixCostSal"), label(w, "lFixCostSal"));
    EXPECT_EQ(again->windowTitle(), "Break Even Point Calculator  - [again.brk]");
}

// The sample's price is not above its components. A cell of its grids opened and accepted as it was (F2, Enter)
// is no edit, in either country: no total is worked out again, nothing is said (each once repeated the
// refusal) and the document is unchanged. A changed amount still works its total out and says why it cannot.
TEST_F(BreakEvenWindow, ACellOfTheSampleAcceptedUnchangedSaysNothingAndChangesNothing)
{
    const QStringList refused{"'Selling Price' must be greater than total of component costs"};
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        SCOPED_TRACE(locale);
        CountryProfile profile(locale);
        // A country whose locale is not installed is passed over; the other round still runs.
        if (!profile.available())
            continue;
        auto* w = openWindow<BeWindow>(1, true);
        const std::string sample = (folder / "Data" / (std::string("sample") + locale + ".brk")).string();
        fs::copy_file(std::string(TALLYRA_TEST_DATA) + "/documents/sample.brk", sample, fs::copy_options::overwrite_existing);
        w->OpenDocument(QString::fromStdString(sample));
        ASSERT_EQ(messages, refused);
        messages.clear();
        ASSERT_FALSE(w->Documents().State().Modified());
        w->ShowPage(BeWindow::pgComponentCosts);
        platform::ui::StringGrid& g = w->Grid(blComponent);
        const QString total = label(w, "strTotalUnitCost");
        // Without an active window setFocus would give no widget the keyboard focus, and Enter
        // below needs one to go to.
        QApplication::setActiveWindow(w);
        // The description and the amount are both tried, as each is accepted through its own cell.
        for (int c : {1, 2}) {
            SCOPED_TRACE(c);
            const QString text = g.cell(1, c);
            g.setFocus();
            g.setCurrentCell(1, c);
            QTest::keyClick(&g, Qt::Key_F2);
            ASSERT_TRUE(g.editing());
            // With the cell open, its editor should hold the focus, and Enter must go there rather
            // than to the grid.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Moving to the next line would also commit an edit still open, so both ways of
            // accepting are covered.
            g.setCurrentCell(2, c);
            QApplication::processEvents();
            EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            EXPECT_EQ(g.cell(1, c), text);
        }
        EXPECT_FALSE(w->Documents().State().Modified());
        EXPECT_EQ(label(w, "strTotalUnitCost"), total);
        shot(w, (std::string("break_even_unchanged_") + locale + ".png").c_str());
        // The counterpart: a real change on the second line must calculate the total, repeat the
        // refusal and mark the document.
        typeAmount(w, blComponent, 1, "5");
        EXPECT_EQ(messages, refused);
        EXPECT_EQ(w->Buffer().Costs(blComponent)[1].Amount, 5);
        EXPECT_TRUE(w->Documents().State().Modified());
        messages.clear();
        // The document is modified now, so closing may ask about saving. The window has to go
        // within the round, since the next one opens the same instance under another country.
        platform::ui::setAskAnswer(QMessageBox::No);
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
    }
}

TEST_F(BreakEvenWindow, AFailedSaveSaysSoAndStaysModified)
{
    auto* w = openWindow<BeWindow>(1, true);
    type(w, "oedPrice", 75);
    // The folder "missing" is not created, so the file can't be written.
    dialogAnswer = QString::fromStdString((folder / "missing" / "a.brk").string());
    EXPECT_FALSE(w->Documents().SaveAs());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The document could not be saved.")) << messages[0].toStdString();
    EXPECT_TRUE(w->Documents().State().Modified());
    // The title keeps its plain form: a name that couldn't be saved is not taken on.
    EXPECT_EQ(w->windowTitle(), "Break Even Point Calculator");
}

// Closing keeps the inputs as shown in "last.brk"; the next window starts from it with the plain title.
TEST_F(BreakEvenWindow, ClosingAutosavesTheInputsAsShownAndTheNextWindowReadsThem)
{
    // The pointer turns null when the window is destroyed, which is how the test knows that
    // closing deleted it.
    QPointer<BeWindow> w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    type(w, "oedPrice", 60);  // typed, never taken by a page change
    // Refusing to save the document doesn't stop the autosave, which is checked below.
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    QApplication::processEvents();
    ASSERT_TRUE(w.isNull());
    ASSERT_TRUE(fs::exists(folder / "last.brk"));
    auto* next = openWindow<BeWindow>(1, true);
    EXPECT_EQ(next->windowTitle(), "Break Even Point Calculator");
    // The 60 in the field, not the 50 that Next had taken.
    EXPECT_EQ(value(next, "oedPrice"), 60);
    EXPECT_EQ(next->Buffer().Costs(blComponent)[0].Amount, 20);
    EXPECT_EQ(value(next, "oedUnitBrkEven"), 300);  // 12,000 / (60 - 20), calculated as it opened
    // The autosave is not listed among the recent documents.
    EXPECT_TRUE(next->Documents().State().Recent()[0].empty());
}

// Options never stored: the window starts as a new one, under "Last entered calculation".
TEST_F(BreakEvenWindow, AnUnreadableStartDocumentStartsAsANewWindow)
{
    std::ofstream((folder / "last.brk").string()) << "short";
    auto* w = openWindow<BeWindow>(1, false);
    // A bad start document is passed over in silence, unlike a file the user opens, which brings
    // "Version Mismatch".
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLastCalc")->isChecked());
    EXPECT_FALSE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
}

// The main window opens a .brk file handed to it in this adviser, under its name.
TEST_F(BreakEvenWindow, TheMainWindowOpensBrkFilesHereAndASecondWindowIsTheSecond)
{
    {
        // The file is written from a buffer alone, without a window, so the main window meets it
        // as one from elsewhere.
        TbufBreakEven b;
        TadvBrkEvnTransferClass v;
        v.PriceValue = 40;
        b.SetTransferRec(v);
        b.SetAmount(blFixed, 0, 3000);
        b.SaveToFile((folder / "Data" / "handed.brk").string());
    }
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    auto* main = new TfrmTlyraMain;
    // Set before OpenDataFile, so that the main window can tell from the extension which
    // calculator the file belongs to.
    main->kindFromExtension = [](const QString& name) { return CalculatorKindFromExtension(name.toStdString()); };
    main->PendingDocument = QString::fromStdString((folder / "Data" / "handed.brk").string());
    main->OpenDataFile();
    const int entry = CalculatorByClass("TadvBreakEven");
    // Gives null both for an empty slot and for a window of another class, so the assertion
    // catches either.
    auto* w = dynamic_cast<BeWindow*>(main->Slot(entry, 1));
    ASSERT_NE(w, nullptr) << messages.join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), "Break Even Point Calculator  - [handed.brk]");
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 75);  // 3,000 / 40
    TCalculatorWindow* second = main->OpenCalculator(entry);
    ASSERT_NE(second, nullptr);
    // The second window is the second (its bounds), and under "Last entered calculation" shows the title alone.
    EXPECT_EQ(second->BoundsSection().right(1), "2");
    EXPECT_EQ(second->windowTitle(), "Break Even Point Calculator");
    delete main;
}

// Every fixed line filled, a credit among them and accented descriptions: the printout on paper (a PDF read
// back with pdftotext) lists all fifty with their whole letters, the credit in parentheses, over two pages,
// and the results of (6,300 - 300 + 48 x 100 + 750) / (25 - 10) = 770 units.
TEST_F(BreakEvenWindow, AFullListWithACreditAndAccentsPrintsWhole)
{
    auto* w = openWindow<BeWindow>(1, true);
    type(w, "oedPrice", 25);
    TbufBreakEven& b = w->Buffer();
    b.SetDescription(blFixed, 0, "Électricité générale été");
    b.SetAmount(blFixed, 0, 6300);
    b.SetDescription(blFixed, 1, "Remise du négociant");
    b.SetAmount(blFixed, 1, -300);
    for (int row = 2; row < TbufBreakEven::kRows; ++row) {
        b.SetDescription(blFixed, row, "Dépôt n° " + std::to_string(row + 1));
        b.SetAmount(blFixed, row, 100);
    }
    b.SetDescription(blVariable, 0, "Matériel de bureau élégant, très cher");  // 37 characters
    b.SetAmount(blVariable, 0, 750);
    b.SetDescription(blComponent, 0, "Pièces détachées");
    b.SetAmount(blComponent, 0, 10);
    std::vector<platform::print::PageDocument> pages;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { pages.push_back(d); });
    w->findChild<QAction*>("mnuResults")->trigger();
    // One print job, though it runs over two pages.
    ASSERT_EQ(pages.size(), 1u) << messages.join('\n').toStdString();
    EXPECT_EQ(value(w, "oedUnitBrkEven"), 770);
    const std::string pdf = (folder / "break_even.pdf").string();
    ASSERT_TRUE(platform::print::renderToPdf(pages[0], QString::fromStdString(pdf)));
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(dir) / "break_even_full_list.pdf", fs::copy_options::overwrite_existing);
    const std::string text = PdfToText(pdf);
    if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    // The tool ends a page with a form feed, so two of them mean at least two pages.
    EXPECT_GE(std::count(text.begin(), text.end(), '\f'), 2) << text;  // a page break ends each page
    for (int row = 2; row < TbufBreakEven::kRows; ++row) {
        const std::string line = "Dépôt n° " + std::to_string(row + 1);
        // The blank after the number keeps "n° 5" from being found inside "n° 50".
        EXPECT_NE(text.find(line + " "), std::string::npos) << line;
    }
    // The description is cut after 25 letters, not bytes: an é takes two bytes in UTF-8 and must
    // not be split. The fixed total is 6,300 - 300 + 4,800 = 10,800, and sales are 770 x 25 =
    // 19,250.
    for (const char* whole : {"Électricité générale été", "Remise du négociant", "($300.00)", "Matériel de bureau élégan",
                              "Pièces détachées", "$10,800.00", "770.0", "$19,250.00"})
        EXPECT_NE(text.find(whole), std::string::npos) << whole << "\n" << text;
    EXPECT_EQ(text.find("élégant"), std::string::npos);  // cut at 25 characters
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos);  // no replacement character
}

// The percentage captions grow with their amounts after a Calc ("$10,000.00 in fixed costs as % of
// sales:"): at the default size each is laid out at least as wide as it needs, so none is cut.
TEST_F(BreakEvenWindow, ResultCaptionsReadWholeAtTheDefaultSize)
{
    auto* w = openWindow<BeWindow>(1, true);
    enterTextbook(w);
    click(w, "btnNext");
    ASSERT_EQ(w->CurrentPage(), BeWindow::pgResults);
    // Lets the layout settle after the captions have grown, before any width is read.
    QApplication::processEvents();
    for (const char* name : {"lFixCostSal", "lVarCostSal", "lMatCostSal", "lUnitBrkEven", "lSaleBrkEven"}) {
        auto* caption = w->findChild<QLabel*>(name);
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << name << ": " << caption->text().toStdString();
        // A label can be wide enough and still be clipped by its parent, so the part really
        // visible is measured too.
        EXPECT_TRUE(caption->visibleRegion().boundingRect().width() >= caption->sizeHint().width()) << name;
    }
    shot(w, "break_even_results_default.png");
}

TEST_F(BreakEvenWindow, LooksRightAtDefaultSizeAndResized)
{
    auto* w = openWindow<BeWindow>(1, true);
    // No figures are checked from here on; the pictures are for looking at, at the default size
    // and at 900 x 700.
    enterTextbook(w);
    shot(w, "break_even_components.png");
    w->resize(900, 700);
    QApplication::processEvents();
    shot(w, "break_even_components_900.png");
    w->ShowPage(BeWindow::pgSellingPrice);
    shot(w, "break_even_price.png");
    w->ShowPage(BeWindow::pgOptions);
    shot(w, "break_even_options.png");
}

// Tab goes from the price to Next; in a cost grid from cell to cell, and from the last cell on to the buttons.
TEST_F(BreakEvenWindow, TabGoesCellToCellAndOutOfTheLastCell)
{
    auto* w = openWindow<BeWindow>(1, true);
    // The walk lists the starting field first, then one name for each Tab. Prior is disabled on
    // this page, so Next follows the price.
    EXPECT_EQ(TabWalk(w, w->findChild<QWidget*>("oedPrice"), 1), QStringList({"oedPrice", "btnNext"}));
    w->ShowPage(BeWindow::pgFixedCosts);
    platform::ui::StringGrid& g = w->Grid(blFixed);
    g.setCurrentCell(49, 2);
    EXPECT_EQ(TabWalk(w, &g, 3), QStringList({"sgFixedCosts", "sgFixedCosts", "sgFixedCosts", "btnPrior"}));
    g.setCurrentCell(49, 2);
    QTest::keyClick(&g, Qt::Key_Tab);
    // The same first step looked at closely: Tab after an amount goes to the next line's
    // description and skips the number column.
    EXPECT_EQ(g.currentRowIndex(), 50);
    EXPECT_EQ(g.currentColIndex(), 1);
}

}  // namespace
