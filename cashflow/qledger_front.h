// The front both cash-flow windows share: the document and its settings, the event grid with its hooks, the
// label, compounding and rate boxes, Calculate and its companions, the line and setup dialogs, the file
// commands, the schedule and charts pages, printing and the exports, and the menus, toolbar and status bar
// around them. The document (TbufQLedger) holds every line and setting and the rules (qledger_rules) decide
// every input; the front shows their answers and hands the user's choices back.
//
// A window on the front (the classic window, the wizard) builds only its layout: it places the input
// controls the front made on the first page, and answers the few questions below that its layout decides.
//
// The code is split by subject: qledger_front.cpp (frame, menus, view, close), qledger_front_grid.cpp
// (the event grid and its row commands), qledger_front_files.cpp (the file commands) and
// qledger_front_compute.cpp (Calculate, the rate and compounding boxes, the pages).
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QString>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_line_commands.h"
#include "shell/calculator_window.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;
class TDocumentCommands;
class TXMLReadWrite;
class TcoNumEdit;
namespace platform::ui {
class StringGrid;
}
namespace platform::chart {
class Chart;
}
namespace platform::report {
class PreparedReport;
class ReportPane;
class Template;
}
class TAmortScheduleReportClass;
struct TScheduleReportStyle;

class TQLedgerGridHooks;

// The document's settings reach the program's settings store through this adapter.
class TQLedgerSettingsStore : public IQLedgerSettings {
public:
    std::optional<std::string> Read(const std::string& section, const std::string& key) override;
    void Write(const std::string& section, const std::string& key, const std::string& value) override;
};

// What tells one window on the front from the other.
struct TQLedgerFrontKind {
    QString title;               // the caption before the instance number
    const char* windowSection;   // where the window counts its "RunTimes"; the document's settings are
                                 // "QLedgerNWMain" for both windows
    const char* boundsKey;       // the bounds key before the instance number
    const char* previewTemplate;  // the report templates in the reports folder
    const char* scheduleTemplate;
    TLineCommandRules lineRules{};  // how the row commands treat the layout's lines
    // The three status panels' widths on a bar as wide as the design width; they keep those shares.
    std::array<int, 3> statusShares{170, 170, 170};
    const TScheduleReportStyle* reportStyle = nullptr;  // what its templates ask for; none: the classic's
    // On the way to the schedule or the charts, a refusal of the calculation and a failure to build the
    // report or the charts are said as a warning after these words ("Error in calculation "); none: the
    // message alone in the error box.
    const char* calculationError = nullptr;
    const char* reportError = nullptr;
    // The largest magnitude, in percent, the rate boxes take; a rate typed beyond it is taken as 0.
    double rateLimit = 1000;
    // The digits the "# Periods" cell's editor takes.
    int countDigits = 5;
};

class TQLedgerFront : public TCalculatorWindow {
    Q_OBJECT
public:
    TQLedgerFront(QWidget* owner, const TQLedgerFrontKind& kind);
    ~TQLedgerFront() override;

    void InitInstance(const TInstanceArgs& args) override;

    // ---- what tests and the wizard read ----
    TbufQLedger& Document() { return *document_; }
    const std::string& FileName() const { return fileName_; }
    bool HasFileName() const { return hasFileName_; }
    bool Modified() const { return modified_; }
    bool ResultsCurrent() const { return resultsCurrent_; }
    bool Calculated() const { return calculated_; }
    double AnnualRateValue() const { return annualRateValue_; }
    const std::string& AutosavePath() const { return autosavePath_; }
    platform::ui::StringGrid* Grid() const { return sgInputs_; }

    // ---- file commands ----
    void NewDocument();
    void ResetInputs(bool loadSettings);
    // Opens a schedule file into the window; a failure is reported and leaves the window as it was.
    bool LoadScheduleFile(const QString& name);
    // Writes the document to path in layout 1 (native) or 2 (TValue); the window's own file state is
    // not touched.
    void WriteScheduleFile(const std::string& path, int layout);
    bool SaveCommand();
    bool SaveOrSaveAs();
    bool SaveDocument();
    bool SaveDocumentAs();
    void OpenCommand();
    void NewCommand();
    bool IsTValueCompatible() const;
    void UpdateRecentFiles(const std::string& name);
    void RestoreUnknownsCommand();

    // ---- calculation and the input page ----
    bool CalculateUnknowns();
    void CalculateCommand();
    // The balance window on the computed schedule (Balance does not calculate again); a balloon it creates
    // shows in the grid.
    void BalanceCommand();
    // The totals window; the schedule is calculated first.
    void TotalsCommand();
    void RoundingCommand();
    // The rate detail window of the rate box (">>"); its nominal rate becomes the schedule's rate.
    void RateDetailCommand();
    // ---- the schedule page and output ----
    void ShowSchedule();
    void PrintSchedule();
    void PrintPreview();
    void AprDetailCommand();
    // The report layout windows on the document's values: the schedule shows again after OK.
    void HeaderFooterCommand();
    void FontsCommand();
    // The APR disclosure information window over the document's record, then the disclosure's preview.
    void AprDisclosureCommand();
    // Prints the chart of the active chart tab; pdfFile writes it there instead of a printer.
    void PrintChartCommand(const QString& pdfFile = {});
    // The schedule as a workbook (spreadsheet) or a word-processor document, opened once written.
    void ExportToOffice(bool spreadsheet);
    // The XML export of the schedule; chosen names the file (empty: the Save dialog asks).
    void ExportScheduleCommand(const QString& chosen = {});
    // The rate box reads Unknown or a line holds an unknown amount or number.
    bool HasUnknown() const;
    platform::report::ReportPane* SchedulePane() const { return frxPreview_; }
    // The label window over the whole label, the caret at caret (-1: the end).
    void EditLabel(int caret);
    void ShowMultipleLoanWarning();
    void StoreLabelAndRate();
    // The label box shows the label's first line.
    void ShowFirstLabelLine();
    void ShowDocument();
    void ApplyCompounding();
    void ApplyFrequencies();
    void UpdateCompoundingLabel();
    void SetWholeDollar(bool on);
    void EnableLineMenus();
    void EnableForPage(int page);
    void ShowColumnHelp(int column);
    void ShowComputeSettings();
    // The charts page: filled from the computed schedule, emptied when the page is left.
    void FillCharts();
    void ClearCharts();

    // ---- the line's windows and the setup window (qledger_calc_dialogs.cpp) ----
    // The setup window on its page (0 input, 1 compute, 2 report, 3 event names); OK takes its settings.
    void EditSettings(int page);
    // The window of line i: points and fees (line 1, a loan), a special series or a rate change.
    void OpenLineDialog(int i);
    void EditSpecialSeries(int i);
    void EditPointsAndFees(int i);
    // The Compute menu's two items and F2 (points and fees when offered, else the special series).
    void PointsAndFeesCommand();
    void SpecialSeriesCommand();
    void RowDialogKey();

    // ---- the grid ----
    void RefreshGrid();
    // Row colours from the banding and skin settings; the grid repaints.
    void ApplyRowColours();
    void UpdateGridAfterEdit();
    // The rate-change window for line i (needs line i - 1); OK writes the rate, date and compounding back.
    void EditRateChange(int i);
    void AppendGridLine();
    void InsertLineCommand();
    void DeleteLineCommand();
    // Expand of every line (the Edit menu, the tool bar), or of the marked run (the grid's popup).
    void ExpandCommand(bool selectedOnly = false);
    void SortCommand();
    void CopyCommand();
    void CutCommand();
    void PasteCommand();
    void UndoCommand();
    void SelectAllLines();
    // What committing an editor does: the cell's text validated into the line (a refusal is shown and the
    // line kept), then the grid refreshed. Tests type through it.
    void EnterCell(int line, int column, const QString& text);
    // The lines (1-based) selected in the grid, in order; with none, the current row's line.
    std::vector<int> SelectedLines() const;

    // The file dialogs' answers in tests: given whether it is a save and the proposed name, the chosen
    // path (empty for Cancel) and the filter index (1 or 2) chosen.
    struct DialogAnswer {
        QString path;
        int filter = 1;
    };
    static void setDialogAnswer(std::function<DialogAnswer(bool save, const QString& proposed)> answer);
    // The file names of the print and schedule templates looked up in the reports folder by windows created
    // from now on; empty restores each window's standard name. Lets a test open a window whose template is
    // missing.
    static void setTemplateNames(const std::string& preview, const std::string& schedule);

    const QString& TitleText() const { return title_; }

protected:
    // What a layout is told after the front changed the document under it.
    // OpenDialogClosed: the Open dialog was answered, a file chosen or not.
    enum class FrontChange { NewSchedule, OpenDialogClosed, FileRead, Calculated, Restored, SettingsChanged };
    virtual void FrontChanged(FrontChange change) { Q_UNUSED(change); }
    // The frequency code (1-11) that lines occurring once take; the classic window's compounding box stands for it.
    virtual int FrequencyInForce() const;
    // Whether the frequency in force is a frequency box's own code (Daily included) rather than a compounding.
    virtual bool FrequencyIsOwnCode() const { return false; }
    // Save asks to calculate first when results are stale; the wizard saves the inputs as they are.
    virtual bool CalculatesBeforeSave() const { return true; }
    // The grid's amount editor after it took the grid's own formats; the wizard gives it the country's.
    virtual void FormatGridAmountEditor(TcoNumEdit& edit, bool rate) { Q_UNUSED(edit); Q_UNUSED(rate); }
    // The first page, on which the layout places the input controls.
    QWidget* InputPage() const;
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    friend class TQLedgerGridHooks;
    void buildInputControls(QWidget* page);
    void buildSchedulePage(QWidget* page);
    void buildChartsPage(QWidget* page);
    void buildMenus();
    void buildToolbar();
    QAction* command(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
                     std::function<void()> fn);
    void applyViewSettings();
    void layoutStatusPanels();
    // Whether the close's autosave will keep the schedule shown.
    bool autosaveKeeps() const;
    // closingOnWork: the window closes holding work of the user's, for which a last schedule the start could not
    // read is moved aside.
    void saveOnClose(bool closingOnWork);
    bool askToSave(bool warning);
    void setCaptionForFile();
    // The recent-file items after the list was read from the settings again.
    void refreshRecentItems();
    // A recent or dropped file: the save question when there are changes, then the file.
    void openNamedFile(const QString& path);
    void readScheduleFile(const std::string& name);
    void pageChanging(int to);
    // Runs one step of the way to a page; false when it failed, after the failure was said.
    bool pageStep(const char* failure, const std::function<void()>& step);
    void compoundingChosen(int index);
    void rateBoxLeft();
    void rateBoxUnknownKey();
    void labelChanged(const QString& text);
    void keepLabelUndo();
    void undoLabelEdit();
    void setModified();
    // The undo snapshot: the lines before a row command, and the caption of the command it undoes.
    void dropUndo();
    // The Undo item from the line commands' state.
    void showUndoState();
    // The grid, the Undo item and the modified flag after a line command changed the lines.
    void afterLineCommand();
    TLineSelection lineSelection() const;
    void setRowCount();
    QColor rowColour(int row) const;
    QString dateFormatQt() const;
    // Asks question when an unknown is left; Yes calculates. True when the command may go on.
    bool askToCalculate(const QString& question);
    platform::report::PreparedReport prepareReport(platform::report::Template& report);
    void goToPage(int page);
    void updatePageButtons();

    QString title_;
    bool helpBox_ = true;  // the layout shows the help box
    std::unique_ptr<TbufQLedger> document_;
    std::unique_ptr<TXMLReadWrite> reader_;
    std::unique_ptr<TQLedgerGridHooks> hooks_;
    std::unique_ptr<platform::report::Template> scheduleTemplate_, previewTemplate_;
    std::unique_ptr<TAmortScheduleReportClass> reportModel_;
    const TScheduleReportStyle* reportStyle_ = nullptr;
    TQLedgerSettingsStore store_;

    // file state
    std::string fileName_;
    bool hasFileName_ = false;
    std::string startFileName_;
    std::string autosavePath_;
    // The last schedule could not be read at the start: it is not written over; the close that writes the user's
    // work in its place first moves it aside.
    bool autosaveUnreadable_ = false;
    const char* calculationError_ = nullptr;
    const char* reportError_ = nullptr;
    double rateLimit_ = 1000;
    int countDigits_ = 5;
    // edit state
    bool modified_ = false;
    bool resultsCurrent_ = true;
    bool calculated_ = false;
    double annualRateValue_ = 0;
    QString rateTextBeforeCalc_;
    int previousCompoundingIndex_ = 6;
    bool dateChecking_ = true;
    bool pasting_ = false;
    bool allSelected_ = false;
    int selectionAnchor_ = -1;
    int lastSelectedRow_ = -1;
    bool inRateChangeDialog_ = false;
    std::string moneyMask_ = "$###,###,##0.00";
    // The row commands and their undo over the document's lines.
    TQLedgerLineCommands lineCommands_;
    bool rowBanding_ = false;
    QColor sharedBanding_;  // the skin's colour while a skin is on, else invalid
    // Every template that did not load, named; empty when both did.
    QString templateProblem_;

    // controls
    QTabWidget* pgcInputs_ = nullptr;
    QLineEdit* edtLabel_ = nullptr;
    QPlainTextEdit* memLabel_ = nullptr;
    QPushButton* btnLabel_ = nullptr;
    QComboBox* cbCompounding_ = nullptr;
    QLabel* lblCompounding_ = nullptr;
    QLabel* lblLabel_ = nullptr;
    QLabel* lblNominalRate_ = nullptr;
    TcoNumEdit* edtNominalRate_ = nullptr;
    QPushButton* btnRate_ = nullptr;
    QPlainTextEdit* memHelp_ = nullptr;
    platform::ui::StringGrid* sgInputs_ = nullptr;
    QLabel* pnlComputeSettings_ = nullptr;
    QToolBar* tlbMainMenu_ = nullptr;
    QStatusBar* stbQledger_ = nullptr;
    std::vector<QLabel*> statusPanels_;
    std::array<int, 3> statusShares_;
    platform::report::ReportPane* frxPreview_ = nullptr;
    QLineEdit* edtPageNo_ = nullptr;
    QPushButton *btnFirst_ = nullptr, *btnPrev_ = nullptr, *btnNext_ = nullptr, *btnLast_ = nullptr;
    QTabWidget* pgCharts_ = nullptr;
    platform::chart::Chart* chtPIAllocation_ = nullptr;
    platform::chart::Chart* chtPIAllocationPct_ = nullptr;
    platform::chart::Chart* chtRunningTotals_ = nullptr;
    // menu items by their names
    QPointer<QAction> mniUndo_, mniCut_, mniCopy_, mniPaste_, mniInsertLine_, mniDeleteLine_, mniExpand_,
        mniSort_, mniSelectAll_, mniCalculate_, mniRestore_, mniBalance_, mniTotals_, mniRounding_,
        mniCashFlowOrAmort_, mniAPRDetail_, mniPointsMenu_, mniSeriesMenu_, mniAPRDisclosure_, mniPrintChart_,
        mniPrint_, mniPrintPreview_, mniExportSchedule_, mniToolbar_, mniStatusBar_, mniComputeSettings_,
        mniHelpBox_, mniAlternateRowColors_, mniSaveLast_, mniLoadLast_, mniRowDialog_;
    QMenu* mniEdit_ = nullptr;
    QMenu* mniCompute_ = nullptr;
    QAction* mnuResetSize_ = nullptr;  // Preferences' "Reset to default size"
    // The four recent files (shared by both windows in the document's settings section) and the drop.
    TDocumentCommands* files_ = nullptr;
    QMenu* pmInput_ = nullptr;
};
