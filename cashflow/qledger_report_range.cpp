// The report range window.
#include "cashflow/qledger_report_range.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_layout_support.h"
#include "shell/start_date_settings_dialog.h"

using namespace qledger_ui;

// Builds the controls without values: neither radio button is checked here and the date fields are
// not yet greyed, so ShowValues has to run before the state means anything. The widgets are
// created without a parent and pass to the group box through its grid, which also makes the two
// radio buttons exclude each other.
TfrmReportRange::TfrmReportRange(QWidget* parent) : TLayoutDialog(parent, kHelpContext)
{
    setObjectName(QStringLiteral("TfrmReportRange"));
    setWindowTitle(qtr(N_("Tallyra!")) + ' ' + qtr(N_("Report Range")));
    auto* box = new QGroupBox(qtr(N_("Report Range")));
    box->setObjectName(QStringLiteral("gbReportRange"));
    auto* grid = new QGridLayout(box);
    rbAll_ = new QRadioButton(qtr(N_("All")));
    rbAll_->setObjectName(QStringLiteral("rbAll"));
    rbPart_ = new QRadioButton(qtr(N_("Part")));
    rbPart_->setObjectName(QStringLiteral("rbPart"));
    lblFrom_ = new QLabel(qtr(N_("From")));
    lblFrom_->setObjectName(QStringLiteral("lblFrom"));
    lblTo_ = new QLabel(qtr(N_("To")));
    lblTo_->setObjectName(QStringLiteral("lblTo"));
    dtpFromDate_ = ReportDatePicker("dtpFromDate");
    dtpToDate_ = ReportDatePicker("dtpToDate");
    grid->addWidget(rbAll_, 0, 0);
    grid->addWidget(rbPart_, 1, 0);
    grid->addWidget(lblFrom_, 1, 1);
    grid->addWidget(dtpFromDate_, 1, 2);
    grid->addWidget(lblTo_, 2, 1);
    grid->addWidget(dtpToDate_, 2, 2);
    // clicked fires on user action only, not on setChecked, so code that checks a button must call
    // rangeClicked itself.
    connect(rbAll_, &QRadioButton::clicked, this, [this] { rangeClicked(); });
    connect(rbPart_, &QRadioButton::clicked, this, [this] { rangeClicked(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    AddButtonRow(layout);
    // A few short fields: stretching the window would only pull them apart.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmReportRange::ShowValues()
{
    (ReportRange ? rbPart_ : rbAll_)->setChecked(true);
    // The dates are loaded under "All" too, so a switch to "Part" starts from the stored range.
    dtpFromDate_->setDate(DateOfDay(ReportStartDate));
    dtpToDate_->setDate(DateOfDay(ReportEndDate));
    rangeClicked();
}

// Reads the button state instead of taking an argument, so both buttons and ShowValues can share
// it.
void TfrmReportRange::rangeClicked()
{
    const bool part = rbPart_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblFrom_), static_cast<QWidget*>(lblTo_), static_cast<QWidget*>(dtpFromDate_),
                       static_cast<QWidget*>(dtpToDate_)})
        w->setEnabled(part);
}

void TfrmReportRange::TakeValues()
{
    ReportRange = rbPart_->isChecked();
    // Under "All" the pickers are not read: dates edited under "Part" before switching back are
    // dropped.
    if (ReportRange) {
        ReportStartDate = DayOfDate(dtpFromDate_->date());
        ReportEndDate = DayOfDate(dtpToDate_->date());
    }
}
