// Depreciation schedules: straight line, sum of the years' digits, declining balance and MACRS with the
// passenger automobile limits read from "auto.xml". Errors are EDepreciation codes 301-316.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/coded_exception.h"
#include "platform/types.h"

class EDepreciation : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// Raises EDepreciation with the fixed text of Code ("Unknown schedule error." outside 301-316).
[[noreturn]] void RaiseDepreciationError(int Code);
std::string DepreciationErrorText(int Code);

// One calendar year of a schedule: its depreciation and the basis left at its end.
struct TDepreciationData {
    std::string YearText;  // the calendar year, at most four characters
    long double Depreciation = 0;
    long double Basis = 0;
    bool operator==(const TDepreciationData&) const = default;
};
using TDepreciationRows = std::vector<TDepreciationData>;

class TequDepreciationBase {
public:
    virtual ~TequDepreciationBase() = default;
};

// The three classic methods share their inputs; the first year runs from the month of StartDate to
// December, and a start after January adds a last partial year.
class TequClassicDepreciation : public TequDepreciationBase {
public:
    long double Cost = 0, Salvage = 0, Life = 0;  // Life in whole or half years
    TDateTime StartDate = 0;
    TDepreciationRows* Rows = nullptr;  // the caller's list; must outlive the calculation

protected:
    void Store(long double Cost, long double Salvage, long double Life, TDateTime StartDate, TDepreciationRows& Rows);
};

// Straight line and sum of the years' digits: the depreciation column is scaled by the business use.
class TequBusinessUseDepreciation : public TequClassicDepreciation {
public:
    // BusinessUse in percent (1-100). Raises 301 (cost or life zero), 302 (salvage not below cost), 305
    // (business use), 304 (life not a whole or half year, or negative); then stores the inputs and
    // empties Rows.
    void SetInputs(long double Cost, long double Salvage, long double Life, TDateTime StartDate, int16_t BusinessUse,
                   TDepreciationRows& Rows);

    int16_t BusinessUse = 100;
};

class TequStraightLineDep : public TequBusinessUseDepreciation {
public:
    // Needs SetInputs (303 without it). Appends one row per calendar year.
    void Calculate();
};

class TequSumOfYearsDep : public TequBusinessUseDepreciation {
public:
    void Calculate();
};

class TequDecliningBalDep : public TequClassicDepreciation {
public:
    // Acceleration in percent of the straight-line rate (200 = double declining). Raises 301, 302, 304 as
    // the straight line, then 306 (acceleration below 100).
    void SetInputs(long double Cost, long double Salvage, long double Life, TDateTime StartDate, int32_t Acceleration,
                   TDepreciationRows& Rows);
    void Calculate();

    int32_t Acceleration = 200;
};

// United States MACRS: 150 % or 200 % declining balance switching to straight line, or straight line,
// under the half-year, mid-quarter or mid-month convention; section 179, bonus and special allowances;
// passenger automobiles capped by the limits of their year of placement.
class TequMACRSDep : public TequDepreciationBase {
public:
    enum : uint8_t { Method150DB = 0, Method200DB = 1, MethodStraightLine = 2 };
    enum : uint8_t { HalfYear = 0, MidQuarter = 1, MidMonth = 2 };

    struct TInclusionRow {
        float Value = 0;  // fair market value threshold
        std::array<float, 6> Years{};
    };
    struct TLimitRow {
        float Value = 0;  // tax year of placement
        std::array<float, 4> Limits{};  // first, second, third, fourth and later years
    };

    // Reads the vehicle limits from "auto.xml" beside the program (then the installed share folder);
    // a missing or malformed file only leaves LimitsLoaded false.
    TequMACRSDep();
    // The same from the given file.
    explicit TequMACRSDep(const std::string& AutoLimitsFile);

    // Reads the tables from File; raises 311 for a missing file, element or attribute or a value that
    // is not a number (tables then partly filled, LimitsLoaded false).
    void ReadAutoLimits(const std::string& File);

    // RecoveryPeriod in years (0.5 or more), BusinessUsePercent 1-100. Raises 304, 305, 310 (electric on
    // or before 8 May 1997), 313 (section 179 with business use of 50 % or less), 314 (qualified before
    // 12 September 2001); then stores everything and empties Rows.
    void SetInputs(long double Cost, TDateTime PlacedInService, float RecoveryPeriod, long double Section179,
                   int16_t BusinessUsePercent, uint8_t Method, uint8_t Convention, bool Qualified, bool Listed,
                   bool IsAuto, bool IsElectric, TDepreciationRows& Rows);
    // Needs SetInputs. Raises 305, 308 (section 179 above cost), 312 (a negative amount, an unknown
    // method, a value that does not round), 311 and 316 (automobiles); appends the schedule's rows.
    void Calculate();

    // Lease inclusion of an automobile of fair market value Value: fills Amounts[1..31] from the row
    // below the value and returns its threshold; 0 at or below the first threshold.
    long double CarInclusion(std::array<double, 32>& Amounts, long double Value) const;
    long double ElectricCarInclusion(std::array<double, 32>& Amounts, long double Value) const;
    // Lease inclusion of another leased asset; LeaseYear 0..11, else 315.
    long double LeaseInclusionAmount(int LeaseYear, long double Value, long double FirstPercent,
                                     long double SecondPercent, float RecoveryPeriod) const;

    // The fraction of a year's depreciation the first year takes under the convention.
    static long double ConventionFraction(uint8_t Convention, int Month);

    // The yearly shares of a general schedule as the published MACRS percentage tables print them, in
    // units of the table's last decimal: years 1 to N + 1, adding up to exactly whole (100 %).
    struct TMacrsTable {
        int decimals = 2;
        long long whole = 10000;
        std::vector<long long> units;
    };
    // Raises 312 for a period outside 0.5-100 years or an unknown method.
    static TMacrsTable MacrsTable(uint8_t Method, uint8_t Convention, float RecoveryPeriod, int Month);
    // The same shares in percent (Table A-1's 5-year column: 20, 32, 19.2, 11.52, 11.52, 5.76).
    static std::vector<long double> TablePercentages(uint8_t Method, uint8_t Convention, float RecoveryPeriod,
                                                     int Month);

    long double Cost = 0;
    TDateTime PlacedInService = 0;
    float RecoveryPeriod = 0;
    long double Section179 = 0;
    double BusinessUse = 0;  // fraction
    uint8_t Method = Method200DB;
    uint8_t Convention = HalfYear;
    bool Qualified = false, Listed = false, IsAuto = false, IsElectric = false;
    TDepreciationRows* Rows = nullptr;

    long double SpecialAllowance = 0;
    double BonusDepreciation = 0;
    double Section179Reduction = 0;  // the phase-out's cut of the deduction, zero or negative
    double VehicleBonus = 0;
    bool ExtendedYears = false;

    std::array<TInclusionRow, 75> CarInclusionTable{};
    std::array<TInclusionRow, 32> ElectricCarInclusionTable{};
    std::array<TLimitRow, 14> CarMaxDepreciation{};
    std::array<TLimitRow, 14> ElectricCarMaxDepreciation{};
    std::array<TLimitRow, 14> NonQualifiedCarMaxDepreciation{};
    std::array<TLimitRow, 14> NonQualifiedElectricCarMaxDepreciation{};
    bool LimitsLoaded = false;

    // Percentages of lease inclusion for assets other than automobiles, by class (recovery period below
    // 7, 7 to below 10, 10 and more) and lease year; no published table is supplied, so they stay zero.
    std::array<std::array<double, 12>, 3> FirstLeasePercents{};
    std::array<std::array<double, 12>, 3> SecondLeasePercents{};

    TDateTime ElectricCutOff = 0;   // 8 May 1997
    TDateTime QualifiedCutOff = 0;  // 12 September 2001

private:
    void BuildGeneralSchedule();
    void BuildVehicleSchedule();
    void AddRow(int Year, long double Depreciation, long double Basis);
    long double InclusionLookup(const TInclusionRow* Table, int Count, std::array<double, 32>& Amounts,
                                long double Value) const;
};

// Where the program's "auto.xml" is: beside the executable, else in the installed share folder, its
// name compared without regard to case; empty when neither has it.
std::string FindAutoLimitsFile();
