// Report header records: the fields a template may ask for, how they print, the prepared-for block
// taken from the account record, and the lettering of the debt names.
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/report_classes.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;

namespace {

// Gives these tests United States formats and masks, because the expected texts below depend on
// them: "$150,000.00", "01/01/26" and the like. The base class sets up first, and then the masks
// are installed; a test that overrides SetUp has to keep calling this one.
class ReportRecords : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        UnitedStatesFormatsTest::SetUp();
        InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    }
};

using Maker = std::function<std::unique_ptr<TReportRecord>()>;
// Wraps the construction of one record class, so that a table can hold different classes under one
// signature. A call builds a fresh record and hands it over as a pointer to the base, so
// TReportRecord has to be destructible through that base.
template <class T> Maker make() { return [] { return std::make_unique<T>(); }; }

// The record classes that EveryRecordStartsEmptyOrZero walks through. The table is built on the
// first call and lives until the program ends, so the returned reference stays valid. The texts
// only label a failure, and a new record class is not tested until it gets a row here.
const std::vector<std::pair<const char*, Maker>>& allRecords()
{
    static const std::vector<std::pair<const char*, Maker>> records = {
        {"Amortization", make<TReportAmortization>()},   {"Annuity", make<TReportAnnuity>()},
        {"FV", make<TReportFV>()},                       {"PVofSeries", make<TReportPVofSeries>()},
        {"Rental", make<TReportRental>()},               {"LoanMatrix", make<TReportLoanMatrix>()},
        {"AnnuityMatrix", make<TReportAnnuityMatrix>()}, {"FVMatrix", make<TReportFVMatrix>()},
        {"American", make<TReportAmericanOptions>()},    {"European", make<TReportEuropeanOptions>()},
        {"DebtAdviser", make<TReportDebtAdviser>()},     {"GoalPlanning", make<TReportGoalPlanning>()},
        {"LeaseVsBuy", make<TReportLeaseVsBuy>()},
    };
    return records;
}

// Every record builds (no two fields share a variable in any case) and starts empty: texts empty, numbers
// 0, dates empty, flags "False".
TEST_F(ReportRecords, EveryRecordStartsEmptyOrZero)
{
    for (const auto& [name, maker] : allRecords()) {
        SCOPED_TRACE(name);
        const auto record = maker();
        // A record without fields would pass the loop below without a single check.
        ASSERT_FALSE(record->Layout().Fields().empty());
        for (const auto& f : record->Layout().Fields()) {
            // A field not marked as answered promises no text, so nothing is expected of it here.
            if (!f.answered)
                continue;
            const auto text = record->Answer(f.name);
            // This must stop the test rather than just record a failure, since the switch
            // dereferences the answer.
            ASSERT_TRUE(text.has_value()) << f.name;
            switch (f.kind) {
            case TReportFieldKind::Text:
            case TReportFieldKind::Date: EXPECT_EQ(*text, "") << f.name; break;
            case TReportFieldKind::Boolean: EXPECT_EQ(*text, "False") << f.name; break;
            // The number kinds print with different widths and signs, so the check looks for a
            // zero digit and not for one exact text.
            default: EXPECT_NE(text->find('0'), std::string::npos) << f.name << " gives " << *text;
            }
        }
    }
}

// Amounts as currency, rates with their percent sign, dates in the display form (serial 46023 is
// 1 January 2026 in a spreadsheet), the 16-bit count, an alias and any letter case.
TEST_F(ReportRecords, FieldsPrintWithTheirPatterns)
{
    TReportAmortization rec;
    rec.SetNumber("Amount of Loan Value", 150000);
    rec.SetNumber("Annual Rate Value", 7.25);
    rec.SetNumber("1st Payment Date Value", 46023);
    rec.SetInteger("Initial Periods Value", 360);
    rec.Text("Address Value5") = "Canada";
    // The padding is part of the answer: the amount, the rate, the term and the negative amount in
    // this test all come out 14 characters wide, here three spaces and eleven characters. The date
    // and the count are not padded.
    EXPECT_EQ(rec.Answer("Amount of Loan Value"), "   $150,000.00");
    EXPECT_EQ(rec.Answer("annual rate value"), "       7.2500%");
    EXPECT_EQ(rec.Answer("1st Payment Date Value"), "01/01/26");
    EXPECT_EQ(rec.Answer("Initial Periods Value"), "360");
    // Written above as "Address Value5" and read back as "country Value": both names lead to the
    // same field, and the letter case does not count.
    EXPECT_EQ(rec.Answer("country Value"), "Canada");
    // An unknown name gives no answer at all, which a caller can tell from a known field that
    // prints as an empty text.
    EXPECT_EQ(rec.Answer("No Such Variable"), std::nullopt);
    // What a report cannot print leaves its box empty instead of failing the report.
    rec.SetNumber("Origination Date Value", 1e9);
    rec.SetNumber("Periodic Payment Value", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(rec.Answer("Origination Date Value"), "");
    EXPECT_EQ(rec.Answer("Periodic Payment Value"), "");

    TReportFV fv;
    fv.SetNumber("TermValue", 12.5);
    fv.SetNumber("RealFVValue", -1234.5);
    EXPECT_EQ(fv.Answer("TermValue"), "         12.50");
    // A negative amount prints in parentheses instead of with a minus sign, and its padding
    // shrinks to keep the width.
    EXPECT_EQ(fv.Answer("RealFVValue"), "   ($1,234.50)");

    TReportGoalPlanning goal;
    goal.SetInteger("oedWithdrawInterestOnly", 12);
    goal.SetNumber("oedSavingRateOfReturn", 6.5);
    goal.SetFlag("chkStartDateValue", true);
    // These two fields have narrower patterns than the ones above: "    12" and " 6.50%" are both
    // 6 characters wide.
    EXPECT_EQ(goal.Answer("oedWithdrawInterestOnly"), "    12");
    EXPECT_EQ(goal.Answer("oedSavingRateOfReturn"), " 6.50%");
    EXPECT_EQ(goal.Answer("chkStartDateValue"), "True");
}

TEST_F(ReportRecords, FixedAndJoinedAnswers)
{
    TReportAnnuity annuity;
    annuity.Text("Prepared By") = "Prepared By:";
    annuity.Text("Prepared By Value") = "Pat Lee";
    // Nothing was set for this name; the record supplies the text itself.
    EXPECT_EQ(annuity.Answer("Page Caption"), "Page:");
    // The joined answer is the caption, two spaces and the value. The next check shows that the
    // two spaces stay when both parts are empty.
    EXPECT_EQ(annuity.Answer("Prepared By1"), "Prepared By:  Pat Lee");
    EXPECT_EQ(annuity.Answer("prepared for1"), "  ");

    // The matrices keep the whole "Prepared By:" line in one field, so there is nothing to join.
    TReportLoanMatrix matrix;
    EXPECT_EQ(matrix.Answer("Prepared By1"), std::nullopt);
}

TEST_F(ReportRecords, WrongNameKindOrRangeIsRefused)
{
    TReportLoanMatrix rec;
    // Runs the call and gives the code of the error it raised, or 0 when it went through.
    auto code = [](const std::function<void()>& f) { return RaisedCode<EReportRecordError>(f); };
    // The name is known but does not belong to a text field. An unknown name gets a different
    // code, as the next check shows.
    EXPECT_EQ(code([&] { rec.Text("Amount Of Loan Value"); }), EReportRecordError::kWrongKind);
    EXPECT_EQ(code([&] { rec.SetNumber("Nothing", 1); }), EReportRecordError::kUnknownField);
    EXPECT_EQ(code([&] { rec.SetFlag("Step Value", true); }), EReportRecordError::kWrongKind);
    EXPECT_EQ(code([&] { rec.SetInteger("Step Value", 1); }), EReportRecordError::kWrongKind);
    // This count is held in 16 bits, so 40000 lies above its limit of 32767. "Step Value Value"
    // below takes the same number without an error.
    EXPECT_EQ(code([&] { rec.SetInteger("Initial Total Periods Value", 40000); }), EReportRecordError::kOutOfRange);
    EXPECT_EQ(code([&] { rec.SetInteger("Step Value Value", 40000); }), 0);
    TLeaseVsBuyPage page;
    for (int i = 0; i < 60; ++i)
        page.AddRow({});
    // A page holds 60 rows. The 61st is refused and leaves the 60 already there as they were.
    EXPECT_EQ(code([&] { page.AddRow({}); }), EReportRecordError::kOutOfRange);
    EXPECT_EQ(page.Rows.size(), 60u);
    // A single keeps what a 32-bit float holds.
    rec.SetNumber("Rate1", 0.1);
    // 0.1 has no exact binary form, and the float nearest to it is about 0.1000000015. The value
    // read back is that one, not the double that was passed in.
    EXPECT_EQ(rec.Number("Rate1"), static_cast<long double>(0.1f));
}

TEST_F(ReportRecords, EuropeanAnswersWhatAmericanDoesPlusThePricingMethod)
{
    const TReportAmericanOptions american;
    TReportEuropeanOptions european;
    // Compares which names get an answer, not what the answers say, so a field added to the
    // American record must be answered by the European one too.
    for (const auto& f : american.Layout().Fields()) {
        if (f.answered) {
            EXPECT_TRUE(european.Answer(f.name).has_value()) << f.name;
        }
    }
    for (const char* extra : {"PricingMthdText", "PricingMthdValue"}) {
        EXPECT_FALSE(american.Answer(extra).has_value());
        EXPECT_TRUE(european.Answer(extra).has_value());
    }
    EXPECT_EQ(european.Answer("Option Analysis page"), "Stock Price Analysis");
    EXPECT_EQ(american.Answer("CallsProbability"), "");

    european.Text("NoTreeStepText") = "Tree steps:";
    european.SetInteger("NoTreeStepValue", 50);
    EXPECT_EQ(european.Answer("NoTreeStepValue"), "50");
    // The flag blanks both the caption and the number in the answers, although both were set just
    // above.
    european.SetFlag("TreeStepsNotApplicable", true);
    EXPECT_EQ(european.Answer("NoTreeStepText"), "");
    EXPECT_EQ(european.Answer("NoTreeStepValue"), "");
}

TEST_F(ReportRecords, LetterDebtNames)
{
    // Builds a debt list from the names, letters it the given number of times and returns the
    // resulting descriptions. Asking for two calls shows that a second pass adds no second prefix.
    auto lettered = [](std::vector<std::string> names, int calls) {
        TReportDebtAdviser rec;
        for (auto& n : names) {
            auto debt = std::make_unique<TLoanClass>();
            debt->Description = n;
            rec.Debts.Add(std::move(debt));
        }
        for (int i = 0; i < calls; ++i)
            rec.LetterDebtNames();
        std::vector<std::string> out;
        for (int i = 0; i < rec.Debts.Count(); ++i)
            out.push_back(rec.Debts[i].Description);
        return out;
    };
    using V = std::vector<std::string>;
    // The letter follows the position and starts at B: index 0 gets (B), index 2 gets (D). A name
    // that already carries a prefix keeps it and still uses up its position, so (B) can occur
    // twice and (C) is skipped here.
    EXPECT_EQ(lettered({"Car", "(B) Card", "House"}, 1), (V{"(B) Car", "(B) Card", "(D) House"}));
    EXPECT_EQ(lettered({"Visa", "Loan"}, 2), (V{"(B) Visa", "(C) Loan"}));
    EXPECT_EQ(lettered({}, 1), V{});
    const V many = lettered(V(27, "x"), 1);
    // Index 24 takes the 26th letter, Z; index 25 goes on with two letters, AA.
    EXPECT_EQ(many[24], "(Z) x");
    EXPECT_EQ(many[25], "(AA) x");
}

// Rows the record only refers to outlive it; its own lists go with it (the sanitizer build sees leaks).
TEST_F(ReportRecords, ReferencedRowsOutliveTheRecord)
{
    // Declared outside the block so that it is still there after both records are destroyed. The
    // record holds just a pointer to these rows and must not delete them.
    TTransactionsList rows;
    rows.Add(std::make_unique<TTransactionClass>());
    {
        TReportFV fv;
        fv.Rows = &rows;
        TReportGoalPlanning goal;
        goal.SavingRows.Add(std::make_unique<TTransactionClass>());
    }
    EXPECT_EQ(rows.Count(), 1);
}

TEST_F(ReportRecords, PreparedForBlockFromTheAccount)
{
    TAccountInfo account;
    account.FName = "John";
    account.Initial = "Q";
    account.LName = "Public";
    account.City = "Springfield";
    account.State = "IL";
    account.Phone1 = "   -   -    ";  // only the mask's dashes
    account.Phone2 = "217-555-0100";
    account.Extn = "12";
    TReportGoalPlanning rec;
    FillPreparedFor(rec, account, true);
    EXPECT_EQ(rec.Text("Prepared For"), "Prepared For:");
    // The initial is stored without a period and gets one when the name is put together.
    EXPECT_EQ(rec.Text("Prepared For Value"), "John Q. Public");
    EXPECT_EQ(rec.Text("Address Value3"), "Springfield, IL");
    EXPECT_EQ(rec.Text("Address"), "");  // no street, no caption
    EXPECT_EQ(rec.Text("Phone One"), "");
    EXPECT_EQ(rec.Text("Phone One Value"), "");
    // A caption appears only together with its value: the second phone has a number and gets
    // "Phone 2:", while the first one, with nothing but dashes, gets neither.
    EXPECT_EQ(rec.Text("Phone Two"), "Phone 2:");
    EXPECT_EQ(rec.Text("Ext"), "Ext:");
    EXPECT_EQ(rec.Answer("Prepared For1"), "Prepared For:  John Q. Public");

    account.City = " ";
    FillPreparedFor(rec, account, true);
    // A city of blanks counts as missing, so the comma goes, but a space stays in front of the
    // state.
    EXPECT_EQ(rec.Text("Address Value3"), " IL");

    // The same record was filled twice before, so this shows that false clears the old texts and
    // does not merely skip the filling.
    FillPreparedFor(rec, account, false);
    EXPECT_EQ(rec.Text("Prepared For"), "");
    EXPECT_EQ(rec.Text("Prepared For Value"), "");
    EXPECT_EQ(rec.Text("Phone Two Value"), "");
}

TEST_F(ReportRecords, PageTextsTakeThePreparerFromTheSettings)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tallyra-report-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // AppDataPath and AppInfo are shared by the whole process, so the old path is kept and put
    // back at the end. The checks in between are EXPECT, which lets a failing test still reach
    // that cleanup.
    const fs::path savedPath = AppDataPath;
    AppDataPath = folder;
    AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    AppInfo->SetText("Preparer", "Pat Lee");
    TReportPVofSeries rec;
    FillPageTexts(rec, 46097);  // 16 March 2026
    // Caption and date share one field here, unlike the preparer, whose caption and name are
    // joined when the answer is asked for.
    EXPECT_EQ(rec.Text("Prepared on"), "Prepared On: 03/16/26");
    EXPECT_EQ(rec.Answer("Prepared By1"), "Prepared By:  Pat Lee");
    EXPECT_EQ(rec.Text("Page Caption"), "Page:");
    // The settings object goes before the folder that holds its file.
    AppInfo.reset();
    AppDataPath = savedPath;
    fs::remove_all(folder);
}

}  // namespace
