// The cash-flow window's line windows (special series, points and fees) and its setup window: each is
// given the document's values, shown, and its answer written back into the document and the grid.
#include "cashflow/qledger_front.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "cashflow/qledger_front_grid.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_points_fees_dlg.h"
#include "cashflow/qledger_rules.h"
#include "cashflow/qledger_setup.h"
#include "cashflow/qledger_spl_series_dlg.h"
#include "platform/calendar.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/string_grid.h"

using namespace qledger_ui;

void TQLedgerFront::OpenLineDialog(int i)
{
    TbufQLedger& doc = *document_;
    const TBufferInputClass* line = doc.GetLine(i);
    if (!line)
        return;
    const bool loan = TbufQLedger::IsLoanCode(line->KindCode);
    if (i == 1) {
        if (loan)
            EditPointsAndFees(i);
        else
            EditSpecialSeries(i);
    } else if (doc.IsRateChangeLine(i)) {
        EditRateChange(i);
    } else if (!loan) {
        // ComputeMethod 3 goes to the Rule of 78 message before any dialog is built.
        if (doc.ComputeMethod == 3)
            TbufQLedger::RaiseError(qledger_rules::RuleOf78Restrictions());
        EditSpecialSeries(i);
    }
}

void TQLedgerFront::PointsAndFeesCommand() { EditPointsAndFees(sgInputs_->currentRowIndex()); }

// Makes the same ComputeMethod check as OpenLineDialog does for later lines, but for whichever
// grid row is current.
void TQLedgerFront::SpecialSeriesCommand()
{
    if (document_->ComputeMethod == 3)
        TbufQLedger::RaiseError(qledger_rules::RuleOf78Restrictions());
    EditSpecialSeries(sgInputs_->currentRowIndex());
}

// The enabled state of the two menu items decides what the key opens, so code that enables them
// also steers this key. Points and fees win if both are enabled; with neither, nothing happens.
void TQLedgerFront::RowDialogKey()
{
    if (mniPointsMenu_->isEnabled())
        PointsAndFeesCommand();
    else if (mniSeriesMenu_->isEnabled())
        SpecialSeriesCommand();
}

// Works on a copy of the line's values: the dialog is filled from it, and ApplySpecialSeries
// writes to the document only after the dialog is accepted. Cancel returns before the grid or the
// modified flag is touched.
void TQLedgerFront::EditSpecialSeries(int i)
{
    TbufQLedger& doc = *document_;
    if (!doc.GetLine(i))
        return;
    const TSplSeriesValues given = SpecialSeriesValuesOf(doc, i);
    TfrmSplSeriesDlg dialog(this);
    dialog.SetMoneyFormat(q(moneyMask_));
    dialog.SeriesKind = given.SeriesKind;
    dialog.SetAmount(q(given.AmountText));
    // Only the fields belonging to the line's own kind are filled. A kind without a case here,
    // such as 4, brings just its amount text.
    switch (given.SeriesKind) {
    case 3:
        dialog.SetExistingFixedNoteBalance(given.ExistingFixedNoteBalance);
        dialog.SetExistingFixedRate(given.ExistingFixedRate);
        break;
    case 5:
        dialog.SetAmountStepChangeLevel(given.AmountStepChangeLevel);
        dialog.SetAmountStepNumber(given.AmountStepNumber);
        break;
    case 6:
        dialog.SetPercentStepChangeLevel(given.PercentStepChangeLevel);
        dialog.SetPercentStepNumber(given.PercentStepNumber);
        break;
    case 7:
        dialog.SetSkipSeriesNumberToMake(given.SkipSeriesNumberToMake);
        dialog.SetSkipSeriesNumberToSkip(given.SkipSeriesNumberToSkip);
        dialog.SetSkipSeriesAmountSkipped(given.SkipSeriesAmountSkipped);
        break;
    case 8:
        dialog.SetMonthlySkipAmountSkipped(given.MonthlySkipAmountSkipped);
        for (int m = 0; m < 12; ++m)
            dialog.SetMonthlySkip(m, given.MonthlySkip[static_cast<std::size_t>(m)]);
        break;
    default: break;
    }
    // The setters tick the boxes of what they fill: the line's own kind is set again after them.
    dialog.SeriesKind = given.SeriesKind;
    dialog.ComputeMethod = doc.ComputeMethod;
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplySpecialSeries(doc, i, dialog);
    // Tests the kind the user accepted, which may differ from the one given. Kind 4 also needs the
    // compounding label and compute settings shown again.
    if (dialog.SeriesKind == 4) {
        UpdateCompoundingLabel();
        ShowComputeSettings();
        FrontChanged(FrontChange::SettingsChanged);
    }
    UpdateGridAfterEdit();
    RefreshGrid();
    sgInputs_->setCurrentCell(i, colAmount);
    setModified();
}

// Follows the same path as EditSpecialSeries: copy out, show, and apply only when accepted.
void TQLedgerFront::EditPointsAndFees(int i)
{
    TbufQLedger& doc = *document_;
    if (!doc.GetLine(i))
        return;
    const TPointsFeesValues given = PointsFeesValuesOf(doc, i);
    TfrmPointsFeesDlg dialog(this);
    dialog.SetMoneyFormat(q(moneyMask_));
    dialog.RateUnknown = given.RateUnknown;
    dialog.AnnualRate = given.AnnualRate;
    dialog.YearLength = given.YearLength;
    dialog.LongInterestPmtMthd = given.LongInterestPmtMthd;
    // The loan amount goes in twice, as a number here and as text through the setter below.
    dialog.LoanAmount = given.LoanAmount;
    dialog.SetLoanAmount(q(given.LoanAmountText));
    dialog.SetPointsPercent(given.PointsPercent);
    dialog.SetPrepaidInterestDays(given.PrepaidDays);
    dialog.SetOtherCharges(given.OtherCharges);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyPointsFees(doc, i, dialog);
    UpdateGridAfterEdit();
    RefreshGrid();
    setModified();
}

// Opens the setup dialog at the given page. The dialog holds pointers to the live document and
// store, while the settings themselves are copied in before it is shown and copied back only on
// accept.
void TQLedgerFront::EditSettings(int page)
{
    TbufQLedger& doc = *document_;
    doc.DefaultReportRange(platform::calendar::today());
    TfrmSetup dialog(this);
    dialog.Document = &doc;
    dialog.Store = &store_;
    QStringList compounding, events;
    for (const std::string& name : doc.GetCompoundingNames())
        compounding << q(name);
    for (const std::string& name : doc.GetEventNames())
        events << q(name);
    dialog.SetCompoundingNames(compounding);
    dialog.SetEventNames(events);
    CopySetupFromDocument(doc, dialog);
    dialog.SetUserLoanPmtNames(doc.UserLoanPmtStrs);
    dialog.SetUserDepositWithdrawNames(doc.UserDepositWithdrawStrs);
    dialog.SetPage(page);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CopySetupToDocument(dialog, doc);
    // The window's own controls are brought into line with the document from here on, so this must
    // follow the copy back.
    mniAPRDisclosure_->setEnabled(doc.APRInfo);
    SetWholeDollar(doc.WholeDollar);
    UpdateCompoundingLabel();
    ApplyFrequencies();
    ApplyCompounding();
    // Saved after the copy back, so the stored defaults are the values just accepted.
    if (dialog.SaveAsDefault)
        doc.SaveSettings(store_);
    UpdateGridAfterEdit();
    ShowComputeSettings();
    // Only when tab 1 is showing is the schedule recalculated at once, and it is shown only if
    // CalculateUnknowns succeeds.
    if (pgcInputs_->currentIndex() == 1 && CalculateUnknowns()) {
        ShowSchedule();
        RefreshGrid();
    }
    RefreshGrid();
    setModified();
    FrontChanged(FrontChange::SettingsChanged);
}

void TQLedgerGridHooks::doubleClicked(int r, int c)
{
    // Row 0 and rows past the last document line are ignored, as are double clicks outside the
    // note column.
    if (c == colNote && r >= 1 && r <= w_.document_->LineCount())
        platform::ui::guarded(&w_, [&] { w_.OpenLineDialog(r); });
}
