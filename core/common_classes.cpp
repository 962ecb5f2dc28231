/*
 * Cuts account and loan texts to their field widths, sets up and copies debts, and sorts, totals
 * and rebalances lists of them. TLoansList owns its debts through unique pointers, so a sort swaps
 * pointers while the debts stay put in memory. List copies go through the pointer constructor of
 * TLoanClass, which shares the payoff rows until one side replaces or clears them. Every loan sort
 * runs through SortLoans, and RedirectExcessToTopPriority sorts by priority first because it
 * treats the front debt as the one that receives the savings.
 */
#include "core/common_classes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "core/cash_schedule.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "platform/calendar.h"

std::string DeleteChar(char c, std::string_view text) {
    std::string out(text);
    if (const auto at = out.find(c); at != std::string::npos) out.erase(at, 1);
    return out;
}

std::string ShortString(const std::string& text, std::size_t max) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // a UTF-8 continuation byte belongs to the character before it
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut waits for the next character's first byte, so a multi-byte character is kept
        // whole. With max 2, "aéb" is cut at byte 3 and gives "aé"; a max of 0 gives an empty
        // text.
        if (chars == max) return text.substr(0, i);
        ++chars;
    }
    return text;
}

// ---- TAccountInfo ----

const std::array<TAccountInfo::Field, 14>& TAccountInfo::Fields() {
    // ClipToWidths walks this table, so a text field without a row here is not cut. A new row
    // needs the count of 14 raised too; a count above the number of rows leaves null member
    // pointers that the loop would follow.
    static const std::array<Field, 14> fields{{
        {&TAccountInfo::ID, 20, "", "ID"},
        {&TAccountInfo::FName, 25, "AccountFirstName", "FName"},
        {&TAccountInfo::Initial, 1, "AccountInitial", "Initial"},
        {&TAccountInfo::LName, 25, "AccountLastName", "LName"},
        {&TAccountInfo::Business, 40, "AccountBusiness", "Business"},
        {&TAccountInfo::Adrs1, 40, "AccountAddress1", "Adrs1"},
        {&TAccountInfo::Adrs2, 40, "AccountAddress2", "Adrs2"},
        {&TAccountInfo::City, 40, "AccountCity", "City"},
        {&TAccountInfo::Zip, 10, "AccountZip", "Zip"},
        {&TAccountInfo::Country, 40, "AccountCountry", "Country"},
        {&TAccountInfo::Phone1, 12, "AccountPhone1", "Phone1"},
        {&TAccountInfo::Phone2, 12, "AccountPhone2", "Phone2"},
        {&TAccountInfo::Extn, 10, "AccountExtn", "Extn"},
        {&TAccountInfo::State, 2, "AccountState", "State"},
    }};
    return fields;
}

TAccountInfo::TAccountInfo(const TAccountInfo* source) {
    if (source) *this = *source;
}

void TAccountInfo::ClipToWidths() {
    for (const Field& f : Fields()) this->*f.member = ShortString(this->*f.member, f.maxLength);
}

TAccountInfo& AccountInfo() {
    // Callers share this one mutable record, so a change through the reference is seen by all of
    // them.
    static TAccountInfo account;
    return account;
}

// ---- TLoanClass ----

TLoanClass::TLoanClass() : PayoffRows(std::make_shared<TTransactionsList>()) {
    // The 15th of this month, and of the next.
    const date_math::TCivilDate today = date_math::Decode(platform::calendar::today());
    // Day 15 exists in every month, so neither date needs clamping. In December the month would
    // become 13, hence the separate branch: December 2023 gives 15 January 2024.
    FirstPaymentDate = date_math::Encode(today.Year, today.Month, 15);
    NextPaymentDate = today.Month == 12 ? date_math::Encode(today.Year + 1, 1, 15)
                                        : date_math::Encode(today.Year, today.Month + 1, 15);
}

// The delegated default constructor runs first, so a null source still leaves a usable debt with
// dates and an empty row list.
TLoanClass::TLoanClass(const TLoanClass* source) : TLoanClass() {
    if (!source) return;
    // A plan copies every debt and then recomputes most payoffs: the rows are shared until then.
    *this = *source;
    // The assignment also copies a null row pointer; this restores the rule that PayoffRows is
    // never null.
    if (!PayoffRows) PayoffRows = std::make_shared<TTransactionsList>();
}

void TLoanClass::ClearPayoffRows() {
    // A count of 1 means no copy of the debt sees these rows, so they can be emptied in place. A
    // shared list, or a null pointer with its count of 0, gets a new list instead.
    if (PayoffRows.use_count() == 1)
        PayoffRows->Clear();
    else
        PayoffRows = std::make_shared<TTransactionsList>();
}

std::string DebtLetter(int position) {
    std::string letter;
    // Works from the last letter to the first; the extra minus 1 is there because this numbering
    // has no zero digit. Position 0 gives n = 1 and "B"; position 25 gives n = 26, which writes
    // "A", becomes 0, writes "A" again and stops at -1: "AA". The wide type keeps the largest int
    // from overflowing on the plus 1.
    for (long long n = static_cast<long long>(position) + 1; n >= 0; n = n / 26 - 1)
        letter.insert(letter.begin(), static_cast<char>('A' + n % 26));
    return letter;
}

// ---- TLoansList ----

TLoanClass& TLoansList::Add(std::unique_ptr<TLoanClass> loan) {
    // Takes ownership; the loan must not be null, as it is dereferenced at once. The returned
    // reference survives later growth of the list, since only the pointers move.
    Items.push_back(std::move(loan));
    return *Items.back();
}

void TLoansList::CopyTo(TLoansList* destination) const {
    if (!destination) RaiseCashScheduleError(1055);
    // Must come before Clear, which would otherwise destroy the debts about to be copied.
    if (destination == this) return;
    destination->Clear();
    for (const auto& loan : Items) destination->Add(std::make_unique<TLoanClass>(loan.get()));
}

namespace {

// The adviser's comparisons: the key difference truncated to whole units, so keys less than one unit apart
// are equal. That relation is not transitive, which a library sort may not be given; a stable insertion sort
// is safe with it and never reorders equal debts.
void SortLoans(std::vector<std::unique_ptr<TLoanClass>>& items,
               const std::function<long long(const TLoanClass&, const TLoanClass&)>& compare) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::size_t j = i;
        // Only neighbours are compared, and a result of 0 stops the move. The starting order can
        // therefore matter: 2.2, 1.6, 1.0 stays as it is in an ascending sort, since each
        // neighbouring pair counts as equal.
        while (j > 0 && compare(*items[j], *items[j - 1]) < 0) {
            std::swap(items[j], items[j - 1]);
            --j;
        }
    }
}

long long WholeDifference(double a, double b) {
    // Keys 100.9 and 100 give 0, 101 and 100 give 1. Only the sign is returned, so a huge
    // difference never has to fit an integer, and a NaN key ties with everything.
    const double d = std::trunc(a - b);
    if (std::isnan(d)) return 0;
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int CompareText(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative values, which bytes above 127 can be
        // in a signed char.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    // When one text begins with the other, the shorter sorts first: "Visa" against "visa gold"
    // gives 4 - 9 = -5.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

template <typename Key>
void SortBy(std::vector<std::unique_ptr<TLoanClass>>& items, Key key, bool ascending) {
    SortLoans(items, [&](const TLoanClass& x, const TLoanClass& y) {
        const long long d = WholeDifference(key(x), key(y));
        // Negating leaves 0 as 0, so ties keep their list order in descending sorts too.
        return ascending ? d : -d;
    });
}

}  // namespace

void TLoansList::SortByTermAscending() { SortBy(Items, [](const TLoanClass& l) { return double(l.PeriodsToPayoff); }, true); }
void TLoansList::SortByTermDescending() { SortBy(Items, [](const TLoanClass& l) { return double(l.PeriodsToPayoff); }, false); }
// The factor turns percent into hundredths before truncation: 5.25 and 5.27 become 525 and 527 and
// differ, while the bare difference of 0.02 would count as equal.
void TLoansList::SortByRateAscending() { SortBy(Items, [](const TLoanClass& l) { return l.Rate0() * 100; }, true); }
void TLoansList::SortByRateDescending() { SortBy(Items, [](const TLoanClass& l) { return l.Rate0() * 100; }, false); }
void TLoansList::SortByMinimumPaymentAscending() { SortBy(Items, [](const TLoanClass& l) { return l.MinimumPmt; }, true); }
void TLoansList::SortByMinimumPaymentDescending() { SortBy(Items, [](const TLoanClass& l) { return l.MinimumPmt; }, false); }
void TLoansList::SortByPaymentAscending() { SortBy(Items, [](const TLoanClass& l) { return l.Payment0(); }, true); }
void TLoansList::SortByPaymentDescending() { SortBy(Items, [](const TLoanClass& l) { return l.Payment0(); }, false); }
void TLoansList::SortByBalanceAscending() { SortBy(Items, [](const TLoanClass& l) { return l.Balance; }, true); }
void TLoansList::SortByBalanceDescending() { SortBy(Items, [](const TLoanClass& l) { return l.Balance; }, false); }
void TLoansList::SortByPriorityAscending() { SortBy(Items, [](const TLoanClass& l) { return double(l.Priority); }, true); }
void TLoansList::SortByPriorityDescending() { SortBy(Items, [](const TLoanClass& l) { return double(l.Priority); }, false); }

void TLoansList::SortByDescriptionAscending() {
    SortLoans(Items, [](const TLoanClass& x, const TLoanClass& y) { return CompareText(x.Description, y.Description); });
}

void TLoansList::SortByDescriptionDescending() {
    SortLoans(Items, [](const TLoanClass& x, const TLoanClass& y) { return CompareText(y.Description, x.Description); });
}

namespace {

template <typename Value>
auto SumOf(const std::vector<std::unique_ptr<TLoanClass>>& items, Value value) {
    // The total takes the type of the summed value, so periods add up as int32_t and money as
    // double. decltype does not evaluate front().
    decltype(value(*items.front())) total{};
    for (const auto& loan : items) total += value(*loan);
    return total;
}

}  // namespace

double TLoansList::TotalPayment() const {
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.Payment0(); });
}
double TLoansList::TotalInterest() const {
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.TotalInterest; });
}
double TLoansList::TotalBalance() const {
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.Balance; });
}
double TLoansList::TotalPaid() const {
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.TotalPaid; });
}
double TLoansList::TotalMinimumPayment() const {
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.MinimumPmt; });
}
int32_t TLoansList::TotalPeriods() const {
    // Adds the terms together: debts of 12 and 24 periods give 36, where LongestTerm gives 24.
    return Items.empty() ? 0 : SumOf(Items, [](const TLoanClass& l) { return l.PeriodsToPayoff; });
}

int32_t TLoansList::LongestTerm() const {
    int32_t longest = 0;
    for (const auto& loan : Items) longest = std::max(longest, loan->PeriodsToPayoff);
    return longest;
}

namespace {

void SpreadFirstPayment(TLoanClass& loan) {
    // Guarantees a first element, without which begin() + 1 would run past the end. Payments of
    // 50, 80, 90 become 50, 50, 50.
    if (loan.Payments.empty()) loan.Payments.push_back(0);
    std::fill(loan.Payments.begin() + 1, loan.Payments.end(), loan.Payments[0]);
}

}  // namespace

void TLoansList::RedirectExcessToTopPriority() {
    SortByPriorityAscending();
    double excess = 0;
    // Visits the last index down to 1 and leaves out the top debt at 0; for an empty or one-debt
    // list the body does not run.
    for (std::size_t i = Items.size(); i-- > 1;) {
        TLoanClass& loan = *Items[i];
        double minimum = static_cast<double>(RoundToDecimals(-2, loan.Balance * loan.MinimumPmtPrcnt));
        // The larger of the percentage minimum and the fixed minimum applies.
        if (minimum < loan.MinimumPmt) minimum = loan.MinimumPmt;
        if (minimum > 0) {
            if (loan.Payments.empty()) loan.Payments.push_back(0);
            // With a minimum of 40, a payment of 100 adds 60 to the excess. A payment of 30 is
            // raised to 40 and takes 10 away from it.
            excess += loan.Payments[0] - minimum;
            loan.Payments[0] = minimum;
        }
        if (!loan.Payments.empty()) SpreadFirstPayment(loan);
    }
    // A zero or negative balance of savings leaves the top debt untouched. Otherwise it gets the
    // whole excess, so the sum of the first payments stays what it was.
    if (!Items.empty() && excess > 0) {
        TLoanClass& top = *Items.front();
        if (top.Payments.empty()) top.Payments.push_back(0);
        top.Payments[0] += excess;
        SpreadFirstPayment(top);
    }
}

// ---- TLoanRec ----

TLoanRec::TLoanRec(const TLoanRec* source) {
    if (source) *this = *source;
}

// LoanNo, Country and OtherCollateral are not cut here.
void TLoanRec::ClipToWidths() {
    Collateral = ShortString(Collateral, 25);
    BlockNo = ShortString(BlockNo, 8);
    LotNo = ShortString(LotNo, 8);
    PropertyAddress = ShortString(PropertyAddress, 40);
    City = ShortString(City, 40);
    State = ShortString(State, 2);
    Zip = ShortString(Zip, 10);
}

// ---- TMonthlyTransactionslist ----

void TMonthlyTransactionslist::SortByDate() {
    // Dates compare with a plain <, so a library sort can be used here, unlike with the truncated
    // loan keys.
    std::stable_sort(Items.begin(), Items.end(),
                     [](const auto& a, const auto& b) { return a->Date < b->Date; });
}
