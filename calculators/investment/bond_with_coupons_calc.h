// The Bond with Coupons Calculator window: the bond's dates, coupon and redemption, the price or the
// yield-to-maturity solved from the other, the yield-to-call, the yields after tax, the durations and the
// trade totals; the Options page; the Tax Rates and Optional Details dialogs; .bwc documents with four
// recent files; Copy and Print; on the document calculator base, which starts, resets and closes it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QString>

#include "calculators/investment/general_buffers.h"
#include "calculators/investment/investment_window.h"
#include "platform/types.h"
#include "shell/document_calculator.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;

class TcalcBondWithCoupons : public TDocumentCalculator<TbufBondWithCoupons, TInvestmentWindow> {
    Q_OBJECT
public:
    explicit TcalcBondWithCoupons(QWidget* owner = nullptr);
    ~TcalcBondWithCoupons() override;

    TbufBondWithCoupons& Buffer() { return *buffer_; }
    // The marker colour: 0 red (inputs changed since the Calc), 1 green.
    int MarkerColour() const { return markerColour_; }
    // Tests fix the day the window counts as today; null: the clock's.
    static void setClock(std::function<TDateTime()> today);

public slots:
    void btnCalcClick() override;
    // What is shown before a Reset is what Undo brings back.
    void btnResetClick() override;
    void btnUndoClick() override;
    void btnRatesClick();
    void mnuOptionalFieldsClick();
    void mnuCouponInterestOptionClick();

protected:
    void FormToRecord() override { GetInputs(); }
    void RecordToForm() override { ShowValues(); }
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }
    void TitleBuffer(const std::string& title) override { buffer_->SetTitle(title); }
    std::string CopyText() const override;
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const override;

private:
    void BuildCalculatorPage(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void BuildMenus();
    // Window to record and record to window.
    void GetInputs();
    void ShowValues();
    void EnableDatePickers();
    void ShowSolvedMarker();
    void OnInput(bool stale);
    void FieldLeft(const std::string& name);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TcoNumEdit* edit(const char* name) const { return edits_.at(name); }
    TDateTime DateOf(const char* name) const;
    void SetDate(const char* name, TDateTime date);

    std::unique_ptr<TbufBondWithCoupons> beforeReset_;  // the values a Reset cleared, until the next Calc
    std::map<std::string, TcoNumEdit*> edits_;
    std::map<std::string, QDateEdit*> dates_;
    std::map<std::string, QCheckBox*> checks_;
    std::map<std::string, long double> entered_;  // a control's value when the user entered it
    QComboBox *cbxFrequency_ = nullptr, *cbxDayCountMthd_ = nullptr;
    QComboBox *cbxDefaultFrequency_ = nullptr, *cbxDefaultDayCountMthd_ = nullptr;
    TcoNumEdit *oedDefaultRate_ = nullptr, *oedDefaultRedemption_ = nullptr, *oedDefaultSettmentDays_ = nullptr;
    QLabel *lDays_ = nullptr, *lAsteriskCP_ = nullptr, *lAsteriskCY_ = nullptr;
    QAction* mnuCouponInterestOption_ = nullptr;
    QTabWidget* pages_ = nullptr;
    int markerColour_ = 0;
    bool quiet_ = false;
};
