// What stands behind a document calculator's File menu, without any window: the open document, whether it
// has a name and unsaved changes, the autosave document "Last.<ext>", the four recent files and the caption.
// The window side (dialogs, questions, menu items, drops) is document_commands.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "documents/calculator_rows.h"

class TAppInfoXML;

// One calculator's kind of document.
struct TDocumentKind {
    std::string ext;          // without the dot: "sld"
    std::string description;  // the open dialog's type name: "SL Depreciation (*.sld)"
    std::string section;      // settings section holding RecentFileName1..4
    std::string autosave = {};  // the autosave document's name; "Last.<ext>" when empty
    std::string saveDescription = {};  // the save dialog's type name where it is not the open dialog's
};

// The document kind of the calculator whose row (documents/calculator_rows.cpp) names the window class: the
// extension is the row's, and the open and save dialogs' type names are "<typeName> (*.<ext>)" (the save
// dialog's only where saveTypeName is given). Raises std::logic_error for a class without a row or without
// documents: the window's own test meets that at once.
TDocumentKind RowDocumentKind(std::string_view className, const std::string& typeName, std::string section,
                              std::string autosave = {}, const std::string& saveTypeName = {});

// The folder of a kind's autosave documents: beside the settings file (the store's, else the program's settings
// folder), the data folder the settings name (else the program's), or the program's data folder (empty when the
// program has none).
std::filesystem::path AutosaveFolder(TAutosaveFolder where);

// Every autosave document the window of row writes, each in its folder: its own, a second window's and its prompt
// files'; none for a window without documents.
std::vector<std::filesystem::path> RowAutosavePaths(const TCalculatorRow& row);

// The kind of the prompt files of the calculator whose row names them (promptExtension): its settings section,
// "<typeName> (*.<ext>)" as the dialogs' type name, "Last.<ext>" as its autosave. Raises std::logic_error for a
// class whose row names none.
TDocumentKind RowPromptKind(std::string_view className, const std::string& typeName);

class TDocumentState {
public:
    static constexpr int kRecentCount = 4;

    // settingsFolder: where "Last.<ext>" lives. store may be null (nothing persisted).
    TDocumentState(TDocumentKind kind, std::filesystem::path settingsFolder, TAppInfoXML* store);

    const TDocumentKind& Kind() const { return kind_; }
    // The full name of the autosave document.
    std::string AutosaveName() const;
    // The bare autosave name: the kind's own, else "Last.<ext>".
    std::string AutosaveFileName() const { return kind_.autosave.empty() ? "Last." + kind_.ext : kind_.autosave; }
    // Whether the file name (without folder) is the autosave name, compared without regard to case.
    bool IsAutosave(std::string_view path) const;

    bool FileKnown() const { return fileKnown_; }
    const std::string& CurrentFile() const { return currentFile_; }
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }

    // Save goes through the save dialog: no named document, or the autosave document is open.
    bool SaveNeedsName() const { return !fileKnown_ || IsAutosave(currentFile_); }
    // The name the save dialog proposes: the current file's name when named (not the autosave), else the first ten
    // characters of the asset text that are safe in a file name, else the kind's name from its description
    // ("SL Depreciation.sld"), never the autosave's name.
    std::string ProposedName(std::string_view assetText) const;
    // The save dialog's filter: "Tallyra! <description>" and all files, in the dialog's ";;" form.
    std::string SaveFilter() const;
    // The caption of a named document: title, a blank, " - [", the file name, "]".
    std::string Caption(std::string_view title) const;

    // After a successful open or save: the document is named path, unchanged, and among the recent files.
    void Committed(const std::string& path);
    // The same for a file kind that keeps no recent list (prompt files): named path, unchanged.
    void Named(const std::string& path);
    // The open dialog was closed without a file: the next Save asks for a name.
    void ForgetName() { fileKnown_ = false; }
    // A new, untitled document.
    void Reset();
    // Inputs taken from a file that is no document of the kind (an import): untitled, so that the next Save asks
    // for a name and neither the document open before nor the file taken is written unless the user names it;
    // unsaved; the recent files as they were.
    void Imported();

    // Recent files, newest first; empty entries are unused.
    const std::array<std::string, kRecentCount>& Recent() const { return recent_; }
    // Reads the four entries from the settings section.
    void LoadRecent();
    // Puts path first unless it is empty, the autosave document or already listed (a listed name keeps
    // its place). Entries that change are written to the settings at once.
    void UpdateRecentFiles(const std::string& path);

private:
    void setRecent(int index, const std::string& name);

    TDocumentKind kind_;
    std::filesystem::path folder_;
    TAppInfoXML* store_;
    bool fileKnown_ = false;
    bool modified_ = false;
    std::string currentFile_;
    std::array<std::string, kRecentCount> recent_;
};

// The characters of text that are safe in a proposed file name (letters, digits, blanks, "-", "_"; any
// non-ASCII character counts as a letter), at most maxChars of them.
std::string SafeFileNamePart(std::string_view text, std::size_t maxChars);
