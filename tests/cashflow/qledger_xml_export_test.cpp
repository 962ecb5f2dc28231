// The XML schedule export over a fixture of hand-made rows: where each amount stands, which rows and
// period lines are written, the amount and rate texts, and the whole document against its expected file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cashflow/qledger_xml_export.h"
#include "tests/support/civil_date.h"

using ::testing::ElementsAre;

namespace {

TTransactionClass& Row(TXMLExport& x, TDateTime date, int kind, int code) {
    TTransactionClass& t = *x.Rows.Emplace<TTransactionClass>();
    t.Date = date;
    t.Kind = static_cast<uint8_t>(kind);
    x.LineCodes.push_back(static_cast<uint8_t>(code));
    t.InputRow = static_cast<int32_t>(x.LineCodes.size());
    return t;
}

TTransactionClass& Payment(TXMLExport& x, TDateTime date, double amount, double interest, double balance) {
    TTransactionClass& t = Row(x, date, ckPayment, 9);
    t.Payment = amount;
    t.InterestAccrued = t.InterestPaid = interest;
    t.Principal = amount - interest;
    t.Balance = t.PrincipalBalance = balance;
    return t;
}

TTransactionClass& RateChange(TXMLExport& x, TDateTime date, double fraction) {
    TTransactionClass& t = Row(x, date, ckRateChange, 4);
    t.AnnualRate = fraction;
    t.CmpFreq = 6;
    return t;
}

// Loans of 1,500 (first name) and 1,234.56 (user name 3), a payment, two adjacent rate changes, a payment,
// a lone rate change on 30 June and a last payment in July.
void Fixture(TXMLExport& x, int fiscalYearEnd) {
    x.AnnualRate = 8;
    x.APR = 12.5;
    x.RoundingAmount = 0.01L;
    x.FinanceCharge = 123.45;
    x.AmountFinanced = 2734.56;
    x.TotalOfPayments = 300;
    x.QtrTotals = x.YearTotals = x.GrandTotals = true;
    x.FiscalYearEnd = fiscalYearEnd;
    Row(x, Date(2026, 1, 15), ckLoan, 8).Advance = 1500;
    Row(x, Date(2026, 2, 15), ckLoan, 16).Advance = 1234.56;  // the double nearest 1234.56
    Payment(x, Date(2026, 3, 15), 100, 10, 2644.56);
    RateChange(x, Date(2026, 3, 20), 0.0725);
    RateChange(x, Date(2026, 3, 31), 0.08);
    Payment(x, Date(2026, 4, 15), 100, 12, 2556.56);
    RateChange(x, Date(2026, 6, 30), 0.09);
    Payment(x, Date(2026, 7, 15), 100, 14, 2470.56);
}

std::vector<std::string> Texts(platform::xml::Document& doc, const char* element) {
    std::vector<std::string> out;
    for (pugi::xml_node line : doc.dom().child("QLedgerAmortizationSchedule").children("AmortizationLine"))
        out.push_back(line.child(element).text().get());
    return out;
}

std::string Summary(platform::xml::Document& doc, const char* element) {
    return doc.dom().child("QLedgerAmortizationSchedule").child(element).text().get();
}

}  // namespace

TEST(ScheduleXmlExport, FixtureLinesAmountsAndPeriods) {
    TXMLExport x;
    Fixture(x, 12);
    platform::xml::Document doc = platform::xml::Document::parse(x.Build());
    // Only the first of two adjacent rate changes; the lone rate change closing June gives no quarter line.
    EXPECT_THAT(Texts(doc, "AmortizationLineType"), ElementsAre("1", "1", "2", "0", "50", "2", "0", "2", "50", "51", "52"));
    EXPECT_THAT(Texts(doc, "Date"), ElementsAre("01/15/2026", "02/15/2026", "03/15/2026", "03/20/2026", "03/31/2026",
                                               "04/15/2026", "06/30/2026", "07/15/2026", "09/30/2026", "12/31/2026",
                                               "07/31/2026"));
    const auto loan1 = Texts(doc, "Loan1Amount"), loan2 = Texts(doc, "Loan2Amount");
    EXPECT_EQ(loan1[0], "15000000");   // 1500
    EXPECT_EQ(loan2[0], "");
    EXPECT_EQ(loan2[1], "12345599");   // truncated, one below 1234.56 x 10,000
    EXPECT_EQ(loan1[1], "");
    EXPECT_EQ(loan1[4], "15000000");  // the quarter's sums; a zero sum is 0, not empty
    EXPECT_EQ(Texts(doc, "Payment2Amount")[4], "0");
    EXPECT_EQ(Texts(doc, "RateChangeRate")[3], "0.0725");
    EXPECT_EQ(Texts(doc, "RateChangeCompounding")[3], "6");
    EXPECT_EQ(Texts(doc, "RateChangeCompounding")[2], "13");
    EXPECT_EQ(Texts(doc, "InterestPaid")[3], "0");
    // The second quarter had no line of its own: its payment runs into the third quarter's line.
    EXPECT_EQ(Texts(doc, "Payment1Amount")[8], "2000000");
    EXPECT_EQ(Texts(doc, "Payment1Amount")[9], "3000000");
    EXPECT_EQ(Texts(doc, "PrincipalBalance")[10], "24705599");  // 2470.56, truncated too
    EXPECT_EQ(Summary(doc, "NominalAnnualRate"), "0.08");
    EXPECT_EQ(Summary(doc, "APR"), "0.125");
    EXPECT_EQ(Summary(doc, "Rounding"), "100");

    // The whole document as written.
    const std::filesystem::path expected = std::filesystem::path(TALLYRA_TEST_DATA) / "cashflow" / "xml_export.xml";
    std::ifstream in(expected, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(x.Build(), bytes.str());
}

TEST(ScheduleXmlExport, JuneYearEndTotalsOnlyAndEmptySchedules) {
    TXMLExport june;
    Fixture(june, 6);
    june.TotalsOnly = true;
    platform::xml::Document doc = platform::xml::Document::parse(june.Build());
    // March closes the third quarter; 30 June (a lone rate change) neither the fourth nor the year.
    EXPECT_THAT(Texts(doc, "AmortizationLineType"), ElementsAre("50", "50", "51", "52"));
    EXPECT_THAT(Texts(doc, "Date"), ElementsAre("03/31/2026", "09/30/2026", "06/30/2027", "07/31/2026"));

    TXMLExport empty;
    empty.RateUnknown = true;
    empty.GrandTotals = true;
    platform::xml::Document none = platform::xml::Document::parse(empty.Build());
    EXPECT_EQ(std::distance(none.dom().child("QLedgerAmortizationSchedule").begin(),
                            none.dom().child("QLedgerAmortizationSchedule").end()),
              7);
    EXPECT_EQ(Summary(none, "NominalAnnualRate"), "Unknown %");

    TXMLExport range;
    Fixture(range, 12);
    range.ReportRange = true;
    range.ReportStartDate = Date(2026, 8, 1);
    range.ReportEndDate = Date(2026, 12, 31);
    platform::xml::Document ranged = platform::xml::Document::parse(range.Build());
    EXPECT_TRUE(Texts(ranged, "Date").empty());
}

TEST(ScheduleXmlExport, CompoundingCodesByLayout) {
    struct Case {
        int compounding, native, tvalue;
    };
    for (const Case c : {Case{9, 9, 9}, Case{5, 5, 10}, Case{12, 12, 1}}) {
        for (int layout : {1, 2}) {
            TXMLExport x;
            x.CompoundingIndex = static_cast<uint8_t>(c.compounding);
            x.ScheduleFileFormat = layout;
            platform::xml::Document doc = platform::xml::Document::parse(x.Build());
            EXPECT_EQ(Summary(doc, "Compounding"), std::to_string(layout == 1 ? c.native : c.tvalue));
        }
    }
}

TEST(ScheduleXmlExport, AMissingEventLineRaisesAndLeavesNoFile) {
    TXMLExport x;
    Fixture(x, 12);
    x.LineCodes.pop_back();
    const auto file = std::filesystem::temp_directory_path() / ("tallyra-xml-export-missing-line-" + std::to_string(::getpid()) + ".xml");
    std::filesystem::remove(file);
    EXPECT_THROW(x.Export(file), EQLedgerError);
    EXPECT_FALSE(std::filesystem::exists(file));
}
