// The loan summary: the computed loan of the amortization calculator summarized through a period or a
// date, from four engine runs over events built from its current rows (the loan as scheduled, the future
// value of its extra payments, the loan without them, the discounted value of the payments to come).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cash_buffer.h"
#include "platform/page_writer.h"
#include "platform/types.h"

class TAppInfoXML;
class TbufFlexAmort;

struct TfrmAmortSumTransferRec {
    std::array<std::string, 17> Labels;
    TDateTime Date = 0;
    std::int16_t Period = 0;  // above 0: through that period; else through the date
    float DiscountRate = 0;   // fraction
    float TaxRate = 0;        // fraction
    enum : int {
        RemainingBalance, TotalPayments, TotalPrincipal, TotalExtraPayments, FVExtraPayments, InterestBefore,
        InterestAfter, InterestSaved, NetInterest, TaxesSaved, DiscountedFuturePayments, ResultCount
    };
    std::array<double, ResultCount> Results{};
};

class TbufAmortSummary : public TCash_Buffer {
public:
    TfrmAmortSumTransferRec Rec;
    std::string Title;

    // Labels from the texts, today's date, period 0, rates and results 0.
    void Reset(TDateTime today);
    // The loan's events, one per current row (extra payments marked), and its settings. Raises schedule
    // error 1041 without rows.
    void TakeLoan(const TbufFlexAmort& loan);
    // The four runs for the record's period or date; raises the engine's errors and 1034. Results of the
    // runs that finished stay in the record.
    void Calculate();
    std::string CopyText() const;
    // The printed page: Courier New 10 point, the title bold and centred, the inputs and the eleven results
    // centred one a line.
    platform::print::PageDocument Page() const;
    void LoadSettings(TAppInfoXML& store, const std::string& section = "AmortSum");
    void SaveSettings(TAppInfoXML& store, const std::string& section = "AmortSum") const;

private:
    struct TEvent {
        std::uint8_t Kind = 0;
        bool Extra = false;
        double Amount = 0;  // a rate change: the annual rate as a fraction
        TDateTime Date = 0;
        std::uint8_t PmtFreq = 6, CmpFreq = 6;
    };
    void Run(const std::vector<TEvent>& events, double rate, std::uint8_t rounding, int unknownIndex,
             TTransactionsList& rows, long double& solved);

    std::vector<TEvent> events_;
    std::uint8_t method_ = 0, usRule_ = 0, compounding_ = 6, pointsMethod_ = 1, acceleration_ = 0,
                 oddDaysPaid_ = 3, shortPaid_ = 2;
    int daysPerYear_ = 360;
    double annualRate_ = 0;  // fraction
    long double points_ = 0;  // fraction
};
