/*
 * Writes and reads five kinds of calculator document: lease against purchase, loan comparison,
 * refinancing, break-even and rental income. Each kind has one field list that works with either a
 * Writer or a Reader, so a save and its load share the same element names and members. A save
 * calls BeginSave, runs the list on the root it gets, and ends with FinishSave, which takes the
 * file name. A load passes a callback that receives the document root and fills the caller's data.
 * Break-even adds three cost lists and rental income adds the account record; the loads of these
 * two collect everything in local copies and assign them after the last read.
 */
#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;

namespace {

// Called directly with a Writer when saving and handed to readInto when loading. Since r is auto&,
// it binds to the const record of the save as well as to the mutable one of the load. The strings
// are the element names in the file: changing one here changes both directions at once, and it
// then no longer matches documents saved earlier.
constexpr auto leaseBuyFields = [](auto& io, auto& r) {
    io.num("DepreciateValue", r.DepreciateValue);
    io.num("LifeValue", r.LifeValue);
    io.num("DepreciationMthdIdx", r.DepreciationMthdIdx);
    io.num("Section179AmtValue", r.Section179AmtValue);
    io.num("DeductDepositWhenIdx", r.DeductDepositWhenIdx);
    io.num("DeductSalesTaxWhenIdx", r.DeductSalesTaxWhenIdx);
    io.num("AutoValue", r.AutoValue);
    io.num("ListedValue", r.ListedValue);
    io.num("LeasePmtValue", r.LeasePmtValue);
    io.num("LeaseNumPmtsValue", r.LeaseNumPmtsValue);
    io.num("LeasePmtPYRIdx", r.LeasePmtPYRIdx);
    io.num("LeaseSalesTaxValue", r.LeaseSalesTaxValue);
    io.num("LeaseDepositValue", r.LeaseDepositValue);
    io.num("AcquisitionCostsValue", r.AcquisitionCostsValue);
    io.num("LeaseMiscExpenseValue", r.LeaseMiscExpenseValue);
    io.num("LeaseEndExpenseValue", r.LeaseEndExpenseValue);
    io.num("LeaseEndValueValue", r.LeaseEndValueValue);
    io.num("OverrideEndLeaseChecked", r.OverrideEndLeaseChecked);
    io.num("LeaseEndOptionPriceValue", r.LeaseEndOptionPriceValue);
    io.num("PriceValue", r.PriceValue);
    io.num("PurchaseSalesTaxValue", r.PurchaseSalesTaxValue);
    io.num("TaxFinancedValue", r.TaxFinancedValue);
    io.num("PurchaseDepositValue", r.PurchaseDepositValue);
    io.num("PurchaseRateValue", r.PurchaseRateValue);
    io.num("PurchaseNumPmtsValue", r.PurchaseNumPmtsValue);
    io.num("PurchasePmtPYRIdx", r.PurchasePmtPYRIdx);
    io.num("OverrideEndPurchaseCheck", r.OverrideEndPurchaseCheck);
    io.num("PurchaseEndValueValue", r.PurchaseEndValueValue);
    io.num("DeductablePercentValue", r.DeductablePercentValue);
    io.num("DiscountRateValue", r.DiscountRateValue);
    io.num("BusinessUsePercentValue", r.BusinessUsePercentValue);
    io.num("TaxRateValue", r.TaxRateValue);
    io.num("TaxRateSaleValue", r.TaxRateSaleValue);
    io.num("TaxRatePropertyValue", r.TaxRatePropertyValue);
    io.num("PropTaxOnPurchaseValue", r.PropTaxOnPurchaseValue);
    io.num("PropTaxOnLeaseValue", r.PropTaxOnLeaseValue);
    io.text("AssetValue", r.AssetValue, 30);
    io.text("BuyerLesseeValue", r.BuyerLesseeValue, 30);
};

// Both loans lie flat under one root and are told apart only by the 1 or 2 in the element name,
// while SoldAfterValue is stored once. A new field per loan therefore needs two lines with
// different names.
constexpr auto loanComparisonFields = [](auto& io, auto& r) {
    io.num("PV1Value", r.PV1Value);
    io.num("PV2Value", r.PV2Value);
    io.num("NumPmts1Value", r.NumPmts1Value);
    io.num("NumPmts2Value", r.NumPmts2Value);
    io.num("Rate1Value", r.Rate1Value);
    io.num("Rate2Value", r.Rate2Value);
    io.num("Points1Value", r.Points1Value);
    io.num("Points2Value", r.Points2Value);
    io.num("PointsPaidMthdSimple1Xfer", r.PointsPaidMthdSimple1Xfer);
    io.num("PointsPaidMthdSimple2Xfer", r.PointsPaidMthdSimple2Xfer);
    io.num("SoldAfterValue", r.SoldAfterValue);
    io.num("PYR1Xfer", r.PYR1Xfer);
    io.num("CmpPYR1Xfer", r.CmpPYR1Xfer);
    io.num("PYR2Xfer", r.PYR2Xfer);
    io.num("CmpPYR2Xfer", r.CmpPYR2Xfer);
};

// AssetValue, DiscountRateValue and SoldAfterValue also occur in other lists of this file. They
// don't collide, because each kind is saved under its own root tag.
constexpr auto refinanceFields = [](auto& io, auto& r) {
    io.text("AssetValue", r.AssetValue, 30);
    io.num("DeductXfer", r.DeductXfer);
    io.num("PointsAreXfer", r.PointsAreXfer);
    io.num("SoldAfterValue", r.SoldAfterValue);
    io.num("ProTaxBracketValue", r.ProTaxBracketValue);
    io.num("DiscountRateValue", r.DiscountRateValue);
    io.num("InvestDifferenceXfer", r.InvestDifferenceXfer);
    io.text("CurrentLenderValue", r.CurrentLenderValue, 30);
    io.num("CurrentloanbalanceValue", r.CurrentloanbalanceValue);
    io.num("PmtsRemainingValue", r.PmtsRemainingValue);
    io.num("CurrentRateValue", r.CurrentRateValue);
    io.num("CurrentPYRXfer", r.CurrentPYRXfer);
    io.text("PossibleLenderValue", r.PossibleLenderValue, 30);
    io.num("NewPVValue", r.NewPVValue);
    io.num("NumPmtsValue", r.NumPmtsValue);
    io.num("PossibleRateValue", r.PossibleRateValue);
    io.num("PossiblePYRXfer", r.PossiblePYRXfer);
    io.num("PointsValue", r.PointsValue);
    io.num("MiscValue", r.MiscValue);
    io.num("PenaltyValue", r.PenaltyValue);
};

// Covers only the single values of the break-even document; the three cost lists go through
// writeCosts and readCosts. As a function template it can be called with a Writer or a Reader, but
// unlike the lambdas above it can't be passed on as an argument without naming its types.
template <class IO, class R>
void breakEvenFields(IO& io, R& r)
{
    io.num("PriceValue", r.PriceValue);
    // The totals travel as text and are not recomputed from the cost lists. If a file holds fixed
    // costs of 100 and 50 with a total of "150", editing the 50 to 70 by hand still loads "150".
    io.text("TotalFixedCosts", r.TotalFixedCosts, 255);
    io.text("TotalFixedCostsText", r.TotalFixedCostsText, 255);
    io.text("TotalVariableCosts", r.TotalVariableCosts, 255);
    io.text("TotalVariableCostsText", r.TotalVariableCostsText, 255);
    io.text("TotalUnitCost", r.TotalUnitCost, 255);
    io.text("TotalUnitCostText", r.TotalUnitCostText, 255);
    io.num("UnitBrkEvenValue", r.UnitBrkEvenValue);
    io.num("SaleBrkEvenValue", r.SaleBrkEvenValue);
    io.num("FixCostSalValue", r.FixCostSalValue);
    io.num("VarCostSalValue", r.VarCostSalValue);
    io.num("MatCostSalValue", r.MatCostSalValue);
}

// The account record is not part of this list; the save and the load of the rental document handle
// it separately, after these fields.
template <class IO, class R>
void rentalFields(IO& io, R& r)
{
    io.num("PriceValue", r.PriceValue);
    io.num("BusinessUseValue", r.BusinessUseValue);
    io.num("FVValue", r.FVValue);
    io.num("AnnualAppreciationValue", r.AnnualAppreciationValue);
    io.num("PV1Value", r.PV1Value);
    io.num("Rate1Value", r.Rate1Value);
    io.num("NumPmts1Value", r.NumPmts1Value);
    io.num("Points1Value", r.Points1Value);
    io.num("TaxBracketValue", r.TaxBracketValue);
    io.num("MonthlyExpensesValue", r.MonthlyExpensesValue);
    io.num("AnnualExpenseIncreaseValue", r.AnnualExpenseIncreaseValue);
    io.num("InitialRepairsValue", r.InitialRepairsValue);
    io.num("PropTaxesValue", r.PropTaxesValue);
    io.num("AnnualPropTaxIncValue", r.AnnualPropTaxIncValue);
    io.num("UsefulLifeValue", r.UsefulLifeValue);
    io.num("SellingCostsValue", r.SellingCostsValue);
    io.num("PV2Value", r.PV2Value);
    io.num("Rate2Value", r.Rate2Value);
    io.num("NumPmts2Value", r.NumPmts2Value);
    io.num("Points2Value", r.Points2Value);
    io.num("AllowableLossesValue", r.AllowableLossesValue);
    io.num("MonthlyRentsValue", r.MonthlyRentsValue);
    io.num("AnnualRentIncValue", r.AnnualRentIncValue);
    io.num("OccupancyRateValue", r.OccupancyRateValue);
    io.num("PmtMthd1XferItemIndex", r.PmtMthd1XferItemIndex);
    // Dates go through io.date rather than io.num, so that they are written in the fixed date form
    // and can fall back to the user's format settings when read.
    io.date("ClosingDateValue", r.ClosingDateValue);
    io.date("SaleDateValue", r.SaleDateValue);
    io.num("PmtMthd2XferItemIndex", r.PmtMthd2XferItemIndex);
    io.num("TaxEffectXferItemIndex", r.TaxEffectXferItemIndex);
    io.num("DepreciationBasisValue", r.DepreciationBasisValue);
}

}  // namespace

void TTlyraFileReadWrite::SaveLeaseVsBuy(const std::string& fileName, const TLeaseBuyFileRec& rec)
{
    // The root tag and the kind constant must be the same pair that LoadLeaseVsBuy passes, or the
    // program could not recognise its own file.
    docfields::Writer w(BeginSave("LeaseVsBuy", docframe::kLeaseBuy));
    leaseBuyFields(w, rec);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadLeaseVsBuy(const std::string& fileName, TLeaseBuyFileRec& rec)
{
    return LoadChecked(fileName, "LeaseVsBuy", docframe::kLeaseBuy, [&](pugi::xml_node root) {
        // Uses the very list the save ran, so a field added there is read back without a change
        // here.
        docfields::readInto(root, format_, rec, leaseBuyFields);
    });
}

void TTlyraFileReadWrite::SaveLoanComparison(const std::string& fileName, const TadvPointsTransferClass& xfer)
{
    docfields::Writer w(BeginSave("LoanComparison", docframe::kLoanComparison));
    loanComparisonFields(w, xfer);
    // Must stay last: it is the step that is given the file name, so fields added after it would
    // miss the file.
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadLoanComparison(const std::string& fileName, TadvPointsTransferClass& xfer)
{
    return LoadChecked(fileName, "LoanComparison", docframe::kLoanComparison, [&](pugi::xml_node root) {
        docfields::readInto(root, format_, xfer, loanComparisonFields);
    });
}

void TTlyraFileReadWrite::SaveRefinance(const std::string& fileName, const TAdvRefinTransferClass& xfer)
{
    docfields::Writer w(BeginSave("Refinance", docframe::kRefinance));
    refinanceFields(w, xfer);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadRefinance(const std::string& fileName, TAdvRefinTransferClass& xfer)
{
    return LoadChecked(fileName, "Refinance", docframe::kRefinance, [&](pugi::xml_node root) {
        docfields::readInto(root, format_, xfer, refinanceFields);
    });
}

namespace {

// Appends one list element under the root with 50 item children, each holding a description and an
// amount. Unused lines are written too, which keeps every line at its position when the list is
// read back.
void writeCosts(pugi::xml_node root, const char* list, const char* item, const TBreakEvenCostList& costs)
{
    // Checked before the loop indexes the list. The exception also leaves SaveBreakEven before
    // FinishSave, so a list of 49 lines, for example, writes no file.
    if (costs.size() < kBreakEvenCostCount)
        throw EDocumentError(3, "A break-even cost list holds 50 lines.");
    auto node = root.append_child(list);
    for (int i = 0; i < kBreakEvenCostCount; ++i) {
        docfields::Writer w(node.append_child(item));
        w.text("Description", costs[i].Description);
        w.num("Amount", costs[i].Amount);
    }
}

// Fills existing entries by position and never resizes the list. Fewer items in the document leave
// the remaining entries as they were, and a missing list element gives an empty loop, since
// pugixml iterates over nothing on a null node.
void readCosts(pugi::xml_node root, const char* list, const char* item, const platform::text::FormatSettings& format,
               TBreakEvenCostList& costs)
{
    std::size_t i = 0;
    for (auto node : root.child(list).children(item)) {
        // The limit is the size of the caller's list, not the constant. With 50 entries, items 0
        // to 49 are stored and a 51st arrives with i at 50, which refuses the whole document
        // instead of writing past the end.
        if (i >= costs.size())
            throw ReadFailure{};
        docfields::Reader r(node, format);
        r.text("Description", costs[i].Description, 25);
        r.num("Amount", costs[i].Amount);
        ++i;
    }
}

}  // namespace

// The three lists have the same type, so swapped arguments compile without a warning. Variable
// costs come first in the parameters, although fixed costs are written first.
void TTlyraFileReadWrite::SaveBreakEven(const std::string& fileName, const TadvBrkEvnTransferClass& xfer,
                                        const TBreakEvenCostList& variableCosts, const TBreakEvenCostList& fixedCosts,
                                        const TBreakEvenCostList& unitCosts)
{
    auto root = BeginSave("BreakEvenPoint", docframe::kBreakEven);
    docfields::Writer w(root);
    breakEvenFields(w, xfer);
    writeCosts(root, "FixedCosts", "FixedCost", fixedCosts);
    writeCosts(root, "VariableCosts", "VariableCost", variableCosts);
    writeCosts(root, "UnitCosts", "UnitCost", unitCosts);
    FinishSave(fileName);
}

// The lists are found by element name, so reading variable costs before fixed costs works although
// the save writes them the other way round.
bool TTlyraFileReadWrite::LoadBreakEven(const std::string& fileName, TadvBrkEvnTransferClass& xfer,
                                        TBreakEvenCostList& variableCosts, TBreakEvenCostList& fixedCosts,
                                        TBreakEvenCostList& unitCosts)
{
    return LoadOwnDocument(fileName, "BreakEvenPoint", breakEvenDoc_, [&](pugi::xml_node root) {
        // Starts from the caller's values, so members outside the field list survive the load.
        TadvBrkEvnTransferClass read = xfer;
        docfields::Reader r(root, format_);
        breakEvenFields(r, read);
        // Copies rather than empty lists, because readCosts needs the entries to be there already.
        // A failure in the last list then still leaves all three of the caller's lists untouched.
        TBreakEvenCostList variable = variableCosts, fixed = fixedCosts, unit = unitCosts;
        readCosts(root, "VariableCosts", "VariableCost", format_, variable);
        readCosts(root, "FixedCosts", "FixedCost", format_, fixed);
        readCosts(root, "UnitCosts", "UnitCost", format_, unit);
        // No reading happens from here on, so the record and the lists change together.
        xfer = std::move(read);
        variableCosts = std::move(variable);
        fixedCosts = std::move(fixed);
        unitCosts = std::move(unit);
    });
}

void TTlyraFileReadWrite::SaveRentalIncome(const std::string& fileName, const TcalcRentalAnalysisTransferClass& xfer)
{
    auto root = BeginSave("RentalIncome", docframe::kRental);
    docfields::Writer w(root);
    rentalFields(w, xfer);
    // The account comes from the object's own record, not from xfer, so account_ must point to the
    // right account before the save.
    WritePreparedFor(root, *account_);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadRentalIncome(const std::string& fileName, TcalcRentalAnalysisTransferClass& xfer)
{
    return LoadChecked(fileName, "RentalIncome", docframe::kRental, [&](pugi::xml_node root) {
        TcalcRentalAnalysisTransferClass read = xfer;
        docfields::Reader r(root, format_);
        rentalFields(r, read);
        // Read into a local before xfer is assigned: if this block fails, neither the inputs nor
        // the account record has changed.
        TAccountInfo account = ReadPreparedFor(root, *account_);
        xfer = std::move(read);
        *account_ = std::move(account);
    });
}
