// "APR Detail": how a schedule's annual percentage rate was reached, shown read-only with Copy and Print.
// The amortization and the cash-flow windows fill a TAprDetailValues and hand it over.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "calculators/amortization/apr_detail_values.h"

class QDateEdit;
class QLabel;
class TcoNumEdit;

class TfrmAPRDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAPRDetail(QWidget* owner);
    ~TfrmAPRDetail() override;

    // Shows the values modally, at the bounds kept under "APRForm"; returns the modal result.
    int Execute(const TAprDetailValues& values);

    // The shown values in the companion's record, as Copy and Print take them.
    void StoreValues();
    const TbufAmortApr& Companion() const { return *buffer_; }

    void btnCopyClick();
    void btnPrintClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    std::unique_ptr<TbufAmortApr> buffer_;
    TfrmAPRDetailTransferClass transfer_;
    // By the record's positions: 23 numeric edits, the three dates in their pickers.
    std::array<TcoNumEdit*, TAprDetailValues::Count> edits_{};
    std::array<QDateEdit*, 3> dates_{};
    std::array<QLabel*, TAprDetailValues::Count> labels_{};
};
