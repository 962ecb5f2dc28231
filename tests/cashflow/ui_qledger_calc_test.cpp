// The classic cash-flow window driven as a user would, offscreen: its frame, typing a schedule into the
// grid, Calculate and Restore Unknowns, the row commands and their undo, and the file commands.
// Outside figures: spreadsheet PMT, RATE and FV.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

#include "cashflow/qledger_balance_dlg.h"
#include "cashflow/qledger_calc.h"
#include "cashflow/qledger_label_dlg.h"
#include "cashflow/qledger_loan_dlg.h"
#include "cashflow/qledger_rate_change_dlg.h"
#include "cashflow/qledger_rate_dlg.h"
#include "cashflow/qledger_round_dlg.h"
#include "cashflow/qledger_totals_dlg.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_file_reader.h"
#include "documents/calculator_kind.h"
#include "platform/files.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/export_place.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"
#include "shell/tlyra6_main.h"
#include "tests/cashflow/qledger_window_fixture.h"
#include "tests/support/date_keys.h"

namespace {

using namespace qledger_ui;
using qledger_test::QLedgerWindowTest;
namespace fs = std::filesystem;

TEST_F(QLedgerWindowTest, FrameMenusPagesAndDefaultSize)
{
    TcalcQLedger* w = open();
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->count(), 3);
    for (const char* name : {"btnNew", "btnOpen", "btnSave", "btnPrint", "btnInsert", "btnDelete", "btnExpand", "btnSort",
                             "btnCalculate", "btnRounding", "btnHelp"})
        EXPECT_NE(w->findChild<QToolButton*>(name), nullptr) << name;
    for (const char* name : {"mniNew", "mniOpen", "mniSave", "mniSaveAs", "mniUndo", "mniInsertLine", "mniDeleteline",
                             "mniRestore", "mniCalc", "mnuResettodefaultsize", "mniSaveLast", "mniLoadLast"})
        EXPECT_NE(w->findChild<QAction*>(name), nullptr) << name;
    EXPECT_EQ(w->findChild<QAction*>("mniCalc")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic 1");
    w->resize(1000, 700);
    trigger(w, "mnuResettodefaultsize");
    EXPECT_EQ(w->size(), QSize(868, 595));
    // A status bar 868 wide gets panels of 868 x 85 / 434 = 170.
    w->statusBar()->setFixedWidth(868);
    QResizeEvent resize(w->size(), w->size());
    QApplication::sendEvent(w, &resize);
    EXPECT_EQ(w->findChild<QLabel*>("stbPanel1")->width(), 170);
    EXPECT_EQ(AppInfo->ReadInteger("QLedgerNWMain", "RunTimes", 0), 1);
    delete w;
}

TEST_F(QLedgerWindowTest, CloseWritesBoundsEvenWithSavePositionsOffAndTheSecondWindowItsOwnAutosave)
{
    auto* w = new TcalcQLedger;
    TInstanceArgs args;
    args.instance = 2;
    args.savePositions = false;
    w->InitInstance(args);
    w->findChild<QAction*>("mniSaveLast")->setChecked(true);
    w->move(50, 60);
    w->resize(900, 620);
    EXPECT_EQ(fs::path(w->AutosavePath()).filename(), "Last2.qj1");
    w->close();
    QApplication::processEvents();
    TBoundsRect none{-1, -1, -1, -1};
    TBoundsRect r = AppInfo->ReadBounds(none, "QLedgerNWMain2", 4000, 4000);
    EXPECT_EQ(r.Width, 900);
    EXPECT_EQ(r.Height, 620);
    EXPECT_TRUE(fs::exists(folder / "Last2.qj1"));
    EXPECT_FALSE(fs::exists(folder / "Last.qj1"));
}

TEST_F(QLedgerWindowTest, PaymentSolvedRestoredThenRateSolved)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // PMT(8%/12, 36, -10000) = 313.3637
    EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 0.005);
    EXPECT_EQ(shown(w, 2, colAmount), "$313.36");
    EXPECT_EQ(w->Grid()->cell(2, colEndDate), "01/01/2029");
    EXPECT_TRUE(w->Calculated());
    shot(w, "qledger_input.png");
    w->resize(1100, 700);
    QApplication::processEvents();
    shot(w, "qledger_input_wide.png");
    // -FV(8%/12, 12, -313.36, 10000) = 6,928.69: the balance right after payment 12.
    TbufQLedger& doc = w->Document();
    const TDateTime payment12 = doc.GetLine(2)->Date + 334;  // 1 Jan 2027
    doc.ComputeBalance(payment12, true);
    EXPECT_NEAR(static_cast<double>(doc.BalanceAtDate), 6928.69, 0.015);

    trigger(w, "mniRestore");
    EXPECT_EQ(w->Grid()->cell(2, colAmount), "Unknown");

    // 12 x RATE(36, -313.36, 10000) = 7.99921 %
    w->EnterCell(2, colAmount, "313.36");
    typeRate(w, "U");
    EXPECT_TRUE(w->Document().RateUnknown);
    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(w->AnnualRateValue(), 7.99921, 0.00005);
    EXPECT_EQ(w->findChild<TcoNumEdit*>("edtNominalRate")->GetFormattedText(), "7.9992");
    // After the rate solve the balance is the spreadsheet's FV at the solved rate.
    doc.ComputeBalance(payment12, true);
    const double i = w->AnnualRateValue() / 1200, grown = std::pow(1 + i, 12);
    EXPECT_NEAR(static_cast<double>(doc.BalanceAtDate), 10000 * grown - 313.36 * (grown - 1) / i, 0.015);
    delete w;
}

TEST_F(QLedgerWindowTest, GridShowsRatesAndMoneyAndRefusesASecondUnknownNumber)
{
    TcalcQLedger* w = open();
    w->EnterCell(1, colAmount, "1234.5");
    EXPECT_EQ(shown(w, 1, colAmount), "$1,234.50");
    w->Document().WholeDollar = true;
    EXPECT_EQ(shown(w, 1, colAmount), "$1,235");
    w->Document().WholeDollar = false;

    w->Grid()->setCurrentCell(2, colEvent);
    EXPECT_EQ(w->Document().LineCount(), 2);
    EXPECT_EQ(w->findChild<QAction*>("mniUndo")->text(), "&Undo Insert");
    w->EnterCell(2, colEvent, "Rate Change");
    EXPECT_EQ(w->Document().GetLine(2)->KindCode, 4);
    w->EnterCell(2, colAmount, "7.5");
    EXPECT_EQ(shown(w, 2, colAmount), "7.5000%");
    EXPECT_EQ(w->Grid()->model()->index(1, colAmount).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(w->Grid()->model()->index(1, colAmount).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);

    w->Grid()->setCurrentCell(3, colEvent);
    w->EnterCell(3, colEvent, "Payment");
    w->EnterCell(3, colPeriods, "Unknown");
    EXPECT_EQ(w->Grid()->cell(3, colEndDate), "Pending");
    w->Grid()->setCurrentCell(4, colEvent);
    w->EnterCell(4, colEvent, "Payment");
    w->EnterCell(4, colPeriods, "Unknown");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Only one Unknown number is allowed in a problem");
    EXPECT_EQ(w->Document().GetLine(4)->CountText, "1");
    // A single occurrence shows neither frequency nor end date, and its frequency cell does not edit.
    EXPECT_EQ(w->Grid()->cell(4, colFrequency), "");
    // Under the Rule of 78 a rate change is refused and the line keeps the event it had.
    w->Document().ComputeMethod = 3;
    w->EnterCell(4, colEvent, "Rate Change");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "Rate changes, special series events, multiple loans, open balances and deposits/withdrawals are not allowed with Rule of 78.");
    EXPECT_EQ(w->Grid()->cell(4, colEvent), "Payment");
    EXPECT_NE(w->Document().GetLine(4)->KindCode, 4);
    delete w;
}

TEST_F(QLedgerWindowTest, UndoAndRedoAreInverse)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    auto lines = [&] { return w->Document().LineCount(); };
    ASSERT_EQ(lines(), 2);

    // One item undoes and, after an undone delete, paste or insert, redoes: its caption says which.
    QAction* undo = w->findChild<QAction*>("mniUndo");
    EXPECT_EQ(w->findChild<QAction*>("mniRedo"), nullptr);
    w->Grid()->setCurrentCell(2, colEvent);
    trigger(w, "mniDeleteline");
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(undo->text(), "&Undo Delete");
    trigger(w, "mniUndo");
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(w->Document().GetLine(2)->Count, 36);
    EXPECT_EQ(undo->text(), "&Redo Delete");
    EXPECT_TRUE(undo->isEnabled());
    trigger(w, "mniUndo");
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(undo->text(), "&Undo Delete");
    trigger(w, "mniUndo");
    ASSERT_EQ(lines(), 2);

    // Copy line 2, paste it in front of line 1, move the current row away: Undo removes the pasted line only.
    w->Grid()->markRow(2, true);
    trigger(w, "mniCopy");
    w->Grid()->markRow(2, false);
    w->Grid()->setCurrentCell(1, colEvent);
    trigger(w, "mniPaste");
    ASSERT_EQ(lines(), 3);
    w->Grid()->setCurrentCell(3, colDate);
    trigger(w, "mniUndo");
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(w->Document().GetLine(1)->KindCode, 8);
    EXPECT_EQ(w->Document().GetLine(2)->Count, 36);
    EXPECT_EQ(undo->text(), "&Redo Paste");

    // The toolbar's Sort expands the 36 payments and merges them back; Undo gives the expanded lines, and
    // a sort undone cannot be redone.
    w->findChild<QToolButton*>("btnSort")->click();
    EXPECT_EQ(lines(), 2);
    trigger(w, "mniUndo");
    EXPECT_EQ(lines(), 37);
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_FALSE(undo->isEnabled());
    delete w;
}

TEST_F(QLedgerWindowTest, SaveAsReopenAndTheAutosaveLeavesTheFileName)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    trigger(w, "mniCalc");
    const fs::path target = folder / "Data" / "loan";
    TcalcQLedger::setDialogAnswer([&](bool save, const QString&) {
        return TcalcQLedger::DialogAnswer{save ? QString::fromStdString(target.string()) : QString(), 1};
    });
    trigger(w, "mniSave");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(fs::exists(folder / "Data" / "loan.QJ1"));
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic  - [loan.QJ1]");
    EXPECT_FALSE(w->Modified());
    w->findChild<QAction*>("mniSaveLast")->setChecked(true);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(folder / "Last.qj1"));

    // Reopened from the main window: titled, the solved payment read back.
    auto* again = new TcalcQLedger;
    TInstanceArgs args;
    args.document = QString::fromStdString((folder / "Data" / "loan.QJ1").string());
    again->InitInstance(args);
    EXPECT_TRUE(again->HasFileName());
    ASSERT_EQ(again->Document().LineCount(), 2);
    EXPECT_NEAR(again->Document().GetLine(2)->Amount, 313.36, 0.005);
    delete again;

    // With Load Last the autosave opens untitled.
    AppInfo->WriteString("QLedgerNWMain", "LoadLast", "1");
    auto* last = new TcalcQLedger;
    last->InitInstance(TInstanceArgs{});
    EXPECT_FALSE(last->HasFileName());
    EXPECT_EQ(last->Document().LineCount(), 2);
    EXPECT_EQ(last->windowTitle(), "Q-Ledger! Classic");
    delete last;
}

// A file that is no schedule, and a schedule whose second event cannot be read: Open names the file (and the
// line), and the window keeps its lines, its title and its unsaved state.
TEST_F(QLedgerWindowTest, AFileThatIsNoScheduleChangesNothing)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    const fs::path bad = folder / "bad.qj1", damaged = folder / "damaged.qj1";
    std::ofstream(bad) << "<NotASchedule/>";
    w->WriteScheduleFile(damaged.string(), 1);
    std::string bytes;
    {
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t second = bytes.find("<EventAmount>", bytes.find("<EventAmount>") + 1);
    ASSERT_NE(second, std::string::npos);
    bytes.insert(second + 13, "12a");
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
    // A rate change whose new rate was taken out of the file by hand.
    const fs::path lostRate = folder / "lost_rate.qj1";
    {
        std::ifstream in(fs::path(TALLYRA_TEST_DATA) / "cashflow" / "rich.QJ1", std::ios::binary);
        std::string rich((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string rate = "\t\t<EventRate>0.0725</EventRate>\r\n";
        ASSERT_NE(rich.find(rate), std::string::npos);
        rich.erase(rich.find(rate), rate.size());
        std::ofstream(lostRate, std::ios::binary) << rich;
    }
    TbufQLedger& doc = w->Document();
    doc.GetLine(1)->Amount = 12000;  // differs from what the damaged file holds on its first line
    const struct {
        fs::path file;
        const char* names;  // what the message says besides the file's name
    } cases[] = {{bad, ""}, {damaged, "Line 2 cannot be read."}, {lostRate, "Bad file format. (EventRate) Line 3 cannot be read."}};
    platform::ui::setAskAnswer(QMessageBox::No);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        TcalcQLedger::setDialogAnswer([&](bool, const QString&) { return TcalcQLedger::DialogAnswer{QString::fromStdString(c.file.string()), 1}; });
        messages.clear();
        trigger(w, "mniOpen");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.back().startsWith("Error in loading " + QString::fromStdString(c.file.string()))) << messages.back().toStdString();
        EXPECT_TRUE(messages.back().contains(c.names)) << messages.back().toStdString();
        EXPECT_EQ(doc.LineCount(), 2);
        EXPECT_EQ(doc.GetLine(1)->Amount, 12000);
        EXPECT_TRUE(w->Modified());
        EXPECT_FALSE(w->HasFileName());
        EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic 1");
    }
    delete w;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the native layout carries the odd-days interest methods.
bool NativeLayout(const fs::path& p) { return ReadAll(p).find("LongInterestPmtMthd") != std::string::npos; }

TEST_F(QLedgerWindowTest, SaveAsksForANameChecksItAndTakesTheLayoutFromTheFilterThenTheExtension)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    const QString label = "Car loan from First Street Bank, 36 monthly payments at eight percent";
    w->findChild<QPlainTextEdit*>("memLabel")->setPlainText(label);

    // Edited but not calculated: the question, and No saves nothing.
    platform::ui::setAskAnswer(QMessageBox::No);
    messages.clear();
    trigger(w, "mniSave");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Calculated results need to be updated.\n\nCalculate? ");
    EXPECT_EQ(messages[1], "You must calculate the results before saving.\n\nYour inputs are not saved.");
    EXPECT_TRUE(fs::is_empty(folder / "Data"));
    EXPECT_TRUE(w->Modified());

    // Calculated and never saved: Save asks for a name, proposing the label's first 50 characters. A bare
    // name with the TValue filter gets its extension and the TValue layout.
    trigger(w, "mniCalc");
    QStringList proposals;
    std::vector<TcalcQLedger::DialogAnswer> answers;
    TcalcQLedger::setDialogAnswer([&](bool, const QString& proposed) {
        proposals << proposed;
        if (answers.empty())
            return TcalcQLedger::DialogAnswer{};
        auto next = answers.front();
        answers.erase(answers.begin());
        return next;
    });
    auto data = [&](const char* name) { return QString::fromStdString((folder / "Data" / name).string()); };
    // The TValue layout cannot keep the last-payment rounding: the user is told first, and Cancel writes
    // nothing and keeps the schedule unsaved.
    answers = {{data("car"), 2}};
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    messages.clear();
    trigger(w, "mniSave");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "TValue files keep no rounding choice; opened again, the schedule rounds to an open balance.");
    EXPECT_FALSE(fs::exists(folder / "Data" / "car.TV5"));
    EXPECT_TRUE(w->Modified());
    answers = {{data("car"), 2}};
    platform::ui::setAskAnswer(QMessageBox::Ok);
    trigger(w, "mniSave");
    ASSERT_EQ(proposals.size(), 2);
    EXPECT_EQ(proposals[0], label.left(50));
    ASSERT_TRUE(fs::exists(folder / "Data" / "car.TV5"));
    EXPECT_FALSE(NativeLayout(folder / "Data" / "car.TV5"));
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic  - [car.TV5]");
    platform::ui::setAskAnswer(QMessageBox::No);

    // A schedule extension typed decides the layout whatever the filter. A later Save goes by the extension.
    answers = {{data("typed.QJ1"), 2}};
    trigger(w, "mniSaveAs");
    ASSERT_TRUE(fs::exists(folder / "Data" / "typed.QJ1"));
    EXPECT_TRUE(NativeLayout(folder / "Data" / "typed.QJ1"));
    w->EnterCell(2, colPeriods, "24");
    trigger(w, "mniCalc");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    trigger(w, "mniSave");
    EXPECT_TRUE(NativeLayout(folder / "Data" / "typed.QJ1"));
    EXPECT_EQ(w->FileName(), (folder / "Data" / "typed.QJ1").string());

    // An existing name declined, then the dialog cancelled: the file name and the file stay as they were.
    const std::string before = ReadAll(folder / "Data" / "car.TV5");
    platform::ui::setAskAnswer(QMessageBox::No);
    messages.clear();
    proposals.clear();
    answers = {{data("car"), 2}};  // then Cancel
    trigger(w, "mniSaveAs");
    ASSERT_EQ(proposals.size(), 2);  // asked again after the refusal
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages[0], data("car.TV5") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(w->FileName(), (folder / "Data" / "typed.QJ1").string());
    EXPECT_EQ(ReadAll(folder / "Data" / "car.TV5"), before);

    // Opening a listed file again leaves the recent files in their order.
    ASSERT_TRUE(w->LoadScheduleFile(data("car.TV5")));
    const auto recent = w->Document().RecentFileNames;
    EXPECT_EQ(recent[0], (folder / "Data" / "typed.QJ1").string());
    EXPECT_EQ(recent[1], (folder / "Data" / "car.TV5").string());
    ASSERT_TRUE(w->LoadScheduleFile(data("car.TV5")));
    EXPECT_EQ(w->Document().RecentFileNames, recent);
    EXPECT_EQ(w->findChild<QAction*>("mniFile1")->text(), "1. " + data("typed.QJ1"));
    EXPECT_FALSE(w->findChild<QAction*>("mniFile3")->isVisible());

    // The export of a schedule kept as TValue writes the TValue layout.
    w->ExportScheduleCommand(data("car.xml"));
    EXPECT_TRUE(fs::exists(folder / "Data" / "car.xml"));
    EXPECT_EQ(w->Document().ScheduleFileFormat, 2);

    // A recent file chosen with unsaved changes asks first: Cancel opens nothing, No opens it.
    w->EnterCell(2, colPeriods, "30");
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    trigger(w, "mniFile1");
    EXPECT_EQ(w->FileName(), (folder / "Data" / "car.TV5").string());
    EXPECT_EQ(w->Document().GetLine(2)->Count, 30);
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(w, "mniFile1");
    EXPECT_EQ(w->FileName(), (folder / "Data" / "typed.QJ1").string());
    EXPECT_EQ(w->Document().GetLine(2)->Count, 24);
    delete w;
}

// A file whose name holds "&" is listed whole (no accelerator eats it) and opens from its item; neither
// window's own last schedule joins the list.
TEST_F(QLedgerWindowTest, RecentFilesKeepAnAmpersandAndLeaveTheLastSchedulesOut)
{
    const fs::path ampersand = folder / "Data" / "R&D loan.QJ1";
    writeCalculatedLoan(ampersand, "24");
    TcalcQLedger* w = open();
    for (const fs::path& last : {folder / "Last.qj1", folder / "Data" / "Last2.qj1"}) {
        writeCalculatedLoan(last);
        ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(last.string())));
    }
    EXPECT_FALSE(w->findChild<QAction*>("mniFile1")->isVisible());
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(ampersand.string())));
    QAction* item = w->findChild<QAction*>("mniFile1");
    EXPECT_EQ(item->text(), "1. " + QString::fromStdString(ampersand.string()).replace("&", "&&"));
    EXPECT_FALSE(w->findChild<QAction*>("mniFile2")->isVisible());
    w->NewDocument();
    item->trigger();
    EXPECT_EQ(w->FileName(), ampersand.string());
    EXPECT_EQ(w->Document().GetLine(2)->Count, 24);
    delete w;
}

// A last schedule the window cannot read is said at the start and never written over: the close after new work
// keeps it aside as it was and writes the work in its place. A readable one is written again.
TEST_F(QLedgerWindowTest, AnUnreadableLastScheduleIsKeptByteForByte)
{
    AppInfo->WriteString("QLedgerNWMain", "SaveLast", "1");
    AppInfo->WriteString("QLedgerNWMain", "LoadLast", "1");
    const std::string junk("\x01\x02not a schedule\xff\x00junk", 24);
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        const fs::path last = wizard ? folder / "Data" / "Last.qj1" : folder / "Last.qj1";
        fs::create_directories(last.parent_path());
        std::ofstream(last, std::ios::binary | std::ios::trunc) << junk;
        messages.clear();
        TQLedgerFront* w = wizard ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(1, false))
                                  : static_cast<TQLedgerFront*>(openWindow<TcalcQLedger>(1, false));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages[0].startsWith("Error in loading " + QString::fromStdString(last.string())))
            << messages[0].toStdString();
        EXPECT_EQ(w->Document().LineCount(), 1);
        if (wizard)
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stMore);
        typeEightPercentLoan(w, "313.36", "8");
        platform::ui::setAskAnswer(QMessageBox::No);
        QPointer<TQLedgerFront> alive(w);
        EXPECT_TRUE(w->close());
        delete alive.data();
        EXPECT_TRUE(ReadAll(fs::path(last.string() + ".unreadable")) == junk);
        EXPECT_FALSE(ReadAll(last) == junk);

        // Once readable, the last schedule is the window's own again.
        writeCalculatedLoan(last);
        TQLedgerFront* again = wizard ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(1, false))
                                      : static_cast<TQLedgerFront*>(openWindow<TcalcQLedger>(1, false));
        ASSERT_EQ(again->Document().LineCount(), 2);
        again->EnterCell(2, colPeriods, "30");
        QPointer<TQLedgerFront> againAlive(again);
        EXPECT_TRUE(again->close());
        delete againAlive.data();
        TQLedgerFront* third = wizard ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(1, false))
                                      : static_cast<TQLedgerFront*>(openWindow<TcalcQLedger>(1, false));
        ASSERT_EQ(third->Document().LineCount(), 2);
        EXPECT_EQ(third->Document().GetLine(2)->Count, 30);
        delete third;
    }
}

TEST_F(QLedgerWindowTest, OptionsTheTValueLayoutCannotHoldRefuseItAndWriteNothing)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    trigger(w, "mniCalc");
    w->Document().LongInterestPmtMthd = 1;
    const fs::path target = folder / "Data" / "enhanced.tv5";
    TcalcQLedger::setDialogAnswer([&](bool, const QString&) { return TcalcQLedger::DialogAnswer{QString::fromStdString(target.string()), 2}; });
    messages.clear();
    trigger(w, "mniSaveAs");
    EXPECT_EQ(messages, QStringList{"Enhanced options that are not TValue compatible are being used.\nYou must save as a QJ1 file."});
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(w->Modified());
    EXPECT_FALSE(w->HasFileName());
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic 1");
    delete w;
}

TEST_F(QLedgerWindowTest, ADropAsksAboutUnsavedChangesAndRestoreWaitsForACalculation)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    trigger(w, "mniCalc");
    const fs::path file = folder / "Data" / "drop.qj1";
    w->WriteScheduleFile(file.string(), 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(w, "mniNew");
    typeEightPercentLoan(w, "Unknown", "9");
    // Restore Unknowns before any calculation leaves the lines alone.
    trigger(w, "mniRestore");
    EXPECT_EQ(w->Grid()->cell(2, colAmount), "Unknown");
    EXPECT_EQ(w->Document().GetLine(2)->Count, 36);

    auto drop = [&](const fs::path& p) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(p.string()))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    messages.clear();
    ASSERT_TRUE(w->Modified());
    drop(file);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Do you want to save the changes?");
    EXPECT_EQ(w->Grid()->cell(2, colAmount), "Unknown");
    EXPECT_FALSE(w->HasFileName());
    platform::ui::setAskAnswer(QMessageBox::No);
    drop(file);
    EXPECT_TRUE(w->HasFileName());
    EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 0.005);
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, BalanceWindowAtADateAndItsBalloon)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    trigger(w, "mniCalc");
    TfrmBalanceDlg dialog;
    dialog.SetDocument(&w->Document());
    dialog.show();
    dialog.findChild<QDateEdit*>("dtpBalanceDate")->setDate(QDate(2027, 1, 1));
    dialog.findChild<QPushButton*>("btnCalculate")->click();
    // -FV(8%/12, 12, -313.36, 10000) = 6,928.69, and Balance does not calculate the schedule again.
    EXPECT_NEAR(static_cast<double>(dialog.findChild<TcoNumEdit*>("edtBalance")->NumericValue()), 6928.69, 0.015);
    // The help's example quotes the balance as the dialog shows it (interest rounded to the cent each period).
    {
        const QString shownBalance = dialog.findChild<TcoNumEdit*>("edtBalance")->DisplayedText();
        EXPECT_EQ(shownBalance, "6,928.68");
        std::ifstream help(TALLYRA_TEST_DATA "/../../resources/help/cash_flow_schedule.html");
        const std::string page((std::istreambuf_iterator<char>(help)), std::istreambuf_iterator<char>());
        EXPECT_NE(page.find("<b>" + shownBalance.toStdString() + "</b>"), std::string::npos);
    }
    EXPECT_TRUE(dialog.findChild<TcoNumEdit*>("edtPrincipalAmt")->isVisible());
    shot(&dialog, "qledger_balance.png");
    auto* balloon = dialog.findChild<QPushButton*>("btnBalloon");
    ASSERT_TRUE(balloon->isEnabled());
    balloon->click();
    EXPECT_TRUE(dialog.BalloonCreated());
    EXPECT_EQ(w->Document().LineCount(), 3);
    EXPECT_NEAR(w->Document().GetLine(3)->Amount, dialog.Balance(), 1e-9);
    // Both unknown: the one-unknown message and nothing else.
    TfrmBalanceDlg both;
    both.SetDocument(&w->Document());
    both.show();
    QTest::keyClick(both.findChild<QDateEdit*>("dtpBalanceDate"), Qt::Key_U);
    both.findChild<QPushButton*>("btnCalculate")->click();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Only one unknown is allowed in the balance window.");
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, ChartsByYearOfTheExampleAndNoneBeforeCalculating)
{
    TcalcQLedger* w = open();
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    pages->setCurrentIndex(2);  // one line: nothing to calculate, back to the input page
    EXPECT_EQ(pages->currentIndex(), 0);
    typeEightPercentLoan(w, "Unknown", "8");
    pages->setCurrentIndex(2);  // leaving the input page calculates
    ASSERT_EQ(pages->currentIndex(), 2);
    auto* amount = w->findChild<platform::chart::Chart*>("chtPIAllocation");
    const int interest = amount->series("Series1");
    // Payments from February 2026 to January 2029: one point a calendar year, 2026 to 2029.
    ASSERT_EQ(amount->pointCount(interest), 4);
    EXPECT_EQ(amount->seriesTitle(interest), "Interest");
    QTest::qWait(100);
    shot(w, "qledger_charts.png");
    w->resize(1100, 700);
    QApplication::processEvents();
    shot(w, "qledger_charts_wide.png");
    w->findChild<QTabWidget*>("pgCharts")->setCurrentIndex(1);
    shot(w, "qledger_charts_percent.png");
    w->findChild<QTabWidget*>("pgCharts")->setCurrentIndex(2);
    shot(w, "qledger_charts_totals.png");
    pages->setCurrentIndex(0);
    EXPECT_EQ(amount->pointCount(interest), 0);
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, TotalsOfALoanAndPaymentSchedule)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    trigger(w, "mniCalc");
    TbufQLedger& doc = w->Document();
    doc.SetupReportColumns();
    doc.BuildReportLines();
    TfrmTotals dialog;
    dialog.SetTransactions(&doc.Transactions);
    dialog.SetLineCodes({8, 9});
    dialog.SetColumnLayout(doc.ColumnLayout);
    dialog.SetReportKind(doc.ReportKind);
    dialog.show();
    auto value = [&](const char* name) { return static_cast<double>(dialog.findChild<TcoNumEdit*>(name)->NumericValue()); };
    EXPECT_EQ(dialog.findChild<QGroupBox*>("gbLoanTotal")->title(), " Loan ");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("gbPmtTotal")->title(), " Payment ");
    EXPECT_TRUE(dialog.findChild<QGroupBox*>("gbInterest")->isVisible());
    for (const char* hidden : {"gbIntPaid", "gbPrinPaid", "gbLoan1", "gbPmt1"})
        EXPECT_FALSE(dialog.findChild<QGroupBox*>(hidden)->isVisible()) << hidden;
    shot(&dialog, "qledger_totals.png");
    EXPECT_NEAR(value("edtTotalLoan"), 10000, 0.005);
    // 36 x PMT(8%/12, 36, -10000) - 10000 = 1,281.09 (the last payment takes up the rounding).
    EXPECT_NEAR(value("edtInterest"), 1281.09, 0.05);
    EXPECT_NEAR(value("edtTotalPmt"), value("edtTotalLoan") + value("edtInterest"), 0.01);
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, UntitledWorkIsAskedAboutAtCloseAndCancelKeepsTheWindow)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    w->findChild<QAction*>("mniSaveLast")->setChecked(true);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Do you want to save the changes?");
    // The close stored the autosave and the bounds all the same, and the window kept its (lack of a) name.
    EXPECT_TRUE(fs::exists(folder / "Last.qj1"));
    EXPECT_FALSE(w->HasFileName());
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic 1");
    EXPECT_TRUE(w->isVisible());
    // A one-line schedule closes without a question.
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(w, "mniNew");
    ASSERT_EQ(w->Document().LineCount(), 1);
    messages.clear();
    w->EnterCell(1, colAmount, "500");
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages.isEmpty());
}

// A saved schedule changed, then Cancel at close: the autosave is written beside, and the window still
// names the user's file, which the next Save writes without asking for a name.
TEST_F(QLedgerWindowTest, CancelAtCloseKeepsTheFileTheNextSaveWrites)
{
    const fs::path file = folder / "Data" / "kept.qj1";
    writeCalculatedLoan(file);
    TcalcQLedger* w = open();
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(file.string())));
    const QString title = w->windowTitle();
    w->EnterCell(2, colPeriods, "24");
    trigger(w, "mniCalc");
    w->findChild<QAction*>("mniSaveLast")->setChecked(true);
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(fs::exists(folder / "Last.qj1"));
    EXPECT_EQ(w->FileName(), file.string());
    EXPECT_EQ(w->windowTitle(), title);
    bool asked = false;
    TcalcQLedger::setDialogAnswer([&](bool, const QString&) {
        asked = true;
        return TcalcQLedger::DialogAnswer{};
    });
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    trigger(w, "mniSave");
    EXPECT_FALSE(asked);
    EXPECT_FALSE(w->Modified());
    TbufQLedger reread;
    TXMLReadWrite().LoadDocument(file, reread);
    EXPECT_EQ(reread.GetLine(2)->Count, 24);
    delete w;
}

// With Load Last on, a document handed over opens titled in place of the autosave.
TEST_F(QLedgerWindowTest, AHandedOverDocumentWinsOverTheAutosave)
{
    const fs::path file = folder / "Data" / "handed.qj1";
    writeCalculatedLoan(file);
    writeCalculatedLoan(folder / "Last.qj1", "12");
    AppInfo->WriteString("QLedgerNWMain", "LoadLast", "1");
    auto* w = new TcalcQLedger;
    TInstanceArgs args;
    args.document = QString::fromStdString(file.string());
    w->InitInstance(args);
    EXPECT_TRUE(w->HasFileName());
    EXPECT_EQ(w->FileName(), file.string());
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Classic  - [handed.qj1]");
    ASSERT_EQ(w->Document().LineCount(), 2);
    EXPECT_EQ(w->Document().GetLine(2)->Count, 36);
    delete w;
}

TEST_F(QLedgerWindowTest, TheCommandLineFileOpensInTheFirstWindowOnly)
{
    const fs::path file = folder / "Data" / "started.qj1";
    writeCalculatedLoan(file);
    AppInfo->SetBool("Tips", false);
    SetCalculatorFactory("TcalcQLedger", &MakeCalculator<TcalcQLedger>);
    auto* main = new TfrmTlyraMain;
    main->kindFromExtension = [](const QString& name) { return CalculatorKindFromExtension(name.toStdString()); };
    main->PendingDocument = QString::fromStdString(file.string());
    main->OpenDataFile();
    const int entry = CalculatorByClass("TcalcQLedger");
    auto* first = dynamic_cast<TcalcQLedger*>(main->Slot(entry, 1));
    ASSERT_NE(first, nullptr) << messages.join("\n").toStdString();
    EXPECT_TRUE(first->HasFileName());
    EXPECT_EQ(first->Document().LineCount(), 2);
    auto* second = dynamic_cast<TcalcQLedger*>(main->OpenCalculator(entry));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasFileName());
    EXPECT_EQ(second->Document().LineCount(), 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    delete main;
    SetCalculatorFactory("TcalcQLedger", nullptr);
}

TEST_F(QLedgerWindowTest, MainWindowOpensTwoAtMostAndHandsOverADocumentTitled)
{
    AppInfo->SetBool("Tips", false);
    SetCalculatorFactory("TcalcQLedger", &MakeCalculator<TcalcQLedger>);
    auto* main = new TfrmTlyraMain;
    const int entry = CalculatorByClass("TcalcQLedger");
    auto* first = dynamic_cast<TcalcQLedger*>(main->OpenCalculator(entry));
    ASSERT_NE(first, nullptr);
    typeEightPercentLoan(first, "313.36", "8");
    trigger(first, "mniCalc");
    const fs::path file = folder / "Data" / "two.qj1";
    first->WriteScheduleFile(file.string(), 1);
    auto* second = dynamic_cast<TcalcQLedger*>(main->OpenCalculator(entry, QString::fromStdString(file.string())));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->HasFileName());
    EXPECT_EQ(second->windowTitle(), "Q-Ledger! Classic  - [two.qj1]");
    EXPECT_EQ(second->Document().LineCount(), 2);
    EXPECT_EQ(main->OpenCalculator(entry), nullptr);
    EXPECT_EQ(messages.back(), "Maximum number of this calculator displayed.");
    platform::ui::setAskAnswer(QMessageBox::No);
    delete main;
    SetCalculatorFactory("TcalcQLedger", nullptr);
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, RoundingLabelAndMultipleLoanWindows)
{
    {  // A target of a specific line (from a file) shows Last; OK stores Last. No rounding yet: the unknown text.
        TfrmRoundingDlg dialog;
        dialog.RoundingChoice = 3;
        dialog.LastPaymentName = "Payment";
        dialog.BalloonName = "Withdrawal";
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("rgRoundingItem0")->isChecked());
        EXPECT_EQ(dialog.findChild<QRadioButton*>("rgRoundingItem0")->text(), "&Last Payment");
        EXPECT_EQ(dialog.findChild<QRadioButton*>("rgRoundingItem2")->text(), "&Balloon (create an additional Withdrawal)");
        EXPECT_EQ(dialog.findChild<QLabel*>("lRoundingMessage")->text(), "The rounding amount is unknown. Click calculate.");
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(dialog.RoundingChoice, 0);
    }
    {  // Open Balance and Ignore stand for codes 4 and 5.
        TfrmRoundingDlg dialog;
        dialog.RoundingChoice = 5;
        dialog.LastRoundingAmount = 0.456;
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("rgRoundingItem4")->isChecked());
        EXPECT_EQ(dialog.findChild<QLabel*>("lRoundingMessage")->text(), "The last known rounding amount is 0.46");
        dialog.findChild<QRadioButton*>("rgRoundingItem3")->setChecked(true);
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(dialog.RoundingChoice, 4);
    }
    {  // A label longer than the typing limit is kept whole.
        TfrmLabelDlg dialog;
        const QString label(10000, 'x');
        dialog.SetText(label);
        EXPECT_EQ(dialog.Text(), label);
        TfrmLabelDlg typed;
        typed.SetText(QString(999, 'y'));
        QTest::keyClicks(typed.findChild<QPlainTextEdit*>("memLabel"), "zzz");
        EXPECT_EQ(typed.Text().size(), 1000);
    }
    {
        TfrmLoanlDlg dialog;
        dialog.findChild<QCheckBox*>("cbxDisableMsg")->setChecked(true);
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_TRUE(dialog.DisableMessage);
    }
}

// A schedule of the third user loan name and the fourth payment name: Rounding offers those two for First and
// Last, and the balloon under the second name, whatever the standard names are.
TEST_F(QLedgerWindowTest, RoundingOffersTheUserNamesTheScheduleUses)
{
    TcalcQLedger* w = open();
    TbufQLedger& doc = w->Document();
    doc.UserLoanPmtEvents = true;
    doc.UserLoanPmtStrs = {"Lease", "Lease Payment", "Commission", "Residual", "Extra", "Final"};
    w->EnterCell(1, colEvent, "Commission");
    w->EnterCell(1, colDate, "01/01/2026");
    w->EnterCell(1, colAmount, "10,000.00");
    w->Grid()->setCurrentCell(2, colEvent);
    w->EnterCell(2, colEvent, "Residual");
    w->EnterCell(2, colDate, "02/01/2026");
    w->EnterCell(2, colAmount, "Unknown");
    w->EnterCell(2, colPeriods, "36");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(doc.GetLine(1)->KindCode, 16);
    ASSERT_EQ(doc.GetLine(2)->KindCode, 18);
    doc.RoundingMethod = 0;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmRoundingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto item = [dialog](int i) { return dialog->findChild<QRadioButton*>(QStringLiteral("rgRoundingItem%1").arg(i)); };
        EXPECT_EQ(item(0)->text(), "&Last Residual");
        EXPECT_EQ(item(1)->text(), "&First Commission");
        EXPECT_EQ(item(2)->text(), "&Balloon (create an additional Lease Payment)");
        EXPECT_TRUE(item(0)->isChecked());
        item(1)->setChecked(true);
        dialog->findChild<QPushButton*>("btnOk")->click();
    });
    trigger(w, "mniRounding");
    EXPECT_EQ(doc.RoundingMethod, 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, SchedulePagePagesAndTheQuestionsBeforeOutput)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    // An unknown left: No to the question opens nothing.
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(w, "mniBalance");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "You must calculate for unknown values before getting a Balance.  Would you like to calculate for unknowns now?");
    EXPECT_FALSE(w->Calculated());

    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    messages.clear();
    pages->setCurrentIndex(1);
    ASSERT_EQ(pages->currentIndex(), 1) << messages.join("\n").toStdString();
    auto* pane = w->SchedulePane();
    ASSERT_GE(pane->pageCount(), 1);
    EXPECT_EQ(pane->page(), 1);
    QApplication::processEvents();
    shot(w, "qledger_schedule.png");
    w->resize(1100, 700);
    QApplication::processEvents();
    shot(w, "qledger_schedule_wide.png");
    w->resize(868, 595);
    auto* pageBox = w->findChild<QLineEdit*>("edtPageNo");
    pageBox->setText("99");
    emit pageBox->editingFinished();
    EXPECT_EQ(pane->page(), pane->pageCount());
    EXPECT_EQ(pageBox->text().toInt(), pane->pageCount());
    EXPECT_FALSE(w->findChild<QPushButton*>("btnNext")->isEnabled());

    messages.clear();
    trigger(w, "mniAPRDetail");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("APR not calculated.")) << messages[0].toStdString();
    EXPECT_FALSE(w->findChild<QAction*>("mniPrintChart")->isEnabled());  // a chart page command

    // The menu bar greys the Edit menu on this page; back on the input page it is offered again.
    auto* menus = w->findChild<QMenuBar*>();
    auto* editMenu = w->findChild<QMenu*>("mniEdit");
    ASSERT_NE(editMenu, nullptr);
    emit menus->hovered(editMenu->menuAction());
    EXPECT_FALSE(editMenu->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(editMenu->isEnabled());
    delete w;
}

}  // namespace

namespace {

// Both windows: the wizard on its last step takes bad input as the classic window does.
TEST_F(QLedgerWindowTest, BadInputKeepsTheLines)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        typeEightPercentLoan(w, "313.36", "8");
        messages.clear();
        w->EnterCell(2, colAmount, "abc");
        w->EnterCell(2, colPeriods, "0");
        w->EnterCell(2, colPeriods, "40000");
        EXPECT_EQ(messages.size(), 3);
        EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 1e-9);
        EXPECT_EQ(w->Document().GetLine(2)->Count, 36);
        // A folder dropped or opened is no schedule: said so, the lines as they were.
        messages.clear();
        EXPECT_FALSE(w->LoadScheduleFile(QString::fromStdString(folder.string())));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Error in loading ")) << messages[0].toStdString();
        EXPECT_EQ(w->Document().LineCount(), 2);

        // A page of text typed or pasted into a cell is refused like any other bad text.
        QString page;
        for (int i = 0; i < 80; ++i)
            page += QStringLiteral("Line %1 of a letter pasted by mistake, with 12.50 and 01/02/2026 in it\n").arg(i);
        messages.clear();
        w->EnterCell(2, colDate, page);
        EXPECT_EQ(messages, QStringList{"Enter a valid date."});
        platform::ui::Clipboard::setText(page.toStdString());
        w->Grid()->setCurrentCell(2, colAmount);
        trigger(w, "mniPaste");
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[1], "Enter an amount of at most 999,999,999.99.");
        ASSERT_EQ(w->Document().LineCount(), 2);
        EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 1e-9);
        EXPECT_EQ(w->Grid()->cell(2, colDate), "02/01/2026");
        // A value on the clipboard goes into the current cell itself, not the line below it.
        platform::ui::Clipboard::setText("1,250.00\n");
        trigger(w, "mniPaste");
        EXPECT_NEAR(w->Document().GetLine(2)->Amount, 1250, 1e-9);
        // A cell copied after a line copy: Paste gives the cell, not the line.
        w->Grid()->markRow(1, true);
        trigger(w, "mniCopy");
        w->Grid()->markRow(1, false);
        w->EnterCell(1, colAmount, "313.36");
        trigger(w, "mniCopy");
        EXPECT_EQ(platform::ui::Clipboard::text(), "313.36");
        w->Grid()->setCurrentCell(2, colAmount);
        trigger(w, "mniPaste");
        ASSERT_EQ(w->Document().LineCount(), 2);
        EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 1e-9);
        w->EnterCell(1, colAmount, "10,000.00");

        // A file far too large to be a schedule (sparse: it takes no room), dropped: said so, nothing read.
        const fs::path huge = folder / "huge.qj1";
        std::ofstream(huge).close();
        fs::resize_file(huge, 200u << 20);
        messages.clear();
        EXPECT_FALSE(w->LoadScheduleFile(QString::fromStdString(huge.string())));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Error in loading ")) << messages[0].toStdString();
        EXPECT_EQ(w->Document().LineCount(), 2);
        EXPECT_TRUE(w->Modified());

        // A target that cannot be written (a folder stands in the name's place): the error, the window unsaved.
        trigger(w, "mniCalc");
        fs::create_directories(folder / "Data" / "taken.QJ1");
        TcalcQLedger::setDialogAnswer([&](bool, const QString&) {
            return TcalcQLedger::DialogAnswer{QString::fromStdString((folder / "Data" / "taken.QJ1").string()), 1};
        });
        platform::ui::setAskAnswer(QMessageBox::Yes);
        messages.clear();
        trigger(w, "mniSaveAs");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(w->Modified());
        EXPECT_FALSE(w->HasFileName());
        EXPECT_EQ(w->windowTitle(), w->TitleText() + " 1");
        EXPECT_EQ(w->Document().LineCount(), 2);
        EXPECT_TRUE(fs::is_directory(folder / "Data" / "taken.QJ1"));
        delete w;
    }
}

TEST_F(QLedgerWindowTest, ALongLabelIsKeptWholeAndTheLineAfterTheLastTheGridHoldsIsRefused)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    trigger(w, "mniCalc");
    QString label;
    while (label.size() < 10000)
        label += QStringLiteral("A long note on the schedule. ");
    label.truncate(10000);
    w->findChild<QPlainTextEdit*>("memLabel")->setPlainText(label);
    w->ShowFirstLabelLine();
    const fs::path file = folder / "Data" / "long.qj1";
    w->WriteScheduleFile(file.string(), 1);
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(file.string())));
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("memLabel")->toPlainText(), label.trimmed());

    // Fill the document to its limit of 1,613 lines; the row below them makes no line but says why.
    TbufQLedger& doc = w->Document();
    while (doc.LineCount() < TbufQLedger::kMaxLines)
        doc.AppendLine(doc.Rows);
    w->UpdateGridAfterEdit();
    w->RefreshGrid();
    messages.clear();
    w->Grid()->setCurrentCell(TbufQLedger::kMaxLines + 1, colEvent);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_NE(messages[0].indexOf("over max periods"), -1) << messages[0].toStdString();
    EXPECT_EQ(doc.LineCount(), TbufQLedger::kMaxLines);
    // Insert at the limit is refused the same way, the lines as they were.
    w->Grid()->setCurrentCell(2, colEvent);
    trigger(w, "mniInsertLine");
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(doc.LineCount(), TbufQLedger::kMaxLines);
    EXPECT_NEAR(doc.GetLine(2)->Amount, 313.36, 1e-9);
    delete w;
}

}  // namespace

namespace {

TEST_F(QLedgerWindowTest, RangedExportsLeaveTheWholeScheduleToTotalsAndCharts)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    trigger(w, "mniCalc");
    TbufQLedger& doc = w->Document();
    const int rows = doc.Transactions.Count();
    doc.ReportRange = true;
    doc.ReportStartDate = doc.GetLine(2)->Date + 365;
    doc.ReportEndDate = doc.GetLine(2)->Date + 600;
    const fs::path xlsx = folder / "Data" / "loan.xlsx";
    platform::ui::setExportPathChooser([&](const QString&, const QString&) { return QString::fromStdString(xlsx.string()); });
    platform::ui::setExportOpener([](const QUrl&) { return true; });
    w->ExportToOffice(true);
    w->ExportScheduleCommand(QString::fromStdString((folder / "Data" / "loan.xml").string()));
    platform::ui::setExportPathChooser(nullptr);
    platform::ui::setExportOpener(nullptr);
    EXPECT_TRUE(fs::exists(xlsx));
    EXPECT_TRUE(fs::exists(folder / "Data" / "loan.xml"));
    EXPECT_EQ(doc.Transactions.Count(), rows);
    w->FillCharts();
    auto* amount = w->findChild<platform::chart::Chart*>("chtPIAllocation");
    EXPECT_EQ(amount->pointCount(amount->series("Series1")), 4);  // 2026 to 2029, the whole schedule
    delete w;
}

TEST_F(QLedgerWindowTest, RateDetailWindowConvertsTheRateAndTheRateBoxTakesIt)
{
    // Textbook conversions of 12 % nominal: monthly (1.01^12 - 1 = 12.6825 %), continuous over a 365-day
    // year (n = 365: 12.7475 %), none for exact days or under the U.S. Rule.
    struct Case {
        int method, compounding;
        const char *effective, *periodic, *daily;
        bool effectiveOn, periodicOn;
    } cases[] = {{0, 6, "12.683", "1.00000", "0.03288", true, true},
                 {0, 0, "12.747", "0.00000", "0.03288", true, false},
                 {0, 12, "0.000", "0.03288", "0.03288", false, true},
                 {1, 6, "0.000", "1.00000", "0.03288", false, true}};
    for (const Case& c : cases) {
        TfrmRateDlg dialog;
        dialog.SetComputeMethod(c.method);
        dialog.SetCompounding(c.compounding);
        dialog.SetYearLength(2);
        dialog.SetNominalRate("12");
        dialog.show();
        SCOPED_TRACE(c.compounding);
        EXPECT_EQ(dialog.EffectiveRateText, c.effective);
        EXPECT_EQ(dialog.PeriodicRateText, c.periodic);
        EXPECT_EQ(dialog.DailyRateText, c.daily);
        EXPECT_EQ(dialog.findChild<TcoNumEdit*>("edtEffectiveRate")->isEnabled(), c.effectiveOn);
        EXPECT_EQ(dialog.findChild<TcoNumEdit*>("edtPeriodicRate")->isEnabled(), c.periodicOn);
        if (c.compounding == 6)
            shot(&dialog, "qledger_rate_detail.png");
    }
    TcalcQLedger* w = open();
    w->Document().DefaultCompounding = 8;  // quarterly
    typeRate(w, "8");
    // 5 % a quarter typed in the periodic rate is 20 % a year; OK hands it to the rate box.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmRateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NEAR(static_cast<double>(dialog->findChild<TcoNumEdit*>("edtNominalRate")->NumericValue()), 8, 1e-9);
        auto* periodic = dialog->findChild<TcoNumEdit*>("edtPeriodicRate");
        dialog->activateWindow();
        periodic->setFocus();
        QTest::keyClick(periodic, Qt::Key_Backspace);
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(periodic, Qt::Key_Backspace);
        QTest::keyClicks(periodic, "5");
        EXPECT_NEAR(dialog->NominalRate(), 20, 1e-9);
        // The periodic rate is never the unknown.
        QTest::keyClicks(periodic, "U");
        EXPECT_FALSE(periodic->GetFormattedText().contains("Unknown"));
        dialog->findChild<QPushButton*>("btnOk")->click();
    });
    w->findChild<QPushButton*>("btnRate")->click();
    EXPECT_NEAR(w->AnnualRateValue(), 20, 1e-9);
    EXPECT_NEAR(static_cast<double>(w->findChild<TcoNumEdit*>("edtNominalRate")->NumericValue()), 20, 1e-9);
    EXPECT_NEAR(w->Document().CompoundingPeriodRate, 5, 1e-9);
    delete w;
}

// The rate detail window writes its rates in the user's format and reads them back in it: 12 % nominal
// compounded monthly is 1.01^12 - 1 = 12.6825 % effective, 1 % a month and 12 / 365 = 0.032877 % a day.
TEST_F(QLedgerWindowTest, RateDetailWindowReadsItsRatesInTheUsersFormat)
{
    for (const qledger_test::FormatProfile& p : qledger_test::kFormatProfiles) {
        SCOPED_TRACE(p.name);
        qledger_test::FormatProfileGuard guard(p);
        TfrmRateDlg dialog;
        dialog.SetComputeMethod(0);
        dialog.SetCompounding(6);
        dialog.SetYearLength(2);
        dialog.SetNominalRate(p.written("12.5"));
        EXPECT_DOUBLE_EQ(dialog.NominalRate(), 12.5);
        dialog.SetNominalRate("12");
        dialog.show();
        const struct {
            const char* edit;
            const QString& text;
            const char* usText;
            double value;
        } rates[] = {{"edtEffectiveRate", dialog.EffectiveRateText, "12.683", 12.683},
                     {"edtPeriodicRate", dialog.PeriodicRateText, "1.00000", 1},
                     {"edtDailyRate", dialog.DailyRateText, "0.03288", 0.03288}};
        for (const auto& r : rates) {
            EXPECT_EQ(r.text, p.written(r.usText)) << r.edit;
            EXPECT_NEAR(static_cast<double>(dialog.findChild<TcoNumEdit*>(r.edit)->NumericValue()), r.value, 1e-12) << r.edit;
        }
    }
}

// 7.25 % typed key by key as the user writes it, looked at through ">>" and taken with OK, is the schedule's
// rate in either window: (1 + 0.0725 / 12)^12 - 1 = 7.49583 %, 7.25 / 12 = 0.604167 %, over the windows'
// 360-day year 7.25 / 360 = 0.020139 % a day, and PMT(7.25 % / 12, 36, -10000) = 309.9153.
TEST_F(QLedgerWindowTest, RateTypedInTheUsersFormatGoesThroughTheDetailWindowIntoTheSchedule)
{
    inEachProfileAndLayout([&](const qledger_test::FormatProfile& p, bool wizard, TQLedgerFront* w) {
        typeProfileLoan(w, p, "Unknown", "36");
        TcoNumEdit* rate = rateBox(w);
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(rate, p.rateKeys);
        QTest::keyClick(rate, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(w->AnnualRateValue(), 7.25);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmRateDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = true;
            EXPECT_NEAR(static_cast<double>(dialog->findChild<TcoNumEdit*>("edtNominalRate")->NumericValue()), 7.25, 1e-12);
            EXPECT_EQ(dialog->EffectiveRateText, p.written("7.496"));
            EXPECT_EQ(dialog->PeriodicRateText, p.written("0.60417"));
            EXPECT_EQ(dialog->DailyRateText, p.written("0.02014"));
            EXPECT_NEAR(static_cast<double>(dialog->findChild<TcoNumEdit*>("edtEffectiveRate")->NumericValue()), 7.496, 1e-12);
            if (!wizard && p.settings.decimalSeparator == ",")
                shot(dialog, "qledger_rate_detail_decimal_comma.png");
            dialog->findChild<QPushButton*>("btnOk")->click();
        });
        w->findChild<QPushButton*>(wizard ? "btnRate2" : "btnRate")->click();
        ASSERT_TRUE(opened);
        TbufQLedger& doc = w->Document();
        EXPECT_DOUBLE_EQ(w->AnnualRateValue(), 7.25);
        EXPECT_DOUBLE_EQ(doc.AnnualRate, 7.25);
        EXPECT_EQ(rate->GetFormattedText(), p.written("7.2500"));
        EXPECT_NEAR(doc.EffectiveRate, 7.496, 1e-12);
        EXPECT_NEAR(doc.CompoundingPeriodRate, 0.60417, 1e-12);
        EXPECT_NEAR(doc.DailyRate, 0.02014, 1e-12);
        w->CalculateCommand();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_NEAR(doc.GetLine(2)->Amount, 309.92, 0.005);
    });
}

// The schedule's commands and preview stand in a frame without a caption; F2 is the hidden "Temp" item.
TEST_F(QLedgerWindowTest, ScheduleFrameAndTheHiddenTempItem)
{
    TcalcQLedger* w = open();
    auto* frame = w->findChild<QGroupBox*>("gbAmortSchedule");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->title().isEmpty());
    EXPECT_TRUE(frame->isAncestorOf(w->findChild<QWidget*>("frxPreview")));
    auto* temp = w->findChild<QAction*>("mniTemp");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->text(), "Temp");
    EXPECT_EQ(temp->shortcut(), QKeySequence(Qt::Key_F2));
    delete w;
}

// The rate box says what it takes when entered, and refuses at the key a second kind of unknown and a negative
// rate under Continuous compounding, each with its reason.
TEST_F(QLedgerWindowTest, RateBoxSaysItsHelpAndRefusesASecondUnknownAndANegativeContinuousRate)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "");
    w->show();
    QApplication::setActiveWindow(w);
    auto* rate = rateBox(w);
    w->Grid()->setFocus();
    rate->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("memHelp")->toPlainText().startsWith(
        "Enter the interest rate for the note as a percentage (e.g. 8.5).  To calculate the rate, type \"U\""));

    messages.clear();
    QTest::keyClicks(rate, "U");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Unknown values can only be calculated for one variable type at a time");
    EXPECT_FALSE(rate->GetFormattedText().contains("Unknown"));

    w->Document().DefaultCompounding = 0;  // Continuous
    messages.clear();
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(rate, "-5");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Negative interest rates are not allowed with Continuous compounding.");
    EXPECT_EQ(rate->NumericValue(), 5);
    delete w;
}

// A rate typed after "U" was once made the unknown is the rate typed (it used to lose its first decimal:
// 7.25 became 7.0205 %), in either window, also after File > New; the user clicks, selects all and tabs out.
TEST_F(QLedgerWindowTest, RatesTypedAfterAnUnknownRateKeepEveryDecimal)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        w->show();
        QApplication::setActiveWindow(w);
        auto typeIn = [&](TcoNumEdit* box, const char* keys) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, keys);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        std::vector<TcoNumEdit*> boxes{rateBox(w)};
        if (wizard) {
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stInitial);
            boxes.insert(boxes.begin(), w->findChild<TcoNumEdit*>("edtNominalRate1"));
        }
        for (int round = 0; round < 2; ++round) {
            for (TcoNumEdit* box : boxes) {
                if (wizard)
                    static_cast<TcalcWizard*>(w)->GoToStep(box == boxes.front() ? TcalcWizard::stInitial
                                                                                 : TcalcWizard::stMore);
                SCOPED_TRACE(box->objectName().toStdString());
                for (const auto& [keys, value, text] : {std::tuple{"7.25", 7.25, "7.2500"}, {"U", 0.0, "Unknown"},
                                                        {"7.25", 7.25, "7.2500"}, {"8.5", 8.5, "8.5000"},
                                                        {"U", 0.0, "Unknown"}, {"6.5", 6.5, "6.5000"}}) {
                    typeIn(box, keys);
                    EXPECT_EQ(box->GetFormattedText().toStdString(), text) << keys;
                    EXPECT_DOUBLE_EQ(w->AnnualRateValue(), value) << keys;
                    EXPECT_EQ(w->Document().RateUnknown, value == 0) << keys;
                }
                if (round == 0)
                    shot(w, ("rate_after_unknown_" + box->objectName() + ".png").toUtf8().constData());
            }
            platform::ui::setAskAnswer(QMessageBox::No);
            trigger(w, "mniNew");
        }
        delete w;
    }
}

// Ctrl+A in the rate box selects the box's text, as in any text box; the lines stay as they were.
TEST_F(QLedgerWindowTest, SelectAllInTheRateBoxSelectsItsText)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    w->show();
    QApplication::setActiveWindow(w);
    auto* rate = w->findChild<TcoNumEdit*>("edtNominalRate");
    rate->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(rate, "85");
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(w->Grid()->marked(1));
    EXPECT_EQ(QApplication::focusWidget(), rate);
    QTest::keyClicks(rate, "7");
    EXPECT_EQ(rate->NumericValue(), 7);
    delete w;
}

TEST_F(QLedgerWindowTest, RateChangeWindowRefusalsAndTheGridLineItWrites)
{
    QStringList names;
    for (int i = 0; i < 13; ++i)
        names << QString("c%1").arg(i);
    auto choose = [](TfrmRateChangeDlg& d, int index) {
        auto* box = d.findChild<QComboBox*>("cbCompounding");
        box->setCurrentIndex(index);
        emit box->activated(index);
        return box->currentIndex();
    };
    {  // Canadian: "None" (exact days) refused, the interval caption; U.S. Rule: Daily refused, Weekly taken.
        TfrmRateChangeDlg canadian;
        canadian.ComputeMethod = 2;
        canadian.SetCompoundingNames(names);
        canadian.SetCanadianCompounding(6);
        canadian.show();
        EXPECT_EQ(canadian.findChild<QLabel*>("lblPeriodicRate")->text(), "&Interval?: ");
        EXPECT_EQ(choose(canadian, 12), 6);
        TfrmRateChangeDlg us;
        us.ComputeMethod = 1;
        us.SetCompoundingNames(names);
        us.SetCompounding(6);
        us.show();
        EXPECT_EQ(choose(us, 1), 6);
        EXPECT_EQ(choose(us, 2), 2);
        EXPECT_EQ(us.Compounding, 2);
    }
    {  // An unknown rate beside another unknown: the amount check first, and the dialog stays open.
        TfrmRateChangeDlg dialog;
        dialog.SetCompoundingNames(names);
        dialog.SetRate("Unknown");
        dialog.UnknownAmountRefused = dialog.UnknownNumberRefused = true;
        dialog.show();
        dialog.findChild<QPushButton*>("btnOk")->click();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.back(), "Unknown values can only be calculated for one variable type at a time");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.RateText, "Unknown %");
    }
    {  // Cancel leaves what the caller set.
        TfrmRateChangeDlg dialog;
        dialog.SetCompoundingNames(names);
        dialog.SetRate("7.5");
        dialog.SetDate(46023);
        dialog.SetCompounding(9);
        dialog.show();
        choose(dialog, 3);
        dialog.findChild<QPushButton*>("btnCancel")->click();
        EXPECT_EQ(dialog.RateText, "7.5");
        EXPECT_EQ(dialog.ChangeDate, 46023);
    }
    {  // ">>" works the rate out in the rate detail window: 5 % a quarter there is 20 % a year here.
        TfrmRateChangeDlg dialog;
        dialog.SetCompoundingNames(names);
        dialog.SetCompounding(8);
        dialog.SetRate("8");
        dialog.show();
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            auto* detail = qobject_cast<TfrmRateDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(detail, nullptr);
            opened = true;
            auto* periodic = detail->findChild<TcoNumEdit*>("edtPeriodicRate");
            detail->activateWindow();
            periodic->setFocus();
            for (int i = 0; i < 9; ++i)
                QTest::keyClick(periodic, Qt::Key_Backspace);
            QTest::keyClicks(periodic, "5");
            detail->findChild<QPushButton*>("btnOk")->click();
        });
        QTest::mouseClick(dialog.findChild<QLabel*>("lblRate"), Qt::LeftButton);
        ASSERT_TRUE(opened);
        dialog.findChild<QPushButton*>("btnOk")->click();
        EXPECT_EQ(dialog.RateText, "20");
    }
    // A rate change after 12 monthly payments from 1 Feb 2026 starts on the 12th payment, 1 Jan 2027.
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    w->EnterCell(2, colPeriods, "12");
    w->Grid()->setCurrentCell(3, colEvent);
    QDate shownDate;
    w->EnterCell(3, colEvent, "Rate Change");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmRateChangeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownDate = dialog->findChild<QDateEdit*>("dtpRateChange")->date();
        shot(dialog, "qledger_rate_change.png");
        dialog->SetRate("9.25");
        choose(*dialog, 8);  // quarterly, not the schedule's monthly
        dialog->findChild<QPushButton*>("btnOk")->click();
    });
    QApplication::processEvents();
    EXPECT_EQ(shownDate, QDate(2027, 1, 1));
    ASSERT_EQ(w->Document().LineCount(), 3);
    const TBufferInputClass& change = *w->Document().GetLine(3);
    EXPECT_EQ(change.KindCode, 4);
    EXPECT_DOUBLE_EQ(change.Amount, 9.25);
    EXPECT_EQ(change.RateCompounding, 8);
    EXPECT_EQ(shown(w, 3, colAmount), "9.2500%");
    EXPECT_EQ(shown(w, 3, colNote), "Compound Quarterly");
    delete w;
}

// The rate-change dialog's date takes a date typed as a person types it.
TEST_F(QLedgerWindowTest, RateChangeDateTakesTypedDates)
{
    TfrmRateChangeDlg dialog;
    dialog.show();
    auto* field = dialog.findChild<QDateEdit*>("dtpRateChange");
    ASSERT_NE(field, nullptr);
    date_keys::expectTypedDates(field, messages);
}

}  // namespace


namespace {

using qledger_test::FormatProfile;

// An amount cell as the grid shows it, its currency left out.
QString ShownAmount(const QString& shown, const FormatProfile& p)
{
    return QString(shown).remove(QString::fromStdString(p.settings.currencyString)).trimmed();
}

class QLedgerFormatTest : public QLedgerWindowTest {
protected:
    // Loan 1,234.56 on 1 Jan 2026, one payment of 123.45 on 1 Feb, the rate from 8 % to 7.25 % that day and
    // 11 monthly payments from 1 Mar, their amount Unknown; typed in the United States and written to `file`.
    // Calculated first when `calculate`.
    void writeFractionalSchedule(const fs::path& file, bool wizard, bool calculate)
    {
        TQLedgerFront* w = openLayout(wizard);
        w->EnterCell(1, colDate, "01/01/2026");
        w->EnterCell(1, colAmount, "1,234.56");
        w->Grid()->setCurrentCell(2, colEvent);
        w->EnterCell(2, colEvent, "Payment");
        w->EnterCell(2, colDate, "02/01/2026");
        w->EnterCell(2, colAmount, "123.45");
        TbufQLedger& doc = w->Document();
        TBufferInputClass* change = doc.GetLine(doc.AppendLine(doc.Rows));
        change->KindCode = 4;
        change->Amount = 7.25;
        change->RefreshAmountText();
        change->Date = doc.GetLine(2)->Date;
        w->Grid()->setCurrentCell(4, colEvent);
        w->EnterCell(4, colEvent, "Payment");
        w->EnterCell(4, colDate, "03/01/2026");
        w->EnterCell(4, colAmount, "Unknown");
        w->EnterCell(4, colPeriods, "11");
        typeRate(w, "8");
        if (calculate)
            w->CalculateCommand();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        w->WriteScheduleFile(file.string(), 1);
        delete w;
    }
    static void copyCell(TQLedgerFront* w, int r, int c)
    {
        w->Grid()->setCurrentCell(r, c);
        w->CopyCommand();
    }
    static void pasteCell(TQLedgerFront* w, int r, int c)
    {
        w->Grid()->setCurrentCell(r, c);
        w->PasteCommand();
    }
};

// A schedule file writes its amounts in one fixed form whatever the country; either window reads them into
// the user's writing. 1234.56 and 123.45 and the 7.25 % change show as the user writes them, Calc solves the
// 11 payments on the balance left, 1234.56 * (1 + 0.08 / 12) - 123.45 = 1119.3404, at PMT(7.25 % / 12, 11,
// -1119.3404) = 105.484, the schedule saved again has the bytes the United States wrote, and each cell copied
// pastes back as the same figure.
TEST_F(QLedgerFormatTest, FractionalAmountsOfAFileShowCalculateAndSaveInTheUsersFormat)
{
    for (bool wizard : {false, true}) {
        const fs::path typed = folder / "Data" / "typed.qj1", solved = folder / "Data" / "solved.qj1";
        writeFractionalSchedule(typed, wizard, false);
        writeFractionalSchedule(solved, wizard, true);
        for (const FormatProfile& p : qledger_test::kFormatProfiles) {
            SCOPED_TRACE(std::string(p.name) + (wizard ? ", wizard" : ", classic"));
            qledger_test::FormatProfileGuard guard(p);
            TQLedgerFront* w = openLayout(wizard);
            ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(typed.string())));
            TbufQLedger& doc = w->Document();
            ASSERT_EQ(doc.LineCount(), 4);
            EXPECT_EQ(ShownAmount(shown(w, 1, colAmount), p), p.written("1,234.56"));
            EXPECT_EQ(ShownAmount(shown(w, 2, colAmount), p), p.written("123.45"));
            EXPECT_EQ(shown(w, 3, colAmount), p.written("7.2500") + "%");
            EXPECT_DOUBLE_EQ(doc.GetLine(1)->Amount, 1234.56);
            EXPECT_DOUBLE_EQ(doc.GetLine(2)->Amount, 123.45);
            EXPECT_DOUBLE_EQ(doc.GetLine(3)->Amount, 7.25);

            w->CalculateCommand();
            if (!wizard && p.settings.decimalSeparator == ",")
                shot(w, "qledger_file_amounts_decimal_comma.png");
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            EXPECT_NEAR(doc.GetLine(4)->Amount, 105.484, 0.005);
            const fs::path saved = folder / "Data" / "saved.qj1";
            w->WriteScheduleFile(saved.string(), 1);
            EXPECT_TRUE(ReadAll(saved) == ReadAll(solved));
            ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(saved.string())));
            EXPECT_DOUBLE_EQ(doc.GetLine(2)->Amount, 123.45);
            EXPECT_NEAR(doc.GetLine(4)->Amount, 105.484, 0.005);

            copyCell(w, 3, colAmount);
            EXPECT_EQ(platform::ui::Clipboard::text(), p.written("7.25").toStdString());
            pasteCell(w, 3, colAmount);
            EXPECT_DOUBLE_EQ(doc.GetLine(3)->Amount, 7.25);
            copyCell(w, 2, colAmount);
            EXPECT_EQ(platform::ui::Clipboard::text(), p.written("123.45").toStdString());
            pasteCell(w, 1, colAmount);
            EXPECT_DOUBLE_EQ(doc.GetLine(1)->Amount, 123.45);
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            delete w;
        }
    }
}

// An amount typed key by key with its grouping, as the user writes it, is the amount the cell shows, the
// line holds and Copy gives.
TEST_F(QLedgerFormatTest, AGroupedAmountTypedKeyByKeyIsTheLinesAmount)
{
    inEachProfileAndLayout([&](const FormatProfile& p, bool, TQLedgerFront* w) {
        w->EnterCell(1, colDate, p.loanDate);
        w->Grid()->setFocus();
        w->Grid()->setCurrentCell(1, colAmount);
        const QString keys = p.written("1,234.56");
        QTest::keyClick(w->Grid(), Qt::Key_1);  // opens the editor with the key typed
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<TcoNumEdit*>(editor), nullptr);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(w->Document().GetLine(1)->Amount, 1234.56);
        EXPECT_EQ(ShownAmount(shown(w, 1, colAmount), p), keys);
        copyCell(w, 1, colAmount);
        EXPECT_EQ(platform::ui::Clipboard::text(), keys.toStdString());
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    });
}

}  // namespace
