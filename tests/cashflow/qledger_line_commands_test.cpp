// The row commands and their undo over the cash-flow document, under the rules of both windows: the
// classic window pastes below the current row, the wizard in front of it and keeps lines 1 and 2 from Cut
// and Delete. Lines are told apart by their amounts.
#include <gtest/gtest.h>

#include "cashflow/qledger_line_commands.h"
#include "core/date_math.h"
#include "platform/coded_exception.h"
#include "tests/support/civil_date.h"
#include "tests/support/qledger_documents.h"
#include "tests/support/raised_code.h"

namespace {

using qledger_test::AddLine;

constexpr TLineCommandRules kClassic{};
constexpr TLineCommandRules kWizard{.pasteBeforeCurrentRow = true, .firstTwoLinesKept = true};

// A loan of 10,000 on line 1, then single payments of 2, 3, .. n on the first of each month from February
// 2026: line k holds amount k.
void Lines(TbufQLedger& doc, int n)
{
    qledger_test::MonthlyCompounding(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    for (int k = 2; k <= n; ++k)
        AddLine(doc, 9, Date(2026, k, 1), k, 1);
}

std::vector<double> Amounts(const TbufQLedger& doc)
{
    std::vector<double> out;
    for (int i = 1; i <= doc.LineCount(); ++i)
        out.push_back(doc.GetLine(i)->Amount);
    return out;
}

TLineSelection Marked(std::vector<int> lines, int currentRow = 0)
{
    return {.marked = std::move(lines), .currentRow = currentRow, .allSelected = false};
}

const TLineSelection kAll{.marked = {}, .currentRow = 0, .allSelected = true};

struct Window {
    const char* name;
    TLineCommandRules rules;
};
const Window kWindows[] = {{"classic", kClassic}, {"wizard", kWizard}};

TEST(QLedgerLineCommands, SelectedRunIsTheFirstUnbrokenRun)
{
    TbufQLedger doc;
    Lines(doc, 6);
    TQLedgerLineCommands commands(doc);
    const struct {
        TLineSelection selection;
        std::pair<int, int> run;
    } cases[] = {
        {Marked({}), {0, 0}},
        {Marked({3}), {3, 3}},
        {Marked({4, 3, 5}), {3, 5}},
        {Marked({2, 3, 5, 6}), {2, 3}},   // the run ends at the first gap
        {Marked({5, 6, 9}), {5, 6}},      // rows past the lines are no lines
        {kAll, {1, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commands.SelectedRun(c.selection), c.run);
}

// Delete with nothing marked takes the last line; Undo and Redo alternate on exactly those lines, the
// Undo item's caption saying which comes next.
TEST(QLedgerLineCommands, DeleteUndoRedoAlternateInBothWindows)
{
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        TbufQLedger doc;
        Lines(doc, 5);
        TQLedgerLineCommands commands(doc, w.rules);
        EXPECT_STREQ(commands.Caption(), "&Undo");
        EXPECT_FALSE(commands.CanUndo());
        EXPECT_EQ(commands.Delete(Marked({}, 2)), 1);
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4}));
        EXPECT_STREQ(commands.Caption(), "&Undo Delete");
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4, 5}));
        EXPECT_STREQ(commands.Caption(), "&Redo Delete");
        EXPECT_TRUE(commands.CanUndo());
        EXPECT_EQ(commands.Delete(Marked({3, 4})), 2);
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 5}));
        commands.Undo();
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 5}));
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4, 5}));
        EXPECT_EQ(doc.GetLine(5)->RowNumber, 5);
    }
}

// Rows 3-4 copied and pasted at row 6: the classic window puts them after line 6, the wizard before it;
// Undo takes out exactly those two, wherever the user is now.
TEST(QLedgerLineCommands, PasteGoesWhereTheWindowSaysAndUndoTakesExactlyThose)
{
    const struct {
        Window window;
        std::vector<double> pasted;
    } cases[] = {
        {kWindows[0], {10000, 2, 3, 4, 5, 6, 3, 4, 7}},
        {kWindows[1], {10000, 2, 3, 4, 5, 3, 4, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name);
        TbufQLedger doc;
        Lines(doc, 7);
        TQLedgerLineCommands commands(doc, c.window.rules);
        ASSERT_TRUE(commands.Copy(Marked({3, 4})));
        EXPECT_FALSE(commands.CanUndo());  // Copy changes no line
        commands.Paste(6);
        EXPECT_EQ(Amounts(doc), c.pasted);
        EXPECT_STREQ(commands.Caption(), "&Undo Paste");
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4, 5, 6, 7}));
        EXPECT_STREQ(commands.Caption(), "&Redo Paste");
        commands.Undo();
        EXPECT_EQ(Amounts(doc), c.pasted);
        // The copy is kept for the next Paste.
        EXPECT_EQ(doc.SavedLines.Count(), 2);
    }
}

TEST(QLedgerLineCommands, InsertUndoRedoAlsoAtTheFirstTwoLines)
{
    for (const Window& w : kWindows) {
        for (int row : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << w.name << ", row " << row);
            TbufQLedger doc;
            Lines(doc, 4);
            TQLedgerLineCommands commands(doc, w.rules);
            EXPECT_EQ(commands.Insert(row), row);
            ASSERT_EQ(doc.LineCount(), 5);
            EXPECT_EQ(doc.GetLine(row)->Amount, 0);
            EXPECT_EQ(doc.GetLine(row)->Date, doc.GetLine(row + 1)->Date);  // modelled on the line it precedes
            EXPECT_STREQ(commands.Caption(), "&Undo Insert");
            // The wizard's Delete may not touch lines 1 and 2, its Undo of an insert there still may.
            commands.Undo();
            EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4}));
            EXPECT_STREQ(commands.Caption(), "&Redo Insert");
            commands.Undo();
            EXPECT_EQ(doc.LineCount(), 5);
            EXPECT_EQ(doc.GetLine(row)->Amount, 0);
        }
    }
}

TEST(QLedgerLineCommands, InsertBeforeALoanWithPointsAndFeesIsRefused)
{
    TbufQLedger doc;
    Lines(doc, 2);
    doc.GetLine(1)->NoteText = "Points and Fees";
    TQLedgerLineCommands commands(doc);
    EXPECT_THROW(commands.Insert(1), ECodedException);
    EXPECT_EQ(doc.LineCount(), 2);
    EXPECT_FALSE(commands.CanUndo());
    EXPECT_EQ(commands.Insert(2), 2);
}

// The wizard's first two lines stay; a refused command changes nothing: lines, copy buffer or undo.
TEST(QLedgerLineCommands, TheWizardRefusesCutAndDeleteFromLineOneOrTwo)
{
    const struct {
        const char* name;
        int lines;
        TLineSelection selection;
    } refused[] = {
        {"line 2 of two, nothing marked", 2, Marked({})},
        {"line 2 of two, marked", 2, Marked({2})},
        {"lines 2-3", 4, Marked({2, 3})},
        {"all", 4, kAll},
    };
    for (const auto& c : refused) {
        for (bool cut : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (cut ? ", cut" : ", delete"));
            TbufQLedger doc;
            Lines(doc, c.lines);
            TQLedgerLineCommands commands(doc, kWizard);
            ASSERT_TRUE(commands.Copy(Marked({1})));
            commands.Insert(c.lines + 1);  // something to redo
            commands.Undo();
            const std::vector<double> before = Amounts(doc);
            try {
                cut ? commands.Cut(c.selection) : commands.Delete(c.selection);
                ADD_FAILURE() << "not refused";
            } catch (const ECodedException& e) {
                EXPECT_STREQ(e.what(), "First two Events can't be deleted/removed.\r\n"
                                       "Please select records excluding the first two events for 'deletion' or 'cut'");
            }
            EXPECT_EQ(Amounts(doc), before);
            EXPECT_EQ(commands.State(), TLineUndo::RedoInsert);
            ASSERT_EQ(doc.SavedLines.Count(), 1);
            EXPECT_EQ(doc.SavedLines.At(0)->Amount, 10000);
        }
    }
    // The classic window deletes line 2 of two, and never the only line.
    TbufQLedger doc;
    Lines(doc, 2);
    TQLedgerLineCommands commands(doc, kClassic);
    EXPECT_EQ(commands.Delete(Marked({})), 1);
    EXPECT_EQ(commands.Delete(Marked({1})), 0);
    EXPECT_EQ(doc.LineCount(), 1);
}

// The copy buffer and the undo lines never stand in for each other.
TEST(QLedgerLineCommands, CopyBufferAndUndoAreApart)
{
    {  // Sort, a cell copied, Undo: the lines before the sort, not the (empty) copy.
        TbufQLedger doc;
        Lines(doc, 4);
        std::swap(doc.Rows.Items[1], doc.Rows.Items[3]);  // dates out of order: 10000, 4, 3, 2
        TQLedgerLineCommands commands(doc);
        commands.Sort();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4}));
        commands.ForgetCopiedLines();
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 4, 3, 2}));
        EXPECT_FALSE(commands.CanUndo());
    }
    {  // Copy, then Sort and Expand: Paste still gives the copied line, not a before-image.
        TbufQLedger doc;
        Lines(doc, 4);
        TQLedgerLineCommands commands(doc);
        commands.Copy(Marked({3}));
        commands.Sort();
        commands.Expand(0, 0);
        commands.Paste(4);
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4, 3}));
    }
    {  // Copy, then Delete, then Undo: the deleted line comes back, the copy stays for Paste.
        TbufQLedger doc;
        Lines(doc, 5);
        TQLedgerLineCommands commands(doc, kWizard);
        commands.Copy(Marked({3}));
        commands.Delete(Marked({4}));
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3, 4, 5}));
        commands.Paste(1);
        EXPECT_EQ(Amounts(doc), (std::vector<double>{3, 10000, 2, 3, 4, 5}));
    }
    {  // Cut replaces the copy with the cut lines; a Cut of everything leaves one fresh line, and its Undo
       // gives back exactly the lines it took.
        TbufQLedger doc;
        Lines(doc, 3);
        TQLedgerLineCommands commands(doc);
        commands.Copy(Marked({1}));
        commands.Cut(kAll);
        ASSERT_EQ(doc.LineCount(), 1);
        EXPECT_EQ(doc.SavedLines.Count(), 3);
        commands.Undo();
        EXPECT_EQ(Amounts(doc), (std::vector<double>{10000, 2, 3}));
    }
}

// Three monthly payments expanded: three single lines a month apart; Undo gives back the series line.
TEST(QLedgerLineCommands, ExpandSplitsASeriesAndUndoGivesItBack)
{
    TbufQLedger doc;
    qledger_test::EightPercentLoan(doc).Count = 3;
    doc.GetLine(2)->RefreshCountText();
    TQLedgerLineCommands commands(doc);
    commands.Expand(0, 0);
    ASSERT_EQ(doc.LineCount(), 4);
    EXPECT_STREQ(commands.Caption(), "&Undo Expand");
    const int days[] = {0, 28, 28 + 31};  // 1 Feb, 1 Mar, 1 Apr 2026
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(doc.GetLine(2 + k)->Date, Date(2026, 2, 1) + days[k]);
        EXPECT_EQ(doc.GetLine(2 + k)->Count, 1);
        EXPECT_DOUBLE_EQ(doc.GetLine(2 + k)->Amount, 313.36);
    }
    commands.Undo();
    ASSERT_EQ(doc.LineCount(), 2);
    EXPECT_EQ(doc.GetLine(2)->Count, 3);
    EXPECT_STREQ(commands.Caption(), "&Undo");
    EXPECT_FALSE(commands.CanUndo());
}

// Past the grid's 1,613 lines nothing changes: the coded error comes first.
TEST(QLedgerLineCommands, GrowthPastTheLineLimitIsRefusedBeforeAnyChange)
{
    {  // a series of 32,767 payments, the most a count holds, expanded or sorted
        TbufQLedger doc;
        qledger_test::EightPercentLoan(doc).Count = 32767;
        TQLedgerLineCommands commands(doc);
        commands.Copy(Marked({1}));
        EXPECT_EQ(RaisedCode([&] { commands.Expand(0, 0); }), 1054);
        EXPECT_EQ(RaisedCode([&] { commands.Sort(); }), 1054);
        EXPECT_EQ(doc.LineCount(), 2);
        EXPECT_EQ(doc.GetLine(2)->Count, 32767);
        EXPECT_FALSE(commands.CanUndo());
        EXPECT_EQ(doc.SavedLines.Count(), 1);
    }
    {  // a paste that would make line 1,614
        TbufQLedger doc;
        Lines(doc, 3);
        for (int k = 4; k <= TbufQLedger::kMaxLines - 1; ++k)
            doc.AppendLine(doc.Rows);
        TQLedgerLineCommands commands(doc);
        commands.Copy(Marked({2, 3}));
        EXPECT_EQ(RaisedCode([&] { commands.Paste(1); }), 1054);
        EXPECT_EQ(doc.LineCount(), TbufQLedger::kMaxLines - 1);
        EXPECT_FALSE(commands.CanUndo());
        commands.Copy(Marked({2}));
        commands.Paste(1);
        EXPECT_EQ(doc.LineCount(), TbufQLedger::kMaxLines);
        EXPECT_EQ(RaisedCode([&] { commands.Insert(1); }), 1054);
        EXPECT_EQ(commands.State(), TLineUndo::UndoPaste);
    }
}

TEST(QLedgerLineCommands, ASpecialSeriesWithAnUnknownIsNotExpanded)
{
    TbufQLedger doc;
    TBufferInputClass& payments = qledger_test::EightPercentLoan(doc);
    payments.SpecialKind = 5;  // amount step
    payments.AmountText = kUnknownText;
    payments.Unknown = -1;
    TQLedgerLineCommands commands(doc);
    try {
        commands.Expand(0, 0);
        ADD_FAILURE() << "not refused";
    } catch (const ECodedException& e) {
        EXPECT_STREQ(e.what(), "You cannot expand a special series cash flow that contains an unknown.  "
                               "Calculate for the unknown amount before expanding.");
    }
    EXPECT_EQ(doc.LineCount(), 2);
    EXPECT_FALSE(commands.CanUndo());
}

TEST(QLedgerLineCommands, TheNoteUndoIsTheWindowsAndReplacesALineUndo)
{
    TbufQLedger doc;
    Lines(doc, 3);
    TQLedgerLineCommands commands(doc);
    commands.Delete(Marked({}));
    commands.KeepNoteUndo();
    EXPECT_STREQ(commands.Caption(), "&Undo");
    EXPECT_TRUE(commands.CanUndo());
    EXPECT_EQ(commands.Undo(), TLineUndo::UndoNote);
    EXPECT_EQ(doc.LineCount(), 2);
    EXPECT_FALSE(commands.CanUndo());
}

}  // namespace
