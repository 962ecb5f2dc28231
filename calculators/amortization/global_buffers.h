// The APR disclosure information dialog's buffer: the caller's record it works on, its captions, its
// clearing, and what an accepted dialog hands on (the borrower to the program's account record, the creditor
// and the requirements to the settings store).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common_classes.h"
#include "documents/schedule_records.h"

class TbufAprInfo {
public:
    // account: the program's one account record, which an accepted dialog updates.
    explicit TbufAprInfo(TAccountInfo& account) : account_(account) {}

    void SetRecord(TfrmAprInfoTransferClass* record) { record_ = record; }
    TfrmAprInfoTransferClass* Record() const { return record_; }
    void SetLoanRec(const TLoanRec& loan) { loan_ = loan; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // The 30 caption texts (borrower, creditor, requirements, insurance) into a record.
    static void InitCaptions(TfrmAprInfoTransferClass& record);
    // Empties every data text and amount, sets Credit Life and the late-charge kind 0; captions stay.
    static void Clear(TfrmAprInfoTransferClass& record);

    // The data (not the captions) of source into the worked-on record, cut to the fields' widths; and back.
    void CopyFrom(const TfrmAprInfoTransferClass& source);
    void CopyTo(TfrmAprInfoTransferClass& destination) const;
    void GetCaptions(TfrmAprInfoTransferClass& destination) const;

    // What an accepted dialog hands on: the borrower's fields into the account record, the creditor's into
    // section "Creditor" (changed values only) and the requirements into `section` ("APRForm"). Needs a
    // record; without the settings store only the account record changes.
    void Commit(std::string_view section) const;

    std::int32_t LateChargeKind = 0;  // 0 fixed amount, 1 percent of the payment

private:
    void SaveSettings(std::string_view section) const;

    TAccountInfo& account_;
    TfrmAprInfoTransferClass* record_ = nullptr;
    TLoanRec loan_;
    std::string title_;
};
