// The "Period Details" dialogs of the future value, annuity and present value windows: every value of
// one schedule line, its date, amount and rate edited, Prior and Next (or by whole years), and Copy
// Amount over a range of lines; OK hands the edited lines back to the window, Cancel drops them.
#pragma once

#include <memory>
#include <vector>

#include <QDialog>

#include "calculators/series/series_details.h"

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TcoNumEdit;

class TfrmSeriesCFDetail : public QDialog {
    Q_OBJECT
public:
    ~TfrmSeriesCFDetail() override;
    // The buffer over a copy of the lines, line `index` shown; the date is edited only when dateEditable.
    // The buffer's errors (1003, 1032, 1033) pass on.
    void SetUp(TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable);
    virtual TbufSeriesCFDetail& Buffer() = 0;

    void btnCloseClick();
    void btnPriorClick();
    void btnNextClick();
    void btnCopyAmountClick();

protected:
    // One labelled value: the label's and the edit's object names; read-only edits show results.
    struct Field {
        const char* label;
        const char* edit;
        bool amount;  // money, else a rate in percent
        bool readOnly;
    };
    TfrmSeriesCFDetail(QWidget* parent, const char* objectName, const std::vector<Field>& fields);
    void showEvent(QShowEvent* event) override;

    virtual void ShowCaptions() = 0;
    virtual void RecToForm() = 0;
    virtual void FormToRec() = 0;
    // The copy over positions from..to, growth per period as a fraction; false when the range is refused
    // (the message shown).
    virtual bool CopyAmount(int from, int to, double growth, double amount);
    virtual int CopyToDefault() { return Buffer().LineCount(); }
    virtual long double ShownAmount() const;

    TcoNumEdit* Edit(const char* name) const;
    void SetLabel(const char* name, const std::string& caption);
    void SetDate(TDateTime day);
    TDateTime Date() const;
    // Moves then shows the new line.
    void Move(bool forward);

    QLineEdit* oedPmtNo_ = nullptr;
    QDateEdit* oedDate_ = nullptr;
    QCheckBox* chbxAnnual_ = nullptr;
    QPushButton* btnCopyAmount_ = nullptr;
    QPushButton* btnPrior_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

class TfrmFVCFDetail : public TfrmSeriesCFDetail {
    Q_OBJECT
public:
    explicit TfrmFVCFDetail(QWidget* parent = nullptr);
    TbufSeriesCFDetail& Buffer() override { return buffer_; }
    TbufFVCFDetail& DetailBuffer() { return buffer_; }

protected:
    void ShowCaptions() override;
    void RecToForm() override;
    void FormToRec() override;

private:
    TbufFVCFDetail buffer_;
};

class TfrmAnnuityCFDetail : public TfrmSeriesCFDetail {
    Q_OBJECT
public:
    explicit TfrmAnnuityCFDetail(QWidget* parent = nullptr);
    TbufSeriesCFDetail& Buffer() override { return buffer_; }
    TbufAnnuityCFDetail& DetailBuffer() { return buffer_; }

protected:
    void ShowCaptions() override;
    void RecToForm() override;
    void FormToRec() override;
    bool CopyAmount(int from, int to, double growth, double amount) override;
    int CopyToDefault() override { return buffer_.LineCount() - 1; }

private:
    TbufAnnuityCFDetail buffer_;
};

class TfrmPVCFDetail : public TfrmSeriesCFDetail {
    Q_OBJECT
public:
    explicit TfrmPVCFDetail(QWidget* parent = nullptr);
    TbufSeriesCFDetail& Buffer() override { return buffer_; }
    TbufPVCFDetail& DetailBuffer() { return buffer_; }

protected:
    void ShowCaptions() override;
    void RecToForm() override;
    void FormToRec() override;

private:
    TbufPVCFDetail buffer_;
};

// Each shows its dialog modally over the lines (the window buffer's own) and returns true when it closed
// with OK, the lines then holding the edits; the window recalculates next.
bool ShowFVCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable);
bool ShowAnnuityCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable);
bool ShowPVCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable);
