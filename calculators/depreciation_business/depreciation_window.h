// What the depreciation windows share: the schedule as label triples in a scroll box, the Copy and Print
// commands, the documents through the File menu (open, save, save as, recent files, a dropped file), the
// start counter, and the options and last calculation kept on close. A window supplies its inputs, its
// pages and its start values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"
#include "shell/window_utils_widgets.h"

class QBoxLayout;
class QGroupBox;
class QMenu;
class QRadioButton;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;

// Lays the schedule out as label triples in the scroll box's rows widget: one column, or two when one would
// need to scroll and the box is wide enough. Returns the number of columns.
int ShowDepreciationSchedule(QScrollArea& scroll, QWidget& rowsBox, const TDepreciationRows& rows,
                             std::vector<TDisplayLabelRec>& labels);
// Removes the schedule's label triples.
void ClearDepreciationSchedule(QWidget& rowsBox, std::vector<TDisplayLabelRec>& labels);
// The printer font of the settings, measured by metrics.
TDepPrintSettings DepPrintSettingsOfStore(const platform::print::TextMetrics& metrics);
// The whole part of an edit's value as a 16-bit percentage.
int16_t WholePercent(long double value);
// Arriving at the options page runs arriving (the controls shown as stored); leaving it runs leaving (the
// choices kept), each guarded against errors.
void OnOptionsPage(QWidget* window, QTabWidget* pages, QWidget* options, std::function<void()> arriving,
                   std::function<void()> leaving);
class TDepreciationWindow : public TCalculatorWindow {
    Q_OBJECT
public:
    TDepreciationWindow(QWidget* owner, const QString& title, const QString& section, QSize designSize);
    ~TDepreciationWindow() override;

    TDocumentCommands& Documents() { return *documents_; }
    // The label triples of the shown schedule.
    const std::vector<TDisplayLabelRec>& DisplayLabels() const { return labels_; }

    void btnCopyClick();
    void btnPrintClick();

protected:
    // The window's inputs into the buffer, and back.
    virtual void GetInputs() = 0;
    virtual void ShowInputs() = 0;
    // The buffer's side of the shared commands.
    virtual bool ScheduleCalculated() const = 0;
    virtual const TDepreciationRows& ScheduleRows() const = 0;
    virtual std::string CopyText(const std::string& title) = 0;
    virtual platform::print::PageDocument PrintedPages(const std::string& title, const TDepPrintSettings& ps) = 0;
    virtual bool SaveDocument(const std::string& path) = 0;
    virtual void LoadDocument(const std::string& path) = 0;
    // The options page into the buffer and, with the last calculation when chosen, into the settings.
    virtual void StoreOnClose() = 0;
    // Shows the buffer's schedule, when it belongs to the inputs; returns the columns used (0: none).
    virtual int ShowSchedule();
    virtual void ClearSchedule();

    // The scroll box the schedule is laid out in, and the row of the six headings over its first two
    // columns (lYear1, lAmount1, lBasis1, lYear2, ...), hidden until a schedule is shown.
    QScrollArea* ScheduleBox();
    QWidget* HeadingRow();
    // A command button guarded against errors, with its hint and help topic (0: none).
    QPushButton* AddButton(QBoxLayout* box, const char* name, const QString& caption, const QString& hint, int help,
                           std::function<void()> command);
    // The document commands for the extension and the File and Preferences menus; the Save and Open
    // buttons, when given, run the same commands.
    void InstallDocuments(const std::string& extension, const std::string& description, const std::string& section,
                          QPushButton* save = nullptr, QPushButton* open = nullptr);
    // Marks the schedule stale and the window modified when an input changes, not while it fills itself.
    void WatchInput(TcoNumEdit* edit);
    void WatchInput(QWidget* field);
    // Leaving a business-use field above 100 %: the warning, 100, and the focus back on the field.
    void RefuseBusinessUseAbove100(TcoNumEdit* edit);
    void InputChanged();
    // Every input is being set by the window itself while this is true.
    bool showing_ = false;
    // The window of the kind (settings section) that calculated last.
    TLastCalculation last_;

    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceHeadings(int columns);

    TDocumentCommands* documents_ = nullptr;
    QWidget* headings_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<TDisplayLabelRec> labels_;
};

// The buffer-facing half shared by the MACRS and classic windows, whose buffers have the same commands.
template <class Buf>
class TDepreciationWindowOf : public TDepreciationWindow {
public:
    using TDepreciationWindow::TDepreciationWindow;
    Buf& Buffer() { return *buffer_; }

protected:
    bool ScheduleCalculated() const override { return buffer_->Calculated(); }
    const TDepreciationRows& ScheduleRows() const override { return buffer_->Schedule(); }
    std::string CopyText(const std::string& title) override
    {
        buffer_->SetTitle(title);
        return buffer_->ClipboardText();
    }
    platform::print::PageDocument PrintedPages(const std::string& title, const TDepPrintSettings& ps) override
    {
        buffer_->SetTitle(title);
        return buffer_->PrintPages(ps);
    }
    bool SaveDocument(const std::string& path) override { return buffer_->SaveFile(path); }
    void LoadDocument(const std::string& path) override { buffer_->LoadFile(path); }

    std::unique_ptr<Buf> buffer_;
};
