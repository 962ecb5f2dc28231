// The account details reports are prepared for: the dialog's working copy and its buffer over the
// program's one account record, which the settings store keeps between runs.
#pragma once

#include <array>
#include <string>

#include "core/common_classes.h"
#include "shell/accnt_form_texts.h"

// Prompts and values of the account dialog, both in the dialog's field order (see AccountDialogFields).
struct TAcntInfoTransferRec {
    std::array<std::string, 13> Prompts;
    std::array<std::string, 13> Values;
};

// One field of the dialog: its edit, its prompt, the record member and the width the dialog keeps.
struct TAccountDialogField {
    const char* editName;
    TAccntFormText prompt;
    std::string TAccountInfo::*member;
    std::size_t width;
};
const std::array<TAccountDialogField, 13>& AccountDialogFields();

class TbufAccountInfo {
public:
    // Takes the global account record; loads the prompts and the values from it.
    TbufAccountInfo();
    // After OK (Accepted), the account fields reach the settings store (changed values only).
    ~TbufAccountInfo();
    void Reload();

    TAcntInfoTransferRec TransferRec;
    TAccountInfo& AccountRec;
    std::string Caption;
    bool Accepted = false;
};

// Copies the stored account fields (section Account) into the global account record, cut to their widths.
// Needs AppInfo; does nothing without it.
void LoadAccountFromSettings();
// Writes the global account record's fields to the settings store, each only when changed.
void StoreAccountToSettings();
