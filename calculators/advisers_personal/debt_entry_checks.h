// The checks a debt passes before it joins a plan: the amounts it needs, its description, its payment
// against its balance and its minimums, and whether each payment it names pays it off at all.
#pragma once

#include <cstdint>

#include "calculators/advisers_personal/debts_buffer.h"

// The new due day of a typed one: 1 for a day outside 1-31 (true tells the caller to warn), the day with its
// fraction dropped otherwise.
std::int32_t DebtDueDay(long double typed, bool& outOfRange);

// The debt in the entry fields of the record (rates and minimum percentage in percent): raises the first
// failure as its coded error, or a plain error naming the debt when a payment does not pay it off. The
// buffer only runs the trial payoffs; nothing of it changes.
void ValidateDebtEntry(TbufDebtReduction& buffer, const TDebtAdviserWindowRecord& entry);
