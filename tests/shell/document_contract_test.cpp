// The document contract over every registered document kind, one column a rule: what a window writes its own
// reader takes (Save As, the close's autosave; fresh, the sample document, inputs at the edges of the fields);
// a refused file changes nothing (the next Save writes the document open before, byte for byte); a document
// opens over a shown one with a row selected; an unreadable autosave starts the window as a fresh start does,
// also after a Calc in an earlier run, stays as it is while nothing is autosaved and is kept aside by the close
// that autosaves a change; a killed save's temporary is swept; a full disk keeps
// no window from opening; what a window shows after its save is what a second window reads back, each field of
// its document at each of its edges.
//
// The rows are the registry's: a kind registered later is checked without a line here. A window left out
// of a column, or with a fault mended elsewhere, says so in its row below.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>

#include "calculators/registry.h"
#include "core/common_types_texts.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/full_disk.h"
#include "tests/support/point_number.h"

namespace fs = std::filesystem;

namespace {

// A window with a life cycle of its own says so in its registry row, and a window whose document holds what Calc
// made in its declaration (Calc then runs before each save).

// Every registered calculator with documents.
std::vector<std::string> contractDocumentKinds()
{
    std::vector<std::string> kinds;
    for (const TCalculatorRow& row : CalculatorEntries())
        if (row.documentKind != 0 && row.extension)
            kinds.emplace_back(row.className);
    return kinds;
}

std::string contractFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeContractFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Two documents hold the same inputs: the same text, and the same numbers but for the last bits of a total
// summed in another order. Says the first line that differs.
::testing::AssertionResult sameDocument(const std::string& written, const std::string& again)
{
    static const std::regex number(R"(-?\d+(\.\d+)?(E[-+]?\d+)?)");
    const auto tokens = [&](const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
            out.push_back(text.substr(at, static_cast<std::size_t>(it->position()) - at));
            out.push_back(it->str());
            at = static_cast<std::size_t>(it->position() + it->length());
        }
        out.push_back(text.substr(at));
        return out;
    };
    const std::vector<std::string> a = tokens(written), b = tokens(again);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : std::string(), y = i < b.size() ? b[i] : std::string();
        bool same = x == y;
        if (!same && i % 2 == 1 && !x.empty() && !y.empty()) {
            const double u = PointNumber(x), v = PointNumber(y);
            same = std::fabs(u - v) <= 1e-5 + 1e-12 * std::max(std::fabs(u), std::fabs(v));
        }
        if (!same) {
            const std::size_t from = written.rfind('\n', offset) == std::string::npos ? 0 : written.rfind('\n', offset) + 1;
            return ::testing::AssertionFailure()
                   << "differs at \"" << x << "\" / \"" << y << "\" in the line: "
                   << written.substr(from, std::min<std::size_t>(160, written.size() - from));
        }
        offset += x.size();
    }
    return ::testing::AssertionSuccess();
}

// Cells kept out of the columns below: a field that stands for a result where its edge puts it (compared as
// results are, that is not at all), a fault not mended yet (the row goes with its mend), or what a Calc says
// that is no refusal of its calculation. Each row: the column, the kind, the field (a prefix) whose edge is
// meant, or which an unreadable autosave's start shows, or the start of the Calc's words, and why.
enum class TColumn { UnreadableAutosave, Edges, CalcNote };
struct TKeptOut {
    TColumn column;
    const char* kind;
    const char* field;
    const char* fault;
};
const TKeptOut kKeptOut[] = {
    {TColumn::Edges, "TadvLeaseBuy", "cbxLeasePmtPYR", "with its override off the resale value is worked out: a result, shown as last calculated until Calc"},
    {TColumn::Edges, "TadvLeaseBuy", "cbxPurchasePmtPYR", "with its override off the resale value is worked out: a result, shown as last calculated until Calc"},
    {TColumn::CalcNote, "TcalcNetPV", "Note: no negative cash flows", "a note of a Calc that goes on, not its calculation's refusal"},
    {TColumn::CalcNote, "TcalcIRR", "Note: no negative cash flows", "a note of a Calc that goes on, not its calculation's refusal"},
    {TColumn::CalcNote, "TcalcRentalAnalysis", "Both selling price and appreciation", "Calc settles the price itself, with a note, and the next Calc calculates"},
    {TColumn::CalcNote, "TcalcRentalAnalysis", "Either selling price or appreciation", "Calc settles the price itself, with a note, and the next Calc calculates"},
    {TColumn::UnreadableAutosave, "TcalcMACRS_v2", "oedBusinessUse179", "a field of the section 179 page, which the document does not keep"},
    {TColumn::UnreadableAutosave, "TcalcMACRS_v2", "oedTaxBracket", "a field of the section 179 page, which the document does not keep"},
    {TColumn::UnreadableAutosave, "TcalcMACRS_v2", "oedAssetCost", "a field of the section 179 page, which the document does not keep"},
    {TColumn::UnreadableAutosave, "TcalcMACRS_v2", "oedRecovery179", "a field of the section 179 page, which the document does not keep"},
};
bool keptOut(TColumn column, const std::string& kind, const std::string& field)
{
    return std::any_of(std::begin(kKeptOut), std::end(kKeptOut),
                       [&](const TKeptOut& m) {
                           return m.column == column && kind == m.kind && field.starts_with(m.field);
                       });
}

class DocumentContract : public DocumentWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    DocumentContract() : DocumentWindowTest("tallyra-contract-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        RegisterCalculators();
        entry_ = CalculatorByClass(QString::fromStdString(GetParam()));
        ASSERT_GE(entry_, 0);
        if (const char* own = CalculatorEntries()[static_cast<std::size_t>(entry_)].ownLifeCycle)
            GTEST_SKIP() << "its own life cycle, whose columns tests/cashflow checks: " << own;
        ext_ = CalculatorEntries()[static_cast<std::size_t>(entry_)].extension;
        platform::ui::setAskAnswer(QMessageBox::No);
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }

    TCalculatorWindow* open(int instance = 1) { return OpenRegisteredWindow(entry_, instance); }
    // Closes as the user does, the question (if any) answered No; whether the window closed (a window may
    // refuse to close over an input out of its range). It is gone either way.
    static bool closeWindow(QWidget* w) { return CloseRegisteredWindow(w); }
    static TDocumentCommands& documents(QWidget* w) { return DocumentCommandsOf(w); }
    static QWidget* optionsPage(QWidget* w) { return OptionsPageOf(w); }
    // Whether the widget shows a document's input (not the Options page's local defaults).
    static bool isInput(QWidget* w, QWidget* field)
    {
        QWidget* options = optionsPage(w);
        return !(options && options->isAncestorOf(field));
    }
    fs::path doc(const std::string& stem) const { return folder / "Data" / (stem + "." + ext_); }
    fs::path autosaveOf(QWidget* w) const { return documents(w).State().AutosaveName(); }
    static bool calcFirst(QWidget* w)
    {
        const TDocumentDeclaration* declared = DeclarationOf(w);
        return declared && declared->documentIsCalculated;
    }
    void calcIfAsked(QWidget* w) const
    {
        if (!calcFirst(w))
            return;
        if (auto* calc = w->findChild<QPushButton*>("btnCalc"); calc && calc->isEnabled())
            calc->click();
        QApplication::processEvents();
    }
    // File > Save As under the name; the bytes written, empty when the window wrote nothing.
    std::string saveAs(QWidget* w, const fs::path& path)
    {
        calcIfAsked(w);
        std::error_code ec;
        fs::remove(path, ec);
        dialogAnswer = QString::fromStdString(path.string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        QApplication::processEvents();
        return fs::is_regular_file(path) ? contractFileBytes(path) : std::string();
    }
    // Opens as a recent file or a dropped one does; whether the window took the file.
    static bool openDocument(TCalculatorWindow* w, const fs::path& path)
    {
        platform::ui::guarded(w, [&] { documents(w).OpenNamedFile(QString::fromStdString(path.string())); });
        QApplication::processEvents();
        return documents(w).State().CurrentFile() == path.string();
    }
    // What the window shows as a document's inputs: every field, list, switch, date and grid cell outside the
    // Options page, by name.
    static std::vector<std::string> inputsShown(QWidget* w)
    {
        std::vector<std::string> shown;
        const auto name = [](const QObject* o) { return o->objectName().toStdString(); };
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (isInput(w, e))
                shown.push_back(name(e) + "=" + e->GetFormattedText().toStdString());
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (isInput(w, e) && !e->objectName().isEmpty())
                shown.push_back(name(e) + "=" + e->text().toStdString());
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (isInput(w, c))
                shown.push_back(name(c) + "=" + c->currentText().toStdString());
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (isInput(w, b) && b->isCheckable())
                shown.push_back(name(b) + (b->isChecked() ? "=on" : "=off"));
        for (QDateEdit* d : w->findChildren<QDateEdit*>())
            if (isInput(w, d))
                shown.push_back(name(d) + "=" + d->date().toString(Qt::ISODate).toStdString());
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            const QAbstractItemModel* m = v->model();
            if (!m || !isInput(w, v) || qobject_cast<QComboBox*>(v->parentWidget()))
                continue;
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    shown.push_back(name(v) + "[" + std::to_string(r) + "," + std::to_string(c) +
                                    "]=" + m->index(r, c).data().toString().toStdString());
        }
        return shown;
    }
    // The shown inputs without the fields of kKeptOut.
    std::vector<std::string> withoutKeptOut(std::vector<std::string> shown) const
    {
        std::erase_if(shown, [&](const std::string& s) {
            return keptOut(TColumn::UnreadableAutosave, GetParam(), s);
        });
        return shown;
    }
    // A document input changed as a user would: the first numeric field of the document that takes a value.
    static TcoNumEdit* firstInput(QWidget* w)
    {
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (isInput(w, e) && !e->ReadOnly && e->isEnabled())
                return e;
        return nullptr;
    }
    // Each field of the document set to one of the values at its edges (the largest and smallest it takes, its
    // finest step, nothing), texts with markup, accents and a length, dates at the ends of their range.
    static void typeEdges(QWidget* w, std::mt19937& random)
    {
        const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>()) {
            if (!isInput(w, e) || e->ReadOnly || !e->isEnabled())
                continue;
            const int decimals = std::clamp(e->EditFormat().Decimals(), 0, 6);
            const int digits = std::clamp(e->EditFormat().Digits(), 1, 12);
            const long double step = std::pow(10.0L, -decimals);
            const long double largest = std::pow(10.0L, digits) - step;
            const long double edges[] = {0, step, largest, e->AcceptNegatives ? -largest : step,
                                         std::round(largest / 3 / step) * step};
            e->SetNumericValue(edges[pick(std::size(edges))]);
        }
        static const char* const texts[] = {"", "<a&b> \"q\" 'x'", "Grüße – café €", "   ",
                                            "A rather long description that goes past the width of the field"};
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (!isInput(w, e) || e->isReadOnly() || !e->isEnabled() || e->objectName().isEmpty() ||
                qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            e->setText(QString::fromUtf8(texts[pick(std::size(texts))]));
            emit e->editingFinished();
        }
        for (QComboBox* c : w->findChildren<QComboBox*>())
            if (isInput(w, c) && c->isEnabled() && c->count() > 0 && !c->isEditable())
                c->setCurrentIndex(static_cast<int>(pick(static_cast<std::size_t>(c->count()))));
        for (QDateEdit* d : w->findChildren<QDateEdit*>()) {
            if (!isInput(w, d) || !d->isEnabled() || d->isReadOnly())
                continue;
            const QDate ends[] = {d->minimumDate(), d->maximumDate(), d->date()};
            d->setDate(ends[pick(std::size(ends))]);
            emit d->editingFinished();
        }
        QApplication::processEvents();
    }
    // Selects the first row of every list of the document, as a user clicks into it.
    static void selectRows(QWidget* w)
    {
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
            if (!isInput(w, v) || !v->model() || v->model()->rowCount() == 0 ||
                qobject_cast<QComboBox*>(v->parentWidget()))
                continue;
            v->setCurrentIndex(v->model()->index(v->model()->rowCount() - 1, 0));
        }
        QApplication::processEvents();
    }
    std::string sample() const
    {
        const fs::path path = fs::path(TALLYRA_TEST_DATA) / "documents" / ("sample." + ext_);
        return fs::exists(path) ? contractFileBytes(path) : std::string();
    }
    // File > Save As of what the window shows; a window that writes only a calculated schedule, and whose start
    // does not calculate, shows its sample first. The bytes written, empty when it wrote nothing.
    std::string saveSomething(TCalculatorWindow* w, const fs::path& path, std::optional<long double> input = {})
    {
        if (TcoNumEdit* e = input ? firstInput(w) : nullptr)
            e->SetNumericValue(*input);
        if (std::string written = saveAs(w, path); !written.empty())
            return written;
        const std::string bytes = sample();
        const fs::path from = doc(path.stem().string() + "-sample");
        if (bytes.empty())
            return {};
        writeContractFile(from, bytes);
        if (!openDocument(w, from))
            return {};
        // Added to the sample's value, which keeps the sample's schedule one that calculates.
        if (TcoNumEdit* e = input ? firstInput(w) : nullptr)
            e->SetNumericValue(e->NumericValue() + *input);
        return saveAs(w, path);
    }
    // A document the window wrote itself with one input changed.
    fs::path someDocument(const std::string& stem, long double input)
    {
        const fs::path path = doc(stem);
        const bool written = !saveSomething(open(), path, input).empty();
        deleteCalculatorWindows();
        return written ? path : fs::path();
    }
    // The kind's sample (a plan with debts, a budget with rows) under the name, else one of its own.
    fs::path sampleOrOwnDocument(const std::string& stem, long double input)
    {
        const std::string bytes = sample();
        if (bytes.empty())
            return someDocument(stem, input);
        writeContractFile(doc(stem), bytes);
        return doc(stem);
    }

    // Whether File > Save asks for a name (an untitled document, or the autosave); the dialog is cancelled.
    bool saveAsksForAName(QWidget* w)
    {
        bool asked = false;
        TDocumentCommands::setDialogAnswer([&](bool save, const QString&) {
            asked = asked || save;
            return QString();
        });
        w->findChild<QAction*>("mnuSave")->trigger();
        QApplication::processEvents();
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
        return asked;
    }

    int entry_ = -1;
    std::string ext_;
    // A dialog a save or an open asks (the account's details) is cancelled, as a user in a hurry does.
    std::unique_ptr<CancelModals> modals_ = std::make_unique<CancelModals>();
};

TEST_P(DocumentContract, WhatItWritesItsOwnReaderTakesWithTheSameInputs)
{
    // Written, read back, written again: the second document is the first, byte for byte.
    const auto roundTrip = [&](TCalculatorWindow* w, const std::string& what, bool mustWrite) {
        SCOPED_TRACE(what);
        messages.clear();
        const std::string first = saveAs(w, doc("first"));
        if (first.empty()) {
            // Inputs the window refused to write (said so) were never accepted.
            EXPECT_FALSE(mustWrite || messages.isEmpty()) << "nothing written and nothing said";
            return;
        }
        TCalculatorWindow* again = open(2);
        messages.clear();
        ASSERT_TRUE(openDocument(again, doc("first"))) << "its own document refused: "
                                                         << messages.join(" | ").toStdString();
        EXPECT_TRUE(sameDocument(first, saveAs(again, doc("second"))));
        delete again;
    };
    TCalculatorWindow* fresh = open();
    roundTrip(fresh, "a fresh start", !calcFirst(fresh));
    delete fresh;

    if (const std::string bytes = sample(); !bytes.empty()) {
        writeContractFile(doc("sample"), bytes);
        TCalculatorWindow* w = open();
        ASSERT_TRUE(openDocument(w, doc("sample"))) << messages.join(" | ").toStdString();
        roundTrip(w, "the sample document", true);
        delete w;
    }

    // Inputs at the edges, three draws of the same seed on every run; each kept by the close's autosave too.
    std::mt19937 random(20261217);
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE("edge inputs, draw " + std::to_string(draw));
        TCalculatorWindow* w = open();
        typeEdges(w, random);
        roundTrip(w, "edges", false);
        const std::string saved = fs::exists(doc("first")) ? contractFileBytes(doc("first")) : std::string();
        const fs::path autosave = autosaveOf(w);
        std::error_code ec;
        fs::remove(autosave, ec);
        if (!closeWindow(w) || saved.empty() || !fs::exists(autosave))
            continue;  // refused inputs, or a start choice that keeps no autosave
        TCalculatorWindow* next = open();
        EXPECT_EQ(documents(next).State().CurrentFile(), autosave.string()) << "its own autosave refused";
        EXPECT_TRUE(sameDocument(saved, saveAs(next, doc("third")))) << "the autosave did not keep the inputs";
        deleteCalculatorWindows();
        fs::remove(autosave, ec);
    }
}

TEST_P(DocumentContract, ARefusedFileChangesNothingAndTheNextSaveWritesTheDocumentOpenBefore)
{
    const fs::path good = someDocument("good", 1234);
    if (good.empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    // The document as the window writes it once open: File > Save right after the open.
    TCalculatorWindow* w = open();
    ASSERT_TRUE(openDocument(w, good));
    w->findChild<QAction*>("mnuSave")->trigger();
    const std::string before = contractFileBytes(good);
    ASSERT_FALSE(before.empty());

    // The kind's hostile set, made from its own document.
    std::vector<std::pair<std::string, std::string>> hostile = {
        {"0 bytes", ""},
        {"cut", before.substr(0, before.size() / 2)},
        {"NUL", before.substr(0, before.size() / 2) + std::string(1, '\0') + before.substr(before.size() / 2)},
        {"wrong kind", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Budget Calculator=\"Budget\" "
                       "MajorVersion=\"2\" MinorVersion=\"0\"></Budget>"},
        {"invalid UTF-8", std::regex_replace(before, std::regex(">([A-Za-z][^<]*)<"), ">\xC3\x28\xFF$1<")},
        {"random bytes", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe", 18)},
    };
    const std::regex date(R"(\b\d{1,2}/\d{1,2}/\d{4}\b)");
    hostile.emplace_back("year 9999", std::regex_replace(before, date, "12/31/9999"));
    hostile.emplace_back("year 1", std::regex_replace(before, date, "01/01/0001"));
    const std::regex number(R"(>-?\d+(\.\d+)?(E[-+]?\d+)?<)");
    for (const char* n : {"NaN", "INF", "-INF", "1E308", "-1E308"})
        hostile.emplace_back(std::string("numbers ") + n, std::regex_replace(before, number, std::string(">") + n + "<"));

    for (const auto& [what, bytes] : hostile) {
        SCOPED_TRACE(what);
        if (bytes == before)
            continue;  // the kind's document holds nothing of that sort
        const fs::path path = doc("hostile");
        writeContractFile(path, bytes);
        const QString caption = w->windowTitle();
        messages.clear();
        if (!openDocument(w, path)) {
            EXPECT_FALSE(messages.isEmpty()) << "refused without a word";
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(documents(w).State().CurrentFile(), good.string());
            EXPECT_FALSE(documents(w).State().Modified());
            // File > Save, which takes the form's inputs first.
            w->findChild<QAction*>("mnuSave")->trigger();
            const std::string now = contractFileBytes(good);
            ASSERT_TRUE(now == before) << "the next Save wrote something else than the document open: "
                                       << sameDocument(before, now).message();
            continue;
        }
        // A file it took is one its own Save writes so that it reads it again.
        messages.clear();
        const std::string taken = saveAs(w, doc("taken"));
        if (!taken.empty()) {
            TCalculatorWindow* again = open(2);
            EXPECT_TRUE(openDocument(again, doc("taken")))
                << "took the file, then refused its own save of it: " << messages.join(" | ").toStdString();
            delete again;
        }
        ASSERT_TRUE(openDocument(w, good));
    }
}

TEST_P(DocumentContract, ADocumentOpensOverAShownOneWithARowSelected)
{
    const fs::path first = sampleOrOwnDocument("first", 4321);
    const fs::path second = someDocument("second", 1234);
    if (first.empty() || second.empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    // The second document as a window that showed nothing else writes it.
    TCalculatorWindow* alone = open();
    ASSERT_TRUE(openDocument(alone, second)) << messages.join(" | ").toStdString();
    const std::string secondBytes = saveAs(alone, doc("alone"));
    deleteCalculatorWindows();

    // Shown, then closed: the next window starts from its autosave holding it.
    TCalculatorWindow* w = open();
    ASSERT_TRUE(openDocument(w, first)) << messages.join(" | ").toStdString();
    EXPECT_TRUE(closeWindow(w));
    w = open();
    for (const fs::path& next : {second, first, second}) {
        SCOPED_TRACE(next.filename().string());
        selectRows(w);
        messages.clear();
        ASSERT_TRUE(openDocument(w, next)) << messages.join(" | ").toStdString();
    }
    // The details of whom a document is prepared for are the account's, which every opening shares: the
    // sample's stay for the next document without any of its own.
    static const std::regex preparedFor("<PreparedFor>[\\s\\S]*?</PreparedFor>");
    EXPECT_TRUE(sameDocument(std::regex_replace(secondBytes, preparedFor, ""),
                             std::regex_replace(saveAs(w, doc("again")), preparedFor, "")));
}

TEST_P(DocumentContract, AnUnreadableAutosaveStartsAsAFreshStartAndIsKeptAsideByTheCloseThatWritesOverIt)
{
    TCalculatorWindow* fresh = open();
    const std::vector<std::string> freshInputs = inputsShown(fresh);
    const fs::path autosave = autosaveOf(fresh);
    // The other kind's document under this kind's autosave name.
    const std::string otherKind = contractFileBytes(fs::path(TALLYRA_TEST_DATA) / "documents" /
                                          (ext_ == "bdg" ? "sample.nwt" : "sample.bdg"));
    deleteCalculatorWindows();

    // An earlier run of the program calculated something else and closed: its settings (the last inputs, the
    // options a Calc stores) are on disk, and the next run reads them afresh.
    {
        TCalculatorWindow* earlier = open();
        bool shown = false;
        if (const std::string bytes = sample(); !bytes.empty()) {
            writeContractFile(doc("earlier"), bytes);
            shown = openDocument(earlier, doc("earlier"));
        }
        if (TcoNumEdit* e = shown ? nullptr : firstInput(earlier))
            e->SetNumericValue(e->NumericValue() + 1);
        if (auto* calc = earlier->findChild<QPushButton*>("btnCalc"); calc && calc->isEnabled())
            calc->click();
        QApplication::processEvents();
        closeWindow(earlier);
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    }

    const std::string good = sample();
    const std::pair<const char*, std::string> unreadable[] = {
        {"0 bytes", ""},
        {"cut", good.empty() ? std::string("<?xml version=\"1.0\"?><") : good.substr(0, good.size() / 2)},
        {"random bytes", std::string("\x01\x02not a document\xff\x00junk", 24)},
        {"the other kind", otherKind},
        {"a folder", {}},
    };
    // What each close kept aside: its name, and the bytes it held (a folder's, its sentinel's name).
    std::map<fs::path, std::string> keptAside;
    const auto keptNow = [&] {
        std::set<fs::path> names;
        const std::string stem = autosave.filename().string() + ".unreadable";
        for (const auto& f : fs::directory_iterator(autosave.parent_path()))
            if (f.path().filename().string().starts_with(stem))
                names.insert(f.path());
        return names;
    };
    const auto putUnreadable = [&](const std::string& what, const std::string& bytes) {
        std::error_code ec;
        fs::remove_all(autosave, ec);
        if (what == "a folder")
            fs::create_directories(autosave / "kept");
        else
            writeContractFile(autosave, bytes);
    };
    const auto holds = [&](const fs::path& path, const std::string& what, const std::string& bytes) {
        return what == "a folder" ? fs::is_directory(path / "kept") : contractFileBytes(path) == bytes;
    };
    int answer = 0;
    for (const auto& [what, bytes] : unreadable) {
        SCOPED_TRACE(what);
        // Opened and closed with nothing changed: the file stays as it is, and nothing is kept aside.
        putUnreadable(what, bytes);
        messages.clear();
        TCalculatorWindow* w = open();
        EXPECT_EQ(withoutKeptOut(inputsShown(w)), withoutKeptOut(freshInputs));
        EXPECT_FALSE(documents(w).State().Modified());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        if (what == std::string("0 bytes"))
            shot(w, ("unreadable-" + GetParam() + ".png").c_str());
        EXPECT_TRUE(closeWindow(w));
        EXPECT_TRUE(holds(autosave, what, bytes)) << "the autosave was written over";
        EXPECT_EQ(keptNow().size(), keptAside.size());

        // Changed and closed, the save question answered No and Yes in turn: the file is kept aside, said once,
        // and the next start shows the change. A window whose start shows nothing it autosaves (a schedule that
        // does not calculate, no debt to change) is given its sample first, as the user opens a document.
        w = open();
        // The first input the document keeps.
        const auto input = [&]() -> TcoNumEdit* {
            for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
                if (isInput(w, e) && !e->ReadOnly && e->isEnabled() &&
                    !keptOut(TColumn::UnreadableAutosave, GetParam(), e->objectName().toStdString()))
                    return e;
            return nullptr;
        };
        const auto change = [&]() -> TcoNumEdit* {
            TcoNumEdit* e = input();
            if (!e)
                return nullptr;
            // Typed as the user does: into the field, the value, out again.
            QApplication::setActiveWindow(w);
            e->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            e->SetNumericValue(4321);
            e->clearFocus();
            QApplication::processEvents();
            calcIfAsked(w);
            return e;
        };
        bool opened = false;
        const auto autosaves = [&] {
            const TDocumentDeclaration* declared = DeclarationOf(w);
            return (opened || documents(w).State().Modified()) && (!declared->autosaveNow || declared->autosaveNow());
        };
        TcoNumEdit* e = change();
        if (!autosaves() && fs::exists(doc("earlier")) && openDocument(w, doc("earlier"))) {
            opened = true;
            calcIfAsked(w);
            e = input();
        }
        if (!e || !autosaves()) {
            ADD_FAILURE() << "no change the close autosaves";
            closeWindow(w);
            continue;
        }
        const std::string changed = e->GetFormattedText().toStdString();
        const bool yes = answer++ % 2 == 1;
        platform::ui::setAskAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        dialogAnswer = QString::fromStdString(doc("answered").string());
        messages.clear();
        EXPECT_TRUE(closeWindow(w));
        platform::ui::setAskAnswer(QMessageBox::No);
        std::set<fs::path> added = keptNow();
        for (const auto& [name, held] : keptAside)
            added.erase(name);
        ASSERT_EQ(added.size(), 1u) << (yes ? "answered Yes" : "answered No");
        const fs::path kept = *added.begin();
        EXPECT_TRUE(holds(kept, what, bytes)) << "kept aside, but not as it was";
        keptAside[kept] = what == std::string("a folder") ? std::string("a folder") : bytes;
        const auto said = std::count_if(messages.begin(), messages.end(), [&](const QString& m) {
            return m.contains(QString::fromStdString(kept.string()));
        });
        EXPECT_EQ(said, 1) << messages.join(" | ").toStdString();
        TCalculatorWindow* next = open();
        EXPECT_EQ(documents(next).State().CurrentFile(), autosave.string()) << "the change was not autosaved";
        w = next;
        TcoNumEdit* shown = input();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetFormattedText().toStdString(), changed) << shown->objectName().toStdString();
        deleteCalculatorWindows();
    }
    // A later one never wrote over what an earlier close kept.
    for (const auto& [name, held] : keptAside)
        EXPECT_TRUE(held == "a folder" ? fs::is_directory(name / "kept") : contractFileBytes(name) == held) << name;
}

TEST_P(DocumentContract, AKilledSavesTemporaryIsGoneOnceItsFolderIsWritten)
{
    TCalculatorWindow* w = open();
    const fs::path autosaveFolder = autosaveOf(w).parent_path();
    // Left by saves killed in an earlier run of the program, in both folders it writes to.
    const fs::path left[] = {autosaveFolder / (".tallyra-save." + autosaveOf(w).filename().string() + ".Ab12Cd"),
                             folder / "Data" / (".tallyra-save.doc." + ext_ + ".x9Y8z7")};
    for (const fs::path& p : left) {
        writeContractFile(p, "partial");
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    if (saveSomething(w, doc("doc")).empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    EXPECT_TRUE(closeWindow(w));
    w = open();
    saveSomething(w, doc("doc"));
    for (const fs::path& p : left)
        EXPECT_FALSE(fs::exists(p)) << p;
}

TEST_P(DocumentContract, AFullDiskKeepsNoWindowFromOpeningAndIsSaidOnce)
{
    TCalculatorWindow* fresh = open();
    const std::vector<std::string> freshInputs = inputsShown(fresh);
    deleteCalculatorWindows();
    messages.clear();
    {
        FullDisk full;
        QPointer<TCalculatorWindow> w = open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(inputsShown(w), freshInputs);
        QPointer<TCalculatorWindow> second = open(2);
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
        const auto said = std::count_if(messages.begin(), messages.end(),
                                        [](const QString& m) { return m.contains("settings cannot be saved"); });
        EXPECT_EQ(said, 1) << messages.join(" | ").toStdString();
        deleteCalculatorWindows();
    }
}

// An untitled document is never proposed under the autosave's name: saved there, the next close would write
// over it.
TEST_P(DocumentContract, SaveAsProposesAnUntitledDocumentANameOtherThanTheAutosaves)
{
    TCalculatorWindow* w = open();
    QString proposed;
    TDocumentCommands::setDialogAnswer([&](bool, const QString& name) {
        proposed = name;
        return QString();
    });
    w->findChild<QAction*>("mniSaveAs")->trigger();
    TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
    if (proposed.isEmpty() && calcFirst(w))
        GTEST_SKIP() << "Save As of an uncalculated schedule says so before any dialog";
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_FALSE(documents(w).State().IsAutosave(proposed.toStdString())) << proposed.toStdString();
}

// The recent files are the kind's: a second window lists what the first saved.
TEST_P(DocumentContract, EveryWindowOfTheKindListsItsRecentFiles)
{
    TCalculatorWindow* first = open();
    if (saveSomething(first, doc("recent")).empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    TCalculatorWindow* second = open(2);
    const QAction* item = second->findChild<QAction*>("mniFile1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->text().endsWith(QString::fromStdString(doc("recent").string()))) << item->text().toStdString();
    if (auto* file = second->findChild<QMenu*>("mnuFile")) {
        file->popup(QPoint(0, 0));
        QApplication::processEvents();
        shot(file, ("recent-" + GetParam() + ".png").c_str());
        file->close();
    }
}

// An import stands for no file: after a document was open, File > File Import... of a text file takes its flows,
// and the window's caption is an untitled document's; Save asks for a name, and neither the document open before
// nor the text file is written unless the user names it; the close asks about the change.
TEST_P(DocumentContract, AnImportSavesOverNeitherTheDocumentItReplacedNorTheFileItRead)
{
    TCalculatorWindow* w = open();
    QAction* import = nullptr;
    if (QMenu* file = w->findChild<QMenu*>("mnuFile"))
        for (QAction* a : file->actions())
            if (a->text().contains("Import"))
                import = a;
    if (!import)
        GTEST_SKIP() << "no import";
    deleteCalculatorWindows();
    const fs::path opened = sampleOrOwnDocument("opened", 1234);
    ASSERT_FALSE(opened.empty());
    const fs::path text = folder / "Data" / "flows.txt";
    writeContractFile(text, "01/15/2024,-1000\n06/30/2024,300\n12/31/2024,400\n06/30/2025,500\n");
    const std::string openedBytes = contractFileBytes(opened), textBytes = contractFileBytes(text);

    w = open();
    ASSERT_TRUE(openDocument(w, opened)) << messages.join(" | ").toStdString();
    const auto recent = documents(w).State().Recent();
    dialogAnswer = QString::fromStdString(text.string());
    messages.clear();
    for (QAction* a : w->findChild<QMenu*>("mnuFile")->actions())
        if (a->text().contains("Import"))
            a->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(documents(w).State().Modified());
    for (const fs::path& named : {opened, text})
        EXPECT_FALSE(w->windowTitle().contains(QString::fromStdString(named.filename().string())))
            << w->windowTitle().toStdString();
    EXPECT_EQ(documents(w).State().Recent(), recent);
    shot(w, ("imported-" + GetParam() + ".png").c_str());

    // File > Save asks for a name; cancelled, nothing is written.
    EXPECT_TRUE(saveAsksForAName(w)) << "Save wrote without asking for a name";
    EXPECT_TRUE(contractFileBytes(opened) == openedBytes) << "the document open before the import was written over";
    EXPECT_TRUE(contractFileBytes(text) == textBytes) << "the imported file was written over";

    // The close asks about the change; answered No, neither file is written.
    messages.clear();
    EXPECT_TRUE(closeWindow(w));
    EXPECT_FALSE(messages.isEmpty()) << "the imported flows closed without a question";
    EXPECT_TRUE(contractFileBytes(opened) == openedBytes);
    EXPECT_TRUE(contractFileBytes(text) == textBytes);
}

// ---------------------------------------------------------------------------------------------------------
// What a window shows after its save is what a second window shows from the file: one field of the document at a
// time at one of the edges it takes, the others as the kind's sample (or the window's own document) holds them.

// One field of the document set to one of its edges, as the user sets it: into the field, the value, out again.
struct TFieldEdge {
    std::string field;  // its object name
    std::string what;
    std::function<void(QWidget*)> set;
};

class DocumentContractEdges : public DocumentContract {
protected:
    static QWidget* inputNamed(QWidget* w, const std::string& name)
    {
        for (QWidget* c : w->findChildren<QWidget*>(QString::fromStdString(name)))
            if (isInput(w, c))
                return c;
        return nullptr;
    }
    static void enterAndLeave(QWidget* w, QWidget* field, const std::function<void()>& change)
    {
        QApplication::setActiveWindow(w);
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const bool focused = field->hasFocus();
        change();
        if (focused) {
            field->clearFocus();
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            emit line->editingFinished();
        } else if (auto* date = qobject_cast<QDateEdit*>(field)) {
            emit date->editingFinished();
        }
        QApplication::processEvents();
    }
    // Texts of the field's whole length that its validator takes: plain letters, and markup with accents and a
    // character beyond windows-1252; else the first single letter repeated that it takes.
    static std::vector<std::pair<std::string, QString>> textsAtLength(const QLineEdit& e)
    {
        const auto repeated = [&](const char* unit) {
            QString text;
            while (text.size() < e.maxLength())
                text += QString::fromUtf8(unit);
            text.truncate(e.maxLength());
            return text;
        };
        const auto takes = [&](QString text) {
            int at = 0;
            return !e.validator() || e.validator()->validate(text, at) == QValidator::Acceptable;
        };
        const std::string length = " " + std::to_string(e.maxLength());
        std::vector<std::pair<std::string, QString>> texts;
        for (const auto& [what, unit] : {std::pair{"letters at its length", "Abcdefghij"},
                                         {"markup and accents at its length", "<&>\"'\xC3\xA9\xE2\x82\xAC\xCE\xA9-9"}})
            if (takes(repeated(unit)))
                texts.emplace_back(what + length, repeated(unit));
        for (const char* unit : {"Y", "N", "9", "0", "A"})
            if (texts.empty() && takes(repeated(unit)))
                texts.emplace_back(std::string(unit) + " at its length" + length, repeated(unit));
        return texts;
    }
    // Every edge of every field of the document the window shows now, from its own fields: each numeric
    // field at the largest and smallest value its mask takes and at its finest step, each text at its length
    // and empty, each choice, each date field's first and last day, each check box toggled.
    static std::vector<TFieldEdge> edgesOf(QWidget* w)
    {
        std::vector<TFieldEdge> edges;
        const auto takes = [&](QWidget* c) { return isInput(w, c) && c->isEnabled() && !c->objectName().isEmpty(); };
        const auto add = [&](QWidget* c, std::string what, std::function<void(QWidget*)> set) {
            edges.push_back({c->objectName().toStdString(), std::move(what), std::move(set)});
        };
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>()) {
            if (!takes(e) || e->ReadOnly)
                continue;
            const long double step = std::pow(10.0L, -e->EditFormat().Decimals());
            const long double largest = std::pow(10.0L, e->EditFormat().Digits()) - step;
            const std::pair<const char*, long double> values[] = {
                {"largest", largest}, {"smallest", e->AcceptNegatives ? -largest : 0}, {"finest step", step}};
            for (const auto& [what, v] : values)
                add(e, what + (" " + std::to_string(static_cast<double>(v))), [v](QWidget* f) {
                    enterAndLeave(f->window(), f, [&] { static_cast<TcoNumEdit*>(f)->SetNumericValue(v); });
                });
        }
        for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
            if (!takes(e) || e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) ||
                qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            QString empty;
            int at = 0;
            std::vector<std::pair<std::string, QString>> texts = textsAtLength(*e);
            if (!e->validator() || e->validator()->validate(empty, at) != QValidator::Invalid)
                texts.emplace_back("empty", QString());
            for (const auto& [what, text] : texts)
                add(e, what, [text](QWidget* f) {
                    enterAndLeave(f->window(), f, [&] { static_cast<QLineEdit*>(f)->setText(text); });
                });
        }
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            if (!takes(c) || c->isEditable())
                continue;
            for (int i = 0; i < c->count(); ++i)
                if (i != c->currentIndex())
                    add(c, "choice " + c->itemText(i).toStdString(), [i](QWidget* f) {
                        auto* box = static_cast<QComboBox*>(f);
                        enterAndLeave(f->window(), f, [&] {
                            box->setCurrentIndex(i);
                            emit box->activated(i);
                        });
                    });
        }
        for (QDateEdit* d : w->findChildren<QDateEdit*>()) {
            if (!takes(d) || d->isReadOnly())
                continue;
            for (const auto& [what, day] : {std::pair{"first day", d->minimumDate()}, {"last day", d->maximumDate()}})
                add(d, what + (" " + day.toString(Qt::ISODate).toStdString()), [day](QWidget* f) {
                    enterAndLeave(f->window(), f, [&] { static_cast<QDateEdit*>(f)->setDate(day); });
                });
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (takes(b) && b->isCheckable() && !(qobject_cast<QRadioButton*>(b) && b->isChecked()))
                add(b, "toggled", [](QWidget* f) { static_cast<QAbstractButton*>(f)->click(); });
        return edges;
    }
    // The name a shown entry ("oedRate=5.0000", "sgCF[0,1]=...") is of.
    static std::string fieldOf(const std::string& entry) { return entry.substr(0, entry.find_first_of("=[")); }
    // The figure of a numeric field's text: its digits, point and sign ("($1,234.50)" is -1234.5).
    static double figureOf(const std::string& entry)
    {
        std::string digits;
        for (char c : entry.substr(entry.find('=') + 1))
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-')
                digits += c;
        const bool negative = entry.find('(') != std::string::npos;
        return (negative ? -1 : 1) * (digits.empty() ? 0.0 : PointNumber(digits));
    }
    // A real's text in a document: 15 significant digits, the exponent after "E".
    static std::string documentText(double v)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.15G", v);
        return std::regex_replace(text, std::regex("E([-+])0*"), "E$1");
    }
    // Names the fields of the document two windows show differently; the field held in single precision
    // compares at that precision.
    static ::testing::AssertionResult sameShown(const std::vector<std::string>& saved,
                                                const std::vector<std::string>& read,
                                                const std::set<std::string>& compared, const std::string& single)
    {
        const auto ofDocument = [&](const std::vector<std::string>& shown) {
            std::vector<std::string> out;
            std::copy_if(shown.begin(), shown.end(), std::back_inserter(out),
                         [&](const std::string& s) { return compared.contains(fieldOf(s)); });
            return out;
        };
        const std::vector<std::string> a = ofDocument(saved), b = ofDocument(read);
        std::string differ;
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
            if (x == y || (!single.empty() && fieldOf(x) == single && fieldOf(y) == single &&
                           static_cast<float>(figureOf(x)) == static_cast<float>(figureOf(y))))
                continue;
            differ += "\n  shown after the save: " + x.substr(0, 120) + "\n  read back:            " + y.substr(0, 120);
        }
        if (differ.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differ;
    }
};

TEST_P(DocumentContractEdges, WhatAWindowShowsAfterItsSaveIsWhatItReadsBackAtEveryEdgeOfItsFields)
{
    // The document every edge starts from: the kind's sample, else one the window writes itself.
    const fs::path base = doc("base");
    if (const std::string bytes = sample(); !bytes.empty())
        writeContractFile(base, bytes);
    else if (saveSomething(open(), base).empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    deleteCalculatorWindows();
    TCalculatorWindow* w = open();
    // The second window shows a document of its own when each file opens over it.
    TCalculatorWindow* reader = open(2);
    ASSERT_TRUE(openDocument(reader, base)) << messages.join(" | ").toStdString();

    struct Outcome {
        std::string edge, single;
        std::vector<std::string> shown, read;
        std::string typed;  // a text as the user left it, which no save may cut
    };
    std::vector<Outcome> outcomes;
    // The fields whose edges changed what the window wrote; the others are no field of the document (the
    // MACRS window's section 179 page), whatever they show.
    std::set<std::string> fields, kept;
    const auto sweep = [&](const fs::path& from) {
        std::set<std::string> before = fields;
        EXPECT_TRUE(openDocument(w, from)) << messages.join(" | ").toStdString();
        const std::string unchanged = saveAs(w, doc("unchanged"));
        for (const TFieldEdge& edge : edgesOf(w)) {
            if (before.contains(edge.field) || keptOut(TColumn::Edges, GetParam(), edge.field))
                continue;
            fields.insert(edge.field);
            SCOPED_TRACE(edge.field + ": " + edge.what);
            if (!openDocument(w, from)) {
                ADD_FAILURE() << "its own document refused: " << messages.join(" | ").toStdString();
                return;
            }
            QWidget* field = inputNamed(w, edge.field);
            if (!field || !field->isEnabled())
                continue;
            edge.set(field);
            const auto* line = qobject_cast<QLineEdit*>(field);
            const std::string typed = line ? edge.field + "=" + line->text().toStdString() : std::string();
            messages.clear();
            const std::string written = saveAs(w, doc("edge"));
            if (written.empty()) {
                // Refused, and said so: the field did not take the value after all.
                EXPECT_FALSE(messages.isEmpty()) << "nothing written and nothing said";
                continue;
            }
            if (written == unchanged)
                continue;
            kept.insert(edge.field);
            Outcome o{edge.field + ": " + edge.what, {}, inputsShown(w), {}, messages.isEmpty() ? typed : ""};
            // A value the document holds in single precision is written widened from it.
            if (auto* number = qobject_cast<TcoNumEdit*>(field)) {
                const double v = static_cast<double>(number->NumericValue());
                const auto holds = [&](double x) { return written.find(">" + documentText(x) + "<") != std::string::npos; };
                if (static_cast<float>(v) != v && holds(static_cast<float>(v)) && !holds(v))
                    o.single = edge.field;
            }
            messages.clear();
            if (!openDocument(reader, doc("edge")))
                ADD_FAILURE() << "its own document refused: " << messages.join(" | ").toStdString();
            else
                o.read = inputsShown(reader);
            outcomes.push_back(std::move(o));
        }
    };
    sweep(base);
    // The fields a check box enables (an issue date, a call): every box toggled, then their edges too.
    ASSERT_TRUE(openDocument(w, base));
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (isInput(w, b) && b->isEnabled() && b->isCheckable() && !(qobject_cast<QRadioButton*>(b) && b->isChecked()))
            b->click();
    QApplication::processEvents();
    if (!saveAs(w, doc("toggled")).empty())
        sweep(doc("toggled"));

    // The document's fields are compared; what Calc or an opening makes of them (results, schedules, tables)
    // is the windows' own.
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.edge);
        if (o.read.empty())
            continue;
        EXPECT_TRUE(sameShown(o.shown, o.read, kept, o.single));
        if (!o.typed.empty()) {
            EXPECT_TRUE(std::find(o.read.begin(), o.read.end(), o.typed) != o.read.end())
                << "a text cut without a word: " << o.typed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentContractEdges, ::testing::ValuesIn(contractDocumentKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentContract, ::testing::ValuesIn(contractDocumentKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A document the user hands over at the start (named on the command line, dropped on the main window), under
// either start choice: its window opens it as File > Open does, or refuses it in its one open message naming the
// file and shows what a start without a document shows.
class HandedOverDocument : public DocumentContract {
protected:
    TCalculatorWindow* handOver(const fs::path& document)
    {
        return OpenRegisteredWindow(entry_, 1, QString::fromStdString(document.string()));
    }
    // The start choice stored as the user leaves the Options page on it.
    void chooseStart(bool lastCalc)
    {
        TCalculatorWindow* w = open();
        QWidget* page = optionsPage(w);
        ASSERT_NE(page, nullptr);
        auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentWidget(page);
        w->findChild<QRadioButton*>(lastCalc ? "rbLastCalc" : "rbDefaults")->setChecked(true);
        tabs->setCurrentIndex(0);
        delete w;
    }
    // The kind's recent files, as a new user's.
    static void forgetRecentFiles(const TDocumentKind& kind)
    {
        for (int i = 1; i <= TDocumentState::kRecentCount; ++i)
            AppInfo->WriteString(kind.section, "RecentFileName" + std::to_string(i), "");
    }
};

TEST_P(HandedOverDocument, OpensAsFileOpenOpensItOrIsRefusedInTheWindowsOneMessage)
{
    const fs::path handed = sampleOrOwnDocument("handed", 1234);
    if (handed.empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    // Under "Last entered calculation" the start shows an autosave the window wrote.
    const fs::path autosaved = someDocument("autosaved", 21);  // a value every first field can be typed with
    TCalculatorWindow* first = open();
    const fs::path autosave = autosaveOf(first);
    const TDocumentKind kind = documents(first).State().Kind();
    deleteCalculatorWindows();
    const std::string otherKind = contractFileBytes(fs::path(TALLYRA_TEST_DATA) / "documents" /
                                                    (ext_ == "bdg" ? "sample.nwt" : "sample.bdg"));
    const std::string good = contractFileBytes(handed);
    const std::pair<const char*, std::string> unreadable[] = {
        {"0 bytes", ""},
        {"cut", good.substr(0, good.size() / 2)},
        {"random bytes", std::string("\x01\x02not a document\xff\x00junk", 24)},
        {"the other kind", otherKind},
        {"a folder", {}},
    };
    for (const bool lastCalc : {true, false}) {
        SCOPED_TRACE(lastCalc ? "Last entered calculation" : "Defaults");
        chooseStart(lastCalc);
        const auto putAutosave = [&] {
            std::error_code ec;
            if (lastCalc && !autosaved.empty())
                fs::copy_file(autosaved, autosave, fs::copy_options::overwrite_existing, ec);
            else
                fs::remove(autosave, ec);
        };
        // A start without a document, then File > Open of the document over it.
        putAutosave();
        forgetRecentFiles(kind);
        TCalculatorWindow* plain = open();
        const std::vector<std::string> startInputs = inputsShown(plain);
        const QString startCaption = plain->windowTitle();
        const std::string startFile = documents(plain).State().CurrentFile();
        calcIfAsked(plain);
        const bool startSaveAsks = saveAsksForAName(plain);
        messages.clear();
        ASSERT_TRUE(openDocument(plain, handed)) << messages.join(" | ").toStdString();
        const QStringList openSaid = messages;
        const std::vector<std::string> openedInputs = inputsShown(plain);
        const QString openedCaption = plain->windowTitle();
        const bool openedModified = documents(plain).State().Modified();
        const auto openedRecent = documents(plain).State().Recent();
        EXPECT_EQ(openedRecent[0], handed.string());
        deleteCalculatorWindows();

        putAutosave();
        forgetRecentFiles(kind);
        messages.clear();
        TCalculatorWindow* w = handOver(handed);
        EXPECT_EQ(messages, openSaid);
        EXPECT_EQ(inputsShown(w), openedInputs);
        EXPECT_EQ(w->windowTitle(), openedCaption);
        EXPECT_EQ(documents(w).State().CurrentFile(), handed.string());
        EXPECT_EQ(documents(w).State().Recent(), openedRecent);
        EXPECT_EQ(documents(w).State().Modified(), openedModified);
        deleteCalculatorWindows();

        for (const auto& [what, bytes] : unreadable) {
            SCOPED_TRACE(what);
            const fs::path damaged = doc("damaged");
            std::error_code ec;
            fs::remove_all(damaged, ec);
            const bool isFolder = std::string(what) == "a folder";
            if (isFolder)
                fs::create_directories(damaged / "kept");
            else
                writeContractFile(damaged, bytes);
            putAutosave();
            messages.clear();
            TCalculatorWindow* refused = handOver(damaged);
            ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
            EXPECT_TRUE(messages[0].contains(QString::fromStdString(damaged.string()))) << messages[0].toStdString();
            EXPECT_EQ(inputsShown(refused), startInputs);
            EXPECT_EQ(refused->windowTitle(), startCaption);
            EXPECT_EQ(documents(refused).State().CurrentFile(), startFile);
            EXPECT_FALSE(documents(refused).State().Modified());
            EXPECT_TRUE(documents(refused).State().SaveNeedsName());
            calcIfAsked(refused);
            EXPECT_EQ(saveAsksForAName(refused), startSaveAsks);
            closeWindow(refused);
            if (isFolder)
                EXPECT_TRUE(fs::is_directory(damaged / "kept"));
            else
                EXPECT_TRUE(contractFileBytes(damaged) == bytes) << "the handed-over file was written over";
        }
    }
}

// A shell started in the document's folder hands it over by a relative name: the window keeps it by its whole
// name, so that the recent item opens it from a start in another folder, the list holds it once, and Save writes
// it where it is.
TEST_P(HandedOverDocument, ByARelativeNameItIsKeptWholeAndReopensFromTheRecentListElsewhere)
{
    const fs::path handed = sampleOrOwnDocument("handed", 1234);
    if (handed.empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    TCalculatorWindow* plain = open();
    forgetRecentFiles(documents(plain).State().Kind());
    messages.clear();
    ASSERT_TRUE(openDocument(plain, handed)) << messages.join(" | ").toStdString();
    const QStringList openSaid = messages;
    const std::vector<std::string> openedInputs = inputsShown(plain);
    const QString openedCaption = plain->windowTitle();
    forgetRecentFiles(documents(plain).State().Kind());
    deleteCalculatorWindows();

    struct TWorkingFolder {
        fs::path before = fs::current_path();
        ~TWorkingFolder() { fs::current_path(before); }
    } workingFolder;
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(handed.parent_path());
    messages.clear();
    TCalculatorWindow* w = handOver(handed.filename());
    EXPECT_EQ(messages.join(" | ").toStdString(), openSaid.join(" | ").toStdString());
    EXPECT_EQ(w->windowTitle(), openedCaption);
    EXPECT_EQ(documents(w).State().CurrentFile(), handed.string());
    EXPECT_EQ(documents(w).State().Recent()[0], handed.string());
    closeWindow(w);

    fs::current_path(elsewhere);
    TCalculatorWindow* again = open();
    messages.clear();
    again->findChild<QAction*>("mniFile1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(messages.join(" | ").toStdString(), openSaid.join(" | ").toStdString());
    EXPECT_EQ(documents(again).State().CurrentFile(), handed.string());
    EXPECT_EQ(inputsShown(again), openedInputs);
    // The same file by its whole name, and by a name through its folder's parent: one item.
    ASSERT_TRUE(openDocument(again, handed));
    openDocument(again, folder / "elsewhere" / ".." / "Data" / handed.filename());
    EXPECT_EQ(documents(again).State().CurrentFile(), handed.string());
    EXPECT_EQ(documents(again).State().Recent(),
              (std::array<std::string, TDocumentState::kRecentCount>{handed.string(), "", "", ""}));
    // Save writes the document where it lies; nothing lands in the working folder.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(handed, old);
    calcIfAsked(again);
    if (!saveAsksForAName(again)) {
        EXPECT_GT(fs::last_write_time(handed), old);
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandedOverDocument, ::testing::ValuesIn(contractDocumentKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A document whose inputs the calculation refuses opens with them and says why, once, in the calculation's own
// words (what Calc then says), however it is opened: File > Open, handed over, the recent list; the window then
// holds the document's inputs (its Save As writes them again). One that calculates opens without a word. The
// documents are the kind's own: its sample (or one it writes) with each of the window's number fields at 0 in
// turn, and all of them at 0.
class DocumentThatDoesNotCalculate : public HandedOverDocument {
protected:
    // Calc as the user reaches it, from the first page on: the button that reads "&Calc" on the page where it
    // does (an adviser's Next on its last input page). The messages it gave; nullopt where the window offers no
    // Calc.
    std::optional<QStringList> calc(QWidget* w)
    {
        const QString caption = QString::fromUtf8(CommonText(TCommonText::Calc).c_str());
        const auto button = [&]() -> QPushButton* {
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisibleTo(w) && b->isEnabled() && isInput(w, b) && b->text() == caption)
                    return b;
            return nullptr;
        };
        auto* tabs = w->findChild<QTabWidget*>();
        QPushButton* found = tabs ? nullptr : button();
        for (int page = 0; !found && tabs && page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            found = button();
        }
        if (!found)
            return std::nullopt;
        messages.clear();
        found->click();
        QApplication::processEvents();
        return messages;
    }
    // A number field set as the user sets it: into the field, the value, out again.
    static void setField(QWidget* w, TcoNumEdit* e, long double v)
    {
        QApplication::setActiveWindow(w);
        e->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        e->SetNumericValue(v);
        e->clearFocus();
        QApplication::processEvents();
    }
    static std::vector<std::string> numberFields(QWidget* w)
    {
        std::vector<std::string> names;
        for (TcoNumEdit* e : w->findChildren<TcoNumEdit*>())
            if (isInput(w, e) && !e->ReadOnly && e->isEnabled() && !e->objectName().isEmpty())
                names.push_back(e->objectName().toStdString());
        return names;
    }
};

TEST_P(DocumentThatDoesNotCalculate, OpensWithItsInputsAndSaysWhyOnceInTheCalculationsWords)
{
    const fs::path base = sampleOrOwnDocument("base", 1234);
    if (base.empty())
        GTEST_SKIP() << "no document of its own without a calculated schedule (its own tests open a calculated one)";
    TCalculatorWindow* writer = open();
    ASSERT_TRUE(openDocument(writer, base)) << messages.join(" | ").toStdString();
    if (calcFirst(writer))
        GTEST_SKIP() << "writes only a schedule Calc made: a document of its own always calculates";
    const bool says = DeclarationOf(writer)->documentRefusalSaid;
    std::vector<std::string> cases = numberFields(writer);
    cases.emplace_back();  // every field at 0
    deleteCalculatorWindows();

    int refused = 0, calculated = 0;
    for (const std::string& field : cases) {
        SCOPED_TRACE(field.empty() ? std::string("every number field at 0") : field + " at 0");
        writer = open();
        ASSERT_TRUE(openDocument(writer, base));
        for (TcoNumEdit* e : writer->findChildren<TcoNumEdit*>())
            if ((field.empty() || e->objectName().toStdString() == field) && isInput(writer, e) && !e->ReadOnly &&
                e->isEnabled())
                setField(writer, e, 0);
        const fs::path path = doc("case");
        const std::string written = saveAs(writer, path);
        if (written.empty())
            continue;  // refused: no document holds it
        forgetRecentFiles(documents(writer).State().Kind());
        // What Calc says of the inputs where the window that opens them offers none (a document whose results
        // are the schedule it holds).
        const std::optional<QStringList> writerSaid = calc(writer);
        deleteCalculatorWindows();

        // File > Open, then Calc: what a refused Calc says (a note of a Calc that goes on is no refusal) is what
        // the opening said.
        TCalculatorWindow* w = open();
        dialogAnswer = QString::fromStdString(path.string());
        messages.clear();
        documents(w).FileMenuItems().open->trigger();
        QApplication::processEvents();
        const QStringList openSaid = messages;
        EXPECT_EQ(documents(w).State().CurrentFile(), path.string());
        if (!openSaid.isEmpty() && field.empty())
            shot(w, ("refused-" + GetParam() + ".png").c_str());
        std::optional<QStringList> said = calc(w);
        if (!said)
            said = writerSaid;
        if (!said) {
            deleteCalculatorWindows();
            continue;
        }
        ++calculated;
        QStringList calcSaid = *said;
        calcSaid.removeIf([&](const QString& m) { return keptOut(TColumn::CalcNote, GetParam(), m.toStdString()); });
        const QStringList expected = says && !calcSaid.isEmpty() ? QStringList{calcSaid.first()} : QStringList();
        refused += calcSaid.isEmpty() ? 0 : 1;
        EXPECT_EQ(openSaid.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "File > Open";
        deleteCalculatorWindows();

        messages.clear();
        w = handOver(path);
        EXPECT_EQ(messages.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "handed over";
        EXPECT_EQ(documents(w).State().CurrentFile(), path.string()) << "handed over";
        deleteCalculatorWindows();

        // From the recent list; its inputs are the document's, as its own Save As writes them.
        w = open();
        messages.clear();
        w->findChild<QAction*>("mniFile1")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(messages.join(" | ").toStdString(), expected.join(" | ").toStdString()) << "the recent list";
        EXPECT_EQ(documents(w).State().CurrentFile(), path.string()) << "the recent list";
        static const std::regex preparedFor("<PreparedFor>[\\s\\S]*?</PreparedFor>");
        EXPECT_TRUE(sameDocument(std::regex_replace(written, preparedFor, ""),
                                 std::regex_replace(saveAs(w, doc("again")), preparedFor, "")));
        deleteCalculatorWindows();
    }
    if (calculated == 0)
        GTEST_SKIP() << "no Calc of its own: its results are worked out as its pages are shown";
    RecordProperty("refused", refused);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentThatDoesNotCalculate, ::testing::ValuesIn(contractDocumentKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
