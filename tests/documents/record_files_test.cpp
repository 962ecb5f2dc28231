// The older record-based files, each built byte by byte at its record's offsets.
#include <functional>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

#include "document_samples.h"
#include "documents/record_files.h"
#include "platform/legacy_records.h"

using namespace doctest;
using platform::legacy::FixtureBytes;

namespace {

// Day numbers of the older files count from 1 January 1600: day 146097 is 1 January 2000, the
// spreadsheet serial 36526.
constexpr std::int32_t kStDay2000 = 146097;
constexpr double kSerial2000 = 36526;

// The readers take a path, not bytes, so file() writes a built buffer into the test's own folder
// and returns its path. A second call with the same name overwrites the first file.
class RecordFiles : public ::testing::Test {
protected:
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file(const std::string& name, const FixtureBytes& f) const
    {
        writeBytes(dir / name, std::string(f.data().begin(), f.data().end()));
        return (dir / name).string();
    }
};

// ---- IRR and NPV ----

FixtureBytes irrV11(int periods)
{
    // The fixed part of version 1.1 is 88 bytes long. The rows follow it, and the buffer grows as
    // they are written behind its end.
    FixtureBytes f(88);
    // The investment stands at 24, the number of periods at 32 and the result at 40. The count
    // leaves out entry 0: three periods mean four rows.
    f.header("irr", 1, 1).f64(24, -5000).i16(32, static_cast<std::int16_t>(periods)).f64(40, 12.5);
    f.i32(48, kStDay2000).u8(52, 4).f64(56, 9).f64(64, -5000).f64(72, 6500).f64(80, 1500);
    for (int i = 0; i <= periods; ++i)
        f.i32(88 + 16 * i, kStDay2000 + 30 * i).f64(88 + 16 * i + 8, i == 0 ? -5000 : 100.0 * i);
    return f;
}

// Version 1.0 counts entries, not periods, and has no row for entry 0. A count of 13 is followed
// by 12 rows, starting at byte 56.
FixtureBytes irrV10(int entries, int storedFrequency)
{
    FixtureBytes f(56);
    f.header("irr", 1, 0).f64(24, -800).i16(32, static_cast<std::int16_t>(entries)).f64(40, 7.25);
    f.i32(48, kStDay2000).i16(52, static_cast<std::int16_t>(storedFrequency));
    // The first row gets day number -1, which the reader has to turn into an empty date. Row i
    // carries the amount 10 * (i + 1).
    for (int i = 0; i < entries - 1; ++i)
        f.i32(56 + 16 * i, i == 0 ? -1 : kStDay2000 + i).f64(56 + 16 * i + 8, 10.0 * (i + 1));
    return f;
}

TEST_F(RecordFiles, IrrVersion11HoldsEveryEntryFromItsFirstRow)
{
    // Starts from a filled record and list, so that values left over from them would show.
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows = sampleFlows();
    ASSERT_TRUE(LoadIRRRecordFile(file("a.irr", irrV11(3)), rec, flows));
    EXPECT_EQ(rec.InitialInvestment, -5000);
    EXPECT_EQ(rec.TotalPeriods, 3);
    EXPECT_EQ(rec.IRR, 12.5);
    EXPECT_EQ(rec.StartDate, kSerial2000);
    EXPECT_EQ(rec.DefaultFrequency, 4);
    EXPECT_EQ(rec.Guess, 9);
    EXPECT_EQ(rec.NetCashFlow, 1500);
    // The list is replaced: four rows, entry 0 the first.
    ASSERT_EQ(flows.size(), 4u);
    EXPECT_EQ(flows[0], (TCashFlowClass{kSerial2000, -5000}));
    // Row 3 was written 90 days after the start with 100 * 3.
    EXPECT_EQ(flows[3], (TCashFlowClass{kSerial2000 + 90, 300}));
}

TEST_F(RecordFiles, IrrVersion10StoresEntriesAndAZeroBasedFrequency)
{
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows = sampleFlows();
    ASSERT_TRUE(LoadIRRRecordFile(file("a.irr", irrV10(13, 5)), rec, flows));
    // 13 stored entries are 12 periods, since entry 0 is not a period.
    EXPECT_EQ(rec.TotalPeriods, 12);
    // The file counts frequencies from 0 and the record from 1, so 5 becomes 6.
    EXPECT_EQ(rec.DefaultFrequency, 6);
    EXPECT_EQ(rec.InitialInvestment, -800);
    // Version 1.0 has no guess and no totals: they stay.
    EXPECT_EQ(rec.Guess, sampleIRR().Guess);
    EXPECT_EQ(rec.TotalReturn, sampleIRR().TotalReturn);
    ASSERT_EQ(flows.size(), 13u);
    // Entry 0 is not in the file; the reader puts a default one there, so that the index in the
    // list equals the period.
    EXPECT_EQ(flows[0], TCashFlowClass{});
    EXPECT_EQ(flows[1], (TCashFlowClass{0, 10}));  // day number -1: no date
    EXPECT_EQ(flows[12], (TCashFlowClass{kSerial2000 + 11, 120}));
}

TEST_F(RecordFiles, NetPVVersionsReadTheirOwnOffsets)
{
    FixtureBytes v11(80);
    // In version 1.1 the frequency is one byte, already counted from 1, and the rows start at byte
    // 80. Each row takes 16 bytes: the day at 0 and the amount at 8.
    v11.header("npv", 1, 1).u8(20, 3).i32(24, kStDay2000).i16(28, 1).f32(32, 8.1f).f64(40, -900).f64(48, 42.5);
    v11.f64(56, -900).f64(64, 1000).f64(72, 100);
    v11.i32(80, kStDay2000).f64(88, -900).i32(96, kStDay2000 + 365).f64(104, 1000);
    TNetPVFileRec rec = sampleNPV();
    TCashFlowList flows;
    ASSERT_TRUE(LoadNetPVRecordFile(file("a.npv", v11), rec, flows));
    EXPECT_EQ(rec.DefaultFrequency, 3);
    EXPECT_EQ(rec.TotalPeriods, 1);
    EXPECT_EQ(rec.DiscountRate, 8.1f);
    EXPECT_EQ(rec.NetPV, 42.5);
    EXPECT_EQ(rec.TotalReturn, 1000);
    EXPECT_EQ(flows, (TCashFlowList{{kSerial2000, -900}, {kSerial2000 + 365, 1000}}));

    FixtureBytes v10(56);
    // Version 1.0 has a 16-bit frequency counted from 0, a count that includes entry 0, and rows
    // from byte 56. The stored 5 and 2 therefore become frequency 6 and one period.
    v10.header("npv", 1, 0).i16(20, 5).i32(24, kStDay2000).i16(28, 2).f32(32, 6).f64(40, -50).f64(48, 3);
    v10.i32(56, kStDay2000 + 1).f64(64, 60);
    // The record is reset so that the kept total can be compared with the sample; flows still
    // holds the two rows of the first file and has to be replaced.
    rec = sampleNPV();
    ASSERT_TRUE(LoadNetPVRecordFile(file("b.npv", v10), rec, flows));
    EXPECT_EQ(rec.DefaultFrequency, 6);
    EXPECT_EQ(rec.TotalPeriods, 1);
    EXPECT_EQ(rec.TotalInvested, sampleNPV().TotalInvested);
    EXPECT_EQ(flows, (TCashFlowList{{}, {kSerial2000 + 1, 60}}));
}

// ---- Depreciation ----

FixtureBytes macrs(std::uint8_t minor)
{
    // Both versions share this layout and differ here only in the minor number. The description
    // takes 41 bytes from 19, a length byte and 40 characters; the four flags are the last bytes,
    // 92 to 95.
    FixtureBytes f(96);
    f.header("MACRS", 1, minor).shortString(19, 40, "Delivery van").i16(60, 80).f64(64, 32000);
    f.i32(72, kStDay2000).f32(76, 5).f64(80, 1000).i16(88, 2).i16(90, 1);
    f.u8(92, 1).u8(93, 0).u8(94, 1).u8(95, 1);
    return f;
}

TEST_F(RecordFiles, MacrsVersion10LeavesTheFlagsAndVersion11SetsThem)
{
    TcalcMACRSTransferClass x;
    // The file holds 0 for this flag. It must stay true after the version 1.0 file, although the
    // byte is there, and turn false after version 1.1.
    x.IsListed = true;
    ASSERT_TRUE(LoadMACRSRecordFile(file("a.mac", macrs(0)), x));
    EXPECT_EQ(x.AssetDescription, "Delivery van");
    EXPECT_EQ(x.BusinessUsePct, 80);
    EXPECT_EQ(x.BookValue, 32000);
    EXPECT_EQ(x.DateInService, kSerial2000);
    EXPECT_EQ(x.RecoveryPeriod, 5.0f);
    EXPECT_EQ(x.Deduction, 1000);
    EXPECT_EQ(x.DepreciationMethod, 2);
    EXPECT_EQ(x.IRSConvention, 1);
    EXPECT_FALSE(x.IsQualified);
    EXPECT_TRUE(x.IsListed);
    ASSERT_TRUE(LoadMACRSRecordFile(file("b.mac", macrs(1)), x));
    EXPECT_TRUE(x.IsQualified);
    EXPECT_FALSE(x.IsListed);
    EXPECT_TRUE(x.IsElectricAuto);
}

TEST_F(RecordFiles, DepreciationRecordsFollowTheHeader)
{
    // The length of the header, with the tag and the version bytes; the offsets of the records
    // below count from its end.
    const std::size_t b = 19;
    FixtureBytes sl(b + 3139);
    sl.header("sld", 1, 0).shortString(b + 3072, 40, "Press").f64(b + 3113, 10000).f64(b + 3121, 500);
    sl.f32(b + 3129, 7).i16(b + 3133, 90).i32(b + 3135, kStDay2000);
    TcalcSlDepTransferClass s;
    ASSERT_TRUE(LoadStraightLineRecordFile(file("a.sld", sl), s));
    EXPECT_EQ(s, (TcalcSlDepTransferClass{10000, 500, 7, 90, kSerial2000, "Press"}));

    // Sum of years: an empty tag and 80-bit book and salvage values.
    FixtureBytes syd(b + 3143);
    // An 80-bit value takes ten bytes where the straight-line record has eight, so the two of them
    // push the fields behind by four: the Single moves from 3129 to 3133.
    syd.header("", 1, 0).shortString(b + 3072, 40, "Lathe").f80(b + 3113, 1234.5L).f80(b + 3123, 0.1L);
    // Day number -1 stands for no date and comes back as 0.
    syd.f32(b + 3133, 4).i16(b + 3137, 100).i32(b + 3139, -1);
    TcalcSumofYearsTransferClass y;
    ASSERT_TRUE(LoadSumOfYearsRecordFile(file("a.sum", syd), y));
    EXPECT_EQ(y, (TcalcSumofYearsTransferClass{1234.5L, 0.1L, 4, 100, 0, "Lathe"}));

    FixtureBytes db(b + 3114);
    db.header("dec", 1, 0).f64(b + 1280, 9000).f64(b + 1288, 900).f32(b + 1296, 3).i16(b + 1300, 150);
    // The field has room for 15 characters, so the name comes back cut after the space that
    // follows "char".
    db.i32(b + 1302, kStDay2000).shortString(b + 3098, 15, "A fifteen-char asset name");
    TcalcDecBalTransferClass d;
    ASSERT_TRUE(LoadDeclineBalanceRecordFile(file("a.dec", db), d));
    EXPECT_EQ(d, (TcalcDecBalTransferClass{9000, 900, 3, 150, kSerial2000, "A fifteen-char "}));

    // Each reader takes only its own tag.
    EXPECT_FALSE(LoadStraightLineRecordFile(file("b.sld", db), s));
    EXPECT_FALSE(LoadDeclineBalanceRecordFile(file("b.dec", syd), d));
    EXPECT_FALSE(LoadSumOfYearsRecordFile(file("b.sum", sl), y));
}

// ---- Purchasing power ----

TEST_F(RecordFiles, PurchasePowerVersion10FillsRatesFromTheFirstYearsEntry)
{
    const std::size_t b = 19;
    // The rate table starts at 1318 with 24 bytes for each row; the 80-bit rate stands 8 bytes
    // into its row.
    FixtureBytes f(b + 1318 + 3 * 24);
    f.header("pwr", 1, 0).i32(b + 1290, 2001).i32(b + 1294, 2003);
    for (int i = 0; i < 3; ++i)
        f.f80(b + 1318 + 24 * i + 8, 1.5L + i);
    TcalcPurPwrTransferClass x = samplePurchasePower();
    // The list brings its own years, and the rows are laid from the entry of the first year on:
    // 2001 gets 1.5, 2002 gets 2.5 and 2003 gets 3.5. The entries outside the range become 0 and
    // do not keep their 9.
    TPurchasePowerList rates = {{2000, 9}, {2001, 9}, {2002, 9}, {2003, 9}, {2004, 9}};
    ASSERT_TRUE(LoadPurchasePowerRecordFile(file("a.pwr", f), x, rates));
    EXPECT_EQ(rates, (TPurchasePowerList{{2000, 0}, {2001, 1.5}, {2002, 2.5}, {2003, 3.5}, {2004, 0}}));
    EXPECT_EQ(x.FirstYear, 2001);
    EXPECT_EQ(x.LastYear, 2003);
    // The sample's amount is still there: the version 1.0 load leaves it alone.
    EXPECT_EQ(x.InitialAmount, samplePurchasePower().InitialAmount);

    FixtureBytes g(b + 1312 + 2 * 16);
    // Version 1.1 also holds the three amounts, and its 16-byte rows carry their own year, with
    // the rate 8 bytes in.
    g.header("pwr", 1, 1).f64(b + 1280, 1000).i32(b + 1288, 1990).i32(b + 1292, 1991).f64(b + 1296, 950);
    g.f64(b + 1304, 1050).i32(b + 1312, 1990).f64(b + 1320, 5.4).i32(b + 1328, 1991).f64(b + 1336, 4.2);
    rates = {{0, 0}, {0, 0}};
    ASSERT_TRUE(LoadPurchasePowerRecordFile(file("b.pwr", g), x, rates));
    EXPECT_EQ(x, (TcalcPurPwrTransferClass{1000, 1990, 1991, 950, 1050}));
    EXPECT_EQ(rates, (TPurchasePowerList{{1990, 5.4}, {1991, 4.2}}));
}

// ---- Budget ----

FixtureBytes budgetHeader(const char* tag, std::uint8_t major, std::uint8_t minor)
{
    // 1166 is the 19-byte header and 37 prompts of 31 bytes each: 19 + 37 * 31.
    FixtureBytes f(1166);
    f.header(tag, major, minor);
    for (int k = 0; k < kBudgetLineCount; ++k)
        f.shortString(19 + 31 * k, 30, "Prompt " + std::to_string(k));
    return f;
}

FixtureBytes budgetV10()
{
    FixtureBytes f = budgetHeader("Budget", 1, 0);
    // An expense record is 272 bytes: 24 for the text and its padding, then 31 doubles. Index 30
    // is the last of them.
    for (int r = 0; r < 24; ++r) {  // actual months, then projected
        const std::size_t at = 1166 + 272 * r;
        f.shortString(at, 18, "exp " + std::to_string(r)).f64(at + 24, r).f64(at + 24 + 8 * 30, 1000 + r);
    }
    // The income records follow all 24 expense records. Each takes 88 bytes: two 19-byte texts,
    // padding up to 40, then six doubles.
    for (int r = 0; r < 24; ++r) {
        const std::size_t at = 1166 + 272 * 24 + 88 * r;
        f.shortString(at, 18, "inc " + std::to_string(r)).shortString(at + 19, 18, "sur " + std::to_string(r));
        f.f64(at + 40, 2000 + r).f64(at + 40 + 8 * 5, 3000 + r);
    }
    return f;
}

TEST_F(RecordFiles, BudgetVersion10PutsTheFirstTwelveRecordsIntoTheActualMonths)
{
    TBudgetFileHeader header;
    // One list has months filled with other values and one is empty; the reader must bring both to
    // twelve fresh months.
    TBudgetMonths projected = sampleMonths(7), actual;  // the actual list starts empty
    ASSERT_EQ(budgetV10().size(), 9806u);
    ASSERT_TRUE(LoadBudgetRecordFile(file("a.bdg", budgetV10()), header, projected, actual));
    EXPECT_EQ(header.Tag, "Budget");
    EXPECT_EQ(header.Prompts[0], "Prompt 0");
    EXPECT_EQ(header.Prompts[36], "Prompt 36");
    ASSERT_EQ(actual.size(), 12u);
    EXPECT_EQ(actual[0].Texts, (std::array<std::string, 3>{"exp 0", "inc 0", "sur 0"}));
    EXPECT_EQ(actual[0].Amounts[0], 0);
    // Record 11 is the last actual month, and its last expense was written as 1000 + 11.
    EXPECT_EQ(actual[11].Amounts[30], 1011);  // expense line 31
    // Record 12 is the first projected month.
    EXPECT_EQ(projected[0].Texts[0], "exp 12");
    EXPECT_EQ(projected[0].Amounts[31], 2012);  // income line 32 (salaries)
    // The sixth income amount lands at index 36, behind the 31 expenses; record 23 wrote 3000 +
    // 23.
    EXPECT_EQ(projected[11].Amounts[36], 3023);
    // No month keeps the totals of the budget that was open before.
    for (const auto& month : projected)
        for (int t = 37; t < kBudgetMonthAmountCount; ++t)
            EXPECT_EQ(month.Amounts[t], 0);
}

TEST_F(RecordFiles, BudgetVersion11StartsWithTheProjectedJanuary)
{
    FixtureBytes f = budgetHeader("Budget", 1, 1);
    // A version 1.1 month keeps expenses and income together in 456 bytes, and projected and
    // actual take turns: slot 2m is the projected month m and slot 2m + 1 the actual one.
    for (int slot = 0; slot < 24; ++slot) {
        const std::size_t at = 1166 + 456 * slot;
        f.shortString(at, 18, "e" + std::to_string(slot)).f64(at + 24, slot);
        f.shortString(at + 272, 18, "i" + std::to_string(slot)).shortString(at + 291, 18, "s");
        // The six income amounts run from 312 to 360, and the totals fill the slot from there on.
        // The large value would stand out at index 37 if it were taken.
        f.f64(at + 312, 100 + slot).f64(at + 360, 99999);  // a stored total, not taken
    }
    // Nothing was written into the last slot's totals, so this byte stretches the file to its full
    // length, 1166 + 24 * 456 = 12110.
    f.u8(12109, 0);  // the last month's totals end the file
    ASSERT_EQ(f.size(), 12110u);
    TBudgetFileHeader header;
    TBudgetMonths projected = sampleMonths(0), actual = sampleMonths(0);
    ASSERT_TRUE(LoadBudgetRecordFile(file("a.bdg", f), header, projected, actual));
    EXPECT_EQ(projected[0].Texts[0], "e0");
    EXPECT_EQ(actual[0].Texts[0], "e1");
    EXPECT_EQ(actual[11].Amounts[0], 23);
    EXPECT_EQ(actual[11].Amounts[31], 123);
    // Projected month 5 comes from slot 10, which shows the taking of turns beyond the first pair.
    EXPECT_EQ(projected[5].Texts[1], "i10");
    EXPECT_EQ(projected[0].Amounts[37], 0);
}

TEST_F(RecordFiles, BudgetPromptFilesAreVersion11HeadersOnly)
{
    TBudgetFileHeader header = sampleBudgetHeader();
    ASSERT_TRUE(LoadBudgetPromptRecordFile(file("a.bdp", budgetHeader("Budget", 1, 1)), header));
    EXPECT_EQ(header.Prompts[35], "Prompt 35");
    // Three headers that differ from the accepted one in a single point: an older minor version, a
    // tag in small letters, and a newer minor version.
    for (auto [tag, minor] : {std::pair{"Budget", 0}, std::pair{"budget", 1}, std::pair{"Budget", 2}}) {
        TBudgetFileHeader kept = sampleBudgetHeader();
        EXPECT_FALSE(LoadBudgetPromptRecordFile(file("b.bdp", budgetHeader(tag, 1, minor)), kept)) << tag << minor;
        EXPECT_EQ(kept, sampleBudgetHeader());
    }
}

// ---- Net worth ----

FixtureBytes netWorthHeader(std::uint8_t major, std::uint8_t minor)
{
    // 1454 is the 19-byte header and 35 prompts of 41 bytes each; the results and amounts of a
    // full file follow.
    FixtureBytes f(1454);
    f.header("Net Worth", major, minor);
    for (int p = 0; p < kNetWorthLineCount; ++p)
        f.shortString(19 + 41 * p, 40, "P" + std::to_string(p));
    return f;
}

TEST_F(RecordFiles, NetWorthHeaderPromptsReachTheirLinesGroupByGroup)
{
    FixtureBytes f = netWorthHeader(1, 0);
    f.shortString(1454, 255, "Total Liabilities:").shortString(1710, 255, "$1,000.00");
    f.shortString(4854, 255, "Total Assets:").shortString(5110, 255, "$9,000.00");
    // Lies between the result texts that are read; it must not turn up in them.
    f.shortString(2478, 255, "not read");
    f.f64(4782, 11).f64(4782 + 8 * 8, 19).f64(6902, 21).f64(8230, 31).f64(10574, 41).f64(12182 + 8 * 5, 56);
    TcalcNetWorTransferClass x;
    ASSERT_TRUE(LoadNetWorthRecordFile(file("a.nwt", f), x));
    ASSERT_EQ(f.size(), 12230u);
    EXPECT_EQ(x.Results[0], "Total Liabilities:");
    EXPECT_EQ(x.Results[1], "$1,000.00");
    EXPECT_EQ(x.Results[4], "Total Assets:");
    EXPECT_EQ(x.Results[5], "$9,000.00");
    // The header lists retirement before liquid: prompt 9 is the first retirement line (15), prompt 14
    // the first liquid line (9).
    EXPECT_EQ(x.Captions[0], "P0");
    EXPECT_EQ(x.Captions[9], "P14");
    EXPECT_EQ(x.Captions[15], "P9");
    EXPECT_EQ(x.Captions[34], "P34");
    EXPECT_EQ(x.Amounts[0], 11);
    EXPECT_EQ(x.Amounts[8], 19);
    EXPECT_EQ(x.Amounts[9], 21);
    EXPECT_EQ(x.Amounts[15], 31);
    EXPECT_EQ(x.Amounts[20], 41);
    EXPECT_EQ(x.Amounts[34], 56);

    // A prompt file is a header of version 2.0; a document of version 2 is no record file.
    TcalcNetWorthPromptsTransferClass p;
    TcalcNetWorTransferClass y;
    // One header fills three places: the prompts, their labels and the captions of the net worth
    // record.
    ASSERT_TRUE(LoadNetWorthPromptRecordFile(file("a.nwp", netWorthHeader(2, 0)), p, y));
    EXPECT_EQ(p.Prompts[15], "P9");
    EXPECT_EQ(p.PromptLabels[15], "P9");
    EXPECT_EQ(y.Captions[15], "P9");
    EXPECT_FALSE(LoadNetWorthPromptRecordFile(file("b.nwp", netWorthHeader(1, 0)), p, y));
    FixtureBytes v2 = f;
    // Byte 17 of the header is the major version.
    v2.u8(17, 2);
    EXPECT_FALSE(LoadNetWorthRecordFile(file("b.nwt", v2), x));
}

// ---- Property and financing advisers ----

// A rental record with the same values in both layouts: version 1.0 at the image's offsets (captions
// and choice texts between), version 1.1 packed.
FixtureBytes rental(std::uint8_t minor)
{
    // Minor version 0 selects the long layout of 8614 bytes behind the header, and minor version 1
    // the packed one of 154.
    const bool image = minor == 0;
    FixtureBytes f(image ? 19 + 8614 : 19 + 154);
    f.header("rnt", 1, minor);
    const std::size_t b = 19 + (image ? 7680 : 0);
    // Takes both offsets of a field and picks the one for the layout being built, so each value is
    // written in one place and cannot differ between the versions.
    auto at = [&](std::size_t imageOffset, std::size_t packedOffset) {
        return image ? 19 + imageOffset : b + packedOffset;
    };
    f.f64(at(7680, 0), 250000).f32(at(7688, 8), 50).f32(at(7712, 32), 6.5f).i16(at(7716, 36), 360);
    // Up to this choice index the two offsets differ by 7680. From the next field on they differ
    // by 260 more, because the long layout keeps the choice's text behind its index; the same
    // happens again after 8078.
    f.f64(at(7766, 86), 40000).i16(at(7778, 98), 120).i16(at(7804, 124), 95).i32(at(7806, 126), 2);
    f.i32(at(8070, 130), kStDay2000).i32(at(8074, 134), -1).i32(at(8078, 138), 1).i32(at(8342, 142), 3);
    f.f64(at(8606, 146), 180000);
    if (image)
        f.shortString(19 + 7810, 255, "a choice text between the fields");
    return f;
}

TEST_F(RecordFiles, RentalVersionsGiveTheSameValues)
{
    // One record starts filled and the other at its defaults; they can only end up equal if the
    // load sets each field that differs.
    TcalcRentalAnalysisTransferClass a = sampleRental(), b;
    ASSERT_TRUE(LoadRentalIncomeRecordFile(file("a.rnt", rental(0)), a));
    ASSERT_TRUE(LoadRentalIncomeRecordFile(file("b.rnt", rental(1)), b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.PriceValue, 250000);
    EXPECT_EQ(a.BusinessUseValue, 50);
    EXPECT_EQ(a.Rate1Value, 6.5f);
    EXPECT_EQ(a.NumPmts1Value, 360);
    EXPECT_EQ(a.PV2Value, 40000);
    EXPECT_EQ(a.NumPmts2Value, 120);
    EXPECT_EQ(a.OccupancyRateValue, 95);
    EXPECT_EQ(a.PmtMthd1XferItemIndex, 2);
    EXPECT_EQ(a.ClosingDateValue, kSerial2000);
    // Written as day number -1.
    EXPECT_EQ(a.SaleDateValue, 0);
    EXPECT_EQ(a.PmtMthd2XferItemIndex, 1);
    EXPECT_EQ(a.TaxEffectXferItemIndex, 3);
    EXPECT_EQ(a.DepreciationBasisValue, 180000);
    // A day number beyond 9999-12-31 is no date: the file is refused.
    FixtureBytes bad = rental(1);
    // Packed offset 130 is the closing date. The fields before it are good, so the check on kept
    // shows that they were not handed over early.
    bad.i32(19 + 130, 4000000);
    TcalcRentalAnalysisTransferClass kept = sampleRental();
    EXPECT_FALSE(LoadRentalIncomeRecordFile(file("c.rnt", bad), kept));
    EXPECT_EQ(kept, sampleRental());
}

FixtureBytes breakEven()
{
    const std::size_t b = 19;
    // 50 groups of three 40-byte lines follow the fixed part. A line is a 26-byte text, padding up
    // to 32 and a double.
    FixtureBytes f(19 + 9252 + 50 * 120);
    f.header("brk", 1, 1).f64(b + 1536, 25).shortString(b + 2824, 255, "Total fixed costs:");
    f.shortString(b + 3080, 255, "$1,200.00").shortString(b + 4616, 255, "Total variable costs:");
    f.shortString(b + 6664, 255, "$300.00").f64(b + 9224, 80).f64(b + 9232, 2000).f32(b + 9248, 12.5f);
    for (int i = 0; i < 50; ++i)
        for (int k = 0; k < 3; ++k) {
            const std::size_t line = 19 + 9252 + 120 * i + 40 * k;
            // k picks the letter V, F or U and adds 100 for each group, so a line tells where it
            // came from: F7 is 100 * 1 + 7 = 107.
            f.shortString(line, 25, std::string("VFU").substr(k, 1) + std::to_string(i)).f64(line + 32, 100 * k + i);
        }
    return f;
}

TEST_F(RecordFiles, BreakEvenGroupsAreVariableFixedAndComponentLines)
{
    ASSERT_EQ(breakEven().size(), 15271u);
    TadvBrkEvnTransferClass x;
    // The fixed costs start with 50 other lines and the two other lists start empty; each must end
    // with the 50 lines of the file.
    TBreakEvenCostList variable, fixed = sampleCosts("kept", 50), unit;
    ASSERT_TRUE(LoadBreakEvenRecordFile(file("a.brk", breakEven()), x, variable, fixed, unit));
    EXPECT_EQ(x.PriceValue, 25);
    EXPECT_EQ(x.TotalFixedCosts, "Total fixed costs:");
    EXPECT_EQ(x.TotalFixedCostsText, "$1,200.00");
    EXPECT_EQ(x.TotalVariableCosts, "Total variable costs:");
    EXPECT_EQ(x.TotalUnitCostText, "$300.00");
    EXPECT_EQ(x.UnitBrkEvenValue, 80);
    EXPECT_EQ(x.SaleBrkEvenValue, 2000);
    EXPECT_EQ(x.MatCostSalValue, 12.5f);
    ASSERT_EQ(variable.size(), 50u);
    EXPECT_EQ(variable[0], (TBreakEvenCost{"V0", 0}));
    EXPECT_EQ(fixed[7], (TBreakEvenCost{"F7", 107}));
    EXPECT_EQ(unit[49], (TBreakEvenCost{"U49", 249}));
}

FixtureBytes loanComparison()
{
    const std::size_t b = 19;
    FixtureBytes pnt(b + 5210);
    pnt.header("pnt", 1, 0).f64(b + 3076, 150000).f64(b + 3084, 160000).i16(b + 3092, 360).i16(b + 3094, 180);
    pnt.f32(b + 3096, 6.5f).f32(b + 3100, 6.0f).f32(b + 3104, 1).f32(b + 3108, 2).i32(b + 3112, 1);
    // The last five values are all different, so two exchanged offsets would show in the
    // comparison of the whole record.
    pnt.i32(b + 3376, 2).i16(b + 3640, 7).i32(b + 3898, 6).i32(b + 4418, 5).i32(b + 4682, 4).i32(b + 4946, 3);
    return pnt;
}

FixtureBytes refinance()
{
    const std::size_t b = 19;
    FixtureBytes ref(b + 8643);
    // The tag is empty, so a reader of this kind has no name to go by, only the version and the
    // layout.
    ref.header("", 1, 0).shortString(b + 2816, 30, "Home").i32(b + 2847, 1).i32(b + 3111, 2).i16(b + 3375, 5);
    ref.f32(b + 3377, 28).f32(b + 3381, 4).i32(b + 3385, 1).shortString(b + 5441, 30, "Old Bank");
    ref.f64(b + 5472, 120000).i16(b + 5480, 300).f32(b + 5482, 7.5f).i32(b + 5486, 6);
    ref.shortString(b + 8310, 30, "New Bank").f64(b + 8341, 121000).i16(b + 8349, 360).f32(b + 8351, 5.5f);
    ref.i32(b + 8355, 6).f32(b + 8619, 1.5f).f64(b + 8623, 900).f64(b + 8631, 250);
    return ref;
}

TEST_F(RecordFiles, LoanComparisonAndRefinanceTakeTheirInputsFromTheImage)
{
    const FixtureBytes pnt = loanComparison();
    TadvPointsTransferClass lc;
    ASSERT_TRUE(LoadLoanComparisonRecordFile(file("a.lca", pnt), lc));
    EXPECT_EQ(lc, (TadvPointsTransferClass{150000, 160000, 360, 180, 6.5f, 6.0f, 1, 2, 1, 2, 7, 6, 5, 4, 3}));

    const FixtureBytes ref = refinance();
    TAdvRefinTransferClass r;
    ASSERT_TRUE(LoadRefinanceRecordFile(file("a.ref", ref), r));
    EXPECT_EQ(r, (TAdvRefinTransferClass{"Home", 1, 2, 5, 28, 4, 1, "Old Bank", 120000, 300, 7.5f, 6, "New Bank",
                                         121000, 360, 5.5f, 6, 1.5f, 900, 250}));
    // Each takes only its own signature: the refinance files' is empty.
    EXPECT_FALSE(LoadRefinanceRecordFile(file("b.ref", pnt), r));
    EXPECT_FALSE(LoadLoanComparisonRecordFile(file("b.lca", ref), lc));
}

// ---- Every kind: refusals change nothing, and cut or garbled copies never crash ----

struct RecordKind {
    const char* name;
    // A complete file that the reader accepts; the tests cut and change copies of it.
    FixtureBytes bytes;
    // Loads the file into data filled with other values; on false checks that nothing changed.
    std::function<bool(const std::string&)> load;
};

// Passes the reader's answer through and compares the data only after a refusal, since a
// successful load is meant to change it. T can be deduced from data alone, so a caller may give
// the expected values as a braced list.
template <class T>
bool unchangedOnFailure(bool loaded, const T& data, const T& before, const char* name)
{
    if (!loaded) {
        EXPECT_EQ(data, before) << name;
    }
    return loaded;
}

RecordKind irrKind(const char* name, FixtureBytes bytes)
{
    // The lambda keeps the pointer to the name, not a copy; the callers pass string literals,
    // which live as long as the program.
    return {name, std::move(bytes), [name](const std::string& f) {
                TIRRFileRec r = sampleIRR();
                TCashFlowList l = sampleFlows();
                // The load has to be finished before the pair is built: std::pair copies the
                // record and the list, and the arguments of one call are evaluated in no fixed
                // order.
                bool ok = LoadIRRRecordFile(f, r, l);
                return unchangedOnFailure(ok, std::pair{r, l}, std::pair{sampleIRR(), sampleFlows()}, name);
            }};
}

std::vector<RecordKind> recordKinds()
{
    // For these four the header is enough: the body stays as constructed, and the test of whole
    // files shows that it loads. The last one has room for two 16-byte rate rows.
    FixtureBytes sl(19 + 3139), syd(19 + 3143), db(19 + 3114), pwr(19 + 1312 + 32);
    sl.header("sld", 1, 0);
    syd.header("", 1, 0);
    db.header("dec", 1, 0);
    pwr.header("pwr", 1, 1);
    return {
        irrKind("irr", irrV11(5)),
        irrKind("irr 1.0", irrV10(4, 1)),
        {"mac", macrs(1),
         [](const std::string& f) {
             TcalcMACRSTransferClass x;
             x.AssetDescription = "kept";
             // Copied before the load, so that it still holds the old values when the two are
             // compared.
             auto before = x;
             return unchangedOnFailure(LoadMACRSRecordFile(f, x), x, before, "mac");
         }},
        {"sld", sl,
         [](const std::string& f) {
             TcalcSlDepTransferClass x{1, 2, 3, 4, 5, "kept"};
             // x is passed by reference, so the comparison sees it after the load in whatever
             // order the arguments are evaluated.
             return unchangedOnFailure(LoadStraightLineRecordFile(f, x), x, {1, 2, 3, 4, 5, "kept"}, "sld");
         }},
        {"sum", syd,
         [](const std::string& f) {
             TcalcSumofYearsTransferClass x{1, 2, 3, 4, 5, "kept"};
             return unchangedOnFailure(LoadSumOfYearsRecordFile(f, x), x, {1, 2, 3, 4, 5, "kept"}, "sum");
         }},
        {"dec", db,
         [](const std::string& f) {
             TcalcDecBalTransferClass x{1, 2, 3, 4, 5, "kept"};
             return unchangedOnFailure(LoadDeclineBalanceRecordFile(f, x), x, {1, 2, 3, 4, 5, "kept"}, "dec");
         }},
        {"pwr", pwr,
         [](const std::string& f) {
             TcalcPurPwrTransferClass x = samplePurchasePower();
             // Two entries to match the two rows of the file, with values that a changed list
             // would not have.
             TPurchasePowerList l = {{1, 1}, {2, 2}};
             bool ok = LoadPurchasePowerRecordFile(f, x, l);
             return unchangedOnFailure(ok, std::pair{x, l},
                                       std::pair{samplePurchasePower(), TPurchasePowerList{{1, 1}, {2, 2}}}, "pwr");
         }},
        {"bdg", budgetV10(),
         [](const std::string& f) {
             TBudgetFileHeader h = sampleBudgetHeader();
             TBudgetMonths p = sampleMonths(1), a = sampleMonths(2);
             bool ok = LoadBudgetRecordFile(f, h, p, a);
             return unchangedOnFailure(ok, std::tuple{h, p, a},
                                       std::tuple{sampleBudgetHeader(), sampleMonths(1), sampleMonths(2)}, "bdg");
         }},
        {"rnt 1.0", rental(0),
         [](const std::string& f) {
             TcalcRentalAnalysisTransferClass x = sampleRental();
             return unchangedOnFailure(LoadRentalIncomeRecordFile(f, x), x, sampleRental(), "rnt 1.0");
         }},
        {"rnt 1.1", rental(1),
         [](const std::string& f) {
             TcalcRentalAnalysisTransferClass x = sampleRental();
             return unchangedOnFailure(LoadRentalIncomeRecordFile(f, x), x, sampleRental(), "rnt 1.1");
         }},
        {"lca", loanComparison(),
         [](const std::string& f) {
             TadvPointsTransferClass x = sampleLoanComparison();
             return unchangedOnFailure(LoadLoanComparisonRecordFile(f, x), x, sampleLoanComparison(), "lca");
         }},
        {"ref", refinance(),
         [](const std::string& f) {
             TAdvRefinTransferClass x = sampleRefinance();
             return unchangedOnFailure(LoadRefinanceRecordFile(f, x), x, sampleRefinance(), "ref");
         }},
        {"brk", breakEven(),
         [](const std::string& f) {
             TadvBrkEvnTransferClass x = sampleBreakEven();
             // Three lines each where the file has fifty, so even a list that was only resized
             // would be noticed after a refusal.
             auto v = sampleCosts("v", 3), fi = sampleCosts("f", 3), u = sampleCosts("u", 3);
             bool ok = LoadBreakEvenRecordFile(f, x, v, fi, u);
             return unchangedOnFailure(ok, std::tuple{x, v, fi, u},
                                       std::tuple{sampleBreakEven(), sampleCosts("v", 3), sampleCosts("f", 3),
                                                  sampleCosts("u", 3)},
                                       "brk");
         }},
        {"nwt", [] {
             FixtureBytes f = netWorthHeader(1, 0);
             // Writing the last byte stretches the header to the full 12230 bytes of a net worth
             // file.
             f.u8(12229, 0);
             return f;
         }(),
         [](const std::string& f) {
             TcalcNetWorTransferClass x;
             x.Captions[3] = "kept";
             auto before = x;
             return unchangedOnFailure(LoadNetWorthRecordFile(f, x), x, before, "nwt");
         }},
    };
}

TEST_F(RecordFiles, CutOrForeignFilesAreRefusedAndChangeNothing)
{
    for (const auto& kind : recordKinds()) {
        const auto& whole = kind.bytes.data();
        // The untouched file has to load first; otherwise the refusals below would prove nothing
        // about the cuts.
        ASSERT_TRUE(kind.load(file("whole", kind.bytes))) << kind.name;
        // One byte short, half, the header alone, a piece of the header, and an empty file.
        for (std::size_t cut : {whole.size() - 1, whole.size() / 2, std::size_t{19}, std::size_t{5}, std::size_t{0}}) {
            writeBytes(dir / "cut", std::string(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
            EXPECT_FALSE(kind.load((dir / "cut").string())) << kind.name << " cut at " << cut;
        }
        // Another major version, a tag in other letters, a missing file, an XML document.
        FixtureBytes other = kind.bytes;
        // Major version 3, which none of these readers takes.
        other.u8(17, 3);
        EXPECT_FALSE(kind.load(file("other", other))) << kind.name;
        FixtureBytes upper = kind.bytes;
        // Byte 0 is the length of the tag. Where it is 0 there is no letter to change, and the
        // step is left out.
        if (whole[0] > 0) {
            // In ASCII this bit separates small letters from capitals: irr becomes Irr, and Budget
            // becomes budget.
            upper.u8(1, static_cast<std::uint8_t>(whole[1] ^ 0x20));
            EXPECT_FALSE(kind.load(file("upper", upper))) << kind.name;
        }
        EXPECT_FALSE(kind.load((dir / "missing").string())) << kind.name;
        EXPECT_FALSE(kind.load(golden("sample.irr").string())) << kind.name;
    }
}

TEST_F(RecordFiles, GarbledCopiesNeverCrashAReader)
{
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(20261215);
    for (const auto& kind : recordKinds()) {
        for (int round = 0; round < 40; ++round) {
            // Each round starts from the good file, so the damage stays at eight bytes or fewer
            // and many copies get past the header check.
            FixtureBytes garbled = kind.bytes;
            for (int k = 0; k < 8; ++k) {
                const std::size_t at = random() % garbled.size();
                garbled.u8(at, static_cast<std::uint8_t>(random()));
            }
            // The answer is not checked, because a changed byte may well leave the file loadable.
            kind.load(file("garbled", garbled));  // refused ones are checked inside
        }
    }
}

// A count beyond the rows present, or below zero, refuses the file.
TEST_F(RecordFiles, CountsBeyondTheRowsPresentAreRefused)
{
    FixtureBytes f = irrV11(2);
    // The file has three rows, while a count of 30000 asks for 30001; the reader has to compare
    // the count with the file's length before it trusts it.
    f.i16(32, 30000);
    TIRRFileRec rec = sampleIRR();
    TCashFlowList flows = sampleFlows();
    EXPECT_FALSE(LoadIRRRecordFile(file("a.irr", f), rec, flows));
    f.i16(32, -1);
    EXPECT_FALSE(LoadIRRRecordFile(file("b.irr", f), rec, flows));
    // Version 1.0 counts entry 0 as well, so a stored 0 would mean -1 periods.
    EXPECT_FALSE(LoadIRRRecordFile(file("c.irr", irrV10(0, 1)), rec, flows));
    // Checked once after the three refusals, since they all worked on the same record and list.
    EXPECT_EQ(flows, sampleFlows());
    EXPECT_EQ(rec, sampleIRR());
}

}  // namespace
