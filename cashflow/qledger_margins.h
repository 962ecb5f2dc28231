// The report's page margins in inches. The caller sets them (directly or from a document) before showing
// and reads them back after OK; they are not checked against the page.
#pragma once

#include <array>

#include "cashflow/qledger_layout_support.h"

class TcoNumEdit;

class TfrmMargins : public qledger_ui::TLayoutDialog<TfrmMargins> {
    Q_OBJECT
public:
    explicit TfrmMargins(QWidget* parent = nullptr);
    // Help opens the margins section of the setup page.
    static constexpr int kHelpContext = 1574;

    double TopMargin = 0.5, BottomMargin = 0.5, LeftMargin = 0.5, RightMargin = 0.5;

    template <class To, class From>
    static void Copy(To& to, const From& from)
    {
        to.TopMargin = from.TopMargin;
        to.BottomMargin = from.BottomMargin;
        to.LeftMargin = from.LeftMargin;
        to.RightMargin = from.RightMargin;
    }

private:
    void ShowValues() override;
    void TakeValues() override;
    std::array<double*, 4> values();

    std::array<TcoNumEdit*, 4> edits_{};  // top, bottom, left, right
};
