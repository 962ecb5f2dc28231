// Document state of the document calculators.
#include "shell/document_state.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "documents/calculator_rows.h"
#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

namespace {

std::string fileNameOf(std::string_view path) { return fs::path(std::string(path)).filename().string(); }

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Ranges of unequal length compare unequal, so a name that merely starts like the other does not
// match. The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte
// can be.
bool sameWithoutCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The settings count from 1 and the array from 0: index 0 is "RecentFileName1".
std::string recentKey(int index) { return "RecentFileName" + std::to_string(index + 1); }

}  // namespace

// The limit counts characters kept, not bytes, and a dropped character uses none of it: "A/B: 12"
// with a limit of 4 gives "AB 1".
std::string SafeFileNamePart(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < maxChars;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        if (c >= 0x80) {
            // A whole UTF-8 sequence; a stray continuation byte or a cut sequence is dropped.
            len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
            // The length is tested before the loop, so that text[i + k] never reads past the end
            // of a cut sequence.
            bool whole = len > 0 && i + len <= text.size();
            for (std::size_t k = 1; whole && k < len; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (!whole) {
                // Only the one byte is skipped, so what follows a broken lead byte is judged on
                // its own: 0xC3 followed by "A" still yields "A".
                ++i;
                continue;
            }
            out.append(text.substr(i, len));
            ++chars;
        } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
                   c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
            ++chars;
        }
        i += len;
    }
    return out;
}

TDocumentKind RowDocumentKind(std::string_view className, const std::string& typeName, std::string section,
                              std::string autosave, const std::string& saveTypeName)
{
    const std::string ext = RowExtension(className);
    const TCalculatorRow* row = CalculatorRowOf(className);
    const auto typeText = [&](const std::string& name) { return name + " (*." + ext + ")"; };
    // A name passed in wins over the row's. When both are missing it stays empty, and
    // AutosaveFileName falls back to "Last.<ext>".
    if (autosave.empty() && row->autosave.name)
        autosave = row->autosave.name;
    // An empty save type name must stay empty rather than become a bare pattern: SaveFilter takes
    // that as the sign to use the open dialog's description.
    return {ext, typeText(typeName), std::move(section), std::move(autosave),
            saveTypeName.empty() ? std::string() : typeText(saveTypeName)};
}

TDocumentKind RowPromptKind(std::string_view className, const std::string& typeName)
{
    const TCalculatorRow* row = CalculatorRowOf(className);
    // Tested before the extension becomes a std::string, which must not be built from a null
    // pointer.
    if (!row || !row->promptExtension)
        throw std::logic_error("no calculator row with prompt files for " + std::string(className));
    const std::string ext = row->promptExtension;
    return {ext, typeName + " (*." + ext + ")", row->settingsKey};
}

fs::path AutosaveFolder(TAutosaveFolder where)
{
    switch (where) {
    case TAutosaveFolder::Settings:
        if (AppInfo)
            return AppInfo->FileName().parent_path();
        return AppDataPath.empty() ? fs::path(".") : AppDataPath;
    case TAutosaveFolder::Data:
        if (AppInfo) {
            // Looked up at each call, but a TDocumentState keeps the folder it was constructed
            // with: a changed setting reaches only the states made afterwards.
            const std::string named = AppInfo->Text("DataPath");
            if (!named.empty())
                return named;
        }
        return DocumentsFolder;
    case TAutosaveFolder::ProgramData:
        return DocumentsFolder;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::vector<fs::path> RowAutosavePaths(const TCalculatorRow& row)
{
    std::vector<fs::path> paths;
    const fs::path folder = AutosaveFolder(row.autosave.folder);
    if (row.extension || row.autosave.name) {
        // A throwaway state without a store, made only so that the naming rule stays in one place:
        // extension "sld" without a name of its own gives "Last.sld" in the folder.
        const TDocumentKind kind{.ext = row.extension ? row.extension : "",
                                 .description = {},
                                 .section = {},
                                 .autosave = row.autosave.name ? row.autosave.name : ""};
        paths.push_back(TDocumentState(kind, folder, nullptr).AutosaveName());
    }
    if (row.autosave.secondWindow)
        paths.push_back(folder / row.autosave.secondWindow);
    // Prompt files are looked for in the settings folder, whatever folder the row names for its
    // documents.
    if (row.promptExtension)
        paths.push_back(
            TDocumentState(RowPromptKind(row.className, {}), AutosaveFolder(TAutosaveFolder::Settings), nullptr)
                .AutosaveName());
    return paths;
}

TDocumentState::TDocumentState(TDocumentKind kind, fs::path settingsFolder, TAppInfoXML* store)
    : kind_(std::move(kind)), folder_(std::move(settingsFolder)), store_(store)
{
}

std::string TDocumentState::AutosaveName() const { return (folder_ / AutosaveFileName()).string(); }

// The folder is ignored: a "LAST.SLD" opened from anywhere counts as the autosave, so Save asks
// for a name and the recent files leave it out.
bool TDocumentState::IsAutosave(std::string_view path) const
{
    return !path.empty() && sameWithoutCase(fileNameOf(path), AutosaveFileName());
}

std::string TDocumentState::ProposedName(std::string_view assetText) const
{
    // The autosave document is proposed as an untitled one: its own name would make a second "Last" file.
    if (fileKnown_ && !IsAutosave(currentFile_))
        return fileNameOf(currentFile_);
    // Only the emptiness test trims: a leading blank of the asset text stays in the name.
    const std::string part = SafeFileNamePart(assetText, 10);
    // With extension "sld", the asset text "Truck #12" proposes "Truck 12.sld".
    if (!isBlank(part))
        return part + "." + kind_.ext;
    // Never the autosave's own name: a document saved under it in the autosave's folder would be written
    // over at the next close. The kind's name from its dialog text ("SL Depreciation (*.sld)") instead.
    const std::string_view description = kind_.description;
    // "SL Depreciation (*.sld)" is cut at the bracket, and the blank left before it goes in the
    // loop below. Without a bracket find gives npos, and substr takes the whole text.
    std::string name = SafeFileNamePart(description.substr(0, description.find('(')), 40);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (isBlank(name) || sameWithoutCase(name + "." + kind_.ext, AutosaveFileName()))
        name = "Untitled";
    return name + "." + kind_.ext;
}

std::string TDocumentState::SaveFilter() const
{
    // "SL Depreciation" with extension "sld" ends as "Tallyra! SL Depreciation (*.sld);;All Files
    // (*.*)".
    std::string typeName = kind_.saveDescription.empty() ? kind_.description : kind_.saveDescription;
    // A type name without its pattern would be read as the pattern itself: the dialog would list none of the
    // kind's documents.
    if (!typeName.empty() && typeName.find("(*.") == std::string::npos)
        typeName += " (*." + kind_.ext + ")";
    return "Tallyra! " + typeName + ";;All Files (*.*)";
}

std::string TDocumentState::Caption(std::string_view title) const
{
    return std::string(title) + " " + " - [" + fileNameOf(currentFile_) + "]";
}

// The path is kept as given, and the recent list compares it exactly, so one file must always
// arrive in one spelling. The autosave may pass through here too, since UpdateRecentFiles turns it
// away itself.
void TDocumentState::Committed(const std::string& path)
{
    fileKnown_ = true;
    currentFile_ = path;
    modified_ = false;
    UpdateRecentFiles(path);
}

void TDocumentState::Named(const std::string& path)
{
    fileKnown_ = true;
    currentFile_ = path;
    modified_ = false;
}

void TDocumentState::Reset()
{
    fileKnown_ = false;
    modified_ = false;
    // Unlike ForgetName, which keeps the path, this leaves no earlier file behind.
    currentFile_.clear();
}

void TDocumentState::Imported()
{
    Reset();
    // Must follow Reset, which clears the flag; otherwise the imported inputs could be closed
    // without a question.
    modified_ = true;
}

void TDocumentState::LoadRecent()
{
    // Without a store the list already in memory stays, and serves for this state's lifetime.
    if (!store_)
        return;
    for (int i = 0; i < kRecentCount; ++i)
        recent_[i] = store_->ReadString(kind_.section, recentKey(i), "");
}

void TDocumentState::setRecent(int index, const std::string& name)
{
    // An unchanged slot causes no write to the settings.
    if (recent_[index] == name)
        return;
    recent_[index] = name;
    if (store_)
        store_->WriteString(kind_.section, recentKey(index), name);
}

void TDocumentState::UpdateRecentFiles(const std::string& path)
{
    if (path.empty() || IsAutosave(path))
        return;
    // The list is the kind's: another window of the kind may have changed it since this one read it.
    LoadRecent();
    // The comparison is exact, case included. A listed file returns here, before anything moves.
    for (const std::string& r : recent_)
        if (r == path)
            return;
    // Runs from the oldest slot down, so each entry is copied before it is overwritten: A, B, C, D
    // with E added becomes E, A, B, C, and D drops out. Upwards, A would fill every slot.
    for (int i = kRecentCount - 1; i > 0; --i)
        setRecent(i, recent_[i - 1]);
    setRecent(0, path);
}
