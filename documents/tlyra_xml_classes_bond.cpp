/*
 * Saves and loads a bond with coupons as an XML document: the calculation record, the tax rates
 * and the coupon interest choice. One template lists the record's elements up to Days and another
 * the tax rates, and both run with a writer or a reader. PriceValue and CouponIntPerBond stay
 * outside the templates because saving writes them without condition while loading accepts files
 * that lack them. Loading works on copies and hands them over together at the end.
 */
#include "documents/adviser_fields.h"
#include "documents/document_fields.h"
#include "documents/tlyra_xml_classes.h"

namespace {

constexpr std::size_t kDetailWidth = 255;

// Every value up to "Days", in the order written; the price, the tax rates and the coupon choice follow.
template <class IO, class R>
void bondFields(IO& io, R& r)
{
    io.num("PVValue", r.PVValue);
    io.num("YieldMaturityValue", r.YieldMaturityValue);
    io.date("SettlementDateValue", r.SettlementDateValue);
    io.date("MaturityDateValue", r.MaturityDateValue);
    io.num("RateValue", r.RateValue);
    io.num("RedemptionValue", r.RedemptionValue);
    io.date("IssueDateValue", r.IssueDateValue);
    // Names must match the file letter by letter: the issue date and previous date checks carry a
    // "TR." prefix, the next date and call date checks do not.
    io.num("TR.chkIssueDateValue", r.IssueDateChecked);
    io.date("PreviousDateValue", r.PreviousDateValue);
    io.num("TR.chkPreviousDateValue", r.PreviousDateChecked);
    io.num("ConcessionPointValue", r.ConcessionPointValue);
    io.date("NextDateValue", r.NextDateValue);
    io.num("chkNextDateValue", r.NextDateChecked);
    io.num("cbxFrequencyXfer", r.FrequencyXfer);
    io.num("cbxDayCountMthdXfer", r.DayCountMthdXfer);
    io.date("CallDateValue", r.CallDateValue);
    io.num("chkCallDateValue", r.CallDateChecked);
    io.num("CallPriceValue", r.CallPriceValue);
    io.num("PricedToCallValue", r.PricedToCallValue);
    io.num("YieldCallValue", r.YieldCallValue);
    io.num("FirstCouponAmtValue", r.FirstCouponAmtValue);
    io.num("CurrentYieldValue", r.CurrentYieldValue);
    io.num("PeriodicCouponInterestValue", r.PeriodicCouponInterestValue);
    io.num("AfterTaxYieldValue", r.AfterTaxYieldValue);
    io.num("RemainingCouponsValue", r.RemainingCouponsValue);
    io.num("TaxableEquivalentYieldValue", r.TaxableEquivalentYieldValue);
    io.num("BasisChangeValue", r.BasisChangeValue);
    io.num("DurationValue", r.DurationValue);
    io.num("PriceChangeValue", r.PriceChangeValue);
    io.num("PctChangeValue", r.PctChangeValue);
    io.num("ModifiedDurationValue", r.ModifiedDurationValue);
    io.text("DescriptionValue", r.DescriptionValue, kDetailWidth);
    io.text("RatingsValue", r.RatingsValue, kDetailWidth);
    io.text("CUSIPValue", r.CUSIPValue, kDetailWidth);
    io.text("NotesValue", r.NotesValue, kDetailWidth);
    io.num("DirtyPriceValue", r.DirtyPriceValue);
    io.num("FeeValue", r.FeeValue);
    io.num("QuantityValue", r.QuantityValue);
    io.num("AccruedInterestValue", r.AccruedInterestValue);
    io.num("AccruedIntSumValue", r.AccruedIntSumValue);
    io.num("AnticipatedIntValue", r.AnticipatedIntValue);
    // Passes npos, so no width applies, unlike the four texts above with their 255.
    io.text("Days", r.Days, std::string::npos);
}

template <class IO, class T>
void taxFields(IO& io, T& t)
{
    // Kept apart from bondFields because the rates live in another object and are written after
    // the price.
    io.num("StateIncome", t.StateIncome);
    io.num("FedIncome", t.FedIncome);
    io.num("StateCapGains", t.StateCapGains);
    io.num("FedCapGains", t.FedCapGains);
}

}  // namespace

void TTlyraFileReadWrite::SaveBondWithCoupon(const std::string& fileName, const TDocumentFileHeader& header,
                                             const TcalcFixedIncomeTransferRec& rec, const TBondTaxRates& taxRates,
                                             bool couponIntPerBond)
{
    docfields::Writer w(BeginSaveAs("BondWithCoupon", header));
    bondFields(w, rec);
    // The file order is the record up to Days, the price, the four tax rates, then the coupon
    // choice.
    w.num("PriceValue", rec.PriceValue);
    taxFields(w, taxRates);
    w.num("CouponIntPerBond", couponIntPerBond);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadBondWithCoupon(const std::string& fileName, TDocumentFileHeader&,
                                             TcalcFixedIncomeTransferRec& rec, TBondTaxRates& taxRates,
                                             bool& couponIntPerBond)
{
    return LoadChecked(fileName, "BondWithCoupon", docframe::kBondWithCoupons, [&](pugi::xml_node root) {
        // Starting from the caller's values is what lets the skipped reads below keep them.
        TcalcFixedIncomeTransferRec read = rec;
        TBondTaxRates readTax = taxRates;
        bool readChoice = couponIntPerBond;
        docfields::Reader r(root, format_);
        bondFields(r, read);
        // Older documents lack the price per bond and the coupon choice: the caller's stay.
        if (!r.raw("PriceValue").empty())
            r.num("PriceValue", read.PriceValue);
        // An element that is present but empty counts as missing too: its raw text is empty, so
        // readChoice keeps the value it was copied with.
        if (!r.raw("CouponIntPerBond").empty())
            r.num("CouponIntPerBond", readChoice);
        // Read after the coupon choice although the file holds the rates before it; values are
        // fetched by element name, not by position.
        taxFields(r, readTax);
        // Reached only when the reads above did not throw, so the three results change together.
        rec = read;
        taxRates = readTax;
        couponIntPerBond = readChoice;
    });
}
