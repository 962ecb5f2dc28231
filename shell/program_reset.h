// Returning the program to its first-run state: autosave files and settings deleted, defaults recreated.
#pragma once

#include <filesystem>
#include <vector>

// Every calculator's autosave documents, each in the folder its window writes it to, as the calculator rows name
// them (shell/document_state.h RowAutosavePaths).
std::vector<std::filesystem::path> AutosaveFiles();

// Deletes every autosave file (missing ones skipped; a file of the same name in another case too, which the
// window takes for its autosave; never a file an unreadable autosave was kept aside under) and the settings file
// in AppDataPath; when that deletion succeeded, replaces AppInfo by a fresh store on the same file (first-run
// set-up) and returns true. false when the settings file could not be deleted (missing, read-only folder):
// AppInfo stays.
bool ResetProgramOptions();
