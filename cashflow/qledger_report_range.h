// Whether the report covers every date ("All") or a range of dates ("Part"). The caller sets the values
// (directly or from a document) before showing and reads them back after OK; with "All" the range dates
// keep their old values for the next time "Part" is chosen.
#pragma once

#include "cashflow/qledger_layout_support.h"
#include "platform/types.h"

class QDateEdit;
class QLabel;
class QRadioButton;

class TfrmReportRange : public qledger_ui::TLayoutDialog<TfrmReportRange> {
    Q_OBJECT
public:
    explicit TfrmReportRange(QWidget* parent = nullptr);
    // Help opens the report range section of the setup page.
    static constexpr int kHelpContext = 1575;

    bool ReportRange = false;  // false "All", true "Part"
    TDateTime ReportStartDate = 0, ReportEndDate = 0;

    template <class To, class From>
    static void Copy(To& to, const From& from)
    {
        to.ReportRange = from.ReportRange;
        to.ReportStartDate = from.ReportStartDate;
        to.ReportEndDate = from.ReportEndDate;
    }

private:
    void ShowValues() override;
    void TakeValues() override;
    void rangeClicked();

    QRadioButton *rbAll_ = nullptr, *rbPart_ = nullptr;
    QLabel *lblFrom_ = nullptr, *lblTo_ = nullptr;
    QDateEdit *dtpFromDate_ = nullptr, *dtpToDate_ = nullptr;
};
