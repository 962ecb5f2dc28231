// What a single-screen window stores at its close it shows at its next start, over every registered
// single-screen window: a solved value with more digits than its keys type, and a calculation made while the
// start showed the local defaults in place of a damaged key.
#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "calculators/single_screen/single_screen_calc.h"
#include "shell/ez_num_ed.h"
#include "shell/start_switches.h"
#include "tests/shell/registered_windows.h"

namespace single_screen_start {

class SingleScreenStart : public RegisteredWindowTest {
protected:
    SingleScreenStart() : RegisteredWindowTest("tallyra-ss-start-") {}
    void SetUp() override { SetUpWindows("TcalcLoan"); }

    // Every registered single-screen window's entry.
    static std::vector<int> singleScreenEntries()
    {
        std::vector<int> entries;
        for (std::size_t i = 0; i < CalculatorEntries().size(); ++i) {
            TCalculatorWindow* w = CalculatorFactory(static_cast<int>(i))(nullptr);
            if (dynamic_cast<TSingleScreenCalc*>(w))
                entries.push_back(static_cast<int>(i));
            delete w;
        }
        return entries;
    }
    static TCalculatorWindow* openEntry(int entry) { return OpenRegisteredWindow(entry, 1); }
    static TSingleScreenCalc& calc(QWidget* w) { return *dynamic_cast<TSingleScreenCalc*>(w); }
    static TcoNumEdit* editOf(QWidget* w, const std::string& name)
    {
        for (const char* prefix : {"ped", "oed"})
            if (auto* e = w->findChild<TcoNumEdit*>(QString::fromStdString(prefix + name)))
                return e;
        return nullptr;
    }
    static bool checked(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name)->isChecked(); }
    // The inputs as shown on the Calculator page: every edit the user types into and every list.
    static std::vector<std::string> inputsShown(QWidget* w)
    {
        QWidget* options = OptionsPageOf(w);
        std::vector<std::string> shown;
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (!e->ReadOnly && !options->isAncestorOf(e))
                shown.push_back(e->objectName().toStdString() + "=" + e->GetFormattedText().toStdString());
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (!options->isAncestorOf(c))
                shown.push_back(c->objectName().toStdString() + "=" + c->currentText().toStdString());
        return shown;
    }
    // The keys the section holds in the settings file.
    std::vector<std::string> storedKeys(const std::string& section) const
    {
        AppInfo->Flush();
        pugi::xml_document doc;
        std::vector<std::string> keys;
        if (doc.load_file((folder / "Tallyra.xml").c_str()))
            for (pugi::xml_node key : doc.document_element().child(section.c_str()).children())
                keys.emplace_back(key.name());
        return keys;
    }
    static std::string className(int entry) { return CalculatorEntries()[static_cast<std::size_t>(entry)].className; }
    static std::string sectionOf(int entry) { return CalculatorEntries()[static_cast<std::size_t>(entry)].settingsKey; }
};

// Amount 500 paid back in 6 monthly payments of 120: the rate solves to 138.3657 % a year, which a rate field
// of two integer digits cannot be typed with (solved by bisection of 500 = 120 (1 - (1 + i)^-6) / i: i * 1200 =
// 138.365678...; the float the record keeps is 138.365676879883).
TEST_F(SingleScreenStart, TheLoansSolvedRateBeyondItsKeysIsShownAtTheNextStart)
{
    TCalculatorWindow* w = open();
    edit(w, "oedPV")->SetNumericValue(500);
    edit(w, "oedNumPmts")->SetNumericValue(6);
    edit(w, "oedRate")->SetNumericValue(0);
    edit(w, "oedPmt")->SetNumericValue(120);
    w->findChild<QPushButton*>("btnCalc")->click();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w, "oedRate")->NumericValue()), 138.3657, 0.00005);
    EXPECT_TRUE(CloseRegisteredWindow(w));
    EXPECT_EQ(AppInfo->ReadString(section_, "lRateText", ""), "138.365676879883");

    w = open();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(edit(w, "oedRate")->GetFormattedText(), "138.3657");
    EXPECT_EQ(edit(w, "oedPV")->NumericValue(), 500);
    EXPECT_EQ(edit(w, "oedPmt")->NumericValue(), 120);
    EXPECT_TRUE(checked(w, "rbLastCalc"));
    CloseRegisteredWindow(w);
}

// Every input of every single-screen window holding, as a Calc leaves the one it solves, a value with a digit
// more than its keys type (where its record holds one): closed and opened again, the window shows each.
TEST_F(SingleScreenStart, EverySolvedValueBeyondItsKeysIsShownAtTheNextStart)
{
    const std::vector<int> entries = singleScreenEntries();
    ASSERT_GT(entries.size(), 10u);
    for (int entry : entries) {
        SCOPED_TRACE(className(entry));
        TCalculatorWindow* w = openEntry(entry);
        TSingleScreenBufferBase& buffer = calc(w).Buffer();
        struct Solved {
            std::string name;
            long double value;
        };
        std::vector<Solved> solved;
        for (std::size_t i = 0; i < buffer.FieldCount(); ++i) {
            const TSSFieldInfo f = buffer.Field(i);
            TcoNumEdit* e = editOf(w, f.Name);
            if (f.Result || !e || e->ReadOnly)
                continue;
            const long double beyond = 1.375L * std::pow(10.0L, e->EditFormat().Digits());
            ASSERT_FALSE(e->CouldBeTyped(beyond));
            try {
                buffer.SetValue(i, beyond);
            } catch (const std::exception&) {
                continue;  // a count its record holds in fewer digits than that
            }
            solved.push_back({f.Name, buffer.Value(i)});
        }
        if (solved.empty())
            ADD_FAILURE() << "no input to check";
        messages.clear();
        EXPECT_TRUE(CloseRegisteredWindow(w));
        w = openEntry(entry);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_TRUE(checked(w, "rbLastCalc"));
        for (const Solved& s : solved) {
            const long double shown = editOf(w, s.name)->NumericValue();
            EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(s.value), 1e-9 * std::fabs(double(s.value)))
                << s.name;
        }
        CloseRegisteredWindow(w);
    }
}

// A key damaged by hand (a list's choice of 70, a rate beyond a float, a date that is none) starts the window
// from its local defaults; a Calc made then, and the close, store that calculation under the user's stored "Last entered
// calculation", and the next start shows it.
TEST_F(SingleScreenStart, ACalculationMadeOverADamagedKeyIsShownAtTheNextStart)
{
    int damaged = 0;
    for (int entry : singleScreenEntries()) {
        SCOPED_TRACE(className(entry));
        const std::string section = sectionOf(entry);
        WriteStartSwitches(*AppInfo, section, TStartSwitches{});
        CloseRegisteredWindow(openEntry(entry));  // the keys of its last calculation stored
        TCalculatorWindow* w = nullptr;
        for (const char* damage : {"70", "-1e39"}) {
            for (const std::string& key : storedKeys(section))
                if (!key.starts_with("Default") && key != "RunTimes")
                    AppInfo->WriteString(section, key, damage);
            w = openEntry(entry);
            if (checked(w, "rbDefaults"))
                break;
            delete w;
            w = nullptr;
        }
        if (!w)
            continue;  // every key a double holds, so none is damaged by a number
        ++damaged;
        EXPECT_TRUE(checked(w, "rbLocal"));
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (!e->ReadOnly && e->isEnabled() && !OptionsPageOf(w)->isAncestorOf(e)) {
                e->SetNumericValue(21);
                break;
            }
        w->findChild<QPushButton*>("btnCalc")->click();
        const std::vector<std::string> calculated = inputsShown(w);
        messages.clear();
        EXPECT_TRUE(CloseRegisteredWindow(w));
        EXPECT_EQ(AppInfo->ReadString(section, "DefaultLastenteredcalculation", ""), "1");
        w = openEntry(entry);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_TRUE(checked(w, "rbLastCalc"));
        EXPECT_EQ(inputsShown(w), calculated);
        CloseRegisteredWindow(w);
    }
    EXPECT_GT(damaged, 10);
}

}  // namespace single_screen_start
