// Settings a window can never have written, over every registered window: every key of the window's section
// holds the same hostile text at once (a number beyond any field, not a number, an infinity, -99,999, a figure
// finer than keys type, a word, the key twice, 10 MB), under "Last entered calculation" and under the local
// defaults. The window opens, every field holds a value the window could have put there (a local default one its
// keys type, an input also one a Calc solved or a document held; where the window's Calc writes none of an
// input, one its keys type), the settings file stays well formed, and the close stores none of the fallbacks:
// the start choice the user stored is still his.
//
// The rows are the registry's: a window registered later is checked without a line here. The keys are the ones
// the window itself stores (learnt from a first run that closes on the Options page), so a key added later is
// checked too.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <pugixml.hpp>

#include "shell/ez_num_ed.h"
#include "shell/start_switches.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/strict_xml.h"

namespace fs = std::filesystem;

// Named: the other tables over the registry may share this file's build batch.
namespace hostile_settings {

enum class Start { LastCalculation, LocalDefaults };

struct Row {
    std::string className;
    Start start;
    friend void PrintTo(const Row& row, std::ostream* os) { *os << row.className; }
};

std::vector<Row> HostileRows()
{
    std::vector<Row> rows;
    for (const TCalculatorEntry& e : CalculatorEntries())
        for (Start s : {Start::LastCalculation, Start::LocalDefaults})
            rows.push_back({e.className, s});
    return rows;
}

struct Hostile {
    const char* name;
    std::string text;
    bool twice = false;  // the key's element appears twice, the first one hostile
    std::size_t digits = 0;  // a run of nines this long, shared among the keys, in place of text
};

std::vector<Hostile> HostileTexts()
{
    return {
        {"BeyondAnyField", "1e308"},
        {"NotANumber", "nan"},
        {"Infinity", "-inf"},
        {"MinusNinetyNineThousand", "-99999"},
        {"FinerThanItsKeys", "0.123456789"},
        {"AWord", "abc"},
        {"KeyTwice", "1e20", true},
        // 10 MB shared among the keys, so that the file the close writes stays of that size.
        {"TenMegabytes", std::string(), false, 10u << 20},
    };
}

// The windows whose inputs in the settings file no Calc of theirs writes, but for those named: the figures the
// window works out itself (a solved price or rate, the quantity line's count and total, the T-bill's days from
// its dates), each of figures of at most nine whole digits, so below 1e18. Every other input holds what its keys
// type. (A single-screen window's Calc solves any of its inputs.)
struct TKeptToKeys {
    const char* window;
    std::vector<std::string> workedOut;
};
const TKeptToKeys kKeptToKeys[] = {
    {"TcalcSLDep", {}},
    {"TcalcSumOfYears", {}},
    {"TcalcDecBal", {}},
    {"TcalcMACRS_v2", {}},
    {"TcalcFixedIncomeZeroDiscountCoupon", {"oedPVDisc", "oedDiscountRateDisc", "oedQuantityDisc", "oedPVSummaryDisc"}},
    {"TcalcFixedIncomeInterestAtMaturity", {"oedPVMat", "oedYieldMaturityMat", "oedQuantityMat", "oedPVSummaryMat"}},
    {"TcalcFixedIncomeUSTBill", {"oedPVTB", "oedDiscountRateTB", "oedNumDays", "oedQuantityTB", "oedPVSummaryTB"}},
};
const TKeptToKeys* KeptToKeys(const std::string& window)
{
    for (const TKeptToKeys& k : kKeptToKeys)
        if (window == k.window)
            return &k;
    return nullptr;
}

// Whether keys could have typed the value into the edit: the figure it shows at its decimals is one they type,
// and the value no finer (but for a float's last place).
bool KeysType(TcoNumEdit& e, long double v)
{
    const long double scale = std::pow(10.0L, e.EditFormat().Decimals());
    const long double shown = std::round(v * scale) / scale;
    return std::fabs(v - shown) <= std::fabs(v) * 1e-6L && e.CouldBeTyped(shown);
}

// The five start switches, under every spelling the sections hold; they say how the window starts and keep
// what the first run stored.
bool IsStartSwitch(const std::string& key)
{
    static const std::regex switches("(Default)?(Lastenteredcalculation|LastCalc|Defaults?|Local|Global|Publishers?)"
                                     "(Text)?");
    return std::regex_match(key, switches);
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class HostileSettings : public RegisteredWindowTest, public ::testing::WithParamInterface<Row> {
protected:
    HostileSettings() : RegisteredWindowTest("tallyra-hostile-settings-") {}
    void SetUp() override { SetUpWindows(GetParam().className); }

    fs::path settingsFile() const { return folder / "Tallyra.xml"; }

    static void showPage(QWidget* w, QWidget* page)
    {
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->indexOf(page) >= 0)
                t->setCurrentWidget(page);
        QApplication::processEvents();
    }
    static bool closeWindow(QWidget* w) { return CloseRegisteredWindow(w); }
    // A run of the window as the user makes it: the start choice picked on the Options page, and the close
    // there, which stores the options, and under "Last entered calculation" the last inputs.
    // The windows that share the section (the cash-flow front's two) each store their own keys there.
    void storeChoice(Start start)
    {
        for (const TCalculatorEntry& e : CalculatorEntries())
            if (section_ == e.settingsKey)
                storeChoice(CalculatorByClass(QString::fromLatin1(e.className)), start);
    }
    void storeChoice(int entry, Start start)
    {
        TCalculatorWindow* w = OpenRegisteredWindow(entry, 1);
        if (QWidget* page = OptionsPageOf(w)) {
            showPage(w, page);
            const auto pick = [&](const char* name) {
                if (auto* b = w->findChild<QRadioButton*>(name); b && b->isEnabled())
                    b->click();
            };
            if (start == Start::LocalDefaults) {
                pick("rbDefaults");
                pick("rbLocal");
            } else {
                pick("rbLastCalc");
            }
        }
        closeWindow(w);
    }
    // The section as the file holds it: key and text.
    std::map<std::string, std::string> storedSection() const
    {
        pugi::xml_document doc;
        std::map<std::string, std::string> keys;
        if (!doc.load_file(settingsFile().c_str()))
            return keys;
        for (pugi::xml_node key : doc.document_element().child(section_.c_str()).children())
            keys[key.name()] = key.text().get();
        return keys;
    }
    // Every key but the start switches holds the hostile text, the program's store read again from the file.
    void writeHostile(const Hostile& h)
    {
        AppInfo.reset();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(settingsFile().c_str()));
        pugi::xml_node section = doc.document_element().child(section_.c_str());
        std::vector<pugi::xml_node> keys;
        for (pugi::xml_node key : section.children())
            if (!IsStartSwitch(key.name()))
                keys.push_back(key);
        const std::string text = h.digits ? std::string(h.digits / std::max<std::size_t>(keys.size(), 1), '9') : h.text;
        for (pugi::xml_node key : keys) {
            if (h.twice)
                section.insert_copy_after(key, key);
            key.text().set(text.c_str());
        }
        ASSERT_TRUE(doc.save_file(settingsFile().c_str()));
        AppInfo = std::make_unique<TAppInfoXML>(settingsFile(), folder);
    }
    // The autosave documents of the first runs would open over the stored inputs.
    void removeAutosaves() const
    {
        for (const fs::path& dir : {folder, folder / "Data"})
            for (const auto& f : fs::directory_iterator(dir))
                if (f.path().stem() == "Last")
                    fs::remove(f.path());
    }

    // A field holds what the window can put there: a finite number, not negative where it takes no minus, on the
    // Options page (whose fields only keys fill) no more digits than its keys type, and where the window's Calc
    // writes none of an input, what its keys type (or below 1e18 where the window works it out); a list one of
    // its items.
    static void expectTypedValues(QWidget* w)
    {
        QWidget* options = OptionsPageOf(w);
        const TKeptToKeys* kept = KeptToKeys(GetParam().className);
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>()) {
            if (e->ReadOnly || !e->UnKnownValue().isEmpty())
                continue;
            const long double v = e->NumericValue();
            const std::string name = e->objectName().toStdString();
            EXPECT_TRUE(std::isfinite(v)) << name;
            if (options && options->isAncestorOf(e)) {
                EXPECT_LT(std::fabs(v), std::pow(10.0L, e->EditFormat().Digits())) << name << " holds " << double(v);
            } else if (kept && std::count(kept->workedOut.begin(), kept->workedOut.end(), name)) {
                EXPECT_LT(std::fabs(v), 1e18L) << name << " holds " << double(v);
            } else if (kept && std::isfinite(v)) {
                EXPECT_TRUE(KeysType(*e, v)) << name << " holds " << double(v) << ", which no key types";
            }
            if (!e->AcceptNegatives) {
                EXPECT_GE(v, 0) << name << " holds " << double(v);
            }
        }
        for (const QComboBox* c : w->findChildren<QComboBox*>())
            if (c->count() > 0 && !c->isEditable()) {
                EXPECT_GE(c->currentIndex(), 0) << c->objectName().toStdString();
            }
    }
};

TEST_P(HostileSettings, OpensWithTypedValuesAndKeepsTheStartChoice)
{
    const Start start = GetParam().start;
    storeChoice(Start::LastCalculation);
    if (start == Start::LocalDefaults)
        storeChoice(Start::LocalDefaults);
    removeAutosaves();
    const std::map<std::string, std::string> stored = storedSection();
    ASSERT_FALSE(stored.empty()) << "the window stores nothing under " << section_;

    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.name);
        writeHostile(h);
        messages.clear();
        QPointer<TCalculatorWindow> w = open();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        expectTypedValues(w);
        EXPECT_LE(messages.size(), 1) << messages.join("\n").toStdString();
        EXPECT_TRUE(closeWindow(w)) << "the window refused to close";

        const std::string bytes = FileBytes(settingsFile());
        EXPECT_TRUE(strict_xml::isStrictXml(bytes));
        const std::map<std::string, std::string> after = storedSection();
        for (const auto& [key, text] : stored)
            if (IsStartSwitch(key)) {
                EXPECT_EQ(after.count(key) ? after.at(key) : std::string(), text) << "the start switch " << key;
            }
        removeAutosaves();
    }
}

// A damaged last calculation (a payment frequency of 70 in a list of eleven) starts the window from its local
// defaults; that fallback is shown, not stored: the close stores the window's calculation under the user's "Last
// entered calculation", which is his again at the next start. Only a change on the Options page stores what the
// page shows.
class DamagedLastCalculation : public RegisteredWindowTest {
protected:
    DamagedLastCalculation() : RegisteredWindowTest("tallyra-damaged-last-calc-") {}
    void SetUp() override { SetUpWindows("TcalcBallPmt"); }
    bool checked(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name)->isChecked(); }
    std::string stored(const char* key) { return AppInfo->ReadString(section_, key, ""); }
};

TEST_F(DamagedLastCalculation, ShowsTheLocalDefaultsAndKeepsTheStoredChoiceUntilThePageChanges)
{
    // The user's choice, as a close on the Options page stores it.
    WriteStartSwitches(*AppInfo, section_, TStartSwitches{});
    AppInfo->WriteString(section_, "lPYRText", "70");
    for (int run = 0; run < 2; ++run) {
        QPointer<TCalculatorWindow> w = open();
        if (run == 0) {
            EXPECT_TRUE(checked(w, "rbDefaults") && checked(w, "rbLocal"));
        } else {
            EXPECT_TRUE(checked(w, "rbLastCalc")) << "the stored choice, over the calculation the close stored";
        }
        // Looking at the Options page and leaving it changes nothing.
        QWidget* page = OptionsPageOf(w);
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->indexOf(page) >= 0) {
                t->setCurrentWidget(page);
                t->setCurrentIndex(0);
            }
        const int shownPYR = w->findChild<QComboBox*>("cbxPYR")->currentIndex();
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(stored("DefaultLastenteredcalculation"), "1") << "run " << run;
        EXPECT_EQ(stored("DefaultDefaults"), "0");
        EXPECT_EQ(stored("lPYRText"), std::to_string(shownPYR)) << "the window's calculation, stored";
        delete w.data();
    }
    QPointer<TCalculatorWindow> w = open();
    QWidget* page = OptionsPageOf(w);
    for (QTabWidget* t : w->findChildren<QTabWidget*>())
        if (t->indexOf(page) >= 0)
            t->setCurrentWidget(page);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbPublisher")->click();
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(stored("DefaultDefaults"), "1") << "the page the user changed is his choice";
    EXPECT_EQ(stored("DefaultPublishers"), "1");
    delete w.data();
}

// What the window works out itself beyond what its keys type is its own, and shows again at the next start: a
// T-bill bought at 0.01 a day before it pays 100 is discounted at (100 - 0.01) / 100 * 360 / 1 = 359.964, a
// rate of 35,996.4 % in a field of four whole digits. (The loan's rate of 138.3657 % in a field of two, solved
// from 500 paid back in 6 monthly payments of 120, is checked with every single-screen window in
// tests/calculators/single_screen/ui_single_screen_start_test.cpp.)
class WorkedOutValues : public RegisteredWindowTest {
protected:
    WorkedOutValues() : RegisteredWindowTest("tallyra-worked-out-") {}
    void SetUp() override { SetUpWindows("TcalcFixedIncomeUSTBill"); }
};

TEST_F(WorkedOutValues, ATBillsRateSolvedBeyondItsKeysIsShownAtTheNextStart)
{
    WriteStartSwitches(*AppInfo, section_, TStartSwitches{});
    QPointer<TCalculatorWindow> w = open();
    w->show();
    typeKeys(w, "oedNumDays", "1");
    typeKeys(w, "oedDiscountRateTB", "0");
    typeKeys(w, "oedPVTB", (std::string(1, NumEdDecimalSeparator().toLatin1()) + "01").c_str());
    w->findChild<QPushButton*>("btnCalc")->click();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    TcoNumEdit* rate = w->findChild<TcoNumEdit*>("oedDiscountRateTB");
    ASSERT_NEAR(static_cast<double>(rate->NumericValue()), 35996.4, 1e-9);
    ASSERT_FALSE(rate->CouldBeTyped(rate->NumericValue()));
    const std::string shown = rate->GetFormattedText().toStdString();
    EXPECT_TRUE(CloseRegisteredWindow(w));

    w = open();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    rate = w->findChild<TcoNumEdit*>("oedDiscountRateTB");
    EXPECT_NEAR(static_cast<double>(rate->NumericValue()), 35996.4, 1e-9);
    EXPECT_EQ(rate->GetFormattedText().toStdString(), shown);
    EXPECT_NEAR(static_cast<double>(w->findChild<TcoNumEdit*>("oedPVTB")->NumericValue()), 0.01, 1e-12);
    CloseRegisteredWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Windows, HostileSettings, ::testing::ValuesIn(HostileRows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return info.param.className +
                                    (info.param.start == Start::LastCalculation ? "_LastCalculation"
                                                                                : "_LocalDefaults");
                         });

}  // namespace hostile_settings
