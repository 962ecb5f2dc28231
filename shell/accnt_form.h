// "Account Information": the details of the person a report is prepared for.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "shell/account_info.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class TfrmAccountInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountInfo(QWidget* parent = nullptr);
    ~TfrmAccountInfo() override;

    std::unique_ptr<TbufAccountInfo> AccountBuffer;
    TAcntInfoTransferRec AccountTransfer;

protected:
    void showEvent(QShowEvent* event) override;
    // The showing steps: prompts and values from the texts and the global record, the caption.
    virtual void FormShow();
    virtual void btnOKClick();
    virtual void btnResetClick();
    // The OK steps without closing: the edits, cut to their widths, reach the buffer and the global record,
    // and the buffer will store them in the settings when it goes.
    void TakeEdits();
    QLineEdit* edit(std::size_t i) const { return edits_[i]; }
    QGroupBox* details_ = nullptr;
    QVBoxLayout* layout_ = nullptr;

private:
    std::array<QLabel*, 13> labels_{};
    std::array<QLineEdit*, 13> edits_{};
};

// Shows the dialog modally; true when the user closed it with OK (the record and settings then hold the
// details).
bool ShowAccountInfoDialog(QWidget* owner);

// "Non Financial Account and Goal Details": the account details and what the plan is for, before the
// goal planning adviser prints.
class TfrmGoalDetails : public TfrmAccountInfo {
    Q_OBJECT
public:
    explicit TfrmGoalDetails(QWidget* parent = nullptr);
    // The record whose details the dialog shows (at first a copy of the global record taken at creation);
    // without one the dialog refuses to show.
    void SetAccountInfo(const TAccountInfo* record) { shown_ = record; }
    // Refuses with "Programming error - data structures not initialized." when no record was set.
    int exec() override;
    void setVisible(bool visible) override;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnResetClick() override;

private:
    bool refuseWithoutRecord();
    TAccountInfo createdCopy_;
    const TAccountInfo* shown_ = nullptr;
    QLineEdit* oedThisPlanisFor_ = nullptr;
};

// Shows the goal details dialog over the global account record; true when closed with OK (the record,
// the account settings and ThisPlanIsForText then hold what was typed).
bool ShowGoalDetailsDialog(QWidget* owner);
