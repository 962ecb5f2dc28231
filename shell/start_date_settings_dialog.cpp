/*
 * Shows the assumed start date either as a fixed date or as a method relative to today, and saves
 * the choice. Execute reads the stored values, passes them to Setup and runs the dialog. The
 * widgets and buffer_ exchange values in both directions: showValues copies the buffer to the
 * widgets, applyShown copies the widgets to the buffer, which also updates the settings. The two
 * radio buttons decide which pair of controls is enabled and which value counts.
 */
#include "shell/start_date_settings_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"
#include "shell/date_picker.h"

using platform::ui::q;

QDate DateOfDay(TDateTime day) { return platform::ui::ToQDate(day); }
TDateTime DayOfDate(const QDate& date) { return platform::ui::ToDateTime(date); }

TfrmStartDateSettings::TfrmStartDateSettings(QWidget* parent)
    : QDialog(parent), buffer_(std::make_unique<TbufStartDateSettings>())
{
    setObjectName(QStringLiteral("frmStartDateSettings"));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    lAssumedStartDate_ = new QLabel(box);
    lAssumedStartDate_->setObjectName(QStringLiteral("lAssumedStartDate"));
    // The user reads and types the date in the country's order; the settings keep it in their own fixed form.
    dtAssumedStartDate_ = platform::ui::NewDatePicker(box, "dtAssumedStartDate");
    lAssumedStartDateMthd_ = new QLabel(box);
    lAssumedStartDateMthd_->setObjectName(QStringLiteral("lAssumedStartDateMthd"));
    cbxAssumedStartDateMthd_ = new QComboBox(box);
    cbxAssumedStartDateMthd_->setObjectName(QStringLiteral("cbxAssumedStartDateMthd"));
    rbAssumedStartDate_ = new QRadioButton(box);
    rbAssumedStartDate_->setObjectName(QStringLiteral("rbAssumedStartDate"));
    rbAssumedStartDate_->setChecked(true);
    rbAssumedStartDateMthd_ = new QRadioButton(box);
    rbAssumedStartDateMthd_->setObjectName(QStringLiteral("rbAssumedStartDateMthd"));
    lAssumedStartDate_->setBuddy(dtAssumedStartDate_);
    lAssumedStartDateMthd_->setBuddy(cbxAssumedStartDateMthd_);

    auto* grid = new QGridLayout(box);
    grid->addWidget(rbAssumedStartDate_, 0, 0);
    grid->addWidget(lAssumedStartDate_, 0, 1);
    grid->addWidget(dtAssumedStartDate_, 0, 2);
    grid->addWidget(rbAssumedStartDateMthd_, 1, 0);
    grid->addWidget(lAssumedStartDateMthd_, 1, 1);
    grid->addWidget(cbxAssumedStartDateMthd_, 1, 2);
    grid->setColumnStretch(2, 1);

    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setDefault(true);
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnHelp_ = new QPushButton(this);
    btnHelp_->setObjectName(QStringLiteral("btnHelp"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnClose_, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(btnHelp_, QDialogButtonBox::HelpRole);
    auto* main = new QVBoxLayout(this);
    main->addWidget(box);
    main->addWidget(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // One connection covers both choices: the radio buttons share a parent and exclude each other,
    // so this one toggles whenever the choice changes.
    connect(rbAssumedStartDate_, &QRadioButton::toggled, this, [this] { rbAssumedStartDateClick(); });
    connect(btnClose_, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { btnCloseClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp_, &QPushButton::clicked, this,
            [] { platform::ui::HelpService::instance().showContext(5580); });
    // setChecked ran before the connection was made, so the initial enabled state is set by hand.
    rbAssumedStartDateClick();
}

TfrmStartDateSettings::~TfrmStartDateSettings() = default;

// Has to run before the dialog is shown: it sets the texts, fills the method list and puts the
// caller's values in place of the buffer's defaults.
void TfrmStartDateSettings::Setup(uint8_t method, TDateTime date)
{
    TStartDateSettingsTransferRec rec;
    buffer_->GetRecord(rec);
    lAssumedStartDate_->setText(q(rec.DateLabel));
    lAssumedStartDateMthd_->setText(q(rec.MethodLabel));
    // Clearing first keeps a second call from listing the names twice.
    cbxAssumedStartDateMthd_->clear();
    for (const auto& name : rec.MethodNames)
        cbxAssumedStartDateMthd_->addItem(q(name));
    btnCancel_->setText(q(_("&Cancel")));
    btnHelp_->setText(q(_("&Help")));
    btnClose_->setText(q(_("OK")));
    rbAssumedStartDate_->setText(QString());
    rbAssumedStartDateMthd_->setText(QString());
    showValues();
    // With four names, method 2 selects the third and 7 falls back to the first.
    cbxAssumedStartDateMthd_->setCurrentIndex(method < cbxAssumedStartDateMthd_->count() ? method : 0);
    dtAssumedStartDate_->setDate(DateOfDay(date));
    // Without a settings store or a set flag, the method is preselected.
    const bool opted = AppInfo && AppInfo->Bool("AssumedStartDateOptedText");
    (opted ? rbAssumedStartDate_ : rbAssumedStartDateMthd_)->setChecked(true);
    rbAssumedStartDateClick();
    // showEvent calls showValues again, so the buffer has to hold the caller's values by then;
    // otherwise the dialog would open with method 0 and today's date. In method mode this also
    // works out the stored start date afresh from today.
    applyShown();
}

void TfrmStartDateSettings::showValues()
{
    TStartDateSettingsTransferRec rec;
    buffer_->GetValues(rec);
    cbxAssumedStartDateMthd_->setCurrentIndex(rec.Method);
    dtAssumedStartDate_->setDate(DateOfDay(rec.Date));
}

void TfrmStartDateSettings::applyShown()
{
    TStartDateSettingsTransferRec rec;
    // Both values are kept, even the one whose control is disabled; ApplyToSettings picks which
    // one sets the assumed date.
    rec.Method = cbxAssumedStartDateMthd_->currentIndex();
    rec.Date = DayOfDate(dtAssumedStartDate_->date());
    buffer_->ApplyToSettings(rec);
}

void TfrmStartDateSettings::rbAssumedStartDateClick()
{
    const bool byMethod = rbAssumedStartDateMthd_->isChecked();
    cbxAssumedStartDateMthd_->setEnabled(byMethod);
    lAssumedStartDateMthd_->setEnabled(byMethod);
    dtAssumedStartDate_->setEnabled(!byMethod);
    lAssumedStartDate_->setEnabled(!byMethod);
}

void TfrmStartDateSettings::showEvent(QShowEvent* event)
{
    showValues();
    setWindowTitle(q(_("Start Date Setting")));
    QDialog::showEvent(event);
}

void TfrmStartDateSettings::btnCloseClick()
{
    // The flag goes first because applyShown leads to ApplyToSettings, which reads it. In the
    // other order, a switch from method to fixed date would still store the method's date.
    if (AppInfo)
        AppInfo->SetBool("AssumedStartDateOptedText", rbAssumedStartDate_->isChecked());
    applyShown();
    accept();
}

void TfrmStartDateSettings::Execute(QWidget* owner)
{
    TfrmStartDateSettings dialog(owner);
    // The cast keeps the low byte: a stored -1 arrives as 255, which Setup turns into method 0.
    dialog.Setup(static_cast<uint8_t>(AppInfo ? AppInfo->Int("AssumedStartDateMthdText") : 0), AssumedStartDate());
    dialog.exec();
}
