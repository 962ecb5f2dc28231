// The loan comparison model against spreadsheet figures: PMT and CUMIPMT of the two loans (the engine pays
// a cent-rounded payment, hence the small tolerances on the running interest).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculators/advisers_property/loan_compare_buffer.h"
#include "core/date_math.h"
#include "equations/adviser_equations.h"
#include "tests/calculators/advisers_property/adviser_examples.h"
#include "tests/calculators/advisers_property/adviser_files.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"
#include "tests/support/point_number.h"
#include "tests/support/raised_code.h"

namespace {

using adviser_examples::TwoLoans;

// Text padded to a width, left- or right-aligned, as the copy text's columns are.
std::string L(const std::string& s, std::size_t w) { return s + std::string(w > s.size() ? w - s.size() : 0, ' '); }
// The width is compared before subtracting because size_t is unsigned, so a negative gap would
// wrap to a huge count. Text wider than its column comes back whole: the 40-character "Property
// sold after how many years? (#)?" gets no padding at width 32.
std::string R(const std::string& s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

// Reads the first dollar amount at or after a position, dropping thousands commas, so "$29,027.39"
// becomes 29027.39. Callers with several amounts in one paragraph pass the position of the phrase
// before the one they want.
double Money(const std::string& text, std::size_t at)
{
    std::string digits;
    // With no dollar sign from that position on, find gives npos and the added 1 wraps to 0. The
    // scan then starts at the beginning of the text and stops at its first character that is not a
    // digit, comma or point.
    for (std::size_t i = text.find('$', at) + 1; i < text.size() && (isdigit(text[i]) || text[i] == ',' || text[i] == '.'); ++i)
        if (text[i] != ',') digits += text[i];
    // An amount that closes a sentence, as in "$817.08.", has also collected the full stop, which
    // is removed before the conversion.
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
    return PointNumber(digits);
}

// A new fixture object is built for each test, so no record, setting or calculated text carries
// over from one test to the next.
class LoanCompare : public UnitedStatesFormatsTest {
protected:
    // Declared before the buffer, which receives its address. Members are destroyed in reverse
    // order, so the store outlives the buffer that points to it.
    KeyStore store;
    TbufLoanCompare buffer{&store};
    ProcessFolder folder{"loancomp"};
    std::string path(const char* name) const { return folder.path(name); }
    // The record goes in first because Calculate takes its inputs from the buffer. Tests that
    // expect an error make the two calls themselves, so that just the Calculate call is watched
    // for the code.
    void calculate(const TadvPointsTransferClass& v)
    {
        buffer.SetTransferRec(v);
        buffer.Calculate();
    }
    // A reference into the buffer's own record, so it shows the text of the latest successful
    // calculation. A test that needs an earlier text must copy the vector.
    const std::vector<std::string>& narrative() const { return buffer.TransferRec().Narrative; }
};

TEST_F(LoanCompare, SoldAfterFiveYearsNamesSixtyPaymentsAndTheSpreadsheetInterest)
{
    // The sample pair is 100,000 each: loan 1 over 360 payments at 6 % with 2 points, loan 2 over
    // 180 payments at 5.5 % without points. The argument is the number of years until the sale.
    calculate(TwoLoans(5));
    ASSERT_EQ(narrative().size(), 8u);
    // PMT(0.5 %, 360, -100000) = 599.55; PMT(5.5 %/12, 180, -100000) = 817.08.
    EXPECT_EQ(narrative()[0], "     First, your monthly payment for loan 1 will be $599.55 and the monthly payment "
                              "for loan 2 will be $817.08.");
    // Paragraphs stand at the even indexes and blank lines at the odd ones, so the second
    // paragraph is entry 2 and the third is entry 4.
    const std::string& p2 = narrative()[2];
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a starts-with test.
    EXPECT_EQ(p2.rfind("     After 60 Monthly payment for loan 1 and 60 Monthly payment for loan 2 or 5 years, "
                       "you'll have paid $",
                       0),
              0u)
        << p2;
    // -CUMIPMT(0.5 %, 360, 100000, 1, 60, 0) = 29,027.39; -CUMIPMT(5.5 %/12, 180, 100000, 1, 60, 0) = 24,314.00.
    const double interest1 = Money(p2, p2.find("you'll have paid"));
    // Starting at the loan 2 phrase steps over loan 1's interest and the $2,000.00 of points,
    // which would otherwise be read first.
    const double interest2 = Money(p2, p2.find("For loan 2 you'll have paid"));
    EXPECT_NEAR(interest1, 29027.39, 0.10);
    EXPECT_NEAR(interest2, 24314.00, 0.10);
    EXPECT_NE(p2.find("another $2,000.00 in points will have been paid at the time the loan was taken out. "),
              std::string::npos);
    const std::string& p3 = narrative()[4];
    ASSERT_EQ(p3.rfind("     Since loan 2 will save you $", 0), 0u) << p3;
    // Half a cent is enough here because the three amounts come from one calculation: 29,027.39 +
    // 2,000 - 24,314.00 = 6,713.39. The next check compares with the spreadsheet, so it must allow
    // for the drift of both interest figures.
    EXPECT_NEAR(Money(p3, 0), interest1 + 2000 - interest2, 0.005);
    EXPECT_NEAR(Money(p3, 0), 6713.39, 0.15);
    // Entry 6 is kept for the note on amortized points. It stays empty here because the points are
    // paid with the first payment, yet it still counts towards the eight entries.
    EXPECT_EQ(narrative()[6], "");
    for (int i : {1, 3, 5, 7}) EXPECT_EQ(narrative()[i], "");
}

// 300,000 over 360 months at 6.5 % against 6.125 % with 2 points (6,000), sold after 7 years, checked against
// schedules of cent-rounded payments: PMT 1,896.20 and 1,822.83; interest over 84 payments 130,530.01 and
// 122,631.71; loan 2 saves 130,530.01 - (122,631.71 + 6,000) = 1,898.30.
TEST_F(LoanCompare, SevenYearsOfTwoMortgagesMatchCentRoundedSchedules)
{
    TadvPointsTransferClass v = TwoLoans(7, 360);
    v.PV1Value = v.PV2Value = 300000;
    // 6.5 and 6.125 are exact in binary, so holding the rates in single precision does not move
    // the expected payments.
    v.Rate1Value = 6.5f;
    v.Points1Value = 0;
    v.Rate2Value = 6.125f;
    v.Points2Value = 2;
    calculate(v);
    // The payment is already rounded to the cent, so it must equal the schedule's figure apart
    // from floating-point noise.
    EXPECT_NEAR(buffer.Result(1).Payment, 1896.20, 1e-9);
    EXPECT_NEAR(buffer.Result(2).Payment, 1822.83, 1e-9);
    EXPECT_EQ(buffer.Result(1).PaymentsBeforeSale, 84);
    // The expected sum comes from a schedule that uses the same cent-rounded payment. It therefore
    // has to agree to half a cent, where the CUMIPMT comparisons need 0.10.
    EXPECT_NEAR(buffer.Result(1).InterestPaid, 130530.01, 0.005);
    EXPECT_NEAR(buffer.Result(2).InterestPaid, 122631.71, 0.005);
    EXPECT_NEAR(buffer.Result(1).Total - buffer.Result(2).Total, 1898.30, 0.005);
}

TEST_F(LoanCompare, FullTermTotalsArePaymentsLessTheAmountPlusPoints)
{
    // Thirty years are 360 monthly payments, the whole of loan 1 and more than the 180 of loan 2.
    // Neither loan is sold early, and the totals come from whole payments instead of a running
    // interest sum.
    calculate(TwoLoans(30));
    // 360 x 599.55 - 100,000 + 2,000 and 180 x 817.08 - 100,000.
    EXPECT_NEAR(buffer.Result(1).Total, 117838.00, 1e-6);
    EXPECT_NEAR(buffer.Result(2).Total, 47074.40, 1e-6);
    // The saving is the difference of the two totals: 117,838.00 - 47,074.40 = 70,763.60.
    EXPECT_NE(narrative()[4].find("Since loan 2 will save you $70,763.60 before tax"), std::string::npos);
    EXPECT_EQ(narrative()[6], "");
}

TEST_F(LoanCompare, AmortizedPointsAreFinancedAndLeftOutOfAnEarlySale)
{
    TadvPointsTransferClass v = TwoLoans(30);
    // Amortized points are added to the amount borrowed: 2 % of 100,000 makes 102,000 financed,
    // and the payment is worked out on that sum.
    v.PointsPaidMthdSimple1Xfer = TbufLoanCompare::pmAmortized;
    calculate(v);
    // PMT(0.5 %, 360, -102000) = 611.5415.
    EXPECT_DOUBLE_EQ(buffer.Result(1).Financed, 102000);
    EXPECT_NEAR(buffer.Result(1).Payment, 611.54, 1e-9);
    // The amount taken off is the 100,000 received and not the 102,000 financed, so the points
    // stay in the cost: 220,154.40 - 100,000 = 120,154.40.
    EXPECT_NEAR(buffer.Result(1).Total, 360 * 611.54 - 100000, 1e-6);
    EXPECT_EQ(narrative()[6], "");

    // The same loans sold after 60 payments now take the early-sale path, where the total is the
    // interest on 102,000 and no separate points are added.
    v.SoldAfterValue = 5;
    calculate(v);
    // -CUMIPMT(0.5 %, 360, 102000, 1, 60, 0) = 29,607.94.
    EXPECT_NEAR(buffer.Result(1).Total, 29607.94, 0.10);
    EXPECT_DOUBLE_EQ(buffer.Result(1).Total, buffer.Result(1).InterestPaid);
    // The note needs both conditions, amortized points and an early sale. The full-term run above
    // leaves this entry empty.
    EXPECT_EQ(narrative()[6].rfind("     Note: Since the property is sold prior to both loans being paid off", 0), 0u);
    EXPECT_NE(narrative()[2].find("in points is being paid off as part of the regular payment"), std::string::npos);
}

TEST_F(LoanCompare, TheSaleAtTheLastPaymentIsTheFullTerm)
{
    // A sale that falls exactly on the last payment counts as paid off, so the early-sale test has
    // to be a strict comparison. Loan 1, with 360 payments, is still sold early at the same date.
    calculate(TwoLoans(15));  // 12 x 15 = 180, loan 2's term
    EXPECT_FALSE(buffer.Result(2).SoldEarly);
    EXPECT_EQ(buffer.Result(2).PaymentsBeforeSale, 180);
    EXPECT_TRUE(buffer.Result(1).SoldEarly);
    EXPECT_NEAR(buffer.Result(2).Total, 180 * buffer.Result(2).Payment - 100000, 1e-6);
}

TEST_F(LoanCompare, EqualLoansNameLoanTwoWithNothingSaved)
{
    // Loan 2 is given loan 1's term, rate and points, so both totals are equal. A tie must take
    // the wording that names loan 2, with $0.00 saved.
    TadvPointsTransferClass v = TwoLoans(5);
    v.NumPmts2Value = 360;
    v.Rate2Value = 6;
    v.Points2Value = 2;
    calculate(v);
    EXPECT_EQ(narrative()[4].rfind("     Since loan 2 will save you $0.00 before tax", 0), 0u);
}

TEST_F(LoanCompare, ChecksComeInOrderAndRefuseOnlyZero)
{
    // Some cases break two inputs at once to fix the order of the checks: a zero first amount
    // together with a zero second term must give 110 and not 111. The order is amounts, payment
    // counts, rates, then the sale.
    struct Case {
        const char* name;
        void (*change)(TadvPointsTransferClass&);
        int code;
    } cases[] = {
        {"amount 1", [](TadvPointsTransferClass& v) { v.PV1Value = 0; v.NumPmts2Value = 0; }, 110},
        {"amount 2", [](TadvPointsTransferClass& v) { v.PV2Value = 0; }, 110},
        {"payments 1", [](TadvPointsTransferClass& v) { v.NumPmts1Value = 0; v.Rate1Value = 0; }, 111},
        {"payments 2", [](TadvPointsTransferClass& v) { v.NumPmts2Value = 0; }, 111},
        {"rate 1", [](TadvPointsTransferClass& v) { v.Rate1Value = 0; v.SoldAfterValue = 0; }, 112},
        {"rate 2", [](TadvPointsTransferClass& v) { v.Rate2Value = 0; }, 112},
        {"sold after", [](TadvPointsTransferClass& v) { v.SoldAfterValue = 0; }, 113},
        {"negative sale passes", [](TadvPointsTransferClass& v) { v.SoldAfterValue = -1; }, 0},
    };
    // A good calculation first, so that there is a narrative a refused one could damage. The next
    // line copies it, since narrative() refers to the live record.
    calculate(TwoLoans(5));
    const std::vector<std::string> before = narrative();
    // The negative sale has to stay last. It is the one case that calculates, so it replaces the
    // narrative the others are compared with, and the checks after the loop read its results.
    for (const Case& c : cases) {
        TadvPointsTransferClass v = TwoLoans(5);
        c.change(v);
        buffer.SetTransferRec(v);
        EXPECT_EQ(RaisedCode([&] { buffer.Calculate(); }), c.code) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(narrative(), before) << c.name;
        }
    }
    // A negative sale counts both loans as sold early with no payment before it.
    EXPECT_EQ(buffer.Result(1).PaymentsBeforeSale, -12);
    // Minus one year gives 12 x -1 = -12 payments, so the interest must come out as zero and not
    // as a negative sum.
    EXPECT_DOUBLE_EQ(buffer.Result(1).InterestPaid, 0);
}

TEST_F(LoanCompare, FirstPaymentOnePeriodAfterTheLoanByCode)
{
    const TDateTime loan = 45000;  // 15 March 2023
    // Codes 1 to 5 are counted in days and looked up at code - 1, so code 4 gives 15 days. From
    // code 6 on the period is counted in calendar months.
    const int days[] = {1, 7, 14, 15, 28};
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(TbufLoanCompare::FirstPaymentDate(loan, static_cast<std::uint8_t>(code)), loan + days[code - 1]);
    const int months[] = {1, 2, 3, 4, 6, 12};
    for (int code = 6; code <= 11; ++code)
        EXPECT_EQ(TbufLoanCompare::FirstPaymentDate(loan, static_cast<std::uint8_t>(code)),
                  TcalcDateMathEx::AddMonths(months[code - 6], 0, loan))
            << code;
    // A fixed day number, so the month branch is not checked solely against the function it may
    // share. March has 31 days: 45000 + 31 = 45031.
    EXPECT_EQ(TbufLoanCompare::FirstPaymentDate(loan, 6), 45031);  // 15 April 2023
}

TEST_F(LoanCompare, ClipboardTextLaysTheInputsOutInColumns)
{
    // The columns end at characters 49 and 70 in the two-column rows. The pieces differ but add up
    // alike: 32 + 1 + 16 and 28 + 1 + 20 are both 49, and a rate is padded to 15 to leave room for
    // its percent sign.
    calculate(TwoLoans(5));
    const std::string text = buffer.ClipboardText();
    const std::string expected =
        "Loan Comparison Adviser\r\n\r\n" + R("Loan 1", 49) + " " + R("Loan 2", 20) + " \r\n\r\n" +
        L("Amount of loan? ($):", 32) + " " + R("$100,000.00", 16) + " " + R("$100,000.00", 20) + " \r\n" +
        L("Term, Number of Periods? (#):", 32) + " " + R("360", 16) + " " + R("180", 20) + " \r\n" +
        L("Annual Interest rate?:", 32) + " " + R("6.000", 15) + "% " + R("5.500", 19) + "% \r\n" +
        L("Payment Period?:", 32) + " " + R("Monthly", 16) + R("Monthly", 21) + "\r\n" +
        L("Compounding Period?:", 28) + " " + R("Monthly", 20) + R("Monthly", 21) + "\r\n" +
        L("Points? (#):", 32) + " " + R("2.000", 16) + " " + R("0.000", 20) + " \r\n" +
        L("Points Paid How?:", 28) + " " + R("With First", 20) + R("With First", 21) + "\r\n\r\n" +
        L("Property sold after how many years? (#)?", 32) + " " + R("5", 12) + "\r\n\r\n";
    // This must stop the test on a mismatch, because the substr that follows throws when the text
    // is shorter than the expected part.
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    const auto& n = narrative();
    EXPECT_EQ(text.substr(expected.size()), n[0] + " \r\n\r\n" + n[2] + " \r\n\r\n" + n[4] + " \r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(LoanCompare, PrintoutPlacesTitleColumnsAndPoints)
{
    calculate(TwoLoans(5));
    platform::print::MonospaceMetrics metrics;
    platform::print::PageWriter w(AdviserPageSetup(), metrics);
    buffer.PrintPage(w, "Courier New", 10);
    const platform::print::PageDocument& doc = w.document();
    EXPECT_DOUBLE_EQ(doc.setup.lpi, 6);
    EXPECT_DOUBLE_EQ(doc.setup.left, 0.3);
    EXPECT_DOUBLE_EQ(doc.setup.right, 0.2);
    auto find = [&](const std::string& t) { return doc.findText(1, t); };
    // The columns are right-aligned, so x varies with the length of the text. The fixed quantity
    // is x plus the measured width, 5.5 for loan 1 and 7.5 for loan 2.
    auto rightEdge = [&](const platform::print::PageItem* i) { return i->x + metrics.width(i->text, i->font); };
    const auto* title = find("Loan Comparison Adviser");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->font.bold);
    EXPECT_DOUBLE_EQ(title->y, 1.5);
    EXPECT_NEAR(title->x + metrics.width(title->text, title->font) / 2, 4.25, 1e-9);
    ASSERT_TRUE(find("Loan 1") && find("Loan 2"));
    EXPECT_NEAR(rightEdge(find("Loan 1")), 5.5, 1e-9);
    EXPECT_NEAR(rightEdge(find("Loan 2")), 7.5, 1e-9);
    // At six lines to the inch the column headings stand two lines below the title, 1.5 + 2/6.
    EXPECT_NEAR(find("Loan 1")->y, 1.5 + 2.0 / 6, 1e-9);
    // The points as a plain number under each loan (no currency sign), the rate with two decimals and its sign.
    const auto* points = find("2.00");
    ASSERT_TRUE(points);
    EXPECT_EQ(points->text, "2.00");
    EXPECT_NEAR(rightEdge(points), 5.5, 1e-9);
    const auto* points2 = find("0.00");
    ASSERT_TRUE(points2);
    EXPECT_EQ(points2->text, "0.00");
    EXPECT_NEAR(rightEdge(points2), 7.5, 1e-9);
    EXPECT_NEAR(points2->y, points->y, 1e-9);
    EXPECT_FALSE(find("$2.00"));
    EXPECT_TRUE(find("6.00%") && find("5.50%"));
    ASSERT_TRUE(find("Points Paid How?:"));
    EXPECT_DOUBLE_EQ(find("Points Paid How?:")->x, 0.5);
    // Paragraph 1 (111 characters) in two pieces at 0.5 inches, cut at the blank before the 85th.
    const auto* first = find("     First, your monthly payment for loan 1 will be $599.55 and the monthly payment");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->x, 0.5);
    EXPECT_TRUE(find("for loan 2 will be $817.08."));
}

TEST(AdviserNarrative, PrintedLinesAreCutAtTheLastBlankWithinEightyFiveCharacters)
{
    std::string line;
    while (line.size() < 200) line += "word" + std::to_string(line.size() % 10) + " ";
    // Words with their blank take six characters, so the loop ends at 204. The cut to 200 leaves
    // "wo" at the end, and a line without a closing blank can be rebuilt exactly from its pieces.
    line.resize(200);
    platform::print::MonospaceMetrics metrics;
    platform::print::PageWriter w(AdviserPageSetup(), metrics);
    // The cuts fall on the blanks at 83 and 167, giving pieces of 83, 83 and 32 characters. Three
    // pieces and two narrative lines then move the position down five lines.
    PrintNarrative(w, {line, ""});
    const auto texts = w.document().textsOn(1);
    ASSERT_EQ(texts.size(), 3u);
    std::string joined;
    for (const auto* t : texts) {
        EXPECT_LE(t->text.size(), 85u);
        EXPECT_DOUBLE_EQ(t->x, 0.5);
        EXPECT_NE(t->text.back(), ' ');
        // Printing drops the blank at a cut, so one is put back between pieces: 83 + 1 + 83 + 1 +
        // 32 = 200.
        joined += (joined.empty() ? "" : " ") + t->text;
    }
    EXPECT_EQ(joined, line);
    // The empty line after it still takes its line: one after each piece, one after each narrative line.
    EXPECT_NEAR(w.y() - texts[0]->y, 5.0 / 6, 1e-9);
}

TEST_F(LoanCompare, DocumentsRoundTripAndOpenTheOlderRecordFile)
{
    TadvPointsTransferClass v = TwoLoans(7);
    // Loan 2 now differs from loan 1 in these choices, so a file that mixed up the two loans'
    // fields would not compare equal.
    v.PointsPaidMthdSimple2Xfer = 1;
    v.CmpPYR2Xfer = 12;
    buffer.SetTransferRec(v);
    buffer.SaveToFile(path("a.lca"));
    TbufLoanCompare other{&store};
    ASSERT_TRUE(other.LoadFromFile(path("a.lca")));
    // The cast limits the comparison to the input fields, leaving out the narrative the full
    // record also carries.
    EXPECT_EQ(static_cast<const TadvPointsTransferClass&>(other.TransferRec()), v);

    // "pnt" 1.0: the values at their offsets of the 5,210-byte image.
    RecordImage pnt("pnt", 1, 0, 5210);
    // The type of each value sets how many bytes are written. The counts need int16_t, since a
    // plain int at 3092 would run over the second count at 3094.
    pnt.put(3076, 150000.0).put(3084, 160000.0).put<std::int16_t>(3092, 360).put<std::int16_t>(3094, 180);
    pnt.put(3096, 6.5f).put(3100, 6.0f).put(3104, 1.0f).put(3108, 2.0f).put<std::int32_t>(3112, 1);
    pnt.put<std::int32_t>(3376, 0).put<std::int16_t>(3640, 7).put<std::int32_t>(3898, 5);
    pnt.put<std::int32_t>(4418, 6).put<std::int32_t>(4682, 7).put<std::int32_t>(4946, 12);
    pnt.write(path("old.lca"));
    ASSERT_TRUE(other.LoadFromFile(path("old.lca")));
    const TadvPointsTransferClass& r = other.TransferRec();
    // The fields are listed in the order of their offsets, so a wrong value here points to the
    // offset that was misread.
    EXPECT_EQ(r, (TadvPointsTransferClass{150000, 160000, 360, 180, 6.5f, 6.0f, 1, 2, 1, 0, 7, 5, 6, 7, 12}));
    EXPECT_NO_THROW(other.Calculate());
}

TEST_F(LoanCompare, FilesItCannotTakeSayVersionMismatchAndKeepTheInputs)
{
    buffer.SetTransferRec(TwoLoans(5));
    // A copy of the inputs, so that a failed load which had already changed part of the record
    // would show up.
    const TadvPointsTransferClass before = buffer.TransferRec();
    // The images depart from the accepted "pnt" 1.0 layout in a single respect each. Offset 3898
    // held the valid choice 5 in the test above, and 3076 held the first amount.
    struct Case {
        const char* name;
        RecordImage file;
    } cases[] = {
        {"version 1.1", RecordImage("pnt", 1, 1, 5210)},
        {"another signature", RecordImage("x", 1, 0, 5210)},
        {"truncated", RecordImage("pnt", 1, 0, 5210).truncate(2000)},
        {"length byte 255", RecordImage("pnt", 1, 0, 5210).byte(0, char(255))},
        {"frequency outside its list", RecordImage("pnt", 1, 0, 5210).put<std::int32_t>(3898, 40)},
        {"not a number", RecordImage("pnt", 1, 0, 5210).put(3076, std::nan(""))},
    };
    for (const Case& c : cases) {
        c.file.write(path("bad.lca"));
        EXPECT_EQ(RaisedCode([&] { buffer.LoadFromFile(path("bad.lca")); }), 124) << c.name;
        EXPECT_EQ(static_cast<const TadvPointsTransferClass&>(buffer.TransferRec()), before) << c.name;
    }
    EXPECT_EQ(AdviserErrorMessage(124), "Version Mismatch");
}

TEST_F(LoanCompare, SettingsRoundTripAndAMissingKeyKeepsItsField)
{
    buffer.SetTransferRec(TwoLoans(9));
    buffer.SaveLastCalc();
    EXPECT_EQ(store.written.front(), "lPV1Text");
    EXPECT_EQ(store.written.back(), "lSldAfterText");
    TbufLoanCompare other{&store};
    other.LoadLastCalc();
    EXPECT_EQ(static_cast<const TadvPointsTransferClass&>(other.TransferRec()), TwoLoans(9));

    TLoanCompareOptions o;
    // The switches are mixed, so a setting stored under another switch's key has a chance of
    // showing up.
    o.Switches = {false, true, true, false, false};
    o.DefaultRate = 7.25f;
    o.DefaultPoints = 1.5f;
    o.DefaultPointsPaid = 1;
    o.DefaultPYR = 7;
    o.DefaultCmpPYR = 12;
    buffer.SetOptionsRec(o);
    buffer.SaveOptions();
    other.LoadOptions();
    EXPECT_EQ(other.OptionsRec(), o);

    // The store still holds loan 2's other settings. With this key gone, the 3.5 set beforehand
    // must survive the load and not turn into zero.
    store.v.erase("lRate2Text");
    store.v["DefaultlDefaultPYRText"] = 99;  // outside the list: kept
    TbufLoanCompare third{&store};
    TadvPointsTransferClass kept = TwoLoans(1);
    kept.Rate2Value = 3.5f;
    third.SetTransferRec(kept);
    third.LoadLastCalc();
    EXPECT_FLOAT_EQ(third.TransferRec().Rate2Value, 3.5f);
    third.LoadOptions();
    // An option outside its list is passed over and the initial 5 stays. The last calculation is
    // stricter: there a bad choice raises 124.
    EXPECT_EQ(third.OptionsRec().DefaultPYR, 5);

    // A stored choice or count the calculator cannot take leaves the record as it was.
    store.v["lPYR1Text"] = 42;
    EXPECT_EQ(RaisedCode([&] { third.LoadLastCalc(); }), 124);
    // The choice is made valid again so that the count is the bad value left. 40,000 exceeds
    // 32,767, the most a signed 16-bit count holds.
    store.v["lPYR1Text"] = 5;
    store.v["lNumPmts1Text"] = 40000;
    EXPECT_EQ(RaisedCode([&] { third.LoadLastCalc(); }), 124);
    EXPECT_FLOAT_EQ(third.TransferRec().Rate2Value, 3.5f);
}

TEST_F(LoanCompare, DefaultsFillBothLoans)
{
    TLoanCompareOptions o;
    o.DefaultRate = 4;
    o.DefaultPoints = 1;
    o.DefaultPointsPaid = 1;
    o.DefaultPYR = 10;
    o.DefaultCmpPYR = 11;
    buffer.SetOptionsRec(o);
    buffer.ApplyLocalDefaults();
    // This reference follows the buffer, so the checks after ApplyGlobalDefaults read the new
    // values through it.
    const auto& r = buffer.TransferRec();
    EXPECT_EQ((std::vector<double>{r.Rate1Value, r.Rate2Value, r.Points1Value, r.Points2Value}),
              (std::vector<double>{4, 4, 1, 1}));
    EXPECT_EQ((std::vector<int>{r.PointsPaidMthdSimple1Xfer, r.PointsPaidMthdSimple2Xfer, r.PYR1Xfer, r.PYR2Xfer,
                                r.CmpPYR1Xfer, r.CmpPYR2Xfer}),
              (std::vector<int>{1, 1, 10, 10, 11, 11}));
    TAdviserGlobals g;
    g.Rate = 8;
    g.Points = 3;
    g.PYR = 7;
    g.CmpPYR = 0;
    buffer.ApplyGlobalDefaults(g);
    // The globals set no points method in this test, so the 1 from the local defaults remains. A
    // compounding code of 0 is a real choice and must replace the earlier 11.
    EXPECT_EQ((std::vector<int>{r.PointsPaidMthdSimple1Xfer, r.PYR2Xfer, r.CmpPYR1Xfer}), (std::vector<int>{1, 7, 0}));
    EXPECT_FLOAT_EQ(r.Rate2Value, 8);
    EXPECT_EQ(buffer.Labels().PaymentPeriod, "Pay&ment Period?:");
}

TEST_F(LoanCompare, HostileInputsRaiseACodedErrorOrCalculate)
{
    TadvPointsTransferClass v = TwoLoans(5);
    // At a million percent the monthly factor is about 834, and 834 to the power 360 is far beyond
    // a double. Either a coded error or a finite payment is accepted, but not infinity; another
    // exception type would escape the catch and fail the test.
    v.Rate1Value = 1e6f;
    buffer.SetTransferRec(v);
    try {
        buffer.Calculate();
        EXPECT_TRUE(std::isfinite(buffer.Result(1).Payment));
    } catch (const ECodedException&) {
    }
    v = TwoLoans(5);
    // The zero check lets a negative count through, so the error has to come from a later step of
    // the calculation.
    v.NumPmts1Value = -5;
    buffer.SetTransferRec(v);
    EXPECT_THROW(buffer.Calculate(), ECodedException);
    v = TwoLoans(5);
    v.NumPmts1Value = 32767;
    buffer.SetTransferRec(v);
    try {
        buffer.Calculate();
    } catch (const ECodedException&) {
    }
}

}  // namespace
