/*
 * Copies the APR disclosure record in two separate parts, the entered data by one function and the
 * captions by the other; the dialog uses both on OK to hand its working copy to the caller. Texts
 * pass through ShortString with each field's own length. The fields are named one by one, so a new
 * field needs its own line here, or the destination silently keeps its old value.
 */
#include "calculators/amortization/apr_info_record.h"

#include "core/common_classes.h"

void CopyAprInfoData(const TfrmAprInfoTransferClass& s, TfrmAprInfoTransferClass& d)
{
    // A first name of 30 letters arrives as its first 25; a shorter text is taken whole.
    d.FName = ShortString(s.FName, 25);
    d.Initial = ShortString(s.Initial, 1);
    d.LName = ShortString(s.LName, 25);
    d.Business = ShortString(s.Business, 40);
    d.Adrs1 = ShortString(s.Adrs1, 40);
    d.Adrs2 = ShortString(s.Adrs2, 40);
    d.City = ShortString(s.City, 40);
    d.Zip = ShortString(s.Zip, 10);
    d.Country = ShortString(s.Country, 40);
    d.Phone1 = ShortString(s.Phone1, 12);
    d.Phone2 = ShortString(s.Phone2, 12);
    d.Extn = ShortString(s.Extn, 4);
    d.State = ShortString(s.State, 2);
    d.Creditor = ShortString(s.Creditor, 35);
    d.CrediorAddrs1 = ShortString(s.CrediorAddrs1, 40);
    d.CreditorAdrs2 = ShortString(s.CreditorAdrs2, 40);
    d.CreditorCity = ShortString(s.CreditorCity, 30);
    d.CreditorState = ShortString(s.CreditorState, 2);
    d.CreditorZip = ShortString(s.CreditorZip, 10);
    d.CreditorPh1 = ShortString(s.CreditorPh1, 12);
    d.CreditorPh2 = ShortString(s.CreditorPh2, 12);
    d.CreditorCountry = ShortString(s.CreditorCountry, 30);
    d.CreditorExt = ShortString(s.CreditorExt, 4);
    d.LoanOfficer = ShortString(s.LoanOfficer, 35);
    // Amounts go over as they are, without a range check.
    d.FilingFees = s.FilingFees;
    d.NonFiling = s.NonFiling;
    d.LateCharge = s.LateCharge;
    d.SecProperty = s.SecProperty;
    d.SecOther = s.SecOther;
    d.SecAsset = ShortString(s.SecAsset, 25);
    d.CreditLife = s.CreditLife;
    d.CreditDisability = s.CreditDisability;
    d.Both = s.Both;
    d.Insurance = ShortString(s.Insurance, 40);
    // Both answers are copied as they stand; nothing here makes them exclude each other.
    d.amtNo = s.amtNo;
    d.amtYes = s.amtYes;
    d.PrepaymtPenalty = s.PrepaymtPenalty;
    d.prepaymentRefund = s.prepaymentRefund;
    d.rbgLatechargeIdx = s.rbgLatechargeIdx;
}

void CopyAprInfoCaptions(const TfrmAprInfoTransferClass& s, TfrmAprInfoTransferClass& d)
{
    // Captions are copied whole, with no limit on their length.
    d.BorrowerCaptions = s.BorrowerCaptions;
    d.CreditorCaptions = s.CreditorCaptions;
    d.RequirementCaptions = s.RequirementCaptions;
    d.InsuranceCaption = s.InsuranceCaption;
}
