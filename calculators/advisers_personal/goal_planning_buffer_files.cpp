// The adviser's document (".glp"), and its last inputs and options in the settings store.
#include <algorithm>
#include <cmath>
#include <string>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/calendar.h"
#include "shell/app_info_xml.h"
#include "shell/start_switches.h"
#include "shell/stored_number.h"

namespace {

// Limit handed to ShortString for each drop-down text read back from a store. Writing does not
// apply it.
constexpr std::size_t kChoiceWidth = 255;
constexpr std::size_t kGoalPlanningFileInfo = 24;  // "gpn" in the file-info table
// Investments and withdrawals count at most 32767 each, with a few single rows between them.
constexpr std::size_t kMaxDocumentRows = 2 * 32767 + 16;

// Every value key of the section, in the order the settings hold them. Integers that the store keeps as
// floats are written without decimals, so they read back whole.
template <class IO>
void SettingsFields(IO& io, TAdvGoalPlanningTransferClass& r)
{
    // SettingsReader and SettingsWriter both run through this one list, so a key added here is
    // read and written alike, and renaming a key orphans the value already stored under the old
    // name. The last argument of index is the number of entries in the drop-down. The reader needs
    // it to reject an index past the end, so it has to grow when a choice is added.
    io.real("oedAvgDepositIncreaseValue", r.oedAvgDepositIncreaseValue);
    io.flag("rbAdjustDepositAnnuallyValue", r.rbAdjustDepositAnnuallyValue);
    io.flag("rbAdjustDepositPeriodicallyValue", r.rbAdjustDepositPeriodicallyValue);
    io.real("oedEstimatedAnnualInflationRateValue", r.oedEstimatedAnnualInflationRateValue);
    io.flag("rbAdjustWithdrawalAnnuallyValue", r.rbAdjustWithdrawalAnnuallyValue);
    io.flag("rbAdjustwithdrawalPeriodicallyValue", r.rbAdjustwithdrawalPeriodicallyValue);
    io.whole("oedWithdrawInterestOnlyValue", r.oedWithdrawInterestOnlyValue);
    io.index("cbxAfterInterestOnlyWithdrawalsXferIndex", r.cbxAfterInterestOnlyWithdrawalsXferIndex, 2);
    io.text("cbxAfterInterestOnlyWithdrawalsXferText", r.cbxAfterInterestOnlyWithdrawalsXferText);
    io.real("oedPeriodicWithdrawalAmtValue", r.oedPeriodicWithdrawalAmtValue);
    io.index("cbxWithDrawalXferIndex", r.cbxWithDrawalXferIndex, 11);
    io.text("cbxWithDrawalXferText", r.cbxWithDrawalXferText);
    io.real("oedWithdrawalRateofReturnValue", r.oedWithdrawalRateofReturnValue);
    io.index("cbxCmpWithdrawalXferIndex", r.cbxCmpWithdrawalXferIndex, 13);
    io.text("cbxCmpWithdrawalXferText", r.cbxCmpWithdrawalXferText);
    io.date("oedWithdrawalStartDateValue", r.oedWithdrawalStartDateValue);
    io.whole("oedYearsUntilWithdrawalStartsValue", r.oedYearsUntilWithdrawalStartsValue);
    io.flag("chkStartDateValue", r.chkStartDateValue);
    io.flag("chkYearsUntilWithdrawalValue", r.chkYearsUntilWithdrawalValue);
    io.whole("oedNumberofWithdrawalsValue", r.oedNumberofWithdrawalsValue);
    io.real("oedPVValue", r.oedPVValue);
    io.real("oedPeriodicDepositAmtValue", r.oedPeriodicDepositAmtValue);
    io.index("cbxDepositXferIndex", r.cbxDepositXferIndex, 11);
    io.text("cbxDepositXferText", r.cbxDepositXferText);
    io.real("oedSavingRateOfReturnValue", r.oedSavingRateOfReturnValue);
    io.index("cbxSavingsCmpPYRXferIndex", r.cbxSavingsCmpPYRXferIndex, 13);
    io.text("cbxSavingsCmpPYRXferText", r.cbxSavingsCmpPYRXferText);
    io.date("oedDepositsStartOnDateValue", r.oedDepositsStartOnDateValue);
    io.whole("oedNumberofDepositsValue", r.oedNumberofDepositsValue);
    io.index("cbxInvestUntilWithdrawalXferIndex", r.cbxInvestUntilWithdrawalXferIndex, 2);
    io.text("cbxInvestUntilWithdrawalXferText", r.cbxInvestUntilWithdrawalXferText);
}

template <class IO>
void OptionFields(IO& io, TadvGoalPlanningOptionsTransferRec& o)
{
    // Only these two indexes go through the field list. The start switches among the options
    // travel separately, in LoadPlanOptions and SavePlanOptions.
    io.index("DefaultcbxCmpWithdrawalXferIndex", o.DefaultcbxCmpWithdrawalXferIndex, 11);
    io.index("DefaultcbxDepositXferIndex", o.DefaultcbxDepositXferIndex, 11);
}

bool DayInRange(double day)
{
    namespace cal = platform::calendar;
    // The range is half open: 1 January 1900 is accepted and 1 January 10000 is not, so a time of
    // day on 31 December 9999 still passes. Adding kUnixEpochDay moves the civil day count onto
    // the day numbers TDateTime uses. NaN and infinities are refused first.
    return std::isfinite(day) && day >= cal::daysFromCivil(1900, 1, 1) + cal::kUnixEpochDay &&
           day < cal::daysFromCivil(10000, 1, 1) + cal::kUnixEpochDay;
}

// A value that is not one the field can hold keeps the field's current value. Store: the program's store or
// a buffer's settings interface.
template <class Store>
struct SettingsReader {
    // Both members are references, so a reader must not outlive the store or the section name. The
    // load functions below build one for a single pass and drop it.
    Store& store;
    const std::string& section;
    template <class T>
    void real(const char* key, T& v)
    {
        // An extended amount keeps its digits unless the store holds another value.
        const double read = store.ReadFloat(section, key, static_cast<double>(v));
        // The comparison is made in double because that is all the writer stores. An amount of
        // 1000/3 held in a wider type differs from its double form, and assigning the double back
        // would lose the extra digits although nothing had changed. A value that does differ must
        // lie within plus or minus 1e15, otherwise v is handed back as the fallback.
        if (read != static_cast<double>(v))
            v = StoredNumber<T>(read, v, {-1e15, 1e15});
    }
    void whole(const char* key, std::int32_t& v)
    {
        // The current value goes in as the default of the read.
        const double read = store.ReadFloat(section, key, v);
        // The range test comes before the conversion, so llround and the cast only see numbers
        // that fit. A stored 12.0 becomes 12, while 40000 or -1 leaves the field as it was.
        if (StoredNumberFits<std::int32_t>(read, {0, 32767}))
            v = static_cast<std::int32_t>(std::llround(read));
    }
    void flag(const char* key, bool& v) { v = store.ReadBool(section, key, v); }
    void index(const char* key, std::int32_t& v, int size)
    {
        // The current index serves twice, as the default of the read and as the fallback when the
        // stored index does not fit a list of this size.
        v = StoredIndex<std::int32_t>(store.ReadInteger(section, key, v), v, size);
    }
    void text(const char* key, std::string& v) { v = ShortString(store.ReadString(section, key, v), kChoiceWidth); }
    void date(const char* key, TDateTime& v)
    {
        // Dates are kept as text. The field changes only if SettingsDateValue can convert the text
        // and the day also passes DayInRange, the same test that schedule rows of a document must
        // meet.
        const std::string read = store.ReadString(section, key, "");
        if (auto day = SettingsDateValue(read); day && DayInRange(*day))
            v = *day;
    }
};

template <class Store>
struct SettingsWriter {
    // The method names and argument order match those of SettingsReader, which is what lets the
    // field lists drive either one. A new kind of field needs a method in both.
    Store& store;
    const std::string& section;
    // The cast to double drops the extra digits of a wider amount. SettingsReader::real allows for
    // this when it compares.
    template <class T>
    void real(const char* key, const T& v) { store.WriteFloat(section, key, static_cast<double>(v)); }
    void whole(const char* key, std::int32_t v) { store.WriteFloat(section, key, v); }
    void flag(const char* key, bool v) { store.WriteBool(section, key, v); }
    // The size is accepted only to match the reader's signature. The index is written without a
    // check.
    void index(const char* key, std::int32_t v, int) { store.WriteInteger(section, key, v); }
    void text(const char* key, const std::string& v) { store.WriteString(section, key, v); }
    void date(const char* key, TDateTime v) { store.WriteString(section, key, SettingsDateText(v)); }
};

}  // namespace

bool TbufGoalPlanning::SaveToFile(const std::string& fileName, TTlyraFileReadWrite& files) const
{
    // at() throws if the table has no such entry, so a wrong number cannot silently pick up
    // unrelated memory.
    const TCalculatorFileInfo& info = CalculatorFileInfoTable.at(kGoalPlanningFileInfo);
    TDocumentFileHeader header{ShortString(info.Name, 16), 1, 0};
    files.SaveGoalPlanning(fileName, header, DocumentRows(), Plan);
    return true;
}

// Everything is read into local copies and checked before a member is touched. On a false return,
// Plan, ScheduleRows and the selected range are still what they were, so a refused document leaves
// the open plan intact.
bool TbufGoalPlanning::LoadFromFile(const std::string& fileName, TTlyraFileReadWrite& files)
{
    TGoalPlanRows rows;
    // Starts as a copy of the current plan, so a field the reader does not set keeps its present
    // value.
    TAdvGoalPlanningTransferClass plan = Plan;
    // The reader takes the preparer on a whole read; a plan that then fails the checks here must not
    // leave it behind.
    const TAccountInfo accountBefore = files.Account();
    auto refuse = [&] {
        files.Account() = accountBefore;
        return false;
    };
    // A plain return is enough here, because the preparer is only replaced by a whole read. Each
    // later failure has to go through refuse.
    if (!files.LoadGoalPlanning(fileName, rows, plan))
        return false;
    // The row limit is 2 * 32767 + 16 = 65550, which also keeps the casts to int further down in
    // range.
    if (!GoalPlanValuesInRange(plan) || rows.size() > kMaxDocumentRows)
        return refuse();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGoalPlanRow& r = rows[i];
        // Rows must be in date order, though several may share a day. Days 45000, 45000, 44999 are
        // refused at the third row. The i > 0 test guards the look back at the previous row.
        if (!DayInRange(r.dTransDate) || r.Event > gekWithdrawal || (i > 0 && r.dTransDate < rows[i - 1].dTransDate))
            return refuse();
        for (long double v : {r.fltAdvance, r.fltBalance, r.fltInterestAccrued, r.fltNetChange, r.fltPmt})
            if (!std::isfinite(v))
                return refuse();
    }
    // From here on the document is accepted and the members are replaced. A new check belongs
    // above this line, or a refusal would leave the plan and its schedule out of step.
    Plan = std::move(plan);
    ScheduleRows.Clear();
    ScheduleRows.Reserve(static_cast<int>(rows.size()));
    for (const TGoalPlanRow& r : rows) {
        TTransactionClass* t = ScheduleRows.Emplace();
        t->Date = r.dTransDate;
        t->Kind = r.Event;
        t->Advance = r.fltAdvance;
        t->Balance = r.fltBalance;
        t->InterestAccrued = r.fltInterestAccrued;
        t->NetChange = r.fltNetChange;
        t->Payment = r.fltPmt;
        t->PrincipalBalance = r.fltPrincipalBalance;
        t->Principal = r.fltPrincipalPaid;
        t->TotalInterest = r.fltRunningInterestAccrued;
        t->TotalPayments = r.fltRunningPmt;
        t->TotalPrincipal = r.fltRunningPrincipalPaid;
        t->RowIndex = r.iTransNo;
        t->AnnualRate = r.sRate;
        t->PmtNoYr = r.strPmtNoYr;
    }
    // The selected range is cut back to the new schedule. With 10 rows a range of 4 to 20 becomes
    // 4 to 9. With no rows the last index drops to -1 or lower while the first is capped at 0, so
    // a range that started at 0 ends up empty.
    RangeFirst = std::min(RangeFirst, std::max(ScheduleRows.Count() - 1, 0));
    RangeLast = std::min(RangeLast, ScheduleRows.Count() - 1);
    return true;
}

namespace {

template <class Store>
void LoadPlanSettings(Store& store, const std::string& section, TAdvGoalPlanningTransferClass& plan)
{
    // Reading goes into a copy that replaces the plan at the end, so an exception from the store
    // leaves the plan unchanged instead of half loaded.
    TAdvGoalPlanningTransferClass read = plan;
    SettingsReader<Store> reader{store, section};
    SettingsFields(reader, read);
    plan = std::move(read);
}

// The plan is taken by value because SettingsFields needs a non-const reference, while the const
// save methods can only offer a const one.
template <class Store>
void SavePlanSettings(Store& store, const std::string& section, TAdvGoalPlanningTransferClass plan)
{
    SettingsWriter<Store> writer{store, section};
    SettingsFields(writer, plan);
}

template <class Store>
void LoadPlanOptions(Store& store, const std::string& section, TadvGoalPlanningOptionsTransferRec& options)
{
    SettingsReader<Store> reader{store, section};
    OptionFields(reader, options);
    // The present switches are copied out first so that ReadStartSwitches begins from them, and
    // the result is then put back into the options.
    TStartSwitches s = StartSwitchesOf(options);
    ReadStartSwitches(store, section, s);
    SetStartSwitches(options, s);
}

template <class Store>
void SavePlanOptions(Store& store, const std::string& section, TadvGoalPlanningOptionsTransferRec options)
{
    SettingsWriter<Store> writer{store, section};
    OptionFields(writer, options);
    WriteStartSwitches(store, section, StartSwitchesOf(options));
}

}  // namespace

// Delegates to the constructor that takes a date, so both ways of creating the buffer share the
// same setup.
TbufGoalPlanning::TbufGoalPlanning() : TbufGoalPlanning(TodayDate()) {}

void TbufGoalPlanning::SaveToFile(const std::string& fileName) const
{
    TTlyraFileReadWrite files;
    SaveToFile(fileName, files);
}

// The file object lives only for this call, so a preparer read from the document is discarded with
// it. Callers that need the preparer must use the overload that takes their own
// TTlyraFileReadWrite.
bool TbufGoalPlanning::LoadFromFile(const std::string& fileName)
{
    TTlyraFileReadWrite files;
    return LoadFromFile(fileName, files);
}

// These eight overloads differ only in the store type and pass straight to the templates above.
// The program's store and a buffer's settings therefore hold the same keys and follow the same
// checks.
void TbufGoalPlanning::LoadSettings(ISSSettings& store, const std::string& section) { LoadPlanSettings(store, section, Plan); }
void TbufGoalPlanning::SaveSettings(ISSSettings& store, const std::string& section) const { SavePlanSettings(store, section, Plan); }
void TbufGoalPlanning::LoadOptions(ISSSettings& store, const std::string& section) { LoadPlanOptions(store, section, Options); }
void TbufGoalPlanning::SaveOptions(ISSSettings& store, const std::string& section) const { SavePlanOptions(store, section, Options); }
void TbufGoalPlanning::LoadSettings(TAppInfoXML& store, const std::string& section) { LoadPlanSettings(store, section, Plan); }
void TbufGoalPlanning::SaveSettings(TAppInfoXML& store, const std::string& section) const { SavePlanSettings(store, section, Plan); }
void TbufGoalPlanning::LoadOptions(TAppInfoXML& store, const std::string& section) { LoadPlanOptions(store, section, Options); }
void TbufGoalPlanning::SaveOptions(TAppInfoXML& store, const std::string& section) const { SavePlanOptions(store, section, Options); }
