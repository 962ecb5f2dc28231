// What the bond window's small detail dialogs share: a tool window with the OK (btnClose) / Cancel / Help
// row, and Run, which tests answer through setAnswer in place of the dialog. Dialog gives btnCloseClick,
// which takes what was typed and accepts.
#pragma once

#include <functional>
#include <utility>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/dialog_buttons.h"
#include "shell/common_text_ui.h"

template <class Dialog>
class TBondDetailDialog : public QDialog {
public:
    // Shows the dialog; true after OK, when the dialog's values hold what was typed.
    bool Run()
    {
        if (!Answer())
            return exec() == QDialog::Accepted;
        const bool ok = Answer()(self());
        if (ok)
            self().btnCloseClick();
        return ok;
    }

    // Tests answer the dialog: the function types into the controls and says OK (true) or Cancel.
    static void setAnswer(std::function<bool(Dialog&)> answer) { Answer() = std::move(answer); }

protected:
    explicit TBondDetailDialog(QWidget* owner) : QDialog(owner, Qt::Tool) {}

    void addButtonRow(QVBoxLayout* outer)
    {
        const auto buttons =
            platform::ui::OkCancelHelp(this, T(TCommonText::OK), T(TCommonText::Cancel), T(TCommonText::Help));
        buttons.ok->setObjectName(QStringLiteral("btnClose"));
        connect(buttons.ok, &QPushButton::clicked, this, [this] { self().btnCloseClick(); });
        connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
        outer->addWidget(buttons.box);
    }

private:
    Dialog& self() { return static_cast<Dialog&>(*this); }
    static std::function<bool(Dialog&)>& Answer()
    {
        static std::function<bool(Dialog&)> answer;
        return answer;
    }
};
