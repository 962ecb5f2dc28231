// The cash-flow calculator's input rules: verdicts, conversions, the points and fees figures, the
// balloon line and the chart points. Outside figures: spreadsheet EFFECT/NOMINAL, PMT and CUMIPMT.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cashflow/qledger_rules.h"
#include "core/date_math.h"
#include "tests/support/civil_date.h"
#include "tests/support/format_settings.h"
#include "tests/support/qledger_documents.h"
#include "tests/support/raised_code.h"

namespace {

namespace rules = qledger_rules;

using qledger_test::AddLine;

// ---- compounding and frequencies ----

// Independent statement of the fit: whole payment periods per compounding period, with the three
// short compoundings that cannot carry long payment periods.
bool ExpectedFit(int c, int q) {
    // Periods per year by frequency code, for example 6 is 12 and 8 is 4. The entry for code 0 is
    // a filler that keeps the codes equal to the indices; the sweep below starts q at 1, so the
    // remainder at the end has no zero divisor.
    const int pq = std::array<int, 12>{0, 365, 52, 26, 24, 13, 12, 6, 4, 3, 2, 1}[q];
    // These pairs would pass the remainder test, as 52 % 4, 52 % 2 and 52 % 1 are all 0, so they
    // must be turned away before it is reached.
    if (c == 2 && (pq == 1 || pq == 2 || pq == 4)) return false;
    if (c == 3 && (pq == 1 || pq == 2)) return false;
    if (c == 5 && pq == 1) return false;
    // Must come before the second lookup, because code 12 lies past the table's last index, 11.
    // Code 1 needs the exemption too: 365 % 12 is 5, which would refuse monthly payments under
    // daily compounding.
    if (c == 0 || c == 1 || c == 12) return true;
    const int pc = std::array<int, 12>{0, 365, 52, 26, 24, 13, 12, 6, 4, 3, 2, 1}[c];
    // Monthly compounding carries quarterly payments, since 12 % 4 = 0. The reverse fails, since 4
    // % 12 = 4: a quarterly compounding period can't be split over monthly payments.
    return pc % pq == 0;
}

TEST(QLedgerRulesFrequency, FitOverEveryPair) {
    int refused = 0;
    for (int c = 0; c <= 12; ++c)
        for (int q = 1; q <= 11; ++q) {
            EXPECT_EQ(rules::FrequencyFitsCompounding(c, q), ExpectedFit(c, q)) << c << " " << q;
            refused += !rules::FrequencyFitsCompounding(c, q);
        }
    // Codes 0, 1 and 12 accept their 33 pairs, and 31 of the remaining 110 fit, which leaves 79.
    // The fixed total guards against the rule and its restatement above going wrong in the same
    // way.
    EXPECT_EQ(refused, 79);
    EXPECT_FALSE(rules::FrequencyFitsCompounding(6, 0));
    EXPECT_FALSE(rules::FrequencyFitsCompounding(6, 13));

    // The compounding comes first and the payment frequency second. A misfit on a line is a
    // question, not a refusal, because switching the compounding to the line's own frequency would
    // resolve it.
    const TRuleVerdict monthlyUnderQuarterly = rules::CheckLineFrequency(8, 6);
    EXPECT_TRUE(monthlyUnderQuarterly.Asks());
    EXPECT_EQ(monthlyUnderQuarterly.Message, "Would you like to change the current Compounding to Monthly?");
    EXPECT_TRUE(rules::CheckLineFrequency(6, 8).Accepted());
    EXPECT_TRUE(rules::CheckLineFrequency(2, 11).Asks());
}

TEST(QLedgerRulesFrequency, CompoundingChoiceVerdicts) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 8, 8);  // quarterly series
    EXPECT_TRUE(rules::CheckCompoundingChoice(doc, 2, 8).Refused());  // weekly: 52 is a multiple of 4, still refused
    // Thirteen payments a year divide the 52 weeks evenly, so the weekly compounding refused just
    // before is now accepted.
    doc.GetLine(2)->PmtFreq = 5;
    EXPECT_TRUE(rules::CheckCompoundingChoice(doc, 2, 8).Accepted());
    // The last argument is the rate. Continuous compounding rejects a negative one, and the call
    // after this shows that zero is still allowed.
    EXPECT_EQ(rules::CheckCompoundingChoice(doc, 0, -1).Message, "Negative interest rates are not allowed with Continuous compounding.");
    EXPECT_TRUE(rules::CheckCompoundingChoice(doc, 0, 0).Accepted());
    EXPECT_TRUE(rules::CheckCompoundingChoice(doc, 13, 8).Refused());
    doc.ComputeMethod = 1;
    EXPECT_EQ(rules::CheckCompoundingChoice(doc, 1, 8).Message, rules::UsRuleRestrictions());
    doc.ComputeMethod = 2;
    doc.CanadianOddDays = 0;
    EXPECT_EQ(rules::CheckCompoundingChoice(doc, 12, 8).Message, rules::CanadianRestrictions());
    // Under the same method and odd-days setting, code 12 is refused outright while daily
    // compounding only asks, so the two verdicts must stay distinct.
    EXPECT_TRUE(rules::CheckCompoundingChoice(doc, 1, 8).Asks());
}

TEST(QLedgerRulesFrequency, PropagationAlongTheLines) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 12, 8);
    TBufferInputClass& change = AddLine(doc, 4, Date(2027, 2, 1), 7, 1);
    change.RateCompounding = 8;
    TBufferInputClass& tail = AddLine(doc, 9, Date(2027, 3, 1), 100, 1, 6);
    TBufferInputClass& open = AddLine(doc, 9, Date(2027, 4, 1), 100, 1, 2);
    open.Count = -1;  // an Unknown count keeps its own frequency
    rules::ApplyCompoundingChoice(doc, 6);
    EXPECT_EQ(doc.DefaultCompounding, 6);
    EXPECT_EQ(doc.GetLine(2)->CmpFreq, 6);
    EXPECT_EQ(doc.GetLine(4)->CmpFreq, 8);  // after the rate change its compounding is in force
    EXPECT_EQ(tail.PmtFreq, 8);               // single lines take the frequency in force
    EXPECT_EQ(open.PmtFreq, 2);
    EXPECT_EQ(doc.GetLine(1)->PmtFreq, 6);
}

// ---- grid cells ----

TEST(QLedgerRulesGrid, AmountDisplayAndCountEntry) {
    // A rate is shown with four decimals and a percent sign, an amount with two decimals or, in
    // whole dollars, none: 1,234.5 becomes $1,235. Text that isn't a number, empty text included,
    // comes back as it was entered.
    struct Case {
        const char* text;
        bool rateChange, wholeDollar;
        const char* shown;
    } cases[] = {{"7.5", true, false, "7.5000%"},         {"1234.5", false, false, "$1,234.50"},
                 {"1,234.5", false, true, "$1,235"},      {"Unknown", false, false, "Unknown"},
                 {"Interest Only", false, false, "Interest Only"}, {"", true, false, ""},
                 {"abc", false, false, "abc"}};
    for (const Case& c : cases) EXPECT_EQ(rules::GridAmountText(c.text, c.rateChange, c.wholeDollar), c.shown) << c.text;

    // The accepted range is 1 to 32767, the largest signed 16-bit value. "Unknown" is accepted as
    // well and gives a count of -1 with its flag set.
    struct CountCase {
        const char* text;
        bool accepted, unknown;
        int count;
    } counts[] = {{"12", true, false, 12}, {"Unknown", true, true, -1}, {"32767", true, false, 32767},
                  {"0", false, false, 0},  {"32768", false, false, 0}, {"-3", false, false, 0},
                  {"1.5", false, false, 0}, {"", false, false, 0}};
    for (const CountCase& c : counts) {
        rules::TCountCell cell;
        const TRuleVerdict verdict = rules::ReadCountCell(c.text, cell);
        EXPECT_EQ(verdict.Accepted(), c.accepted) << c.text;
        // The cell's contents are checked after an accepted entry only; these tests promise
        // nothing about what a refusal leaves in it.
        if (c.accepted) {
            EXPECT_EQ(cell.Unknown, c.unknown) << c.text;
            EXPECT_EQ(cell.Count, c.count) << c.text;
        }
    }
}

// A count is read as the user's writing groups it: a separator where that writing has none is no count ("1,2"
// in the United States, "3.2" in Germany once counted 12 and 32 occurrences).
TEST(QLedgerRulesGrid, ACountIsReadInTheUsersWriting) {
    struct Case {
        bool decimalComma;
        const char* text;
        int count;  // 0: refused
    } cases[] = {{false, "1,000", 1000}, {false, "1,2", 0},   {false, "12,00", 0}, {false, "1-2", 0},
                 {false, "12.5", 0},     {true, "1.000", 1000}, {true, "3.2", 0},  {true, "12,5", 0},
                 {true, " 12 ", 12},     {true, "32.767", 32767}, {true, "32.768", 0}};
    for (const Case& c : cases) {
        // The guard lives for one pass of the loop, so each text is read under its own case's
        // separators. The same "1.000" style of grouping that is a thousand with a decimal comma
        // would be a fraction in United States writing.
        FormatSettingsGuard writing(c.decimalComma ? platform::text::decimalComma() : platform::text::unitedStates());
        rules::TCountCell cell;
        const TRuleVerdict verdict = rules::ReadCountCell(c.text, cell);
        EXPECT_EQ(verdict.Accepted(), c.count > 0) << c.text;
        if (c.count > 0) {
            EXPECT_EQ(cell.Count, c.count) << c.text;
        } else {
            EXPECT_EQ(verdict.Message, "Enter a number of occurrences between 1 and 32767.") << c.text;
        }
    }
}

TEST(QLedgerRulesGrid, DisclosureRowsGroupEqualPayments) {
    TTransactionsList rows;
    // Equal neighbours join into one group: the 0 of the first row, then three payments of 313.36,
    // then the last of 313.39, whose three cents are enough to start a group of its own.
    const long double payments[] = {0, 313.36, 313.36, 313.36, 313.39};
    for (int i = 0; i < 5; ++i) {
        TTransactionClass* r = rows.Emplace();
        r->Date = Date(2026, 1 + i, 1);
        r->Payment = payments[i];
    }
    const std::vector<rules::TAprPaymentRow> groups = rules::AprPaymentRows(rows);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].Count, 3);
    // A group carries the date of its first payment: the second row, 1 February.
    EXPECT_EQ(groups[1].WhenDue, "02/01/2026");
    EXPECT_EQ(groups[2].Count, 1);
}

TEST(QLedgerRulesGrid, RateChangeNotes) {
    TbufQLedger doc;
    doc.DefaultCompounding = 6;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    // A note is written when the change's compounding differs from the document's 6, and the
    // method picks the first word. Compounding equal to the default, or code 12, clears the note;
    // 13 and -1 are no valid codes and leave the old text alone.
    struct Case {
        int method, compounding;
        const char* note;
    } cases[] = {{0, 8, "Compound Quarterly"}, {2, 8, "Interval Quarterly"}, {0, 6, ""}, {0, 12, ""}, {0, 13, "kept"}, {0, -1, "kept"}};
    for (const Case& c : cases) {
        doc.ComputeMethod = static_cast<uint8_t>(c.method);
        // Each case adds another change to the same document, and the update runs over the earlier
        // ones again. That does no harm, as a case looks at its own new line right after the
        // update.
        TBufferInputClass& change = AddLine(doc, 4, Date(2026, 6, 1), 7, 1);
        change.RateCompounding = c.compounding;
        change.NoteText = "kept";
        rules::UpdateRateChangeNotes(doc);
        EXPECT_EQ(change.NoteText, c.note) << c.compounding;
    }
}

// ---- rate conversions ----

TEST(QLedgerRulesRate, ConversionsAgainstEffectAndNominal) {
    // The arguments are method, compounding and year length. Year length 2 divides by 365 here: 12
    // / 365 = 0.03288 a day, where 360 would give 0.03333.
    const rules::TRateBasis monthly = rules::RateBasis(0, 6, 2);
    EXPECT_NEAR(rules::EffectiveFromNominal(monthly, 12), 12.682503, 5e-7);  // EFFECT(0.12, 12)
    EXPECT_NEAR(rules::PeriodicFromNominal(monthly, 12), 1.0, 1e-12);
    EXPECT_NEAR(rules::DailyFromNominal(monthly, 12), 0.03288, 5e-6);
    EXPECT_NEAR(rules::EffectiveFromNominal(monthly, 8.5), 8.839091, 5e-7);  // EFFECT(0.085, 12)
    // The tolerance is wider than in the other direction because the effective rate passed in is
    // already rounded to six decimals.
    EXPECT_NEAR(rules::NominalFromEffective(monthly, 8.839091), 8.5, 1e-5);  // NOMINAL back
    // Quarterly: four periods of 5 % make a nominal 20 %.
    EXPECT_NEAR(rules::NominalFromPeriodic(rules::RateBasis(0, 8, 2), 5), 20, 1e-12);
    // Continuous compounds by the day of the year length: 12.7475 %, not e^0.12 - 1.
    const rules::TRateBasis continuous = rules::RateBasis(0, 0, 2);
    EXPECT_FALSE(continuous.PeriodicAllowed);
    EXPECT_NEAR(rules::EffectiveFromNominal(continuous, 12), 12.747462, 5e-6);
    // Method 1, and compounding 12 in the next check, have no effective rate to compute. They
    // return 0, which the detail text below shows as "0.000" and not as a blank.
    EXPECT_EQ(rules::EffectiveFromNominal(rules::RateBasis(1, 6, 2), 12), 0);
    EXPECT_EQ(rules::EffectiveFromNominal(rules::RateBasis(0, 12, 2), 12), 0);

    const rules::TRateTexts shown = rules::RateDetailTexts(monthly, 12);
    EXPECT_EQ(shown.Nominal, "12");
    EXPECT_EQ(shown.Effective, "12.683");
    EXPECT_EQ(shown.Periodic, "1.00000");
    EXPECT_EQ(shown.Daily, "0.03288");
    EXPECT_EQ(rules::RateDetailTexts(rules::RateBasis(1, 6, 2), 12).Effective, "0.000");
}

// ---- problem checks ----

TEST(QLedgerRulesChecks, UnknownConflicts) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    TBufferInputClass& payments = AddLine(doc, 9, Date(2026, 2, 1), 100, 12);
    TBufferInputClass& change = AddLine(doc, 4, Date(2027, 1, 1), 7, 1);
    AddLine(doc, 9, Date(2027, 2, 1), 100, 12);
    EXPECT_TRUE(rules::UnknownConflict(doc, 3, 2).Accepted());
    payments.AmountText = kUnknownText;
    EXPECT_TRUE(rules::UnknownConflict(doc, 3, 4).Accepted());  // several unknown amounts do not conflict
    EXPECT_EQ(rules::UnknownConflict(doc, 4, 4).Message, rules::OneVariableType());
    EXPECT_EQ(rules::UnknownConflict(doc, 3, 3).Message, rules::OneVariableType());
    EXPECT_EQ(rules::RateUnknownConflict(doc).Message, rules::OneVariableType());
    // Putting the amount text back first leaves the count as the sole unknown; otherwise the
    // conflict between two kinds of unknown would hide the message about a second unknown number.
    payments.AmountText = "100";
    payments.CountText = kUnknownText;
    EXPECT_EQ(rules::UnknownConflict(doc, 4, 4).Message, "Only one Unknown number is allowed in a problem");
    change.SpecialKind = 3;
    EXPECT_EQ(rules::UnknownConflict(doc, 3, 3).Message, "An unknown amount is not allowed with an existing fixed series event. ");
    doc.RateUnknown = true;
    // An unknown nominal rate already uses up the one kind of unknown allowed. Line number 0
    // matches no line, as lines count from 1, so the conflict comes from the document alone.
    EXPECT_EQ(rules::UnknownConflict(doc, 3, 0).Message, rules::OneVariableType());
}

TEST(QLedgerRulesChecks, MethodRestrictionsAndCalculatePreconditions) {
    TbufQLedger doc;
    AddLine(doc, 10, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 11, Date(2026, 2, 1), 100, 12);
    doc.ComputeMethod = 3;
    EXPECT_EQ(rules::CheckMethodRestrictions(doc, 1).Message, rules::RuleOf78FirstLine());
    doc.GetLine(1)->KindCode = 8;
    doc.GetLine(2)->KindCode = 8;
    EXPECT_EQ(rules::CheckMethodRestrictions(doc, 2).Message, rules::RuleOf78Restrictions());
    EXPECT_EQ(rules::CheckLineCount(doc, 1, 2).Message, rules::RuleOf78Restrictions());
    EXPECT_TRUE(rules::CheckLineCount(doc, 1, 0).Refused());
    doc.ComputeMethod = 1;
    doc.GetLine(1)->KindCode = 10;
    EXPECT_EQ(rules::CheckMethodRestrictions(doc, 1).Message, rules::UsRuleRestrictions());
    doc.ComputeMethod = 0;
    EXPECT_TRUE(rules::CheckMethodRestrictions(doc, 1).Accepted());
    EXPECT_TRUE(rules::CheckMethodRestrictions(doc, 7).Accepted());

    EXPECT_TRUE(rules::CheckBeforeCalculate(doc).Accepted());
    AddLine(doc, 4, Date(2027, 6, 1), 7, 1);
    EXPECT_EQ(rules::CheckBeforeCalculate(doc).Message,
              "A rate change event can not be on the last line in the cash flow when calculating.");
    // The change is still the last line, but the verdict is now a question, so the order of the
    // dates is looked at before the rule about the last line.
    doc.GetLine(3)->Date = Date(2026, 6, 1);  // inside the series of line 2
    EXPECT_TRUE(rules::CheckBeforeCalculate(doc).Asks());
    EXPECT_EQ(rules::FirstLineOutOfOrder(doc), 2);
    doc.GetLine(3)->Date = doc.GetLine(2)->EndDate;  // on the last payment's day is in order
    EXPECT_FALSE(rules::FirstLineOutOfOrder(doc));
}

TEST(QLedgerRulesSetup, ComputeMethodAndEventNames) {
    TbufQLedger doc;
    AddLine(doc, 8, Date(2026, 1, 1), 1000, 1);
    AddLine(doc, 9, Date(2026, 2, 1), 100, 12);
    EXPECT_TRUE(rules::CheckComputeMethod(doc, 3).Accepted());
    doc.GetLine(1)->Count = -1;  // an Unknown number of loans still counts one
    EXPECT_TRUE(rules::CheckComputeMethod(doc, 3).Accepted());
    doc.GetLine(1)->Count = 2;
    EXPECT_EQ(rules::CheckComputeMethod(doc, 3).Message, rules::RuleOf78Restrictions());
    doc.GetLine(1)->Count = 1;
    doc.DefaultCompounding = 12;
    EXPECT_EQ(rules::CheckComputeMethod(doc, 2).Message, rules::CanadianRestrictions());
    doc.DefaultCompounding = 1;
    EXPECT_EQ(rules::CheckComputeMethod(doc, 1).Message, rules::UsRuleRestrictions());
    // Daily compounding is still set from the step before. The two calls differ in their last
    // argument alone: odd-days choice 0 is refused with it, 1 is accepted.
    EXPECT_TRUE(rules::CheckCanadianOddDays(doc, 2, 0).Refused());
    EXPECT_TRUE(rules::CheckCanadianOddDays(doc, 2, 1).Accepted());
    EXPECT_TRUE(rules::CheckComputeMethod(doc, 0).Accepted());

    const TEventNames none{};
    EXPECT_TRUE(rules::CheckEventSetup(false, false, false, none, none).Refused());
    // Names are compared without regard to case or trailing blanks, so "lease " repeats "Lease".
    // The comparison stays within one set: the next call has the same name in both sets and
    // passes.
    EXPECT_TRUE(rules::CheckEventSetup(true, true, false, {"Lease", "lease ", "", "", "", ""}, none).Refused());
    EXPECT_TRUE(rules::CheckEventSetup(true, true, true, {"Lease", "", "", "", "", ""}, {"Lease", "", "", "", "", ""}).Accepted());
    // The first argument is the position chosen in the list and the second the value kept if
    // nothing valid is chosen, for which -1 stands.
    EXPECT_EQ(rules::YearLengthChoice(3, 2), 3);  // 366 days stays on offer
    EXPECT_EQ(rules::YearLengthChoice(-1, 3), 3);
    // List positions count from 0 and months from 1, so position 5 is month 6. Position 12 is past
    // December and falls back to the second argument, as -1 does.
    EXPECT_EQ(rules::FiscalYearEndChoice(5, 12), 6);
    EXPECT_EQ(rules::FiscalYearEndChoice(-1, 9), 9);
    EXPECT_EQ(rules::FiscalYearEndChoice(12, 9), 9);
}

TEST(QLedgerRulesSeries, SpecialSeriesVerdicts) {
    // Read these calls in pairs that differ in one argument. For kind 1 the event code decides: 10
    // is refused and 11 accepted. For kind 2 a zero amount is refused unless the third argument is
    // true. For kind 4 a 0 in the fourth argument asks and a 1 passes.
    EXPECT_TRUE(rules::CheckSpecialSeries(1, 0, false, 0, 10).Refused());
    EXPECT_TRUE(rules::CheckSpecialSeries(2, 100, false, 0, 21).Refused());
    EXPECT_TRUE(rules::CheckSpecialSeries(2, 0, false, 0, 9).Refused());
    EXPECT_TRUE(rules::CheckSpecialSeries(2, 0, true, 0, 9).Accepted());
    EXPECT_TRUE(rules::CheckSpecialSeries(4, 100, false, 0, 9).Asks());
    EXPECT_TRUE(rules::CheckSpecialSeries(4, 100, false, 1, 9).Accepted());
    EXPECT_TRUE(rules::CheckSpecialSeries(1, 0, false, 0, 11).Accepted());
}

// 7.3 % / 365 x 100,000 = 20.00 a day; 15 days: 300.00; 1 point and 500: 98,200.00.
TEST(QLedgerRulesPoints, FiguresPendingAndTheOkCheck) {
    rules::TPointsFees f;
    f.LoanAmount = 100000;
    f.AnnualRate = 7.3;
    f.PointsPercent = 1;
    f.OtherCharges = 500;
    f.PrepaidDays = 15;
    rules::ComputePointsFees(f);
    EXPECT_NEAR(f.DailyInterest, 20.00, 1e-9);
    EXPECT_NEAR(f.PrepaidInterest, 300.00, 1e-9);
    EXPECT_NEAR(f.AmountFinanced, 98200.00, 1e-6);
    EXPECT_TRUE(rules::CheckPointsFeesOk(f).Accepted());
    // Setting the amount works backwards to the percentage: 2,000 of 100,000 is 2 %. The
    // percentage is what the next computation starts from, so this 2 % carries on into the figures
    // below.
    rules::SetPointsAmount(f, 2000);
    EXPECT_NEAR(f.PointsPercent, 2, 1e-12);

    // No prepaid days: financed = loan less the 2 % points and the charges, whatever the odd-days method.
    f.PrepaidDays = 0;
    f.LongInterestPmtMthd = 2;
    rules::ComputePointsFees(f);
    EXPECT_FALSE(f.FinancedPending);
    EXPECT_NEAR(f.AmountFinanced, 100000 - 2000 - 500, 1e-6);
    f.RateUnknown = true;  // no interest to pend on without prepaid days
    rules::ComputePointsFees(f);
    EXPECT_FALSE(f.FinancedPending);
    f.PrepaidDays = 15;
    rules::ComputePointsFees(f);
    // The amount financed waits for the rate only if there is prepaid interest to deduct: the same
    // unknown rate left it settled with 0 days and leaves it pending with 15.
    EXPECT_TRUE(f.FinancedPending);
    f.RateUnknown = false;
    f.LoanAmount = 0;
    // With no loan there is nothing to divide by, so the percentage keeps its 2 and the amount
    // drops to 0.
    rules::SetPointsAmount(f, 500);
    EXPECT_NEAR(f.PointsPercent, 2, 1e-12);
    EXPECT_EQ(f.PointsAmount, 0);

    rules::TPointsFees small;
    small.LoanAmount = 1000;
    small.PointsPercent = 50;
    small.OtherCharges = 600;  // under the loan alone, over it with the points
    // Half of 1,000 is 500 in points, and 600 in charges makes 1,100, more than the loan. A check
    // of the charges alone would let this through.
    rules::ComputePointsFees(small);
    EXPECT_EQ(rules::CheckPointsFeesOk(small).Message, "The points, fees and other charges are more than the initial loan amount.");
    small.RateUnknown = true;
    rules::ComputePointsFees(small);
    EXPECT_TRUE(small.DailyPending);
}

TEST(QLedgerRulesBalloon, CodeOfTheSchedulesLastPaymentName) {
    // The codes of a user's names don't run in sequence: in the first set 16 and 18 stand for the
    // neighbours C and D. Each case therefore gives its pair of codes and the names expected for
    // them.
    struct Case {
        std::vector<int> codes;
        int balloonCode;
        std::string first, last;
    } cases[] = {{{8, 9}, 9, "Loan", "Payment"},
                 {{10, 11}, 11, "Deposit", "Withdrawal"},
                 {{16, 18}, 18, "C", "D"},
                 {{12, 13}, 13, "A", "B"},
                 {{14, 23}, 23, "a", "f"}};
    for (const Case& c : cases) {
        TbufQLedger doc;
        doc.UserLoanPmtStrs = {"A", "B", "C", "D", "E", "F"};
        doc.UserDepositWithdrawStrs = {"a", "b", "c", "d", "e", "f"};
        // Both sets of user names are switched on for all cases, and the documents with codes 8 to
        // 11 must still show the built-in names.
        doc.UserLoanPmtEvents = doc.UserDepositWithdrawEvents = true;
        AddLine(doc, c.codes[0], Date(2026, 1, 1), 1000, 1);
        AddLine(doc, c.codes[1], Date(2026, 2, 1), 100, 12);
        const rules::TRoundingNames names = rules::RoundingNames(doc);
        EXPECT_EQ(names.FirstLoan, c.first);
        EXPECT_EQ(names.LastPayment, c.last);
        const int line = rules::CreateBalloonLine(doc, 250.5, Date(2027, 6, 1));
        EXPECT_EQ(doc.GetLine(line)->KindCode, c.balloonCode);
        EXPECT_EQ(doc.GetLine(line)->Amount, 250.5);
        // The line stores its name as an index as well as a code; the two must lead to the same
        // event, or the balloon would appear under another name.
        EXPECT_EQ(doc.EventCodeOfNameIndex(doc.GetLine(line)->EventNameIndex), c.balloonCode);
    }
}

// ---- charts ----

// The 8 % loan of 313.36 a month, lent on the first of January or of February and repaid from the month
// after: one point a calendar year, 2026 to 2029. The first year's interest is
// -CUMIPMT(8%/12, 36, 10000, 1, n, 0) over its n payments, December's share of its payment
// IPMT(8%/12, n, 36, -10000) / 313.36 * 100; the one advance is the loan's year.
TEST(QLedgerRulesCharts, YearlyPointsOfTheEightPercentLoan) {
    struct Case {
        unsigned month;
        double payments, interest, share;
    } cases[] = {{1, 3446.96, 641.04, 15.87}, {2, 3133.60, 591.33, 16.42}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.month);
        TbufQLedger doc;
        qledger_test::MonthlyCompounding(doc, 8);
        AddLine(doc, 8, Date(2026, k.month, 1), 10000, 1);
        AddLine(doc, 9, Date(2026, k.month + 1, 1), 313.36, 36);
        // The charts are built from the calculated rows, so the calculation must succeed first.
        // Stopping here also protects the front() and index accesses below.
        ASSERT_TRUE(doc.TryCalculate());
        const rules::TScheduleCharts c = rules::BuildScheduleCharts(doc.Transactions, false);
        ASSERT_TRUE(c.ByYear);
        ASSERT_EQ(c.Payment.size(), 4u);
        EXPECT_EQ(c.Payment.front().X, 2026);
        EXPECT_EQ(c.Payment.back().X, 2029);
        // Eleven payments fall in 2026 if the loan starts in January, 11 x 313.36 = 3,446.96, and
        // ten if it starts in February. The following year has the full twelve, 3,760.32.
        EXPECT_NEAR(c.Payment[0].Y, k.payments, 0.005);
        EXPECT_NEAR(c.Payment[1].Y, 3760.32, 0.005);
        EXPECT_NEAR(c.Interest[0].Y, k.interest, 0.02);
        EXPECT_NEAR(c.Interest[0].Y + c.Principal[0].Y, k.payments, 0.005);
        // The share is that of the year's last row, not of the whole year: 641.04 / 3,446.96 would
        // be about 18.6 %, while December's own payment gives 15.87 %.
        EXPECT_NEAR(c.InterestPercent[0].Y, k.share, 0.01);
        EXPECT_EQ(c.PaymentPercent.size(), 4u);  // the last payment is above 0
        ASSERT_EQ(c.Advance.size(), 1u);
        EXPECT_EQ(c.Advance[0], (rules::TChartPoint{2026, 10000}));
        // With a single advance the running total and the yearly figure are the same one point.
        EXPECT_EQ(c.Advances, c.Advance);
    }
}

// 100 deposited on the first of each month at 6 %: the balance after the n-th deposit is FV(0.5 %, n, -100),
// 1,233.56 for n = 12 and 2,543.20 for n = 24, the interest the balance less the deposits (the schedule's
// last row settles the account, so the figures are those of the years before it).
TEST(QLedgerRulesCharts, MonthlyDepositsByYearAndByRow) {
    auto savings = [](int months) {
        auto doc = std::make_unique<TbufQLedger>();
        qledger_test::MonthlyCompounding(*doc, 6);
        AddLine(*doc, 10, Date(2026, 1, 1), 100, months);
        // A schedule needs two lines: the second deposits nothing.
        AddLine(*doc, 10, Date(2026, 1, 1), 0, 1);
        // A fatal assertion can't be used in a lambda that returns a value, so a failed
        // calculation is recorded here and the test goes on.
        EXPECT_TRUE(doc->TryCalculate());
        return doc;
    };
    const auto three = savings(36);
    // The second argument selects the savings view: the payment series then carries the account's
    // balance, and the principal percentage the year's deposits as a share of that balance, 1,200
    // / 1,233.56 = 97.28 %. In the loan view it is false.
    const rules::TScheduleCharts c = rules::BuildScheduleCharts(three->Transactions, true);
    ASSERT_TRUE(c.ByYear);
    const double balance[] = {1233.56, 2543.20}, interest[] = {33.56, 109.64}, share[] = {97.28, 47.18};
    ASSERT_EQ(c.Payment.size(), 3u);
    // Stops before the third year, whose last row settles the account; of that year just the total
    // deposited is checked, 36 x 100 = 3,600.
    for (std::size_t y = 0; y < 2; ++y) {
        EXPECT_NEAR(c.Payment[y].Y, balance[y], 0.02) << y;
        EXPECT_NEAR(c.CumulativePayments[y].Y, balance[y], 0.02) << y;
        EXPECT_NEAR(c.Interest[y].Y, interest[y], 0.02) << y;
        EXPECT_NEAR(c.Principal[y].Y, 1200, 0.005) << y;
        EXPECT_NEAR(c.CumulativePrincipal[y].Y, 1200.0 * (y + 1), 0.005) << y;
        EXPECT_NEAR(c.PrincipalPercent[y].Y, share[y], 0.01) << y;
        EXPECT_EQ(c.InterestPercent[y].Y, 0) << y;
        EXPECT_EQ(c.Advances[y].Y, 0) << y;  // nothing withdrawn to date
    }
    EXPECT_NEAR(c.CumulativePrincipal[2].Y, 3600, 0.005);

    const auto two = savings(24);
    const rules::TScheduleCharts rows = rules::BuildScheduleCharts(two->Transactions, true);
    // The dates stay within two years, so the points are by row and not by calendar year; X then
    // holds a row number where it held 2026 or 2027.
    ASSERT_FALSE(rows.ByYear);
    ASSERT_EQ(rows.Payment.size(), static_cast<std::size_t>(two->Transactions.Count()));
    // A point a row, numbered from 1; the twelfth deposit's row is the last one dated 1 December 2026.
    std::size_t december = 0;
    // There is no break, so the last row of that date wins. The balance after the deposit is the
    // one compared below.
    for (int i = 0; i < two->Transactions.Count(); ++i)
        if (two->Transactions[i]->Date == Date(2026, 12, 1)) december = static_cast<std::size_t>(i);
    EXPECT_EQ(rows.Payment[december].X, december + 1.0);
    EXPECT_NEAR(rows.Payment[december].Y, 1233.56, 0.02);
    EXPECT_NEAR(rows.CumulativePayments[december].Y, 1233.56, 0.02);
    EXPECT_NEAR(rows.CumulativePrincipal[december].Y, 1200, 0.005);
    EXPECT_NEAR(rows.Principal[december].Y, 100, 0.005);
    EXPECT_EQ(rows.Advances[december].Y, 0);
}

// A debt's final year whose last row pays nothing has no percentage point; its other years keep theirs.
TEST(QLedgerRulesCharts, FinalYearWithoutPaymentHasNoShare) {
    TTransactionsList rows;
    for (int year = 2026; year <= 2028; ++year) {
        TTransactionClass* r = rows.Emplace();
        r->Date = Date(year, 6, 1);
        r->Payment = year == 2028 ? 0 : 100;
        // Interest is the same 10 in all three years, so the last row has a principal of -10 and
        // the missing percentage can come from the zero payment alone.
        r->InterestAccrued = r->InterestPaid = 10;
        r->Principal = r->Payment - 10;
    }
    const rules::TScheduleCharts c = rules::BuildScheduleCharts(rows, false);
    EXPECT_EQ(c.Payment.size(), 3u);
    ASSERT_EQ(c.InterestPercent.size(), 2u);
    EXPECT_EQ(c.PaymentPercent.size(), 2u);
    // An X of 2027 shows grouping by year although there are just three rows: the spread of the
    // dates decides, not how many rows there are.
    EXPECT_EQ(c.InterestPercent[1], (rules::TChartPoint{2027, 10}));
}

TEST(QLedgerRulesCharts, RowPointsWithinTwoYearsAndZeroPayments) {
    TTransactionsList rows;
    for (int i = 0; i < 24; ++i) {
        TTransactionClass* r = rows.Emplace();
        // Twenty-three steps of 30.5 days end 701.5 days after the start, inside the two years
        // that keep a point for each row.
        r->Date = Date(2026, 1, 1) + 30.5 * i;
        r->Payment = i == 5 ? 0 : 100;
        r->InterestAccrued = 10;
        r->Principal = r->Payment - 10;
    }
    const rules::TScheduleCharts charts = rules::BuildScheduleCharts(rows, false);
    EXPECT_FALSE(charts.ByYear);
    ASSERT_EQ(charts.Payment.size(), 24u);
    EXPECT_EQ(charts.Payment[23].X, 24);
    // A row that pays nothing keeps its point with a share of 0, which avoids the division by zero
    // and leaves the row numbers aligned. The yearly chart drops the final year's point instead.
    EXPECT_EQ(charts.InterestPercent[5].Y, 0);
    EXPECT_EQ(charts.InterestPercent[0].Y, 10);
    EXPECT_TRUE(rules::BuildScheduleCharts(TTransactionsList{}, true).Payment.empty());
}

}  // namespace

// The same deposits as a user of the wizard sets them: the second event a withdrawal whose amount is the
// unknown, a month after the last deposit. Each year's balance is FV(0.5 %, n, -100) for n = 12, 24, 36
// (1,233.56, 2,543.20, 3,933.61; the rows' interest in cents gives 3,933.63), its interest the balance
// less the deposits to date (33.56, 109.64, 190.41), its deposits' share of the balance 1,200 / B
// (97.28, 47.18, 30.51 %); the final year empties the account. Twelve deposits: a point a row.
TEST(QLedgerRulesCharts, MonthlyDepositsWithdrawnWhole) {
    auto savings = [](int months) {
        auto doc = std::make_unique<TbufQLedger>();
        qledger_test::MonthlyCompounding(*doc, 6);
        AddLine(*doc, 10, Date(2026, 1, 1), 100, months);
        // Whole years only: 36 months give 1 January 2029 and 12 give 1 January 2027, in both
        // cases a month after the last December deposit.
        const int y = 2026 + months / 12;
        // The -1 marks the amount as the value to solve for, so the 0 passed here is a placeholder
        // and not a withdrawal of nothing.
        AddLine(*doc, 11, Date(y, 1, 1), 0, 1).Unknown = -1;
        EXPECT_TRUE(doc->TryCalculate());
        return doc;
    };
    const auto three = savings(36);
    const rules::TScheduleCharts c = rules::BuildScheduleCharts(three->Transactions, true);
    ASSERT_TRUE(c.ByYear);
    // One year more than there are years of deposits, because the withdrawal in January 2029 opens
    // a fourth.
    ASSERT_EQ(c.Payment.size(), 4u);
    const double balance[] = {1233.56, 2543.20, 3933.61}, interest[] = {33.56, 109.64, 190.41},
                 share[] = {97.28, 47.18, 30.51};
    // Covers the deposit years, and here the third can be checked as well: the withdrawal falls in
    // the year after it, so December 2028 still shows the full balance.
    for (std::size_t y = 0; y < 3; ++y) {
        EXPECT_EQ(c.Payment[y].X, 2026.0 + y);
        EXPECT_NEAR(c.Payment[y].Y, balance[y], 0.02) << y;
        EXPECT_NEAR(c.Interest[y].Y, interest[y], 0.02) << y;
        EXPECT_NEAR(c.Principal[y].Y, 1200, 0.005) << y;
        EXPECT_NEAR(c.PrincipalPercent[y].Y, share[y], 0.01) << y;
    }
    EXPECT_NEAR(c.Payment[3].Y, 0, 0.005);  // the withdrawal empties the account in 2029

    const auto one = savings(12);
    const rules::TScheduleCharts rows = rules::BuildScheduleCharts(one->Transactions, true);
    ASSERT_FALSE(rows.ByYear);
    // A lower bound is enough, since the withdrawal adds to the twelve deposits; the test needs
    // index 11, the December deposit, to exist.
    ASSERT_GE(rows.Payment.size(), 12u);
    EXPECT_EQ(rows.Payment[11].X, 12.0);
    EXPECT_NEAR(rows.Payment[11].Y, 1233.56, 0.02);
    EXPECT_NEAR(rows.CumulativePrincipal[11].Y, 1200, 0.005);
}
