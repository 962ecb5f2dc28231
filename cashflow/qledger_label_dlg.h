// A larger editor for the schedule label.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

class TfrmLabelDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLabelDlg(QWidget* parent = nullptr);
    // A longer text handed in is shown whole; typing stops at 1000 characters.
    void SetText(const QString& text, int caret = -1);
    QString Text() const;

private:
    QPlainTextEdit* memLabel_ = nullptr;
    int limitFrom_ = 1000;
};
