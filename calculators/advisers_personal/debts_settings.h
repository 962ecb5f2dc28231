// The model of the debt adviser's settings dialog: the priority order of the payoffs and the month all
// payments start, exchanged with the dialog through a transfer record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TDebtSettingsTransferRec {
    std::string PriorityCaption;
    std::uint8_t PriorityIndex = 0;  // 0..8, DebtPriorityNames
    std::vector<std::string> PriorityNames;
    std::string StartCaption;
    std::string StartText = "0";  // "mm/yyyy" as typed
    std::string NoteText;
};

class TbufDebtSettings {
public:
    // The captions, the nine priority names, priority 0 and the start text "0".
    TbufDebtSettings();
    // Only the priority (an index outside 0..8 becomes 0) and the start text travel.
    void SetData(const TDebtSettingsTransferRec& source);
    void GetData(TDebtSettingsTransferRec& destination) const;
    // The captions, the names, the priority and the start text.
    void GetPrompts(TDebtSettingsTransferRec& destination) const;

private:
    TDebtSettingsTransferRec rec_;
};
