// The budget model: the example household month, the month operations, documents and older records, the
// clipboard text and the three printouts. Expected figures are sums worked by hand (and checked with
// Python's Decimal and round()), in United States money.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calculators/budget/budget_buffer.h"
#include "core/common_types.h"
#include "platform/legacy_records.h"
#include "shell/app_info_xml.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;
using platform::legacy::FixtureBytes;
using platform::print::PageDocument;

namespace {

// The document with every element whose text is a plain number ("-12", "3.5") holding `number` instead.
std::string EveryNumberAs(const std::string& xml, const std::string& number)
{
    // Accepts an optional minus, then digits with at most one point and at least one digit on both
    // sides of it: "12", "-12" and "3.5" pass; "3.", ".5", "1E5" and an empty text do not.
    const auto plain = [](std::string_view t) {
        if (!t.empty() && t.front() == '-')
            t.remove_prefix(1);
        const std::size_t point = t.find('.');
        const auto digits = [](std::string_view d) {
            return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        return point == std::string_view::npos ? digits(t) : digits(t.substr(0, point)) && digits(t.substr(point + 1));
    };
    // What lies before at has been dealt with. When the text between a '>' and the next '<' is a
    // plain number, the document up to and including the '>' goes out, then the new number, and at
    // jumps to the '<', which drops the old digits. Other texts are copied along with a later
    // stretch or with the tail.
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = xml.find('>'); open != std::string::npos; open = xml.find('>', open + 1)) {
        const std::size_t close = xml.find('<', open + 1);
        if (close == std::string::npos)
            break;
        if (plain(std::string_view(xml).substr(open + 1, close - open - 1))) {
            out += xml.substr(at, open + 1 - at) + number;
            at = close;
        }
    }
    return out + xml.substr(at);
}

// The example household's projected January.
const std::array<long double, kBudgetLines> kExampleMonth = {
    1250, 200, 75, 180, 60, 50, 0,  // shelter 1,815
    350, 120, 90, 40, 25,           // transport 625
    300, 30, 45, 25,                // health 400
    600, 150, 100,                  // food 850
    200, 40, 60, 50, 75, 0,         // recreation 425
    45, 150, 100, 20, 35, 500,      // other 850, savings 500
    5200, 0, 25, 0, 100, 300};      // income 5,625, loan advances 300

// Fixture for the budget tests: a scratch directory, an emptied AccountInfo(), and helpers that
// fill a buffer as the window would and flatten printed pages into searchable text. The expected
// texts spell out dollar signs, commas and points, so they depend on the base fixture's United
// States formats.
class BudgetBuffer : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        UnitedStatesFormatsTest::SetUp();
        InitCommonTypes();
        // The process id keeps test processes that run side by side out of one another's files.
        // Leftovers under the same id are removed first, so a test starts on an empty directory.
        dir = fs::temp_directory_path() / ("budget-buffer-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        AccountInfo() = TAccountInfo();
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        UnitedStatesFormatsTest::TearDown();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string file(const std::string& name, const FixtureBytes& f) const
    {
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the path is handed to a loader.
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data().data()), static_cast<std::streamsize>(f.size()));
        return path(name);
    }
    // Types a month into the buffer as the window does: amounts in, calculate.
    static void enter(TbufBudget& b, bool actual, int month, const std::array<long double, kBudgetLines>& amounts)
    {
        // Amounts is the one field filled in; the captions stay as constructed. SetAmounts must
        // therefore take just the amounts: ALongCaptionPushesItsAmountRightAndIsNotCut sets a
        // caption before calling enter and expects to find it in the text afterwards.
        TcalcBudgetTransferRec rec;
        rec.Amounts = amounts;
        b.SetAmounts(rec);
        b.Calculate(actual, month);
    }
    // The example month in all twelve projected months; the actual months spend 630 on groceries.
    static void exampleYear(TbufBudget& b)
    {
        std::array<long double, kBudgetLines> actual = kExampleMonth;
        // This is 30 more than projected, so an actual month spends 4,995 and keeps 630 where the
        // projected one spends 4,965 and keeps 660.
        actual[blGroceries] = 630;
        for (int m = 0; m < 12; ++m) {
            enter(b, false, m, kExampleMonth);
            enter(b, true, m, actual);
        }
    }
    // Joins the texts of one page in the order textsOn gives them, with a newline after each. A
    // search for several texts with newlines between them therefore checks that these cells follow
    // one another directly, not just that they occur somewhere on the page.
    static std::string texts(const PageDocument& doc, int page)
    {
        std::string all;
        for (const auto* item : doc.textsOn(page))
            all += item->text + "\n";
        return all;
    }
    fs::path dir;
};

// ---- The model ----

TEST_F(BudgetBuffer, TheExampleMonthTotalsAsSummedByHand)
{
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    const TBudgetData& m = b.Month(false, 0);
    struct Case {
        TBudgetTotal total;
        long double expected;
    };
    // The groups add up to 1,815 + 625 + 400 + 850 + 425 + 850 = 4,965. The expense summaries
    // leave out the 500 saved (4,465 in total, 350 within the other expenses), the income summary
    // leaves out the 300 advanced (5,325), and 5,625 - 4,965 = 660. Whole amounts of this size are
    // exact in long double, so plain equality is enough.
    for (const Case& c : {Case{btShelterTotal, 1815}, {btTransportTotal, 625}, {btPersonalCareTotal, 400},
                          {btFoodTotal, 850}, {btRecreationTotal, 425}, {btOtherExpensesTotal, 850},
                          {btOtherExpenseSummary, 350}, {btExpMonTotal, 4965}, {btExpenseSummary, 4465},
                          {btIncomeTotal, 5625}, {btIncomeSummary, 5325}, {btDiffTotal, 660}})
        EXPECT_EQ(m.Amounts[c.total], c.expected) << c.total;
    EXPECT_EQ(m.Texts[bxSurplusDeficit], "$660.00");
    EXPECT_EQ(m.Texts[bxTotalMonExp], "$4,965.00");
    EXPECT_EQ(m.Texts[bxTotalMonInc], "$5,625.00");
    // The transfer record's texts follow only when the month is shown again.
    EXPECT_EQ(b.Transfer().SurplusText, "$0.00");
    b.SelectMonth(false, 0);
    EXPECT_EQ(b.Transfer().SurplusText, "$660.00");
}

// One line at a time is filled, in a new buffer per case, so a total shows exactly what that line
// contributes. Savings of 100 give a difference of -100 but add nothing to the expense summary; an
// advance of 50 counts in total income and not in the income summary.
TEST_F(BudgetBuffer, SavingsCountAsAnExpenseAndLoanAdvancesAsIncomeButNotInTheSummaries)
{
    struct Case {
        int line;
        long double amount;
        TBudgetTotal total;
        long double expected;
    };
    const Case cases[] = {
        {blInvestments, 100, btExpMonTotal, 100},       {blInvestments, 100, btExpenseSummary, 0},
        {blInvestments, 100, btOtherExpensesTotal, 100}, {blInvestments, 100, btOtherExpenseSummary, 0},
        {blInvestments, 100, btDiffTotal, -100},        {blInvestments, 500, btDiffTotal, -500},
        {blLoanAdvances, 50, btIncomeTotal, 50},        {blLoanAdvances, 50, btIncomeSummary, 0},
        {blLoanAdvances, 1000, btIncomeTotal, 1000},    {blLoanAdvances, 1000, btDiffTotal, 1000},
    };
    for (const Case& c : cases) {
        TbufBudget b;
        std::array<long double, kBudgetLines> amounts{};
        amounts[c.line] = c.amount;
        enter(b, true, 5, amounts);
        EXPECT_EQ(b.Month(true, 5).Amounts[c.total], c.expected) << c.line << " " << c.total;
    }
}

// A fresh buffer must be ready to show: range January to December (0 to 11), zero amounts and
// totals, finished money texts. Captions and prompts are separate sets that differ in the Misc
// line from the start, which is why PromptsToCaptions changes just that one.
TEST_F(BudgetBuffer, ANewBufferHoldsZeroMonthsAndTheBuiltInTexts)
{
    TbufBudget b;
    EXPECT_EQ(b.FirstMonth, 0);
    EXPECT_EQ(b.LastMonth, 11);
    for (bool actual : {false, true})
        for (int m = 0; m < 12; ++m) {
            const TBudgetData& rec = b.Month(actual, m);
            EXPECT_EQ(rec.Amounts, decltype(rec.Amounts){});
            // New months show the money text of nothing, never a placeholder.
            EXPECT_EQ(rec.Texts, (std::array<std::string, 3>{"$0.00", "$0.00", "$0.00"}));
        }
    // Misc is the one line whose built-in caption and prompt differ.
    EXPECT_EQ(b.Transfer().Captions[blMisc], "Miscellaneous?:");
    EXPECT_EQ(b.Prompts().LongPrompts[blMisc], "Misc. Closin&g Costs?:");
    EXPECT_EQ(b.Prompts().ShortPrompts[blMisc], "Misc. Closin&g Costs?:");
    EXPECT_EQ(b.Transfer().SurplusText, "$0.00");
    // The built-in prompts made captions: Misc takes its prompt, the other 36 stay.
    const TcalcBudgetTransferRec before = b.Transfer();
    b.PromptsToCaptions();
    for (int k = 0; k < kBudgetLines; ++k)
        EXPECT_EQ(b.Transfer().Captions[k], k == blMisc ? "Misc. Closin&g Costs?:" : before.Captions[k]) << k;
}

// The full text has 25 characters; the 18 kept read $1,000,000,000,000, which looks like a
// complete but smaller sum, so the text is no substitute for the amount.
TEST_F(BudgetBuffer, AMoneyTextLongerThanItsFieldIsCut)
{
    TbufBudget b;
    std::array<long double, kBudgetLines> amounts{};
    amounts[blSaleries] = 1e15L;
    enter(b, false, 3, amounts);
    EXPECT_EQ(b.Month(false, 3).Texts[bxTotalMonInc], std::string("$1,000,000,000,000,000.00").substr(0, 18));
}

// The flags select halves, here expenses false and income true. With 7 in the December lines and 1
// in the January lines, the six income lines give 6 x 7 = 42 and the 31 expense lines stay at 31 x
// 1 = 31. The new income text also shows that the month is totalled again after the copy.
TEST_F(BudgetBuffer, DupeCopiesOneHalfOfThePriorMonthAndJanuaryTakesDecember)
{
    TbufBudget b;
    std::array<long double, kBudgetLines> december{}, january{};
    december.fill(7);
    january.fill(1);
    enter(b, false, 11, december);
    enter(b, false, 0, january);
    b.DupePriorMonth(0, false, true);
    const TBudgetData& jan = b.Month(false, 0);
    EXPECT_EQ(jan.Amounts[blSaleries], 7);
    EXPECT_EQ(jan.Amounts[blLoanAdvances], 7);
    EXPECT_EQ(jan.Amounts[blMortRentPmt], 1);  // the expenses stay
    EXPECT_EQ(jan.Texts[bxTotalMonInc], "$42.00");
    EXPECT_EQ(jan.Texts[bxTotalMonExp], "$31.00");
    // The actual kind is another record: untouched.
    EXPECT_EQ(b.Month(true, 0).Amounts[blSaleries], 0);
}

// The first argument widens the clearing to the whole year. With false, month 4 goes in both kinds
// and month 5 keeps its 3; with true, the month argument is no limit, since month 5 is cleared
// although 0 is passed.
TEST_F(BudgetBuffer, ClearingOneMonthZeroesBothKindsOfItAlone)
{
    TbufBudget b;
    std::array<long double, kBudgetLines> amounts{};
    amounts.fill(3);
    for (bool actual : {false, true})
        for (int m : {4, 5})
            enter(b, actual, m, amounts);
    b.ClearMonths(false, 4);
    EXPECT_EQ(b.Month(false, 4).Amounts[btExpMonTotal], 0);
    EXPECT_EQ(b.Month(true, 4).Amounts[blGroceries], 0);
    EXPECT_EQ(b.Month(true, 4).Texts[bxSurplusDeficit], "$0.00");
    EXPECT_EQ(b.Month(true, 5).Amounts[blGroceries], 3);
    b.ClearMonths(true, 0);
    EXPECT_EQ(b.Month(true, 5).Amounts[blGroceries], 0);
}

TEST_F(BudgetBuffer, ClearingTheTransferAmountsKeepsCaptionsAndTheSurplusText)
{
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    // Brings $660.00 into the transfer record; without this step the surplus text would still be
    // $0.00 and its survival would show nothing.
    b.SelectMonth(false, 0);
    b.ClearTransferAmounts();
    EXPECT_EQ(b.Transfer().Amounts, (std::array<long double, kBudgetLines>{}));
    EXPECT_EQ(b.Transfer().TotalIncomeText, "0");
    EXPECT_EQ(b.Transfer().SurplusText, "$660.00");
    EXPECT_EQ(b.Transfer().Captions[blMortRentPmt], "&Mortgage/Rent Payments?:");
}

// SumMonths stores the range it is given and refills the work record from zero. Running the full
// year first matters: its 12 x 850 = 10,200 would still stand after the reversed range if the
// record were not cleared before summing.
TEST_F(BudgetBuffer, SumsRunOverTheRangeAndAReversedRangeSumsNothing)
{
    TbufBudget b;
    for (int m = 0; m < 12; ++m)
        enter(b, true, m, kExampleMonth);
    b.SumMonths(0, 11, true);
    EXPECT_EQ(b.Work(true).Amounts[btFoodTotal], 12 * 850);
    b.SumMonths(5, 2, true);
    EXPECT_EQ(b.Work(true).Amounts, decltype(b.Work(true).Amounts){});
    EXPECT_EQ(b.FirstMonth, 5);
}

// Months run from 0 to 11, so -1 and 12 are the nearest values outside. The four methods refuse
// such a month when called, and LastMonth stays 11. FirstMonth is an open field that accepts the
// -1, so there the error comes later, when PrintBudget uses the range.
TEST_F(BudgetBuffer, AMonthOutsideTheYearIsACodedErrorThatChangesNothing)
{
    TbufBudget b;
    for (int month : {-1, 12, 999}) {
        EXPECT_EQ(RaisedCode([&] { b.Calculate(false, month); }), ERangeError::kCode) << month;
        EXPECT_EQ(RaisedCode([&] { b.SelectMonth(true, month); }), ERangeError::kCode);
        EXPECT_EQ(RaisedCode([&] { b.SetMonthRange(true, month); }), ERangeError::kCode);
        EXPECT_EQ(RaisedCode([&] { b.DupePriorMonth(month, true, false); }), ERangeError::kCode);
    }
    EXPECT_EQ(b.LastMonth, 11);
    b.ReportRange = 1;
    b.FirstMonth = -1;
    EXPECT_EQ(RaisedCode([&] { b.PrintBudget({}); }), ERangeError::kCode);
}

// WriteOptions puts the options under the section name it is given, and a second buffer on the
// same store has to read them back while it is constructed. PromptFile names a file that was not
// written, and construction must get past that without an error.
TEST_F(BudgetBuffer, OptionsAndThePromptFileKeyLiveInTheBudgetSection)
{
    TAppInfoXML store(dir / "Tallyra.xml", dir);
    {
        TbufBudget b(&store);
        EXPECT_TRUE(b.Options().LastEnteredCalculation);
        EXPECT_TRUE(b.Options().Publishers);
        EXPECT_EQ(b.Options().PromptFileCaption, "&Prompt File Path:");
        TcalcBudgetOptionsTransferRec o = b.Options();
        o.LastEnteredCalculation = false;
        o.Defaults = true;
        o.PromptFile = path("mine.bdp");
        b.SetOptions(o);
        b.WriteOptions("Budget");
    }
    EXPECT_EQ(store.ReadString("Budget", "DefaultlpromptFileText", ""), path("mine.bdp"));
    EXPECT_TRUE(store.ReadBool("Budget", "DefaultDefaults", false));
    TbufBudget again(&store);
    EXPECT_TRUE(again.Options().Defaults);
    EXPECT_FALSE(again.Options().LastEnteredCalculation);
    // The named prompt file does not exist: the built-in prompts stand.
    EXPECT_EQ(again.Prompts().ShortPrompts[blMisc], "Misc. Closin&g Costs?:");
}

// The prompts are read in the constructor, so the file and the key naming it must exist before the
// second buffer is made. The saved short prompt comes back as both the long and the short one.
TEST_F(BudgetBuffer, AStoredPromptFileGivesTheStartUpPrompts)
{
    TAppInfoXML store(dir / "Tallyra.xml", dir);
    {
        TbufBudget b;
        TcalcBudgetPromptsTransferRec p = b.Prompts();
        p.ShortPrompts[blGroceries] = "Food shop?:";
        b.SetPrompts(p);
        b.SavePromptFile(path("mine.bdp"));
    }
    store.WriteString("Budget", "DefaultlpromptFileText", path("mine.bdp"));
    TbufBudget b(&store);
    EXPECT_EQ(b.Prompts().LongPrompts[blGroceries], "Food shop?:");
    EXPECT_EQ(b.Prompts().ShortPrompts[blGroceries], "Food shop?:");
    EXPECT_EQ(b.Transfer().Captions[blGroceries], "Groceries?:");  // captions follow only when confirmed
}

// ---- Documents ----

TEST_F(BudgetBuffer, ADocumentRoundTripsMonthsAndPromptsAndTheMiscPromptBecomesItsCaption)
{
    // The actual month differs from the projected one in groceries (630 against 600), so a load
    // that swapped or merged the two kinds would be noticed. Unlike LoadPromptFile, LoadFile also
    // carries the stored prompts into the captions.
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    std::array<long double, kBudgetLines> actual = kExampleMonth;
    actual[blGroceries] = 630;
    enter(b, true, 0, actual);
    b.SaveFile(path("a.bdg"));

    TbufBudget c;
    c.LoadFile(path("a.bdg"));
    EXPECT_EQ(c.Months(false), b.Months(false));
    EXPECT_EQ(c.Months(true), b.Months(true));
    // Saved with the built-in prompts: Misc comes back under its prompt; the other 36 as they were.
    for (int k = 0; k < kBudgetLines; ++k)
        EXPECT_EQ(c.Transfer().Captions[k], k == blMisc ? "Misc. Closin&g Costs?:" : b.Transfer().Captions[k]) << k;

    // A changed Misc prompt is that line's caption and short prompt after the load.
    TcalcBudgetPromptsTransferRec p = b.Prompts();
    p.ShortPrompts[blMisc] = "Gifts & more?:";
    b.SetPrompts(p);
    b.SaveFile(path("b.bdg"));
    c.LoadFile(path("b.bdg"));
    EXPECT_EQ(c.Transfer().Captions[blMisc], "Gifts & more?:");
    EXPECT_EQ(c.Prompts().ShortPrompts[blMisc], "Gifts & more?:");
}

// A refused file must leave months and captions as they were, so a month is filled first and
// compared after each attempt. The candidates are a prompt file, plain junk, an empty file and XML
// with another root, then a budget whose totals are impossible.
TEST_F(BudgetBuffer, FilesThatAreNoBudgetRaise601AndChangeNothing)
{
    TbufBudget b;
    enter(b, false, 2, kExampleMonth);
    b.SavePromptFile(path("a.bdp"));
    std::ofstream(path("junk.bdg")) << std::string(1000, 'x');
    std::ofstream(path("empty.bdg"));
    std::ofstream(path("other.bdg")) << "<?xml version=\"1.0\"?>\r\n<NetWorth Calculator=\"Net Worth\"/>";
    const auto before = b.Months(false);
    const auto captions = b.Transfer().Captions;
    for (const char* name : {"a.bdp", "junk.bdg", "empty.bdg", "other.bdg"}) {
        EXPECT_EQ(RaisedCode([&] { b.LoadFile(path(name)); }), 601) << name;
        EXPECT_EQ(b.Months(false), before);
        EXPECT_EQ(b.Transfer().Captions, captions);
    }
    // Each amount a number, their totals beyond any: a budget that could not be saved again is none either.
    {
        // Starts from a budget this buffer has just saved, so the numbers are what is wrong with
        // the file. 1E308 still fits a double, whose limit is near 1.8E308, but two such lines
        // make 2E308 and no longer do.
        b.SaveFile(path("mine.bdg"));
        std::ifstream in(path("mine.bdg"), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::ofstream(path("huge.bdg"), std::ios::binary) << EveryNumberAs(bytes, "1E308");
    }
    EXPECT_EQ(RaisedCode([&] { b.LoadFile(path("huge.bdg")); }), 601);
    EXPECT_EQ(b.Months(false), before);
    // The loop above has shown that junk.bdg raises; here the wording of the error is compared.
    try {
        b.LoadFile(path("junk.bdg"));
    } catch (const ECodedException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Data file was created with an unsupported version.\r\nOr this is an unrecognized file type.");
    }
}

// Builds the start of an older record file: tag and version, then one prompt slot per budget line.
// A slot is a length byte and 30 characters, so slot k begins at 19 + 31 x k and the 37 slots end
// at 19 + 31 x 37 = 1166, the size of a prompt file. size must be at least that for the slots to
// fit.
FixtureBytes header(const char* tag, std::uint8_t major, std::uint8_t minor, std::size_t size)
{
    FixtureBytes f(size);
    f.header(tag, major, minor);
    for (int k = 0; k < kBudgetLines; ++k)
        f.shortString(19 + 31 * static_cast<std::size_t>(k), 30, "Line " + std::to_string(k));
    return f;
}

// Version 1.0 holds the actual months first and the projected ones after them, 272 bytes apart:
// 1190 + 12 x 272 = 4454. Its prompts stand in another order than the buffer's lines, with income
// first, so the load has to map slots to lines; the caption checks take slots from different
// groups.
TEST_F(BudgetBuffer, AVersion10RecordFileFillsActualThenProjectedAndIsTotalled)
{
    FixtureBytes f = header("Budget", 1, 0, 9806);
    f.f64(1190, 900);   // the first record's rent: actual January
    f.f64(4454, 1000);  // the thirteenth record's rent: projected January
    TbufBudget b;
    b.LoadFile(file("v10.bdg", f));
    EXPECT_EQ(b.Month(true, 0).Amounts[blMortRentPmt], 900);
    EXPECT_EQ(b.Month(false, 0).Amounts[blMortRentPmt], 1000);
    // Totalled before anything is shown: the totals are the loaded lines' sums.
    EXPECT_EQ(b.Month(true, 0).Amounts[btShelterTotal], 900);
    EXPECT_EQ(b.Month(false, 0).Texts[bxTotalMonExp], "$1,000.00");
    // Header prompt 6 is the first shelter line; 18 (health) is Meds, 21 HealthIns.
    EXPECT_EQ(b.Transfer().Captions[blMortRentPmt], "Line 6");
    EXPECT_EQ(b.Transfer().Captions[blSaleries], "Line 0");
    EXPECT_EQ(b.Transfer().Captions[blMeds], "Line 18");
    EXPECT_EQ(b.Transfer().Captions[blHealthIns], "Line 21");
}

// Version 1.1 puts actual January directly after projected January, 1190 + 456 = 1646, and 24 such
// records fill the file: 1166 + 24 x 456 = 12110. The stored 99 must not surface, because totals
// are worked out from the lines: 1,250 of expenses, no income, and a difference of -1,300 for the
// actual month.
TEST_F(BudgetBuffer, AVersion11RecordFileIgnoresItsStoredTotals)
{
    FixtureBytes f = header("Budget", 1, 1, 12110);
    f.f64(1190, 1250);  // projected January's rent
    f.f64(1526, 99);    // projected January's first stored total, not taken
    f.f64(1646, 1300);  // actual January's rent
    TbufBudget b;
    b.LoadFile(file("v11.bdg", f));
    EXPECT_EQ(b.Month(false, 0).Amounts[blMortRentPmt], 1250);
    EXPECT_EQ(b.Month(true, 0).Amounts[blMortRentPmt], 1300);
    EXPECT_EQ(b.Month(false, 0).Amounts[btIncomeTotal], 0);
    EXPECT_EQ(b.Month(false, 0).Amounts[btExpMonTotal], 1250);
    EXPECT_EQ(b.Month(true, 0).Amounts[btDiffTotal], -1300);
}

// Tag case, version and exact size all count: 12109 bytes are refused where 12110 load. The buffer
// is filled beforehand, so a load that gave up halfway would show as changed months or captions.
TEST_F(BudgetBuffer, RecordFilesOfAnotherTagVersionOrSizeRaise601AndChangeNothing)
{
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    const auto before = b.Months(false);
    const auto captions = b.Transfer().Captions;
    struct Case {
        const char* name;
        FixtureBytes bytes;
    };
    const Case cases[] = {
        {"lower-case tag", header("budget", 1, 1, 12110)},
        {"version 1.2", header("Budget", 1, 2, 12110)},
        {"a 1.0 prompt header", header("Budget", 1, 0, 1166)},
        {"one byte short", header("Budget", 1, 1, 12109)},
        {"junk", FixtureBytes(5000).raw(0, "not a budget at all")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedCode([&] { b.LoadFile(file("bad.bdg", c.bytes)); }), 601) << c.name;
        EXPECT_EQ(b.Months(false), before) << c.name;
        EXPECT_EQ(b.Transfer().Captions, captions) << c.name;
    }
}

TEST_F(BudgetBuffer, PromptFilesSetPromptsButNoCaptions)
{
    TbufBudget b;
    FixtureBytes v11 = header("Budget", 1, 1, 1166);
    // A length byte of 255 claims more than the 30-character slot holds.
    v11.u8(19 + 31 * 22, 255).raw(20 + 31 * 22, std::string(30, 'G'));
    // Slot 22 is the first food line. Its length byte, at 19 + 31 x 22 = 701, has to be limited to
    // 30, or the text would run on into slot 23 at 732.
    b.LoadPromptFile(file("v11.bdp", v11));
    EXPECT_EQ(b.Prompts().LongPrompts[blGroceries], std::string(30, 'G'));
    EXPECT_EQ(b.Prompts().ShortPrompts[blSaleries], "Line 0");
    EXPECT_EQ(b.Transfer().Captions[blSaleries], "S&alaries?:");

    const auto prompts = b.Prompts();
    // This file has the same 1166 bytes as the one just accepted; the version alone gets it
    // refused, and the prompts stay as they were.
    EXPECT_EQ(RaisedCode([&] { b.LoadPromptFile(file("v10.bdp", header("Budget", 1, 0, 1166))); }), 601);
    EXPECT_EQ(b.Prompts(), prompts);

    // The XML prompt file round-trips the short prompts.
    TcalcBudgetPromptsTransferRec p = b.Prompts();
    p.ShortPrompts[blTele] = "Phone & net?:";
    b.SetPrompts(p);
    b.SavePromptFile(path("x.bdp"));
    TbufBudget c;
    c.LoadPromptFile(path("x.bdp"));
    EXPECT_EQ(c.Prompts().ShortPrompts[blTele], "Phone & net?:");
    EXPECT_EQ(c.Prompts().LongPrompts[blTele], "Phone & net?:");
    // A budget document is not a prompt file of ours only by name: it is one by its root and version.
    b.SaveFile(path("y.bdg"));
    c.LoadPromptFile(path("y.bdg"));
    EXPECT_EQ(c.Prompts().ShortPrompts[blGroceries], std::string(30, 'G'));
}

// ---- Clipboard ----

TEST_F(BudgetBuffer, TheClipboardTextPadsCaptionsAndAmountsByteForByte)
{
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    const std::string text = b.CopyToClipboard(false, 0);
    // A column is a caption padded to 28 characters (24 + 4 here, 11 + 17 for groceries), a blank
    // and an amount right-aligned in 16. The mnemonic ampersand of "&Mortgage" is gone, while the
    // real one in "Gas & Oil" stays. The income and surplus lines pad to 35 instead, 10 + 25 for
    // Salaries.
    const std::string row1 = std::string("Mortgage/Rent Payments?:") + std::string(4, ' ') + " " + "       $1,250.00" +
                             "\t" + "Groceries?:" + std::string(17, ' ') + " " + "         $600.00" + "\r\n";
    EXPECT_EQ(text.rfind("\r\n\r\nProjected Budget For January\r\n\r\nExpenses\r\n\r\n" + row1, 0), 0u);
    EXPECT_NE(text.find("\r\nGas & Oil?:"), std::string::npos);
    EXPECT_NE(text.find("Car Repairs & Maintenance?:"), std::string::npos);
    EXPECT_NE(text.find("Salaries?:" + std::string(25, ' ') + " " + "       $5,200.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("Surplus or Deficit This Period:    " + std::string(" ") + "         $660.00"),
              std::string::npos);
    EXPECT_NE(text.find("Actual Budget For January\r\n\r\nExpenses"), std::string::npos);
    // One month: one leading break; all months: twelve.
    EXPECT_EQ(text.find("\r\n\r\nProjected", 1), std::string::npos);
    // With true the month argument is no limit: 0 is passed and December still appears.
    const std::string all = b.CopyToClipboard(true, 0);
    EXPECT_NE(all.find("Projected Budget For December"), std::string::npos);
    std::size_t count = 0;
    for (std::size_t at = all.find("Projected Budget For "); at != std::string::npos;
         at = all.find("Projected Budget For ", at + 1))
        ++count;
    EXPECT_EQ(count, 12u);
}

// Captions are padded to 28 characters but not shortened, so 30 characters push the amount two
// columns to the right. The prompt has to go through PromptsToCaptions first, because the
// clipboard text is made of captions.
TEST_F(BudgetBuffer, ALongCaptionPushesItsAmountRightAndIsNotCut)
{
    TbufBudget b;
    TcalcBudgetPromptsTransferRec p = b.Prompts();
    p.ShortPrompts[blMortRentPmt] = std::string(30, 'R');
    b.SetPrompts(p);
    b.PromptsToCaptions();
    enter(b, false, 0, kExampleMonth);
    EXPECT_NE(b.CopyToClipboard(false, 0).find(std::string(30, 'R') + " " + "       $1,250.00"), std::string::npos);
}

// ---- Printouts ----

TEST_F(BudgetBuffer, PercentCellsOfTheMonthlyReport)
{
    TbufBudget b;
    enter(b, false, 0, kExampleMonth);
    std::array<long double, kBudgetLines> actual = kExampleMonth;
    actual[blGroceries] = 630;
    actual[blFurniture] = 80;  // projected 0
    enter(b, true, 0, actual);
    // Kind 2 prints projected and actual pages, and range 0 takes CurrentMonth alone: two pages,
    // projected first.
    b.ReportKind = 2;
    b.ReportRange = 0;
    b.CurrentMonth = 0;
    const PageDocument doc = b.PrintBudget({});
    ASSERT_EQ(doc.pageCount, 2);
    // The two pages divide by different things. A projected cell is a share of the month's total
    // income, 1,815 / 5,625 = 32.3 %; an actual cell is measured against the same line's
    // projection, 630 / 600 = 105.0 %. Furniture has no projection, so its 80 prints as 0.0 %
    // instead of being divided by zero.
    const std::string projected = texts(doc, 1), act = texts(doc, 2);
    EXPECT_NE(projected.find("Projected Budget for the Month of January"), std::string::npos);
    EXPECT_NE(projected.find("$1,250.00\n22.2%\n"), std::string::npos);  // 1,250 / 5,625
    EXPECT_NE(projected.find("Shelter Total:\n$1,815.00\n32.3%\n"), std::string::npos);
    EXPECT_NE(act.find("Actual Budget for the Month of January"), std::string::npos);
    EXPECT_NE(act.find("Groceries?:\n$630.00\n105.0%\n"), std::string::npos);
    EXPECT_NE(act.find("Furniture & Appliances?:\n$80.00\n0.0%\n"), std::string::npos);
}

// Title page and footer hang on one switch: with PrintTitlePage the month pages carry the footer,
// without it they have none. Two months of both kinds make four pages, projected then actual
// within a month, and the title page is the fifth.
TEST_F(BudgetBuffer, TheMonthlyReportsPagesFootersAndRanges)
{
    TbufBudget b;
    AccountInfo().FName = "Ann";
    AccountInfo().LName = "Lee";
    b.ReportKind = 2;
    b.ReportRange = 1;
    b.FirstMonth = 0;
    b.LastMonth = 1;
    b.PrintTitlePage = true;
    TBudgetPrintSettings print;
    print.Preparer = "Sam";
    PageDocument doc = b.PrintBudget(print);
    ASSERT_EQ(doc.pageCount, 5);
    const char* kinds[] = {"", "Projected", "Actual", "Projected", "Actual"};
    for (int page = 1; page <= 5; ++page) {
        const std::string t = texts(doc, page);
        const bool footer = t.find("Prepared For: Ann Lee") != std::string::npos;
        EXPECT_EQ(footer, page > 1) << page;
        if (page == 1)
            continue;
        EXPECT_NE(t.find(std::string(kinds[page - 1]) + " Budget for the Month of"), std::string::npos) << page;
        EXPECT_NE(t.find(std::string("*") + kinds[page - 1] + " expense percentages"), std::string::npos) << page;
        // The footer stands inside the 1-inch bottom margin.
        for (const auto* item : doc.textsOn(page))
            if (item->text.rfind("Prepared For:", 0) == 0 || item->text.rfind("*", 0) == 0) {
                EXPECT_GT(item->y, 10.0);
                EXPECT_LT(item->y, 11.0);
            }
    }
    EXPECT_NE(texts(doc, 1).find("Prepared For:"), std::string::npos);  // the title page's own line

    b.PrintTitlePage = false;
    doc = b.PrintBudget(print);
    EXPECT_EQ(doc.pageCount, 4);
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(texts(doc, page).find("Prepared For:"), std::string::npos);

    // November to February over the year end.
    b.ReportKind = 1;
    // Months 10 to 1 wrap round the year end: 10, 11, 0, 1 make four pages. PrintCashFlows does
    // not wrap; there a reversed range gives no month rows.
    b.FirstMonth = 10;
    b.LastMonth = 1;
    doc = b.PrintBudget(print);
    ASSERT_EQ(doc.pageCount, 4);
    const char* months[] = {"November", "December", "January", "February"};
    for (int page = 1; page <= 4; ++page)
        EXPECT_NE(texts(doc, page).find(std::string("Month of ") + months[page - 1]), std::string::npos);
    // Actual pages only: compared with the projection of their month.
    b.ReportKind = 0;
    // Range 2 is the whole year: twelve actual pages come out although FirstMonth and LastMonth
    // still say 10 and 1.
    b.ReportRange = 2;
    EXPECT_EQ(b.PrintBudget(print).pageCount, 12);
}

// Lines without content are left out of the title page. Phone1 holds blanks and dashes, as an
// entry mask with nothing typed in, and has to count as empty just like the business line that was
// not set. The initial gains its point, and city and state are joined by a comma.
TEST_F(BudgetBuffer, TheTitlePageListsTheAccountLines)
{
    TbufBudget b;
    TAccountInfo& a = AccountInfo();
    a.FName = "Ann";
    a.Initial = "Q";
    a.LName = "Lee";
    a.City = "Springfield";
    a.State = "IL";
    a.Phone1 = "  -   -    ";
    b.PrintTitlePage = true;
    b.ReportKind = 1;
    const std::string t = texts(b.PrintBudget({}), 1);
    EXPECT_NE(t.find("Ann Q. Lee"), std::string::npos);
    EXPECT_NE(t.find("Springfield, IL"), std::string::npos);
    EXPECT_EQ(t.find("Phone 1:"), std::string::npos);  // only blanks and dashes
    EXPECT_EQ(t.find("Business:"), std::string::npos);
}

// A month row holds income, expenses, their difference and the running balance, so December's last
// cell is the closing cash. The two kinds differ by 30 a month in groceries, 9,920 - 9,560 = 12 x
// 30, which tells whether the right one was printed.
TEST_F(BudgetBuffer, CashFlowsRunFromTheInitialCashThroughTheYear)
{
    TbufBudget b;
    exampleYear(b);
    b.InitialCashOnHand = 2000;
    b.SetTitle("Budget Calculator 2");
    PageDocument doc = b.PrintCashFlows(false, {});
    std::string t = texts(doc, 1);
    EXPECT_NE(t.find("Budget Calculator 2\n"), std::string::npos);
    EXPECT_NE(t.find("Projected Cash Flows"), std::string::npos);
    EXPECT_NE(t.find("Initial Balance:\n$2,000.00\n"), std::string::npos);
    EXPECT_NE(t.find("Dec\n$5,625.00\n$4,965.00\n$660.00\n$9,920.00\n"), std::string::npos);  // 2,000 + 12 x 660
    EXPECT_EQ(b.ReportSide, 0);
    t = texts(b.PrintCashFlows(true, {}), 1);
    EXPECT_NE(t.find("$9,560.00\n"), std::string::npos);  // 2,000 + 12 x 630
    // A reversed range prints no month rows.
    b.FirstMonth = 10;
    b.LastMonth = 1;
    EXPECT_EQ(texts(b.PrintCashFlows(true, {}), 1).find("Nov"), std::string::npos);
}

// The summary uses the totals that leave out savings and loan advances: 12 x 4,465 = 53,580
// projected and 12 x 4,495 = 53,940 actual expenses, 100.67 shown as 101 %. Income less expenses
// is then 12 x (5,325 - 4,465) = 10,320 and not 12 x 660.
TEST_F(BudgetBuffer, TheSummaryComparesTheYearInWholePercent)
{
    TbufBudget b;
    exampleYear(b);
    const std::string t = texts(b.PrintSavingsLoanSummary({}), 1);
    EXPECT_NE(t.find("INCOME AND EXPENSE ANALYSIS"), std::string::npos);
    EXPECT_NE(t.find("Food and Clothing\n$10,200.00\n$10,560.00\n104%\n"), std::string::npos);  // 103.53
    EXPECT_NE(t.find("Total Expenses\n$53,580.00\n$53,940.00\n101%\n"), std::string::npos);
    EXPECT_NE(t.find("Income Less Expenses: \n$10,320.00\n$9,960.00\n97%\n"), std::string::npos);
    EXPECT_NE(t.find("Salaries\n$62,400.00\n$62,400.00\n100%\n"), std::string::npos);
}

TEST(BudgetPercent, WholePercentHalvesToEvenAndZeroForNoProjection)
{
    struct Case {
        long double actual, projected;
        int expected;
    };
    for (const Case& c : {Case{1016, 1000, 102}, {1004, 1000, 100}, {1005, 1000, 100}, {1015, 1000, 102},
                          {125, 1000, 12}, {375, 1000, 38}, {500, 0, 0}, {10560, 10200, 104}, {0, 250, 0}})
        EXPECT_EQ(ActualPercentOfProjected(c.actual, c.projected), c.expected) << c.actual << "/" << c.projected;
}

}  // namespace
