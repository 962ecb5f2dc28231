// What the three series schedule windows share: the pages "Calculator", "Schedule" and "Options", the row
// of buttons and the menus, the schedule grid shown whole or by calendar year and edited line by line, Calc
// and the recalculation of edited lines, Copy, Undo, Reset, the start modes and the autosave document, the
// document commands, hints and help contexts over the window's buffer. A window adds its inputs page, its
// local defaults, how its inputs reach its record and back, and its grid columns; TSeriesWindowOf adds what
// depends only on the kind of buffer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "calculators/series/schedule_buffers.h"
#include "platform/widgets/string_grid.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QAction;
class QGridLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QWidget;
class TDocumentCommands;
namespace platform::ui {
class PageControl;
class YearTabs;
}  // namespace platform::ui

class TSeriesScheduleWindow : public TCalculatorWindow, private platform::ui::GridHooks {
    Q_OBJECT
public:
    // The pages, in their order.
    enum Page { pgInputs, pgSchedule, pgOptions };
    // The grid's columns every kind edits.
    static constexpr int kDateColumn = 1, kAmountColumn = 2;

    ~TSeriesScheduleWindow() override;

    // Sets the caption with the instance number (the title of copied and printed output), shows the window
    // and gives it its start values: another open window's calculation, else the start mode's.
    void InitInstance(const TInstanceArgs& args) override;

    platform::ui::StringGrid& Grid() { return *sgCF_; }
    platform::ui::YearTabs& Years() { return *Years_; }
    platform::ui::PageControl& Pages() { return *pages_; }
    TDocumentCommands& Documents() { return *documents_; }
    bool Calculated() const { return calculated_; }
    bool GridEdited() const { return gridEdited_; }
    // The number of lines before the first line the grid shows (0 in the "All" view).
    int ViewOffset() const { return viewOffset_; }

    // The commands.
    void btnCalcClick();
    void btnScheduleClick();
    void btnCopyClick();
    void btnUndoClick();
    void btnResetClick();
    void btnHelpClick();
    void SelectYearTab(int index);
    // The schedule from the edited lines: the lines sorted when a date is out of order, the results and the
    // grid shown again.
    void ReCalc();
    void InsertRow();
    void DeleteRow();
    // "Reset Deposits" (and the other kinds' amount resets): every line but the opening one takes the
    // regular amount, then the schedule is worked out again.
    void ResetAmounts();
    void SetFixedRate();

protected:
    struct Texts {
        QString title;            // the caption before the instance number
        const char* section;      // the settings section
        const char* ext;          // the document kind
        const char* description;  // the open dialog's type name
        int inputsHelp;           // help contexts of the Calculator and Schedule pages
        int scheduleHelp;
        QString yearsHint;        // the hint of the year tabs
    };
    // One item of the Adjust menu and the grid's pop-up menu.
    struct AdjustItem {
        const char* name;       // objectName of the menu item; the pop-up twin gets "p" before it
        QString caption;
        std::function<void()> run;
    };

    explicit TSeriesScheduleWindow(QWidget* owner, Texts texts);
    // Builds the pages, the buttons, the menus and the document commands; the derived window calls it once
    // its buffer exists.
    void Build();

    // ---- what depends on the kind of buffer (TSeriesWindowOf) ----
    virtual TSeriesScheduleBuffer& SeriesBuffer() = 0;
    const TSeriesScheduleBuffer& SeriesBuffer() const { return const_cast<TSeriesScheduleWindow*>(this)->SeriesBuffer(); }
    virtual TSeriesStartOptions& StartOptions() = 0;
    // The local or the global defaults into the record, as the options choose.
    virtual void ApplyDefaults() = 0;
    // The record back to the values a new buffer holds.
    virtual void RestoreBuiltInInputs() = 0;
    // Takes the inputs and results of another open window of this kind that calculated; false when none.
    virtual bool StartFromOpenWindow() = 0;
    // This window's record becomes the one a new window of this kind starts from, or stops being it.
    virtual void PublishCalculation() = 0;
    virtual void WithdrawCalculation() = 0;
    // A copy of the record as it stands; calling the result puts it back.
    virtual std::function<void()> KeepRecord() = 0;

    // ---- what each window adds ----
    virtual void BuildInputs(QWidget* page) = 0;
    // The inputs page into the buffer's record, and back.
    virtual void FormToRec() = 0;
    virtual void RecToForm() = 0;
    // The buffer's calculation from its record; a coded error raises.
    virtual void CalculateBuffer() = 0;
    // A check before calculating that explains itself; false calculates nothing.
    virtual bool ReadyToCalculate() { return true; }
    virtual QStringList GridTitles() const = 0;
    // Called before the rows are filled, for what a row needs of the lines before it.
    virtual void PrepareRows() {}
    virtual QStringList GridRow(const TTransactionClass& line) const = 0;
    // The columns' shares of the grid's width; none: each column at its content's width, the grid scrolling.
    virtual std::vector<double> ColumnFractions() const = 0;
    // The clipboard text of the inputs page, and of the schedule page.
    virtual std::string InputsText() const = 0;
    virtual std::string ScheduleText() const = 0;
    // The input that takes the focus at start, after Reset and after a calculation error.
    virtual QWidget* FirstInput() const = 0;
    // The Options page's local defaults, built into the group's layout, shown from and read into the options.
    virtual void BuildLocalDefaults(QGroupBox* group, QGridLayout* layout) { (void)group, (void)layout; }
    virtual void LocalDefaultsToControls() {}
    virtual void ControlsToLocalDefaults() {}
    // The Adjust items of this kind, in menu order (Delete Row and Insert Row follow them).
    virtual std::vector<AdjustItem> AdjustItems() { return {}; }
    // The grid column of the rate a user edits; -1 when the kind has none.
    virtual int RateColumn() const { return -1; }
    // The edited amount of a line and the regular amount of the inputs page.
    virtual void SetLineAmount(TTransactionClass& line, long double amount) const;
    virtual long double RegularAmount() const { return 0; }
    virtual long double RegularRate() const { return 0; }
    // A double click on a line's first column in the "All" view (position 1-based).
    // The "Period Details" of the kind; OK recalculates.
    virtual void LineDetail(int position);
    // Print: the summary page from the inputs page, the schedule report from the others.
    void PrintClick();

    // An editor still open on the grid commits while the window's widgets go; by then the buffer is gone,
    // so the grid stops asking the window before it.
    void DetachGrid();
    void SetCalculated(bool on);
    void InputChanged();
    void FillGrid();
    void BuildYearTabs();
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;
    const Texts& WindowTexts() const { return texts_; }

    // The stored text of a grid number: plain digits with a point, `decimals` after it.
    static QString Plain(long double v, int decimals = 2);
    static QString Money(long double v);
    static QString Rate(long double percent);
    static QString DateText(TDateTime day);
    // A line's date for the grid, in the date format FillGrid read once for all its lines.
    QString RowDateText(TDateTime day) const;

private:
    // GridHooks
    QString shown(int r, int c, const QString& stored) override;
    bool editable(int r, int c) override;
    Qt::Alignment align(int r, int c) override;
    platform::ui::CellLook look(int r, int c) override;
    QString hint(int r, int c) override;
    platform::ui::CellEditor editor(int r, int c) override;
    void editStarting(int r, int c) override;
    platform::ui::Verdict validate(int r, int c, QString& text) override;
    void rowChanging(int fromRow, int toRow) override;
    bool key(QKeyEvent& event) override;
    bool mouse(QMouseEvent& event, int r, int c) override;
    void doubleClicked(int r, int c) override;

    // What is still typed in a cell belongs to the schedule a command saves, prints, copies or closes: the
    // open editor is committed and the schedule worked out again. A refused text has shown its message and
    // the line keeps its value.
    void CommitOpenEdit();
    void BuildMenus();
    void BuildOptionsPage(QWidget* page);
    // The checks before a page is left; false keeps the page.
    bool LeavingPage(int from, int to);
    void ArrivedAtPage(int index);
    void RecToOptions();
    void OptionsToRec();
    void UpdateOptionControls();
    void StartUp(const QString& document);
    // The calculation with its error handling; true when it succeeded.
    bool Calc();
    void ShowCalcError(const QString& text);
    bool AllTabSelected() const;
    // Says that the line commands want the "All" view; true when a year view is shown.
    bool RefuseInYearView();
    void ShowPageState();

    Texts texts_;
    platform::ui::PageControl* pages_ = nullptr;
    platform::ui::StringGrid* sgCF_ = nullptr;
    platform::ui::YearTabs* Years_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
    QPushButton* btnSchedule_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QMenu* mnuAdjust_ = nullptr;
    QMenu* mnuNavigate_ = nullptr;
    QMenu* pmnuAdjust_ = nullptr;
    QGroupBox* gbxLocalDefaults_ = nullptr;
    std::unique_ptr<TOpeningChoices> choices_;
    TDocumentCommands* documents_ = nullptr;
    bool calculated_ = false;
    bool gridEdited_ = false;
    bool starting_ = false;       // the start-up's open of the last calculation: failures fall back quietly
    bool savedWithInputs_ = false;  // the save under way took the inputs page first
    bool keepModified_ = false;     // the save wrote the last calculation while the inputs differ
    int viewOffset_ = 0;
    QString rowDateFormat_;
    TDateTime editStartDate_ = 0;
};

// What depends only on the kind of buffer: the buffer itself, its options and defaults, and the record of
// the window of this kind that calculated last, from which a new window starts.
template <class B>
class TSeriesWindowOf : public TSeriesScheduleWindow {
public:
    using Record = decltype(B::Rec);
    ~TSeriesWindowOf() override
    {
        WithdrawCalculation();
        DetachGrid();
    }

protected:
    TSeriesWindowOf(QWidget* owner, Texts texts)
        : TSeriesScheduleWindow(owner, std::move(texts)), buffer_(std::make_unique<B>()),
          last_(SettingsSection().toStdString())
    {
    }
    TSeriesScheduleBuffer& SeriesBuffer() override { return *buffer_; }
    TSeriesStartOptions& StartOptions() override { return buffer_->Options; }
    void ApplyDefaults() override
    {
        if (buffer_->Options.Local)
            buffer_->ApplyLocalDefaults();
        else if (buffer_->Options.Global && AppInfo)
            buffer_->ApplyGlobalDefaults(*AppInfo);
    }
    void RestoreBuiltInInputs() override
    {
        const B fresh;
        buffer_->Rec = fresh.Rec;
    }
    bool StartFromOpenWindow() override
    {
        const B* other = last_.Other<B>();
        if (!other)
            return false;
        B::CopyTransferRec(other->Rec, buffer_->Rec);
        return true;
    }
    void PublishCalculation() override { last_.Set(buffer_.get()); }
    std::function<void()> KeepRecord() override
    {
        return [this, saved = buffer_->Rec] { buffer_->Rec = saved; };
    }
    void WithdrawCalculation() override { last_.Withdraw(); }

    std::unique_ptr<B> buffer_;

private:
    TLastCalculation last_;
};
