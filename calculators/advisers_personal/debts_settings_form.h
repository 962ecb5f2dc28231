// The debt adviser's "Settings" dialog: the priority order of the payoffs and the month all payments start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>

#include "calculators/advisers_personal/debts_settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmDebtsSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDebtsSettings(QWidget* owner = nullptr);
    ~TfrmDebtsSettings() override;
    // The values shown; call before exec().
    void Setup(std::uint8_t priority, const std::string& startText);
    std::uint8_t GetPriority() const;
    std::string GetStartText() const;
    // A value was changed since the dialog was shown, and the dialog was not cancelled.
    bool SettingsChanged = false;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnCloseClick();
    void btnCancelClick();
    void takeControls();

    std::unique_ptr<TbufDebtSettings> buffer_;
    QComboBox* cbxPriorityPayOffMthd_ = nullptr;
    QLineEdit* edAllPmtStart_ = nullptr;
    bool loading_ = false;
};
