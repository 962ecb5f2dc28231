// The loan comparison window: the two loans side by side, the narrative, the options.
#pragma once

#include <memory>

#include "calculators/advisers_property/adviser_window.h"
#include "calculators/advisers_property/loan_compare_buffer.h"

// Forward declarations are enough here because the class holds these controls by pointer.
class QComboBox;
class TcoNumEdit;

class TadvLoanComp : public TAdviserWindowOn<TbufLoanCompare, TadvPointsTransferClass> {
    Q_OBJECT
public:
    explicit TadvLoanComp(QWidget* owner = nullptr);
    ~TadvLoanComp() override;
    // The reference is to the window's own buffer and must not be kept beyond the window.
    TbufLoanCompare& Buffer() { return *buffer_; }

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsFromForm() override;
    void OptionsToForm() override;
    void FocusPage(int index) override;

private:
    // One loan's column of controls. The pointers are null until BuildInputs runs, and Qt's parent
    // widgets own what they point to.
    struct LoanControls {
        TcoNumEdit *PV = nullptr, *NumPmts = nullptr, *Rate = nullptr, *Points = nullptr;
        QComboBox *PointsPaid = nullptr, *PYR = nullptr, *CmpPYR = nullptr;
    };
    QWidget* BuildInputs();
    QWidget* BuildLocalDefaults();

    // Index 0 is Loan 1, index 1 is Loan 2.
    LoanControls loans_[2];
    TcoNumEdit* oedSoldAfter_ = nullptr;
    TcoNumEdit *oedDefaultRate_ = nullptr, *oedDefaultPoints_ = nullptr;
    QComboBox *cbxDefaultPointsPd_ = nullptr, *cbxDefaultPYR_ = nullptr, *cbxDefaultCmpPYR_ = nullptr;
};
