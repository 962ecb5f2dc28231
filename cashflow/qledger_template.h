// The two stored templates (A and B) of the report's header or of its footer: text, alignment and font
// each. The caller sets the values before showing and reads them back after OK; Cancel leaves them.
#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

#include "cashflow/qledger_file_writer.h"

class QComboBox;
namespace qledger_ui {
class TLayoutMemo;
}

class TfrmTemplate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTemplate(QWidget* parent = nullptr);
    // Help opens the templates section of the setup page.
    static constexpr int kHelpContext = 1572;

    std::string TextA, TextB;
    std::uint8_t AlignA = 0, AlignB = 0;  // 0 left, 1 right, 2 center
    TReportFontRec FontA, FontB;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnOKClick();

    qledger_ui::TLayoutMemo *memTempA_ = nullptr, *memTempB_ = nullptr;
    QComboBox *cbAlignA_ = nullptr, *cbAlignB_ = nullptr;
};
