// Pictures of the Options page and the File menu of the document windows, to be looked at: written only when
// TALLYRA_SCREENS_DIR names a folder (otherwise skipped).
#include <cstdlib>
#include <functional>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/irr_calc.h"
#include "calculators/investment/options_calc.h"
#include "calculators/loans/loan_calc.h"
#include "calculators/series/fv_calc.h"
#include "window_fixture.h"

namespace {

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
    return [] { return std::make_unique<W>(); };
}

TEST_F(WindowScreens, OptionsPageAndFileMenu)
{
    const char* dir = std::getenv("TALLYRA_SCREENS_DIR");
    if (!dir)
        GTEST_SKIP() << "TALLYRA_SCREENS_DIR not set";
    const QString folder = QString::fromLocal8Bit(dir) + '/';
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TCalculatorWindow>()> open;
    } cases[] = {
        {"irr", make<TcalcIRR>()},           {"bond", make<TcalcBondWithCoupons>()},
        {"option", make<TCalcOptionsAmerican>()}, {"fv", make<TcalcFVSchd>()},
        {"macrs", make<TcalcMACRS_v2>()},     {"purpwr", make<TcalcPurPwr>()},
        {"loan", make<TcalcLoan>()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TCalculatorWindow> w = c.open();
        TInstanceArgs args;
        args.restorePositions = false;
        w->InitInstance(args);
        QApplication::processEvents();
        QWidget* options = w->findChild<QWidget*>("pgOptions");
        ASSERT_NE(options, nullptr) << c.name;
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
        file->popup(w->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        file->grab().save(folder + c.name + "-file.png");
        file->hide();
        w.release()->close();
    }
}

}  // namespace
