// "Budget Account Information": before every print of the budget, the preparer's details and which months
// and which kind of budget to print. The window reads the results after the dialog closed.
#pragma once

#include <QString>

#include "calculators/budget/budget_buffer.h"
#include "shell/accnt_form.h"

class QKeyEvent;
class QLabel;
class QRadioButton;
class TcoNumEdit;

class TfrmBudgetAccountInfo : public TfrmAccountInfo {
    Q_OBJECT
public:
    explicit TfrmBudgetAccountInfo(QWidget* parent = nullptr);

    // The settings section of the print choices (the window's instance section); set before showing.
    QString SettingsSection;
    // Zero until OK or Skip sets them (a dialog closed from its title bar leaves them so).
    std::uint8_t PrintRange = 0;  // 0 current month, 1 range, 2 all months
    std::uint8_t PrintWhat = 0;   // 0 actual, 1 projected, 2 both
    std::int32_t RangeFrom = 0, RangeTo = 0;

    void btnSkipClick();

protected:
    void FormShow() override;
    void btnOKClick() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // False, with the message and the focus on From, for a range of months that is none.
    bool RangeIsValid();
    void TakeResults();
    void EnableRange();
    TBdgPrintChoices ChoicesShown() const;

    QRadioButton *rbCurrent_ = nullptr, *rbRange_ = nullptr, *rbAll_ = nullptr;
    QRadioButton *rbProjected_ = nullptr, *rbActual_ = nullptr, *rbBoth_ = nullptr;
    QLabel *lFrom_ = nullptr, *lTo_ = nullptr;
    TcoNumEdit *oedFrom_ = nullptr, *oedTo_ = nullptr;
};
