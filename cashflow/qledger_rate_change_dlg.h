// The rate-change window: the date from which a new annual rate (or Unknown) applies and the compounding
// that goes with it. The grid's rate-change line and the cash-flow wizard fill it through its setters.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/types.h"

class QComboBox;
class QDateEdit;
class QLabel;
class TcoNumEdit;

class TfrmRateChangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRateChangeDlg(QWidget* parent = nullptr);

    // A text holding "Unknown" makes the rate unknown.
    void SetRate(const QString& text);
    void SetDate(TDateTime date);
    // The thirteen compounding names, Exact/Simple shown as "None"; then the chosen code.
    void SetCompoundingNames(const QStringList& names);
    void SetCompounding(int code);
    void SetCanadianCompounding(int code);

    // Set directly by the caller before showing.
    int ComputeMethod = 0;  // 0 Normal, 1 U.S. Rule, 2 Canadian, 3 Rule of 78
    int YearLength = 2;
    bool ExactDays = false;
    bool UnknownAmountRefused = false, UnknownNumberRefused = false;

    // The results after OK ("Unknown %" when the rate is unknown).
    QString RateText = QStringLiteral("0");
    TDateTime ChangeDate = 0;
    int Compounding = 6;
    double RateValue() const { return rateValue_; }

    // The ">>" label: the rate detail window for this rate; its nominal rate is taken over.
    void lblRateClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void compoundingChosen(int index);
    bool rateUnknown() const;

    double rateValue_ = 0;
    int previousIndex_ = 6;
    QDateEdit* dtpRateChange_ = nullptr;
    TcoNumEdit* edtRate_ = nullptr;
    QComboBox* cbCompounding_ = nullptr;
    QLabel* lblRate_ = nullptr;
    QLabel* lblPeriodicRate_ = nullptr;
};
