// The example inputs of the advisers' tests and benchmarks, whose figures the spreadsheet gives.
#pragma once

#include <cstdint>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "documents/business_depreciation_records.h"

namespace adviser_examples {

// Loan 1: 100,000 over 360 months at 6 % with 2 points paid with the first payment; loan 2: 100,000 over
// `payments2` months at 5.5 % without points; all monthly.
inline TadvPointsTransferClass TwoLoans(int soldAfter, int payments2 = 180)
{
    TadvPointsTransferClass v;
    v.PV1Value = v.PV2Value = 100000;
    v.NumPmts1Value = 360;
    v.NumPmts2Value = static_cast<std::int16_t>(payments2);
    v.Rate1Value = 6;
    v.Rate2Value = 5.5f;
    v.Points1Value = 2;
    v.PYR1Xfer = v.PYR2Xfer = 5;
    v.CmpPYR1Xfer = v.CmpPYR2Xfer = 6;
    v.SoldAfterValue = static_cast<std::int16_t>(soldAfter);
    return v;
}

// 200,000 with 300 monthly payments left at 7 %, against 200,000 over 360 months at 5.5 %, sold after 5
// years, no points or costs, deductible, tax and discount 0.
inline TAdvRefinTransferClass Refinance()
{
    TAdvRefinTransferClass v;
    v.CurrentloanbalanceValue = 200000;
    v.PmtsRemainingValue = 300;
    v.CurrentRateValue = 7;
    v.CurrentPYRXfer = v.PossiblePYRXfer = 5;
    v.NewPVValue = 200000;
    v.NumPmtsValue = 360;
    v.PossibleRateValue = 5.5f;
    v.SoldAfterValue = 5;
    return v;
}

// The van of the lease versus buy example: 30,000 bought with a 6 % loan over 60 months, or leased for 500 a
// month over 60 months; both resale values entered as 10,000, the lease's option price 12,000.
inline TadvLeaseBuyTransferRec Van()
{
    TadvLeaseBuyTransferRec r;
    r.KAssetText = "Van";
    r.BuyerLesseeText = "Fleet Co";
    r.PriceText = 30000;
    r.PurchaseRateText = 6;
    r.PurchaseNumPmtsText = 60;
    r.OverrideEndPurchase = true;
    r.PurchaseEndValueText = 10000;
    r.LeasePmtText = 500;
    r.LeaseNumPmtsText = 60;
    r.OverrideEndLease = true;
    r.LeaseEndValueText = 10000;
    r.LeaseEndOptionPriceText = 12000;
    return r;
}

}  // namespace adviser_examples
