// The finance catalogue: the coded messages of the equation and schedule units by their code. Each unit's
// raiser owns its table; this catalogue is the one place a window asks for a message by code.
#pragma once

#include <string>

// The message of a finance code (401-437); other codes give the finance table's default text.
std::string FinanceText(int code);
