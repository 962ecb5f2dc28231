// The four recent documents a document calculator keeps, newest first, written to its settings section
// the moment one changes.
#pragma once

#include <string>

class TAppInfoXML;

class TRecentFilesKeeper {
public:
    std::string RecentFileName1, RecentFileName2, RecentFileName3, RecentFileName4;
    std::string Section;  // settings section of the recent-file keys
    // The store the settings go to; the program's own unless a test gives another. Null: none kept.
    TAppInfoXML* Settings = nullptr;

    TRecentFilesKeeper();
    void SetRecentFileName1(const std::string& Name) { SetRecent(RecentFileName1, "RecentFileName1", Name); }
    void SetRecentFileName2(const std::string& Name) { SetRecent(RecentFileName2, "RecentFileName2", Name); }
    void SetRecentFileName3(const std::string& Name) { SetRecent(RecentFileName3, "RecentFileName3", Name); }
    void SetRecentFileName4(const std::string& Name) { SetRecent(RecentFileName4, "RecentFileName4", Name); }
    void LoadRecentFiles(const std::string& FromSection);

private:
    void SetRecent(std::string& field, const char* key, const std::string& name);
};
