// Whether the report covers every date ("All") or a range of dates ("Part"). The caller sets the values
// (directly or from a document) before showing and reads them back after OK; with "All" the range dates
// keep their old values for the next time "Part" is chosen.
#pragma once

#include <QDialog>

#include "platform/types.h"

class QDateEdit;
class QLabel;
class QRadioButton;

class TfrmReportRange : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportRange(QWidget* parent = nullptr);
    // Help opens the report range section of the setup page.
    static constexpr int kHelpContext = 1575;

    bool ReportRange = false;  // false "All", true "Part"
    TDateTime ReportStartDate = 0, ReportEndDate = 0;

    // The values from a record with the same names (the document, the setup window's copy), and back.
    template <class Values>
    void LoadFrom(const Values& values) { Copy(*this, values); }
    template <class Values>
    void StoreIn(Values& values) const { Copy(values, *this); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <class To, class From>
    static void Copy(To& to, const From& from)
    {
        to.ReportRange = from.ReportRange;
        to.ReportStartDate = from.ReportStartDate;
        to.ReportEndDate = from.ReportEndDate;
    }

    void rangeClicked();
    void btnOKClick();

    QRadioButton *rbAll_ = nullptr, *rbPart_ = nullptr;
    QLabel *lblFrom_ = nullptr, *lblTo_ = nullptr;
    QDateEdit *dtpFromDate_ = nullptr, *dtpToDate_ = nullptr;
};
