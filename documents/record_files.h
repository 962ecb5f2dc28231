// Readers of the older record-based files that the document calculators still open when a file is not
// one of their XML documents. Each takes the file's packed little-endian record at its fixed offsets
// through platform::legacy. True when the whole file was read, and only then is the caller's data
// changed; false for a file of another kind or version, a short or unreadable file, or a count the
// file does not hold the rows for. None raises.
#pragma once

#include <string>

#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"

// "irr" 1.0 or 1.1. Replaces `flows`: version 1.1 holds every entry; version 1.0 holds the header's
// investment and date only, so its entry 0 is empty; version 1.0 leaves the guess and the totals.
bool LoadIRRRecordFile(const std::string& fileName, TIRRFileRec& rec, TCashFlowList& flows);
// "npv" 1.0 or 1.1, read as the IRR files are; version 1.0 leaves the totals.
bool LoadNetPVRecordFile(const std::string& fileName, TNetPVFileRec& rec, TCashFlowList& flows);

// "MACRS" 1.0 or 1.1 (96 bytes); version 1.0 leaves the four flags. The files hold no schedule.
bool LoadMACRSRecordFile(const std::string& fileName, TcalcMACRSTransferClass& xfer);
// "sld", "" (sum of years) and "dec", each version 1.0. The files' captions are not read; the
// calculators keep their own.
bool LoadStraightLineRecordFile(const std::string& fileName, TcalcSlDepTransferClass& xfer);
bool LoadSumOfYearsRecordFile(const std::string& fileName, TcalcSumofYearsTransferClass& xfer);
bool LoadDeclineBalanceRecordFile(const std::string& fileName, TcalcDecBalTransferClass& xfer);

// "pwr" 1.0 (the rates from the entry of the first year on; every other rate becomes 0) or 1.1 (the
// amount, the years, both results, and one year and rate per entry of `rates`, in place).
bool LoadPurchasePowerRecordFile(const std::string& fileName, TcalcPurPwrTransferClass& xfer,
                                 TPurchasePowerList& rates);

// "Budget" 1.0 or 1.1: the tag, versions and 37 prompts into `header`, the texts and line amounts of
// the twelve projected and twelve actual months (the lists grow to twelve months when shorter). The
// files' month totals are not taken: they are set to 0 and the budget must be calculated again.
bool LoadBudgetRecordFile(const std::string& fileName, TBudgetFileHeader& header, TBudgetMonths& projected,
                          TBudgetMonths& actual);
// A "Budget" 1.1 header: the prompts alone.
bool LoadBudgetPromptRecordFile(const std::string& fileName, TBudgetFileHeader& header);

// "Net Worth" 1.0: the result labels and texts, the 35 amounts, and the header's prompts as the line
// captions. The prompts record is not changed.
bool LoadNetWorthRecordFile(const std::string& fileName, TcalcNetWorTransferClass& xfer);
// A "Net Worth" 2.0 header: each prompt becomes the line's label and prompt in `prompts` and its
// caption in `xfer`.
bool LoadNetWorthPromptRecordFile(const std::string& fileName, TcalcNetWorthPromptsTransferClass& prompts,
                                  TcalcNetWorTransferClass& xfer);

// "LB" 2.1 or 1.2: the 219 packed bytes of the record after the header; majorVersion, when given, gets
// the version read (2 or 1).
bool LoadLeaseVsBuyRecordFile(const std::string& fileName, TLeaseBuyFileRec& rec, int* majorVersion = nullptr);
// "pnt" 1.0, a 5,210-byte image of which the inputs are taken.
bool LoadLoanComparisonRecordFile(const std::string& fileName, TadvPointsTransferClass& xfer);
// An empty signature with version 1.0, an 8,643-byte image of which the inputs are taken.
bool LoadRefinanceRecordFile(const std::string& fileName, TAdvRefinTransferClass& xfer);
// "brk" 1.1: the price, the totals' captions and texts, the results, and fifty lines of each cost list
// (the lists grow to fifty lines when shorter).
bool LoadBreakEvenRecordFile(const std::string& fileName, TadvBrkEvnTransferClass& xfer,
                             TBreakEvenCostList& variableCosts, TBreakEvenCostList& fixedCosts,
                             TBreakEvenCostList& unitCosts);
// "rnt" 1.0 (an 8,614-byte image) or 1.1 (its 154 bytes of values, packed). The captions and choice
// texts of the image are not read.
bool LoadRentalIncomeRecordFile(const std::string& fileName, TcalcRentalAnalysisTransferClass& xfer);
