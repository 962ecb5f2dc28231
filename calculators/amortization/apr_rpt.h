// The lender's APR disclosure in the truth-in-lending boxes: its values (which the amortization and the
// cash-flow calculators hand in alike), its payment runs, the text of every template variable and which
// of the template's objects show. The report engine lays it out from the template "apr_disclosure".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/schedule_records.h"
#include "platform/types.h"

// One run of equal payments.
class TAprPmtRec {
public:
    std::int32_t Count = 0;  // iNoPmt
    long double Amount = 0;  // fltPmt
    std::string WhenDue;     // sWhenDue: "<payment period> Beginning <first date>"
};

// What the report shows of one template object.
struct TAprObjectState {
    bool Visible = true;
    bool Checked = false;
    double TopShift = 0;  // inches moved up
};

class TrptAPRDisclosure {
public:
    std::vector<std::unique_ptr<TAprPmtRec>> Rows;

    // The values of the boxes and blocks, and the borrower's and creditor's texts and flags.
    struct Values {
        std::int32_t LateChargeKind = 0;  // 0 a fixed amount, otherwise a percent of the payment
        std::string Insurance;
        float Apr = 0;  // percent
        long double FinanceCharge = 0, AmountFinanced = 0, TotalOfPayments = 0, FilingFees = 0, NonFiling = 0,
                    LateCharge = 0;
        // Points, fees and prepaid interest taken out of the advances: the itemization's last line.
        long double PrepaidFinanceCharge = 0;
        std::string Creditor, FName, Adrs1, Adrs2, City, SecAsset, Phone1, State, Zip, LName, Extn, Phone2,
            CreditorAdrs1, CreditorAdrs2, CreditorCity, CreditorPh1, CreditorState, CreditorZip, CreditorCountry,
            CreditorExt, CreditorPh2, LoanOfficer;
        bool ItemizationWanted = false, CreditLife = false, SecProperty = false, SecOther = false,
             CreditDisability = false, Both = false, PrepaymentPenalty = false, PrepaymentRefund = false;
        bool AprAvailable = true;  // an APR that could not be found prints as not available
    } V;

    // The data of an APR information record with the boxes' figures.
    void SetDisclosureValues(const TfrmAprInfoTransferClass& info, std::int32_t lateChargeKind,
                             const std::string& insurance, float apr, long double financeCharge,
                             long double amountFinanced, long double totalOfPayments);

    // The text of a template variable (names in any letter case); empty for a name the report does not
    // know. row is the payment run the data band stands on (for the three row values).
    std::optional<std::string> GetValue(std::string_view name, int row = -1) const;
    // "Date:  April 1 2007"-style date line of the given day, in the order of the user's country.
    static std::string DateLine(TDateTime today);
    // Which objects show, are ticked or move: the itemization page ("Page2"), the eight check boxes and
    // the security block.
    std::optional<TAprObjectState> ObjectState(std::string_view objectName) const;
    bool ItemizationPageVisible() const { return V.ItemizationWanted; }

    TDateTime Today = 0;
};
