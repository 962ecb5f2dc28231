// What the report layout dialogs share: the report font between the document's record and Qt, the font
// chooser (which tests answer), the alignment lists and memos, and the date pickers' format.
#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QFont>
#include <QTextEdit>

#include "cashflow/qledger_file_writer.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QShowEvent;
class QWidget;

namespace qledger_ui {

// The record's face, size and style as a Qt font.
QFont ToQFont(const TReportFontRec& font);
// The Qt font's face, size and style over base: colour, character set and resolution stay base's.
TReportFontRec ToFontRec(const QFont& font, const TReportFontRec& base);

// The font selection dialog started from start; nothing when it is cancelled.
std::optional<TReportFontRec> ChooseReportFont(QWidget* parent, const TReportFontRec& start);
// Tests answer the font selection through this in place of the dialog (empty: the dialog again).
void SetFontChooser(std::function<std::optional<TReportFontRec>(const TReportFontRec& start)> chooser);

// The alignment list "Left", "Right", "Center" (codes 0, 1, 2).
QComboBox* AlignmentList(const char* name);
// A plain-text memo with one alignment code and one report font for all its text, as the report prints it.
class TLayoutMemo : public QTextEdit {
public:
    explicit TLayoutMemo(const char* name);
    void SetAlignment(int code);
    int Alignment() const { return alignment_; }
    void SetReportFont(const TReportFontRec& font);
    // The font shown, with the colour and character set it was given.
    const TReportFontRec& ReportFont() const { return font_; }

private:
    int alignment_ = 0;
    TReportFontRec font_;
};

// The frame of the report layout windows: the OK / Cancel / Help row under the window's own controls, Help
// opening the window's section of the setup page. A window gives ShowValues (its values into its controls
// as it opens) and TakeValues (the controls into the values at OK; Cancel leaves the values).
class TLayoutDialogFrame : public QDialog {
protected:
    TLayoutDialogFrame(QWidget* parent, int helpContext);
    void showEvent(QShowEvent* event) override;
    virtual void ShowValues() = 0;
    virtual void TakeValues() = 0;
    // The row at the end of layout.
    void AddButtonRow(QBoxLayout* layout);

private:
    void btnOKClick();

    int helpContext_;
};

// A layout window with the copy of its values in and out: Dialog's static Copy(to, from) names its fields,
// so the values come from (and go back to) any record with the same names: the document, the setup
// window's copy.
template <class Dialog>
class TLayoutDialog : public TLayoutDialogFrame {
public:
    template <class Values>
    void LoadFrom(const Values& values) { Dialog::Copy(static_cast<Dialog&>(*this), values); }
    template <class Values>
    void StoreIn(Values& values) const { Dialog::Copy(values, static_cast<const Dialog&>(*this)); }

protected:
    using TLayoutDialogFrame::TLayoutDialogFrame;
};

// Shows the layout window Dialog over values (the document or another window's copy, with the window's
// field names); the values change only with OK, and then it answers true.
template <class Dialog, class Values>
bool EditLayout(QWidget* owner, Values& values)
{
    Dialog dialog(owner);
    dialog.LoadFrom(values);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreIn(values);
    return true;
}

// A date picker in the program's display date format, two-digit days and months.
QDateEdit* ReportDatePicker(const char* name);

}  // namespace qledger_ui
