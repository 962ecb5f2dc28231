/*
 * Saves and loads a goal plan as XML: the plan's inputs, the details of whom it was prepared for,
 * and a schedule of rows. goalFields and rowFields each serve both directions, with GoalWriter or
 * GoalReader supplying the calls they make. The prepared-for details do not come from the caller
 * but from `account_`, which a successful read replaces along with the caller's record and rows.
 * Loading gathers the three parts in locals and commits them together at the end.
 */
#include "documents/adviser_fields.h"
#include "documents/document_fields.h"
#include "documents/tlyra_xml_classes.h"

using docfields::ReadFailure;

namespace {

// Shared by GoalWriter and GoalReader so that both directions use the same limit for choice texts.
constexpr std::size_t kChoiceWidth = 255;

// Most choices are stored as a pair, the text and its index, in separate elements; nothing here
// checks that the two agree. Element names equal the member names, so renaming a member must not
// be carried over to its string, or documents already saved would no longer match.
template <class IO, class R>
void goalFields(IO& io, R& r)
{
    io.num("oedAvgDepositIncreaseValue", r.oedAvgDepositIncreaseValue);
    io.num("rbAdjustDepositAnnuallyValue", r.rbAdjustDepositAnnuallyValue);
    io.num("rbAdjustDepositPeriodicallyValue", r.rbAdjustDepositPeriodicallyValue);
    io.num("oedEstimatedAnnualInflationRateValue", r.oedEstimatedAnnualInflationRateValue);
    io.num("rbAdjustWithdrawalAnnuallyValue", r.rbAdjustWithdrawalAnnuallyValue);
    io.num("rbAdjustwithdrawalPeriodicallyValue", r.rbAdjustwithdrawalPeriodicallyValue);
    io.num("oedWithdrawInterestOnlyValue", r.oedWithdrawInterestOnlyValue);
    io.choice("cbxAfterInterestOnlyWithdrawalsXferText", r.cbxAfterInterestOnlyWithdrawalsXferText);
    io.num("cbxAfterInterestOnlyWithdrawalsXferIndex", r.cbxAfterInterestOnlyWithdrawalsXferIndex);
    io.num("oedPeriodicWithdrawalAmtValue", r.oedPeriodicWithdrawalAmtValue);
    io.choice("cbxWithDrawalXferText", r.cbxWithDrawalXferText);
    io.num("cbxWithDrawalXferIndex", r.cbxWithDrawalXferIndex);
    io.num("oedWithdrawalRateofReturnValue", r.oedWithdrawalRateofReturnValue);
    io.choice("cbxCmpWithdrawalXferText", r.cbxCmpWithdrawalXferText);
    io.num("cbxCmpWithdrawalXferIndex", r.cbxCmpWithdrawalXferIndex);
    io.date("oedWithdrawalStartDateValue", r.oedWithdrawalStartDateValue);
    io.num("oedYearsUntilWithdrawalStartsValue", r.oedYearsUntilWithdrawalStartsValue);
    io.num("chkStartDateValue", r.chkStartDateValue);
    io.num("chkYearsUntilWithdrawalValue", r.chkYearsUntilWithdrawalValue);
    io.num("oedNumberofWithdrawalsValue", r.oedNumberofWithdrawalsValue);
    io.num("oedPVValue", r.oedPVValue);
    io.num("oedPeriodicDepositAmtValue", r.oedPeriodicDepositAmtValue);
    io.choice("cbxDepositXferText", r.cbxDepositXferText);
    io.num("cbxDepositXferIndex", r.cbxDepositXferIndex);
    io.num("oedSavingRateOfReturnValue", r.oedSavingRateOfReturnValue);
    io.choice("cbxSavingsCmpPYRXferText", r.cbxSavingsCmpPYRXferText);
    io.num("cbxSavingsCmpPYRXferIndex", r.cbxSavingsCmpPYRXferIndex);
    io.date("oedDepositsStartOnDateValue", r.oedDepositsStartOnDateValue);
    io.num("oedNumberofDepositsValue", r.oedNumberofDepositsValue);
    io.choice("cbxInvestUntilWithdrawalXferText", r.cbxInvestUntilWithdrawalXferText);
    io.num("cbxInvestUntilWithdrawalXferIndex", r.cbxInvestUntilWithdrawalXferIndex);
}

// One schedule row. `strPmtNoYr` goes through `required` directly, with its own width of 8,
// instead of through `choice` with the wider limit.
template <class IO, class R>
void rowFields(IO& io, R& r)
{
    io.date("dTransDate", r.dTransDate);
    io.byte("Event", r.Event);
    io.num("fltAdvance", r.fltAdvance);
    io.num("fltBalance", r.fltBalance);
    io.num("fltInterestAccrued", r.fltInterestAccrued);
    io.num("fltNetChange", r.fltNetChange);
    io.num("fltPmt", r.fltPmt);
    io.num("fltPrincipalBalance", r.fltPrincipalBalance);
    io.num("fltPrincipalPaid", r.fltPrincipalPaid);
    io.num("fltRunningInterestAccrued", r.fltRunningInterestAccrued);
    io.num("fltRunningPmt", r.fltRunningPmt);
    io.num("fltRunningPrincipalPaid", r.fltRunningPrincipalPaid);
    io.num("iTransNo", r.iTransNo);
    io.num("sRate", r.sRate);
    io.required("strPmtNoYr", r.strPmtNoYr, 8);
}

// Every element of a plan is required, its choice texts too.
struct GoalWriter : docframe::AdviserWriter {
    using AdviserWriter::AdviserWriter;
    void choice(const char* name, const std::string& v) { text(name, v, kChoiceWidth); }
};

struct GoalReader : docframe::AdviserReader {
    using AdviserReader::AdviserReader;
    // Maps to `required` where the writer's `choice` maps to `text`; goalFields can then make one
    // call for both directions.
    void choice(const char* name, std::string& v) { required(name, v, kChoiceWidth); }
};

}  // namespace

void TTlyraFileReadWrite::SaveGoalPlanning(const std::string& fileName, const TDocumentFileHeader& header,
                                           const TGoalPlanRows& rows, const TAdvGoalPlanningTransferClass& rec)
{
    auto root = BeginSaveAs("GoalPlanning", header);
    GoalWriter w(root);
    goalFields(w, rec);
    WritePreparedFor(root, *account_);
    // Without rows no `Schedule` element is written, and LoadGoalPlanning reads its absence as an
    // empty schedule.
    if (!rows.empty()) {
        auto schedule = root.append_child("Schedule");
        for (const auto& row : rows) {
            GoalWriter rw(schedule.append_child("Flow"));
            rowFields(rw, row);
        }
    }
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadGoalPlanning(const std::string& fileName, TGoalPlanRows& rows,
                                           TAdvGoalPlanningTransferClass& rec)
{
    return LoadChecked(fileName, "GoalPlanning", docframe::kGoalPlanning, [&](pugi::xml_node root) {
        // A copy, so that a ReadFailure from a later schedule row cannot leave `rec` half filled.
        TAdvGoalPlanningTransferClass read = rec;
        GoalReader r(root, format_);
        goalFields(r, read);
        // Kept in a local for now: assigning `account_` here would change the shared account even
        // if a schedule row then failed.
        TAccountInfo account = ReadPreparedFor(root, *account_);
        // Every child of the schedule is a row, whatever its name.
        TGoalPlanRows readRows;
        for (auto child : root.child("Schedule").children()) {
            // Stricter than the depreciation and purchasing-power loaders, which skip such nodes:
            // stray text between two rows makes the whole read fail.
            if (child.type() != pugi::node_element)
                throw ReadFailure{};
            GoalReader cr(child, format_);
            TGoalPlanRow row;
            rowFields(cr, row);
            readRows.push_back(std::move(row));
        }
        // Reached only after the fields, the account and the rows were read. The rows replace the
        // caller's list and are not appended to it.
        rec = std::move(read);
        *account_ = std::move(account);
        rows = std::move(readRows);
    });
}
