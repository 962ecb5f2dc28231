// The window the discounted (zero-coupon), interest-at-maturity and T-bill calculators share: a Calculator
// page built from each calculator's field table (shell/field_page.h), the solved-value markers, the quantity line, an Options page
// with the opening mode, the local defaults and the days to settlement, and the Calc, Print, Copy, Reset and
// Undo commands. Each calculator is this window over its own buffer, on the document calculator base with
// the documents and the menu bar off: the base starts it, keeps its Options page and closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "calculators/investment/general_buffers.h"
#include "calculators/investment/investment_edits.h"
#include "calculators/investment/investment_window.h"
#include "shell/app_info_xml.h"
#include "shell/document_calculator.h"
#include "shell/field_page.h"
#include "shell/typed_fields.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcoNumEdit;

// Two dates that must not run backwards: when one was left, the other moves to it plus (or minus) gap days.
struct TDateOrderRule {
    const char* earlier;
    const char* later;
    int gap;
};

// A fixed-income label: the buffer's prompt, without its "?" where the window drops it.
QString FixedIncomeLabel(const std::string& prompt, bool dropQuestion = false);

// What a fixed-income window declares beside its field table (TPageField rows over its buffer's record, the
// quantity line's fields last):
//  - the "*" beside the field of each solved value (kSolvedPrice, kSolvedRate);
//  - a result that shows nothing where the record says it has no such figure;
//  - the quantity line: "Present value of " quantity units total (and, for interest at maturity, "plus
//    accrual" and the total with accrual, counted at the dirty price).
// A change of an input leaves the shown results stale, and a date's change is the window's DateChanged, unless
// its row has a handler of its own (LeavesResults: none).
struct TFixedIncomeLayout {
    struct Marker {
        const char* field;
        const char* name;
        std::uint8_t solved;
    };
    std::vector<Marker> markers = {};
    const char* quantity = "";
    const char* total = "";
    const char* accrual = "";  // empty: none; else counted at the window's AccrualPrice
    const std::string* before = nullptr;
    const std::string* units = nullptr;

    // Whether the window works the field out itself: a solved value's, or the quantity line's.
    bool WorksOut(std::string_view field) const
    {
        for (const Marker& m : markers)
            if (field == m.field)
                return true;
        return field == quantity || field == total || field == accrual;
    }
};

// The largest figure the window works out: the price or the rate its Calc solves, a count or total of the
// quantity line, a number of days between two dates. Each comes of figures of at most nine whole digits, their
// finest step 1e-11: a product of two stays below 1e18, and so does a quotient (a T-bill's rate from a price of
// 999,999,999 over one day is 3.6e11 %).
inline constexpr long double kWorkedOutReach = 1e18L;

class TcalcFixedIncomeBase : public TInvestmentWindow {
    Q_OBJECT
public:
    ~TcalcFixedIncomeBase() override;
    // The marker colour: 0 red (inputs changed since the Calc), 1 green.
    int MarkerColour() const { return markerColour_; }

public slots:
    void btnCalcClick() override;
    // The record as the last Calc left it.
    void btnUndoClick() override { BufferToForm(); }
    void btnHelpClick() { ShowHelp(); }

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

    // Builds the pages; fields makes the field table's controls, each placed as it is made.
    using TPlace = std::function<void(QLabel*, QWidget*)>;
    void BuildPages(TFixedIncomeLayout layout, const std::function<void(const TPlace&)>& fields);
    // What an input's change does where its row names nothing of its own.
    std::function<void()> InputChanged(const char* name, bool date);
    // A row's handler that leaves the shown results as they are.
    static TFieldChange LeavesResults() { return TFieldChange([] {}); }
    virtual void FormToBuffer() = 0;
    virtual void BufferToForm() = 0;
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
    // The price the quantity line's accrual total is counted at.
    virtual double AccrualPrice() const { return 0; }
    // What the buffer does, through its own type.
    virtual void CalculateBuffer() = 0;
    virtual QWidget* Control(const char* name) const = 0;
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    // Applies the rules that involve the date picker just left.
    void OrderDates(const char* left, std::initializer_list<TDateOrderRule> rules);

private:
    // The window's part of the base.
    void FormToRecord() override { FormToBuffer(); }
    void RecordToForm() override { BufferToForm(); }
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override { ShowSolvedMarker(); }
    void ShowStartPage() override;
    // The buffer's options and switches under the window's section; no documents.
    void LoadBufferOptions() override { base_.LoadOptions(texts_.section.toStdString()); }
    void SaveBufferOptions() override { base_.SaveOptions(texts_.section.toStdString()); }
    TStartSwitches BufferSwitches() const override { return base_.OptionsRec; }
    void SetBufferSwitches(const TStartSwitches& s) override { static_cast<TStartSwitches&>(base_.OptionsRec) = s; }
    bool SaveBufferFile(const std::string&) override { return false; }
    bool LoadBufferFile(const std::string&) override { return false; }
    // The window is the last calculation's source: a new one copies its buffer's record.
    const void* CalculationSource() const override { return static_cast<const TcalcFixedIncomeBase*>(this); }
    void SetBufferTitle(const std::string& title) override { base_.SetTitle(title); }
    void TitleBuffer(const std::string& title) override { base_.SetTitle(title); }
    // The report's text under the buffer's heading.
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const override;

    void ShowSolvedMarker();
    void MarkStale();
    void UnitsLeft(bool quantity);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Texts texts_;
    TbufFixedIncomeBase& base_;
    TFixedIncomeLayout layout_;
    QWidget* first_ = nullptr;  // the first field, which takes the focus
    std::vector<std::pair<std::uint8_t, QLabel*>> markers_;
    QTabWidget* pages_ = nullptr;
    QLabel* discountLabel_ = nullptr;
    TcoNumEdit* oedDefaultRedemption_ = nullptr;
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QComboBox* cbxDefaultDayCount_ = nullptr;
    TcoNumEdit* oedDefaultSettmentDays_ = nullptr;
    int markerColour_ = 0;
    bool quiet_ = false;
    long double enteredQuantity_ = 0, enteredTotal_ = 0;

protected:
    QLabel* DiscountLabel() const { return discountLabel_; }
};

// The part of the window that knows its buffer's type.
template <class Buf>
class TcalcFixedIncomeOf : public TcalcFixedIncomeBase {
public:
    Buf& Buffer() { return *buffer_; }
    const Buf& Buffer() const { return *buffer_; }

protected:
    using Rec = decltype(Buf::TransferRec);
    using Row = TPageField<Rec, TFixedIncomeOptionsRec>;

    TcalcFixedIncomeOf(QWidget* owner, Texts texts, std::unique_ptr<Buf> buffer)
        : TcalcFixedIncomeBase(owner, std::move(texts), *buffer), buffer_(std::move(buffer))
    {
    }
    // The pages from the field table; the subclass calls it once.
    void Build(std::vector<Row> rows, TFixedIncomeLayout layout)
    {
        // A stored input beyond its keys is the window's where it works the field out; a row with a handler of its
        // own is one too (the T-bill's days, from its dates). The other inputs only keys fill.
        std::vector<std::pair<const char*, long double>> reaches;
        for (Row& r : rows) {
            if (!r.result && r.edit.kind == TFieldEdit::Kind::Number)
                reaches.emplace_back(r.name, r.changed || layout.WorksOut(r.name) ? kWorkedOutReach : 0);
            if (!r.changed)
                r.changed = InputChanged(r.name, r.edit.kind == TFieldEdit::Kind::Date);
        }
        BuildPages(std::move(layout), [&](const TPlace& place) { page_.Make(std::move(rows), this, {}, place); });
        for (const auto& [name, reach] : reaches)
            SetCalcReach(Control(name), reach);
    }
    QWidget* Control(const char* name) const override { return page_.Control(name); }
    // Every field into the record, the results as shown too (the accrual total figured on the page).
    void FormToBuffer() override { page_.FormToRecord(buffer_->TransferRec, true); }
    // A figure that is none shows 0, a day count outside the list the first.
    void BufferToForm() override
    {
        SetQuiet(true);
        page_.RecordToFormShowable(buffer_->TransferRec);
        SetQuiet(false);
    }
    void CalculateBuffer() override { buffer_->Calculate(); }
    std::string CopyText() const override { return buffer_->GetReportText(platform::text::current()); }

private:
    // The buffer's part of the base, through its own type.
    void SaveBufferLastCalc() override { buffer_->SaveLastCalc(SettingsSection().toStdString()); }
    void LoadBufferLastCalc() override { buffer_->LoadLastCalc(SettingsSection().toStdString()); }
    // The publisher's values are those of a buffer made today.
    void InitBufferInputs() override { buffer_->TransferRec = Buf(::TodayDate()).TransferRec; }
    void InitBufferOptions() override { buffer_->OptionsRec = Buf(::TodayDate()).OptionsRec; }
    // The suite's defaults leave the publisher's values as they are.
    void ApplyBufferDefaults(bool local) override
    {
        if (local)
            buffer_->ApplyLocalDefaults(::TodayDate());
    }
    void StartFromOther(const void* other) override
    {
        if (auto* o = dynamic_cast<const TcalcFixedIncomeOf<Buf>*>(static_cast<const TcalcFixedIncomeBase*>(other)))
            buffer_->TransferRec = o->buffer_->TransferRec;
    }

    std::unique_ptr<Buf> buffer_;
    TFieldPage<Rec, TFixedIncomeOptionsRec> page_;
};
