#include "calculators/investment/irr_calc.h"

#include "calculators/investment/irr_set_form.h"
#include "platform/intl.h"
#include "platform/text_format.h"

using fixed_income::Field;
using K = TFixedIncomeField::Kind;

TcalcIRR::TcalcIRR(QWidget* owner)
    : TcalcCashFlowsOf(owner,
                       {QString::fromUtf8(_("Internal Rate of Return")) + ' ' + QString::fromUtf8(_("Calculator")),
                        QStringLiteral("IRR"), "TcalcIRR", QStringLiteral("IRR"), QStringLiteral("IRRExport.csv"),
                        QString::fromUtf8(_("Default Frequencies && Guess...")), "IRRTabKeyCell2Cell", 254, "pedPV",
                        "pedNumPmts", "dtStartDate", true, true, false, true})
{
    setObjectName(QStringLiteral("TcalcIRR"));
    auto& t = buffer_->TransferRec;
    std::vector<TFixedIncomeField> f;
    f.push_back(Field(K::Amount, "pedPV", &t.PVLabel, t.PVValue, 9, 2));
    f.back().help = 6090;
    f.push_back(Field(K::Count, "pedNumPmts", &t.NumPmtsLabel, t.NumPmtsValue, 5, 0));
    f.back().help = 97;
    f.push_back(Field(K::Date, "dtStartDate", &t.StartDateLabel, t.StartDateValue, 0, 0));
    f.back().help = 41;
    f.push_back(Field(K::Rate, "pedIRR", &t.IRRLabel, t.IRRValue, 4, 3));
    f.back().help = 254;
    for (auto [name, prompt, value] : {std::tuple{"pedTotalInvested", &t.TotalInvestedLabel, &t.TotalInvestedValue},
                                       std::tuple{"pedTotalReturn", &t.TotalReturnLabel, &t.TotalReturnValue},
                                       std::tuple{"pedNetReturn", &t.NetReturnLabel, &t.NetReturnValue}})
        f.push_back(Field(K::Amount, name, prompt, *value, 9, 2));
    for (std::size_t i = 3; i < f.size(); ++i)
        f[i].readOnly = true;
    Build(std::move(f));
}

std::string TcalcIRR::CopyText() const { return buffer_->ClipboardText(platform::text::current()); }

void TcalcIRR::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    buffer_->Print(w, fontName, fontSize, platform::text::current());
}

bool TcalcIRR::RunSettingsDialog()
{
    TfrmIrrSettings dlg(this, true);
    dlg.SetValues(buffer_->FreqIndex, buffer_->Guess);
    if (!dlg.Run())
        return false;
    buffer_->Guess = dlg.Guess;
    if (dlg.GetFrequencyIndex() == buffer_->FreqIndex)
        return false;
    buffer_->FreqIndex = static_cast<std::uint8_t>(dlg.GetFrequencyIndex());
    return true;
}
