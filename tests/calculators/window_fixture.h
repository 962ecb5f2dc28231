// What the calculator window tests share: United States formats, the common tables, a settings file in a
// folder of its own, and the error messages the windows would show, collected instead.
#pragma once

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QHelpEvent>
#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "core/common_types.h"
#include "platform/files.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_window.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "tests/support/shown_hint.h"
#include "tests/support/format_settings.h"

// Runs `act` on the next modal dialog of type T once it is shown (from inside its exec()).
template <class T>
void WhenModal(std::function<void(T&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (auto* any = qobject_cast<QDialog*>(QApplication::activeModalWidget())) any->reject();
            ADD_FAILURE() << "another dialog was shown";
            return;
        }
        act(*dialog);
    });
}

// Every modal dialog shown while this lives is cancelled (the account dialog's Skip, the output choice).
class CancelModals {
public:
    CancelModals()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown << d->metaObject()->className();
                d->reject();
            }
        });
        timer_.start();
    }
    QStringList shown;

private:
    QTimer timer_;
};

class CalculatorWindowTest : public UnitedStatesFormatsTest {
protected:
    // stem: the folder's name before the process id, one per test program.
    explicit CalculatorWindowTest(std::string stem) : stem_(std::move(stem)) {}

    void SetUp() override
    {
        UnitedStatesFormatsTest::SetUp();
        InitCommonTypes();
        folder = std::filesystem::temp_directory_path() / (stem_ + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        platform::ui::setErrorSink(nullptr);
        AppInfo.reset();
        std::filesystem::remove_all(folder);
        UnitedStatesFormatsTest::TearDown();
    }
    // The report templates are found beside the program: the test program gets the build's, the source
    // tree's and those the build writes from them.
    static void linkShippedReports()
    {
        const std::filesystem::path reports = platform::files::executableFolder() / "reports";
        std::error_code ec;
        // A link an older build made to the source tree's templates lacks those the build writes.
        if (std::filesystem::is_symlink(reports, ec) &&
            std::filesystem::read_symlink(reports, ec) != std::filesystem::path(TALLYRA_REPORTS_DIR))
            std::filesystem::remove(reports, ec);
        if (!std::filesystem::exists(reports, ec))
            std::filesystem::create_directory_symlink(TALLYRA_REPORTS_DIR, reports, ec);
    }
    // A new window of the calculator W as instance `instance`, shown on the screen or not.
    template <class W>
    W* openWindow(int instance, bool shown)
    {
        auto* w = new W;
        TInstanceArgs args;
        args.instance = instance;
        w->InitInstance(args);
        if (shown)
            w->show();
        QApplication::processEvents();
        return w;
    }
    static TcoNumEdit* edit(QWidget* w, const char* name) { return w->findChild<TcoNumEdit*>(name); }
    // What a numeric edit of a window shows while edited and while not: both formats alike.
    struct EditFormatCase {
        QWidget* window;
        const char* edit;
        int digits, decimals;
        const char *left, *right;
        int spaces = -1;  // not checked
    };
    static void expectEditFormats(const EditFormatCase& c)
    {
        SCOPED_TRACE(c.edit);
        TcoNumEdit* e = edit(c.window, c.edit);
        ASSERT_NE(e, nullptr);
        for (const TEzEditFormat* f : {&e->EditFormat(), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
            EXPECT_EQ(f->Digits(), c.digits);
            EXPECT_EQ(f->Decimals(), c.decimals);
            EXPECT_EQ(f->LeftInfo(), c.left);
            EXPECT_EQ(f->RightInfo(), c.right);
            if (c.spaces >= 0) {
                EXPECT_EQ(f->Spaces(), c.spaces);
            }
        }
    }
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(name)->click(); }
    static void type(QWidget* w, const char* name, long double v)
    {
        TcoNumEdit* e = edit(w, name);
        ASSERT_NE(e, nullptr) << name;
        e->SetNumericValue(v);
    }
    // A date picked, then left as the user leaves the field.
    static void date(QWidget* w, const char* name, QDate d)
    {
        auto* p = w->findChild<QDateEdit*>(name);
        ASSERT_NE(p, nullptr) << name;
        p->setDate(d);
        emit p->editingFinished();
    }
    static long double value(QWidget* w, const char* name) { return edit(w, name)->NumericValue(); }
    // The tool tip a hover over the widget shows: empty where the hint switches silence it.
    static QString shownHint(QWidget* w) { return ShownHint(w); }
    static bool markerShown(QWidget* w, const char* name) { return !w->findChild<QLabel*>(name)->isHidden(); }
    // Keys typed into a field as a person does: into it, everything selected, the keys, then Tab out.
    static void typeKeys(QWidget* w, const char* name, const char* keys)
    {
        auto* field = w->findChild<QWidget*>(name);
        ASSERT_NE(field, nullptr) << name;
        QApplication::setActiveWindow(w->window());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // The fields Tab visits from the first one, each named by itself or its nearest named parent.
    static QStringList tabWalk(QWidget* w, const char* first, int count)
    {
        QApplication::setActiveWindow(w->window());
        w->findChild<QWidget*>(first)->setFocus();
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* named = focus;
            while (named && named->objectName().isEmpty())
                named = named->parentWidget();
            visited << (named ? named->objectName() : QString());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return visited;
    }
    // Every calculator window still open, closed at once (a test's windows outlive its scope otherwise).
    static void deleteCalculatorWindows()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCalculatorWindow*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
    }
    // A damaged autosave, or another calculator's document under its name, is the user's to recover: the
    // window opened by open() starts as a new window does (the opening choice a window shows without any
    // autosave, Local too when asked) without a word, and its close leaves the file as it was.
    template <class Open>
    void expectUnreadableAutosaveLeftAlone(const std::filesystem::path& autosave, const char* ownJunk, Open open,
                                           bool local = true)
    {
        const auto checked = [](QWidget* w, const char* name) {
            return w->findChild<QRadioButton*>(name)->isChecked();
        };
        std::error_code ec;
        std::filesystem::remove(autosave, ec);
        bool newDefaults = false, newLocal = false;
        {
            QPointer<QWidget> w = open();
            newDefaults = checked(w, "rbDefaults");
            newLocal = checked(w, "rbLocal");
            deleteCalculatorWindows();
        }
        for (const char* junk : {ownJunk, "<?xml version=\"1.0\"?><Budget/>"}) {
            SCOPED_TRACE(junk);
            std::ofstream(autosave) << junk;
            QPointer<QWidget> w = open();
            EXPECT_EQ(checked(w, "rbDefaults"), newDefaults);
            if (local) {
                EXPECT_EQ(checked(w, "rbLocal"), newLocal);
            }
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            w->close();
            QApplication::processEvents();
            EXPECT_TRUE(w.isNull());
            std::ifstream in(autosave);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
            deleteCalculatorWindows();
        }
    }
    // Saves a picture of the window to look at, when TALLYRA_SCREENSHOTS names a folder.
    static void shot(QWidget* w, const char* file)
    {
        if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
            w->grab().save(QString::fromUtf8(dir) + "/" + file);
    }

    std::filesystem::path folder;
    QStringList messages;

private:
    std::string stem_;
};

// A window test over documents: the settings folder (where the autosave documents lie) is the test's own,
// and the file dialogs answer dialogAnswer.
class DocumentWindowTest : public CalculatorWindowTest {
protected:
    using CalculatorWindowTest::CalculatorWindowTest;
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        savedAppData_ = AppDataPath;
        AppDataPath = folder;
        // An autosave kept in the data folder lands in the test's folder too, never in the user's.
        savedDocuments_ = DocumentsFolder;
        DocumentsFolder = folder / "Data";
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
    }
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        DocumentsFolder = savedDocuments_;
        AppDataPath = savedAppData_;
        CalculatorWindowTest::TearDown();
    }

    QString dialogAnswer;

private:
    std::filesystem::path savedAppData_, savedDocuments_;
};
