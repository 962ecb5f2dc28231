// Pictures of the document windows to be looked at (the Options page and the File menu; every page of a
// window opened on a sample document, at its size and widened): written only when TALLYRA_SCREENS_DIR names
// a folder (otherwise skipped).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "calculators/advisers_personal/goal_planning_calc.h"
#include "calculators/advisers_property/break_even_calc.h"
#include "calculators/advisers_property/lease_buy_calc.h"
#include "calculators/advisers_property/loan_compare_calc.h"
#include "calculators/advisers_property/refinance_calc.h"
#include "calculators/advisers_property/rental_calc.h"
#include "calculators/budget/budget_calc.h"
#include "calculators/budget/net_worth_calc.h"
#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/irr_calc.h"
#include "calculators/investment/options_calc.h"
#include "calculators/loans/loan_calc.h"
#include "calculators/series/fv_calc.h"
#include "cashflow/wizard_calc.h"
#include "tests/calculators/window_fixture.h"

namespace {

// Opens calculator windows one after another and saves pictures of them as PNG files for a person
// to look at; little is asserted beyond finding the page to show. One test pictures the Options
// page and the File menu, the other the tabs of windows holding a sample document, at two sizes.
// Both take the target folder from the environment and skip without it. The fixture redirects
// AppDataPath for the length of a test, and each window is released from its unique_ptr before it
// is closed.
class WindowScreens : public CalculatorWindowTest {
protected:
    WindowScreens() : CalculatorWindowTest("tallyra-screens-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        saved = AppDataPath;
        AppDataPath = folder;  // the autosave documents written at close stay in the test's folder
    }
    void TearDown() override
    {
        AppDataPath = saved;
        CalculatorWindowTest::TearDown();
    }
    std::filesystem::path saved;
};

template <class W>
std::function<std::unique_ptr<TCalculatorWindow>()> make()
{
    // Hands back a factory, so the table of cases builds no window and only one exists at a time
    // within the loop.
    return [] { return std::make_unique<W>(); };
}

TEST_F(WindowScreens, OptionsPageAndFileMenu)
{
    const char* dir = std::getenv("TALLYRA_SCREENS_DIR");
    if (!dir)
        GTEST_SKIP() << "TALLYRA_SCREENS_DIR not set";
    // This local name hides the fixture's folder: pictures go to the folder named in the
    // environment, while documents written at close go to the test's own.
    const QString folder = QString::fromLocal8Bit(dir) + '/';
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCalculatorWindow>()> open;
    } cases[] = {
        {"irr", make<TcalcIRR>()},           {"bond", make<TcalcBondWithCoupons>()},
        {"option", make<TCalcOptionsAmerican>()}, {"fv", make<TcalcFVSchd>()},
        {"macrs", make<TcalcMACRS_v2>()},     {"purpwr", make<TcalcPurPwr>()},
        {"loan", make<TcalcLoan>()},
        {"rental", make<rental_calc::TcalcRentalAnalysis>()}, {"breakeven", make<break_even_calc::TadvBreakEven>()},
        {"lease", make<lease_buy_calc::TadvLeaseBuy>()},     {"loancompare", make<TadvLoanComp>()},
        {"refinance", make<refinance_calc::TadvRefinance>()},
        {"budget", make<TcalcBudget>()},      {"networth", make<TcalcNetWorth>()},
        {"goal", make<TadvGoalPlanning>()},                   {"debt", make<TadvDebtAdviser>()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TCalculatorWindow> w = c.open();
        TInstanceArgs args;
        args.restorePositions = false;
        w->InitInstance(args);
        QApplication::processEvents();
        // Windows name this page differently, so it is sought as pgOptions, then as tsOptions, and
        // last by a tab titled "Options" once its & is removed.
        QWidget* options = w->findChild<QWidget*>("pgOptions");
        if (!options)
            options = w->findChild<QWidget*>("tsOptions");
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            for (int i = 0; !options && i < tabs->count(); ++i)
                if (tabs->tabText(i).remove('&') == "Options")
                    options = tabs->widget(i);
        ASSERT_NE(options, nullptr) << c.name;
        // The page may sit in any of several tab widgets; indexOf gives -1 for those that do not
        // hold it, and they keep their current tab.
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            if (tabs->indexOf(options) >= 0)
                tabs->setCurrentWidget(options);
        QApplication::processEvents();
        w->grab().save(folder + c.name + "-options.png");
        auto* file = w->findChild<QMenu*>("mnuFile");
        if (!file) {  // the single-screen calculators keep no documents
            w.release()->close();
            continue;
        }
        // popup returns at once, where exec would wait for a choice, so the test can process
        // events and grab the open menu.
        file->popup(w->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        file->grab().save(folder + c.name + "-file.png");
        // The menu is hidden before its window closes, so no popup is left open over the next
        // case.
        file->hide();
        w.release()->close();
    }
}

}  // namespace

namespace {

TEST_F(WindowScreens, EveryPageOfAWindowOnASampleDocument)
{
    const char* dir = std::getenv("TALLYRA_SCREENS_DIR");
    if (!dir)
        GTEST_SKIP() << "TALLYRA_SCREENS_DIR not set";
    // Hides the fixture's folder again, which is why the document copy below has to name
    // CalculatorWindowTest::folder in full.
    const QString folder = QString::fromLocal8Bit(dir) + '/';
    const std::string data = TALLYRA_TEST_DATA;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCalculatorWindow>()> open;
        std::string document;
        // Opening a file goes through a method of the concrete class, not of TCalculatorWindow.
        // The static_cast in each row is valid only while it names the same class as that row's
        // make.
        std::function<void(TCalculatorWindow*, const QString&)> load;
    } cases[] = {
        {"rental", make<rental_calc::TcalcRentalAnalysis>(), data + "/documents/sample.rnt",
         [](TCalculatorWindow* w, const QString& f) { static_cast<rental_calc::TcalcRentalAnalysis*>(w)->OpenDocument(f); }},
        {"breakeven", make<break_even_calc::TadvBreakEven>(), data + "/documents/sample.brk",
         [](TCalculatorWindow* w, const QString& f) { static_cast<break_even_calc::TadvBreakEven*>(w)->OpenDocument(f); }},
        {"wizard", make<TcalcWizard>(), data + "/cashflow/rich.QJ1",
         [](TCalculatorWindow* w, const QString& f) { static_cast<TcalcWizard*>(w)->LoadScheduleFile(f); }},
    };
    for (const Case& c : cases) {
        // A copy: a sample the window settles on opening is saved at close, and the source tree's stays as it is.
        const std::filesystem::path document = CalculatorWindowTest::folder / std::filesystem::path(c.document).filename();
        std::filesystem::copy_file(c.document, document, std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<TCalculatorWindow> w = c.open();
        TInstanceArgs args;
        args.restorePositions = false;
        // The window is given the copy's path, and the title check below looks for that copy's
        // file name to tell whether it was opened.
        args.document = QString::fromStdString(document.string());
        w->InitInstance(args);
        // A start document opens only under "Last entered calculation": else it is opened as the user would.
        if (!w->windowTitle().contains(QString::fromStdString(document.filename().string())))
            c.load(w.get(), args.document);
        w->show();
        QApplication::processEvents();
        // The pages then show the figures (the rental sample holds both a selling price and an
        // appreciation: the first Calc says so and clears the appreciation).
        if (auto* calc = w->findChild<QPushButton*>("btnCalc"))
            for (int i = 0; i < 2; ++i)
                calc->click();
        QApplication::processEvents();
        // Taken before the loop resizes the window, so that both sizes derive from the one it
        // opened at.
        const QSize size = w->size();
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr) << c.name;
        // The second pass is 1.3 times as wide and high: a window 600 wide is pictured at 600 and
        // at 780. The width ends the file name, so the two passes do not overwrite each other.
        for (const QSize at : {size, size * 1.3}) {
            w->resize(at);
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                w->grab().save(folder + QString("%1-%2-%3.png").arg(c.name).arg(i).arg(at.width()));
            }
        }
        // Messages are printed and not asserted, because a sample may rightly raise one, as the
        // rental sample does on its first Calc.
        for (const QString& m : messages)
            std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(m));
        // Cleared so that the next case prints only its own messages.
        messages.clear();
        w.release()->close();
        // Lets events left by the close run before the next window is built.
        QApplication::processEvents();
    }
}

}  // namespace
