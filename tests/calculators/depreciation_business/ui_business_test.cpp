// The small-business windows driven as a user would: Calc, a refused input that changes nothing, Copy, the
// options page's local defaults reaching the next window, and two of each from the main window.
#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "calculators/depreciation_business/eoq_calc.h"
#include "calculators/depreciation_business/mark_up_discount_calc.h"
#include "calculators/depreciation_business/per_comb_calc.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "calculators/registry.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "shell/tlyra6_main.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/country_profile.h"

namespace {

class BusinessWindow : public CalculatorWindowTest {
protected:
    BusinessWindow() : CalculatorWindowTest("tallyra-bizwin-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        saved = AppDataPath;
        AppDataPath = folder;
    }
    void TearDown() override
    {
        AppDataPath = saved;
        CalculatorWindowTest::TearDown();
    }
    std::filesystem::path saved;
    static void type(QWidget* w, std::initializer_list<std::pair<const char*, double>> values)
    {
        for (auto [name, value] : values) {
            TcoNumEdit* e = edit(w, name);
            ASSERT_NE(e, nullptr) << name;
            e->SetNumericValue(value);
        }
    }
    static double value(QWidget* w, const char* name) { return static_cast<double>(edit(w, name)->NumericValue()); }
    static QString sentence(QWidget* w) { return w->findChild<QLabel*>("lOrderUnitLots")->text(); }
};

// sqrt(2 x 50 x 10,000 / (10 % of 10.00)) = 1,000 units; the same price for lots of 10 gives 100 lots.
TEST_F(BusinessWindow, EconomicOrderQuantityInUnitsAndInLots)
{
    auto* w = openWindow<TcalcEOQ>(1, true);
    EXPECT_EQ(w->windowTitle(), "Economic Ordering Quantity Calculator 1");
    type(w,
         {{"oedCostToWrite", 50}, {"oedAnnualUnits", 10000}, {"oedPrice", 10}, {"oedUnitLotSize", 1}, {"oedRate", 10}});
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(value(w, "oedUnitCarryingCost"), 1.00, 1e-9);
    EXPECT_NEAR(value(w, "oedEOQ"), 1000, 1e-9);
    EXPECT_NEAR(value(w, "oedUnitPrice"), 10.00, 1e-9);
    EXPECT_EQ(sentence(w), "Order 1,000 units.");
    shot(w, "eoq_default.png");

    type(w, {{"oedPrice", 100}, {"oedUnitLotSize", 10}});
    click(w, "btnCalc");
    EXPECT_NEAR(value(w, "oedEOQ"), 1000, 1e-9);
    EXPECT_EQ(sentence(w), "Order 100 lots of 10 units.");
    click(w, "btnCopy");
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("Economic Ordering Quantity Calculator 1\r\n\r\nCost to Write PO?:"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("Order 100 lots of 10 units.")) << text.toStdString();

    // A lot size of 0 is refused with its message; the window keeps what it showed.
    type(w, {{"oedUnitLotSize", 0}});
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Too many unknown values.");
    EXPECT_EQ(sentence(w), "Order 100 lots of 10 units.");
    EXPECT_NEAR(value(w, "oedEOQ"), 1000, 1e-9);
    w->resize(560, 620);
    QApplication::processEvents();
    shot(w, "eoq_resized.png");
    w->close();
}

// Local defaults of the three kinds (an amount, a count, a rate) typed on the options page start the next window.
TEST_F(BusinessWindow, EconomicOrderQuantityLocalDefaultsStartTheNextWindow)
{
    auto* w = openWindow<TcalcEOQ>(1, true);
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentIndex(1);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    type(w, {{"oedDefaultPrice", 1234.56}, {"oedDefaultUnitLotSize", 12}, {"oedDefaultRate", 7.5}});
    shot(w, "eoq_options.png");
    tabs->setCurrentIndex(0);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(AppInfo->ReadInteger("EOQ", "DefaultDefaultUnitLotSizeText", 0), 12);
    EXPECT_GE(AppInfo->ReadInteger("EOQ", "RunTimes", 0), 1);

    auto* next = openWindow<TcalcEOQ>(1, false);
    EXPECT_NEAR(value(next, "oedPrice"), 1234.56, 1e-9);
    EXPECT_EQ(value(next, "oedUnitLotSize"), 12);
    EXPECT_NEAR(value(next, "oedRate"), 7.5, 1e-6);
    next->close();
}

// Net 80 with a mark-up of 25 %: gross 100, 20 added, a discount of 20 % on the gross.
TEST_F(BusinessWindow, MarkupSolvesTheThreeUnknownsAndRefusesTwoPercentages)
{
    auto* w = openWindow<TcalcMarkupDiscount>(1, true);
    type(w, {{"oedNetAmount", 80}, {"oedMarkupPercentage", 25}});
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(value(w, "oedGrossAmount"), 100, 1e-9);
    EXPECT_NEAR(value(w, "oedAmount"), 20, 1e-9);
    EXPECT_NEAR(value(w, "oedDiscountPercentage"), 20, 1e-5);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    shot(w, "markup_default.png");
    // The three lines of help stand whole under the inputs.
    auto* help = w->findChild<QLabel*>("lHelpText");
    EXPECT_GE(help->height(), help->sizeHint().height());

    type(w, {{"oedNetAmount", 80},
             {"oedMarkupPercentage", 25},
             {"oedDiscountPercentage", 10},
             {"oedGrossAmount", 0},
             {"oedAmount", 0}});
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("Either the 'Discount' or the 'Mark-up' percentage"))
        << messages.front().toStdString();
    EXPECT_EQ(value(w, "oedDiscountPercentage"), 10);
    w->close();
}

// The mark-up calculator's Copy shows the last calculation, not what was typed since, and its Reset clears
// only the edits: Undo brings the calculation back.
TEST_F(BusinessWindow, MarkupCopiesTheLastCalculationAndUndoesAReset)
{
    auto* w = openWindow<TcalcMarkupDiscount>(1, true);
    type(w, {{"oedNetAmount", 80}, {"oedMarkupPercentage", 25}});
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    type(w, {{"oedNetAmount", 50}});
    click(w, "btnCopy");
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains("80.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("50.00")) << text.toStdString();

    click(w, "btnReset");
    for (const char* name : {"oedNetAmount", "oedGrossAmount", "oedAmount", "oedDiscountPercentage", "oedMarkupPercentage"})
        EXPECT_EQ(value(w, name), 0) << name;
    click(w, "btnUndo");
    EXPECT_NEAR(value(w, "oedNetAmount"), 80, 1e-9);
    EXPECT_NEAR(value(w, "oedGrossAmount"), 100, 1e-9);
    EXPECT_NEAR(value(w, "oedMarkupPercentage"), 25, 1e-9);
    w->close();
}

// PERMUT(20, 20) = 20! = 2,432,902,008,176,640,000 and COMBIN(20, 20) = 1, every digit; a size the calculator
// does not hold is refused.
TEST_F(BusinessWindow, PermutationsCountExactlyAndRefuseSizesOutOfRange)
{
    auto* w = openWindow<TcalcPerComb>(1, true);
    type(w, {{"oedSubset", 3}, {"oedUniverse", 5}});
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(value(w, "oedPermutation"), 60);
    EXPECT_EQ(value(w, "oedCombination"), 10);

    type(w, {{"oedSubset", 20}, {"oedUniverse", 20}});
    click(w, "btnCalc");
    click(w, "btnCopy");
    const QString text = QApplication::clipboard()->text();
    const std::string perm = "Number of Permutations:" + std::string(9, ' ') + "2432902008176640000\r\n";
    const std::string comb = "Number of Combinations:" + std::string(8 + 16, ' ') + "1\r\n";
    EXPECT_TRUE(text.contains(QString::fromStdString(perm))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(comb))) << text.toStdString();
    shot(w, "percomb_default.png");

    type(w, {{"oedUniverse", 200}});
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Value is not within required range");
    EXPECT_EQ(value(w, "oedCombination"), 1);
    messages.clear();

    // PERMUT(100, 20) = 1.30399551002E39: more digits than the field holds, so it shows in a form that fits
    // (at the default size and wider), never with its leading digits cut.
    type(w, {{"oedSubset", 20}, {"oedUniverse", 100}});
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    for (int width : {0, 900}) {
        if (width)
            w->resize(width, w->height());
        QApplication::processEvents();
        TcoNumEdit* e = edit(w, "oedPermutation");
        const QFontMetrics fm(e->font());
        const QString shown = e->FittedText(fm, e->width() - 8);
        EXPECT_TRUE(shown.startsWith("1.3") && shown.endsWith("E39")) << shown.toStdString();
        shot(w, width ? "percomb_100_wide.png" : "percomb_100.png");
    }
    w->close();
}

// Subset 6 of a universe of 4 is refused and the window keeps the counts of 3 of 5 (PERMUT 60, COMBIN 10):
// Copy writes the sizes typed beside the counts shown.
TEST_F(BusinessWindow, PermutationsCopyAfterARefusedCalcWritesTheCountsShown)
{
    auto* w = openWindow<TcalcPerComb>(1, true);
    type(w, {{"oedSubset", 3}, {"oedUniverse", 5}});
    click(w, "btnCalc");
    type(w, {{"oedSubset", 6}, {"oedUniverse", 4}});
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Subset Value can not be greater than Universe Value");
    messages.clear();
    EXPECT_EQ(edit(w, "oedPermutation")->DisplayedText(), "60");
    EXPECT_EQ(edit(w, "oedCombination")->DisplayedText(), "10");
    shot(w, "percomb_refused.png");
    click(w, "btnCopy");
    const QString text = QApplication::clipboard()->text();
    for (const char* line : {"Elements in Subset?:                           6\r\n",
                             "From Universe of all Elements?:                4\r\n",
                             "Number of Combinations:                       10\r\n",
                             "Number of Permutations:                       60\r\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << text.toStdString();
    w->close();
}

// The count fields show what the copy writes: every digit of an exact count (COMBIN(66, 33) =
// 7,219,428,434,016,265,740), the exponent form of one from logarithms (PERMUT(100, 20) = 1.30399501820471E39;
// COMBIN(100, 20) = 535,983,370,403,809,682,970 has 21 digits), never a figure padded with zeros.
TEST_F(BusinessWindow, PermutationCountsShowTheCopysFigures)
{
    auto* w = openWindow<TcalcPerComb>(1, true);
    const struct {
        int subset, universe;
        const char* permutations;
        const char* combinations;
    } cases[] = {
        {20, 100, "1.30399501820471E39", "5.3598337040381E20"},
        {33, 66, nullptr, "7,219,428,434,016,265,740"},
        {5, 52, "311,875,200", "2,598,960"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subset << " of " << c.universe);
        type(w, {{"oedSubset", static_cast<double>(c.subset)}, {"oedUniverse", static_cast<double>(c.universe)}});
        click(w, "btnCalc");
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        click(w, "btnCopy");
        const QStringList lines = QApplication::clipboard()->text().split("\r\n");
        auto copied = [&](const QString& prompt) {
            for (const QString& line : lines)
                if (line.startsWith(prompt))
                    return line.mid(prompt.size()).trimmed();
            return QString();
        };
        const QString perm = edit(w, "oedPermutation")->DisplayedText();
        const QString comb = edit(w, "oedCombination")->DisplayedText();
        EXPECT_EQ(QString(perm).remove(','), copied("Number of Permutations:"));
        EXPECT_EQ(QString(comb).remove(','), copied("Number of Combinations:"));
        if (c.permutations) {
            EXPECT_EQ(perm, c.permutations);
        }
        EXPECT_EQ(comb, c.combinations);
    }
    w->close();
}

// A new window proposes a span that ends with the built-in rates (2002); a span past them names the years
// with no rate instead of taking 0 %; a first year before 1960 is refused on leaving it.
TEST_F(BusinessWindow, PurchasingPowerAsksForTheRatesItDoesNotHold)
{
    auto* w = openWindow<TcalcPurPwr>(1, true);
    EXPECT_EQ(value(w, "oedLastYear"), 2002);
    type(w, {{"oedPV", 10000}, {"oedFirstYear", 2000}, {"oedLastYear", 2024}});
    auto& grid = w->Grid();
    EXPECT_EQ(grid.cell(2, 0), "2003");
    EXPECT_EQ(grid.cell(2, 1), "");  // no rate, not "0.0"
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("2003-2024")) << messages[0].toStdString();
    EXPECT_EQ(value(w, "oedEqualValue"), 0);
    messages.clear();

    QApplication::setActiveWindow(w);
    edit(w, "oedFirstYear")->setFocus();
    type(w, {{"oedFirstYear", 1950}});
    edit(w, "oedPV")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Please enter a value greater than or equal to 1960")) << messages[0].toStdString();
    EXPECT_EQ(value(w, "oedFirstYear"), 1960);
    // The changes are not kept: the question at close answered No.
    platform::ui::setAskAnswer(QMessageBox::No);
    EXPECT_TRUE(w->close());
    platform::ui::setAskAnswer(QMessageBox::NoButton);
}

// 1,000 over 2000-2002 at 3.4, 1.6 and 2.4 %: 1,000 x 1.034 x 1.016 x 1.024 = 1,075.76 and
// 1,000 x 0.966 x 0.984 x 0.976 = 927.73.
TEST_F(BusinessWindow, PurchasingPowerOverThreeYearsAndItsRateGrid)
{
    auto* w = openWindow<TcalcPurPwr>(1, true);
    type(w, {{"oedPV", 1000}, {"oedFirstYear", 1960}, {"oedLastYear", 2002}});
    auto& grid = w->Grid();
    EXPECT_EQ(grid.rowCount(), 1 + 15);  // 43 years, three a row
    EXPECT_EQ(grid.cell(15, 0), "2002");
    EXPECT_TRUE(grid.cell(15, 2).isEmpty());
    EXPECT_EQ(grid.cell(1, 1), "1.6");
    shot(w, "purpwr_1960.png");

    type(w, {{"oedFirstYear", 2000}});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(1, 4), "2002");
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(value(w, "oedEqualValue"), 1075.76, 0.005);
    EXPECT_NEAR(value(w, "oedActualValue"), 927.73, 0.005);

    // Letters typed into a rate are refused with a message; the rate stays.
    QApplication::setActiveWindow(w);
    grid.setFocus();
    grid.setCurrentCell(1, 1);
    for (char ch : {'a', 'b', 'c'})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, ch);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Value is not within required range");
    EXPECT_EQ(grid.cell(1, 1), "3.4");
    messages.clear();

    // Saved, changed and opened again from the recent list.
    const std::string path = (folder / "Data" / "Span.pwr").string();
    TDocumentCommands::setDialogAnswer([&](bool, const QString&) { return QString::fromStdString(path); });
    click(w, "btnSave");
    TDocumentCommands::setDialogAnswer(nullptr);
    ASSERT_TRUE(std::filesystem::exists(path));
    w->Buffer().SetRate(2001, 9);
    w->ClearRates();
    EXPECT_EQ(grid.cell(1, 3), "0.0");
    platform::ui::setAskAnswer(QMessageBox::No);
    w->findChild<QAction*>("mniFile1")->trigger();
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    EXPECT_EQ(grid.cell(1, 3), "1.6");
    EXPECT_NEAR(value(w, "oedEqualValue"), 1075.76, 0.005);
    shot(w, "purpwr_default.png");

    // A reversed span keeps the window open with its message.
    type(w, {{"oedLastYear", 1999}});
    messages.clear();
    w->close();
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(w->isVisible());
    type(w, {{"oedLastYear", 2002}});
    w->close();
    QApplication::processEvents();
    // The last calculation is the autosave document, which the next window opens.
    EXPECT_TRUE(std::filesystem::exists(folder / "Last.pwr"));
    auto* next = openWindow<TcalcPurPwr>(1, false);
    EXPECT_EQ(value(next, "oedFirstYear"), 2000);
    EXPECT_NEAR(value(next, "oedEqualValue"), 1075.76, 0.005);
    next->close();
}

// A rate cell opened and accepted as it was (F2, Enter) is no edit, in either country: a year without a rate
// keeps none and says nothing (it once said "Value is not within required range"), a rate keeps its figure,
// and a saved document stays unchanged. 1,000 over 2000-2002 at 3.4, 1.6 and 2.4 % is 1,075.76.
TEST_F(BusinessWindow, PurchasingPowerRateCellAcceptedUnchangedIsNoEdit)
{
    struct Profile {
        const char* locale;
        const char* future;
    } const profiles[] = {{"C", "$1,075.76"}, {kDecimalCommaLocale, "1.075,76 \u20ac"}};
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.locale);
        CountryProfile profile(p.locale);
        if (!profile.available())
            continue;
        auto* w = openWindow<TcalcPurPwr>(1, true);
        auto& grid = w->Grid();
        QApplication::setActiveWindow(w);
        const auto acceptAsItIs = [&](int r, int c) {
            grid.setFocus();
            grid.setCurrentCell(r, c);
            QTest::keyClick(&grid, Qt::Key_F2);
            ASSERT_TRUE(grid.editing());
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            grid.setCurrentCell(r == 1 ? 2 : 1, c);
            QApplication::processEvents();
        };
        type(w, {{"oedPV", 1000}, {"oedFirstYear", 2000}, {"oedLastYear", 2004}});
        ASSERT_EQ(grid.cell(2, 0), "2003");
        acceptAsItIs(2, 1);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(grid.cell(2, 1), "");
        EXPECT_FALSE(w->Buffer().RateEntered(2003));

        type(w, {{"oedLastYear", 2002}});
        click(w, "btnCalc");
        const std::string path = (folder / "Data" / (std::string("Span") + p.locale + ".pwr")).string();
        TDocumentCommands::setDialogAnswer([&](bool, const QString&) { return QString::fromStdString(path); });
        click(w, "btnSave");
        TDocumentCommands::setDialogAnswer(nullptr);
        ASSERT_FALSE(w->Documents().State().Modified());
        const QString rate = grid.cell(1, 1);
        acceptAsItIs(1, 1);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(grid.cell(1, 1), rate);
        EXPECT_FALSE(w->Documents().State().Modified());
        EXPECT_EQ(edit(w, "oedEqualValue")->DisplayedText(), QString::fromUtf8(p.future));
        shot(w, (std::string("purpwr_unchanged_") + p.locale + ".png").c_str());
        deleteCalculatorWindows();
    }
}

// The sample under a decimal-comma profile: its rates show as Germany writes them (1980's 4.25 % as "4,3%"), a
// rate typed "5,5" is 5.5 %, and Calc over 1980-1981 from 100 gives 100 x 1.055 x 1.035 = 109.19 and
// 100 x 0.945 x 0.965 = 91.19.
TEST_F(BusinessWindow, PurchasingPowerReadsTheSamplesRatesAsTheUsersCountryWritesThem)
{
    CountryProfile profile(kDecimalCommaLocale);
    if (!profile.available())
        GTEST_SKIP() << kDecimalCommaLocale << " is not installed";
    // A copy, which the close's save question may write.
    const std::filesystem::path sample = folder / "Data" / "sample.pwr";
    std::filesystem::copy_file(TALLYRA_TEST_DATA "/documents/sample.pwr", sample);
    auto* w = openWindow<TcalcPurPwr>(1, true);
    w->Documents().OpenNamedFile(QString::fromStdString(sample.string()));
    // Its span runs past the rates it holds, which the opening says as Calc would.
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(messages[0].startsWith("No inflation rate has been entered for 2003-2022.")) << messages[0].toStdString();
    messages.clear();
    auto& grid = w->Grid();
    // Below the title row, which is the view's header.
    const auto shown = [&](int r, int c) { return grid.model()->index(r - 1, c).data().toString(); };
    EXPECT_EQ(shown(1, 1), "4,3%");
    EXPECT_EQ(shown(1, 3), "3,5%");

    type(w, {{"oedPV", 100}, {"oedLastYear", 1981}});
    QApplication::setActiveWindow(w);
    grid.setFocus();
    grid.setCurrentCell(1, 1);
    for (char ch : {'5', ',', '5'})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, ch);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &grid, Qt::Key_Return);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(shown(1, 1), "5,5%");
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(value(w, "oedEqualValue"), 109.19, 0.005);
    EXPECT_NEAR(value(w, "oedActualValue"), 91.19, 0.005);
    EXPECT_EQ(edit(w, "oedEqualValue")->DisplayedText(), "109,19 \u20ac");
    shot(w, "purpwr_decimal_comma.png");
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    platform::ui::setAskAnswer(QMessageBox::NoButton);
}

TEST_F(BusinessWindow, TheMainWindowOpensTwoOfEach)
{
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    auto* main = new TfrmTlyraMain;
    main->show();
    for (const char* cls : {"TcalcEOQ", "TcalcMarkupDiscount", "TcalcPerComb", "TcalcPurPwr"}) {
        const int entry = CalculatorByClass(cls);
        ASSERT_NE(CalculatorFactory(entry), nullptr) << cls;
        TCalculatorWindow* first = main->OpenCalculator(entry);
        TCalculatorWindow* second = main->OpenCalculator(entry);
        ASSERT_TRUE(first && second) << cls;
        if (std::string(cls) == "TcalcPurPwr") {
            // Starting from the last calculation, its caption is the plain title.
            EXPECT_EQ(first->windowTitle(), "Purchasing Power Calculator");
        } else {
            EXPECT_TRUE(first->windowTitle().endsWith(" 1")) << first->windowTitle().toStdString();
            EXPECT_TRUE(second->windowTitle().endsWith(" 2"));
        }
        EXPECT_EQ(main->OpenCalculator(entry), nullptr);
        first->close();
        second->close();
    }
    delete main;
}

}  // namespace
