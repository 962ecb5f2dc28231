// The rate detail window: one rate as nominal annual, effective annual, periodic and daily rate for a
// compounding and year length; any of the four can be typed and the other three follow.
#pragma once

#include <QDialog>
#include <QString>

#include "cashflow/qledger_rules.h"

class QLabel;
class TcoNumEdit;

class TfrmRateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRateDlg(QWidget* parent = nullptr);

    // Set before showing. A text holding "Unknown" makes the rate unknown.
    void SetNominalRate(const QString& text);
    void SetCompounding(int code);
    void SetYearLength(int index);
    void SetComputeMethod(int method);

    // The result after OK: the nominal rate ("Unknown" when unknown) and the other three as shown.
    QString NominalRateText = QStringLiteral("0");
    QString EffectiveRateText = QStringLiteral("0");
    QString PeriodicRateText = QStringLiteral("0");
    QString DailyRateText = QStringLiteral("0");
    double NominalRate() const { return nominalRate_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rateTyped(TcoNumEdit* edit);
    void fillFromNominal(TcoNumEdit* typed);
    qledger_rules::TRateBasis basis() const;

    double nominalRate_ = 0;
    int computeMethod_ = 0, yearLength_ = 2, compounding_ = 6;
    TcoNumEdit* edtNominalRate_ = nullptr;
    TcoNumEdit* edtEffectiveRate_ = nullptr;
    TcoNumEdit* edtPeriodicRate_ = nullptr;
    TcoNumEdit* edtDailyRate_ = nullptr;
};
