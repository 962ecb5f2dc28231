// Skins: "*.skn" files in the skins folder, each a Qt style sheet whose opening comment names the skin's
// colour ("SkinColor: #rrggbb"). One skin object switches them on and off for the whole program.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

class TAppSkin {
public:
    // Reads a skin file; false (and nothing changed) when it cannot be read.
    bool LoadFromFile(const QString& path);
    bool HasFile() const { return !file_.isEmpty(); }
    // Applies the loaded skin to every window, or takes it off.
    void Active(bool on);
    bool IsActive() const { return active_; }
    // The skin's colour while it is on and names one; otherwise an invalid colour.
    QColor Color() const { return active_ ? color_ : QColor(); }

private:
    QString file_, sheet_;
    QColor color_;
    bool active_ = false;
};
TAppSkin& AppSkin();

// The skin's colour while a skin is on, otherwise the system's button face.
QColor SkinColor();
// A skins folder as stored ("./skins/" by default): a relative one is found beside the program first.
QString ResolveSkinFolder(const QString& stored);
// The names of the "*.skn" files of a folder, sorted.
QStringList SkinFilesIn(const QString& folder);
// The stored skin switched on at start when HasSkinned is set and its file exists; HasSkinned follows.
void ApplyStoredSkin();
// Takes the skin off and forgets it.
void UnSkin();

class TfrmSkin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSkin(QWidget* parent = nullptr);
    void ListSkins(const QString& folder);
    // Chooses a skin file outside the list (the "Other skins..." command without its file dialog).
    void ChooseFile(const QString& path);

private:
    void cbxSkinSelectionChange();
    void btnOKClick();
    void btnCancelClick();
    void showPreview(const QString& skinPath);

    QComboBox* cbxSkinSelection_ = nullptr;
    QLabel* lSelectedSkin_ = nullptr;
    QLabel* imgPreview_ = nullptr;
    QString folder_, chosenName_, chosenFolder_, chosenPath_;
};
