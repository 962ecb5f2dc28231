// Option pricers of the option calculators: Black-Scholes without and with one cash dividend, a
// Cox-Ross-Rubinstein binomial tree with early exercise, their sensitivity tables, and the historical
// volatility of a table of daily prices.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/coded_exception.h"

// Every failure of the option pricers and of the price-table reader.
class EOptionsException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The message of an option error code; codes without a text of their own give the "unknown" text.
std::string OptionsErrorMessage(int Code);
// Raises EOptionsException with Code and its message. Never returns.
[[noreturn]] void RaiseOptionsError(int Code);

// Codes of the unit's table that the pricers themselves raise.
enum : int {
    kOptTreeZeroInput = 1001,
    kOptBlackScholesZeroInput = 1002,
    kOptNoDestination = 1004,
    kOptEmptyFile = 1006,
    kOptBadColumnCount = 1007,
    kOptVolatilityError = 1011,
    kOptFileMissing = 1012,
    kOptDividendAfterExpiry = 1015,
    kOptDividendBeforeTrade = 1016,
    // Refusals the pricers add so that an input outside their domain never reaches the formulas.
    kOptExpiryBeforeTrade = 1017,
    kOptTooManySteps = 1018,
    kOptTooFewStepsForGreeks = 1019,
    kOptNoStepsAfterDividend = 1020,
    kOptDateOutsideCalendar = 1021,
    // An input that is not a finite number, or a result that is not one or is above what the inputs allow.
    kOptNotFinite = 1025,
};

// The most steps a tree accepts; the calculators offer 1 to 150, the rest is headroom for analysis.
inline constexpr std::int32_t kMaxTreeSteps = 5000;

// One cell of a sensitivity-table row: empty, a number or a text.
using TAnalysisCell = std::variant<std::monostate, double, std::string>;

// One row of a sensitivity table. Row 0 holds the three captions, rows 1.. the varied input, the
// option price and the chosen measure.
class TAnalysisClass {
public:
    TAnalysisClass() = default;
    // Copies Source's cells when Source is given.
    explicit TAnalysisClass(const TAnalysisClass* Source);
    // Copies Source's three cells; a null Source leaves the row unchanged.
    void Assign(const TAnalysisClass* Source);

    TAnalysisCell FieldOne;
    TAnalysisCell FieldTwo;
    TAnalysisCell FieldThree;
};

// A pricer's or a caller's table; the list owns its rows.
using TAnalysisList = std::vector<TAnalysisClass>;

// Table selectors.
enum : std::uint8_t { kOptCall = 0, kOptPut = 1 };
enum : std::uint8_t {
    kAnalyzeStockPrice = 0, kAnalyzeVolatility = 1, kAnalyzeTime = 2, kAnalyzeInterest = 3, kAnalyzeStrike = 4
};
enum : std::uint8_t {
    kMeasureTimeValue = 0, kMeasureDelta = 1, kMeasureGamma = 2, kMeasureTheta = 3, kMeasureVega = 4,
    kMeasureRho = 5
};

// The moneyness text of a call or a put at stock price S and strike K: "ITM    ", "ATM    " or "OTM    ".
std::string CallMoneynessText(double S, double K);
std::string PutMoneynessText(double S, double K);

// Black-Scholes inputs, results and formulas. Callers create TequOpt_Dividend_Options_BlackScholes.
class TequOpt_Non_Dividend_Options_BlackScholes {
public:
    TequOpt_Non_Dividend_Options_BlackScholes() = default;
    virtual ~TequOpt_Non_Dividend_Options_BlackScholes() = default;

    virtual std::string GetCallPosition() const;
    virtual std::string GetPutPosition() const;
    // Empty here; the derived class computes every result.
    virtual void Calculate() {}

    // Results; each first calls Calculate when the results are not current. Theta is per calendar
    // day, vega and rho per percentage point, the probabilities in percent.
    double GetCallPrice();
    double GetPutPrice();
    double GetCallDelta();
    double GetPutDelta();
    double GetCallGamma();
    double GetPutGamma();
    double GetCallTheta();
    double GetPutTheta();
    double GetCallVega();
    double GetPutVega();
    double GetCallRho();
    double GetPutRho();
    double GetCallElasticity();
    double GetPutElasticity();

    // Abramowitz and Stegun 26.2.17; accurate to about 7.5e-8.
    static double CumulativeNormal(double x);
    static double NormalDensity(double x);
    // d1 of the stored inputs; with a zero volatility or time, the numerator alone.
    double BlackScholesD1() const;
    // S less the present value of the stored dividend.
    double DividendAdjustedPrice(double S) const;

    // Copies the table into Dest (cleared first); the pricer's own list leaves things as they are.
    // Raises 1004 when Dest is null.
    void CopyAnalysisTo(TAnalysisList* Dest) const;
    const TAnalysisList& Analysis() const { return FAnalysis; }

    bool Calculated() const { return FCalculated; }

    std::uint8_t OptionMthd = 0;
    std::uint8_t AnalysisMthd = 0;
    std::uint8_t MeasureMthd = 0;
    // Set when the tree prices instead: Calculate then leaves every result at 0.
    bool UseBinomialTree = false;

protected:
    struct TResults {
        double CallPrice = 0, PutPrice = 0, CallDelta = 0, PutDelta = 0, PutRho = 0, CallRho = 0;
        double CallGamma = 0, PutGamma = 0, CallTheta = 0, PutTheta = 0, CallVega = 0, PutVega = 0;
        double CallElasticity = 0, PutElasticity = 0, CallProbability = 0, PutProbability = 0;
    };
    // The formulas on the stored S (already reduced by any dividend); ElasticityPrice is the price
    // the elasticities are taken at.
    void PriceAndGreeks(double ElasticityPrice);
    double ResultOf(double TResults::*Field);

    TAnalysisList FAnalysis;
    double FStockPrice = 0;  // reduced by the dividend's present value when one is given
    double FStrikePrice = 0;
    double FTime = 0;        // years
    double FInterest = 0;    // fraction per year, continuous
    double FVolatility = 0;  // fraction per year
    bool FCalculated = false;
    TResults FResults;
    double FDividend = 0;
    float FDividendTime = 0;  // years to the ex-dividend date
};

class TequOpt_Dividend_Options_BlackScholes : public TequOpt_Non_Dividend_Options_BlackScholes {
public:
    std::string GetCallPosition() const override;
    std::string GetPutPosition() const override;

    // Stores the inputs; Interest and Volatility in percent, Time and DividendTime in years.
    // Raises 1002 for a zero or negative price, strike or volatility, or a zero time or interest;
    // 1017 for a negative time. A negative Dividend stores nothing.
    void SetInputs(double StockPrice, double StrikePrice, double Time, double Interest, double Volatility,
                   double Dividend, float DividendTime);
    // Computes all sixteen results. Raises 1002 when the dividend leaves no positive stock price.
    void Calculate() override;
    // Read without calculating.
    double GetCallProbability() const { return FResults.CallProbability; }
    double GetPutProbability() const { return FResults.PutProbability; }

    // Builds the 16-row sensitivity table from the current inputs (which it leaves at the last row's
    // values). Must follow SetInputs and Calculate. A row that cannot be priced ends the table with its error.
    void BuildAnalysis();

    // The stock price as the user entered it, before any dividend; set by the caller.
    double StockPriceEntered = 0;
};

// Cox-Ross-Rubinstein tree with early exercise unless IsEuropean is set.
class TEquOption_Binomial_Tree {
public:
    // Stores the inputs; Interest and Volatility in percent, Time and DividendTime in years. Dividend is
    // a cash amount paid at DividendTime (0: on the trade date, so the tree starts from S - D). Raises 1001 for
    // a zero or negative price, strike, volatility or step count or a zero time or interest, 1017 for a
    // negative time and 1018 for more than kMaxTreeSteps steps. Empties the table.
    void SetInputs(std::int32_t Steps, double StockPrice, double StrikePrice, double Time, double Interest,
                   double Volatility, double Dividend, float DividendTime);
    // Prices both options and their Greeks. Raises 1019 when the tree has fewer than two steps before
    // the ex-dividend date (the Greeks read layers 0 to 2), 1020 when no step is left after it.
    // A negative dividend computes nothing.
    void Calculate();

    double GetCallPrice() const { return FCallPrice; }
    double GetPutPrice() const { return FPutPrice; }
    double GetCallDelta() const { return FCallDelta; }
    double GetPutDelta() const { return FPutDelta; }
    double GetCallGamma() const { return FCallGamma; }
    double GetPutGamma() const { return FPutGamma; }
    // Per calendar day.
    double GetCallTheta() const { return FCallTheta; }
    double GetPutTheta() const { return FPutTheta; }
    // Per percentage point of volatility.
    double GetCallVega() const { return FCallVega; }
    double GetPutVega() const { return FPutVega; }
    // Per unit of interest rate: divide by 100 for per percentage point.
    double GetCallRho() const { return FCallRho; }
    double GetPutRho() const { return FPutRho; }
    double GetCallElasticity() const { return FCallElasticity; }
    double GetPutElasticity() const { return FPutElasticity; }
    // The tree computes no probabilities.
    double GetCallProbability() const { return 0; }
    double GetPutProbability() const { return 0; }
    std::string GetCallPosition() const { return CallMoneynessText(FStockPrice, FStrikePrice); }
    std::string GetPutPosition() const { return PutMoneynessText(FStockPrice, FStrikePrice); }

    // Option values on a tree of Steps steps (r, sigma, q fractions, T years); early exercise unless
    // IsEuropean. Raises 1020 when a dividend leaves no step after it.
    double CallValue(std::int32_t Steps, double S, double K, double r, double sigma, double T) const;
    double PutValue(std::int32_t Steps, double S, double K, double r, double sigma, double T) const;
    double CallValueWithYield(std::int32_t Steps, double S, double K, double r, double q, double sigma,
                              double T) const;
    double PutValueWithYield(std::int32_t Steps, double S, double K, double r, double q, double sigma,
                             double T) const;
    double CallValueWithDividends(std::int32_t Steps, double S, double K, double r, double sigma, double T,
                                  const std::vector<double>& Times, const std::vector<double>& Amounts) const;
    double PutValueWithDividends(std::int32_t Steps, double S, double K, double r, double sigma, double T,
                                 const std::vector<double>& Times, const std::vector<double>& Amounts) const;

    // Copies the table into Dest as the Black-Scholes pricer does. Raises 1004 when Dest is null.
    void CopyAnalysisTo(TAnalysisList* Dest) const;
    const TAnalysisList& Analysis() const { return FAnalysis; }
    // As the Black-Scholes table; rho stays per unit of interest rate.
    void BuildAnalysis();

    std::uint8_t AnalysisMthd = 0;
    std::uint8_t MeasureMthd = 0;
    std::uint8_t OptionMthd = 0;
    bool IsEuropean = false;

private:
    struct TTreeInputs {
        std::int32_t Steps;
        double S, K, r, q, sigma, T;
        bool IsCall;
        const std::vector<double>* Times;  // null or empty: no cash dividend
        const std::vector<double>* Amounts;
    };
    struct TGreeks {
        double Price, Delta, Gamma, Theta, Vega, Rho, Elasticity;
    };
    // The value, and with Layers the values f00, f10, f11, f20, f21, f22 of the first three layers.
    double Value(const TTreeInputs& In, double* Layers) const;
    TGreeks Greeks(const TTreeInputs& In) const;

    TAnalysisList FAnalysis;
    double FStockPrice = 0, FStrikePrice = 0, FTime = 0, FInterest = 0, FVolatility = 0;
    double FCallPrice = 0, FPutPrice = 0, FCallDelta = 0, FPutDelta = 0, FPutRho = 0, FCallRho = 0;
    double FCallGamma = 0, FPutGamma = 0, FCallTheta = 0, FPutTheta = 0, FCallVega = 0, FPutVega = 0;
    double FCallElasticity = 0, FPutElasticity = 0;
    double FDividend = 0;
    float FDividendTime = 0;
    std::int32_t FSteps = 0;
};

// One line of a daily price table.
class THistoricalDataClass {
public:
    std::string Date;
    std::string Open;
    double High = 0, Low = 0, Close = 0, Volume = 0;
};

// The annualised historical volatility, in percent, of the closing prices of a price table whose first
// line is a header and whose other lines have seven comma-separated columns.
class THistoricalVolatility {
public:
    // Reads the file's lines. Raises 1012 when the file cannot be read, 1006 when it has no lines, and
    // what LoadFromStrings raises.
    double LoadFromFile(const std::string& FileName);
    // Adds the rows of Lines (the first line is a header) to those held, so two loads add up; LoadFromFile
    // starts afresh. Raises 1006 for no lines, 1007 for a line without exactly seven columns, 1011 for a
    // price that is no number or not positive; a load that raises leaves the rows as they were.
    double LoadFromStrings(const std::vector<std::string>& Lines);
    // Appends the row of one line (see LoadFromStrings for its errors).
    void ParseRow(const std::string& Line);
    // Sample standard deviation of the daily log returns, annualised; 0 with fewer than three rows.
    double Compute();

    const std::vector<THistoricalDataClass>& Rows() const { return FRows; }
    double Volatility() const { return FVolatility; }

    // Trading days in a year; the caller sets it from the "AnnualTradingDays" setting.
    std::int32_t AnnualTradingDays = 252;

private:
    double Load(const std::vector<std::string>& Lines, bool append);
    std::vector<THistoricalDataClass> FRows;
    double FVolatility = 0;
};
