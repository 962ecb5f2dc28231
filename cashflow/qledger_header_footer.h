// The report's header and footer: text, alignment, font and whether each prints, with two stored
// templates (A and B) of each. The caller sets the values (directly or from a document) before showing
// and reads them back after OK; Cancel leaves them.
#pragma once

#include <cstdint>
#include <string>

#include "cashflow/qledger_file_writer.h"
#include "cashflow/qledger_layout_support.h"

class QCheckBox;
class QComboBox;

class TfrmHeaderFooter : public qledger_ui::TLayoutDialog<TfrmHeaderFooter> {
    Q_OBJECT
public:
    explicit TfrmHeaderFooter(QWidget* parent = nullptr);
    // Help opens the header and footer section of the setup page.
    static constexpr int kHelpContext = 1571;

    bool ShowHeader = true, ShowFooter = true;
    std::string HeaderText, FooterText;
    std::uint8_t HeaderAlignment = 0, FooterAlignment = 0;  // 0 left, 1 right, 2 center
    TReportFontRec HeaderFont, FooterFont;
    std::string HeaderTextA, HeaderTextB, FooterTextA, FooterTextB;
    std::uint8_t HeaderAlignmentA = 0, HeaderAlignmentB = 0, FooterAlignmentA = 0, FooterAlignmentB = 0;
    TReportFontRec HeaderFontA, HeaderFontB, FooterFontA, FooterFontB;

    template <class To, class From>
    static void Copy(To& to, const From& from)
    {
        to.ShowHeader = from.ShowHeader;
        to.ShowFooter = from.ShowFooter;
        to.HeaderText = from.HeaderText;
        to.HeaderAlignment = from.HeaderAlignment;
        to.HeaderFont = from.HeaderFont;
        to.HeaderTextA = from.HeaderTextA;
        to.HeaderAlignmentA = from.HeaderAlignmentA;
        to.HeaderFontA = from.HeaderFontA;
        to.HeaderTextB = from.HeaderTextB;
        to.HeaderAlignmentB = from.HeaderAlignmentB;
        to.HeaderFontB = from.HeaderFontB;
        to.FooterText = from.FooterText;
        to.FooterAlignment = from.FooterAlignment;
        to.FooterFont = from.FooterFont;
        to.FooterTextA = from.FooterTextA;
        to.FooterAlignmentA = from.FooterAlignmentA;
        to.FooterFontA = from.FooterFontA;
        to.FooterTextB = from.FooterTextB;
        to.FooterAlignmentB = from.FooterAlignmentB;
        to.FooterFontB = from.FooterFontB;
    }

private:
    void ShowValues() override;
    void TakeValues() override;

    struct Part {
        QCheckBox* show = nullptr;
        qledger_ui::TLayoutMemo* memo = nullptr;
        QComboBox* align = nullptr;
    };
    Part buildPart(const QString& title, const char* prefix, bool header, class QVBoxLayout* into);
    void showClicked(const Part& part);
    // The part's memo and alignment list show a text, alignment and font (its own or a template's).
    void takeTemplate(const Part& part, const std::string& text, std::uint8_t align, const TReportFontRec& font);
    void editTemplates(bool header);

    Part header_, footer_;
};
