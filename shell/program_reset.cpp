/*
 * Deletes the calculators' autosave files, then the settings file, and puts a fresh settings store
 * in place. ResetProgramOptions groups the paths from AutosaveFiles by folder and compares
 * lowercase names with what each folder holds. Autosave files that cannot be deleted are passed
 * over; only the settings file decides the result.
 */
#include "shell/program_reset.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "documents/calculator_rows.h"
#include "shell/app_info_xml.h"
#include "shell/document_state.h"

namespace fs = std::filesystem;

namespace {

std::string Lowered(std::string s)
{
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::vector<fs::path> AutosaveFiles()
{
    std::vector<fs::path> files;
    for (const TCalculatorRow& row : CalculatorRows())
        for (fs::path& path : RowAutosavePaths(row))
            if (std::ranges::find(files, path) == files.end())
                files.push_back(std::move(path));
    return files;
}

bool ResetProgramOptions()
{
    // A window knows its autosave by its name whatever the case: each folder's files of those names go.
    std::map<fs::path, std::set<std::string>> namesByFolder;
    for (const fs::path& file : AutosaveFiles())
        if (!file.parent_path().empty())
            namesByFolder[file.parent_path().lexically_normal()].insert(Lowered(file.filename().string()));
    std::error_code ec;
    for (const auto& [folder, names] : namesByFolder) {
        // Collected first and removed afterwards, as deleting entries during the walk leaves open
        // what the iterator still returns.
        std::vector<fs::path> doomed;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (names.contains(Lowered(it->path().filename().string())) && !it->is_directory(ec))
                doomed.push_back(it->path());
        for (const fs::path& file : doomed)
            fs::remove(file, ec);
        ec.clear();
    }
    const fs::path settings = AppDataPath / "Tallyra.xml";
    if (!fs::remove(settings, ec) || ec)
        return false;
    // The old store goes before the new one is built, so two stores never work on the same file at
    // once.
    AppInfo.reset();
    AppInfo = std::make_unique<TAppInfoXML>(settings, AppDataPath);
    return true;
}
