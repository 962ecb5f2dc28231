// The fonts of the report's six parts (header, label, titles, body, totals, footer), each shown on a
// sample. The caller sets the fonts (directly or from a document) before showing and reads them back
// after OK; Cancel, also after Reset, leaves them.
#pragma once

#include <array>

#include <QDialog>

#include "cashflow/qledger_file_writer.h"

class QLabel;

class TfrmFonts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFonts(QWidget* parent = nullptr);
    // Help opens the fonts section of the setup page.
    static constexpr int kHelpContext = 1573;

    TReportFontRec HeaderFont, LabelFont, TitlesFont, BodyFont, TotalsFont, FooterFont;

    // The values from a record with the same names (the document, the setup window's copy), and back.
    template <class Values>
    void LoadFrom(const Values& values) { Copy(*this, values); }
    template <class Values>
    void StoreIn(Values& values) const { Copy(values, *this); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <class To, class From>
    static void Copy(To& to, const From& from)
    {
        to.HeaderFont = from.HeaderFont;
        to.LabelFont = from.LabelFont;
        to.TitlesFont = from.TitlesFont;
        to.BodyFont = from.BodyFont;
        to.TotalsFont = from.TotalsFont;
        to.FooterFont = from.FooterFont;
    }

    enum Sample { kHeader, kLabel, kTitles, kBody, kTotals, kFooter, kSamples };
    std::array<TReportFontRec*, kSamples> values();
    void setSample(int i, const TReportFontRec& font);
    void chooseFor(int i);
    void btnAllClick();
    void btnResetClick();
    void btnOKClick();

    std::array<QLabel*, kSamples> samples_{};
    std::array<TReportFontRec, kSamples> shown_;
};
