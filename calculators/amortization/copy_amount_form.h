// "Amount Copy" and the base it shares with "Interest Rate Copy": small modal dialogs that only collect a
// value and a first and last period. The caller checks the range against its schedule and does the copy
// (the period details and adjustments dialogs, and the series calculators' cash-flow details).
#pragma once

#include <array>
#include <string>

#include <QDialog>

class QGridLayout;
class TcoNumEdit;

// The period fields, the OK / Cancel / Help row and the help contexts both dialogs share.
class TfrmCopyPeriods : public QDialog {
    Q_OBJECT
public:
    // The period fields' values truncated toward zero (12.9 gives 12).
    int GetCopyFrom() const;
    int GetCopyTo() const;

protected:
    TfrmCopyPeriods(QWidget* owner, const char* objectName);
    // A labelled field on the next row of the dialog's grid.
    void addRow(const char* labelName, TcoNumEdit* field);
    void setLabel(const char* labelName, const std::string& text);
    void setPeriods(int from, int to);

    TcoNumEdit* oedCopyFrom_ = nullptr;
    TcoNumEdit* oedCopyTo_ = nullptr;

private:
    QGridLayout* grid_ = nullptr;
};

// The dialog's label texts: amount, annual increase, first period, last period.
struct TCopyAmountTransferRec {
    std::array<std::string, 4> Labels;
};

struct TbufCopyAmount {
    TbufCopyAmount();
    std::string Title;
    TCopyAmountTransferRec TransferRec;
};

class TfrmCopyAmount : public TfrmCopyPeriods {
    Q_OBJECT
public:
    explicit TfrmCopyAmount(QWidget* owner);
    void SetValues(int copyFrom, int copyTo, double annualIncrease, double amount);
    double GetAmount() const;
    // In percent, as typed.
    double GetAnnualIncrease() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TbufCopyAmount buffer_;
    TcoNumEdit* oedExtraAmt_ = nullptr;
    TcoNumEdit* oedAnnualIncrease_ = nullptr;
};
