// The caption of every document calculator window after Save As: the calculator's title before the document's
// name, without the window's number, whenever the window created its File commands.
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>

#include "calculators/depreciation_business/declining_balance_calc.h"
#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "calculators/depreciation_business/straight_line_calc.h"
#include "calculators/depreciation_business/sum_years_calc.h"
#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/irr_calc.h"
#include "calculators/investment/netpv_calc.h"
#include "calculators/investment/options_calc.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"

namespace {

// Opens ten document calculators in turn, drives each to a saved document and compares the window
// title before and after. The fixture points AppDataPath at the test's folder, answers questions
// with No and makes the save dialog return whatever dialogAnswer holds at that moment. A case must
// therefore set dialogAnswer before it triggers Save As. TearDown undoes all three settings, since
// they outlive the fixture.
class DocumentCaptionTest : public CalculatorWindowTest {
protected:
    DocumentCaptionTest() : CalculatorWindowTest("tallyra-captions-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        saved = AppDataPath;
        AppDataPath = folder;
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
        platform::ui::setAskAnswer(QMessageBox::No);
    }
    void TearDown() override
    {
        // The installed answer captures this fixture, so it has to go before the fixture does.
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        AppDataPath = saved;
        CalculatorWindowTest::TearDown();
    }
    std::filesystem::path saved;
    QString dialogAnswer;
};

template <class W>
std::function<std::unique_ptr<TCalculatorWindow>()> make()
{
    // Only a factory is returned, so each window is built on its case's turn, after SetUp has
    // redirected the folder.
    return [] { return std::make_unique<W>(); };
}

TEST_F(DocumentCaptionTest, AfterSaveAsTheCaptionIsTitleAndFileName)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<std::unique_ptr<TCalculatorWindow>()> open;
    } cases[] = {
        {"IRR", "flows.irr", make<TcalcIRR>()},
        {"NPV", "flows.npv", make<TcalcNetPV>()},
        {"bond", "bond.bwc", make<TcalcBondWithCoupons>()},
        {"American option", "call.aop", make<TCalcOptionsAmerican>()},
        {"European option", "call.eop", make<TCalcOptionsEuropean>()},
        {"straight line", "van.sld", make<TcalcSLDep>()},
        {"sum of years", "van.sum", make<TcalcSumOfYears>()},
        {"declining balance", "van.dec", make<TcalcDecBal>()},
        {"MACRS", "van.mac", make<TcalcMACRS_v2>()},
        {"purchasing power", "span.pwr", make<TcalcPurPwr>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TCalculatorWindow> w = c.open();
        TInstanceArgs args;
        args.instance = 2;
        w->InitInstance(args);
        QApplication::processEvents();
        const QString caption = w->Caption();
        // The size check leaves at least one character of title once the two characters of " 2"
        // are cut off below.
        ASSERT_TRUE(caption.endsWith(" 2") && caption.size() > 2) << caption.toStdString();
        // The depreciation calculators save only a calculated schedule: an asset of 1,000 over 5 years.
        for (auto [name, value] : {std::pair{"oedBookValue", 1000}, std::pair{"oedRecoveryPeriod", 5},
                                   std::pair{"oedBusinessUsePct", 100}, std::pair{"oedBusinessUse", 100}})
            if (edit(w.get(), name))
                type(w.get(), name, value);
        if (auto* calc = w->findChild<QPushButton*>("btnCalc"))
            calc->click();
        // Messages from the calculation are dropped here, so the check after Save As sees only
        // what saving raised.
        messages.clear();
        dialogAnswer = QString::fromStdString((folder / "Data" / c.file).string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // With instance 2, a caption "Title 2" is chopped to "Title", and saving flows.irr must
        // give "Title  - [flows.irr]", with two spaces before the dash.
        EXPECT_EQ(w->windowTitle(), caption.chopped(2) + "  - [" + c.file + "]");
        // Ownership is released first, because the unique_ptr would otherwise delete the window a
        // second time.
        w.release()->close();  // closes as the user does; the window deletes itself
    }
}

}  // namespace
