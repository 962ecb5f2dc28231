// The models of the discounted (zero-coupon), interest-at-maturity and T-bill calculators: the inputs
// and results the windows show, which value is solved, the copy text and the settings they keep. No Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <array>
#include <vector>

#include "core/date_math.h"
#include "core/finance_equations_ex.h"
#include "documents/calculator_rows.h"
#include "documents/matrix_option_bond_records.h"
#include "equations/bond_equations.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "platform/types.h"
#include "shell/start_switches.h"
#include "shell/stored_number.h"

class TAppInfoXML;

// What is solved: 0 nothing yet in this window, 7 the price, 8 the rate (discount rate or yield).
enum : std::uint8_t { kSolvedNothing = 0, kSolvedPrice = 7, kSolvedRate = 8 };

// The start switches under the fixed-income calculators' own keys, which their settings files hold.
inline constexpr TStartSwitchKeys kFixedIncomeSwitchKeys{"DefaultLastCalcText", "DefaultDefaultText", "DefaultLocalText",
                                                         "DefaultGlobalText", "DefaultPublisherText"};

struct TFixedIncomeOptionsRec : TStartSwitches {
    float DefaultRate = 0;         // percent, interest at maturity
    double DefaultRedemption = 0;  // zero-coupon
    int DefaultFrequency = 4;
    int DefaultDayCount = 0;
    std::int8_t DaysToSettlement = 3;
};

struct TcalcZeroDiscountTransferRec {
    std::string PricePrompt = "C&urrent Price?:";
    std::string DiscountRatePrompt = "&Discount Rate?:";
    std::string SettlementDatePrompt = "&Settlement Date?:";
    std::string RedemptionPrompt = "Redemption Value (Par)?:";
    std::string CallDatePrompt = "Call Date (if callable)?:";
    std::string CallPricePrompt = "C&all Price?:";
    std::string MaturityDatePrompt = "&Maturity Date?:";
    std::string DayCountPrompt = "Day Count Method?:";
    std::string YieldToCallPrompt = "Yield-to-Call:";
    std::string YieldToMaturityPrompt = "Yield-to-Maturity?:";
    std::string SimpleInterestPrompt = "Simple Interest Equivalent:";
    std::string TotalValuePrompt = "Present value of ";
    std::string UnitsPrompt = "bonds";
    double Price = 0;
    long double DiscountRate = 0;  // percent
    TDateTime SettlementDate = 0, CallDate = 0, MaturityDate = 0;
    double Redemption = 100;
    double CallPrice = 100;
    int DayCount = 0;  // bond basis 0-5
    long double YieldToCall = 0, YieldToMaturity = 0, SimpleInterest = 0;  // percent
    double Quantity = 100;
    double TotalValue = 0;
    // A call date not after settlement (the default) or not before maturity is no call: its yield to call is 0.
    bool Callable() const { return CallDate > SettlementDate && CallDate < MaturityDate && CallPrice > 0; }
};

struct TcalcInterestAtMaturityTransferRec {
    std::string PricePrompt = "C&urrent Price?:";
    std::string YieldToMaturityPrompt = "Yield-to-Maturity?:";
    std::string IssueDatePrompt = "Issue Date?:";
    std::string RatePrompt = "Annual &Rate?:";
    std::string SettlementDatePrompt = "&Settlement Date?:";
    std::string DayCountPrompt = "Day Count Method?:";
    std::string MaturityDatePrompt = "&Maturity Date?:";
    std::string DirtyPricePrompt = "Dirty Price (Price + Accrued Interest):";
    std::string AccruedInterestPrompt = "Accrued Interest:";
    std::string MaturityInterestPrompt = "Interest @ Maturity:";
    std::string TotalValuePrompt = "Present value of ";
    std::string UnitsPrompt = "securities";
    double Price = 0;
    long double Yield = 0;  // percent
    TDateTime IssueDate = 0, SettlementDate = 0, MaturityDate = 0;
    float Rate = 0;  // percent
    int DayCount = 0;
    double DirtyPrice = 0, AccruedInterest = 0, MaturityInterest = 0;
    double Quantity = 100;
    double TotalValue = 0, TotalWithAccrual = 0;
};

struct TcalcUSTBillTransferRec {
    std::string PricePrompt = "C&urrent Price?:";
    std::string DiscountRatePrompt = "&Discount Rate?:";
    std::string SettlementDatePrompt = "&Settlement Date?:";
    std::string MaturityDatePrompt = "&Maturity Date?:";
    std::string YieldToMaturityPrompt = "Yield-to-Maturity?:";
    std::string EquivalentYieldPrompt = "Bond Equivalent Yield?:";
    std::string TotalValuePrompt = "Present value of ";
    std::string UnitsPrompt = "T bills";
    std::string NumberOfDaysPrompt = "&Number of Days? (#):";
    double Price = 0;
    double DiscountRate = 0;  // percent
    TDateTime SettlementDate = 0, MaturityDate = 0;
    long double YieldToMaturity = 0, EquivalentYield = 0;  // percent
    double Quantity = 100;
    double TotalValue = 0;
    std::int32_t NumberOfDays = 0;
};

// What the three share: options, the equation, the solved marker, settings and the text helpers.
class TbufFixedIncomeBase {
public:
    TFixedIncomeOptionsRec OptionsRec;
    TequFixedIncome_Updated Equation;
    std::string Title;
    std::string PrintHeading;  // the printed page's heading under the title ("US T-Bill")
    std::uint8_t LastSolved = kSolvedNothing;
    TAppInfoXML* Settings = nullptr;  // the program's store unless a test gives another

    TbufFixedIncomeBase();
    void SetTitle(const std::string& T) { Title = T; }
    void SaveOptions(const std::string& Section) const;
    void LoadOptions(const std::string& Section);
    // Today (a whole day) plus the days to settlement; the clock is a parameter for the tests.
    TDateTime SettlementFrom(TDateTime today) const { return today + OptionsRec.DaysToSettlement; }
};

class TbufZeroDiscount : public TbufFixedIncomeBase {
public:
    TcalcZeroDiscountTransferRec TransferRec;
    long double DiscountAmount = 0;

    explicit TbufZeroDiscount(TDateTime today);
    void ApplyLocalDefaults(TDateTime today);
    // Solves the price or the discount rate, then the yields (semiannual, as a coupon bond at coupon 0).
    void Calculate();
    std::string GetReportText(const platform::text::FormatSettings& Format) const;
    void SaveLastCalc(const std::string& Section) const;
    void LoadLastCalc(const std::string& Section);
};

class TbufInterestAtMaturity : public TbufFixedIncomeBase {
public:
    TcalcInterestAtMaturityTransferRec TransferRec;

    explicit TbufInterestAtMaturity(TDateTime today);
    void ApplyLocalDefaults(TDateTime today);
    // Solves the price from the yield, or the yield from the price (the inverse of the price formula).
    void Calculate();
    std::string GetReportText(const platform::text::FormatSettings& Format) const;
    void SaveLastCalc(const std::string& Section) const;
    void LoadLastCalc(const std::string& Section);
};

class TbufUSTBill : public TbufFixedIncomeBase {
public:
    TcalcUSTBillTransferRec TransferRec;

    // Settlement today + the days to settlement, moved off a weekend; maturity a year on (28 February
    // for a settlement on 29 February).
    explicit TbufUSTBill(TDateTime today);
    void ApplyLocalDefaults(TDateTime today);
    void Calculate();
    std::int32_t DaysBetweenDates();
    TDateTime MaturityFromDays();
    TDateTime SettlementFromDays();
    std::string GetReportText(const platform::text::FormatSettings& Format) const;
    void SaveLastCalc(const std::string& Section) const;
    void LoadLastCalc(const std::string& Section);
};

// The bond with coupons: its 40 prompt slots beside the document's record of values, the equation it
// solves through, the four tax rates and the optional details.
class TbufBondWithCoupons : public TbufFixedIncomeBase {
public:
    static inline const char* const kSection = RowSection("TcalcBondWithCoupons");  // the settings section
    std::array<std::string, 40> Prompts;  // the window's captions, by slot
    TcalcFixedIncomeTransferRec TransferRec;
    TequFixedIncome_Revised Bond;
    TcalcDateMathEx DateMath;
    double StateIncome = 0, FedIncome = 0, StateCapGains = 0, FedCapGains = 0;  // percent
    bool CouponIntPerBond = false;
    std::string Description, Notes, Ratings, CUSIP;

    // Publisher values with settlement today + the days to settlement, off a weekend.
    explicit TbufBondWithCoupons(TDateTime today);
    // The same, dated by the clock.
    TbufBondWithCoupons();
    // The day the bond counts as today (tests fix it); null: the system's.
    static void SetClock(std::function<TDateTime()> today);
    static TDateTime Today();

    // What the document window asks of its buffer. Its last calculation is the autosave document.
    using TbufFixedIncomeBase::LoadOptions;
    using TbufFixedIncomeBase::SaveOptions;
    void LoadOptions();
    void SaveOptions() const;
    TStartSwitches Switches() const { return OptionsRec; }
    void SetSwitches(const TStartSwitches& s) { static_cast<TStartSwitches&>(OptionsRec) = s; }
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    // The publisher's bond and no details; the tax rates the settings hold.
    void InitTransferRec();
    void InitOptionsRec() { OptionsRec = {}; }
    void ApplyLocalDefaults() { ApplyLocalDefaults(Today()); }
    // The day count and the coupon rate of the global settings; the frequency of the global fixed-income
    // setting when it holds one of the list's entries, else the bond's own.
    void ApplyGlobalDefaults();
    // A window opened beside the one that calculated last: its bond and results, but not the issue date,
    // the check boxes, the concession, the priced-to-call, the coupon amounts, the after-tax yields, the
    // fee, the details or the days text.
    void StartFrom(const TbufBondWithCoupons& other);
    // The inputs, results and details of another buffer (what Reset clears and Undo after it brings back),
    // not its options.
    void TakeValues(const TbufBondWithCoupons& from);
    // The writer's error passes through.
    void SaveToFile(const std::string& FileName) const;
    // A document (LoadFile) that names no solved value.
    bool LoadFromFile(const std::string& FileName);
    void SetPublisherDefaults(TDateTime today);
    void ApplyLocalDefaults(TDateTime today);
    // Solves the price from the yield or (a given price wins) the yield from the price, then every
    // result; raises 409, 435 and the bond equations' own codes.
    void Calculate();
    std::string GetReportText(const platform::text::FormatSettings& Format) const;
    // The page's lines below the title.
    void PrintLines(platform::print::PageWriter& w, const platform::text::FormatSettings& Format) const;
    void Print(platform::print::PageWriter& w, const std::string& fontName, int fontSize,
               const platform::text::FormatSettings& Format) const;
    // The .bwc document: the record, the four tax rates, the details and the per-bond switch. A failed save
    // or a refused document leaves LastError and changes nothing here.
    bool SaveFile(const std::string& FileName);
    bool LoadFile(const std::string& FileName);
    std::string LastError;
    TDateTime PreviousCouponDate();
    TDateTime NextCouponDate();
    TDateTime NextCouponFromPrevious();
    std::uint8_t FrequencyCode() const;

private:
    void Solve(TequFixedIncome_Revised& e, TDateTime maturity, long double price, long double yield,
               long double redemption) const;
};

// The date a year after `date`; 29 February becomes 28 February.
TDateTime YearLater(TDateTime date);
// A weekend date moved to the Monday after it.
TDateTime OffWeekend(TDateTime date);
