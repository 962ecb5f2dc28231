/*
 * Moves APR disclosure data between a caller's record, the program's account record and the
 * settings store. The buffer does not own the record: it keeps the pointer given to SetRecord, so
 * the record must outlive its use here, and without one the copies and Commit do nothing. Commit
 * is the step for an accepted dialog; it updates the account first and then, if the settings store
 * exists, saves the creditor and the requirements.
 */
#include "calculators/amortization/global_buffers.h"

#include "calculators/amortization/apr_info_record.h"
#include "shell/accnt_form_texts.h"
#include "shell/app_info_xml.h"

void TbufAprInfo::InitCaptions(TfrmAprInfoTransferClass& r)
{
    using T = TAccntFormText;
    // Writes the texts from index 0 up in the order of the keys, so that order fixes which caption
    // lands in which slot. The creditor's list, for example, has Phone2 before Phone1. There is no
    // bounds check: a list must not be longer than its array.
    auto texts = [](std::initializer_list<T> keys, auto& into) {
        std::size_t i = 0;
        for (T key : keys)
            into[i++] = AccntFormText(key);
    };
    texts({T::FirstName, T::Business, T::Address1, T::Address2, T::City, T::Phone1, T::State, T::Zip, T::Country,
           T::Initial, T::LastName, T::Extension, T::Phone2},
          r.BorrowerCaptions);
    texts({T::Creditor, T::LoanOfficer, T::Address1, T::Address2, T::City, T::Phone2, T::Phone1, T::Extension,
           T::Country, T::State, T::Zip},
          r.CreditorCaptions);
    texts({T::FilingFees, T::NonFiling, T::Dollar, T::Security, T::DesireItemization}, r.RequirementCaptions);
    r.InsuranceCaption = AccntFormText(T::Insurance);
}

// Copies a fresh record over the given one, so the cleared values are that type's defaults except
// for Credit Life, which is switched on.
void TbufAprInfo::Clear(TfrmAprInfoTransferClass& r)
{
    TfrmAprInfoTransferClass empty;
    empty.CreditLife = true;
    CopyAprInfoData(empty, r);
}

void TbufAprInfo::CopyFrom(const TfrmAprInfoTransferClass& source)
{
    if (record_)
        CopyAprInfoData(source, *record_);
}

void TbufAprInfo::CopyTo(TfrmAprInfoTransferClass& destination) const
{
    if (record_)
        CopyAprInfoData(*record_, destination);
}

void TbufAprInfo::GetCaptions(TfrmAprInfoTransferClass& destination) const
{
    if (record_)
        CopyAprInfoCaptions(*record_, destination);
}

// Can be const although it changes the account, because account_ is a reference to an object
// outside the buffer.
void TbufAprInfo::Commit(std::string_view section) const
{
    if (!record_)
        return;
    const TfrmAprInfoTransferClass& r = *record_;
    TAccountInfo& a = account_;
    a.FName = r.FName;
    a.Initial = r.Initial;
    a.LName = r.LName;
    a.Business = r.Business;
    a.Adrs1 = r.Adrs1;
    a.Adrs2 = r.Adrs2;
    a.City = r.City;
    a.Zip = r.Zip;
    a.Country = r.Country;
    a.Phone1 = r.Phone1;
    a.Phone2 = r.Phone2;
    a.Extn = r.Extn;
    a.State = r.State;
    // Must follow the assignments above, since it works on the texts they have just stored.
    a.ClipToWidths();
    if (!AppInfo)
        return;
    const std::pair<const char*, const std::string*> creditor[] = {
        {"Creditor", &r.Creditor},           {"CreditorAddr1", &r.CrediorAddrs1},
        {"CreditorAddr2", &r.CreditorAdrs2}, {"CreditorCity", &r.CreditorCity},
        {"CreditorState", &r.CreditorState}, {"CreditorZip", &r.CreditorZip},
        {"CreditorPhone1", &r.CreditorPh1},  {"CreditorPhone2", &r.CreditorPh2},
        {"CreditorCountry", &r.CreditorCountry}, {"CreditorExt", &r.CreditorExt},
        {"CreditorLoanOfficer", &r.LoanOfficer}};
    for (const auto& [key, value] : creditor)
        AppInfo->SetText(key, *value);
    SaveSettings(section);
}

// Uses record_ and AppInfo without testing them. Commit has checked both before it calls; another
// caller would have to do the same.
void TbufAprInfo::SaveSettings(std::string_view s) const
{
    const TfrmAprInfoTransferClass& r = *record_;
    AppInfo->WriteBool(s, "AmtCheckedText", r.amtYes);
    AppInfo->WriteBool(s, "amtNoText", r.amtNo);
    // The key's name says creditor, but it has always held the credit-life choice, a Boolean.
    AppInfo->WriteBool(s, "creditText", r.CreditLife);
    AppInfo->WriteBool(s, "securityText", r.SecProperty);
    AppInfo->WriteBool(s, "SecOthersText", r.SecOther);
    AppInfo->WriteBool(s, "PaymentPenaltyText", r.PrepaymtPenalty);
    AppInfo->WriteBool(s, "PaymentRefundText", r.prepaymentRefund);
    // The keys are part of the stored data, "InsurenceText" included: a corrected spelling would
    // no longer match values saved earlier. The creditor's name is not in this list; Commit stores
    // it through SetText.
    const std::pair<const char*, const std::string*> texts[] = {
        {"CreditorLoanOfficerText", &r.LoanOfficer}, {"CreditorAdrs1Text", &r.CrediorAddrs1},
        {"CreditorAdrs2Text", &r.CreditorAdrs2},     {"CreditorCityText", &r.CreditorCity},
        {"CreditorStateText", &r.CreditorState},     {"CreditorZipText", &r.CreditorZip},
        {"CreditorPh1Text", &r.CreditorPh1},         {"CreditorPh2Text", &r.CreditorPh2},
        {"CreditorExtText", &r.CreditorExt},         {"CreditorCountryText", &r.CreditorCountry},
        {"InsurenceText", &r.Insurance},             {"SecurityAssetText", &r.SecAsset}};
    for (const auto& [key, value] : texts)
        AppInfo->WriteString(s, key, *value);
    AppInfo->WriteFloat(s, "FilingFeesText", r.FilingFees);
    AppInfo->WriteFloat(s, "NonFilingText", r.NonFiling);
    AppInfo->WriteFloat(s, "LateChargeText", r.LateCharge);
    AppInfo->WriteInteger(s, "rbgLatechargeIdx", r.rbgLatechargeIdx);
}
