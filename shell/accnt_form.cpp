/*
 * Shows and edits the account record in a dialog, with a second form that adds a line saying whom
 * the plan is for. One index runs through everything: field i of AccountDialogFields() belongs to
 * label i, edit i and entry i of Prompts and Values. Showing the form fills the edits; OK takes
 * them back through TakeEdits, and Skip leaves the record alone. The goal form reuses the layout
 * and TakeEdits but fills its edits from the record shown_ points to, and refuses to open without
 * one.
 */
#include "shell/accnt_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"

namespace {
using platform::ui::q;
// Joins the imported q as an overload, so a text key can be used wherever a string can.
QString q(TAccntFormText key) { return q(AccntFormText(key)); }
// The phone edits show the United States form; an edit left empty holds only the mask's dashes.
QString editText(const QLineEdit* e)
{
    const QString text = e->text();
    // An untouched masked edit returns "--", which must not be stored as a phone number. A partly
    // filled one is returned as it stands, dashes included.
    if (!e->inputMask().isEmpty() && QString(text).remove('-').trimmed().isEmpty())
        return {};
    return text;
}
}  // namespace

TfrmAccountInfo::TfrmAccountInfo(QWidget* parent)
    : QDialog(parent), AccountBuffer(std::make_unique<TbufAccountInfo>())
{
    setObjectName(QStringLiteral("frmAccountInfo"));
    details_ = new QGroupBox(q(GroupCaption(TAccntFormText::AccountDetails)), this);
    details_->setObjectName(QStringLiteral("gbxAccountDetails"));
    const auto& fields = AccountDialogFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        edits_[i] = new QLineEdit(details_);
        edits_[i]->setObjectName(QString::fromLatin1(fields[i].editName));
        edits_[i]->setMaxLength(static_cast<int>(fields[i].width));
        labels_[i] = new QLabel(details_);
        // The label is named after its edit: "lbl" replaces the first three characters, so every
        // editName needs at least that many.
        labels_[i]->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(fields[i].editName + 3));
        labels_[i]->setBuddy(edits_[i]);
        labels_[i]->setText(q(AccountBuffer->TransferRec.Prompts[i]));
    }
    // The United States phone form; elsewhere phones and postal codes are typed freely within their widths.
    if (Masks().IsUnitedStates())
        for (std::size_t i : {9u, 10u})
            edits_[i]->setInputMask(QStringLiteral("999-999-9999;_"));
    auto* grid = new QGridLayout(details_);
    // Rows as a postal address reads: name, business, street, town, phones.
    auto put = [&](std::size_t i, int row, int col, int span = 1) {
        // A field takes a label column and the edit columns after it: put(3, 1, 0, 5) sets the
        // label in column 0 and the edit across columns 1 to 5. Labels thus fall in even columns
        // and edits start in odd ones, which is why columns 1, 3 and 5 stretch below. A new field
        // needs its own put call to get a place.
        grid->addWidget(labels_[i], row, col);
        grid->addWidget(edits_[i], row, col + 1, 1, span);
    };
    put(0, 0, 0);
    put(1, 0, 2);
    put(2, 0, 4);
    put(3, 1, 0, 5);
    put(4, 2, 0, 5);
    put(5, 3, 0, 5);
    put(6, 4, 0);
    put(12, 4, 2);
    put(7, 4, 4);
    put(8, 5, 0, 5);
    put(9, 6, 0);
    put(10, 6, 2);
    put(11, 6, 4);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 2);
    edits_[1]->setMaximumWidth(40);
    edits_[12]->setMaximumWidth(50);
    edits_[11]->setMaximumWidth(60);
    edits_[10]->setMinimumWidth(110);
    edits_[0]->setMinimumWidth(120);
    edits_[2]->setMinimumWidth(140);

    auto* ok = new QPushButton(q(TAccntFormText::OK), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(q(TAccntFormText::Skip), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* reset = new QPushButton(q(TAccntFormText::Reset), this);
    reset->setObjectName(QStringLiteral("btnReset"));
    reset->setToolTip(q(TAccntFormText::HintReset));
    auto* help = new QPushButton(q(TAccntFormText::Help), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    platform::ui::setHelpContext(help, 24);
    platform::ui::setHelpContext(ok, 348);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(reset, QDialogButtonBox::ResetRole);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(help, QDialogButtonBox::HelpRole);
    layout_ = new QVBoxLayout(this);
    layout_->addWidget(details_);
    layout_->addWidget(buttons);
    resize(558, 255);

    // If taking the edits throws, accept() is not reached and the dialog stays open with what was
    // typed.
    connect(ok, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnOKClick(); }); });
    // TakeEdits is not called here, so the typed text is dropped with the dialog.
    connect(cancel, &QPushButton::clicked, this, [this] {
        AccountBuffer->Accepted = false;
        reject();
    });
    connect(reset, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(350); });
}

TfrmAccountInfo::~TfrmAccountInfo() = default;

void TfrmAccountInfo::showEvent(QShowEvent* event)
{
    // The edits are filled before the base class handles the event, and again on each show, so a
    // reused dialog starts from the record.
    FormShow();
    QDialog::showEvent(event);
}

void TfrmAccountInfo::FormShow()
{
    if (auto* reset = findChild<QPushButton*>(QStringLiteral("btnReset")))
        reset->setToolTip(q(TAccntFormText::HintReset));
    // Reload comes first: the working copy is taken from TransferRec, and the captions and edits
    // from that copy.
    AccountBuffer->Reload();
    AccountTransfer = AccountBuffer->TransferRec;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        labels_[i]->setText(q(AccountTransfer.Prompts[i]));
        edits_[i]->setText(q(AccountTransfer.Values[i]));
    }
    AccountBuffer->Caption = AccntFormText(TAccntFormText::AccountInformation);
    setWindowTitle(q(AccountBuffer->Caption));
}

void TfrmAccountInfo::btnOKClick()
{
    TakeEdits();
    accept();
}

// The texts pass from the edits to AccountTransfer, then to the buffer's TransferRec, and last to
// the named members of AccountRec. Accepted is set at the end, so it does not report success if a
// step before it throws.
void TfrmAccountInfo::TakeEdits()
{
    const auto& fields = AccountDialogFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        AccountTransfer.Prompts[i] = labels_[i]->text().toStdString();
        // An input mask brings its own maximum length, 12 for the phones, so the field's width is
        // applied again here.
        AccountTransfer.Values[i] = editText(edits_[i]).left(static_cast<int>(fields[i].width)).toStdString();
    }
    AccountBuffer->TransferRec = AccountTransfer;
    for (std::size_t i = 0; i < fields.size(); ++i)
        AccountBuffer->AccountRec.*fields[i].member = AccountBuffer->TransferRec.Values[i];
    AccountBuffer->Accepted = true;
}

void TfrmAccountInfo::btnResetClick()
{
    // Clears only the edits; the record changes when OK is pressed, so Skip still undoes a reset.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (i != 12)  // the state keeps its text
            edits_[i]->clear();
}

bool ShowAccountInfoDialog(QWidget* owner)
{
    TfrmAccountInfo dialog(owner);
    return dialog.exec() == QDialog::Accepted;
}

TfrmGoalDetails::TfrmGoalDetails(QWidget* parent) : TfrmAccountInfo(parent)
{
    setObjectName(QStringLiteral("frmGoalDetails"));
    // A copy of the current record keeps shown_ from being null in a newly made form.
    createdCopy_ = AccountInfo();
    shown_ = &createdCopy_;
    setWindowTitle(q(_("Non Financial Account and Goal Details")));
    auto* goal = new QGroupBox(q(_("Other Goal details:")), this);
    goal->setObjectName(QStringLiteral("gbxOtherGoalDetails"));
    oedThisPlanisFor_ = new QLineEdit(goal);
    oedThisPlanisFor_->setObjectName(QStringLiteral("oedThisPlanisFor"));
    oedThisPlanisFor_->setMaxLength(40);
    auto* label = new QLabel(q(_("This &plan is for:")), goal);
    label->setObjectName(QStringLiteral("lThisPlanisFor"));
    label->setBuddy(oedThisPlanisFor_);
    auto* row = new QHBoxLayout(goal);
    row->addWidget(label);
    row->addWidget(oedThisPlanisFor_, 1);
    // Position 1 lies between the account details and the button row.
    layout_->insertWidget(1, goal);
    resize(560, 321);
}

bool TfrmGoalDetails::refuseWithoutRecord()
{
    // True means refused, with the message already shown; the callers must then not open the form.
    if (shown_)
        return false;
    platform::ui::showErrorText(this, q(CommonText(TCommonText::MsgNotInitialized)));
    return true;
}

int TfrmGoalDetails::exec()
{
    // Checked before the modal loop starts; a refusal looks to the caller like a cancelled dialog.
    if (refuseWithoutRecord())
        return QDialog::Rejected;
    return TfrmAccountInfo::exec();
}

void TfrmGoalDetails::setVisible(bool visible)
{
    // Covers opening by show() as well. Only the step from hidden to visible is checked, so hiding
    // always works and a visible form raises no message.
    if (visible && !isVisible() && refuseWithoutRecord())
        return;
    TfrmAccountInfo::setVisible(visible);
}

void TfrmGoalDetails::FormShow()
{
    // The prompts keep their designed captions; only the values are filled, from the record shown.
    const auto& fields = AccountDialogFields();
    // Unary * binds tighter than .*, so this reads the member of *shown_. Values longer than the
    // field are cut; shorter ones pass whole.
    for (std::size_t i = 0; i < fields.size(); ++i)
        edit(i)->setText(q((*shown_.*fields[i].member).substr(0, fields[i].width)));
    oedThisPlanisFor_->setText(AppInfo ? q(AppInfo->Text("ThisPlanIsForText")) : QString());
}

void TfrmGoalDetails::btnOKClick()
{
    TakeEdits();
    // The plan text is not part of the account record: it is read from and written to AppInfo
    // under this key, and is not kept when AppInfo is null.
    if (AppInfo)
        AppInfo->SetText("ThisPlanIsForText", oedThisPlanisFor_->text().left(40).toStdString());
    accept();
}

void TfrmGoalDetails::btnResetClick()
{
    // The base class spares the state, so it survives a reset here too.
    TfrmAccountInfo::btnResetClick();
    oedThisPlanisFor_->clear();
}

bool ShowGoalDetailsDialog(QWidget* owner)
{
    TfrmGoalDetails dialog(owner);
    // Must come before exec, which refuses a null record and shows the form that fills its edits
    // from it.
    dialog.SetAccountInfo(&AccountInfo());
    return dialog.exec() == QDialog::Accepted;
}
