// The warning shown when line 1 is given more than one loan.
#pragma once

#include <QDialog>

class QCheckBox;

class TfrmLoanlDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoanlDlg(QWidget* parent = nullptr);
    // Set by OK from the check box "Don't show this message again".
    bool DisableMessage = false;

private:
    QCheckBox* cbxDisableMsg_ = nullptr;
};
