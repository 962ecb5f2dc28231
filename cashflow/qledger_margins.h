// The report's page margins in inches. The caller sets them (directly or from a document) before showing
// and reads them back after OK; they are not checked against the page.
#pragma once

#include <array>

#include <QDialog>

class TbufQLedger;
class TcoNumEdit;

class TfrmMargins : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMargins(QWidget* parent = nullptr);

    double TopMargin = 0.5, BottomMargin = 0.5, LeftMargin = 0.5, RightMargin = 0.5;

    void LoadFrom(const TbufQLedger& doc);
    void StoreIn(TbufQLedger& doc) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<double*, 4> values();
    void btnOKClick();

    std::array<TcoNumEdit*, 4> edits_{};  // top, bottom, left, right
};
