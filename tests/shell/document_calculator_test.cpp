// The life cycle every registered document window shares, over a table of the windows: the Options page
// stored when left and shown by the next window, Reset to the chosen defaults, Esc where Close says so, F1,
// an autosave the window cannot read kept byte for byte, the question at close, the caption and the
// "RunTimes" count. The windows are the registry's document windows: a new one is checked as it registers.
// A window's row, where it has one, names the fields the checks type into and the captions it shows; a
// window without a row is typed into at the first numeric edit of its first page and has the base's caption.
// The local-default lists checked are those the window declares where it makes them (LocalDefaultOf).
// What a window cannot take it declares: the save question only for a named document, a document only once
// calculated, no local defaults of its own (its declaration); a life cycle of its own (its registry row).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "calculators/investment/general_buffers.h"
#include "calculators/registry.h"
#include "platform/widgets/help_service.h"
#include "shell/calculator_registry.h"
#include "shell/document_calculator.h"
#include "shell/document_commands.h"
#include "shell/field_page.h"
#include "shell/start_switches.h"
#include "tests/calculators/window_fixture.h"
#include "tests/shell/registered_windows.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    const char* className;
    // An input the checks change (a numeric edit on the first page).
    const char* input = nullptr;
    // The second window's caption at its start, and once its document was saved as "named.doc".
    const char* caption = nullptr;
    const char* namedCaption = nullptr;
    // Why a change of the input closes without the question (the window's own tests say what it does instead).
    const char* closesWithoutQuestion = nullptr;
    // The five start switches' keys in the window's settings section.
    TStartSwitchKeys switchKeys = {};
};

// The test's name already says the window; its parameter is printed as the class, not as bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.className; }

const Row kRows[] = {
    {"TcalcRentalAnalysis", "oedPrice",
     "Rental Income Analysis Calculator", "Rental Income Analysis Calculator  - [named.doc]"},
    {"TadvLoanComp", "oedPV1", "Loan Comparison Adviser 2", "Loan Comparison Adviser  - [named.doc]"},
    // Under "Last entered calculation" the caption is the title alone.
    {"TadvRefinance", "oedProTaxBracket", "Refinance Adviser", "Refinance Adviser  - [named.doc]"},
    // Under "Last entered calculation" the caption is the title alone.
    {"TadvBreakEven", "oedPrice", "Break Even Point Calculator", "Break Even Point Calculator  - [named.doc]"},
    // Its local defaults are not stored and Reset puts the publisher's back: it declares no local-default list.
    {"TadvLeaseBuy", "oedPrice", "Lease v. Buy Adviser", "Lease v. Buy Adviser  - [named.doc]"},
    // Under "Last entered calculation" the caption is the title alone.
    {"TadvDebtAdviser", "edDebtBalance", "Debt Reduction Adviser",
     "Debt Reduction Adviser  - [named.doc]", "a debt's fields change the plan when the debt is saved"},
    // Under "Last entered calculation" the caption is the title alone; a document's caption has no number.
    {"TadvGoalPlanning", "oedAvgDepositIncrease", "Goal Planning Adviser", "Goal Planning Adviser  - [named.doc]"},
    // Under "Last entered calculation" the caption is the title alone.
    {"TcalcBudget", "oedMortRentPmt", "Budget Calculator", "Budget Calculator  - [named.doc]"},
    // Under "Last entered calculation" the caption is the title alone.
    {"TcalcNetWorth", "oedIRA", "Net Worth Calculator", "Net Worth Calculator  - [named.doc]"},
    {"TcalcAnnuityMatrix", "oedPV", "Annuity Matrix Calculator", "Annuity Matrix Calculator  - [named.doc]"},
    {"TcalcFVMatrix", "oedPV", "Future Value Matrix Calculator", "Future Value Matrix Calculator  - [named.doc]"},
    {"TcalcLoanMatrix", "oedPV", "Loan Matrix Calculator", "Loan Matrix Calculator  - [named.doc]"},
    {"TcalcDecBal", "oedBookValue", "Declining Balance Depreciation Calculator"},
    {"TcalcMACRS_v2", "oedBookValue", "MACRS Depreciation Calculator", nullptr, nullptr, kUnprefixedStartSwitchKeys},
    {"TcalcSLDep", "oedBookValue", "Straight Line Depreciation Calculator"},
    {"TcalcSumOfYears", "oedBookValue", "Sum-of-Years Depreciation Calculator"},
    // Its local defaults are two years, no list; under "Last entered calculation" the caption is the title alone.
    {"TcalcPurPwr", "oedPV", "Purchasing Power Calculator", "Purchasing Power Calculator  - [named.doc]"},
    // The local defaults are a frequency the cash-flow rows take (no list on the first page) and NPV's rate.
    // IRR keeps its start switches under the bare names ("Lastenteredcalculation").
    {"TcalcIRR", "pedPV", "Internal Rate of Return Calculator",
     "Internal Rate of Return Calculator  - [named.doc]", nullptr, kUnprefixedStartSwitchKeys},
    {"TcalcNetPV", "oedPV", "Net Present Value Calculator", "Net Present Value Calculator  - [named.doc]"},
    {"TCalcOptionsAmerican", "oedStockPrice",
     "American Option Pricing Calculator", "American Option Pricing Calculator  - [named.doc]"},
    {"TCalcOptionsEuropean", "oedStockPrice",
     "European Option Pricing Calculator", "European Option Pricing Calculator  - [named.doc]"},
    // The fixed-income keys of its switches ("DefaultLastCalcText").
    {"TcalcBondWithCoupons", "oedPV", "Bond with Coupons Calculator",
     "Bond with Coupons Calculator  - [named.doc]", nullptr, kFixedIncomeSwitchKeys},
    {"TcalcFVSchd", "oedPV", "Future Value (FV) Schedule", "Future Value (FV) Schedule  - [named.doc]"},
    {"TcalcAnnuity", "oedPV", "Annuity Schedule", "Annuity Schedule  - [named.doc]"},
    {"TcalcPVSeries", "oedCashFlowAmount",
     "Present Value (PV) of a Series Schedule", "Present Value (PV) of a Series Schedule  - [named.doc]"},
    {"TcalcAmort", "oedPV", "Amortization Schedule 2",
     "Amortization Schedule  - [named.doc]", nullptr, kUnprefixedStartSwitchKeys},
};

// Every registered document window with its row, in the registry's order.
std::vector<Row> DocumentWindowRows()
{
    std::vector<Row> rows;
    for (const TCalculatorEntry& e : CalculatorEntries()) {
        if (e.documentKind == 0)
            continue;
        const auto own = std::find_if(std::begin(kRows), std::end(kRows),
                                      [&](const Row& r) { return std::string_view(r.className) == e.className; });
        rows.push_back(own != std::end(kRows) ? *own : Row{e.className});
    }
    return rows;
}

class DocumentWindowLifeCycle : public RegisteredWindowTest, public ::testing::WithParamInterface<Row> {
protected:
    DocumentWindowLifeCycle() : RegisteredWindowTest("tallyra-life-cycle-") {}
    void SetUp() override
    {
        SetUpWindows(GetParam().className);
        if (HasFatalFailure())
            return;
        if (const char* own = CalculatorEntries()[static_cast<std::size_t>(entry_)].ownLifeCycle)
            GTEST_SKIP() << GetParam().className << " keeps its own life cycle: " << own;
    }
    static const TDocumentDeclaration& declaration(QWidget* w) { return *DeclarationOf(w); }
    static TDocumentCommands& documents(QWidget* w) { return DocumentCommandsOf(w); }
    static QWidget* optionsPage(QWidget* w) { return OptionsPageOf(w); }
    static QTabWidget* tabsOf(QWidget* w, QWidget* page)
    {
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            if (tabs->indexOf(page) >= 0)
                return tabs;
        return nullptr;
    }
    // Onto the Options page and back to the first page, as a user clicks the tabs.
    static void visitOptions(QWidget* w, const std::function<void()>& onPage)
    {
        QWidget* page = optionsPage(w);
        ASSERT_NE(page, nullptr);
        QTabWidget* tabs = tabsOf(w, page);
        tabs->setCurrentWidget(page);
        onPage();
        tabs->setCurrentIndex(0);
    }
    static void choose(QWidget* w, const char* name) { w->findChild<QRadioButton*>(name)->setChecked(true); }
    static bool checked(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name)->isChecked(); }
    static QComboBox* list(QWidget* w, const char* name) { return w->findChild<QComboBox*>(name); }
    // The last choice of each local-default list of the window, on its Options page; the choices, in the order
    // of localDefaults_ (the window's lists as it declared them).
    std::vector<int> chooseLastLocalDefaults(QWidget* w)
    {
        localDefaults_ = LocalDefaultListsOf(w);
        std::vector<int> chosen;
        for (const TLocalDefaultList& l : localDefaults_) {
            QComboBox* c = list(w, l.options.c_str());
            chosen.push_back(c->count() - 1);
            c->setCurrentIndex(chosen.back());
        }
        return chosen;
    }
    // "Defaults" and "Local", with the last choice of each local-default list.
    std::vector<int> chooseLocalDefaults(QWidget* w)
    {
        std::vector<int> chosen;
        visitOptions(w, [&] {
            choose(w, "rbDefaults");
            choose(w, "rbLocal");
            chosen = chooseLastLocalDefaults(w);
        });
        return chosen;
    }
    // Whether each input list shows its local default's choice.
    void expectInputsShow(QWidget* w, const std::vector<int>& chosen) const
    {
        for (std::size_t i = 0; i < localDefaults_.size(); ++i) {
            QComboBox* input = list(w, localDefaults_[i].input.c_str());
            ASSERT_NE(input, nullptr) << localDefaults_[i].options << " is declared the local default of "
                                      << localDefaults_[i].input << ", which the window has not";
            EXPECT_EQ(input->currentIndex(), chosen[i]) << localDefaults_[i].input;
        }
    }
    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void key(QWidget* w, Qt::Key k)
    {
        QApplication::setActiveWindow(w);
        w->activateWindow();
        QWidget* target = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget())
                              ? QApplication::focusWidget()
                              : w;
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }

    // The row's input, else the first numeric edit of the window's first page.
    const char* input(QWidget* w)
    {
        if (GetParam().input)
            return GetParam().input;
        input_.clear();
        if (auto* tabs = w->findChild<QTabWidget*>())
            if (auto* first = tabs->widget(0)->findChild<TcoNumEdit*>())
                input_ = first->objectName().toStdString();
        EXPECT_FALSE(input_.empty()) << "no numeric edit on the first page: give the row an input";
        return input_.c_str();
    }
    // The row's captions, else the base's: the title and the window's number, and the document's name after.
    std::string caption(QWidget* w, bool named) const
    {
        if (const char* own = named ? GetParam().namedCaption : GetParam().caption)
            return own;
        const auto* window = dynamic_cast<TDocumentCalculatorBase*>(w);
        const std::string numbered = window ? window->Declaration().title.toStdString() + " 2" : std::string();
        return named ? numbered + "  - [named.doc]" : numbered;
    }

    std::string input_;
    std::vector<TLocalDefaultList> localDefaults_;
};

TEST_P(DocumentWindowLifeCycle, OptionsPageIsStoredWhenLeftAndShownByTheNextWindow)
{
    TCalculatorWindow* w = open();
    const std::vector<int> chosen = chooseLocalDefaults(w);
    const TStartSwitchKeys& keys = GetParam().switchKeys;
    EXPECT_FALSE(AppInfo->ReadBool(section_, keys.LastCalc, true));
    EXPECT_TRUE(AppInfo->ReadBool(section_, keys.Defaults, false));
    EXPECT_TRUE(AppInfo->ReadBool(section_, keys.Local, false));
    ASSERT_TRUE(w->close());

    TCalculatorWindow* next = open();
    EXPECT_TRUE(checked(next, "rbDefaults"));
    EXPECT_TRUE(checked(next, "rbLocal"));
    for (std::size_t i = 0; i < localDefaults_.size(); ++i) {
        const std::string& options = localDefaults_[i].options;
        EXPECT_EQ(list(next, options.c_str())->currentIndex(), chosen[i]) << options;
    }
    expectInputsShow(next, chosen);  // the start took them
}

TEST_P(DocumentWindowLifeCycle, ResetPutsTheChosenDefaultsBack)
{
    TCalculatorWindow* w = open();
    if (!declaration(w).localDefaultsOffered)
        GTEST_SKIP() << "the calculator has no local defaults of its own";
    if (LocalDefaultListsOf(w).empty())
        GTEST_SKIP() << "no list of its Options page is declared a local default (LocalDefaultOf)";
    const std::vector<int> chosen = chooseLocalDefaults(w);
    for (const TLocalDefaultList& l : localDefaults_)
        if (QComboBox* c = list(w, l.input.c_str()))
            c->setCurrentIndex(0);
    type(w, input(w), 1234);
    click(w, "btnReset");
    expectInputsShow(w, chosen);
    EXPECT_EQ(value(w, input(w)), 0);
    EXPECT_FALSE(documents(w).State().Modified());
}

TEST_P(DocumentWindowLifeCycle, EscClosesWhereCloseSaysSo)
{
    TCalculatorWindow* w = open();
    w->show();
    auto* close = w->findChild<QPushButton*>("btnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->toolTip().contains("[Esc]")) << "the row says why Esc does not close";
    QPointer<QWidget> watched = w;
    key(w, Qt::Key_Escape);
    EXPECT_TRUE(!watched || !watched->isVisible());
}

TEST_P(DocumentWindowLifeCycle, F1OpensAHelpTopic)
{
    TCalculatorWindow* w = open();
    w->show();
    key(w, Qt::Key_F1);
    QTextBrowser* help = platform::ui::HelpService::instance().window();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->source().isEmpty());
}

// An unreadable autosave starts the window from the local defaults the user chose; a change typed then is
// autosaved at close, the unreadable file kept beside it byte for byte.
TEST_P(DocumentWindowLifeCycle, AnAutosaveItCannotReadIsKeptAsideByteForByte)
{
    // A local default chosen while the window starts from the last calculation.
    TCalculatorWindow* first = open();
    const std::string autosave = documents(first).State().AutosaveName();
    std::vector<int> chosen;
    visitOptions(first, [&] { chosen = chooseLastLocalDefaults(first); });
    ASSERT_TRUE(first->close());
    const std::string junk("\x01\x02not a document\xff\x00junk", 24);
    fs::create_directories(fs::path(autosave).parent_path());
    std::ofstream(autosave, std::ios::binary | std::ios::trunc) << junk;

    TCalculatorWindow* w = open();
    EXPECT_TRUE(checked(w, "rbDefaults"));
    EXPECT_TRUE(checked(w, "rbLocal"));
    expectInputsShow(w, chosen);
    EXPECT_FALSE(documents(w).State().Modified());
    type(w, input(w), 4321);
    // A window whose document is a schedule autosaves none before a Calc: the file then stays as it is.
    const TDocumentDeclaration& d = declaration(w);
    const bool autosaves = documents(w).State().Modified() && (!d.autosaveNow || d.autosaveNow());
    ASSERT_TRUE(w->close());  // the question answered No
    if (autosaves) {
        EXPECT_EQ(bytesOf(autosave + ".unreadable"), junk);
        EXPECT_NE(bytesOf(autosave), junk);
    } else {
        EXPECT_EQ(bytesOf(autosave), junk);
    }
}

TEST_P(DocumentWindowLifeCycle, AChangeAsksAtCloseAndCancelKeepsWindowAndChange)
{
    TCalculatorWindow* untouched = open();
    EXPECT_FALSE(documents(untouched).State().Modified());  // its own filling of its form is no change
    if (declaration(untouched).askOnlyForNamedDocument)
        GTEST_SKIP() << "the save question only for a document that has a name: the autosave keeps an untitled one";
    if (GetParam().closesWithoutQuestion)
        GTEST_SKIP() << GetParam().closesWithoutQuestion;
    TCalculatorWindow* w = open(2);
    w->show();
    type(w, input(w), 4321);
    EXPECT_TRUE(documents(w).State().Modified());
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    messages.clear();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(value(w, input(w)), 4321);
    EXPECT_FALSE(messages.isEmpty());  // the question was asked
    platform::ui::setAskAnswer(QMessageBox::No);
    EXPECT_TRUE(w->close());
}

TEST_P(DocumentWindowLifeCycle, CaptionIsTheTitleWithTheWindowsNumberAndTheDocument)
{
    open(1);
    TCalculatorWindow* second = open(2);
    EXPECT_EQ(second->windowTitle().toStdString(), caption(second, false));
    // The caption after a save is then checked by the window's own tests, which calculate first.
    if (declaration(second).autosaveNow)
        GTEST_SKIP() << "only a calculated document is written";
    dialogAnswer = QString::fromStdString((folder / "Data" / "named.doc").string());
    documents(second).SaveAs();
    EXPECT_EQ(second->windowTitle().toStdString(), caption(second, true));
}

TEST_P(DocumentWindowLifeCycle, EveryOpeningIsCounted)
{
    const int before = AppInfo->ReadInteger(section_, "RunTimes", 0);
    open();
    open(2);
    EXPECT_EQ(AppInfo->ReadInteger(section_, "RunTimes", 0), before + 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, DocumentWindowLifeCycle, ::testing::ValuesIn(DocumentWindowRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.className); });

// A row names a registered document window: a mistyped or stale class would leave its window's checks to
// the defaults.
TEST(DocumentWindowLifeCycleTable, EveryRowIsARegisteredDocumentWindow)
{
    for (const Row& r : kRows) {
        const int entry = CalculatorByClass(r.className);
        ASSERT_GE(entry, 0) << r.className;
        EXPECT_NE(CalculatorEntries()[static_cast<std::size_t>(entry)].documentKind, 0) << r.className;
    }
}

// A window on a field table is checked as it registers: a list's local default is found with the input list it
// fills, a number's local default is not (the checks choose lists).
TEST(DocumentWindowLifeCycleTable, AFieldTablesListLocalDefaultIsFoundWithItsInput)
{
    static const std::vector<std::string> periods{"Annually", "Monthly"};
    struct TRecord {
        std::int32_t period = 0;
        double amount = 0;
    };
    struct TOptions {
        std::int32_t defaultPeriod = 0;
        double defaultAmount = 0;
    };
    QWidget window;
    auto* page = new QWidget(&window);
    auto* options = new QWidget(&window);
    TFieldPage<TRecord, TOptions> table;
    table.Build({{.name = "cbxPeriod",
                  .label = "&Period:",
                  .edit = TFieldEdit::List(periods),
                  .member = &TRecord::period,
                  .localDefault = &TOptions::defaultPeriod},
                 {.name = "oedAmount",
                  .label = "&Amount:",
                  .edit = TFieldEdit::Money(),
                  .member = &TRecord::amount,
                  .localDefault = &TOptions::defaultAmount}},
                new QFormLayout(page), new QFormLayout(options), &window, [] {});
    const std::vector<TLocalDefaultList> lists = LocalDefaultListsOf(&window);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].options, "cbxDefaultPeriod");
    EXPECT_EQ(lists[0].input, "cbxPeriod");
}

}  // namespace
