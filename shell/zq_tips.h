// The tip of the day: one tip of the list in a small modal window, Next Tip steps through them, and the
// check box says whether tips appear at the next start.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

class TZQTipDialogFm : public QDialog {
    Q_OBJECT
public:
    explicit TZQTipDialogFm(QWidget* parent = nullptr);
    QPushButton* btnClose;
    QPushButton* btnNextTip;
    QPushButton* btnMoreTips;
    QPushButton* btnHelp;
    QCheckBox* cbxShowTips;
    QLabel* lTipTitle;
    QLabel* lTip;

public slots:
    void HelpContextClick();
};

class TZQTipDialog {
public:
    explicit TZQTipDialog(QWidget* owner);
    QString Caption;
    int HelpContext = 0;
    int MoreTipsContext = 0;
    bool ShowAtStartup = true;
    QStringList Tips;
    QString TipTitle;

    // Shows the window modally (or, with a test hook, hands the open form to it instead) and updates
    // ShowAtStartup from the check box.
    void Execute();
    // Appends the program's tips (without clearing).
    void LoadTips();
    // Test hook: called with the open form in place of the modal loop.
    static void setExecuteHook(void (*hook)(TZQTipDialogFm&));

private:
    void NextTip();
    QWidget* owner_;
    TZQTipDialogFm* form_ = nullptr;
    int index_ = 0;
};
