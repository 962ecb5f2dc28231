// "Start Date Setting": choose a fixed assumed start date or a method relative to today.
#pragma once

#include <cstdint>
#include <memory>

#include <QDialog>

#include "platform/types.h"
#include "shell/start_date_settings.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;

class TfrmStartDateSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStartDateSettings(QWidget* parent = nullptr);
    ~TfrmStartDateSettings() override;
    // Shows the method and the date (whole days) and applies them at once, so the assumed start date is
    // fresh even when the user cancels. Needs AppInfo.
    void Setup(uint8_t method, TDateTime date);

    // Opens the dialog on the stored method and the current assumed start date, modally.
    static void Execute(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rbAssumedStartDateClick();
    void btnCloseClick();
    void applyShown();
    void showValues();

    std::unique_ptr<TbufStartDateSettings> buffer_;
    QLabel* lAssumedStartDate_ = nullptr;
    QDateEdit* dtAssumedStartDate_ = nullptr;
    QLabel* lAssumedStartDateMthd_ = nullptr;
    QComboBox* cbxAssumedStartDateMthd_ = nullptr;
    QRadioButton* rbAssumedStartDate_ = nullptr;
    QRadioButton* rbAssumedStartDateMthd_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
};

// Day numbers and calendar dates of the date picker.
QDate DateOfDay(TDateTime day);
TDateTime DayOfDate(const QDate& date);
