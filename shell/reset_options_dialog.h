// "Reset Program Options": asks, then deletes the autosave files and the settings.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmFileDeleteFormSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileDeleteFormSettings(QWidget* parent = nullptr);
    // The three labels and the button captions.
    void PrepareCaptions();
    // Creates, prepares and runs the dialog modally.
    static void Execute(QWidget* owner);

private:
    void btnContinueClick();
    QLabel* labels_[3] = {};
    QPushButton* btnContinue_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};
