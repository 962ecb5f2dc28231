// The refinance adviser: the current loan against a possible new one over the years until the sale. The
// comparison and its narrative are the refinance analysis's (equations/adviser_equations); this buffer
// hands it the inputs, keeps them, copies and prints them, and reads and writes the document.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calculators/advisers_property/adviser_common.h"
#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "equations/adviser_equations.h"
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

class TbufRefinance
    : public TAdviserBuffer<TbufRefinance, TAdvRefinTransferClass, TRefinanceOptions, TRefinanceRecord> {
public:
    static inline const char* const kSection = RowSection("TadvRefinance");
    static constexpr std::size_t kNameLength = 30;

    explicit TbufRefinance(ISSSettings* settings = nullptr);

    const std::vector<std::string>& DeductNames() const { return deductNames_; }
    const std::vector<std::string>& PointsMethodNames() const { return pointsNames_; }
    const std::vector<std::string>& NoYesNames() const { return noYesNames_; }
    const std::vector<std::string>& PaymentNames() const { return paymentNames_; }
    const TRefinanceLabels& Labels() const { return labels_; }

    void InitTransferRec();
    // Inputs from the window (the three names cut to 30 characters); the narrative stays the buffer's.
    void SetTransferRec(const TAdvRefinTransferClass& values);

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

    // The record buffer's parts, as the loan comparison's: the last inputs under the section (both choices
    // written whatever they hold, so that a return to the first one is kept), the options, and the document:
    // written on the XML frame, read from it or from the empty-signature 1.0 record file.
    template <class IO, class R>
    static void LastCalcFields(IO& io, R& v)
    {
        io.text("lAssetText", v.AssetValue, kNameLength);
        io.num("lDeductText", v.DeductXfer);
        io.num("lPntsAreText", v.PointsAreXfer);
        io.num("lSldAfterText", v.SoldAfterValue);
        io.num("lProTaxBracketText", v.ProTaxBracketValue);
        io.num("lDiscRateText", v.DiscountRateValue);
        io.num("lInvestDifferenceText", v.InvestDifferenceXfer);
        io.text("lCurrentLenderText", v.CurrentLenderValue, kNameLength);
        io.num("lCurrentLoanBalanceText", v.CurrentloanbalanceValue);
        io.num("lPmtsRemText", v.PmtsRemainingValue);
        io.num("lCurrentRateText", v.CurrentRateValue);
        io.num("lCurrentPYRText", v.CurrentPYRXfer);
        io.text("lPossibleLenderText", v.PossibleLenderValue, kNameLength);
        io.num("lNewPVText", v.NewPVValue);
        io.num("lNumPmtsText", v.NumPmtsValue);
        io.num("lPossibleRateText", v.PossibleRateValue);
        io.num("lPossiblePYRText", v.PossiblePYRXfer);
        io.num("lPointsText", v.PointsValue);
        io.num("lMiscText", v.MiscValue);
        io.num("lPenaltyText", v.PenaltyValue);
    }
    template <class IO, class O>
    void OptionFields(IO& io, O& o) const
    {
        io.switches(o.Switches);
        io.choice("DefaultlDefaultDeductText", o.DefaultDeduct, deductNames_);
        io.num("DefaultlDefaultDiscRateText", o.DefaultDiscRate);
        io.num("DefaultlDefaultAnnualRateText", o.DefaultAnnualRate);
        io.choice("DefaultlDefaultCurrentPYRText", o.DefaultCurrentPYR, paymentNames_);
        io.num("DefaultlDefaultPointsText", o.DefaultPoints);
        io.choice("DefaultlDefaultPntsAreText", o.DefaultPointsAre, pointsNames_);
        io.choice("DefaultlDefaultInvestDifferenceText", o.DefaultInvestDifference, noYesNames_);
    }
    void WriteDocument(const std::string& fileName, const TAdvRefinTransferClass& v) const;
    static bool ReadDocument(const std::string& fileName, TAdvRefinTransferClass& v);
    void CheckValues(const TAdvRefinTransferClass& v) const;

private:
    std::vector<std::string> deductNames_, pointsNames_, noYesNames_, paymentNames_;
    TRefinanceLabels labels_;
    TadvRefinance analysis_;
};
