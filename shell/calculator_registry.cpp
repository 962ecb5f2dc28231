// The calculator registry: the menu table, made from the calculator rows (documents/calculator_rows.cpp).
// The factories are filled in from above (calculators/registry.cpp), so the shell never names a window.
#include "shell/calculator_registry.h"

#include <vector>

#include "platform/intl.h"
#include "shell/calculator_window.h"

namespace {

// N_ only marks the captions for translation, so the table holds the source text and the code that
// shows a caption has to translate it.
constexpr TCalculatorGroup kGroups[] = {
    {"obgDepreciation", "oblvDepreciation", N_("Depreciation Calculators")},
    {"obgFinance", "oblvFinance", N_("Finance Calculators")},
    {"obgGeneral", "oblvGeneral", N_("General Purpose")},
    {"obgInvestment", "oblvInvestment", N_("Investment Calculators")},
    {"obgLoan", "oblvLoan", N_("Loan Calculators")},
    {"obgMatrix", "oblvMatrix", N_("Matrix Calculators")},
    {"obgSchedule", "oblvSchedule", N_("Schedules-Cash Flows")},
    {"obgAdvisors", "oblvAdvisor", N_("Your Personal Advisers")},
};

// The rows with their factories, in the rows' order; a factory is set when its window registers.
std::vector<TCalculatorEntry>& Entries()
{
    // Built on the first call and shared by all later ones, so a factory set through one call is
    // seen by the next. Nothing adds or removes entries afterwards, which keeps the indexes and
    // the spans handed out valid.
    static std::vector<TCalculatorEntry> entries = [] {
        std::vector<TCalculatorEntry> made;
        for (const TCalculatorRow& row : CalculatorRows())
            made.push_back({row, nullptr});
        return made;
    }();
    return entries;
}

}  // namespace

std::span<const TCalculatorGroup> CalculatorGroups() { return kGroups; }
std::span<const TCalculatorEntry> CalculatorEntries() { return Entries(); }

// Counts only the group's own entries, in row order. With groups 1, 4, 1, CalculatorAt(1, 1)
// passes index 0 as item 0, skips index 1 and returns 2. A negative item, or one past the group's
// last, gives -1.
int CalculatorAt(int group, int item)
{
    int seen = 0;
    const auto& entries = Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (entries[static_cast<std::size_t>(i)].group == group && seen++ == item)
            return i;
    return -1;
}

int CalculatorForKind(int kind)
{
    // Without this, asking for kind 0 would return the first row whose documentKind is 0.
    if (kind <= 0)
        return -1;
    const auto& entries = Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (entries[static_cast<std::size_t>(i)].documentKind == kind)
            return i;
    return -1;
}

int CalculatorByClass(const QString& className)
{
    const auto& entries = Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (className == QLatin1String(entries[static_cast<std::size_t>(i)].className))
            return i;
    return -1;
}

// A class without a row is ignored silently. A second call for the same class replaces the first
// factory, and nullptr clears it.
void SetCalculatorFactory(const char* className, TCalculatorFactory factory)
{
    int i = CalculatorByClass(QString::fromLatin1(className));
    if (i >= 0)
        Entries()[static_cast<std::size_t>(i)].factory = factory;
}

// Takes the -1 of the lookups above as it is. A nullptr answer means either an index out of range
// or an entry with no factory set, so callers test it before calling.
TCalculatorFactory CalculatorFactory(int entry)
{
    const auto& entries = Entries();
    return entry >= 0 && entry < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(entry)].factory
                                                                   : nullptr;
}
