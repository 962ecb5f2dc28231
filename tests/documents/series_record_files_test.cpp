// The series calculators' older files, each built byte by byte at its record's offsets. Day numbers
// count from 1 January 1600 (Python: date(1600, 1, 1) + timedelta(days=n)).
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/date_math.h"
#include "document_samples.h"
#include "documents/series_record_files.h"
#include "platform/legacy_records.h"

using namespace doctest;
using platform::legacy::FixtureBytes;

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

class SeriesRecordFiles : public ::testing::Test {
protected:
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file(const std::string& name, const FixtureBytes& f) const
    {
        writeBytes(dir / name, std::string(f.data().begin(), f.data().end()));
        return (dir / name).string();
    }
};

// A future value file of `periods` with `rows` rows of 96 bytes; row i is dated `days[i]`.
FixtureBytes FVFile(int periods, int rows, const char* signature = "FV", int startDay = 146097)
{
    FixtureBytes f(144 + 96 * static_cast<std::size_t>(rows));
    f.header(signature, 1, 0);
    f.f64(24, 1000).i16(32, static_cast<std::int16_t>(periods)).f32(36, 25).f32(40, 3).i32(44, startDay);
    f.i16(48, 1).i16(50, 5).i16(52, 6).f64(56, 100).f32(64, 6).f64(88, 2295.23).f64(96, 2200).f64(104, 95.23);
    f.f32(112, 1).i32(116, 146097 + 366);
    for (int i = 0; i < rows; ++i) {
        const std::size_t at = 144 + 96 * static_cast<std::size_t>(i);
        f.shortString(at, 7, i == 0 ? "Init/01" : std::to_string(i) + "/01").i32(at + 8, 146097 + 31 * i);
        f.f64(at + 16, 100).f64(at + 24, 5).f64(at + 32, 6).f64(at + 40, 1100).f64(at + 48, 5).f64(at + 56, 1105);
        f.f64(at + 64, -1).f64(at + 72, -2).f64(at + 80, 1103).u8(at + 88, 6).u8(at + 89, 6).i16(at + 92, static_cast<std::int16_t>(i));
    }
    return f;
}

TEST_F(SeriesRecordFiles, FutureValueHeaderAndRows)
{
    TcalcFVTransferRec rec;
    rec.oedStartingDayValue = "kept";
    TTaxTransactionsList rows;
    ASSERT_TRUE(LoadFVRecordFile(file("a.fv", FVFile(2, 3)), rec, rows));
    EXPECT_EQ(rec.oedPVValue, 1000);
    EXPECT_EQ(rec.oedNumPmtsValue, 2);
    EXPECT_EQ(rec.oedStartingDateValue, D(2000, 1, 1));
    EXPECT_EQ(rec.oedEndingDateValue, D(2001, 1, 1));
    EXPECT_EQ(rec.cbxPmtMthdXfer, 1);
    EXPECT_EQ(rec.oedStartingDayValue, "kept");
    ASSERT_EQ(rows.Count(), 3);
    const TTaxTransactionClass& r = *rows.Tax(1);
    EXPECT_EQ(r.PmtNoYr, "1/01");
    EXPECT_EQ(r.Date, D(2000, 2, 1));
    EXPECT_EQ(r.Kind, ckLoan);
    EXPECT_EQ(r.Tax, -1);
    EXPECT_EQ(r.InflatedBalance, 1103);
    EXPECT_EQ(r.RowIndex, 1);
}

// Day numbers: -1 is no date (the date value 0), 0 is 1600-01-01, 59 is 1600-02-29, 146097 is 2000-01-01.
TEST_F(SeriesRecordFiles, DayNumbers)
{
    const struct {
        int day;
        TDateTime date;
    } cases[] = {{-1, 0}, {0, D(1600, 1, 1)}, {59, D(1600, 2, 29)}, {146097, D(2000, 1, 1)}, {109571, D(1899, 12, 30)}};
    for (const auto& c : cases) {
        TcalcFVTransferRec rec;
        TTaxTransactionsList rows;
        ASSERT_TRUE(LoadFVRecordFile(file("d.fv", FVFile(0, 1, "FV", c.day)), rec, rows)) << c.day;
        EXPECT_EQ(rec.oedStartingDateValue, c.date) << c.day;
    }
}

// Periods 0 give one row; -1 none (the header is still taken); another signature, letter case or version
// is refused; a file short of its rows is refused with nothing changed.
TEST_F(SeriesRecordFiles, FutureValueCountsAndRefusals)
{
    TcalcFVTransferRec rec;
    TTaxTransactionsList rows;
    ASSERT_TRUE(LoadFVRecordFile(file("z.fv", FVFile(0, 1)), rec, rows));
    EXPECT_EQ(rows.Count(), 1);
    ASSERT_TRUE(LoadFVRecordFile(file("n.fv", FVFile(-1, 0)), rec, rows));
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(rec.oedPVValue, 1000);

    ASSERT_TRUE(LoadFVRecordFile(file("k.fv", FVFile(2, 3)), rec, rows));
    const TcalcFVTransferRec kept = rec;
    EXPECT_FALSE(LoadFVRecordFile(file("c.fv", FVFile(2, 3, "fv")), rec, rows));
    FixtureBytes version = FVFile(2, 3);
    version.u8(18, 1);
    EXPECT_FALSE(LoadFVRecordFile(file("v.fv", version), rec, rows));
    EXPECT_FALSE(LoadFVRecordFile(file("s.fv", FVFile(12, 2)), rec, rows));
    EXPECT_FALSE(LoadFVRecordFile(file("h.fv", FixtureBytes(100).header("FV", 1, 0)), rec, rows));
    EXPECT_FALSE(LoadFVRecordFile((dir / "missing.fv").string(), rec, rows));
    EXPECT_EQ(rec, kept);
    EXPECT_EQ(rows.Count(), 3);
}

TEST_F(SeriesRecordFiles, OverlongLabelIsCutToItsField)
{
    FixtureBytes f = FVFile(0, 1);
    f.u8(144, 200).raw(145, "ABCDEFG");  // the length byte claims more than the 7 the field holds
    TcalcFVTransferRec rec;
    TTaxTransactionsList rows;
    ASSERT_TRUE(LoadFVRecordFile(file("l.fv", f), rec, rows));
    EXPECT_EQ(rows[0]->PmtNoYr, "ABCDEFG");
}

FixtureBytes AnnuityFile(std::int32_t announced, int rows)
{
    FixtureBytes f(128 + 80 * static_cast<std::size_t>(rows));
    f.header("Annuity", 1, 0);
    f.f64(24, 100000).f64(32, -1000).i32(40, 146097).i16(44, 0).i16(46, 5).i16(48, 6).f32(52, 3).f32(56, 6);
    f.f64(80, -138975.73).f64(88, 38975.73).f64(96, 139).f32(104, 11.5833f).i32(108, 146097 + 4230).i32(124, announced);
    for (int i = 0; i < rows; ++i) {
        const std::size_t at = 128 + 80 * static_cast<std::size_t>(i);
        f.shortString(at, 7, "1/01").i32(at + 8, 146097).f64(at + 16, -1000).f64(at + 24, 500).f64(at + 32, 6);
        f.f64(at + 40, -1000.5).f64(at + 48, 500).f64(at + 56, 99500).f64(at + 64, -1000.5).u8(at + 72, 6).u8(at + 73, 6);
        f.i16(at + 76, static_cast<std::int16_t>(i));
    }
    return f;
}

// A record holding a NaN or an infinity, in its header or a row, is refused: no calculator can use it and
// no document could hold it.
TEST_F(SeriesRecordFiles, NumbersThatAreNoNumbersRefuseTheFile)
{
    TcalcFVTransferRec rec;
    TTaxTransactionsList rows;
    ASSERT_TRUE(LoadFVRecordFile(file("ok.fv", FVFile(2, 3)), rec, rows));
    FixtureBytes nanHeader = FVFile(2, 3);
    nanHeader.f64(24, std::nan(""));
    EXPECT_FALSE(LoadFVRecordFile(file("h.fv", nanHeader), rec, rows));
    FixtureBytes infRow = FVFile(2, 3);
    infRow.f64(144 + 96 + 56, HUGE_VAL);  // the second row's balance
    EXPECT_FALSE(LoadFVRecordFile(file("r.fv", infRow), rec, rows));
    FixtureBytes nanRate = FVFile(2, 3);
    nanRate.f32(64, std::nanf(""));
    EXPECT_FALSE(LoadFVRecordFile(file("f.fv", nanRate), rec, rows));
    EXPECT_EQ(rows.Count(), 3);  // the good file's rows stay
}

// A count of 2^31 - 1 with no rows behind it is refused before anything is made for it.
TEST_F(SeriesRecordFiles, AnnuityRowCountIsCheckedAgainstTheFile)
{
    TcalcAnnuityTransferRec rec;
    TTaxTransactionsList rows;
    ASSERT_TRUE(LoadAnnuityRecordFile(file("a.aty", AnnuityFile(2, 2)), rec, rows));
    EXPECT_EQ(rec.oedTotPmtsValue, 139);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Tax(0)->TotalPayments, -1000.5);
    EXPECT_EQ(rows.Tax(0)->NetCashFlow, -1000.5);  // offset 40 fills both
    EXPECT_EQ(rows.Tax(0)->Kind, ckPayment);
    ASSERT_TRUE(LoadAnnuityRecordFile(file("z.aty", AnnuityFile(0, 0)), rec, rows));
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(rec.oedPVValue, 100000);
    EXPECT_FALSE(LoadAnnuityRecordFile(file("h.aty", AnnuityFile(INT32_MAX, 0)), rec, rows));
    EXPECT_FALSE(LoadAnnuityRecordFile(file("s.aty", AnnuityFile(3, 2)), rec, rows));
    EXPECT_FALSE(LoadAnnuityRecordFile(file("f.fv", FVFile(0, 1)), rec, rows));
}

// The total years stored as the Double 7.5 reads as 7.5; the total of the cash flows is 0 after a load.
TEST_F(SeriesRecordFiles, PresentValueOfASeries)
{
    FixtureBytes f(64 + 56 * 2);
    f.header("PVS", 1, 0);
    f.f64(24, 1000).i16(32, 1).i32(36, 146097).i16(40, 5).i16(42, 6).f32(44, 12).f64(48, 990.10).f64(56, 7.5);
    f.shortString(64, 7, "Init/01").i32(72, 146097).f64(80, 0).f64(88, 0).f64(96, 0).f64(104, -990.10);
    f.shortString(120, 7, "1/01").i32(128, 146097 + 31).f64(136, 1000).f64(144, 1000).f64(152, 990.10).f64(160, 0);
    f.u8(168, 6).u8(169, 6).i16(172, 1);
    TcalcPVSeriesTransferRec rec;
    rec.oedTotCFValue = 12000;
    TTransactionsList rows;
    ASSERT_TRUE(LoadPVSeriesRecordFile(file("p.pvs", f), rec, rows));
    EXPECT_FLOAT_EQ(rec.oedTotalYearsValue, 7.5f);
    EXPECT_EQ(rec.oedTotCFValue, 0);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[1]->NetChange, 990.10);
    EXPECT_EQ(rows[1]->Date, D(2000, 2, 1));
    EXPECT_EQ(rows[1]->RowIndex, 1);
}

}  // namespace
