/*
 * Loads three kinds of binary schedule file into a calculator's record and row list. Each public
 * loader gives its sizes and two lambdas of fixed offsets to loadSeriesRecordFile, which has
 * readSeriesFile check the header and then fills a copy of the record, a row count and a buffer of
 * rows. Copy and buffer must next pass the finite-number checks. Only then is the record assigned
 * and the list emptied and refilled. A refusal comes back as false, whether a test found it or the
 * reading threw a standard exception.
 */
#include "documents/series_record_files.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

#include "documents/document_schedules.h"
#include "platform/finite.h"
#include "platform/legacy_records.h"

namespace {

namespace legacy = platform::legacy;

// The largest file the format can describe: 32,768 rows of 96 bytes after the header.
constexpr std::size_t kMaxSeriesFileBytes = 4u << 20;
constexpr std::size_t kLabelWidth = 7;

template <class Row>
using RowBuffer = std::vector<std::unique_ptr<Row>>;

// Reads the file, checks its signature and version, and hands the bytes to `read`, which fills copies;
// any field outside the bytes ends the load with false.
template <class Read>
bool readSeriesFile(const std::string& fileName, const docframe::KindInfo& kind, Read&& read)
{
    try {
        const auto bytes = legacy::Bytes::readFile(fileName, kMaxSeriesFileBytes);
        // Tested before `read` runs, because the kinds put different fields at the same offsets:
        // byte 32 starts the period count in one kind and the withdrawal amount in another.
        if (!legacy::headerIs(legacy::header(bytes), kind.calculator, static_cast<std::uint8_t>(kind.major),
                              static_cast<std::uint8_t>(kind.minor)))
            return false;
        return read(bytes);
    } catch (const std::exception&) {
        return false;
    }
}

// `count` rows of `size` bytes from `first`, refused when the file does not hold them all.
template <class Row, class Fill>
bool readRows(const legacy::Bytes& b, std::size_t first, std::int64_t count, std::size_t size, RowBuffer<Row>& out,
              Fill fill)
{
    // A period count of -1 arrives here as 0 and one of -5 as -4; both mean a file without rows,
    // which is accepted.
    if (count <= 0) return true;
    // The first test keeps the subtraction from wrapping below zero, and dividing rather than
    // multiplying keeps a huge count from overflowing. With 144 bytes before the rows and 96 per
    // row, a file of 432 bytes holds (432 - 144) / 96 = 3 rows, so a count of 4 is refused. Bytes
    // left over after the last row are ignored.
    if (b.size() < first || static_cast<std::uint64_t>(count) > (b.size() - first) / size) return false;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = first + size * static_cast<std::size_t>(i);
        auto row = std::make_unique<Row>();
        row->PmtNoYr = b.shortString(at, kLabelWidth);
        row->Date = b.stDate(at + 8);
        row->PeriodEndDate = row->Date;
        fill(b, at, *row);
        out.push_back(std::move(row));
    }
    return true;
}

// A record's numbers must be numbers: a NaN or an infinity read from its bytes could be neither computed
// with nor saved in a document that opens again.
template <class Row>
bool rowsFinite(const RowBuffer<Row>& rows)
{
    for (const auto& r : rows) {
        if (!platform::allFinite(r->Advance, r->Payment, r->InterestAccrued, r->AnnualRate, r->TotalAdvances,
                                 r->TotalPayments, r->TotalInterest, r->Balance, r->NetChange))
            return false;
        // Tax rows carry four more amounts; `if constexpr` leaves this test out for plain
        // TTransactionClass rows, so one template serves both lists.
        if constexpr (std::is_base_of_v<TTaxTransactionClass, Row>)
            if (!platform::allFinite(r->Tax, r->InflationLoss, r->AfterTaxCashFlow, r->InflatedBalance))
                return false;
    }
    return true;
}

// Lists the floating-point fields that the FV lambda reads. A field added there belongs here too,
// or its NaN would reach the caller's record.
bool recordFinite(const TcalcFVTransferRec& r)
{
    return platform::allFinite(r.oedPVValue, r.oedDepositValue, r.oedRateValue, r.oedFVValue, r.oedPrincipalValue,
                               r.oedGainValue, r.oedTermValue, r.oedMarginalTaxRateValue, r.oedInflationRateValue);
}

bool recordFinite(const TcalcAnnuityTransferRec& r)
{
    return platform::allFinite(r.oedPVValue, r.oedWithdrawalValue, r.oedRateValue, r.oedInflationRateValue,
                               r.oedTotalPIValue, r.oedTotIntValue, r.oedTotPmtsValue, r.oedTermValue);
}

bool recordFinite(const TcalcPVSeriesTransferRec& r)
{
    return platform::allFinite(r.oedCashFlowAmountValue, r.oedRateValue, r.oedPVValue, r.oedTotalYearsValue);
}

// The frame the three series files share: the fixed record of `recordBytes`, then its rows of `rowBytes`.
// `fillRecord` reads the record into a copy and returns how many rows follow; `fillRow` reads one row.
// Both the record and the list change only when every row was read.
template <class Rec, class Row, class List, class FillRecord, class FillRow>
bool loadSeriesRecordFile(const std::string& fileName, const docframe::KindInfo& kind, std::size_t recordBytes,
                          std::size_t rowBytes, Rec& rec, List& rows, FillRecord fillRecord, FillRow fillRow)
{
    return readSeriesFile(fileName, kind, [&](const legacy::Bytes& b) {
        // The fields end before the record does: the last one FV reads starts at byte 116 of 144.
        // A file of 130 bytes that announces no rows would pass every field read, and readRows
        // accepts a count of zero without looking at the size, so the full length is tested here.
        if (b.size() < recordBytes) return false;
        // Starting from the caller's record keeps whatever the file has no field for, such as the
        // texts beside the frequency indexes.
        Rec r = rec;
        const std::int64_t count = fillRecord(b, r);
        RowBuffer<Row> read;
        if (!readRows(b, recordBytes, count, rowBytes, read, fillRow) || !rowsFinite(read) || !recordFinite(r))
            return false;
        rec = std::move(r);
        rows.Clear();
        for (auto& row : read)
            rows.Add(std::move(row));
        return true;
    });
}

}  // namespace

bool LoadFVRecordFile(const std::string& fileName, TcalcFVTransferRec& rec, TTaxTransactionsList& rows)
{
    return loadSeriesRecordFile<TcalcFVTransferRec, TTaxTransactionClass>(
        fileName, docframe::kFVSeries, 144, 96, rec, rows,
        [](const legacy::Bytes& b, TcalcFVTransferRec& r) {
            // The numbers are byte offsets in the file. They skip what is not taken, for instance
            // bytes 68 to 87 between the rate and the future value.
            r.oedPVValue = b.f64(24);
            r.oedNumPmtsValue = b.i16(32);
            r.oedMarginalTaxRateValue = b.f32(36);
            r.oedInflationRateValue = b.f32(40);
            r.oedStartingDateValue = b.stDate(44);
            r.cbxPmtMthdXfer = b.i16(48);
            r.cbxPYRXfer = b.i16(50);
            r.cbxCmpPYRXfer = b.i16(52);
            r.oedDepositValue = b.f64(56);
            r.oedRateValue = b.f32(64);
            r.oedFVValue = b.f64(88);
            r.oedPrincipalValue = b.f64(96);
            r.oedGainValue = b.f64(104);
            r.oedTermValue = b.f32(112);
            r.oedEndingDateValue = b.stDate(116);
            // Widened before the addition, so 32,767 periods give 32,768 rows; zero periods still
            // give one row.
            return std::int64_t{r.oedNumPmtsValue} + 1;
        },
        [](const legacy::Bytes& f, std::size_t at, TTaxTransactionClass& row) {
            row.Advance = f.f64(at + 16);
            row.InterestAccrued = f.f64(at + 24);
            row.AnnualRate = f.f64(at + 32);
            row.TotalAdvances = f.f64(at + 40);
            row.TotalInterest = f.f64(at + 48);
            row.Balance = f.f64(at + 56);
            row.Tax = f.f64(at + 64);
            row.InflationLoss = f.f64(at + 72);
            row.InflatedBalance = f.f64(at + 80);
            row.PmtFreq = f.u8(at + 88);
            row.CmpFreq = f.u8(at + 89);
            row.RowIndex = f.i16(at + 92);
            // The kind is not read from the file: these rows put their amount in Advance, whereas
            // annuity rows use Payment and ckPayment.
            row.Kind = ckLoan;
        });
}

bool LoadAnnuityRecordFile(const std::string& fileName, TcalcAnnuityTransferRec& rec, TTaxTransactionsList& rows)
{
    return loadSeriesRecordFile<TcalcAnnuityTransferRec, TTaxTransactionClass>(
        fileName, docframe::kAnnuity, 128, 80, rec, rows,
        [](const legacy::Bytes& b, TcalcAnnuityTransferRec& r) {
            r.oedPVValue = b.f64(24);
            r.oedWithdrawalValue = b.f64(32);
            r.oedStartingDateValue = b.stDate(40);
            r.cbxPmtMthdXfer = b.i16(44);
            r.cbxPYRXfer = b.i16(46);
            r.cbxCmpPYRXfer = b.i16(48);
            r.oedInflationRateValue = b.f32(52);
            r.oedRateValue = b.f32(56);
            r.oedTotalPIValue = b.f64(80);
            r.oedTotIntValue = b.f64(88);
            r.oedTotPmtsValue = b.f64(96);
            r.oedTermValue = b.f32(104);
            r.oedEndingDateValue = b.stDate(108);
            // The row count has its own field in the last four bytes of the record;
            // oedTotPmtsValue is a double and is not used for it.
            return std::int64_t{b.i32(124)};
        },
        [](const legacy::Bytes& f, std::size_t at, TTaxTransactionClass& row) {
            row.Payment = f.f64(at + 16);
            row.InterestAccrued = f.f64(at + 24);
            row.AnnualRate = f.f64(at + 32);
            row.TotalPayments = f.f64(at + 40);
            row.NetCashFlow = row.TotalPayments;
            row.TotalInterest = f.f64(at + 48);
            row.Balance = f.f64(at + 56);
            row.AfterTaxCashFlow = f.f64(at + 64);
            row.PmtFreq = f.u8(at + 72);
            row.CmpFreq = f.u8(at + 73);
            row.RowIndex = f.i16(at + 76);
            row.Kind = ckPayment;
        });
}

bool LoadPVSeriesRecordFile(const std::string& fileName, TcalcPVSeriesTransferRec& rec, TTransactionsList& rows)
{
    return loadSeriesRecordFile<TcalcPVSeriesTransferRec, TTransactionClass>(
        fileName, docframe::kPVSeries, 64, 56, rec, rows,
        [](const legacy::Bytes& b, TcalcPVSeriesTransferRec& r) {
            r.oedCashFlowAmountValue = b.f64(24);
            r.oedNumPmtsValue = b.i16(32);
            r.oedStartDateValue = b.stDate(36);
            r.cbxPYRXfer = b.i16(40);
            r.cbxCmpPYRXfer = b.i16(42);
            r.oedRateValue = b.f32(44);
            r.oedPVValue = b.f64(48);
            r.oedTotalYearsValue = static_cast<float>(b.f64(56));
            // The record is a copy of the caller's, so without this the total of an earlier
            // calculation would stay beside the new inputs.
            r.oedTotCFValue = 0;
            return std::int64_t{r.oedNumPmtsValue} + 1;
        },
        [](const legacy::Bytes& f, std::size_t at, TTransactionClass& row) {
            row.Advance = f.f64(at + 16);
            row.TotalAdvances = f.f64(at + 24);
            row.NetChange = f.f64(at + 32);
            row.Balance = f.f64(at + 40);
            row.PmtFreq = f.u8(at + 48);
            row.CmpFreq = f.u8(at + 49);
            row.RowIndex = f.i16(at + 52);
            row.Kind = ckLoan;
        });
}
