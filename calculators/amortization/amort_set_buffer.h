// The loan settings dialog's record and the mapping between the loan's setting codes and the lists the
// dialog shows. A setting whose own list the user did not change goes back exactly as it came in, so a code
// the lists cannot show ("Specific Line" rounding, a 366-day year) survives an OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The loan's setting codes, as the amortization buffer keeps them.
struct TAmortLoanSettings {
    std::uint8_t DaysInYear = 0;           // index of the year-length table
    std::uint8_t AccelMthd = 0;
    std::uint8_t PointsPaidMthd = 2;       // 1-3
    std::uint8_t Rounding = 0;             // rounding target 0-5 (3 "Specific Line")
    std::uint8_t USRule = 0;
    std::uint8_t TwiceMonthlyMthd = 0;
    std::uint8_t AdjustWeekendMthd = 0;
    std::uint8_t LastDayMonth = 1;
    std::uint8_t LongInterestPmtMthd = 3;  // odd-days interest paid when
    std::uint8_t LongInterestCalcMthd = 2;
    std::uint8_t ShortInterestPmtMthd = 2;
    std::uint8_t ShortInterestCalcMthd = 2;
    bool operator==(const TAmortLoanSettings&) const = default;
};

struct TAmortSettingsChoice {
    std::string Prompt;
    std::vector<std::string> Items;
    std::int32_t Index = 0;
};

// The twelve choices in the record's order, and the two group titles.
struct TAmortSettingsTransferRec {
    enum : int {
        DaysInYear, Acceleration, PointsPaid, Rounding, USRule, TwiceMonthly, Weekend, LastDayOfMonth,
        OddDaysPaid, OddDaysCalc, ShortPaid, ShortCalc, Count
    };
    std::array<TAmortSettingsChoice, Count> Choices;
    std::string LongPeriodTitle, ShortPeriodTitle;
};

class TbufAmortSettings {
public:
    // Prompts, lists and the default indexes.
    TbufAmortSettings();

    // The lists' indexes for the loan's codes; the codes are kept for what the lists leave alone.
    void SetValues(const TAmortLoanSettings& loan);
    // The codes back: from the list of each setting whose list changed, the codes given otherwise.
    TAmortLoanSettings Values(const std::array<bool, TAmortSettingsTransferRec::Count>& changed) const;

    TAmortSettingsTransferRec Rec;

private:
    TAmortLoanSettings given_;
};
