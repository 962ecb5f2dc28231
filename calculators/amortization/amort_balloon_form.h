// The loan-value dialogs of the amortization window, one pattern for three: a line or two of explanation,
// one labelled numeric input, OK and Help. "Balloon Information" edits the balloon amount (-1.00 asks Calc
// to solve it); "One Time Fees" and "Initial Interest Only" have units of their own.
#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "shell/dialog_helpers.h"

class QLabel;
class TcoNumEdit;

// The shared body: the texts set on showing, the input kept on every closing.
class TfrmAmortValue : public QDialog {
    Q_OBJECT
public:
    // The input's value when the dialog last closed, however it was closed.
    long double Kept() const { return kept_; }

protected:
    TfrmAmortValue(QWidget* owner, const char* objectName, const char* inputName, dialog_ui::NumKind kind, int digits,
                   int inputContext, int helpContext);
    // Shows the value modally; returns the modal result.
    int Run(long double value);
    void setTexts(const std::string& top, const std::string& second, const std::string& label);
    void done(int result) override;

    TcoNumEdit* input_ = nullptr;

private:
    QLabel* top_ = nullptr;
    QLabel* second_ = nullptr;
    QLabel* label_ = nullptr;
    long double kept_ = 0;
};

struct TBalloonPeriodTransferRec {
    std::array<std::string, 4> Texts;
};
struct TcbBalloonInfo {
    TcbBalloonInfo();
    TBalloonPeriodTransferRec TransferRec;
};

class TfrmBalloonInfo : public TfrmAmortValue {
    Q_OBJECT
public:
    explicit TfrmBalloonInfo(QWidget* owner);
    int Execute(int period, double amount);
    double BalloonAmount() const { return static_cast<double>(Kept()); }
    int BalloonPeriod() const { return period_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TcbBalloonInfo buffer_;
    int period_ = 0;
};
