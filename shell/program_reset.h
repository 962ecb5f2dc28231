// Returning the program to its first-run state: autosave files and settings deleted, defaults recreated.
#pragma once

#include <string>
#include <vector>

// The autosave files of the calculators, in the data folder, in the order they are deleted.
const std::vector<std::string>& AutosaveFileNames();

// Deletes every autosave file in AppDataPath (missing ones skipped) and the settings file; when that
// deletion succeeded, replaces AppInfo by a fresh store on the same file (first-run set-up) and returns
// true. false when the settings file could not be deleted (missing, read-only folder): AppInfo stays.
bool ResetProgramOptions();
