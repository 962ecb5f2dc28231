// The schedule file writer: element order, value encodings and the two layouts.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cashflow/qledger_file_writer.h"
#include "platform/text_format.h"

namespace {

namespace fs = std::filesystem;

// The encoder's result is dereferenced at once, so the arguments must name a real calendar day.
TDateTime day(int y, int m, int d) { return *platform::text::encodeDate(y, m, d); }

// Builds one line and hands its ownership to the list. The defaults make a monthly line whose
// amount and count are known; passing "Unknown" as a text marks that value as unknown, and the
// writer then leaves its element without text whatever the number holds.
void addLine(TBufferInputsList& lines, int code, double amount, int count, TDateTime date, int freq = 6,
             int cmp = 6, const char* amountText = nullptr, const char* countText = nullptr)
{
    auto row = std::make_unique<TBufferInputClass>();
    row->KindCode = static_cast<std::uint8_t>(code);
    row->Amount = amount;
    row->Count = static_cast<std::int16_t>(count);
    row->Date = date;
    row->ScheduledDate = date;
    row->PmtFreq = static_cast<std::uint8_t>(freq);
    row->CmpFreq = static_cast<std::uint8_t>(cmp);
    row->AmountText = amountText ? amountText : "x";
    row->CountText = countText ? countText : "x";
    lines.Add(std::move(row));
}

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("qledger_writer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "loan.QJ1";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string saved()
    {
        // Binary mode keeps the CR LF pairs as they are on disk; a text-mode read could turn them
        // into single line feeds on Windows and the header comparison would fail.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Reads the tree the writer holds after its last save, not the file. The nodes are handles
    // into that document, so fetch them again after another SaveToFile.
    pugi::xml_node rootNode() { return writer.Xml().dom().document_element(); }
    // A missing element gives "" here, just as an empty one does, because pugixml returns empty
    // text for a null node. Where presence itself matters, the tests ask child(name).empty()
    // instead.
    std::string at(const char* path) { return rootNode().first_element_by_path(path).text().get(); }
    int count(pugi::xml_node parent, const char* name)
    {
        int n = 0;
        for (pugi::xml_node c : parent.children(name))
            (void)c, ++n;
        return n;
    }
    fs::path dir, file;
    TQLedgerFileReadWrite writer;
    TBufferInputsList lines;
};

TEST_F(WriterTest, EmptyScheduleHasHeaderNamesOptionsAndTenFonts)
{
    writer.LabelText = "  Car loan\r\nsecond line\r\n\r\n ";
    writer.AnnualRate = 8.5;
    writer.SaveToFile(file, lines);
    const std::string text = saved();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // file starts with exactly these bytes, including line breaks and tab indentation.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<QLedgerCfm>\r\n\t<Q-LedgerVersion>1.00.1", 0),
              0u);
    EXPECT_EQ(at("Q-LedgerVersion"), "1.00.1");
    // Outer blanks and breaks go, inner ones stay, one CR LF each in the file.
    EXPECT_NE(text.find("<CFMLabel>Car loan\r\nsecond line</CFMLabel>"), std::string::npos);
    EXPECT_EQ(at("NominalAnnualRate"), "0.085000000000000");  // the file format's own example
    EXPECT_EQ(at("YearLength"), "365");
    EXPECT_EQ(at("DefaultSecondEventDateSameAsFirst"), "False");
    EXPECT_EQ(at("EventNames/IncludeStandardTValueEvent"), "1");  // a 16-bit true
    EXPECT_FALSE(rootNode().child("APRDisclosure").empty());
    pugi::xml_node options = rootNode().child("ReportOptions");
    EXPECT_EQ(count(options, "AmortizationFont"), 10);
    // The fonts close the options: the last child is the tenth AmortizationFont, and its FontType
    // of 9 fits numbering from 0.
    EXPECT_EQ(options.last_child().child("FontType").text().get(), std::string("9"));
    EXPECT_EQ(options.first_element_by_path("AmortizationFont/PointSizeTimes10").text().get(), std::string("100"));
    EXPECT_EQ(count(rootNode(), "Event"), 0);
    EXPECT_TRUE(rootNode().child("PointsAndFees").empty());
}

TEST_F(WriterTest, HeaderCodesOfBothLayouts)
{
    // The members with a trailing underscore are the texts expected in the file for the codes
    // before them. An empty one means that no code is written: method 1 becomes "2" and cash-flow
    // position 0 becomes "1", while method 7 gives nothing.
    struct Case { int layout; int method, yearLength, basis, compounding, cashFlow; const char* root;
                  const char* method_, *basis_, *compounding_, *cashFlow_; } cases[] = {
        {1, 1, 0, 10, 5, 0, "QLedgerCfm", "2", "0", "5", "1"},
        {2, 3, 3, 11, 5, 1, "TValueCfm", "1", "1", "10", "2"},   // Every 4 Weeks is TValue's 10
        {2, 2, 1, 6, 10, 2, "TValueCfm", "3", "", "11", "0"},    // Semiannually is 11; basis 6 has no code
        {1, 7, 2, 10, 13, 5, "QLedgerCfm", "", "0", "13", ""},   // codes without a file code are left out
    };
    // One writer serves all four cases, so each save has to build its document anew; the root
    // element changes its name whenever the layout does.
    for (const Case& c : cases) {
        writer.Layout = c.layout;
        writer.ComputeMethod = static_cast<std::uint8_t>(c.method);
        writer.YearLength = static_cast<std::uint8_t>(c.yearLength);
        writer.CanadianBasis = static_cast<std::uint8_t>(c.basis);
        writer.Compounding = static_cast<std::uint8_t>(c.compounding);
        writer.CashFlowPosition = c.cashFlow;
        writer.SaveToFile(file, lines);
        EXPECT_EQ(std::string(rootNode().name()), c.root);
        EXPECT_EQ(at("ComputeMethod"), c.method_) << c.method;
        EXPECT_EQ(at("CanadianBasis"), c.basis_) << c.basis;
        EXPECT_EQ(at("Compounding"), c.layout == 2 && c.compounding > 12 ? "" : c.compounding_) << c.compounding;
        EXPECT_EQ(at("ReportOptions/CashFlowDataLocation"), c.cashFlow_) << c.cashFlow;
        // Three elements belong to layout 1 alone, and TValueVersion to layout 2 alone. Both
        // directions are checked, so an element that leaks into the other layout fails too.
        const bool native = c.layout == 1;
        EXPECT_EQ(rootNode().child("PmtFrequency").empty(), !native);
        EXPECT_EQ(rootNode().child("LongInterestPmtMthd").empty(), !native);
        EXPECT_EQ(rootNode().child("APRDisclosure").empty(), !native);
        EXPECT_EQ(rootNode().child("TValueVersion").empty(), native);
    }
    EXPECT_EQ(TQLedgerFileReadWrite::TValueCode(0), 0);
    EXPECT_EQ(TQLedgerFileReadWrite::TValueCode(12), 1);  // Exact/Simple
    EXPECT_EQ(TQLedgerFileReadWrite::TValueCode(-1), 13);
}

TEST_F(WriterTest, EventsUnknownsRateChangesAndPoints)
{
    writer.PointsPercent = 1.5;
    writer.PrepaidDays = 15;
    writer.OtherCharges = 250;
    // Money is written in ten-thousandths: 123.45675 x 10000 = 1234567.5. The half unit shows that
    // the scaled value isn't rounded to a whole number.
    addLine(lines, 8, 123.45675, 1, day(2026, 1, 1));                                  // a loan: points follow
    addLine(lines, 9, 0, 12, day(2026, 2, 1), 6, 5, "Unknown");                       // unknown amount
    // The count of 6 and frequency of 12 must not reach the file: a rate change is written as one
    // occurrence without a period.
    addLine(lines, 4, 6.25, 6, day(2026, 6, 1), 12);                                   // rate change read with a count
    addLine(lines, 9, 100, 0, day(2026, 7, 1), 6, 6, nullptr, "Unknown");             // unknown count
    addLine(lines, 4, 0, 0, day(2026, 8, 1), 6, 6, "Unknown");                        // unknown rate
    lines.At(2)->RateCompounding = 10;
    writer.SaveToFile(file, lines);
    std::vector<pugi::xml_node> events;
    for (pugi::xml_node e : rootNode().children("Event"))
        events.push_back(e);
    // Has to stop the test on a mismatch, since the text lambda indexes the vector without a
    // check.
    ASSERT_EQ(events.size(), 5u);
    auto text = [&](int i, const char* name) { return std::string(events[size_t(i)].child(name).text().get()); };
    EXPECT_EQ(text(0, "EventAmount"), "1234567.5");  // the file format's money example
    EXPECT_EQ(text(0, "EventDate"), "01/01/2026");
    EXPECT_TRUE(events[0].child("EventPeriod").empty());  // one occurrence: no period
    // Empty, not "0": the line's Amount is 0 as well, and the missing text is what tells an
    // unknown from a known zero such as the rate change's EventAmount below.
    EXPECT_EQ(text(1, "EventAmount"), "");
    EXPECT_EQ(text(1, "EventNumber"), "12");
    EXPECT_EQ(text(1, "EventPeriod"), "6");
    EXPECT_EQ(text(1, "EventCmpFreq"), "5");
    EXPECT_EQ(text(2, "EventAmount"), "0");
    EXPECT_EQ(text(2, "EventNumber"), "1");
    EXPECT_TRUE(events[2].child("EventPeriod").empty());  // read back as one occurrence, with no period
    // An event's rate is a fraction in its shortest form, 6.25 / 100 = 0.0625, unlike the header's
    // rate and the points, which carry fifteen decimals.
    EXPECT_EQ(text(2, "EventRate"), "0.0625");
    EXPECT_EQ(text(2, "EventRateCompounding"), "10");
    // Element order is part of the format: EventRateCompounding comes before EventRate, which
    // closes the event.
    EXPECT_EQ(std::string(events[2].last_child().name()), "EventRate");
    EXPECT_EQ(text(3, "EventNumber"), "");
    EXPECT_TRUE(events[3].child("EventPeriod").empty());
    EXPECT_EQ(text(4, "EventRate"), "");
    pugi::xml_node points = rootNode().last_child();
    EXPECT_EQ(std::string(points.name()), "PointsAndFees");
    EXPECT_EQ(std::string(points.child("PointsPaidOnLoan").text().get()), "0.015000000000000");
    EXPECT_EQ(std::string(points.child("OtherCharges").text().get()), "2500000");

    // The TValue layout writes its own codes; a schedule that starts with a payment has no points.
    writer.Layout = 2;
    // With the loan gone, the unknown payment with compounding 5 is the first event, so the code
    // looked up below must come out as TValue's 10.
    lines.Items.erase(lines.Items.begin());
    writer.SaveToFile(file, lines);
    EXPECT_EQ(std::string(rootNode().child("Event").child("EventCmpFreq").text().get()), "10");
    EXPECT_TRUE(rootNode().child("PointsAndFees").empty());
}

TEST_F(WriterTest, SpecialSeriesAlignmentsAndRange)
{
    addLine(lines, 9, 100, 12, day(2026, 2, 1));
    lines.At(0)->SpecialKind = 6;
    lines.At(0)->Special = std::make_unique<TSpecialSeriesClass>();
    lines.At(0)->Special->StepPercent = 2.5;  // percent, as the line keeps it
    lines.At(0)->Special->StepPercentEvery = 12;
    addLine(lines, 9, 100, 12, day(2027, 2, 1));
    lines.At(1)->SpecialKind = 8;
    lines.At(1)->Special = std::make_unique<TSpecialSeriesClass>();
    // The months count from 0, so index 6 is July. June is checked as well to catch a shift by
    // one.
    lines.At(1)->Special->SkipMonths[6] = true;
    lines.At(1)->Special->MonthlySkipAmount = 10;
    // Alignments 1 and 2 change places in the file while 0 stays, so the three settings together
    // cover the whole mapping.
    writer.HeaderAlignment = 0;
    writer.FooterAlignment = 1;
    writer.HeaderAlignmentA = 2;
    writer.ReportStartDate = day(2026, 1, 1);
    writer.ReportRange = false;
    writer.SaveToFile(file, lines);
    EXPECT_EQ(at("Event/EventSpecialSeries/SSPercentStep/SSPercentStepChangePerLevel"), "0.025000000000000");
    EXPECT_EQ(at("Event/EventSpecialSeries/SSPercentStep/SSPercentStepNumBeforeChange"), "12");
    pugi::xml_node skip = rootNode().child("Event").next_sibling("Event").first_element_by_path(
        "EventSpecialSeries/SSMonthlySkip");
    EXPECT_EQ(std::string(skip.child("SSMonthlySkipJuly").text().get()), "1");
    EXPECT_EQ(std::string(skip.child("SSMonthlySkipJune").text().get()), "0");
    EXPECT_EQ(std::string(skip.child("SSMonthlySkipAmountDuringSkip").text().get()), "100000");
    EXPECT_EQ(at("ReportOptions/HeaderAlignment"), "0");
    EXPECT_EQ(at("ReportOptions/FooterAlignment"), "2");
    EXPECT_EQ(at("ReportOptions/HeaderTemplateAAlignment"), "1");
    EXPECT_EQ(at("ReportOptions/ReportRangeFromDate"), "0");  // range off: whatever the dates
    writer.ReportRange = true;
    writer.SaveToFile(file, lines);
    // The date is written as its day number counted from 30 December 1899.
    EXPECT_EQ(at("ReportOptions/ReportRangeFromDate"), "46023");  // 1 January 2026, the format's example
}

TEST_F(WriterTest, ASaveReplacesTheOldFileAndABadLayoutWritesNothing)
{
    addLine(lines, 8, 1000, 1, day(2026, 1, 1));
    writer.SaveToFile(file, lines);
    lines.Clear();
    writer.SaveToFile(file, lines);
    // The closing bracket in the search text matters: "<Event" alone would also match the
    // EventNames element, which an empty schedule still has.
    EXPECT_EQ(saved().find("<Event>"), std::string::npos);
    EXPECT_EQ(saved().find("PointsAndFees"), std::string::npos);
    const std::string before = saved();
    writer.Layout = 3;
    // The layout has to be rejected before the target is opened for writing, otherwise the bytes
    // compared below would already be lost.
    EXPECT_THROW(writer.SaveToFile(file, lines), EQLedgerFileError);
    EXPECT_EQ(saved(), before);
    // A valid layout again, so that the next error can come only from the missing directory. It is
    // raised by the XML layer and has a different type from the layout error.
    writer.Layout = 1;
    EXPECT_THROW(writer.SaveToFile(dir / "missing" / "x.QJ1", lines), platform::xml::EXmlError);
}

}  // namespace
