// The cash-flow window's Calculate, its rate, compounding and label boxes, the compute settings bar, the
// help box and the pages.
#include <algorithm>
#include <cmath>

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "cashflow/qledger_front.h"
#include "cashflow/qledger_balance_dlg.h"
#include "cashflow/qledger_label_dlg.h"
#include "cashflow/qledger_loan_dlg.h"
#include "cashflow/qledger_rate_dlg.h"
#include "cashflow/qledger_round_dlg.h"
#include "cashflow/qledger_totals_dlg.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "core/globals_qledger.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

// Carries the input boxes into the document, runs the calculation and controls the moves between
// the input, schedule and charts pages. CalculateUnknowns does the calculating for the Calculate
// and Totals commands and for leaving the input page. The rate lives in three places, the box,
// annualRateValue_ and the document, and the methods that change it keep them in step. A refusal
// ends in RaiseError, which the code counts on not to return, so a box that must go back is put
// back before that call. Combo and page changes made from code block signals, so that they are not
// taken for the user's own.
bool TQLedgerFront::CalculateUnknowns()
{
    TbufQLedger& doc = *document_;
    // The checks and the calculation work on the document, so what the label and rate boxes hold
    // has to be stored there first.
    StoreLabelAndRate();
    const TRuleVerdict order = qledger_rules::CheckBeforeCalculate(doc);
    // The question is about expanding and sorting the lines; Cancel gives up before either has
    // touched them.
    if (order.Asks()) {
        if (platform::ui::ask(this, platform::ui::Box::Confirmation, q(order.Message), QMessageBox::Ok | QMessageBox::Cancel) !=
            QMessageBox::Ok)
            return false;
        // Expanding comes before sorting, so that the lines it produces are put in order too.
        doc.ExpandLines();
        doc.SortLines();
    }
    resultsCurrent_ = true;
    // Checked again because the lines may just have been expanded and sorted. A refusal now stops
    // the calculation, with the input page in front so that the user can see the lines it speaks
    // of.
    if (const TRuleVerdict last = qledger_rules::CheckBeforeCalculate(doc); last.Refused()) {
        pgcInputs_->setCurrentIndex(0);
        TbufQLedger::RaiseError(last.Message);
    }
    // A single line has nothing to be solved against; the caller gets false without a message.
    if (doc.LineCount() < 2)
        return false;
    // Kept from before the calculation, because afterwards it is the only sign that the rate was
    // the value being solved for.
    rateTextBeforeCalc_ = edtNominalRate_->GetFormattedText();
    try {
        doc.CalculateDocument();
    } catch (const std::exception& e) {
        platform::ui::showErrorText(this, QString::fromUtf8(e.what()));
        // The document is put back before the grid is refreshed, so the grid does not show what a
        // stopped calculation left in the lines.
        doc.RestoreUnknowns();
        doc.RestoreLineCopy();
        UpdateGridAfterEdit();
        return false;
    }
    UpdateGridAfterEdit();
    // Only a rate that was asked for and has been found is written to the box; a rate the user
    // typed stays as it is. The Unknown text is cleared before the number goes in.
    if (rateTextBeforeCalc_.contains(QLatin1String("Unknown")) && !doc.RateUnknown) {
        annualRateValue_ = doc.AnnualRate;
        edtNominalRate_->SetUnKnownValue(QString());
        edtNominalRate_->SetNumericValue(annualRateValue_);
    }
    // The layout is told last, and only after success, when the document, the grid and the rate
    // box already agree.
    FrontChanged(FrontChange::Calculated);
    return true;
}

void TQLedgerFront::CalculateCommand()
{
    // Cleared before the attempt, so that it stays false whether the calculation returns false or
    // leaves by an exception.
    calculated_ = false;
    if (!CalculateUnknowns())
        return;
    RefreshGrid();
    calculated_ = true;
    modified_ = true;
}

void TQLedgerFront::BalanceCommand()
{
    // Balance works on the schedule as last calculated; it calculates only to solve an unknown left.
    if (!askToCalculate(qtr(N_("You must calculate for unknown values before getting a Balance.  Would you like to calculate for unknowns now?"))))
        return;
    TfrmBalanceDlg dialog(this);
    dialog.SetDocument(document_.get());
    dialog.exec();
    // The dialog works on the document itself, so a balloon is already among the lines by now. The
    // question is put to BalloonCreated because the result of exec is not used.
    if (dialog.BalloonCreated()) {
        UpdateGridAfterEdit();
        RefreshGrid();
        setModified();
    }
}

void TQLedgerFront::TotalsCommand()
{
    // With an unknown left the user is asked first; without one the schedule is calculated without
    // a question. Either way the totals come from a fresh calculation.
    if (HasUnknown()) {
        if (!askToCalculate(qtr(N_("You must calculate for unknown values before getting the Totals.  Would you like to calculate for unknowns now?"))))
            return;
    } else if (!CalculateUnknowns()) {
        return;
    }
    TbufQLedger& doc = *document_;
    doc.SetupReportColumns();
    doc.BuildReportLines();
    TfrmTotals dialog(this);
    // The dialog receives a pointer to the document's own transactions, which must stay unchanged
    // while it is open.
    dialog.SetTransactions(&doc.Transactions);
    std::vector<int> codes;
    for (const auto& line : doc.ReportLines)
        codes.push_back(line->KindCode);
    dialog.SetLineCodes(std::move(codes));
    dialog.SetColumnLayout(doc.ColumnLayout);
    dialog.SetReportKind(doc.ReportKind);
    // One list holds both sets of user names: loan and payment names in 0 to 5, deposit and
    // withdrawal names in 6 to 11. With i at 2, entries 2 and 8 are filled.
    std::array<std::string, 12> names;
    for (std::size_t i = 0; i < 6; ++i) {
        names[i] = doc.UserLoanPmtStrs[i];
        names[i + 6] = doc.UserDepositWithdrawStrs[i];
    }
    dialog.SetUserNames(names);
    dialog.exec();
}

void TQLedgerFront::RoundingCommand()
{
    TbufQLedger& doc = *document_;
    const qledger_rules::TRoundingNames names = qledger_rules::RoundingNames(doc);
    TfrmRoundingDlg dialog(this);
    dialog.FirstLoanName = q(names.FirstLoan);
    dialog.LastPaymentName = q(names.LastPayment);
    dialog.BalloonName = q(names.Balloon);
    dialog.LastRoundingAmount = static_cast<double>(doc.FinalBalance);
    dialog.RoundingChoice = doc.RoundingMethod;
    // The choice is only stored; nothing is calculated again here.
    if (dialog.exec() == QDialog::Accepted)
        doc.RoundingMethod = static_cast<std::uint8_t>(dialog.RoundingChoice);
}

// Shows the warning without looking at the document's flag, so the caller decides whether it is
// due. The flag is written however the dialog was closed.
void TQLedgerFront::ShowMultipleLoanWarning()
{
    TfrmLoanlDlg dialog(this);
    dialog.exec();
    document_->MultipleLoanWarning = !dialog.DisableMessage;
}

// memLabel_ holds the whole label and edtLabel_ just its first line, so OK has to write both.
// Cancel leaves both alone, and the focus returns to the label box in either case.
void TQLedgerFront::EditLabel(int caret)
{
    TfrmLabelDlg dialog(this);
    dialog.SetText(memLabel_->toPlainText(), caret);
    if (dialog.exec() == QDialog::Accepted) {
        memLabel_->setPlainText(dialog.Text());
        edtLabel_->setText(dialog.Text().section(QChar('\n'), 0, 0));
        modified_ = true;
        keepLabelUndo();
    }
    edtLabel_->setFocus();
}

void TQLedgerFront::StoreLabelAndRate()
{
    // This stored label is what undoLabelEdit goes back to, so each call moves that point forward.
    document_->SetLabelText(S(memLabel_->toPlainText().trimmed()));
    document_->SetAnnualRate(annualRateValue_);
}

// The opposite direction of StoreLabelAndRate: the document's values replace what the boxes hold,
// including a rate or label not yet stored.
void TQLedgerFront::ShowDocument()
{
    TbufQLedger& doc = *document_;
    SetWholeDollar(doc.WholeDollar);
    annualRateValue_ = doc.AnnualRate;
    if (doc.RateUnknown) {
        edtNominalRate_->SetUnKnownValue(QStringLiteral("Unknown"));
    } else {
        edtNominalRate_->SetUnKnownValue(QString());
        edtNominalRate_->SetNumericValue(annualRateValue_);
    }
    memLabel_->setPlainText(q(doc.GetLabelText()).trimmed());
    ShowFirstLabelLine();
    // Without the block, showing a document could pass for the user choosing a compounding, which
    // would apply it to the lines and mark the document changed.
    cbCompounding_->blockSignals(true);
    // Under compute method 2 the box stands for the interval between events, so it shows the
    // default frequency; compoundingChosen follows the same rule when it puts the box back.
    cbCompounding_->setCurrentIndex(doc.ComputeMethod == 2 ? doc.DefaultFrequency : doc.Compounding);
    cbCompounding_->blockSignals(false);
    if (doc.LineCount() > 1) {
        doc.GetLaterEventNames();
        doc.GetKindEventNames();
    }
    mniAPRDisclosure_->setEnabled(doc.APRInfo);
}

void TQLedgerFront::ApplyCompounding() { qledger_rules::ApplyCompounding(*document_, cbCompounding_->currentIndex()); }

// The index is used directly as the frequency code, so the items of the box must stay in the order
// of the codes.
int TQLedgerFront::FrequencyInForce() const { return cbCompounding_->currentIndex(); }

// Both questions are virtual, so a layout with its own frequency box answers for itself and the
// rule stays the same.
void TQLedgerFront::ApplyFrequencies() { qledger_rules::ApplyFrequencies(*document_, FrequencyInForce(), FrequencyIsOwnCode()); }

void TQLedgerFront::UpdateCompoundingLabel()
{
    static const char* const captions[] = {N_("&Compounding"), N_("Rate Period"), N_("Interval"), N_("&Compounding")};
    // Keeps a method outside the table from reading past it: 7 would be taken as 3 and show the
    // Compounding caption.
    const int method = std::clamp(int(document_->ComputeMethod), 0, 3);
    lblCompounding_->setText(qtr(captions[method]) + QStringLiteral("?: "));
}

// The flag, the window's mask and the document's format have to change together, or the same
// amount could appear with cents in one place and without in another. The amounts themselves are
// not rounded here.
void TQLedgerFront::SetWholeDollar(bool on)
{
    document_->WholeDollar = on;
    moneyMask_ = on ? "$###,###,##0" : "$###,###,##0.00";
    document_->MoneyFormat = moneyMask_;
    sgInputs_->refresh();
}

// An action that does not exist is skipped, since a QPointer reads null then. EnableForPage
// switches several of the same actions by page alone, so the later of the two calls decides.
void TQLedgerFront::EnableLineMenus()
{
    const bool any = document_->LineCount() > 0;
    for (QAction* a : {mniDeleteLine_.data(), mniExpand_.data(), mniSort_.data(), mniCalculate_.data(), mniRestore_.data(),
                       mniBalance_.data(), mniTotals_.data(), mniRounding_.data(), mniCashFlowOrAmort_.data()})
        if (a)
            a->setEnabled(any);
}

void TQLedgerFront::EnableForPage(int page)
{
    const bool input = page == 0;
    // The menu bar greys the Edit menu while another page shows; coming back must give it back, since a
    // greyed menu is never hovered again to be switched on.
    mniEdit_->setEnabled(input);
    for (QAction* a : {mniCut_.data(), mniCopy_.data(), mniPaste_.data(), mniInsertLine_.data(), mniDeleteLine_.data(),
                       mniExpand_.data(), mniSort_.data(), mniSelectAll_.data(), mniCalculate_.data(), mniRestore_.data(),
                       mniRounding_.data()})
        if (a)
            a->setEnabled(input);
    // These two are only switched off here. Coming back to the input page does not switch them on,
    // because whether they apply depends on more than the page.
    if (!input) {
        mniPointsMenu_->setEnabled(false);
        mniSeriesMenu_->setEnabled(false);
    }
    mniPrintChart_->setEnabled(page == 2);
    // A template that did not load leaves a null pointer, and with it nothing to print or preview.
    mniPrint_->setEnabled(previewTemplate_ != nullptr);
    mniPrintPreview_->setEnabled(previewTemplate_ != nullptr);
    // A row command cannot be undone across a change of page, on the way to which the lines may
    // have been calculated, expanded or sorted.
    dropUndo();
    // One item serves both directions, so its caption names the page it leads to and not the one
    // showing.
    mniCashFlowOrAmort_->setText(QStringLiteral("&") + (input ? qtr(N_("Amortization Schedule")) : qtr(N_("Cash Flow Data"))));
}

void TQLedgerFront::ShowColumnHelp(int column)
{
    static const char* const texts[] = {
        nullptr,
        N_("Choose an event that best describes the cash flow you are entering.  You can also press the first letter of the event to select it.  The most common schedules involve a loan or deposit on line one and payments or withdrawals on line two.  You can create new event names by selecting Event Names from the Setup or Right-click menu."),
        N_("Enter the date of the Event using 6 or 8 digits.  This date specifies when interest starts to accrue for the period.  The date represents the date of a single event or the date of the first event in a series.  To default payments to advance, choose Input Setup from the Setup menu.  The keyboard shortcuts of D, M, Y, Shift+D, Shift+M, and Shift+Y will advance and retreat the date by increments. "),
        N_("Enter the amount of the event.  To calculate the amount, type \"U\" for Unknown.  The maximum entered or calculated amount is 999,999,999.99. Right-click the Amount field to enter points and fees or to select Special Series such as Interest only, Principal only, Skip Series, Percent step, and other series."),
        N_("Enter the number of times the event occurs.  For a Loan or Lease, the number is usually 1.  To calculate the number, type \"U\" for Unknown.  The maximum entered or calculated number on a single line is 999.  For payments or an annuity, enter the total number that will occur before the event on the next cash flow line (if needed)."),
        N_("Choose a selection that specifies the period of time between events on a cash flow line.  The period is usually the same as the Compounding period.  This field is used if the number is greater than one.  Otherwise, it is not displayed."),
    };
    // The range test keeps other columns away from the table and its empty first slot; for those
    // the help box keeps the text it had.
    if (column >= colEvent && column <= colFrequency)
        memHelp_->setPlainText(qtr(texts[column]));
}

void TQLedgerFront::ShowComputeSettings()
{
    // The bar does not follow the document by itself, so code that changes a compute setting calls
    // this afterwards, as compoundingChosen does.
    const TbufQLedger& d = *document_;
    std::string text;
    pnlComputeSettings_->setText(QStringLiteral("  ") +
                                 q(ComputeMethodDescription(d.ComputeMethod, d.CanadianBasis, d.CanadianOddDays, text, d.YearLength)));
}

void TQLedgerFront::pageChanging(int to)
{
    // The property holds the page that was last settled on, which the tab widget can no longer
    // tell once it has moved to the new one.
    const int from = pgcInputs_->property("page").toInt();
    // Only leaving the input page calculates; going between the schedule and the charts uses the
    // results already there.
    if (from == 0 && to != 0) {
        bool allowed = false;
        // A step that throws never reaches the assignment, so allowed stays false and the result
        // of pageStep need not be looked at.
        pageStep(calculationError_, [&] { allowed = CalculateUnknowns(); });
        // A missing schedule template closes only the schedule page, and the charts can still be
        // opened. It is mentioned only after a successful calculation, so the user gets one
        // message and not two.
        if (allowed && to == 1 && !scheduleTemplate_)
            platform::ui::showErrorText(this, templateProblem_);
        if (!allowed || (to == 1 && !scheduleTemplate_)) {
            pgcInputs_->blockSignals(true);
            pgcInputs_->setCurrentIndex(0);
            pgcInputs_->blockSignals(false);
            // From here on the move counts as staying on the input page, which makes the steps
            // below skip the charts and the schedule.
            to = 0;
        } else {
            RefreshGrid();
        }
    }
    if (from == 2 && to != 2)
        ClearCharts();
    if (to == 2) {
        if (document_->Transactions.Count() == 0) {
            pgcInputs_->blockSignals(true);
            pgcInputs_->setCurrentIndex(0);
            pgcInputs_->blockSignals(false);
            to = 0;
        } else if (!pageStep(reportError_, [&] { FillCharts(); })) {
            // A failure may come halfway through the filling, so the part already drawn is removed
            // before going back.
            ClearCharts();
            pgcInputs_->blockSignals(true);
            pgcInputs_->setCurrentIndex(0);
            pgcInputs_->blockSignals(false);
            to = 0;
        }
    }
    if (to == 1 && !pageStep(reportError_, [&] { ShowSchedule(); })) {
        pgcInputs_->blockSignals(true);
        pgcInputs_->setCurrentIndex(0);
        pgcInputs_->blockSignals(false);
        to = 0;
    }
    if (to == 0)
        RefreshGrid();
    // Recorded last, when to is the page really shown. If the charts fail on the way from the
    // input page, to has gone from 2 back to 0, and the menus are set for page 0.
    pgcInputs_->setProperty("page", to);
    EnableForPage(to);
}

// Without words of its own the step runs under the common guard, where done stays false if the
// step throws. With them, the failure is shown as a warning that starts with those words.
bool TQLedgerFront::pageStep(const char* failure, const std::function<void()>& step)
{
    if (!failure) {
        bool done = false;
        platform::ui::guarded(this, [&] {
            step();
            done = true;
        });
        return done;
    }
    // A silent abort gets no message, but it still counts as a failed step.
    try {
        step();
        return true;
    } catch (const platform::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        platform::ui::ask(this, platform::ui::Box::Warning, qtr(failure) + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    return false;
}

void TQLedgerFront::compoundingChosen(int index)
{
    TbufQLedger& doc = *document_;
    const TRuleVerdict v = qledger_rules::CheckCompoundingChoice(doc, index, annualRateValue_);
    auto back = [&](int to) {
        cbCompounding_->blockSignals(true);
        cbCompounding_->setCurrentIndex(to);
        cbCompounding_->blockSignals(false);
    };
    // The box may already show the refused choice, so it is put back before the error is raised.
    if (v.Refused()) {
        back(doc.ComputeMethod == 2 ? doc.DefaultFrequency : previousCompoundingIndex_);
        TbufQLedger::RaiseError(v.Message);
    }
    if (v.Asks()) {
        if (platform::ui::ask(this, platform::ui::Box::Confirmation, q(v.Message), QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes) {
            back(doc.DefaultFrequency);
            TbufQLedger::RaiseError(_("A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. You must change the Odd Days to Compounded."));
        }
        // Yes to the question means changing the odd days to compounded, which is what lets the
        // daily interval stand.
        doc.CanadianOddDays = 1;
        ShowComputeSettings();
    }
    back(index);
    qledger_rules::ApplyCompoundingChoice(doc, index);
    // Remembered only once the choice is accepted, so that a later refusal returns to the last one
    // that held.
    previousCompoundingIndex_ = index;
    setModified();
    RefreshGrid();
}

void TQLedgerFront::rateBoxLeft()
{
    TbufQLedger& doc = *document_;
    const QString text = edtNominalRate_->GetFormattedText();
    // Cleared before the conflict is checked, so a refusal leaves the document with a known rate,
    // matching the number put back in the box.
    doc.RateUnknown = false;
    if (text.contains(QLatin1String("Unknown"))) {
        const TRuleVerdict v = qledger_rules::RateUnknownConflict(doc);
        if (v.Refused()) {
            edtNominalRate_->SetUnKnownValue(QString());
            edtNominalRate_->SetNumericValue(annualRateValue_);
            TbufQLedger::RaiseError(v.Message);
        }
        annualRateValue_ = 0;
        doc.RateUnknown = true;
    } else {
        const double value = static_cast<double>(edtNominalRate_->NumericValue());
        // With a limit of 1000, a rate of 1000 is kept, while 1000.01 and -1200 both become 0.
        annualRateValue_ = std::fabs(value) > rateLimit_ ? 0 : value;
    }
    doc.SetAnnualRate(annualRateValue_);
    setModified();
}

void TQLedgerFront::RateDetailCommand()
{
    TbufQLedger& doc = *document_;
    TfrmRateDlg dialog(this);
    dialog.SetYearLength(doc.YearLength);
    dialog.SetCompounding(doc.DefaultCompounding);
    dialog.SetComputeMethod(doc.ComputeMethod);
    // Both conditions are needed, since 0 also stands in for an unknown rate; a rate known to be 0
    // is passed as a number.
    dialog.SetNominalRate(annualRateValue_ == 0 && doc.RateUnknown ? QStringLiteral("Unknown")
                                                                   : q(platform::text::floatToStr(annualRateValue_)));
    if (dialog.exec() == QDialog::Accepted) {
        doc.RateUnknown = dialog.NominalRateText.contains(QLatin1String("Unknown"));
        // An unknown rate makes the effective, periodic and daily rates unknown as well, so all of
        // them are stored as 0 and RateUnknown tells that apart from a true zero.
        annualRateValue_ = doc.RateUnknown ? 0 : NumberOfText(dialog.NominalRateText);
        doc.SetAnnualRate(annualRateValue_);
        doc.EffectiveRate = doc.RateUnknown ? 0 : NumberOfText(dialog.EffectiveRateText);
        doc.CompoundingPeriodRate = doc.RateUnknown ? 0 : NumberOfText(dialog.PeriodicRateText);
        doc.DailyRate = doc.RateUnknown ? 0 : NumberOfText(dialog.DailyRateText);
        edtNominalRate_->SetUnKnownValue(doc.RateUnknown ? QStringLiteral("Unknown") : QString());
        if (!doc.RateUnknown)
            edtNominalRate_->SetNumericValue(annualRateValue_);
        setModified();
    }
    edtNominalRate_->setFocus();
}

// The box edits only the first line, so the rest of the label is kept: "Loan A" above "Note"
// becomes "Loan B" above "Note". The length tested below is that of the whole label, so 64
// characters stay in the box and 65 open the label window.
void TQLedgerFront::labelChanged(const QString& text)
{
    QStringList lines = memLabel_->toPlainText().split(QChar('\n'));
    if (lines.isEmpty())
        lines << QString();
    lines[0] = text;
    memLabel_->setPlainText(lines.join(QChar('\n')));
    modified_ = true;
    // A label too long for the box continues in the label window.
    if (memLabel_->toPlainText().size() >= 65)
        EditLabel(edtLabel_->cursorPosition());
    // Needed even after the label window, because Cancel there leaves the typed change in place
    // and it must still be possible to undo it.
    keepLabelUndo();
}

void TQLedgerFront::keepLabelUndo()
{
    // Undo of a label edit goes back to the label the schedule last kept (at its last calculation, save or
    // load); it replaces whatever row command Undo would have undone.
    lineCommands_.KeepNoteUndo();
    showUndoState();
}

void TQLedgerFront::undoLabelEdit()
{
    // Reset comes first, so that the Undo item shown at the end reflects an undo already used up.
    lineCommands_.Reset();
    memLabel_->setPlainText(q(document_->GetLabelText()).trimmed());
    ShowFirstLabelLine();
    showUndoState();
}

void TQLedgerFront::ShowFirstLabelLine()
{
    // A label stored with carriage returns would otherwise leave one at the end of the line in the
    // box.
    edtLabel_->setText(memLabel_->toPlainText().section(QChar('\n'), 0, 0).remove(QChar('\r')));
}
