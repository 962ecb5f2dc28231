// The main window: the calculator bar, the description panel, the menus and the registry of open
// calculator windows (two slots per calculator).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "shell/calculator_window.h"

class QAction;
class QLabel;
class QMenu;
namespace platform::ui {
class OutlookBar;
}

class TfrmTlyraMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTlyraMain(QWidget* parent = nullptr);
    ~TfrmTlyraMain() override;

    // A document to open at the next activation (the command line's), or empty.
    QString PendingDocument;
    // The command line's document, kept for the first activation when something is there under its name: a
    // folder in a document's place is its calculator's to refuse, in its own words.
    void SetCommandLineDocument(const QString& path);
    // Maps a document's path to its calculator kind (0 unknown); set once the document layer provides it.
    std::function<int(const QString&)> kindFromExtension = [](const QString&) { return 0; };
    // Shows the tip of the day at the first activation when the setting asks for it.
    bool showTipsAtStart = true;

    // Opens a calculator of the registry entry in a free slot; the window or nullptr (both slots taken,
    // or the calculator is not built).
    TCalculatorWindow* OpenCalculator(int entry, const QString& document = {});
    // Opens PendingDocument in the calculator of its kind, then clears it.
    void OpenDataFile();
    TCalculatorWindow* Slot(int entry, int number) const;

public slots:
    void ShowItemDescription(int group, int item);
    void ShowGroupHeader(int group);
    // The bar's lists and the description header: gradients ending in blue when "ColorBackground" is on,
    // plain otherwise; then the skin colours.
    void ApplyGradientBackground();
    // The bar, the description panel (and, without gradients, the lists and header) in the skin's colour,
    // or in the system's colours when no skin with a colour is on.
    void ApplySkinColors();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString handedOverName(const QString& path);
    void FormCreate();
    void FormActivate();
    void buildBar();
    void runTips();
    QAction* addCalculatorItem(QMenu* menu, int entry);
    QAction* addCommand(QMenu* menu, const char* name, const char* caption, std::function<void()> run);
    void mnuMainChange();
    void showBar(bool on);
    void choosePrinterFont();
    void emailSupport();
    void whatsNew();
    static void openSetting(const char* key);
    QAction* mnuUnSkin_ = nullptr;
    void buildMenus();
    QAction* addPreference(QMenu* menu, const char* name, const char* caption, const char* key);
    TInstanceArgs currentArgs(int number, const QString& document) const;
    void applyHintStyle();

    platform::ui::OutlookBar* obrMain_ = nullptr;
    QLabel* imgCalcHeader_ = nullptr;
    QLabel* dcCalcHeader_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QWidget* barPanel_ = nullptr;
    QWidget* pnlDescription_ = nullptr;
    QMenu* mnuWindows_ = nullptr;
    std::array<QLabel*, 3> statusPanels_{};
    std::vector<std::array<QPointer<TCalculatorWindow>, 2>> slots_;
    bool firstActivation_ = true;
    bool shownOnce_ = false;
    bool hintHasShown_ = false;
    QString hintBackground_;
};
