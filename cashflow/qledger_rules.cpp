#include "cashflow/qledger_rules.h"
