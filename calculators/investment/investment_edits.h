// The number edits of the investment windows and dialogs: an amount, a rate or a count, each of either sign in
// its design format (the shell's edits, shell/field_page.h); a date is the shell's in the country's date
// format, a day-count basis the shell's list.
#pragma once

#include "shell/field_page.h"

class QWidget;

enum class TInvestmentFigure { Amount, Rate, Count };

// Outside the United States an amount is in the country's currency format; with country, a rate or yield in
// its percent format and a count in its whole-number format too. The design's whole digits and decimals stay
// where the country's format has fewer.
TFieldEdit InvestmentEdit(TInvestmentFigure figure, int digits, int decimals, bool country = false);
// A numeric edit made already takes that country format (outside the United States; over the design in it).
void ApplyCountryFormat(QWidget* control, TInvestmentFigure figure);
