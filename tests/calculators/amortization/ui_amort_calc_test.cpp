// The amortization window driven as a user would, on the example loan: 100,000 at 6 % monthly over 360
// periods from 2007-04-01. Figures from the spreadsheet functions: PMT(0.5 %, 360, -100000) = 599.55;
// CUMIPMT / CUMPRINC over periods 1-8 and 1-20 for the year tabs.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <array>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QRadioButton>
#include <QStatusBar>
#include <QPushButton>
#include <QTabWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "calculators/amortization/amort_adjustments_form.h"
#include "core/date_math.h"
#include "calculators/amortization/amort_balloon_form.h"
#include "calculators/amortization/amort_int_only_form.h"
#include "calculators/amortization/amort_one_time_fees_form.h"
#include "calculators/amortization/amort_calc.h"
#include "calculators/amortization/amort_charts_form.h"
#include "calculators/amortization/amort_details_form.h"
#include "calculators/amortization/amort_set_form.h"
#include "calculators/amortization/apr_disclosure_form.h"
#include "calculators/amortization/amort_summary_form.h"
#include "calculators/amortization/amort_trans_detail_form.h"
#include "calculators/amortization/copy_amount_form.h"
#include "calculators/amortization/apr_detail_form.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/report_view.h"
#include "calculators/registry.h"
#include "platform/files.h"
#include "platform/report/report_export.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "shell/tlyra6_main.h"
#include "tests/support/command_output.h"
#include "tests/support/tab_order.h"
#include "tests/calculators/window_fixture.h"

namespace {

class AmortWindowTest : public CalculatorWindowTest {
protected:
    AmortWindowTest() : CalculatorWindowTest("tallyra-amortwin-") {}
    void SetUp() override
    {
        linkShippedReports();
        CalculatorWindowTest::SetUp();
        saved = DocumentsFolder;
        DocumentsFolder = folder / "Data";
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
    }
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        TcalcAmort::SetPreviewHook(nullptr);
        AccountInfo() = TAccountInfo();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentsFolder = saved;
        CalculatorWindowTest::TearDown();
    }
    std::unique_ptr<TcalcAmort> open(int instance = 1)
    {
        auto w = std::make_unique<TcalcAmort>();
        TInstanceArgs args;
        args.instance = instance;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    static void example(TcalcAmort& w, double payment = 0)
    {
        edit(&w, "oedPV")->SetNumericValue(100000);
        edit(&w, "oedNumPmts")->SetNumericValue(360);
        edit(&w, "oedRate")->SetNumericValue(6);
        edit(&w, "oedPmt")->SetNumericValue(payment);
        w.findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2007, 4, 1));
        w.findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2007, 5, 1));
        w.findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    }
    // 320,000 at 6.75 % from 01/01/2027, first payment 02/01/2027, 1 point: PMT(6.75 %/12, 360, -320000) = 2,075.51.
    static void bigLoan(TcalcAmort& w)
    {
        edit(&w, "oedPV")->SetNumericValue(320000);
        edit(&w, "oedNumPmts")->SetNumericValue(360);
        edit(&w, "oedRate")->SetNumericValue(6.75);
        edit(&w, "oedPmt")->SetNumericValue(0);
        edit(&w, "oedPoints")->SetNumericValue(1);
        w.findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2027, 1, 1));
        w.findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2027, 2, 1));
        w.findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    }
    static void calc(TcalcAmort& w) { w.findChild<QPushButton*>("btnCalc")->click(); }
    static QString label(TcalcAmort& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }
    // The label is shown and wide enough for its text.
    static bool wholeText(TcalcAmort& w, const char* name)
    {
        const QLabel* l = w.findChild<QLabel*>(name);
        return l->isVisible() && l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text());
    }
    static QString shownCell(TcalcAmort& w, int r, int c)
    {
        return w.Grid().model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    }

    // A picture at the size shown and one after the user made the window larger.
    static void shots(QWidget* w, const QString& stem)
    {
        shot(w, (stem + ".png").toUtf8().constData());
        w->resize(w->size() + QSize(220, 160));
        QApplication::processEvents();
        shot(w, (stem + "_resized.png").toUtf8().constData());
    }

    std::filesystem::path saved;
    QString dialogAnswer;
};

TEST_F(AmortWindowTest, CalcSolvesThePaymentAndShowsTheScheduleByYear)
{
    auto w = open();
    example(*w);
    calc(*w);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(edit(w.get(), "oedPmt")->DisplayedText(), "$599.55");
    QLabel* marker = w->findChild<QLabel*>("lblPmtMark");
    EXPECT_FALSE(marker->isHidden());
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(label(*w, "StatusPanel0"), "360");
    EXPECT_EQ(label(*w, "StatusPanel1"), "No Acceleration method");
    EXPECT_EQ(label(*w, "StatusPanel2"), "Last: 360");
    platform::ui::YearTabs& years = w->Years();
    ASSERT_EQ(years.count(), 32);  // "All", "07" ... "37"
    EXPECT_EQ(years.tabText(0), "All");
    EXPECT_EQ(years.tabText(1), "07");
    EXPECT_EQ(years.tabText(31), "37");
    EXPECT_EQ(w->Grid().rowCount(), 362);
    EXPECT_EQ(shownCell(*w, 2, 2), "$599.55");
    QApplication::processEvents();
    shot(w.get(), "amort_window_default.png");
    // At the default size the status texts are shown whole, the focused input's hint too.
    ASSERT_EQ(w->size(), QSize(648, 578));
    for (const char* name : {"StatusPanel1", "StatusPanel3"})
        EXPECT_TRUE(wholeText(*w, name)) << name;
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit(w.get(), "oedRate"), &in);
    QApplication::processEvents();
    EXPECT_TRUE(wholeText(*w, "StatusPanel0")) << label(*w, "StatusPanel0").toStdString();
    w->resize(760, 640);
    QApplication::processEvents();
    shot(w.get(), "amort_window.png");

    // 2007: eight payments; CUMIPMT(0.5 %, 360, 100000, 1, 8) = 3,985.92, CUMPRINC = 810.48.
    years.setCurrentIndex(1);
    EXPECT_EQ(label(*w, "lblAnnualPmt"), "$4,796.40");
    EXPECT_EQ(label(*w, "lblAnnualPrin"), "$810.48");
    EXPECT_EQ(label(*w, "lblAnnualInt"), "$3,985.92");
    EXPECT_EQ(w->Grid().rowCount(), 10);  // the loan line and the eight payments
    // 2008 running: twenty payments; CUMIPMT(0.5 %, 360, 100000, 1, 20) = 9,902.53.
    years.setCurrentIndex(2);
    EXPECT_EQ(label(*w, "lblRunningPmt"), "$11,991.00");
    EXPECT_EQ(label(*w, "lblRunningPrin"), "$2,088.47");
    EXPECT_EQ(label(*w, "lblRunningInt"), "$9,902.53");
    shot(w.get(), "amort_window_2008.png");

    // A changed input makes the result stale: the marker turns red and the schedule goes.
    edit(w.get(), "oedRate")->SetNumericValue(6.5);
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(w->Calculated());
    EXPECT_TRUE(w->Grid().isHidden());
}

TEST_F(AmortWindowTest, ForceCalculationNoticeShowsOncePerWindowAndAgainAfterTurningItOff)
{
    auto w = open();
    w->findChild<QAction*>("mnuForceCalc")->setChecked(false);
    w->findChild<QAction*>("mnuForceCalc")->trigger();  // toggles on ...
    w->findChild<QAction*>("mnuForceCalc")->trigger();  // ... and off again
    example(*w, 599.55);
    platform::ui::setAskAnswer(QMessageBox::No);
    calc(*w);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("\"Force Calculation\" under \"Preferences\" is not checked.")) << messages[0].toStdString();
    edit(w.get(), "oedPmt")->SetNumericValue(600);
    calc(*w);
    EXPECT_EQ(messages.size(), 1);  // once per window

    QAction* force = w->findChild<QAction*>("mnuForceCalc");
    force->trigger();  // on
    force->trigger();  // off: the notice may come again
    edit(w.get(), "oedPmt")->SetNumericValue(599.55);
    platform::ui::setAskAnswer(QMessageBox::Yes);
    calc(*w);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(force->isChecked());
}

TEST_F(AmortWindowTest, PeriodsAboveTheLimitAreRefusedAndNoInterestDisablesTheRate)
{
    auto w = open();
    TcoNumEdit* periods = edit(w.get(), "oedNumPmts");
    periods->SetNumericValue(360);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(periods, &in);
    periods->SetNumericValue(32768);
    // The box takes the focus from the edit as it opens: one refusal is still one box.
    platform::ui::setErrorSink([&](const QString& text) {
        messages << text;
        QFocusEvent taken(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(periods, &taken);
    });
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(periods, &out);
    platform::ui::setErrorSink([this](const QString& text) { messages << text; });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_EQ(periods->NumericValue(), 360);

    w->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(amNoInterest);
    EXPECT_FALSE(edit(w.get(), "oedRate")->isEnabled());
    EXPECT_FALSE(w->findChild<QLabel*>("lblRate")->isEnabled());
}

// A loan without interest keeps no rate: under "No Interest" the rate field shows the 0 that Calc uses and a
// save writes, in this window and in the one that opens the file; another method brings the rate back. A
// document of that method that carries a rate (the sample's 7.1 %) shows 0 too.
TEST_F(AmortWindowTest, NoInterestShowsTheRateItWrites)
{
    const QString file = QString::fromStdString((folder / "Data" / "NoInterest.amo").string());
    auto w = open();
    example(*w);
    TcoNumEdit* rate = edit(w.get(), "oedRate");
    auto* method = w->findChild<QComboBox*>("cbxAmortMthd");
    method->setCurrentIndex(amNoInterest);
    EXPECT_FALSE(rate->isEnabled());
    EXPECT_EQ(rate->NumericValue(), 0);
    method->setCurrentIndex(amNormal);
    EXPECT_EQ(rate->NumericValue(), 6);
    method->setCurrentIndex(amNoInterest);
    calc(*w);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w.get(), "oedPmt")->NumericValue()), 277.78, 0.005);  // 100,000 / 360
    dialogAnswer = file;
    w->findChild<QAction*>("mniSaveAs")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(rate->NumericValue(), 0);
    {
        auto other = open(2);
        other->Documents().OpenNamedFile(file);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(other->findChild<QComboBox*>("cbxAmortMthd")->currentIndex(), amNoInterest);
        EXPECT_EQ(edit(other.get(), "oedRate")->NumericValue(), 0);
    }

    // The sample under "No Interest", its rate left in the file.
    std::ifstream in(std::string(TALLYRA_TEST_DATA) + "/documents/sample.amo", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string tag : {"cbxAmortMthdXfer", "AmortMthd"}) {
        const std::string from = "<" + tag + ">0<", to = "<" + tag + ">4<";
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << tag;
        text.replace(at, from.size(), to);
    }
    const std::string handed = (folder / "Data" / "SampleNoInterest.amo").string();
    std::ofstream(handed, std::ios::binary) << text;
    w->Documents().OpenNamedFile(QString::fromStdString(handed));
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(method->currentIndex(), amNoInterest);
    EXPECT_EQ(rate->NumericValue(), 0);
    EXPECT_FALSE(rate->isEnabled());
}

// Calc straight after typing (F9, the field not left): a count above the limit and points beyond the loan are
// each refused in one box that names the field and its range, and nothing is calculated.
TEST_F(AmortWindowTest, InputsOutOfRangeAtCalcAreOneBoxNamingTheFieldAndItsRange)
{
    auto w = open();
    example(*w);
    edit(w.get(), "oedNumPmts")->SetNumericValue(40120);
    calc(*w);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_FALSE(w->Calculated());

    messages.clear();
    edit(w.get(), "oedNumPmts")->SetNumericValue(360);
    edit(w.get(), "oedPoints")->SetNumericValue(301);
    calc(*w);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Points must be between 0% and 100% of the loan.");
    EXPECT_FALSE(w->Calculated());
}

// The save dialog names the program and the calculator, the open dialog the kind's own short name; at the
// window's smallest size every command keeps its whole caption.
TEST_F(AmortWindowTest, FileDialogsNameTheKindAndTheSmallestWindowKeepsEveryCaption)
{
    auto w = open();
    EXPECT_EQ(w->Documents().State().SaveFilter(), "Tallyra! Amortization Schedule (*.amo);;All Files (*.*)");
    EXPECT_EQ(w->Documents().State().Kind().description, "AMORT (*.amo)");
    w->show();
    w->resize(w->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(560, 480));
    int buttons = 0;
    for (QPushButton* b : w->findChild<QWidget*>("tsCalculator")->findChildren<QPushButton*>()) {
        ++buttons;
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')))
            << b->objectName().toStdString();
    }
    EXPECT_EQ(buttons, 16);
    shot(w.get(), "amort_window_smallest.png");
}

TEST_F(AmortWindowTest, GridEditsAreCheckedAndReamortizeAtTheNextRowChange)
{
    auto w = open();
    example(*w);
    calc(*w);
    ASSERT_TRUE(w->Calculated());
    platform::ui::StringGrid& g = w->Grid();

    // A payment date before the loan date is refused and the old date stays.
    const QString before = g.cell(4, 1);
    g.setCurrentCell(4, 1);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(3, 1));
    if (auto* editor = g.findChild<QDateEdit*>()) {
        editor->setDate(QDate(2006, 1, 1));
        g.setCurrentCell(5, 1);
    }
    QApplication::processEvents();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Payment date is less than the Loan date,");
    EXPECT_EQ(g.cell(4, 1), before);

    // Ins on line 1 inserts at line 2; Delete on line 1 deletes nothing.
    const int rows = w->Buffer().RowCount();
    g.setCurrentCell(1, 0);
    w->btnInsertClick();
    EXPECT_EQ(w->Buffer().RowCount(), rows + 1);
    EXPECT_EQ(g.currentRowIndex(), 2);
    g.setCurrentCell(1, 0);
    platform::ui::setAskAnswer(QMessageBox::Yes);
    w->btnDeleteClick();
    EXPECT_EQ(w->Buffer().RowCount(), rows + 1);

    // A key in a year tab other than "All".
    messages.clear();
    w->Years().setCurrentIndex(3);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&g, &key);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The 'All' year tab must be selected.")) << messages[0].toStdString();
}

TEST_F(AmortWindowTest, RecalcAfterAZeroPaymentResolvesTheLaterPayments)
{
    auto w = open();
    example(*w);
    calc(*w);
    w->findChild<QAction*>("mnuRecalcAfterZero")->setChecked(true);
    platform::ui::StringGrid& g = w->Grid();
    // Payment 10 (grid row 11) typed 0, then another row.
    g.setCurrentCell(11, 2);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(10, 2));
    auto* editor = g.findChild<TcoNumEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->SetNumericValue(0);
    g.setCurrentCell(14, 2);
    QApplication::processEvents();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(shownCell(*w, 13, 2), "$603.18");  // Amortization I's re-amortization figure
}

// The Canadian and Rule of 78's methods as a new user meets them, against python3 decimal cent schedules:
// Canadian compounds the 6 % semiannually, i = 1.03^(1/6) - 1 = 0.4938622 % a month, so 100,000 over 360
// months pays 594.82 with 493.86 of interest first; the Rule of 78's spreads the finance charge of 8,000
// at 12 % over 36 months (36 x 265.71 - 8,000 = 1,565.56) by sum of the digits: 36/666 of it first
// (84.62), then 35/666 (82.27), the last 1/666 (2.35). Each share rounded to the cent, they add up to
// 1,565.54, and the last payment, 265.69, closes the balance.
TEST_F(AmortWindowTest, CanadianAndRuleOf78SchedulesByTheirOwnInterest)
{
    struct Case {
        const char* name;
        int method;
        double amount, rate;
        int periods;
        double payment, firstInterest, secondInterest, totalInterest;
    };
    const Case cases[] = {
        // The second month's interest is on 100,000 less the first payment's 100.96 of principal.
        {"Canadian", amCanadian, 100000, 6, 360, 594.82, 493.86, 493.36, 0},
        {"Rule of 78's", amRule78, 8000, 12, 36, 265.71, 84.62, 82.27, 1565.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        example(*w);
        edit(w.get(), "oedPV")->SetNumericValue(c.amount);
        edit(w.get(), "oedNumPmts")->SetNumericValue(c.periods);
        edit(w.get(), "oedRate")->SetNumericValue(c.rate);
        w->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(c.method);
        calc(*w);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        TbufFlexAmort& loan = w->Buffer();
        ASSERT_EQ(loan.RowCount(), c.periods + 1);
        EXPECT_NEAR(static_cast<double>(loan.RowAt(2)->Payment), c.payment, 0.005);
        EXPECT_NEAR(static_cast<double>(loan.RowAt(2)->InterestAccrued), c.firstInterest, 0.005);
        EXPECT_NEAR(static_cast<double>(loan.RowAt(3)->InterestAccrued), c.secondInterest, 0.005);
        if (c.method == amRule78) {
            EXPECT_NEAR(static_cast<double>(loan.RowAt(c.periods + 1)->InterestAccrued), 2.35, 0.015);
            EXPECT_NEAR(static_cast<double>(loan.TotalInterest), c.totalInterest, 0.005);
            EXPECT_NEAR(static_cast<double>(loan.RowAt(c.periods + 1)->Payment), 265.69, 0.005);
        }
        EXPECT_NEAR(static_cast<double>(loan.RowAt(c.periods + 1)->Balance), 0, 0.005);
        EXPECT_EQ(label(*w, "StatusPanel2"), QStringLiteral("Last: %1").arg(c.periods));
        shot(w.get(), c.method == amRule78 ? "amort_rule78.png" : "amort_canadian.png");
    }
}

TEST_F(AmortWindowTest, RuleOf78SchedulesCannotBeEdited)
{
    auto w = open();
    example(*w);
    w->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(amRule78);
    calc(*w);
    ASSERT_TRUE(w->Calculated()) << messages.join("\n").toStdString();
    messages.clear();
    platform::ui::StringGrid& g = w->Grid();
    g.setCurrentCell(3, 2);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(2, 2));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Rule-of-78 loans cannot be edited.");
}

TEST_F(AmortWindowTest, SaveOpenAndTheAutosaveKeepTheLoan)
{
    const QString file = QString::fromStdString((folder / "Data" / "Example.amo").string());
    {
        auto w = open();
        example(*w);
        calc(*w);
        dialogAnswer = file;
        w->findChild<QAction*>("mniSaveAs")->trigger();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_TRUE(std::filesystem::exists(file.toStdString()));
        EXPECT_TRUE(w->windowTitle().endsWith("[Example.amo]")) << w->windowTitle().toStdString();
        EXPECT_EQ(w->Documents().State().Recent()[0], file.toStdString());
    }
    {
        auto w = open(2);
        w->Documents().OpenNamedFile(file);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(edit(w.get(), "oedPmt")->DisplayedText(), "$599.55");
        EXPECT_EQ(w->Buffer().RowCount(), 361);
        EXPECT_TRUE(w->Calculated());

        // A file that is no document: the message, and the window as it was.
        const std::string garbage = (folder / "Data" / "Garbage.amo").string();
        { std::FILE* f = std::fopen(garbage.c_str(), "w"); std::fputs("not a loan", f); std::fclose(f); }
        w->Documents().OpenNamedFile(QString::fromStdString(garbage));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("unsupported version")) << messages[0].toStdString();
        EXPECT_EQ(w->Buffer().RowCount(), 361);
        EXPECT_TRUE(w->windowTitle().endsWith("[Example.amo]"));

        // A save into a folder that cannot be written: the reason, and nothing of the document changes.
        messages.clear();
        edit(w.get(), "oedPV")->SetNumericValue(90000);
        calc(*w);
        dialogAnswer = QString::fromStdString((folder / "missing" / "x.amo").string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.back().endsWith("This loan was not saved.")) << messages.back().toStdString();
        EXPECT_TRUE(w->Documents().State().Modified());
        EXPECT_TRUE(w->windowTitle().endsWith("[Example.amo]"));
        EXPECT_EQ(w->Documents().State().CurrentFile(), file.toStdString());
        platform::ui::setAskAnswer(QMessageBox::No);
        w->close();
    }
    // The window closed last kept its loan in Last.amo; the next one starts from it.
    EXPECT_TRUE(std::filesystem::exists(folder / "Data" / "Last.amo"));
    auto next = open();
    EXPECT_EQ(edit(next.get(), "oedPV")->NumericValue(), 90000);
    EXPECT_EQ(next->Buffer().RowCount(), 361);
    EXPECT_EQ(next->windowTitle(), "Amortization Schedule");
}

TEST_F(AmortWindowTest, EachYearTabCarriesItsFullYear)
{
    auto w = open();
    example(*w);
    edit(w.get(), "oedNumPmts")->SetNumericValue(372);
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(1975, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(1975, 2, 1));
    calc(*w);
    platform::ui::YearTabs& years = w->Years();
    ASSERT_EQ(years.tabText(5), "79");
    EXPECT_EQ(years.yearAt(5), 1979);
    EXPECT_EQ(years.tabText(6), "80");
    EXPECT_EQ(years.yearAt(6), 1980);
    EXPECT_EQ(years.tabText(26), "00");
    years.setCurrentIndex(26);
    EXPECT_EQ(w->Grid().cell(1, 1), "01/01/2000");

    // A century later "80" is 2080, not 1980.
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2060, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2060, 2, 1));
    calc(*w);
    ASSERT_EQ(w->Years().tabText(21), "80");
    w->Years().setCurrentIndex(21);
    EXPECT_EQ(w->Grid().cell(1, 1), "01/01/2080");
}

TEST_F(AmortWindowTest, AprDetailOfTheExampleLoan)
{
    auto w = open();
    example(*w);
    calc(*w);
    bool shown = false;
    QTimer::singleShot(0, w.get(), [&] {
        auto* d = qobject_cast<TfrmAPRDetail*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(edit(d, "oedRegularPaymentAmt")->DisplayedText(), "$599.55");
        EXPECT_EQ(edit(d, "oedAmtLoan")->DisplayedText(), "$100,000.00");
        // No fees and no points: the APR is the note rate.
        EXPECT_EQ(edit(d, "oedDisclosedRate")->DisplayedText(), "6.0000%");
        EXPECT_EQ(edit(d, "oedPaymentsPerYear")->NumericValue(), 12);
        d->findChild<QPushButton*>("btnClose")->click();
    });
    w->findChild<QAction*>("mnuAPRDetail")->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(AmortWindowTest, OptionsSurviveARestartAndLocalDefaultsStartMonthly)
{
    {
        auto w = open();
        auto* pages = w->findChild<QTabWidget*>("PageControl1");
        pages->setCurrentIndex(1);
        w->findChild<QRadioButton*>("rbDefaults")->setChecked(true);
        w->findChild<QRadioButton*>("rbLocal")->setChecked(true);
        edit(w.get(), "oedDefaultRate")->SetNumericValue(7.25);
        QApplication::processEvents();
        shot(w.get(), "amort_options.png");
        // At the default size the status hint is shown whole.
        ASSERT_EQ(w->size(), QSize(648, 578));
        EXPECT_TRUE(wholeText(*w, "StatusPanel3"));
        EXPECT_FALSE(w->findChild<QAction*>("mnuCharts")->isEnabled());
        pages->setCurrentIndex(0);
        // Without a schedule the charts stay out of reach on the way back.
        EXPECT_FALSE(w->findChild<QAction*>("mnuCharts")->isEnabled());
        EXPECT_TRUE(w->findChild<QMenu*>("mnuFile")->menuAction()->isEnabled());
        w->close();
    }
    auto w = open();
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbDefaults")->isChecked());
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLocal")->isChecked());
    EXPECT_EQ(w->findChild<QComboBox*>("cbxPYR")->currentText(), "Monthly");
    EXPECT_EQ(edit(w.get(), "oedRate")->NumericValue(), 7.25L);
}

TEST_F(AmortWindowTest, ChartsShowEachYearByItsLastPaymentLine)
{
    auto w = open();
    example(*w);
    calc(*w);
    ASSERT_EQ(w->Buffer().RowCount(), 361);
    TfrmCharts charts(w.get());
    charts.Plot(w->Buffer().ScheduleRows(), 12);
    platform::chart::Chart& amount = charts.ChartAt(0);
    // Lines 12, 24, ..., 360: thirty years, each its last payment line.
    EXPECT_EQ(amount.pointCount(0), 30);
    EXPECT_EQ(amount.range(platform::chart::Chart::Axis::Bottom), std::make_pair(1.0, 30.0));
    EXPECT_EQ(charts.ChartAt(2).pointCount(2), 30);
    // The percent chart starts at the loan line, which has no payment: a gap, then the thirty years.
    EXPECT_EQ(charts.ChartAt(1).pointCount(0), 31);
    EXPECT_EQ(charts.ChartAt(1).range(platform::chart::Chart::Axis::Bottom), std::make_pair(0.0, 30.0));
    charts.show();
    QApplication::processEvents();
    shots(&charts, "amort_charts");
}

// 342 payments end half-way through year 29: that part-year is drawn too, so the running principal reaches
// the whole 100,000 lent.
TEST_F(AmortWindowTest, ChartsDrawTheLastPartYear)
{
    auto w = open();
    example(*w);
    edit(w.get(), "oedNumPmts")->SetNumericValue(342);
    calc(*w);
    ASSERT_EQ(w->Buffer().RowCount(), 343);
    TfrmCharts charts(w.get());
    charts.Plot(w->Buffer().ScheduleRows(), 12);
    platform::chart::Chart& running = charts.ChartAt(2);
    const int principal = 1;
    ASSERT_EQ(running.pointCount(principal), 29);
    EXPECT_EQ(running.point(principal, 28).first, 29.0);
    EXPECT_NEAR(running.point(principal, 28).second, 100000, 0.005);
    EXPECT_EQ(running.range(platform::chart::Chart::Axis::Bottom), std::make_pair(1.0, 29.0));
    EXPECT_EQ(charts.ChartAt(1).pointCount(0), 30);  // the loan line, 28 whole years and the part-year
}

TEST_F(AmortWindowTest, SummaryOfExtraPaymentsAndItsKeptInputs)
{
    auto w = open();
    example(*w);
    calc(*w);
    // An extra 100 beside each of the first twelve payments.
    TbufFlexAmort& loan = w->Buffer();
    for (int i = 0; i < 12; ++i) {
        loan.InsertRow(2 * i + 3, loan.ScheduleRows()[2 * i + 1]);
        TTransactionClass& extra = *loan.ScheduleRows()[2 * i + 2];
        extra.Payment = 100;
        extra.IsExtraPmt = 1;
    }
    w->ReCalc();
    bool shown = false;
    QTimer::singleShot(0, w.get(), [&] {
        auto* d = qobject_cast<TfrmAmortSum*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        edit(d, "oedPeriod")->SetNumericValue(12);
        edit(d, "oedDiscountRate")->SetNumericValue(6);
        d->findChild<QPushButton*>("btnCalc")->click();
        // FV(0.5 %, 12, -100) = 1,233.56
        EXPECT_EQ(edit(d, "oedFVExtraPmts")->DisplayedText(), "$1,233.56");
        EXPECT_EQ(edit(d, "oedTotalExtraPmts")->DisplayedText(), "$1,200.00");
        shots(d, "amort_summary");
        d->findChild<QPushButton*>("btnClose")->click();
    });
    w->findChild<QAction*>("mnuSummary")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(AppInfo->ReadInteger("AmortSum", "PeriodText", 0), 12);
    EXPECT_NEAR(AppInfo->ReadFloat("AmortSum", "DiscountRateText", 0), 0.06, 1e-6);
}

// Runs fn on the modal dialog D once it is shown.
template <class D, class F>
void onModal(QWidget* w, F fn)
{
    QTimer::singleShot(0, w, [fn] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        fn(*d);
    });
}
template <class F>
void onDetails(QWidget* w, F fn) { onModal<TfrmAmortDetail>(w, fn); }

// The series schedules' Period Details share the dialog's help context; the amortization's opens its own
// page: Help, and F1 on a value field and on a button.
TEST_F(AmortWindowTest, PeriodDetailsHelpOpensTheAmortizationPage)
{
    setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1);
    auto& help = platform::ui::HelpService::instance();
    if (!help.hasTopic(55))
        GTEST_SKIP() << "the help topics were read before the resource folder was set";
    ASSERT_TRUE(help.topicFile(55).endsWith("period_details.html"));  // the series' page keeps the context
    auto w = open();
    example(*w);
    calc(*w);
    w->show();
    w->Grid().setCurrentCell(4, 0);
    std::vector<QString> opened;
    onDetails(w.get(), [&](TfrmAmortDetail& d) {
        QApplication::setActiveWindow(&d);
        auto source = [&] { return help.window() ? help.window()->source().fileName() : QString(); };
        QTest::mouseClick(d.findChild<QPushButton*>("btnHelp"), Qt::LeftButton);
        opened.push_back(source());
        help.closeAll();
        for (const char* name : {"oedPayment", "btnNext"}) {
            auto* control = d.findChild<QWidget*>(name);
            control->setFocus();
            QTest::keyClick(control, Qt::Key_F1);
            opened.push_back(source());
            help.closeAll();
        }
        d.reject();
    });
    w->mnuPeriodDetailClick();
    ASSERT_EQ(opened.size(), 3u);
    for (const QString& file : opened)
        EXPECT_EQ(file, "amortization_schedule.html");
}

// The Payments menu's two items say what they set before they are chosen.
TEST_F(AmortWindowTest, PeriodDetailsPaymentItemsCarryTheirHints)
{
    TfrmAmortDetail d;
    const QString first = "This will set all 'Calculate Payment this Period'\r\n";
    EXPECT_EQ(d.findChild<QAction*>("mnuAllRecalc")->toolTip(), first + "to true (checked).");
    EXPECT_EQ(d.findChild<QAction*>("mnuNoRecalc")->toolTip(), first + "to false (not checked).");
}

TEST_F(AmortWindowTest, PeriodDetailsCommitOnlyOnOkAndReportOnlyTheirOwnRateChange)
{
    auto w = open();
    example(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    platform::ui::StringGrid& g = w->Grid();

    // Cancel after Prior: the schedule as it was at opening.
    const int rows = loan.RowCount();
    g.setCurrentCell(6, 0);
    onDetails(w.get(), [](TfrmAmortDetail& d) {
        edit(&d, "oedExtraPmt")->SetNumericValue(300);
        d.btnPriorClick();
        shots(&d, "period_details");
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    w->mnuPeriodDetailClick();
    EXPECT_EQ(loan.RowCount(), rows);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(7)->Payment), 599.55, 0.005);

    // A rate change in one opening ...
    g.setCurrentCell(11, 0);
    onDetails(w.get(), [](TfrmAmortDetail& d) {
        edit(&d, "oedRate")->SetNumericValue(7);
        d.btnOKClick();
    });
    w->mnuPeriodDetailClick();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(loan.RowCount(), rows + 1);  // the rate-change line
    // The grid shows a rate-change line's rate in the payment column.
    int rateLine = 0;
    for (int line = 1; line <= loan.RowCount() && !rateLine; ++line)
        if (loan.RowAt(line)->Kind == ckRateChange)
            rateLine = line;
    ASSERT_GT(rateLine, 0);
    EXPECT_EQ(shownCell(*w, rateLine, 2), "7.000%");
    // ... payment 100 typed 700 in the grid ...
    g.setCurrentCell(102, 2);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(101, 2));
    auto* editor = g.findChild<TcoNumEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->SetNumericValue(700);
    g.setCurrentCell(150, 2);
    QApplication::processEvents();
    ASSERT_NEAR(static_cast<double>(loan.RowAt(102)->Payment), 700, 0.005);
    // ... and an opening that only adds an extra payment keeps the 700.
    g.setCurrentCell(21, 0);
    onDetails(w.get(), [](TfrmAmortDetail& d) {
        edit(&d, "oedExtraPmt")->SetNumericValue(50);
        d.btnOKClick();
    });
    w->mnuPeriodDetailClick();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(loan.RowCount(), rows + 2);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(103)->Payment), 700, 0.005);
    EXPECT_TRUE(w->Calculated());
}


// "200 a month from payment 13" on the example loan, as a user enters it: Period Details on payment 13,
// Extra Payment 200, Copy Extras... over 13-360, OK in the copy dialog and in the details dialog, the focus
// in the date field. A python3 decimal cent schedule (interest to the cent each month on the balance after
// the month's payment and extra, the extra on its payment's day) pays the loan off at payment 205 with an
// extra of 21.21, after 61,328.96 of interest.
TEST_F(AmortWindowTest, ExtrasCopiedInPeriodDetailsPayFromTheirPayments)
{
    auto w = open();
    example(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    w->show();
    w->Grid().setCurrentCell(14, 0);  // payment 13
    bool accepted = false;
    onDetails(w.get(), [&](TfrmAmortDetail& d) {
        ASSERT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "13/02");
        QApplication::setActiveWindow(&d);
        edit(&d, "oedExtraPmt")->SetNumericValue(200);
        d.findChild<QDateEdit*>("oedDate")->setFocus();
        onModal<TfrmCopyAmount>(&d, [](TfrmCopyAmount& c) {
            EXPECT_EQ(c.GetCopyFrom(), 13);
            EXPECT_EQ(c.GetCopyTo(), 360);
            EXPECT_NEAR(c.GetAmount(), 200, 1e-9);
            c.findChild<QPushButton*>("btnClose")->click();
        });
        QTest::mouseClick(d.findChild<QPushButton*>("btnExtraPmt"), Qt::LeftButton);
        d.findChild<QDateEdit*>("oedDate")->setFocus();
        QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        accepted = d.result() == QDialog::Accepted;
        if (d.isVisible())
            d.reject();
    });
    w->mnuPeriodDetailClick();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_TRUE(accepted);

    // The cent schedule: each month's interest on what the month before left, the payment, then from
    // payment 13 on the extra of the same day.
    struct Row {
        bool extra;
        double payment, interest, balance;
    };
    std::vector<Row> expected;
    long long owed = 10000000;  // cents
    for (int n = 1; owed > 0; ++n) {
        const long long interest = (owed * 5 + 500) / 1000;  // 0.5 % to the cent, half up
        const long long payment = std::min(59955LL, owed + interest);
        owed += interest - payment;
        expected.push_back({false, payment / 100.0, interest / 100.0, owed / 100.0});
        if (n >= 13 && owed > 0) {
            const long long extra = std::min(20000LL, owed);
            owed -= extra;
            expected.push_back({true, extra / 100.0, 0, owed / 100.0});
        }
    }
    ASSERT_EQ(expected.size(), 398u);
    ASSERT_EQ(loan.RowCount(), 1 + static_cast<int>(expected.size()));
    double interest = 0;
    for (int line = 2; line <= loan.RowCount(); ++line) {
        const TTransactionClass& r = *loan.RowAt(line);
        const Row& e = expected[static_cast<std::size_t>(line - 2)];
        ASSERT_EQ(r.IsExtraPmt != 0, e.extra) << line;
        ASSERT_NEAR(static_cast<double>(r.Payment), e.payment, 0.005) << line;
        ASSERT_NEAR(static_cast<double>(r.InterestAccrued), e.interest, 0.005) << line;
        ASSERT_NEAR(static_cast<double>(r.Balance), e.balance, 0.005) << line;
        interest += static_cast<double>(r.InterestAccrued);
    }
    EXPECT_NEAR(loan.RowAt(loan.RowCount())->Payment, 21.21, 0.005);
    EXPECT_NEAR(interest, 61328.96, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.TotalInterest), 61328.96, 0.005);
}

// Cancel and Esc close the period details without a word, whatever the date field holds; a date past the
// next payment's is refused when the focus moves on to another field of the dialog.
TEST_F(AmortWindowTest, PeriodDetailsCancelAndEscCloseWithoutTheDateCheck)
{
    auto w = open();
    example(*w);
    calc(*w);
    w->show();
    const int rows = w->Buffer().RowCount();
    w->Grid().setCurrentCell(4, 0);  // payment 3
    for (const bool esc : {false, true}) {
        bool closed = false;
        onDetails(w.get(), [&](TfrmAmortDetail& d) {
            QApplication::setActiveWindow(&d);
            auto* date = d.findChild<QDateEdit*>("oedDate");
            date->setFocus();
            ASSERT_TRUE(date->hasFocus());
            date->setDate(QDate(2030, 1, 1));
            if (esc)
                QTest::keyClick(date, Qt::Key_Escape);
            else
                QTest::mouseClick(d.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
            closed = !d.isVisible() && d.result() == QDialog::Rejected;
            if (d.isVisible())
                d.reject();
        });
        w->mnuPeriodDetailClick();
        EXPECT_TRUE(closed) << (esc ? "Esc" : "Cancel");
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(w->Buffer().RowCount(), rows);
    }
    onDetails(w.get(), [&](TfrmAmortDetail& d) {
        QApplication::setActiveWindow(&d);
        auto* date = d.findChild<QDateEdit*>("oedDate");
        date->setFocus();
        date->setDate(QDate(2030, 1, 1));
        QTest::mouseClick(edit(&d, "oedExtraPmt"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(date->hasFocus());
        // OK clicked: one message, and the dialog stays.
        QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        d.reject();
    });
    w->mnuPeriodDetailClick();
    ASSERT_EQ(messages.size(), 2);
    for (const QString& m : messages)
        EXPECT_TRUE(m.startsWith("Date must be later than previous period's date,")) << m.toStdString();
    EXPECT_EQ(w->Buffer().RowCount(), rows);
}

// Sets, through set, the hosted editor of the adjustments grid's cell (r, c) and leaves the cell.
template <class Editor, class F>
void typeInto(platform::ui::StringGrid& g, int r, int c, F set)
{
    g.setCurrentCell(r, c);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(r - 1, c));
    // The cell's own editor: one closed before may still wait for its deletion.
    Editor* editor = nullptr;
    for (Editor* e : g.findChildren<Editor*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    set(*editor);
    g.setCurrentCell(r, c == 8 ? 2 : c + 3);
    QApplication::processEvents();
}

TEST_F(AmortWindowTest, AdjustmentsChangeTheScheduleOnlyWithOk)
{
    auto w = open();
    example(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    const int rows = loan.RowCount();

    // Annual grid from line 5: its entries are lines 5, 17, 29, ...; a date-sequence check does not apply.
    w->Grid().setCurrentCell(6, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        EXPECT_EQ(d.windowTitle(), "Adjust Regular Payments");
        EXPECT_EQ(g.cell(0, 5), "Payment");
        EXPECT_EQ(g.cell(1, 0), "5/01");
        EXPECT_EQ(g.cell(1, 3), "17/02");
        EXPECT_EQ(g.cell(2, 0), "41/04");
        EXPECT_EQ(g.cell(1, 5), "599.55");
        EXPECT_EQ(g.cell(1, 4), "09/01/2008");
        typeInto<TcoNumEdit>(g, 1, 5, [](TcoNumEdit& e) { e.SetNumericValue(700); });
        EXPECT_EQ(g.cell(1, 5), "700.00");
        shot(&d, "adjustments_default.png");
        d.resize(1000, 560);
        QApplication::processEvents();
        shot(&d, "adjustments_annual.png");
        d.btnOKClick();
    });
    w->mnuAdjustClick(akRegularPayments, false);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // Lines 17-28 pay 700, line 29 keeps its own 599.55. FV(0.5 %, 12, -700, -FV(0.5 %, 16, -599.55, 100000))
    // = 95,776.93 owed after line 28.
    EXPECT_NEAR(static_cast<double>(loan.RowAt(17)->Payment), 599.55, 0.005);
    for (int n : {17, 22, 28})
        EXPECT_NEAR(static_cast<double>(loan.RowAt(n + 1)->Payment), 700, 0.005) << n;
    EXPECT_NEAR(static_cast<double>(loan.RowAt(30)->Payment), 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(29)->Balance), 95776.93, 0.03);
    EXPECT_TRUE(w->Calculated());
    // NPER(0.5 %, -599.55, 95776.93) = 321.4 further payments: 28 + 322 = 350 payments.
    const int rowsNow = loan.RowCount();
    EXPECT_EQ(rowsNow, rows - 10);

    // Periodic grid: a date typed before the previous line's stops OK and keeps the dialog open; Cancel
    // then leaves the schedule as it was.
    const double balance = static_cast<double>(loan.RowAt(rowsNow)->Balance);
    const double date3 = loan.RowAt(4)->Date;
    w->Grid().setCurrentCell(2, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        typeInto<QDateEdit>(g, 2, 1, [](QDateEdit& e) { e.setDate(QDate(2007, 4, 15)); });  // line 3
        typeInto<TcoNumEdit>(g, 2, 2, [](TcoNumEdit& e) { e.SetNumericValue(100); });
        shot(&d, "adjustments_periodic.png");
        d.btnOKClick();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Date sequence error.")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("Period 3/01 has an earlier date than period 2/01")) << messages[0].toStdString();
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    w->mnuAdjustClick(akRegularPayments, true);
    messages.clear();
    EXPECT_EQ(loan.RowCount(), rowsNow);
    EXPECT_EQ(loan.RowAt(4)->Date, date3);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(4)->Payment), 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(rowsNow)->Balance), balance, 0.005);
}

// The inputs keep their place and height whether a schedule is shown or not, so that nothing moves under
// the pointer when Calc shows the schedule or a change hides it.
TEST_F(AmortWindowTest, InputsKeepTheirPlaceWithAndWithoutASchedule)
{
    auto w = open();
    w->show();
    example(*w);
    QApplication::processEvents();
    // Their rows: the place and height of each input (a schedule's scroll bar may widen the columns a little).
    auto geometries = [&] {
        QList<QPair<int, int>> g;
        for (const char* name : {"oedPV", "oedNumPmts", "oedRate", "oedPmt"})
            g << qMakePair(edit(w.get(), name)->y(), edit(w.get(), name)->height());
        return g;
    };
    const auto before = geometries();
    shot(w.get(), "amort_window_no_schedule.png");
    calc(*w);
    QApplication::processEvents();
    EXPECT_EQ(geometries(), before);
    EXPECT_LT(before[0].second, 40);
    edit(w.get(), "oedRate")->SetNumericValue(6.5);
    QApplication::processEvents();
    EXPECT_TRUE(w->Grid().isHidden());
    EXPECT_EQ(geometries(), before);
}

// A rate raised in the adjust dialog re-solves the later payments as the same change typed in the grid
// does, instead of leaving the old payment to end in a balloon. Balance after payment 24:
// FV(0.5 %, 24, -599.55, 100000); the new payment PMT(7 %/12, 336, -that balance).
TEST_F(AmortWindowTest, ARateRaisedInTheAdjustDialogResolvesTheLaterPayments)
{
    auto w = open();
    example(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    w->Grid().setCurrentCell(2, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        for (auto& row : d.Core().Entries)
            for (TAdjustmentEntry& e : row)
                if (e.Label.rfind("24/", 0) == 0)
                    e.Value = 7;
        d.btnOKClick();
    });
    w->mnuAdjustClick(akPeriodicRates, true);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const double i = 0.005, growth = std::pow(1 + i, 24);
    const double owed = 100000 * growth - 599.55 * (growth - 1) / i;
    const double j = 0.07 / 12, later = std::pow(1 + j, 336);
    const double payment = owed * j * later / (later - 1);
    // The loan line, payments 1-24, the rate change, then payment 25.
    ASSERT_EQ(loan.RowAt(26)->Kind, ckRateChange);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(25)->Payment), 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(27)->Payment), payment, 0.01);
    // No balloon: the last payment only takes up the cents the rounded payments left.
    EXPECT_NEAR(static_cast<double>(loan.RowAt(loan.RowCount())->Payment), payment, 5.0);
}

// A rate typed on one line of the annual rate grid stays in force on the lines after it, in the grid as
// in the schedule; the status bar then still counts 360 payments beside the rate-change line. A python3
// decimal cent schedule leaves 300,402.55 after payment 60 (01/01/2032), and PMT(7.75 %/12, 300,
// -300402.55) = 2,269.03.
TEST_F(AmortWindowTest, AnAnnualRateStaysInForceOnTheLinesAfterIt)
{
    auto w = open();
    bigLoan(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    ASSERT_NEAR(static_cast<double>(loan.RowAt(2)->Payment), 2075.51, 0.005);
    w->Grid().setCurrentCell(61, 0);  // payment 60
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        ASSERT_EQ(g.cell(2, 6), "60/05");
        typeInto<TcoNumEdit>(g, 2, 8, [](TcoNumEdit& e) { e.SetNumericValue(7.75); });
        EXPECT_EQ(g.cell(2, 8), "7.75");
        EXPECT_EQ(g.cell(3, 2), "7.75");  // payment 72
        EXPECT_EQ(g.cell(4, 8), "7.75");
        EXPECT_EQ(g.cell(2, 5), "6.75");  // payment 48 keeps the rate before
        shot(&d, "adjustments_rate_in_force.png");
        d.btnOKClick();
    });
    w->mnuAdjustClick(akPeriodicRates, false);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(loan.RowAt(62)->Kind, ckRateChange);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(63)->Payment), 2269.03, 0.005);
    EXPECT_EQ(loan.RowCount(), 362);
    EXPECT_EQ(label(*w, "StatusPanel2"), "Last: 360");
    // Opened again, the lines after the change show the rate in force.
    w->Grid().setCurrentCell(61, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        EXPECT_EQ(g.cell(2, 5), "6.75");
        EXPECT_EQ(g.cell(3, 2), "7.75");
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    w->mnuAdjustClick(akPeriodicRates, false);
}

// 320,000 at 6.25 % from 01/01/2027 (PMT = 1,970.30): 6.75 % typed on the first January of the annual rate
// grid, 7.25 % on the second, 7.5 % on the third, carried by the grid into every later January, then OK: three
// rate changes, each re-solving the payment (python3 cent schedule: 2,073.29 from payment 13, 2,176.23 from
// 25, 2,227.34 from 37). A single 7.5 % typed on payment 36 of the periodic grid is one change as well, and
// payment 37 its recast: PMT(7.5 %/12, 324, -308011.49) = 2,219.94.
TEST_F(AmortWindowTest, RatesTypedInTheAdjustGridsAreOneChangeEach)
{
    auto w = open();
    bigLoan(*w);
    edit(w.get(), "oedRate")->SetNumericValue(6.25);
    edit(w.get(), "oedPoints")->SetNumericValue(0);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    ASSERT_NEAR(static_cast<double>(loan.RowAt(2)->Payment), 1970.30, 0.005);
    auto changes = [&loan] {
        std::vector<int> lines;
        for (int line = 1; line <= loan.RowCount(); ++line)
            if (loan.RowAt(line)->Kind == ckRateChange)
                lines.push_back(line);
        return lines;
    };
    w->Grid().setCurrentCell(13, 0);  // payment 12, 01/01/2028
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        ASSERT_EQ(g.cell(1, 3), "12/01");
        typeInto<TcoNumEdit>(g, 1, 5, [](TcoNumEdit& e) { e.SetNumericValue(6.75); });
        typeInto<TcoNumEdit>(g, 1, 8, [](TcoNumEdit& e) { e.SetNumericValue(7.25); });
        typeInto<TcoNumEdit>(g, 2, 2, [](TcoNumEdit& e) { e.SetNumericValue(7.5); });
        EXPECT_EQ(g.cell(11, 2), "7.50");  // payment 360
        d.btnOKClick();
    });
    w->mnuAdjustClick(akPeriodicRates, false);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(changes(), (std::vector<int>{14, 27, 40}));
    EXPECT_TRUE(w->Calculated());
    const struct {
        int line;
        double payment;
    } after[] = {{13, 1970.30}, {15, 2073.29}, {26, 2073.29}, {28, 2176.23}, {39, 2176.23}, {41, 2227.34}};
    for (const auto& a : after)
        EXPECT_NEAR(static_cast<double>(loan.RowAt(a.line)->Payment), a.payment, 0.005) << a.line;
    EXPECT_NEAR(static_cast<double>(loan.RowAt(loan.RowCount())->Balance), 0, 0.005);

    // The same loan again, for the periodic grid.
    edit(w.get(), "oedRate")->SetNumericValue(6.3);
    edit(w.get(), "oedRate")->SetNumericValue(6.25);
    edit(w.get(), "oedPmt")->SetNumericValue(0);
    calc(*w);
    ASSERT_EQ(changes(), std::vector<int>{});
    w->Grid().setCurrentCell(37, 0);  // payment 36
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        ASSERT_EQ(g.cell(13, 0), "36/03");
        typeInto<TcoNumEdit>(g, 13, 2, [](TcoNumEdit& e) { e.SetNumericValue(7.5); });
        EXPECT_EQ(g.cell(121, 2), "7.50");  // payment 360
        d.btnOKClick();
    });
    w->mnuAdjustClick(akPeriodicRates, true);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(changes(), (std::vector<int>{38}));
    EXPECT_NEAR(static_cast<double>(loan.RowAt(39)->Payment), 2219.94, 0.005);
}

// Interest-only months chosen over a schedule the user worked on go onto its lines: the rate change to
// 7.75 % after payment 60 and payment 12 raised to 12,075.51 (the loan then ends at payment 325) stay.
// Payments 1-12 pay 320,000 x 6.75 %/12 = 1,800.00; payment 12's 10,000 above the regular 2,075.51 stays
// as an extra payment, leaving 310,000; the payments after are recast over the months the term leaves, and
// the rate change recasts them again: the extra payment shortened the loan, it does not lower the payment,
// so the schedule runs to the term again. A python3 decimal cent schedule: PMT(6.75 %/12, 348, -310000) =
// 2,032.31 to payment 60, then PMT(7.75 %/12, 300, -294149.79) = 2,221.80, the last (payment 360,
// 01/01/2057) 2,219.85. Undo puts back the schedule of before the dialog.
TEST_F(AmortWindowTest, InterestOnlyMonthsGoOntoTheAdjustedSchedule)
{
    auto w = open();
    bigLoan(*w);
    calc(*w);
    TbufFlexAmort& loan = w->Buffer();
    w->Grid().setCurrentCell(61, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        typeInto<TcoNumEdit>(d.Grid(), 2, 8, [](TcoNumEdit& e) { e.SetNumericValue(7.75); });
        d.btnOKClick();
    });
    w->mnuAdjustClick(akPeriodicRates, false);
    w->Grid().setCurrentCell(13, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        for (auto& row : d.Core().Entries)
            for (TAdjustmentEntry& e : row)
                if (e.Period == 12)
                    e.Value = 12075.51;
        d.btnOKClick();
    });
    w->mnuAdjustClick(akRegularPayments, true);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(label(*w, "StatusPanel2"), "Last: 325");
    std::vector<std::array<double, 3>> before;
    for (int line = 1; line <= loan.RowCount(); ++line)
        before.push_back({loan.RowAt(line)->Date, static_cast<double>(loan.RowAt(line)->Payment),
                          static_cast<double>(loan.RowAt(line)->Balance)});

    onModal<TfrmIntOnlyPeriods>(w.get(), [](TfrmIntOnlyPeriods& d) {
        auto* input = edit(&d, "oedIntOnlyPeriods");
        QTest::mouseClick(input, Qt::LeftButton);
        QTest::keyClicks(input, "12");
        QTest::keyClick(input, Qt::Key_Return);
        if (d.isVisible())
            d.reject();
    });
    w->findChild<QAction*>("mnuIntOnly")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(loan.IntOnlyPeriods, 12);
    EXPECT_TRUE(w->Calculated());
    for (int line = 2; line <= 13; ++line)
        EXPECT_NEAR(static_cast<double>(loan.RowAt(line)->Payment), 1800, 0.005) << line;
    ASSERT_TRUE(loan.RowAt(14)->IsExtraPmt);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(14)->Payment), 10000, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(14)->Balance), 310000, 0.005);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(15)->Payment), 2032.31, 0.005);
    int rateChanges = 0;
    for (int line = 1; line <= loan.RowCount(); ++line)
        if (loan.RowAt(line)->Kind == ckRateChange) {
            ++rateChanges;
            EXPECT_NEAR(static_cast<double>(loan.RowAt(line - 1)->Payment), 2032.31, 0.005);
            EXPECT_NEAR(static_cast<double>(loan.RowAt(line - 1)->Balance), 294149.79, 0.005);
            EXPECT_NEAR(static_cast<double>(loan.RowAt(line + 1)->Payment), 2221.80, 0.005);
            EXPECT_NEAR(static_cast<double>(loan.RowAt(line)->AnnualRate), 0.0775, 1e-9);
            EXPECT_EQ(loan.RowAt(line)->Date, date_math::Encode(2032, 1, 1));
        }
    EXPECT_EQ(rateChanges, 1);
    const TTransactionClass& last = *loan.RowAt(loan.RowCount());
    EXPECT_EQ(last.Date, date_math::Encode(2057, 1, 1));  // payment 360
    EXPECT_NEAR(static_cast<double>(last.Balance), 0, 0.005);
    EXPECT_NEAR(static_cast<double>(last.Payment), 2219.85, 0.005);  // no balloon
    EXPECT_EQ(label(*w, "StatusPanel2"), "Last: 361");  // the extra payment is a payment too
    w->show();
    QApplication::processEvents();
    shot(w.get(), "amort_interest_only_over_adjustments.png");
    // The same number again leaves the lines alone.
    const int rowsWithInterestOnly = loan.RowCount();
    onModal<TfrmIntOnlyPeriods>(w.get(), [](TfrmIntOnlyPeriods& d) { d.findChild<QPushButton*>("btnOK")->click(); });
    w->findChild<QAction*>("mnuIntOnly")->trigger();
    EXPECT_EQ(loan.RowCount(), rowsWithInterestOnly);
    EXPECT_NEAR(static_cast<double>(loan.RowAt(14)->Payment), 10000, 0.005);

    w->findChild<QPushButton*>("btnUndo")->click();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(loan.RowCount(), static_cast<int>(before.size()));
    for (int line = 1; line <= loan.RowCount(); ++line) {
        const auto& b = before[static_cast<std::size_t>(line - 1)];
        EXPECT_EQ(loan.RowAt(line)->Date, b[0]) << line;
        EXPECT_NEAR(static_cast<double>(loan.RowAt(line)->Payment), b[1], 0.001) << line;
        EXPECT_NEAR(static_cast<double>(loan.RowAt(line)->Balance), b[2], 0.001) << line;
    }
    EXPECT_EQ(loan.IntOnlyPeriods, 0);
}

// Fees change no payment and no interest: whatever the user made of the schedule stays line by line, and
// the amount financed, the finance charge and the APR are worked out again at once on those lines. The loan:
// 100,000 at 6 % from 12/16/2026, first payment 02/01/2027 (PMT = 601.15), with one of three edits. For the
// rate change to 7 % at payment 24 the payments are 24 x 601.15, 335 x 664.17 (PMT(7 %/12, 336, -balance))
// and 662.71, and the Regulation Z APR with 500 of fees solves 99,500 = sum P_k / ((1 + f i)(1 + i)^k),
// f = 16/30: 12 i = 6.8642 %; the finance charge is the payments less 99,500.
TEST_F(AmortWindowTest, OneTimeFeesKeepTheEditedLinesAndWorkOutTheAprAgainAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(TcalcAmort&)> change;
    };
    const Case cases[] = {
        {"a periodic rate change",
         [](TcalcAmort& w) {
             w.Grid().setCurrentCell(2, 0);
             onModal<TfrmAdjustments>(&w, [](TfrmAdjustments& d) {
                 for (auto& row : d.Core().Entries)
                     for (TAdjustmentEntry& e : row)
                         if (e.Label.rfind("24/", 0) == 0)
                             e.Value = 7;
                 d.btnOKClick();
             });
             w.mnuAdjustClick(akPeriodicRates, true);
         }},
        {"an extra payment from Period Details",
         [](TcalcAmort& w) {
             w.Grid().setCurrentCell(21, 0);
             onDetails(&w, [](TfrmAmortDetail& d) {
                 edit(&d, "oedExtraPmt")->SetNumericValue(5000);
                 d.btnOKClick();
             });
             w.mnuPeriodDetailClick();
         }},
        {"a payment typed in the grid",
         [](TcalcAmort& w) {
             platform::ui::StringGrid& g = w.Grid();
             g.setCurrentCell(102, 2);
             static_cast<QAbstractItemView&>(g).edit(g.model()->index(101, 2));
             auto* editor = g.findChild<TcoNumEdit*>();
             ASSERT_NE(editor, nullptr);
             editor->SetNumericValue(2000);
             g.setCurrentCell(150, 2);
             QApplication::processEvents();
         }},
    };
    using V = TAprDetailValues;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        example(*w);
        w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2026, 12, 16));
        w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2027, 2, 1));
        calc(*w);
        TbufFlexAmort& loan = w->Buffer();
        ASSERT_NEAR(static_cast<double>(loan.RowAt(2)->Payment), 601.15, 0.005);
        c.change(*w);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        std::vector<std::array<double, 4>> before;
        for (int line = 1; line <= loan.RowCount(); ++line) {
            const TTransactionClass& r = *loan.RowAt(line);
            before.push_back({r.Date, static_cast<double>(r.Payment), static_cast<double>(r.InterestAccrued),
                              static_cast<double>(r.Balance)});
        }
        V noFees;
        loan.GetAprDetail(noFees);

        onModal<TfrmOneTimeFees>(w.get(), [](TfrmOneTimeFees& d) {
            edit(&d, "oedOneTimeFees")->SetNumericValue(500);
            d.findChild<QPushButton*>("btnOK")->click();
        });
        w->findChild<QAction*>("mnuOneTimeFees")->trigger();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_TRUE(w->Calculated());
        EXPECT_TRUE(w->findChild<QAction*>("mnuAPRDetail")->isEnabled());
        ASSERT_EQ(loan.RowCount(), static_cast<int>(before.size()));
        for (int line = 1; line <= loan.RowCount(); ++line) {
            const TTransactionClass& r = *loan.RowAt(line);
            const auto& b = before[static_cast<std::size_t>(line - 1)];
            EXPECT_EQ(r.Date, b[0]) << line;
            EXPECT_NEAR(static_cast<double>(r.Payment), b[1], 0.001) << line;
            EXPECT_NEAR(static_cast<double>(r.InterestAccrued), b[2], 0.001) << line;
            EXPECT_NEAR(static_cast<double>(r.Balance), b[3], 0.001) << line;
        }
        V v;
        loan.GetAprDetail(v);
        EXPECT_NEAR(v[V::NetAmountFinanced], 99500, 0.001);
        EXPECT_NEAR(v[V::TotalFinanceCharge], noFees[V::TotalFinanceCharge] + 500, 0.001);
        EXPECT_GT(v[V::DisclosedRate], noFees[V::DisclosedRate] + 0.01);
        if (c.name == cases[0].name) {
            EXPECT_NEAR(static_cast<double>(loan.RowAt(loan.RowCount())->Payment), 662.71, 0.005);
            EXPECT_NEAR(v[V::TotalFinanceCharge], 138087.26, 0.005);
            EXPECT_NEAR(v[V::DisclosedRate], 6.8642, 0.00005);
        }
    }
}

// Enter in the one field of the fees dialog confirms it as OK does, typed as a person types.
TEST_F(AmortWindowTest, EnterConfirmsTheOneTimeFees)
{
    auto w = open();
    example(*w);
    calc(*w);
    onModal<TfrmOneTimeFees>(w.get(), [](TfrmOneTimeFees& d) {
        auto* input = edit(&d, "oedOneTimeFees");
        QTest::mouseClick(input, Qt::LeftButton);
        QTest::keyClicks(input, "1500");
        QTest::keyClick(input, Qt::Key_Return);
        if (d.isVisible())  // keep the test from hanging on a dialog Enter left open
            d.reject();
    });
    w->findChild<QAction*>("mnuOneTimeFees")->trigger();
    EXPECT_NEAR(static_cast<double>(w->Buffer().OneTimeFees), 1500, 1e-9);
    EXPECT_NEAR(static_cast<double>(w->Buffer().AmountFinanced()), 98500, 0.005);
}

TEST_F(AmortWindowTest, AdjustmentsCopyAValueOverARange)
{
    auto w = open();
    example(*w);
    calc(*w);
    w->Grid().setCurrentCell(6, 0);
    onModal<TfrmAdjustments>(w.get(), [&](TfrmAdjustments& d) {
        platform::ui::StringGrid& g = d.Grid();
        // 650 from line 17 on, growing 12 % a year in the annual grid: 650, 728, 815.36.
        g.setCurrentCell(1, 5);
        onModal<TfrmCopyAmount>(&d, [](TfrmCopyAmount& c) {
            EXPECT_EQ(c.GetCopyFrom(), 17);
            EXPECT_EQ(c.GetCopyTo(), 360);
            edit(&c, "oedExtraAmt")->SetNumericValue(650);
            edit(&c, "oedAnnualIncrease")->SetNumericValue(12);
            c.accept();
        });
        d.btnCopyClick();
        EXPECT_EQ(g.cell(1, 2), "599.55");
        EXPECT_EQ(g.cell(1, 5), "650.00");
        EXPECT_EQ(g.cell(1, 8), "728.00");
        EXPECT_EQ(g.cell(2, 2), "815.36");
        // A range past the last line changes nothing.
        onModal<TfrmCopyAmount>(&d, [](TfrmCopyAmount& c) {
            edit(&c, "oedCopyTo")->SetNumericValue(361);
            edit(&c, "oedExtraAmt")->SetNumericValue(1);
            c.accept();
        });
        d.btnCopyClick();
        EXPECT_EQ(messages.join("|").toStdString(), "'Copy From' and/or 'Copy To' are not within the range");
        EXPECT_EQ(g.cell(1, 5), "650.00");
        d.reject();
    });
    w->mnuAdjustClick(akRegularPayments, false);
}

TEST_F(AmortWindowTest, AdjustCommandsNeedAnEditableSchedule)
{
    auto w = open();
    // The menus offer the adjustments only with a schedule; the command itself still refuses without one.
    auto adjustMenusOn = [&] {
        return w->findChild<QMenu*>("mnuPayments")->menuAction()->isEnabled() &&
               w->findChild<QMenu*>("mnuRates")->menuAction()->isEnabled() &&
               w->findChild<QAction*>("mnuRatesAnnual")->isEnabled();
    };
    EXPECT_FALSE(adjustMenusOn());
    w->mnuAdjustClick(akPeriodicRates, true);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Loan is not calculated.");
    messages.clear();
    example(*w);
    w->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(amRule78);
    calc(*w);
    EXPECT_TRUE(adjustMenusOn());
    EXPECT_FALSE(w->findChild<QMenu*>("mnuExtra")->menuAction()->isEnabled());
    messages.clear();
    const int rows = w->Buffer().RowCount();
    w->mnuAdjustClick(akRegularPayments, false);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toStdString(), "Payments and rates cannot be adjusted\nwhen Rule-of-78's is selected");
    EXPECT_EQ(w->Buffer().RowCount(), rows);
}

// Tab goes down the left column of inputs, then down the right one, never from the payment to the points
// (a date picker's own Tab steps through its day, month and year first).
TEST_F(AmortWindowTest, TabFollowsTheColumnsOfThePage)
{
    auto w = open();
    w->show();
    QApplication::setActiveWindow(w.get());
    const std::pair<const char*, const char*> steps[] = {
        {"oedPV", "oedRate"},        {"oedRate", "oedOrgDate"},     {"cbxPYR", "oedPoints"},
        {"oedPoints", "oedNumPmts"}, {"oedNumPmts", "oedPmt"},      {"oedPmt", "oedFirstPmtDate"},
        {"cbxCmpPYR", "cbxAmortMthd"}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
}

TEST_F(AmortWindowTest, TheRegistryOpensTheWindow)
{
    RegisterCalculators();
    const int entry = CalculatorByClass("TcalcAmort");
    ASSERT_GE(entry, 0);
    // .amo files open here.
    EXPECT_EQ(CalculatorForKind(CalculatorEntries()[static_cast<std::size_t>(entry)].documentKind), entry);
    TCalculatorFactory factory = CalculatorFactory(entry);
    ASSERT_TRUE(factory);
    std::unique_ptr<TCalculatorWindow> w(factory(nullptr));
    TInstanceArgs args;
    w->InitInstance(args);
    EXPECT_EQ(w->windowTitle(), "Amortization Schedule 1");
    EXPECT_EQ(AppInfo->ReadInteger("Amortization", "RunTimes", 0), 1);
}

// What a preview would show: the number of pages and their texts.
struct Previewed {
    QString title;
    std::size_t pages = 0;
    std::string text;
};

std::vector<Previewed>& CollectPreviews()
{
    static std::vector<Previewed> seen;
    seen.clear();
    TcalcAmort::SetPreviewHook([](const platform::report::PreparedReport& r, const QString& title) {
        seen.push_back({title, r.pageCount(), platform::report::textOf(r)});
    });
    return seen;
}

TEST_F(AmortWindowTest, SchedulePreviewPrintsTheLoanDetailsOnlyWhenGiven)
{
    auto w = open();
    example(*w);
    calc(*w);
    auto& previews = CollectPreviews();
    // Skip: the schedule without the details typed.
    onModal<TfrmAmortDetails>(w.get(), [](TfrmAmortDetails& d) {
        d.findChild<QLineEdit*>("oedCollateral")->setText("Lake cabin");
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    w->findChild<QPushButton*>("btnPrint")->click();
    onModal<TfrmAmortDetails>(w.get(), [](TfrmAmortDetails& d) {
        d.findChild<QLineEdit*>("oedCollateral")->setText("Lake cabin");
        shots(&d, "loan_details_window");
        d.findChild<QPushButton*>("btnOK")->click();
    });
    w->findChild<QAction*>("mnuSchedule")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(previews.size(), 2u);
    for (const Previewed& p : previews) {
        EXPECT_EQ(p.title, "Amortization Schedule 1");
        EXPECT_GT(p.pages, 5u);  // 361 lines
        EXPECT_NE(p.text.find("$599.55"), std::string::npos);
        EXPECT_NE(p.text.find("$3,985.92"), std::string::npos);  // 2007's interest, -CUMIPMT(0.5 %, 360, 100000, 1, 8)
    }
    EXPECT_EQ(previews[0].text.find("Lake cabin"), std::string::npos);
    EXPECT_NE(previews[1].text.find("Lake cabin"), std::string::npos);
    EXPECT_EQ(w->Buffer().RowCount(), 361);
    EXPECT_TRUE(w->Calculated());
}

TEST_F(AmortWindowTest, DisclosurePreviewFollowsOkAndCancelLeavesEverythingAsItWas)
{
    auto w = open();
    example(*w);
    calc(*w);
    auto& previews = CollectPreviews();
    AccountInfo().FName = "Global";
    AppInfo->SetText("Creditor", "Kept Bank");
    w->Documents().State().SetModified(false);
    const TfrmAprInfoTransferClass before = w->Buffer().AprInfo;

    // Cancel after edits and Reset: no preview, and the loan's record, the account and the creditor kept.
    onModal<TfrmAprInfo>(w.get(), [](TfrmAprInfo& d) {
        d.findChild<QLineEdit*>("oedCreditor")->setText("Other Bank");
        d.findChild<QPushButton*>("btnReset")->click();
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    w->findChild<QAction*>("mnuAPRDisclosure")->trigger();
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(w->Buffer().AprInfo == before);
    EXPECT_EQ(AccountInfo().FName, "Global");
    EXPECT_EQ(AppInfo->Text("Creditor"), "Kept Bank");
    EXPECT_FALSE(w->Documents().State().Modified());

    // OK with an itemization: two pages; without: one.
    for (bool itemized : {true, false}) {
        onModal<TfrmAprInfo>(w.get(), [itemized](TfrmAprInfo& d) {
            d.findChild<QLineEdit*>("oedCreditor")->setText("First Street Bank");
            d.findChild<QRadioButton*>(itemized ? "rbAmtYes" : "rbAmtNo")->click();
            d.findChild<QRadioButton*>("rbPctOfPayment")->click();
            if (itemized)
                shots(&d, "apr_info_window");
            d.findChild<QPushButton*>("btnOK")->click();
        });
        w->findChild<QAction*>("mnuAPRDisclosure")->trigger();
    }
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].title, "APR Disclosure");
    EXPECT_EQ(previews[0].pages, 2u);
    EXPECT_NE(previews[0].text.find("Itemization of Amount Financed"), std::string::npos);
    EXPECT_EQ(previews[1].pages, 1u);
    for (const Previewed& p : previews) {
        EXPECT_NE(p.text.find("First Street Bank"), std::string::npos);
        EXPECT_NE(p.text.find("6.000%"), std::string::npos);
    }
    EXPECT_EQ(w->Buffer().AprInfo.Creditor, "First Street Bank");
    EXPECT_EQ(w->Buffer().AprInfo.rbgLatechargeIdx, 1);
    EXPECT_TRUE(w->Documents().State().Modified());
}

// The disclosure is a legal form: read back from the PDF, its box texts keep every letter (no row cut
// through the descenders), each check box stands beside its own word, and the itemization asked for is
// printed on its page.
TEST_F(AmortWindowTest, DisclosurePdfReadsBackWholeWithItsItemization)
{
    auto w = open();
    example(*w);
    calc(*w);
    w->Buffer().AprInfo.Creditor = "First Street Bank";
    w->Buffer().AprInfo.amtYes = true;
    const std::string pdf = (folder / "disclosure.pdf").string();
    platform::report::exportPdf(w->Buffer().PrintDisclosure(), QString::fromStdString(pdf));
    const std::string first = CommandOutput("pdftotext -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    if (first.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    for (const char* words : {"The cost of your credit", "as a yearly rate.", "your behalf.", "The amount you will",
                              "have paid after you", "have made all payments", "may", "will not",
                              "have to pay a penalty.", "be entitled to a refund"})
        EXPECT_NE(first.find(words), std::string::npos) << words << "\n" << first;
    const std::string second = CommandOutput("pdftotext -f 2 -l 2 '" + pdf + "' - 2>/dev/null");
    for (const char* words : {"Itemization of Amount Financed", "Amount given to you directly.", "Amount Paid on your account."})
        EXPECT_NE(second.find(words), std::string::npos) << words << "\n" << second;
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        CommandOutput("pdftoppm -r 80 -png '" + pdf + "' '" + std::string(dir) + "/apr_disclosure_pdf'");
}

// The four boxes' figures are legal figures: painted, each reads as written, every glyph whole down to its
// font's descent. Each box's text is painted alone as the disclosure lays it out and again in a box with
// room to spare below it, at the screen's 96 and the PDF's 1200 dots per inch: the same ink, down to the same
// lowest row. The figures' commas and "$" reach 0.15 em below the line; "|" stands for a glyph that goes
// down to the font's whole descent (0.24 em in the stand-in of the template's Arial).
TEST_F(AmortWindowTest, DisclosureBoxesPaintTheirFiguresWhole)
{
    auto w = open();
    example(*w);
    calc(*w);
    const platform::report::PreparedReport disclosure = w->Buffer().PrintDisclosure();
    ASSERT_FALSE(disclosure.pages.empty());
    constexpr double kSpare = 20;  // units
    struct Ink {
        int dots = 0, lowest = -1;  // dark dots, and the lowest row holding one
        QImage picture;
    };
    // The item alone on its page, painted at scale (dots a unit) on a picture of its box and kSpare below it.
    auto inkOf = [&](platform::report::PreparedItem item, double height, double scale) {
        platform::report::PreparedReport alone;
        alone.pages.push_back(disclosure.pages[0]);
        const platform::report::PreparedPage& page = alone.pages[0];
        Ink ink;
        ink.picture = QImage(static_cast<int>(item.w * scale), static_cast<int>((item.h + kSpare) * scale),
                             QImage::Format_RGB32);
        ink.picture.fill(Qt::white);
        QPainter p(&ink.picture);
        p.translate(-item.x * scale, -item.y * scale);
        item.h = height;
        alone.pages[0].items = {item};
        platform::report::paintPage(alone, 0, p, QRectF(0, 0, page.width * scale, page.height * scale));
        p.end();
        for (int row = 0; row < ink.picture.height(); ++row)
            for (int col = 0; col < ink.picture.width(); ++col)
                if (qGray(ink.picture.pixel(col, row)) < 128) {
                    ++ink.dots;
                    ink.lowest = row;
                }
        return ink;
    };
    int boxes = 0;
    for (const platform::report::PreparedItem& box : disclosure.pages[0].items) {
        const std::string name = box.name;
        if (name != "MemoAprValue" && name != "MemoFinValue" && name != "MemoAmtValue" && name != "MemoTotValue")
            continue;
        ++boxes;
        if (name == "MemoFinValue") {
            EXPECT_EQ(box.text, "$115,838.45");  // 359 x 599.55 + 600.00 - 100,000.00
        }
        for (const std::string& text : {box.text, box.text + "|"})
            for (const double scale : {1.0, 1200.0 / 96}) {
                SCOPED_TRACE(name + " \"" + text + "\" at " + std::to_string(scale));
                platform::report::PreparedItem item = box;
                item.text = text;
                const Ink laidOut = inkOf(item, item.h, scale), roomy = inkOf(item, item.h + kSpare, scale);
                ASSERT_GT(roomy.dots, 0);
                EXPECT_EQ(laidOut.lowest, roomy.lowest);
                EXPECT_NEAR(laidOut.dots, roomy.dots, roomy.dots / 200);
                if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"); dir && text == box.text && scale > 1)
                    laidOut.picture.save(QString::fromLocal8Bit(dir) + "/apr_disclosure_" + QString::fromStdString(name) +
                                         ".png");
            }
    }
    EXPECT_EQ(boxes, 4);
}

// Read back from the PDF, the printed schedule's settings keep each caption on its line.
TEST_F(AmortWindowTest, SchedulePdfKeepsTheSettingsCaptionsWhole)
{
    auto w = open();
    example(*w);
    calc(*w);
    const std::string pdf = (folder / "schedule.pdf").string();
    platform::report::exportPdf(w->Buffer().PrintSchedule(), QString::fromStdString(pdf));
    const std::string first = CommandOutput("pdftotext -f 1 -l 1 -layout '" + pdf + "' - 2>/dev/null");
    if (first.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    for (const char* caption : {"Weekend Adjustment Method:", "Last Day of Month Adjustment:", "Loan Acceleration Method:"})
        EXPECT_NE(first.find(caption), std::string::npos) << caption << "\n" << first;
}

TEST_F(AmortWindowTest, TheMainWindowOpensTwoWindowsAndAmoFiles)
{
    AppInfo->SetBool("Tips", false);
    RegisterCalculators();
    const std::filesystem::path file = folder / "Data" / "Example.amo";
    {
        auto w = open();
        example(*w);
        calc(*w);
        ASSERT_TRUE(w->Buffer().SaveFile(file.string()));
    }
    const int runs = AppInfo->ReadInteger("Amortization", "RunTimes", 0);
    auto* main = new TfrmTlyraMain;
    const int entry = CalculatorByClass("TcalcAmort");
    auto* first = dynamic_cast<TcalcAmort*>(main->OpenCalculator(entry));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Amortization Schedule 1");
    auto* second = dynamic_cast<TcalcAmort*>(main->OpenCalculator(entry));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), "Amortization Schedule 2");
    EXPECT_EQ(AppInfo->ReadInteger("Amortization", "RunTimes", 0), runs + 2);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An .amo file opens in this calculator, with its schedule.
    ASSERT_EQ(CalculatorForKind(CalculatorEntries()[static_cast<std::size_t>(entry)].documentKind), entry);
    auto* opened = dynamic_cast<TcalcAmort*>(main->OpenCalculator(entry, QString::fromStdString(file.string())));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->windowTitle().endsWith("[Example.amo]")) << opened->windowTitle().toStdString();
    EXPECT_EQ(opened->Buffer().RowCount(), 361);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drops the files on the window as the desktop would.
void Drop(QWidget* w, const std::vector<std::filesystem::path>& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& f : files)
        urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

TEST_F(AmortWindowTest, DroppedAndRecentFilesOpenOnlyWhatTheyCan)
{
    auto w = open();
    example(*w);
    calc(*w);
    const std::filesystem::path kept = folder / "Data" / "R&D.amo", gone = folder / "Data" / "Gone.amo";
    dialogAnswer = QString::fromStdString(kept.string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    edit(w.get(), "oedPV")->SetNumericValue(50000);
    edit(w.get(), "oedPmt")->SetNumericValue(0);
    calc(*w);
    dialogAnswer = QString::fromStdString(gone.string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    std::filesystem::remove(gone);
    const QString caption = w->windowTitle();
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(edit(w.get(), "oedPV")->NumericValue(), 50000) << what;
        EXPECT_EQ(w->Buffer().RowCount(), 361) << what;
        EXPECT_TRUE(w->Calculated()) << what;
        EXPECT_EQ(w->windowTitle(), caption) << what;
        EXPECT_EQ(w->Documents().State().CurrentFile(), gone.string()) << what;
    };

    // The first recent item names the vanished file.
    w->findChild<QAction*>("mniFile1")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Invalid file or file not found.");
    unchanged("vanished");

    // A folder, then a file that is no loan ahead of a loan: only the first dropped counts.
    messages.clear();
    Drop(w.get(), {folder / "Data"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Invalid file or file not found.");
    unchanged("folder");
    const std::filesystem::path text = folder / "Data" / "notes.txt";
    std::ofstream(text) << "rate 6 %\n";
    messages.clear();
    Drop(w.get(), {text, kept});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("unsupported version")) << messages[0].toStdString();
    unchanged("text");
    // An empty .amo likewise.
    const std::filesystem::path empty = folder / "Data" / "Empty.amo";
    std::ofstream{empty};
    messages.clear();
    Drop(w.get(), {empty});
    ASSERT_EQ(messages.size(), 1);
    unchanged("empty");

    // A recent item whose name holds "&" opens its file.
    messages.clear();
    platform::ui::setAskAnswer(QMessageBox::No);
    w->findChild<QAction*>("mniFile2")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(edit(w.get(), "oedPV")->NumericValue(), 100000);
    EXPECT_TRUE(w->windowTitle().endsWith("[R&D.amo]")) << w->windowTitle().toStdString();

    // A loan dropped on the window opens.
    edit(w.get(), "oedPV")->SetNumericValue(60000);
    edit(w.get(), "oedPmt")->SetNumericValue(0);
    calc(*w);
    messages.clear();
    Drop(w.get(), {kept});
    // The unsaved loan, answered No.
    EXPECT_EQ(messages, QStringList{"There is an active unsaved loan.\n\nDo you want to save it?\n"});
    EXPECT_EQ(edit(w.get(), "oedPV")->NumericValue(), 100000);
    EXPECT_EQ(w->Buffer().RowCount(), 361);
}

TEST_F(AmortWindowTest, SavingTheAutosaveDocumentAsksForAName)
{
    {
        auto w = open();
        example(*w);
        calc(*w);
        w->close();
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "Data" / "Last.amo"));
    auto w = open();
    ASSERT_TRUE(w->Calculated());
    QString proposed;
    bool asked = false;
    TDocumentCommands::setDialogAnswer([&](bool save, const QString& name) {
        asked = save;
        proposed = name;
        return QString::fromStdString((folder / "Data" / "Mine.amo").string());
    });
    onModal<TfrmAmortDetails>(w.get(), [](TfrmAmortDetails& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
    w->findChild<QPushButton*>("btnSave")->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::filesystem::exists(folder / "Data" / "Mine.amo"));
    EXPECT_TRUE(w->windowTitle().endsWith("[Mine.amo]"));
    for (const std::string& name : w->Documents().State().Recent())
        EXPECT_EQ(name.find("Last.amo"), std::string::npos) << name;
}

TEST_F(AmortWindowTest, ClosingAsksAboutUnsavedChangesAndStillKeepsTheAutosave)
{
    auto w = open();
    example(*w);
    calc(*w);
    std::filesystem::create_directories(folder / "Loans");
    const std::filesystem::path file = folder / "Loans" / "Loan.amo";
    dialogAnswer = QString::fromStdString(file.string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    edit(w.get(), "oedPV")->SetNumericValue(80000);
    edit(w.get(), "oedPmt")->SetNumericValue(0);
    calc(*w);
    ASSERT_TRUE(w->Documents().State().Modified());

    // Yes, but the folder has gone: the reason, and the window stays with the user's loan.
    std::filesystem::remove_all(folder / "Loans");
    platform::ui::setAskAnswer(QMessageBox::Yes);
    w->show();
    EXPECT_FALSE(w->close());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.back().endsWith("This loan was not saved.")) << messages.back().toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(edit(w.get(), "oedPV")->NumericValue(), 80000);
    EXPECT_TRUE(w->Documents().State().Modified());
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "Last.amo"));

    // Cancel keeps it too; No closes and the autosave keeps the loan for the next window.
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    platform::ui::setAskAnswer(QMessageBox::No);
    ASSERT_TRUE(w->close());
    w.release();  // closed windows delete themselves
    auto next = open(2);
    EXPECT_EQ(edit(next.get(), "oedPV")->NumericValue(), 80000);
}

// A second window starts from the inputs of the loan the first one calculated, its own schedule not yet made;
// once the first window has closed, a new one no longer does.
TEST_F(AmortWindowTest, ANewWindowStartsFromTheOtherWindowsLastCalculation)
{
    AppInfo->WriteBool("Amortization", "Lastenteredcalculation", false);
    AppInfo->WriteBool("Amortization", "Defaults", true);
    auto first = open();
    example(*first, 650);
    platform::ui::setAskAnswer(QMessageBox::No);  // the notice: the payment typed is kept
    calc(*first);
    ASSERT_TRUE(first->Calculated());
    auto second = open(2);
    EXPECT_EQ(edit(second.get(), "oedPV")->NumericValue(), 100000);
    EXPECT_EQ(edit(second.get(), "oedPmt")->NumericValue(), 650);
    EXPECT_EQ(second->findChild<QDateEdit*>("oedOrgDate")->date(), QDate(2007, 4, 1));
    EXPECT_FALSE(second->Calculated());
    EXPECT_FALSE(second->Documents().State().Modified());
    second.reset();
    first->show();
    ASSERT_TRUE(first->close());
    first.release();  // closed windows delete themselves
    auto third = open();
    EXPECT_EQ(edit(third.get(), "oedPV")->NumericValue(), 0);
}

// An untitled loan closes without a question while the autosave keeps it for the next window; under
// "Defaults" nothing would keep it, and the window asks.
TEST_F(AmortWindowTest, AnUntitledLoanIsAskedAboutOnlyWhenTheAutosaveWillNotKeepIt)
{
    for (bool lastCalc : {true, false}) {
        AppInfo->WriteBool("Amortization", "Lastenteredcalculation", lastCalc);
        AppInfo->WriteBool("Amortization", "Defaults", !lastCalc);
        auto w = open();
        w->show();
        example(*w);
        calc(*w);
        ASSERT_TRUE(w->Documents().State().Modified());
        messages.clear();
        platform::ui::setAskAnswer(QMessageBox::Cancel);
        EXPECT_EQ(w->close(), lastCalc);
        EXPECT_EQ(messages.isEmpty(), lastCalc) << messages.join("\n").toStdString();
        if (lastCalc) {
            w.release();  // closed windows delete themselves
            continue;
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(edit(w.get(), "oedPV")->NumericValue(), 100000);
        platform::ui::setAskAnswer(QMessageBox::No);
        EXPECT_TRUE(w->close());
        w.release();
    }
}

TEST_F(AmortWindowTest, AnUnwritableDataFolderAtCloseIsToldAndTheWindowCloses)
{
    DocumentsFolder = folder / "no such folder";
    AppInfo->SetText("DataPath", DocumentsFolder.string());  // the data folder the settings name
    auto w = open();
    example(*w);
    calc(*w);
    w->show();
    EXPECT_TRUE(w->close());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith("This loan was not saved.")) << messages[0].toStdString();
}

TEST_F(AmortWindowTest, GridDatesOutOfOrderAreSortedAndOversizedAmountsRefused)
{
    auto w = open();
    example(*w);
    calc(*w);
    platform::ui::StringGrid& g = w->Grid();
    // Payment 4 (line 5, 08/01/2007) moved after payment 6 (line 7, 10/01/2007).
    g.setCurrentCell(5, 1);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(4, 1));
    auto* date = g.findChild<QDateEdit*>();
    ASSERT_NE(date, nullptr);
    date->setDate(QDate(2007, 10, 15));
    g.setCurrentCell(9, 1);
    QApplication::processEvents();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(g.cell(7, 1), "10/15/2007");
    for (int line = 2; line < w->Buffer().RowCount(); ++line)
        ASSERT_LE(w->Buffer().RowAt(line)->Date, w->Buffer().RowAt(line + 1)->Date) << line;

    // Letters and twenty digits typed in the payment editor: a number of its own width at most.
    g.setCurrentCell(11, 2);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(10, 2));
    auto* amount = g.findChild<TcoNumEdit*>();
    ASSERT_NE(amount, nullptr);
    amount->setFocus();
    QTest::keyClicks(amount, "abc12345678901234567890xyz");
    EXPECT_LT(std::fabs(static_cast<double>(amount->NumericValue())), 1e10);
    g.setCurrentCell(14, 2);
    QApplication::processEvents();
    EXPECT_TRUE(w->Calculated());
    EXPECT_GE(w->Buffer().RowCount(), 2);
    for (int line = 1; line <= w->Buffer().RowCount(); ++line)
        ASSERT_TRUE(std::isfinite(static_cast<double>(w->Buffer().RowAt(line)->Balance))) << line;
}

TEST_F(AmortWindowTest, LoanSettingsWithoutAChangeKeepTheSchedule)
{
    auto w = open();
    example(*w);
    calc(*w);
    onModal<TfrmAmortSettings>(w.get(), [](TfrmAmortSettings& d) {
        shots(&d, "loan_settings");
        d.findChild<QPushButton*>("btnOK")->click();
    });
    w->findChild<QAction*>("mnuLoanSettings")->trigger();
    EXPECT_TRUE(w->Calculated());
    EXPECT_EQ(w->Buffer().RowCount(), 361);

    // Another days-in-year count makes the schedule stale and the status says the new count.
    onModal<TfrmAmortSettings>(w.get(), [](TfrmAmortSettings& d) {
        auto* days = d.findChild<QComboBox*>("cbxDaysInYear");
        days->setCurrentIndex(days->currentIndex() == 0 ? 1 : 0);
        d.findChild<QPushButton*>("btnOK")->click();
    });
    w->findChild<QAction*>("mnuLoanSettings")->trigger();
    EXPECT_FALSE(w->Calculated());
    EXPECT_NE(label(*w, "StatusPanel0"), "360");
    EXPECT_TRUE(w->Documents().State().Modified());
}

TEST_F(AmortWindowTest, BalloonAndInterestOnlyItemsHintTheirCurrentValues)
{
    auto w = open();
    QAction* balloon = w->findChild<QAction*>("mnuBalloon");
    QAction* interestOnly = w->findChild<QAction*>("mnuIntOnly");
    EXPECT_EQ(balloon->toolTip(), "Current value $0.00");
    EXPECT_EQ(interestOnly->toolTip(), "Current value 0");
    onModal<TfrmBalloonInfo>(w.get(), [](TfrmBalloonInfo& d) {
        edit(&d, "oedBalloonAmount")->SetNumericValue(15000);
        shots(&d, "balloon_window");
        d.close();
    });
    balloon->trigger();
    EXPECT_EQ(balloon->toolTip(), "Current value $15,000.00");
    const std::string file = (folder / "Data" / "Balloon.amo").string();
    example(*w);
    calc(*w);
    ASSERT_TRUE(w->Buffer().SaveFile(file));

    auto other = open(2);
    example(*other);
    QAction* otherInterestOnly = other->findChild<QAction*>("mnuIntOnly");
    onModal<TfrmIntOnlyPeriods>(other.get(), [](TfrmIntOnlyPeriods& d) {
        edit(&d, "oedIntOnlyPeriods")->SetNumericValue(12);
        d.findChild<QPushButton*>("btnOK")->click();
    });
    otherInterestOnly->trigger();
    EXPECT_EQ(otherInterestOnly->toolTip(), "Current value 12");
    EXPECT_TRUE(other->Calculated()) << messages.join("\n").toStdString();  // OK calculates with the new periods
    // A document brings its own values, and the hints follow.
    platform::ui::setAskAnswer(QMessageBox::No);
    other->Documents().OpenNamedFile(QString::fromStdString(file));
    EXPECT_EQ(other->findChild<QAction*>("mnuBalloon")->toolTip(), "Current value $15,000.00");
    EXPECT_EQ(otherInterestOnly->toolTip(), "Current value 0");
}

TEST_F(AmortWindowTest, GarbageSettingsGiveAUsableWindowAndSummary)
{
    AppInfo->WriteInteger("Amortization1", "Left", 90000);
    AppInfo->WriteInteger("Amortization1", "Top", -4000);
    AppInfo->WriteInteger("Amortization1", "Width", 3);
    AppInfo->WriteInteger("Amortization1", "Height", 99999);
    AppInfo->WriteString("Amortization", "lDefaultRateText", "six");
    AppInfo->WriteString("Amortization", "lDefaultPYRText", "99");
    AppInfo->WriteString("AmortSum", "PeriodText", "many");
    AppInfo->WriteString("AmortSum", "DateText", "31/31/31");
    AppInfo->WriteString("AmortSum", "DiscountRateText", "1e999");
    auto w = open();
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->geometry().topLeft())) << w->x() << "," << w->y();
    EXPECT_GE(w->width(), w->minimumWidth());
    EXPECT_LE(w->height(), area.height());
    example(*w);
    calc(*w);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(edit(w.get(), "oedPmt")->DisplayedText(), "$599.55");
    onModal<TfrmAmortSum>(w.get(), [](TfrmAmortSum& d) {
        EXPECT_TRUE(std::isfinite(static_cast<double>(edit(&d, "oedDiscountRate")->NumericValue())));
        d.findChild<QPushButton*>("btnCalc")->click();
        d.findChild<QPushButton*>("btnClose")->click();
    });
    w->findChild<QAction*>("mnuSummary")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // The default size is reachable: the window may be as small as it.
    w->resize(900, 700);
    w->findChild<QAction*>("mnuResetToDefaultSize")->trigger();
    EXPECT_EQ(w->size(), QSize(648, 578));
    EXPECT_LE(w->minimumHeight(), 578);
}

// The base's File items carry the window's help topics, and Save, Save As and Print need a schedule.
TEST_F(AmortWindowTest, FileItemsTakeTheWindowsHelpAndFollowTheSchedule)
{
    auto w = open();
    const TDocumentCommands::FileItems& file = w->Documents().FileMenuItems();
    ASSERT_TRUE(file.open && file.save && file.saveAs && file.print);
    for (QAction* item : {file.open.data(), file.save.data(), file.saveAs.data()})
        EXPECT_EQ(item->property("helpContext").toInt(), 117) << item->objectName().toStdString();
    EXPECT_EQ(file.print->property("helpContext").toInt(), 26);
    for (const bool calculated : {false, true}) {
        if (calculated) {
            example(*w);
            calc(*w);
        }
        for (QAction* item : {file.save.data(), file.saveAs.data(), file.print.data()})
            EXPECT_EQ(item->isEnabled(), calculated) << item->objectName().toStdString();
        EXPECT_TRUE(file.open->isEnabled());
    }
}

TEST_F(AmortWindowTest, AdjustMenusOpenTheAdjustmentsHelp)
{
    auto w = open();
    for (const char* name : {"mnuRegularPeriodic", "mnuRegularAnnual", "mnuExtraPeriodic", "mnuExtraAnnual"})
        EXPECT_EQ(w->findChild<QAction*>(name)->property("helpContext").toInt(), 5890) << name;
    for (const char* name : {"mnuRatesAnnual", "mnuRatesPeriodic"})
        EXPECT_EQ(w->findChild<QAction*>(name)->property("helpContext").toInt(), 313) << name;
    EXPECT_EQ(w->findChild<QMenu*>("mnuExtra")->menuAction()->property("helpContext").toInt(), 315);
    TfrmAdjustments d(w.get());
    EXPECT_EQ(platform::ui::helpContextOf(d.findChild<QTableView*>("sgAdjustments")), 5890);
}

TEST_F(AmortWindowTest, YearEndingRebuildsTheTabsAndKeepsTheChosenOne)
{
    auto w = open();
    example(*w);
    calc(*w);
    w->Years().setCurrentIndex(2);  // "08"
    w->findChild<QAction*>("mnuMonth6")->trigger();
    EXPECT_TRUE(w->findChild<QAction*>("mnuMonth6")->isChecked());
    ASSERT_EQ(w->Years().count(), 32);  // "All", "07" ... "37"
    EXPECT_EQ(w->Years().currentIndex(), 2);
    EXPECT_EQ(w->Years().tabText(2), "08");
    // The fiscal year 2008 runs from July 2007 to June 2008, payments 3 to 14:
    // CUMIPMT(0.5 %, 360, 100000, 3, 14) = 5,954.28 and CUMPRINC = 1,240.32.
    auto amount = [&](const char* name) { return label(*w, name).remove('$').remove(',').toDouble(); };
    EXPECT_EQ(label(*w, "lblAnnualPmt"), "$7,194.60");
    EXPECT_NEAR(amount("lblAnnualInt"), 5954.28, 0.02);
    EXPECT_NEAR(amount("lblAnnualPrin"), 1240.32, 0.02);
    EXPECT_EQ(w->Grid().cell(1, 1), "07/01/2007");
    EXPECT_EQ(w->Grid().rowCount(), 13);
}

TEST_F(AmortWindowTest, PastedHugeNumbersNeverReachTheSchedule)
{
    auto w = open();
    example(*w);
    calc(*w);
    platform::ui::StringGrid& g = w->Grid();
    // In the grid's payment editor: refused, the line keeps its payment.
    QApplication::clipboard()->setText("1e25");
    g.setCurrentCell(11, 2);
    static_cast<QAbstractItemView&>(g).edit(g.model()->index(10, 2));
    auto* amount = g.findChild<TcoNumEdit*>();
    ASSERT_NE(amount, nullptr);
    QTest::keyClick(amount, Qt::Key_Insert, Qt::ShiftModifier);
    g.setCurrentCell(14, 2);
    QApplication::processEvents();
    EXPECT_NEAR(static_cast<double>(w->Buffer().RowAt(11)->Payment), 599.55, 0.005);
    EXPECT_TRUE(w->Calculated());
    // As the loan amount: refused as a typed number of that size would be, the amount kept.
    messages.clear();
    edit(w.get(), "oedPmt")->SetNumericValue(0);
    QApplication::clipboard()->setText("1e300");
    TcoNumEdit* pv = edit(w.get(), "oedPV");
    pv->setFocus();
    QTest::keyClick(pv, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(messages, QStringList{"Value is not within required range"});
    EXPECT_EQ(pv->NumericValue(), 100000);
    calc(*w);
    EXPECT_NEAR(static_cast<double>(w->Buffer().RowAt(11)->Payment), 599.55, 0.005);
}

}  // namespace
