#include "equations/depreciation_equations.h"

#include <array>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <pugixml.hpp>

#include "core/date_math.h"
#include "core/text_catalogue.h"
#include "platform/finite.h"
#include "platform/intl.h"

namespace {

const text_catalogue::Entry kDepreciationErrors[] = {
    {301, N_("Too many zero values.")},
    {302, N_("Salvage value must be less than book value.")},
    {303, N_("Depreciation is not calculated.")},
    {304, N_("Recovery period must be either full year or 1/2 year.")},
    {305, N_("'Business Use' must be between 1% and 100% inclusive.")},
    {306, N_("'Acceleration Percentage' must be equal to or greater than 100%.")},
    {307, N_("Auto inclusion file not found.")},
    {308, N_("179 deduction must be less than book value.")},
    {309, N_("Data file was created with an unsupported version.\nOr this is an unrecognized file type.")},
    {310, N_("There is no special consideration for electric \nvehicles before this date ")},
    {311, N_(" file is missing\n or it is corrupted.")},
    {312, N_("Invalid amount or internal rounding error.")},
    {313, N_("Business use must exceed 50% if 179 deduction is claimed.")},
    {314, N_("There is no special consideration for Qualified or \nLiberty Zone assets before this date ")},
    {315, N_("Invalid period specified.")},
    {316, N_("Depreciation of Autos or Electric Autos placed into \nservice before May 6th 2003 is not supported.")},
};

constexpr const char* kAutoLimitsName = "auto.xml";

struct YMD {
    int year, month, day;
};

// Day numbers of 1 January 0001 and 31 December 9999: every row's year must have four digits at most.
constexpr TDateTime kFirstDay = -693593, kLastDay = 2958465;

// Inside the calendar's years 1-9999 (NaN and infinities outside), so that the cast to a day count is defined.
bool DateInRange(TDateTime date) { return date >= kFirstDay && date < kLastDay + 1; }

YMD Decode(TDateTime date) {
    using namespace std::chrono;
    // A date outside the four-digit years (NaN and infinities included) has no calendar year to show.
    if (!DateInRange(date)) RaiseDepreciationError(312);
    const sys_days day = sys_days(1899y / December / 30) + days(static_cast<long>(std::floor(date)));
    const year_month_day ymd(day);
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TDateTime Encode(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    const sys_days day{year{y} / month{m} / d};
    return static_cast<TDateTime>((day - sys_days(1899y / December / 30)).count());
}

// Years beyond four digits have no place in a row's year text.
std::string YearText(int year) {
    if (year < 0 || year > 9999) RaiseDepreciationError(312);
    return std::to_string(year);
}

// A value written with eight significant digits and Decimals decimals and read back: the rounding the
// published MACRS percentages are built with. Halves go away from zero on the value's decimal text.
long double RoundFixed8(long double value, int decimals) {
    if (!std::isfinite(value)) RaiseDepreciationError(312);
    if (value == 0) return 0;
    const int intDigits = std::fabs(value) >= 1 ? static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1 : 0;
    const int places = std::min(decimals, 8 - intDigits);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    long double decimal = 0;  // the value's 15-digit decimal text, read back
    std::from_chars(text, written.ptr, decimal);
    const long double scale = std::pow(10.0L, places);
    const long double rounded = std::round(decimal * scale) / scale;
    if (!std::isfinite(rounded)) RaiseDepreciationError(312);
    return rounded;
}

// Whole years have a fraction strictly between -0.99 and 0.09, half years strictly between 0.49 and 0.51.
bool IsWholeOrHalfYear(long double life) {
    const long double frac = life - std::trunc(life);
    return (frac > 0.49L && frac < 0.51L) || (frac > -0.99L && frac < 0.09L);
}

int ScheduleYears(long double life) {
    const long double whole = std::trunc(life);
    return static_cast<int>(life - whole > 0 ? whole + 1 : whole);
}

// Years long enough to hold any real asset; beyond them a schedule would only fill memory.
constexpr long double kMaxLife = 100;

void CheckClassicInputs(long double cost, long double salvage, long double life, TDateTime start,
                        const int16_t* businessUse) {
    if (!platform::allFinite(cost, salvage, life)) RaiseDepreciationError(312);
    if (!DateInRange(start)) RaiseDepreciationError(312);
    if (std::fabs(life) < 0.00001L || std::fabs(cost) < 0.00001L) RaiseDepreciationError(301);
    if (salvage >= cost) RaiseDepreciationError(302);
    if (businessUse && (*businessUse < 1 || *businessUse > 100)) RaiseDepreciationError(305);
    if (!IsWholeOrHalfYear(life) || life < 0 || life > kMaxLife) RaiseDepreciationError(304);
}

// Every amount of a finished schedule must be one a double (what the windows and files hold) can carry;
// otherwise the schedule is withdrawn and its error raised.
void CheckRows(TDepreciationRows& rows) {
    for (const TDepreciationData& row : rows)
        if (!platform::allFitDouble(row.Depreciation, row.Basis)) {
            rows.clear();
            RaiseDepreciationError(312);
        }
}

}  // namespace

std::string DepreciationErrorText(int Code) {
    std::string text = text_catalogue::Message(kDepreciationErrors, Code, N_("Unknown schedule error."));
    // The dates and the file name are not translated.
    if (Code == 310) text += "08/05/97";
    if (Code == 314) text += "09/12/01";
    if (Code == 311) text = kAutoLimitsName + text;
    return text;
}

void RaiseDepreciationError(int Code) { throw EDepreciation(Code, DepreciationErrorText(Code)); }

// ---------------------------------------------------------------------------------------------------------
void TequClassicDepreciation::Store(long double Cost_, long double Salvage_, long double Life_, TDateTime StartDate_,
                                    TDepreciationRows& Rows_) {
    Cost = Cost_, Salvage = Salvage_, Life = Life_, StartDate = StartDate_;
    Rows = &Rows_;
    Rows->clear();
}

void TequBusinessUseDepreciation::SetInputs(long double Cost_, long double Salvage_, long double Life_,
                                            TDateTime StartDate_, int16_t BusinessUse_, TDepreciationRows& Rows_) {
    CheckClassicInputs(Cost_, Salvage_, Life_, StartDate_, &BusinessUse_);
    BusinessUse = BusinessUse_;
    Store(Cost_, Salvage_, Life_, StartDate_, Rows_);
}

void TequStraightLineDep::Calculate() {
    if (!Rows) RaiseDepreciationError(303);
    const YMD start = Decode(StartDate);
    const int m = start.month, n = ScheduleYears(Life);
    const long double use = BusinessUse / 100.0L;
    auto add = [&](int year, long double d, long double b) { Rows->push_back({YearText(year), d * use, b}); };
    long double d = (Cost - Salvage) / Life * (13 - m) / 12;
    long double b = Cost - d;
    add(start.year, d, b);
    for (int k = 2; k <= n; ++k) {
        const long double remaining = Life - (k - 1) + (m - 1) / 12.0L;
        d = (b - Salvage) / remaining;
        if (b - d - Salvage < 0) d = b - Salvage;
        b -= d;
        add(start.year + k - 1, d, b);
    }
    if (m != 1 && b != Salvage) add(start.year + n, b - Salvage, Salvage);
    CheckRows(*Rows);
}

void TequSumOfYearsDep::Calculate() {
    if (!Rows) RaiseDepreciationError(303);
    const YMD start = Decode(StartDate);
    const int m = start.month, n = ScheduleYears(Life);
    const long double use = BusinessUse / 100.0L;
    auto add = [&](int year, long double d, long double b) { Rows->push_back({YearText(year), d * use, b}); };
    const long double digits = Life * (Life + 1) / 2;
    long double remaining = Life;
    long double d = (Cost - Salvage) * remaining / digits * (13 - m) / 12;
    long double b = Cost - d;
    add(start.year, d, b);
    if (m != 1) remaining = remaining + 1 - (13 - m) / 12.0L;
    for (int k = 2; k <= n; ++k) {
        remaining -= 1;
        d = (Cost - Salvage) * remaining / digits;
        if (b - d - Salvage < 0) d = b - Salvage;
        b -= d;
        add(start.year + k - 1, d, b);
    }
    if (m != 1 && b > Salvage) add(start.year + n, b - Salvage, Salvage);
    CheckRows(*Rows);
}

void TequDecliningBalDep::SetInputs(long double Cost_, long double Salvage_, long double Life_, TDateTime StartDate_,
                                    int32_t Acceleration_, TDepreciationRows& Rows_) {
    CheckClassicInputs(Cost_, Salvage_, Life_, StartDate_, nullptr);
    if (Acceleration_ < 100) RaiseDepreciationError(306);
    Acceleration = Acceleration_;
    Store(Cost_, Salvage_, Life_, StartDate_, Rows_);
}

void TequDecliningBalDep::Calculate() {
    if (!Rows) RaiseDepreciationError(303);
    const YMD start = Decode(StartDate);
    const int m = start.month, n = ScheduleYears(Life);
    auto add = [&](int year, long double d, long double b) { Rows->push_back({YearText(year), d, b}); };
    const long double rate = (1 / Life) * Acceleration / 100;
    // A steep rate on a short life would take the first year below salvage.
    long double d = std::min(Cost * rate * (13 - m) / 12, Cost - Salvage);
    long double b = Cost - d;
    add(start.year, d, b);
    for (int k = 2; k <= n; ++k) {
        const long double remaining = Life - (k - 1) + (m - 1) / 12.0L;
        // As the spreadsheet's VDB: the declining amount on the book value, or straight line of what is
        // left above salvage over the life still to run when that is more; never below salvage.
        d = std::max(b * rate, (b - Salvage) / remaining);
        if (b - d - Salvage < 0) d = b - Salvage;
        b -= d;
        add(start.year + k - 1, d, b);
    }
    if (m != 1 && b != Salvage) add(start.year + n, b - Salvage, Salvage);
    CheckRows(*Rows);
}

// ---------------------------------------------------------------------------------------------------------
std::string FindAutoLimitsFile() {
    namespace fs = std::filesystem;
    std::vector<fs::path> folders;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path());
    folders.emplace_back(TALLYRA_SHAREDIR);
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    for (const auto& folder : folders) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (lower(it->path().filename().string()) == kAutoLimitsName && it->is_regular_file(ec))
                return it->path().string();
        }
    }
    return {};
}

namespace {

bool ReadNumber(const pugi::xml_node& row, const char* attribute, float& value) {
    const pugi::xml_attribute a = row.attribute(attribute);
    if (!a) return false;
    // The limits file is the program's own, written with "." in every country.
    const std::string_view text = a.value();
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return false;
    value = static_cast<float>(number);
    return true;
}

// The rows of one table, in document order; a table shorter than its count is as bad as a missing one.
template <typename Row, size_t N, typename ReadRow>
void ReadTable(const pugi::xml_node& autoNode, const char* element, const char* list, std::array<Row, N>& table,
               ReadRow readRow) {
    const pugi::xml_node rows = autoNode.child(element).child(list);
    if (!rows) RaiseDepreciationError(311);
    size_t i = 0;
    for (pugi::xml_node row = rows.first_child(); row && i < N; row = row.next_sibling()) {
        if (row.type() != pugi::node_element) continue;
        if (!readRow(row, table[i])) RaiseDepreciationError(311);
        ++i;
    }
    if (i < N) RaiseDepreciationError(311);
}

}  // namespace

void TequMACRSDep::ReadAutoLimits(const std::string& File) {
    LimitsLoaded = false;
    pugi::xml_document doc;
    // pugixml resolves no external entities; a missing or ill-formed file fails here.
    if (File.empty() || !doc.load_file(File.c_str())) RaiseDepreciationError(311);
    const pugi::xml_node autoNode = doc.child("Auto");
    if (!autoNode) RaiseDepreciationError(311);
    auto inclusion = [](int years) {
        return [years](const pugi::xml_node& row, TInclusionRow& r) {
            if (!ReadNumber(row, "Value", r.Value)) return false;
            for (int y = 0; y < years; ++y)
                if (!ReadNumber(row, ("Year" + std::to_string(y + 1)).c_str(), r.Years[y])) return false;
            return true;
        };
    };
    auto limits = [](int count) {
        return [count](const pugi::xml_node& row, TLimitRow& r) {
            if (!ReadNumber(row, "Value", r.Value)) return false;
            for (int y = 0; y < count; ++y)
                if (!ReadNumber(row, ("Value" + std::to_string(y + 1)).c_str(), r.Limits[y])) return false;
            return true;
        };
    };
    ReadTable(autoNode, "ElectricCarInclusion", "Prices", ElectricCarInclusionTable, inclusion(5));
    ReadTable(autoNode, "CarInclusion", "Prices", CarInclusionTable, inclusion(6));
    ReadTable(autoNode, "CarMaxDepreciation", "Years", CarMaxDepreciation, limits(4));
    ReadTable(autoNode, "ElectricCarMaxDepreciation", "Years", ElectricCarMaxDepreciation, limits(4));
    ReadTable(autoNode, "NonQualifiedCarMaxDepreciation", "Years", NonQualifiedCarMaxDepreciation, limits(1));
    ReadTable(autoNode, "NonQualifiedElectricCarMaxDepreciation", "Years", NonQualifiedElectricCarMaxDepreciation,
              limits(1));
    LimitsLoaded = true;
}

TequMACRSDep::TequMACRSDep() : TequMACRSDep(FindAutoLimitsFile()) {}

TequMACRSDep::TequMACRSDep(const std::string& AutoLimitsFile)
    : ElectricCutOff(Encode(1997, 5, 8)), QualifiedCutOff(Encode(2001, 9, 12)) {
    try {
        ReadAutoLimits(AutoLimitsFile);
    } catch (const EDepreciation&) {
        LimitsLoaded = false;  // general schedules still work; automobiles say 311
    }
}

void TequMACRSDep::SetInputs(long double Cost_, TDateTime PlacedInService_, float RecoveryPeriod_,
                             long double Section179_, int16_t BusinessUsePercent, uint8_t Method_,
                             uint8_t Convention_, bool Qualified_, bool Listed_, bool IsAuto_, bool IsElectric_,
                             TDepreciationRows& Rows_) {
    if (!platform::allFinite(Cost_, Section179_, RecoveryPeriod_)) RaiseDepreciationError(312);
    if (!DateInRange(PlacedInService_)) RaiseDepreciationError(312);
    if (!(RecoveryPeriod_ >= 0.5f) || RecoveryPeriod_ > kMaxLife) RaiseDepreciationError(304);
    // The schedule's last row (the recovery years after the first) must still be a four-digit year.
    if (Decode(PlacedInService_).year + ScheduleYears(RecoveryPeriod_) > 9999) RaiseDepreciationError(312);
    if (BusinessUsePercent < 1 || BusinessUsePercent > 100) RaiseDepreciationError(305);
    if (IsElectric_ && PlacedInService_ < ElectricCutOff + 1) RaiseDepreciationError(310);
    if (Section179_ > 0 && BusinessUsePercent <= 50) RaiseDepreciationError(313);
    if (Qualified_ && PlacedInService_ < QualifiedCutOff) RaiseDepreciationError(314);
    Cost = Cost_, PlacedInService = PlacedInService_, RecoveryPeriod = RecoveryPeriod_, Section179 = Section179_;
    BusinessUse = BusinessUsePercent / 100.0;
    Method = Method_, Convention = Convention_;
    Qualified = Qualified_, Listed = Listed_, IsAuto = IsAuto_, IsElectric = IsElectric_;
    Rows = &Rows_;
    Rows->clear();
}

long double TequMACRSDep::ConventionFraction(uint8_t Convention, int Month) {
    if (Month < 1 || Month > 12) return 0.01L;
    switch (Convention) {
        case HalfYear: return 0.5L;
        case MidQuarter: return 0.875L - 0.25L * ((Month - 1) / 3);
        case MidMonth: return (12.5L - Month) / 12;
        default: return 0.01L;
    }
}

void TequMACRSDep::AddRow(int Year, long double Depreciation, long double Basis) {
    Rows->push_back({YearText(Year), Depreciation, Basis});
}

void TequMACRSDep::Calculate() {
    if (!Rows) RaiseDepreciationError(303);
    if (BusinessUse < 0.01 || BusinessUse > 1) RaiseDepreciationError(305);
    if (Section179 > Cost) RaiseDepreciationError(308);
    if (Cost < 0 || Section179 < 0 || Method > MethodStraightLine) RaiseDepreciationError(312);
    VehicleBonus = 0;
    if (IsAuto)
        BuildVehicleSchedule();
    else
        BuildGeneralSchedule();
    CheckRows(*Rows);
}

namespace {

int RecoveryYears(float period) { return ScheduleYears(period); }

long double DecliningRate(uint8_t method, float period) { return (1.0L / period) * (method == 0 ? 150 : 200) / 100; }

// The tables print three decimals for mid-month property and for declining balance over 20 years or
// more, two for the rest.
int TableDecimals(uint8_t method, uint8_t convention, float period) {
    if (convention == TequMACRSDep::MidMonth) return 3;
    return method != TequMACRSDep::MethodStraightLine && period >= 20 ? 3 : 2;
}

// Half up on the value's decimal text: a share such as 769.5 hundredths must not fall to 769 because its
// binary value lies just below.
long long RoundUnits(long double x) {
    const long double snapped = std::nearbyint(x * 1e6L) / 1e6L;
    return static_cast<long long>(std::floor(snapped + 0.5L));
}

// A column the publication prints otherwise than its own rule gives: 7-year property placed in service in the
// second quarter starts at 17.85 % where the rounded rule gives 17.86 %, its later years following the unrounded
// first year, and its last year taking the rest (3.34 %).
struct TPrintedColumn {
    uint8_t method, convention;
    float period;
    int quarter;  // 1-4
    std::array<long long, 8> units;
};
constexpr TPrintedColumn kPrintedColumns[] = {
    {TequMACRSDep::Method200DB, TequMACRSDep::MidQuarter, 7.0f, 2, {1785, 2347, 1676, 1197, 887, 887, 887, 334}},
};

}  // namespace

// The percentages are built as the published tables are: each year's share is worked out on what the
// earlier (rounded) shares left, rounded to the table's decimals, and the last year takes the rest.
TequMACRSDep::TMacrsTable TequMACRSDep::MacrsTable(uint8_t Method, uint8_t Convention, float Period, int Month) {
    if (!(Period >= 0.5f) || Period > kMaxLife || Method > MethodStraightLine) RaiseDepreciationError(312);
    TMacrsTable t;
    t.decimals = TableDecimals(Method, Convention, Period);
    long long unit = 1;
    for (int i = 0; i < t.decimals; ++i) unit *= 10;
    t.whole = 100 * unit;
    const int n = RecoveryYears(Period);
    t.units.assign(n + 1, 0);
    const long double cf = ConventionFraction(Convention, Month);
    const bool declining = Method != MethodStraightLine;
    const long double r = declining ? DecliningRate(Method, Period) : 1.0L / Period;
    // The 39-year table is built differently: its first year from a rounded month's share and a rounded
    // half month's share, then the rounded yearly share every year, the last year taking the rest.
    const bool nonresidential = !declining && Convention == MidMonth && Period == 39.0f;
    long long first;
    if (nonresidential) {
        const long long month = RoundUnits(t.whole * r / 12), half = RoundUnits(t.whole * r / 24);
        first = half + (12 - std::clamp(Month, 1, 12)) * month;
    } else {
        first = RoundUnits(t.whole * r * cf);
    }
    long long rest = t.whole - std::clamp(first, 0LL, t.whole);
    t.units[0] = t.whole - rest;
    for (int k = 1; k <= n && rest > 0; ++k) {
        const long double life = Period - cf - (k - 1);  // the life still to run at the start of the year
        long long share = rest;
        if (nonresidential && k < n) {
            share = std::min(rest, RoundUnits(t.whole * r));
        } else if (k < n && life > 1) {
            const long double straight = rest / life;
            share = std::min(rest, RoundUnits(declining ? std::max(rest * r, straight) : straight));
        }
        t.units[k] = share;
        rest -= share;
    }
    if (Convention == MidQuarter && Month >= 1 && Month <= 12)
        for (const TPrintedColumn& c : kPrintedColumns)
            if (c.method == Method && c.period == Period && c.quarter == (Month - 1) / 3 + 1 &&
                t.units.size() >= c.units.size()) {
                std::copy(c.units.begin(), c.units.end(), t.units.begin());
                std::fill(t.units.begin() + static_cast<long>(c.units.size()), t.units.end(), 0LL);
            }
    return t;
}

std::vector<long double> TequMACRSDep::TablePercentages(uint8_t Method, uint8_t Convention, float Period, int Month) {
    const TMacrsTable t = MacrsTable(Method, Convention, Period, Month);
    const long double unit = static_cast<long double>(t.whole) / 100;
    std::vector<long double> out;
    out.reserve(t.units.size());
    for (long long u : t.units) out.push_back(u / unit);
    return out;
}

void TequMACRSDep::BuildGeneralSchedule() {
    const YMD placed = Decode(PlacedInService);
    const int n = RecoveryYears(RecoveryPeriod);
    long double b = Cost * BusinessUse;
    Section179Reduction = 0;
    BonusDepreciation = 0;
    SpecialAllowance = 0;
    if (b <= 500000) {
        b -= Section179;
    } else if (b <= 2000000) {
        BonusDepreciation = static_cast<double>((b - 500000) * 0.5L);
        b = b - Section179 - BonusDepreciation;
    } else {
        // Above 2,000,000 the section 179 deduction shrinks dollar for dollar and is gone at 2,500,000;
        // what the deduction loses stays in the basis.
        const long double allowed = std::min(Section179, std::max(0.0L, 2500000 - b));
        Section179Reduction = static_cast<double>(allowed - Section179);
        b -= allowed;
        BonusDepreciation = static_cast<double>(b * 0.5L);
        b -= BonusDepreciation;
    }
    if (b < 0) {
        AddRow(placed.year, 0, 0);
        return;
    }
    if (Qualified) {
        SpecialAllowance = RoundFixed8(b * 0.3L, 2);
        b -= SpecialAllowance;
    }
    // Each year takes its published share of the basis; the shares add up to exactly 100 %, so the last
    // year leaves a basis of 0.
    const TMacrsTable table = MacrsTable(Method, Convention, RecoveryPeriod, placed.month);
    long long taken = 0;
    for (int k = 0; k <= n; ++k) {
        const long double before = b * static_cast<long double>(taken) / table.whole;
        taken += table.units[k];
        const long double after = taken == table.whole ? b : b * static_cast<long double>(taken) / table.whole;
        const long double amount = after - before;
        if (k == 0)
            AddRow(placed.year, SpecialAllowance + amount + BonusDepreciation, b - after);
        else
            AddRow(placed.year + k, amount, b - after);
    }
}

void TequMACRSDep::BuildVehicleSchedule() {
    if (!LimitsLoaded) RaiseDepreciationError(311);
    if (PlacedInService < Encode(2003, 5, 6)) RaiseDepreciationError(316);
    const YMD placed = Decode(PlacedInService);
    const int n = RecoveryYears(RecoveryPeriod);
    int row = 13;
    for (int i = 0; i < 14; ++i)
        if (static_cast<int>(CarMaxDepreciation[i].Value) == placed.year) {
            row = i;
            break;
        }
    const long double use = BusinessUse;
    long double b = Cost * use - Section179;
    if (b <= 0 || Section179 >= CarMaxDepreciation[row].Limits[0] * use) {
        AddRow(placed.year, 0, 0);
        return;
    }
    const auto& firstTable = IsElectric ? (Qualified ? ElectricCarMaxDepreciation : NonQualifiedElectricCarMaxDepreciation)
                                        : (Qualified ? CarMaxDepreciation : NonQualifiedCarMaxDepreciation);
    const long double c1 = firstTable[row].Limits[0] * use - Section179;
    if (Qualified && use > 0.5) VehicleBonus = static_cast<double>(b * 0.5L * use);
    // Each year is the table's share of the basis left after the bonus (the bonus itself in the first year),
    // capped by the year's limit; what the caps hold back is recovered after the recovery period.
    const bool declining = Method != MethodStraightLine;
    const long double base = declining ? b - VehicleBonus : b;
    const TMacrsTable table = MacrsTable(Method, Convention, RecoveryPeriod, placed.month);
    auto share = [&](int k) { return base * static_cast<long double>(table.units[k]) / table.whole; };
    long double a = std::clamp(std::min(share(0) + (declining ? VehicleBonus : 0.0), c1), 0.0L, b);
    AddRow(placed.year, a, b - a);
    long double prev = b - a;
    const auto& laterTable = IsElectric ? ElectricCarMaxDepreciation : CarMaxDepreciation;
    for (int k = 1; k <= n; ++k) {
        const int limitYear = std::min(k, 3);  // second, third, fourth and later
        long double amount = std::min(share(k), laterTable[row].Limits[limitYear] * use);
        // Never more than what is left, so the basis cannot turn negative.
        amount = std::clamp(amount, 0.0L, prev);
        prev -= amount;
        AddRow(placed.year + k, amount, prev);
    }
    const long double lastLimit = CarMaxDepreciation[row].Limits[std::min(n, 3)] * use;
    if (prev > 0 && !(lastLimit > 0)) RaiseDepreciationError(312);  // a zero limit would never finish
    for (int year = placed.year + n + 1; prev > 0; ++year) {
        const long double amount = std::min(lastLimit, prev);
        prev -= amount;
        AddRow(year, amount, prev);
        ExtendedYears = true;
    }
}

// ---------------------------------------------------------------------------------------------------------
long double TequMACRSDep::InclusionLookup(const TInclusionRow* Table, int Count, std::array<double, 32>& Amounts,
                                          long double Value) const {
    int k = Count;
    for (int i = 0; i < Count; ++i)
        if (Table[i].Value >= Value) {
            k = i;  // the first row not below the value, 1-based, less one
            break;
        }
    if (k < 1) return 0;
    if (k >= Count) return std::round(Table[Count - 1].Value);
    const TInclusionRow& used = Table[k - 1];
    for (int y = 1; y <= 6; ++y) Amounts[y] = used.Years[y - 1];
    for (int y = 7; y <= 31; ++y) Amounts[y] = 0;
    return std::round(used.Value);
}

long double TequMACRSDep::CarInclusion(std::array<double, 32>& Amounts, long double Value) const {
    return InclusionLookup(CarInclusionTable.data(), static_cast<int>(CarInclusionTable.size()), Amounts, Value);
}

long double TequMACRSDep::ElectricCarInclusion(std::array<double, 32>& Amounts, long double Value) const {
    return InclusionLookup(ElectricCarInclusionTable.data(), static_cast<int>(ElectricCarInclusionTable.size()),
                           Amounts, Value);
}

long double TequMACRSDep::LeaseInclusionAmount(int LeaseYear, long double Value, long double FirstPercent,
                                               long double SecondPercent, float RecoveryPeriod_) const {
    if (LeaseYear < 0 || LeaseYear > 11) RaiseDepreciationError(315);
    const int c = RecoveryPeriod_ < 7 ? 0 : RecoveryPeriod_ < 10 ? 1 : 2;
    return FirstPercent / 100 * Value * FirstLeasePercents[c][LeaseYear] / 100 +
           SecondPercent / 100 * Value * SecondLeasePercents[c][LeaseYear] / 100;
}
