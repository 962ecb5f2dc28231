/*
 * Looks up no text itself: FinanceText forwards the code unchanged to FinanceErrorMessage.
 */
#include "core/finance_texts.h"

#include "core/finance_equations.h"

std::string FinanceText(int code) { return FinanceErrorMessage(code); }
