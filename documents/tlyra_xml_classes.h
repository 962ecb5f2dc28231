// The reader and writer of the calculator documents: one XML kind per calculator on one frame (a
// root named after the calculator with its "Calculator" name and versions, one child per field, a
// windows-1252 file with one declaration line, TAB indentation and CR LF line ends), and the import of
// dated cash flows from comma-separated text.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/cash_schedule.h"
#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"
#include "documents/document_read_write.h"
#include "documents/matrix_option_bond_records.h"
#include "documents/record_files.h"
#include "documents/schedule_records.h"
#include "platform/coded_exception.h"
#include "platform/text_format.h"

namespace docframe {
struct KindInfo;
}

class TTlyraFileReadWrite : public TDocumentReadWrite {
public:
    // Dates and numbers are written in the fixed form; `format` (the user's settings, by default the
    // session's) is what reading falls back to and what the text import reads.
    TTlyraFileReadWrite();
    explicit TTlyraFileReadWrite(const platform::text::FormatSettings& format);
    ~TTlyraFileReadWrite();

    // Every save writes the whole file (through a temporary file renamed over it) and raises
    // EDocumentError when it cannot. Every load returns true when the whole document was read and
    // only then changes the caller's data; on false nothing of it has changed. Loads raise nothing.

    void SaveIRR(const std::string& fileName, const TIRRFileRec& rec, const TCashFlowList& flows);
    // Replaces the record's fields and appends the initial investment and the flows to `flows`.
    bool LoadIRR(const std::string& fileName, TIRRFileRec& rec, TCashFlowList& flows);
    void SaveNetPV(const std::string& fileName, const TNetPVFileRec& rec, const TCashFlowList& flows);
    bool LoadNetPV(const std::string& fileName, TNetPVFileRec& rec, TCashFlowList& flows);

    // The schedule list is refilled by the loads.
    void SaveMACRS(const std::string& fileName, const TMACRSFileRec& rec, const TDepreciationList& rows);
    bool LoadMACRS(const std::string& fileName, TcalcMACRSTransferClass& xfer, TDepreciationList& rows);
    void SaveDeclineBalance(const std::string& fileName, const TDocumentFileHeader& header,
                            const TcalcDecBalTransferClass& xfer, const TDepreciationList& rows);
    bool LoadDeclineBalance(const std::string& fileName, TcalcDecBalTransferClass& xfer, TDepreciationList& rows);
    void SaveSumOfYears(const std::string& fileName, const TDocumentFileHeader& header,
                        const TcalcSumofYearsTransferClass& xfer, const TDepreciationList& rows);
    bool LoadSumOfYears(const std::string& fileName, TcalcSumofYearsTransferClass& xfer, TDepreciationList& rows);
    void SaveStraightLine(const std::string& fileName, const TDocumentFileHeader& header,
                          const TcalcSlDepTransferClass& xfer, const TDepreciationList& rows);
    bool LoadStraightLine(const std::string& fileName, TcalcSlDepTransferClass& xfer, TDepreciationList& rows);

    // The load overwrites the first entries of `rates` and refuses a document with more rows.
    void SavePurchasePower(const std::string& fileName, const TcalcPurPwrTransferClass& xfer,
                           const TPurchasePowerList& rates);
    bool LoadPurchasePower(const std::string& fileName, TcalcPurPwrTransferClass& xfer, TPurchasePowerList& rates);

    // Both month lists must hold twelve months. The load sets the prompts and fills the months the
    // document holds, in place; a table of more than twelve months is refused.
    void SaveBudget(const std::string& fileName, const TBudgetFileHeader& header, const TBudgetMonths& projected,
                    const TBudgetMonths& actual);
    bool LoadBudget(const std::string& fileName, TBudgetFileHeader& header, TBudgetMonths& projected,
                    TBudgetMonths& actual);
    void SaveBudgetPrompts(const std::string& fileName, const TBudgetFileHeader& header);
    bool LoadBudgetPrompts(const std::string& fileName, TBudgetFileHeader& header);

    void SaveNetWorth(const std::string& fileName, const TcalcNetWorthPromptsTransferClass& prompts,
                      const TcalcNetWorTransferClass& xfer);
    bool LoadNetWorth(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                      TcalcNetWorTransferClass& xfer);
    void SaveNetWorthPrompts(const std::string& fileName, const TcalcNetWorthPromptsTransferClass& prompts);
    // Sets every prompt and prompt label, and the line captions of `xfer`.
    bool LoadNetWorthPrompts(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                             TcalcNetWorTransferClass& xfer);

    void SaveLeaseVsBuy(const std::string& fileName, const TLeaseBuyFileRec& rec);
    bool LoadLeaseVsBuy(const std::string& fileName, TLeaseBuyFileRec& rec);
    void SaveLoanComparison(const std::string& fileName, const TadvPointsTransferClass& xfer);
    bool LoadLoanComparison(const std::string& fileName, TadvPointsTransferClass& xfer);
    void SaveRefinance(const std::string& fileName, const TAdvRefinTransferClass& xfer);
    bool LoadRefinance(const std::string& fileName, TAdvRefinTransferClass& xfer);
    // Each list must hold 50 items; the load fills the existing items in place.
    void SaveBreakEven(const std::string& fileName, const TadvBrkEvnTransferClass& xfer,
                       const TBreakEvenCostList& variableCosts, const TBreakEvenCostList& fixedCosts,
                       const TBreakEvenCostList& unitCosts);
    bool LoadBreakEven(const std::string& fileName, TadvBrkEvnTransferClass& xfer, TBreakEvenCostList& variableCosts,
                       TBreakEvenCostList& fixedCosts, TBreakEvenCostList& unitCosts);
    // The load also reads the PreparedFor block into the account record.
    void SaveRentalIncome(const std::string& fileName, const TcalcRentalAnalysisTransferClass& xfer);
    bool LoadRentalIncome(const std::string& fileName, TcalcRentalAnalysisTransferClass& xfer);

    // Text import of cash flows (date, optional description, amount per line), steered by the
    // definition file "irr.ini". On true the record's summary fields are set and the rows appended; on
    // false nothing changed and LastError() says why.
    bool ImportIRRCashFlows(const std::string& fileName, TIRRFileRec& rec, TCashFlowList& flows);
    bool ImportNPVCashFlows(const std::string& fileName, TNetPVFileRec& rec, TCashFlowList& flows);
    // The definition file the imports read; by default FindImportDefinitionFile().
    void SetImportDefinitionFile(const std::filesystem::path& path) { importDefinition_ = path; }
    const std::string& LastError() const { return lastError_; }

private:
    // The program's own CSV export of cash flows read back: 1 read, 0 not such a file, -1 failed.
    int ImportOwnExport(const std::string& fileName, TCashFlowList& flows);
    // The documents of the last loads of the four kinds that read a document of their own.
    std::unique_ptr<pugi::xml_document> irrDoc_, budgetDoc_, npvDoc_, breakEvenDoc_;
    std::filesystem::path importDefinition_;
    std::string lastError_;

    // ---- Documents of the matrix, option pricing, bond and adviser calculators ----
public:
    // Which calculator opens `fileName`, by its extension (see CalculatorKindFromExtension).
    static int CalculatorKindFromExtension(const std::string& fileName);

    // The saves write the header's tag and versions (1.0 for these kinds) and raise EDocumentError.
    // The loads accept exactly their own root, calculator name and version 1.0 and change the record
    // only when the whole document was read; the first page's lump sum and the second page's periodic
    // amount come back 0.
    void SaveLoanMatrix(const std::string& fileName, const TDocumentFileHeader& header,
                        const TcalcLoanMatrixTransferRec& rec);
    bool LoadLoanMatrix(const std::string& fileName, TcalcLoanMatrixTransferRec& rec);
    void SaveFVMatrix(const std::string& fileName, const TDocumentFileHeader& header, const TcalcFVMatrixTransferRec& rec);
    bool LoadFVMatrix(const std::string& fileName, TcalcFVMatrixTransferRec& rec);
    void SaveAnnuityMatrix(const std::string& fileName, const TDocumentFileHeader& header,
                           const TcalcAnnuityMatrixTransferRec& rec);
    bool LoadAnnuityMatrix(const std::string& fileName, TcalcAnnuityMatrixTransferRec& rec);

    // The American load leaves PricingMthd as it was; the European one requires it.
    void SaveEuropeanOption(const std::string& fileName, const TDocumentFileHeader& header,
                            const TcalcOptionsTransferClass& rec);
    bool LoadEuropeanOption(const std::string& fileName, TcalcOptionsTransferClass& rec);
    void SaveAmericanOption(const std::string& fileName, const TDocumentFileHeader& header,
                            const TcalcOptionsTransferClass& rec);
    bool LoadAmericanOption(const std::string& fileName, TcalcOptionsTransferClass& rec);

    // A document without "PriceValue" or "CouponIntPerBond" keeps the caller's price and choice.
    // `header` of the load is not used.
    void SaveBondWithCoupon(const std::string& fileName, const TDocumentFileHeader& header,
                            const TcalcFixedIncomeTransferRec& rec, const TBondTaxRates& taxRates,
                            bool couponIntPerBond);
    bool LoadBondWithCoupon(const std::string& fileName, TDocumentFileHeader& header, TcalcFixedIncomeTransferRec& rec,
                            TBondTaxRates& taxRates, bool& couponIntPerBond);

    // Reads the inputs, the PreparedFor block into the account record and the schedule, which replaces
    // `rows`; all three change only when the whole document was read.
    void SaveGoalPlanning(const std::string& fileName, const TDocumentFileHeader& header, const TGoalPlanRows& rows,
                          const TAdvGoalPlanningTransferClass& rec);
    bool LoadGoalPlanning(const std::string& fileName, TGoalPlanRows& rows, TAdvGoalPlanningTransferClass& rec);

    // Writes "DR" 1.0 whatever the header; the load reads the header's values only where the document
    // holds them, and replaces the debts.
    void SaveDebtAdviser(const std::string& fileName, const TcalcDebtAdviserTransferClass& xfer,
                         const TDebtAdviserDebts& debts, const TDebtAdviserXMLHeader& header);
    bool LoadDebtAdviser(const std::string& fileName, TcalcDebtAdviserTransferClass& xfer, TDebtAdviserDebts& debts,
                         TDebtAdviserXMLHeader& header);

private:
    void saveMatrixKind(const std::string& fileName, const TDocumentFileHeader& header, const char* rootTag,
                        const char* firstGroup, const TMatrixTransferValues& rec);
    bool loadMatrixKind(const std::string& fileName, const char* rootTag, const char* calculator,
                        const char* firstGroup, TMatrixTransferValues& rec);
    // ---- end of the matrix, option pricing, bond and adviser documents ----

    // ---- Documents of the amortization and series schedule calculators ----
public:
    // The saves write the header's name (cut to 16 characters) and versions and raise EDocumentError.
    // The loads accept exactly their own root, calculator name and version 1.0, and change the caller's
    // records, rows and account record only when the whole document was read. The rows they read have
    // only the stored columns set; they are taxable rows except those of the present value of a series.

    // Reads `account` from PreparedFor; rows without their own frequencies take the loan's. A document
    // whose CashFlowCount is beyond its rows is refused.
    void SaveAmortization(const std::string& fileName, const TAmortStreamHeader& header,
                          const TAccountInfo& account, const TLoanRec& loan, const TTransactionsList& rows,
                          const TcalcAmortTransferRec& inputs, long double apr,
                          const TfrmAprInfoTransferClass& aprInformation);
    bool LoadAmortization(const std::string& fileName, TTransactionsList& rows, TcalcAmortTransferRec& inputs,
                          TLoanRec& loan, TAccountInfo& account, long double& apr,
                          TfrmAprInfoTransferClass& aprInformation);

    // The series read PreparedFor into the object's account record.
    void SaveAnnuity(const std::string& fileName, const TAnnuityStreamHeader& header, const TTaxTransactionsList& rows,
                     const TcalcAnnuityTransferRec& rec);
    bool LoadAnnuity(const std::string& fileName, TTaxTransactionsList& rows, TcalcAnnuityTransferRec& rec);
    void SaveFutureValue(const std::string& fileName, const TFVStreamHeader& header, const TTaxTransactionsList& rows,
                         const TcalcFVTransferRec& rec);
    bool LoadFutureValue(const std::string& fileName, TTaxTransactionsList& rows, TcalcFVTransferRec& rec);
    void SavePVSeries(const std::string& fileName, const TPVStreamHeader& header, const TTransactionsList& rows,
                      const TcalcPVSeriesTransferRec& rec);
    bool LoadPVSeries(const std::string& fileName, TTransactionsList& rows, TcalcPVSeriesTransferRec& rec);

private:
    static constexpr std::size_t kHeaderNameWidth = 16;
    template <class Member, class Rec>
    void saveSeries(const Member& member, const std::string& fileName, const TCalculatorXMLHeader& header,
                    const TTransactionsList& rows, const Rec& rec);
    template <class Member, class Rec>
    bool loadSeries(const Member& member, const std::string& fileName, TTransactionsList& rows, Rec& rec);
    // ---- end of the amortization and series schedule documents ----
};

// Where the text import's definition file is looked for: beside the program (its resources folder),
// then the installed share folder, then the user's data folder. Empty when none exists.
std::filesystem::path FindImportDefinitionFile();
