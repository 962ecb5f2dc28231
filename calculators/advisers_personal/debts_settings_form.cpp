/*
 * Builds the settings dialog and moves its two values between the controls and a TbufDebtSettings
 * buffer. The caller runs Setup, shows the dialog and then reads SettingsChanged and the getters,
 * which answer from the buffer and not from the controls. OK copies the controls into the buffer;
 * Cancel and Esc leave it alone and clear the flag.
 */
#include "calculators/advisers_personal/debts_settings_form.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/dialog_buttons.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {
constexpr int kHelpTopic = 5810;
}

TfrmDebtsSettings::TfrmDebtsSettings(QWidget* owner) : QDialog(owner), buffer_(std::make_unique<TbufDebtSettings>())
{
    setObjectName(QStringLiteral("frmDebtsSettings"));
    setWindowTitle(qtr("Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("pgInputs"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* group = new QGroupBox(QStringLiteral(" ") + qtr("Calculation Settings") + QStringLiteral(" "));
    group->setObjectName(QStringLiteral("gbxSort"));
    auto* form = new QFormLayout(group);
    TDebtSettingsTransferRec prompts;
    buffer_->GetPrompts(prompts);
    cbxPriorityPayOffMthd_ = new QComboBox;
    cbxPriorityPayOffMthd_->setObjectName(QStringLiteral("cbxPriorityPayOffMthd"));
    // The names are added in the buffer's order, so the row chosen in the box is the priority
    // index itself.
    for (const std::string& name : prompts.PriorityNames) cbxPriorityPayOffMthd_->addItem(q(name));
    auto* priorityLabel = new QLabel(q(prompts.PriorityCaption));
    priorityLabel->setObjectName(QStringLiteral("lPriorityPayOffMthd"));
    priorityLabel->setBuddy(cbxPriorityPayOffMthd_);
    form->addRow(priorityLabel, cbxPriorityPayOffMthd_);
    auto* note = new QLabel(q(prompts.NoteText));
    note->setObjectName(QStringLiteral("lPriorityInfo"));
    note->setAlignment(Qt::AlignCenter);
    form->addRow(note);
    edAllPmtStart_ = new QLineEdit;
    edAllPmtStart_->setObjectName(QStringLiteral("edAllPmtStart"));
    // The mask takes digits around a fixed slash and shows "_" for an empty place, so an empty
    // field reads "__/____".
    edAllPmtStart_->setInputMask(QStringLiteral("99/9999;_"));
    edAllPmtStart_->setMaximumWidth(90);
    auto* startLabel = new QLabel(q(prompts.StartCaption));
    startLabel->setObjectName(QStringLiteral("lAllPmtStart"));
    startLabel->setBuddy(edAllPmtStart_);
    form->addRow(startLabel, edAllPmtStart_);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(group);
    layout->addWidget(panel);

    const platform::ui::DialogButtons buttons = platform::ui::OkCancelHelp(this, qtr("OK"), qtr("&Cancel"), qtr("&Help"));
    buttons.ok->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnCloseClick(); }); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(buttons.help, &QPushButton::clicked, this,
            [] { platform::ui::HelpService::instance().showContext(kHelpTopic); });
    // Connected after the names were added, so filling the box does not count as a change;
    // loading_ does the same for the values that Setup puts in.
    connect(cbxPriorityPayOffMthd_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_) SettingsChanged = true;
    });
    connect(edAllPmtStart_, &QLineEdit::textChanged, this, [this] {
        if (!loading_) SettingsChanged = true;
    });
    resize(497, 156 + 42);
}

TfrmDebtsSettings::~TfrmDebtsSettings() = default;

void TfrmDebtsSettings::Setup(std::uint8_t priority, const std::string& startText)
{
    loading_ = true;
    TDebtSettingsTransferRec rec;
    rec.PriorityIndex = priority;
    rec.StartText = startText;
    buffer_->SetData(rec);
    // The way through the buffer turns a priority outside the list into 0 before the box is asked
    // to select it.
    buffer_->GetData(rec);
    cbxPriorityPayOffMthd_->setCurrentIndex(rec.PriorityIndex);
    // The mask takes its digits; a text that is not a month keeps the blanks.
    edAllPmtStart_->setText(q(rec.StartText));
    loading_ = false;
    // Reads the start text back as the mask shows it, so GetStartText returns the masked form even
    // if the dialog is cancelled.
    takeControls();
}

std::uint8_t TfrmDebtsSettings::GetPriority() const
{
    TDebtSettingsTransferRec rec;
    buffer_->GetData(rec);
    return rec.PriorityIndex;
}

std::string TfrmDebtsSettings::GetStartText() const
{
    TDebtSettingsTransferRec rec;
    buffer_->GetData(rec);
    return rec.StartText;
}

void TfrmDebtsSettings::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Changes count from the moment the dialog appears, so a flag left from an earlier showing is
    // dropped.
    SettingsChanged = false;
}

void TfrmDebtsSettings::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button's.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Esc would call reject() directly and leave SettingsChanged
        // set.
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmDebtsSettings::takeControls()
{
    TDebtSettingsTransferRec rec;
    // An empty selection is -1, which would turn into 255 in the 8-bit index; it is taken as 0.
    rec.PriorityIndex = static_cast<std::uint8_t>(std::max(0, cbxPriorityPayOffMthd_->currentIndex()));
    // displayText keeps the blanks and the slash in their places, whereas text() would drop the
    // blanks and hide which digit is missing.
    rec.StartText = edAllPmtStart_->displayText().toStdString();
    buffer_->SetData(rec);
}

void TfrmDebtsSettings::btnCloseClick()
{
    // The buffer has to be filled before the dialog closes, because the caller reads the getters
    // afterwards.
    takeControls();
    accept();
}

// The buffer still holds what Setup stored, so the getters go on returning the values the dialog
// was opened with.
void TfrmDebtsSettings::btnCancelClick()
{
    SettingsChanged = false;
    reject();
}
