// The Optional Details dialog of the bond window: description, CUSIP, ratings and notes, kept with the
// document and written in the copy and the printout.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class TfrmBondOptionalFields : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDescriptionLength = 50, kCUSIPLength = 9, kRatingsLength = 24, kNotesLength = 250;

    explicit TfrmBondOptionalFields(QWidget* owner);

    // The texts shown when the dialog opens, cut to the lengths above.
    void SetFields(const std::string& Description, const std::string& CUSIP, const std::string& Ratings,
                   const std::string& Notes);
    // Shows the dialog; true after OK, when the four texts hold what was typed.
    bool Run();
    std::string Description, CUSIP, Ratings, Notes;

    // Tests answer the dialog: the function types into the fields and says OK (true) or Cancel.
    static void setAnswer(std::function<bool(TfrmBondOptionalFields&)> answer);

public slots:
    void btnCloseClick();

private:
    QLineEdit *pedDescription_ = nullptr, *pedCUSIP_ = nullptr, *pedRatings_ = nullptr;
    QPlainTextEdit* pedNotes_ = nullptr;
};
