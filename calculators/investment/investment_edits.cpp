#include "calculators/investment/investment_edits.h"

#include "shell/ez_num_ed.h"

TFieldEdit InvestmentEdit(TInvestmentFigure figure, int digits, int decimals, bool country)
{
    switch (figure) {
    case TInvestmentFigure::Amount:
        return TFieldEdit::Money(digits, decimals).EitherSign().InCountryFormat(country);
    case TInvestmentFigure::Rate:
        return TFieldEdit::Percent(digits, decimals).EitherSign().InCountryFormat(country);
    case TInvestmentFigure::Count:
        break;
    }
    return TFieldEdit::Number(digits, decimals).EitherSign().InCountryFormat(country);
}

void ApplyCountryFormat(QWidget* control, TInvestmentFigure figure)
{
    if (auto* e = qobject_cast<TcoNumEdit*>(control))
        CountryNumberFormat(*e, InvestmentEdit(figure, 0, 0, true));
}
