// Every registered window under a United States and a decimal-comma profile, as a user of each country types:
// each number field of the page a window starts on, typed key by key ("7.25" / "7,25", a grouped amount
// "1,234.50" / "1.234,50"), holds the figure typed, unless the window says why not; the document it then
// writes, a second window reads and writes again byte for byte; a window without documents shows in its next
// window the last calculation its close kept under "Last entered calculation".
//
// The rows are the registry's: a window registered later is checked under both profiles without a line here.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The keys a field of this format takes for a figure the user's country writes, and that figure: a grouped
// amount where the field has room for four whole digits, else 7.25, each to the field's decimals.
struct Typed {
    QString keys;
    long double value;
};
Typed KeysFor(const TEzEditFormat& f)
{
    const QString point = NumEdDecimalSeparator(), group = NumEdThousandSeparator();
    const int decimals = std::clamp(f.Decimals(), 0, 2);
    if (f.Digits() >= 4)
        return {QStringLiteral("1") + group + QStringLiteral("234") +
                    (decimals ? point + QStringLiteral("50").left(decimals) : QString()),
                decimals ? 1234.5L : 1234.0L};
    static const long double kSeven[] = {7.0L, 7.2L, 7.25L};
    return {QStringLiteral("7") + (decimals ? point + QStringLiteral("25").left(decimals) : QString()), kSeven[decimals]};
}

class CountryFormats : public RegisteredWindowTest, public ::testing::WithParamInterface<Param> {
protected:
    CountryFormats() : RegisteredWindowTest("tallyra-country-formats-") {}
    void SetUp() override
    {
        SetUpWindows(std::get<0>(GetParam()));
        if (HasFatalFailure())
            return;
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
    static void typeAndLeave(QWidget* w, TcoNumEdit* e, const QString& keys)
    {
        QApplication::setActiveWindow(w);
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, keys);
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
        const Typed typed = KeysFor(e->EditFormat());
        SCOPED_TRACE(e->objectName().toStdString() + " typed " + typed.keys.toStdString());
        messages.clear();
        typeAndLeave(w, e.data(), typed.keys);
        names.push_back(e->objectName().toStdString());
        // A figure the window does not take, it says so; an outlay it shows as the negative it is.
        if (messages.isEmpty()) {
            EXPECT_NEAR(std::fabs(static_cast<double>(e->NumericValue())), static_cast<double>(typed.value), 1e-9);
        }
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
