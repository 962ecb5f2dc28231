// The bond with coupons window driven as a user would: Calc both ways against the spreadsheet's PRICE and
// YIELD, the solved marker, the unknown check, a second window, the Tax Rates and Optional Details dialogs,
// documents (save, recent list, drop, a refused file), the Options page and a settlement on 29 February.
#include <algorithm>
#include <fstream>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include "calculators/investment/bond_optional_fields.h"
#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/tax_rates.h"
#include "calculators/registry.h"
#include "core/masks_unit.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "shell/page_printing.h"
#include "shell/tlyra6_main.h"
#include "tests/support/civil_date.h"
#include "tests/calculators/window_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class BondWindowTest : public DocumentWindowTest {
protected:
    BondWindowTest() : DocumentWindowTest("tallyra-bondwin-") {}
    void TearDown() override
    {
        TfrmTaxRates::setAnswer(nullptr);
        TfrmBondOptionalFields::setAnswer(nullptr);
        TcalcBondWithCoupons::setClock(nullptr);
        setPrintedPageSink(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        deleteCalculatorWindows();
        DocumentWindowTest::TearDown();
    }
    static QString text(QWidget* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }

    // The spreadsheet's textbook bond: settlement 15-Feb-2008, maturity 15-Nov-2017, 5.75 % coupon,
    // redemption 100, semiannual, 30/360.
    TcalcBondWithCoupons* textbookBond(int instance = 1)
    {
        auto* w = openWindow<TcalcBondWithCoupons>(instance, true);
        date(w, "dtpSettlementDate", QDate(2008, 2, 15));
        date(w, "dtpMaturityDate", QDate(2017, 11, 15));
        type(w, "oedRate", 5.75);
        type(w, "oedRedemption", 100);
        w->findChild<QComboBox*>("cbxFrequency")->setCurrentIndex(4);
        w->findChild<QComboBox*>("cbxDayCountMthd")->setCurrentIndex(0);
        return w;
    }
    std::string errors() const { return messages.join("\n").toStdString(); }
};

TEST_F(BondWindowTest, CalcSolvesThePriceThenTheYieldAsTheSpreadsheetDoes)
{
    TcalcBondWithCoupons* w = textbookBond();
    shot(w, "bond_default.png");
    type(w, "oedPV", 0);
    type(w, "oedYieldMaturity", 6.5);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_NEAR(value(w, "oedPV"), 94.634362, 1e-6);  // PRICE(2008-02-15, 2017-11-15, 5.75 %, 6.5 %, 100, 2, 0)
    EXPECT_TRUE(markerShown(w, "lAsteriskCP"));
    EXPECT_FALSE(markerShown(w, "lAsteriskCY"));
    EXPECT_EQ(w->MarkerColour(), 1);
    EXPECT_EQ(value(w, "oedRemainingCoupons"), 20);  // COUPNUM
    // DURATION and MDURATION by their definition: 20 coupons, the first 90 of 180 days away.
    EXPECT_NEAR(value(w, "oedDuration"), 7.41648, 5e-5);
    EXPECT_NEAR(value(w, "oedModifiedDuration"), 7.18304, 5e-5);
    EXPECT_EQ(text(w, "lDays"), "92");                // 15-Nov-2007 to 15-Feb-2008
    // 100 bonds of 1,000 accrue 5.75 % / 2 over 90 of 180 days (COUPDAYBS / COUPDAYS at 30/360).
    EXPECT_NEAR(value(w, "oedAccruedInterest"), 1437.50, 1e-6);
    EXPECT_NEAR(value(w, "oedAccruedIntSum"), 100 * (946.34362 + 14.375), 1e-3);
    shot(w, "bond_calc.png");

    // The price typed, the yield unknown: YIELD gives 6.5 % back.
    type(w, "oedPV", 94.634362);
    EXPECT_EQ(w->MarkerColour(), 0);  // inputs changed since the Calc
    type(w, "oedYieldMaturity", 0);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_NEAR(value(w, "oedYieldMaturity"), 6.5, 1e-6);
    EXPECT_TRUE(markerShown(w, "lAsteriskCY"));
    EXPECT_FALSE(markerShown(w, "lAsteriskCP"));

    // Two zeros are refused on every Calc, not only the first; what was shown stays.
    type(w, "oedPV", 0);
    type(w, "oedYieldMaturity", 0);
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Too many unknowns. Enter only one zero value.");
    EXPECT_EQ(value(w, "oedRemainingCoupons"), 20);
    EXPECT_EQ(value(w, "oedPV"), 0);

    // The Undo brings the last calculation back, and a second window starts from it with its own fee.
    click(w, "btnUndo");
    EXPECT_NEAR(value(w, "oedPV"), 94.634362, 1e-6);
    auto* second = openWindow<TcalcBondWithCoupons>(2, true);
    EXPECT_NEAR(value(second, "oedPV"), 94.634362, 1e-6);
    EXPECT_NEAR(value(second, "oedYieldMaturity"), 6.5, 1e-6);
    EXPECT_EQ(second->findChild<QDateEdit*>("dtpMaturityDate")->date(), QDate(2017, 11, 15));
    EXPECT_TRUE(second->windowTitle().endsWith(" 2"));
    w->resize(980, 900);
    QApplication::processEvents();
    shot(w, "bond_resized.png");
}

TEST_F(BondWindowTest, CouponDatesFollowTheMaturityAndThePriceToCallTakesThePrice)
{
    TcalcBondWithCoupons* w = textbookBond();
    // Leaving the maturity date puts the coupon dates around the settlement (COUPPCD / COUPNCD).
    date(w, "dtpMaturityDate", QDate(2017, 12, 31));
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpPreviousDate")->date(), QDate(2007, 12, 31));
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpNextDate")->date(), QDate(2008, 6, 30));
    // A previous coupon date typed moves the next one a period on.
    w->findChild<QCheckBox*>("chkPreviousDate")->setChecked(true);
    EXPECT_TRUE(w->findChild<QDateEdit*>("dtpPreviousDate")->isEnabled());
    date(w, "dtpPreviousDate", QDate(2008, 1, 15));
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpNextDate")->date(), QDate(2008, 7, 15));

    // A callable bond: its edits open, and leaving the price hands it to the price-to-call.
    EXPECT_FALSE(edit(w, "oedPricedToCall")->isEnabled());
    w->findChild<QCheckBox*>("chkCallable")->setChecked(true);
    EXPECT_TRUE(edit(w, "oedPricedToCall")->isEnabled());
    edit(w, "oedPV")->setFocus();
    type(w, "oedPV", 98.5);
    edit(w, "oedFee")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(value(w, "oedPricedToCall"), 98.5L);
    // A call after maturity is refused.
    w->findChild<QCheckBox*>("chkPreviousDate")->setChecked(false);
    date(w, "dtpCallDate", QDate(2019, 1, 1));
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Call date must be earlier than maturity date.");
}

// Three months before maturity, 110 for a 5.75 % bond redeemed at 100 needs a negative yield.
TEST_F(BondWindowTest, ANegativeYieldOnAPremiumBondIsExplained)
{
    TcalcBondWithCoupons* w = textbookBond();
    date(w, "dtpMaturityDate", QDate(2008, 5, 15));
    type(w, "oedYieldMaturity", 5);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    const long double price = value(w, "oedPV");
    type(w, "oedPV", 110);
    type(w, "oedYieldMaturity", 0);
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1) << errors();
    EXPECT_EQ(messages[0].toStdString(), "NOTE: Yield-to-Maturity is not calculated.\nThe calculation results in a negative yield.\n"
                                         "This is due to the fact the bond is selling\nat a premium and the short amount of time\n"
                                         "remaining to maturity.");
    EXPECT_EQ(w->MarkerColour(), 0);  // nothing was calculated
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedPV"), price);

    // Just above par a yield exists and no note is given.
    messages.clear();
    type(w, "oedPV", 100.5);
    type(w, "oedYieldMaturity", 0);
    click(w, "btnCalc");
    EXPECT_TRUE(messages.isEmpty()) << errors();
    EXPECT_GT(value(w, "oedYieldMaturity"), 0);
}

TEST_F(BondWindowTest, TaxRatesDetailsAndTheDocumentGoRoundTrip)
{
    TcalcBondWithCoupons* w = textbookBond();
    type(w, "oedYieldMaturity", 6.5);

    // OK without a change keeps all four rates; with changes they reach the buffer and the settings.
    TfrmTaxRates::setAnswer([](TfrmTaxRates&) { return true; });
    click(w, "btnRates");
    EXPECT_EQ(w->Buffer().FedIncome, 0);
    TfrmTaxRates::setAnswer([this](TfrmTaxRates& d) {
        d.findChild<TcoNumEdit*>("oedFedIncome")->SetNumericValue(28);
        d.findChild<TcoNumEdit*>("oedStateIncome")->SetNumericValue(5);
        d.findChild<TcoNumEdit*>("oedFedCapGains")->SetNumericValue(15);
        d.findChild<TcoNumEdit*>("oedStateCapGains")->SetNumericValue(3);
        d.show();
        shot(&d, "bond_tax_rates.png");
        d.resize(d.width() * 3 / 2, d.height() * 3 / 2);
        shot(&d, "bond_tax_rates_resized.png");
        return true;
    });
    click(w, "btnRates");
    EXPECT_EQ(w->Buffer().FedIncome, 28);
    EXPECT_EQ(w->Buffer().StateCapGains, 3);
    EXPECT_EQ(AppInfo->ReadFloat("CommonProperties", "FedIncome", 0), 28);
    EXPECT_EQ(AppInfo->ReadFloat("CommonProperties", "StateIncome", 0), 5);
    // Cancel changes nothing.
    TfrmTaxRates::setAnswer([](TfrmTaxRates& d) {
        d.findChild<TcoNumEdit*>("oedFedIncome")->SetNumericValue(40);
        return false;
    });
    click(w, "btnRates");
    EXPECT_EQ(w->Buffer().FedIncome, 28);

    // The details are cut to their lengths.
    TfrmBondOptionalFields::setAnswer([this](TfrmBondOptionalFields& d) {
        d.findChild<QLineEdit*>("pedDescription")->setText("Example Corp 5.75 % notes of 2017");
        d.findChild<QLineEdit*>("pedCUSIP")->setText("123456AB78901");
        d.findChild<QLineEdit*>("pedRatings")->setText("AA");
        d.findChild<QPlainTextEdit*>("pedNotes")->setPlainText(QString(300, 'n'));
        d.show();
        shot(&d, "bond_details.png");
        d.resize(d.width() * 3 / 2, d.height() * 3 / 2);
        shot(&d, "bond_details_resized.png");
        return true;
    });
    w->findChild<QAction*>("mnuOptionalFields")->trigger();
    EXPECT_EQ(w->Buffer().CUSIP, "123456AB7");
    EXPECT_EQ(w->Buffer().Notes.size(), 250u);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    // The after-tax yield counts the income rates only: 6.5 % x (1 - 0.28 - 0.05).
    EXPECT_NEAR(value(w, "oedAfterTaxYield"), 6.5 * 0.67, 1e-6);

    // Copy: the title first, the details and the notes in pieces of 75.
    click(w, "btnCopy");
    const std::string copied = platform::ui::Clipboard::text();
    // Headed by the caption the start from the last calculation left.
    EXPECT_EQ(copied.rfind("\t\t\t\t\t\t\t\tBond with Coupons Calculator\r\n\r\n", 0), 0u);
    EXPECT_NE(copied.find("123456AB7"), std::string::npos);
    EXPECT_NE(copied.find("\t" + std::string(75, 'n') + "\r\n"), std::string::npos);

    // Print takes what the window shows now: the bold title, then the price typed since the Calc.
    type(w, "oedPV", 95);
    platform::print::PageDocument page;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { page = d; });
    click(w, "btnPrint");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    const auto texts = page.textsOn(1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0]->text, "Bond with Coupons Calculator");
    EXPECT_TRUE(texts[0]->font.bold);
    bool priceShown = false;
    for (const auto* t : texts)
        priceShown = priceShown || t->text == "$95.000";
    EXPECT_TRUE(priceShown);
    // In the printer's own font no text runs into its neighbour on the line.
    platform::print::QtTextMetrics metrics;
    std::map<double, std::vector<const platform::print::PageItem*>> lines;
    for (const auto* t : texts)
        if (!t->text.empty())
            lines[t->y].push_back(t);
    for (auto& [y, items] : lines) {
        std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_LT(items[i - 1]->x + metrics.width(items[i - 1]->text, items[i - 1]->font), items[i]->x)
                << '"' << items[i - 1]->text << "\" runs into \"" << items[i]->text << '"';
    }
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        platform::print::renderToPdf(page, QString::fromUtf8(dir) + "/bond_page.pdf");
    type(w, "oedPV", 94.634362);

    dialogAnswer = QString::fromStdString((folder / "Data" / "textbook.bwc").string());
    click(w, "btnSave");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_TRUE(w->windowTitle().endsWith("[textbook.bwc]"));
    EXPECT_FALSE(w->Documents().State().Modified());
    auto* recent = w->findChild<QAction*>("mniFile1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_TRUE(recent->text().endsWith("textbook.bwc"));
    delete w;

    // A fresh window opens the document from a drop: inputs, results, rates and details come back.
    platform::ui::setAskAnswer(QMessageBox::No);
    auto* reopened = openWindow<TcalcBondWithCoupons>(1, true);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dialogAnswer)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reopened, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reopened, &drop);
    QApplication::processEvents();
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_NEAR(value(reopened, "oedPV"), 94.634362, 1e-6);
    EXPECT_EQ(value(reopened, "oedRate"), 5.75L);
    EXPECT_EQ(reopened->findChild<QDateEdit*>("dtpMaturityDate")->date(), QDate(2017, 11, 15));
    EXPECT_EQ(reopened->Buffer().FedIncome, 28);
    EXPECT_EQ(reopened->Buffer().FedCapGains, 15);
    EXPECT_EQ(reopened->Buffer().Ratings, "AA");
    EXPECT_TRUE(reopened->windowTitle().endsWith("[textbook.bwc]"));
    EXPECT_FALSE(markerShown(reopened, "lAsteriskCP"));

    // The main window hands a document over to a window as it opens.
    auto* handed = new TcalcBondWithCoupons;
    TInstanceArgs args;
    args.instance = 2;
    args.document = dialogAnswer;
    handed->InitInstance(args);
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_EQ(handed->Buffer().CUSIP, "123456AB7");
    EXPECT_TRUE(handed->windowTitle().endsWith("[textbook.bwc]"));

    // A file that is no bond document is refused, the suite's message then its name; nothing changes.
    const auto bad = folder / "Data" / "bad.bwc";
    std::ofstream(bad) << "<BondWithCoupon><PVValue>x</PVValue>";
    platform::ui::guarded(reopened, [&] { reopened->Documents().OpenNamedFile(QString::fromStdString(bad.string())); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Data file was created")) << errors();
    EXPECT_TRUE(messages[0].endsWith(QString::fromStdString(bad.string()))) << errors();
    EXPECT_NEAR(value(reopened, "oedPV"), 94.634362, 1e-6);
    EXPECT_TRUE(reopened->windowTitle().endsWith("[textbook.bwc]"));
    // A missing one is reported as such.
    messages.clear();
    platform::ui::guarded(reopened, [&] { reopened->Documents().OpenNamedFile("/nonexistent/gone.bwc"); });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Invalid file or file not found.");

    // Reset: the publisher's bond (5 %, par 100), no details, an untitled window; the tax rates stay the
    // settings' own.
    click(reopened, "btnReset");
    EXPECT_EQ(value(reopened, "oedRate"), 5);
    EXPECT_EQ(value(reopened, "oedRedemption"), 100);
    EXPECT_EQ(value(reopened, "oedPV"), 0);
    EXPECT_EQ(reopened->Buffer().CUSIP, "");
    EXPECT_EQ(reopened->Buffer().Notes, "");
    EXPECT_EQ(reopened->windowTitle(), "Bond with Coupons Calculator 1");
    EXPECT_FALSE(reopened->Documents().State().Modified());
    // Undo takes the Reset back: the inputs and details as they were (the window stays untitled).
    click(reopened, "btnUndo");
    EXPECT_EQ(value(reopened, "oedRate"), 5.75);
    EXPECT_EQ(reopened->Buffer().CUSIP, "123456AB7");
}

// Outside the United States the prices, amounts, yields and rate take the country's formats (in Germany
// the currency sign after the amount, 2 decimals; rates 4 decimals and "%").
TEST_F(BondWindowTest, CountryFormatsReachTheBondEdits)
{
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    auto* w = openWindow<TcalcBondWithCoupons>(1, true);
    shot(w, "bond_germany.png");
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    struct Case {
        const char* edit;
        int decimals;
        const char* right;
    };
    // The price keeps its three decimals (thirty-seconds of a point); the country gives the sign's place.
    for (const Case& c : {Case{"oedPV", 3, "\\c"}, Case{"oedRedemption", 2, "\\c"}, Case{"oedFee", 2, "\\c"},
                          Case{"oedYieldMaturity", 4, "%"}, Case{"oedRate", 4, "%"}}) {
        SCOPED_TRACE(c.edit);
        TcoNumEdit* e = edit(w, c.edit);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->EditFormat().Decimals(), c.decimals);
        EXPECT_EQ(e->EditFormat().RightInfo(), c.right);
        EXPECT_EQ(e->EditFormat().LeftInfo(), "");
    }
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpSettlementDate")->displayFormat(), "dd.MM.yyyy");
}

TEST_F(BondWindowTest, OpeningChoicesOfTheOptionsPage)
{
    const TDateTime today = Date(2026, 3, 2);  // a Monday
    TcalcBondWithCoupons::setClock([today] { return today; });
    auto* w = openWindow<TcalcBondWithCoupons>(1, true);
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    pages->setCurrentIndex(1);
    TcoNumEdit* days = edit(w, "oedDefaultSettmentDays");
    days->setFocus();
    days->SetNumericValue(200);
    w->findChild<QWidget*>("rbDefaults")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Value is not within required range");
    EXPECT_EQ(days->NumericValue(), 127);
    days->SetNumericValue(2);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    EXPECT_FALSE(w->findChild<QWidget*>("gbxLocalDefaults")->isEnabled());
    w->findChild<QRadioButton*>("rbLocal")->click();
    EXPECT_TRUE(w->findChild<QWidget*>("gbxLocalDefaults")->isEnabled());
    edit(w, "oedDefaultRate")->SetNumericValue(7);
    edit(w, "oedDefaultRedemption")->SetNumericValue(105);
    w->findChild<QComboBox*>("cbxDefaultFrequency")->setCurrentIndex(5);
    shot(w, "bond_options.png");
    w->close();  // on the Options page: the page is kept
    QApplication::processEvents();

    auto* next = openWindow<TcalcBondWithCoupons>(1, true);
    EXPECT_EQ(value(next, "oedRate"), 7);
    EXPECT_EQ(value(next, "oedRedemption"), 105);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxFrequency")->currentText(), "Annually");
    EXPECT_EQ(next->findChild<QDateEdit*>("dtpSettlementDate")->date(), QDate(2026, 3, 4));
    delete next;

    // Starting from the last calculation opens Last.bwc, which closing wrote even without a Calc.
    AppInfo->WriteBool("FixedIncomeBond", "DefaultLastCalcText", true);
    AppInfo->WriteBool("FixedIncomeBond", "DefaultDefaultText", false);
    auto* first = openWindow<TcalcBondWithCoupons>(1, true);
    type(first, "oedRate", 4.25);
    platform::ui::setAskAnswer(QMessageBox::No);  // no document of its own wanted
    first->close();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(folder / "Last.bwc"));
    auto* last = openWindow<TcalcBondWithCoupons>(1, true);
    EXPECT_EQ(value(last, "oedRate"), 4.25L);
    EXPECT_FALSE(last->findChild<QAction*>("mniFile1")->isVisible());  // the autosave is no recent file
}

TEST_F(BondWindowTest, TheMainWindowOpensTwoAndRefusesAThird)
{
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    auto* main = new TfrmTlyraMain;
    main->show();
    const int entry = CalculatorByClass("TcalcBondWithCoupons");
    ASSERT_NE(CalculatorFactory(entry), nullptr);
    TCalculatorWindow* first = main->OpenCalculator(entry);
    TCalculatorWindow* second = main->OpenCalculator(entry);
    ASSERT_TRUE(first && second);
    // Both start from the last calculation: the title alone; each has its own bounds.
    EXPECT_EQ(first->windowTitle(), "Bond with Coupons Calculator");
    EXPECT_EQ(second->windowTitle(), "Bond with Coupons Calculator");
    EXPECT_EQ(second->BoundsSection(), "FixedIncomeBond2");
    EXPECT_EQ(main->OpenCalculator(entry), nullptr);
    first->close();
    second->close();
    delete main;
}

// A date of year 1 from a document shows as itself, four-digit year and all, not as the edit's lowest date.
TEST_F(BondWindowTest, AYearOneDateShowsWhole)
{
    auto* w = openWindow<TcalcBondWithCoupons>(1, true);
    auto* settlement = w->findChild<QDateEdit*>("dtpSettlementDate");
    settlement->setDate(QDate(1, 1, 1));
    EXPECT_EQ(settlement->date(), QDate(1, 1, 1));
    EXPECT_EQ(settlement->text(), "01/01/0001");
}

// A damaged document dropped on the main window says once that it cannot be opened.
TEST_F(BondWindowTest, ADamagedDocumentDroppedOnTheMainWindowIsToldOnce)
{
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    auto* main = new TfrmTlyraMain;
    main->show();
    // The project's sample bond with its price damaged: a bond document that cannot be read.
    std::ifstream in(std::string(TALLYRA_TEST_DATA) + "/documents/sample.bwc", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const auto at = xml.find("<PVValue>");
    ASSERT_NE(at, std::string::npos);
    xml.insert(at + 9, "x");
    const auto bad = folder / "Data" / "damaged.bwc";
    std::ofstream(bad, std::ios::binary) << xml;
    main->PendingDocument = QString::fromStdString(bad.string());
    main->OpenDataFile();
    ASSERT_EQ(messages.size(), 1) << errors();
    EXPECT_TRUE(messages[0].startsWith("Data file was created with an unsupported version.")) << errors();
    delete main;
}

// 24-Feb-2016 + 3 days is a Saturday, which moves to Monday 29 February: the maturity and call dates
// a year or two on fall on 28 February, and the window opens and calculates.
TEST_F(BondWindowTest, SettlementOnTheLeapDayOpens)
{
    TcalcBondWithCoupons::setClock([] { return Date(2016, 2, 24); });
    auto* w = openWindow<TcalcBondWithCoupons>(1, true);
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpSettlementDate")->date(), QDate(2016, 2, 29));
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpMaturityDate")->date(), QDate(2018, 2, 28));
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpCallDate")->date(), QDate(2017, 2, 28));
    type(w, "oedYieldMaturity", 5);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << errors();
    EXPECT_EQ(text(w, "lDays"), "0");            // settled on the coupon date itself
    EXPECT_NEAR(value(w, "oedPV"), 100, 5e-4);  // coupon 5 % at a yield of 5 %: at par
}

// What a user typed and never calculated comes back with Undo after Reset, as a calculated bond does.
TEST_F(BondWindowTest, ResetThenUndoBringsBackTypedInputs)
{
    TcalcBondWithCoupons* w = textbookBond();
    type(w, "oedPV", 98.5);
    click(w, "btnReset");
    EXPECT_EQ(value(w, "oedRate"), 5);
    EXPECT_EQ(value(w, "oedPV"), 0);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedRate"), 5.75);
    EXPECT_EQ(value(w, "oedPV"), 98.5);
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpMaturityDate")->date(), QDate(2017, 11, 15));
    EXPECT_EQ(w->findChild<QComboBox*>("cbxFrequency")->currentIndex(), 4);
}

}  // namespace
