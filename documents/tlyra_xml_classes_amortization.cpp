/*
 * Saves an amortization schedule to an XML document and loads it back: the window's inputs, the
 * loan record, the APR, the schedule rows, the account block and the APR disclosure block. The
 * root values and the disclosure values are each listed once, in a template that takes either a
 * writer or a reader, so element names cannot drift between save and load. Saving builds the tree
 * under one root and ends with FinishSave. Loading fills local copies first and assigns the
 * caller's objects only after the reads and the row count check have passed, so a ReadFailure
 * thrown on the way leaves them as they were.
 */
#include <string>

#include "documents/document_schedules.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;
using docframe::RowColumn;
using docframe::RowElement;

namespace {

// Passed as the width of texts that have no fixed one: LoanNo, Country and OtherCollateral.
constexpr std::size_t kAnyLength = std::string::npos;

// The root's values: the window's inputs, the loan record (the days-in-year choice after the
// amortizing method, where older files put it) and the APR.
template <class IO, class In, class Loan, class Apr>
void amortizationFields(IO& io, In& in, Loan& loan, Apr& apr)
{
    // In and Loan are deduced as const types when saving and as plain ones when loading, so one
    // list compiles both ways. With a writer, the order of these calls is the order of the
    // elements in the file.
    io.num("oedPVValue", in.oedPVValue);
    io.num("oedNumPmtsValue", in.oedNumPmtsValue);
    io.num("oedRateValue", in.oedRateValue);
    io.opt("oedPmtValue", in.oedPmtValue);
    io.date("oedOrgDateValue", in.oedOrgDateValue);
    io.date("oedFirstPmtDateValue", in.oedFirstPmtDateValue);
    io.num("cbxPYRXfer", in.cbxPYRXfer);
    io.num("cbxCmpPYRXfer", in.cbxCmpPYRXfer);
    io.num("oedPointsValue", in.oedPointsValue);
    io.opt("cbxAmortMthdXfer", in.cbxAmortMthdXfer);
    io.optText("LoanNo", loan.LoanNo, kAnyLength);
    io.num("fltPV", loan.fltPV);
    io.num("iNumPmts", loan.iNumPmts);
    io.num("sRate", loan.sRate);
    io.num("fltPmt", loan.fltPmt);
    io.date("dOrgDate", loan.dOrgDate);
    io.date("dFirstPmtDate", loan.dFirstPmtDate);
    // PYR and CmpPYR have to be read before the rows, because loading copies them into rows that
    // lack frequencies of their own.
    io.byte("PYR", loan.PYR);
    io.byte("CmpPYR", loan.CmpPYR);
    io.num("sPoints", loan.sPoints);
    io.byte("AmortMthd", loan.AmortMthd);
    io.byte("DaysInYear", loan.DaysInYear);
    io.byte("PmtMthd", loan.PmtMthd);
    io.byte("AccelMthd", loan.AccelMthd);
    io.byte("PointsPaidMthd", loan.PointsPaidMthd);
    io.byte("TwiceMonthlyMthd", loan.TwiceMonthlyMthd);
    io.byte("AdjustWeekendMthd", loan.AdjustWeekendMthd);
    io.byte("AdjustLastMthd", loan.AdjustLastMthd);
    io.num("USRule", loan.USRule);
    io.byte("LastDayMonth", loan.LastDayMonth);
    io.byte("LongInterestPmtMthd", loan.LongInterestPmtMthd);
    io.byte("ShortInterestPmtMthd", loan.ShortInterestPmtMthd);
    io.num("fltTotalPmts", loan.fltTotalPmts);
    io.num("fltLongOddPeriodInt", loan.fltLongOddPeriodInt);
    io.num("iOddDays", loan.iOddDays);
    io.num("iIntOnlyPeriods", loan.iIntOnlyPeriods);
    io.num("iBalloonPeriod", loan.iBalloonPeriod);
    io.num("fltOneTimeFees", loan.fltOneTimeFees);
    io.num("fltPointsInMoney", loan.fltPointsInMoney);
    io.num("iTotalDaysToFirstPmt", loan.iTotalDaysToFirstPmt);
    io.num("iUnitPeriodsToFirstPmt", loan.iUnitPeriodsToFirstPmt);
    io.num("fltFracPeriodsToFirstPmt", loan.fltFracPeriodsToFirstPmt);
    io.num("iTotalDays", loan.iTotalDays);
    io.num("iPYR", loan.iPYR);
    io.num("ForcePmtCalc", loan.ForcePmtCalc);
    io.num("RecalcPmtAfterZero", loan.RecalcPmtAfterZero);
    io.num("OptimizePmts", loan.OptimizePmts);
    io.optText("Collateral", loan.Collateral, 25);
    io.optText("BlockNo", loan.BlockNo, 8);
    io.optText("LotNo", loan.LotNo, 8);
    io.optText("PropertyAddress", loan.PropertyAddress, 40);
    io.optText("City", loan.City, 40);
    io.optText("State", loan.State, 2);
    io.optText("Zip", loan.Zip, 10);
    io.optText("Country", loan.Country, kAnyLength);
    io.optText("OtherCollateral", loan.OtherCollateral, kAnyLength);
    io.num("BalloonPmt", loan.BalloonPmt);
    // Saved as the loan record holds it, not counted from the rows; loading compares it with the
    // number of rows actually read.
    io.num("CashFlowCount", loan.CashFlowCount);
    io.opt("Apr", apr);
}

// The APR disclosure block: every element optional.
template <class IO, class A>
void aprInformationFields(IO& io, A& a)
{
    // These calls work on the children of APRProperties, not on the root, so CityValue here stands
    // apart from the loan's own City. The closing number of each text is the width handed to the
    // io object, such as 2 for a state and 10 for a zip.
    io.optText("FNameValue", a.FName, 25);
    io.optText("InitialValue", a.Initial, 1);
    io.optText("LNameValue", a.LName, 25);
    io.optText("BusinessValue", a.Business, 40);
    io.optText("Adrs1Value", a.Adrs1, 40);
    io.optText("Adrs2Value", a.Adrs2, 40);
    io.optText("CityValue", a.City, 40);
    io.optText("ZipValue", a.Zip, 10);
    io.optText("CountryValue", a.Country, 40);
    io.optText("Phone1Value", a.Phone1, 12);
    io.optText("Phone2Value", a.Phone2, 12);
    io.optText("ExtnValue", a.Extn, 4);
    io.optText("StateValue", a.State, 2);
    io.optText("CreditorValue", a.Creditor, 35);
    // Element names are the file format: this one must keep its exact spelling, or the value would
    // no longer be found in files already saved.
    io.optText("CrediorAddrs1Value", a.CrediorAddrs1, 40);
    io.optText("CreditorAdrs2Value", a.CreditorAdrs2, 40);
    io.optText("CreditorCityValue", a.CreditorCity, 30);
    io.optText("CreditorStateValue", a.CreditorState, 2);
    io.optText("CreditorZipValue", a.CreditorZip, 10);
    io.optText("CreditorPh1Value", a.CreditorPh1, 12);
    io.optText("CreditorPh2Value", a.CreditorPh2, 12);
    io.optText("CreditorCountryValue", a.CreditorCountry, 30);
    io.optText("CreditorExtValue", a.CreditorExt, 4);
    io.optText("LoanOfficerValue", a.LoanOfficer, 35);
    io.opt("FilingFeesValue", a.FilingFees);
    io.opt("NonFilingValue", a.NonFiling);
    io.opt("LateChargeValue", a.LateCharge);
    io.opt("SecPropertyChecked", a.SecProperty);
    io.opt("SecOtherChecked", a.SecOther);
    io.optText("SecAssetValue", a.SecAsset, 25);
    io.opt("CreditLifeChecked", a.CreditLife);
    io.opt("CreditDisabilityChecked", a.CreditDisability);
    io.opt("BothChecked", a.Both);
    io.optText("InsuranceValue", a.Insurance, 40);
    io.opt("amtNoChecked", a.amtNo);
    io.opt("rbAmtYesChecked", a.amtYes);
    io.opt("PrepaymtPenaltyChecked", a.PrepaymtPenalty);
    io.opt("prepaymentRefundChecked", a.prepaymentRefund);
    io.opt("rbgLatechargeIdx", a.rbgLatechargeIdx);
}

// Ties each row element to its column for both directions: the row writer and the row reader get
// this same table, so an entry added here is saved and loaded alike. PmtFreq and CmpFreq, two of
// the three entries flagged true, are the fields the loader sets from the loan.
constexpr RowElement kAmortizationRow[] = {
    {"dTransDate", RowColumn::Date, false},
    {"Event", RowColumn::Event, false},
    {"IsExtraPmt", RowColumn::IsExtraPmt, false},
    {"fltAdvance", RowColumn::Advance, false},
    {"fltBalance", RowColumn::Balance, false},
    {"fltDailyRate", RowColumn::DailyRate, false},
    {"fltInterestAccrued", RowColumn::InterestAccrued, false},
    {"fltPeriodicRate", RowColumn::PeriodicRate, false},
    {"fltPmt", RowColumn::Pmt, false},
    {"fltPrincipalBalance", RowColumn::PrincipalBalance, false},
    {"fltPrincipalPaid", RowColumn::PrincipalPaid, false},
    {"fltRunningPmt", RowColumn::RunningPmt, false},
    {"fltRunningPrincipalPaid", RowColumn::RunningPrincipalPaid, false},
    {"fltRunningInterestAccrued", RowColumn::RunningInterestAccrued, true},
    {"iTransNo", RowColumn::TransNo, false},
    {"sRate", RowColumn::Rate, false},
    {"strPmtNoYr", RowColumn::PmtNoYr, false},
    {"PmtFreq", RowColumn::PmtFreq, true},
    {"CmpFreq", RowColumn::CmpFreq, true},
};

}  // namespace

void TTlyraFileReadWrite::SaveAmortization(const std::string& fileName, const TAmortStreamHeader& header,
                                           const TAccountInfo& account, const TLoanRec& loan,
                                           const TTransactionsList& rows, const TcalcAmortTransferRec& inputs,
                                           long double apr, const TfrmAprInfoTransferClass& aprInformation)
{
    // The name and the version numbers come from the caller's header, while the loader is given
    // docframe::kAmortization to check against.
    auto root = BeginSave("Amortization", ShortString(header.Name, kHeaderNameWidth), header.MajorVersion,
                          header.MinorVersion);
    docframe::ScheduleWriter w(root);
    amortizationFields(w, inputs, loan, apr);
    docframe::writeScheduleRows<TTransactionClass>(root, rows, kAmortizationRow);
    WritePreparedFor(root, account);
    // The block is appended on each save, whatever its values are.
    docframe::ScheduleWriter aw(root.append_child("APRProperties"));
    aprInformationFields(aw, aprInformation);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadAmortization(const std::string& fileName, TTransactionsList& rows,
                                           TcalcAmortTransferRec& inputs, TLoanRec& loan,
                                           TAccountInfo& account, long double& apr,
                                           TfrmAprInfoTransferClass& aprInformation)
{
    return LoadChecked(fileName, "Amortization", docframe::kAmortization, [&](pugi::xml_node root) {
        // The copies start from the caller's values, so a value the reader leaves alone ends up as
        // the caller had it.
        TcalcAmortTransferRec readInputs = inputs;
        TLoanRec readLoan = loan;
        long double readApr = apr;
        docframe::ScheduleReader r(root, format_);
        amortizationFields(r, readInputs, readLoan, readApr);
        auto readAccount = ReadPreparedFor(root, account);
        TfrmAprInfoTransferClass readAprInformation = aprInformation;
        // If the file has no APRProperties, pugixml returns a null node instead of failing, and
        // the reader then works on a node without children.
        docframe::ScheduleReader ar(root.child("APRProperties"), format_);
        aprInformationFields(ar, readAprInformation);
        // Rows without their own frequencies take the loan's.
        auto readRows = docframe::readScheduleRows<TTaxTransactionClass>(
            root, format_, kAmortizationRow, [&](TTransactionClass& row) {
                // Needs readLoan already filled from the root. With a PYR of 12 in the file, a row
                // without a PmtFreq of its own ends up with 12.
                row.PmtFreq = readLoan.PYR;
                row.CmpFreq = readLoan.CmpPYR;
            });
        // The stored row count is not used to read the rows, but a count beyond them is no schedule
        // of this file.
        if (readLoan.CashFlowCount < 0 || static_cast<std::size_t>(readLoan.CashFlowCount) > readRows.size())
            throw ReadFailure{};
        // From here on nothing more is read. With 360 rows, a stored count from 0 to 360 gets this
        // far, while -1 or 361 has already thrown above.
        inputs = std::move(readInputs);
        loan = std::move(readLoan);
        apr = readApr;
        account = std::move(readAccount);
        aprInformation = std::move(readAprInformation);
        // The rows are handed over last, after their size has served the count check, since the
        // move gives up readRows.
        docframe::replaceScheduleRows(rows, std::move(readRows));
    });
}
