/*
 * Saves and loads four depreciation documents and the purchasing-power document as XML. Each field
 * list is a template over `io`, so one list drives a Writer on saving and a Reader on loading and
 * the element names cannot drift apart. A save gets a root node from BeginSaveAs or BeginSave,
 * fills it and calls FinishSave; a load hands LoadChecked a callback that receives the root. The
 * callbacks read into local copies and assign to the caller's objects last, so a read that throws
 * halfway leaves those objects as they were.
 */
#include <functional>
#include <limits>

#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;

namespace {

// `io` decides the direction: `r` is the const record when saving and a mutable copy when loading,
// so a field added here is both written and read. The width is a parameter because SaveMACRS
// passes 40 for the asset text and LoadMACRS passes 50.
template <class IO, class R>
void macrsFields(IO& io, R& r, std::size_t assetWidth)
{
    io.text("AssetValue", r.AssetDescription, assetWidth);
    io.num("BusinessUsePctValue", r.BusinessUsePct);
    io.num("BookValueValue", r.BookValue);
    io.date("DateInServiceValue", r.DateInService);
    io.num("RecoveryPeriodValue", r.RecoveryPeriod);
    io.num("DeductionValue", r.Deduction);
    io.num("DepreciationMthdXfer", r.DepreciationMethod);
    io.num("IRSConventionXfer", r.IRSConvention);
    io.num("IsQualified", r.IsQualified);
    io.num("IsListed", r.IsListed);
    io.num("IsAuto", r.IsAuto);
    io.num("IsElectricAuto", r.IsElectricAuto);
}

// A generic lambda rather than a function template, because it is passed as the `fields` argument
// of writeDepreciation and depreciationReader, where a bare template name could not be deduced.
constexpr auto decBalFields = [](auto& io, auto& r) {
    io.num("BookValueValue", r.BookValue);
    io.num("oedSalvageValueValue", r.SalvageValue);
    io.num("RecoveryPeriodValue", r.RecoveryPeriod);
    io.num("oedAccelPctValue", r.AccelPct);
    io.date("oedDateInServiceValue", r.DateInService);
    io.textOrKeep("AssetValue", r.AssetDescription, 255);
};

// Sum-of-years digits and straight line share their element list.
constexpr auto lineFields = [](auto& io, auto& r) {
    io.num("BookValueValue", r.BookValue);
    io.num("oedSalvageValueValue", r.SalvageValue);
    io.num("RecoveryPeriodValue", r.RecoveryPeriod);
    io.num("BusinessUseValue", r.BusinessUse);
    io.date("oedDateInServiceValue", r.DateInService);
    io.text("AssetValue", r.AssetDescription, 40);
};

void writeLists(pugi::xml_node root, const TDepreciationList& rows)
{
    // An empty schedule writes no `Lists` element; readLists turns the missing element back into
    // an empty list.
    if (rows.empty())
        return;
    auto lists = root.append_child("Lists");
    for (const auto& row : rows) {
        docfields::Writer w(lists.append_child("List"));
        w.text("Year", row.YearText);
        w.num("Amount", row.Depreciation);
        w.num("Basis", row.Basis);
    }
}

// Rows are taken by position; the item elements' names are not tested.
TDepreciationList readLists(pugi::xml_node root, const platform::text::FormatSettings& format)
{
    TDepreciationList rows;
    // For a missing `Lists`, child() gives pugixml's null node, whose children() is an empty
    // range, so no separate test is needed.
    for (auto item : root.child("Lists").children()) {
        // Comments or text between the rows are stepped over and do not become rows.
        if (item.type() != pugi::node_element)
            continue;
        docfields::Reader r(item, format);
        TDepreciationData row;
        r.text("Year", row.YearText, 4);
        r.num("Amount", row.Depreciation);
        r.num("Basis", row.Basis);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A depreciation kind's fields, then its schedule.
template <class X, class Fields>
void writeDepreciation(pugi::xml_node root, const X& xfer, const TDepreciationList& rows, Fields fields)
{
    docfields::Writer w(root);
    fields(w, xfer);
    writeLists(root, rows);
}

// Reads a depreciation kind's fields and schedule into copies, then commits both.
template <class X, class Fields>
std::function<void(pugi::xml_node)> depreciationReader(const platform::text::FormatSettings& format, X& xfer,
                                                       TDepreciationList& rows, Fields fields)
{
    // The callback holds references to `format`, `xfer` and `rows`, so it must not outlive them;
    // the loaders pass it straight to LoadChecked as a temporary. `fields` is copied into it.
    return [&format, &xfer, &rows, fields](pugi::xml_node root) {
        // Starting from the caller's values lets a member that the field list does not name keep
        // its value.
        X read = xfer;
        docfields::Reader r(root, format);
        fields(r, read);
        // The schedule is read before either assignment, so a failure in its third row, say, is
        // thrown while `xfer` and `rows` are still untouched.
        auto readRows = readLists(root, format);
        xfer = std::move(read);
        // Replaces the schedule instead of adding to it: with 7 rows before and 5 in the document,
        // 5 remain.
        rows = std::move(readRows);
    };
}

}  // namespace

void TTlyraFileReadWrite::SaveMACRS(const std::string& fileName, const TMACRSFileRec& rec, const TDepreciationList& rows)
{
    // The header comes from the record itself, while the other depreciation saves take it as an
    // argument. The lambda fixes the width, which gives macrsFields the two-argument form that
    // writeDepreciation calls.
    writeDepreciation(BeginSaveAs("MACRS", rec.Header), rec, rows,
                      [](auto& io, auto& r) { macrsFields(io, r, 40); });
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadMACRS(const std::string& fileName, TcalcMACRSTransferClass& xfer, TDepreciationList& rows)
{
    return LoadChecked(fileName, "MACRS", docframe::kMACRS,
                       depreciationReader(format_, xfer, rows, [](auto& io, auto& r) { macrsFields(io, r, 50); }));
}

void TTlyraFileReadWrite::SaveDeclineBalance(const std::string& fileName, const TDocumentFileHeader& header,
                                             const TcalcDecBalTransferClass& xfer, const TDepreciationList& rows)
{
    writeDepreciation(BeginSaveAs("DeclineBalance", header), xfer, rows, decBalFields);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadDeclineBalance(const std::string& fileName, TcalcDecBalTransferClass& xfer,
                                             TDepreciationList& rows)
{
    return LoadChecked(fileName, "DeclineBalance", docframe::kDecBal,
                       depreciationReader(format_, xfer, rows, decBalFields));
}

void TTlyraFileReadWrite::SaveSumOfYears(const std::string& fileName, const TDocumentFileHeader& header,
                                         const TcalcSumofYearsTransferClass& xfer, const TDepreciationList& rows)
{
    writeDepreciation(BeginSaveAs("SumOfYears", header), xfer, rows, lineFields);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadSumOfYears(const std::string& fileName, TcalcSumofYearsTransferClass& xfer,
                                         TDepreciationList& rows)
{
    return LoadChecked(fileName, "SumOfYears", docframe::kSumOfYears,
                       depreciationReader(format_, xfer, rows, lineFields));
}

void TTlyraFileReadWrite::SaveStraightLine(const std::string& fileName, const TDocumentFileHeader& header,
                                           const TcalcSlDepTransferClass& xfer, const TDepreciationList& rows)
{
    // LoadStraightLine passes the same spelling of this tag. The two must change together, and
    // documents already saved carry it.
    writeDepreciation(BeginSaveAs("StraintLine", header), xfer, rows, lineFields);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadStraightLine(const std::string& fileName, TcalcSlDepTransferClass& xfer,
                                           TDepreciationList& rows)
{
    return LoadChecked(fileName, "StraintLine", docframe::kStraightLine,
                       depreciationReader(format_, xfer, rows, lineFields));
}

// ---------------------------------------------------------------------------------------------------
// Purchasing power

namespace {

template <class IO, class R>
void purchasePowerFields(IO& io, R& r)
{
    io.num("PVValue", r.InitialAmount);
    io.num("FirstYearValue", r.FirstYear);
    io.num("LastYearValue", r.LastYear);
    io.num("EqualValueValue", r.EqualValue);
    io.num("ActualValueValue", r.ActualValue);
}

}  // namespace

void TTlyraFileReadWrite::SavePurchasePower(const std::string& fileName, const TcalcPurPwrTransferClass& xfer,
                                            const TPurchasePowerList& rates)
{
    // There is no header argument here: BeginSave takes the same frame constant that
    // LoadPurchasePower gives to LoadChecked.
    auto root = BeginSave("PurchasePwr", docframe::kPurchasePower);
    docfields::Writer w(root);
    purchasePowerFields(w, xfer);
    if (!rates.empty()) {
        auto list = root.append_child("PurchasePowersRecs");
        for (const auto& rate : rates) {
            docfields::Writer item(list.append_child("PurchasePowersRec"));
            item.num("Year", rate.Year);
            item.num("Rate", rate.Rate);
        }
    }
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadPurchasePower(const std::string& fileName, TcalcPurPwrTransferClass& xfer,
                                            TPurchasePowerList& rates)
{
    return LoadChecked(fileName, "PurchasePwr", docframe::kPurchasePower, [&](pugi::xml_node root) {
        TcalcPurPwrTransferClass read = xfer;
        docfields::Reader r(root, format_);
        purchasePowerFields(r, read);
        // Copied rather than started empty, because the caller's list fixes how many rows can be
        // taken. Entries past the document's last row keep their values: with 100 entries and 98
        // rows, indexes 98 and 99 are unchanged.
        TPurchasePowerList readRates = rates;
        std::size_t i = 0;
        for (auto item : root.child("PurchasePowersRecs").children()) {
            if (item.type() != pugi::node_element)
                continue;
            // The list is never extended: a document with more rows than the calculator has years is refused.
            if (i >= readRates.size())
                throw ReadFailure{};
            docfields::Reader ir(item, format_);
            ir.num("Year", readRates[i].Year);
            ir.num("Rate", readRates[i].Rate);
            // Counts element nodes only, so a skipped node leaves no gap in the list.
            ++i;
        }
        xfer = read;
        rates = std::move(readRates);
    });
}
