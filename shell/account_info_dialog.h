// "Account Information": the details of the person a report is prepared for.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "shell/account_info.h"

class QGroupBox;
class QLabel;
class QLineEdit;

class TfrmAccountInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountInfo(QWidget* parent = nullptr);
    ~TfrmAccountInfo() override;

    std::unique_ptr<TbufAccountInfo> AccountBuffer;
    TAcntInfoTransferRec AccountTransfer;

protected:
    void showEvent(QShowEvent* event) override;
    virtual void btnOKClick();
    virtual void btnResetClick();
    QLineEdit* edit(std::size_t i) const { return edits_[i]; }
    QGroupBox* details_ = nullptr;

private:
    std::array<QLabel*, 13> labels_{};
    std::array<QLineEdit*, 13> edits_{};
};

// Shows the dialog modally; true when the user closed it with OK (the record and settings then hold the
// details).
bool ShowAccountInfoDialog(QWidget* owner);
