// "Set Tallyra!'s Default Printer": the printer every calculator report uses, apart from the desktop's.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

class TfrmSetPrinter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetPrinter(QWidget* parent = nullptr);
    // The installed printers, or "Print to PDF" alone when the print system has none.
    static QStringList InstalledPrinters();
    static void Execute(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();
    QLabel* WinPrinter_ = nullptr;
    QLabel* AppPrinter_ = nullptr;
    QListWidget* lstbxPrinters_ = nullptr;
};
