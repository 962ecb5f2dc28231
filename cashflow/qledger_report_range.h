// Whether the report covers every date ("All") or a range of dates ("Part"). The caller sets the values
// (directly or from a document) before showing and reads them back after OK; with "All" the range dates
// keep their old values for the next time "Part" is chosen.
#pragma once

#include <QDialog>

#include "platform/types.h"

class QDateEdit;
class QLabel;
class QRadioButton;
class TbufQLedger;

class TfrmReportRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportRange(QWidget* parent = nullptr);

    bool ReportRange = false;  // false "All", true "Part"
    TDateTime ReportStartDate = 0, ReportEndDate = 0;

    void LoadFrom(const TbufQLedger& doc);
    void StoreIn(TbufQLedger& doc) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rangeClicked();
    void btnOKClick();

    QRadioButton *rbAll_ = nullptr, *rbPart_ = nullptr;
    QLabel *lblFrom_ = nullptr, *lblTo_ = nullptr;
    QDateEdit *dtpFromDate_ = nullptr, *dtpToDate_ = nullptr;
};
