// The event grid of the cash-flow window and its row commands with their one-level undo.
#include "cashflow/qledger_front_grid.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include "cashflow/qledger_front.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rate_change_dlg.h"
#include "cashflow/qledger_rules.h"
#include "core/cash_schedule.h"
#include "core/common_win32.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/skins.h"

using namespace qledger_ui;
using platform::ui::CellEditor;
using platform::ui::CellLook;
using platform::ui::Verdict;

namespace {

// The untranslated name: validate() compares a typed event with its translation, and
// EditRateChange() looks this exact text up in the document's later event names, so it must match
// the entry there.
constexpr const char* kRateChangeName = "Rate Change";
// Line rows: every line the document can hold and one empty row below them.
constexpr int kMaxGridRows = TbufQLedger::kMaxLines + 1;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
// A Count of -1 stands for an unknown number of occurrences and is a series just like 2 or more. A
// Count of 1 is a single event, with no frequency or end date in the grid.
bool IsSeries(const TBufferInputClass& l) { return l.Count >= 2 || l.Count == -1; }

}  // namespace

// Watches the keys typed into an amount editor and stops "u" and "-" before they reach it when the
// document's rules forbid them. The check for "u" is passed in, because it depends on the line
// being edited.
TRateKeys::TRateKeys(TQLedgerFront& window, std::function<TRuleVerdict()> unknown, QObject* parent)
    : QObject(parent), w_(window), unknown_(std::move(unknown))
{
}

bool TRateKeys::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const QString t = static_cast<QKeyEvent*>(e)->text();
    // The flag is raised before each check and lowered only once the check has returned. A refused
    // check throws out of the lambda, so the flag stays up and the key never reaches the editor.
    bool swallow = false;
    platform::ui::guarded(qobject_cast<QWidget*>(o), [&] {
        if (t == QStringLiteral("u") || t == QStringLiteral("U")) {
            swallow = true;
            unknown_().RaiseIfRefused();
            swallow = false;
        } else if (t == QStringLiteral("-")) {
            swallow = true;
            qledger_rules::CheckNegativeRateKey(w_.Document()).RaiseIfRefused();
            swallow = false;
        }
    });
    return swallow;
}

TQLedgerGridHooks::TQLedgerGridHooks(TQLedgerFront& window) : w_(window) {}
TQLedgerGridHooks::~TQLedgerGridHooks() = default;

TBufferInputClass* TQLedgerGridHooks::lineOf(int r) const
{
    return r >= 1 && r <= w_.document_->LineCount() ? w_.document_->GetLine(r) : nullptr;
}

// Keeps a copy of the line as it was before the edit, from which validate() and restoreDates() put
// back values that a rule refuses. A row without a line leaves the previous copy in place.
void TQLedgerGridHooks::takeEditLine(int line)
{
    const TBufferInputClass* l = lineOf(line);
    if (!l)
        return;
    editLine_ = std::make_unique<TBufferInputClass>(l);
    editLineNo_ = line;
}

// Only amounts are rewritten for display. The cell itself keeps the plain text that RefreshGrid()
// wrote, and a line of kind 4 is formatted as a rate rather than as money.
QString TQLedgerGridHooks::shown(int r, int c, const QString& stored)
{
    const TBufferInputClass* l = lineOf(r);
    if (!l || c != colAmount)
        return stored;
    return q(qledger_rules::GridAmountText(S(stored), l->KindCode == 4, w_.document_->WholeDollar));
}

Qt::Alignment TQLedgerGridHooks::align(int r, int c)
{
    if (r == 0)
        return Qt::AlignCenter;
    const TBufferInputClass* l = lineOf(r);
    if (!l)
        return Qt::AlignLeft | Qt::AlignVCenter;
    switch (c) {
    case colLine:
    case colDate:
        return Qt::AlignCenter;
    case colAmount:
        return (l->KindCode == 4 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    case colPeriods:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

CellLook TQLedgerGridHooks::look(int r, int c)
{
    CellLook look;
    if (r < 1)
        return look;
    const TBufferInputClass* l = lineOf(r);
    // A marked row takes the palette's highlight colours and returns at once, so neither the
    // banding nor the red of a rate change shows through the selection.
    if (l && w_.sgInputs_->marked(r)) {
        look.back = w_.palette().color(QPalette::Highlight);
        look.text = w_.palette().color(QPalette::HighlightedText);
        return look;
    }
    look.back = w_.rowColour(r);
    if (l && c == colAmount && l->KindCode == 4)
        look.text = QColor(Qt::red);
    else if (look.back->lightness() < 110)
        look.text = QColor(Qt::white);  // a dark skin colour would swallow black text
    return look;
}

// With 3 lines, rows 1 to 4 can be clicked: row 4 is the empty one where a new line starts.
// Frequency and end date also need an existing line that is a series, so they are refused on row
// 4.
bool TQLedgerGridHooks::clickable(int r, int c)
{
    const int lines = w_.document_->LineCount();
    if (r > lines + 1)
        return false;
    if (c == colFrequency || c == colEndDate) {
        const TBufferInputClass* l = lineOf(r);
        return l && IsSeries(*l);
    }
    return true;
}

bool TQLedgerGridHooks::editable(int r, int c)
{
    // The copy is taken here, before any value changes, because validate() needs the earlier
    // state. EnterCell() asks this method first for the same reason.
    takeEditLine(r);
    const TBufferInputClass* l = lineOf(r);
    if (!l)
        return false;
    if (c == colAmount && l->AmountText == "Interest Only")
        return false;
    // Relies on the column order event, date, amount, periods. Frequency lies outside this range
    // because it has a meaning only for a series, and the end date is worked out rather than
    // typed.
    if (c >= colEvent && c <= colPeriods)
        return true;
    return c == colFrequency && IsSeries(*l);
}

// Describes the editor for a cell. validate() calls it again for the event column to turn the
// chosen name into an index, so the list must be the same one the user picked from.
CellEditor TQLedgerGridHooks::editor(int r, int c)
{
    TbufQLedger& doc = *w_.document_;
    const TBufferInputClass* l = lineOf(r);
    auto list = [](const std::vector<std::string>& names) {
        CellEditor e(CellEditor::List);
        for (const std::string& n : names)
            e.items << q(n);
        return e;
    };
    switch (c) {
    case colEvent:
        // The first line decides the kind of document. While it stands alone every event name is
        // offered; once other lines depend on it, the narrower list for the present kind is used.
        if (r == 1)
            return list(doc.LineCount() == 1 ? doc.GetEventNames() : doc.GetKindEventNames());
        return list(doc.GetLaterEventNames());
    case colFrequency:
        return list(doc.GetFrequencyNames());
    case colDate: {
        CellEditor e(CellEditor::Date);
        e.dateFormat = w_.dateFormatQt();
        return e;
    }
    case colAmount:
    case colPeriods: {
        const bool amount = c == colAmount;
        const bool rate = amount && l && l->KindCode == 4;
        // A count has no decimals, a rate has four, and money has two, or none when the document
        // works in whole dollars.
        const int decimals = !amount ? 0 : rate ? 4 : doc.WholeDollar ? 0 : 2;
        CellEditor e(CellEditor::Hosted);
        e.make = [this, amount, rate, decimals, r](QWidget* parent) -> QWidget* {
            auto* edit = new TcoNumEdit(parent);
            edit->AllowUnKnown = true;
            edit->AcceptNegatives = amount;
            // Editing and display formats are set alike, so the number does not change its digits
            // or grouping when the editor gains or loses the focus.
            for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edit->EditFormat()),
                                     static_cast<TEzEditFormat*>(&edit->DisplayFormat())}) {
                f->SetDigits(amount ? 9 : w_.countDigits_);
                f->SetDecimals(decimals);
                f->SetUseThousandSeparator(amount);
            }
            if (amount) {
                w_.FormatGridAmountEditor(*edit, rate);
                TQLedgerFront& w = w_;
                // The filter is a child of the editor and goes away with it. The row is captured
                // by value, so the check for an unknown amount is made for the line on which this
                // editor was opened.
                edit->installEventFilter(new TRateKeys(
                    w, [&w, r] { return qledger_rules::UnknownConflict(w.Document(), 3, r); }, edit));
            }
            return edit;
        };
        e.load = [](QWidget* editor, const QString& text) {
            // An unknown value has no number to parse, so it is set as such. Other text is read
            // back from its displayed form.
            auto* edit = static_cast<TcoNumEdit*>(editor);
            if (text.contains(QLatin1String("Unknown")))
                edit->SetUnKnownValue(QStringLiteral("Unknown"));
            else
                edit->SetNumericValue(ParseDisplayedNumber(S(text)));
        };
        e.store = [](QWidget* editor) { return static_cast<TcoNumEdit*>(editor)->GetFormattedText(); };
        e.editorKeys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        return e;
    }
    default:
        return {};
    }
}

void TQLedgerGridHooks::editStarting(int r, int c)
{
    if (c == colEvent && lineOf(r))
        w_.ApplyCompounding();
}

// Undoes a refused date: the start and end dates return together with their texts, so that number
// and text do not drift apart. Without a copy there is nothing to restore.
void TQLedgerGridHooks::restoreDates(TBufferInputClass& l)
{
    if (!editLine_)
        return;
    l.Date = editLine_->Date;
    l.DateText = editLine_->DateText;
    l.EndDate = editLine_->EndDate;
    l.EndDateText = editLine_->EndDateText;
}

// Writes the new value into the document line, not just into the cell. A value can be turned down
// in three ways: Refuse, an error with a message, or a SilentAbort; in each case cellChanged()
// must not follow.
Verdict TQLedgerGridHooks::validate(int r, int c, QString& text)
{
    TbufQLedger& doc = *w_.document_;
    TBufferInputClass* l = lineOf(r);
    if (!l || c < colEvent || c > colFrequency)
        return Verdict::Accept;
    // The copy may belong to another row, or not exist at all, if the edit did not pass through
    // editable() for this row.
    if (!editLine_ || editLineNo_ != r)
        takeEditLine(r);
    switch (c) {
    case colEvent: {
        const CellEditor e = editor(r, c);
        const int index = static_cast<int>(e.items.indexOf(text));
        if (index < 0)
            return Verdict::Refuse;
        if (text == qtr(kRateChangeName) && doc.ComputeMethod == 3) {
            l->EventNameIndex = editLine_->EventNameIndex;
            TbufQLedger::RaiseError(qledger_rules::RuleOf78Restrictions());
        }
        // The new event has to be in the document before the restrictions can be checked against
        // it. If they refuse it, the former index is written back and the event code worked out
        // again, so that name and code agree.
        l->EventNameIndex = index;
        doc.UpdateLineEventCode(r);
        if (const TRuleVerdict v = qledger_rules::CheckMethodRestrictions(doc, r); v.Refused()) {
            l->EventNameIndex = editLine_->EventNameIndex;
            doc.UpdateLineEventCode(r);
            TbufQLedger::RaiseError(v.Message);
        }
        // A rate change needs a line before it, hence no dialog on row 1. The flag prevents a
        // second dialog while one is already open.
        if (l->KindCode == 4 && r > 1 && !w_.inRateChangeDialog_) {
            // After the cell has taken the name: the window asks for the change itself.
            QTimer::singleShot(0, &w_, [w = &w_, r] { platform::ui::guarded(w, [&] { w->EditRateChange(r); }); });
        }
        // A line whose count is neither 2 or more nor unknown is set to one occurrence. A Count of
        // 0 becomes 1, while 12 or -1 survives the change of event.
        if (l->KindCode != 4 && !IsSeries(*l)) {
            l->Count = 1;
            l->CountText = "1";
        }
        w_.ApplyCompounding();
        break;
    }
    case colDate: {
        const QDate d = QDate::fromString(text, w_.dateFormatQt());
        if (!d.isValid())
            TbufQLedger::RaiseError(_("Enter a valid date."));
        // The date goes into the line before validateDate() runs, because the sequence check reads
        // it from the document.
        l->Date = platform::ui::ToDateTime(d);
        // The day of the month is kept by itself: 31 January gives 31, which a later, shorter
        // month could no longer tell.
        l->AnchorDay = d.day();
        if (r == 1)
            l->ScheduledDate = l->Date;
        validateDate(r, *l);
        break;
    }
    case colAmount: {
        if (text.contains(QLatin1String("Unknown"))) {
            // The conflict check comes before the first assignment, so a refused unknown leaves
            // the line as it was.
            qledger_rules::UnknownConflict(doc, 3, r).RaiseIfRefused();
            l->Amount = 0;
            l->AmountText = kUnknownText;
            l->Unknown = -1;
        } else {
            // Read in the user's writing, grouping and all, by the reader every displayed number goes through.
            const std::optional<long double> v =
                text.trimmed().isEmpty() ? std::nullopt : TryDisplayTextToFloat(S(text), platform::text::current());
            // Blank or unreadable text, infinities and sizes over the limit are all refused here,
            // before the line is touched. Negative amounts pass, as the limit applies to the
            // absolute value.
            if (!v || !std::isfinite(*v) || std::fabs(*v) > 999999999.99)
                TbufQLedger::RaiseError(_("Enter an amount of at most 999,999,999.99."));
            l->Amount = static_cast<double>(*v);
            // Fifteen characters hold the longest amount allowed: "-999,999,999.99" is exactly 15.
            l->SetAmountText(S(text).substr(0, 15));
            // One flag serves both amount and count. Typing 500.00 on a line whose count is still
            // unknown therefore leaves it at -1.
            l->Unknown = (Contains(l->AmountText, kUnknownText) || Contains(l->CountText, kUnknownText)) ? -1 : 0;
        }
        break;
    }
    case colPeriods:
        validateCount(r, *l, text);
        break;
    case colFrequency:
        validateFrequency(r, *l, text);
        break;
    default:
        break;
    }
    return Verdict::Accept;
}

void TQLedgerGridHooks::validateDate(int line, TBufferInputClass& l)
{
    TbufQLedger& doc = *w_.document_;
    // The edited line against the lines on both sides of it (so a payment before the loan on line 1 counts).
    if (w_.dateChecking_ && doc.RowDateOutOfSequence(line)) {
        // During a paste no question is asked and the date counts as refused. Otherwise OK accepts
        // the date and turns the checking off for the edits that follow as well, since
        // dateChecking_ belongs to the window.
        const bool letThrough = !w_.pasting_ &&
            platform::ui::ask(&w_, platform::ui::Box::Plain, qtr(N_("Dates out of sequence. Temporarily suspend date checking?")),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        if (!letThrough) {
            restoreDates(l);
            throw platform::ui::SilentAbort();
        }
        w_.dateChecking_ = false;
    }
    l.RefreshDateText();
    // The end date is derived from the start, so moving the start of a series of 12 payments, or
    // of one with an unknown count, means working it out again.
    if (l.Count > 1 || l.Count == -1)
        doc.UpdateLineEndDate(line);
}

void TQLedgerGridHooks::validateCount(int line, TBufferInputClass& l, const QString& text)
{
    TbufQLedger& doc = *w_.document_;
    if (text.contains(QLatin1String("Unknown"))) {
        qledger_rules::UnknownConflict(doc, 4, line).RaiseIfRefused();
        l.CountText = kUnknownText;
        l.Count = -1;
        // Without a count there is no last date to work out, so the end is stored as 0 with the
        // text "Pending", the same pair RefreshGrid() writes for a series that has no end date.
        l.EndDate = 0;
        l.EndDateText = "Pending";
        l.Unknown = -1;
        l.FrequencyIndex = l.PmtFreq - 1;
        return;
    }
    qledger_rules::TCountCell cell;
    qledger_rules::ReadCountCell(S(text), cell).RaiseIfRefused();
    // A refused count does not bring back the former one: the line falls back to a single
    // occurrence before the error is raised.
    if (const TRuleVerdict v = qledger_rules::CheckLineCount(doc, line, cell.Count); v.Refused()) {
        l.Count = 1;
        l.CountText = "1";
        TbufQLedger::RaiseError(v.Message);
    }
    l.Count = static_cast<int16_t>(cell.Count);
    l.RefreshCountText();
    // A count on the loan of line 1 is most likely meant for the payments: say so, unless turned off.
    if (l.Count > 1 && line == 1 && l.KindCode == 8 && doc.MultipleLoanWarning && !lineOf(2))
        w_.ShowMultipleLoanWarning();
    l.Unknown = (Contains(l.AmountText, kUnknownText) || Contains(l.CountText, kUnknownText)) ? -1 : 0;
    // A single occurrence ends on the day it starts, so it carries no end date and the sequence
    // check below is not needed.
    if (l.Count == 1) {
        l.EndDate = 0;
        l.EndDateText.clear();
        return;
    }
    // Must come before the sequence check, because it is the new end of the series that may now
    // run past the following line.
    doc.UpdateLineEndDate(line);
    if (w_.dateChecking_ && doc.RowDateOutOfSequence(line)) {
        if (platform::ui::ask(&w_, platform::ui::Box::Plain, qtr(N_("Dates out of sequence. Temporarily suspend date checking?")),
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
            w_.dateChecking_ = false;
        } else {
            l.Count = 1;
            l.CountText = "1";
            l.EndDate = 0;
            l.EndDateText.clear();
            // The exception keeps cellChanged() from running, so the grid has to be redrawn here
            // to show the count of 1 just put back.
            w_.RefreshGrid();
            throw platform::ui::SilentAbort();
        }
    }
}

void TQLedgerGridHooks::validateFrequency(int line, TBufferInputClass& l, const QString& text)
{
    TbufQLedger& doc = *w_.document_;
    const std::vector<std::string>& names = doc.GetFrequencyNames();
    // Text that is not in the list leaves the line unchanged, and validate() still accepts it.
    auto it = std::find(names.begin(), names.end(), S(text));
    if (it == names.end())
        return;
    const int index = static_cast<int>(it - names.begin());
    l.FrequencyIndex = index;
    // Frequencies count from 1 and list positions from 0: the third name has index 2 and PmtFreq
    // 3.
    l.PmtFreq = static_cast<std::uint8_t>(index + 1);
    const TRuleVerdict v = qledger_rules::CheckLineFrequency(doc.DefaultCompounding, l.PmtFreq);
    // The rule may ask whether this frequency should become the document's. Yes makes it the
    // default and passes it on as the compounding; No puts the line back on the existing default,
    // so the chosen frequency is dropped.
    if (v.Asks()) {
        if (platform::ui::ask(&w_, platform::ui::Box::Confirmation, q(v.Message), QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes) {
            doc.DefaultFrequency = l.PmtFreq;
            w_.compoundingChosen(l.PmtFreq);
        } else {
            l.PmtFreq = doc.DefaultFrequency;
            l.FrequencyIndex = doc.DefaultFrequency - 1;
        }
    }
    if (IsSeries(l))
        doc.UpdateLineEndDate(line);
}

// Runs after a value has been accepted. Frequencies are applied first because they may alter
// lines, and RefreshGrid() comes last so that the cells show the document's final state.
void TQLedgerGridHooks::cellChanged(int, int)
{
    w_.ApplyFrequencies();
    w_.UpdateGridAfterEdit();
    w_.setModified();
    w_.RefreshGrid();
}

bool TQLedgerGridHooks::cellChanging(int, int, int toRow, int toCol)
{
    w_.ShowColumnHelp(toCol);
    TbufQLedger& doc = *w_.document_;
    const TBufferInputClass* l = lineOf(toRow);
    if (l) {
        const bool loan = TbufQLedger::IsLoanCode(l->KindCode);
        const bool points = toRow == 1 && loan;
        const bool series = toRow == 1 ? !loan : (l->KindCode != 4 && !loan);
        w_.mniPointsMenu_->setEnabled(points);
        w_.mniSeriesMenu_->setEnabled(series);
        w_.mniRowDialog_->setText(points ? w_.mniPointsMenu_->text() : series ? w_.mniSeriesMenu_->text() : qtr(N_("Rate Change...")));
    } else if (toRow == 1 && doc.LineCount() == 0) {
        w_.AppendGridLine();
    }
    return true;
}

void TQLedgerGridHooks::rowChanging(int, int toRow)
{
    TbufQLedger& doc = *w_.document_;
    if (toRow == doc.LineCount() + 1 && toRow >= 1)
        w_.AppendGridLine();
    const TBufferInputClass* first = doc.GetLine(1);
    // The heading of the note column follows the current row. RefreshGrid() reads the caption back
    // from this cell rather than resetting it.
    w_.sgInputs_->setCell(0, colNote, toRow == 1 && first && first->KindCode == 8 ? qtr(N_("Points & Fees..."))
                                                                                     : qtr(N_("Special Series...")));
}

// Returning true means the key has been dealt with; false leaves it to the grid.
bool TQLedgerGridHooks::key(QKeyEvent& event)
{
    TbufQLedger& doc = *w_.document_;
    const int r = w_.sgInputs_->currentRowIndex(), c = w_.sgInputs_->currentColIndex();
    const int lines = doc.LineCount();
    if (r > lines + 1)
        return true;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    const bool tab = event.key() == Qt::Key_Tab;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Down on the last line, and Tab from its last column, stop here, so neither key adds an empty
    // line by accident. The first empty row is reached through the complete-line step further
    // down.
    if (r == lines && (event.key() == Qt::Key_Down || (tab && !shift && c == colNote)))
        return true;
    if (ctrl) {
        int nr = r, nc = c;
        switch (event.key()) {
        // Ctrl with an arrow moves one cell and stops at the edges: the line number column is
        // never entered, and the rows stay within the existing lines.
        case Qt::Key_Left: nc = std::max<int>(colEvent, c - 1); break;
        case Qt::Key_Right: nc = std::min<int>(colNote, c + 1); break;
        case Qt::Key_Up: nr = std::max(1, r - 1); break;
        case Qt::Key_Down: nr = std::min(lines, r + 1); break;
        default: return false;
        }
        w_.sgInputs_->setCurrentCell(nr, nc);
        return true;
    }
    if (event.key() == Qt::Key_Right && c > colPeriods) {
        // From the columns right of the count, Right goes back round to the amount.
        w_.sgInputs_->setCurrentCell(r, colDate);
        return false;
    }
    if (event.key() == Qt::Key_Delete) {
        w_.DeleteLineCommand();
        return true;
    }
    // Comes after the Ctrl branch and before the Shift one, so only plain Enter or Tab moves on to
    // the next line.
    if ((enter || tab) && !shift && !ctrl && nextRowAfter(r, c, tab)) {
        // A line that is complete sends Enter and Tab on to the next line's event; moving into the first
        // empty row makes that line.
        const int next = r + 1;
        if (cellChanging(r, c, next, colEvent))
            w_.sgInputs_->setCurrentCell(next, colEvent);
        return true;
    }
    // Going backwards from the very first cell leaves the grid for the nominal rate field.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Backtab ||
         event.key() == Qt::Key_Tab) && shift && r == 1 && c == colEvent) {
        w_.edtNominalRate_->setFocus();
        return true;
    }
    return false;
}

// Tells whether the line needs no more input after this column. A rate change is finished at its
// amount, a single event at a count of 1, and a series at its frequency, where Enter moves on only
// if that cell is empty.
bool TQLedgerGridHooks::nextRowAfter(int r, int c, bool tab) const
{
    const TBufferInputClass* l = lineOf(r);
    if (!l)
        return false;
    switch (c) {
    case colAmount:
        return l->KindCode == 4;
    case colPeriods: {
        // An empty or unknown count leaves the grid to go on; more than one occurrence goes on to the frequency.
        const QString count = w_.sgInputs_->cell(r, colPeriods).trimmed();
        return count == QStringLiteral("1") && r + 1 < w_.sgInputs_->rowCount();
    }
    case colFrequency:
        return tab || w_.sgInputs_->cell(r, colFrequency).isEmpty();
    default:
        return false;
    }
}

bool TQLedgerGridHooks::mouse(QMouseEvent& event, int r, int c)
{
    TbufQLedger& doc = *w_.document_;
    if (event.type() != QEvent::MouseButtonPress || r < 1 || r > doc.LineCount())
        return false;
    auto* grid = w_.sgInputs_;
    const bool left = event.button() == Qt::LeftButton, right = event.button() == Qt::RightButton;
    const bool shiftKey = event.modifiers() & Qt::ShiftModifier;
    // Only a click on the line number or a right click selects rows. A left click on another cell
    // merely drops the selection.
    const bool rowClick = (left && c == colLine) || right;
    auto clear = [&] {
        for (int i = 1; i <= doc.LineCount(); ++i)
            grid->markRow(i, false);
        w_.allSelected_ = false;
    };
    const bool alreadySelected = grid->marked(r);
    // Ctrl or Shift on the line number keeps the rows already marked. A right click on a marked
    // row keeps them too, so the popup menu works on the whole selection; on an unmarked row it
    // starts a new one.
    if ((left && c != colLine) || (left && !shiftKey && !(event.modifiers() & Qt::ControlModifier)) ||
        (right && !alreadySelected))
        clear();
    if (rowClick && !(right && alreadySelected)) {
        // Shift extends the selection from its anchor row to the clicked row.
        if (shiftKey && w_.selectionAnchor_ >= 1) {
            // With the anchor on row 5 and a click on row 2, rows 2 to 5 are marked. The anchor
            // does not move, so the next Shift click is again measured from row 5.
            const auto [a, b] = std::minmax(w_.selectionAnchor_, r);
            for (int i = a; i <= b; ++i)
                grid->markRow(i, true);
        } else {
            grid->markRow(r, true);
            w_.selectionAnchor_ = r;
        }
        w_.lastSelectedRow_ = r;
        grid->setCurrentCell(r, c == colLine ? colEvent : c);
    }
    if (right) {
        w_.pmInput_->popup(event.globalPosition().toPoint());
        return true;
    }
    // A click on the line number is used up by the selection; clicks on other cells go on to the
    // grid.
    return c == colLine;
}

// ---- the window's grid operations ----

QString TQLedgerFront::dateFormatQt() const
{
    // In Qt's date patterns "MM" is the month and "mm" the minutes. Lowering everything and then
    // raising the m turns "MM/DD/YYYY" into "MM/dd/yyyy".
    QString f = q(TwoDigitDateFormat(Masks().DateFormat(true))).toLower();
    f.replace('m', 'M');
    return f;
}

void TQLedgerFront::setRowCount()
{
    const int lines = document_->LineCount();
    // At least 30 line rows, or 10 more than there are lines, up to the maximum, plus the heading:
    // 5 lines give 31 rows and 40 lines give 51 if the maximum allows it.
    sgInputs_->setRowCount(std::min(kMaxGridRows, std::max(30, lines + 10)) + 1);
}

void TQLedgerFront::RefreshGrid()
{
    TbufQLedger& doc = *document_;
    const int lines = doc.LineCount();
    // The heading, the lines and one empty row must fit, hence lines + 2.
    if (sgInputs_->rowCount() < lines + 2)
        setRowCount();
    sgInputs_->setRow(0, {QStringLiteral("#"), qtr(N_("Events")), qtr(N_("Date")), qtr(N_("Amount")),
                          QStringLiteral("# ") + qtr(N_("Periods")), qtr(N_("Frequency")), qtr(N_("End Date")),
                          sgInputs_->cell(0, colNote).isEmpty() ? qtr(N_("Special Series...")) : sgInputs_->cell(0, colNote)});
    const std::vector<std::string> frequencies = doc.GetFrequencyNames();
    const std::string dateFormat = Masks().DateFormat(true);
    // Below the first line an event's name depends on its code alone (the document's kind comes from the
    // first line): found once a code, not once a line.
    std::string laterNames[256];
    bool laterFound[256] = {};
    auto eventName = [&](int i, const TBufferInputClass& l) -> const std::string& {
        // Static, so that the reference returned for a code without a name stays valid after the
        // lambda ends.
        static const std::string none;
        auto lookUp = [&]() -> const std::string& {
            const int nameIndex = doc.NameIndexOfEventCode(l.KindCode);
            const std::vector<std::string>& names =
                i == 1 ? (lines == 1 ? doc.GetEventNames() : doc.GetKindEventNames()) : doc.GetLaterEventNames();
            return nameIndex >= 0 && nameIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(nameIndex)]
                                                                               : none;
        };
        if (i == 1)
            return lookUp();
        if (!laterFound[l.KindCode]) {
            laterNames[l.KindCode] = lookUp();
            laterFound[l.KindCode] = true;
        }
        return laterNames[l.KindCode];
    };
    const int rows = sgInputs_->rowCount();
    // A refresh drops the selection, so commands must read lineSelection() before they reach this
    // point.
    for (int r = 1; r < rows; ++r)
        sgInputs_->markRow(r, false);
    sgInputs_->setRows(1, rows - 1, [&](int i, platform::ui::GridRowWriter& row) {
        if (i > lines) {
            // Rows below the last line are written as blanks, otherwise text from deleted lines
            // would remain there.
            for (int c = 0; c < kColumns; ++c)
                row << QStringView();
            return;
        }
        TBufferInputClass& l = *doc.GetLine(i);
        row.utf8(l.RowNumberText).utf8(eventName(i, l)).utf8(platform::text::formatDateTime(dateFormat, l.Date));
        // These amounts are words. An unknown one is stored as the number 0, which would otherwise
        // appear as 0.00.
        if (Contains(l.AmountText, kUnknownText) || l.AmountText == "Interest Only")
            row.utf8(l.AmountText);
        else
            row.utf8(platform::text::formatFloat(l.KindCode == 4 ? "#,##0.00##" : "0.00", l.Amount));
        std::string_view count, frequency;
        std::string end;
        if (l.KindCode != 4) {
            count = l.CountText;
            // Brings the number into line with its text, so that IsSeries() below sees an unknown
            // count as a series. Drawing the grid thus also corrects the line itself.
            if (l.CountText == kUnknownText)
                l.Count = -1;
        }
        if (l.KindCode != 4 && IsSeries(l)) {
            l.FrequencyIndex = l.PmtFreq - 1;
            if (l.FrequencyIndex >= 0 && l.FrequencyIndex < static_cast<int>(frequencies.size()))
                frequency = frequencies[static_cast<std::size_t>(l.FrequencyIndex)];
            if (!l.EndDateText.empty() && l.EndDateText != "Pending" && l.EndDate != 0) {
                end = platform::text::formatDateTime(dateFormat, l.EndDate);
            } else {
                l.EndDateText = "Pending";
                l.EndDate = 0;
                end = "Pending";
            }
        }
        // Cells are written from left to right, so the order must match the headings. For a rate
        // change count, frequency and end stay empty.
        row.utf8(count).utf8(frequency).utf8(end).utf8(l.NoteText);
    });
    allSelected_ = false;
    ApplyRowColours();
}

void TQLedgerFront::ApplyRowColours()
{
    // Banding follows the window's View item (which opens ticked when the program-wide grid banding is on);
    // with a skin on, the skin's colour takes the place of the system's.
    rowBanding_ = mniAlternateRowColors_ && mniAlternateRowColors_->isChecked();
    const bool skinned = AppInfo && AppInfo->Bool("HasSkinned");
    // An invalid colour means that no skin is on; rowColour() tests for this.
    sharedBanding_ = skinned ? SkinColor() : QColor();
    sgInputs_->refresh();
}

// With banding, even rows take the skin's or the palette's band colour and odd rows stay white
// even under a skin. Without banding, the skin colour fills every row.
QColor TQLedgerFront::rowColour(int row) const
{
    const bool skinned = sharedBanding_.isValid();
    if (rowBanding_ && row % 2 == 0)
        return skinned ? sharedBanding_ : palette().color(QPalette::ToolTipBase);
    if (rowBanding_)
        return QColor(Qt::white);
    return skinned ? sharedBanding_ : QColor(Qt::white);
}

void TQLedgerFront::UpdateGridAfterEdit()
{
    qledger_rules::UpdateRateChangeNotes(*document_);
    const int lines = document_->LineCount();
    // The document refuses a line past its limit before it changes; the grid only keeps up with it, up to
    // the one empty row below the last line the document can take.
    if (lines + 5 >= sgInputs_->rowCount() - 1)
        setRowCount();
    EnableLineMenus();
    sgInputs_->refresh();
}

void TQLedgerFront::AppendGridLine()
{
    const int line = lineCommands_.Append();
    ApplyCompounding();
    afterLineCommand();
    // The cell is chosen last, when the grid has been refreshed and the row of the new line
    // exists.
    sgInputs_->setCurrentCell(line, colEvent);
}

// Enters text as if typed, with the same steps as an edit by hand: editable() keeps the former
// line, validate() checks and stores the value, and cellChanged() updates the rest. A refusal at
// any step leaves the cell's text alone.
void TQLedgerFront::EnterCell(int line, int column, const QString& text)
{
    platform::ui::guarded(this, [&] {
        sgInputs_->setCurrentCell(line, column);
        if (!hooks_->editable(line, column))
            return;
        QString typed = text;
        if (hooks_->validate(line, column, typed) != Verdict::Accept)
            return;
        sgInputs_->setCell(line, column, typed);
        hooks_->cellChanged(line, column);
    });
}

// The marked lines, or else the current row if it holds a line. The result is empty when the
// current row lies below the last line.
std::vector<int> TQLedgerFront::SelectedLines() const
{
    std::vector<int> out = lineSelection().marked;
    if (out.empty()) {
        const int r = sgInputs_->currentRowIndex();
        if (r >= 1 && r <= document_->LineCount())
            out.push_back(r);
    }
    return out;
}

TLineSelection TQLedgerFront::lineSelection() const
{
    TLineSelection selection;
    for (int i = 1; i <= document_->LineCount(); ++i)
        if (sgInputs_->marked(i))
            selection.marked.push_back(i);
    selection.currentRow = sgInputs_->currentRowIndex();
    selection.allSelected = allSelected_;
    return selection;
}

void TQLedgerFront::showUndoState()
{
    if (!mniUndo_)
        return;
    mniUndo_->setText(qtr(lineCommands_.Caption()));
    mniUndo_->setEnabled(lineCommands_.CanUndo());
}

void TQLedgerFront::dropUndo()
{
    lineCommands_.Reset();
    showUndoState();
}

// The shared ending of the line commands. The grid is resized and refilled before the current row
// is checked, because a deletion can leave that row below the last line.
void TQLedgerFront::afterLineCommand()
{
    showUndoState();
    UpdateGridAfterEdit();
    RefreshGrid();
    // The current row stays on a line.
    if (const int lines = document_->LineCount(); sgInputs_->currentRowIndex() > lines && lines > 0)
        sgInputs_->setCurrentCell(lines, std::max(sgInputs_->currentColIndex(), 0));
    setModified();
}

void TQLedgerFront::UndoCommand()
{
    // Undoing a note edit concerns no line, so undoLabelEdit() handles it and the grid is not
    // rebuilt.
    if (lineCommands_.Undo() == TLineUndo::UndoNote) {
        undoLabelEdit();
        return;
    }
    afterLineCommand();
}

void TQLedgerFront::InsertLineCommand()
{
    const int r = lineCommands_.Insert(sgInputs_->currentRowIndex());
    ApplyCompounding();
    afterLineCommand();
    sgInputs_->setCurrentCell(r, colEvent);
}

void TQLedgerFront::DeleteLineCommand()
{
    // The selection is read before anything changes. A result of 0 means that no line went, so the
    // document is not marked as modified.
    if (lineCommands_.Delete(lineSelection()) == 0)
        return;
    ApplyCompounding();
    afterLineCommand();
}

void TQLedgerFront::CutCommand()
{
    if (lineCommands_.Cut(lineSelection()) == 0)
        return;
    ApplyCompounding();
    afterLineCommand();
}

void TQLedgerFront::ExpandCommand(bool selectedOnly)
{
    if (selectedOnly) {
        const auto [first, last] = lineCommands_.SelectedRun(lineSelection());
        // A first line of 0 means that the selection gives no run to expand. Expand(0, 0) below is
        // the call for the whole schedule.
        if (first == 0)
            return;
        lineCommands_.Expand(first, last);
    } else {
        lineCommands_.Expand(0, 0);
    }
    ApplyFrequencies();
    afterLineCommand();
}

void TQLedgerFront::SortCommand()
{
    if (document_->LineCount() == 0)
        return;
    lineCommands_.Sort();
    ApplyFrequencies();
    afterLineCommand();
    sgInputs_->setCurrentCell(1, std::max(sgInputs_->currentColIndex(), 0));
}

void TQLedgerFront::CopyCommand()
{
    if (lineCommands_.Copy(lineSelection()))
        return;
    // No line marked: the current date, amount or count cell goes to the clipboard, and is what Paste
    // gives from now on.
    const std::string text = document_->CopyCellText(sgInputs_->currentRowIndex(), sgInputs_->currentColIndex());
    if (!text.empty()) {
        // Copied lines take precedence in PasteCommand(), so they must be forgotten for this text
        // to be pasted. An empty text changes neither them nor the clipboard.
        lineCommands_.ForgetCopiedLines();
        platform::ui::Clipboard::setText(text);
    }
}

void TQLedgerFront::PasteCommand()
{
    TbufQLedger& doc = *document_;
    if (!lineCommands_.HasCopiedLines()) {
        // No lines copied: the clipboard's text goes into the current date, amount or count cell as if typed
        // there, so it passes the same checks and a text that is no such value is refused with their message.
        const int row = sgInputs_->currentRowIndex(), column = sgInputs_->currentColIndex();
        // The longest text taken for each column; 0 marks the columns that accept no pasted text.
        const int limit = column == colDate ? 10 : column == colAmount ? 15 : column == colPeriods ? 8 : 0;
        if (limit == 0 || row < 1 || row > doc.LineCount())
            return;
        // Only the first line of the clipboard text is used, trimmed and then cut to the limit.
        const QString text = QString::fromStdString(platform::ui::Clipboard::text()).section(QChar('\n'), 0, 0).trimmed().left(limit);
        if (!text.isEmpty())
            EnterCell(row, column, text);
        return;
    }
    // While this is set, validateDate() refuses a date out of sequence without asking. It is
    // cleared on both ways out, or later edits by hand would no longer get the question.
    pasting_ = true;
    try {
        lineCommands_.Paste(sgInputs_->currentRowIndex());
    } catch (...) {
        pasting_ = false;
        throw;
    }
    pasting_ = false;
    afterLineCommand();
}

void TQLedgerFront::SelectAllLines()
{
    for (int i = 1; i <= document_->LineCount(); ++i)
        sgInputs_->markRow(i, true);
    // Kept apart from the row marks, because lineSelection() passes both on to the commands. A
    // refresh or a click that clears the marks resets it.
    allSelected_ = true;
    sgInputs_->setFocus();
}

void TQLedgerFront::EditRateChange(int i)
{
    TbufQLedger& doc = *document_;
    TBufferInputClass* line = doc.GetLine(i);
    const TBufferInputClass* before = doc.GetLine(i - 1);
    // The start date comes from the line before, so the first line cannot be edited here. The flag
    // keeps the dialog from opening twice.
    if (!line || !before || inRateChangeDialog_)
        return;
    // The change starts where the line before it ends.
    const bool series = before->Count != 1;
    // After a single payment on 1 March the change starts on 1 March; after a series it starts at
    // the end date of that series.
    line->Date = series ? before->EndDate : before->Date;
    line->DateText = series ? before->EndDateText : before->DateText;
    const std::vector<std::string>& later = doc.GetLaterEventNames();
    if (const auto it = std::find(later.begin(), later.end(), std::string(kRateChangeName)); it != later.end())
        line->EventNameIndex = static_cast<int>(it - later.begin());
    TfrmRateChangeDlg dialog(this);
    dialog.SetRate(Contains(line->AmountText, kUnknownText) ? QString::fromLatin1(kUnknownText) : q(platform::text::floatToStr(line->Amount)));
    dialog.SetDate(line->Date);
    QStringList names;
    for (const std::string& name : doc.GetCompoundingNames())
        names << q(name);
    if (names.size() > 12)
        names[12] = qtr(N_("None"));
    dialog.SetCompoundingNames(names);
    if (doc.ComputeMethod == 2)
        dialog.SetCanadianCompounding(doc.DefaultFrequency);
    else
        dialog.SetCompounding(doc.DefaultCompounding);
    dialog.ComputeMethod = doc.ComputeMethod;
    dialog.ExactDays = doc.DefaultCompounding == 12;
    dialog.YearLength = doc.YearLength;
    // A compounding already stored on this line overrides the document's default set just above; a
    // negative value means that none has been chosen yet.
    if (line->RateCompounding >= 0)
        dialog.SetCompounding(line->RateCompounding);
    // Both conflicts are worked out before the dialog opens, and it receives only the answers.
    dialog.UnknownAmountRefused = qledger_rules::UnknownConflict(doc, 3, i).Refused();
    dialog.UnknownNumberRefused = qledger_rules::UnknownConflict(doc, 4, i).Refused();
    inRateChangeDialog_ = true;
    if (dialog.exec() == QDialog::Accepted) {
        const bool unknown = dialog.RateText.contains(QLatin1String("Unknown"));
        line->AmountText = unknown ? kUnknownText : S(dialog.RateText);
        line->Unknown = unknown ? -1 : 0;
        line->ExactDays = doc.DefaultCompounding == 12;
        line->Amount = unknown ? 0 : dialog.RateValue();
        line->Date = dialog.ChangeDate;
        line->DateText = S(platform::ui::ToQDate(line->Date).toString(dateFormatQt()));
        const int code = dialog.Compounding;
        line->RateCompounding = code;
        if (doc.ComputeMethod == 2) {
            // With method 2 the choice is kept as a payment frequency from 1 to 11 and anything
            // else becomes 6, so 4 stays 4 and 12 gives 6. The other methods store it as
            // compounding.
            line->PmtFreq = static_cast<std::uint8_t>(code >= 1 && code <= 11 ? code : 6);
        } else {
            line->CmpFreq = static_cast<std::uint8_t>(code);
            line->CompoundingInForce = static_cast<std::uint8_t>(code);
        }
        // A rate change happens once, so leftovers from a series the line may have held before are
        // removed.
        line->Count = 1;
        line->CountText = "1";
        line->EndDate = 0;
        line->EndDateText.clear();
        line->FrequencyIndex = code - 1;
        qledger_rules::UpdateRateChangeNotes(doc);
        UpdateGridAfterEdit();
        setModified();
    }
    // Runs after Cancel as well, because the line's date and event name were already set before
    // the dialog opened and the grid has to show them.
    ApplyFrequencies();
    inRateChangeDialog_ = false;
    RefreshGrid();
}
