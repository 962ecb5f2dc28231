// The rental income window driven as a user would: Calc and its checks, the selling price against the
// appreciation, the schedule grid, Copy and Print by page, the documents and how further windows start.
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>

#include "calculators/advisers_property/rental_calc.h"
#include "platform/legacy_records.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "shell/accnt_form.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/date_keys.h"

namespace {

using rental_calc::TcalcRentalAnalysis;

class RentalWindow : public DocumentWindowTest {
protected:
    RentalWindow() : DocumentWindowTest("tallyra-rental-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        linkShippedReports();
        platform::ui::setAskAnswer(QMessageBox::No);  // unsaved changes are not saved
        savedAccount = AccountInfo();
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        AccountInfo() = savedAccount;
        DocumentWindowTest::TearDown();
    }
    TcalcRentalAnalysis* open(int instance = 1) { return openWindow<TcalcRentalAnalysis>(instance, true); }
    // The property worked by hand: 100,000 paid on 15 January 2020, 1,000 a month at full occupancy, sold
    // for 120,000 on 15 December 2022, taxes not considered.
    static void enterHandExample(TcalcRentalAnalysis* w)
    {
        type(w, "oedPrice", 100000);
        type(w, "oedFV", 120000);
        type(w, "oedMonthlyRents", 1000);
        type(w, "oedOccupancyRate", 100);
        w->findChild<QComboBox*>("cbxTaxEffect")->setCurrentIndex(1);
        date(w, "oedClosingDate", QDate(2020, 1, 15));
        date(w, "oedSaleDate", QDate(2022, 12, 15));
    }
    static platform::ui::StringGrid* grid(QWidget* w) { return w->findChild<platform::ui::StringGrid*>("sgCF"); }
    // Print from the preview through Qt's PDF printer, read back: the report's text, page by page.
    std::string report(TcalcRentalAnalysis* w, bool confirmAccount)
    {
        const std::filesystem::path pdf = folder / "printed.pdf";
        std::filesystem::remove(pdf);
        platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
        WhenModal<TfrmAccountInfo>([confirmAccount](TfrmAccountInfo& a) {
            WhenModal<platform::report::ReportPreview>([confirmAccount](platform::report::ReportPreview& p) {
                p.btnPrintClick();
                if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
                    platform::report::exportImages(p.pane()->report(), QString::fromUtf8(dir) + "/rental-report" +
                                                                          (confirmAccount ? "-for" : "") + ".png");
                p.reject();
            });
            if (confirmAccount) a.findChild<QPushButton*>("btnOK")->click();
            else a.reject();
        });
        w->btnPrintClick();
        platform::report::setPdfPrinter({});
        std::string all;
        for (const pdf_text::Page& page : pdf_text::Read(pdf.string())) all += page.text();
        return all;
    }
    std::string dataFile(const char* name) const { return (folder / "Data" / name).string(); }
    // A window that opened a copy of the sample document (both prices given), its settling done.
    TcalcRentalAnalysis* openSample()
    {
        TcalcRentalAnalysis* w = open();
        const std::string sample = dataFile("sample.rnt");
        std::filesystem::copy_file(std::string(TALLYRA_TEST_DATA) + "/documents/sample.rnt", sample);
        w->OpenDocument(QString::fromStdString(sample));
        QApplication::processEvents();
        return w;
    }

    TAccountInfo savedAccount;
};

TEST_F(RentalWindow, CalcFillsTheScheduleGrid)
{
    QPointer<TcalcRentalAnalysis> w = open();
    EXPECT_EQ(w->size(), QSize(648, 578));
    EXPECT_EQ(w->windowTitle(), "Rental Income Analysis Calculator");  // started from the last calculation
    enterHandExample(w);
    shot(w, "rental_inputs.png");
    ASSERT_TRUE(w->btnCalcClick());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(w->CurrentPage(), TcalcRentalAnalysis::pgSchedule);
    EXPECT_FALSE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
    platform::ui::StringGrid* g = grid(w);
    ASSERT_EQ(g->rowCount(), 4);
    const QStringList headers = {"Year", "# of Mos.", "Actual Cash In", "Actual Cash Out", "Net Tax Effect",
                                 "After Tax Cash Flow", "Cumulative Cash Flow"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g->cell(0, c).replace('\n', ' ').trimmed(), headers[c]);
    const QStringList first = {"2020", "12", "12,000", "100,000", "0", "-88,000", "-88,000"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(g->cell(1, c), first[c]);
    EXPECT_EQ(g->cell(3, 2), "131,000");
    EXPECT_EQ(g->cell(3, 6), "55,000");
    shot(w, "rental_schedule.png");
    w->resize(900, 700);
    QApplication::processEvents();
    shot(w, "rental_schedule_wide.png");
    w->ShowPage(TcalcRentalAnalysis::pgOptions);
    shot(w, "rental_options.png");
}

TEST_F(RentalWindow, CalcChecksMendTheNamedInput)
{
    QPointer<TcalcRentalAnalysis> w = open();
    enterHandExample(w);
    ASSERT_TRUE(w->btnCalcClick());
    w->ShowPage(TcalcRentalAnalysis::pgInputs);
    // Both given (as a document may hold them): the appreciation goes.
    auto r = w->Buffer().TransferRec();
    r.AnnualAppreciationValue = 3;
    r.FVValue = 250000;
    w->Buffer().SetTransferRec(r);
    w->btnUndoClick();  // shows the record as the buffer holds it
    EXPECT_EQ(value(w, "oedFV"), 250000);
    EXPECT_FALSE(w->btnCalcClick());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Either selling price or appreciation must equal 0.\nTherefore, appreciation being set to 0");
    EXPECT_EQ(value(w, "oedAnnualAppreciation"), 0);
    EXPECT_EQ(w->Buffer().CalculatedInputs().AnnualAppreciationValue, 0);  // the refused inputs were not calculated
    // Neither: the selling price becomes the purchase price; Calc again calculates.
    type(w, "oedFV", 0);
    EXPECT_FALSE(w->btnCalcClick());
    EXPECT_EQ(messages.back(),
              "Both selling price and appreciation can not be equal to 0\nTherefore, selling price being set to purchase price");
    EXPECT_EQ(value(w, "oedFV"), 100000);
    EXPECT_TRUE(w->btnCalcClick());
    // A sale on the closing day, and one 40 whole years on, get the date message.
    w->ShowPage(TcalcRentalAnalysis::pgInputs);
    for (QDate sale : {QDate(2020, 1, 15), QDate(2060, 1, 15)}) {
        date(w, "oedSaleDate", sale);
        EXPECT_FALSE(w->btnCalcClick());
        EXPECT_EQ(messages.back(),
                  "Date of sale must be later than date of purchase.\nTerm for owning property must be less than 40");
        EXPECT_EQ(w->focusWidget(), w->findChild<QDateEdit*>("oedSaleDate"));
    }
    date(w, "oedSaleDate", QDate(2022, 12, 15));
    type(w, "oedOccupancyRate", 999);
    EXPECT_FALSE(w->btnCalcClick());
    EXPECT_EQ(messages.back(), "Business use and occupancy rate must be between 0 and 100 percent.");
    EXPECT_EQ(value(w, "oedOccupancyRate"), 999);  // kept for the user to mend
}

// Under 40 whole years but over 41 calendar years (December 2000 to January 2040): the grid and the printed
// report (a PDF read back) hold every one of the 41 years, each once, the sale in the last.
TEST_F(RentalWindow, FortyOneCalendarYearsFillTheGridAndTheReport)
{
    QPointer<TcalcRentalAnalysis> w = open();
    enterHandExample(w);
    date(w, "oedClosingDate", QDate(2000, 12, 15));
    date(w, "oedSaleDate", QDate(2040, 1, 20));
    w->resize(900, 700);
    QApplication::processEvents();
    shot(w, "rental_inputs_wide.png");
    ASSERT_TRUE(w->btnCalcClick()) << messages.join('\n').toStdString();
    platform::ui::StringGrid* g = grid(w);
    ASSERT_EQ(g->rowCount(), 42);
    EXPECT_EQ(g->cell(1, 0), "2000");
    EXPECT_EQ(g->cell(1, 1), "1");
    EXPECT_EQ(g->cell(41, 0), "2040");
    EXPECT_EQ(g->cell(41, 1), "1");
    // 470 months owned, the last one's rent replaced by the sale: 469 x 1,000 + 120,000 - 100,000.
    EXPECT_EQ(g->cell(41, 2), "120,000");
    EXPECT_EQ(g->cell(41, 6), "489,000");
    const std::string printed = report(w, false);
    for (int year = 2000; year <= 2040; ++year) {
        const std::string y = std::to_string(year) + " ";
        std::size_t count = 0;
        for (auto at = printed.find(y); at != std::string::npos; at = printed.find(y, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << year;
    }
    EXPECT_NE(printed.find("489,000"), std::string::npos) << printed;
}

TEST_F(RentalWindow, AppreciationLocksTheSellingPrice)
{
    QPointer<TcalcRentalAnalysis> w = open();
    type(w, "oedFV", 120000);
    type(w, "oedAnnualAppreciation", 3);
    EXPECT_EQ(value(w, "oedFV"), 0);
    EXPECT_FALSE(edit(w, "oedFV")->isEnabled());
    type(w, "oedAnnualAppreciation", 0);
    EXPECT_TRUE(edit(w, "oedFV")->isEnabled());
}

TEST_F(RentalWindow, CopyAndPrintOfTheScheduleFollowTheInputsShown)
{
    QPointer<TcalcRentalAnalysis> w = open();
    enterHandExample(w);
    type(w, "oedBusinessUse", 50);
    ASSERT_TRUE(w->btnCalcClick());
    w->ShowPage(TcalcRentalAnalysis::pgInputs);
    type(w, "oedMonthlyRents", 2000);
    w->btnCopyClick();
    EXPECT_NE(platform::ui::Clipboard::text().find("Monthly Rents?:                     $2,000.00"), std::string::npos);
    w->ShowPage(TcalcRentalAnalysis::pgSchedule);
    w->btnCopyClick();
    const std::string text = platform::ui::Clipboard::text();
    EXPECT_NE(text.find("2020\t  12\t        $24,000\t       $100,000"), std::string::npos);
    EXPECT_NE(text.find("50.00%"), std::string::npos);
    EXPECT_EQ(w->CurrentPage(), TcalcRentalAnalysis::pgSchedule);
    EXPECT_EQ(grid(w)->cell(1, 2), "24,000");

    // Print on the Inputs page prints the page without asking for the account.
    w->ShowPage(TcalcRentalAnalysis::pgInputs);
    WhenModal<QDialog>([](QDialog& d) {
        EXPECT_EQ(qobject_cast<TfrmAccountInfo*>(&d), nullptr);
        d.reject();
    });
    w->btnPrintClick();
    EXPECT_EQ(w->LastPrintout().pageCount, 1);
    // Elsewhere the account dialog comes first; its OK puts the prepared-for block on the report.
    AccountInfo().FName = "Ann";
    AccountInfo().LName = "Carter";
    w->ShowPage(TcalcRentalAnalysis::pgOptions);
    const std::string cancelled = report(w, false);
    EXPECT_NE(cancelled.find("($76,000)"), std::string::npos) << cancelled;
    EXPECT_NE(cancelled.find("$24,000"), std::string::npos);
    EXPECT_EQ(cancelled.find("Ann Carter"), std::string::npos);
    const std::string confirmed = report(w, true);
    EXPECT_NE(confirmed.find("Prepared For:  Ann Carter"), std::string::npos);
}

// A document holding both a selling price and an appreciation is settled as it opens, so that the first
// Calc fills the schedule.
TEST_F(RentalWindow, DocumentWithBothPricesIsSettledOnOpening)
{
    QPointer<TcalcRentalAnalysis> w = openSample();
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[0].startsWith("Either selling price or appreciation must equal 0.")) << messages[0].toStdString();
    EXPECT_EQ(value(w, "oedAnnualAppreciation"), 0);
    EXPECT_FALSE(w->findChild<QWidget*>("oedAnnualAppreciation")->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>("oedFV")->isEnabled());
    EXPECT_EQ(value(w, "oedFV"), 320000);
    EXPECT_TRUE(w->Documents().State().Modified());
    ASSERT_TRUE(w->btnCalcClick());
    EXPECT_EQ(messages.size(), 1);
    ASSERT_EQ(grid(w)->rowCount(), 12);
    EXPECT_EQ(grid(w)->cell(1, 0), "2024");
    EXPECT_EQ(grid(w)->cell(11, 0), "2034");
}

// The sample saved under another name and reopened in a second window: the same inputs, nothing to settle or
// to save, and the same schedule from Calc.
TEST_F(RentalWindow, ASavedDocumentReopensAsItWasSaved)
{
    QPointer<TcalcRentalAnalysis> w = openSample();
    ASSERT_TRUE(w->btnCalcClick());
    QStringList rows;
    for (int r = 1; r < grid(w)->rowCount(); ++r) rows << grid(w)->cell(r, 0) + ' ' + grid(w)->cell(r, 6);
    dialogAnswer = QString::fromStdString(dataFile("again.rnt"));
    {
        CancelModals skipAccount;  // the account dialog before the save, skipped
        w->findChild<QAction*>("mniSaveAs")->trigger();
        EXPECT_EQ(skipAccount.shown, QStringList({"TfrmAccountInfo"}));
    }
    EXPECT_FALSE(w->Documents().State().Modified());

    QPointer<TcalcRentalAnalysis> again = open(2);
    messages.clear();
    again->OpenDocument(dialogAnswer);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(again->Buffer().TransferRec(), w->Buffer().TransferRec());
    EXPECT_FALSE(again->Documents().State().Modified());
    EXPECT_EQ(again->windowTitle(), "Rental Income Analysis Calculator  - [again.rnt]");  // no number
    ASSERT_TRUE(again->btnCalcClick());
    QStringList reopened;
    for (int r = 1; r < grid(again)->rowCount(); ++r) reopened << grid(again)->cell(r, 0) + ' ' + grid(again)->cell(r, 6);
    EXPECT_EQ(reopened, rows);
}

// Tab goes left then right, row by row, one step through each date; a locked price or appreciation is
// passed over.
TEST_F(RentalWindow, TabGoesAcrossEachRowThenDown)
{
    QPointer<TcalcRentalAnalysis> w = open();
    QApplication::setActiveWindow(w);
    const QStringList order = {"oedPrice", "oedClosingDate", "oedBusinessUse", "oedUsefulLife", "oedFV",
                               "oedSaleDate", "oedAnnualAppreciation", "oedSellingCosts", "oedPV1", "oedPV2",
                               "oedRate1", "oedRate2", "oedNumPmts1", "oedNumPmts2", "cbxPmtMthd1", "cbxPmtMthd2",
                               "oedPoints1", "oedPoints2", "oedTaxBracket", "oedAllowableLosses",
                               "oedMonthlyExpenses", "oedMonthlyRents", "oedAnnualExpenseIncrease",
                               "oedAnnualRentInc", "oedInitialRepairs", "oedOccupancyRate", "oedPropTaxes",
                               "oedDepreciationBasis", "oedAnnualPropTaxInc", "cbxTaxEffect"};
    QStringList expected;
    for (const QString& name : order)
        if (w->findChild<QWidget*>(name)->isEnabled()) expected << name;
    QStringList walked = {expected.front()};
    w->findChild<QWidget*>(expected.front())->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        while (now && now->objectName().isEmpty()) now = now->parentWidget();
        walked << (now ? now->objectName() : QString());
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(RentalWindow, FailedOpenKeepsTheWindowAndTheAccount)
{
    QPointer<TcalcRentalAnalysis> w = open();
    enterHandExample(w);
    ASSERT_TRUE(w->btnCalcClick());
    AccountInfo().FName = "Kept";
    const QString caption = w->windowTitle();
    const auto inputs = w->Buffer().TransferRec();
    const std::string notes = dataFile("notes.txt");
    std::ofstream(notes) << "not a rental document\n";
    w->OpenDocument(QString::fromStdString(notes));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.back().contains("Data file was created with an unsupported version."));
    EXPECT_TRUE(messages.back().contains("notes.txt"));
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(value(w, "oedPrice"), 100000);
    EXPECT_EQ(w->Buffer().TransferRec(), inputs);
    EXPECT_EQ(grid(w)->cell(1, 5), "-88,000");
    EXPECT_EQ(AccountInfo().FName, "Kept");

    // An older record file opens.
    platform::legacy::FixtureBytes f(19 + 154);
    f.header("rnt", 1, 1);
    f.f64(19, 75000).i32(19 + 130, 153416).i32(19 + 134, 153416 + 400);
    const std::string old = dataFile("old.rnt");
    std::ofstream(old, std::ios::binary).write(reinterpret_cast<const char*>(f.data().data()), 173);
    w->OpenDocument(QString::fromStdString(old));
    EXPECT_EQ(value(w, "oedPrice"), 75000);
    EXPECT_EQ(w->findChild<QDateEdit*>("oedClosingDate")->date(), QDate(2020, 1, 15));
    EXPECT_TRUE(w->windowTitle().contains("old.rnt"));
}

TEST_F(RentalWindow, SaveAsksForTheAccountAndCloseKeepsTheLastFile)
{
    QPointer<TcalcRentalAnalysis> w = open();
    enterHandExample(w);
    dialogAnswer = QString::fromStdString(dataFile("house.rnt"));
    bool asked = false;
    WhenModal<TfrmAccountInfo>([&asked](TfrmAccountInfo& a) {
        asked = true;
        a.reject();
    });
    click(w, "btnSave");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::filesystem::exists(dataFile("house.rnt")));
    // Typed after the save and never calculated: closing keeps it in the Last file all the same.
    type(w, "oedPrice", 90000);
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // Beside the settings, as every window's autosave: never among the user's documents.
    EXPECT_TRUE(std::filesystem::exists(folder / "Last.rnt"));
    EXPECT_FALSE(std::filesystem::exists(dataFile("Last.rnt")));
    deleteCalculatorWindows();
    QPointer<TcalcRentalAnalysis> next = open();
    EXPECT_EQ(value(next, "oedPrice"), 90000);
    EXPECT_EQ(next->findChild<QDateEdit*>("oedSaleDate")->date(), QDate(2022, 12, 15));
}

TEST_F(RentalWindow, SecondWindowTakesTheFirstWindowsChoices)
{
    QPointer<TcalcRentalAnalysis> first = open();
    enterHandExample(first);
    first->findChild<QComboBox*>("cbxPmtMthd2")->setCurrentIndex(2);
    ASSERT_TRUE(first->btnCalcClick());
    QPointer<TcalcRentalAnalysis> second = open(2);
    EXPECT_EQ(second->findChild<QComboBox*>("cbxTaxEffect")->currentIndex(), 1);
    EXPECT_EQ(second->findChild<QComboBox*>("cbxPmtMthd2")->currentIndex(), 2);
    EXPECT_EQ(value(second, "oedPrice"), 0);
}

TEST_F(RentalWindow, UnreadableStoredDateStartsFromTheLocalDefaults)
{
    AppInfo->WriteString("RentalIncAnalysis", "lSaleDateText", "31/31/2020");
    AppInfo->WriteInteger("RentalIncAnalysis", "DefaultlDefaultTaxEffectText", 2);
    QPointer<TcalcRentalAnalysis> w = open();
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLocal")->isChecked());
    EXPECT_EQ(w->findChild<QComboBox*>("cbxTaxEffect")->currentIndex(), 2);
}

// The closing date takes a date typed as a person types it.
TEST_F(RentalWindow, ClosingDateTakesTypedDates)
{
    auto* w = open();
    auto* field = w->findChild<QDateEdit*>("oedClosingDate");
    ASSERT_NE(field, nullptr);
    date_keys::expectTypedDates(field, messages);
    w->close();
}

}  // namespace
