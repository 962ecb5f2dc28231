// The report's page margins in inches. The caller sets them (directly or from a document) before showing
// and reads them back after OK; they are not checked against the page.
#pragma once

#include <array>

#include <QDialog>

class TcoNumEdit;

class TfrmMargins : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMargins(QWidget* parent = nullptr);
    // Help opens the margins section of the setup page.
    static constexpr int kHelpContext = 1574;

    double TopMargin = 0.5, BottomMargin = 0.5, LeftMargin = 0.5, RightMargin = 0.5;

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
        to.TopMargin = from.TopMargin;
        to.BottomMargin = from.BottomMargin;
        to.LeftMargin = from.LeftMargin;
        to.RightMargin = from.RightMargin;
    }

    std::array<double*, 4> values();
    void btnOKClick();

    std::array<TcoNumEdit*, 4> edits_{};  // top, bottom, left, right
};
