// The Optional Details dialog of the bond window: description, CUSIP, ratings and notes, kept with the
// document and written in the copy and the printout.
#pragma once

#include <string>

#include "calculators/investment/bond_detail_dialog.h"

class QLineEdit;
class QPlainTextEdit;

class TfrmBondOptionalFields : public TBondDetailDialog<TfrmBondOptionalFields> {
    Q_OBJECT
public:
    static constexpr int kDescriptionLength = 50, kCUSIPLength = 9, kRatingsLength = 24, kNotesLength = 250;

    explicit TfrmBondOptionalFields(QWidget* owner);

    // The texts shown when the dialog opens, cut to the lengths above.
    void SetFields(const std::string& Description, const std::string& CUSIP, const std::string& Ratings,
                   const std::string& Notes);
    // After OK the four texts hold what was typed.
    std::string Description, CUSIP, Ratings, Notes;

public slots:
    void btnCloseClick();

private:
    QLineEdit *pedDescription_ = nullptr, *pedCUSIP_ = nullptr, *pedRatings_ = nullptr;
    QPlainTextEdit* pedNotes_ = nullptr;
};
