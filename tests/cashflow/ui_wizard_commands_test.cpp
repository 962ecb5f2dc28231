// The row commands as both cash-flow windows offer them from their menus, and the wizard's view options:
// its default size and status panels, the simple-interest box, country formats, the options stored at
// close and the menus each page allows; bad input and random keys over the wizard.
#include <optional>
#include <random>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "cashflow/qledger_schedule_report.h"
#include "cashflow/qledger_setup.h"
#include "cashflow/wizard_calc.h"
#include "core/masks_unit.h"
#include "shell/app_info_xml.h"
#include "platform/widgets/export_place.h"
#include "tests/cashflow/qledger_window_fixture.h"

namespace {

using namespace qledger_test;

class WizardCommandsTest : public QLedgerWindowTest {
protected:
    void TearDown() override
    {
        TQLedgerFront::setTemplateNames({}, {});
        QLedgerWindowTest::TearDown();
    }
    TcalcWizard* openWizard()
    {
        auto* w = static_cast<TcalcWizard*>(openLayout(true));
        w->GoToStep(TcalcWizard::stType);
        return w;
    }
    // The 8 % loan, then single payments of 3, 4, .. last on lines 3 .. last.
    static void typeLines(TQLedgerFront* w, int last)
    {
        typeEightPercentLoan(w, "313.36", "8");
        for (int line = 3; line <= last; ++line) {
            w->Grid()->setCurrentCell(line, colEvent);
            w->EnterCell(line, colEvent, "Payment");
            w->EnterCell(line, colDate, QStringLiteral("%1/01/2029").arg(line, 2, 10, QChar('0')));
            w->EnterCell(line, colAmount, QString::number(line));
        }
    }
    static std::vector<double> amounts(TQLedgerFront* w)
    {
        std::vector<double> out;
        for (int i = 1; i <= w->Document().LineCount(); ++i)
            out.push_back(w->Document().GetLine(i)->Amount);
        return out;
    }
    static void mark(TQLedgerFront* w, std::initializer_list<int> rows)
    {
        for (int r = 1; r < w->Grid()->rowCount(); ++r)
            w->Grid()->markRow(r, false);
        for (int r : rows)
            w->Grid()->markRow(r, true);
    }
};

// The commands table of both windows; the wizard's rows differ where it pastes and what it keeps.
TEST_F(WizardCommandsTest, RowCommandsFromTheMenusInBothWindows)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        typeLines(w, 6);
        const std::vector<double> six{10000, 313.36, 3, 4, 5, 6};
        ASSERT_EQ(amounts(w), six);
        QAction* undo = w->findChild<QAction*>("mniUndo");

        // Delete with nothing marked takes the last line; Undo, then Redo.
        mark(w, {});
        w->Grid()->setCurrentCell(3, colDate);
        trigger(w, "mniDeleteline");
        EXPECT_EQ(amounts(w), (std::vector<double>{10000, 313.36, 3, 4, 5}));
        EXPECT_EQ(undo->text(), "&Undo Delete");
        trigger(w, "mniUndo");
        EXPECT_EQ(amounts(w), six);
        EXPECT_EQ(undo->text(), "&Redo Delete");
        EXPECT_TRUE(undo->isEnabled());
        trigger(w, "mniUndo");
        trigger(w, "mniUndo");
        EXPECT_EQ(amounts(w), six);

        // Rows 3-4 copied, pasted at row 6.
        mark(w, {3, 4});
        trigger(w, "mniCopy");
        mark(w, {});
        w->Grid()->setCurrentCell(6, colDate);
        trigger(w, "mniPaste");
        const std::vector<double> pasted = wizard ? std::vector<double>{10000, 313.36, 3, 4, 5, 3, 4, 6}
                                                  : std::vector<double>{10000, 313.36, 3, 4, 5, 6, 3, 4};
        EXPECT_EQ(amounts(w), pasted);
        EXPECT_EQ(undo->text(), "&Undo Paste");
        w->Grid()->setCurrentCell(1, colDate);
        trigger(w, "mniUndo");
        EXPECT_EQ(amounts(w), six);

        // Insert before row 4, Undo.
        w->Grid()->setCurrentCell(4, colDate);
        trigger(w, "mniInsertLine");
        ASSERT_EQ(w->Document().LineCount(), 7);
        EXPECT_EQ(w->Document().GetLine(4)->Amount, 0);
        trigger(w, "mniUndo");
        EXPECT_EQ(amounts(w), six);
        EXPECT_EQ(undo->text(), "&Redo Insert");

        // Select All marks the lines, not the empty rows below them.
        trigger(w, "mniSelectAll");
        for (int r = 1; r <= 6; ++r)
            EXPECT_TRUE(w->Grid()->marked(r)) << r;
        EXPECT_FALSE(w->Grid()->marked(7));

        // Sort merges nothing here (the amounts differ); Undo, then nothing more to undo.
        w->findChild<QToolButton*>("btnSort")->click();
        EXPECT_EQ(undo->text(), "&Undo Sort");
        trigger(w, "mniUndo");
        EXPECT_EQ(w->Document().LineCount(), 36 + 5);  // the expanded lines the sort started from
        EXPECT_EQ(undo->text(), "&Undo");
        EXPECT_FALSE(undo->isEnabled());
        delete w;
    }
}

TEST_F(WizardCommandsTest, OnlyTheWizardKeepsLineTwoOfTwo)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        typeEightPercentLoan(w, "313.36", "8");
        messages.clear();
        w->Grid()->setCurrentCell(2, colEvent);
        trigger(w, "mniDeleteline");
        if (wizard) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith("First two Events can't be deleted/removed.")) << messages[0].toStdString();
            EXPECT_EQ(w->Document().LineCount(), 2);
            EXPECT_EQ(w->Document().GetLine(2)->Count, 36);
            EXPECT_EQ(w->findChild<QAction*>("mniUndo")->text(), "&Undo Insert");  // still the insert of line 2
        } else {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(w->Document().LineCount(), 1);
        }
        delete w;
    }
}

// A note typed on step 2 is undone from step 5's Edit menu: both note boxes show the note the schedule kept.
TEST_F(WizardCommandsTest, TheNoteEditIsUndoneInBothNoteBoxes)
{
    TcalcWizard* w = openWizard();
    w->GoToStep(TcalcWizard::stInitial);
    auto* note = w->findChild<QLineEdit*>("edtLabel1");
    note->setFocus();
    QTest::keyClicks(note, "Car");
    ASSERT_EQ(w->findChild<QLineEdit*>("edtLabel2")->text(), "Car");
    w->GoToStep(TcalcWizard::stMore);
    QAction* undo = w->findChild<QAction*>("mniUndo");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Undo");
    undo->trigger();
    EXPECT_EQ(w->findChild<QLineEdit*>("edtLabel2")->text(), "");
    EXPECT_EQ(note->text(), "");
    EXPECT_FALSE(undo->isEnabled());
    delete w;
}

// "Reset to Default Size" in the wizard's Preferences menu (its own item, no application hook), and the
// status panels' shares of the design width.
TEST_F(WizardCommandsTest, DefaultSizeAndStatusPanels)
{
    const struct {
        bool wizard;
        const char* item;
        int panels[3];
    } cases[] = {
        {false, "mnuResettodefaultsize", {170, 170, 170}},
        {true, "mnuResettoDefaultSize", {250, 175, 125}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(c.wizard);
        w->show();
        w->resize(1100, 700);
        QApplication::processEvents();
        QAction* reset = w->findChild<QAction*>(c.item);
        ASSERT_NE(reset, nullptr);
        if (c.wizard) {
            EXPECT_EQ(reset->text(), "Reset to Default Size");
        }
        reset->trigger();
        QApplication::processEvents();
        EXPECT_EQ(w->size(), QSize(868, 595));
        auto* bar = w->findChild<QStatusBar*>("stbQledger");
        ASSERT_EQ(bar->width(), 868);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("stbPanel%1").arg(i + 1))->width(), c.panels[i]) << i;
        delete w;
    }
}

// The simple-interest box is the U.S. Rule: checked sets it, unchecked gives Normal whatever came
// before it, and a file read with it checks the box and turns the compounding off.
TEST_F(WizardCommandsTest, SimpleInterestIsTheUsRule)
{
    TcalcWizard* w = openWizard();
    TbufQLedger& doc = w->Document();
    w->GoToStep(TcalcWizard::stInitial);
    auto* box = w->findChild<QCheckBox*>("cbSimpleInterest");
    doc.ComputeMethod = 2;  // Canadian
    box->click();
    EXPECT_EQ(doc.ComputeMethod, 1);
    EXPECT_FALSE(w->findChild<QComboBox*>("cbCompounding1")->isEnabled());
    box->click();
    EXPECT_EQ(doc.ComputeMethod, 0);
    EXPECT_TRUE(w->findChild<QComboBox*>("cbCompounding1")->isEnabled());

    w->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(w, "313.36", "8");
    doc.ComputeMethod = 1;
    const fs::path file = folder / "Data" / "usrule.qj1";
    w->WriteScheduleFile(file.string(), 1);
    w->NewDocument();
    doc.ComputeMethod = 0;
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(file.string())));
    EXPECT_EQ(doc.ComputeMethod, 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(w->findChild<QComboBox*>("cbCompounding1")->isEnabled());
    EXPECT_FALSE(w->findChild<QLabel*>("lblCompounding1")->isEnabled());

    // The setup window's compute method shows in the box as well.
    box->click();
    ASSERT_EQ(doc.ComputeMethod, 0);
    QTimer::singleShot(0, [] {
        auto* setup = qobject_cast<TfrmSetup*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        auto* method = setup->findChild<QComboBox*>("cbCompute");
        method->setCurrentIndex(1);
        emit method->activated(1);
        setup->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    w->EditSettings(1);
    EXPECT_EQ(doc.ComputeMethod, 1);
    EXPECT_TRUE(box->isChecked());
    delete w;
}

// Away from the United States the step edits take the country's formats; whole dollars show no decimals
// on steps 3 and 4 and in the grid, also after line 2 was a rate change and is a payment again.
TEST_F(WizardCommandsTest, CountryFormatsAndWholeDollarsOnTheSteps)
{
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    struct UsAgain {
        ~UsAgain() { InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy")); }
    } usAgain;
    TcalcWizard* w = openWizard();
    const TNumberFormatRec& money = Masks().CurrencyFormat;
    const TNumberFormatRec& percent = Masks().PercentFormat;
    w->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(w, "313.36", "8");
    w->SetWholeDollar(true);
    w->GoToStep(TcalcWizard::stFirst);
    expectEditFormats({w, "edtFirstAmount", 9, 0, money.LeftInfo.c_str(), money.RightInfo.c_str(), money.Spaces});
    expectEditFormats({w, "edtNominalRate1", 3, percent.Decimals, "", "%", percent.Spaces});
    w->GoToStep(TcalcWizard::stSecond);
    expectEditFormats({w, "edt2ndAmount", 9, 0, money.LeftInfo.c_str(), money.RightInfo.c_str()});
    w->GoToStep(TcalcWizard::stMore);
    // The grid's amount editor too, and what is typed into it reaches the line without the currency.
    platform::ui::StringGrid* grid = w->Grid();
    auto openAmountEditor = [&](int line) {
        grid->setFocus();
        grid->setCurrentCell(line, colAmount);
        QTest::keyClick(grid, Qt::Key_1);  // typing opens the editor
        return qobject_cast<TcoNumEdit*>(QApplication::focusWidget());
    };
    auto expectFormats = [](TcoNumEdit* e, int decimals, const QString& left, const QString& right) {
        for (const TEzEditFormat* f : {&e->EditFormat(), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
            EXPECT_EQ(f->Digits(), 9);
            EXPECT_EQ(f->Decimals(), decimals);
            EXPECT_EQ(f->LeftInfo(), left);
            EXPECT_EQ(f->RightInfo(), right);
        }
    };
    TcoNumEdit* amount = openAmountEditor(1);
    ASSERT_NE(amount, nullptr);
    expectFormats(amount, 0, QString::fromStdString(money.LeftInfo), QString::fromStdString(money.RightInfo));
    EXPECT_EQ(amount->EditFormat().Spaces(), money.Spaces);
    amount->SetNumericValue(12345);
    shot(w, "wizard-grid-german-amount.png");
    ASSERT_TRUE(grid->commitEdit());
    EXPECT_EQ(w->Document().GetLine(1)->Amount, 12345);
    w->EnterCell(2, colEvent, "Rate Change");
    amount = openAmountEditor(2);
    ASSERT_NE(amount, nullptr);
    expectFormats(amount, 4, "", "");
    ASSERT_TRUE(grid->commitEdit());
    w->GoToStep(TcalcWizard::stSecond);
    expectEditFormats({w, "edt2ndAmount", 9, percent.Decimals, "", "%"});
    w->GoToStep(TcalcWizard::stMore);
    w->EnterCell(2, colEvent, "Payment");
    w->GoToStep(TcalcWizard::stSecond);
    expectEditFormats({w, "edt2ndAmount", 9, 0, money.LeftInfo.c_str(), money.RightInfo.c_str()});
    delete w;
}

// The Edit menu works on step 5 of the data tab only; the APR items on the schedule tab only.
TEST_F(WizardCommandsTest, MenusByPageAndStep)
{
    TQLedgerFront::setTemplateNames(kClassicPreviewTemplate, kClassicScheduleTemplate);
    TcalcWizard* w = openWizard();
    auto* edit = w->findChild<QMenu*>("mniEdit");
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    w->GoToStep(TcalcWizard::stFirst);
    EXPECT_FALSE(edit->isEnabled());
    w->GoToStep(TcalcWizard::stMore);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("mniAPRDetail")->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("mniAPRDisclosure")->isEnabled());
    typeEightPercentLoan(w, "313.36", "8");
    // "Schedule..." leaves the data tab for the calculated schedule.
    w->NextStep();
    ASSERT_EQ(pages->currentIndex(), 1) << messages.join("\n").toStdString();
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(w->findChild<QAction*>("mniAPRDetail")->isEnabled());
    EXPECT_TRUE(w->findChild<QAction*>("mniAPRDisclosure")->isEnabled());
    // APR Detail without the APR information says how to turn it on.
    w->Document().APRInfo = false;
    messages.clear();
    trigger(w, "mniAPRDetail");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("APR not calculated.")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("[F7]"));
    pages->setCurrentIndex(0);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(w->findChild<QAction*>("mniAPRDetail")->isEnabled());
    delete w;
}

// To Excel and To Word on the wizard write the workbook and the document of its schedule and hand them
// to the desktop: the cash-flow window's exporter.
TEST_F(WizardCommandsTest, ExcelAndWordExportsWriteTheWizardsSchedule)
{
    TcalcWizard* w = openWizard();
    w->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(w, "Unknown", "8");
    for (bool spreadsheet : {true, false}) {
        SCOPED_TRACE(spreadsheet ? "Excel" : "Word");
        const fs::path file = folder / "Data" / (spreadsheet ? "wizard.xlsx" : "wizard.docx");
        QUrl opened;
        platform::ui::setExportPathChooser([&](const QString&, const QString&) { return QString::fromStdString(file.string()); });
        platform::ui::setExportOpener([&](const QUrl& url) {
            opened = url;
            return true;
        });
        w->ExportToOffice(spreadsheet);
        platform::ui::setExportPathChooser(nullptr);
        platform::ui::setExportOpener(nullptr);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_GT(fs::file_size(file), 0u);
        EXPECT_EQ(opened.toLocalFile().toStdString(), file.string());
    }
    // PMT(8%/12, 36, -10000) = 313.36: what the exports were written from.
    EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 0.005);
    delete w;
}

// Closing with Save Last off writes no autosave; the bounds are stored all the same.
TEST_F(WizardCommandsTest, CloseStoresTheBoundsWithoutAnAutosave)
{
    TcalcWizard* w = openWizard();
    w->findChild<QAction*>("mniSaveLast")->setChecked(false);
    const std::string autosave = w->AutosavePath();
    ASSERT_FALSE(autosave.empty());
    w->setGeometry(40, 50, 900, 640);
    QPointer<TcalcWizard> alive(w);
    w->close();
    EXPECT_FALSE(fs::exists(autosave));
    const TBoundsRect b = AppInfo->ReadBounds({0, 0, 0, 0}, "QLedgerWMain1", 4000, 4000);
    EXPECT_EQ(b.Width, 900);
    EXPECT_EQ(b.Height, 640);
    EXPECT_FALSE(AppInfo->ReadBool("QLedgerNWMain", "SaveLast", true));
    delete alive.data();
}

// A series of 32,767 payments expanded, and the tabs clicked before anything was calculated: a message
// at most, never a crash, and the lines as they were.
TEST_F(WizardCommandsTest, HugeExpandAndEarlyTabClicksKeepTheLines)
{
    TQLedgerFront::setTemplateNames(kClassicPreviewTemplate, kClassicScheduleTemplate);
    TcalcWizard* w = openWizard();
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    for (int tab : {1, 2, 1, 2}) {
        pages->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(w->Document().LineCount(), 1);
    pages->setCurrentIndex(0);
    w->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(w, "Unknown", "8");
    w->EnterCell(2, colPeriods, "32767");
    ASSERT_EQ(w->Document().GetLine(2)->Count, 32767);
    messages.clear();
    trigger(w, "mniExpand");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("1054") || messages[0].contains("max periods")) << messages[0].toStdString();
    EXPECT_EQ(w->Document().LineCount(), 2);
    EXPECT_EQ(w->Document().GetLine(2)->Count, 32767);
    delete w;
}

// Random keys, cell moves and row commands over every step leave a working window with its first two lines.
TEST_F(WizardCommandsTest, RandomKeysAndClicksOverTheWizard)
{
    TcalcWizard* w = openWizard();
    w->Document().MultipleLoanWarning = false;
    w->show();
    typeEightPercentLoan(w, "313.36", "8");
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    std::optional<ModalCloser> closer(std::in_place);
    std::mt19937 random(20261216);
    const Qt::Key keys[] = {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_U, Qt::Key_1, Qt::Key_Minus, Qt::Key_Period, Qt::Key_Backspace, Qt::Key_Home};
    const char* commands[] = {"mniCut", "mniCopy", "mniPaste", "mniUndo", "mniInsertLine", "mniDeleteline", "mniSelectAll", "mniSort"};
    for (int round = 0; round < 300; ++round) {
        if (round % 40 == 0)
            w->GoToStep(static_cast<int>(random() % TcalcWizard::kSteps));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w->Grid();
        switch (random() % 3) {
        case 0:
            QTest::keyClick(target, keys[random() % std::size(keys)]);
            break;
        case 1:
            w->Grid()->setCurrentCell(1 + static_cast<int>(random() % 6), static_cast<int>(random() % 7));
            break;
        default:
            if (QAction* a = w->findChild<QAction*>(commands[random() % std::size(commands)]); a && a->isEnabled())
                a->trigger();
        }
        QApplication::processEvents();
    }
    closer.reset();
    const int lines = w->Document().LineCount();
    EXPECT_GE(lines, 2);
    for (int i = 1; i <= lines; ++i)
        EXPECT_EQ(w->Grid()->cell(i, colLine).toInt(), i) << "line numbers follow the lines";
    delete w;
}

}  // namespace
