// What the cash-flow window's units share: the grid's columns, the help context, the default size, and
// the text helpers at the border between the logic's UTF-8 and QString.
#pragma once

#include <string>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"

namespace qledger_ui {

using platform::ui::q;
using platform::ui::qtr;
inline std::string S(const QString& text) { return text.toStdString(); }
// The number of a text the window wrote in the user's format without grouping (a rate as floatToStr or a
// "##0.000" mask gives it; "7,25" under a decimal comma), or in the fixed form; 0 for none.
inline double NumberOfText(const QString& text) { return platform::text::strToFloat(S(text)).value_or(0); }

// Grid columns.
enum GridColumn { colLine, colEvent, colDate, colAmount, colPeriods, colFrequency, colEndDate, colNote, kColumns };

inline constexpr int kHelpContext = 5340;
inline constexpr int kDefaultWidth = 868;
inline constexpr int kDefaultHeight = 595;

// The OK, Cancel and Help row of the window's dialogs, its buttons named btnOk, btnCancel and btnHelp.
inline QDialogButtonBox* OkCancelHelpButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Ok)->setText(qtr(N_("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(qtr(N_("&Cancel")));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("btnHelp"));
    return buttons;
}

// A numeric edit named name: digits before and decimals after the point, the texts around the number in
// both its edit and display formats.
inline TcoNumEdit* NumEdit(const char* name, int digits, int decimals, const QString& left = {}, const QString& right = {})
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(digits);
        f->SetDecimals(decimals);
        f->SetLeftInfo(left);
        f->SetRightInfo(right);
    }
    return e;
}

}  // namespace qledger_ui
