/*
 * Checks the loan list's sorting, totals, payment redirection and copying, then the defaults and
 * text clipping of two record types and a character-removing helper. The list tests build loans
 * with Debt, move them into a list, run an operation that changes the list in place, and read the
 * result back through Order or by index. Since sorting and redirection reorder the list, an index
 * used afterwards means the new position, not the order of adding.
 */
#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/common_classes.h"

namespace {

// The rate and the payment each become a one-element schedule, replacing what the constructor put
// there. A test that needs a longer schedule or a minimum payment sets it afterwards.
std::unique_ptr<TLoanClass> Debt(const char* name, double balance, double rate = 0, double payment = 0,
                                 int priority = 0) {
    auto loan = std::make_unique<TLoanClass>();
    loan->Description = name;
    loan->Balance = balance;
    loan->Rates = {rate};
    loan->Payments = {payment};
    loan->Priority = priority;
    return loan;
}

// Joins the descriptions in list order, so one string comparison checks the whole sequence.
std::string Order(const TLoansList& list) {
    std::string names;
    for (const auto& loan : list.Items) names += loan->Description;
    return names;
}

TEST(LoansList, SortsTreatKeysUnderOneUnitApartAsEqualAndKeepTheirOrder) {
    TLoansList list;
    list.Add(Debt("A", 100.90, 8.749));
    list.Add(Debt("B", 100.40, 8.75));
    list.Add(Debt("C", 50, 12));
    // 100.90 - 100.40 = 0.50 truncates to 0, which makes A and B a tie, while C at 50 is far
    // enough away to move to the front.
    list.SortByBalanceAscending();
    EXPECT_EQ(Order(list), "CAB");  // 100.90 and 100.40 keep their order
    list.SortByBalanceDescending();
    EXPECT_EQ(Order(list), "ABC");
    list.SortByRateAscending();  // 874.9 and 875 truncate to a difference of 0
    EXPECT_EQ(Order(list), "ABC");
    // This starts from ABC: C's 12 goes first and the tied A and B stay as they stood. An unstable
    // sort could return CBA.
    list.SortByRateDescending();
    EXPECT_EQ(Order(list), "CAB");
}

TEST(LoansList, EverySortOrdersByItsKey) {
    TLoansList list;
    // Balance and rate stay 0 here, so none of the sorts below can lean on them.
    auto add = [&](const char* name, int term, double minimum, double payment, int priority) {
        auto loan = Debt(name, 0, 0, payment, priority);
        loan->PeriodsToPayoff = term;
        loan->MinimumPmt = minimum;
        list.Add(std::move(loan));
    };
    // The mixed case matters: a plain byte comparison would put "C" before "a", but the
    // description sorts expect abC.
    add("b", 30, 20, 300, 2);
    add("C", 10, 30, 100, 3);
    add("a", 20, 10, 200, 1);
    struct Case {
        void (TLoansList::*sort)();
        const char* order;
    } cases[] = {
        {&TLoansList::SortByTermAscending, "Cab"},           {&TLoansList::SortByTermDescending, "baC"},
        {&TLoansList::SortByMinimumPaymentAscending, "abC"}, {&TLoansList::SortByMinimumPaymentDescending, "Cba"},
        {&TLoansList::SortByPaymentAscending, "Cab"},        {&TLoansList::SortByPaymentDescending, "baC"},
        {&TLoansList::SortByPriorityAscending, "abC"},       {&TLoansList::SortByPriorityDescending, "Cba"},
        {&TLoansList::SortByDescriptionAscending, "abC"},    {&TLoansList::SortByDescriptionDescending, "Cba"},
    };
    // The list is not rebuilt between cases, so each sort starts from the order the previous one
    // left. The three values of each key differ, so no tie can carry that order into the result.
    for (const Case& c : cases) {
        (list.*c.sort)();
        EXPECT_EQ(Order(list), c.order);
    }
}

TEST(LoansList, Totals) {
    TLoansList list;
    // An empty list must answer 0, not fail for want of a first element.
    EXPECT_EQ(list.LongestTerm(), 0);
    EXPECT_EQ(list.TotalBalance(), 0);
    // The multipliers 1, 2 and 3 sum to 6, giving a balance of 6000 and 12 * 6 = 72 periods, while
    // the longest term is 12 * 3 = 36. The minimum is a constant 5, hence 15.
    for (int i = 1; i <= 3; ++i) {
        auto loan = Debt("x", 1000.0 * i, 5, 10.0 * i);
        loan->TotalInterest = i;
        loan->TotalPaid = 100.0 * i;
        loan->MinimumPmt = 5;
        loan->PeriodsToPayoff = 12 * i;
        list.Add(std::move(loan));
    }
    EXPECT_DOUBLE_EQ(list.TotalBalance(), 6000);
    EXPECT_DOUBLE_EQ(list.TotalPayment(), 60);
    EXPECT_DOUBLE_EQ(list.TotalInterest(), 6);
    EXPECT_DOUBLE_EQ(list.TotalPaid(), 600);
    EXPECT_DOUBLE_EQ(list.TotalMinimumPayment(), 15);
    EXPECT_EQ(list.TotalPeriods(), 72);
    EXPECT_EQ(list.LongestTerm(), 36);
}

TEST(LoansList, ExcessPaymentsGoToTheTopPriority) {
    TLoansList list;
    list.Add(Debt("second", 1000, 10, 100, 2));
    list.Add(Debt("first", 2000, 10, 150, 1));
    list.Add(Debt("third", 500, 10, 80, 3));
    list[0].MinimumPmtPrcnt = 0.02;  // 20.00
    // Both entries must fall to the minimum of 20, not just the first.
    list[0].Payments = {100, 100};
    list[2].MinimumPmt = 25;  // percent gives 0: the fixed minimum holds
    list.RedirectExcessToTopPriority();
    // The call sorts by priority, so from here index 0 is "first", 1 is "second" and 2 is "third".
    EXPECT_EQ(Order(list), "firstsecondthird");
    EXPECT_DOUBLE_EQ(list[1].Payments[0], 20);
    EXPECT_DOUBLE_EQ(list[1].Payments[1], 20);
    EXPECT_DOUBLE_EQ(list[2].Payments[0], 25);
    // "second" frees 100 - 20 = 80 and "third" frees 80 - 25 = 55, so the top loan pays 285. The
    // 80 counts once although "second" has two payment entries.
    EXPECT_DOUBLE_EQ(list[0].Payments[0], 150 + 80 + 55);
}

TEST(LoansList, ExcessEdgeCases) {
    TLoansList single;
    // With no other loan to take from, the payment must stay as it is.
    single.Add(Debt("only", 1000, 10, 100, 1));
    single.RedirectExcessToTopPriority();
    EXPECT_DOUBLE_EQ(single[0].Payments[0], 100);

    TLoansList list;
    list.Add(Debt("top", 1000, 10, 100, 1));
    list.Add(Debt("no minimum", 1000, 10, 70, 2));  // computed minimum 0: keeps its payment
    list.RedirectExcessToTopPriority();
    EXPECT_DOUBLE_EQ(list[1].Payments[0], 70);
    EXPECT_DOUBLE_EQ(list[0].Payments[0], 100);
}

TEST(LoansList, CopyToNeedsADestination) {
    TLoansList list;
    list.Add(Debt("a", 1));
    TLoansList copy;
    // The loan already in the destination must disappear: copying replaces the contents and does
    // not append.
    copy.Add(Debt("old", 2));
    list.CopyTo(&copy);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy[0].Description, "a");
    // Different addresses show that the copy holds its own loan objects, so changing one list
    // leaves the other alone.
    EXPECT_NE(&copy[0], &list[0]);
    // The exception is caught by hand because both its code and its text are checked. FAIL reports
    // a call that returns normally.
    try {
        list.CopyTo(nullptr);
        FAIL();
    } catch (const ECashScheduleException& e) {
        EXPECT_EQ(e.Code(), 1055);
        EXPECT_STREQ(e.what(), "Memory not allocated for Loans");
    }
}

TEST(SharedRecords, NewDebtAndFixedWidthTexts) {
    TLoanClass loan;
    EXPECT_EQ(loan.CompoundingFrequency, 6);
    EXPECT_EQ(loan.PaymentFrequency, 6);
    ASSERT_EQ(loan.Rates.size(), 1u);
    ASSERT_EQ(loan.Payments.size(), 1u);
    // The bounds admit 28 to 31 days, the possible lengths of a month, so the test holds whatever
    // date the defaults start from.
    EXPECT_GT(loan.NextPaymentDate - loan.FirstPaymentDate, 27);
    EXPECT_LT(loan.NextPaymentDate - loan.FirstPaymentDate, 32);

    TAccountInfo account;
    account.State = "Texas";
    // In UTF-8 the ë takes two bytes, so the expected 25 characters are 26 bytes. A limit counted
    // in bytes would lose the final "s".
    account.FName = "Zoë with a very long first name indeed";
    account.ClipToWidths();
    EXPECT_EQ(account.State, "Te");
    EXPECT_EQ(account.FName, "Zoë with a very long firs");  // 25 characters, the ë kept whole
    TAccountInfo copy(&account);
    EXPECT_EQ(copy.FName, account.FName);
}

}  // namespace

TEST(DeleteChar, RemovesOnlyTheFirstOccurrence) {
    struct Case { char c; const char* text; const char* expected; };
    // The doubled mark keeps its second character, and a text that is empty or lacks the mark
    // comes back unchanged. In the last row the two bytes of é must pass through intact.
    const Case cases[] = {
        {'&', "&Rent?:", "Rent?:"},
        {'&', "Salt && Pepper", "Salt & Pepper"},
        {'&', "No mark", "No mark"},
        {'&', "", ""},
        {'?', "Misc. Closin&g Costs?:", "Misc. Closin&g Costs:"},
        {'&', "Caf\xC3\xA9 &Bills", "Caf\xC3\xA9 Bills"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeleteChar(c.c, c.text), c.expected) << c.text;
}
