// The window shared by the single-screen calculators: a Calculator page built from the buffer's field
// table, an Options page choosing the start values, and the Calc, Print, Copy, Reset and Undo commands.
// A calculator's window is this class with its own buffer, size and help ids.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QMainWindow>

#include "calculators/loans/single_screen_buffer.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcoNumEdit;

// What the window needs of the shell: settings, bounds, printing and help.
class TSSHost {
public:
    virtual ~TSSHost() = default;
    virtual ISSSettings& Settings() = 0;
    virtual TSSGlobals Globals() = 0;
    virtual bool ReadBounds(const std::string& section, TSSBounds& bounds) = 0;
    virtual void WriteBounds(const std::string& section, const TSSBounds& bounds) = 0;
    virtual void Print(QWidget* owner, const platform::print::PageDocument& page) = 0;
    virtual void ShowHelp(QWidget* owner, int context) = 0;
    virtual std::string ShortDate(TDateTime date) = 0;
};

struct TSSWindowSpec {
    int DefaultWidth = 406;   // the size "Reset to default size" gives
    int DefaultHeight = 467;
    int MinHeight = 450;
    int HelpContext = 0;      // the Help button's topic
    std::string EditPrefix = "ped";  // the numeric edits' name prefix ("ped" or "oed")
    std::map<std::string, int> ButtonHelp;  // help ids of the buttons by object name
    std::string PrintHint;    // empty: "Print"
    // Choices whose default combo shows this many items at once (0: all).
    std::map<std::string, int> DefaultDropDownCounts;
};

class TSingleScreenCalc : public QMainWindow {
    Q_OBJECT
public:
    TSingleScreenCalc(std::unique_ptr<TSingleScreenBufferBase> buffer, TSSWindowSpec spec, TSSHost& host,
                      QWidget* owner = nullptr);
    ~TSingleScreenCalc() override;

    // Called by the main window after creating the window: the instance number (1 or 2), what to do when
    // the window closes (clear the slot), and the main window's switches. Ends by showing the window.
    void InitInstance(int instance, std::function<void()> clearSlot, bool savePositions, bool restorePositions,
                      bool showButtonHints);
    void AddWindowMenuItem(QMenu* windowsMenu);

    TSingleScreenBufferBase& Buffer() { return *buffer_; }
    int Calculated() const { return calculated_; }

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnHelpClick();
    void btnCloseClick();
    void OptionPageClick();
    void PageControl1Change(int index);
    void InputChange();
    void WindowMenuItemClick();
    void ResetToDefaultSize();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildCalculatorPage(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void FormToBuffer();
    void BufferToForm();
    void SetupPrompts();
    void SaveOptionsPage();
    void LoadOptionsPage();
    void EnableOptionControls();
    void ShowSolvedMarker();
    void StartValues();
    void UpdateStatus();
    void SetInputsQuietly(const std::function<void()>& fn);

    std::unique_ptr<TSingleScreenBufferBase> buffer_;
    TSSWindowSpec spec_;
    TSSHost& host_;
    int calculated_ = 0;
    int instance_ = 1;
    bool savePositions_ = true, restorePositions_ = true, showButtonHints_ = true;
    bool shownOnce_ = false;
    bool quiet_ = false;
    std::function<void()> clearSlot_;
    std::string boundsKey_;
    QMenu* windowsMenu_ = nullptr;
    QAction* windowMenuItem_ = nullptr;

    struct FieldControls {
        QLabel* label = nullptr;
        TcoNumEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        QLabel* marker = nullptr;
    };
    std::vector<FieldControls> fields_;
    QTabWidget* pages_ = nullptr;
    QLabel* helpText_ = nullptr;
    QLabel* status_ = nullptr;
    QRadioButton *rbLastCalc_ = nullptr, *rbDefaults_ = nullptr, *rbLocal_ = nullptr, *rbGlobal_ = nullptr,
                 *rbPublisher_ = nullptr;
    QGroupBox *gbxOpenUses_ = nullptr, *gbxDefaults_ = nullptr, *gbxLocalDefaults_ = nullptr;
    QLabel* lDefaultRate_ = nullptr;
    TcoNumEdit* defaultRate_ = nullptr;
    std::vector<std::pair<QLabel*, QComboBox*>> defaultCombos_;
    std::vector<QPushButton*> buttons_;

    // The instance of each calculator kind that calculated last, by settings section.
    static std::map<std::string, TSingleScreenBufferBase*>& LastCalcRec();
};
