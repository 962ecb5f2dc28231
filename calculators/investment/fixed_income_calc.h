// The window the discounted (zero-coupon), interest-at-maturity and T-bill calculators share: a Calculator
// page built from each calculator's field list, the solved-value markers, the quantity line, an Options page
// with the opening mode, the local defaults and the days to settlement, and the Calc, Print, Copy, Reset and
// Undo commands. Each calculator is this window over its own buffer.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "calculators/investment/general_buffers.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcoNumEdit;

// One control of the Calculator page and how it reaches the buffer's record.
struct TFixedIncomeField {
    enum class Kind { Amount, Rate, Date, DayCount, Count };
    Kind kind = Kind::Amount;
    const char* name = "";             // the control's object name ("oedPVDisc")
    const std::string* prompt = nullptr;  // the buffer's prompt; null: no label of its own
    std::function<long double()> get;
    std::function<void(long double)> set;
    int digits = 9, decimals = 8;
    bool readOnly = false;
    bool stale = true;         // a change makes the shown results stale
    bool dropQuestion = false;  // the label shows its prompt without the "?"
    int help = 0;
    std::function<bool()> blank;  // when it says so, the (read-only) result shows nothing: no such figure
    std::uint8_t marker = 0;   // kSolvedPrice / kSolvedRate: the "*" beside it marks that solved value
    const char* markerName = "";
};

// A field over one value of a buffer's record.
namespace fixed_income {
template <class T>
TFixedIncomeField Field(TFixedIncomeField::Kind kind, const char* name, const std::string* prompt,
                                       T& value, int digits, int decimals)
{
    TFixedIncomeField f;
    f.kind = kind;
    f.name = name;
    f.prompt = prompt;
    f.get = [&value] { return static_cast<long double>(value); };
    f.set = [&value](long double v) { value = static_cast<T>(v); };
    f.digits = digits;
    f.decimals = decimals;
    return f;
}
}  // namespace fixed_income

// The control of a field: a numeric edit in its format, a date picker or the day-count list.
QWidget* MakeInvestmentControl(const TFixedIncomeField& f);
// Outside the United States a numeric edit takes the country's format of its kind of number (amounts the
// currency format, rates and yields the percent format, counts the whole-number format) in place of its
// design format; in the United States it keeps the design.
void ApplyCountryFormat(QWidget* control, TFixedIncomeField::Kind kind);

// Two dates that must not run backwards: when one was left, the other moves to it plus (or minus) gap days.
struct TDateOrderRule {
    const char* earlier;
    const char* later;
    int gap;
};

// The quantity line: "Present value of " quantity units total (and, for interest at maturity, "plus accrual"
// and the total with accrual).
struct TFixedIncomeUnits {
    TFixedIncomeField quantity, total, accrual;  // accrual.name empty: none
    const std::string* before = nullptr;
    const std::string* units = nullptr;
    std::function<double()> dirtyPrice;  // the price the accrual total is counted at
};

class TcalcFixedIncomeBase : public TCalculatorWindow {
    Q_OBJECT
public:
    ~TcalcFixedIncomeBase() override;
    void InitInstance(const TInstanceArgs& args) override;
    // The marker colour: 0 red (inputs changed since the Calc), 1 green.
    int MarkerColour() const { return markerColour_; }

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnHelpClick();
    void OptionPageClick();
    void PageControl1Change(int index);

protected:
    struct Texts {
        QString title;           // the caption before the instance number
        QString section;         // settings section
        QSize size;              // default size
        int help = 0;            // the Calculator page's topic
        QString zeroHint;        // lZero...
        const char* zeroName = "";
        QString extraHint;       // the T-bill's second hint
        bool localRedemption = false, localRate = false, localDayCount = false;
    };
    TcalcFixedIncomeBase(QWidget* owner, Texts texts, TbufFixedIncomeBase& base);

    // Builds the pages; the subclass calls it once its field list is set.
    void Build(std::vector<TFixedIncomeField> fields, TFixedIncomeUnits units);
    void FormToBuffer();
    void BufferToForm();
    TDateTime DateOf(const char* name) const;
    void SetDate(const char* name, TDateTime date);
    // The controls set by the window itself raise no change handlers meanwhile.
    bool Quiet() const { return quiet_; }
    // Leaving a date picker: the calculator keeps its dates in order.
    virtual void DateLeft(const char* /*name*/) {}
    virtual void DateChanged(const char* /*name*/) {}
    // Leaving a numeric edit.
    virtual void FieldLeft(const char* /*name*/) {}
    // Sets a numeric edit without counting it as an edit; an unchanged value is left alone.
    void ShowNumber(const char* name, long double value);
    virtual void AfterCalc() {}
    // What the buffer does, through its own type.
    virtual void CalculateBuffer() = 0;
    virtual std::string ReportText() const = 0;
    virtual void SaveLastCalc() = 0;
    virtual void LoadLastCalc() = 0;
    virtual void LocalDefaults() = 0;
    virtual void PublisherValues() = 0;
    virtual void CopyRecordFrom(const TcalcFixedIncomeBase& other) = 0;
    QWidget* Control(const char* name) const;
    // Applies the rules that involve the date picker just left.
    void OrderDates(const char* left, std::initializer_list<TDateOrderRule> rules);

private:
    void ShowSolvedMarker();
    void MarkStale();
    void LoadOptionsPage();
    void SaveOptionsPage();
    void EnableOptionControls();
    void StartValues();
    void UnitsLeft(bool quantity);
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    Texts texts_;
    TbufFixedIncomeBase& base_;
    std::vector<TFixedIncomeField> fields_;
    TFixedIncomeUnits units_;
    std::map<std::string, QWidget*> controls_;
    std::vector<std::pair<std::uint8_t, QLabel*>> markers_;
    QTabWidget* pages_ = nullptr;
    QLabel* discountLabel_ = nullptr;
    TOpeningChoices choices_;
    QWidget* gbxLocalDefaults_ = nullptr;
    TcoNumEdit* oedDefaultRedemption_ = nullptr;
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QComboBox* cbxDefaultDayCount_ = nullptr;
    TcoNumEdit* oedDefaultSettmentDays_ = nullptr;
    int markerColour_ = 0;
    bool quiet_ = false;
    long double enteredQuantity_ = 0, enteredTotal_ = 0;

protected:
    QLabel* DiscountLabel() const { return discountLabel_; }
    // The window of each class that calculated last, by section.
    TLastCalculation last_{SettingsSection().toStdString()};
};

// The part of the window that knows its buffer's type.
template <class Buf>
class TcalcFixedIncomeOf : public TcalcFixedIncomeBase {
public:
    Buf& Buffer() { return *buffer_; }
    const Buf& Buffer() const { return *buffer_; }

protected:
    TcalcFixedIncomeOf(QWidget* owner, Texts texts, std::unique_ptr<Buf> buffer)
        : TcalcFixedIncomeBase(owner, std::move(texts), *buffer), buffer_(std::move(buffer))
    {
    }
    void CalculateBuffer() override { buffer_->Calculate(); }
    std::string ReportText() const override { return buffer_->GetReportText(platform::text::current()); }
    void SaveLastCalc() override { buffer_->SaveLastCalc(SettingsSection().toStdString()); }
    void LoadLastCalc() override { buffer_->LoadLastCalc(SettingsSection().toStdString()); }
    void LocalDefaults() override { buffer_->ApplyLocalDefaults(::TodayDate()); }
    void PublisherValues() override
    {
        const Buf fresh(::TodayDate());
        buffer_->TransferRec = fresh.TransferRec;
        buffer_->OptionsRec = fresh.OptionsRec;
    }
    void CopyRecordFrom(const TcalcFixedIncomeBase& other) override
    {
        if (auto* o = dynamic_cast<const TcalcFixedIncomeOf<Buf>*>(&other))
            buffer_->TransferRec = o->buffer_->TransferRec;
    }

private:
    std::unique_ptr<Buf> buffer_;
};
