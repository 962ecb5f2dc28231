// What the depreciation windows share: the schedule as label triples in a scroll box, the Copy and Print
// commands, the documents through the File menu (open, save, save as, recent files, a dropped file), the
// start counter, and the options and last calculation kept on close. A window supplies its inputs, its
// pages and its start values.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "shell/app_info_xml.h"
#include "shell/document_calculator.h"
#include "shell/document_window.h"
#include "shell/window_utils.h"
#include "shell/window_utils_widgets.h"

class QBoxLayout;
class QDateEdit;
class QGroupBox;
class QMenu;
class QRadioButton;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TcoNumEdit;

// Label triples taken off the screen with the layout they were placed for: the next schedule of that layout
// (a Calc after an input changed, most often) shows them again in place of new ones.
struct TDepreciationLabelPool {
    std::vector<TDisplayLabelRec> labels;
    std::array<int, 9> layout{};
    int columns = 0;
};

// Lays the schedule out as label triples in the scroll box's rows widget: one column, or two when one would
// need to scroll and the box is wide enough. Returns the number of columns. With a pool, its triples are
// shown again when they were placed for the same layout; otherwise they are removed with the rest.
int ShowDepreciationSchedule(QScrollArea& scroll, QWidget& rowsBox, const TDepreciationRows& rows,
                             std::vector<TDisplayLabelRec>& labels, TDepreciationLabelPool* pool = nullptr);
// Removes the schedule's label triples; with a pool, they are hidden and kept in it.
void ClearDepreciationSchedule(QWidget& rowsBox, std::vector<TDisplayLabelRec>& labels,
                               TDepreciationLabelPool* pool = nullptr);
// The printer font of the settings, measured by metrics.
TDepPrintSettings DepPrintSettingsOfStore(const platform::print::TextMetrics& metrics);
// Shows a day number in a date field; a day that is no date (not finite, out of all range) leaves the field's date.
void ShowDay(QDateEdit* field, TDateTime day);
// The whole part of an edit's value as a 16-bit percentage.
int16_t WholePercent(long double value);
// Outside the United States a business use or an acceleration takes the country's percent format, with room
// for three whole digits (100 %, and the accelerations above it), and stays the whole percent it is taken as.
void CountryPercentFormat(TcoNumEdit& edit);
// The texts and choices every depreciation window declares: its documents under the File menu with the
// asset's description as a new document's name, Preferences, and the start of its kind (stored inputs that
// cannot be read start it from the local defaults without a word).
TDocumentDeclaration DepreciationDeclaration(const char* className, const QString& title, QSize designSize,
                                             std::string typeName, int help, QString saveAsHint = {});

class TDepreciationWindow : public TDocumentCalculatorBase {
    Q_OBJECT
public:
    TDepreciationWindow(QWidget* owner, TDocumentDeclaration declaration);
    ~TDepreciationWindow() override;

    // The label triples of the shown schedule.
    const std::vector<TDisplayLabelRec>& DisplayLabels() const { return labels_; }

    void btnCopyClick();
    void btnPrintClick();

protected:
    // The buffer's side of the shared commands.
    virtual bool ScheduleCalculated() const = 0;
    virtual const TDepreciationRows& ScheduleRows() const = 0;
    virtual std::string CopyText(const std::string& title) = 0;
    virtual platform::print::PageDocument PrintedPages(const std::string& title, const TDepPrintSettings& ps) = 0;
    // Shows the buffer's schedule, when it belongs to the inputs; returns the columns used (0: none).
    virtual int ShowSchedule();
    virtual void ClearSchedule();
    void DocumentShown() override { ShowSchedule(); }
    void Print() override { btnPrintClick(); }

    // The scroll box the schedule is laid out in, and the row of the six headings over its first two
    // columns (lYear1, lAmount1, lBasis1, lYear2, ...), hidden until a schedule is shown.
    QScrollArea* ScheduleBox();
    QWidget* HeadingRow();
    // A command button guarded against errors, with its hint and help topic (0: none).
    QPushButton* AddButton(QBoxLayout* box, const char* name, const QString& caption, const QString& hint, int help,
                           std::function<void()> command);
    // The Save and Open buttons run the File menu's Save and Open.
    void ConnectDocumentButtons(QPushButton* save, QPushButton* open);
    // Marks the schedule stale and the window modified when an input changes, not while it fills itself.
    void WatchInput(TcoNumEdit* edit);
    void WatchInput(QWidget* field);
    // Leaving a business-use field above 100 %: the warning, 100, and the focus back on the field.
    void RefuseBusinessUseAbove100(TcoNumEdit* edit);
    void InputChanged();

    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceHeadings(int columns);

    QWidget* headings_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<TDisplayLabelRec> labels_;
    TDepreciationLabelPool pool_;
};

// A depreciation buffer as its window keeps it: options and the last inputs in the program's settings, its
// documents through the buffer's files, and the autosave only of a calculated schedule.
template <class Buf>
class TDepreciationDocument : public Buf {
public:
    using Buf::Buf;

    void LoadOptions()
    {
        if (AppInfo)
            Buf::LoadOptions(*AppInfo);
    }
    void SaveOptions() const
    {
        if (AppInfo)
            Buf::SaveOptions(*AppInfo);
    }
    TStartSwitches Switches() const { return this->Options(); }
    void SetSwitches(const TStartSwitches& s)
    {
        auto o = this->Options();
        static_cast<TStartSwitches&>(o) = s;
        this->SetOptions(o);
    }
    void LoadLastCalc()
    {
        if (AppInfo)
            Buf::LoadLastCalc(*AppInfo);
    }
    void SaveLastCalc() const
    {
        if (AppInfo)
            Buf::SaveLastCalc(*AppInfo);
    }
    // A schedule not calculated raises 303; a write that failed raises too, so that the save is said to fail
    // and the document stays modified.
    void SaveToFile(const std::string& path) const
    {
        if (!this->SaveFile(path))
            throw std::runtime_error("the document was not written");
    }
    // False for a file whose refusal the documents say in their own words (too large, a value refused).
    bool LoadFromFile(const std::string& path) { return LoadDepreciationDocument(path, [&] { this->LoadFile(path); }); }
    void InitTransferRec() { Buf::InitTransferRec(TodayDate()); }
    void InitOptionsRec() { this->SetOptions({}); }
    void ApplyLocalDefaults() { this->LocalDefaults(); }
    void ApplyGlobalDefaults() { ApplyDepreciationGlobals(*this); }
    void StartFrom(const TDepreciationDocument& other) { this->SetData(other.Data()); }
};

// The suite's common values for a new MACRS or classic schedule.
void ApplyDepreciationGlobals(TbufMACRS& buffer);
void ApplyDepreciationGlobals(TbufClassicDep& buffer);
// Runs load; a refusal the documents say in their own words is false, any other raise passes.
bool LoadDepreciationDocument(const std::string& path, const std::function<void()>& load);

// The buffer-facing half shared by the MACRS and classic windows, whose buffers have the same commands.
template <class Buf>
class TDepreciationWindowOf : public TDocumentCalculator<TDepreciationDocument<Buf>, TDepreciationWindow> {
    using Base = TDocumentCalculator<TDepreciationDocument<Buf>, TDepreciationWindow>;

public:
    using Base::Base;
    TDepreciationDocument<Buf>& Buffer() { return *this->buffer_; }

protected:
    bool ScheduleCalculated() const override { return this->buffer_->Calculated(); }
    const TDepreciationRows& ScheduleRows() const override { return this->buffer_->Schedule(); }
    std::string CopyText(const std::string& title) override
    {
        this->buffer_->SetTitle(title);
        return this->buffer_->ClipboardText();
    }
    platform::print::PageDocument PrintedPages(const std::string& title, const TDepPrintSettings& ps) override
    {
        this->buffer_->SetTitle(title);
        return this->buffer_->PrintPages(ps);
    }
};
