// The amortization buffer's files (the XML document and the older binary records), its clipboard text
// and its fiscal-year totals (against CUMIPMT).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_adjustments.h"
#include "calculators/amortization/amort_flex_buffer.h"
#include "core/date_math.h"
#include "documents/document_fields.h"
#include "core/masks_unit.h"
#include "platform/legacy_records.h"
#include "platform/report/prepared_report.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

class AmortFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::text::setCurrent(platform::text::unitedStates());
        InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
        dir_ = fs::temp_directory_path() / ("amort_files_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Calc(double amount, int periods, float rate, int pyr = 5, int cmp = 6, float points = 0)
    {
        TcalcAmortTransferRec r;
        r.oedPVValue = amount;
        r.oedPointsValue = points;
        r.oedNumPmtsValue = static_cast<std::uint16_t>(periods);
        r.oedRateValue = rate;
        r.oedOrgDateValue = D(2007, 4, 1);
        r.oedFirstPmtDateValue = D(2007, 5, 1);
        r.cbxPYRXfer = pyr;
        r.cbxPYRText = "Monthly";
        r.cbxCmpPYRXfer = cmp;
        r.cbxCmpPYRText = "Monthly";
        r.cbxAmortMthdText = "Normal";
        buf.SetInputs(r);
        buf.Calculate();
    }

    fs::path dir_;
    TbufFlexAmort buf{[] { return D(2007, 4, 1); }};
};

// The older format: header, an unread block, the loan block at 1083 and rows of 344 bytes at 1483.
platform::legacy::FixtureBytes LegacyFile(int rows, std::uint8_t method = 0, std::uint8_t payment = 6,
                                          std::uint8_t days = 3, std::uint8_t rounding = 1)
{
    platform::legacy::FixtureBytes f(1483 + 344 * static_cast<std::size_t>(rows));
    f.shortString(0, 16, "Amt").u8(17, 1).u8(18, 0);
    const std::size_t L = 1083;
    f.f64(L + 16, 1000).i16(L + 24, 3).f32(L + 28, 12).f64(L + 32, 340.02);
    f.i32(L + 40, 148744);  // 2007-04-01
    f.stDate(L + 44, D(2007, 5, 1));
    f.u8(L + 48, payment).u8(L + 49, 6).u8(L + 56, method).u8(L + 57, days).u8(L + 63, rounding);
    f.u8(L + 144, 1).i32(L + 392, rows);
    const double interest[] = {0, 10.00, 6.70, 3.37};
    for (int i = 0; i < rows; ++i) {
        const std::size_t o = 1483 + 344 * static_cast<std::size_t>(i);
        f.stDate(o + 4, D(2007, 4 + i, 1)).i16(o + 8, static_cast<std::int16_t>(i));
        f.shortString(o + 12, 7, i == 0 ? "Init/1" : std::to_string(i) + "/01");
        f.f64(o + 40, i == 0 ? 0 : 340.0).f64(o + 56, i == 0 ? 0 : 0.02).f64(o + 88, interest[i % 4]);
        f.f64(o + 272, 99999);  // replaced by the running sum on load
        f.u8(o + 280, 6).u8(o + 281, 6);
    }
    return f;
}

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(AmortFilesTest, DocumentRoundTrip)
{
    Calc(100000, 360, 6);
    buf.OneTimeFees = 2000;
    buf.AprInfo.Creditor = "First Bank";
    const fs::path file = dir_ / "loan.amo";
    ASSERT_TRUE(buf.SaveFile(file.string()));

    TbufFlexAmort other([] { return D(2010, 1, 1); });
    ASSERT_TRUE(other.LoadFile(file.string()));
    EXPECT_EQ(other.RowCount(), 361);
    EXPECT_NEAR(other.Inputs.oedPmtValue, 599.55, 0.005);
    EXPECT_EQ(other.Inputs.oedOrgDateValue, D(2007, 4, 1));
    EXPECT_EQ(other.OneTimeFees, 2000);
    EXPECT_EQ(other.AprInfo.Creditor, "First Bank");
    EXPECT_NEAR(static_cast<double>(other.TotalInterest), static_cast<double>(buf.TotalInterest), 0.001);
}

TEST_F(AmortFilesTest, OlderFormatFromItsOffsets)
{
    const auto f = LegacyFile(4);
    const fs::path file = dir_ / "old.amo";
    Write(file, f.data());
    ASSERT_TRUE(buf.LoadFile(file.string()));
    ASSERT_EQ(buf.RowCount(), 4);
    EXPECT_EQ(buf.Inputs.oedOrgDateValue, D(2007, 4, 1));
    EXPECT_EQ(buf.Inputs.oedPVValue, 1000);
    EXPECT_EQ(buf.Inputs.cbxPYRXfer, 5);
    EXPECT_EQ(buf.DaysInYear, 0);  // code 3 is the 360-day year
    EXPECT_TRUE(buf.ForcePaymentCalc);
    EXPECT_EQ(buf.AdjustLastMthd, roLastPayment);
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows()[1]->Payment), 340.02, 1e-9);  // regular + extra
    // The running interest is the running sum of the interest column.
    EXPECT_NEAR(static_cast<double>(buf.ScheduleRows()[3]->TotalInterest), 20.07, 1e-9);
    EXPECT_NEAR(static_cast<double>(buf.TotalInterest), 20.07, 1e-9);

    TbufFlexAmort open([] { return D(2007, 4, 1); });
    Write(file, LegacyFile(3, 0, 6, 3, 0).data());
    EXPECT_EQ(LegacyFile(3).size(), 2515u);
    ASSERT_TRUE(open.LoadFile(file.string()));
    EXPECT_EQ(open.AdjustLastMthd, roOpenBalance);
}

TEST_F(AmortFilesTest, BadFilesLoadNothing)
{
    Calc(1000, 3, 12);
    const std::string before = buf.ClipboardText();
    auto lying = LegacyFile(3);
    lying.i32(1083 + 392, 400000);  // more rows than the file holds
    auto truncated = LegacyFile(3).data();
    truncated.resize(2000);
    // Results kept with the loan that could only be saved as a document that does not open.
    auto nanOddInterest = LegacyFile(3);
    nanOddInterest.f64(1083 + 80, std::numeric_limits<double>::quiet_NaN());
    auto infiniteFees = LegacyFile(3);
    infiniteFees.f64(1083 + 104, -std::numeric_limits<double>::infinity());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"days-in-year code 1", LegacyFile(3, 0, 6, 1).data()},
        {"method 9", LegacyFile(3, 9).data()},
        {"payment code 41", LegacyFile(3, 0, 41).data()},
        {"lying row count", lying.data()},
        {"truncated", truncated},
        {"odd-period interest NaN", nanOddInterest.data()},
        {"one-time fees infinite", infiniteFees.data()},
        {"wrong signature", LegacyFile(3).shortString(0, 16, "Xyz").data()},
        {"empty", {}},
        {"not XML, not records", std::vector<std::uint8_t>(5000, 'x')},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / "bad.amo";
        Write(file, c.bytes);
        EXPECT_FALSE(buf.LoadFile(file.string())) << c.what;
        EXPECT_EQ(buf.ClipboardText(), before) << c.what;
    }
    EXPECT_FALSE(buf.LoadFile((dir_ / "missing.amo").string()));
}

// Older records found by fuzzing: one the calculator cannot compute from saves, after the failed Calc, a
// document that opens again (its own reader refused it); one whose row holds a NaN is refused.
TEST_F(AmortFilesTest, AnOlderRecordSavesAFileThatOpensOrIsRefused)
{
    TbufFlexAmort loaded{[] { return D(2007, 4, 1); }};
    ASSERT_TRUE(loaded.LoadFile(std::string(TALLYRA_TEST_DATA) + "/fuzz/records/calculated-refused.amo"));
    try {
        loaded.Calculate();
    } catch (const std::exception&) {
    }
    const fs::path again = dir_ / "again.amo";
    ASSERT_TRUE(loaded.SaveFile(again.string()));
    TbufFlexAmort reopened{[] { return D(2007, 4, 1); }};
    EXPECT_TRUE(reopened.LoadFile(again.string())) << docfields::RefusedElement();

    const std::string before = reopened.ClipboardText();
    EXPECT_FALSE(reopened.LoadFile(std::string(TALLYRA_TEST_DATA) + "/fuzz/records/nan-row.amo"));
    EXPECT_EQ(reopened.ClipboardText(), before);
}

// An older record whose interest needs more digits than a document keeps: a third of a dollar a month, so
// that the running sums summed again from the interest as the document keeps it (0.333333333333333) end in
// another last digit (0.666666666666666 for 0.666666666666667). Saved, read back and saved again: the
// same bytes, and the running interest still the running sum.
TEST_F(AmortFilesTest, AnOlderRecordReadBackSavesTheSameBytes)
{
    auto record = LegacyFile(4);
    for (int i = 1; i < 4; ++i) record.f64(1483 + 344 * static_cast<std::size_t>(i) + 88, 1.0 / 3);
    const fs::path old = dir_ / "old.amo", once = dir_ / "once.amo", twice = dir_ / "twice.amo";
    Write(old, record.data());
    ASSERT_TRUE(buf.LoadFile(old.string()));
    ASSERT_TRUE(buf.SaveFile(once.string()));
    TbufFlexAmort reopened([] { return D(2007, 4, 1); });
    ASSERT_TRUE(reopened.LoadFile(once.string()));
    ASSERT_TRUE(reopened.SaveFile(twice.string()));
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(once), bytes(twice));
    EXPECT_NEAR(static_cast<double>(reopened.ScheduleRows()[2]->TotalInterest), 2.0 / 3, 1e-12);
    EXPECT_NEAR(static_cast<double>(reopened.TotalInterest), 1.0, 1e-12);
}

TEST_F(AmortFilesTest, RecentFileWrittenOnlyWhenChanged)
{
    TAppInfoXML store(dir_ / "Tallyra.xml", dir_);
    buf.RecentSection = "Amortization";
    buf.SetRecentFileName(2, "/tmp/a.amo", store);
    TbufFlexAmort other;
    other.RecentSection = "Amortization";
    other.LoadRecentFiles(store);
    EXPECT_EQ(other.RecentFiles[1], "/tmp/a.amo");
    const auto stamp = fs::last_write_time(dir_ / "Tallyra.xml");
    buf.SetRecentFileName(2, "/tmp/a.amo", store);
    EXPECT_EQ(fs::last_write_time(dir_ / "Tallyra.xml"), stamp);
}

TEST_F(AmortFilesTest, DefaultsRoundTripThroughTheStore)
{
    TAppInfoXML store(dir_ / "Tallyra.xml", dir_);
    buf.Options.DefaultRate = 7.25f;
    buf.Options.Payment.Index = 7;
    buf.Options.Method.Index = 1;
    buf.Options.Global = true;
    buf.Options.Publishers = false;
    buf.Options.Rounding.Index = 2;
    buf.SaveDefaults(store, "Amortization");
    TbufFlexAmort other;
    other.LoadDefaults(store, "Amortization");
    EXPECT_EQ(other.Options.DefaultRate, 7.25f);
    EXPECT_EQ(other.Options.Payment.Index, 7);
    EXPECT_EQ(other.Options.Method.Index, 1);
    EXPECT_TRUE(other.Options.Global);
    EXPECT_EQ(other.Options.Rounding.Index, 0);  // never stored
    // "Defaults: Global" takes the common rate and frequencies.
    store.SetFloat("RateText", 5.5);
    store.SetInt("PYRText", 7);
    other.ApplyGlobalDefaults(store);
    EXPECT_EQ(other.Inputs.oedRateValue, 5.5f);
    EXPECT_EQ(other.Inputs.cbxPYRXfer, 7);
}

// ---- text ----

TEST_F(AmortFilesTest, ClipboardTextOfAThreeMonthLoan)
{
    // 1,000 at 12 % over 3 months: PMT(1 %, 3, -1000) = 340.02; interest 10.00, 6.70, 3.37.
    buf.SetTitle("Amortization Schedule");
    Calc(1000, 3, 12);
    const std::string t = buf.ClipboardText();
    EXPECT_EQ(t.rfind("Amortization Schedule\r\n\r\n", 0), 0u);
    auto has = [&](const std::string& line) { EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t; };
    has("Amount of Loan?:                    $1,000.00\t\tInitial Periods? (#):                       3\r\n");
    has("Annual Rate?:                        12.0000%\t\tPeriodic Payment?:                    $340.02\r\n");
    has("#/Yr \t      Date\t             Payment\t           Principal\t            Interest\t             Balance\r\n\r\n");
    has("Init/1\t04/01/2007\t           $1,000.00\t               $0.00\t               $0.00\t           $1,000.00\r\n");
    has("1/01 \t05/01/2007\t             $340.02\t             $330.02\t              $10.00\t             $669.98\r\n");
    has("2/01 \t06/01/2007\t             $340.02\t             $333.32\t               $6.70\t             $336.66\r\n");
    has("3/01 \t07/01/2007\t             $340.03\t             $336.66\t               $3.37\t               $0.00\r\n");
    has("Days In Year:                             360\t");
    // No balloon, fees or points in this loan: no such lines.
    EXPECT_EQ(t.find("Balloon Payment Amount:"), std::string::npos);
    EXPECT_EQ(t.find("Amount Due to Points:"), std::string::npos);
}

// With a point the loan line's payment field holds the points: the copy, the printed schedule and the
// adjustments grid show the loan amount there as the window's grid does, and a rate change its rate.
TEST_F(AmortFilesTest, EachLineShowsItsOwnAmountAndRate)
{
    Calc(100000, 360, 6, 5, 6, 1);
    TTransactionsList& rows = buf.ScheduleRows();
    auto change = std::make_unique<TTransactionClass>(rows[24]);
    change->Kind = ckRateChange;
    change->AnnualRate = 0.075;
    rows.Insert(25, std::move(change));
    buf.EditedRow = 26;
    buf.Recalculate();

    const std::string t = buf.ClipboardText();
    EXPECT_NE(t.find("Init/1\t04/01/2007\t         $100,000.00\t"), std::string::npos) << t.substr(0, 2000);
    EXPECT_NE(t.find("              7.500%\t"), std::string::npos);

    const auto printed = buf.PrintSchedule(false, fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" /
                                                      "reports" / "Amort_calc.FR3");
    std::vector<std::string> payments;
    for (const auto& page : printed.pages)
        for (const auto& item : page.items)
            if (item.name == "MemoRow2") payments.push_back(item.text);
    ASSERT_GT(payments.size(), 27u);
    EXPECT_EQ(payments[0], "$100,000.00");
    EXPECT_NE(payments[25].find("7.500%"), std::string::npos) << payments[25];

    TAdjustments adjust;
    adjust.Setup(&rows, akRegularPayments, 12, 1, true);
    EXPECT_EQ(adjust.CellTexts(adjust.Entries[0][0])[2], "100,000.00");
    const long double points = rows[0]->Payment;
    adjust.Apply();
    EXPECT_EQ(rows[0]->Payment, points);  // the loan line is never taken for a payment
    EXPECT_EQ(adjust.FirstChangedLine(), -1);
}

TEST_F(AmortFilesTest, YearTotalsAddUpToTheLoan)
{
    Calc(100000, 360, 6);
    // 2007: payments May to December; interest -CUMIPMT(0.5 %, 360, 100000, 1, 8) = 3,985.92.
    buf.YearTotals(1, 2007);
    EXPECT_NEAR(static_cast<double>(buf.Year.Payment), 4796.40, 0.02);
    EXPECT_NEAR(static_cast<double>(buf.Year.Principal), 810.48, 0.02);
    EXPECT_NEAR(static_cast<double>(buf.Year.Interest), 3985.92, 0.02);
    // 2008: -CUMIPMT(0.5 %, 360, 100000, 9, 20) = 5,916.61.
    buf.YearTotals(1, 2008);
    EXPECT_NEAR(static_cast<double>(buf.Year.Payment), 7194.60, 0.02);
    EXPECT_NEAR(static_cast<double>(buf.Year.Principal), 1277.99, 0.02);
    EXPECT_NEAR(static_cast<double>(buf.Year.Interest), 5916.61, 0.02);

    for (int pyr : {5, 2}) {  // monthly and biweekly, fiscal years ending in June
        Calc(100000, pyr == 5 ? 360 : 780, 6, pyr, pyr + 1);
        buf.YearEndingMonth = 6;
        long double payments = 0, interest = 0;
        for (int y = 2006; y <= 2038; ++y) {
            buf.YearTotals(7, y);
            payments += buf.Year.Payment;
            interest += buf.Year.Interest;
        }
        EXPECT_NEAR(static_cast<double>(payments), static_cast<double>(buf.TotalOfPayments), 0.005) << pyr;
        EXPECT_NEAR(static_cast<double>(interest), static_cast<double>(buf.TotalInterest), 0.005) << pyr;
    }
    // Fiscal years ending in June: July 2007 opens fiscal 2007, June 2007 closes fiscal 2006.
    EXPECT_EQ(buf.FiscalYearOf(D(2007, 7, 1)), 2007);
    EXPECT_EQ(buf.FiscalYearOf(D(2007, 6, 1)), 2006);
    buf.YearEndingMonth = 12;
    EXPECT_EQ(buf.FiscalYearOf(D(2007, 6, 1)), 2007);
}
