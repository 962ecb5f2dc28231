// The rules every registered window states for itself, over the registry: the caption a start leaves
// (and Reset's), the topics Help opens on the Options page, and F1 from the field a start focuses. A window
// added later has no row and fails here until it says its rules.
#include <set>
#include <string>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "calculators/registry.h"
#include "platform/widgets/help_service.h"
#include "shell/calculator_registry.h"
#include "shell/document_calculator.h"
#include "tests/calculators/window_fixture.h"

// Named: the life-cycle table beside it may share this file's build batch.
namespace window_rules {

// The caption of a second window that starts under "Last entered calculation" with no document to open.
enum class Caption {
    Numbered,  // the title and the window's number
    Title,     // the title alone, and Reset puts the number back
};

struct Row {
    const char* className;
    Caption caption;
    // The topics of the Options page's Help button and of the Help menu there; 0: the window has no Options
    // page, or no Help menu.
    int optionsButtonHelp = 0;
    int optionsMenuHelp = 0;
    // The test's name already says the window; its parameter is printed as the class, not as bytes.
    friend void PrintTo(const Row& row, std::ostream* os) { *os << row.className; }
};

using C = Caption;

// The topics are each window's own description's; 301 is the suite's Options page topic. The single-screen
// windows' Help button opens their own topic on both pages, and they have no Help menu.
const Row kRows[] = {
    {"TcalcDecBal", C::Title, 301, 301},
    {"TcalcMACRS_v2", C::Title, 301, 301},
    {"TcalcSLDep", C::Title, 301, 301},
    {"TcalcSumOfYears", C::Title, 301, 301},
    {"TcalcInterest", C::Numbered, 50},
    {"TcalcEquivalentRate", C::Numbered, 298},
    {"TcalcIRR", C::Title, 301, 301},
    {"TcalcNetPV", C::Title, 301, 301},
    {"TcalcSavings", C::Numbered, 6830},
    {"TcalcPVAmount", C::Numbered, 215},
    {"TcalcIntRate", C::Numbered, 218},
    // The Help button opens the Options topic there, the Help menu the window's on every page.
    {"TcalcBudget", C::Title, 301, 309},
    {"TcalcEOQ", C::Numbered, 297},
    {"TcalcMarkupDiscount", C::Numbered, 5000},
    {"TcalcNetWorth", C::Title, 301, 301},
    {"TcalcPerComb", C::Numbered, 5050},
    {"TcalcPurPwr", C::Title, 301, 301},
    {"TCalcOptionsAmerican", C::Title, 301, 301},
    {"TcalcBondWithCoupons", C::Title, 301, 301},
    {"TcalcFixedIncomeZeroDiscountCoupon", C::Numbered, 301},
    {"TCalcOptionsEuropean", C::Title, 301, 301},
    {"TcalcFixedIncomeInterestAtMaturity", C::Numbered, 301},
    {"TcalcFixedIncomeUSTBill", C::Numbered, 301},
    {"TcalcAccPmt", C::Numbered, 32},
    {"TcalcAffHse", C::Numbered, 214},
    {"TcalcAutomobileLoan", C::Numbered, 5230},
    {"TcalcBallPmt", C::Numbered, 92},
    {"TcalcSecMortgage", C::Numbered, 251},
    {"TcalcLoan", C::Numbered, 8},
    {"TcalcMortgageLoan", C::Numbered, 5250},
    {"TcalcRemBal", C::Numbered, 91},
    // The matrices open their window's topic on every page.
    {"TcalcAnnuityMatrix", C::Title, 5280, 5280},
    {"TcalcFVMatrix", C::Title, 5300, 5300},
    {"TcalcLoanMatrix", C::Title, 5310, 5310},
    {"TcalcFVSchd", C::Title, 301, 301},
    {"TcalcAnnuity", C::Title, 301, 301},
    {"TcalcPVSeries", C::Title, 301, 301},
    // The title alone only once the autosave opened.
    {"TcalcAmort", C::Numbered, 301, 301},
    {"TadvDebtAdviser", C::Title, 5320, 5320},
    // The Help button opens the Options topic there, the Help menu the window's on every page.
    {"TadvGoalPlanning", C::Title, 301, 5330},
    {"TadvLoanComp", C::Numbered, 301, 301},
    {"TadvRefinance", C::Title, 301, 301},
    {"TadvLeaseBuy", C::Title, 301, 301},
    {"TcalcRentalAnalysis", C::Title, 301, 301},
    {"TadvBreakEven", C::Title, 301, 301},
    // The cash-flow windows have no Options page; the title alone only once the last schedule opened.
    {"TcalcQLedger", C::Numbered},
    {"TcalcWizard", C::Numbered},
};

class WindowRules : public DocumentWindowTest, public ::testing::WithParamInterface<Row> {
protected:
    WindowRules() : DocumentWindowTest("tallyra-window-rules-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        // The help topics of the source tree, where Help finds them.
        qputenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources");
        RegisterCalculators();
        entry_ = CalculatorByClass(GetParam().className);
        ASSERT_GE(entry_, 0);
        // "ReCalculate now?" on leaving an uncalculated schedule: no.
        platform::ui::setAskAnswer(QMessageBox::No);
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::HelpService::instance().closeAll();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    TCalculatorWindow* open(int instance)
    {
        TCalculatorWindow* w = CalculatorFactory(entry_)(nullptr);
        TInstanceArgs args;
        args.instance = instance;
        args.restorePositions = false;
        w->InitInstance(args);
        w->show();
        QApplication::processEvents();
        return w;
    }
    static QWidget* optionsPage(QWidget* w)
    {
        for (const char* name : {"pgOptions", "tsOptions", "tabOptions"})
            if (QWidget* page = w->findChild<QWidget*>(name))
                return page;
        return nullptr;
    }
    // The file the help window shows, and the one a topic opens.
    static QString shownTopic()
    {
        QTextBrowser* help = platform::ui::HelpService::instance().window();
        return help && help->isVisible() ? help->source().toLocalFile().section('/', -1) : QString();
    }
    static QString topic(int context)
    {
        return platform::ui::HelpService::instance().topicFile(context).section('/', -1);
    }
    static void closeHelp() { platform::ui::HelpService::instance().closeAll(); }

    int entry_ = -1;
};

TEST_P(WindowRules, StartCaptionAsTheWindowSays)
{
    open(1);
    TCalculatorWindow* w = open(2);
    const QString caption = w->windowTitle();
    if (GetParam().caption == Caption::Numbered) {
        EXPECT_TRUE(caption.endsWith(" 2")) << caption.toStdString();
        return;
    }
    EXPECT_FALSE(caption.endsWith(" 2")) << caption.toStdString();
    auto* base = dynamic_cast<TDocumentCalculatorBase*>(w);
    ASSERT_NE(base, nullptr);
    base->Reset();
    EXPECT_EQ(w->windowTitle(), caption + " 2");
}

TEST_P(WindowRules, HelpOnTheOptionsPageOpensTheWindowsTopics)
{
    if (!GetParam().optionsButtonHelp && !GetParam().optionsMenuHelp)
        GTEST_SKIP() << "no Options page";
    TCalculatorWindow* w = open(1);
    QWidget* page = optionsPage(w);
    ASSERT_NE(page, nullptr);
    QTabWidget* tabs = nullptr;
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->indexOf(page) >= 0)
            tabs = t;
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(page);
    QApplication::processEvents();
    ASSERT_EQ(tabs->currentWidget(), page) << "the Options page is shown";

    // A window whose Options page locks its command row leaves the menu to ask.
    auto* button = w->findChild<QPushButton*>("btnHelp");
    if (button && button->isEnabled()) {
        button->click();
        EXPECT_EQ(shownTopic().toStdString(), topic(GetParam().optionsButtonHelp).toStdString()) << "the Help button";
        closeHelp();
    }
    if (!GetParam().optionsMenuHelp)
        return;
    QAction* menu = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->objectName() == "mnuHelp" || a->objectName() == "mniHelp")
            menu = a;
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    EXPECT_EQ(shownTopic().toStdString(), topic(GetParam().optionsMenuHelp).toStdString()) << "the Help menu";
}

TEST_P(WindowRules, F1FromTheFirstInputOpensATopicOfTheWindow)
{
    TCalculatorWindow* w = open(1);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && w->isAncestorOf(focus) ? focus : w;
    QTest::keyClick(target, Qt::Key_F1);
    QApplication::processEvents();
    const QString shown = shownTopic();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_NE(shown.toStdString(), topic(0).toStdString()) << "the contents, from " << target->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.className); });

TEST(WindowRulesTable, EveryRegisteredWindowHasARow)
{
    RegisterCalculators();
    std::set<std::string> rows;
    for (const Row& r : kRows)
        rows.insert(r.className);
    for (const TCalculatorEntry& e : CalculatorEntries())
        EXPECT_TRUE(rows.count(e.className)) << e.className;
}

}  // namespace window_rules
