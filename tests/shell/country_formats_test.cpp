// Every registered window under a United States and a decimal-comma profile, as a user of each country types:
// each number field of the page a window starts on keeps the whole digits and decimals it has in the United
// States (its own: a country changes separators and signs, never digits), takes a figure of all its whole digits
// and all its decimals typed key by key in the country's writing ("100.000.000,12", "10,1234", "100"), and
// shows it so that it reads back as that figure, unless the window says why not; the document it then writes, a
// second window reads and writes again byte for byte; a window without documents shows in its next window the
// last calculation its close kept under "Last entered calculation".
//
// The rows are the registry's: a window registered later is checked under both profiles without a line here.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/common_win32.h"
#include "platform/text_format.h"
#include "platform/widgets/message_box.h"
#include "shell/ez_num_ed.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/country_profile.h"

namespace country_formats {

using Param = std::tuple<std::string, std::string>;  // the window's class, the profile's locale

std::vector<std::string> RegisteredClasses()
{
    std::vector<std::string> classes;
    for (const TCalculatorEntry& e : CalculatorEntries())
        classes.emplace_back(e.className);
    return classes;
}

// The whole digits and decimals of a field in the United States: those its design gives it.
struct Digits {
    int whole, decimals;
};
using Designs = std::map<std::string, Digits>;

// The keys for a figure with all a field's whole digits and all its decimals as the user's country writes it
// ("100.000.000,12"; grouped only where the field groups), and that figure. A figure has 15 significant
// digits at most (what an edit can carry), so a field with more places gets fewer whole digits; each decimal
// place is a digit other than 0, so that a dropped last place shows.
struct Typed {
    QString keys;
    long double value;
};
Typed KeysFor(const Digits& design, const TEzEditFormat& shown)
{
    const int decimals = design.decimals;
    const int whole = std::max(1, std::min(design.whole, 15 - decimals));
    std::string plain = "1" + std::string(static_cast<std::size_t>(whole - 1), '0');
    QString keys = QString::fromStdString(plain);
    if (shown.UseThousandSeparator())
        for (qsizetype at = keys.size() - 3; at > 0; at -= 3)
            keys.insert(at, NumEdThousandSeparator());
    if (decimals > 0) {
        std::string places;
        for (int i = 0; i < decimals; ++i)
            places += static_cast<char>('1' + i % 9);
        plain += "." + places;
        keys += NumEdDecimalSeparator() + QString::fromStdString(places);
    }
    long double value = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return {keys, value};
}

class CountryFormats : public RegisteredWindowTest, public ::testing::WithParamInterface<Param> {
protected:
    CountryFormats() : RegisteredWindowTest("tallyra-country-formats-") {}
    void SetUp() override
    {
        SetUpWindows(std::get<0>(GetParam()));
        if (HasFatalFailure())
            return;
        {
            // The digits each field has in the United States, from a window opened there and put away.
            const CountryProfile us("C");
            CancelModals modals;
            QWidget* w = open();
            w->show();
            QApplication::processEvents();
            for (TcoNumEdit* e : typedFields(w))
                designs_[e->objectName().toStdString()] = {e->EditFormat().Digits(), e->EditFormat().Decimals()};
            deleteCalculatorWindows();
            messages.clear();
        }
        profile_.emplace(std::get<1>(GetParam()));
        if (!profile_->available())
            GTEST_SKIP() << std::get<1>(GetParam()) << " is not installed";
    }
    void TearDown() override
    {
        // The windows go under the profile they were opened in.
        deleteCalculatorWindows();
        profile_.reset();
        RegisteredWindowTest::TearDown();
    }

    // The number fields a user types into on the page the window starts on.
    static std::vector<QPointer<TcoNumEdit>> typedFields(QWidget* w)
    {
        std::vector<QPointer<TcoNumEdit>> fields;
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (!e->ReadOnly && e->isEnabled() && e->isVisible() && !e->objectName().isEmpty() &&
                e->focusPolicy() != Qt::NoFocus)
                fields.push_back(e);
        return fields;
    }
    static void typeInto(QWidget* w, TcoNumEdit* e, const QString& keys)
    {
        QApplication::setActiveWindow(w);
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, keys);
    }
    static void leave(TcoNumEdit* e)
    {
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Each field's text as the window shows it, by name.
    static std::vector<std::pair<std::string, std::string>> shown(QWidget* w, const std::vector<std::string>& names)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& n : names)
            if (auto* e = w->findChild<TcoNumEdit*>(QString::fromStdString(n)))
                out.emplace_back(n, e->GetFormattedText().toStdString());
        return out;
    }
    // "Last entered calculation" chosen on the Options page, as the user clicks its tab and back; false where
    // the window offers no such choice.
    static bool chooseLastCalculation(QWidget* w)
    {
        QWidget* page = OptionsPageOf(w);
        auto* last = page ? page->findChild<QRadioButton*>("rbLastCalc") : nullptr;
        QTabWidget* tabs = nullptr;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (page && t->indexOf(page) >= 0)
                tabs = t;
        if (!last || !tabs)
            return false;
        const int start = tabs->currentIndex();
        tabs->setCurrentWidget(page);
        last->click();
        tabs->setCurrentIndex(start);
        QApplication::processEvents();
        return true;
    }

    // File > Save As under the name; the bytes written, empty when the window wrote nothing.
    std::string saveAs(QWidget* w, const std::filesystem::path& path)
    {
        dialogAnswer = QString::fromStdString(path.string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        QApplication::processEvents();
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::optional<CountryProfile> profile_;
    Designs designs_;
};

TEST_P(CountryFormats, EachNumberFieldTakesTheFigureTypedAndWhatItKeepsReadsBackTheSame)
{
    CancelModals modals;  // a dialog a field opens is no figure of its own
    QPointer<TCalculatorWindow> w = open();
    w->show();
    QApplication::processEvents();
    const TDocumentDeclaration* declared = DeclarationOf(w);
    const bool documents = declared && declared->documents &&
                           !CalculatorEntries()[static_cast<std::size_t>(entry_)].ownLifeCycle;
    const bool lastCalculation = !documents && chooseLastCalculation(w);
    std::vector<std::string> names;
    for (const QPointer<TcoNumEdit>& e : typedFields(w)) {
        if (!e || !e->isVisible() || !e->isEnabled())
            continue;  // another field's figure put it away
        const std::string name = e->objectName().toStdString();
        const auto design = designs_.find(name);
        ASSERT_NE(design, designs_.end()) << name << " is a field of this country only";
        // The country's format over the field's own: never fewer whole digits or decimals.
        for (const TEzEditFormat* f : {static_cast<const TEzEditFormat*>(&e->EditFormat()), static_cast<const TEzEditFormat*>(&e->DisplayFormat())}) {
            EXPECT_GE(f->Digits(), design->second.whole) << name;
            EXPECT_GE(f->Decimals(), design->second.decimals) << name;
        }
        const Typed typed = KeysFor(design->second, e->EditFormat());
        SCOPED_TRACE(name + " typed " + typed.keys.toStdString());
        messages.clear();
        typeInto(w, e.data(), typed.keys);
        // Taken exactly, every key; a figure the window does not take, it says so.
        if (messages.isEmpty()) {
            EXPECT_EQ(e->NumericValue(), typed.value);
        }
        leave(e.data());
        names.push_back(name);
        if (!messages.isEmpty() || !e)
            continue;
        // Left, it shows the figure typed (an outlay as the negative it is, a record's single precision
        // within its last place shown), and what it shows reads back as what it holds.
        const double halfPlace = 0.5 * std::pow(10.0, -e->DisplayFormat().Decimals());
        const double held = static_cast<double>(e->NumericValue());
        EXPECT_NEAR(std::fabs(held), static_cast<double>(typed.value), halfPlace);
        const double shown = ParseDisplayedNumber(e->DisplayedText().toStdString(), platform::text::current());
        EXPECT_NEAR(shown, held, halfPlace) << e->DisplayedText().toStdString();
    }
    messages.clear();
    if (documents) {
        // The document it writes, a second window reads and writes again byte for byte.
        if (declared->documentIsCalculated)
            if (auto* calc = w->findChild<QPushButton*>("btnCalc"))
                calc->click();
        const std::string first = saveAs(w, folder / "Data" / "first.doc");
        if (first.empty())
            return;  // none without a schedule it calculates: the window's own tests
        TCalculatorWindow* second = open(2);
        DocumentCommandsOf(second).OpenNamedFile(QString::fromStdString((folder / "Data" / "first.doc").string()));
        QApplication::processEvents();
        EXPECT_EQ(saveAs(second, folder / "Data" / "second.doc"), first);
        return;
    }
    // Without documents, the last calculation the close keeps is what the next window shows.
    if (auto* calc = w->findChild<QPushButton*>("btnCalc"))
        calc->click();
    const auto before = shown(w, names);
    if (!lastCalculation || !messages.isEmpty() || !CloseRegisteredWindow(w) || !messages.isEmpty())
        return;  // refused, or kept open over an input: the window's own tests
    EXPECT_EQ(shown(open(), names), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, CountryFormats,
                         ::testing::Combine(::testing::ValuesIn(RegisteredClasses()),
                                            ::testing::Values(std::string("C"), std::string(kDecimalCommaLocale))),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == "C" ? "_UnitedStates" : "_DecimalComma");
                         });

}  // namespace country_formats
