// The number edits of the investment windows and dialogs: an amount, a rate or a count, each of either sign in
// its design format (the shell's edits, shell/field_page.h); a date is the shell's in the country's date
// format, a day-count basis the shell's list.
#pragma once

#include "shell/field_page.h"

class QWidget;

enum class TInvestmentFigure { Amount, Rate, Count };

// With country, outside the United States the country's format of the figure (amounts the currency format,
// rates and yields the percent format, counts the whole-number format) in place of the design.
TFieldEdit InvestmentEdit(TInvestmentFigure figure, int digits, int decimals, bool country = false);
// A numeric edit made already takes that country format (outside the United States; the design in it).
void ApplyCountryFormat(QWidget* control, TInvestmentFigure figure);
