// The report margins window.
#include "cashflow/qledger_margins.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

// One index ties everything together: names, captions, edits_ and values() all run top, bottom,
// left, right, and a change of order must be made in all four.
TfrmMargins::TfrmMargins(QWidget* parent) : TLayoutDialog(parent, kHelpContext)
{
    setObjectName(QStringLiteral("TfrmMargins"));
    setWindowTitle(qtr(N_("Tallyra!")) + ' ' + qtr(N_("Report Margins")));
    auto* box = new QGroupBox(qtr(N_("Report Margins")));
    box->setObjectName(QStringLiteral("gbMargins"));
    auto* grid = new QGridLayout(box);
    const char* names[] = {"edtTop", "edtBottom", "edtLeft", "edtRight"};
    const char* captions[] = {N_("Top : "), N_("Bottom : "), N_("Left : "), N_("Right : ")};
    for (int i = 0; i < 4; ++i) {
        auto* e = new TcoNumEdit;
        e->setObjectName(QString::fromLatin1(names[i]));
        e->AcceptNegatives = false;
        // The format for typing and the one for display get the same digits and decimals. The
        // casts give both a common type for the list.
        for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
            f->SetDigits(2);
            f->SetDecimals(3);
        }
        edits_[i] = e;
        grid->addWidget(new QLabel(qtr(captions[i])), i, 0);
        grid->addWidget(e, i, 1);
        grid->addWidget(new QLabel(qtr(N_("in."))), i, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    // The row's OK button leads to TakeValues through the frame.
    AddButtonRow(layout);
    // A few short fields: stretching the window would only pull them apart.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The pointers lead to this window's own members, in the order of edits_.
std::array<double*, 4> TfrmMargins::values() { return {&TopMargin, &BottomMargin, &LeftMargin, &RightMargin}; }

void TfrmMargins::ShowValues()
{
    const auto v = values();
    for (int i = 0; i < 4; ++i)
        edits_[i]->SetNumericValue(*v[i]);
}

void TfrmMargins::TakeValues()
{
    const auto v = values();
    // Only the window's copy changes here; the caller's record follows when StoreIn runs after OK.
    for (int i = 0; i < 4; ++i)
        *v[i] = static_cast<double>(edits_[i]->NumericValue());
}
