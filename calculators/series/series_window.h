// What the three series schedule windows share, as a family layer over the document calculator base: the
// pages "Calculator", "Schedule" and "Options", the row of buttons and the Adjust and Navigate menus, the
// schedule grid shown whole or by calendar year and edited line by line, Calc and the recalculation of
// edited lines, Copy, Undo and Print. The base runs the start, the Options page, Reset, the documents and the
// close. A window adds its inputs page, its local defaults, how its inputs reach its record and back, and its
// grid columns; TSeriesWindowOf adds what depends only on the kind of buffer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "calculators/series/schedule_buffers.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/string_grid.h"
#include "shell/app_info_xml.h"
#include "shell/document_calculator.h"

class QAction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QMenu;
class QPushButton;
class QWidget;
namespace platform::ui {
class PageControl;
class YearTabs;
}  // namespace platform::ui

class TSeriesScheduleWindow : public TDocumentCalculatorBase, private platform::ui::GridHooks {
    Q_OBJECT
public:
    // The pages, in their order.
    enum Page { pgInputs, pgSchedule, pgOptions };
    // The grid's columns every kind edits.
    static constexpr int kDateColumn = 1, kAmountColumn = 2;

    ~TSeriesScheduleWindow() override;

    platform::ui::StringGrid& Grid() { return *sgCF_; }
    platform::ui::YearTabs& Years() { return *Years_; }
    platform::ui::PageControl& Pages() { return *pages_; }
    // The shown results belong to the shown inputs.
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
        const char* className;    // the registry row, which gives the settings section and the document kind
        const char* description;  // the open dialog's type name before its "(*.<ext>)"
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

    // The base's constructor arguments: the window's texts.
    TSeriesScheduleWindow(QWidget* owner, Texts texts);
    // Builds the pages, the buttons and the menus; the derived window calls it once its buffer exists.
    void Build();

    // ---- what depends on the kind of buffer (TSeriesWindowOf) ----
    virtual TSeriesScheduleBuffer& SeriesBuffer() = 0;
    const TSeriesScheduleBuffer& SeriesBuffer() const { return const_cast<TSeriesScheduleWindow*>(this)->SeriesBuffer(); }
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
    // A line's texts, column by column, into its grid row.
    virtual void GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const = 0;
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
    // An input the user changed: the results no longer belong to the inputs, and the document is modified.
    void InputChanged();
    void FillGrid();
    void BuildYearTabs();
    // An edit still open in a grid cell is part of the schedule the save question is about.
    void Closing() override;
    const Texts& WindowTexts() const { return texts_; }

    // The stored text of a grid number: plain digits with a point, `decimals` after it.
    static QString Plain(long double v, int decimals = 2);
    static void PutPlain(platform::ui::GridRowWriter& row, long double v, int decimals = 2);
    static QString Money(long double v);
    static QString Rate(long double percent);
    static QString DateText(TDateTime day);
    // A line's date for the grid, in the date format FillGrid read once for all its lines.
    void PutRowDate(platform::ui::GridRowWriter& row, TDateTime day) const;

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
    // What the window declares to the base: its texts, and the family's rules.
    static TDocumentDeclaration Declare(const Texts& texts, TSeriesScheduleWindow* window);
    // Before Save and Save As: the open edit taken, and the save watched for whether it took the inputs.
    void BeginSave();
    void BuildMenus();
    void BuildOptionsPage(QWidget* page);
    // The checks before a page is left; false keeps the page.
    bool LeavingPage(int from, int to);
    // The base's part.
    void FormToRecord() override;
    void RecordToForm() override { RecToForm(); }
    void OptionsToForm() override { LocalDefaultsToControls(); }
    void OptionsFromForm() override { ControlsToLocalDefaults(); }
    void DocumentRead() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { PrintClick(); }
    // The calculation with its error handling; true when it succeeded.
    bool Calc();
    void ShowCalcError(const QString& text);
    bool AllTabSelected() const;
    // The year view chosen on the tabs, or on the list that stands in for them over many years: its index
    // (0 "All"), the number of views, and the full year of a view (0 for "All").
    bool YearListShown() const;
    int YearIndex() const;
    int YearCount() const;
    void SelectYear(int index);
    int YearAt(int index) const;
    // Says that the line commands want the "All" view; true when a year view is shown.
    bool RefuseInYearView();
    void ShowPageState();

    Texts texts_;
    platform::ui::PageControl* pages_ = nullptr;
    platform::ui::StringGrid* sgCF_ = nullptr;
    platform::ui::YearTabs* Years_ = nullptr;
    QComboBox* YearList_ = nullptr;
    int firstYear_ = 1;
    QPushButton* btnCalc_ = nullptr;
    QPushButton* btnSchedule_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QMenu* mnuAdjust_ = nullptr;
    QMenu* mnuNavigate_ = nullptr;
    QMenu* pmnuAdjust_ = nullptr;
    bool calculated_ = false;
    // The user changed an input since the window showed its start, a document or a calculation.
    bool inputsEdited_ = false;
    bool gridEdited_ = false;
    bool documentRead_ = false;     // the record shown is a document's, with its schedule
    bool savePending_ = false;      // a Save or Save As is under way
    bool savedWithInputs_ = false;  // the save under way took the inputs page first
    int viewOffset_ = 0;
    std::optional<platform::ui::DateTexts> rowDates_;
    TDateTime editStartDate_ = 0;
};

// A series buffer under the names the document calculator base asks for. Its options and last inputs live in
// the program's settings (AppInfo), beside its recent files; its last calculation is the autosave document,
// which the base opens.
template <class B>
class TSeriesDocumentBuffer : public B {
public:
    void LoadOptions()
    {
        if (AppInfo)
            B::LoadOptions(*AppInfo);
    }
    void SaveOptions() const
    {
        if (AppInfo)
            B::SaveOptions(*AppInfo);
    }
    TStartSwitches Switches() const { return this->Options; }
    void SetSwitches(const TStartSwitches& s) { static_cast<TStartSwitches&>(this->Options) = s; }
    void LoadLastCalc() {}
    void SaveLastCalc() const
    {
        if (AppInfo)
            B::SaveLastCalc(*AppInfo);
    }
    void SaveToFile(const std::string& path) const { this->SaveFile(path); }
    bool LoadFromFile(const std::string& path) { return this->LoadFile(path); }
    void InitTransferRec()
    {
        this->Rec = B().Rec;
        this->ClearLines();
    }
    void InitOptionsRec() { this->Options = B().Options; }
    void ApplyGlobalDefaults()
    {
        if (AppInfo)
            B::ApplyGlobalDefaults(*AppInfo);
    }
    using B::ApplyLocalDefaults;
    // A new window takes the inputs and results of the other window's last calculation, not its lines.
    void StartFrom(const TSeriesDocumentBuffer& other) { B::CopyTransferRec(other.Rec, this->Rec); }
};

// What depends only on the kind of buffer: the buffer itself, its record kept across a failed calculation.
template <class B>
class TSeriesWindowOf : public TDocumentCalculator<TSeriesDocumentBuffer<B>, TSeriesScheduleWindow> {
    using Calculator = TDocumentCalculator<TSeriesDocumentBuffer<B>, TSeriesScheduleWindow>;

public:
    ~TSeriesWindowOf() override { this->DetachGrid(); }

protected:
    using Calculator::buffer_;
    TSeriesWindowOf(QWidget* owner, TSeriesScheduleWindow::Texts texts) : Calculator(owner, std::move(texts)) {}
    TSeriesScheduleBuffer& SeriesBuffer() override { return *buffer_; }
    std::function<void()> KeepRecord() override
    {
        return [this, saved = buffer_->Rec] { buffer_->Rec = saved; };
    }
};
