#include "calculators/loans/loan_buffers.h"

#include <cmath>

#include "core/common_types.h"
#include "core/finance_equations.h"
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

// ---- Balloon payment and savings -------------------------------------------------------------

namespace {

std::vector<std::string> PaymentFrequencyItems() { return PaymentFrequencyNames; }
std::vector<std::string> CompoundFrequencyItems() { return CompoundFrequencyNames; }
[[maybe_unused]] std::vector<std::string> PaymentTimingItems() { return PaymentTimingNames; }
std::vector<std::string> DepositTimingItems() { return PeriodEndStartNames; }

struct BalloonPrompts {
    const char *PV, *Rate, *PeriodDue, *Pmt, *FV, *PYR, *CmpPYR, *PmtMthd, *Interest;
    int PVCode, RateCode, PeriodDueCode, PmtCode, FVCode;
    std::vector<std::string> (*TimingItems)();
    int Help[8];  // PV, Rate, PeriodDue, Pmt, FV, PYR, CmpPYR, PmtMthd
};

// The balloon calculator's fields, keys and formats, which the savings calculator shares.
template <class R>
TSSSpec<R> BalloonLayout(const char* section, const char* title, const BalloonPrompts& p)
{
    using K = TSSFieldKind;
    TSSSpec<R> s;
    s.Section = section;
    s.Title = title;
    auto add = [&](TSSField<R> f, const char* key, int order, int help) {
        f.Key = key;
        f.KeyOrder = order;
        f.HelpContext = help;
        s.Fields.push_back(f);
        return &s.Fields.back();
    };
    add({K::Amount, "PV", p.PV, &R::PV, p.PVCode}, "lPVText", 1, p.Help[0]);
    add({K::Rate, "Rate", p.Rate, &R::Rate, p.RateCode}, "lRateText", 2, p.Help[1]);
    add({K::Count, "PeriodDue", p.PeriodDue, &R::PeriodDue, p.PeriodDueCode}, "BalloonDueatPaymentNo", 3, p.Help[2])
        ->LabelWidth = 28;
    add({K::Amount, "Pmt", p.Pmt, &R::Pmt, p.PmtCode}, "PeriodicPayment", 7, p.Help[3]);
    add({K::Amount, "FV", p.FV, &R::FV, p.FVCode}, "FinalBalloonPayment", 8, p.Help[4]);
    auto choice = [&](const char* name, const char* prompt, TChoiceField R::*member, const char* key, int order,
                      int help, std::vector<std::string> (*items)(), int start, TSSGlobalChoice global) {
        TSSField<R> f{K::Choice, name, prompt, member};
        f.Items = items;
        f.StartIndex = start;
        f.Global = global;
        add(f, key, order, help);
    };
    choice("PYR", p.PYR, &R::PYR, "lPYRText", 4, p.Help[5], &PaymentFrequencyItems, 5, TSSGlobalChoice::PYR);
    choice("CmpPYR", p.CmpPYR, &R::CmpPYR, "lCmpPYRText", 5, p.Help[6], &CompoundFrequencyItems, 6,
           TSSGlobalChoice::CmpPYR);
    choice("PmtMthd", p.PmtMthd, &R::PmtMthd, "lPmtMthdText", 6, p.Help[7], p.TimingItems, 0,
           TSSGlobalChoice::PmtMthd);
    TSSField<R> interest{K::Amount, "Interest", p.Interest, &R::Interest};
    interest.Result = true;
    s.Fields.push_back(interest);
    s.RateField = 1;
    s.DefaultChoiceFields = {5, 6, 7};
    s.ColumnFontSize = 9;  // these two reports keep 2-inch columns whatever the font
    return s;
}

}  // namespace

TbufSavings::TbufSavings() { Init(); }

const TSSSpec<TcalcSavingsTransferRec>& TbufSavings::Spec() const
{
    static const TSSSpec<TcalcSavingsTransferRec> spec = [] {
        auto s = BalloonLayout<TcalcSavingsTransferRec>(
            "Savings", N_("Savings Calculator"),
            BalloonPrompts{N_("&Savings on Hand (can be 0)?:"), N_("Annual Interest &Rate or ROI?:"),
                           N_("Number of Periods to Save? (#):"), N_("Per&iodic Savings/-Withdrawal Amount?:"),
                           N_("Your Goal Amount (FV)?:"), N_("Savings Frequency?:"), N_("Compounding Frequency?:"),
                           N_("Deposits Made When?:"), N_("Total Interest Earned:"), 0, 3, 2, 4, 10,
                           &DepositTimingItems, {6850, 81, 328, 6870, 6890, 16, 13, 25}});
        s.LoanDatePrompt = N_("The assumed start date is:");
        return s;
    }();
    return spec;
}

void TbufSavings::Calculate()
{
    auto& r = TransferRec;
    auto zero = [](long double v) { return std::fabs(v) < 0.01L; };

    int zeros = 0;
    solvedCode_ = 0;
    const std::pair<bool, int> tests[] = {
        {zero(r.Rate), 3}, {r.PeriodDue == 0, 2}, {zero(r.Pmt), 4}, {zero(r.FV), 10}};
    for (auto [isZero, code] : tests)
        if (isZero) {
            ++zeros;
            solvedCode_ = code;
        }
    if (zeros == 2 && zero(r.FV) && r.PV > 0) {
        // A goal of 0 with savings on hand is a real goal: draw the savings down to nothing.
        solvedCode_ = zero(r.Pmt) ? 4 : (r.PeriodDue == 0 ? 2 : 3);
    } else if (zeros >= 2) {
        RaiseLoanError(705);
    } else if (zeros == 0) {
        RaiseFinanceError(418);
    }

    const int payCode = r.PYR.Index + 1;  // payment index 0-10 is frequency code 1-11
    const int cmpCode = r.CmpPYR.Index;
    const int M = TableEntry(PeriodsPerYearTable, payCode);
    // Compounding periods a year: -1 continuous, 0 exact/simple.
    const int N = cmpCode == fcContinuous ? -1 : (cmpCode == fcExactSimple ? 0 : TableEntry(PeriodsPerYearTable, cmpCode));
    if ((solvedCode_ == 2 || solvedCode_ == 3) && (N <= 0 || M != N))
        RaiseFinanceError(436);
    if (M <= 0)
        single_screen::RaiseRangeError();

    TequFinancial fin;
    const long double i = TequRate::NominalToEffective(M, N, r.Rate / 100.0L) / M;
    const int timing = r.PmtMthd.Index;
    TcalcSavingsTransferRec next = r;
    switch (solvedCode_) {
    case 2: {
        const std::int32_t n = fin.NumberOfPeriods(timing, r.FV, r.PV, r.Pmt, i);
        if (n < 0) {
            r.PeriodDue = 0;
            RaiseFinanceError(437);
        }
        if (n > INT16_MAX)
            single_screen::RaiseRangeError();
        next.PeriodDue = static_cast<int16_t>(n);
        break;
    }
    case 3:
        next.Rate = static_cast<float>(fin.RateOfSeries(r.PeriodDue, timing, 0.1L, r.FV, r.Pmt, r.PV) * M * 100);
        break;
    case 4: next.Pmt = static_cast<double>(fin.PaymentOfSeries(r.PeriodDue, timing, r.FV, r.PV, i)); break;
    case 10: next.FV = static_cast<double>(fin.FutureValueOfSeries(r.PeriodDue, timing, i, r.Pmt, r.PV)); break;
    }
    next.Interest = next.FV - next.PV - next.PeriodDue * next.Pmt;
    r = std::move(next);
}
