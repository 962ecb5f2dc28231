/*
 * Keeps recent file names in step with the settings store, writing a name only when it changes and
 * keeping it in memory alone when there is no store.
 */
#include "calculators/investment/recent_files.h"

#include "shell/app_info_xml.h"

TRecentFilesKeeper::TRecentFilesKeeper() : Settings(AppInfo.get()) {}

void TRecentFilesKeeper::SetRecent(std::string& field, const char* key, const std::string& name) {
    if (field == name) return;
    field = name;
    if (Settings) Settings->WriteString(Section, key, name);
}

// Reads from FromSection but leaves Section, where changes are written, untouched.
void TRecentFilesKeeper::LoadRecentFiles(const std::string& FromSection) {
    if (!Settings) return;
    RecentFileName1 = Settings->ReadString(FromSection, "RecentFileName1", "");
    RecentFileName2 = Settings->ReadString(FromSection, "RecentFileName2", "");
    RecentFileName3 = Settings->ReadString(FromSection, "RecentFileName3", "");
    RecentFileName4 = Settings->ReadString(FromSection, "RecentFileName4", "");
}
