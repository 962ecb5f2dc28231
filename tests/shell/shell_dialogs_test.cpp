// The global dialogs of the main window, driven like a user: what OK stores and what Cancel leaves alone.
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "calculators/loans/loan_calc.h"
#include "core/masks_unit.h"
#include "platform/widgets/error_guard.h"
#include "shell/about_box.h"
#include "shell/accnt_form.h"
#include "shell/account_info.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/global_settings_dialog.h"
#include "shell/reset_options_dialog.h"
#include "shell/set_printer_dialog.h"
#include "shell/skins.h"
#include "shell/start_date_settings_dialog.h"
#include "tests/support/country_profile.h"

namespace fs = std::filesystem;

namespace {

// Runs each dialog test against a settings file of its own in a temporary folder and collects
// error messages instead of showing them. SetUp points the global AppDataPath and AppInfo at that
// folder, and TearDown undoes it. AccountInfo(), the masks and the skin are global too but are not
// reset here, so a test that changes them has to see to that itself.
class ShellDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep the folders apart, both between runs at the same
        // time and between tests of one run.
        folder = fs::temp_directory_path() / ("tallyra-dialogs-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that broke off could still hold
        // old settings.
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        savedPath = AppDataPath;
        AppDataPath = folder;
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        // The sink keeps a pointer to this fixture, so it must not stay installed after the test;
        // TearDown removes it first.
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
    }
    void TearDown() override
    {
        platform::ui::setErrorSink(nullptr);
        AppInfo.reset();
        AppDataPath = savedPath;
        fs::remove_all(folder);
    }
    // A look at the dialog as the user sees it, when TALLYRA_SHOTS names a folder.
    static void shot(QWidget& w, const char* name)
    {
        // Does nothing unless the variable is set. The folder must already exist, because saving a
        // picture does not create it, and a failed save goes unnoticed.
        if (const char* dir = std::getenv("TALLYRA_SHOTS"))
            w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // Finds a widget of the dialog by its object name and type, so renaming a widget breaks the
    // tests that use it. ASSERT cannot be used in a function that returns a value; a missing
    // widget is therefore reported by name and null goes back to the caller.
    template <class T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    fs::path folder, savedPath;
    QStringList messages;
};

TEST_F(ShellDialogTest, StartDateFixedDateStoredOnOk)
{
    TfrmStartDateSettings dialog;
    // Method 3 is the one shown as "First of Next Month", and the same 3 is expected in the
    // settings after OK.
    dialog.Setup(3, AssumedStartDate());
    dialog.show();
    auto* fixed = child<QRadioButton>(dialog, "rbAssumedStartDate");
    auto* picker = child<QDateEdit>(dialog, "dtAssumedStartDate");
    auto* methods = child<QComboBox>(dialog, "cbxAssumedStartDateMthd");
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbAssumedStartDateMthd")->isChecked());
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(methods->count(), 4);
    EXPECT_EQ(methods->currentText(), "First of Next Month");
    shot(dialog, "start-date-settings");
    // Choosing the fixed date swaps the two inputs: the date can now be edited and the method list
    // is disabled.
    fixed->click();
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_FALSE(methods->isEnabled());
    picker->setDate(QDate(2026, 3, 15));
    // In this dialog btnClose is the button that accepts; in TfrmGlobalSettings the button of the
    // same name rejects.
    child<QPushButton>(dialog, "btnClose")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(AppInfo->Bool("AssumedStartDateOptedText"));
    EXPECT_EQ(AppInfo->Text("AssumedStartDateDefaultText"), "03/15/2026");
    // The method is kept although the fixed date was chosen, so switching back later finds it
    // again.
    EXPECT_EQ(AppInfo->Int("AssumedStartDateMthdText"), 3);
    EXPECT_EQ(AssumedStartDate(), 46096);  // DATE(2026,3,15)
}

// The fixed date is shown and typed as the user's country writes a date; the settings keep it month first
// whatever the country, so that it reads back as the same day in any other.
TEST_F(ShellDialogTest, StartDateIsTypedInTheCountrysOrderAndStoredInTheFixedForm)
{
    // The same day, 15 March 2026, typed in two orders: 03152026 month first and 15032026 day
    // first. The separators are not typed; the field puts them in.
    const struct {
        const char* locale;
        const char* keys;
        const char* shown;
    } cases[] = {{"C", "03152026", "03/15/2026"}, {kDecimalCommaLocale, "15032026", "15.03.2026"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Made anew in each round, so one country's formats do not reach into the next round.
        CountryProfile profile(c.locale);
        // Skipping ends the whole test, not just this round. The "C" case stands first so that it
        // has run by then.
        if (!profile.available()) GTEST_SKIP() << c.locale << " is not installed";
        // The round before left the fixed date switched on, so this puts the choice back to the
        // method.
        AppInfo->SetBool("AssumedStartDateOptedText", false);
        TfrmStartDateSettings dialog;
        // A day other than the one typed below, so that the result can come only from the typing.
        dialog.Setup(3, 46000);  // DATE(2025,12,9)
        dialog.show();
        // Qt gives the keyboard focus to a widget only in the active window; without this the
        // setFocus below would have no effect.
        QApplication::setActiveWindow(&dialog);
        child<QRadioButton>(dialog, "rbAssumedStartDate")->click();
        auto* picker = child<QDateEdit>(dialog, "dtAssumedStartDate");
        picker->setFocus();
        // Selects the whole date so that the digits replace it instead of going in at the cursor.
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(picker, QString::fromLatin1(c.keys));
        // Leaving the field ends the edit, as it does when the user tabs on.
        picker->clearFocus();
        QApplication::processEvents();
        EXPECT_EQ(picker->text(), QString::fromLatin1(c.shown));
        child<QPushButton>(dialog, "btnClose")->click();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // Both rounds must store the same text, whichever order the field shows.
        EXPECT_EQ(AppInfo->Text("AssumedStartDateDefaultText"), "03/15/2026");
        EXPECT_EQ(AssumedStartDate(), 46096);  // DATE(2026,3,15)
    }
}

TEST_F(ShellDialogTest, StartDateCancelStoresNoChoiceButRefreshesTheDate)
{
    AppInfo->SetInt("AssumedStartDateMthdText", 0);
    // Yesterday stands for a date worked out before midnight, while the program kept running into
    // the next day.
    AppInfo->SetAssumedStartDate(TodayDate() - 1);  // derived before midnight
    TfrmStartDateSettings dialog;
    dialog.Setup(0, AssumedStartDate());
    dialog.show();
    // This choice and the next one must both be gone after Cancel.
    child<QComboBox>(dialog, "cbxAssumedStartDateMthd")->setCurrentIndex(1);
    child<QRadioButton>(dialog, "rbAssumedStartDate")->click();
    child<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(AppInfo->Bool("AssumedStartDateOptedText"));
    EXPECT_EQ(AppInfo->Int("AssumedStartDateMthdText"), 0);
    // Cancel drops the choices but works the date out again from the stored method 0, which gives
    // today in place of yesterday.
    EXPECT_EQ(AssumedStartDate(), TodayDate());
}

// Stored values that differ from every default, to see which of them each button keeps.
void storeNonDefaults()
{
    // Each value must stay different from what GlobalSettingsDefaultsThenOkStoresTheDefaultsColumn
    // expects, for example 2 against 5 for PYRText and 15 against 0 for AccelPctText. Otherwise a
    // test could not tell a kept value from a restored one.
    AppInfo->SetFloat("RateText", 7.25);
    AppInfo->SetInt("PYRText", 2);
    AppInfo->SetInt("UseforStartingDateText", 0);
    AppInfo->SetInt("AccelPctText", 15);
    AppInfo->SetInt("PIPUText", 100);
    AppInfo->SetFloat("PVText", 150000);
    AppInfo->SetText("Preparer", "J. Smith");
}

TEST_F(ShellDialogTest, GlobalSettingsOkWithoutEditsChangesNothing)
{
    storeNonDefaults();
    // Taken after the values are stored, so that only the dialog itself could still change it.
    const auto before = fs::last_write_time(folder / "Tallyra.xml");
    TfrmGlobalSettings dialog;
    dialog.show();
    // 7.25 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(child<TcoNumEdit>(dialog, "neRateText")->NumericValue(), 7.25L);
    EXPECT_EQ(child<TcoNumEdit>(dialog, "nePVText")->NumericValue(), 150000.0L);
    EXPECT_EQ(child<QComboBox>(dialog, "cbxCmpPYRText")->count(), 13);
    shot(dialog, "global-settings");
    child<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(AppInfo->Float("RateText"), 7.25);
    EXPECT_EQ(AppInfo->Int("AccelPctText"), 15);
    EXPECT_EQ(AppInfo->Int("PIPUText"), 100);
    EXPECT_EQ(AppInfo->Float("PVText"), 150000);
    EXPECT_EQ(AppInfo->Int("PYRText"), 2);
    EXPECT_EQ(AppInfo->Text("Preparer"), "J. Smith");
    EXPECT_EQ(fs::last_write_time(folder / "Tallyra.xml"), before);  // not even rewritten
}

TEST_F(ShellDialogTest, GlobalSettingsDefaultsThenOkStoresTheDefaultsColumn)
{
    storeNonDefaults();
    TfrmGlobalSettings dialog;
    dialog.show();
    // This button puts the defaults into the inputs; they reach the settings with OK, and the
    // Cancel test below shows that they do not without it.
    child<QPushButton>(dialog, "btnPublisher")->click();
    child<QPushButton>(dialog, "btnOK")->click();
    // The settings expected after OK. For the lists, the number is the stored choice and not the
    // text on the screen.
    struct { const char* key; int value; } lists[] = {
        {"PYRText", 5}, {"CmpPYRText", 6}, {"AmortPointsAreText", 1}, {"UseforStartingDateText", 2},
        {"AmortLongInterestPmtMthdText", 3}, {"MACRSDeprecionMthdText", 1}, {"AccelPctText", 0}, {"PIPUText", 0}};
    for (const auto& l : lists)
        EXPECT_EQ(AppInfo->Int(l.key), l.value) << l.key;
    EXPECT_EQ(AppInfo->Float("RateText"), 0);
    EXPECT_EQ(AppInfo->Float("PVText"), 0);
    EXPECT_EQ(AppInfo->Text("Preparer"), "");
    EXPECT_EQ(AppInfo->Text("DataPath"), "");
}

TEST_F(ShellDialogTest, GlobalSettingsCancelStoresNothingAndPreparerKeepsForty)
{
    storeNonDefaults();
    {
        TfrmGlobalSettings dialog;
        dialog.show();
        child<QPushButton>(dialog, "btnPublisher")->click();
        child<QComboBox>(dialog, "cbxPmtMthdText")->setCurrentIndex(1);
        // Here btnClose is the Cancel button, and the accepting one is btnOK.
        child<QPushButton>(dialog, "btnClose")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(AppInfo->Float("RateText"), 7.25);
    // storeNonDefaults does not set this one, so 0 is what it was before; the choice of index 1
    // must not have been stored.
    EXPECT_EQ(AppInfo->Int("PmtMthdText"), 0);
    EXPECT_EQ(AppInfo->Text("Preparer"), "J. Smith");

    TfrmGlobalSettings dialog;
    child<QLineEdit>(dialog, "edtPreparer")->setText(QString(50, 'x'));
    // The setting holds a whole number, so 12.6 is rounded to 13 rather than cut to 12.
    child<TcoNumEdit>(dialog, "neAccelPctText")->SetNumericValue(12.6L);
    child<QPushButton>(dialog, "btnOK")->click();
    // 50 characters go in and the first 40 are stored.
    EXPECT_EQ(AppInfo->Text("Preparer"), std::string(40, 'x'));
    EXPECT_EQ(AppInfo->Int("AccelPctText"), 13);
}

TEST_F(ShellDialogTest, ResetYesRecreatesDefaultsAndTellsAFailure)
{
    // Something for the reset to wipe: the city must be empty again afterwards.
    AppInfo->SetText("AccountCity", "Boise");
    {
        TfrmFileDeleteFormSettings dialog;
        dialog.PrepareCaptions();
        dialog.show();
        shot(dialog, "reset-options");
        child<QPushButton>(dialog, "btnContinue")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(AppInfo->Text("AccountCity"), "");
    // Without its file the reset cannot succeed, which brings out the failure message.
    fs::remove(folder / "Tallyra.xml");
    TfrmFileDeleteFormSettings dialog;
    dialog.PrepareCaptions();
    child<QPushButton>(dialog, "btnContinue")->click();
    // Comparing the whole list also shows that the failure is told just once. The dialog closes as
    // accepted all the same.
    EXPECT_EQ(messages, QStringList{"Program Options failed to reset!"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ShellDialogTest, AccountOkUpdatesRecordAndSettingsAndSurvivesARestart)
{
    // The account record is global and outlives a test, so it starts here from an empty one.
    AccountInfo() = TAccountInfo();
    {
        TfrmAccountInfo dialog;
        dialog.show();
        child<QLineEdit>(dialog, "oedFName")->setText("Ann");
        child<QLineEdit>(dialog, "oedCity")->setText("Boise");
        child<QLineEdit>(dialog, "oedState")->setText("IDX");  // two characters kept
        child<QLineEdit>(dialog, "oedLName")->setText(QString(30, 'L'));
        // Only the digits are given; the input mask adds the dashes, and the number is stored with
        // them.
        child<QLineEdit>(dialog, "oedPhone1")->setText("2085551234");
        shot(dialog, "account-information");
        child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ(AccountInfo().City, "Boise");  // at once, before the dialog goes
    }
    EXPECT_EQ(AppInfo->Text("AccountCity"), "Boise");
    EXPECT_EQ(AppInfo->Text("AccountState"), "ID");
    // 30 letters were typed and 25 are kept.
    EXPECT_EQ(AppInfo->Text("AccountLastName"), std::string(25, 'L'));
    EXPECT_EQ(AppInfo->Text("AccountPhone1"), "208-555-1234");
    EXPECT_EQ(AppInfo->Text("AccountPhone2"), "");  // an untouched mask stores nothing
    // Plays a restart: the record is emptied and a new settings object reads the file, so the
    // values checked below can only have come from disk.
    AccountInfo() = TAccountInfo();
    AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    LoadAccountFromSettings();
    EXPECT_EQ(AccountInfo().City, "Boise");
    EXPECT_EQ(AccountInfo().FName, "Ann");
}

TEST_F(ShellDialogTest, AccountSkipChangesNothingAndResetKeepsTheState)
{
    AccountInfo() = TAccountInfo();
    // Set in the record but not in the settings, so the dialog must be reading the record. The
    // last check relies on this as well: a city in the settings would mean that Cancel had written
    // it.
    AccountInfo().City = "Boise";
    AccountInfo().State = "ID";
    TfrmAccountInfo dialog;
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, "oedCity")->text(), "Boise");
    // Reset empties the inputs on the screen, except for the state. The record still has its city
    // after Cancel.
    child<QPushButton>(dialog, "btnReset")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "oedCity")->text(), "");
    EXPECT_EQ(child<QLineEdit>(dialog, "oedState")->text(), "ID");
    child<QPushButton>(dialog, "btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(AccountInfo().City, "Boise");
    EXPECT_EQ(AppInfo->Text("AccountCity"), "");
}

// Outside the United States the phones have no mask: typed freely, cut to 12 characters; the postal code
// to 10.
TEST_F(ShellDialogTest, AccountPhonesAreFreeOutsideTheUnitedStates)
{
    // Any country other than the United States will do. The masks are global, so they have to be
    // in place before the dialog is made.
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    AccountInfo() = TAccountInfo();
    {
        TfrmAccountInfo dialog;
        dialog.show();
        EXPECT_TRUE(child<QLineEdit>(dialog, "oedPhone1")->inputMask().isEmpty());
        child<QLineEdit>(dialog, "oedPhone1")->setText("+49 30 1234567");
        child<QLineEdit>(dialog, "oedZip")->setText("D-10115 Berlin");
        child<QPushButton>(dialog, "btnOK")->click();
    }
    // Put back before the checks, because the fixture does not install masks and later tests would
    // otherwise run with these.
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    // 14 characters were typed and the first 12 are kept, spaces and plus sign included.
    EXPECT_EQ(AccountInfo().Phone1, "+49 30 12345");
    EXPECT_EQ(AppInfo->Text("AccountZip"), "D-10115 Be");
}

// The goal details dialog shows the record it is given and the stored plan text; OK stores both, Skip
// neither, Reset empties the plan too but keeps the state.
TEST_F(ShellDialogTest, GoalDetailsOkStoresRecordAndPlanSkipStoresNothing)
{
    AccountInfo() = TAccountInfo();
    AccountInfo().City = "Boise";
    AccountInfo().State = "ID";
    AppInfo->SetText("ThisPlanIsForText", "College");
    {
        TfrmGoalDetails dialog;
        // The dialog works on the record it is given and has to get it before it is shown;
        // GoalDetailsWithoutARecordRefusesToShow covers the case without one.
        dialog.SetAccountInfo(&AccountInfo());
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Non Financial Account and Goal Details");
        EXPECT_EQ(child<QLineEdit>(dialog, "oedCity")->text(), "Boise");
        auto* plan = child<QLineEdit>(dialog, "oedThisPlanisFor");
        EXPECT_EQ(plan->text(), "College");
        shot(dialog, "goal-details");
        child<QPushButton>(dialog, "btnReset")->click();
        EXPECT_EQ(plan->text(), "");
        EXPECT_EQ(child<QLineEdit>(dialog, "oedState")->text(), "ID");
        // Typed after the reset, so that Cancel has both emptied and newly filled inputs to throw
        // away.
        child<QLineEdit>(dialog, "oedCity")->setText("Nampa");
        plan->setText(QString(50, 'p'));
        child<QPushButton>(dialog, "btnCancel")->click();
    }
    EXPECT_EQ(AccountInfo().City, "Boise");
    EXPECT_EQ(AppInfo->Text("AccountCity"), "");
    EXPECT_EQ(AppInfo->Text("ThisPlanIsForText"), "College");
    {
        TfrmGoalDetails dialog;
        dialog.SetAccountInfo(&AccountInfo());
        dialog.show();
        child<QLineEdit>(dialog, "oedCity")->setText("Nampa");
        child<QLineEdit>(dialog, "oedThisPlanisFor")->setText(QString(50, 'p'));
        child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Checked while the dialog still exists: OK writes to the record at once, not when the
        // dialog is destroyed.
        EXPECT_EQ(AccountInfo().City, "Nampa");
    }
    EXPECT_EQ(AppInfo->Text("AccountCity"), "Nampa");
    EXPECT_EQ(AppInfo->Text("ThisPlanIsForText"), std::string(40, 'p'));
}

TEST_F(ShellDialogTest, GoalDetailsWithoutARecordRefusesToShow)
{
    TfrmGoalDetails dialog;
    dialog.SetAccountInfo(nullptr);
    // It has to return by itself: an open modal dialog would wait here for a user.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    dialog.show();
    EXPECT_FALSE(dialog.isVisible());
    // One message for exec and one for show, so neither way of opening the dialog passes over the
    // missing record in silence.
    EXPECT_EQ(messages, QStringList(2, "Programming error - data structures not initialized."));
}

TEST_F(ShellDialogTest, PrinterChoiceStoredOnOkOnly)
{
    // A name that no installed printer is expected to have, as when a printer was removed after it
    // was chosen.
    AppInfo->SetText("DefaultPrinter", "Gone Printer");
    {
        TfrmSetPrinter dialog;
        dialog.show();
        auto* list = child<QListWidget>(dialog, "lstbxPrinters");
        // The second half reads the first item, so an empty list must end the test here.
        ASSERT_GT(list->count(), 0);  // "Print to PDF" where the print system has none
        EXPECT_GE(list->currentRow(), 0);
        // The label keeps showing the stored name even though the list has selected some row of
        // its own.
        EXPECT_EQ(child<QLabel>(dialog, "AppPrinter")->text(), "Gone Printer");
        shot(dialog, "set-printer");
        child<QPushButton>(dialog, "btnCancel")->click();
    }
    EXPECT_EQ(AppInfo->Text("DefaultPrinter"), "Gone Printer");
    TfrmSetPrinter dialog;
    dialog.show();
    const QString chosen = child<QListWidget>(dialog, "lstbxPrinters")->item(0)->text();
    child<QListWidget>(dialog, "lstbxPrinters")->setCurrentRow(0);
    child<QPushButton>(dialog, "btnOK")->click();
    EXPECT_EQ(AppInfo->Text("DefaultPrinter"), chosen.toStdString());
}

TEST_F(ShellDialogTest, AboutBoxShowsProductAndSystemAndPages)
{
    TAboutBoxDlg about;
    about.ProductName = "Tallyra!, The Financial Calculator";
    about.Version = "Version 6.1b";
    about.MoreInfo << "line one";
    bool moreVisible = true;
    QString memo, disk, memory, caption;
    // Execute does not return until the box is closed, so the look inside is queued beforehand and
    // runs from the box's own event loop. It copies what it sees into the variables above, and
    // they are checked after Execute returns.
    QTimer::singleShot(0, [&] {
        TAboutBox* box = TAboutBoxDlg::openBox;
        ASSERT_NE(box, nullptr);
        shot(*box, "about-box");
        moreVisible = box->MoreBTN->isVisibleTo(box);
        disk = box->FreeDisk->text();
        memory = box->FreeMemory->text();
        caption = box->DosVersionLabel->text();
        // Turns to the second page, index 1, where the same button then leads back and is labelled
        // accordingly.
        box->MoreBTNClick();
        memo = box->Memo->toPlainText();
        EXPECT_EQ(box->Notebook->currentIndex(), 1);
        EXPECT_EQ(box->MoreBTN->text(), "P&rior");
        // Closing the box ends Execute, and closing it with OK makes it return true.
        box->OKBTN->click();
    });
    const QStringList extra{"extra"};
    EXPECT_TRUE(about.Execute(nullptr, &extra));
    EXPECT_TRUE(moreVisible);
    EXPECT_TRUE(disk.endsWith(" MB"));
    EXPECT_TRUE(memory.endsWith(" in KB"));
    EXPECT_EQ(caption, "Other OS Info:");
    // The lines of MoreInfo come first, then an empty line, then the extra lines handed to
    // Execute.
    EXPECT_EQ(memo, "line one\n\nextra");

    // The same object is used again with the button switched off; this time the box is rejected,
    // so Execute returns false.
    about.ShowMore = false;
    QTimer::singleShot(0, [&] {
        moreVisible = TAboutBoxDlg::openBox->MoreBTN->isVisibleTo(TAboutBoxDlg::openBox);
        TAboutBoxDlg::openBox->reject();
    });
    EXPECT_FALSE(about.Execute(nullptr));
    EXPECT_FALSE(moreVisible);
}

TEST_F(ShellDialogTest, SkinChosenOnOkRemembersItsFolderAndUnSkinForgetsIt)
{
    // A folder other than the usual one for skins, so that the stored path must come from the
    // chosen file.
    const fs::path other = folder / "elsewhere";
    fs::create_directories(other);
    fs::copy_file(fs::path(TALLYRA_TEST_DATA) / "../../resources/skins/Slate.skn", other / "Slate.skn");
    {
        TfrmSkin dialog;
        dialog.ListSkins(QString::fromStdString((folder / "none").string()) + "/");
        EXPECT_EQ(child<QComboBox>(dialog, "cbxSkinSelection")->count(), 0);  // no folder, no skins
        dialog.ChooseFile(QString::fromStdString((other / "Slate.skn").string()));
        // A file was chosen but not confirmed: the skin stays inactive and nothing is remembered.
        child<QPushButton>(dialog, "btnCancel")->click();
    }
    EXPECT_FALSE(AppSkin().IsActive());
    EXPECT_FALSE(AppInfo->Bool("HasSkinned"));
    {
        TfrmSkin dialog;
        dialog.ChooseFile(QString::fromStdString((other / "Slate.skn").string()));
        child<QPushButton>(dialog, "btnOK")->click();
    }
    EXPECT_TRUE(AppSkin().IsActive());
    EXPECT_EQ(SkinColor(), QColor("#4b5d6b"));
    // Folder and file name are stored apart, and the folder ends with a slash.
    EXPECT_EQ(AppInfo->Text("SkinPath"), other.string() + "/");
    EXPECT_EQ(AppInfo->Text("SkinName"), "Slate.skn");
    EXPECT_TRUE(AppInfo->Bool("HasSkinned"));
    {
        TfrmSkin dialog;
        dialog.show();
        shot(dialog, "select-skin");
    }
    UnSkin();
    EXPECT_FALSE(AppSkin().IsActive());
    EXPECT_FALSE(AppInfo->Bool("HasSkinned"));
    // With HasSkinned off, applying the stored skin must leave the program without one.
    ApplyStoredSkin();  // the next start
    EXPECT_FALSE(AppSkin().IsActive());
}

// The skin's colour reaches a calculator window, open before or after the switch: its tab panel is drawn
// in the skin's panel tint; UnSkin gives the old look back.
TEST_F(ShellDialogTest, SkinColoursReachTheCalculatorWindows)
{
    // Shows the window and lets it paint before taking one pixel near the corner of the current
    // tab page. A window without tabs gives an invalid colour, which equals none of the expected
    // ones.
    auto panelColour = [](TcalcLoan& w) {
        w.show();
        QApplication::processEvents();
        auto* tabs = w.findChild<QTabWidget*>();
        return tabs ? tabs->currentWidget()->grab().toImage().pixelColor(2, 2) : QColor();
    };
    // Made before the skin is loaded, so it can show the new colours only if the switch reaches
    // windows that are already open.
    TcalcLoan early;
    const QColor plain = panelColour(early);
    ASSERT_TRUE(AppSkin().LoadFromFile(QString::fromStdString(
        (fs::path(TALLYRA_TEST_DATA) / "../../resources/skins/Slate.skn").string())));
    AppSkin().Active(true);
    TcalcLoan late;
    // Worked out for each channel as c + 0.85 * (255 - c): 75 gives 228, 93 gives 230.7 and so
    // 231, 107 gives 232.8 and so 233.
    const QColor panel(228, 231, 233);  // #4b5d6b 85 % of the way to white
    EXPECT_EQ(panelColour(early), panel);
    EXPECT_EQ(panelColour(late), panel);
    shot(late, "skinned-loan-calculator");
    UnSkin();
    EXPECT_EQ(panelColour(early), plain);
    // With no skin active, SkinColor falls back to the button colour of the application's palette.
    EXPECT_EQ(SkinColor(), QApplication::palette().color(QPalette::Button));
}

// Each shipped skin has its preview picture beside it; a skin without one shows an empty preview.
TEST_F(ShellDialogTest, SkinPreviewIsThePictureBesideTheSkin)
{
    const QString shipped = QString::fromStdString((fs::path(TALLYRA_TEST_DATA) / "../../resources/skins").string());
    TfrmSkin dialog;
    dialog.ListSkins(shipped + "/");
    auto* list = child<QComboBox>(dialog, "cbxSkinSelection");
    auto* preview = child<QLabel>(dialog, "imgPreview");
    ASSERT_GE(list->count(), 3);
    for (int i = 0; i < list->count(); ++i) {
        // Selecting an entry is what updates the preview and the label, with no further call.
        list->setCurrentIndex(i);
        EXPECT_FALSE(preview->pixmap().isNull()) << list->currentText().toStdString();
        EXPECT_EQ(child<QLabel>(dialog, "lSelectedSkin")->text(), list->currentText());
    }
    dialog.show();
    shot(dialog, "select-skin-preview");

    // Only the skin file is copied, under a new name, so no picture lies beside it.
    fs::copy_file(fs::path(shipped.toStdString()) / "Slate.skn", folder / "Bare.skn");
    // The same dialog lists another folder. The preview last showed a picture, so an empty one
    // proves that the old picture was cleared.
    dialog.ListSkins(QString::fromStdString(folder.string()) + "/");
    list->setCurrentIndex(list->findText("Bare.skn"));
    EXPECT_TRUE(preview->pixmap().isNull());
}

}  // namespace
