// libFuzzer target: every document loader and record-file reader on the same bytes. Build with -DTALLYRA_FUZZ=ON and clang;
// run ./build-fuzz/tests/documents/tallyra_fuzz_documents -max_total_time=600 tests/data/documents
#include <cstddef>
#include <cstdint>
#include <string>

#include "documents/calculator_kind.h"
#include "documents/tlyra_xml_classes.h"
#include "tests/fuzz/fuzz_input.h"

// Writes the input to a file once and passes that path to the loaders one after another. Their
// results are ignored, since most inputs are refused; a run fails only through a crash, a hang or
// a sanitizer report. Several records and lists are handed on from one loader to the next, so a
// loader may also start from data that an earlier one filled.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("document.xml", fuzz::bytes(data, size)).string();
    TTlyraFileReadWrite rw;
    TIRRFileRec irr;
    TNetPVFileRec npv;
    // Shared by the IRR and net present value loaders here, then by their record readers and the
    // two imports at the end.
    TCashFlowList flows;
    rw.LoadIRR(file, irr, flows);
    rw.LoadNetPV(file, npv, flows);
    TcalcMACRSTransferClass mac;
    // One list serves the four depreciation loaders, so each may find rows of another method in
    // it.
    TDepreciationList rows;
    rw.LoadMACRS(file, mac, rows);
    TcalcDecBalTransferClass dec;
    rw.LoadDeclineBalance(file, dec, rows);
    TcalcSumofYearsTransferClass sum;
    rw.LoadSumOfYears(file, sum, rows);
    TcalcSlDepTransferClass sld;
    rw.LoadStraightLine(file, sld, rows);
    TcalcPurPwrTransferClass pwr;
    // Holds a hundred entries before the first load; the record reader below gets the same list in
    // whatever state this load leaves it.
    TPurchasePowerList rates(100);
    rw.LoadPurchasePower(file, pwr, rates);
    TBudgetFileHeader header;
    // Both lists start with their full number of months, and go on to the budget record reader.
    TBudgetMonths pro(kBudgetMonthCount), act(kBudgetMonthCount);
    rw.LoadBudget(file, header, pro, act);
    rw.LoadBudgetPrompts(file, header);
    TcalcNetWorthPromptsTransferClass prompts;
    TcalcNetWorTransferClass nw;
    rw.LoadNetWorth(file, prompts, nw);
    rw.LoadNetWorthPrompts(file, prompts, nw);
    TLeaseBuyFileRec lb;
    rw.LoadLeaseVsBuy(file, lb);
    TadvPointsTransferClass lca;
    rw.LoadLoanComparison(file, lca);
    TAdvRefinTransferClass ref;
    rw.LoadRefinance(file, ref);
    TadvBrkEvnTransferClass brk;
    TBreakEvenCostList v(kBreakEvenCostCount), f(kBreakEvenCostCount), u(kBreakEvenCostCount);
    rw.LoadBreakEven(file, brk, v, f, u);
    TcalcRentalAnalysisTransferClass rnt;
    rw.LoadRentalIncome(file, rnt);
    TcalcLoanMatrixTransferRec lmx;
    rw.LoadLoanMatrix(file, lmx);
    TcalcFVMatrixTransferRec fvm;
    rw.LoadFVMatrix(file, fvm);
    TcalcAnnuityMatrixTransferRec amx;
    rw.LoadAnnuityMatrix(file, amx);
    // The European and American loaders fill the same record type, so one object does for both.
    TcalcOptionsTransferClass option;
    rw.LoadEuropeanOption(file, option);
    rw.LoadAmericanOption(file, option);
    TDocumentFileHeader bondHeader;
    TcalcFixedIncomeTransferRec bond;
    TBondTaxRates taxes;
    bool perBond = false;
    rw.LoadBondWithCoupon(file, bondHeader, bond, taxes, perBond);
    TGoalPlanRows goalRows;
    TAdvGoalPlanningTransferClass goals;
    rw.LoadGoalPlanning(file, goalRows, goals);
    TcalcDebtAdviserTransferClass debtPlan;
    TDebtAdviserDebts debts;
    TDebtAdviserXMLHeader debtHeader;
    rw.LoadDebtAdviser(file, debtPlan, debts, debtHeader);
    // These rows go to the amortization loader and later to the present value series; taxRows is
    // shared in the same way by annuity and future value.
    TTransactionsList scheduleRows;
    TTaxTransactionsList taxRows;
    TcalcAmortTransferRec amortInputs;
    TLoanRec loan;
    TAccountInfo account;
    long double apr = 0;
    TfrmAprInfoTransferClass aprInformation;
    rw.LoadAmortization(file, scheduleRows, amortInputs, loan, account, apr, aprInformation);
    TcalcAnnuityTransferRec annuity;
    rw.LoadAnnuity(file, taxRows, annuity);
    TcalcFVTransferRec futureValue;
    rw.LoadFutureValue(file, taxRows, futureValue);
    TcalcPVSeriesTransferRec pvSeries;
    rw.LoadPVSeries(file, scheduleRows, pvSeries);
    // The older record files of the same kinds.
    LoadIRRRecordFile(file, irr, flows);
    LoadNetPVRecordFile(file, npv, flows);
    LoadMACRSRecordFile(file, mac);
    LoadStraightLineRecordFile(file, sld);
    LoadSumOfYearsRecordFile(file, sum);
    LoadDeclineBalanceRecordFile(file, dec);
    LoadPurchasePowerRecordFile(file, pwr, rates);
    LoadBudgetRecordFile(file, header, pro, act);
    LoadBudgetPromptRecordFile(file, header);
    LoadNetWorthRecordFile(file, nw);
    LoadNetWorthPromptRecordFile(file, prompts, nw);
    LoadLeaseVsBuyRecordFile(file, lb);
    LoadLoanComparisonRecordFile(file, lca);
    LoadRefinanceRecordFile(file, ref);
    LoadBreakEvenRecordFile(file, brk, v, f, u);
    LoadRentalIncomeRecordFile(file, rnt);
    CalculatorKindFromExtension(file);
    rw.SetImportDefinitionFile({});
    // The imports reuse the records and the flow list from the top of the function, by now passed
    // through the document and record loaders.
    rw.ImportIRRCashFlows(file, irr, flows);
    rw.ImportNPVCashFlows(file, npv, flows);
    // Zero lets libFuzzer keep the input in its corpus, whether or not a loader accepted it.
    return 0;
}
