/*
 * Starts from the shell's edit for the kind of figure and adds either sign and, when asked, the
 * country's format.
 */
#include "calculators/investment/investment_edits.h"

#include "shell/ez_num_ed.h"

TFieldEdit InvestmentEdit(TInvestmentFigure figure, int digits, int decimals, bool country)
{
    TFieldEdit e;
    switch (figure) {
    case TInvestmentFigure::Amount: e = TFieldEdit::Money(digits, decimals); break;
    case TInvestmentFigure::Rate: e = TFieldEdit::Percent(digits, decimals); break;
    case TInvestmentFigure::Count: e = TFieldEdit::Number(digits, decimals); break;
    }
    e = e.EitherSign();
    return country ? e.InCountryFormat() : e;
}

void ApplyCountryFormat(QWidget* control, TInvestmentFigure figure)
{
    // A control of another class is left as it is; zero digits and decimals let the country's own
    // counts stand.
    if (auto* e = qobject_cast<TcoNumEdit*>(control))
        CountryNumberFormat(*e, InvestmentEdit(figure, 0, 0, true));
}
