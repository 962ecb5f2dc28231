// The label window.
#include "cashflow/qledger_label_dlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"

using namespace qledger_ui;

namespace {
// Lets the user edit a label in a plain text box and holds its length to this many characters, or
// to the length of the label handed in if that is greater. SetText stores that length and fills
// the box, the textChanged handler cuts what goes over, and Text returns what the box holds.
constexpr int kTypedLimit = 1000;
}

TfrmLabelDlg::TfrmLabelDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLabelDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Schedule Label")));
    memLabel_ = new QPlainTextEdit;
    memLabel_->setObjectName(QStringLiteral("memLabel"));
    // Typing stops at the limit; a longer label handed in stays whole.
    connect(memLabel_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memLabel_->toPlainText();
        // A label of 1200 characters may stay at 1200 but not grow; one of 300 may grow to 1000.
        const int limit = std::max(kTypedLimit, limitFrom_);
        if (text.size() <= limit)
            return;
        QTextCursor cursor = memLabel_->textCursor();
        const int at = cursor.position();
        // Without the block, setPlainText would call this handler again from within itself.
        memLabel_->blockSignals(true);
        memLabel_->setPlainText(text.left(limit));
        memLabel_->blockSignals(false);
        cursor = memLabel_->textCursor();
        // setPlainText moves the caret to the start, so it is put back, at the limit at most.
        cursor.setPosition(std::min(at, limit));
        memLabel_->setTextCursor(cursor);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Ok)->setText(qtr(N_("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(qtr(N_("&Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memLabel_);
    layout->addWidget(buttons);
    resize(420, 240);
}

void TfrmLabelDlg::SetText(const QString& text, int caret)
{
    // Must come before setPlainText, which runs the handler; with the old limit a long label would
    // be cut.
    limitFrom_ = static_cast<int>(text.size());
    memLabel_->setPlainText(text);
    QTextCursor cursor = memLabel_->textCursor();
    // A negative caret means the end of the text, and one past the end is brought back to it.
    cursor.setPosition(caret < 0 ? static_cast<int>(text.size()) : std::min(caret, static_cast<int>(text.size())));
    memLabel_->setTextCursor(cursor);
}

QString TfrmLabelDlg::Text() const { return memLabel_->toPlainText(); }
