/*
 * Changes the document's lines for the grid and remembers enough to reverse the last change.
 * Insert, paste and delete record a block as first line and count; Undo moves that block between
 * the schedule and undoLines_ with takeOut and putBack, switching state_ between undo and redo
 * each time. Sort and expand keep the whole former schedule instead and have no redo. The document
 * also uses SavedLines for its own before-images and as the source of PasteLines, so the copy
 * buffer is set aside whenever it serves those ends.
 */
#include "cashflow/qledger_line_commands.h"

#include <algorithm>
#include <utility>

#include "cashflow/qledger_rules.h"
#include "core/cash_schedule.h"
#include "platform/intl.h"

namespace {

// Sets a list aside for the life of the guard and puts it back however the guarded change ends.
class TListAside {
public:
    // The swap moves the rows themselves, so the list is empty while the guard lives.
    TListAside(TBufferInputsList& list) : list_(list) { kept_.swap(list_.Items); }
    // Whatever was put into the list meanwhile moves into kept_ and is destroyed with it. Anything
    // still wanted must be taken out before the guard ends.
    ~TListAside() { kept_.swap(list_.Items); }
    TListAside(const TListAside&) = delete;
    TListAside& operator=(const TListAside&) = delete;

private:
    TBufferInputsList& list_;
    std::vector<std::unique_ptr<TBufferInputClass>> kept_;
};

struct TCaption {
    TLineUndo state;
    const char* text;
};

// Expand's caption carries its own "&" in the translations; the others get one in front.
constexpr TCaption kCaptions[] = {
    {TLineUndo::UndoDelete, N_("&Undo Delete")}, {TLineUndo::RedoDelete, N_("&Redo Delete")},
    {TLineUndo::UndoPaste, N_("&Undo Paste")},   {TLineUndo::RedoPaste, N_("&Redo Paste")},
    {TLineUndo::UndoInsert, N_("&Undo Insert")}, {TLineUndo::RedoInsert, N_("&Redo Insert")},
    {TLineUndo::UndoSort, N_("&Undo Sort")},     {TLineUndo::UndoExpand, N_("&Undo Expand")},
};

}  // namespace

TQLedgerLineCommands::TQLedgerLineCommands(TbufQLedger& document, TLineCommandRules rules) : doc_(document), rules_(rules) {}

std::pair<int, int> TQLedgerLineCommands::SelectedRun(const TLineSelection& selection) const
{
    const int lines = doc_.LineCount();
    if (lines == 0)
        return {0, 0};
    if (selection.allSelected)
        return {1, lines};
    std::vector<int> marked;
    for (int line : selection.marked)
        if (line >= 1 && line <= lines)
            marked.push_back(line);
    if (marked.empty())
        return {0, 0};
    std::sort(marked.begin(), marked.end());
    // A repeated number would fail the test for last + 1 and end the run too early.
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    int last = marked.front();
    for (std::size_t k = 1; k < marked.size() && marked[k] == last + 1; ++k)
        last = marked[k];
    return {marked.front(), last};
}

const char* TQLedgerLineCommands::Caption() const
{
    for (const TCaption& c : kCaptions)
        if (c.state == state_)
            return c.text;
    // None and UndoNote have no entry in the table and get the plain caption.
    return N_("&Undo");
}

void TQLedgerLineCommands::Reset()
{
    state_ = TLineUndo::None;
    first_ = count_ = 0;
    freshLine_ = false;
    undoLines_.Clear();
}

void TQLedgerLineCommands::KeepNoteUndo()
{
    // There is one level of undo, so a line change that could still be undone is given up here.
    Reset();
    state_ = TLineUndo::UndoNote;
}

int TQLedgerLineCommands::Append()
{
    // Only the step from one line to two is checked, and before the new line exists.
    if (doc_.LineCount() == 1)
        qledger_rules::CheckMethodRestrictions(doc_, 1).RaiseIfRefused();
    const int line = doc_.AppendLine(doc_.Rows);
    if (line == 1)
        doc_.GetEventNames();
    if (line == 2) {
        doc_.GetLaterEventNames();
        doc_.GetKindEventNames();
        doc_.ReindexFirstLineEvent();
    }
    doc_.UpdateLineEventCode(line);
    Reset();
    state_ = TLineUndo::UndoInsert;
    first_ = line;
    count_ = 1;
    return line;
}

int TQLedgerLineCommands::Insert(int row)
{
    // An empty schedule has no line to model the new one on.
    if (doc_.LineCount() == 0)
        return Append();
    // Line count + 1 is the place after the last line: with 3 lines, row 9 becomes 4 and row 0
    // becomes 1.
    const int r = std::clamp(row, 1, doc_.LineCount() + 1);
    // Points and fees belong to the loan on line 1.
    if (r == 1 && doc_.GetLine(1)->NoteText == _("Points and Fees"))
        TbufQLedger::RaiseError(_("You cannot insert a line before a loan with points, fees or other charges."));
    doc_.InsertLine(r, doc_.GetLine(r));
    if (r == 1)
        doc_.GetLine(1)->KindCode = 8;
    doc_.UpdateLineEventCode(r);
    if (doc_.LineCount() == 2) {
        doc_.GetLaterEventNames();
        doc_.GetKindEventNames();
    }
    Reset();
    state_ = TLineUndo::UndoInsert;
    first_ = r;
    count_ = 1;
    return r;
}

std::pair<int, int> TQLedgerLineCommands::removalRange(const TLineSelection& selection) const
{
    const int lines = doc_.LineCount();
    // A one-line schedule keeps its line.
    if (lines <= 1)
        return {0, 0};
    const auto run = SelectedRun(selection);
    // The last line stands in for an empty selection, so {0, 0} leaves this method only when the
    // schedule has at most one line.
    return run.first == 0 ? std::pair{lines, lines} : run;
}

int TQLedgerLineCommands::Delete(const TLineSelection& selection)
{
    const auto [first, last] = removalRange(selection);
    if (first == 0)
        return 0;
    if (rules_.firstTwoLinesKept && first < 3)
        TbufQLedger::RaiseError(std::string(_("First two Events can't be deleted/removed.")) + "\r\n" +
                                _("Please select records excluding the first two events for 'deletion' or 'cut'"));
    // Reset has to come before takeOut: it clears undoLines_ and freshLine_, and takeOut sets both
    // for the coming undo.
    Reset();
    takeOut(first, last - first + 1, undoLines_);
    if (doc_.LineCount() >= 2) {
        doc_.GetLaterEventNames();
        doc_.GetKindEventNames();
    }
    state_ = TLineUndo::UndoDelete;
    first_ = first;
    count_ = last - first + 1;
    return count_;
}

int TQLedgerLineCommands::Cut(const TLineSelection& selection)
{
    // The copy buffer changes only once the cut is sure to go ahead.
    const auto [first, last] = removalRange(selection);
    if (first == 0)
        return 0;
    TBufferInputsList copies;
    for (int i = first; i <= last; ++i)
        doc_.CopyLine(i, doc_.Rows, &copies);
    TLineSelection run;
    for (int i = first; i <= last; ++i)
        run.marked.push_back(i);
    const int removed = Delete(run);
    // The swap waits until Delete has returned, because Delete can still raise. The former copy
    // buffer goes away with copies.
    doc_.SavedLines.Items.swap(copies.Items);
    return removed;
}

bool TQLedgerLineCommands::Copy(const TLineSelection& selection)
{
    const auto [first, last] = SelectedRun(selection);
    if (first == 0)
        return false;
    doc_.ClearSavedLines();
    for (int i = first; i <= last; ++i)
        doc_.SaveLine(i);
    return true;
}

void TQLedgerLineCommands::ForgetCopiedLines()
{
    doc_.ClearSavedLines();
}

int TQLedgerLineCommands::Paste(int currentRow)
{
    const int copied = doc_.SavedLines.Count();
    if (copied == 0)
        return 0;
    const int lines = doc_.LineCount();
    const int r = lines == 0 ? 1 : std::clamp(rules_.pasteBeforeCurrentRow ? currentRow : currentRow + 1, 1, lines + 1);
    doc_.PasteLines(r, 0);
    // Clearing after the paste keeps the earlier undo usable if PasteLines raises.
    Reset();
    state_ = TLineUndo::UndoPaste;
    first_ = r;
    count_ = copied;
    return r;
}

void TQLedgerLineCommands::checkExpansion(int first, int last) const
{
    const int lines = doc_.LineCount();
    const int from = first > 0 ? first : 1, to = last > 0 ? std::min(last, lines) : lines;
    // A series of n occurrences takes the place of one line and so adds n - 1: three lines with
    // counts 1, 12 and 1 make 3 + 11 = 14. A total equal to the limit still passes.
    long made = lines;
    for (int i = from; i <= to; ++i)
        if (const TBufferInputClass* line = doc_.GetLine(i); line->Count > 1)
            made += line->Count - 1;
    if (made > TbufQLedger::kMaxLines)
        RaiseCashScheduleError(1054);
}

// Runs a change that covers the schedule and keeps the before-image for Undo. If change raises,
// Reset is not reached: the former undo stays, and the guard still brings the copy buffer back.
template <typename Change>
void TQLedgerLineCommands::changeAll(TLineUndo state, Change change)
{
    // The whole schedule is searched, even when Expand was given only part of it.
    for (const auto& line : doc_.Rows.Items)
        if (line->SpecialKind != 0 && (line->AmountIsUnknown() || line->CountIsUnknown()))
            TbufQLedger::RaiseError(_("You cannot expand a special series cash flow that contains an unknown.  "
                                      "Calculate for the unknown amount before expanding."));
    {
        TListAside copied(doc_.SavedLines);
        change();
        // The document left its before-image in SavedLines; the copy buffer comes back as the guard ends.
        Reset();
        // This must happen inside the block, since the guard's end would destroy the image. The
        // state is set after it because Reset leaves None.
        undoLines_.Items.swap(doc_.SavedLines.Items);
    }
    state_ = state;
}

void TQLedgerLineCommands::Expand(int first, int last)
{
    checkExpansion(first, last);
    changeAll(TLineUndo::UndoExpand, [&] { doc_.ExpandLines(first, last); });
}

void TQLedgerLineCommands::Sort()
{
    checkExpansion(0, 0);
    // Sort works on single occurrences: Undo goes back to the expanded lines. A sort that fails leaves the
    // lines as they were before the expansion too.
    changeAll(TLineUndo::UndoSort, [&] {
        TBufferInputsList before;
        doc_.Rows.CopyTo(&before);
        try {
            {
                // The inner guard drops the image that ExpandLines leaves, so the one found by
                // changeAll is that of SortLines, taken from the expanded lines.
                TListAside expandImage(doc_.SavedLines);
                doc_.ExpandLines();
            }
            doc_.SortLines();
        } catch (...) {
            // Passing the error on makes changeAll leave the undo state alone, which fits the
            // restored lines.
            doc_.ReplaceLines(&before);
            throw;
        }
    });
}

void TQLedgerLineCommands::takeOut(int first, int count, TBufferInputsList& taken)
{
    taken.Clear();
    for (int k = 0; k < count && first <= doc_.LineCount(); ++k)
        taken.Add(doc_.DeleteLine(first));
    if (doc_.LineCount() == 0 && taken.Count() > 0) {
        // The schedule is never left without a line; the fresh one is no part of what Undo puts back.
        doc_.AppendLine(doc_.Rows);
        doc_.GetEventNames();
        freshLine_ = true;
    }
}

void TQLedgerLineCommands::putBack(int first, const TBufferInputsList& lines)
{
    if (freshLine_ && doc_.LineCount() == 1)
        doc_.DeleteLine(1);
    freshLine_ = false;
    // The document's paste inserts its copy buffer; the block takes that place for the one call.
    TListAside copied(doc_.SavedLines);
    // Clones go in, so lines stays whole until Undo clears it after a successful paste.
    for (const auto& line : lines.Items)
        doc_.SavedLines.Add(TBufferInputsList::CloneRow(*line));
    doc_.PasteLines(std::clamp(first, 1, doc_.LineCount() + 1), 0);
    doc_.SavedLines.Clear();
}

TLineUndo TQLedgerLineCommands::Undo()
{
    const TLineUndo ran = state_;
    switch (state_) {
        case TLineUndo::None:
            break;
        case TLineUndo::UndoDelete:
        case TLineUndo::RedoPaste:
        case TLineUndo::RedoInsert:
            // The removed lines go back where they were, exactly those.
            putBack(first_, undoLines_);
            undoLines_.Clear();
            state_ = state_ == TLineUndo::UndoDelete ? TLineUndo::RedoDelete
                     : state_ == TLineUndo::RedoPaste ? TLineUndo::UndoPaste
                                                       : TLineUndo::UndoInsert;
            break;
        case TLineUndo::RedoDelete:
        case TLineUndo::UndoPaste:
        case TLineUndo::UndoInsert:
            // Exactly the lines the command added (or put back) go, wherever the selection is now; lines 1
            // and 2 included, which no Delete may touch in the wizard.
            takeOut(first_, count_, undoLines_);
            state_ = state_ == TLineUndo::RedoDelete ? TLineUndo::UndoDelete
                     : state_ == TLineUndo::UndoPaste ? TLineUndo::RedoPaste
                                                      : TLineUndo::RedoInsert;
            break;
        case TLineUndo::UndoSort:
        case TLineUndo::UndoExpand:
            // The stored schedule replaces all lines, and Reset then leaves nothing to redo.
            doc_.ReplaceLines(&undoLines_);
            Reset();
            break;
        case TLineUndo::UndoNote:
            // Only the state is cleared here; the caller learns from the returned code that the
            // note is to be restored.
            Reset();
            break;
    }
    return ran;
}
