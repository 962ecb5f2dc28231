// Schedule files through the writer and the reader: golden files of a rich schedule in both layouts,
// round trips, the reader's conversions and its refusals of bad files.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cashflow/qledger_file_reader.h"
#include "documents/document_fields.h"
#include "platform/text_format.h"
#include "tests/support/raised_code.h"

namespace {

namespace fs = std::filesystem;

// The result is dereferenced without a check, so pass only dates that exist in the calendar.
TDateTime day(int y, int m, int d) { return *platform::text::encodeDate(y, m, d); }

// Binary mode keeps carriage returns as they are, which the byte comparisons below need. A file
// that cannot be opened yields an empty string, so a missing golden file shows up as a mismatch
// rather than as an exception.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. Binary mode leaves "\r\n" and NUL bytes untouched, and the
// stream closes on return, so the reader that runs next sees the complete file.
void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Appends one line that the document then owns and returns it for further changes. The defaults
// are a Monthly payment frequency (6) and Semiannually compounding (10).
TBufferInputClass& addLine(TbufQLedger& d, int code, double amount, int count, TDateTime date, int freq = 6,
                           int cmp = 10)
{
    auto row = std::make_unique<TBufferInputClass>();
    row->KindCode = static_cast<std::uint8_t>(code);
    row->Amount = amount;
    row->Count = static_cast<std::int16_t>(count);
    row->Date = row->ScheduledDate = date;
    row->PmtFreq = static_cast<std::uint8_t>(freq);
    row->CmpFreq = static_cast<std::uint8_t>(cmp);
    // The texts are set next to the numbers because a line carries both. Callers that want an
    // Unknown or interest-only line overwrite the text afterwards.
    row->AmountText = docfields::realText(amount);
    row->CountText = std::to_string(count);
    // Each line gets its series object here, so callers can write through Special without testing
    // it first.
    row->Special = std::make_unique<TSpecialSeriesClass>();
    return *d.Rows.Add(std::move(row));
}

// Sets the kind in both fields that hold it and hands the same line back, so it can wrap addLine.
// The kind's own parameters stay at their defaults until the caller fills them in Special.
TBufferInputClass& withSeries(TBufferInputClass& line, int kind)
{
    line.SpecialKind = static_cast<std::uint8_t>(kind);
    line.SpecialSeriesChoice = kind;
    return line;
}

// Every special series, the Unknown rate, amount and count, user names, APR information, ten distinct
// fonts, points and fees, a report range and a label beyond the file's code page.
void richSchedule(TbufQLedger& d, int layout)
{
    // 1 is the native layout and 2 the TValue layout; the writer takes the choice from this field.
    d.ScheduleFileFormat = layout;
    // The bytes are UTF-8. The escape \x91 ends before the g only because g is no hex digit; a
    // letter from a to f there would be taken into the escape.
    d.SetLabelText("Car loan \xE2\x82\xAC 2026\r\nfor Bal\xC5\x91gh");  // "€" and "ő" (U+0151)
    d.RateUnknown = true;
    d.DefaultCompounding = d.Compounding = d.CompoundingChoice = 10;  // Semiannually
    d.DefaultFrequency = 6;
    d.ComputeMethod = 1;  // U.S. Rule
    d.YearLength = 0;
    d.CanadianBasis = 11;
    d.CompoundIndex = 3;
    d.DateOnePeriodAfter = true;
    d.WholeDollar = true;
    // The reader forces rounding 4 on a TValue file, so that layout starts with the value it will
    // get back. The native layout can hold all three settings, and the commas keep the three
    // assignments inside the one else branch.
    if (layout == 2)
        d.RoundingMethod = 4;
    else
        d.RoundingMethod = 2, d.LongInterestPmtMthd = 1, d.ShortInterestPmtMthd = 0;
    d.UserLoanPmtEvents = d.UserDepositWithdrawEvents = true;
    // Six names in three pairs. They are all different, so a name stored at the wrong index is
    // noticed, as by the check of index 3 after reading.
    d.UserLoanPmtStrs = {"Advance A", "Repay A", "Advance B", "Repay B", "Advance C", "Repay C"};
    d.UserDepositWithdrawStrs = {"Put in A", "Take out A", "Put in B", "Take out B", "Put in C", "Take out C"};
    d.AprInfo.FName = "Ada";
    d.AprInfo.LName = "Lovelace";
    d.AprInfo.City = "London";
    // The ampersand, like the angle brackets in the header text further down, must be escaped in
    // XML and come back as a plain character.
    d.AprInfo.Creditor = "First Bank & Trust";
    d.AprInfo.amtYes = true;
    d.AprInfo.CreditDisability = true;
    d.AprInfo.SecProperty = true;
    d.AprInfo.SecAsset = "the car";
    d.AprInfo.FilingFees = 12.5;
    d.AprInfo.LateCharge = 5;
    d.AprInfo.PrepaymtPenalty = true;
    d.TotalsOnly = d.QtrTotals = d.APRInfo = d.IncludeDailyRate = true;
    d.YearTotals = false;
    d.RoundingMessageLocation = 3;
    d.CashFlowPosition = 2;
    // The document counts months from 1 and the file from 0, so June (6) is stored as 5.
    d.FiscalYearEnd = 6;
    // The range must be on for its dates to be kept: with it off, the file gets 0 for both.
    d.ReportRange = true;
    d.ReportStartDate = day(2026, 1, 1);
    d.ReportEndDate = day(2027, 6, 30);
    d.TopMargin = 0.75;
    d.LeftMargin = 1.25;
    d.HeaderText = "Schedule <draft>";
    d.FooterText = "Page footer";
    d.HeaderTextA = "A head";
    d.FooterTextB = "B foot";
    d.HeaderAlignment = 1;  // right
    d.FooterAlignment = 2;  // centre
    d.HeaderAlignmentB = 1;
    // The position in this array decides each font's values in the loop, and the read-back test
    // relies on it: TitlesFont is index 7 and TotalsFont index 9. Reordering the entries changes
    // both golden files.
    TReportFontRec* fonts[10] = {&d.HeaderFont, &d.HeaderFontA, &d.HeaderFontB, &d.FooterFont, &d.FooterFontA,
                                 &d.FooterFontB, &d.LabelFont,   &d.TitlesFont,  &d.BodyFont,   &d.TotalsFont};
    // The remainders give neighbouring fonts different looks, so two swapped fonts cannot pass
    // unnoticed. Index 9 becomes Times New Roman, 17 points, bold because 9 % 3 is 0, and neither
    // italic nor underlined.
    for (int i = 0; i < 10; ++i) {
        TReportFontRec& f = *fonts[i];
        f.Name = i % 2 ? "Times New Roman" : "Arial";
        f.Size = 8 + i;
        // Points to pixels at 96 dots per inch, with 36, half of 72, added to round to nearest.
        // For 17 points: 17 * 96 + 36 = 1668, divided by 72 is 23, so the height is -23.
        f.Height = -((f.Size * 96 + 36) / 72);
        f.Bold = i % 3 == 0;
        f.Italic = i % 4 == 1;
        f.Underline = i == 5;
        f.StrikeOut = i == 7;
        f.Color = i * 0x101010;
    }
    d.PointsPercent = 1;
    d.PrepaidDays = 15;
    d.OtherCharges = 500000;  // beyond what 32 bits of ten-thousandths hold

    // The tests find these lines by position, counted from 1: 3 is the rate change, 4 the unknown
    // count, 5 to 7 the fixed, percent step and skip series, 8 the interest-only line and 11 the
    // unknown rate. A line inserted in between shifts those lookups and changes the golden files.
    addLine(d, 8, 10000, 1, day(2026, 1, 1));
    TBufferInputClass& unknownAmount = withSeries(addLine(d, 9, 0, 36, day(2026, 2, 1)), 5);
    // Replaces the text of 0 that addLine made; the zero amount stays as it is.
    unknownAmount.AmountText = kUnknownText;
    unknownAmount.Special->StepAmount = 50;
    unknownAmount.Special->StepAmountEvery = 12;
    // On a line of kind 4 the amount is a percent. The file holds it as the fraction 0.0725 in
    // EventRate, while EventAmount is 0.
    TBufferInputClass& rate = addLine(d, 4, 7.25, 1, day(2026, 6, 1), 6, 8);  // a rate change compounds at its own rate
    rate.RateCompounding = 8;
    rate.AmountText = "7.25";
    TBufferInputClass& unknownCount = withSeries(addLine(d, 13, 313.36, 0, day(2026, 7, 1), 5), 8);
    // An unknown count is given both as -1 in the number and as the Unknown text, in place of the
    // 0 passed to addLine.
    unknownCount.Count = -1;
    unknownCount.CountText = kUnknownText;
    unknownCount.Special->SkipMonths[6] = unknownCount.Special->SkipMonths[7] = true;
    unknownCount.Special->MonthlySkipAmount = 25.5;
    // The five decimals are deliberate: they leave half a ten-thousandth, so a writer that rounded
    // money to whole ten-thousandths would no longer match the golden file.
    TBufferInputClass& fixed = withSeries(addLine(d, 9, 123.45675, 12, day(2027, 1, 1), 11), 3);
    fixed.Special->NoteBalance = 5000;
    fixed.Special->NoteRate = 6.5;
    TBufferInputClass& percent = withSeries(addLine(d, 17, 200, 24, day(2027, 2, 1), 8), 6);
    percent.Special->StepPercent = 2.5;
    percent.Special->StepPercentEvery = 12;
    TBufferInputClass& skip = withSeries(addLine(d, 9, 150, 10, day(2027, 3, 1), 2), 7);
    skip.Special->NumToMake = 10;
    skip.Special->NumToSkip = 2;
    skip.Special->SkipAmount = 12.34;
    withSeries(addLine(d, 9, 0, 6, day(2027, 4, 1), 12), 1).AmountText = kInterestOnlyText;
    withSeries(addLine(d, 9, 90, 6, day(2027, 5, 1)), 2);
    withSeries(addLine(d, 9, 80, 6, day(2027, 6, 1), 1), 4);
    // Compounding 12 is Exact/Simple, which TValue stores as 1, so this line exercises the code
    // whose two numbers lie furthest apart.
    TBufferInputClass& unknownRate = addLine(d, 4, 0, 1, day(2027, 7, 1), 6, 12);
    unknownRate.RateCompounding = 12;
    unknownRate.AmountText = kUnknownText;
}

class ScheduleFileTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // files. An existing directory is no error for create_directories.
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("qledger_reader_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Saves under the given name, replacing an earlier file of that name, and returns the path so
    // the call can be passed straight to LoadDocument or bytesOf.
    fs::path save(TbufQLedger& d, const char* name)
    {
        d.SaveToFile(writer, dir / name);
        return dir / name;
    }
    // A file of the given text, read into doc; the code raised, 0 when read.
    int load(const std::string& bytes, TbufQLedger& doc)
    {
        // TValue texts go into this .QJ1 name as well and are still read as TValue, so the layout
        // is recognised by content and not by extension.
        writeBytes(dir / "in.QJ1", bytes);
        return RaisedCode([&] { reader.LoadDocument(dir / "in.QJ1", doc); });
    }
    fs::path dir;
    // One writer and one reader serve all saves and loads of a test, so anything left over from
    // one document would show in the next.
    TQLedgerFileReadWrite writer;
    TXMLReadWrite reader;
};

// The golden files were checked element by element against the file layout's tables: order, names,
// codes (TValue Semiannually 11, Every 4 Weeks 10, Exact/Simple 1), money in ten-thousandths
// (123.45675 -> 1234567.5), rates as fifteen-decimal fractions, the label's "ő" as &#337;.
TEST_F(ScheduleFileTest, RichScheduleMatchesGoldenFilesAndRepeatsItsBytes)
{
    for (const auto& [layout, name] : {std::pair{1, "rich.QJ1"}, std::pair{2, "rich.TV5"}}) {
        SCOPED_TRACE(name);
        TbufQLedger fixture;
        richSchedule(fixture, layout);
        const fs::path first = save(fixture, name);
        const fs::path golden = fs::path(TALLYRA_TEST_DATA) / "cashflow" / name;
        // With the variable set, the golden file is replaced before the comparison, which then
        // passes whatever was written. Look through the changed golden files after such a run.
        if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
            fs::copy_file(first, golden, fs::copy_options::overwrite_existing);
        EXPECT_EQ(bytesOf(first), bytesOf(golden));

        // A fresh document is used, so each value in the second save must come from the file. An
        // element that is written but not read would fall back to its default and change the
        // bytes, unless the fixture holds that default.
        TbufQLedger read;
        reader.LoadDocument(first, read);
        EXPECT_EQ(bytesOf(save(read, "again")), bytesOf(first));
    }
}

// Compares values with the fixture, because equal bytes after a round trip do not show a field
// that is neither written nor read, nor one that ends up in the wrong member.
TEST_F(ScheduleFileTest, ReadBackEqualsTheFixture)
{
    TbufQLedger fixture, read;
    richSchedule(fixture, 1);
    // The argument is evaluated first, so the file is complete before the reader opens it.
    reader.LoadDocument(save(fixture, "rich.QJ1"), read);
    EXPECT_EQ(read.ScheduleFileFormat, 1);
    EXPECT_EQ(read.GetLabelText(), fixture.GetLabelText());
    EXPECT_TRUE(read.RateUnknown);
    EXPECT_EQ(read.Compounding, 10);
    EXPECT_EQ(read.ComputeMethod, 1);
    EXPECT_EQ(read.RoundingMethod, 2);
    EXPECT_EQ(read.LongInterestPmtMthd, 1);
    EXPECT_EQ(read.AprInfo.Creditor, "First Bank & Trust");
    EXPECT_TRUE(read.AprInfo.CreditDisability);
    EXPECT_EQ(read.UserLoanPmtStrs[3], "Repay B");
    EXPECT_EQ(read.FiscalYearEnd, 6);
    EXPECT_EQ(read.CashFlowPosition, 2);
    EXPECT_EQ(read.HeaderAlignment, 1);
    EXPECT_EQ(read.FooterAlignment, 2);
    EXPECT_EQ(read.ReportEndDate, day(2027, 6, 30));
    // TotalsFont is the tenth font of the fixture, index 9, so its size is 8 + 9 = 17.
    EXPECT_EQ(read.TotalsFont.Size, 17);
    EXPECT_TRUE(read.TotalsFont.Bold);
    EXPECT_EQ(read.TitlesFont.Color, 7 * 0x101010);
    EXPECT_EQ(read.OtherCharges, 500000);
    EXPECT_EQ(read.PrepaidDays, 15);
    EXPECT_DOUBLE_EQ(static_cast<double>(read.PointsPercent), 1);
    // Asserted, not just expected: the loop and the lookups below dereference lines by number and
    // need both documents to have them.
    ASSERT_EQ(read.LineCount(), fixture.LineCount());
    for (int i = 1; i <= read.LineCount(); ++i) {
        SCOPED_TRACE(i);
        const TBufferInputClass &a = *read.GetLine(i), &b = *fixture.GetLine(i);
        EXPECT_EQ(a.KindCode, b.KindCode);
        EXPECT_EQ(a.Date, b.Date);
        EXPECT_EQ(a.Count, b.Count);
        // Amounts travel as decimal text in ten-thousandths, and rates as fractions of 1, so the
        // comparison allows the last bits to differ.
        EXPECT_DOUBLE_EQ(a.Amount, b.Amount);
        EXPECT_EQ(a.AmountIsUnknown(), b.AmountIsUnknown());
        EXPECT_EQ(a.SpecialKind, b.SpecialKind);
        EXPECT_EQ(a.RateCompounding, b.RateCompounding);
    }
    EXPECT_EQ(read.GetLine(8)->AmountText, kInterestOnlyText);      // an interest-only line reads as such
    // The fixture never sets NoteText, so the expected words are not copied from it.
    EXPECT_EQ(read.GetLine(7)->NoteText, "Skip Series");           // series lines keep their note
    EXPECT_DOUBLE_EQ(read.GetLine(5)->Special->NoteRate, 6.5);
    EXPECT_DOUBLE_EQ(read.GetLine(6)->Special->StepPercent, 2.5);
    EXPECT_TRUE(read.GetLine(4)->Special->SkipMonths[7]);
    EXPECT_EQ(read.GetLine(3)->AmountText, "7.25");  // a rate change's text is its percent, as the cell shows it
}

// The fixture is built with the native values and only then switched to TValue. It therefore holds
// settings this layout cannot keep: rounding 2, interest payment methods 1 and 0, and a creditor.
// They read back as 4, 3 and 2, and as an empty name.
TEST_F(ScheduleFileTest, TValueRoundTripKeepsAllButWhatTValueLacks)
{
    TbufQLedger fixture, read;
    richSchedule(fixture, 1);
    fixture.ScheduleFileFormat = 2;
    reader.LoadDocument(save(fixture, "rich.TV5"), read);
    EXPECT_EQ(read.ScheduleFileFormat, 2);
    EXPECT_EQ(read.Compounding, 10);
    EXPECT_EQ(read.GetLine(5)->PmtFreq, 11);          // Annually through TValue code 12
    EXPECT_EQ(read.GetLine(11)->RateCompounding, 12);  // Exact/Simple through TValue code 1
    EXPECT_EQ(read.LongInterestPmtMthd, 3);
    EXPECT_EQ(read.ShortInterestPmtMthd, 2);
    EXPECT_EQ(read.RoundingMethod, 4);  // Open Balance
    EXPECT_TRUE(read.AprInfo.Creditor.empty());
    EXPECT_EQ(read.GetLine(6)->Special->StepPercentEvery, 12);
}

// A small native file, with one marker replaced per case.
std::string nativeFile(const std::string& header = {}, const std::string& event = {}, const std::string& fonts = {})
{
    // An empty argument selects the default text. A header that is passed in replaces the whole
    // default, so it must bring its own version element; with TValueVersion in it the same
    // skeleton is read as a TValue file.
    std::string h = header.empty() ? "<Q-LedgerVersion>1.00.1</Q-LedgerVersion><RoundingOption>0</RoundingOption>"
                                     "<Compounding>6</Compounding><NominalAnnualRate>0.085</NominalAnnualRate>"
                                   : header;
    // The option values are chosen to differ from the document's own codes, which makes the
    // conversions visible: month 11 reads as 12, header alignment 1 as 2 and footer alignment 2 as
    // 1. The fonts go in last, inside ReportOptions.
    std::string o =
        "<ReportOptions><CombineUserColumns>0</CombineUserColumns><TotalsOnly>0</TotalsOnly>"
        "<IncludeCompoundPeriod>0</IncludeCompoundPeriod><IncludePageBreakBeforeAmortization>0"
        "</IncludePageBreakBeforeAmortization><IncludeLabel>1</IncludeLabel><IncludeDate>1</IncludeDate>"
        "<IncludeTime>1</IncludeTime><IncludeQuarterlyTotals>0</IncludeQuarterlyTotals><IncludeAnnualTotals>1"
        "</IncludeAnnualTotals><IncludeGrandTotals>1</IncludeGrandTotals><IncludeAPRInformation>0"
        "</IncludeAPRInformation><IncludeNominalRate>1</IncludeNominalRate><IncludeEffectiveRate>0"
        "</IncludeEffectiveRate><IncludePeriodicRate>0</IncludePeriodicRate><IncludeDailyRate>0</IncludeDailyRate>"
        "<IncludeRateChanges>1</IncludeRateChanges><RoundingMessageLocation>0</RoundingMessageLocation>"
        "<CashFlowDataLocation>0</CashFlowDataLocation><FiscalYearEndMonth>11</FiscalYearEndMonth>"
        "<ReportRange>0</ReportRange><ReportRangeFromDate>0</ReportRangeFromDate><ReportRangeToDate>0"
        "</ReportRangeToDate><TopMargin>0.5</TopMargin><BottomMargin>0.5</BottomMargin><LeftMargin>0.5</LeftMargin>"
        "<RightMargin>0.5</RightMargin><AmortizationHeader/><ShowHeader>1</ShowHeader><HeaderAlignment>1"
        "</HeaderAlignment><AmortizationFooter/><ShowFooter>1</ShowFooter><FooterAlignment>2</FooterAlignment>"
        "<HeaderTemplateA/><HeaderTemplateAAlignment>0</HeaderTemplateAAlignment><HeaderTemplateB/>"
        "<HeaderTemplateBAlignment>0</HeaderTemplateBAlignment><FooterTemplateA/><FooterTemplateAAlignment>0"
        "</FooterTemplateAAlignment><FooterTemplateB/><FooterTemplateBAlignment>0</FooterTemplateBAlignment>" +
        fonts + "</ReportOptions>";
    // The default event is one of kind 8 with 100000000 ten-thousandths, which reads as an amount
    // of 10000.
    std::string e = event.empty() ? "<Event><EventType>8</EventType><EventIndex>0</EventIndex>"
                                    "<EventDate>01/01/2026</EventDate><EventAmount>100000000</EventAmount>"
                                    "<EventNumber>1</EventNumber><EventCmpFreq>6</EventCmpFreq></Event>"
                                  : event;
    // The elements follow each other without the tabs and line ends the writer puts between them,
    // so reading must not depend on that white space.
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<QLedgerCfm>" + h + o + e + "</QLedgerCfm>\r\n";
}

// The rounding option 1 and interest method 0 are there to be overruled: the reader must give 4
// and 3 in spite of them. The compounding is passed as text and inserted as it stands.
std::string tvalueHeader(const std::string& compounding)
{
    return "<TValueVersion>5.05.1</TValueVersion><RoundingOption>1</RoundingOption>"
           "<LongInterestPmtMthd>0</LongInterestPmtMthd><Compounding>" +
           compounding + "</Compounding><NominalAnnualRate>0.085</NominalAnnualRate>";
}

// The size is in tenths of a point, as the element stores it. Types 8 and 9 are the body and
// totals fonts; a size of 0 makes a file the reader refuses.
std::string font(int type, int tenths, int weight)
{
    return "<AmortizationFont><FontType>" + std::to_string(type) + "</FontType><FontWeight>" +
           std::to_string(weight) + "</FontWeight><Italic>0</Italic><Underline>0</Underline><StrikeOut>0"
           "</StrikeOut><CharacterSet>1</CharacterSet><FontName>Courier</FontName><PointSizeTimes10>" +
           std::to_string(tenths) + "</PointSizeTimes10><FontColor>0</FontColor></AmortizationFont>";
}

std::string event(const std::string& inner) { return "<Event>" + inner + "</Event>"; }

TEST_F(ScheduleFileTest, ReaderConversions)
{
    // The same document takes all the loads of this test, so each load must also clear or replace
    // what the one before it left.
    TbufQLedger d;
    // Layout markers: a newer native version is read only with the native format marker.
    ASSERT_EQ(load(nativeFile("<Q-LedgerVersion>1.00.2</Q-LedgerVersion><FileFormat>1</FileFormat>"
                              "<RoundingOption>0</RoundingOption>"),
                   d),
              0);
    // The same version without the FileFormat element is refused as newer, which the test of
    // refused files checks.
    EXPECT_EQ(d.ScheduleFileFormat, 1);
    EXPECT_EQ(d.FiscalYearEnd, 12);      // month 11 counted from 0
    EXPECT_EQ(d.CashFlowPosition, 2);    // file 0 is None
    EXPECT_EQ(d.HeaderAlignment, 2);     // file 1 centre is the document's 2
    EXPECT_EQ(d.FooterAlignment, 1);
    // This header has neither a compounding nor a frequency, so the Monthly default is what
    // remains.
    EXPECT_EQ(d.DefaultFrequency, 6);
    EXPECT_DOUBLE_EQ(d.GetLine(1)->Amount, 10000);

    // A TValue header 13 keeps the compounding the reset left; its method and rounding are forced.
    d.Compounding = 3;
    ASSERT_EQ(load(nativeFile(tvalueHeader("13")), d), 0);
    EXPECT_EQ(d.ScheduleFileFormat, 2);
    // The 3 was put there just before the load and must survive it. In an event the same code 13
    // is not skipped but means Exact/Simple.
    EXPECT_EQ(d.Compounding, 3);
    EXPECT_EQ(d.LongInterestPmtMthd, 3);
    EXPECT_EQ(d.ShortInterestPmtMthd, 2);
    EXPECT_EQ(d.RoundingMethod, 4);
    // The file's fraction 0.085 times 100.
    EXPECT_DOUBLE_EQ(d.AnnualRate, 8.5);

    // No payment frequency: Daily compounding pays Monthly, Quarterly pays Quarterly.
    for (const auto& [tvalue, frequency] : {std::pair{"2", 6}, std::pair{"8", 8}}) {
        ASSERT_EQ(load(nativeFile(tvalueHeader(tvalue)), d), 0);
        EXPECT_EQ(d.DefaultFrequency, frequency) << tvalue;
    }

    // TValue event compounding: 13 is Exact/Simple, codes outside the table Monthly.
    for (const auto& [code, native] : {std::pair{"13", 12}, std::pair{"20", 6}, std::pair{"-1", 6}, std::pair{"10", 5}}) {
        // In a native file an EventCmpFreq of 13 is an error; only TValue files get this lenient
        // mapping.
        const std::string e = event("<EventType>9</EventType><EventDate>2/1/2026</EventDate><EventAmount>1</EventAmount>"
                                    "<EventNumber>1</EventNumber><EventCmpFreq>" + std::string(code) + "</EventCmpFreq>");
        ASSERT_EQ(load(nativeFile(tvalueHeader("6"), e), d), 0) << code;
        EXPECT_EQ(d.GetLine(1)->CmpFreq, native) << code;
    }

    // Fonts: 95 tenths are 9 points, weight 600 is not bold, type 10 is no font of the report.
    ASSERT_EQ(load(nativeFile({}, {}, font(8, 95, 600) + font(10, 200, 700) + font(9, 100, 700)), d), 0);
    EXPECT_EQ(d.BodyFont.Size, 9);
    EXPECT_FALSE(d.BodyFont.Bold);
    EXPECT_EQ(d.BodyFont.Name, "Courier");
    // This font follows the unknown type 10 in the file, so the reader must pass over that one and
    // carry on with the next.
    EXPECT_TRUE(d.TotalsFont.Bold);
    // No font in the file was meant for the label, so it has the default name, and the skipped
    // font has not landed here.
    EXPECT_EQ(d.LabelFont.Name, d.DefaultFont.Name);

    // A rate change to 7.25 % reads as its percent; both unknowns of a line; a period on a single event ignored.
    const std::string rate = event("<EventType>4</EventType><EventDate>3/1/2026</EventDate><EventAmount>0</EventAmount>"
                                   "<EventNumber>1</EventNumber><EventCmpFreq>6</EventCmpFreq>"
                                   "<EventRateCompounding>8</EventRateCompounding><EventRate>0.0725</EventRate>");
    // Both elements are present but empty, which is how the file marks an unknown amount and an
    // unknown count.
    const std::string unknowns = event("<EventType>9</EventType><EventDate>4/1/2026</EventDate><EventAmount/>"
                                       "<EventNumber/><EventCmpFreq>6</EventCmpFreq>");
    // The event number is 1, so there is nothing for a period to repeat and the 11 must have no
    // effect. The series element holds two kinds at once to settle which one is taken.
    const std::string single = event("<EventType>9</EventType><EventDate>5/1/2026</EventDate><EventAmount>1</EventAmount>"
                                     "<EventNumber>1</EventNumber><EventPeriod>11</EventPeriod>"
                                     "<EventSpecialSeries><SSInterestOnly/><SSAmountStep><SSAmountStepChangePerLevel>1"
                                     "</SSAmountStepChangePerLevel></SSAmountStep></EventSpecialSeries>");
    ASSERT_EQ(load(nativeFile({}, rate + unknowns + single), d), 0);
    // The value comes from EventRate, 0.0725 times 100, and not from the EventAmount of 0 beside
    // it.
    EXPECT_DOUBLE_EQ(d.GetLine(1)->Amount, 7.25);
    EXPECT_EQ(d.GetLine(1)->AmountText, "7.25");
    EXPECT_EQ(d.GetLine(1)->RateCompounding, 8);
    EXPECT_TRUE(d.GetLine(2)->AmountIsUnknown());
    EXPECT_TRUE(d.GetLine(2)->CountIsUnknown());
    EXPECT_NE(d.GetLine(2)->Unknown, 0);
    // Compared with a newly made line instead of a number, so the check stays right if the default
    // frequency changes.
    EXPECT_EQ(d.GetLine(3)->PmtFreq, TBufferInputClass().PmtFreq);
    EXPECT_EQ(d.GetLine(3)->SpecialKind, 1);  // interest only wins over a filled amount step
}

// A rate change whose compounding is missing, from the file (the golden schedule without its first
// EventRateCompounding) or from a line that never had one: it compounds as the schedule (Semiannually, 10),
// and what is saved reads back.
TEST_F(ScheduleFileTest, ARateChangeWithoutItsCompoundingTakesTheSchedulesAndSavesReadably)
{
    std::string bytes = bytesOf(fs::path(TALLYRA_TEST_DATA) / "cashflow" / "rich.QJ1");
    // The tabs and the line end belong to the search text, so erasing it removes the whole row.
    // The text must match the golden file's indentation exactly.
    const std::string element = "\t\t<EventRateCompounding>8</EventRateCompounding>\r\n";
    const auto at = bytes.find(element);
    // A miss must stop the test here, since erase would throw on npos.
    ASSERT_NE(at, std::string::npos);
    bytes.erase(at, element.size());
    TbufQLedger fromFile;
    ASSERT_EQ(load(bytes, fromFile), 0);

    TbufQLedger fromLine;
    richSchedule(fromLine, 1);
    // -1 stands for no compounding given. The line's CmpFreq is still 8 from the fixture.
    fromLine.GetLine(3)->RateCompounding = -1;

    for (TbufQLedger* d : {&fromFile, &fromLine}) {
        SCOPED_TRACE(d == &fromFile ? "file" : "line");
        TbufQLedger again;
        // Saving happens inside the lambda too, so a failure to write the line is met here just
        // like a failure to read it.
        ASSERT_EQ(RaisedCode([&] { reader.LoadDocument(save(*d, "saved.QJ1"), again); }), 0);
        ASSERT_EQ(again.GetLine(3)->KindCode, 4);
        EXPECT_EQ(again.GetLine(3)->RateCompounding, 10);
        // The schedule's 10 replaces the line's own CmpFreq as well: in the second case that was 8
        // before saving.
        EXPECT_EQ(again.GetLine(3)->CmpFreq, 10);
        EXPECT_DOUBLE_EQ(again.GetLine(3)->Amount, 7.25);
    }
    // Checked on the first load itself, so the compounding is filled in by reading and does not
    // wait for a save.
    EXPECT_EQ(fromFile.GetLine(3)->RateCompounding, 10);
}

// A rate change that a file gives a count and a period (the golden schedule's first one, edited): saved, it
// happens once, and the file read back saves the same bytes again.
TEST_F(ScheduleFileTest, ARateChangeWithACountSavesWhatItReadsBack)
{
    std::string bytes = bytesOf(fs::path(TALLYRA_TEST_DATA) / "cashflow" / "rich.QJ1");
    // Date, amount and number are searched for together because an EventNumber of 1 occurs in
    // other events; the date singles out the rate change.
    const std::string once = "<EventDate>06/01/2026</EventDate>\r\n\t\t<EventAmount>0</EventAmount>\r\n"
                             "\t\t<EventNumber>1</EventNumber>";
    const auto at = bytes.find(once);
    ASSERT_NE(at, std::string::npos);
    const std::string number = "1</EventNumber>";
    // Only the tail of the match is replaced. Its start is the match position plus the length of
    // the whole text minus the length of the tail, which is the 1 in front of the closing tag.
    bytes.replace(at + once.size() - number.size(), number.size(),
                  "6</EventNumber>\r\n\t\t<EventPeriod>1</EventPeriod>");
    TbufQLedger fromFile;
    ASSERT_EQ(load(bytes, fromFile), 0);
    ASSERT_EQ(fromFile.GetLine(3)->KindCode, 4);
    // The first save is the reference, not the edited input: the extra count and period may be
    // dropped once, but from then on the bytes must stay the same.
    const std::string first = bytesOf(save(fromFile, "first.QJ1"));
    TbufQLedger again;
    ASSERT_EQ(RaisedCode([&] { reader.LoadDocument(dir / "first.QJ1", again); }), 0);
    EXPECT_EQ(bytesOf(save(again, "second.QJ1")), first);
}

TEST_F(ScheduleFileTest, NulPaddedFileIsReadAndLeftAsItWas)
{
    TbufQLedger d;
    // The padding is built with a count because a string made from a literal would end at its
    // first NUL.
    const std::string padded = nativeFile() + std::string(300, '\0');
    ASSERT_EQ(load(padded, d), 0);
    EXPECT_EQ(d.LineCount(), 1);
    // Reading must not trim or rewrite the file on disk.
    EXPECT_EQ(bytesOf(dir / "in.QJ1"), padded);
}

// Each refused file leaves the open schedule exactly as it was: same lines, same bytes when saved.
TEST_F(ScheduleFileTest, RefusedFilesLeaveTheOpenScheduleUnchanged)
{
    const std::string good = nativeFile();
    // The amount starts with valid digits, so a conversion that stopped at the first letter would
    // accept it as 12. The whole text has to be a number.
    const std::string badEvent = event("<EventType>9</EventType><EventDate>2/1/2026</EventDate>"
                                       "<EventAmount>12a4</EventAmount><EventNumber>1</EventNumber>");
    // The golden schedule's rate change to 7.25 % with its rate taken out by hand.
    std::string lostRate = bytesOf(fs::path(TALLYRA_TEST_DATA) / "cashflow" / "rich.QJ1");
    const std::string rateElement = "\t\t<EventRate>0.0725</EventRate>\r\n";
    EXPECT_NE(lostRate.find(rateElement), std::string::npos);
    lostRate.erase(lostRate.find(rateElement), rateElement.size());
    // The elements are never closed and lie 100000 deep, so parsing that recursed once per level
    // could exhaust the stack instead of reporting an error.
    std::string deep = "<?xml version=\"1.0\"?><QLedgerCfm>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // Where one element is at fault, the message names it in brackets. The cases sit just outside
    // what is accepted: the count 40000, for example, does not fit the 16-bit Count, whose largest
    // value is 32767.
    const struct {
        const char* what;
        std::string bytes;
        int code;
        const char* message;  // the start of the message
    } cases[] = {
        {"not XML", "just some text, no markup", EQLedgerFileError::kBadFormat, "Bad file format."},
        {"cut", good.substr(0, good.size() / 2), EQLedgerFileError::kBadFormat, "Bad file format."},
        {"deep nesting", deep, EQLedgerFileError::kBadFormat, "Bad file format."},
        {"newer version", nativeFile("<Q-LedgerVersion>1.00.2</Q-LedgerVersion><RoundingOption>0</RoundingOption>"),
         EQLedgerFileError::kNewerVersion, "File was created with a newer version of Tallyra!"},
        {"letters in an amount", nativeFile({}, badEvent),
         EQLedgerFileError::kBadFormat, "Bad file format. (EventAmount)"},
        {"event code", nativeFile({}, event("<EventType>7</EventType><EventDate>2/1/2026</EventDate>")),
         EQLedgerFileError::kBadFormat, "Bad file format. (EventType)"},
        {"native compounding", nativeFile({}, event("<EventType>9</EventType><EventDate>2/1/2026</EventDate>"
                                                    "<EventAmount>1</EventAmount><EventNumber>1</EventNumber>"
                                                    "<EventCmpFreq>13</EventCmpFreq>")),
         EQLedgerFileError::kBadFormat, "Bad file format. (EventCmpFreq)"},
        {"count", nativeFile({}, event("<EventType>9</EventType><EventDate>2/1/2026</EventDate>"
                                       "<EventAmount>1</EventAmount><EventNumber>40000</EventNumber>")),
         EQLedgerFileError::kBadFormat, "Bad file format. (EventNumber)"},
        {"font size", nativeFile({}, {}, font(8, 0, 400)), EQLedgerFileError::kBadFormat,
         "Bad file format. (PointSizeTimes10)"},
        {"rounding option", nativeFile("<Q-LedgerVersion>1.00.1</Q-LedgerVersion><RoundingOption>9</RoundingOption>"),
         EQLedgerFileError::kBadFormat, "Bad file format. (RoundingOption)"},
        {"other root", "<?xml version=\"1.0\"?><Workbook/>", EQLedgerFileError::kNotSchedule, "Bad file format."},
        {"rate change without its rate", lostRate, EQLedgerFileError::kBadFormat,
         "Bad file format. (EventRate) Line 3 cannot be read."},
    };
    // One document stays open through all the cases, and its bytes are taken once before the
    // first, so damage done by any refusal makes that case's comparison fail.
    TbufQLedger open;
    richSchedule(open, 1);
    const std::string before = bytesOf(save(open, "open.QJ1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir / "in.QJ1", c.bytes);
        // Caught by hand because the message is checked as well as the code. An exception of
        // another type is not caught here and fails the test.
        try {
            reader.LoadDocument(dir / "in.QJ1", open);
            ADD_FAILURE() << "read";
        } catch (const EQLedgerFileError& e) {
            EXPECT_EQ(e.Code(), c.code);
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the message begins with the expected text. Anything after it is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(bytesOf(save(open, "after.QJ1")), before);
    }
}

// A schedule from outside names a file of this system in an entity: the label stays the entity's
// reference, the named file is never opened.
TEST_F(ScheduleFileTest, ExternalEntityIsNeverRead)
{
    // The named file really exists and is readable, so an entity that was resolved would bring the
    // digits into the label.
    writeBytes(dir / "secret.txt", "account 12345");
    std::string file = nativeFile();
    // 12 is the length of "<QLedgerCfm>". The document type has to stand after the XML declaration
    // and before the root element, so the root's opening tag is written again behind it.
    file.replace(file.find("<QLedgerCfm>"), 12,
                 "<!DOCTYPE QLedgerCfm [<!ENTITY x SYSTEM \"" + (dir / "secret.txt").string() +
                     "\">]><QLedgerCfm><CFMLabel>&x;</CFMLabel>");
    TbufQLedger d;
    // The file is not refused because of the entity; it reads normally and only the entity's
    // content stays out.
    ASSERT_EQ(load(file, d), 0);
    EXPECT_EQ(d.GetLabelText().find("12345"), std::string::npos);
}

TEST_F(ScheduleFileTest, TooLargeOrMissingFiles)
{
    TbufQLedger d;
    std::string huge = nativeFile();
    // One byte more than 64 MiB (67,108,864). The filling is spaces after the root, which XML
    // allows, so the size alone is the reason for the refusal.
    huge.resize((64u << 20) + 1, ' ');
    EXPECT_EQ(load(huge, d), EQLedgerFileError::kBadFormat);
    // A missing file raises the XML layer's own error type and not EQLedgerFileError, hence the
    // explicit template argument.
    EXPECT_EQ(RaisedCode<platform::xml::EXmlError>([&] { reader.LoadDocument(dir / "absent.QJ1", d); }),
              platform::xml::EXmlError::kRead);
}

// A schedule holds 1,613 lines: a file of that many events reads, one more is refused naming the events,
// however many follow, and the open schedule stays as it was. Events that are not the root's own (in a
// comment, in CDATA, inside another element) do not count, nor does a ">" inside an attribute.
TEST_F(ScheduleFileTest, EventsPastTheLineLimitAreRefused)
{
    const std::string loan = event("<EventType>8</EventType><EventDate>01/01/2026</EventDate>"
                                   "<EventAmount>100000000</EventAmount><EventNumber>1</EventNumber>"
                                   "<EventCmpFreq>6</EventCmpFreq>");
    const std::string payment = event("<EventType>9</EventType><EventDate>02/01/2026</EventDate>"
                                      "<EventAmount>1</EventAmount><EventNumber>1</EventNumber>"
                                      "<EventCmpFreq>6</EventCmpFreq>");
    // The number of events includes the loan, so the loop that adds payments starts at 1. Events
    // inside the extra text are not included in it.
    auto file = [&](int events, const std::string& extra = {}) {
        std::string all = extra + loan;
        for (int i = 1; i < events; ++i)
            all += payment;
        return nativeFile({}, all);
    };
    TbufQLedger d;
    // The first three payments are hidden in a comment, in CDATA and in another element. The last
    // event is the root's own and does count; the ">" in its attribute must not be taken for the
    // end of the tag.
    const std::string others = "<!-- " + payment + " --><![CDATA[" + payment + "]]><Kept>" + payment +
                               "</Kept><Event note=\"a > b\"><EventType>9</EventType><EventDate>02/01/2026"
                               "</EventDate><EventAmount>1</EventAmount><EventNumber>1</EventNumber></Event>";
    // The second file asks for one event less than the limit because the extra text brings one
    // real event, so both files end up with exactly the full number of lines.
    for (const std::string& readable : {file(TbufQLedger::kMaxLines), file(TbufQLedger::kMaxLines - 1, others)}) {
        ASSERT_EQ(load(readable, d), 0);
        EXPECT_EQ(d.LineCount(), TbufQLedger::kMaxLines);
    }
    // Just one too many, and far too many: both must end in the same message.
    for (const int events : {TbufQLedger::kMaxLines + 1, 100000}) {
        SCOPED_TRACE(events);
        writeBytes(dir / "in.QJ1", file(events));
        try {
            reader.LoadDocument(dir / "in.QJ1", d);
            ADD_FAILURE() << "read";
        } catch (const EQLedgerFileError& e) {
            EXPECT_EQ(e.Code(), EQLedgerFileError::kBadFormat);
            // The whole message is compared, so it must not go on to name a line.
            EXPECT_STREQ(e.what(), "Bad file format. (Event)");
        }
        // The lines of the last readable file are still there, since a refusal leaves the document
        // alone.
        EXPECT_EQ(d.LineCount(), TbufQLedger::kMaxLines);
    }
}

}  // namespace

// One table of the file's encodings, written and read back through the document: each case sets a value,
// names the element and the text the file holds, and checks what reading the file gives.
TEST(ScheduleFileEncoding, WrittenAndReadBack) {
    namespace fs = std::filesystem;
    // This test has no fixture, so it makes its own file name from the process id and removes the
    // file at the end.
    const fs::path file = fs::temp_directory_path() / ("qledger_encoding_" + std::to_string(::getpid()) + ".QJ1");
    struct Case {
        const char* what;
        int layout;
        // A std::function rather than a plain function pointer, because some of the read-back
        // lambdas below capture the helper that fetches the line.
        std::function<void(TbufQLedger&)> set;
        // The path leads to the first match, so the font cases look at the first AmortizationFont,
        // which is the header font they set.
        const char* path;  // element path under the root
        const char* text;
        std::function<bool(const TbufQLedger&)> readBack;  // empty: written only
    };
    auto line = [](const TbufQLedger& d) { return d.GetLine(1); };
    // Compounding appears once per layout because the same document value has two codes: Every 4
    // Weeks is 5 in a native file and 10 in a TValue file. Cases without a last function check
    // only what is written.
    const Case cases[] = {
        {"8.5 %", 1, [](TbufQLedger& d) { d.AnnualRate = 8.5; }, "NominalAnnualRate", "0.085000000000000",
         [](const TbufQLedger& d) { return d.AnnualRate == 8.5; }},
        {"12.34", 1, [](TbufQLedger& d) { d.GetLine(1)->Amount = 12.34; }, "Event/EventAmount", "123400",
         [&](const TbufQLedger& d) { return line(d)->Amount == 12.34; }},
        {"123.45675", 1, [](TbufQLedger& d) { d.GetLine(1)->Amount = 123.45675; }, "Event/EventAmount", "1234567.5", {}},
        {"Every 4 Weeks native", 1, [](TbufQLedger& d) { d.DefaultCompounding = 5; }, "Compounding", "5",
         [](const TbufQLedger& d) { return d.DefaultCompounding == 5; }},
        {"Every 4 Weeks TValue", 2, [](TbufQLedger& d) { d.DefaultCompounding = 5; }, "Compounding", "10",
         [](const TbufQLedger& d) { return d.DefaultCompounding == 5; }},
        {"Semiannually native", 1, [](TbufQLedger& d) { d.DefaultCompounding = 10; }, "Compounding", "10", {}},
        {"Semiannually TValue", 2, [](TbufQLedger& d) { d.DefaultCompounding = 10; }, "Compounding", "11",
         [](const TbufQLedger& d) { return d.DefaultCompounding == 10; }},
        {"Exact/Simple native", 1, [](TbufQLedger& d) { d.DefaultCompounding = 12; }, "Compounding", "12", {}},
        {"Exact/Simple TValue", 2, [](TbufQLedger& d) { d.DefaultCompounding = 12; }, "Compounding", "1",
         [](const TbufQLedger& d) { return d.DefaultCompounding == 12; }},
        {"Normal", 1, [](TbufQLedger& d) { d.ComputeMethod = 0; }, "ComputeMethod", "0",
         [](const TbufQLedger& d) { return d.ComputeMethod == 0; }},
        {"U.S. Rule", 1, [](TbufQLedger& d) { d.ComputeMethod = 1; }, "ComputeMethod", "2",
         [](const TbufQLedger& d) { return d.ComputeMethod == 1; }},
        {"Canadian", 1, [](TbufQLedger& d) { d.ComputeMethod = 2; }, "ComputeMethod", "3",
         [](const TbufQLedger& d) { return d.ComputeMethod == 2; }},
        {"Rule of 78", 1, [](TbufQLedger& d) { d.ComputeMethod = 3; }, "ComputeMethod", "1",
         [](const TbufQLedger& d) { return d.ComputeMethod == 3; }},
        {"left", 1, [](TbufQLedger& d) { d.HeaderAlignment = 0; }, "ReportOptions/HeaderAlignment", "0",
         [](const TbufQLedger& d) { return d.HeaderAlignment == 0; }},
        {"right", 1, [](TbufQLedger& d) { d.HeaderAlignment = 1; }, "ReportOptions/HeaderAlignment", "2",
         [](const TbufQLedger& d) { return d.HeaderAlignment == 1; }},
        {"centre", 1, [](TbufQLedger& d) { d.HeaderAlignment = 2; }, "ReportOptions/HeaderAlignment", "1",
         [](const TbufQLedger& d) { return d.HeaderAlignment == 2; }},
        {"December", 1, [](TbufQLedger& d) { d.FiscalYearEnd = 12; }, "ReportOptions/FiscalYearEndMonth", "11",
         [](const TbufQLedger& d) { return d.FiscalYearEnd == 12; }},
        {"bold weight", 1, [](TbufQLedger& d) { d.HeaderFont.Bold = true; d.HeaderFont.Size = 10; },
         "ReportOptions/AmortizationFont/FontWeight", "700",
         [](const TbufQLedger& d) { return d.HeaderFont.Bold && d.HeaderFont.Size == 10; }},
        {"10 pt", 1, [](TbufQLedger& d) { d.HeaderFont.Size = 10; }, "ReportOptions/AmortizationFont/PointSizeTimes10",
         "100", [](const TbufQLedger& d) { return d.HeaderFont.Size == 10; }},
        // DATE(2026,1,1) = 46023 in a spreadsheet's day numbers.
        {"range from", 1,
         [](TbufQLedger& d) {
             // The switch has to be set along with the dates; the two cases with the range off
             // show that a date left in the document is then written as 0.
             d.ReportRange = true;
             d.ReportStartDate = *platform::text::encodeDate(2026, 1, 1);
             d.ReportEndDate = *platform::text::encodeDate(2026, 12, 31);
         },
         "ReportOptions/ReportRangeFromDate", "46023",
         [](const TbufQLedger& d) { return d.ReportRange && d.ReportStartDate == 46023; }},
        {"event date", 1, [](TbufQLedger&) {}, "Event/EventDate", "01/01/2026",
         [&](const TbufQLedger& d) { return line(d)->Date == 46023; }},
        {"range off", 1, [](TbufQLedger& d) { d.ReportRange = false; d.ReportStartDate = 46023; },
         "ReportOptions/ReportRangeFromDate", "0", [](const TbufQLedger& d) { return !d.ReportRange; }},
        {"range off, to", 1, [](TbufQLedger& d) { d.ReportRange = false; d.ReportEndDate = 46023; },
         "ReportOptions/ReportRangeToDate", "0", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new document, so the settings of one case cannot help or spoil
        // the next.
        TbufQLedger doc;
        doc.ScheduleFileFormat = c.layout;
        doc.AppendLine(doc.Rows);
        TBufferInputClass& first = *doc.GetLine(1);
        first.KindCode = 8;
        first.Date = first.ScheduledDate = *platform::text::encodeDate(2026, 1, 1);
        first.Amount = 1000;
        first.Count = 1;
        // The texts are made from 1000 and 1 before the case runs. The amount cases then change
        // only the number, and the file must follow the number, not the older text.
        first.RefreshAmountText();
        first.RefreshCountText();
        // Runs last, so a case can override any of the values given above.
        c.set(doc);
        TQLedgerFileReadWrite writer;
        doc.SaveToFile(writer, file);
        // The tree comes from the writer's memory after saving, not from the file; the file itself
        // is tested by the read-back. The node refers into the writer's document, so the writer
        // must outlive it.
        const pugi::xml_node root = writer.Xml().dom().document_element();
        // A path that does not exist gives an empty text in pugixml, so a missing element fails
        // the comparison instead of crashing.
        EXPECT_STREQ(root.first_element_by_path(c.path).text().get(), c.text) << c.what;
        // An empty std::function converts to false, which skips the reading for the cases that are
        // written only.
        if (c.readBack) {
            TbufQLedger read;
            TXMLReadWrite reader;
            reader.LoadDocument(file, read);
            EXPECT_TRUE(c.readBack(read)) << c.what;
        }
    }
    std::filesystem::remove(file);
}
