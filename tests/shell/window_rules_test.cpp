// The rules every registered window states for itself, over the registry: the caption a start leaves
// (and Reset's), the topics Help opens on the Options page, F1 from the field a start focuses, and Esc on an
// open drop-down list. A row
// gives a window's rules as its own description states them; a window without one is held to what it declares
// to the document base (its start caption, Options topic and Help menu), and one not on the base needs a row.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "platform/widgets/help_service.h"
#include "shell/calculator_registry.h"
#include "shell/document_calculator.h"
#include "tests/shell/registered_windows.h"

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
    // No row: the rules are the window's declaration.
    bool declared = false;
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

// Every registered window, with its row where it has one.
std::vector<Row> WindowRuleRows()
{
    std::vector<Row> rows;
    for (const TCalculatorEntry& e : CalculatorEntries()) {
        const auto own = std::find_if(std::begin(kRows), std::end(kRows),
                                      [&](const Row& r) { return std::string_view(r.className) == e.className; });
        rows.push_back(own != std::end(kRows) ? *own : Row{e.className, C::Numbered, 0, 0, true});
    }
    return rows;
}

class WindowRules : public RegisteredWindowTest, public ::testing::WithParamInterface<Row> {
protected:
    WindowRules() : RegisteredWindowTest("tallyra-window-rules-") {}
    void SetUp() override { SetUpWindows(GetParam().className); }
    TCalculatorWindow* open(int instance)
    {
        TCalculatorWindow* w = RegisteredWindowTest::open(instance);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // The row's rules, or for a window without one those its declaration gives.
    static Row rulesOf(QWidget* w)
    {
        Row rules = GetParam();
        if (!rules.declared)
            return rules;
        const TDocumentDeclaration* declared = DeclarationOf(w);
        EXPECT_NE(declared, nullptr) << "not on the document base: give the window a row";
        if (!declared)
            return rules;
        rules.caption = declared->startCaption == TStartCaption::Title ? C::Title : C::Numbered;
        const bool options = OptionsPageOf(w) != nullptr;
        rules.optionsButtonHelp = options ? declared->optionsHelp : 0;
        rules.optionsMenuHelp =
            options && declared->menuBar ? (declared->helpMenuOnWindowTopic ? declared->help : declared->optionsHelp) : 0;
        return rules;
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
};

TEST_P(WindowRules, StartCaptionAsTheWindowSays)
{
    open(1);
    TCalculatorWindow* w = open(2);
    const QString caption = w->windowTitle();
    if (rulesOf(w).caption == Caption::Numbered) {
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
    TCalculatorWindow* w = open(1);
    const Row rules = rulesOf(w);
    if (!rules.optionsButtonHelp && !rules.optionsMenuHelp)
        GTEST_SKIP() << "no Options page";
    QWidget* page = OptionsPageOf(w);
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
        EXPECT_EQ(shownTopic().toStdString(), topic(rules.optionsButtonHelp).toStdString()) << "the Help button";
        closeHelp();
    }
    if (!rules.optionsMenuHelp)
        return;
    QAction* menu = nullptr;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->objectName() == "mnuHelp" || a->objectName() == "mniHelp")
            menu = a;
    ASSERT_NE(menu, nullptr);
    menu->trigger();
    EXPECT_EQ(shownTopic().toStdString(), topic(rules.optionsMenuHelp).toStdString()) << "the Help menu";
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

// Esc on an open drop-down list closes the list, never the window under it: the first list a start shows, or
// the first of the window's lists once its page is shown.
TEST_P(WindowRules, EscOnAnOpenListClosesTheListOnly)
{
    QPointer<TCalculatorWindow> w = open(1);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    const QList<QComboBox*> lists = w->findChildren<QComboBox*>();
    auto shown = [](const QComboBox* c) { return c->isVisible() && c->isEnabled() && c->count() > 0; };
    QComboBox* list = nullptr;
    for (QComboBox* c : lists)
        if (!list && shown(c))
            list = c;
    // None on the start page: the page of the first list a page holds.
    for (QComboBox* c : lists) {
        if (list)
            break;
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count() && !list; ++i)
                if (tabs->widget(i)->isAncestorOf(c) && c->isEnabled() && c->count() > 0) {
                    tabs->setCurrentIndex(i);
                    QApplication::processEvents();
                    if (shown(c))
                        list = c;
                }
    }
    if (!list)
        GTEST_SKIP() << "no list";
    const std::string name = list->objectName().toStdString();
    list->setFocus();
    list->showPopup();
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << name;
    QWidget* keys = popup->focusWidget() ? popup->focusWidget() : popup;
    QTest::keyClick(keys, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list is closed";
    ASSERT_TRUE(w && w->isVisible()) << "Esc on " << name << " closed the window";
    // With no list open, Esc still closes a window whose Close, shown beside the list, says so.
    const auto* close = w->findChild<QPushButton*>("btnClose");
    if (!close || !close->isVisible() || !close->toolTip().contains("[Esc]"))
        return;
    QTest::keyClick(list, Qt::Key_Escape);
    // A Close button's own shortcut clicks it as a click is shown, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 1000)) << "Esc from " << name;
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowRules, ::testing::ValuesIn(WindowRuleRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.className); });

// A mistyped or stale class would leave its window to its declaration.
TEST(WindowRulesTable, EveryRowIsARegisteredWindow)
{
    for (const Row& r : kRows)
        EXPECT_GE(CalculatorByClass(r.className), 0) << r.className;
}

}  // namespace window_rules
