// The about box: product texts, a short report on the user's computer and a page of free text.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void MoreBTNClick();

    QStackedWidget* Notebook = nullptr;
    QLabel *ProgramIcon = nullptr, *ProductName = nullptr, *Version = nullptr, *Copyright = nullptr,
           *Comments = nullptr;
    QLabel *WinVersion = nullptr, *DosVersion = nullptr, *CPU = nullptr, *FreeMemory = nullptr,
           *ScreenResolution = nullptr, *UserName = nullptr, *CompanyName = nullptr, *FreeDisk = nullptr;
    QLabel* DosVersionLabel = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton *OKBTN = nullptr, *MoreBTN = nullptr;
};

class TAboutBoxDlg {
public:
    QString ProductName, Version, Copyright, Comments;
    QStringList MoreInfo;
    bool ShowMore = true;

    // Shows the box modally; true when it was closed with OK. An empty line is appended to MoreInfo on
    // every call; extra lines follow MoreInfo on the second page.
    bool Execute(QWidget* owner, const QStringList* extra = nullptr);
    // Runs the program's about box with its product and maker texts.
    static void RunProgramAbout(QWidget* owner);
    // Set while Execute runs: lets a test look at and close the open box.
    static inline TAboutBox* openBox = nullptr;

private:
    static void ReadSystemInfo(TAboutBox& box);
};
