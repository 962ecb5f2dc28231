// "Amortization Schedule Settings": the current loan's calculation settings in nine lists. The window
// takes the settings back only when a list was changed and the dialog closed with OK.
#pragma once

#include <array>

#include <QDialog>

#include "calculators/amortization/amort_set_buffer.h"

class QComboBox;

class TfrmAmortSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAmortSettings(QWidget* owner);

    void SetValues(const TAmortLoanSettings& loan);
    // A list was changed and the dialog closed with OK.
    bool Changed() const { return changed_; }
    // The settings: those of the lists the user changed, the others exactly as given.
    TAmortLoanSettings Values() const { return buffer_.Values(listChanged_); }

protected:
    void done(int result) override;

private:
    TbufAmortSettings buffer_;
    std::array<QComboBox*, TAmortSettingsTransferRec::Count> lists_{};
    std::array<bool, TAmortSettingsTransferRec::Count> listChanged_{};
    bool changed_ = false;
    bool filling_ = false;
};
