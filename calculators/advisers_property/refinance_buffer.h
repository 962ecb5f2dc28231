// The refinance adviser: the current loan against a possible new one over the years until the sale. The
// comparison and its narrative are the refinance analysis's (equations/advisor_equations); this buffer
// hands it the inputs, keeps them, copies and prints them, and reads and writes the document.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calculators/advisers_property/adviser_common.h"
#include "documents/business_depreciation_records.h"
#include "equations/advisor_equations.h"
#include "platform/page_writer.h"
#include "shell/document_buffer.h"
#include "shell/start_switches.h"

struct TRefinanceLabels {
    std::array<std::string, 4> GeneralInfo = {
        "This Advisor will help you determine if it is advantagous",
        "to refinance a loan. First, we need to make some general assumptions.",
        "Please note that it is not necessary to answer all of the questions...",
        "You may press [F1] at any time for detail help on what is and isn't required."};
    std::string Asset = "Asset &being financed?:";
    std::string Deduct = "I&nterest && Points are?:";
    std::string PointsAre = "Points &are?:";
    std::string SoldAfter = "Property &Sold After? (Yrs):";
    std::string TaxBracket = "Projected &Tax Bracket?:";
    std::string DiscRate = "&Discount Rate?:";
    std::string InvestDifference = "If proposed financing is greater, invest the difference?:";
    std::array<std::string, 2> CurrentInfo = {"The following information pertains to the current loan.",
                                              "It will be compared to the loan that you are considering."};
    std::string CurrentLender = "Current &lender?:";
    std::string Balance = "Current loan &balance?:";
    std::string Remaining = "Perio&ds remaining until paid off?:";
    std::string CurrentRate = "Annual &Rate?:";
    std::string CurrentPeriod = "Current P&ayment Period?:";
    std::array<std::string, 2> PossibleInfo = {"The following information is used to look at the",
                                               "proposed refinancing:"};
    std::string PossibleLender = "Po&ssible lender?:";
    std::string NewAmount = "New &Loan Amount?:";
    std::string Payments = "&Number of payments due?:";
    std::string PossibleRate = "Anticipated Annual &Rate?:";
    std::string PossiblePeriod = "Possi&ble Payment Period?:";
    std::string Points;  // "P&oints?:" with its "&" moved before the fifth character
    std::string ClosingCosts = "Misc. Closin&g Costs?:";
    std::string Penalty = "Prepay&ment Penalty?:";
    // The Options page's own wording of the invest-difference choice.
    std::string DefaultInvestDifference = "Invest difference if 2nd loan greater?:";
    std::string OptionsPoints = "P&oints?:";
    static TRefinanceLabels Translated();
};

struct TRefinanceRecord : TAdvRefinTransferClass {
    std::vector<std::string> Narrative;
};

struct TRefinanceOptions {
    TStartSwitches Switches;
    std::int32_t DefaultCurrentPYR = 5;  // Monthly
    float DefaultAnnualRate = 0;         // percent
    float DefaultPoints = 0;
    std::int32_t DefaultDeduct = 0;
    std::int32_t DefaultPointsAre = 0;
    float DefaultDiscRate = 0;  // percent
    std::int32_t DefaultInvestDifference = 0;
    bool operator==(const TRefinanceOptions&) const = default;
};

class TbufRefinance : public TAdviserBuffer<TbufRefinance, TAdvRefinTransferClass, TRefinanceOptions> {
public:
    static constexpr const char* kSection = "Refinance";
    static constexpr std::size_t kNameLength = 30;

    explicit TbufRefinance(ISSSettings* settings = nullptr);

    const std::vector<std::string>& DeductNames() const { return deductNames_; }
    const std::vector<std::string>& PointsMethodNames() const { return pointsNames_; }
    const std::vector<std::string>& NoYesNames() const { return noYesNames_; }
    const std::vector<std::string>& PaymentNames() const { return paymentNames_; }
    const TRefinanceLabels& Labels() const { return labels_; }

    void InitTransferRec();
    void InitOptionsRec();
    // Inputs from the window (the three names cut to 30 characters); the narrative stays the buffer's.
    void SetTransferRec(const TAdvRefinTransferClass& values);
    const TRefinanceRecord& TransferRec() const { return rec_; }

    void ApplyLocalDefaults();
    // The investment choice keeps its value.
    void ApplyGlobalDefaults(const TAdviserGlobals& globals);
    using TAdviserBuffer::ApplyGlobalDefaults;

    // Hands the inputs to the analysis and copies its five narrative lines. The analysis's errors (114-121)
    // and a choice outside its list (124) leave the narrative as it was.
    void Calculate();
    const TadvRefinance& Analysis() const { return analysis_; }

    std::string ClipboardText() const;
    // The printed page on a writer of AdviserPageSetup(), in the given font.
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const;

    // As the loan comparison's: a missing or unreadable key keeps its field; LoadLastCalc raises 124 for
    // a stored value the calculator cannot take and leaves the record as it was.
    void SaveLastCalc() const;
    void LoadLastCalc();
    void SaveOptions() const;
    void LoadOptions();

    void SaveToFile(const std::string& fileName) const;
    // LoadFromFile (TAdviserBuffer): an XML document, else the empty-signature 1.0 record file.

private:
    friend class TAdviserBuffer;
    static bool ReadDocument(const std::string& fileName, TAdvRefinTransferClass& v);
    void CheckValues(const TAdvRefinTransferClass& v) const;
    std::vector<std::string> deductNames_, pointsNames_, noYesNames_, paymentNames_;
    TRefinanceLabels labels_;
    TRefinanceRecord rec_;
    TadvRefinance analysis_;
};
