// The series calculators' clipboard texts byte for byte, United States profile: the expected lines are put
// together here by padding literal texts, not by the program's formatter.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculators/series/schedule_buffers.h"
#include "tests/calculators/series/series_examples.h"
#include "core/common_classes.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"

using namespace series_examples;

namespace {

// Pads on the right and never cuts: "Init/01" in a width of 5 stays seven characters long. The
// size check also protects the subtraction, because w - s.size() is unsigned and would wrap to a
// huge count if the text were longer than the width.
std::string L(const std::string& s, std::size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }
// Mirror of L for values that line up at their right edge. " Running Amount" is exactly 15
// characters, so in a width of 15 it comes back unchanged.
std::string R(const std::string& s, std::size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; }
// A label/value item: label left in w, a blank, the value right in v.
std::string I(const std::string& label, std::size_t w, const std::string& value, std::size_t v)
{
    // With both parts inside their widths the item is w + 1 + v long, so 28 and 16 give 45
    // characters. A label longer than w is kept whole and pushes the value to the right by the
    // excess.
    return L(label, w) + " " + R(value, v);
}

// Sets the text profile and the masks before the body of each test runs, so the buffers built
// there already format with dollars and month-first dates. There is no TearDown, so both settings
// stay in force after a test ends.
class SeriesText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts depend on this profile: "$1,000.00" and "01/15/2024" are written out
        // literally below, so another current profile would fail the comparisons although the
        // calculated numbers were right.
        platform::text::setCurrent(platform::text::unitedStates());
        InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
    }
};


// Future value: FV(0.5 %, 12, -100, -1000) = 2,295.23.
std::string FVItems()
{
    // Percent values are right-aligned in 15 and the "%" takes the sixteenth column, so they end
    // level with the money values. The deposits make 1,000 + 12 x 100 = 2,200 invested, and
    // 2,295.23 - 2,200.00 leaves 95.23 of interest. The last item has no line end, which is why
    // the schedule test adds its own before the account block.
    return "Future Value (FV) Schedule 1\r\n\r\n" + I("Present Value?:", 28, "$1,000.00", 16) + "\t" +
           I("Total Periods? (#):", 28, "12", 16) + "\r\n" + I("Regular Deposit Amount?: ", 28, "$100.00", 16) + "\t" +
           I("Annual Rate?:", 28, "6.0000", 15) + "%\r\n" + I("Starting Date?: ", 28, "01/15/2024", 16) + "\t" +
           I("Starting Day:", 28, "Monday", 16) + "\r\n" + I("Payment Period?:", 28, "Monthly", 16) + "\t" +
           I("Compounding Period?:", 28, "Monthly", 16) + "\r\n" + I("Days In Year?:", 28, "360", 16) + "\t" +
           I("Payment Method?:", 28, "Arrears", 16) + "\r\n" + I("Marginal Tax Rate?:", 28, "0.0000", 15) + "%\t" +
           I("Inflation Rate?:", 28, "0.0000", 15) + "%\r\n\r\n" + I("Future Value:", 28, "$2,295.23", 16) + "\t" +
           I("Total Invested:", 28, "$2,200.00", 16) + "\r\n" + I("Interest Earned:", 28, "$95.23", 16) + "\t" +
           I("Taxes Paid:", 28, "$0.00", 16) + "\r\n" + I("Loss Due to Inflation:", 28, "$0.00", 16) + "\t" +
           I("Net Future Value (NFV):", 28, "$2,295.23", 16) + "\r\n" + I("Ending Date: ", 28, "01/15/2025", 16) +
           "\t" + I("Total Years Invested: ", 28, "1.00", 16);
}

TEST_F(SeriesText, FutureValueInputsCopy)
{
    // The inputs have to be handed over before Calculate, and Calculate has to run before the
    // copy, since the lower half of the expected text consists of results.
    TbufFV b;
    b.SetTitle("Future Value (FV) Schedule 1");
    b.SetTransferRec(FVExample());
    b.Calculate();
    EXPECT_EQ(b.CopyText(), FVItems());
}

TEST_F(SeriesText, FutureValueScheduleCopy)
{
    TbufFV b;
    b.SetTitle("Future Value (FV) Schedule 1");
    b.SetTransferRec(FVExample());
    b.Calculate();
    TAccountInfo account;
    account.FName = "John";
    account.Initial = "Q";
    account.LName = "Public";
    account.City = "Springfield";
    account.State = "IL";
    account.Phone1 = "217-555-0100";
    account.Phone2 = "   -   -    ";  // the mask's empty text
    const std::string text = b.ScheduleCopyText(account, "Ann Preparer");
    // The first name, initial and last name are joined into one value, and city and state share a
    // line under a blank label. Phone 2 holds dashes and blanks but no digits, so no line is
    // expected for it.
    const std::string block = I("Prepared For:", 19, "John Q. Public", 25) + "\r\n" +
                              I(" ", 19, "Springfield, IL", 25) + "\r\n" + I("Phone 1:", 19, "217-555-0100", 25) + "\r\n";
    // "Per/Yr" has six characters in a width of 5 and is kept whole, so this column is wider than
    // its padding. The tabs, not the widths, separate the cells.
    const std::string heads = L("Per/Yr", 5) + "\t" + R("Date", 10) + "\t" + R("Amount", 15) + "\t" + R("Interest", 15) +
                              "\t" + R("Rate", 6) + "\t" + R("Running Interest", 17) + "\t" + R(" Running Amount", 15) +
                              "\t" + R("Future Value", 15) + "\t" + R("Taxes Paid", 15) + "\t" +
                              R("Inflation Loss", 15) + "\t" + R("Net FV", 15) + "\r\n\r\n";
    // The opening line carries the present value as its amount and as both balances, with no
    // interest yet. Its rate has two decimals, while the same rate among the items above has four.
    const std::string opening = L("Init/01", 5) + "\t" + R("01/15/2024", 10) + "\t" + R("$1,000.00", 15) + "\t" +
                                R("$0.00", 15) + "\t" + R("6.00", 6) + "\t" + R("$0.00", 17) + "\t" +
                                R("$1,000.00", 15) + "\t" + R("$1,000.00", 15) + "\t" + R("$0.00", 15) + "\t" +
                                R("$0.00", 15) + "\t" + R("$1,000.00", 15) + "\r\n";
    // First deposit: 1,000 x 0.5 % = 5.00 of interest.
    const std::string first = L("1/01", 5) + "\t" + R("02/15/2024", 10) + "\t" + R("$100.00", 15) + "\t" +
                              R("$5.00", 15) + "\t" + R("6.00", 6) + "\t" + R("$5.00", 17) + "\t" + R("$1,100.00", 15) +
                              "\t" + R("$1,105.00", 15) + "\t" + R("$0.00", 15) + "\t" + R("$0.00", 15) + "\t" +
                              R("$1,105.00", 15) + "\r\n";
    // Joins the items, the account block, the headings and the first two rows into one prefix, so
    // the blank lines between the sections are compared as well.
    const std::string head = FVItems() + "\r\n\r\n" + block + "\r\n" + heads + opening + first;
    // Stops the test when the text is too short. The tail compared below is shorter than this
    // head, so the check also keeps text.size() - tail.size() from wrapping below zero.
    ASSERT_GE(text.size(), head.size());
    EXPECT_EQ(text.substr(0, head.size()), head);
    // Starts with the last cell of the last row. Without tax or inflation the net future value
    // equals the future value, so it must be 2,295.23 again, followed by a blank line and the
    // preparer.
    const std::string tail = R("$2,295.23", 15) + "\r\n\r\n" + I("Prepared By:", 19, "Ann Preparer", 25) + "\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// An empty account writes no empty "Prepared For:" line and no line of blanks; a business alone is named.
TEST_F(SeriesText, PreparedForBlockOfAnEmptyAccount)
{
    // Apart from the phone mask set next, the account keeps its default values, so whatever the
    // block printed would have to come from an empty field or from the mask.
    TAccountInfo account;
    account.Phone1 = "   -   -    ";
    EXPECT_EQ(PreparedForBlock(account, 19), "");
    account.Business = "Carter Savings";
    // The business line stands first and alone: with no name to show, no "Prepared For:" label is
    // expected above it.
    EXPECT_EQ(PreparedForBlock(account, 19), I("Business:", 19, "Carter Savings", 25) + "\r\n");
}


// NPER(0.5 %, -1000, 100000) = 138.98: 139 withdrawals, 38,975.73 of interest.
TEST_F(SeriesText, AnnuityInputsCopyWithAnOverlongLabel)
{
    TbufAnnuity b;
    b.SetTitle("Annuity Schedule 1");
    // The replacement caption has 36 characters against a label width of 25. It must appear uncut,
    // so its item grows from 42 to 53 characters and the second item on that line moves right.
    b.Captions[acPV] = "Present value of the whole annuity?:";
    b.SetTransferRec(AnnuityExample());
    b.Calculate();
    // 138 withdrawals of 1,000 and a last one of 975.73 make 138,975.73, which is 38,975.73 more
    // than the 100,000 paid in. 139 months from 01/01/2024 are 11 years and 7 months, hence
    // 08/01/2035 and 11.6 years. The withdrawal item uses widths 27 and 14 instead of 25 and 16,
    // so its total width stays 42. Unlike the future value copy, this text ends with a line break.
    const std::string expected =
        "Annuity Schedule 1\r\n\r\n" + I("Present value of the whole annuity?:", 25, "$100,000.00", 16) + "\t\t" +
        I("Deposit / Withdrawal (-)?:", 27, "($1,000.00)", 14) + "\r\n" + I("Starting Date?:", 25, "01/01/2024", 16) +
        "\t\t" + I("Initial Annual Rate?:", 25, "6.0000", 15) + "%\r\n" + I("Cash Flow Frequency?:", 25, "Monthly", 16) +
        "\t\t" + I("Compounding Period?:", 25, "Monthly", 16) + "\r\n" + I("Days In Year?:", 25, "360", 16) + "\t\t" +
        I("Payment Method?:", 25, "Arrears", 16) + "\r\n" + I("Inflation Rate?:", 25, "0.0", 15) + "%\t\t" +
        I("Marginal Tax Rate?:", 25, "0.0", 15) + "%\r\n\r\n" + I("Net Cash Flow:", 25, "($138,975.73)", 16) + "\t\t" +
        I("Interest Earned:", 25, "$38,975.73", 16) + "\r\n" + I("After Tax Withdrawal:", 25, "($138,975.73)", 16) +
        "\t\t" + I("Number of Cash Flows:", 25, "139", 16) + "\r\n" + I("Total Years:", 25, "11.6", 16) + "\t\t" +
        I("Ending Date:", 25, "08/01/2035", 16) + "\r\n";
    EXPECT_EQ(b.CopyText(), expected);
}

TEST_F(SeriesText, AnnuityScheduleCopy)
{
    TbufAnnuity b;
    b.SetTitle("Annuity Schedule 1");
    b.SetTransferRec(AnnuityExample());
    b.Calculate();
    // Called without an account or a preparer, so the items are followed directly by the table
    // headings.
    const std::string text = b.ScheduleCopyText();
    // Every label with a TAB after it before it is padded.
    const std::string items = "Annuity Schedule 1\r\n\r\n" + I("Present Value?:\t", 25, "$100,000.00", 16) + "\t\t" +
                              I("Deposit / Withdrawal (-)?:\t", 27, "($1,000.00)", 14) + "\r\n" +
                              I("Starting Date?:\t", 25, "01/01/2024", 16) + "\t\t" +
                              I("Initial Annual Rate?:\t", 25, "6.0000", 18) + "%\r\n";
    // The TAB counts as one character of the label width: "Deposit / Withdrawal (-)?:" has 26
    // characters and its TAB fills the 27 exactly. The rate value is 18 wide here, not 15 as in
    // the copy of the inputs.
    EXPECT_EQ(text.substr(0, items.size()), items);
    // Begins with the last item so that the search also fixes the two blank lines before the
    // table. The upper heading line has eight cells against nine below: its blank cell of 32
    // stands for the 17 and 15 of the net cash flow and balance columns. "Total Withdrawal" is one
    // character over its width and stays whole.
    const std::string heads =
        I("Ending Date:\t", 25, "08/01/2035", 18) + "\r\n\r\n\r\n" + L(" ", 5) + "\t" + R(" ", 10) + "\t" + R(" ", 15) +
        "\t" + R(" ", 6) + "\t" + R(" ", 15) + "\t" + R("Total", 15) + "\t" + R(" ", 32) + "\t" +
        R("Total Withdrawal", 15) + "\r\n" + L("Per/Yr", 5) + "\t" + R("Date", 10) + "\t" + R("(Withdrawal)", 15) +
        "\t" + R("Rate", 6) + "\t" + R("Interest Earned", 15) + "\t" + R("Interest", 15) + "\t" +
        R("Net Cash Flow:", 17) + "\t" + R("Balance", 15) + "\t" + R("After Taxes", 15) + "\r\n\r\n" +
        L("Init/01", 5) + "\t" + R("01/01/2024", 10) + "\t" + R("$100,000.00", 15) + "\t" + R("6.00", 6) + "\t" +
        R("$0.00", 15) + "\t" + R("$0.00", 15) + "\t" + R("$0.00", 17) + "\t" + R("$100,000.00", 15) + "\t" +
        R("$100,000.00", 15) + "\r\n";
    // Searches the whole text, because the items between the beginning checked above and the
    // headings are not compared here. A failure prints the first 2,000 characters to show what was
    // written instead.
    EXPECT_NE(text.find(heads), std::string::npos) << text.substr(0, 2000);
    // The last withdrawal: 975.73 takes the balance to 0.
    const std::string last = L("139/12", 5) + "\t" + R("08/01/2035", 10) + "\t" + R("($975.73)", 15) + "\t";
    // Twelve periods make a year, so periods 133 to 144 belong to year 12 and the last label is
    // "139/12". The trailing tab in the searched text makes sure that the amount cell ends there.
    EXPECT_NE(text.find(last), std::string::npos);
}


// PV(1 %, 12, -1000) = 11,255.08.
TEST_F(SeriesText, PresentValueInputsCopy)
{
    TbufPVSeries b;
    b.SetTitle("PV of a Series 1");
    b.SetTransferRec(PVExample());
    b.Calculate();
    // One item to a line, with the labels 30 wide. The starting date has a two-digit year here,
    // whereas the rows of the schedule copy write four digits. The total is 12 x 1,000 =
    // 12,000.00.
    const std::string expected = "PV of a Series 1\r\n\r\n" + I("Periodic Amount?:", 30, "$1,000.00", 16) + "\r\n" +
                                 I("Starting Date?:", 30, "01/01/24", 16) + "\r\n" + I("Total Periods?:", 30, "12", 16) +
                                 "\r\n" + I("Assumed Rate?:", 30, "12.0000", 15) + "%\r\n" +
                                 I("Cash Flow Frequency?:", 30, "Monthly", 16) + "\r\n" +
                                 I("Compounding Period?:", 30, "Monthly", 16) + "\r\n" +
                                 I("Days In Year?:", 30, "360", 16) + "\r\n\r\n" +
                                 I("Present Value:", 30, "$11,255.08", 16) + "\r\n" +
                                 I("Total of Periodic Cash Flows:", 30, "$12,000.00", 16) + "\r\n" +
                                 I("Total Years:", 30, "1.00", 16) + "\r\n";
    EXPECT_EQ(b.CopyText(), expected);
}

// Each row shows its own line's present value (1000 / 1.01^k) and the running sum through it.
TEST_F(SeriesText, PresentValueScheduleCopyShowsEachLinesOwnValue)
{
    TbufPVSeries b;
    b.SetTitle("PV of a Series 1");
    b.SetTransferRec(PVExample());
    b.Calculate();
    // An empty account adds no block, so the table headings follow the items after blank lines
    // alone.
    const std::string text = b.ScheduleCopyText(TAccountInfo{});
    // The items are not those of the inputs copy: the rate comes after the two periods, the days
    // in the year are left out, and the total stands before the present value. Sharing one
    // expected text between the two tests would therefore fail.
    const std::string items = "PV of a Series 1\r\n\r\n" + I("Periodic Amount?:", 30, "$1,000.00", 16) + "\r\n" +
                              I("Starting Date?:", 30, "01/01/24", 16) + "\r\n" + I("Total Periods?:", 30, "12", 16) +
                              "\r\n" + I("Cash Flow Frequency?:", 30, "Monthly", 16) + "\r\n" +
                              I("Compounding Period?:", 30, "Monthly", 16) + "\r\n" +
                              I("Assumed Rate?:", 30, "12.0000", 15) + "%\r\n\r\n" +
                              I("Total of Periodic Cash Flows:", 30, "$12,000.00", 16) + "\r\n" +
                              I("Present Value:", 30, "$11,255.08", 16) + "\r\n" + I("Total Years:", 30, "1.00", 16) +
                              "\r\n\r\n\r\n\r\n" + L(" ", 5) + "\t" + R(" ", 10) + "\t" + R("Adjusted", 15) + "\t" +
                              R("Running", 15) + "\t" + R("* PV of a", 15) + "\t" + R("** Running", 15) + "\r\n" +
                              L("Per/Yr", 5) + "\t" + R("Date", 10) + "\t" + R("Amount", 15) + "\t" + R("Amount", 15) +
                              "\t" + R("Deposit/", 15) + "\t" + R("PV", 15) + "\r\n\r\n";
    // Builds one table row from literal cells, with the same widths as the headings: 5, 10 and
    // four times 15.
    auto row = [](const char* label, const char* date, const char* amount, const char* running, const char* pv,
                  const char* runningPV) {
        return L(label, 5) + "\t" + R(date, 10) + "\t" + R(amount, 15) + "\t" + R(running, 15) + "\t" + R(pv, 15) +
               "\t" + R(runningPV, 15) + "\r\n";
    };
    // 1,000 / 1.01 = 990.10 and 1,000 / 1.0201 = 980.30, which add up to 1,970.40 in the running
    // column. A row that showed its neighbour's value would differ in the fifth cell.
    const std::string rows = row("Init/01", "01/01/2024", "$0.00", "$0.00", "$0.00", "$0.00") +
                             row("1/01", "02/01/2024", "$1,000.00", "$1,000.00", "$990.10", "$990.10") +
                             row("2/01", "03/01/2024", "$1,000.00", "$2,000.00", "$980.30", "$1,970.40");
    EXPECT_EQ(text.substr(0, items.size() + rows.size()), items + rows);
    // The twelfth deposit still belongs to year 1, hence "12/01". Its own value is 1,000 / 1.01^12
    // = 887.45, and the running sum ends at the present value shown among the items. Rows 3 to 11
    // are not compared.
    const std::string tail = row("12/01", "01/01/2025", "$1,000.00", "$12,000.00", "$887.45", "$11,255.08") +
                             "\r\n\r\n* PV of N period's deposit after N periods.\r\n\r\n"
                             "** PV of accumulated deposits through period N.\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Never calculated: the head lines, no rows, and the footnotes still.
TEST_F(SeriesText, PresentValueScheduleCopyOfAnEmptySchedule)
{
    // Calculate is left out on purpose of this case: the buffer has its inputs but no lines. The
    // headings must then be followed directly by the blank lines and the footnotes.
    TbufPVSeries b;
    b.SetTransferRec(PVExample());
    const std::string text = b.ScheduleCopyText(TAccountInfo{});
    const std::string tail = L("Per/Yr", 5) + "\t" + R("Date", 10) + "\t" + R("Amount", 15) + "\t" + R("Amount", 15) +
                             "\t" + R("Deposit/", 15) + "\t" + R("PV", 15) + "\r\n\r\n\r\n\r\n" +
                             "* PV of N period's deposit after N periods.\r\n\r\n"
                             "** PV of accumulated deposits through period N.\r\n\r\n";
    // Keeps the subtraction in the next check from wrapping when the text is shorter than the
    // expected tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

namespace {

// The printed summary: the bold title centred, labels at 0.5 and 4.5 inches, values ending at 3.75 and
// 7.75 inches (monospace stand-in: 0.6 em a character).
TEST_F(SeriesText, FutureValueSummaryPage)
{
    TbufFV b;
    b.SetTitle("Future Value (FV) Schedule 1");
    b.SetTransferRec(FVExample());
    b.Calculate();
    const auto doc = b.SummaryPage(TSeriesPrintSettings{});
    const auto texts = doc.textsOn(1);
    ASSERT_EQ(texts.size(), 1u + 10 * 4);
    EXPECT_EQ(texts[0]->text, "Future Value (FV) Schedule 1");
    EXPECT_TRUE(texts[0]->font.bold);
    // Width of one character in inches: 10 points are 10/72 inch, and 0.6 of that is about 0.0833.
    // The 28 characters of the title take 2.333 inches and so begin at 3.083.
    const double em = 10.0 / 72 * 0.6;
    EXPECT_NEAR(texts[0]->x, 8.5 / 2 - texts[0]->text.size() * em / 2, 1e-9);
    EXPECT_EQ(texts[1]->text, "Present Value?:");
    EXPECT_NEAR(texts[1]->x, 0.5, 1e-9);
    EXPECT_EQ(texts[2]->text, "$1,000.00");
    // Right-aligned values are checked by their right edge: nine characters take 0.75 inch, so
    // "$1,000.00" begins at 3.0 and ends at 3.75.
    EXPECT_NEAR(texts[2]->x + 9 * em, 3.75, 1e-9);
    EXPECT_EQ(texts[3]->text, "Total Periods? (#):");
    EXPECT_NEAR(texts[3]->x, 4.5, 1e-9);
    EXPECT_EQ(texts[4]->text, "12");
    EXPECT_EQ(texts[25]->text, "Future Value:");
    EXPECT_EQ(texts[26]->text, "$2,295.23");
    // Lines are 1/6 inch apart. Two steps are 0.333 inch and pass the limit of 0.317, while a
    // single step of 0.167 does not.
    EXPECT_GT(texts[25]->y - texts[21]->y, 1.9 / 6);  // a blank line between inputs and results
    EXPECT_EQ(texts[40]->text, "1.00");
}

}  // namespace

namespace {

// Runs the steps in the order the page needs: title and inputs first, then the calculation, then
// the drawing. The buffer stays with the caller, and a new kind of buffer works here if it offers
// these four methods.
template <class Buffer, class Record>
platform::print::PageDocument Summary(Buffer& b, const char* title, const Record& inputs)
{
    b.SetTitle(title);
    b.SetTransferRec(inputs);
    b.Calculate();
    return b.SummaryPage(TSeriesPrintSettings{});
}

// The annuity's summary: labels at 0.75 and 4.5 inches, values ending at 3.75 and 7.9 inches, a blank
// line between the five input lines and the three result lines. NPER(0.5 %, -1000, 100000) = 138.98.
TEST_F(SeriesText, AnnuitySummaryPage)
{
    TbufAnnuity b;
    const auto doc = Summary(b, "Annuity Schedule 1", AnnuityExample());
    const auto texts = doc.textsOn(1);
    // The percent sign belongs to the value's text on the page, and both zero rates have four
    // decimals. Total years reads 11.58 here, against 11.6 in the clipboard text.
    const std::vector<std::array<std::string, 4>> lines = {
        {"Present Value?:", "$100,000.00", "Deposit / Withdrawal (-)?:", "($1,000.00)"},
        {"Starting Date?:", "01/01/2024", "Initial Annual Rate?:", "6.0000%"},
        {"Cash Flow Frequency?:", "Monthly", "Compounding Period?:", "Monthly"},
        {"Days In Year?:", "360", "Payment Method?:", "Arrears"},
        {"Inflation Rate?:", "0.0000%", "Marginal Tax Rate?:", "0.0000%"},
        {"Net Cash Flow:", "($138,975.73)", "Interest Earned:", "$38,975.73"},
        {"After Tax Withdrawal:", "($138,975.73)", "Number of Cash Flows:", "139"},
        {"Total Years:", "11.58", "Ending Date:", "08/01/2035"}};
    // Has to be an ASSERT, because the loop below indexes four texts for each of the eight lines
    // and would read past the end if some were missing.
    ASSERT_EQ(texts.size(), 1 + 4 * lines.size());
    EXPECT_EQ(texts[0]->text, "Annuity Schedule 1");
    const double em = 10.0 / 72 * 0.6, line = 1.0 / 6;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Views the four texts of line i as t[0] to t[3], label and value in turn. For i = 2 these
        // are texts[9] to texts[12].
        const auto* t = &texts[1 + 4 * i];
        for (int k = 0; k < 4; ++k) EXPECT_EQ(t[k]->text, lines[i][k]) << i;
        EXPECT_NEAR(t[0]->x, 0.75, 1e-9);
        EXPECT_NEAR(t[1]->x + t[1]->text.size() * em, 3.75, 1e-9);
        EXPECT_NEAR(t[2]->x, 4.5, 1e-9);
        EXPECT_NEAR(t[3]->x + t[3]->text.size() * em, 7.9, 1e-9);
        EXPECT_NEAR(t[0]->y - texts[1]->y, (i + (i >= 5 ? 1 : 0)) * line, 1e-9) << i;
    }
}

// The present value summary: one line per item, each "%-30s %16..." line centred on the page's middle
// (4.25 inches on letter paper). PV(1 %, 12, -1000) = 11,255.08.
TEST_F(SeriesText, PresentValueSummaryPage)
{
    TbufPVSeries b;
    const auto doc = Summary(b, "Present Value of a Series Schedule 1", PVExample());
    const auto texts = doc.textsOn(1);
    // The rate line is padded to 29 + 1 + 15 and gets its "%", which makes 46 characters against
    // 47 for the others. Since the lines are centred, it begins half a character further right
    // than its neighbours.
    const std::vector<std::string> lines = {
        I("Periodic Amount?:", 30, "$1,000.00", 16), I("Starting Date?:", 30, "01/01/24", 16),
        I("Total Periods?:", 30, "12", 16),          I("Cash Flow Frequency?:", 30, "Monthly", 16),
        I("Compounding Period?:", 30, "Monthly", 16), I("Days In Year?:", 30, "360", 16),
        I("Assumed Rate?:", 29, "12.0000", 15) + "%", I("Present Value:", 30, "$11,255.08", 16),
        I("Total of Periodic Cash Flows:", 30, "$12,000.00", 16), I("Total Years:", 30, "1.00", 16)};
    ASSERT_EQ(texts.size(), 1 + lines.size());
    EXPECT_EQ(texts[0]->text, "Present Value of a Series Schedule 1");
    const double em = 10.0 / 72 * 0.6, line = 1.0 / 6;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(texts[1 + i]->text, lines[i]);
        // Checks the middle of the line instead of its left edge, which differs between the 46 and
        // 47 character lines.
        EXPECT_NEAR(texts[1 + i]->x + lines[i].size() * em / 2, 4.25, 1e-9) << i;
        EXPECT_NEAR(texts[1 + i]->y - texts[1]->y, (i + (i >= 7 ? 1 : 0)) * line, 1e-9) << i;
    }
}

}  // namespace
