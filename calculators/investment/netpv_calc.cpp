/*
 * Sets up the cash-flow window for a net present value: amount, discount rate, number of payments
 * and start date go in, the value comes out. The constructor ties the controls to the buffer's
 * record; copying and printing are left to the buffer in the current text format. The settings
 * dialog changes only the default frequency.
 */
#include "calculators/investment/netpv_calc.h"

#include "calculators/investment/irr_set_form.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/qstring_helpers.h"

using Figure = TInvestmentFigure;
using platform::ui::q;

TcalcNetPV::TcalcNetPV(QWidget* owner)
    : TcalcCashFlowsOf(owner,
                       {QString::fromUtf8(_("Net Present Value")) + ' ' + QString::fromUtf8(_("Calculator")),
                        "TcalcNetPV", QString::fromUtf8(_("Net Present Value")), QStringLiteral("NetPVExport.csv"),
                        QString::fromUtf8(_("Default Frequency...")), "NPVTabKeyCell2Cell", 304, "oedPV",
                        "oedNumPmts", "oedStartDate", false, false, true})
{
    // Read for the captions, so the base constructor must already have made the buffer.
    const Rec& t = buffer_->TransferRec;
    // Shared by the input amount and the result, so both show money in the same format.
    const TFieldEdit amount = InvestmentEdit(Figure::Amount, 9, 2, true);
    // The discount rate is an input here and takes the country's percent format; only oedNetPV is
    // marked as a result.
    Build({{.name = "oedPV", .label = q(t.PVLabel), .edit = amount, .member = &Rec::PVValue, .help = 6090},
           {.name = "oedDiscountRate", .label = q(t.DiscountRateLabel), .edit = InvestmentEdit(Figure::Rate, 4, 4, true),
            .member = &Rec::DiscountRate, .help = 84},
           {.name = "oedNumPmts", .label = q(t.NumPmtsLabel), .edit = TFieldEdit::Number(5, 0).InCountryFormat(),
            .member = &Rec::NumPmtsValue, .help = 97},
           {.name = "oedStartDate", .label = q(t.StartDateLabel), .edit = TFieldEdit::Date().InCountryFormat(),
            .member = &Rec::StartDateValue, .help = 41},
           {.name = "oedNetPV", .label = q(t.NetPVLabel), .edit = amount, .member = &Rec::NetPVValue, .result = true}},
          "oedTotalInvested", "oedTotalReturn", "oedNetReturn");
}

std::string TcalcNetPV::CopyText() const { return buffer_->ClipboardText(platform::text::current()); }

void TcalcNetPV::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    buffer_->Print(w, fontName, fontSize, platform::text::current());
}

bool TcalcNetPV::RunSettingsDialog()
{
    // The same dialog class as the IRR window uses; false leaves out the guess.
    TfrmNetPVSettings dlg(this, false);
    dlg.SetValues(buffer_->FreqIndex);
    // Run can return true for a frequency moved and then put back, so the index is compared as
    // well. With 6 stored, going to 7 and back to 6 returns false and leaves the buffer alone.
    if (!dlg.Run() || dlg.GetFrequencyIndex() == buffer_->FreqIndex)
        return false;
    buffer_->FreqIndex = static_cast<std::uint8_t>(dlg.GetFrequencyIndex());
    return true;
}
