/*
 * Saves and loads three kinds of calculator document: an annuity, a future value and the present
 * value of a series, each made of input fields followed by transaction rows. A constant
 * SeriesMember describes each kind, and the public methods only choose one and pass it to
 * saveSeries or loadSeries. One field template per kind serves both directions, and one column
 * table drives both the writing and the reading of its rows. Loading collects everything in locals
 * and changes the caller's record, the account and the row list only at the end.
 */
#include <array>
#include <string>

#include "documents/document_schedules.h"
#include "documents/tlyra_xml_classes.h"

using docframe::RowColumn;
using docframe::RowElement;

namespace {

// Width given with oedStartingDayValue, the one field in the three lists that goes through neither
// num nor date.
constexpr std::size_t kStartingDayWidth = 15;

// Every input of a series document is required.
template <class IO, class R>
void annuityFields(IO& io, R& r)
{
    // IO is a ScheduleWriter with a const R when saving and a ScheduleReader with a plain R when
    // loading, so one line here covers both directions. A renamed tag changes what is written and
    // what is looked up together, and documents saved under the old tag no longer match.
    io.num("oedPVValue", r.oedPVValue);
    io.num("oedWithdrawalValue", r.oedWithdrawalValue);
    io.date("oedStartingDateValue", r.oedStartingDateValue);
    io.num("oedRateValue", r.oedRateValue);
    io.num("cbxPYRXfer", r.cbxPYRXfer);
    io.num("cbxCmpPYRXfer", r.cbxCmpPYRXfer);
    io.num("cbxDaysInYearXfer", r.cbxDaysInYearXfer);
    io.num("cbxPmtMthdXfer", r.cbxPmtMthdXfer);
    io.num("oedInflationRateValue", r.oedInflationRateValue);
    io.num("oedTaxRateValue", r.oedTaxRateValue);
    io.num("oedTotalPIValue", r.oedTotalPIValue);
    io.num("oedTotIntValue", r.oedTotIntValue);
    io.num("oedTotalAfterTaxWithdrawalValue", r.oedTotalAfterTaxWithdrawalValue);
    io.num("oedTotPmtsValue", r.oedTotPmtsValue);
    io.num("oedTermValue", r.oedTermValue);
    io.date("oedEndingDateValue", r.oedEndingDateValue);
}

template <class IO, class R>
void futureValueFields(IO& io, R& r)
{
    io.num("oedPVValue", r.oedPVValue);
    io.num("oedNumPmtsValue", r.oedNumPmtsValue);
    io.num("oedRateValue", r.oedRateValue);
    io.num("oedDepositValue", r.oedDepositValue);
    io.date("oedStartingDateValue", r.oedStartingDateValue);
    io.required("oedStartingDayValue", r.oedStartingDayValue, kStartingDayWidth);
    io.num("cbxPYRXfer", r.cbxPYRXfer);
    io.num("cbxCmpPYRXfer", r.cbxCmpPYRXfer);
    io.num("cbxDaysInYearXfer", r.cbxDaysInYearXfer);
    io.num("cbxPmtMthdXfer", r.cbxPmtMthdXfer);
    io.num("oedMarginalTaxRateValue", r.oedMarginalTaxRateValue);
    io.num("oedInflationRateValue", r.oedInflationRateValue);
    io.num("oedFVValue", r.oedFVValue);
    io.num("oedPrincipalValue", r.oedPrincipalValue);
    io.num("oedGainValue", r.oedGainValue);
    io.num("oedTaxesPaidValue", r.oedTaxesPaidValue);
    io.num("oedInflationLossValue", r.oedInflationLossValue);
    io.num("oedRealFVValue", r.oedRealFVValue);
    io.date("oedEndingDateValue", r.oedEndingDateValue);
    io.num("oedTermValue", r.oedTermValue);
}

template <class IO, class R>
void pvSeriesFields(IO& io, R& r)
{
    // Tags are not interchangeable between the kinds: the start date is oedStartDateValue here but
    // oedStartingDateValue in the other two, and this list has no cbxPmtMthdXfer.
    io.num("oedCashFlowAmountValue", r.oedCashFlowAmountValue);
    io.date("oedStartDateValue", r.oedStartDateValue);
    io.num("oedNumPmtsValue", r.oedNumPmtsValue);
    io.num("oedRateValue", r.oedRateValue);
    io.num("cbxPYRXfer", r.cbxPYRXfer);
    io.num("cbxCmpPYRXfer", r.cbxCmpPYRXfer);
    io.num("cbxDaysInYearXfer", r.cbxDaysInYearXfer);
    io.num("oedPVValue", r.oedPVValue);
    io.num("oedTotCFValue", r.oedTotCFValue);
    io.num("oedTotalYearsValue", r.oedTotalYearsValue);
}

// The columns each member stores, in the order written. The annuity and the future value share their
// first ten.
constexpr RowElement kTaxableRowHead[] = {
    {"dTransDate", RowColumn::Date, false},
    {"Event", RowColumn::Event, false},
    {"fltAdvance", RowColumn::Advance, false},
    {"fltBalance", RowColumn::Balance, false},
    {"fltInterestAccrued", RowColumn::InterestAccrued, false},
    {"fltPmt", RowColumn::Pmt, false},
    {"fltRunningInterestAccrued", RowColumn::RunningInterestAccrued, false},
    {"iTransNo", RowColumn::TransNo, false},
    {"sRate", RowColumn::Rate, false},
    {"strPmtNoYr", RowColumn::PmtNoYr, false},
};

// Appends tail to head at compile time, both sizes being deduced: the ten shared columns and four
// of the annuity's own give fourteen. The result is a std::array because a function cannot return
// a raw array.
template <std::size_t N, std::size_t M>
constexpr std::array<RowElement, N + M> joined(const RowElement (&head)[N], const RowElement (&tail)[M])
{
    std::array<RowElement, N + M> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = head[i];
    for (std::size_t i = 0; i < M; ++i)
        out[N + i] = tail[i];
    return out;
}

// fltRunningAdvance cannot move into the shared head although both tails hold it: its flag is true
// here and false in the other tables, and it stands at a different place in the order.
constexpr RowElement kAnnuityRowTail[] = {
    {"fltRunningPmt", RowColumn::RunningPmt, true},
    {"fltRunningAdvance", RowColumn::RunningAdvance, true},
    {"fltNetCashFlow", RowColumn::NetCashFlow, false},
    {"fltNetAfterTaxCashFlow", RowColumn::NetAfterTaxCashFlow, false},
};
constexpr auto kAnnuityRow = joined(kTaxableRowHead, kAnnuityRowTail);

constexpr RowElement kFutureValueRowTail[] = {
    {"fltTaxesPaid", RowColumn::TaxesPaid, false},
    {"fltInflationLoss", RowColumn::InflationLoss, false},
    {"fltNetAfterInflationLoss", RowColumn::NetAfterInflationLoss, false},
    {"fltRunningAdvance", RowColumn::RunningAdvance, false},
};
constexpr auto kFutureValueRow = joined(kTaxableRowHead, kFutureValueRowTail);

// Spelled out rather than joined, because fltNetChange stands between fltInterestAccrued and
// fltPmt and so splits the run of ten columns the other two share.
constexpr RowElement kPVSeriesRow[] = {
    {"dTransDate", RowColumn::Date, false},
    {"Event", RowColumn::Event, false},
    {"fltAdvance", RowColumn::Advance, false},
    {"fltBalance", RowColumn::Balance, false},
    {"fltInterestAccrued", RowColumn::InterestAccrued, false},
    {"fltNetChange", RowColumn::NetChange, false},
    {"fltPmt", RowColumn::Pmt, false},
    {"fltRunningInterestAccrued", RowColumn::RunningInterestAccrued, false},
    {"iTransNo", RowColumn::TransNo, false},
    {"sRate", RowColumn::Rate, false},
    {"strPmtNoYr", RowColumn::PmtNoYr, false},
    {"fltRunningAdvance", RowColumn::RunningAdvance, false},
};

// One member of the family: its root, its kind, its inputs and its row columns.
template <class Rec, class Row>
struct SeriesMember {
    using RowClass = Row;
    // Saving opens the document with this tag and loading passes the same one to LoadChecked, so
    // the two cannot drift apart.
    const char* rootTag;
    // Used by loading alone; saveSeries does not read it.
    docframe::KindInfo kind;
    // Both pointers must be instances of the same field template, or a saved document would not
    // read back.
    void (*writeInputs)(docframe::ScheduleWriter&, const Rec&);
    void (*readInputs)(docframe::ScheduleReader&, Rec&);
    // A span does not own its columns, so the table behind it has to outlive the member; the
    // namespace-scope constants above do.
    std::span<const RowElement> row;
};

// The const in the writer's template argument turns R& into a const reference, which is what makes
// the function's type match writeInputs.
const SeriesMember<TcalcAnnuityTransferRec, TTaxTransactionClass> kAnnuity{
    "Annuity", docframe::kAnnuity, annuityFields<docframe::ScheduleWriter, const TcalcAnnuityTransferRec>,
    annuityFields<docframe::ScheduleReader, TcalcAnnuityTransferRec>, kAnnuityRow};
const SeriesMember<TcalcFVTransferRec, TTaxTransactionClass> kFutureValue{
    "FutureValue", docframe::kFVSeries, futureValueFields<docframe::ScheduleWriter, const TcalcFVTransferRec>,
    futureValueFields<docframe::ScheduleReader, TcalcFVTransferRec>, kFutureValueRow};
const SeriesMember<TcalcPVSeriesTransferRec, TTransactionClass> kPVSeries{
    "PVofASeries", docframe::kPVSeries, pvSeriesFields<docframe::ScheduleWriter, const TcalcPVSeriesTransferRec>,
    pvSeriesFields<docframe::ScheduleReader, TcalcPVSeriesTransferRec>, kPVSeriesRow};

}  // namespace

// Writes the inputs, then the rows, then the prepared-for part under the root from BeginSave, and
// ends with FinishSave, which is the step that gets the file name. The list arrives as its base
// type, so Member::RowClass has to name the class its rows really have.
template <class Member, class Rec>
void TTlyraFileReadWrite::saveSeries(const Member& m, const std::string& fileName, const TCalculatorXMLHeader& header,
                                     const TTransactionsList& rows, const Rec& rec)
{
    using Row = typename Member::RowClass;
    auto root = BeginSave(m.rootTag, ShortString(header.Name, kHeaderNameWidth), header.MajorVersion,
                          header.MinorVersion);
    docframe::ScheduleWriter w(root);
    m.writeInputs(w, rec);
    docframe::writeScheduleRows<Row>(root, rows, m.row);
    WritePreparedFor(root, *account_);
    FinishSave(fileName);
}

template <class Member, class Rec>
bool TTlyraFileReadWrite::loadSeries(const Member& m, const std::string& fileName, TTransactionsList& rows, Rec& rec)
{
    using Row = typename Member::RowClass;
    return LoadChecked(fileName, m.rootTag, m.kind, [&](pugi::xml_node root) {
        // Starting from a copy of the caller's record keeps the present value of whatever the
        // field list does not name.
        Rec read = rec;
        docframe::ScheduleReader r(root, format_);
        m.readInputs(r, read);
        auto account = ReadPreparedFor(root, *account_);
        // The empty callback means that these documents need no extra work per row.
        auto readRows = docframe::readScheduleRows<Row>(root, format_, m.row, [](TTransactionClass&) {});
        // The hand-over begins only after the inputs, the account and the rows have all been read.
        // An exception from any of those reads therefore leaves rec, account_ and rows as they
        // were; moving an assignment further up would allow a half-loaded document.
        rec = std::move(read);
        *account_ = std::move(account);
        docframe::replaceScheduleRows(rows, std::move(readRows));
    });
}

void TTlyraFileReadWrite::SaveAnnuity(const std::string& fileName, const TAnnuityStreamHeader& header,
                                      const TTaxTransactionsList& rows, const TcalcAnnuityTransferRec& rec)
{
    saveSeries(kAnnuity, fileName, header, rows, rec);
}

bool TTlyraFileReadWrite::LoadAnnuity(const std::string& fileName, TTaxTransactionsList& rows,
                                      TcalcAnnuityTransferRec& rec)
{
    // The list is passed on as its TTransactionsList base, and kAnnuity's row class makes the
    // reader work with TTaxTransactionClass rows, as this list expects.
    return loadSeries(kAnnuity, fileName, rows, rec);
}

void TTlyraFileReadWrite::SaveFutureValue(const std::string& fileName, const TFVStreamHeader& header,
                                          const TTaxTransactionsList& rows, const TcalcFVTransferRec& rec)
{
    saveSeries(kFutureValue, fileName, header, rows, rec);
}

bool TTlyraFileReadWrite::LoadFutureValue(const std::string& fileName, TTaxTransactionsList& rows,
                                          TcalcFVTransferRec& rec)
{
    return loadSeries(kFutureValue, fileName, rows, rec);
}

void TTlyraFileReadWrite::SavePVSeries(const std::string& fileName, const TPVStreamHeader& header,
                                       const TTransactionsList& rows, const TcalcPVSeriesTransferRec& rec)
{
    saveSeries(kPVSeries, fileName, header, rows, rec);
}

bool TTlyraFileReadWrite::LoadPVSeries(const std::string& fileName, TTransactionsList& rows,
                                       TcalcPVSeriesTransferRec& rec)
{
    // Unlike the other two kinds, this one works with plain TTransactionClass rows in a plain
    // list.
    return loadSeries(kPVSeries, fileName, rows, rec);
}
