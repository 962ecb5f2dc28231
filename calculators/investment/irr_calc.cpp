/*
 * Sets up the cash-flow window for a rate of return: amount, number of payments and start date go
 * in, the rate comes out. The constructor ties each control to a member of the buffer's record,
 * and the copy text and printed page are then made by the buffer in the current text format. The
 * settings dialog writes the default frequency and the guess straight into that buffer.
 */
#include "calculators/investment/irr_calc.h"

#include "calculators/investment/irr_set_form.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"

using Figure = TInvestmentFigure;
using platform::ui::q;

TcalcIRR::TcalcIRR(QWidget* owner)
    : TcalcCashFlowsOf(owner,
                       {QString::fromUtf8(_("Internal Rate of Return")) + ' ' + QString::fromUtf8(_("Calculator")),
                        "TcalcIRR", QStringLiteral("IRR"), QStringLiteral("IRRExport.csv"),
                        QString::fromUtf8(_("Default Frequencies && Guess...")), "IRRTabKeyCell2Cell", 254, "pedPV",
                        "pedNumPmts", "dtStartDate", true, true, false, true, 22})
{
    // The captions come from the record, so the base constructor must have made the buffer by now.
    const Rec& t = buffer_->TransferRec;
    // Only pedIRR is marked as a result. It is also the one edit built without the country's
    // format, which keeps its three design decimals.
    Build({{.name = "pedPV", .label = q(t.PVLabel), .edit = InvestmentEdit(Figure::Amount, 9, 2, true),
            .member = &Rec::PVValue, .help = 6090},
           {.name = "pedNumPmts", .label = q(t.NumPmtsLabel), .edit = TFieldEdit::Number(5, 0).InCountryFormat(),
            .member = &Rec::NumPmtsValue, .help = 97},
           {.name = "dtStartDate", .label = q(t.StartDateLabel), .edit = TFieldEdit::Date().InCountryFormat(),
            .member = &Rec::StartDateValue, .help = 41},
           {.name = "pedIRR", .label = q(t.IRRLabel), .edit = InvestmentEdit(Figure::Rate, 4, 3), .member = &Rec::IRRValue,
            .result = true, .help = 254}},
          "pedTotalInvested", "pedTotalReturn", "pedNetReturn");
    // The rate shows 3 decimals in every country.
    if (!Masks().IsUnitedStates())
        CopyNumberFormat(*static_cast<TcoNumEdit*>(Control("pedIRR")),
                         {.Decimals = 3, .Digits = 4, .LeftInfo = {}, .RightInfo = "%", .Spaces = 0,
                          .UseThousandSeparator = Masks().CurrencyFormat.UseThousandSeparator});
}

std::string TcalcIRR::CopyText() const { return buffer_->ClipboardText(platform::text::current()); }

void TcalcIRR::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    buffer_->Print(w, fontName, fontSize, platform::text::current());
}

// True means the frequency changed. A new guess alone is stored but still gives false.
bool TcalcIRR::RunSettingsDialog()
{
    TfrmIrrSettings dlg(this, true);
    dlg.SetValues(buffer_->FreqIndex, buffer_->Guess);
    // Also false after OK when no control was touched, so the buffer then keeps both values.
    if (!dlg.Run())
        return false;
    buffer_->Guess = dlg.Guess;
    // Both sides count from 1, so they compare directly.
    if (dlg.GetFrequencyIndex() == buffer_->FreqIndex)
        return false;
    buffer_->FreqIndex = static_cast<std::uint8_t>(dlg.GetFrequencyIndex());
    return true;
}
