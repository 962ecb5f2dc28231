// The row commands of the cash-flow event grid over the document's lines: append, insert, delete, cut,
// copy, paste, expand and sort, and the one-level undo and redo behind the Edit menu's first item. Both
// cash-flow windows run them; a window hands in which lines its grid has marked and where its current row
// is, then shows the lines again.
//
// Two buffers that never stand in for each other: the document's SavedLines is the copy buffer (what Copy
// and Cut put there, Paste inserts), and the commands keep their own undo lines. A command that is refused
// raises before it changes anything: lines, copy buffer and undo state stay as they were.
#pragma once

#include <utility>
#include <vector>

#include "cashflow/qledger_buffer.h"

// Where the two windows' commands differ.
struct TLineCommandRules {
    // Paste puts the copies in front of the current row (the wizard) rather than below it.
    bool pasteBeforeCurrentRow = false;
    // Cut and Delete of a range that starts at line 1 or 2 are refused (the wizard's steps own those lines).
    bool firstTwoLinesKept = false;
};

// The grid's side of a command: the lines marked (1-based, any order), the current row, and whether Select
// All marked every line.
struct TLineSelection {
    std::vector<int> marked;
    int currentRow = 0;
    bool allSelected = false;
};

// What the Edit menu's first item would do next; the numbers are the schedule windows' own codes.
enum class TLineUndo : int {
    None = 0,
    UndoDelete = 4,
    RedoDelete = 5,
    UndoPaste = 6,
    RedoPaste = 7,
    UndoInsert = 8,
    RedoInsert = 9,
    UndoSort = 10,
    UndoExpand = 11,
    UndoNote = 12,
};

class TQLedgerLineCommands {
public:
    explicit TQLedgerLineCommands(TbufQLedger& document, TLineCommandRules rules = {});

    const TLineCommandRules& Rules() const { return rules_; }
    void SetRules(const TLineCommandRules& rules) { rules_ = rules; }

    // The run a command takes: every line after Select All; else from the first marked line to the end
    // of the unbroken run of marked lines that starts there; {0, 0} when nothing is marked.
    std::pair<int, int> SelectedRun(const TLineSelection& selection) const;

    // A new last line; returns its number. Raises 1054 past the document's line limit.
    int Append();
    // A new line in front of row (past the lines: appended), modelled on the line there; returns its
    // number. Refused before a first line that carries points and fees.
    int Insert(int row);
    // Removes the selected run (nothing marked: the last line); the copy buffer is left as it was. Returns
    // the number of lines removed: 0 when the schedule has a single line. A schedule left empty gets a
    // fresh line.
    int Delete(const TLineSelection& selection);
    // Delete that also puts the removed lines into the copy buffer.
    int Cut(const TLineSelection& selection);
    // The selected run into the copy buffer; false (and nothing changed) when no line is marked, when the
    // window copies the current cell instead.
    bool Copy(const TLineSelection& selection);
    // A single cell went to the clipboard: Paste then pastes that text, not lines copied before.
    void ForgetCopiedLines();
    bool HasCopiedLines() const { return doc_.SavedLines.Count() > 0; }
    // Copies of the copied lines at the current row (see the rules); returns the first pasted line, 0 with
    // nothing copied. Raises 1054 before any change when the lines would pass the limit.
    int Paste(int currentRow);
    // Splits every series from first to last (0, 0: all lines) into single occurrences. Refused before any
    // change for a special series with an unknown, and with 1054 when the lines would pass the limit.
    void Expand(int first, int last);
    // Sorts the lines by date after expanding them all; Undo gives back the expanded lines.
    void Sort();
    // The note edit's own undo: the window puts the stored note back when Undo reports UndoNote.
    void KeepNoteUndo();

    // Runs what the state says and returns the state it ran (None: nothing to do); UndoNote is the
    // window's to carry out.
    TLineUndo Undo();
    TLineUndo State() const { return state_; }
    bool CanUndo() const { return state_ != TLineUndo::None; }
    // The item's caption (untranslated, with its "&"): "&Undo Delete", "&Redo Paste", "&Undo" ...
    const char* Caption() const;
    // A new schedule or a file read: nothing to undo.
    void Reset();

private:
    // What Cut and Delete remove: the selected run, else the last line; {0, 0} for a one-line schedule.
    std::pair<int, int> removalRange(const TLineSelection& selection) const;
    // Removes count lines from first on into taken (in their order).
    void takeOut(int first, int count, TBufferInputsList& taken);
    // Puts copies of lines in front of first.
    void putBack(int first, const TBufferInputsList& lines);
    // How many lines expanding first..last would make; raises 1054 past the limit.
    void checkExpansion(int first, int last) const;
    // The document's expand and sort keep their before-image in SavedLines: the copy buffer is set aside
    // around them and that image becomes the undo lines.
    template <typename Change>
    void changeAll(TLineUndo state, Change change);

    TbufQLedger& doc_;
    TLineCommandRules rules_;
    TLineUndo state_ = TLineUndo::None;
    // The block an undo puts back or takes out: from line first_, count_ lines; undoLines_ holds them while
    // they are out of the schedule (or the whole schedule before a sort or expand).
    int first_ = 0, count_ = 0;
    TBufferInputsList undoLines_;
    // The deleted block left the schedule empty and a fresh line took its place: it goes when the block
    // comes back.
    bool freshLine_ = false;
};
