// The frequency and estimated-IRR dialog of the IRR window, and the frequency dialog of the NPV window.
#pragma once

#include <functional>

#include <QDialog>

class QComboBox;
class TcoNumEdit;

class TfrmIrrSettings : public QDialog {
    Q_OBJECT
public:
    // withGuess: the IRR dialog (frequency and guess); without it the NPV dialog (frequency only).
    TfrmIrrSettings(QWidget* owner, bool withGuess);

    // freqIndex 1-based.
    void SetValues(int freqIndex, double guess = 0);
    bool Run();
    int GetFrequencyIndex() const { return pyrIndex_ + 1; }
    bool Changed = false;
    double Guess = 0;

    // Tests answer the dialog: the function sets the controls and says OK or Cancel.
    static void setAnswer(std::function<bool(TfrmIrrSettings&)> answer);
    QComboBox* FrequencyBox() const { return cbxPYR_; }
    TcoNumEdit* GuessEdit() const { return pedGuess_; }

public slots:
    void btnCloseClick();

private:
    QComboBox* cbxPYR_ = nullptr;
    TcoNumEdit* pedGuess_ = nullptr;
    int pyrIndex_ = 5;
};

using TfrmNetPVSettings = TfrmIrrSettings;
