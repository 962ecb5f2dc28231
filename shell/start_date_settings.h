// The assumed start date choice: a fixed date or a method relative to today, kept in the settings store.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// What the start-date dialog shows and returns.
struct TStartDateSettingsTransferRec {
    std::string DateLabel;    // at most 255 characters
    std::string MethodLabel;  // at most 255 characters
    TDateTime Date = 0;       // whole days
    int Method = 0;
    std::vector<std::string> MethodNames;
};

class TbufStartDateSettings {
public:
    // The labels "Assumed Start Date:" / "Start Date Options:", the four method names, method 0.
    TbufStartDateSettings();
    // Labels, names and method into target.
    void GetRecord(TStartDateSettingsTransferRec& target) const;
    // Method and date into target.
    void GetValues(TStartDateSettingsTransferRec& target) const;
    // Keeps rec's method and date and updates AppInfo: with a fixed date opted, the assumed start date and
    // the stored date text; otherwise the method's date and the stored method. Needs AppInfo.
    void ApplyToSettings(const TStartDateSettingsTransferRec& rec);

private:
    TStartDateSettingsTransferRec rec_;
};
