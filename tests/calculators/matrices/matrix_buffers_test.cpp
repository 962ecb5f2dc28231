// The rate matrices against the spreadsheet's time-value functions (monthly payments and compounding,
// payments in arrears, r = rate / 1200), and their clipboard text, options, reports and documents.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/key_store.h"
#include "calculators/matrices/matrix_buffers.h"
#include "shell/report_classes.h"
#include "core/cash_schedule.h"
#include "platform/report/report_export.h"
#include "tests/support/format_settings.h"

namespace fs = std::filesystem;

namespace {

// Filled by position, so {10000, 12, 12, 6, 1} is 10000 given, a first term of 12 periods growing
// by 12 a row, and 6 % growing by 1 a column. Keep the member order, since the tables and calls
// below depend on it.
struct PageInputs {
    // Compute puts it into the page's Amount on the payment page and into its Payment on the
    // amount page, because the other of the two is what that page solves.
    long double given;  // the page's lump sum or periodic amount
    // The page record holds the periods in 16 bits, so values from -32768 to 32767 reach it
    // unchanged.
    int periods, periodStep;
    float rate;
    long double rateStep;
};

class MatrixBufferTest : public UnitedStatesFormatsTest {
protected:
    // Sets one page's inputs as the window hands them over and computes it.
    static void Compute(TbufMatrix& b, TMatrixPage page, PageInputs in)
    {
        // Starting from the buffer's own record keeps the other page's inputs and both pages'
        // frequencies. A fresh record would wipe what an earlier Compute on the other page had
        // set.
        TMatrixTransferRec form = b.TransferRec();
        TMatrixPageRec& p = form.Page(page);
        (page == TMatrixPage::Payment ? p.Amount : p.Payment) = in.given;
        p.Periods = static_cast<std::int16_t>(in.periods);
        p.PeriodStep = in.periodStep;
        p.Rate = in.rate;
        p.RateStep = in.rateStep;
        // The inputs must be stored before Calculate, which is told only the page and takes its
        // figures from the buffer. The exceptions of both calls pass through to the test.
        b.SetTransferRec(form);
        b.Calculate(page);
    }
    static double Cell(const TbufMatrix& b, TMatrixPage page, int row, int column)
    {
        // Rows and columns count from 1 here, while Values counts from 0. Row gives null outside
        // the table and is not tested here, so a caller must know that the table is filled.
        return b.Row(page, row)->Values[static_cast<std::size_t>(column - 1)];
    }
    fs::path Temp(const std::string& name)
    {
        // The process id keeps test programs running at the same time from writing over each
        // other's files.
        const fs::path dir = fs::temp_directory_path() / ("matrix_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir / name;
    }
    // Buffers are given its address. As a fixture member it outlives the buffers in a test body,
    // and two buffers in one test can share what was saved.
    KeyStore store;
};

// Row 1 is 12 periods, row k 12k; column 1 is the first rate, column j one rate step more each.
struct Figure {
    // Shown by SCOPED_TRACE, so a failure names the formula and not just two numbers.
    const char* source;
    const TMatrixKind* kind;
    TMatrixPage page;
    PageInputs inputs;
    // True means the given amount is deposited once and grows, false that it is paid in every
    // period: 100 at 6 % over 12 months gives 106.17 against 1233.56.
    bool singleDeposit;
    // With kTen, row 30 and column 9 mean 360 periods at 6 + 8 x 1 = 14 %, where the payment is
    // 118.49.
    int row, column;
    double expected;
};

const PageInputs kTen{10000, 12, 12, 6, 1};
// A loan payment is amount x r / (1 - (1 + r)^-n): 10000 x 0.005 / (1 - 1.005^-12) = 860.66. The
// two future value pages are not inverses of each other: the amount page takes deposits in
// arrears, while the payment page takes them in advance, which divides 8106.64 by 1.005 to give
// 8066.31.
const Figure kFigures[] = {
    {"PMT(r,12,-10000) 6%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 1, 1, 860.66},
    {"PMT(r,24,-10000) 6%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 2, 1, 443.21},
    {"PMT(r,60,-10000) 6%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 5, 1, 193.33},
    {"PMT(r,120,-10000) 6%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 10, 1, 111.02},
    {"PMT(r,360,-10000) 6%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 30, 1, 59.96},
    {"PMT(r,12,-10000) 7%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 1, 2, 865.27},
    {"PMT(r,360,-10000) 7%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 30, 2, 66.53},
    {"PMT(r,12,-10000) 10%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 1, 5, 879.16},
    {"PMT(r,360,-10000) 10%", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 30, 5, 87.76},
    {"PMT(r,12,-10000) 14%, column 9", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 1, 9, 897.87},
    {"PMT(r,360,-10000) 14%, column 9", &kLoanMatrix, TMatrixPage::Payment, kTen, false, 30, 9, 118.49},
    {"PMT(r,12,-10000) 6.1%", &kLoanMatrix, TMatrixPage::Payment, {10000, 12, 12, 6.1f, 1}, false, 1, 1, 861.12},
    {"PMT(r,360,-10000) 6.1%", &kLoanMatrix, TMatrixPage::Payment, {10000, 12, 12, 6.1f, 1}, false, 30, 1, 60.60},
    {"PMT(r,360,-10000) 11.1%", &kLoanMatrix, TMatrixPage::Payment, {10000, 12, 12, 6.1f, 1}, false, 30, 6, 95.99},
    {"PV(r,12,-500) 6%", &kLoanMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 1, 1, 5809.47},
    {"PV(r,60,-500) 6%", &kLoanMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 5, 1, 25862.78},
    {"PV(r,360,-500) 6%", &kLoanMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 30, 1, 83395.81},
    {"PV(r,360,-500) 7%", &kLoanMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 30, 2, 75153.78},
    {"PV(r,360,-500) 14%", &kLoanMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 30, 9, 42198.66},
    {"FV(r,12,-100) 6%", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, false, 1, 1, 1233.56},
    {"FV(r,60,-100) 6%", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, false, 5, 1, 6977.00},
    {"FV(r,360,-100) 6%", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, false, 30, 1, 100451.50},
    {"FV(r,360,-100) 7%", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, false, 30, 2, 121997.10},
    {"100 x 1.005^12", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, true, 1, 1, 106.17},
    {"100 x 1.005^60", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, true, 5, 1, 134.89},
    {"100 x 1.005^360", &kFVMatrix, TMatrixPage::Amount, {100, 12, 12, 6, 1}, true, 30, 1, 602.26},
    // Deposits in advance reach the goal.
    {"PMT(r,12,0,-100000,1)", &kFVMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 1, 1, 8066.31},
    {"PMT(r,60,0,-100000,1)", &kFVMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 5, 1, 1426.15},
    {"PMT(r,360,0,-100000,1)", &kFVMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 30, 1, 99.06},
    {"PMT(r,12,-100000) annuity", &kAnnuityMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 1, 1, 8606.64},
    {"PMT(r,60,-100000) annuity", &kAnnuityMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 5, 1, 1933.28},
    {"PMT(r,360,-100000) annuity", &kAnnuityMatrix, TMatrixPage::Payment, {100000, 12, 12, 6, 1}, false, 30, 1, 599.55},
    {"PV(r,12,-500) annuity", &kAnnuityMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 1, 1, 5809.47},
    {"PV(r,360,-500) annuity 14%", &kAnnuityMatrix, TMatrixPage::Amount, {500, 12, 12, 6, 1}, false, 30, 9, 42198.66},
};

}  // namespace

TEST_F(MatrixBufferTest, TablesMatchTheSpreadsheetFunctionsWithoutSign)
{
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.source);
        // A new buffer for each figure, since the last check of the loop needs the other page
        // never to have been computed.
        TbufMatrix b(*f.kind, &store);
        b.SingleDeposit = f.singleDeposit;
        Compute(b, f.page, f.inputs);
        // An assertion that stops the test, because the lines below dereference a row.
        ASSERT_EQ(b.RowCount(f.page), 30);
        // The expected figures are rounded to the cent, so half a cent is the widest difference
        // that still agrees with them.
        EXPECT_NEAR(Cell(b, f.page, f.row, f.column), f.expected, 0.005);
        // This holds because every figure in the table starts at 12 periods and steps by 12.
        EXPECT_EQ(b.Row(f.page, f.row)->Term, 12 * f.row);
        EXPECT_EQ(b.RowCount(f.page == TMatrixPage::Payment ? TMatrixPage::Amount : TMatrixPage::Payment), 0);
    }
}

TEST_F(MatrixBufferTest, EachPageSolvesItsOwnSideAndKeepsItsInputs)
{
    TbufLoanMatrix b(&store);
    TMatrixTransferRec form = b.TransferRec();
    // This value and the 456 below are planted on the sides the pages solve. SetTransferRec has to
    // clear them, or a stale result could pass for an input.
    form.PaymentPage.Payment = 123;  // the solved side of the payment page
    form.AmountPage.Amount = 456;
    form.PaymentPage.Amount = 10000;
    form.PaymentPage.Rate = 6.1f;
    b.SetTransferRec(form);
    EXPECT_EQ(b.TransferRec().PaymentPage.Payment, 0);
    EXPECT_EQ(b.TransferRec().AmountPage.Amount, 0);
    Compute(b, TMatrixPage::Payment, {10000, 12, 12, 6.1f, 1});
    TMatrixTransferRec back;
    b.GetTransferRec(back);
    EXPECT_FLOAT_EQ(back.PaymentPage.Rate, 6.1f);
    EXPECT_EQ(back.PaymentPage.Periods, 12);
    EXPECT_EQ(back.PaymentPage.PeriodStep, 12);
    EXPECT_EQ(back.PaymentPage.RateStep, 1);
    // Rows run from 1 to 30; the index just outside either end gives null and does not throw.
    EXPECT_EQ(b.Row(TMatrixPage::Payment, 0), nullptr);
    EXPECT_EQ(b.Row(TMatrixPage::Payment, 31), nullptr);
}

TEST_F(MatrixBufferTest, StepsOfZeroGiveEqualTermsAndEqualColumns)
{
    TbufLoanMatrix b(&store);
    // Zero is refused for the periods and the amount but allowed for both steps: every row then
    // has 36 periods and every column 6 %.
    Compute(b, TMatrixPage::Payment, {10000, 36, 0, 6, 0});
    for (int r = 1; r <= 30; ++r) {
        EXPECT_EQ(b.Row(TMatrixPage::Payment, r)->Term, 36);
        // Exact equality is intended, as equal terms and rates go through the same arithmetic and
        // must give the same bits.
        for (int c = 2; c <= 9; ++c) EXPECT_EQ(Cell(b, TMatrixPage::Payment, r, c), Cell(b, TMatrixPage::Payment, 1, 1));
    }
    EXPECT_NEAR(Cell(b, TMatrixPage::Payment, 30, 1), 304.22, 0.005);  // PMT(0.005, 36, -10000)
}

TEST_F(MatrixBufferTest, RefusedInputsLeaveThePreviousTable)
{
    // The term is checked over the whole table and not just in its first row: 12 periods with a
    // step of -1 reach 1 in row 12 and 0 in row 13, so the input is refused.
    struct Case {
        const char* what;
        PageInputs inputs;
        int amortMethod;
        int code;  // the schedule error, 0 for the range error
    } cases[] = {
        {"no periods", {10000, 0, 12, 6, 1}, 0, 1052},
        {"no amount", {0, 12, 12, 6, 1}, 0, 1052},
        {"a step making a term below 1", {10000, 12, -1, 6, 1}, 0, 1052},
        {"the fewest periods", {10000, -32768, 1, 6, 1}, 0, 1052},
        {"a rate with no interest", {10000, 12, 12, 6, 1}, 4, 1049},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TbufLoanMatrix b(&store);
        // A good table comes first, under the default globals, so that there is something for the
        // refused calculation to leave alone.
        Compute(b, TMatrixPage::Payment, kTen);
        TMatrixGlobals g;
        g.AmortMethod = c.amortMethod;
        b.SetGlobals(g);
        // Reaching ADD_FAILURE means nothing was thrown. An exception of another type is not
        // caught here and fails the test as well.
        try {
            Compute(b, TMatrixPage::Payment, c.inputs);
            ADD_FAILURE() << "calculated";
        } catch (const ECashScheduleException& e) {
            EXPECT_EQ(e.Code(), c.code);
            if (c.code == 1052) {
                EXPECT_STREQ(e.what(), "No Zero Values allowed.");
            }
        }
        // The refused inputs have already gone in through SetTransferRec, yet the rows must still
        // be those of kTen, with 860.66 in the first cell.
        ASSERT_EQ(b.RowCount(TMatrixPage::Payment), 30);
        EXPECT_NEAR(Cell(b, TMatrixPage::Payment, 1, 1), 860.66, 0.005);
    }
}

TEST_F(MatrixBufferTest, NoInterestAtRateZeroDividesTheAmountEvenly)
{
    TbufLoanMatrix b(&store);
    TMatrixGlobals g;
    g.AmortMethod = 4;  // no interest
    b.SetGlobals(g);
    // Method 4 is refused with code 1049 at 6 % but accepted at rate 0. The rate step is 0 too, so
    // that no later column carries a rate. Row 1 is 12000 / 12 = 1000 and row 2 is 12000 / 24 =
    // 500.
    Compute(b, TMatrixPage::Payment, {12000, 12, 12, 0, 0});
    EXPECT_NEAR(Cell(b, TMatrixPage::Payment, 1, 1), 1000, 0.005);
    EXPECT_NEAR(Cell(b, TMatrixPage::Payment, 2, 1), 500, 0.005);
}

TEST_F(MatrixBufferTest, ExtremeInputsGiveFiniteAmountsOrAMessage)
{
    // The first runs past 16 bits in row 2 (32768 periods), the second has a monthly rate of about
    // 833 times the balance, and the third reaches 360 + 29 x 999 = 29331 periods and 99 + 8 x 99
    // = 891 %.
    const PageInputs extremes[] = {{10000, 32767, 1, 6, 1}, {100, 12, 12, 1e6f, 1}, {1e9L, 360, 999, 99, 99}};
    for (const TMatrixKind* kind : {&kLoanMatrix, &kFVMatrix, &kAnnuityMatrix})
        for (TMatrixPage page : {TMatrixPage::Payment, TMatrixPage::Amount})
            for (const PageInputs& in : extremes) {
                TbufMatrix b(*kind, &store);
                try {
                    Compute(b, page, in);
                } catch (const ECodedException&) {
                    // The buffer is new, so a refusal must leave it with no rows at all; a
                    // half-filled table would show here.
                    EXPECT_EQ(b.RowCount(page), 0);
                    continue;
                }
                // isfinite turns down both infinity and NaN, so an overflow has to end in a coded
                // exception and not in a cell.
                for (int r = 1; r <= b.RowCount(page); ++r)
                    for (double v : b.Row(page, r)->Values) EXPECT_TRUE(std::isfinite(v) && v >= 0);
            }
}

TEST_F(MatrixBufferTest, CompoundingWarningOnlyForWeekBasedCompoundingThatDiffersFromThePayments)
{
    struct Case {
        int payment, compounding;
        bool warns;
    } cases[] = {{5, 2, true},  {1, 2, false}, {5, 1, false}, {5, 4, false},
                 {5, 3, true},  {5, 5, true},  {4, 5, false}, {5, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.payment << " " << c.compounding);
        EXPECT_EQ(!MatrixCompoundingWarning(kLoanMatrix, TMatrixPage::Payment, c.payment, c.compounding).empty(), c.warns);
        // The future value matrix gives no warning for these pairs, even those that warn for a
        // loan.
        EXPECT_TRUE(MatrixCompoundingWarning(kFVMatrix, TMatrixPage::Amount, c.payment, c.compounding).empty());
    }
    const std::string loan = MatrixCompoundingWarning(kLoanMatrix, TMatrixPage::Amount, 5, 2);
    // The sentence has 60 characters and is followed by two carriage returns, which makes 62. The
    // message parts its lines with bare carriage returns, unlike the clipboard text, and a change
    // of wording changes this count.
    EXPECT_EQ(loan.substr(0, 62), "With this calculator, there will be small calculation errors\r\r");
    EXPECT_NE(loan.find("\r\rpayment. If this is material, please use the appropriate\r\rindividual calculator."),
              std::string::npos);
    // The word before "If this is material" follows the kind and the page: payment for a loan
    // amount, withdrawal for an annuity amount, and PV for an annuity payment.
    EXPECT_NE(MatrixCompoundingWarning(kAnnuityMatrix, TMatrixPage::Amount, 5, 2)
                  .find("\r\rwithdrawal. If this is material, please use the appropriate\r\r"),
              std::string::npos);
    EXPECT_NE(MatrixCompoundingWarning(kAnnuityMatrix, TMatrixPage::Payment, 5, 2)
                  .find("\r\rof PV. If this is material, please use the appropriate\r\r"),
              std::string::npos);
}

TEST_F(MatrixBufferTest, ClipboardTextByteForByte)
{
    TbufLoanMatrix b(&store);
    b.SetTitle("Loan Matrix Calculator 1");
    // The half-point step shows that the columns are headed by their own rates: six of the nine
    // are copied, from 6 % to 6 + 5 x 0.5 = 8.5 %.
    Compute(b, TMatrixPage::Payment, {10000, 12, 12, 6, 0.5L});
    const std::string text = b.CopyText(TMatrixPage::Payment);
    // Each input line is 41 characters wide with its value at the right edge. Input rates have two
    // decimals and column headings four.
    const std::string head =
        "Loan Matrix Calculator 1\r\n"
        "\r\n"
        "Amount of Loan?:               $10,000.00\r\n"
        "Inital Total Periods? (#):             12\r\n"
        "Step Value? (#):                       12\r\n"
        "Payment Period?:                  Monthly\r\n"
        "Compounding Period?:              Monthly\r\n"
        "Initial Annual Rate?:               6.00%\r\n"
        "Step Value?:                        0.50%\r\n"
        "\r\n"
        "          6.0000%          6.5000%          7.0000%          7.5000%          8.0000%          8.5000%\r\n"
        // PMT(r, 12, -10000) at 6, 6.5, 7, 7.5, 8 and 8.5 %
        " 12       $860.66          $862.96          $865.27          $867.57          $869.88          $872.20\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // getline removes the line feed, so a carriage return left at the end proves CR LF. Blank
        // lines pass too, as they still hold that one character.
        EXPECT_EQ(line.back(), '\r');
    }
    // Title, blank line, seven inputs and another blank line make 10, then come the line of rates
    // and the 30 rows.
    EXPECT_EQ(count, 10 + 1 + 30);
    // Payments are copied without a sign, so no amount may appear in the bracketed form of a
    // negative.
    EXPECT_EQ(text.find("($"), std::string::npos);

    // The amount page lists the payment above the loan amounts; an empty table gives the headings alone.
    const std::string amounts = b.CopyText(TMatrixPage::Amount);
    // The title has 24 characters and is followed by two CR LF pairs, so the first label starts at
    // offset 28.
    EXPECT_EQ(amounts.find("Periodic Payment?:"), 28u);
    EXPECT_EQ(std::count(amounts.begin(), amounts.end(), '\n'), 11);
}

TEST_F(MatrixBufferTest, OptionsKeepTheirKeysAndRefuseGarbage)
{
    TbufLoanMatrix b(&store);
    TMatrixOptionsRec o = b.OptionsRec();
    o.DefaultRate = 7.25f;
    o.DefaultRateStep = 0.5f;
    o.DefaultPeriodStep = 12;
    // Only the index is set here. The text is looked up from it, as the second buffer shows when
    // it reads index 3 back as Twice Monthly.
    o.DefaultPaymentFrequency.Index = 3;
    o.DefaultCompounding.Index = 4;
    o.Switches = {.LastCalc = false, .Defaults = true, .Local = true, .Global = false, .Publishers = false};
    b.SetOptionsRec(o);
    b.SaveOptions();
    // 7.25 and 0.5 have exact binary forms, so the stored value can be compared without a
    // tolerance.
    EXPECT_EQ(store.v["DefaultlDefaultRateText"], 7.25);
    EXPECT_EQ(store.v["DefaultlDefaultNumPmtsStepText"], 12);
    EXPECT_EQ(store.v["DefaultlDefaultPYRText"], 3);
    EXPECT_EQ(store.v["DefaultlDefaultCmpPYRText"], 4);
    EXPECT_EQ(store.v["DefaultDefaults"], 1);

    TbufLoanMatrix other(&store);
    other.LoadOptions();
    EXPECT_EQ(other.OptionsRec().DefaultPaymentFrequency.Text, "Twice Monthly");
    EXPECT_TRUE(other.OptionsRec().Switches.Local && other.OptionsRec().Switches.Defaults);
    // Loading fills the options alone; this call carries them into the inputs, on both pages.
    other.ApplyLocalDefaults();
    EXPECT_FLOAT_EQ(other.TransferRec().AmountPage.Rate, 7.25f);
    EXPECT_EQ(other.TransferRec().PaymentPage.Compounding.Text, "Twice Monthly");

    KeyStore garbage;
    // An index outside its list falls back to Monthly (5 for payments, 6 for compounding) and a
    // NaN rate to 0. Local and Global set together contradict each other, and the publisher's
    // values are then chosen.
    garbage.v = {{"DefaultlDefaultPYRText", 99}, {"DefaultlDefaultCmpPYRText", -1},
                 {"DefaultlDefaultRateText", NAN}, {"DefaultLocal", 1}, {"DefaultGlobal", 1}};
    TbufLoanMatrix g(&garbage);
    g.LoadOptions();
    EXPECT_EQ(g.OptionsRec().DefaultPaymentFrequency.Index, 5);
    EXPECT_EQ(g.OptionsRec().DefaultCompounding.Index, 6);
    EXPECT_EQ(g.OptionsRec().DefaultRate, 0);
    EXPECT_TRUE(g.OptionsRec().Switches.Publishers);
}

TEST_F(MatrixBufferTest, RecentFileWrittenOnlyWhenItChanges)
{
    TbufLoanMatrix b(&store);
    b.SetRecentFileName(1, "/data/a.lmx");
    // The same name in the same slot must not reach the store again, so one write is counted for
    // two calls.
    b.SetRecentFileName(1, "/data/a.lmx");
    EXPECT_EQ(store.written.size(), 1u);
    TbufLoanMatrix again(&store);
    again.LoadRecentFiles();
    EXPECT_EQ(again.RecentFileName(1), "/data/a.lmx");
}

TEST_F(MatrixBufferTest, PublishersValuesDifferByKind)
{
    EXPECT_EQ(TbufLoanMatrix(&store).TransferRec().PaymentPage.Periods, 0);
    EXPECT_EQ(TbufFVMatrix(&store).TransferRec().AmountPage.Periods, 1);
    // The record is copied because the temporary buffer is gone at the end of this statement.
    const TMatrixTransferRec annuity = TbufAnnuityMatrix(&store).TransferRec();
    EXPECT_EQ(annuity.AmountCaption, "&Present Value?:");
    EXPECT_EQ(annuity.PaymentCaption, "Withdrawal &Amount?:");
    EXPECT_EQ(annuity.PaymentPage.RateStep, 1);
    EXPECT_EQ(annuity.PaymentPage.PeriodStep, 1);
    EXPECT_EQ(annuity.PaymentPage.PaymentFrequency.Text, "Monthly");
    EXPECT_EQ(annuity.PaymentPage.Compounding.Index, 6);
}

TEST_F(MatrixBufferTest, SecondWindowCopiesThePaymentPageOnly)
{
    TbufLoanMatrix first(&store);
    Compute(first, TMatrixPage::Payment, {10000, 12, 12, 6, 1});
    // The amount page of the first window is filled on purpose: its 500 and 24 periods must not
    // turn up in the second, which keeps its starting zeros.
    Compute(first, TMatrixPage::Amount, {500, 24, 6, 5, 0.25L});
    TbufLoanMatrix second(&store);
    TMatrixTransferRec rec = second.TransferRec();
    TbufMatrix::CopyPaymentInputs(first.TransferRec(), rec);
    EXPECT_EQ(rec.PaymentPage.Amount, 10000);
    EXPECT_EQ(rec.PaymentPage.Periods, 12);
    EXPECT_EQ(rec.AmountPage.Periods, 0);
    EXPECT_EQ(rec.AmountPage.Payment, 0);
}

// ---- documents ----

TEST_F(MatrixBufferTest, DocumentsKeepBothPagesAndRefuseOtherKinds)
{
    for (const TMatrixKind* kind : {&kLoanMatrix, &kFVMatrix, &kAnnuityMatrix}) {
        SCOPED_TRACE(kind->Extension());
        TbufMatrix b(*kind, &store);
        // The two pages get different figures throughout, so a document that mixed them up would
        // be noticed. The steps 0.5 and 0.25 are exact in binary and can be compared with
        // EXPECT_EQ.
        Compute(b, TMatrixPage::Payment, {10000, 12, 12, 6.1f, 0.5L});
        Compute(b, TMatrixPage::Amount, {500, 24, 6, 5, 0.25L});
        const fs::path file = Temp(std::string("doc.") + kind->Extension());
        b.SaveToFile(file.string());

        TbufMatrix read(*kind, &store);
        ASSERT_TRUE(read.LoadFromFile(file.string()));
        const TMatrixTransferRec& r = read.TransferRec();
        EXPECT_EQ(r.PaymentPage.Amount, 10000);
        EXPECT_FLOAT_EQ(r.PaymentPage.Rate, 6.1f);
        EXPECT_EQ(r.PaymentPage.RateStep, 0.5L);
        EXPECT_EQ(r.AmountPage.Payment, 500);
        EXPECT_EQ(r.AmountPage.Periods, 24);
        EXPECT_EQ(r.AmountPage.PeriodStep, 6);
        EXPECT_EQ(r.AmountPage.PaymentFrequency.Text, "Monthly");
        // Loading brings back the inputs without a table; Calculate has to be called for the rows.
        EXPECT_EQ(read.RowCount(TMatrixPage::Payment), 0);

        for (const TMatrixKind* other : {&kLoanMatrix, &kFVMatrix, &kAnnuityMatrix}) {
            if (other == kind) continue;
            TbufMatrix wrong(*other, &store);
            // A document of another kind is turned down by a false result, not an exception, and
            // the buffer's inputs stay at their starting values.
            EXPECT_FALSE(wrong.LoadFromFile(file.string()));
            EXPECT_EQ(wrong.TransferRec().PaymentPage.Amount, 0);
        }
    }
}

TEST_F(MatrixBufferTest, DamagedDocumentsChangeNothing)
{
    TbufLoanMatrix b(&store);
    Compute(b, TMatrixPage::Payment, kTen);
    const fs::path file = Temp("damaged.lmx");
    b.SaveToFile(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the first match in the good document. A missing match fails the test, since the
    // text would otherwise go on undamaged and the cause would be hard to see.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // In order: a value that is not a number, an index outside the frequency list, a rate too
    // large for a float, a document cut off halfway, and text with no structure.
    const std::string damaged[] = {
        replaced("<PVValue>10000</PVValue>", "<PVValue>NaN</PVValue>"),
        replaced("<PYRXfer>5</PYRXfer>", "<PYRXfer>99</PYRXfer>"),
        replaced("<RateValue>6</RateValue>", "<RateValue>1e999</RateValue>"),
        good.substr(0, good.size() / 2),
        "not a document",
    };
    for (const std::string& text : damaged) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadFromFile opens it.
        std::ofstream(file, std::ios::binary) << text;
        TbufLoanMatrix read(&store);
        // The buffer already holds 777, so a load that changed the amount before finding the
        // damage would be seen.
        Compute(read, TMatrixPage::Payment, {777, 12, 12, 6, 1});
        EXPECT_FALSE(read.LoadFromFile(file.string()));
        EXPECT_EQ(read.TransferRec().PaymentPage.Amount, 777);
    }
    TbufLoanMatrix folder(&store);
    EXPECT_FALSE(folder.LoadFromFile(file.parent_path().string()));
}

TEST_F(MatrixBufferTest, FailedSaveSaysWhy)
{
    TbufLoanMatrix b(&store);
    // Saving reports failure by a coded exception, whereas loading returns false; callers need to
    // handle the two differently.
    EXPECT_THROW(b.SaveToFile("/nonexistent-folder/x.lmx"), ECodedException);
}

// ---- reports ----

namespace {
std::string PageText(const platform::report::PreparedReport& r) { return platform::report::textOf(r); }
// The shipped template, from the source tree.
std::string Shipped(const TMatrixKind& kind)
{
    // Climbs two folders from the test data and goes down into the reports folder, so the test
    // prints with the real template and fails if that loses a field.
    return (fs::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports" / kind.Template).string();
}
}  // namespace

TEST_F(MatrixBufferTest, RateSheetShowsTheTableUnderItsRatesAndTerms)
{
    TbufLoanMatrix b(&store);
    b.SetTitle("Loan Matrix Calculator");
    Compute(b, TMatrixPage::Payment, kTen);
    const auto report = b.Print(TMatrixPage::Payment, 46000, Shipped(kLoanMatrix));
    ASSERT_EQ(report.pageCount(), 1u);
    EXPECT_TRUE(report.pages[0].landscape);
    const std::string text = PageText(report);
    // The figures come from the corners and the middle: $860.66 is row 1 at 6 %, $59.96 row 30 at
    // 6 % and $879.16 row 1 at 10 %.
    for (const char* expected : {"Loan Matrix Calculator", "6.0000%", "11.0000%", "$860.66", "$59.96", "$879.16",
                                 "Amount of Loan:", "$10,000.00", "Monthly", "Prepared By:", "# Periods",
                                 "Amount of Loan", "Rate Step Value:", "1.0000%"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The table itself has nine rates up to 14 %, but the sheet ends with the sixth, 11 %.
    EXPECT_EQ(text.find("12.0000%"), std::string::npos);  // six rates are printed
    EXPECT_EQ(text.find("Prepared For"), std::string::npos);
    int rows = 0;
    // The template prints one MemoTerm for each row, so counting them counts the rows on the page.
    for (const auto& item : report.pages[0].items)
        if (item.name == "MemoTerm") ++rows;
    EXPECT_EQ(rows, 30);
    // Every item inside the printable area: 10 mm (37.8 units) from each edge.
    for (const auto& item : report.pages[0].items) {
        // The limit is 0.1 below 37.8 to allow for rounding.
        EXPECT_GE(item.x, 37.7);
        EXPECT_LE(item.x + item.w, report.pages[0].width - 37.7) << item.name;
        EXPECT_LE(item.y + item.h, report.pages[0].height - 37.7) << item.name;
    }
}

TEST_F(MatrixBufferTest, ReportVariablesByKind)
{
    TbufFVMatrix fv(&store);
    Compute(fv, TMatrixPage::Amount, {100, 12, 12, 6, 1});
    auto h = fv.FillReportHeader(TMatrixPage::Amount, 46000);
    // Both kinds pad this value to 14 characters; the future value matrix has a space more where
    // the annuity has its percent sign.
    EXPECT_EQ(*fv.ReportValue(*h, "annual rate value", 0), "        6.0000");  // no percent sign
    EXPECT_EQ(*fv.ReportValue(*h, "Rate1", 0), "    6.0000%");
    EXPECT_EQ(*fv.ReportValue(*h, "DepositValue", 0), "       $100.00");
    // Report rows count from 0, unlike Row, so 29 is the last row: 12 x 30 = 360 periods.
    EXPECT_EQ(*fv.ReportValue(*h, "first", 29), "       360");
    EXPECT_EQ(*fv.ReportValue(*h, "secondfield", 0), " $1,233.56");
    EXPECT_EQ(*fv.ReportValue(*h, "Prepared For", 0), "");

    TbufAnnuityMatrix annuity(&store);
    Compute(annuity, TMatrixPage::Payment, {100000, 12, 12, 6, 1});
    auto a = annuity.FillReportHeader(TMatrixPage::Payment, 46000);
    EXPECT_EQ(*annuity.ReportValue(*a, "Annual Rate Value", 0), "       6.0000%");
    // The variable's name does not tell its text: on the payment page it holds the label of the
    // side that was given, the present value.
    EXPECT_EQ(*annuity.ReportValue(*a, "Withdrawal", 0), "Present Value:");
    // The first field is the term, so the seventh is the sixth rate: 6 + 5 x 1 = 11 %.
    EXPECT_EQ(*annuity.ReportValue(*a, "seventhField", 0), " $8,838.17");  // PMT(11/1200, 12, -100000)
}

TEST_F(MatrixBufferTest, ReportDatasetAndShadingFollowTheTemplateNames)
{
    const fs::path file = Temp("fields.FR3");
    // A small template of its own ties the test to the names the code looks for. memo30 carries
    // the alternate fill, memo32 is left empty for the buffer to fill in, and the NumValue fields
    // come from the StringDS dataset.
    std::ofstream(file) << R"(<report font="Arial" fontSize="9">
  <page name="Page1" orientation="portrait">
    <band name="MasterData1" kind="masterData" dataset="StringDS" height="17">
      <memo name="memo30" width="10" height="17" alternateFill="#EEEEEE"></memo>
      <memo name="memo32" left="10" width="200" height="17"></memo>
      <memo name="Term" left="210" width="40" height="17">[NumValue]</memo>
      <memo name="Fields" left="250" width="400" height="17" numberFormat="%.2f">[NumValue1] [NumValue5]</memo>
    </band>
  </page>
</report>)";
    TMatrixGlobals shaded;
    shaded.ShowAlternateColor = true;
    for (bool shade : {false, true}) {
        TbufLoanMatrix b(&store);
        // The globals must be set before Print, which decides there whether the alternate fill is
        // used.
        if (shade) b.SetGlobals(shaded);
        Compute(b, TMatrixPage::Payment, kTen);
        const auto report = b.Print(TMatrixPage::Payment, 46000, file.string());
        int shadings = 0;
        std::string first;
        for (const auto& item : report.pages[0].items) {
            if (item.name == "memo30" && item.fill) ++shadings;
            if (item.name == "Term" && first.empty()) first = item.text;
            // Adds the first Fields text to the first Term. The space it adds stops later rows
            // from being appended. This relies on Term coming before Fields in the template.
            if (item.name == "Fields" && first.find(' ') == std::string::npos) first += " " + item.text;
            if (item.name == "memo32") {
                EXPECT_EQ(item.text, "Periodic Payment");  // the table holds the payments for the loan given
            }
        }
        EXPECT_EQ(shadings > 0, shade);
        // NumValue is the term, and the numbered fields count the rates from 0: NumValue1 is
        // column 2 (7 %) and NumValue5 is column 6 (11 %).
        EXPECT_EQ(first, "12 865.27 883.82");  // the 7 % and 11 % columns: PMT(r, 12, -10000)
    }
}
