// How a schedule's annual percentage rate was reached: the 26 values a schedule calculator fills (the
// amortization and the cash-flow calculators alike), the dialog's transfer record of the shown values,
// and its companion that turns them into the copy text and the printed page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/page_writer.h"
#include "platform/types.h"

// 13 amounts (0-12), 3 day-number dates (13-15), 10 counts and rates (16-25), in this fixed order.
struct TAprDetailValues {
    enum : int {
        AmtLoan, TotalOneTimeFees, NetAmountFinanced, TotalFinanceCharge, FirstPaymentAmt, RegularPaymentAmt,
        LastPaymentAmt, BalloonPmtPrin, BalloonPmtTotal, TotalOfPayments, Points, BalloonPmtInterest,
        OddDaysInterest, OriginationDate, FirstPaymentDate, LastPaymentDate, DaysToFirstPayment,
        OddDaysToFirstPeriod, UnitPeriodsToFirst, BalloonAtPaymentNumber, PaymentsPerYear,
        NumberOfRegularPeriods, DaysToMaturity, FractionalPeriod, QuotedNominalRate, DisclosedRate,
        Count
    };
    std::array<double, Count> Values{};
    double& operator[](int i) { return Values[static_cast<std::size_t>(i)]; }
    double operator[](int i) const { return Values[static_cast<std::size_t>(i)]; }
};

// The values as the dialog shows them: amounts extended, dates, counts cut to 16 bits, rates single.
struct TfrmAPRDetailTransferClass {
    std::array<std::string, 26> Captions;  // in the copy text's order
    std::array<long double, 13> Amounts{};
    std::array<TDateTime, 3> Dates{};  // origination, first payment, last payment
    // days to first payment, odd days to first period, unit periods to first, balloon at payment number,
    // payments per year, number of regular periods, days to maturity
    std::array<std::int16_t, 7> Counts{};
    float FractionalPeriod = 0, QuotedRate = 0, DisclosedRate = 0;
};

// The shown record from the values: counts truncated toward zero (held within 16 bits), rates as singles.
TfrmAPRDetailTransferClass AprDetailTransfer(const TAprDetailValues& values);

// The dialog's companion: the title, the captions and the values; the copy text and the printed page.
class TbufAmortApr {
public:
    void SetTitle(const std::string& title) { Title = title; }
    // The 26 captions in the copy text's order.
    void LoadCaptions();
    // The values of the record (not its captions).
    void SetValues(const TfrmAPRDetailTransferClass& rec);
    // Title, two line breaks, 13 lines of two columns, the rate line (CR LF lines).
    std::string CopyText() const;
    // Courier New 10 point, the title bold and centred 1.5 inches from the top, then the copy text's 13
    // lines in two columns and the rate line three lines further down.
    platform::print::PageDocument Page() const;

    std::string Title;
    TfrmAPRDetailTransferClass Rec;
};
