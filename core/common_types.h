// The shared vocabulary of every calculator: frequency codes and their fixed tables, the choice-list
// name arrays (index = the code stored in buffers, documents and settings) and the calculator
// file-information records of the document files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Payment and compounding frequencies share one code space.
enum TFrequencyCode : std::uint8_t {
    fcContinuous = 0,
    fcDaily = 1,
    fcWeekly = 2,
    fcBiWeekly = 3,
    fcTwiceMonthly = 4,
    fcEvery4Weeks = 5,
    fcMonthly = 6,
    fcBiMonthly = 7,
    fcQuarterly = 8,
    fcFourMonth = 9,
    fcSemiannually = 10,
    fcAnnually = 11,
    fcExactSimple = 12,
};
inline constexpr int kFrequencyCodeCount = 13;

// True for the codes 0-12.
constexpr bool IsFrequencyCode(int code) { return code >= 0 && code < kFrequencyCodeCount; }
// True for the codes with a fixed period length (Daily .. Annually, 1-11).
constexpr bool IsPeriodicCode(int code) { return code >= fcDaily && code <= fcAnnually; }

// The fixed tables are indexed directly by the frequency code (0-12); a code the table has no
// entry for reads 0, so a lookup outside a table's range never reads past the end.
inline constexpr std::array<std::int32_t, kFrequencyCodeCount> PeriodsPerYearTable = {
    0, 365, 52, 26, 24, 13, 12, 6, 4, 3, 2, 1, 0};
// As PeriodsPerYearTable, with -1 for Exact/Simple.
inline constexpr std::array<std::int32_t, kFrequencyCodeCount> PeriodsPerYearByCode = {
    0, 365, 52, 26, 24, 13, 12, 6, 4, 3, 2, 1, -1};
inline constexpr std::array<std::int32_t, kFrequencyCodeCount> DaysPerPeriodTable = {
    0, 1, 7, 14, 15, 28, 30, 60, 90, 120, 180, 360, 0};
inline constexpr std::array<std::int32_t, kFrequencyCodeCount> MonthsPerPeriodTable = {
    0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 6, 12, 0};
inline constexpr std::array<std::uint8_t, kFrequencyCodeCount> CouponsPerYearTable = {
    0, 0, 0, 0, 0, 0, 12, 6, 4, 3, 2, 1, 0};
// Indexed by the year-length index (the "YearLengthText" setting, the days-per-year choice).
inline constexpr std::array<std::int32_t, 4> DaysInYearTable = {360, 364, 365, 366};
// Indexed by the bond day-count basis 0-5 (BondDayCountNames).
inline constexpr std::array<std::int32_t, 6> BondDaysInYearTable = {360, 360, 365, 365, 360, 360};

// The table value for a code, 0 for any code outside 0-12.
inline std::int32_t TableEntry(const std::array<std::int32_t, kFrequencyCodeCount>& table, int code)
{
    return IsFrequencyCode(code) ? table[static_cast<std::size_t>(code)] : 0;
}

// Choice-list texts, index = code. They hold the English texts from program start; InitCommonTypes
// replaces them with the current language's texts. Read-only after that.
using TNameArray = std::vector<std::string>;
extern TNameArray PaymentFrequencyNames;          // 11: Daily .. Annually (codes 1-11 at index 0-10)
extern TNameArray CompoundFrequencyNames;         // 13: Continuous, the eleven, Exact/Simple
extern TNameArray AdviserCompoundFrequencyNames;  // 13, "4-Month"
extern TNameArray CashFlowCompoundingNames;       // 13, "4-Month"
extern TNameArray ShortFrequencyNames;            // 6: Monthly .. Annually
extern TNameArray AmortizationMethodNames;
extern TNameArray ComputeMethodNames;
extern TNameArray PaymentTimingNames;
extern TNameArray PeriodEndStartNames;
extern TNameArray BondDayCountNames;
extern TNameArray TwiceMonthlyDayNames;
extern TNameArray WeekendAdjustmentNames;
extern TNameArray PaymentAdjustmentNames;
extern TNameArray IgnoreAdjustNames;
extern TNameArray RoundingTargetNames;
extern TNameArray AccelerationNames;
extern TNameArray OddDaysPaidNames;
extern TNameArray OddDaysPaidNoneNames;
extern TNameArray OddDaysInterestNames;
extern TNameArray OddDaysReductionNames;
extern TNameArray ShortPeriodInterestNames;
extern TNameArray WithFirstAmortizedNames;
extern TNameArray FirstAmortizeLastNames;
extern TNameArray PaymentTypeNames;
extern TNameArray TaxTreatmentNames;
extern TNameArray DeductibleNames;
extern TNameArray LeaseDepreciationMethodNames;
extern TNameArray MacrsConventionNames;
extern TNameArray StartDateDefaultNames;
extern TNameArray StartDateChoiceNames;
extern TNameArray StdLoanPaymentNames;
extern TNameArray StdDepositWithdrawalNames;
extern TNameArray RateChangeCompoundingNames;
extern TNameArray NoYesNames;
extern TNameArray FalseTrueNames;
extern TNameArray ProjectedActualNames;
extern TNameArray ExpensesIncomeNames;
extern TNameArray AssetsLiabilitiesNames;
extern TNameArray MonthShortNames;
extern TNameArray MonthLongNames;
extern TNameArray YearLengthNames;  // fixed texts, never translated

// The header, extension and autosave name of one calculator's document files.
struct TCalculatorFileInfo {
    std::string Name;  // written untranslated in the file header and compared on load
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
    std::uint8_t Reserved1 = 0;
    std::uint8_t Reserved2 = 0;
    std::string Ext;       // default extension, without the dot
    std::string AltExt;    // second extension or a filter text; may be empty
    std::string LastFile;  // base name of the automatic last-calculation file; may be empty
    std::int32_t Extra = 0;
};
inline constexpr int kCalculatorFileInfoCount = 29;
extern std::vector<TCalculatorFileInfo> CalculatorFileInfoTable;

// A colour as the platform layer resolves it: 0x00BBGGRR, or a system colour with the top bit set.
using TColorValue = std::uint32_t;
inline constexpr TColorValue kSystemButtonFaceColor = 0xFF00000Fu;
// Band colour of report grids.
extern TColorValue GridBandingColor;

// Fills every translatable entry of the arrays above with the current language's text.
// Call once at start-up after the text domain is bound; calling it again re-reads the texts and
// changes nothing else. Raises nothing.
void InitCommonTypes();

// The name of `code` in `names`, or an empty text when the index is outside the array.
const std::string& NameOf(const TNameArray& names, int code);
