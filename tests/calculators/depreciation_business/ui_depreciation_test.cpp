// The classic depreciation windows driven as a user would: Calc, the schedule's label grid after a resize,
// a business use above 100, save, reopen, the recent list, a drop, a second window.
#include <iostream>

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QDateEdit>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "calculators/depreciation_business/declining_balance_calc.h"
#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/straight_line_calc.h"
#include "calculators/depreciation_business/sum_years_calc.h"
#include "calculators/registry.h"
#include "shell/calculator_registry.h"
#include "shell/tlyra6_main.h"
#include "shell/document_commands.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/country_profile.h"

namespace {

class DepreciationWindowTest : public DocumentWindowTest {
protected:
    DepreciationWindowTest() : DocumentWindowTest("tallyra-depwin-") {}
    static void SetUpTestSuite() { setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1); }
    static void type(QWidget* w, const char* name, long double v)
    {
        TcoNumEdit* e = edit(w, name);
        ASSERT_NE(e, nullptr) << name;
        e->SetNumericValue(v);
    }
    // Types v into the field, then moves the focus to `next` as leaving it would.
    static void leaveWith(QWidget* w, const char* name, long double v, const char* next)
    {
        edit(w, name)->setFocus();
        type(w, name, v);
        edit(w, next)->setFocus();
        QApplication::processEvents();
    }
    static void fill(QWidget* w)
    {
        w->findChild<QLineEdit*>("oedAsset")->setText("Building");
        type(w, "oedBookValue", 100000);
        type(w, "oedSalvageValue", 0);
        type(w, "oedRecoveryPeriod", 39);
        if (edit(w, "oedBusinessUsePct"))
            type(w, "oedBusinessUsePct", 100);
        w->findChild<QDateEdit*>("oedDateInService")->setDate(QDate(2024, 7, 1));
    }
};

TEST_F(DepreciationWindowTest, CalcShowsTheScheduleInTwoColumnsWhenItDoesNotFitOne)
{
    auto* w = openWindow<TcalcSLDep>(1, true);
    fill(w);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(w->DisplayLabels().size(), 40u);  // July start: 39 years and a last half year
    EXPECT_EQ(w->DisplayLabels().front().caption->text(), "2024");
    EXPECT_EQ(w->DisplayLabels().front().value->text(), "$1,282.05");  // 100,000 / 39 / 2
    const int leftX = w->DisplayLabels()[0].caption->x();
    const bool twoColumns = w->DisplayLabels()[1].caption->x() != leftX;
    shot(w, "sld_default.png");

    // Taller: one column holds every row again; the triples are rebuilt, not lost.
    w->resize(560, 1400);
    QApplication::processEvents();
    ASSERT_EQ(w->DisplayLabels().size(), 40u);
    EXPECT_EQ(w->DisplayLabels()[1].caption->x(), w->DisplayLabels()[0].caption->x());
    EXPECT_TRUE(twoColumns);
    shot(w, "sld_tall.png");

    // An input change takes the schedule away: it no longer belongs to the inputs.
    type(w, "oedBookValue", 200000);
    EXPECT_TRUE(w->DisplayLabels().empty());
    auto shownLabels = [w] {
        int shown = 0;
        for (QLabel* l : w->findChild<QWidget*>("ScheduleRows")->findChildren<QLabel*>())
            shown += l->isVisibleTo(w) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownLabels(), 0);
    // Calc again shows the new figures in as many triples; a shorter schedule shows only its own.
    click(w, "btnCalc");
    ASSERT_EQ(w->DisplayLabels().size(), 40u);
    EXPECT_EQ(w->DisplayLabels().front().value->text(), "$2,564.10");  // 200,000 / 39 / 2
    EXPECT_EQ(w->DisplayLabels().back().caption->text(), "2063");
    EXPECT_EQ(shownLabels(), 120);
    type(w, "oedRecoveryPeriod", 5);
    click(w, "btnCalc");
    ASSERT_EQ(w->DisplayLabels().size(), 6u);  // five years from July and a last half year
    EXPECT_EQ(w->DisplayLabels().front().value->text(), "$20,000.00");  // 200,000 / 5 / 2
    EXPECT_EQ(shownLabels(), 18);
    w->close();
}

// Leaving a business use above 100: the warning, 100, and the focus back on the field (it was clamped
// silently as it was typed).
// The File menu is captioned "File"; the classic windows' Save As says what it does.
TEST_F(DepreciationWindowTest, FileMenuCaptionAndTheSaveAsHint)
{
    auto* classic = openWindow<TcalcSumOfYears>(1, false);
    auto* macrs = openWindow<TcalcMACRS_v2>(1, false);
    for (QWidget* w : {static_cast<QWidget*>(classic), static_cast<QWidget*>(macrs)}) {
        auto* file = w->findChild<QMenu*>("mnuFile");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->title(), "File");
    }
    EXPECT_EQ(classic->findChild<QAction*>("mniSaveAs")->statusTip(), "Save the active data with a new name");
    delete classic;
    delete macrs;
}

TEST_F(DepreciationWindowTest, BusinessUseAbove100IsRefusedOnLeavingTheField)
{
    auto* w = openWindow<TcalcSLDep>(1, true);
    fill(w);
    QApplication::setActiveWindow(w);
    leaveWith(w, "oedBusinessUsePct", 150, "oedBookValue");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "'Business Use' must be between 1% and 100% inclusive.");
    EXPECT_EQ(edit(w, "oedBusinessUsePct")->NumericValue(), 100);
    EXPECT_EQ(QApplication::focusWidget(), edit(w, "oedBusinessUsePct"));
    click(w, "btnCalc");
    EXPECT_EQ(w->Buffer().Data().Percent, 100);
    // The Help button and menu the other calculators have.
    ASSERT_NE(w->findChild<QPushButton*>("btnHelp"), nullptr);
    ASSERT_NE(w->findChild<QAction*>("mnuHelp"), nullptr);
    w->close();
}

TEST_F(DepreciationWindowTest, SaveReopenRecentListDropAndASecondWindow)
{
    auto* w = openWindow<TcalcSLDep>(1, true);
    fill(w);
    click(w, "btnCalc");
    const std::string path = (folder / "Data" / "Building.sld").string();
    dialogAnswer = QString::fromStdString(path);
    click(w, "btnSave");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(w->windowTitle().endsWith("- [Building.sld]"));
    auto* recent = w->findChild<QAction*>("mniFile1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isVisible());

    // A second window starts from the first one's calculation and opens the document by a drop.
    auto* second = openWindow<TcalcSLDep>(2, true);
    EXPECT_EQ(second->findChild<QLineEdit*>("oedAsset")->text(), "Building");
    second->findChild<QLineEdit*>("oedAsset")->setText("Other");
    type(second, "oedBookValue", 5);
    platform::ui::setAskAnswer(QMessageBox::No);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &drop);
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    EXPECT_EQ(second->findChild<QLineEdit*>("oedAsset")->text(), "Building");
    EXPECT_EQ(edit(second, "oedBookValue")->NumericValue(), 100000);
    EXPECT_EQ(second->DisplayLabels().size(), 40u);  // the schedule of the document's inputs

    // Reopened from the first window's recent list after a change.
    type(w, "oedBookValue", 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    recent->trigger();
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    EXPECT_EQ(edit(w, "oedBookValue")->NumericValue(), 100000);
    second->close();
    w->close();
}

TEST_F(DepreciationWindowTest, DecliningBalanceWindowCalculates)
{
    auto* w = openWindow<TcalcDecBal>(1, true);
    type(w, "oedBookValue", 2400);
    type(w, "oedSalvageValue", 300);
    type(w, "oedRecoveryPeriod", 10);
    type(w, "oedAccelPct", 200);
    w->findChild<QDateEdit*>("oedDateInService")->setDate(QDate(2024, 1, 2));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(w->DisplayLabels().size(), 10u);
    EXPECT_EQ(w->DisplayLabels()[6].value->text(), "$125.83");  // VDB(2400, 300, 10, 6, 7)
    shot(w, "dec_default.png");
    w->close();
}

// Only a calculated schedule is a document: Save before Calc says so and asks for no name. A calculated
// schedule is the autosave at close, which the next window opens.
TEST_F(DepreciationWindowTest, OnlyACalculatedScheduleIsSavedOrKeptAsTheLastCalculation)
{
    auto* w = openWindow<TcalcSLDep>(1, true);
    const std::string autosave = w->Documents().State().AutosaveName();
    fill(w);
    dialogAnswer = QString::fromStdString((folder / "Data" / "Early.sld").string());
    click(w, "btnSave");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Depreciation is not calculated.");
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "Early.sld"));
    EXPECT_TRUE(w->Documents().State().Modified());
    messages.clear();

    // Closed uncalculated, nothing is written; closed calculated, the schedule is kept.
    platform::ui::setAskAnswer(QMessageBox::No);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(std::filesystem::exists(autosave));
    messages.clear();
    w = openWindow<TcalcSLDep>(1, true);
    fill(w);
    click(w, "btnCalc");
    // A write that fails is said, and the window does not take the file for its document.
    const QString caption = w->windowTitle();
    dialogAnswer = QString::fromStdString((folder / "Missing" / "Building.sld").string());
    click(w, "btnSave");
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(messages[0].startsWith("The document could not be saved.")) << messages[0].toStdString();
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(w->Documents().State().SaveNeedsName());
    messages.clear();
    EXPECT_TRUE(w->close());
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    ASSERT_TRUE(std::filesystem::exists(autosave));
    messages.clear();
    auto* next = openWindow<TcalcSLDep>(1, true);
    EXPECT_EQ(next->findChild<QLineEdit*>("oedAsset")->text(), "Building");
    EXPECT_EQ(next->DisplayLabels().size(), 40u);
    EXPECT_FALSE(next->Documents().State().Modified());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    next->close();
}

// Expected figures: Table A-1's 3-year column on 1,000, and the 2010 section 179 rules on 600,000.
TEST_F(DepreciationWindowTest, MacrsWindowCalculatesBothPagesAndKeepsItsDocument)
{
    auto* w = openWindow<TcalcMACRS_v2>(1, true);
    w->findChild<QLineEdit*>("oedAsset")->setText("Press");
    QApplication::setActiveWindow(w);
    leaveWith(w, "oedBusinessUse", 150, "oedBookValue");
    EXPECT_EQ(edit(w, "oedBusinessUse")->NumericValue(), 100);
    EXPECT_EQ(messages.size(), 1);
    messages.clear();
    type(w, "oedBookValue", 1000);
    type(w, "oedRecoveryPeriod", 3);
    w->findChild<QDateEdit*>("oedPlacedIntoService")->setDate(QDate(2024, 3, 10));
    w->findChild<QComboBox*>("cbxDepreciationMethod")->setCurrentIndex(1);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(w->DisplayLabels().size(), 4u);
    EXPECT_EQ(w->DisplayLabels()[0].value->text(), "$333.30");
    EXPECT_EQ(w->DisplayLabels()[1].value->text(), "$444.50");
    shot(w, "mac_default.png");

    type(w, "oedAssetCost", 600000);
    click(w, "btnCalc179");
    EXPECT_EQ(edit(w, "oedSection179")->NumericValue(), 500000);
    EXPECT_EQ(edit(w, "oedBonusDep")->NumericValue(), 50000);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedNormalDep")->NumericValue()), 10000, 1e-6);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedSavings")->NumericValue()), 196000, 1e-6);
    EXPECT_EQ(w->DisplayLabels().size(), 4u);  // the calculator page keeps its schedule
    EXPECT_EQ(w->findChild<QLabel*>("lBenefits")->text(), "179 Deduction Benefits Calculation");
    EXPECT_EQ(edit(w, "oedBusinessUse179")->DisplayFormat().Decimals(), 0);
    type(w, "oedAssetCost", 1);
    click(w, "btnUndo179");  // back to what the last Calc used and gave
    EXPECT_EQ(edit(w, "oedAssetCost")->NumericValue(), 600000);
    click(w, "btnReset179");
    EXPECT_EQ(edit(w, "oedAssetCost")->NumericValue(), 0);
    EXPECT_EQ(edit(w, "oedSection179")->NumericValue(), 0);
    ASSERT_NE(w->findChild<QPushButton*>("btnClose2"), nullptr);

    const std::string path = (folder / "Data" / "Press.mac").string();
    dialogAnswer = QString::fromStdString(path);
    click(w, "btnSave");
    ASSERT_TRUE(std::filesystem::exists(path));
    type(w, "oedBookValue", 5);
    platform::ui::setAskAnswer(QMessageBox::No);
    w->findChild<QAction*>("mniFile1")->trigger();
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    EXPECT_EQ(edit(w, "oedBookValue")->NumericValue(), 1000);
    EXPECT_EQ(w->DisplayLabels().size(), 4u);
    w->resize(800, 700);
    QApplication::processEvents();
    shot(w, "mac_resized.png");
    w->close();
}

// The options page's local defaults start the next window; the headings stand over the schedule's columns.
TEST_F(DepreciationWindowTest, MacrsLocalDefaultsStartTheNextWindowAndHeadingsSitOverTheirColumns)
{
    auto* w = openWindow<TcalcMACRS_v2>(1, true);
    EXPECT_EQ(platform::ui::helpContextOf(w->findChild<QWidget*>("oedBookValue")), 236);
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentIndex(2);
    auto* local = w->findChild<QGroupBox*>("gbxLocalDefaults");
    w->findChild<QRadioButton*>("rbLastCalc")->click();
    EXPECT_FALSE(local->isEnabled());
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    EXPECT_TRUE(local->isEnabled());
    QApplication::setActiveWindow(w);
    edit(w, "pedDefaultBusinessUsePct")->setFocus();
    type(w, "pedDefaultBusinessUsePct", 150);  // never more than all of the use
    w->findChild<QComboBox*>("cbxDefaultDepreciationMthd")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit(w, "pedDefaultBusinessUsePct")->NumericValue(), 100);
    EXPECT_EQ(messages.size(), 1);
    messages.clear();
    type(w, "pedDefaultBusinessUsePct", 80);
    w->findChild<QComboBox*>("cbxDefaultDepreciationMthd")->setCurrentIndex(2);
    w->findChild<QComboBox*>("cbxDefaultIRSConvention")->setCurrentIndex(1);
    w->findChild<QCheckBox*>("cbDefaultListed")->setChecked(true);
    shot(w, "mac_options.png");
    tabs->setCurrentIndex(0);

    // A 7-year schedule in a tall window takes one column: each heading over its labels.
    w->resize(560, 1400);
    type(w, "oedBookValue", 100000);
    type(w, "oedRecoveryPeriod", 7);
    w->findChild<QDateEdit*>("oedPlacedIntoService")->setDate(QDate(2024, 3, 10));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    QApplication::processEvents();
    const auto& triple = w->DisplayLabels().at(0);
    auto left = [&](const QWidget* x) { return x->mapTo(w, QPoint(0, 0)).x(); };
    for (auto [heading, label] : {std::pair{"lYear1", triple.caption}, std::pair{"lAmount1", triple.value},
                                  std::pair{"lBasis1", triple.note}}) {
        auto* h = w->findChild<QLabel*>(heading);
        ASSERT_TRUE(h && h->isVisible()) << heading;
        EXPECT_EQ(left(h), left(label)) << heading;
        EXPECT_EQ(h->width(), label->width()) << heading;
    }
    EXPECT_FALSE(w->findChild<QLabel*>("lYear2")->isVisible());
    platform::ui::setAskAnswer(QMessageBox::No);  // not saved
    w->close();
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(AppInfo->ReadInteger("MACRS", "RunTimes", 0), 1);

    auto* next = openWindow<TcalcMACRS_v2>(1, false);
    EXPECT_EQ(edit(next, "oedBusinessUse")->NumericValue(), 80);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxDepreciationMethod")->currentIndex(), 2);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxIRSConvention")->currentIndex(), 1);
    EXPECT_TRUE(next->findChild<QCheckBox*>("chkListed")->isChecked());
    next->close();
}

// Each classic window's topics: its Help, its Calc and its percentage (here and among the local defaults), each
// opening the depreciation page; Close's own; and "Reset to default size" gives 624 x 547, where both rows of
// commands still fit.
TEST_F(DepreciationWindowTest, EachClassicWindowsTopicsAndItsDefaultSize)
{
    using platform::ui::HelpService;
    auto& help = HelpService::instance();
    if (!help.hasTopic(307))
        GTEST_SKIP() << "the help topics were read before the resource folder was set";
    struct Case {
        TcalcClassicDep* window;
        int topic, calc;
        const char* percent;
        int percentTopic;
    } const cases[] = {
        {openWindow<TcalcSLDep>(1, true), 307, 118, "oedBusinessUsePct", 194},
        {openWindow<TcalcSumOfYears>(1, true), 352, 118, "oedBusinessUsePct", 194},
        {openWindow<TcalcDecBal>(1, true), 237, 21, "oedAccelPct", 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        EXPECT_EQ(c.window->Declaration().help, c.topic);
        EXPECT_EQ(QFileInfo(help.topicFile(c.topic)).fileName(), "depreciation.html");
        const QByteArray defaultPercent = QByteArray(c.percent).insert(3, "Default");
        const std::pair<const char*, int> controls[] = {{"btnCalc", c.calc},
                                                        {"btnClose", 381},
                                                        {c.percent, c.percentTopic},
                                                        {defaultPercent.constData(), c.percentTopic}};
        for (const auto& [name, context] : controls) {
            const QWidget* control = c.window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(platform::ui::helpContextOf(control), context) << name;
            // F1 there: the page, or where the field's topic is the suite's business use, the page it is on.
            const bool onOptions = c.window->findChild<QWidget*>("pgOptions")->isAncestorOf(control);
            if (!onOptions || context == 264) {
                EXPECT_EQ(QFileInfo(help.topicFile(help.topicContextOf(control))).fileName(), "depreciation.html")
                    << name;
            }
        }
        c.window->resize(900, 700);
        c.window->findChild<QAction*>("mnuResetToDefaultSize")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(c.window->size(), QSize(624, 547));
        const QWidget* close = c.window->findChild<QWidget*>("btnClose");
        EXPECT_LE(close->mapTo(c.window, QPoint(close->width(), 0)).x(), 624);
        shot(c.window, (c.window->objectName() + "_default_size.png").toLatin1().constData());
        c.window->close();
    }
}

// The edits of the depreciation and purchasing power windows write as the user's country does, as their
// schedules do: in Germany "28.000,00 €" beside a schedule's "4.000,00 €" and "01.03.2024", a business use or
// an acceleration of 100 % and more typed key by key; in the United States "$28,000.00" and "03/01/2024".
TEST_F(DepreciationWindowTest, TheEditsTakeTheCountrysFormatsOfTheirSchedules)
{
    struct Profile {
        const char* locale;
        QString amount, yearAmount, day;
    } const profiles[] = {{"C", "$28,000.00", "$4,000.00", "03/01/2024"},
                          {kDecimalCommaLocale, "28.000,00 \u20ac", "4.000,00 \u20ac", "01.03.2024"}};
    for (const Profile& p : profiles) {
        SCOPED_TRACE(p.locale);
        CountryProfile profile(p.locale);
        if (!profile.available())
            continue;
        auto* sl = openWindow<TcalcSLDep>(1, true);
        auto* db = openWindow<TcalcDecBal>(1, true);
        auto* macrs = openWindow<TcalcMACRS_v2>(1, true);
        auto* power = openWindow<TcalcPurPwr>(1, true);
        // 28,000 over 7 years from January: 4,000 a year.
        sl->findChild<QLineEdit*>("oedAsset")->setText("Van");
        for (auto [name, v] : {std::pair{"oedBookValue", 28000}, {"oedSalvageValue", 0}, {"oedRecoveryPeriod", 7}})
            type(sl, name, v);
        sl->findChild<QDateEdit*>("oedDateInService")->setDate(QDate(2024, 1, 1));
        typeKeys(sl, "oedBusinessUsePct", "100");
        typeKeys(db, "oedAccelPct", "150");
        click(sl, "btnCalc");
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        ASSERT_FALSE(sl->DisplayLabels().empty());
        EXPECT_EQ(sl->DisplayLabels().front().value->text().trimmed(), p.yearAmount);
        EXPECT_EQ(value(sl, "oedBusinessUsePct"), 100);
        EXPECT_EQ(value(db, "oedAccelPct"), 150);
        type(macrs, "oedBookValue", 28000);
        type(macrs, "oedAssetCost", 28000);
        type(power, "oedPV", 28000);
        for (QWidget* w : {static_cast<QWidget*>(sl), static_cast<QWidget*>(macrs), static_cast<QWidget*>(power)})
            for (const char* name : {"oedBookValue", "oedAssetCost", "oedPV"})
                if (TcoNumEdit* e = edit(w, name)) {
                    EXPECT_EQ(e->DisplayedText(), p.amount) << w->objectName().toStdString() << " " << name;
                }
        for (QWidget* w : {static_cast<QWidget*>(sl), static_cast<QWidget*>(macrs)}) {
            auto* day = w->findChildren<QDateEdit*>().front();
            day->setDate(QDate(2024, 3, 1));
            EXPECT_EQ(day->text(), p.day) << w->objectName().toStdString();
        }
        shot(sl, (std::string("sld_") + p.locale + ".png").c_str());
        deleteCalculatorWindows();
    }
}

// A business use is the whole percent the calculation takes: typed with a decimal in either writing, in either
// country, it is that whole percent, the decimal refused aloud, never ten times as much nor a fraction the
// calculation drops. 65 % of 100,000 over 3 years, 200 % declining balance, half year: Table A-1's 33.33 % and
// 44.45 % give 21,664.50 and 28,892.50.
TEST_F(DepreciationWindowTest, ABusinessUseTypedWithADecimalIsItsWholePercentInEveryCountry)
{
    struct Profile {
        const char* locale;
        QString first, second;
    } const profiles[] = {{"C", "$21,664.50", "$28,892.50"},
                          {kDecimalCommaLocale, "21.664,50 \u20ac", "28.892,50 \u20ac"}};
    for (const Profile& p : profiles) {
        CountryProfile profile(p.locale);
        if (!profile.available())
            continue;
        for (const char* keys : {"65.5", "65,5"}) {
            SCOPED_TRACE(std::string(p.locale) + " typed " + keys);
            auto* macrs = openWindow<TcalcMACRS_v2>(1, true);
            auto* sl = openWindow<TcalcSLDep>(1, true);
            auto* tabs = macrs->findChild<QTabWidget*>("PageControl1");
            tabs->setCurrentIndex(2);
            macrs->findChild<QRadioButton*>("rbDefaults")->click();
            macrs->findChild<QRadioButton*>("rbLocal")->click();
            struct Field {
                QWidget* window;
                const char* name;
                int page;
            } const fields[] = {{macrs, "pedDefaultBusinessUsePct", 2}, {macrs, "oedBusinessUse179", 1},
                                {macrs, "oedBusinessUse", 0},           {sl, "oedBusinessUsePct", -1}};
            for (const Field& f : fields) {
                SCOPED_TRACE(f.name);
                if (f.page >= 0)
                    tabs->setCurrentIndex(f.page);
                messages.clear();
                typeKeys(f.window, f.name, keys);
                QApplication::processEvents();
                EXPECT_EQ(value(f.window, f.name), 65);
                EXPECT_EQ(edit(f.window, f.name)->DisplayedText(), QStringLiteral("65%"));
                EXPECT_EQ(messages, QStringList("Value is not within required range"));
            }
            messages.clear();
            type(macrs, "oedBookValue", 100000);
            type(macrs, "oedRecoveryPeriod", 3);
            macrs->findChild<QDateEdit*>("oedPlacedIntoService")->setDate(QDate(2024, 3, 10));
            macrs->findChild<QComboBox*>("cbxDepreciationMethod")->setCurrentIndex(1);
            click(macrs, "btnCalc");
            ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
            EXPECT_EQ(macrs->Buffer().Data().BusinessUse, 65);
            ASSERT_GE(macrs->DisplayLabels().size(), 2u);
            EXPECT_EQ(macrs->DisplayLabels()[0].value->text().trimmed(), p.first);
            EXPECT_EQ(macrs->DisplayLabels()[1].value->text().trimmed(), p.second);
            shot(macrs, (std::string("mac_business_use_") + p.locale + "_" + keys + ".png").c_str());
            tabs->setCurrentIndex(1);
            click(macrs, "btnCalc179");
            EXPECT_EQ(macrs->Buffer().Data179().BusinessUse, 65);
            deleteCalculatorWindows();
        }
    }
}

TEST_F(DepreciationWindowTest, TheMainWindowOpensTwoOfEach)
{
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    auto* main = new TfrmTlyraMain;
    main->show();
    for (const char* cls : {"TcalcSLDep", "TcalcSumOfYears", "TcalcDecBal", "TcalcMACRS_v2"}) {
        const int entry = CalculatorByClass(cls);
        ASSERT_NE(CalculatorFactory(entry), nullptr) << cls;
        TCalculatorWindow* first = main->OpenCalculator(entry);
        TCalculatorWindow* second = main->OpenCalculator(entry);
        ASSERT_TRUE(first && second) << cls;
        // Each has its own bounds (the caption's rule is the window rules table's).
        EXPECT_TRUE(first->BoundsSection().endsWith("1"));
        EXPECT_TRUE(second->BoundsSection().endsWith("2"));
        EXPECT_EQ(main->OpenCalculator(entry), nullptr);
        // Calc with 40 label triples laid out (its cost is in bench/depreciation_calc_bench.cpp).
        if (auto* sl = dynamic_cast<TcalcClassicDep*>(first)) {
            fill(sl);
            if (auto* pct = edit(sl, "oedAccelPct"))
                pct->SetNumericValue(200);
            sl->btnCalcClick();
            EXPECT_FALSE(sl->DisplayLabels().empty()) << cls;
        }
        first->close();
        second->close();
    }
    delete main;
}

}  // namespace

// MACRS's "Reset to default size" gives its 624 x 547, where each page's commands and fields still fit whole.
TEST_F(DepreciationWindowTest, MacrsDefaultSizeHoldsEachPageWhole)
{
    auto* w = openWindow<TcalcMACRS_v2>(1, true);
    w->show();
    w->resize(900, 700);
    QApplication::processEvents();
    w->findChild<QAction*>("mnuResetToDefaultSize")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(624, 547));
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const QWidget* shown = pages->currentWidget();
        SCOPED_TRACE(shown->objectName().toStdString());
        for (const QWidget* control : shown->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(shown) || control->parentWidget() != shown)
                continue;
            // Every control of the page within the page, at no less than the size its contents ask.
            const QRect place(control->mapTo(shown, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown->rect().contains(place)) << control->objectName().toStdString();
            EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
        }
        shot(w, ("macrs_default_size_" + shown->objectName() + ".png").toLatin1().constData());
    }
    w->close();
}
