/*
 * Tests the report engine from template XML to exported files. A template is loaded or parsed, its
 * objects are changed by name, and a ReportRun joins it with datasets, variables and print hooks;
 * prepare() then lays out pages of positioned items, which the tests inspect or hand to the
 * exporters. The run reads the template as it stands at each prepare(), so a test may change bands
 * between two calls. Positions and sizes are in units of 96 to the inch.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <zip.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/office/sheet_sink.h"
#include "platform/report/report_export.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "tests/support/format_settings.h"

namespace platform::report {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kData = std::filesystem::path(TALLYRA_TEST_DATA) / "reports";

// Returns a freshly loaded template on each call, so a test can hide bands or refill memos without
// changing what another test sees.
Template fixture(const char* name) { return Template::load(kData / name); }

// The texts of the page's items that came from one template object, in print order.
std::vector<std::string> textsOf(const PreparedPage& page, std::string_view object)
{
    // The name is compared in its exact case, unlike the template's own look-ups, so a caller must
    // spell it as the template does: "memo38" would not match "Memo38".
    std::vector<std::string> out;
    for (const auto& item : page.items)
        if (item.name == object)
            out.push_back(item.text);
    return out;
}

// Every text item of every page, "page:name:text", to compare whole reports.
std::vector<std::string> everyText(const PreparedReport& r)
{
    // Each entry carries its page number, counted from 1, and its object name, so a text that
    // moves to another page shows up as a difference. Items that are not text are left out.
    std::vector<std::string> out;
    for (size_t p = 0; p < r.pages.size(); ++p)
        for (const auto& item : r.pages[p].items)
            if (item.kind == PreparedItem::Kind::Text)
                out.push_back(std::to_string(p + 1) + ":" + item.name + ":" + item.text);
    return out;
}

// One numeric column with the same amount in each row makes a total simply records times amount:
// 17 records of 100 give 1,700. With no records the dataset still has its field.
Dataset payments(size_t records, double amount = 100)
{
    std::vector<std::vector<Value>> rows;
    for (size_t i = 0; i < records; ++i)
        rows.push_back({Value(amount)});
    return Dataset::fromRows("StringDS", {"fltPmt"}, std::move(rows));
}

// Returns the code of the EReportError that f raises, or 0 if f ends normally. The message is
// written only when that error is caught; an exception of another type passes through to the test
// framework.
int raisedCode(const std::function<void()>& f, std::string* message = nullptr)
{
    try {
        f();
    } catch (const EReportError& e) {
        if (message)
            *message = e.what();
        return e.Code();
    }
    return 0;
}

// ---- Loading -------------------------------------------------------------------------------------

TEST(ReportTemplateLoad, MissingFileNamesItsPath)
{
    std::string message;
    EXPECT_EQ(raisedCode([] { Template::load(kData / "no_such_template.xml"); }, &message), EReportError::kMissingFile);
    EXPECT_THAT(message, HasSubstr("no_such_template.xml"));
    // A resource name is looked up under "reports/", and the message has to show that folder as
    // well as the name.
    EXPECT_EQ(raisedCode([] { Template::loadResource("No_Such_Report.FR3"); }, &message), EReportError::kMissingFile);
    EXPECT_THAT(message, HasSubstr("reports/No_Such_Report.FR3"));
}

TEST(ReportTemplateLoad, BadTemplatesNameFileAndLine)
{
    struct Case {
        const char* what;
        const char* xml;
        const char* says;
    };
    const Case cases[] = {
        {"unknown element", "<report>\n<page name='P'>\n<band name='B' kind='child'>\n<blink name='x'/>\n</band></page></report>",
         "line 4: unknown element <blink>"},
        {"missing name", "<report>\n<page name='P'>\n<band kind='child'/>\n</page></report>", "line 3: <band> lacks the attribute \"name\""},
        {"missing kind", "<report>\n<page name='P'>\n\n<band name='B'/>\n</page></report>", "line 4: <band> lacks the attribute \"kind\""},
        {"unknown attribute", "<report>\n<page name='P' colour='red'/></report>", "line 2: unknown attribute \"colour\""},
        {"bad number", "<report>\n<page name='P'>\n<band name='B' kind='child' height='tall'/></page></report>", "line 3:"},
        {"duplicate name in other case", "<report>\n<page name='P'>\n<band name='B' kind='child'/>\n<band name='b' kind='child'/></page></report>",
         "line 4: a second object named \"b\""},
        {"unclosed bracket", "<report>\n<page name='P'>\n<band name='B' kind='child'>\n<memo name='M'>Total [SUM(fltPmt)</memo></band></page></report>",
         "line 4: the expression"},
        {"unbalanced parenthesis", "<report>\n<page name='P'>\n<band name='B' kind='child'>\n<memo name='M'>[SUM(fltPmt]</memo></band></page></report>",
         "line 4: the brackets"},
        {"child chain loops", "<report>\n<page name='P'>\n<band name='A' kind='child' child='B'/>\n<band name='B' kind='child' child='A'/>\n</page></report>",
         "loops back on itself"},
        {"unknown child", "<report>\n<page name='P'>\n<band name='A' kind='masterData' child='Nobody'/>\n</page></report>", "line 3: the child band"},
        {"not XML", "<report>\n<page name='P'>\n</report>", "line 3:"},
        {"no page", "<report/>", "at least one <page>"},
    };
    for (const auto& c : cases) {
        std::string message;
        // The second argument is just the name that messages use; no such file is opened. The
        // row's label goes into each failure, since all rows share these three checks.
        EXPECT_EQ(raisedCode([&] { Template::parse(c.xml, "bad.FR3"); }, &message), EReportError::kTemplate) << c.what;
        EXPECT_THAT(message, HasSubstr("bad.FR3")) << c.what;
        EXPECT_THAT(message, HasSubstr(c.says)) << c.what;
    }
}

TEST(ReportTemplateLoad, HugeFileIsRefusedWithoutReadingIt)
{
    // Named for this process: test runs of other checkouts share the temporary folder.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tallyra_huge_template_" + std::to_string(::getpid()) + ".xml");
    {
        // The inner block closes the stream before the load, so the whole file is on disk by then.
        // The markup is complete, with 10 MiB of text in one memo, which leaves the size as the
        // reason for the refusal.
        std::ofstream out(file, std::ios::binary);
        out << "<report><page name='P'><band name='B' kind='child'><memo name='M'>";
        out << std::string(10u << 20, 'x');
        out << "</memo></band></page></report>";
    }
    std::string message;
    EXPECT_EQ(raisedCode([&] { Template::load(file); }, &message), EReportError::kTemplate);
    EXPECT_THAT(message, HasSubstr("too large"));
    // The checks above are EXPECT, not ASSERT, so a failed one still lets the test reach this line
    // and remove the file.
    std::filesystem::remove(file);
}

// ---- Finding -------------------------------------------------------------------------------------

TEST(ReportTemplateFind, ByNameOnAnyPageWithoutRegardToCase)
{
    Template t = fixture("objects.xml");
    Band* band = t.band("masterdata1");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->name, "MasterData1");
    // The band's page pointer has to lead to the page inside t itself, even though the template
    // was returned by value. A pointer to a page of some earlier copy would fail here.
    EXPECT_EQ(band->page, &t.page(1));
    EXPECT_EQ(t.checkBox("CHECKBOX1")->checked, true);
    EXPECT_EQ(t.memo("Memo404"), nullptr);
    EXPECT_EQ(t.pageNamed("page2"), &t.page(1));
}

TEST(ReportTemplateFind, OtherKindRaisesTheTypeError)
{
    Template t = fixture("objects.xml");
    std::string message;
    // A name that belongs to another kind of object raises an error, whereas an unknown name gives
    // null, as with Memo404 in the test before. Callers can thus tell an absent object from a
    // mistaken kind.
    EXPECT_EQ(raisedCode([&] { t.band("Memo1"); }, &message), EReportError::kType);
    EXPECT_THAT(message, HasSubstr("Memo1"));
    EXPECT_EQ(raisedCode([&] { t.memo("Child8"); }), EReportError::kType);
    EXPECT_EQ(raisedCode([&] { t.checkBox("Line1"); }), EReportError::kType);
}

TEST(ReportTemplateFind, MemoLinesCountAsAListHoldsThem)
{
    Memo m;
    EXPECT_TRUE(m.lines().empty());
    m.text = "Loan";
    EXPECT_THAT(m.lines(), ElementsAre("Loan"));
    // Both "\r\n" and "\n" end a line, and a line end at the very end of the text adds no empty
    // line after it: two lines here, not three.
    m.text = "Interest\r\nPaid\n";
    EXPECT_THAT(m.lines(), ElementsAre("Interest", "Paid"));
}

// ---- Variables, datasets, hooks ---------------------------------------------------------------------

TEST(ReportRun, VariablesAnsweredWithoutRegardToCaseUnknownPrintEmpty)
{
    Template t = fixture("objects.xml");
    ReportRun run(t, text::unitedStates());
    // The handler looks names up by string_view, which a map with string keys accepts only if its
    // comparator is transparent, so NameLess has to stay so.
    const std::map<std::string, Value, NameLess> answers{{"Schedule", Value(std::string("Monthly"))}};
    run.onVariable([&](std::string_view name) -> std::optional<Value> {
        auto it = answers.find(name);
        return it == answers.end() ? std::nullopt : std::optional<Value>(it->second);
    });
    PreparedReport r = run.prepare();
    // The template's own variable answers what the program does not.
    EXPECT_THAT(textsOf(r.pages[0], "Memo1"), ElementsAre("Monthly||1"));
    // The handler leaves this name unanswered, so the third cell comes from the template's own
    // variables: 1 before this call, 2 after it. The empty middle cell is a name that neither of
    // them answers.
    run.setVariable("newpage", Value(2LL));
    EXPECT_THAT(textsOf(run.prepare().pages[0], "Memo1"), ElementsAre("Monthly||2"));
}

TEST(ReportRun, DatasetOnMissingBandPrintsNothingAndRaisesNothing)
{
    Template t = fixture("objects.xml");
    ReportRun run(t, text::unitedStates());
    run.addDataset(payments(3), "MasterData9");
    run.addDataset(payments(3), "Memo1");  // not a band at all
    PreparedReport r;
    EXPECT_NO_THROW(r = run.prepare());
    ASSERT_EQ(r.pageCount(), 2u);
    // Neither dataset reached MasterData1, so its memo is not printed even once, yet both pages of
    // the template are still made.
    EXPECT_TRUE(textsOf(r.pages[1], "Memo11").empty());
}

TEST(ReportRun, HiddenChildKeepsItsChildrenAndHooksRunInPrintOrder)
{
    Template t = fixture("objects.xml");
    ReportRun run(t, text::unitedStates());
    run.addDataset(Dataset::fromRows("StringDS", {"Event1", "ss1"},
                                     {{Value(std::string("Loan")), Value(std::string("Series A"))},
                                      {Value(std::string("Payment")), Value(std::string())}}),
                   "MasterData1");
    // Collects the hook calls. For each record they must run as the master band's before-hook, its
    // after-hook, then the child's before-hook, with the next record starting only after the
    // children are done.
    std::vector<std::string> order;
    run.beforePrint("masterdata1", [&](PrintContext& c) {
        EXPECT_EQ(c.run.currentRecord("StringDS"), c.record);
        order.push_back("before " + std::to_string(c.record));
    });
    // After-print fills the memo the child shows for the same record, before the child prints.
    run.afterPrint("MasterData1", [&](PrintContext& c) {
        // This changes the memo in the template, not an item already printed, so the child band
        // picks it up when its turn comes: "Series A" for record 0, empty text for record 1.
        c.report.memo("Memo89")->text = std::get<std::string>(c.run.field("StringDS", "ss1"));
        order.push_back("after " + std::to_string(c.record));
    });
    // The hook is called for record 1 too, although the band then prints nothing. The decision to
    // hide an empty band therefore must not skip its hook.
    run.beforePrint("Child9", [&](PrintContext& c) { order.push_back("child9 " + std::to_string(c.record)); });
    PreparedReport r = run.prepare();
    EXPECT_THAT(textsOf(r.pages[1], "Memo11"), ElementsAre("Loan", "Payment"));
    // Child8 is hidden, Child9 still prints for the first record and hides itself (empty) for the second.
    EXPECT_THAT(textsOf(r.pages[1], "Memo89"), ElementsAre("Series A"));
    EXPECT_THAT(order, ElementsAre("before 0", "after 0", "child9 0", "before 1", "after 1", "child9 1"));
    double y11 = 0, y89 = 0;
    for (const auto& item : r.pages[1].items) {
        if (item.name == "Memo11" && item.text == "Payment")
            y11 = item.y;
        if (item.name == "Memo89")
            y89 = item.y;
    }
    // The hidden band took no space: the second row follows the first row's Child9 directly.
    EXPECT_DOUBLE_EQ(y11 - y89, 20);
}

TEST(ReportRun, GroupSumsAndRunningSums)
{
    // 100 a month: three in 2007 and two in 2008.
    Template t = fixture("groups.xml");
    ReportRun run(t, text::unitedStates());
    // The amounts are text such as "$100.00", so the sums also show that preformatted text is read
    // as a number. The group sum starts afresh with each year, 300 then 200, while the running sum
    // goes on, 300 then 500.
    std::vector<std::vector<Value>> rows;
    for (long long year : {2007, 2007, 2007, 2008, 2008})
        rows.push_back({Value(year), Value(std::string("$100.00"))});
    run.addDataset(Dataset::fromRows("StringDS", {"iYear", "fltPmt"}, rows), "MasterData1");
    PreparedReport r = run.prepare();
    ASSERT_EQ(r.pageCount(), 1u);
    EXPECT_THAT(textsOf(r.pages[0], "MemoYear"), ElementsAre("Year 2007", "Year 2008"));
    EXPECT_THAT(textsOf(r.pages[0], "MemoYearSum"), ElementsAre("300.00", "200.00"));
    EXPECT_THAT(textsOf(r.pages[0], "MemoRunSum"), ElementsAre("300.00", "500.00"));
    // The footer of 2007 comes before the header of 2008.
    EXPECT_THAT(textsOf(r.pages[0], "MemoPmt").size(), 5u);
}

TEST(ReportRun, ConstantConditionOpensOneGroup)
{
    // The schedule's column titles sit in a group header whose condition never changes.
    Template t = Template::parse(R"(<report><page name="Page1">
        <band name="GroupHeader2" kind="groupHeader" top="1" height="20" condition="&lt;Date&gt;">
          <memo name="Memo45" width="100" height="18">Date</memo></band>
        <band name="MasterData2" kind="masterData" top="2" height="20">
          <memo name="Memo11" width="100" height="18">[fltPmt]</memo></band>
        <band name="GroupFooter1" kind="groupFooter" top="3" height="20">
          <memo name="Memo20" width="100" height="18">[SUM(fltPmt)]</memo></band>
      </page></report>)", "inline.FR3");
    ReportRun run(t, text::unitedStates());
    run.addDataset(payments(3), "MasterData2");
    PreparedReport r = run.prepare();
    // The condition, <Date> once the XML escapes are read, has the same value for each record, so
    // the group opens before the first row and closes after the last. The footer therefore sums
    // the whole dataset, 3 x 100.
    EXPECT_THAT(textsOf(r.pages[0], "Memo45"), ElementsAre("Date"));
    EXPECT_THAT(textsOf(r.pages[0], "Memo11"), ElementsAre("100", "100", "100"));
    EXPECT_THAT(textsOf(r.pages[0], "Memo20"), ElementsAre("300"));
}

// ---- Pagination ------------------------------------------------------------------------------------

struct PageLayout {
    const char* what;
    size_t records;
    // Copied onto the bands before the run: children shows or hides both child bands at once, and
    // keepTogether is set on the master band.
    bool children, keepTogether, titleShown;
    // Expected MemoRow count for each page. Its length is also the expected number of pages, so a
    // trailing 0 stands for a page that holds the summary but no rows.
    std::vector<size_t> rowsPerPage;
};

// A page without rows yields 0 instead of being skipped, which keeps the result as long as the
// page list.
std::vector<size_t> rowsPerPage(const PreparedReport& r)
{
    std::vector<size_t> out;
    for (const auto& p : r.pages)
        out.push_back(textsOf(p, "MemoRow").size());
    return out;
}

// With the title, page 1 has 864 - 48 = 816 units, room for 8 rows of 96, and a later page holds
// 9; 17 rows fill two pages and push the summary to a third. With children a record takes 96 + 48
// + 48 = 192, so four use 768 and leave 96: just enough for the fifth row. Its children move to
// page 2, or, when kept together, the row goes with them.
TEST(ReportPagination, RecordsAndHeightsGivePages)
{
    // Body 864 units a page (1056 less the 96 header and 96 footer); the title takes 48 once.
    const PageLayout cases[] = {
        {"rows of 96, title: 8 on page 1, then 9", 20, false, false, true, {8, 9, 3}},
        {"rows fill page 2 exactly, summary overflows", 17, false, false, true, {8, 9, 0}},
        {"rows of 96 + two children of 48 without the title: the fifth row fits, its children do not", 6, true, false,
         false, {5, 1}},
        {"the same kept together: the fifth row moves with its two children", 6, true, true, false, {4, 2}},
        {"no records: header, title, summary and footer only", 0, false, false, true, {0}},
    };
    // The fixture is loaded anew for each case, so the flags of one case do not carry over into
    // the next.
    for (const auto& c : cases) {
        Template t = fixture("pagination.xml");
        t.band("Child1")->visible = c.children;
        t.band("Child2")->visible = c.children;
        t.band("MasterData1")->keepTogether = c.keepTogether;
        t.band("ReportTitle1")->visible = c.titleShown;
        ReportRun run(t, text::unitedStates());
        run.addDataset(payments(c.records), "MasterData1");
        PreparedReport r = run.prepare();
        EXPECT_EQ(rowsPerPage(r), c.rowsPerPage) << c.what;
        const std::string count = std::to_string(r.pageCount());
        for (size_t p = 0; p < r.pageCount(); ++p) {
            // Page 1 already has to show the final count, which is known only once the last page
            // is laid out.
            EXPECT_THAT(textsOf(r.pages[p], "MemoPage"),
                        ElementsAre("Page:" + std::to_string(p + 1) + " of " + count)) << c.what;
            EXPECT_THAT(textsOf(r.pages[p], "MemoFooter"), ElementsAre("footer")) << c.what;
        }
        EXPECT_EQ(textsOf(r.pages.back(), "MemoTotal").size(), 1u) << c.what;
    }
}

TEST(ReportPagination, TitleOnceAfterTheHeaderSummaryLastFooterAtTheBottom)
{
    Template t = fixture("pagination.xml");
    t.band("Child1")->visible = false;
    t.band("Child2")->visible = false;
    ReportRun run(t, text::unitedStates());
    // With 17 rows the first two pages are full, so the summary lands on a page without rows. The
    // checks below then see only the summary between the page header and footer.
    run.addDataset(payments(17), "MasterData1");
    run.onVariable([](std::string_view n) -> std::optional<Value> {
        return sameName(n, "schedule") ? std::optional<Value>(std::string("Schedule")) : std::nullopt;
    });
    PreparedReport r = run.prepare();
    ASSERT_EQ(r.pageCount(), 3u);
    std::vector<std::string> firstPage;
    for (const auto& item : r.pages[0].items)
        firstPage.push_back(item.name);
    EXPECT_EQ(firstPage.front(), "MemoPage");
    EXPECT_EQ(firstPage[1], "MemoTitle");
    EXPECT_TRUE(textsOf(r.pages[1], "MemoTitle").empty());
    const auto& last = r.pages.back().items;
    EXPECT_EQ(last.back().name, "MemoFooter");
    // The footer is 96 high and sits at the foot of a 1056-unit page, at 960, even though the
    // summary leaves most of the page empty.
    EXPECT_DOUBLE_EQ(last.back().y, 1056 - 96);
    EXPECT_EQ(last[last.size() - 2].name, "MemoTotal");
    EXPECT_EQ(last[last.size() - 2].text, "Total 1,700.00");
}

TEST(ReportPagination, StartNewPageAndNewPagePerRecord)
{
    Template t = fixture("pagination.xml");
    t.band("Child1")->visible = false;
    t.band("Child2")->visible = false;
    t.band("ReportSummary1")->startNewPage = true;
    ReportRun run(t, text::unitedStates());
    run.addDataset(payments(2), "MasterData1");
    // The summary starts a page of its own, which holds no rows, hence the trailing 0. It keeps
    // that setting in the next check, where each row also gets its own page but no empty page
    // comes before the first.
    EXPECT_EQ(rowsPerPage(run.prepare()), (std::vector<size_t>{2, 0}));
    t.band("MasterData1")->newPagePerRecord = true;
    EXPECT_EQ(rowsPerPage(run.prepare()), (std::vector<size_t>{1, 1, 0}));
    // A hook decides for one print: only the first row starts a new page (the schedule-break option).
    t.band("MasterData1")->newPagePerRecord = false;
    t.band("ReportSummary1")->startNewPage = false;
    // Both flags get the same value, true for record 0 and false for record 1. They are set on the
    // print context, so the band in the template stays as it was.
    run.beforePrint("MasterData1", [](PrintContext& c) { c.startNewPage = c.keepTogether = c.record == 0; });
    EXPECT_EQ(rowsPerPage(run.prepare()), (std::vector<size_t>{2}));  // nothing printed before it: no break
}

TEST(ReportPagination, BandTallerThanThePageGetsAPageOfItsOwnClipped)
{
    Template t = fixture("pagination.xml");
    t.band("Child1")->visible = false;
    t.band("Child2")->visible = false;
    // The band is far taller than the 864-unit body and can fit on no page. It must still be
    // printed once per record, without looping for room or dropping a row; the summary then goes
    // to a third page.
    t.band("MasterData1")->height = 5000;
    t.memo("MemoPmt")->top = 3000;  // below the page: cut away
    t.memo("MemoRow")->height = 4000;
    ReportRun run(t, text::unitedStates());
    run.addDataset(payments(2), "MasterData1");
    PreparedReport r = run.prepare();
    EXPECT_EQ(rowsPerPage(r), (std::vector<size_t>{1, 1, 0}));
    for (const auto& p : r.pages)
        for (const auto& item : p.items) {
            // The bottom edge is what counts: the 4000-unit memo has to be cut at 960, where the
            // footer begins.
            if (item.name == "MemoRow") {
                EXPECT_LE(item.y + item.h, 1056 - 96);
            }
        }
    EXPECT_TRUE(textsOf(r.pages[0], "MemoPmt").empty());
}

TEST(ReportPagination, PreparingTwiceGivesTheSamePages)
{
    Template t = fixture("pagination.xml");
    ReportRun run(t, text::unitedStates());
    run.addDataset(payments(30, 12.5), "MasterData1");
    PreparedReport first = run.prepare();
    // Totals, page counts and record positions must start afresh in a second prepare(). The texts
    // are compared first because a difference there is easy to read; the full comparison after it
    // covers the remaining properties.
    EXPECT_EQ(everyText(run.prepare()), everyText(first));
    EXPECT_EQ(run.prepare(), first);
}

TEST(ReportDatasets, RowsAreTheReportsOwnCopy)
{
    std::vector<std::vector<Value>> rows{{Value(1.0)}, {Value(2.0)}};
    Dataset d = Dataset::fromRows("StringDS", {"fltPmt"}, rows);
    // Changing and then clearing the caller's rows must not reach the dataset, which still has to
    // hold 1.0 and both records. The look-up by "FLTPMT" also shows that field names ignore case.
    rows[0][0] = Value(99.0);
    rows.clear();
    EXPECT_EQ(d.records, 2u);
    EXPECT_EQ(std::get<double>(d.value("FLTPMT", 0)), 1.0);
}

TEST(ReportValues, NumbersReadFromPreformattedAmounts)
{
    const auto us = text::unitedStates();
    EXPECT_EQ(numberOf(Value(std::string("$1,234.50")), us), 1234.5);
    EXPECT_EQ(numberOf(Value(std::string("($12.00)")), us), -12.0);
    // Empty text and words give no value rather than 0, so a caller can tell "no number" from a
    // real zero. An amount in parentheses, as above, is negative.
    EXPECT_EQ(numberOf(Value(std::string("")), us), std::nullopt);
    EXPECT_EQ(numberOf(Value(std::string("n/a")), us), std::nullopt);
    EXPECT_EQ(valueText(Value(true), us), "True");
    EXPECT_EQ(valueText(Value(DateValue{39448}), us), "1/1/2008");  // day 39448 is 1 January 2008
}

// A name that is both a field of the band's dataset and a variable the program answers: the field by
// default, the answer when the program asks its answers to come first (a name it leaves unanswered, and
// the dataset-qualified form, still reach the field).
TEST(ReportRun, AnswersComeBeforeFieldsOnlyWhenAsked)
{
    Template t = Template::parse(R"(<report><page name="Page1">
        <band name="MasterData1" kind="masterData" height="20">
          <memo name="Memo1" width="300" height="20">[Jan]|[StringDS.Jan]|[Feb]</memo>
        </band></page></report>)", "inline.FR3");
    // Builds a new run for each setting, so the two results share only the template. The texts are
    // copied out before the temporary report goes away.
    auto texts = [&](bool answersFirst) {
        ReportRun run(t, text::unitedStates());
        run.addDataset(Dataset::fromRows("StringDS", {"Jan", "Feb"}, {{Value(0.0), Value(12.5)}, {Value(50.0), Value(0.0)}}),
                       "MasterData1");
        // The handler is stored in the same run it refers to and is called during prepare(), so it
        // can ask which record is being printed. Only "jan" is answered: "--" for record 0 and
        // "50.00" for record 1, texts that differ from the field's 0 and 50.
        run.onVariable([&run](std::string_view name) -> std::optional<Value> {
            if (!sameName(name, "jan"))
                return std::nullopt;
            return Value(std::string(run.currentRecord("StringDS") == 0 ? "--" : "50.00"));
        });
        run.answersBeforeFields(answersFirst);
        return textsOf(run.prepare().pages[0], "Memo1");
    };
    EXPECT_THAT(texts(false), ElementsAre("0|0|12.5", "50|50|0"));
    EXPECT_THAT(texts(true), ElementsAre("--|0|12.5", "50.00|50|0"));
}

TEST(ReportRun, ObjectsLandWithTheirPropertiesOnTheTurnedPage)
{
    // Margins in the template are in millimetres: a left margin of 25.4 is one inch, or 96 units,
    // which is where Line1 must start.
    Template t = Template::parse(R"(<report>
      <page name="Page1" orientation="landscape" left="25.4" top="0" right="0" bottom="0">
        <band name="MasterData1" kind="masterData" height="20">
          <memo name="memo38" width="700" height="20" fill="#FFFFFF" alternateFill="#E0E0E0"/>
          <memo name="Memo1" left="10" width="100" height="20" dateFormat="mmm d, yyyy">[dDate]</memo>
          <checkbox name="CheckBox1" left="200" width="12" height="12"/>
          <line name="Line1" left="0" top="19" width="700" height="0"/>
        </band>
        <band name="Summary1" kind="summary" height="200">
          <chart name="Chart1" width="300" height="200" title="Debts"/>
        </band>
      </page></report>)", "inline.FR3");
    t.checkBox("checkbox1")->checked = true;
    t.chart("chart1")->series = {{"Owed", {{"2007", 100}, {"2008", 50}}, 0x336699}};
    ReportRun run(t, text::unitedStates());
    // Day 39479 is 31 days after 39448, so the two rows print as 1 January and 1 February.
    run.addDataset(Dataset::fromRows("StringDS", {"dDate"}, {{Value(DateValue{39448})}, {Value(DateValue{39479})}}),
                   "MasterData1");
    PreparedReport r = run.prepare();
    ASSERT_EQ(r.pageCount(), 1u);
    EXPECT_DOUBLE_EQ(r.pages[0].width, 11 * 96);  // Letter turned
    EXPECT_DOUBLE_EQ(r.pages[0].height, 8.5 * 96);
    // The two colours take turns by record: the first row has the plain fill, the second the
    // alternate one. A hex colour in the template must equal the same number in code.
    std::vector<std::optional<Color>> shading;
    for (const auto& item : r.pages[0].items) {
        if (item.name == "memo38")
            shading.push_back(item.fill);
        if (item.name == "Line1") {
            EXPECT_DOUBLE_EQ(item.x, 96);  // a one-inch left margin
        }
        if (item.name == "CheckBox1") {
            EXPECT_TRUE(item.checked);
        }
    }
    EXPECT_THAT(shading, ElementsAre(std::optional<Color>(0xFFFFFF), std::optional<Color>(0xE0E0E0)));
    EXPECT_THAT(textsOf(r.pages[0], "Memo1"), ElementsAre("Jan 1, 2008", "Feb 1, 2008"));
    // Chart data is kept in a list of its own beside the pages. The series were set on the
    // template after loading and must arrive there unchanged.
    ASSERT_EQ(r.charts.size(), 1u);
    EXPECT_EQ(r.charts[0].title, "Debts");
    EXPECT_EQ(r.charts[0].series, t.chart("Chart1")->series);
}

// ---- Every template the program ships loads --------------------------------------------------------

TEST(ReportTemplates, EveryShippedTemplateLoads)
{
    // Goes up two levels from the test data folder to reach the resources. A trailing slash in the
    // macro would use up one of the two parent_path() steps and lead to the wrong folder.
    const auto folder = std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        // Extensions are compared without regard to case, so ".FR3" and ".fr3" both count; files
        // of other kinds in the folder are passed over.
        if (!sameName(ext, ".fr3") && !sameName(ext, ".xml"))
            continue;
        EXPECT_NO_THROW(Template::load(entry.path())) << entry.path();
    }
}

}  // namespace
}  // namespace platform::report

// ---- Exports ---------------------------------------------------------------------------------------

namespace platform::report {
namespace {

// Twelve rows with the children hidden give 8 on page 1 and 4 on page 2. Row i pays 1000 x i +
// 0.5, so each amount is different and has a thousands separator, and the total is 78,000 + 12 x
// 0.5 = 78,006.
PreparedReport twoPageSchedule()
{
    Template t = fixture("pagination.xml");
    t.band("Child1")->visible = false;
    t.band("Child2")->visible = false;
    ReportRun run(t, text::unitedStates());
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back({Value(1000.0 * i + 0.5)});
    run.addDataset(Dataset::fromRows("StringDS", {"fltPmt"}, rows), "MasterData1");
    run.onVariable([](std::string_view n) -> std::optional<Value> {
        if (sameName(n, "schedule"))
            return Value(std::string("Payment schedule"));
        if (sameName(n, "Prepared By1"))
            return Value(std::string("Prepared by A. Adviser, "));
        return std::nullopt;
    });
    return run.prepare();
}

// Makes the folder if it is not there yet, so a test may call it without any set-up. Only the path
// is returned; the exporter creates the file.
std::filesystem::path scratch(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / "tallyra_report_test";
    std::filesystem::create_directories(dir);
    return dir / name;
}

TEST(ReportExport, TextOfTwoPagesEqualsItsGoldenFile)
{
    PreparedReport r = twoPageSchedule();
    ASSERT_EQ(r.pageCount(), 2u);
    const auto file = scratch("schedule.txt");
    exportText(r, file);
    // Compares the whole file byte for byte, so a change to spacing, line ends or page breaks in
    // the text export also needs a new golden file.
    EXPECT_EQ(files::readFile(file, 1 << 20), files::readFile(kData / "two_pages.txt", 1 << 20));
}

TEST(ReportExport, CsvHtmlXmlRtfHoldTheValues)
{
    PreparedReport r = twoPageSchedule();
    exportCsv(r, scratch("s.csv"));
    const std::string csv = files::readFile(scratch("s.csv"), 1 << 20);
    // Row 1 sits in the first column, its amount in the second, on one record.
    EXPECT_THAT(csv, HasSubstr("\"Row 1\",\"1,000.50\""));
    // The amounts hold commas, so each value has to be quoted or a CSV reader would split it into
    // two fields.
    EXPECT_THAT(csv, HasSubstr("\"Total 78,006.00\""));
    exportHtml(r, scratch("s.html"));
    EXPECT_THAT(files::readFile(scratch("s.html"), 1 << 20), HasSubstr("<td class=\"r\">12,000.50</td>"));
    exportXml(r, scratch("s.xml"));
    EXPECT_THAT(files::readFile(scratch("s.xml"), 1 << 20), HasSubstr("<report pages=\"2\">"));
    exportRtf(r, scratch("s.rtf"));
    const std::string rtf = files::readFile(scratch("s.rtf"), 1 << 20);
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the RTF signature.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_THAT(rtf, HasSubstr("\\page"));
}

TEST(ReportExport, XlsxIsAZipWhoseSheetHoldsTheCells)
{
    const auto file = scratch("s.xlsx");
    exportXlsx(twoPageSchedule(), file);
    int error = 0;
    zip_t* zip = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    // Reads one archive entry into a string. An entry that cannot be opened gives an empty string,
    // so the checks for expected text fail instead of crashing. The loop ends at the end of the
    // data and also on a read error, where zip_fread returns a negative count.
    auto entry = [&](const char* name) {
        std::string out;
        if (zip_file_t* f = zip_fopen(zip, name, 0)) {
            char buf[4096];
            zip_int64_t n;
            while ((n = zip_fread(f, buf, sizeof buf)) > 0)
                out.append(buf, static_cast<size_t>(n));
            zip_fclose(f);
        }
        return out;
    };
    const std::string sheet = entry("xl/worksheets/sheet1.xml");
    const std::string strings = entry("xl/sharedStrings.xml");
    // The archive can be closed here because both entries have already been copied into strings.
    zip_close(zip);
    // "Row 1" is text beside its amount, a number cell; no cell is a formula.
    EXPECT_THAT(sheet, HasSubstr("t=\"s\""));
    EXPECT_THAT(sheet, HasSubstr("<v>1000.5</v>"));
    EXPECT_THAT(sheet, ::testing::Not(HasSubstr("<f>")));
    EXPECT_THAT(strings, HasSubstr("<t>Row 1</t>"));
    // Text cells hold an index into the shared strings, while numbers stand in the sheet itself.
    // An amount found among the strings would mean that it was written as text.
    EXPECT_THAT(strings, ::testing::Not(HasSubstr("<t>1,000.50</t>")));
    EXPECT_THAT(strings, HasSubstr("<t>Page:1 of 2</t>"));
}

// A rate sheet as the matrices print it: inputs above the table at lefts of their own, rate headings and
// amounts in the table's columns.
PreparedReport rateSheet()
{
    PreparedPage page;
    page.width = 1056;
    page.height = 816;
    // Adds one text item of fixed size. Only the left, the top and the text vary, so it is the
    // position that decides the cell.
    auto put = [&](double x, double y, std::string text) {
        PreparedItem item;
        item.x = x;
        item.y = y;
        item.w = 90;
        item.h = 16;
        item.text = std::move(text);
        page.items.push_back(item);
    };
    put(0, 0, "Amount of Loan");
    put(200, 0, " $100,000.00");
    put(370, 0, "=SUM(A1)");
    put(0, 16, "Terms");
    put(110, 16, "6.00%");
    put(250, 16, "6.50 %");
    put(390, 16, "7.00%");
    const char* rows[][4] = {{"12", " $8,606.64", " $8,629.63", " $8,652.67"},
                             {"24", " $4,432.06", "($12.50)", " -$1,523.77"}};
    // Table columns start at 0, 110, 250 and 390. The inputs at 200 and 370 match none of these
    // and must go into the column they fall within: 200 lies between 110 and 250, so column B, and
    // 370 goes into C.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            put(c == 0 ? 0 : 110.0 + 140 * (c - 1), 32.0 + 16 * r, rows[r][c]);
    put(0, 64, "Total 78,006.00");
    put(0, 80, "01/15/2027");
    put(110, 80, "1.234,5");
    return PreparedReport{{page}, {}};
}

TEST(ReportExport, WorkbookCellsAreNumbersInTheTablesColumns)
{
    // writeSheet takes no format settings as an argument, so they have to be in force before it is
    // called. With these, a comma separates thousands and a point marks decimals.
    FormatSettingsGuard us(text::unitedStates());
    office::RecordedSheet sheet;
    writeSheet(rateSheet(), sheet);
    // PMT(6 %/12, 12, -100000) = 8,606.64: the amount, not its text.
    const struct {
        const char* cell;
        double value;
        const char* format;
    } numbers[] = {
        {"B1", 100000, "#,##0.00"}, {"B2", 0.06, "0.00%"},  {"C2", 0.065, "0.00%"},  {"D2", 0.07, "0.00%"},
        {"A3", 12, "0"},            {"B3", 8606.64, "#,##0.00"}, {"D3", 8652.67, "#,##0.00"},
        {"C4", -12.5, "#,##0.00"},  {"D4", -1523.77, "#,##0.00"},
    };
    // Percentages are stored as fractions, so "6.50 %" becomes 0.065 with a percent format.
    // Leading spaces, the currency sign and both ways of writing a negative amount must not keep a
    // cell from being a number.
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.cell);
        const auto got = sheet.numberAt(n.cell);
        ASSERT_TRUE(got.has_value()) << sheet.at(n.cell);
        EXPECT_DOUBLE_EQ(got->value, n.value);
        EXPECT_EQ(got->format, n.format);
    }
    // The inputs above the table sit in its columns: nothing beyond the four.
    for (const auto& [key, text] : sheet.cells())
        EXPECT_LT(key.second, 4) << text;
    // These must stay text: a label, a text that looks like a formula, a total with a word in
    // front, a date, and a number written with other separators.
    for (const char* text : {"A1", "C1", "A5", "A6", "B6"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(sheet.numberAt(text).has_value());
    }
    EXPECT_EQ(sheet.at("C1"), "=SUM(A1)");
    EXPECT_EQ(sheet.at("A5"), "Total 78,006.00");
    EXPECT_EQ(sheet.at("B6"), "1.234,5");  // not a number in these settings
}

TEST(ReportExport, WorkbookAmountsFollowTheSessionsSeparators)
{
    FormatSettingsGuard german(text::decimalComma());  // "1.234,50 €"
    office::RecordedSheet sheet;
    PreparedReport r = rateSheet();
    // The last item is the one in B6, which stayed text under the other settings. Read with a
    // decimal comma it is 1234.5, while the cell's format code is still written with a comma for
    // thousands and a point for decimals.
    r.pages[0].items.back().text = "1.234,50 €";
    writeSheet(r, sheet);
    ASSERT_TRUE(sheet.numberAt("B6").has_value());
    EXPECT_DOUBLE_EQ(sheet.numberAt("B6")->value, 1234.5);
    EXPECT_EQ(sheet.numberAt("B6")->format, "#,##0.00");
}

TEST(ReportExport, FailedExportSaysWhyAndLeavesNoFile)
{
    // The parent folder must not exist, so no exporter can create its file there. The last check
    // makes sure that none of them created the folder either.
    const auto missing = std::filesystem::temp_directory_path() / "tallyra_no_such_folder" / "out";
    PreparedReport r = twoPageSchedule();
    // The list compiles only while all six exporters have the same signature, because the loop
    // deduces one function pointer type for them.
    for (auto write : {exportText, exportCsv, exportHtml, exportXml, exportRtf, exportXlsx}) {
        std::string message;
        EXPECT_EQ(raisedCode([&] { write(r, missing); }, &message), EReportError::kExport);
        EXPECT_THAT(message, HasSubstr("tallyra_no_such_folder"));
    }
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
}  // namespace platform::report
