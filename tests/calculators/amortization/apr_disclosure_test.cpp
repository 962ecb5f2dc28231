// The APR detail values, their copy text and page, and the disclosure's runs, texts and objects.
#include <string>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/apr_detail_values.h"
#include "calculators/amortization/apr_info_record.h"
#include "calculators/amortization/apr_rpt.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "tests/support/amortization_example.h"
#include "tests/support/country_profile.h"
#include "tests/support/format_settings.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// Tests fill the one buffer either with Rows, which puts in hand-made lines and calculates
// nothing, or with Calc, which runs the real calculation. GoogleTest builds a new fixture for each
// test, so nothing carries over between tests, but within a test whatever was set on the buffer
// stays until it is set again.
class AprTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        amort_test::UseAmortizationFormats();
    }
    // Hand-built rows: a loan row and payments of the given amounts, monthly from 2007-05-01.
    void Rows(std::initializer_list<double> payments, TDateTime origination = D(2007, 4, 1))
    {
        auto& rows = buf.ScheduleRows();
        // Only the lines are replaced here. Fees, points and loan inputs set earlier in the same
        // test stay in force for the next set of rows.
        rows.Clear();
        TTransactionClass* loan = rows.Emplace();
        loan->Kind = ckLoan;
        loan->Advance = 1000;
        loan->Date = origination;
        int i = 0;
        for (double p : payments) {
            TTransactionClass* r = rows.Emplace();
            r->Kind = ckPayment;
            r->Payment = p;
            r->InterestAccrued = 1;
            // Each payment carries 1 of interest and the rest as principal, so a payment of 900
            // splits into 899 and 1. No balance is set.
            r->Principal = p - 1;
            // The month uses i before the next line raises it: the first payment falls in month 5
            // with RowIndex 1, the eighth in month 12. A list of more than eight payments would
            // ask for month 13.
            r->Date = D(2007, 5 + i, 1);
            r->RowIndex = static_cast<std::int16_t>(++i);
        }
    }
    // With payment left at 0 the calculation works out the payment itself; another value is passed
    // on as the loan's own payment.
    void Calc(double amount, int periods, float rate, double payment = 0)
    {
        buf.SetInputs(amort_test::ExampleLoan(amount, periods, rate, payment));
        buf.Calculate();
    }
    // The buffer gets its date from this callable. A fixed day, the same as the default
    // origination in Rows, keeps that date equal from run to run.
    TbufFlexAmort buf{[] { return D(2007, 4, 1); }};
};

}  // namespace

TEST_F(AprTest, DetailValuesFromHandBuiltRows)
{
    using V = TAprDetailValues;
    Rows({100, 100, 100.009, 100});
    buf.OneTimeFees = 20;
    buf.PointsAmount = 10;
    TAprDetailValues v;
    buf.GetAprDetail(v);
    EXPECT_EQ(v[V::AmtLoan], 1000);
    // 1000 lent less 20 of fees and 10 of points.
    EXPECT_EQ(v[V::NetAmountFinanced], 970);
    EXPECT_NEAR(v[V::TotalOfPayments], 400.009, 1e-9);
    // The four payments return less than was financed, so the charge comes out negative, about
    // -569.99. The test checks the subtraction, not a realistic loan.
    EXPECT_NEAR(v[V::TotalFinanceCharge], 400.009 - 970, 1e-9);
    EXPECT_EQ(v[V::FirstPaymentAmt], 100);
    EXPECT_EQ(v[V::RegularPaymentAmt], 100);
    EXPECT_EQ(v[V::NumberOfRegularPeriods], 4);  // 0.009 apart counts as one payment
    EXPECT_EQ(v[V::BalloonAtPaymentNumber], 0);
    EXPECT_EQ(v[V::DaysToFirstPayment], 30);
    // SetInputs is not called in this test, so monthly is what the buffer gives without any loan
    // inputs.
    EXPECT_EQ(v[V::PaymentsPerYear], 12);

    Rows({100, 100.01, 100});  // a cent apart counts apart
    buf.GetAprDetail(v);
    // The two payments of 100 are not neighbours, yet both count: equal payments are counted over
    // the whole schedule, not as one unbroken run.
    EXPECT_EQ(v[V::NumberOfRegularPeriods], 2);

    // A last payment a few cents up is no balloon; one above twice the regular payment is.
    Rows({100, 100, 100.05});
    buf.GetAprDetail(v);
    EXPECT_EQ(v[V::BalloonAtPaymentNumber], 0);
    Rows({100, 100, 100, 900});
    buf.GetAprDetail(v);
    // The number counts payments and leaves out the loan row: 900 is the fourth payment although
    // it stands in the fifth row.
    EXPECT_EQ(v[V::BalloonAtPaymentNumber], 4);
    EXPECT_EQ(v[V::BalloonPmtTotal], 900);
    EXPECT_EQ(v[V::BalloonPmtPrin], 899);
    EXPECT_EQ(v[V::BalloonPmtInterest], 1);

    // Extra payments beside the payments, more of them than of any one payment (rates stepped): the
    // regular payment is the payments' own, and a last payment above the extras is no balloon.
    Rows({100, 20, 110, 20, 110, 20, 110, 90});
    // Index 0 is the loan row, so 2, 4 and 6 are the three rows of 20. What remains is 100, 110,
    // 110, 110 and 90, which makes 110 the regular payment. Were 20 taken as regular, the last 90
    // would exceed twice that and be reported as a balloon.
    for (int i = 2; i <= 6; i += 2) buf.ScheduleRows()[i]->IsExtraPmt = 1;
    buf.GetAprDetail(v);
    EXPECT_EQ(v[V::RegularPaymentAmt], 110);
    EXPECT_EQ(v[V::NumberOfRegularPeriods], 3);
    EXPECT_EQ(v[V::BalloonAtPaymentNumber], 0);
    // The same v held a balloon of 900 from an earlier call, so this also checks that GetAprDetail
    // clears the figures that no longer apply.
    EXPECT_EQ(v[V::BalloonPmtTotal], 0);

    // Appendix J's fractional unit period: 2007-03-15 to 2007-05-01 is one month and 17 days.
    Rows({100, 100}, D(2007, 3, 15));
    buf.GetAprDetail(v);
    EXPECT_EQ(v[V::DaysToFirstPayment], 47);
    // The whole month is counted back from the first payment, from 05/01 to 04/01, and the odd
    // days run from 03/15 to 04/01. Counting forward from 03/15 would leave 16 days instead of 17.
    EXPECT_EQ(v[V::UnitPeriodsToFirst], 1);
    EXPECT_EQ(v[V::OddDaysToFirstPeriod], 17);
    EXPECT_NEAR(v[V::FractionalPeriod], 17.0 / 30, 1e-12);
}

TEST_F(AprTest, CopyTextAndPage)
{
    // Values not set below stay at zero. The fees then print as $0.00, while a zero date prints as
    // blanks.
    TAprDetailValues v;
    v[TAprDetailValues::AmtLoan] = 100000;
    v[TAprDetailValues::TotalOfPayments] = 215838.19;
    v[TAprDetailValues::OriginationDate] = D(2007, 4, 1);
    v[TAprDetailValues::DaysToFirstPayment] = 30.75;  // shown truncated
    v[TAprDetailValues::FractionalPeriod] = 0.5667;
    v[TAprDetailValues::QuotedNominalRate] = 6;
    v[TAprDetailValues::DisclosedRate] = 6.2865;
    TbufAmortApr apr;
    apr.LoadCaptions();
    apr.SetTitle("APR Detail");
    apr.SetValues(AprDetailTransfer(v));
    const std::string t = apr.CopyText();
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check. Values are right-aligned in fixed columns, 42 characters for the left pair and 45 for
    // the right, with a tab between them and CRLF at the end of each line.
    EXPECT_EQ(t.rfind("APR Detail\r\n\r\n"
                      "Amount of Loan:                $100,000.00\tTotal of Payments:                $215,838.19\r\n"
                      "Total One Time Fees:                 $0.00\tOrigination Date:                  04/01/2007\r\n",
                      0),
              0u)
        << t;
    EXPECT_NE(t.find("1st Payment Date:                            \r\n"), std::string::npos) << "no date: empty";
    EXPECT_NE(t.find("Days to First Payment:                     30\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Fractional Period:                     0.5667\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Balloon at Payment Number:                  0\r\n\r\n\r\n"
                     "Quoted Nominal Rate:               6.0000%\tDisclosed Rate (APR):                 6.2865%\r\n"),
              std::string::npos)
        << t;

    const auto page = apr.Page();
    // Pages are numbered from 1. The texts come in reading order: the title, then caption and
    // value of the left column, then caption and value of the right.
    const auto texts = page.textsOn(1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->text, "APR Detail");
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_EQ(texts[1]->text, "Amount of Loan:");
    EXPECT_DOUBLE_EQ(texts[1]->x, 0.75);
    EXPECT_EQ(texts[2]->text, "$100,000.00");
    EXPECT_EQ(texts[3]->text, "Total of Payments:");
    EXPECT_DOUBLE_EQ(texts[3]->x, 4.5);
    EXPECT_GT(texts[1]->y, texts[0]->y);
}

TEST_F(AprTest, DisclosureRunsFromTheScheduledPayments)
{
    Calc(100000, 360, 6);
    TrptAPRDisclosure rpt;
    buf.FillDisclosure(rpt);
    ASSERT_EQ(rpt.Rows.size(), 2u);  // 359 equal payments and the adjusted last one
    EXPECT_EQ(rpt.Rows[0]->Count, 359);
    EXPECT_EQ(rpt.Rows[0]->WhenDue, "Monthly Beginning 05/01/2007");

    Rows({100, 100, 100});
    // The same report is filled again and again. The count falls from 2 runs to 1, so
    // FillDisclosure replaces the earlier runs instead of adding to them.
    buf.FillDisclosure(rpt);
    ASSERT_EQ(rpt.Rows.size(), 1u);
    EXPECT_EQ(rpt.Rows[0]->Count, 3);
    Rows({0, 100, 100});  // a first payment of 0 stands apart; the loan row never joins it
    buf.FillDisclosure(rpt);
    ASSERT_EQ(rpt.Rows.size(), 2u);
    EXPECT_EQ(rpt.Rows[0]->Count, 1);
    EXPECT_EQ(rpt.Rows[0]->WhenDue, "Monthly Beginning 05/01/2007");
    Rows({100, 100, 5000});  // a balloon: two runs
    buf.FillDisclosure(rpt);
    ASSERT_EQ(rpt.Rows.size(), 2u);
    EXPECT_EQ(rpt.Rows[1]->Count, 1);
}

TEST_F(AprTest, DisclosureTexts)
{
    TrptAPRDisclosure rpt;
    rpt.Today = D(2007, 4, 1);
    rpt.V.Creditor = "First Bank";
    rpt.V.Apr = 6.25f;
    rpt.V.FinanceCharge = 118838.19;
    rpt.Rows.push_back(std::make_unique<TAprPmtRec>(TAprPmtRec{360, 599.55, "Monthly Beginning 05/01/2007"}));
    struct Case {
        const char* name;
        // Changes the case's own copy of the report; nullptr makes an empty function and leaves
        // the copy as set up above.
        std::function<void(TrptAPRDisclosure&)> set;
        std::string text;
    };
    // An amount left unset prints as a line to fill in by hand. LateChargeKind decides how the
    // late charge reads: 1 as a percentage of the payment, 0 as dollars.
    const Case cases[] = {
        {"Date1", nullptr, "Date:  April 1 2007"},
        {"APR", nullptr, "       6.250%"},
        {"financecharge", nullptr, "$118,838.19"},
        {"NoPmtValue", nullptr, "360"},
        {"AmtofpmtValue", nullptr, "$599.55"},
        {"lateChargeText", nullptr, "If a payment is late, you will be charged__________/__________"},
        {"lateChargeText", [](auto& r) { r.V.LateCharge = 5; r.V.LateChargeKind = 1; },
         "If a payment is late, you will be charged 5.00% of the payment."},
        {"lateChargeText", [](auto& r) { r.V.LateCharge = 25; r.V.LateChargeKind = 0; },
         "If a payment is late, you will be charged $25.00"},
        {"FilingFees", nullptr, "Filing fees $ ____________________ "},
        {"FilingFees", [](auto& r) { r.V.FilingFees = 35; }, "Filing fees $35.00."},
        {"Insurancefooter", nullptr,
         "You may obtain property insurance from any one you want that is acceptable to  First Bank. "},
        {"itemization notification", nullptr,
         "You have the right to receive at this time an itemization of the Amount Financed."},
        {"No itemization", nullptr, "I want an itemization."},
        {"Security2", nullptr, "______________________________  ."},
        {"Security2", [](auto& r) { r.V.SecOther = true; r.V.SecAsset = "Boat"; }, "Boat"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh report, so a late charge or fee set by one cannot show up in the
        // next. Rows holds owning pointers, so the payment record is cloned rather than shared.
        TrptAPRDisclosure r;
        r.Today = rpt.Today;
        r.V = rpt.V;
        r.Rows.push_back(std::make_unique<TAprPmtRec>(*rpt.Rows[0]));
        if (c.set) c.set(r);
        // A name the report does not know gives an empty optional; the fallback text turns that
        // into a readable failure.
        EXPECT_EQ(r.GetValue(c.name, 0).value_or("<none>"), c.text) << c.name;
    }
    EXPECT_FALSE(rpt.GetValue("nothing").has_value());
    rpt.V.AprAvailable = false;
    // The table asks for "APR" and this line for "apr": both spellings reach the same value.
    EXPECT_EQ(*rpt.GetValue("apr"), "N/A");
}

// The disclosure's date keeps its words (the month by name, the day, the whole year) in the order the
// user's country writes a date, the month's name in the country's language.
TEST_F(AprTest, DisclosureDateIsInTheCountrysOrder)
{
    TrptAPRDisclosure rpt;
    rpt.Today = D(2007, 3, 15);
    const struct {
        const char* locale;
        const char* line;
    } cases[] = {{"C", "Date:  March 15 2007"}, {kDecimalCommaLocale, "Date:  15 M\u00E4rz 2007"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        CountryProfile profile(c.locale);
        // GTEST_SKIP returns from the whole test, so the year-first check below does not run
        // either when the locale is absent.
        if (!profile.available()) GTEST_SKIP() << c.locale << " is not installed";
        EXPECT_EQ(rpt.GetValue("Date1").value_or("<none>"), c.line);
    }
    platform::text::FormatSettings yearFirst = platform::text::unitedStates();
    // Only the order of year, month and day is taken from the pattern. Its dashes and its numeric
    // month do not reach the text.
    yearFirst.shortDateFormat = "yyyy-MM-dd";
    FormatSettingsGuard guard(yearFirst);
    EXPECT_EQ(rpt.GetValue("Date1").value_or("<none>"), "Date:  2007 March 15");
}

// The itemization page names the amount financed and the prepaid finance charge the boxes are worked
// out from: 320,000 with 1 point (3,200.00) and 1,500.00 of one-time fees finances 315,300.00 and charges
// 4,700.00 before the first payment (Regulation Z's amount financed: the principal less the prepaid
// finance charge). The lines the lender fills in by hand stay blank.
TEST_F(AprTest, ItemizationPageCarriesTheAmountFinancedAndThePrepaidCharge)
{
    auto loan = amort_test::ExampleLoan(320000, 360, 6.75f);
    loan.oedPointsValue = 1;
    buf.SetInputs(loan);
    // The fees are set on the buffer itself rather than through the loan inputs, and before
    // Calculate, so that they are in place when the results are worked out.
    buf.OneTimeFees = 1500;
    buf.Calculate();
    TrptAPRDisclosure rpt;
    buf.FillDisclosure(rpt);
    EXPECT_EQ(*rpt.GetValue("AmountFinanced"), "$315,300.00");
    EXPECT_EQ(*rpt.GetValue("ItemizationText1"), "Itemization of Amount Financed $315,300.00");
    EXPECT_EQ(*rpt.GetValue("Six"), "$4,700.00 Prepaid finance charge");
    EXPECT_EQ(*rpt.GetValue("AmountGiventoYouText"), "$ ____________________ Amount given to you directly.");
}

TEST_F(AprTest, DisclosureObjects)
{
    // ObjectState answers from the current V at each call, so the changes below show at once
    // without a refresh. CheckBox2 is the default answer, no itemization, and CheckBox1 the
    // opposite one. Memo84 is shifted by 0.5 only while the security block is hidden.
    TrptAPRDisclosure rpt;
    EXPECT_FALSE(rpt.ObjectState("Page2")->Visible);
    EXPECT_TRUE(rpt.ObjectState("CheckBox2")->Checked);
    EXPECT_FALSE(rpt.ObjectState("CheckBox1")->Checked);
    EXPECT_FALSE(rpt.ObjectState("memo79")->Visible);  // no security: the block is hidden
    EXPECT_DOUBLE_EQ(rpt.ObjectState("Memo84")->TopShift, 0.5);
    rpt.V.ItemizationWanted = true;
    rpt.V.SecProperty = true;
    EXPECT_TRUE(rpt.ObjectState("Page2")->Visible);
    EXPECT_TRUE(rpt.ObjectState("CheckBox1")->Checked);
    EXPECT_TRUE(rpt.ObjectState("memo79")->Visible);
    EXPECT_TRUE(rpt.ObjectState("CheckBox3")->Checked);
    EXPECT_DOUBLE_EQ(rpt.ObjectState("Memo84")->TopShift, 0);
    // An object without a rule of its own gives no state at all, as opposed to a default one.
    EXPECT_FALSE(rpt.ObjectState("Memo1").has_value());
}

TEST(AprInfoRecord, DataAndCaptionCopies)
{
    TfrmAprInfoTransferClass s, d;
    s.Creditor = std::string(50, 'c');
    s.BorrowerCaptions[0] = "First Name:";
    d.CreditorCaptions[0] = "kept";
    // The source comes first. The creditor's 50 characters are cut to 35, and neither record's
    // captions cross over: the borrower caption of s does not arrive and the creditor caption of d
    // is not overwritten.
    CopyAprInfoData(s, d);
    EXPECT_EQ(d.Creditor, std::string(35, 'c'));
    EXPECT_EQ(d.BorrowerCaptions[0], "");
    EXPECT_EQ(d.CreditorCaptions[0], "kept");
    TfrmAprInfoTransferClass e;
    e.Creditor = "Bank";
    // The counterpart moves the captions alone, so "Bank" survives although s has a creditor of
    // its own.
    CopyAprInfoCaptions(s, e);
    EXPECT_EQ(e.BorrowerCaptions[0], "First Name:");
    EXPECT_EQ(e.Creditor, "Bank");
}
