// The cash-flow window's report layout windows (header and footer with their templates, fonts, margins,
// report range) and its output: the schedule page after a layout change, Print into Qt's PDF printer and
// To Word read back, and the APR disclosure after its information window. Outside figure: the spreadsheet's
// PMT(8%/12, 36, -10000) = 313.36.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTime>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "calculators/amortization/apr_disclosure_form.h"
#include "cashflow/qledger_apr_disclosure.h"
#include "cashflow/qledger_calc.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_fonts.h"
#include "cashflow/qledger_header_footer.h"
#include "cashflow/qledger_layout_support.h"
#include "cashflow/qledger_margins.h"
#include "cashflow/qledger_report_range.h"
#include "cashflow/qledger_setup.h"
#include "cashflow/qledger_template.h"
#include "cashflow/wizard_calc.h"
#include "platform/files.h"
#include "platform/report/prepared_report.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/export_place.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/start_date_settings_dialog.h"
#include "tests/cashflow/qledger_window_fixture.h"
#include "tests/support/command_output.h"

namespace {

using namespace qledger_ui;
namespace fs = std::filesystem;

// The height is worked out in whole numbers and cut toward zero, so 12 points give -12 * 96 / 72 =
// -16, 9 points give -12, and 8 points give -10 rather than -10.67.
TReportFontRec Font(const char* name, int size, bool bold = false)
{
    TReportFontRec f;
    f.Name = name;
    f.Size = size;
    f.Height = -size * 96 / 72;
    f.Bold = bold;
    return f;
}

// Every window that turns modal is handed to answer until it says it is done with them.
class ModalAnswers {
public:
    // The click or trigger that opens a modal window does not return until the window closes, so a
    // test creates this object first and the timer answers from inside the window's own event
    // loop. A window that answer neither closes nor arranges to have closed leaves the test
    // waiting there. Returning true keeps watching for the next window, false stops the timer for
    // good.
    explicit ModalAnswers(std::function<bool(QWidget*)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        // The lambda holds this, which is sound because the timer is a member: when the object
        // goes, the timer and its connection go with it, and no later tick can reach a dead
        // answer_.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != last_) {
                // Recorded before answering, because the answer usually closes the window and may
                // destroy it; taking the pointer afterwards could touch freed memory. It also
                // means a window that stays open is handed over once, not again every 10 ms, and
                // is handed over a second time only after another window has been in front of it.
                last_ = modal;
                if (!answer_(modal))
                    timer_.stop();
            }
        });
        timer_.start();
    }

private:
    std::function<bool(QWidget*)> answer_;
    QTimer timer_;
    QPointer<QWidget> last_;  // a window answered and gone makes room for one at the same address
};

// Collects the text items page by page, one to a line. The line break keeps neighbouring items
// from running together into a figure that is not in the report; it also means a search can match
// only within one item.
QString textOf(const platform::report::PreparedReport& report)
{
    QString all;
    for (const auto& page : report.pages)
        for (const auto& item : page.items)
            if (item.kind == platform::report::PreparedItem::Kind::Text)
                all += QString::fromStdString(item.text) + '\n';
    return all;
}

// Common ground for the tests here. The windows returned by its helpers belong to the test, which
// deletes them itself; inside the loops over both windows that happens before the next one is
// opened.
class QLedgerOutputTest : public CalculatorWindowTest {
protected:
    QLedgerOutputTest() : CalculatorWindowTest("tallyra_qledger_output_") {}
    void SetUp() override
    {
        linkShippedReports();
        CalculatorWindowTest::SetUp();
    }
    void TearDown() override
    {
        // These three settings live outside the fixture, so one left behind would reach the next
        // test. They are cleared here because a failed ASSERT leaves the test body early. The
        // export path chooser and opener are not among them: the tests that set those clear them
        // right after use.
        SetFontChooser(nullptr);
        platform::report::setPdfPrinter({});
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        CalculatorWindowTest::TearDown();
    }
    // A loan on 1 Jan 2026 repaid by monthly payments from 1 Feb, the payment Unknown, typed into the
    // cash-flow window or the wizard (on its last step, where the grid and rate box are).
    template <class W>
    W* typeLoan(const char* amount, const char* count, const char* rate)
    {
        auto* w = openWindow<W>(1, false);
        w->template findChild<QAction*>("mniLoadLast")->setChecked(false);
        // Settled at compile time, so the cash-flow window's version of this function holds no
        // call to GoToStep and that class need not have one.
        if constexpr (std::is_same_v<W, TcalcWizard>)
            w->GoToStep(TcalcWizard::stMore);
        w->EnterCell(1, colDate, "01/01/2026");
        w->EnterCell(1, colAmount, amount);
        w->Grid()->setCurrentCell(2, colEvent);
        w->EnterCell(2, colEvent, "Payment");
        w->EnterCell(2, colDate, "02/01/2026");
        w->EnterCell(2, colAmount, "Unknown");
        w->EnterCell(2, colPeriods, count);
        // The two windows name their rate box differently: the cash-flow window's name is tried
        // first and the wizard's second, so one helper serves both.
        auto* box = w->template findChild<TcoNumEdit*>("edtNominalRate");
        if (!box)
            box = w->template findChild<TcoNumEdit*>("edtNominalRate2");
        // The rate goes in last and as key strokes, through the box's own key handling, and focus
        // stays in the box. Whatever the test triggers next therefore has to take up a figure that
        // is still being edited.
        box->setFocus();
        QTest::keyClicks(box, rate);
        return w;
    }
    // The loan of 10,000 repaid by 36 monthly payments at 8 %, calculated.
    template <class W = TcalcQLedger>
    W* openCalculatedLoan()
    {
        W* w = typeLoan<W>("10,000.00", "36", "8");
        w->template findChild<QAction*>("mniCalc")->trigger();
        return w;
    }
    // The loan in either window: the table of cases over both.
    TQLedgerFront* openCalculatedLoan(bool wizard)
    {
        // One arm has to be cast to the shared base: the pointers to the two window classes have
        // no common type of their own, and the conditional would not compile.
        return wizard ? static_cast<TQLedgerFront*>(openCalculatedLoan<TcalcWizard>()) : openCalculatedLoan<TcalcQLedger>();
    }
    static QString paneText(TQLedgerFront* w)
    {
        // Reads the prepared report behind the pane instead of what is painted, so the window need
        // not be shown for the text to be checked.
        return textOf(w->SchedulePane()->report());
    }
};

TEST_F(QLedgerOutputTest, HeaderFooterHidesAPartKeepsItsTextAndTakesATemplate)
{
    TfrmHeaderFooter dialog;
    // The window takes its contents from these members when it is shown and writes them back on
    // OK, so they have to be set before show(). Because show() does not block, this test can click
    // the buttons directly and needs no ModalAnswers.
    dialog.HeaderText = "First Street Bank";
    dialog.FooterText = "Draft";
    dialog.HeaderFont = Font("Arial", 12, true);
    dialog.FooterTextB = "Prepared for the board";
    // Alignment is held as a number; 2 is the entry the combo box shows as Center once the
    // template is taken.
    dialog.FooterAlignmentB = 2;
    dialog.FooterFontB = Font("Courier New", 9);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Tallyra! Header & Footer");
    auto* memHeader = dialog.findChild<QTextEdit*>("memHeader");
    EXPECT_TRUE(memHeader->isEnabled());
    EXPECT_EQ(memHeader->font().family(), "Arial");
    dialog.findChild<QCheckBox*>("cbxShowHeader")->click();
    EXPECT_FALSE(memHeader->isEnabled());
    // Taking template B replaces the footer's text, alignment and font together: "Draft" gives way
    // to the board text, set centred in 9 point Courier New. The members on the dialog are checked
    // only after OK.
    click(&dialog, "btnFooterTemplateB");
    EXPECT_EQ(dialog.findChild<QComboBox*>("cbFrAlign")->currentText(), "Center");
    shot(&dialog, "qledger_header_footer.png");
    click(&dialog, "btnOk");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.ShowHeader);
    EXPECT_EQ(dialog.HeaderText, "First Street Bank");  // greyed, still handed back
    EXPECT_TRUE(dialog.HeaderFont.Bold);
    EXPECT_EQ(dialog.HeaderFont.Size, 12);
    EXPECT_EQ(dialog.FooterText, "Prepared for the board");
    EXPECT_EQ(dialog.FooterAlignment, 2);
    EXPECT_EQ(dialog.FooterFont.Name, "Courier New");
    EXPECT_EQ(dialog.FooterFont.Size, 9);
}

TEST_F(QLedgerOutputTest, EditTemplatesHandsBackOnlyOnOkAndTheFontButtonTakesTheChoice)
{
    // Stands in for the font dialog. It starts from the font it is given and changes three fields,
    // so whatever it leaves alone, such as the colour, has to come through from the caller's
    // record.
    SetFontChooser([](const TReportFontRec& start) {
        TReportFontRec f = start;
        f.Name = "Times New Roman";
        f.Size = 14;
        f.Italic = true;
        return std::optional(f);
    });
    TfrmHeaderFooter dialog;
    dialog.HeaderTextA = "Old A";
    dialog.HeaderFontA.Color = 0x0000FF;  // red, which the font dialog does not change
    dialog.show();
    // Both variables are captured by reference and steer the one handler through two openings:
    // first OK over "Old A", then Cancel over "Kept".
    bool okPressed = true;
    std::string shownA = "Old A";
    ModalAnswers answers([&](QWidget* modal) {
        auto* templates = qobject_cast<TfrmTemplate*>(modal);
        if (!templates)
            return true;
        EXPECT_EQ(templates->windowTitle(), "Tallyra! Templates");
        EXPECT_EQ(templates->findChild<QTextEdit*>("memTempA")->toPlainText().toStdString(), shownA);
        // The same edits are made in both rounds. In the second they are thrown away by Cancel,
        // which shows that the window works on its own copy and not on the members of the window
        // below.
        templates->findChild<QTextEdit*>("memTempA")->setPlainText("New A\nSecond line");
        templates->findChild<QComboBox*>("cbAlignA")->setCurrentIndex(1);
        templates->findChild<QPushButton*>("btnFontA")->click();
        shot(templates, "qledger_templates.png");
        templates->findChild<QPushButton*>(okPressed ? "btnOk" : "btnCancel")->click();
        return true;
    });
    // Returns only after the handler has closed the templates window, so the checks that follow
    // see the finished result.
    click(&dialog, "btnHeaderEditTemplates");
    EXPECT_EQ(dialog.HeaderTextA, "New A\nSecond line");
    EXPECT_EQ(dialog.HeaderAlignmentA, 1);
    EXPECT_EQ(dialog.HeaderFontA.Name, "Times New Roman");
    EXPECT_TRUE(dialog.HeaderFontA.Italic);
    EXPECT_EQ(dialog.HeaderFontA.Color, 0x0000FF);
    okPressed = false;
    // Assigned from right to left: shownA first, then the member. Changing the member while the
    // header and footer window is open shows that the templates window reads the current text at
    // each opening, not what it held the first time.
    dialog.HeaderTextA = shownA = "Kept";
    click(&dialog, "btnHeaderEditTemplates");
    EXPECT_EQ(dialog.HeaderTextA, "Kept");
    // The part's own font button: the memo shows the choice, OK hands it back.
    click(&dialog, "btnFooterFont");
    click(&dialog, "btnOk");
    EXPECT_EQ(dialog.FooterFont.Name, "Times New Roman");
    // What the font dialog gives: face, size and style; its height follows (14 points at 96 pixels an
    // inch), the colour stays.
    TReportFontRec red;
    red.Color = 0x0000FF;
    const TReportFontRec chosen = ToFontRec(QFont("Times New Roman", 14), red);
    // 14 * 96 / 72 = 18.67, rounded to 19 and negated. Font() above cuts the fraction off instead,
    // so it is no guide to this figure.
    EXPECT_EQ(chosen.Height, -19);
    EXPECT_EQ(chosen.Color, 0x0000FF);
}

TEST_F(QLedgerOutputTest, FontsOneAllResetAndCancel)
{
    // Each case is the one or two buttons pressed, whether OK or Cancel ends it, and the header
    // and body faces expected afterwards. Two fonts are enough to tell a change of one part from a
    // change of them all: after btnBody the header is still Arial while the body is Verdana.
    struct Case {
        const char* buttons[2];
        bool ok;
        const char *header, *body;
    } cases[] = {
        {{"btnBody", nullptr}, true, "Arial", "Verdana"},
        {{"btnAll", nullptr}, true, "Verdana", "Verdana"},
        {{"btnAll", "btnReset"}, true, "Arial", "Arial"},
        {{"btnAll", "btnReset"}, false, "Courier New", "Courier New"},
    };
    SetFontChooser([](const TReportFontRec& start) {
        TReportFontRec f = start;
        f.Name = "Verdana";
        f.Size = 11;
        return std::optional(f);
    });
    for (const Case& c : cases) {
        TfrmFonts dialog;
        // The cancelled case starts from Courier New because Reset also yields Arial; had it
        // started from Arial, an unwanted reset would pass unnoticed. In the other cases the
        // starting Arial is 8 points and bold, so size and weight tell it from the one Reset
        // makes.
        dialog.HeaderFont = dialog.LabelFont = dialog.TitlesFont = dialog.BodyFont = dialog.TotalsFont =
            dialog.FooterFont = Font(c.ok ? "Arial" : "Courier New", 8, true);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Q-Ledger! Fonts");
        // The second button is null where a case presses just one.
        for (const char* b : c.buttons)
            if (b)
                click(&dialog, b);
        // True for the third case alone, so the picture is taken once, after Reset and before OK
        // closes the window.
        if (c.ok && c.buttons[1])
            shot(&dialog, "qledger_fonts.png");
        click(&dialog, c.ok ? "btnOk" : "btnCancel");
        SCOPED_TRACE(c.buttons[0]);
        EXPECT_EQ(dialog.HeaderFont.Name, c.header);
        EXPECT_EQ(dialog.BodyFont.Name, c.body);
        if (c.buttons[1] && c.ok) {  // Reset: a new Arial of 10 points, not bold
            EXPECT_EQ(dialog.TotalsFont.Size, 10);
            EXPECT_FALSE(dialog.TotalsFont.Bold);
        }
    }
}

TEST_F(QLedgerOutputTest, MarginsAndReportRangeRoundTrip)
{
    TfrmMargins margins;
    margins.TopMargin = 0.75;
    margins.LeftMargin = 1.25;
    margins.show();
    EXPECT_EQ(margins.windowTitle(), "Tallyra! Report Margins");
    EXPECT_EQ(edit(&margins, "edtTop")->GetFormattedText(), "0.750");
    // Only the bottom margin is edited. The top and left margins must come back from their boxes
    // as they went in, which three decimals allow for 0.75 and 1.25.
    edit(&margins, "edtBottom")->SetNumericValue(1.5);
    shot(&margins, "qledger_margins.png");
    click(&margins, "btnOk");
    EXPECT_DOUBLE_EQ(margins.TopMargin, 0.75);
    EXPECT_DOUBLE_EQ(margins.BottomMargin, 1.5);
    EXPECT_DOUBLE_EQ(margins.LeftMargin, 1.25);

    const TDateTime from = DayOfDate(QDate(2026, 3, 1)), to = DayOfDate(QDate(2027, 2, 28));
    TfrmReportRange range;
    range.ReportRange = true;
    range.ReportStartDate = from;
    range.ReportEndDate = to;
    range.show();
    EXPECT_EQ(range.findChild<QDateEdit*>("dtpFromDate")->displayFormat(), "MM/dd/yyyy");
    EXPECT_TRUE(range.findChild<QDateEdit*>("dtpToDate")->isEnabled());
    shot(&range, "qledger_report_range.png");
    range.findChild<QRadioButton*>("rbAll")->click();
    EXPECT_FALSE(range.findChild<QDateEdit*>("dtpToDate")->isEnabled());
    EXPECT_FALSE(range.findChild<QLabel*>("lblFrom")->isEnabled());
    // Changed while "All" is chosen and the date boxes are greyed. Had OK read the boxes
    // regardless, the start date would come back as 1 January 2030, after the end date.
    range.findChild<QDateEdit*>("dtpFromDate")->setDate(QDate(2030, 1, 1));
    click(&range, "btnOk");
    // "All" keeps the dates for the next time "Part" is chosen.
    EXPECT_FALSE(range.ReportRange);
    EXPECT_EQ(range.ReportStartDate, from);
    EXPECT_EQ(range.ReportEndDate, to);
    // The same object is shown a second time, so it has to load its members again. With "Part"
    // chosen, OK now reads the date boxes and the new end of 31 December 2026 is handed back.
    range.show();
    range.findChild<QRadioButton*>("rbPart")->click();
    range.findChild<QDateEdit*>("dtpToDate")->setDate(QDate(2026, 12, 31));
    click(&range, "btnOk");
    EXPECT_TRUE(range.ReportRange);
    EXPECT_EQ(range.ReportEndDate, DayOfDate(QDate(2026, 12, 31)));
}

TEST_F(QLedgerOutputTest, HeaderFooterAndFontsFromTheSchedulePageChangeTheReportAndKeepTheTemplates)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openCalculatedLoan(wizard);
        // The tabs count from 0: data, schedule, charts. Opening tab 1 prepares the report that
        // paneText reads.
        w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
        EXPECT_TRUE(paneText(w).contains("313.36"));
        // Changes the size and nothing else, so the 8 found in the document later can be traced to
        // this choice.
        SetFontChooser([](const TReportFontRec& start) {
            TReportFontRec f = start;
            f.Size = 8;
            return std::optional(f);
        });
        {
            // Kept in a block of its own so that its timer is gone before the fonts window opens;
            // two sets of answers running together would compete for the same window.
            ModalAnswers answers([](QWidget* modal) {
                auto* d = qobject_cast<TfrmHeaderFooter*>(modal);
                if (!d)
                    return true;
                d->findChild<QTextEdit*>("memHeader")->setPlainText("First Street Bank");
                d->findChild<QComboBox*>("cbHrAlign")->setCurrentIndex(2);
                // Set on the member directly, without opening the templates window. On OK the
                // caller takes it over from there together with what the controls hold.
                d->HeaderTextB = "Template for the board";
                d->findChild<QPushButton*>("btnOk")->click();
                return false;
            });
            click(w, "btnHeader");
        }
        TbufQLedger& doc = w->Document();
        EXPECT_EQ(doc.HeaderText, "First Street Bank");
        EXPECT_EQ(doc.HeaderAlignment, 2);
        EXPECT_TRUE(paneText(w).contains("First Street Bank"));
        EXPECT_TRUE(w->Modified());
        // The templates are the program's, kept for every schedule.
        TbufQLedger other;
        TQLedgerSettingsStore store;
        other.LoadSettings(store);
        EXPECT_EQ(other.HeaderTextB, "Template for the board");
        {
            ModalAnswers answers([](QWidget* modal) {
                auto* d = qobject_cast<TfrmFonts*>(modal);
                if (!d)
                    return true;
                d->findChild<QPushButton*>("btnAll")->click();
                d->findChild<QPushButton*>("btnOk")->click();
                return false;
            });
            click(w, "btnFonts");
        }
        EXPECT_EQ(doc.BodyFont.Size, 8);
        // The schedule was prepared anew with the smaller font and must still carry the payment; a
        // rebuild that failed or came out empty would show here.
        EXPECT_TRUE(paneText(w).contains("313.36"));
        w->resize(868, 595);
        w->show();
        QApplication::processEvents();
        shot(w, wizard ? "wizard_schedule_after_layout.png" : "qledger_schedule_after_layout.png");
        delete w;
    }
}

// OK in the header and footer window, even with nothing changed in it, keeps the four templates in the
// settings and prepares the schedule again; Cancel changes nothing. Both windows.
TEST_F(QLedgerOutputTest, HeaderFooterOkWithoutAChangeRebuildsAndCancelChangesNothing)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openCalculatedLoan(wizard);
        w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
        TbufQLedger& doc = w->Document();
        TQLedgerSettingsStore store;
        // A known value to start from. Cancel must leave "before" standing, and OK must replace it
        // with the template held in the document.
        store.Write("QLedgerNWMain", "HeaderTextA", "before");
        doc.HeaderText = "Second Street Bank";  // in the document, not yet in the pane
        doc.HeaderTextA = "Template A";
        // One helper for both endings; the answer object inside it lasts for a single opening of
        // the window. The click returns when the window is closed.
        auto answer = [&](bool ok) {
            ModalAnswers answers([ok](QWidget* modal) {
                auto* d = qobject_cast<TfrmHeaderFooter*>(modal);
                if (!d)
                    return true;
                if (ok)
                    d->findChild<QPushButton*>("btnOk")->click();
                else
                    d->reject();
                return false;
            });
            click(w, "btnHeader");
        };
        // Cancel has to come first. After OK the pane shows "Second Street Bank" and the store
        // holds "Template A", so a Cancel that wrongly did the same work could no longer be
        // noticed.
        answer(false);
        EXPECT_FALSE(paneText(w).contains("Second Street Bank"));
        EXPECT_EQ(store.Read("QLedgerNWMain", "HeaderTextA"), "before");
        EXPECT_EQ(doc.HeaderText, "Second Street Bank");
        answer(true);
        EXPECT_TRUE(paneText(w).contains("Second Street Bank"));
        EXPECT_EQ(store.Read("QLedgerNWMain", "HeaderTextA"), "Template A");
        delete w;
    }
}

// The report's header shows the time it was made, not midnight of its day.
TEST_F(QLedgerOutputTest, TheScheduleHeaderShowsTheTimeOfDay)
{
    TcalcQLedger* w = openCalculatedLoan();
    // Read before the schedule page is opened, because the report takes its time when it is
    // prepared and that happens on the change of tab.
    const QTime before = QTime::currentTime();
    w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
    const QString text = paneText(w);
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("(\\d\\d:\\d\\d:\\d\\d [AP]M)")).match(text);
    ASSERT_TRUE(shown.hasMatch()) << text.toStdString();
    const QTime time = QTime::fromString(shown.captured(1), QStringLiteral("hh:mm:ss AP"));
    ASSERT_TRUE(time.isValid()) << shown.captured(1).toStdString();
    // The two clock readings may lie on either side of midnight. With 23:59:50 before and 12:00:10
    // AM in the report the difference is 86,380 seconds, which the second condition accepts as
    // near; otherwise a minute apart is the limit.
    const int apart = std::abs(before.secsTo(time));
    EXPECT_TRUE(apart <= 60 || apart >= 86400 - 60) << shown.captured(1).toStdString();
    delete w;
}

// Both windows print the same schedule: the wizard's templates are the cash-flow window's layout.
TEST_F(QLedgerOutputTest, PrintGoesToThePdfPrinterWithThePreviewsPages)
{
    // Indexed by the loop's bool: 0 is the cash-flow window's text, 1 the wizard's.
    std::string printed[2];
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openCalculatedLoan(wizard);
        EXPECT_TRUE(w->findChild<QAction*>("mniPrint")->isEnabled());
        w->Document().HeaderText = "First Street Bank";
        w->Document().DisplayTime = false;  // the header's clock would tell the two apart
        // A file of its own for each window, so the second round cannot pass by reading what the
        // first one printed.
        const fs::path pdf = folder / (wizard ? "wizard.pdf" : "printed.pdf");
        platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
        w->findChild<QAction*>("mniPrint")->trigger();
        ASSERT_TRUE(fs::exists(pdf));
        // Error output is dropped, so a tool that is not installed leaves an empty string, and the
        // test is skipped below instead of failed.
        const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
        const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
        if (text.empty() || info.empty())
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed to read the PDF back";
        EXPECT_NE(text.find("CASH FLOW DATA"), std::string::npos);
        EXPECT_NE(text.find("313.36"), std::string::npos);
        EXPECT_NE(text.find("10,000.00"), std::string::npos);
        EXPECT_NE(text.find("First Street Bank"), std::string::npos);
        printed[wizard] = text;
        // As many pages as Print Preview shows.
        std::size_t pages = 0;
        {
            ModalAnswers answers([&](QWidget* modal) {
                auto* preview = qobject_cast<platform::report::ReportPreview*>(modal);
                if (!preview)
                    return true;
                // Read while the preview is still open; the count is copied out because the window
                // and its pane may be gone once it is rejected.
                pages = preview->pane()->report().pageCount();
                preview->reject();
                return false;
            });
            w->findChild<QAction*>("mniPrintPreview")->trigger();
        }
        ASSERT_GE(pages, 1u);
        delete w;
    }
    // The extracted text is compared, not the files byte by byte. The -layout option keeps columns
    // and spacing in it, so a figure moved to another place would show as well as a changed one.
    EXPECT_EQ(printed[1], printed[0]);
}

TEST_F(QLedgerOutputTest, ToWordWritesADocumentWithTheSchedulesFigures)
{
    TcalcQLedger* w = openCalculatedLoan();
    const fs::path docx = folder / "Data" / "loan.docx";
    QUrl opened;
    // Takes the place of the file dialog and answers with a fixed path. The opener below likewise
    // records the address in place of starting a program. Both lambdas refer to local variables,
    // so they are cleared as soon as the export is done.
    platform::ui::setExportPathChooser([&](const QString&, const QString&) { return QString::fromStdString(docx.string()); });
    platform::ui::setExportOpener([&](const QUrl& url) {
        opened = url;
        return true;
    });
    w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
    click(w, "btnWord");
    platform::ui::setExportPathChooser(nullptr);
    platform::ui::setExportOpener(nullptr);
    ASSERT_TRUE(fs::exists(docx));
    EXPECT_EQ(opened.toLocalFile().toStdString(), docx.string());
    // A docx file is a zip archive whose main text is word/document.xml; unzip -p writes that one
    // entry to standard output.
    const std::string xml = CommandOutput("unzip -p '" + docx.string() + "' word/document.xml 2>/dev/null");
    if (xml.empty())
        GTEST_SKIP() << "unzip is needed to read the document back";
    EXPECT_NE(xml.find("313.36"), std::string::npos);
    EXPECT_NE(xml.find("10,000.00"), std::string::npos);
    delete w;
}

TEST_F(QLedgerOutputTest, AprDisclosureTakesTheInformationThenPreviewsTheDisclosure)
{
    TcalcQLedger* w = openCalculatedLoan();
    TbufQLedger& doc = w->Document();
    // 36 payments of 313.36, the last one evening out the cents: one run or two, 36 payments in all.
    TrptAPRDisclosure runs;
    BuildDisclosurePayments(doc, runs);
    ASSERT_FALSE(runs.Rows.empty());
    // Half a cent of tolerance: the amount may carry more decimals, but it has to round to 313.36.
    // The first run must begin with the first payment, on 1 February 2026.
    EXPECT_NEAR(static_cast<double>(runs.Rows[0]->Amount), 313.36, 0.005);
    EXPECT_EQ(runs.Rows[0]->WhenDue, "02/01/2026");
    int payments = 0;
    for (const auto& r : runs.Rows)
        payments += r->Count;
    EXPECT_EQ(payments, 36);

    doc.APRInfo = true;
    w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
    int previewPages = 0;
    QString previewed;
    // Two windows are expected in turn, the information window and then the preview. The first
    // branch returns true so that the timer is still running when the preview opens; the second
    // ends the watch.
    ModalAnswers answers([&](QWidget* modal) {
        if (auto* info = qobject_cast<TfrmAprInfo*>(modal)) {
            info->findChild<QLineEdit*>("oedCreditor")->setText("First Street Bank");
            info->findChild<QRadioButton*>("rbPctOfPayment")->click();
            info->findChild<QPushButton*>("btnOK")->click();
            return true;
        }
        if (auto* preview = qobject_cast<platform::report::ReportPreview*>(modal)) {
            // Pages and text are copied out before the preview is closed, because the checks run
            // after the command has returned.
            previewPages = preview->pane()->pageCount();
            previewed = textOf(preview->pane()->report());
            preview->reject();
            return false;
        }
        return true;
    });
    w->AprDisclosureCommand();
    EXPECT_EQ(doc.AprInfo.Creditor, "First Street Bank");
    // 1 is the kind that goes with the percent-of-payment button clicked in the information
    // window.
    EXPECT_EQ(doc.LateChargeKind, 1);
    EXPECT_GE(previewPages, 1);
    EXPECT_TRUE(previewed.contains("First Street Bank")) << previewed.toStdString();
    EXPECT_TRUE(previewed.contains("313.36")) << previewed.toStdString();
    delete w;
}

TEST_F(QLedgerOutputTest, ReportSetupOpensTheMarginsOnItsCopyAndTheScheduleMovesDown)
{
    TcalcQLedger* w = openCalculatedLoan();
    w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
    // Finds the highest text on the first page as the smallest y, since y grows downward. The
    // large starting value gives way to the first text item met. It reads the pane afresh at each
    // call, so the same helper measures before and after.
    auto topOfText = [&] {
        double top = 1e9;
        for (const auto& item : w->SchedulePane()->report().pages.front().items)
            if (item.kind == platform::report::PreparedItem::Kind::Text)
                top = std::min(top, item.y);
        return top;
    };
    const double before = topOfText();
    // Tells the setup window's first turn from its second. On the first the margins window is
    // opened from it; when that has closed, setup is in front again, is handed over a second time,
    // and gets its OK.
    bool setupOk = false;
    ModalAnswers answers([&](QWidget* modal) {
        if (auto* margins = qobject_cast<TfrmMargins*>(modal)) {
            edit(margins, "edtTop")->SetNumericValue(1.5);
            click(margins, "btnOk");
            return true;
        }
        if (auto* setup = qobject_cast<TfrmSetup*>(modal)) {
            if (setupOk) {
                click(setup, "btnOk");
                return false;
            }
            setupOk = true;
            auto* margins = setup->findChild<QPushButton*>("btnMargins");
            EXPECT_TRUE(margins->isEnabled());
            // The margins window is modal over the setup window: the answer comes from the timer again.
            QTimer::singleShot(0, margins, &QPushButton::click);
            // A second way to the OK, should the timer not have handed setup over again by then.
            // Setup is the context object, so the call is dropped if the window has been destroyed
            // in the meantime.
            QTimer::singleShot(200, setup, [setup] { setup->findChild<QPushButton*>("btnOk")->click(); });
        }
        return true;
    });
    w->findChild<QAction*>("mniReportSetup")->trigger();
    EXPECT_DOUBLE_EQ(w->Document().TopMargin, 1.5);
    // One inch more at the top: 96 units further down.
    EXPECT_NEAR(topOfText() - before, 96, 0.5);
    delete w;
}

// The figures the totals window shows, read when it opens; the window is then closed.
struct TotalsSeen {
    // Separates a window that was not seen from one that showed zeros; the tests check it before
    // they look at the figures.
    bool opened = false;
    double loans = 0, payments = 0;
};

// The caller owns the object returned and has to keep seen alive for as long as it exists, because
// the lambda writes through the reference.
ModalAnswers* ReadTotals(TotalsSeen& seen)
{
    return new ModalAnswers([&seen](QWidget* modal) {
        // A window counts as the totals window if it is a dialog holding the box for the payments
        // total. Another modal window is left as it is and the watch goes on.
        auto* totals = qobject_cast<QDialog*>(modal);
        if (!totals || !totals->findChild<TcoNumEdit*>("edtTotalPmt"))
            return true;
        seen.opened = true;
        seen.loans = static_cast<double>(totals->findChild<TcoNumEdit*>("edtTotalLoan")->NumericValue());
        seen.payments = static_cast<double>(totals->findChild<TcoNumEdit*>("edtTotalPmt")->NumericValue());
        totals->reject();
        return false;
    });
}

// A template missing from the reports folder: the window opens and keeps the lines, the message names the
// file, and what needs that template stays off (the print template: Print and Print Preview; the schedule
// template: the schedule page).
TEST_F(QLedgerOutputTest, AMissingTemplateIsNamedAndOnlyWhatNeedsItStaysOff)
{
    // The names are static and outlast each window, so they are put back by a destructor, which
    // also runs when an ASSERT leaves the test early.
    struct StandardNamesAfter {
        ~StandardNamesAfter() { TcalcQLedger::setTemplateNames({}, {}); }
    } restore;
    const struct {
        const char* preview;
        const char* schedule;
    } cases[] = {{"no_such_preview.FR3", ""}, {"", "no_such_schedule.FR3"}, {"no_such_preview.FR3", "no_such_schedule.FR3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preview) + " " + c.schedule);
        const bool printable = *c.preview == 0, schedulable = *c.schedule == 0;
        // Set before the window is opened, and messages emptied after that, so that what is
        // collected belongs to this case alone.
        TcalcQLedger::setTemplateNames(c.preview, c.schedule);
        messages.clear();
        TcalcQLedger* w = openCalculatedLoan();
        // Has to be an ASSERT: front() on an empty list is undefined.
        ASSERT_FALSE(messages.isEmpty());
        const QString problem = messages.front();
        for (const char* name : {c.preview, c.schedule}) {
            if (*name) {
                EXPECT_TRUE(problem.contains(QStringLiteral("reports/") + name)) << problem.toStdString();
            }
        }
        // With both templates missing there is still a single message, and the loop above has
        // checked that it names both files.
        EXPECT_EQ(messages.size(), 1) << messages.join("\n").toStdString();
        EXPECT_NEAR(static_cast<double>(w->Document().GetLine(2)->Amount), 313.36, 0.005);
        for (const char* item : {"mniPrint", "mniPrintPreview", "btnPrintAction"})
            EXPECT_EQ(w->findChild<QAction*>(item)->isEnabled(), printable) << item;

        auto* pages = w->findChild<QTabWidget*>("pgcInputs");
        messages.clear();
        pages->setCurrentIndex(1);
        // A schedule page that cannot be prepared sends the user back to tab 0 with the same
        // message as at opening; otherwise tab 1 opens silently.
        EXPECT_EQ(pages->currentIndex(), schedulable ? 1 : 0);
        EXPECT_EQ(messages, schedulable ? QStringList{} : QStringList{problem});
        // Leaving the page again sets the items anew: the print items stay as the templates allow.
        pages->setCurrentIndex(0);
        EXPECT_EQ(w->findChild<QAction*>("mniPrint")->isEnabled(), printable);
        EXPECT_EQ(w->Document().LineCount(), 2);
        delete w;
    }
}

TEST_F(QLedgerOutputTest, NoToTheQuestionOpensNothingTotalsCalculatesAgainAndBalanceDoesNot)
{
    TcalcQLedger* w = openCalculatedLoan();
    w->findChild<QAction*>("mniRestore")->trigger();  // the payment Unknown again
    const struct {
        const char* item;
        const char* question;
    } asked[] = {
        {"mniTotals", "You must calculate for unknown values before getting the Totals.  Would you like to calculate for unknowns now?"},
        {"mniBalance", "You must calculate for unknown values before getting a Balance.  Would you like to calculate for unknowns now?"},
        {"mniExportSchedule", "You must calculate for unknown values before exporting.  Would you like to calculate for unknowns now?"},
    };
    // Questions are now answered with No, and their wording still arrives in messages, so both the
    // question and what follows from the answer can be checked.
    platform::ui::setAskAnswer(QMessageBox::No);
    for (const auto& c : asked) {
        messages.clear();
        bool opened = false;
        {
            ModalAnswers answers([&](QWidget* modal) {
                opened = true;
                modal->close();
                return false;
            });
            w->findChild<QAction*>(c.item)->trigger();
            // Time for about three ticks of the 10 ms timer, so a window opened without blocking
            // the trigger would still be noticed and closed.
            QTest::qWait(30);
        }
        EXPECT_FALSE(opened) << c.item;
        EXPECT_EQ(messages, QStringList{c.question}) << c.item;
        EXPECT_EQ(w->Grid()->cell(2, colAmount), "Unknown") << c.item;
    }

    // Known figures, then 24 payments in place of 36: Balance works on the schedule as calculated, Totals
    // calculates it again first.
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    w->findChild<QAction*>("mniCalc")->trigger();
    TbufQLedger& doc = w->Document();
    // The row count serves as the sign of a new calculation: it can change only if the schedule is
    // worked out again for the 24 payments typed next.
    const int rows36 = doc.Transactions.Count();
    w->EnterCell(2, colPeriods, "24");
    {
        ModalAnswers answers([](QWidget* modal) {
            modal->close();
            return false;
        });
        w->findChild<QAction*>("mniBalance")->trigger();
    }
    EXPECT_EQ(doc.Transactions.Count(), rows36);
    TotalsSeen seen;
    // Created before the trigger, which blocks until the totals are read and the window closed,
    // and dropped right after it so that no timer is left running during the checks.
    std::unique_ptr<ModalAnswers> reader(ReadTotals(seen));
    w->findChild<QAction*>("mniTotals")->trigger();
    reader.reset();
    ASSERT_TRUE(seen.opened);
    // 36 payments less 24 makes 12 rows fewer, so Totals did calculate again; Balance above had
    // left the count untouched.
    EXPECT_EQ(doc.Transactions.Count(), rows36 - 12);
    EXPECT_NEAR(seen.loans, 10000, 0.005);
    delete w;
}

TEST_F(QLedgerOutputTest, AfterARangedExportTotalsStillAddUpTheWholeSchedule)
{
    TcalcQLedger* w = openCalculatedLoan();
    TbufQLedger& doc = w->Document();
    doc.ReportRange = true;
    // The range runs from 1 February 2027 to 24 September 2027 and takes in at most 8 payments,
    // about 2,507. If the export left the schedule cut down to it, the total checked at the end
    // would be far short of 11,281.09.
    doc.ReportStartDate = doc.GetLine(2)->Date + 365;
    doc.ReportEndDate = doc.GetLine(2)->Date + 600;
    const fs::path xlsx = folder / "Data" / "ranged.xlsx";
    platform::ui::setExportPathChooser([&](const QString&, const QString&) { return QString::fromStdString(xlsx.string()); });
    platform::ui::setExportOpener([](const QUrl&) { return true; });
    w->ExportToOffice(true);
    platform::ui::setExportPathChooser(nullptr);
    platform::ui::setExportOpener(nullptr);
    ASSERT_TRUE(fs::exists(xlsx));
    TotalsSeen seen;
    std::unique_ptr<ModalAnswers> reader(ReadTotals(seen));
    w->findChild<QAction*>("mniTotals")->trigger();
    reader.reset();
    ASSERT_TRUE(seen.opened);
    // 36 x PMT(8%/12, 36, -10000) = 11,281.09, the last payment taking up the cents.
    EXPECT_NEAR(seen.payments, 11281.09, 0.05);
    delete w;
}

TEST_F(QLedgerOutputTest, PrintChartAsksForAChartPageThenPrintsTheActiveChart)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openCalculatedLoan(wizard);
        w->findChild<QAction*>("mniPrintChart")->trigger();  // disabled off the charts page: nothing
        messages.clear();
        const fs::path pdf = folder / "chart.pdf";
        // Both rounds use the same file name, so the first round's chart has to go before its
        // absence can mean anything.
        fs::remove(pdf);
        // Called directly because the menu item is disabled here and would not get as far as the
        // message.
        w->PrintChartCommand(QString::fromStdString(pdf.string()));
        EXPECT_EQ(messages, QStringList{"Please select a chart before printing."});
        EXPECT_FALSE(fs::exists(pdf));
        auto* pages = w->findChild<QTabWidget*>("pgcInputs");
        pages->setCurrentIndex(2);
        ASSERT_EQ(pages->currentIndex(), 2);
        EXPECT_TRUE(w->findChild<QAction*>("mniPrintChart")->isEnabled());
        // The chart of the tab showing: the running totals print otherwise than the allocation by amount.
        const fs::path first = folder / "first.pdf";
        w->PrintChartCommand(QString::fromStdString(first.string()));
        w->findChild<QTabWidget*>("pgCharts")->setCurrentIndex(2);
        w->PrintChartCommand(QString::fromStdString(pdf.string()));
        ASSERT_TRUE(fs::exists(pdf));
        ASSERT_TRUE(fs::exists(first));
        EXPECT_NE(fs::file_size(pdf), fs::file_size(first));
        const std::string info = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
        if (info.empty())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is needed to read the PDF back";
        const std::size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info;
        // The label "Pages:" is six characters long, so the number is read from just behind it;
        // stoul skips the blanks in between and stops after the digits.
        EXPECT_EQ(std::stoul(info.substr(at + 6)), 1u) << info;
        delete w;
    }
}

// The wizard's debt example printed: its listing, PMT(0.5 %, 360, -200000) = 1,199.10, and the last payment
// on 1 January 2056 leaving 0.00.
TEST_F(QLedgerOutputTest, WizardPrintsTheMortgageToItsLastBalance)
{
    auto* w = typeLoan<TcalcWizard>("200,000.00", "360", "6");
    const fs::path pdf = folder / "mortgage.pdf";
    platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
    w->findChild<QAction*>("mniPrint")->trigger();  // calculates first
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = CommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    if (text.empty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF back";
    EXPECT_NE(text.find("CASH FLOW DATA"), std::string::npos);
    EXPECT_NE(text.find("1,199.10"), std::string::npos);
    // The last occurrence is wanted, because the date may also stand in the listing of the cash
    // flows ahead of the schedule. It is the 360th payment: 1 February 2026 plus 359 months.
    const std::size_t last = text.rfind("01/01/2056");
    ASSERT_NE(last, std::string::npos);
    // From the date to the end of its line. If no line break follows, find gives npos and substr
    // simply takes the rest. The trimming below removes padding behind the balance.
    const std::string row = text.substr(last, text.find('\n', last) - last);
    EXPECT_TRUE(QString::fromStdString(row).trimmed().endsWith("0.00")) << row;
    delete w;
}

// The schedule page of either window: the page box pulls an entry back to the last page, 0 keeps the page,
// and the buttons offer only the moves there are; a pane without pages counts as one.
TEST_F(QLedgerOutputTest, SchedulePageBoxAndButtons)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openCalculatedLoan(wizard);
        auto* box = w->findChild<QLineEdit*>("edtPageNo");
        auto enter = [&](const char* text) {
            box->setText(QString::fromLatin1(text));
            // setText does not raise editingFinished, so the signal is sent by hand, as if the
            // user had left the box.
            emit box->editingFinished();
        };
        // One digit for each button in the order first, previous, next, last: on page 1 of several
        // it reads "0011", on the last page "1100".
        auto enabled = [&] {
            QString on;
            for (const char* name : {"btnFirst", "btnPrev", "btnNext", "btnLast"})
                on += w->findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
            return on;
        };
        enter("5");  // before any schedule: no pages
        EXPECT_EQ(box->text(), "1");
        // 360 payments are needed to fill more than one page; without a second page the buttons
        // and the pull back from 999 could not be tried.
        w->EnterCell(2, colPeriods, "360");  // leaving the data page calculates again
        w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
        const int pages = w->SchedulePane()->pageCount();
        ASSERT_GE(pages, 2);
        EXPECT_EQ(box->text(), "1");
        EXPECT_EQ(enabled(), "0011");
        enter("999");
        EXPECT_EQ(w->SchedulePane()->page(), pages);
        EXPECT_EQ(box->text(), QString::number(pages));
        EXPECT_EQ(enabled(), "1100");
        enter("0");
        EXPECT_EQ(w->SchedulePane()->page(), pages);
        EXPECT_EQ(box->text(), QString::number(pages));
        w->findChild<QPushButton*>("btnFirst")->click();
        EXPECT_EQ(w->SchedulePane()->page(), 1);
        // A wheel turn over the window, away from every control, scrolls the schedule down.
        const int top = w->SchedulePane()->verticalScrollBar()->value();
        // -120 in the y angle is one notch toward the user. The point (2, 2) lies near the
        // window's corner, and the event goes to the window itself, not to the pane.
        QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        // Either outcome counts as scrolling down: the bar has moved within the page, or the pane
        // has gone on to a later page.
        EXPECT_TRUE(w->SchedulePane()->verticalScrollBar()->value() > top || w->SchedulePane()->page() > 1);
        // A schedule of one page: no move at all.
        w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(0);
        w->EnterCell(2, colPeriods, "3");
        w->findChild<QTabWidget*>("pgcInputs")->setCurrentIndex(1);
        ASSERT_EQ(w->SchedulePane()->pageCount(), 1);
        EXPECT_EQ(enabled(), "0000");
        delete w;
    }
}

// The charts page of either window: filled on entry, emptied when left, and filled once again on return;
// tab clicks before a schedule can be calculated keep the data page and every line.
TEST_F(QLedgerOutputTest, ChartsFillOnEntryOnceAndTabsWaitForASchedule)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        auto* fresh = wizard ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(2, false)) : openWindow<TcalcQLedger>(2, false);
        auto* tabs = fresh->findChild<QTabWidget*>("pgcInputs");
        const int lines = fresh->Document().LineCount();
        for (int tab : {1, 2, 1}) {
            // Each attempt has to end back on tab 0. The sequence tries the schedule both before
            // and after the charts, so that one refusal does not let the next one through.
            tabs->setCurrentIndex(tab);
            EXPECT_EQ(tabs->currentIndex(), 0);
        }
        EXPECT_EQ(fresh->Document().LineCount(), lines);
        delete fresh;
        messages.clear();

        TQLedgerFront* w = openCalculatedLoan(wizard);
        tabs = w->findChild<QTabWidget*>("pgcInputs");
        auto* amount = w->findChild<platform::chart::Chart*>("chtPIAllocation");
        const int interest = amount->series("Series1");
        // Two rounds, left first for the data page and then for the schedule. Points added on top
        // of old ones would make 8 instead of 4 the second time.
        for (int round = 0; round < 2; ++round) {
            tabs->setCurrentIndex(2);
            ASSERT_EQ(tabs->currentIndex(), 2);
            // The 36 payments run from 1 February 2026 to 1 January 2029, so the last calendar
            // year holds a single payment but still gets its point.
            EXPECT_EQ(amount->pointCount(interest), 4);  // 2026 to 2029
            EXPECT_EQ(amount->seriesTitle(amount->series("Series2")), "Principal");
            tabs->setCurrentIndex(round == 0 ? 0 : 1);
            EXPECT_EQ(amount->pointCount(interest), 0);
        }
        delete w;
    }
}

// An investment's charts in either window: the running totals' titles, no figures on the deposits and
// balance, and the year that empties the account at 0 % withdrawals and 0 % deposits.
TEST_F(QLedgerOutputTest, InvestmentChartsOfAnEmptiedAccount)
{
    using platform::chart::Chart;
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = nullptr;
        if (wizard) {
            auto* wz = openWindow<TcalcWizard>(1, false);
            wz->ChooseType(false);  // the investment side lists deposits and withdrawals
            wz->GoToStep(TcalcWizard::stMore);
            w = wz;
        } else {
            w = openWindow<TcalcQLedger>(1, false);
        }
        w->findChild<QAction*>("mniLoadLast")->setChecked(false);
        qledger_test::TypeSavingsPlan(w);
        auto* rate = w->findChild<TcoNumEdit*>(wizard ? "edtNominalRate2" : "edtNominalRate");
        rate->setFocus();
        QTest::keyClicks(rate, "6");
        auto* pages = w->findChild<QTabWidget*>("pgcInputs");
        // No calculation has been asked for yet: opening the charts page has to take up the rate
        // just typed and work out the schedule itself.
        pages->setCurrentIndex(2);
        ASSERT_EQ(pages->currentIndex(), 2);
        auto* amount = w->findChild<Chart*>("chtPIAllocation");
        auto* percent = w->findChild<Chart*>("chtPIAllocationPct");
        auto* running = w->findChild<Chart*>("chtRunningTotals");
        EXPECT_EQ(running->seriesTitle(running->series("Series6")), "Cumulative Interest");
        EXPECT_EQ(running->seriesTitle(running->series("Series10")), "Cumulative Withdrawals");
        EXPECT_FALSE(amount->marks(amount->series("Series2")));
        EXPECT_FALSE(running->marks(running->series("Series9")));
        for (const char* name : {"Series4", "Series5"}) {
            const int series = percent->series(name);
            // Must hold before the next line, which reads the point at the count less one; with no
            // points that index would be -1.
            ASSERT_GT(percent->pointCount(series), 0) << name;
            EXPECT_EQ(percent->point(series, percent->pointCount(series) - 1).second, 0) << name;
        }
        delete w;
    }
}

// The wizard's schedule and charts pages at the design size and widened.
TEST_F(QLedgerOutputTest, WizardScheduleAndChartsOnScreen)
{
    // Apart from the change of tab this test checks nothing itself; it makes pictures to be looked
    // at. Events are processed before each one so that the page is laid out and painted at its new
    // size.
    auto* w = openCalculatedLoan<TcalcWizard>();
    w->show();
    w->resize(868, 595);
    auto* tabs = w->findChild<QTabWidget*>("pgcInputs");
    tabs->setCurrentIndex(1);
    ASSERT_EQ(tabs->currentIndex(), 1);
    QApplication::processEvents();
    shot(w, "wizard_schedule.png");
    tabs->setCurrentIndex(2);
    QTest::qWait(50);
    shot(w, "wizard_charts.png");
    w->resize(1200, 760);
    QTest::qWait(50);
    shot(w, "wizard_charts_wide.png");
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    shot(w, "wizard_schedule_wide.png");
    delete w;
}

}  // namespace
