// Cox-Ross-Rubinstein binomial pricing with early exercise and one re-rooting per cash dividend.
#include <algorithm>
#include <cmath>
#include <vector>

#include "equations/options_equations.h"
#include "platform/finite.h"

namespace {

constexpr double kVegaShift = 0.02;  // volatility shift of the vega difference
constexpr double kRhoShift = 0.05;   // rate shift of the rho difference

// What every tree valuation needs before its first formula: finite inputs (the stock price of a tree
// re-rooted after a dividend may be negative), a step count the tree allows, and dividends inside the
// option's life, so that the layer of a dividend is a defined int.
template <class TreeInputs>
void CheckTreeInputs(const TreeInputs& In) {
    if (!platform::allFinite(In.S, In.K, In.r, In.q, In.sigma, In.T) || !(In.K > 0) ||
        !(In.sigma > 0) || !(In.T > 0) || In.Steps < 1)
        RaiseOptionsError(kOptNotFinite);
    if (In.Steps > kMaxTreeSteps) RaiseOptionsError(kOptTooManySteps);
    if (In.Times == nullptr) return;
    if (In.Amounts == nullptr || In.Amounts->size() < In.Times->size()) RaiseOptionsError(kOptNotFinite);
    for (std::size_t i = 0; i < In.Times->size(); ++i) {
        const double t = (*In.Times)[i];
        if (!platform::allFinite(t, (*In.Amounts)[i])) RaiseOptionsError(kOptNotFinite);
        if (t < 0) RaiseOptionsError(kOptDividendBeforeTrade);
        if (t > In.T) RaiseOptionsError(kOptDividendAfterExpiry);
    }
}

}  // namespace

void TEquOption_Binomial_Tree::SetInputs(std::int32_t Steps, double StockPrice, double StrikePrice, double Time,
                                         double Interest, double Volatility, double Dividend, float DividendTime) {
    if (!platform::allFinite(StockPrice, StrikePrice, Time, Interest, Volatility, Dividend, DividendTime))
        RaiseOptionsError(kOptNotFinite);
    if (StockPrice == 0 || StrikePrice == 0 || Interest == 0 || Time == 0 || Volatility == 0 || Steps == 0)
        RaiseOptionsError(kOptTreeZeroInput);
    if (Time < 0) RaiseOptionsError(kOptExpiryBeforeTrade);
    if (StockPrice < 0 || StrikePrice < 0 || Volatility < 0 || Steps < 0) RaiseOptionsError(kOptTreeZeroInput);
    if (Steps > kMaxTreeSteps) RaiseOptionsError(kOptTooManySteps);
    FStrikePrice = StrikePrice;
    FTime = Time;
    FInterest = Interest / 100;
    FVolatility = Volatility / 100;
    FDividend = Dividend;
    FDividendTime = DividendTime;
    FStockPrice = StockPrice;
    FSteps = Steps;
    FAnalysis.clear();
}

double TEquOption_Binomial_Tree::Value(const TTreeInputs& In, double* Layers) const {
    CheckTreeInputs(In);
    const int n = In.Steps;
    const double dt = In.T / n;
    const double R = std::exp(In.r * dt);
    const double u = std::exp(In.sigma * std::sqrt(dt));
    const double d = 1 / u;
    const double p = (std::exp((In.r - In.q) * dt) - d) / (u - d);
    // A rate so high that one step's growth exceeds the up move leaves no probability: the tree's values
    // would grow without bound (a call of 1e128 on a stock of 100).
    if (!(p >= 0 && p <= 1)) RaiseOptionsError(kOptNotFinite);
    const bool american = !IsEuropean;
    const double K = In.K;
    const bool call = In.IsCall;
    auto intrinsic = [&](double price) { return call ? price - K : K - price; };

    const bool hasDividend = In.Times != nullptr && !In.Times->empty();
    int last = n;  // the layer the backward induction starts from
    if (hasDividend) {
        last = static_cast<int>((*In.Times)[0] / In.T * n);
        if (last >= n) RaiseOptionsError(kOptNoStepsAfterDividend);
    }
    std::vector<double> price(static_cast<size_t>(last) + 2), value(static_cast<size_t>(last) + 2);
    price[0] = In.S * std::pow(d, last);
    const double u2 = u * u;
    for (int i = 1; i <= last; ++i) price[i] = u2 * price[i - 1];

    if (!hasDividend) {
        for (int i = 0; i <= last; ++i) value[i] = std::max(intrinsic(price[i]), 0.0);
    } else {
        // Each node of the ex-dividend layer roots a new tree on the price after the dividend.
        const double t1 = (*In.Times)[0];
        std::vector<double> times, amounts;
        for (size_t j = 1; j < In.Times->size(); ++j) {
            times.push_back((*In.Times)[j] - t1);
            amounts.push_back((*In.Amounts)[j]);
        }
        TTreeInputs sub = In;
        sub.Steps = n - last;
        sub.T = In.T - t1;
        sub.Times = &times;
        sub.Amounts = &amounts;
        for (int i = 0; i <= last; ++i) {
            sub.S = price[i] - (*In.Amounts)[0];
            value[i] = Value(sub, nullptr);
            if (american) value[i] = std::max(value[i], intrinsic(price[i]));
        }
    }

    auto keep = [&](int layer) {
        if (Layers == nullptr || layer > 2) return;
        static constexpr int kOffset[] = {0, 1, 3};  // f00 | f10 f11 | f20 f21 f22
        for (int i = 0; i <= layer; ++i) Layers[kOffset[layer] + i] = value[i];
    };
    keep(last);
    const double down = 1 - p;
    for (int j = last - 1; j >= 0; --j) {
        if (american) {
            for (int i = 0; i <= j; ++i) {
                value[i] = (down * value[i] + p * value[i + 1]) / R;
                price[i] = d * price[i + 1];
                value[i] = std::max(value[i], intrinsic(price[i]));
            }
        } else {
            for (int i = 0; i <= j; ++i) value[i] = (down * value[i] + p * value[i + 1]) / R;
        }
        keep(j);
    }
    if (!std::isfinite(value[0])) RaiseOptionsError(kOptNotFinite);
    return value[0];
}

TEquOption_Binomial_Tree::TGreeks TEquOption_Binomial_Tree::Greeks(const TTreeInputs& In) const {
    CheckTreeInputs(In);
    // The Greeks read the first three layers of the tree before any dividend.
    const bool hasDividend = In.Times != nullptr && !In.Times->empty();
    const int layersBeforeDividend =
        hasDividend ? static_cast<int>((*In.Times)[0] / In.T * In.Steps) : In.Steps;
    if (hasDividend && layersBeforeDividend >= In.Steps) RaiseOptionsError(kOptNoStepsAfterDividend);
    if (layersBeforeDividend < 2) RaiseOptionsError(kOptTooFewStepsForGreeks);

    double f[6];  // f00, f10, f11, f20, f21, f22
    const double V = Value(In, f);
    const double S = In.S;
    const double dt = In.T / In.Steps;
    const double u = std::exp(In.sigma * std::sqrt(dt));
    const double d = 1 / u;
    TGreeks g{};
    g.Price = V;
    g.Delta = (f[2] - f[1]) / (S * u - S * d);
    const double h = 0.5 * (S * u * u - S * d * d);
    g.Gamma = ((f[5] - f[4]) / (S * u * u - S) - (f[4] - f[3]) / (S - S * d * d)) / h;
    g.Theta = (f[4] - f[0]) / (2 * dt) / 365;

    TTreeInputs shifted = In;
    shifted.sigma = In.sigma + kVegaShift;
    const double upVol = Value(shifted, nullptr);
    if (In.sigma - kVegaShift > 0) {
        shifted.sigma = In.sigma - kVegaShift;
        g.Vega = (upVol - Value(shifted, nullptr)) / (2 * kVegaShift) / 100;
    } else {
        // A tree with no volatility has no up or down move: difference on one side only.
        g.Vega = (upVol - V) / kVegaShift / 100;
    }
    shifted = In;
    shifted.r = In.r + kRhoShift;
    const double upRate = Value(shifted, nullptr);
    shifted.r = In.r - kRhoShift;
    g.Rho = (upRate - Value(shifted, nullptr)) / (2 * kRhoShift);
    g.Elasticity = V == 0 ? S * g.Delta : S / V * g.Delta;
    return g;
}

double TEquOption_Binomial_Tree::CallValue(std::int32_t Steps, double S, double K, double r, double sigma,
                                           double T) const {
    return Value({Steps, S, K, r, 0, sigma, T, true, nullptr, nullptr}, nullptr);
}

double TEquOption_Binomial_Tree::PutValue(std::int32_t Steps, double S, double K, double r, double sigma,
                                          double T) const {
    return Value({Steps, S, K, r, 0, sigma, T, false, nullptr, nullptr}, nullptr);
}

double TEquOption_Binomial_Tree::CallValueWithYield(std::int32_t Steps, double S, double K, double r, double q,
                                                    double sigma, double T) const {
    return Value({Steps, S, K, r, q, sigma, T, true, nullptr, nullptr}, nullptr);
}

double TEquOption_Binomial_Tree::PutValueWithYield(std::int32_t Steps, double S, double K, double r, double q,
                                                   double sigma, double T) const {
    return Value({Steps, S, K, r, q, sigma, T, false, nullptr, nullptr}, nullptr);
}

double TEquOption_Binomial_Tree::CallValueWithDividends(std::int32_t Steps, double S, double K, double r,
                                                        double sigma, double T, const std::vector<double>& Times,
                                                        const std::vector<double>& Amounts) const {
    return Value({Steps, S, K, r, 0, sigma, T, true, &Times, &Amounts}, nullptr);
}

double TEquOption_Binomial_Tree::PutValueWithDividends(std::int32_t Steps, double S, double K, double r,
                                                       double sigma, double T, const std::vector<double>& Times,
                                                       const std::vector<double>& Amounts) const {
    return Value({Steps, S, K, r, 0, sigma, T, false, &Times, &Amounts}, nullptr);
}

void TEquOption_Binomial_Tree::Calculate() {
    std::vector<double> times, amounts;
    const double stock = FStockPrice;
    double yield = 0;  // continuous, a fraction a year
    if (FDividend > 0 && FDividendTime == 0) {
        // No ex-dividend date ahead: the amount is a continuous yield in percent, the way index and
        // currency options carry their dividends.
        yield = FDividend / 100;
    } else if (FDividend > 0 && FDividendTime > 0) {
        times.push_back(static_cast<double>(FDividendTime));
        amounts.push_back(FDividend);
    } else if (FDividend != 0) {
        return;
    }
    // Table rows write the inputs directly: refuse what the tree cannot price.
    if (!(stock > 0) || !(FStrikePrice > 0) || !(FTime > 0) || !(FVolatility > 0) || FSteps <= 0)
        RaiseOptionsError(kOptTreeZeroInput);
    TTreeInputs in{FSteps, stock, FStrikePrice, FInterest, yield, FVolatility, FTime, true, &times, &amounts};
    const TGreeks callGreeks = Greeks(in);
    in.IsCall = false;
    const TGreeks putGreeks = Greeks(in);
    FCallPrice = callGreeks.Price;
    FPutPrice = putGreeks.Price;
    FCallDelta = callGreeks.Delta;
    FCallGamma = callGreeks.Gamma;
    FCallTheta = callGreeks.Theta;
    FCallVega = callGreeks.Vega;
    FCallRho = callGreeks.Rho;
    FCallElasticity = callGreeks.Elasticity;
    FPutDelta = putGreeks.Delta;
    FPutGamma = putGreeks.Gamma;
    FPutTheta = putGreeks.Theta;
    FPutVega = putGreeks.Vega;
    FPutRho = putGreeks.Rho;
    FPutElasticity = putGreeks.Elasticity;
    // No call is worth more than the stock nor any put more than its strike.
    const double results[] = {FCallPrice, FPutPrice, FCallDelta, FCallGamma, FCallTheta, FCallVega, FCallRho,
                              FCallElasticity, FPutDelta, FPutGamma, FPutTheta, FPutVega, FPutRho, FPutElasticity};
    bool sound = FCallPrice <= FStockPrice * (1 + 1e-9) && FPutPrice <= FStrikePrice * (1 + 1e-9);
    for (double v : results) sound = sound && std::isfinite(v);
    if (!sound) {
        FCallPrice = FPutPrice = FCallDelta = FCallGamma = FCallTheta = FCallVega = FCallRho = 0;
        FCallElasticity = FPutDelta = FPutGamma = FPutTheta = FPutVega = FPutRho = FPutElasticity = 0;
        RaiseOptionsError(kOptNotFinite);
    }
}
