#include "calculators/investment/netpv_calc.h"

#include "calculators/investment/irr_set_form.h"
#include "platform/intl.h"
#include "platform/text_format.h"

using fixed_income::Field;
using K = TFixedIncomeField::Kind;

TcalcNetPV::TcalcNetPV(QWidget* owner)
    : TcalcCashFlowsOf(owner,
                       {QString::fromUtf8(_("Net Present Value")) + ' ' + QString::fromUtf8(_("Calculator")),
                        QStringLiteral("NetPV"), "TcalcNetPV", QString::fromUtf8(_("Net Present Value")),
                        QStringLiteral("NetPVExport.csv"), QString::fromUtf8(_("Default Frequency...")),
                        "NPVTabKeyCell2Cell", 304, "oedPV", "oedNumPmts", "oedStartDate", false, false, true})
{
    setObjectName(QStringLiteral("TcalcNetPV"));
    auto& t = buffer_->TransferRec;
    std::vector<TFixedIncomeField> f;
    f.push_back(Field(K::Amount, "oedPV", &t.PVLabel, t.PVValue, 9, 2));
    f.back().help = 6090;
    f.push_back(Field(K::Rate, "oedDiscountRate", &t.DiscountRateLabel, t.DiscountRate, 4, 4));
    f.back().help = 84;
    f.push_back(Field(K::Count, "oedNumPmts", &t.NumPmtsLabel, t.NumPmtsValue, 5, 0));
    f.back().help = 97;
    f.push_back(Field(K::Date, "oedStartDate", &t.StartDateLabel, t.StartDateValue, 0, 0));
    f.back().help = 41;
    f.push_back(Field(K::Amount, "oedNetPV", &t.NetPVLabel, t.NetPVValue, 9, 2));
    for (auto [name, prompt, value] : {std::tuple{"oedTotalInvested", &t.TotalInvestedLabel, &t.TotalInvestedValue},
                                       std::tuple{"oedTotalReturn", &t.TotalReturnLabel, &t.TotalReturnValue},
                                       std::tuple{"oedNetReturn", &t.NetReturnLabel, &t.NetReturnValue}})
        f.push_back(Field(K::Amount, name, prompt, *value, 9, 2));
    for (std::size_t i = 4; i < f.size(); ++i)
        f[i].readOnly = true;
    Build(std::move(f));
}

std::string TcalcNetPV::CopyText() const { return buffer_->ClipboardText(platform::text::current()); }

void TcalcNetPV::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    buffer_->Print(w, fontName, fontSize, platform::text::current());
}

bool TcalcNetPV::RunSettingsDialog()
{
    TfrmNetPVSettings dlg(this, false);
    dlg.SetValues(buffer_->FreqIndex);
    if (!dlg.Run() || dlg.GetFrequencyIndex() == buffer_->FreqIndex)
        return false;
    buffer_->FreqIndex = static_cast<std::uint8_t>(dlg.GetFrequencyIndex());
    return true;
}
