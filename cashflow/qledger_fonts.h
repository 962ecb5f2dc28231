// The fonts of the report's six parts (header, label, titles, body, totals, footer), each shown on a
// sample. The caller sets the fonts (directly or from a document) before showing and reads them back
// after OK; Cancel, also after Reset, leaves them.
#pragma once

#include <array>

#include "cashflow/qledger_file_writer.h"
#include "cashflow/qledger_layout_support.h"

class QLabel;

class TfrmFonts : public qledger_ui::TLayoutDialog<TfrmFonts> {
    Q_OBJECT
public:
    explicit TfrmFonts(QWidget* parent = nullptr);
    // Help opens the fonts section of the setup page.
    static constexpr int kHelpContext = 1573;

    TReportFontRec HeaderFont, LabelFont, TitlesFont, BodyFont, TotalsFont, FooterFont;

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

private:
    void ShowValues() override;
    void TakeValues() override;

    enum Sample { kHeader, kLabel, kTitles, kBody, kTotals, kFooter, kSamples };
    std::array<TReportFontRec*, kSamples> values();
    void setSample(int i, const TReportFontRec& font);
    void chooseFor(int i);
    void btnAllClick();
    void btnResetClick();

    std::array<QLabel*, kSamples> samples_{};
    std::array<TReportFontRec, kSamples> shown_;
};
