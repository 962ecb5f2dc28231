/*
 * Lets the user edit four short texts of a bond and hands them back cut to fixed lengths. The
 * constructor builds the controls, SetFields fills them and reads them back, and btnCloseClick
 * reads them again on OK. The caller has to call SetFields before Run and look at the four public
 * strings only after Run returned true.
 */
#include "calculators/investment/bond_optional_fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/intl.h"
#include "platform/widgets/qstring_helpers.h"

namespace {

using platform::ui::q;
using platform::ui::qtr;

QLineEdit* LineEdit(const char* name, int length)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    return e;
}

// The length counts UTF-16 units, but the result is UTF-8, so a text with accented letters can
// hold more bytes than the limit.
std::string Text(const QString& s, int length) { return s.left(length).toStdString(); }

}  // namespace

TfrmBondOptionalFields::TfrmBondOptionalFields(QWidget* owner) : TBondDetailDialog(owner)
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
        // Setting the text anew would send the cursor to the start, so its place is kept, at most
        // at the new end: 260 characters with the cursor at 260 become 250 with the cursor at 250.
        // setPlainText fires this handler once more, which then returns at the length test.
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
    addButtonRow(outer);
    resize(420, 260);
}

void TfrmBondOptionalFields::SetFields(const std::string& description, const std::string& cusip,
                                       const std::string& ratings, const std::string& notes)
{
    pedDescription_->setText(q(description));
    pedCUSIP_->setText(q(cusip));
    pedRatings_->setText(q(ratings));
    pedNotes_->setPlainText(q(notes));
    // Read back from the controls, so the strings hold the cut texts even before OK.
    Description = Text(pedDescription_->text(), kDescriptionLength);
    CUSIP = Text(pedCUSIP_->text(), kCUSIPLength);
    Ratings = Text(pedRatings_->text(), kRatingsLength);
    Notes = Text(pedNotes_->toPlainText(), kNotesLength);
}

void TfrmBondOptionalFields::btnCloseClick()
{
    Description = Text(pedDescription_->text(), kDescriptionLength);
    CUSIP = Text(pedCUSIP_->text(), kCUSIPLength);
    Ratings = Text(pedRatings_->text(), kRatingsLength);
    Notes = Text(pedNotes_->toPlainText(), kNotesLength);
    // When a test answers Run, the dialog was never shown and there is nothing to close.
    if (isVisible())
        accept();
}
