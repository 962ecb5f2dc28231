// What every calculator window shares with the main window: its instance number and caption, its settings
// and bounds sections, its item in the Windows menu, and its bounds saved when it closes.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

// Says, once, that the settings stopped reaching the disk (a full disk): the window goes on with them in
// memory.
void SayFailedSettingsWrite(QWidget* window);

// The main window's choices at the moment a calculator opens.
struct TInstanceArgs {
    int instance = 1;  // 1 or 2
    bool savePositions = true;
    bool restorePositions = true;
    bool showButtonHints = true;
    bool showHints = true;
    bool showToolbarHints = true;
    QString document;  // full path of a document to open, or empty
};

class TCalculatorWindow : public QMainWindow {
    Q_OBJECT
public:
    // title: the caption before the instance number; key: the settings section; boundsKey: the section
    // whose name + instance number holds the bounds (usually key); designSize: the default size.
    TCalculatorWindow(QWidget* owner, QString title, QString key, QString boundsKey, QSize designSize);
    ~TCalculatorWindow() override;

    // Keeps the arguments, sets the caption, restores the bounds when asked, shows the window and opens
    // the document when one is given.
    virtual void InitInstance(const TInstanceArgs& args);
    // Adds an item named after the caption whose click brings this window forward.
    void AddWindowMenuItem(QMenu* windowsMenu);

    // The caption without a document: the title and the instance number ("IRR 1").
    QString Caption() const { return title_ + ' ' + QString::number(args_.instance); }
    // The size the window was designed at, which "Reset to default size" restores.
    QSize DesignSize() const { return designSize_; }
    // Adds "Reset to default size" to the menu (the window's Preferences menu, else its View or context
    // menu) under objectName.
    QAction* AddResetSizeItem(QWidget* menu, const QString& objectName = QStringLiteral("mnuResetToDefaultSize"));

    int InstanceNumber() const { return args_.instance; }
    const QString& SettingsSection() const { return key_; }
    QString BoundsSection() const { return boundsKey_ + QString::number(args_.instance); }
    const TInstanceArgs& Args() const { return args_; }

protected:
    // Opens the document handed over at start or by a drop; failures are reported by the window.
    virtual void OpenDocument(const QString& path) { Q_UNUSED(path); }
    void closeEvent(QCloseEvent* event) override;

private:
    QString title_;
    QString key_;
    QString boundsKey_;
    QSize designSize_;
    TInstanceArgs args_;
    QPointer<QAction> menuItem_;
};
