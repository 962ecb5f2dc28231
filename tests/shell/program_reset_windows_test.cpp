// Resetting the program options over the registered windows: what each window writes as its autosave (the first
// and a second window, every kind of file it keeps) is what the reset removes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cashflow/qledger_front.h"
#include "documents/calculator_rows.h"
#include "shell/program_reset.h"
#include "tests/shell/registered_windows.h"

namespace fs = std::filesystem;

namespace {

class ProgramResetWindows : public RegisteredWindowTest {
protected:
    ProgramResetWindows() : RegisteredWindowTest("tallyra-reset-windows-") {}

    // The autosave documents a window would write, as it computed them at its start.
    static void collectAutosaves(QWidget* w, std::set<fs::path>& into)
    {
        if (const auto* front = dynamic_cast<const TQLedgerFront*>(w)) {
            if (!front->AutosavePath().empty())
                into.insert(fs::path(front->AutosavePath()).lexically_normal());
            return;
        }
        for (const TDocumentCommands* files : w->findChildren<TDocumentCommands*>())
            into.insert(fs::path(files->State().AutosaveName()).lexically_normal());
    }
};

std::string lowered(std::string s)
{
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST_F(ProgramResetWindows, RemovesWhatEveryWindowAutosavesAndNothingBeside)
{
    SetUpWindows(CalculatorRows().front().className);
    // The data folder the settings name apart from the program's own.
    AppInfo->SetText("DataPath", (folder / "Documents").string() + "/");
    std::set<fs::path> autosaves;
    for (const TCalculatorRow& row : CalculatorRows()) {
        const int entry = CalculatorByClass(QString::fromLatin1(row.className));
        ASSERT_GE(entry, 0) << row.className;
        for (int instance : {1, 2}) {
            TCalculatorWindow* w = OpenRegisteredWindow(entry, instance);
            collectAutosaves(w, autosaves);
            delete w;  // no close: nothing is written
        }
    }
    ASSERT_FALSE(autosaves.empty());
    std::vector<fs::path> kept;
    for (const fs::path& file : autosaves) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        for (const char* aside : {".unreadable", ".unreadable-2"})
            kept.push_back(file.string() + aside);
        kept.push_back(file.parent_path() / "Mine.txt");
    }
    for (const fs::path& file : kept)
        std::ofstream(file) << "x";

    ASSERT_TRUE(ResetProgramOptions());
    for (const fs::path& file : autosaves)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;

    // The suite's list of autosaves is among them, whatever the case of a name (a window knows its autosave so);
    // amortization's lies with the user's documents.
    std::set<std::string> names;
    for (const fs::path& file : autosaves)
        names.insert(lowered(file.filename().string()));
    for (const char* name : {"Last.dec", "Last.mac", "Last.sld", "Last.sum", "Last.aop", "Last.eop", "Last.fvm",
                             "Last.amx", "Last.lmx", "Last.dr",  "Last.amo", "Last.pvs", "Last.nwt", "Last.nwp",
                             "Last.pwr", "Last.bdg", "Last.bdp", "Last.lb",  "Last.lca", "Last.ref", "Last.brk",
                             "Last.irr", "Last.npv", "Last.glp", "Last.rnt", "Last.aty", "Last.fv",  "Last.qj1"})
        EXPECT_TRUE(names.contains(lowered(name))) << name;
    EXPECT_TRUE(autosaves.contains(folder / "Documents" / "Last.amo"));
    EXPECT_TRUE(autosaves.contains(folder / "Last.bwc"));
}

}  // namespace
