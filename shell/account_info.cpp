/*
 * Moves account details between the settings store, the global record and the dialog's buffer.
 * Loading fills the record from the store, and a TbufAccountInfo copies it into TransferRec for
 * display. The destructor stores the record, not TransferRec, so edits must be in the record
 * before an accepted buffer goes.
 */
#include "shell/account_info.h"

#include "shell/app_info_xml.h"

const std::array<TAccountDialogField, 13>& AccountDialogFields()
{
    using T = TAccntFormText;
    // A row's index is also its index in Prompts and Values, so reordering rows reorders both.
    static const std::array<TAccountDialogField, 13> fields{{
        {"oedFName", T::FirstName, &TAccountInfo::FName, 25},
        {"oedInitial", T::Initial, &TAccountInfo::Initial, 1},
        {"oedLName", T::LastName, &TAccountInfo::LName, 25},
        {"oedBusiness", T::Business, &TAccountInfo::Business, 40},
        {"oedAdrs1", T::Address1, &TAccountInfo::Adrs1, 40},
        {"oedAdrs2", T::Address2, &TAccountInfo::Adrs2, 40},
        {"oedCity", T::City, &TAccountInfo::City, 40},
        {"oedZip", T::Zip, &TAccountInfo::Zip, 10},
        {"oedCountry", T::Country, &TAccountInfo::Country, 40},
        {"oedPhone1", T::Phone1, &TAccountInfo::Phone1, 12},
        {"oedPhone2", T::Phone2, &TAccountInfo::Phone2, 12},
        {"oedExtn", T::Extension, &TAccountInfo::Extn, 4},
        {"oedState", T::State, &TAccountInfo::State, 2},
    }};
    return fields;
}

TbufAccountInfo::TbufAccountInfo() : AccountRec(AccountInfo()) { Reload(); }

void TbufAccountInfo::Reload()
{
    const auto& fields = AccountDialogFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        TransferRec.Prompts[i] = AccntFormText(fields[i].prompt);
        // Only the copy is cut: with width 2, "Texas" becomes "Te" here while the record keeps
        // "Texas". An empty member gives an empty value.
        TransferRec.Values[i] = (AccountRec.*fields[i].member).substr(0, fields[i].width);
    }
}

TbufAccountInfo::~TbufAccountInfo()
{
    if (!Accepted)
        return;
    // An exception leaving a destructor would terminate the program.
    try {
        StoreAccountToSettings();
    } catch (...) {
        // A failed save leaves the record in memory; the store has told nothing, so neither do we here.
    }
}

void LoadAccountFromSettings()
{
    if (!AppInfo)
        return;
    TAccountInfo& rec = AccountInfo();
    // A field with an empty key has no stored value and keeps what the record holds.
    for (const auto& f : TAccountInfo::Fields())
        if (*f.settingsKey)
            rec.*f.member = AppInfo->Text(f.settingsKey);
    rec.ClipToWidths();
}

void StoreAccountToSettings()
{
    if (!AppInfo)
        return;
    const TAccountInfo& rec = AccountInfo();
    // The order the store has always written them in.
    static const std::pair<const char*, std::string TAccountInfo::*> order[] = {
        {"AccountFirstName", &TAccountInfo::FName}, {"AccountInitial", &TAccountInfo::Initial},
        {"AccountLastName", &TAccountInfo::LName},   {"AccountAddress1", &TAccountInfo::Adrs1},
        {"AccountAddress2", &TAccountInfo::Adrs2},   {"AccountCity", &TAccountInfo::City},
        {"AccountState", &TAccountInfo::State},      {"AccountZip", &TAccountInfo::Zip},
        {"AccountBusiness", &TAccountInfo::Business}, {"AccountCountry", &TAccountInfo::Country},
        {"AccountPhone1", &TAccountInfo::Phone1},    {"AccountPhone2", &TAccountInfo::Phone2},
        {"AccountExtn", &TAccountInfo::Extn}};
    // These keys are spelled out here, while loading takes them from TAccountInfo::Fields(); a key
    // renamed in one place only would not be read back.
    for (const auto& [key, member] : order)
        AppInfo->SetText(key, rec.*member);
}
