// The number texts the equation units write (table labels, narratives), on the session's format
// settings: half away from zero on the value's decimal text of 15 significant digits.
#pragma once

#include <string>

namespace equations_text {

// Fixed notation with `decimals` decimals, no grouping ("0.000" style; "%.3f", "%.f").
std::string FixedText(long double value, int decimals);
// The shortest general text of a real, at most 15 significant digits ("2", "2.5").
std::string GeneralText(long double value);
// Money in the user's currency form ("%m"): "$1,234.50", negative "($1,234.50)" in the United States.
std::string MoneyText(long double value);

}  // namespace equations_text
