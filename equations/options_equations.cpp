/*
 * Prices European calls and puts with the Black-Scholes formulas, allowing for one cash dividend,
 * and builds the sensitivity tables of that pricer and of the binomial tree. SetInputs turns
 * percentages into fractions, takes the dividend's present value off the stock price and marks the
 * results stale; Calculate fills FResults, and the price, Greek and elasticity getters run it
 * while FCalculated is false. Both BuildAnalysis methods pass a callback to one shared template,
 * which steps a single input through 15 values. The callback overwrites the pricer's own fields,
 * so the original inputs must be set again afterwards. With a dividend, the caller must also set
 * StockPriceEntered before Calculate, because SetInputs does not store it.
 */
#include "equations/options_equations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/text_catalogue.h"
#include "equations/equations_text.h"
#include "platform/finite.h"
#include "platform/intl.h"

namespace {

using equations_text::FixedText;
using equations_text::GeneralText;

// A message of two lines is kept as two texts for translation and joined with CR LF when raised.
const text_catalogue::Entry kOptionsMessages[] = {
    {1001, N_("No zero value allowed for Stock Price,"),
     N_("Strike Price, Interest, Volatility and No. Tree Steps.")},
    {1002, N_("No zero value allowed for Stock Price,"), N_("Strike Price, Interest and Volatility")},
    {1003, N_("'Days to Ex-dividend' can not be zero")},
    {1004, N_("Memory not allocated")},
    {1005, N_("Unrecognized file Format.")},
    {1006, N_("The file you are trying to import is empty.")},
    {1007, N_("Invalid Number of columns in the source file")},
    {1009, N_("Security not found.")},
    {1010, N_("File save error.")},
    {1011, N_("Volatility Calculation error.")},
    {1012, N_("File does not exists")},
    {1013, N_("File not selected!")},
    {1014, N_("Secutiry's Name can't be empty.")},
    {1015, N_("Dividend date can't be greater than expiry date.")},
    {1016, N_("Dividend date can't be less than trade date.")},
    {1017, N_("Expiry date can't be earlier than trade date.")},
    {1018, N_("Too many tree steps: the tree allows at most 5000.")},
    {1019, N_("The tree needs at least two steps before the ex-dividend date to compute the Greeks."),
     N_("Increase the number of tree steps.")},
    {1020, N_("The ex-dividend date leaves no tree step before expiry."), N_("Increase the number of tree steps.")},
    {1021, N_("A date lies outside the years 1 to 9999 that the calendar holds.")},
    {1025, N_("An input is not a valid number, or the inputs give no price.")},
};
constexpr const char* kUnknownOptionsError = N_("Unknown Option's equation error.");

// Indexed by the option selector, so the order must match kOptCall and kOptPut.
const char* const kOptionCaptions[] = {N_("Call Price"), N_("Put Price")};
// Indexed by the kAnalyze selectors; strike comes last because kAnalyzeStrike is 4. A new entry
// needs its selector, its start value and the upper bound in BuildSensitivityTable changed
// together.
const char* const kAnalysisCaptions[] = {N_("Stock Price"), N_("Volatility"), N_("Time"), N_("Interest Rate"),
                                         N_("Strike Price")};
// Indexed by the kMeasure selectors, from time value at 0 to rho at 5.
const char* const kMeasureCaptions[] = {N_("Time Value"), N_("Delta"), N_("Gamma"), N_("Theta"), N_("Vega"),
                                        N_("Rho")};

// What one table row needs from a pricer: set the varied input to x and reprice, then read the price and
// the measure of the chosen option.
struct TRowValues {
    double Price;
    double Measure;
};

// The shared sensitivity table. SetAndPrice(x) sets the varied input, reprices and returns the row's
// price and measure; the start values come from the pricer's current inputs.
template <class SetAndPrice>
void BuildSensitivityTable(TAnalysisList& rows, std::uint8_t option, std::uint8_t analysis, std::uint8_t measure,
                           double S, double K, double sigma, double r, double T, SetAndPrice setAndPrice) {
    // S, K, sigma, r and T arrive by value, so the start values stay fixed while setAndPrice
    // overwrites the pricer's fields row after row.
    rows.clear();
    long double starts[5];
    // The table starts four units below the current input, so the input itself is the fifth priced
    // row: a stock price of 100 runs from 96 to 110. Where four less would be negative, the row
    // starts at the input itself, so 3 runs from 3 to 17.
    starts[kAnalyzeStockPrice] = S - 4.0L < 0 ? S : S - 4.0L;
    starts[kAnalyzeStrike] = K - 4.0L < 0 ? K : K - 4.0L;
    // Volatility and interest step in percentage points although the inputs are fractions: 0.25
    // gives 21% to 35%. A volatility under 4% starts at 10% and an interest rate under 4% at 1%.
    starts[kAnalyzeVolatility] = (sigma - 0.04L) * 100 < 0 ? 10.0L : (sigma - 0.04L) * 100;
    starts[kAnalyzeInterest] = (r - 0.04L) * 100 < 0 ? 1.0L : (r - 0.04L) * 100;
    // Time steps in days: half a year is 182.5 days, so the rows run from 178.5 to 192.5. Fewer
    // than four days to expiry starts the table at 50 days.
    starts[kAnalyzeTime] = (T - 4.0L / 365) * 365 < 0 ? 50.0L : (T - 4.0L / 365) * 365;
    // The selectors are public bytes that a caller may set to any value, and they index the
    // caption arrays and starts below. An unknown one leaves the table empty, without even a
    // header, and nothing is priced.
    if (option > kOptPut || analysis > kAnalyzeStrike || measure > kMeasureRho) return;

    TAnalysisClass header;
    header.FieldOne = std::string(_(kAnalysisCaptions[analysis]));
    header.FieldTwo = std::string(_(kOptionCaptions[option]));
    header.FieldThree = std::string(_(kMeasureCaptions[measure]));
    rows.push_back(header);
    for (int i = 0; i < 15; ++i) {
        const long double x = starts[analysis] + i;
        // If pricing raises, the exception passes through here and the table keeps the header and
        // the rows finished so far.
        const TRowValues values = setAndPrice(x);
        TAnalysisClass row;
        // Percentages are stored as text and the other inputs as a double, so a reader of FieldOne
        // must check which alternative the cell holds.
        if (analysis == kAnalyzeVolatility)
            row.FieldOne = FixedText(x, 3) + "%";
        else if (analysis == kAnalyzeInterest)
            row.FieldOne = GeneralText(x) + "%";
        else
            row.FieldOne = static_cast<double>(x);
        row.FieldTwo = values.Price;
        row.FieldThree = values.Measure;
        rows.push_back(std::move(row));
    }
}

// Price less intrinsic value, where intrinsic value is never below zero: a call at 10.45 with S
// 105 and K 100 has 5.45 of time value. The result can be negative for a European put deep in the
// money, whose price may lie under K - S.
double TimeValue(bool call, double price, double S, double K) {
    return call ? price - std::fmax(S - K, 0.0) : price - std::fmax(K - S, 0.0);
}

void CopyRows(const TAnalysisList& own, TAnalysisList* dest) {
    if (dest == nullptr) RaiseOptionsError(kOptNoDestination);
    // Clearing dest first would destroy the very rows about to be copied when a pricer is handed
    // its own list.
    if (dest == &own) return;
    dest->clear();
    for (const TAnalysisClass& row : own) dest->emplace_back(&row);
}

}  // namespace

std::string OptionsErrorMessage(int Code) {
    return text_catalogue::Message(kOptionsMessages, Code, kUnknownOptionsError);
}

void RaiseOptionsError(int Code) {
    throw EOptionsException(Code, OptionsErrorMessage(Code));
}

// With a null Source the three cells keep their default state, the empty monostate.
TAnalysisClass::TAnalysisClass(const TAnalysisClass* Source) {
    Assign(Source);
}

void TAnalysisClass::Assign(const TAnalysisClass* Source) {
    if (Source == nullptr || Source == this) return;
    FieldOne = Source->FieldOne;
    FieldTwo = Source->FieldTwo;
    FieldThree = Source->FieldThree;
}

// "ATM" needs exact equality of the two doubles; a price a fraction of a cent away already counts
// as in or out of the money. The texts are padded to seven characters.
std::string CallMoneynessText(double S, double K) {
    return S > K ? "ITM    " : S == K ? "ATM    " : "OTM    ";
}

std::string PutMoneynessText(double S, double K) {
    return S < K ? "ITM    " : S == K ? "ATM    " : "OTM    ";
}

// --- Black-Scholes -----------------------------------------------------------------------------------

std::string TequOpt_Non_Dividend_Options_BlackScholes::GetCallPosition() const {
    return CallMoneynessText(FStockPrice, FStrikePrice);
}

std::string TequOpt_Non_Dividend_Options_BlackScholes::GetPutPosition() const {
    return PutMoneynessText(FStockPrice, FStrikePrice);
}

// The member pointer lets all the getters share one staleness check. Calculate is virtual and may
// raise, so a plain getter call can raise too. While UseBinomialTree is set, FCalculated is not
// raised by Calculate, and a stale pricer enters it again on each call.
double TequOpt_Non_Dividend_Options_BlackScholes::ResultOf(double TResults::*Field) {
    if (!FCalculated) Calculate();
    return FResults.*Field;
}

double TequOpt_Non_Dividend_Options_BlackScholes::GetCallPrice() { return ResultOf(&TResults::CallPrice); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutPrice() { return ResultOf(&TResults::PutPrice); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallDelta() { return ResultOf(&TResults::CallDelta); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutDelta() { return ResultOf(&TResults::PutDelta); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallGamma() { return ResultOf(&TResults::CallGamma); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutGamma() { return ResultOf(&TResults::PutGamma); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallTheta() { return ResultOf(&TResults::CallTheta); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutTheta() { return ResultOf(&TResults::PutTheta); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallVega() { return ResultOf(&TResults::CallVega); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutVega() { return ResultOf(&TResults::PutVega); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallRho() { return ResultOf(&TResults::CallRho); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutRho() { return ResultOf(&TResults::PutRho); }
double TequOpt_Non_Dividend_Options_BlackScholes::GetCallElasticity() {
    return ResultOf(&TResults::CallElasticity);
}
double TequOpt_Non_Dividend_Options_BlackScholes::GetPutElasticity() {
    return ResultOf(&TResults::PutElasticity);
}

// The polynomial gives the upper tail for |x|, and s mirrors it for negative x, so one formula
// serves both sides. At x = 0, t is 1, the polynomial 1.253314 and e 0.398942; their product is
// 0.5 and so is the result.
double TequOpt_Non_Dividend_Options_BlackScholes::CumulativeNormal(double x) {
    const long double s = x >= 0 ? 1.0L : -1.0L;
    const double t = static_cast<double>(1.0L / (1.0L + 0.2316419L * s * x));
    const long double e = std::exp(-static_cast<long double>(x) * x / 2) / 2.506628L;
    const long double poly =
        ((((1.3302744L * t - 1.821256L) * t + 1.781477937L) * t - 0.3565638L) * t + 0.3193815L) * t;
    return static_cast<double>((0.5L - e * poly) * s + 0.5L);
}

double TequOpt_Non_Dividend_Options_BlackScholes::NormalDensity(double x) {
    return std::exp(-x * x / 2) / std::sqrt(6.283185307179586);
}

// With S = K = 100, one year, 5% interest and 20% volatility the numerator is 0.07 and the
// denominator 0.2, so d1 is 0.35. Calculate refuses a zero time or volatility beforehand, so the
// fallback concerns direct callers.
double TequOpt_Non_Dividend_Options_BlackScholes::BlackScholesD1() const {
    const long double numerator =
        (static_cast<long double>(FVolatility) * FVolatility * 0.5L + FInterest) * FTime +
        std::log(static_cast<long double>(FStockPrice) / FStrikePrice);
    const long double denominator = std::sqrt(static_cast<long double>(FTime)) * FVolatility;
    return static_cast<double>(denominator == 0 ? numerator : numerator / denominator);
}

// Reads the stored dividend, its time and the interest fraction, so all three must be set first. A
// dividend of 2 in a quarter year at 5% is worth 1.975 today, which turns 100 into 98.025.
double TequOpt_Non_Dividend_Options_BlackScholes::DividendAdjustedPrice(double S) const {
    return S - FDividend * std::exp(-FInterest * static_cast<double>(FDividendTime));
}

// Expects positive inputs, which Calculate checks first. For S = K = 100, one year, 5% and 20%, d1
// is 0.35 and d2 0.15, giving a call of 10.45 and a put of 5.57.
void TequOpt_Non_Dividend_Options_BlackScholes::PriceAndGreeks(double ElasticityPrice) {
    const double S = FStockPrice, K = FStrikePrice, T = FTime, r = FInterest, sigma = FVolatility;
    const double sqrtT = std::sqrt(T);
    const double d1 = BlackScholesD1();
    const double d2 = d1 - sigma * sqrtT;
    const double Nd1 = CumulativeNormal(d1), Nd2 = CumulativeNormal(d2);
    const double Nmd1 = CumulativeNormal(-d1), Nmd2 = CumulativeNormal(-d2);
    const double nd1 = NormalDensity(d1);
    TResults& R = FResults;
    R.CallPrice = S * Nd1 - K * std::exp(-r * T) * Nd2;
    R.PutPrice = K * std::exp(-r * T) * Nmd2 - S * Nmd1;
    R.CallDelta = Nd1;
    // Follows from put-call parity: a call delta of 0.637 means a put delta of -0.363.
    R.PutDelta = R.CallDelta - 1;
    R.PutRho = -K * T * std::exp(-r * T) * Nmd2 / 100;
    R.CallRho = K * T * std::exp(-r * T) * Nd2 / 100;
    const double gammaDenominator = S * sigma * sqrtT;
    R.CallGamma = gammaDenominator == 0 ? nd1 / (S * sqrtT) : nd1 / gammaDenominator;
    R.PutGamma = R.CallGamma;
    // The time-decay term shared by both thetas; the interest term lowers the call's theta and
    // raises the put's at a positive rate. In the example above the call loses 6.41 a year, or
    // 0.0176 a day.
    const double A = -(nd1 * S * sigma) / (2 * sqrtT);
    R.CallTheta = (A - r * K * std::exp(-r * T) * Nd2) / 365;
    R.PutTheta = (A + r * K * std::exp(-r * T) * Nmd2) / 365;
    R.CallVega = nd1 * S * sqrtT / 100;
    R.PutVega = R.CallVega;
    const double E = ElasticityPrice;
    // Percent change of the option per percent change of the stock: 100 / 10.45 * 0.637 is about
    // 6.1. A price of exactly zero skips the division, which would otherwise yield a value that
    // Calculate rejects.
    R.CallElasticity = R.CallPrice == 0 ? E * R.CallDelta : E / R.CallPrice * R.CallDelta;
    R.PutElasticity = R.PutPrice == 0 ? E * R.PutDelta : E / R.PutPrice * R.PutDelta;
    // N(d2) is the risk-neutral chance that the call ends in the money, here 56%; the put takes
    // the remainder.
    R.CallProbability = Nd2 * 100;
    R.PutProbability = Nmd2 * 100;
}

void TequOpt_Non_Dividend_Options_BlackScholes::CopyAnalysisTo(TAnalysisList* Dest) const {
    CopyRows(FAnalysis, Dest);
}

// Compares the entered price, not the reduced one. With 100 entered, a strike of 99 and a dividend
// worth 1.98, the call is in the money, though the 98.02 used in the formulas lies below the
// strike.
std::string TequOpt_Dividend_Options_BlackScholes::GetCallPosition() const {
    return CallMoneynessText(StockPriceEntered, FStrikePrice);
}

std::string TequOpt_Dividend_Options_BlackScholes::GetPutPosition() const {
    return PutMoneynessText(StockPriceEntered, FStrikePrice);
}

void TequOpt_Dividend_Options_BlackScholes::SetInputs(double StockPrice, double StrikePrice, double Time,
                                                      double Interest, double Volatility, double Dividend,
                                                      float DividendTime) {
    // Must come first: a NaN is neither equal to zero nor below it and would pass the checks that
    // follow. All checks precede the first assignment, so refused inputs leave the earlier ones in
    // place.
    if (!platform::allFinite(StockPrice, StrikePrice, Time, Interest, Volatility, Dividend, DividendTime))
        RaiseOptionsError(kOptNotFinite);
    // A zero time is caught here and gives 1002, so the next check sees 1017 only for negative
    // times. A negative interest rate is accepted.
    if (StockPrice == 0 || StrikePrice == 0 || Interest == 0 || Time == 0 || Volatility == 0)
        RaiseOptionsError(kOptBlackScholesZeroInput);
    if (Time < 0) RaiseOptionsError(kOptExpiryBeforeTrade);
    if (StockPrice < 0 || StrikePrice < 0 || Volatility < 0) RaiseOptionsError(kOptBlackScholesZeroInput);
    if (Dividend < 0) return;
    FCalculated = false;
    FStrikePrice = StrikePrice;
    FTime = Time;
    FInterest = Interest / 100;
    FVolatility = Volatility / 100;
    if (Dividend > 0) {
        FDividend = Dividend;
        FDividendTime = DividendTime;
        // Comes last because DividendAdjustedPrice reads FInterest, FDividend and FDividendTime as
        // just stored.
        FStockPrice = DividendAdjustedPrice(StockPrice);
    } else {
        FStockPrice = StockPrice;
    }
}

// Clears the results, checks the domain, prices, corrects for the dividend and then tests the
// outcome. FCalculated is set only once everything has passed.
void TequOpt_Dividend_Options_BlackScholes::Calculate() {
    FResults = {};
    if (UseBinomialTree) return;
    // A table row or a large dividend can leave the formulas without a domain; refuse it rather than
    // show the result of a logarithm of a negative number.
    if (!(FStockPrice > 0) || !(FStrikePrice > 0) || !(FTime > 0) || !(FVolatility > 0))
        RaiseOptionsError(kOptBlackScholesZeroInput);
    // Elasticity is taken on the price the user entered, since the reduced price is only a device
    // of the formulas.
    PriceAndGreeks(FDividend > 0 ? StockPriceEntered : FStockPrice);
    if (FDividend > 0) {
        // The formulas see S* = S - D e^(-r td). A higher rate lowers the dividend's present value and
        // so raises S*; a day passing brings the dividend nearer and lowers it. Both move the price
        // through the delta.
        const double pvDividend = FDividend * std::exp(-FInterest * static_cast<double>(FDividendTime));
        TResults& R = FResults;
        // Must follow PriceAndGreeks, whose deltas it uses. With a call delta of 0.6, a present
        // value of 1.975 and a quarter year, rho rises by 0.6 * 1.975 * 0.25 / 100, about 0.003.
        // The put's delta is negative, so its rho falls.
        R.CallRho += R.CallDelta * pvDividend * FDividendTime / 100;
        R.PutRho += R.PutDelta * pvDividend * FDividendTime / 100;
        R.CallTheta -= R.CallDelta * FInterest * pvDividend / 365;
        R.PutTheta -= R.PutDelta * FInterest * pvDividend / 365;
    }
    // No call is worth more than the stock nor any put more than its strike.
    const TResults& R = FResults;
    const double results[] = {R.CallPrice, R.PutPrice, R.CallDelta, R.PutDelta, R.PutRho, R.CallRho,
                              R.CallGamma, R.PutGamma, R.CallTheta, R.PutTheta, R.CallVega, R.PutVega,
                              R.CallElasticity, R.PutElasticity, R.CallProbability, R.PutProbability};
    const double stock = std::max(FStockPrice, FDividend > 0 ? StockPriceEntered : 0.0);
    // The factor 1 + 1e-9 leaves room for rounding when a price sits on its bound: at a stock
    // price of 100 the limit is 100.0000001. A NaN price fails the comparison as well.
    bool sound = R.CallPrice <= stock * (1 + 1e-9) && R.PutPrice <= FStrikePrice * (1 + 1e-9);
    for (double v : results) sound = sound && std::isfinite(v);
    if (!sound) {
        // The probability getters read FResults without calculating, so rejected values must not
        // stay there.
        FResults = {};
        RaiseOptionsError(kOptNotFinite);
    }
    FCalculated = true;
}

void TequOpt_Dividend_Options_BlackScholes::BuildAnalysis() {
    const bool withDividend = FDividend != 0;
    const bool call = OptionMthd == kOptCall;
    // The table is centred on the entered price, because FStockPrice has already lost the
    // dividend.
    const double S = withDividend ? StockPriceEntered : FStockPrice;
    const std::uint8_t measure = MeasureMthd;
    BuildSensitivityTable(FAnalysis, OptionMthd, AnalysisMthd, MeasureMthd, S, FStrikePrice, FVolatility,
                          FInterest, FTime, [&](long double x) {
        const double value = static_cast<double>(x);
        switch (AnalysisMthd) {
            case kAnalyzeStockPrice:
                if (withDividend) {
                    // SetInputs takes percentages, hence the factors of 100, and works out the
                    // reduced stock price for this row. It does not touch FAnalysis, which is
                    // being filled at this moment.
                    SetInputs(value, FStrikePrice, FTime, FInterest * 100, FVolatility * 100, FDividend,
                              FDividendTime);
                    // Calculate uses this for elasticity and its upper bound, and the time value
                    // below needs the row's own price.
                    StockPriceEntered = value;
                } else {
                    FStockPrice = value;
                }
                break;
            case kAnalyzeStrike: FStrikePrice = value; break;
            // Undoes the table's units: percentage points become fractions here and for interest,
            // and days become years for time.
            case kAnalyzeVolatility: FVolatility = static_cast<double>(x / 100); break;
            case kAnalyzeTime: FTime = static_cast<double>(x / 365); break;
            case kAnalyzeInterest: FInterest = static_cast<double>(x / 100); break;
        }
        // Called directly rather than through a getter, because most cases above change fields
        // without clearing FCalculated.
        Calculate();
        const TResults& R = FResults;
        const double price = call ? R.CallPrice : R.PutPrice;
        double m = 0;
        switch (measure) {
            case kMeasureTimeValue:
                m = TimeValue(call, price, withDividend ? StockPriceEntered : FStockPrice, FStrikePrice);
                break;
            case kMeasureDelta: m = call ? R.CallDelta : R.PutDelta; break;
            case kMeasureGamma: m = call ? R.CallGamma : R.PutGamma; break;
            case kMeasureTheta: m = call ? R.CallTheta : R.PutTheta; break;
            case kMeasureVega: m = call ? R.CallVega : R.PutVega; break;
            case kMeasureRho: m = call ? R.CallRho : R.PutRho; break;
        }
        return TRowValues{price, m};
    });
}

// --- The tree's table and copy (its pricing lives in options_equations_tree.cpp) ------------------

void TEquOption_Binomial_Tree::CopyAnalysisTo(TAnalysisList* Dest) const {
    CopyRows(FAnalysis, Dest);
}

// Writes each row's input straight into the tree's fields and calls Calculate, so the range checks
// and unit conversion of SetInputs do not run for table rows. The other inputs keep their current
// values, and the varied one stays at the last row's value.
void TEquOption_Binomial_Tree::BuildAnalysis() {
    const bool call = OptionMthd == kOptCall;
    const std::uint8_t measure = MeasureMthd;
    BuildSensitivityTable(FAnalysis, OptionMthd, AnalysisMthd, MeasureMthd, FStockPrice, FStrikePrice,
                          FVolatility, FInterest, FTime, [&](long double x) {
        switch (AnalysisMthd) {
            case kAnalyzeStockPrice: FStockPrice = static_cast<double>(x); break;
            case kAnalyzeStrike: FStrikePrice = static_cast<double>(x); break;
            case kAnalyzeVolatility: FVolatility = static_cast<double>(x / 100); break;
            case kAnalyzeTime: FTime = static_cast<double>(x / 365); break;
            case kAnalyzeInterest: FInterest = static_cast<double>(x / 100); break;
        }
        Calculate();
        const double price = call ? FCallPrice : FPutPrice;
        double m = 0;
        switch (measure) {
            case kMeasureTimeValue: m = TimeValue(call, price, FStockPrice, FStrikePrice); break;
            case kMeasureDelta: m = call ? FCallDelta : FPutDelta; break;
            case kMeasureGamma: m = call ? FCallGamma : FPutGamma; break;
            case kMeasureTheta: m = call ? FCallTheta : FPutTheta; break;
            case kMeasureVega: m = call ? FCallVega : FPutVega; break;
            case kMeasureRho: m = call ? FCallRho : FPutRho; break;
        }
        return TRowValues{price, m};
    });
}
