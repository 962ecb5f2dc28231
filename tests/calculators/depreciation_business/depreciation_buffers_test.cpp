// The classic depreciation buffers: schedules through the buffer, the stale-schedule rule, the clipboard
// text, the printed schedule, and documents (XML and the older records).
#include "calculators/depreciation_business/depreciation_buffers.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

namespace {

// Counts whole days from 30 December 1899, day 0 of TDateTime: 1 January 1900 gives 2 and 2
// January 2024 gives 45293. Earlier dates come out negative, which the older-record builders below
// need for 1600. The parts must form a real date, since nothing here checks them.
TDateTime Date(int y, unsigned m, unsigned d)
{
    using namespace std::chrono;
    return static_cast<TDateTime>((sys_days{year{y} / month{m} / d} - sys_days{1899y / December / 30}).count());
}

// Gives -1 when f throws nothing, so a test that names a code also fails when the call succeeds.
// Exceptions other than EDepreciation pass through and fail the test by themselves.
template <typename F>
int CodeOf(F&& f)
{
    try {
        f();
    } catch (const EDepreciation& e) {
        return e.Code();
    }
    return -1;
}

class ClassicDepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The golden texts hold dollar signs, comma groups and month-first dates, so the format is
        // fixed here instead of being left to the machine or to an earlier test.
        platform::text::setCurrent(platform::text::unitedStates());
        // The process id keeps test programs running side by side out of each other's files. Tests
        // in one process share the name, so each starts by deleting and recreating the folder.
        folder = fs::temp_directory_path() / ("tallyra-depbuf-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // The fifth value is the business use for straight line and sum of years, but the acceleration
    // percentage for declining balance. The same record serves all three methods, so 100 means
    // something different in each.
    static TClassicDepInputs Van(int16_t percent = 100)
    {
        return {"Van", 30000, 7500, 10, percent, Date(2024, 1, 2)};
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

// Expected figures: the spreadsheet's SLN(30000, 7500, 10), SYD(30000, 7500, 10, k) and
// VDB(2400, 300, 10, ...) with factors 2 and 1.5.
TEST_F(ClassicDepTest, SchedulesThroughTheBuffersAreTheSpreadsheetFunctions)
{
    // Rows count from 0. For the van, (30,000 - 7,500) / 10 = 2,250 a year, halved at 50 % use;
    // sum of years takes 10/55 of 22,500 first and 1/55 last. For 2,400 at 200 %, the last year
    // starts at 322.12 and may take just 22.12 before it meets the salvage value of 300.
    struct Case {
        TClassicMethod method;
        TClassicDepInputs in;
        std::vector<std::pair<int, double>> years;  // (row, amount)
    } cases[] = {
        {TClassicMethod::StraightLine, Van(), {{0, 2250}, {9, 2250}}},
        {TClassicMethod::StraightLine, Van(50), {{0, 1125}, {9, 1125}}},
        {TClassicMethod::SumOfYears, Van(), {{0, 4090.909091}, {9, 409.090909}}},
        {TClassicMethod::DecliningBalance, {"", 2400, 300, 10, 200, Date(2024, 1, 2)}, {{0, 480}, {6, 125.82912}, {9, 22.1225472}}},
        {TClassicMethod::DecliningBalance, {"", 2400, 300, 10, 150, Date(2024, 1, 2)}, {{0, 360}, {1, 306}}},
    };
    for (const Case& c : cases) {
        TbufClassicDep buf(c.method);
        buf.SetData(c.in);
        buf.Calculate();
        // Must stop the test on a wrong size, because the checks below index rows up to 9 and read
        // the last one.
        ASSERT_EQ(buf.Schedule().size(), 10u);
        for (auto [row, amount] : c.years)
            EXPECT_NEAR(static_cast<double>(buf.Schedule()[row].Depreciation), amount, 1e-6) << row;
        // The last basis is the salvage value at 50 % business use too: the basis falls by the
        // full depreciation, while the Depreciation column holds the business share alone.
        EXPECT_NEAR(static_cast<double>(buf.Schedule().back().Basis), static_cast<double>(c.in.SalvageValue), 1e-9);
    }
}

TEST_F(ClassicDepTest, AChangedInputMakesTheScheduleStaleUntilCalc)
{
    TbufSLDep buf;
    buf.SetData(Van());
    // Code 303 marks a missing or stale schedule. The copy, the printout and the save below are
    // refused with the same code.
    EXPECT_EQ(CodeOf([&] { buf.ClipboardText(); }), 303);  // never calculated
    buf.Calculate();
    EXPECT_TRUE(buf.Calculated());
    // SetData compares the new inputs with those the schedule was worked out from. Setting equal
    // values therefore costs no recalculation and leaves the copy and the save available.
    buf.SetData(Van());  // the same inputs again
    EXPECT_TRUE(buf.Calculated());

    TClassicDepInputs changed = Van();
    // A single differing field is enough to make the schedule stale. The three outputs are then
    // tried in turn, as each needs the check.
    changed.BookValue = 40000;
    buf.SetData(changed);
    EXPECT_FALSE(buf.Calculated());
    EXPECT_EQ(CodeOf([&] { buf.ClipboardText(); }), 303);
    EXPECT_EQ(CodeOf([&] { buf.PrintPages({}); }), 303);
    EXPECT_EQ(CodeOf([&] { buf.SaveFile(path("a.sld")); }), 303);
    // The refusal has to come before the file is opened; otherwise a failed save would leave an
    // empty file, or wipe an existing document of that name.
    EXPECT_FALSE(fs::exists(path("a.sld")));

    // A refused calculation keeps the old rows, and they stay stale.
    changed.SalvageValue = 50000;
    // The salvage value of 50,000 now exceeds the book value of 40,000, which Calculate refuses
    // with 302.
    buf.SetData(changed);
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 302);
    EXPECT_FALSE(buf.Calculated());
    // These ten rows still come from the van's first calculation, so a caller must ask
    // Calculated() before using Schedule(); a filled schedule alone proves nothing.
    EXPECT_EQ(buf.Schedule().size(), 10u);
}

TEST_F(ClassicDepTest, ClipboardTextsGolden)
{
    TbufSLDep sl;
    sl.SetTitle("Straight Line Depreciation");
    // Two years from 1 July spread over three calendar years. A full year is (10,000 - 1,000) / 2
    // = 4,500, so the first and last years carry 2,250. At 50 % use the rows show 1,125, 2,250 and
    // 1,125, while the basis drops by 2,250, 4,500 and 2,250.
    sl.SetData({"Van", 10000, 1000, 2, 50, Date(2024, 7, 1)});
    sl.Calculate();
    // The widths as C's printf gives them for "%-24s %16s" and "%-10s %16s %16s".
    EXPECT_EQ(sl.ClipboardText(),
              "Straight Line Depreciation\r\n\r\n"
              "Asset?:                               Van\r\n"
              "Book Value?:                   $10,000.00\r\n"
              "Salvage Value?:                 $1,000.00\r\n"
              "Recovery Period? (Yrs.):             2.00\r\n"
              "Business Use?:                        50%\r\n"
              "Placed Into Service?:          07/01/2024\r\n\r\n"
              "Depreciation Schedule\r\n\r\n"
              "Year           Depreciation   Adjusted Basis\r\n\r\n"
              "2024              $1,125.00        $7,750.00\r\n"
              "2025              $2,250.00        $3,250.00\r\n"
              "2026              $1,125.00        $1,000.00\r\n");

    TbufDecBal db;
    db.SetTitle("Declining Balance Depreciation");
    // The first year takes 2,400 x 1.5 / 2 = 1,800 and leaves 600. The same rate would take 450 in
    // the second year and fall below the salvage value, so the amount stops at 300.
    db.SetData({"Lathe", 2400, 300, 2, 150, Date(2024, 1, 2)});
    db.Calculate();
    // This layout differs from the straight-line one: wider columns, an acceleration line in place
    // of business use, and one more empty line before the schedule heading. Widths changed for one
    // method must not be carried over to the other.
    EXPECT_EQ(db.ClipboardText(),
              "Declining Balance Depreciation\r\n\r\n"
              "Asset?:                                   Lathe\r\n"
              "Book Value?:                          $2,400.00\r\n"
              "Salvage Value?:                         $300.00\r\n"
              "Recovery Period? (Yrs.):                   2.00\r\n"
              "Acceleration Percentage?:                  150%\r\n"
              "Placed Into Service?:                01/02/2024\r\n\r\n\r\n"
              "Depreciation Schedule\r\n\r\n"
              "Year           Depreciation   Adjusted Basis\r\n\r\n"
              "2024              $1,800.00          $600.00\r\n"
              "2025                $300.00          $300.00\r\n");
}

// The schedule's year texts on the recorded page: where they stand and on which page.
std::vector<const platform::print::PageItem*> YearCells(const platform::print::PageDocument& doc)
{
    // The pointers lead into doc.items, so the document must outlive the result and stay
    // unchanged. They keep the order in which the items were recorded, and the position checks
    // rely on that.
    std::vector<const platform::print::PageItem*> out;
    // A year is recognised by its shape: five characters, blanks and digits alone, with a non-zero
    // digit in second place. Amounts fall out through their currency sign, comma or point. The
    // size is tested first so that text[1] exists.
    for (const auto& item : doc.items)
        if (item.kind == platform::print::PageItem::Kind::Text && item.text.size() == 5 && item.text[1] >= '1' &&
            item.text[1] <= '9' && item.text.find_first_not_of(" 0123456789") == std::string::npos)
            out.push_back(&item);
    return out;
}

TEST_F(ClassicDepTest, ThePrintedScheduleTakesTwoGroupsAbove36RowsAndRepeatsItsHeadings)
{
    // 36 rows still fit one group and 40 rows need two. 81 rows fill 41 lines of two groups, which
    // is more than one page takes.
    struct Case {
        float life;
        std::size_t rows;
        int groups, pages;
    } cases[] = {{36, 36, 1, 1}, {39, 40, 2, 1}, {80, 81, 2, 2}};
    for (const Case& c : cases) {
        TbufSLDep sl;
        // A start in July splits the first year and adds a row at the end, so 39 years give 40
        // rows and 80 years give 81. A January start keeps the row count equal to the life.
        sl.SetData({"Building", 100000, 0, c.life, 100, Date(2024, c.rows > c.life ? 7 : 1, 1)});
        sl.Calculate();
        ASSERT_EQ(sl.Schedule().size(), c.rows);
        const auto doc = sl.PrintPages({});
        const auto cells = YearCells(doc);
        // Every schedule row must show up as exactly one year cell. This also guards the indexing
        // of cells 0 to 2 below.
        ASSERT_EQ(cells.size(), c.rows) << c.life;
        EXPECT_EQ(doc.pageCount, c.pages) << c.life;
        // Two groups: rows alternate left and right on each line.
        if (c.groups == 2) {
            // Cells 0 and 1 share a line, with 1 to the right, and cell 2 starts the next line
            // under cell 0. Filling the left column first would fail here.
            EXPECT_EQ(cells[0]->y, cells[1]->y);
            EXPECT_LT(cells[0]->x, cells[1]->x);
            EXPECT_EQ(cells[0]->x, cells[2]->x);
        } else {
            EXPECT_LT(cells[0]->y, cells[1]->y);
            EXPECT_EQ(cells[0]->x, cells[1]->x);
        }
        // Counts the bold column headings and leaves out the one that also says Schedule. Each
        // group needs its heading on each page, so the 80-year case expects 2 x 2 = 4.
        int headings = 0;
        for (const auto& item : doc.items)
            headings += item.text.find("Depreciation") != std::string::npos && item.font.bold &&
                        item.text.find("Schedule") == std::string::npos;
        EXPECT_EQ(headings, c.groups * c.pages) << c.life;
        // No year may run into the bottom margin. Positions are measured from the top of the page,
        // and the small allowance absorbs rounding from adding up line heights.
        for (const auto* cell : cells)
            EXPECT_LE(cell->y, doc.setup.paperH - doc.setup.bottom + 1e-9);
    }
}

TEST_F(ClassicDepTest, DocumentsRoundTripAndTheirScheduleBelongsToTheirInputs)
{
    TbufSumofYears syd;
    syd.SetData(Van());
    syd.Calculate();
    ASSERT_TRUE(syd.SaveFile(path("van.sum")));

    TbufSumofYears again;
    ASSERT_TRUE(again.LoadFile(path("van.sum")));
    // The loaded buffer counts as calculated at once, without a call to Calculate: loading a
    // document saved with its schedule restores the inputs and leaves matching rows.
    EXPECT_EQ(again.Data(), Van());
    EXPECT_TRUE(again.Calculated());
    EXPECT_EQ(again.Schedule(), syd.Schedule());

    // Rows edited in the file are not believed: the schedule is worked out from the inputs.
    std::ifstream in(path("van.sum"));
    // The extra parentheses around the first iterator keep the compiler from reading this as a
    // function declaration.
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const auto at = xml.find("<Amount>");
    ASSERT_NE(at, std::string::npos);
    // The 8 characters of the tag are replaced by the tag and a 9, which puts a digit in front of
    // the first amount. The text remains a valid number, so the load succeeds and the rows alone
    // show whether the edit was used.
    xml.replace(at, 8, "<Amount>9");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path("edited.sum")) << xml;
    ASSERT_TRUE(again.LoadFile(path("edited.sum")));
    EXPECT_EQ(again.Schedule(), syd.Schedule());

    // A failed write says so.
    EXPECT_FALSE(syd.SaveFile((folder / "missing" / "van.sum").string()));
}

// An older straight-line record: the 19-byte header ("sld" 1.0) and the 3,139-byte record.
std::string OlderStraightLine(std::size_t cut = 0)
{
    // Zero filling leaves the parts of the record that are not set below as zero bytes.
    std::string b(19 + 3139, '\0');
    // Strings are stored as a length byte followed by their characters; the description at offset
    // 3072 has the same form. Bytes 17 and 18 hold the major and minor version.
    b[0] = 3;
    std::memcpy(&b[1], "sld", 3);
    b[17] = 1;
    b[18] = 0;
    const std::size_t at = 19;
    b[at + 3072] = 5;
    std::memcpy(&b[at + 3073], "Truck", 5);
    const double book = 12000, salvage = 2000;
    const float life = 5;
    const int16_t use = 80;
    // The older records count days from 1 January 1600, not from the TDateTime start. 1 March 2020
    // is stored as 153,462.
    const int32_t day = static_cast<int32_t>(Date(2020, 3, 1) - Date(1600, 1, 1));
    // The fields follow each other without padding: 3113 + 8, 3121 + 8, 3129 + 4, 3133 + 2 and
    // 3135 + 4 end exactly at 3139. memcpy is needed because most of these offsets are not aligned
    // for their types.
    std::memcpy(&b[at + 3113], &book, 8);
    std::memcpy(&b[at + 3121], &salvage, 8);
    std::memcpy(&b[at + 3129], &life, 4);
    std::memcpy(&b[at + 3133], &use, 2);
    std::memcpy(&b[at + 3135], &day, 4);
    // Shortens the record from its end. A cut of 10 removes exactly the life, the percentage and
    // the date.
    b.resize(b.size() - cut);
    return b;
}

TEST_F(ClassicDepTest, OlderRecordsOpenWithoutAScheduleAndBadFilesGive309)
{
    // Binary mode matters: the record is raw bytes, and a text stream may translate some of them
    // on some platforms.
    std::ofstream(path("old.sld"), std::ios::binary) << OlderStraightLine();
    TbufSLDep sl;
    // The buffer first gets a full schedule, so that the empty one after the load shows that
    // loading cleared it.
    sl.SetData(Van());
    sl.Calculate();
    ASSERT_TRUE(sl.LoadFile(path("old.sld")));
    // The parentheses shield the commas of the braced list from the macro, which would otherwise
    // take them as separate arguments.
    EXPECT_EQ(sl.Data(), (TClassicDepInputs{"Truck", 12000, 2000, 5, 80, Date(2020, 3, 1)}));
    EXPECT_TRUE(sl.Schedule().empty());  // the previous inputs' rows do not survive
    EXPECT_FALSE(sl.Calculated());

    // bytes is a std::string because the older record contains zero bytes, at which a plain C
    // string would end.
    struct Bad {
        const char* name;
        std::string bytes;
    } bad[] = {
        {"short.sld", OlderStraightLine(10)},
        {"text.sld", "hello"},
        {"empty.sld", ""},
        {"nan.sld", "<?xml version=\"1.0\"?><StraintLine Calculator=\"sld\" MajorVersion=\"2\" MinorVersion=\"0\">"
                    "<BookValueValue>NaN</BookValueValue></StraintLine>"},
    };
    // A truncated record, a plain text, an empty file and a well-formed document with NaN as an
    // amount all end in 309. The van's inputs must survive each, so a load has to check the whole
    // file before it changes the buffer.
    for (const Bad& b : bad) {
        std::ofstream(path(b.name), std::ios::binary) << b.bytes;
        TbufSLDep buf;
        buf.SetData(Van());
        EXPECT_EQ(CodeOf([&] { buf.LoadFile(path(b.name)); }), 309) << b.name;
        EXPECT_EQ(buf.Data(), Van()) << b.name;
    }
}

TEST_F(ClassicDepTest, LastCalculationKeepsDatesInIsoAndReadsOlderTexts)
{
    TAppInfoXML store(folder / "Tallyra.xml", folder);
    TbufDecBal db;
    // The fractional life and the leap day test values that are easily lost when inputs are stored
    // as text.
    db.SetData({"Press", 5000, 500, 7.5f, 175, Date(2024, 2, 29)});
    db.SaveLastCalc(store);
    // The section and key must be spelled exactly as the buffer stores them; any other spelling
    // would return the empty default given here.
    EXPECT_EQ(store.ReadString("DeclainingBalance", "lDateInServiceText", ""), "2024-02-29");
    TbufDecBal back;
    back.LoadLastCalc(store);
    EXPECT_EQ(back.Data(), db.Data());

    // Overwrites two stored texts: the date in the month-first form and the book value with
    // something that is no amount. The buffer already holds 5,000 from the load above, and that
    // value has to remain.
    store.WriteString("DeclainingBalance", "lDateInServiceText", "03/15/2021");
    store.WriteString("DeclainingBalance", "lBookValueText", "NaN");
    back.LoadLastCalc(store);
    EXPECT_EQ(back.Data().DateInService, Date(2021, 3, 15));
    EXPECT_EQ(back.Data().BookValue, 5000);  // a stored NaN keeps the value
}

// ---------------------------------------------------------------------------------------------------------
const std::string kLimits = std::string(TALLYRA_TEST_DATA) + "/../../resources/auto.xml";

// Method, convention, business use and flags stay at the record's defaults. The golden text below
// shows them as 200% DB, Half Year, 100% and No.
TMacrsInputs Press(long double cost = 1000)
{
    TMacrsInputs in;
    in.Asset = "Press";
    in.BookValue = cost;
    in.PlacedIntoService = Date(2024, 3, 10);
    in.RecoveryPeriodYrs = 3;
    return in;
}

// Expected figures: IRS Publication 946 Table A-1 (3-year: 33.33, 44.45, 14.81, 7.41 %) on 1,000, and the
// widths C's printf gives.
TEST_F(ClassicDepTest, MacrsScheduleAndClipboardGolden)
{
    TbufMACRS buf(kLimits);
    buf.SetTitle("MACRS Depreciation");
    buf.SetData(Press());
    // Three-year property takes four rows, because the half-year convention puts half a year at
    // each end. On 1,000 the basis runs 666.70, 222.20, 74.10 and 0.
    buf.Calculate();
    EXPECT_EQ(buf.ClipboardText(),
              "MACRS Depreciation\r\n\r\n"
              "Asset?:                             Press\r\n"
              "Book Value?:                    $1,000.00\r\n"
              "Placed Into Service?:          03/10/2024\r\n"
              "Recovery Period? (Yrs):              3.00\r\n"
              "179 Deduction?:                      0.00\r\n"
              "Depreciation Method?:             200% DB\r\n"
              "IRS Convention?:                Half Year\r\n"
              "Business Use?:                       100%\r\n"
              "Qualified or Liberty Zone Property?:   No\r\n"
              "Listed?:                               No\r\n"
              "Is Asset an Auto?:                     No\r\n"
              "Is Asset Electric Auto?:               No\r\n\r\n"
              "Depreciation Schedule\r\n\r\n"
              "Year           Depreciation   Adjusted Basis\r\n\r\n"
              "2024                $333.30          $666.70\r\n"
              "2025                $444.50          $222.20\r\n"
              "2026                $148.10           $74.10\r\n"
              "2027                 $74.10            $0.00\r\n"
              "\r\n                                            \r\n");
    // The note about special allowances belongs to qualified property; without the flag it is an
    // empty text rather than a sentence with zeros.
    EXPECT_TRUE(buf.QualifiedAmountText().empty());

    // The two amounts in the note agree with taking 150,000 off the cost first and then 30 % of
    // the remaining 650,000, which is 195,000.
    TMacrsInputs big = Press(800000);
    big.Qualified = true;
    buf.SetData(big);
    EXPECT_EQ(CodeOf([&] { buf.ClipboardText(); }), 303);  // stale until Calc
    buf.Calculate();
    EXPECT_EQ(buf.QualifiedAmountText(),
              "A $195,000.00 special depreciation allowance and a $150,000.00 bonus depreciation is included in the "
              "first year.");
}

// Expected figures: the 2010 rules (500,000 limit cut dollar for dollar above 2,000,000, 50 % bonus, then
// Table A-1's 5-year 20 %), recomputed by hand.
TEST_F(ClassicDepTest, Section179PageUsesItsOwnScheduleAndThePhaseOut)
{
    // At 600,000 the limit of 500,000 goes first, half of the remaining 100,000 is bonus, and 20 %
    // of the last 50,000 is 10,000; 35 % of the total 560,000 is 196,000. At 2,200,000 the limit
    // has shrunk to 300,000, and at 3,000,000 it stops at 0 instead of turning negative.
    struct Case {
        double cost, section179, bonus, normal, savings;
    } cases[] = {
        {100000, 100000, 0, 0, 35000},
        {500000, 500000, 0, 0, 175000},
        {600000, 500000, 50000, 10000, 196000},
        {2200000, 300000, 950000, 190000, 504000},
        {3000000, 0, 1500000, 300000, 630000},
    };
    TbufMACRS buf(kLimits);
    buf.SetData(Press());
    buf.Calculate();
    // Taken by value, so that the comparison after the loop is with the rows as they were, not
    // with the buffer itself.
    const TDepreciationRows page = buf.Schedule();
    for (const Case& c : cases) {
        // Setting the cost alone relies on the defaults of 100 % use, a 35 % bracket and a 5-year
        // period, which the copied text below spells out.
        TMacrs179 r;
        r.AssetCost = c.cost;
        buf.SetData179(r);
        buf.Calculate179();
        const TMacrs179& got = buf.Data179();
        EXPECT_NEAR(got.Section179, c.section179, 1e-6) << c.cost;
        EXPECT_NEAR(got.BonusDep, c.bonus, 1e-6) << c.cost;
        EXPECT_NEAR(got.NormalDep, c.normal, 1e-6) << c.cost;
        EXPECT_NEAR(got.TotalDep, c.section179 + c.bonus + c.normal, 1e-6) << c.cost;
        EXPECT_NEAR(got.Savings, c.savings, 1e-6) << c.cost;
        EXPECT_NEAR(got.CostAfterDep, c.cost - c.savings, 1e-6) << c.cost;
    }
    EXPECT_EQ(buf.Schedule(), page);  // the calculator page's schedule is untouched
    TMacrs179 six;
    six.AssetCost = 600000;
    buf.SetData179(six);
    buf.Calculate179();
    // The widths as C's printf gives them.
    EXPECT_EQ(buf.ClipboardText179(),
              "179 Deduction Benefits Calculation\r\n\r\n"
              "Business Use?:                                     100.00%\r\n"
              "Federal Tax Bracket:                                35.00%\r\n"
              "Recovery Period for the Class? (Yrs):                5.00\r\n"
              "Cost of Asset (Equipment or Software):        $600,000.00\r\n"
              "Section 179 Deduction:                        $500,000.00\r\n"
              "50% Bonus Depreciation Deduction:              $50,000.00\r\n"
              "Normal 1st Year Depreciation:                  $10,000.00\r\n"
              "Total 1st Year Depreciation:                  $560,000.00\r\n"
              "Cash Savings on Asset Purchase:               $196,000.00\r\n"
              "Cost After Tax Savings:                       $404,000.00\r\n");
    // Both pages live in one buffer but keep separate states: new Section 179 inputs must not make
    // the calculator page stale.
    EXPECT_TRUE(buf.Calculated());

    // The calculator page's note shows what is left of a request above the phase-out.
    TMacrsInputs in = Press(3000000);
    in.RecoveryPeriodYrs = 5;
    in.Deduction179 = 100000;
    buf.SetData(in);
    buf.Calculate();
    // The reduction is reported as a negative amount and goes no further than the request: the
    // whole 100,000 is lost, not the 1,000,000 by which the cost passes the threshold.
    EXPECT_NEAR(buf.Section179Reduction(), -100000, 1e-6);
    EXPECT_NEAR(static_cast<double>(buf.AllowedSection179()), 0, 1e-6);

    // Before any calculation the page shows 10.00 as the cost after savings.
    TbufMACRS fresh(kLimits);
    EXPECT_NE(fresh.ClipboardText179().find("$10.00"), std::string::npos);
    TMacrs179 low;
    low.AssetCost = 1000;
    // A business use of 40 % is refused with 313. The data must then equal the inputs as set,
    // including untouched result fields.
    low.BusinessUse = 40;
    fresh.SetData179(low);
    EXPECT_EQ(CodeOf([&] { fresh.Calculate179(); }), 313);
    EXPECT_EQ(fresh.Data179(), low);  // nothing half-computed is kept
}

// A schedule must end within the calendar's four-digit years: 3-year property placed in service in 9999
// would run to 10002, and is refused with the unit's code for a date it cannot take, leaving no schedule.
TEST_F(ClassicDepTest, MacrsScheduleRunningPastTheCalendarIsRefused)
{
    TbufMACRS buf(kLimits);
    TMacrsInputs late = Press();
    late.PlacedIntoService = Date(9996, 1, 10);  // 9996 to 9999: the last schedule that fits
    buf.SetData(late);
    buf.Calculate();
    EXPECT_TRUE(buf.Calculated());
    // A start in 9997 misses by one year, since its fourth row would be 10000; the two dates in
    // 9999 test the last year and its last day. The buffer still holds the good schedule of 9996
    // at first, so each refusal must also leave it uncalculated.
    for (TDateTime placed : {Date(9997, 1, 10), Date(9999, 6, 1), Date(9999, 12, 31)}) {
        late.PlacedIntoService = placed;
        buf.SetData(late);
        EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 312) << placed;
        EXPECT_FALSE(buf.Calculated());
    }
}

// An older MACRS record: 96 bytes, "MACRS" 1.1 with its four flags.
std::string OlderMacrs(uint8_t minor)
{
    // The same 19-byte header as the straight-line record starts this one, followed by a length
    // byte and room for 40 characters up to offset 60.
    std::string b(96, '\0');
    b[0] = 5;
    std::memcpy(&b[1], "MACRS", 5);
    b[17] = 1;
    b[18] = static_cast<char>(minor);
    b[19] = 4;
    std::memcpy(&b[20], "Mill", 4);
    const int16_t use = 90;
    const double book = 50000, deduction = 0;
    // Days from 1 January 1600 again: 1 May 2019 is 153,157.
    const int32_t day = static_cast<int32_t>(Date(2019, 5, 1) - Date(1600, 1, 1));
    const float period = 7;
    const int16_t method = 1, convention = 0;
    // Unlike the straight-line record, this one is padded: the two-byte use at 60 is followed by
    // two unused bytes, so that the book value starts at 64. The last four bytes, 92 to 95, are
    // the flags.
    std::memcpy(&b[60], &use, 2);
    std::memcpy(&b[64], &book, 8);
    std::memcpy(&b[72], &day, 4);
    std::memcpy(&b[76], &period, 4);
    std::memcpy(&b[80], &deduction, 8);
    std::memcpy(&b[88], &method, 2);
    std::memcpy(&b[90], &convention, 2);
    b[93] = 1;  // listed
    return b;
}

TEST_F(ClassicDepTest, MacrsDocumentsAndOlderRecords)
{
    TbufMACRS buf(kLimits);
    buf.SetData(Press());
    EXPECT_EQ(CodeOf([&] { buf.SaveFile(path("none.mac")); }), 303);
    EXPECT_FALSE(fs::exists(path("none.mac")));
    buf.Calculate();
    ASSERT_TRUE(buf.SaveFile(path("press.mac")));
    TbufMACRS back(kLimits);
    ASSERT_TRUE(back.LoadFile(path("press.mac")));
    EXPECT_EQ(back.Data(), Press());
    EXPECT_EQ(back.Schedule(), buf.Schedule());

    // The flag byte is set in both versions. Press() has Listed off, so version 1.0 must leave it
    // off, while 1.1 reads it from the file.
    for (uint8_t minor : {0, 1}) {
        std::ofstream(path("old.mac"), std::ios::binary) << OlderMacrs(minor);
        TbufMACRS old(kLimits);
        old.SetData(Press());
        old.Calculate();
        ASSERT_TRUE(old.LoadFile(path("old.mac")));
        EXPECT_EQ(old.Data().Asset, "Mill");
        EXPECT_EQ(old.Data().BusinessUse, 90);
        EXPECT_EQ(old.Data().PlacedIntoService, Date(2019, 5, 1));
        EXPECT_EQ(old.Data().Listed, minor == 1);  // version 1.0 keeps the flags as they were
        EXPECT_TRUE(old.Schedule().empty());
    }
    // A minor version above 1 is refused although the length fits, and the other file stops at
    // byte 60, just before the business use. Both must leave the inputs of the press in place.
    std::ofstream(path("v12.mac"), std::ios::binary) << OlderMacrs(2);
    std::ofstream(path("short.mac"), std::ios::binary) << OlderMacrs(1).substr(0, 60);
    for (const char* name : {"v12.mac", "short.mac"}) {
        TbufMACRS bad(kLimits);
        bad.SetData(Press());
        EXPECT_EQ(CodeOf([&] { bad.LoadFile(path(name)); }), 309) << name;
        EXPECT_EQ(bad.Data(), Press());
    }
}

// An asset description is as wide as its document keeps it, counted in characters: a name of accented letters
// (two bytes each) at that width is kept whole, through the document too, and one more letter is cut off.
template <class Buffer, class Inputs>
void ExpectAssetWidth(Buffer& buffer, Inputs in, std::size_t width, const std::string& file)
{
    // Names the file in any failure below, since four buffers share these checks.
    SCOPED_TRACE(file);
    // Mixes three-byte and two-byte characters: a width of 40 makes 100 bytes, and 255 makes 638.
    // A limit counted in bytes would cut too early, perhaps in the middle of a character.
    std::string full;
    for (std::size_t i = 0; i < width; ++i)
        full += i % 2 ? "\xC3\xA9" : "\xE2\x82\xAC";  // é, €
    in.Asset = full + "\xC3\xA9";
    buffer.SetData(in);
    EXPECT_EQ(buffer.Data().Asset, full);
    // SaveFile refuses a buffer without a current schedule, so the calculation has to come first.
    buffer.Calculate();
    ASSERT_TRUE(buffer.SaveFile(file));
    // Needs a buffer type that can be constructed without arguments.
    Buffer back;
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_EQ(back.Data().Asset, full);
}

TEST_F(ClassicDepTest, AssetDescriptionsKeepTheirDocumentsWidthInCharacters)
{
    TbufSLDep sl;
    ExpectAssetWidth(sl, Van(), 40, path("wide.sld"));
    TbufSumofYears syd;
    ExpectAssetWidth(syd, Van(), 40, path("wide.sum"));
    TbufDecBal db;
    ExpectAssetWidth(db, Van(), 255, path("wide.dec"));
    // TbufMACRS takes the path of its limits file, so this small type supplies it and gives the
    // helper the default constructor it calls.
    struct Macrs : TbufMACRS {
        Macrs() : TbufMACRS(kLimits) {}
    } macrs;
    ExpectAssetWidth(macrs, Press(), 40, path("wide.mac"));
}

}  // namespace
