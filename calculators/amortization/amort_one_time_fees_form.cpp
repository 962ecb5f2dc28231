/*
 * Builds an amount-entry dialog on the shared value form; its prompts are translated when the
 * buffer is constructed and handed to the base form just before each showing.
 */
#include "calculators/amortization/amort_one_time_fees_form.h"

#include "platform/intl.h"

using namespace dialog_ui;

TcbOneTimeFees::TcbOneTimeFees()
    : TransferRec{{_("Loan application fees, credit check fees etc."), _("Total of all one time fees?:")}}
{
}

TfrmOneTimeFees::TfrmOneTimeFees(QWidget* owner)
    : TfrmAmortValue(owner, "frmOneTimeFees", "oedOneTimeFees", NumKind::Amount, 9, 342, 342)
{
    setWindowTitle(qtr(N_("One Time Fees")));
}

void TfrmOneTimeFees::showEvent(QShowEvent* event)
{
    setTexts(buffer_.TransferRec.Texts[0], {}, buffer_.TransferRec.Texts[1]);
    TfrmAmortValue::showEvent(event);
}
