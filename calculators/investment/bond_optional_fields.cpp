#include "calculators/investment/bond_optional_fields.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/widgets/dialog_buttons.h"
#include "platform/widgets/qstring_helpers.h"

namespace {

using platform::ui::q;
using platform::ui::qtr;

std::function<bool(TfrmBondOptionalFields&)>& Answer()
{
    static std::function<bool(TfrmBondOptionalFields&)> answer;
    return answer;
}

QLineEdit* LineEdit(const char* name, int length)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    return e;
}

std::string Text(const QString& s, int length) { return s.left(length).toStdString(); }

}  // namespace

void TfrmBondOptionalFields::setAnswer(std::function<bool(TfrmBondOptionalFields&)> answer)
{
    Answer() = std::move(answer);
}

TfrmBondOptionalFields::TfrmBondOptionalFields(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("TfrmBondOptionalFields"));
    setWindowTitle(qtr("Optional Details"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    pedDescription_ = LineEdit("pedDescription", kDescriptionLength);
    pedCUSIP_ = LineEdit("pedCUSIP", kCUSIPLength);
    pedRatings_ = LineEdit("pedRatings", kRatingsLength);
    pedNotes_ = new QPlainTextEdit;
    pedNotes_->setObjectName(QStringLiteral("pedNotes"));
    pedNotes_->setTabChangesFocus(true);
    // A memo has no length of its own: what is typed or pasted past the limit is cut.
    connect(pedNotes_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = pedNotes_->toPlainText();
        if (text.size() <= kNotesLength)
            return;
        QTextCursor cursor = pedNotes_->textCursor();
        const int at = std::min<int>(cursor.position(), kNotesLength);
        pedNotes_->setPlainText(text.left(kNotesLength));
        cursor = pedNotes_->textCursor();
        cursor.setPosition(at);
        pedNotes_->setTextCursor(cursor);
    });
    form->addRow(qtr("Description?:"), pedDescription_);
    form->addRow(qtr("CUSIP?:"), pedCUSIP_);
    form->addRow(qtr("Ratings?:"), pedRatings_);
    form->addRow(qtr("Notes?:"), pedNotes_);
    outer->addLayout(form, 1);
    const auto buttons = platform::ui::OkCancelHelp(this, q(CommonText(TCommonText::OK)),
                                                    q(CommonText(TCommonText::Cancel)), q(CommonText(TCommonText::Help)));
    buttons.ok->setObjectName(QStringLiteral("btnClose"));
    connect(buttons.ok, &QPushButton::clicked, this, &TfrmBondOptionalFields::btnCloseClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    outer->addWidget(buttons.box);
    resize(420, 260);
}

void TfrmBondOptionalFields::SetFields(const std::string& description, const std::string& cusip,
                                       const std::string& ratings, const std::string& notes)
{
    pedDescription_->setText(q(description));
    pedCUSIP_->setText(q(cusip));
    pedRatings_->setText(q(ratings));
    pedNotes_->setPlainText(q(notes));
    Description = Text(pedDescription_->text(), kDescriptionLength);
    CUSIP = Text(pedCUSIP_->text(), kCUSIPLength);
    Ratings = Text(pedRatings_->text(), kRatingsLength);
    Notes = Text(pedNotes_->toPlainText(), kNotesLength);
}

bool TfrmBondOptionalFields::Run()
{
    if (!Answer())
        return exec() == QDialog::Accepted;
    const bool ok = Answer()(*this);
    if (ok)
        btnCloseClick();
    return ok;
}

void TfrmBondOptionalFields::btnCloseClick()
{
    Description = Text(pedDescription_->text(), kDescriptionLength);
    CUSIP = Text(pedCUSIP_->text(), kCUSIPLength);
    Ratings = Text(pedRatings_->text(), kRatingsLength);
    Notes = Text(pedNotes_->toPlainText(), kNotesLength);
    if (isVisible())
        accept();
}
