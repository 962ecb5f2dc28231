#include "calculators/loans/loan_buffers.h"

#include "platform/intl.h"

// ---- Affordable house ------------------------------------------------------------------------

TbufAffHse::TbufAffHse() { Init(); }

const TSSSpec<TcalcAffHseTransferRec>& TbufAffHse::Spec() const
{
    using R = TcalcAffHseTransferRec;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpec<R> s;
        s.Section = "AffdHseCalc";
        s.Title = N_("Affordable House Calculator");
        auto field = [&](K kind, const char* name, const char* prompt, auto member, const char* key, int order) {
            TSSField<R> f{kind, name, prompt, member};
            f.Key = key;
            f.KeyOrder = order;
            f.LabelWidth = 38;
            s.Fields.push_back(f);
            return &s.Fields.back();
        };
        field(K::Amount, "AnnualIncome", N_("Buyer'&s Annual Income?:"), &R::AnnualIncome, "lAnnualIncomeText", 1)
            ->HelpContext = 161;
        field(K::Amount, "CashAvailable", N_("Cash &Available?:"), &R::CashAvailable, "lCashAvailableText", 2)
            ->HelpContext = 162;
        field(K::Rate, "Rate", N_("Annual &Rate?:"), &R::Rate, "lRateText", 3)->HelpContext = 81;
        field(K::Count, "NumPmts", N_("&Total Periods? (#):"), &R::NumPmts, "lNumPmtsText", 4)->HelpContext = 97;
        field(K::Amount, "EstTaxIns", N_("Estimated Ta&xes && Insurance?:"), &R::EstTaxIns, "lEstTaxInsText", 5)
            ->HelpContext = 163;
        field(K::Amount, "EstMaintenance", N_("Estimated &Maintenance?:"), &R::EstMaintenance,
              "lEstMaintenanceText", 6)
            ->HelpContext = 164;
        auto* pct = field(K::Rate, "PercentIncome", N_("Percent of &Income for Payments?:"), &R::PercentIncome,
                          "lPercentIncomeText", 7);
        pct->HelpContext = 165;
        pct->PrintFormat = "\t%-38s\t%15.2n%1s";
        field(K::Amount, "PV", N_("Amount Financed:"), &R::PV, "lPVText", 8)->Result = true;
        field(K::Amount, "AffordableAmount", N_("Affordable Amount:"), &R::AffordableAmount,
              "lAffordableAmountText", 9)
            ->Result = true;
        auto* text = field(K::Text, "Result", "", &R::ResultText, nullptr, 0);
        text->Result = true;
        text->CopyFormat = "\r\n\t%40s";
        text->PrintFormat = "\t%35s ";
        s.RateField = 2;
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        s.DefaultRateKey = "Defaultl0DefaultRateText";
        return s;
    }();
    return spec;
}

void TbufAffHse::Calculate()
{
    auto& r = TransferRec;
    Equation.SetInputs(r.NumPmts, static_cast<int32_t>(r.PercentIncome), 0, r.EstMaintenance, r.EstTaxIns, r.Rate,
                       r.CashAvailable, r.AnnualIncome);
    Equation.Calculate();
    r.PV = static_cast<double>(Equation.LoanAmount);
    r.AffordableAmount = static_cast<double>(Equation.HousePrice);
    r.ResultText = Equation.ResultSentence;
}
