// The net worth statement: totals, texts, copy operations, options, documents, prompt files and their
// older record forms, the clipboard text and the printed statement.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "calculators/budget/net_worth_buffer.h"
#include "platform/calendar.h"
#include "platform/legacy_records.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;
using platform::legacy::FixtureBytes;

namespace {

// The household of the worked example, in amount order: liabilities, liquid, retirement, investment,
// personal. Totals worked by Python's Decimal.
const std::array<long double, 35> kExample = {
    2413.27L, 150, 1000, 800, 0, 185000, 0, 12500, 0,  // liabilities
    300, 2534.18L, 8000, 5000, 0, 0,                    // liquid
    45000, 0, 60000, 0, 0,                              // retirement
    1000, 0, 25000, 18000, 0, 0, 0, 0, 0,               // investment
    320000, 0, 20000, 0, 18000, 2000,                   // personal
};

// NetWorthLineOf gives -1 for an id the table does not hold, so use the result as an index only
// with ids known to exist, as "CashOnHand" is at index 9.
int line(const char* id) { return NetWorthLineOf(id); }

// Each test gets its own empty folder on disk, and the base fixture sets the United States formats
// that the expected money and date texts depend on.
class NetWorth : public UnitedStatesFormatsTest {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the formats are in force for as long
        // as the folder exists.
        UnitedStatesFormatsTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files. Ids
        // are reused, so the next line clears whatever an earlier process with the same id may
        // have left behind.
        dir_ = fs::temp_directory_path() / ("tallyra-net-worth-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        UnitedStatesFormatsTest::TearDown();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Binary mode keeps "\r\n" and record bytes exactly as given. The stream is a temporary that
    // closes at the end of its statement, so the file is complete on disk before the path is
    // returned and a loader opens it.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string write(const std::string& name, const FixtureBytes& f) const
    {
        return write(name, std::string(f.data().begin(), f.data().end()));
    }
    // Calculate has to come after the amounts are set, because it fills both the numbers in
    // Equation and the texts in Transfer.Results. The title set here is the one the clipboard and
    // printed statement tests look for.
    static void example(TbufNetWorth& b)
    {
        b.Transfer.Amounts = kExample;
        b.SetTitle("Net Worth Calculator 1");
        b.Calculate();
    }
    fs::path dir_;
};

// The older header: the document name, the version and 35 prompts in prompt order (liabilities,
// retirement, liquid, investment, personal).
FixtureBytes header(std::size_t size, std::uint8_t major, std::uint8_t minor)
{
    // Each prompt slot takes 41 bytes, a length byte and 40 characters, and the first starts at
    // byte 19. For 35 prompts that gives 19 + 41 * 35 = 1454 bytes, the size of a header alone; a
    // document passes a larger size and writes its own fields after byte 1454.
    FixtureBytes f(size);
    f.header("Net Worth", major, minor);
    for (int p = 0; p < 35; ++p)
        f.shortString(19 + 41 * static_cast<std::size_t>(p), 40, "Header " + std::to_string(p));
    // Slot p holds "Header p", so a loaded prompt shows which slot it came from. Retirement stands
    // before liquid here but after it in amount order, so IRA (amount index 15) is slot 9 and
    // CashOnHand (amount index 9) is slot 14.
    return f;
}

}  // namespace

TEST_F(NetWorth, ExampleTotalsAndTextsWorkedByDecimal)
{
    TbufNetWorth b(nullptr);
    example(b);
    const TequNetWorth& e = b.Equation;
    // The first five liabilities are short term: 2413.27 + 150 + 1000 + 800 + 0 = 4363.27. The
    // other four make 185000 + 12500 = 197500 long term.
    EXPECT_DOUBLE_EQ(double(e.ShortTermLiabilities), 4363.27);
    EXPECT_DOUBLE_EQ(double(e.LongTermLiabilities), 197500.00);
    EXPECT_DOUBLE_EQ(double(e.TotalLiabilities), 201863.27);
    EXPECT_DOUBLE_EQ(double(e.LiquidAssets), 15834.18);
    EXPECT_DOUBLE_EQ(double(e.RetirementAssets), 105000.00);
    EXPECT_DOUBLE_EQ(double(e.InvestmentAssets), 44000.00);
    EXPECT_DOUBLE_EQ(double(e.PersonalAssets), 360000.00);
    EXPECT_DOUBLE_EQ(double(e.TotalAssets), 524834.18);
    // Net worth is total assets less total liabilities: 524834.18 - 201863.27 = 322970.91.
    EXPECT_DOUBLE_EQ(double(e.NetWorth), 322970.91);
    // The money texts are right-aligned in 16 characters, here five blanks before an 11-character
    // figure. The blanks are part of the stored result, so they count in the comparison.
    EXPECT_EQ(b.Transfer.Results[nwTotalAssets], "     $524,834.18");
    EXPECT_EQ(b.Transfer.Results[nwTotalLiabilities], "     $201,863.27");
    EXPECT_EQ(b.Transfer.Results[nwNetWorth], "     $322,970.91");
}

TEST_F(NetWorth, TotalTextsOfNewAndEdgeStatements)
{
    // Every text is 16 wide, and a negative value is shown in parentheses that take up part of
    // that width. The nine-digit case fills 15 of the 16 characters, leaving one blank.
    struct Case {
        const char* name;
        long double asset, liability;  // cash on hand, credit cards
        const char *assets, *liabilities, *worth;
    } cases[] = {
        {"all zero", 0, 0, "           $0.00", "           $0.00", "           $0.00"},
        {"liabilities above assets", 1000, 2500, "       $1,000.00", "       $2,500.00", "     ($1,500.00)"},
        {"negative amounts are taken as given", -250.5L, 0, "       ($250.50)", "           $0.00", "       ($250.50)"},
        {"nine integer digits", 999999999.99L, 0, " $999,999,999.99", "           $0.00", " $999,999,999.99"},
    };
    for (const Case& c : cases) {
        TbufNetWorth b(nullptr);
        // A new statement already shows the money text of zero beside its totals, and the labels beside.
        EXPECT_EQ(b.Transfer.Results[nwTotalAssets], "           $0.00") << c.name;
        EXPECT_EQ(b.Transfer.Results[nwTotalAssetsLabel], "Total Assets:");
        b.Transfer.Amounts[line("CashOnHand")] = c.asset;
        b.Transfer.Amounts[line("CreditCards")] = c.liability;
        // Setting amounts does not refresh the texts by itself; Calculate turns 1000 of assets and
        // 2500 of liabilities into "     ($1,500.00)".
        b.Calculate();
        EXPECT_EQ(b.Transfer.Results[nwTotalAssets], c.assets) << c.name;
        EXPECT_EQ(b.Transfer.Results[nwTotalLiabilities], c.liabilities) << c.name;
        EXPECT_EQ(b.Transfer.Results[nwNetWorth], c.worth) << c.name;
    }
}

TEST_F(NetWorth, LineTableAndBuiltInPrompts)
{
    TbufNetWorth b(nullptr);
    EXPECT_EQ(NetWorthLines()[0].id, std::string("CreditCards"));
    EXPECT_EQ(line("IRA"), 15);
    EXPECT_EQ(line("OtherPerProp"), 34);
    EXPECT_EQ(line("Nothing"), -1);
    EXPECT_EQ(b.Transfer.Captions[line("Savings")], "Savings Account?");
    // A single ampersand marks the shortcut letter of a caption, so a literal one is written
    // twice. The clipboard and printed texts show it as one "&".
    EXPECT_EQ(b.Transfer.Captions[line("EquitiesBonds")], "Stocks && Bonds?:");
    EXPECT_EQ(b.Prompts.Prompts[line("IRA")], "&IRAs?:");
    EXPECT_EQ(b.Prompts.PromptLabels[line("IRA")], "&IRAs?:");
    // Checks that the six spans divide the table exactly. Each line inside a span must carry that
    // span's group, so two spans cannot share a line, and a sum of 35 then means no line is left
    // out.
    int total = 0;
    for (auto g : {TNetWorthGroup::ShortTerm, TNetWorthGroup::LongTerm, TNetWorthGroup::Liquid,
                   TNetWorthGroup::Retirement, TNetWorthGroup::Investment, TNetWorthGroup::Personal}) {
        const TNetWorthSpan s = NetWorthSpan(g);
        for (int k = s.first; k < s.first + s.count; ++k)
            EXPECT_EQ(NetWorthLines()[k].group, g) << k;
        total += s.count;
    }
    EXPECT_EQ(total, 35);
}

TEST_F(NetWorth, CopyOperationsCarryOnlyTheirFields)
{
    TbufNetWorth b(nullptr);
    example(b);
    // The target is filled with "mine" beforehand, so a copy that also overwrote the captions
    // would show.
    TcalcNetWorTransferClass mine;
    mine.Captions.fill("mine");
    b.GetAmounts(mine);
    EXPECT_EQ(mine.Amounts, kExample);
    // GetAmounts brings the result texts along with the amounts, but leaves the target's captions
    // alone.
    EXPECT_EQ(mine.Results[nwNetWorth], "     $322,970.91");
    EXPECT_EQ(mine.Captions[0], "mine");

    TcalcNetWorTransferClass in;
    in.Captions.fill("theirs");
    in.Results.fill("label?");
    in.Amounts.fill(7);
    // SetAmounts takes in amounts and total texts as they are, without recalculating: the net
    // worth text becomes "label?" although the amounts are now all 7. The statement keeps its own
    // labels and captions.
    b.SetAmounts(in);
    EXPECT_EQ(b.Transfer.Amounts[34], 7);
    EXPECT_EQ(b.Transfer.Results[nwNetWorth], "label?");
    EXPECT_EQ(b.Transfer.Results[nwNetWorthLabel], "Net Worth:");
    EXPECT_EQ(b.Transfer.Captions[0], "C&redit Cards Due?:");

    TcalcNetWorTransferClass captions;
    captions.Amounts.fill(3);
    b.GetCaptions(captions);
    EXPECT_EQ(captions.Captions, b.Transfer.Captions);
    // The 3 put there before the call survives, which shows that GetCaptions does not touch the
    // amounts.
    EXPECT_EQ(captions.Amounts[0], 3);

    TcalcNetWorthPromptsTransferClass p = b.Prompts;
    p.Prompts[0] = std::string(200, 'x');
    p.PromptLabels[0] = std::string(300, 'y');
    // SetPrompts cuts to the field lengths: 200 characters become 40 in a prompt, and 300 become
    // 255 in a label.
    b.SetPrompts(p);
    EXPECT_EQ(b.Prompts.Prompts[0], std::string(40, 'x'));
    EXPECT_EQ(b.Prompts.PromptLabels[0], std::string(255, 'y'));
    // This copies the prompts into the captions of the statement, so the caption holds the 40
    // characters left after the cut.
    b.PromptsToCaptions();
    EXPECT_EQ(b.Transfer.Captions[0], std::string(40, 'x'));

    // Reset restores the built-in prompts of the statement, not the prompts record.
    b.SetPublisherDefaults();
    EXPECT_EQ(b.Transfer.Captions[0], "C&redit Cards Due?:");
    EXPECT_EQ(b.Prompts.Prompts[0], std::string(40, 'x'));
    EXPECT_EQ(b.Transfer.Amounts[0], 0);
}

// Options are read from the store when a statement is constructed and written only by
// WriteOptions, so the tests build a second statement on the same store to see what was saved.
TEST_F(NetWorth, OptionsInSectionNetWorthAndGarbageInTheKeys)
{
    {
        TAppInfoXML store(dir_ / "Tallyra.xml", dir_);
        TbufNetWorth b(&store);
        EXPECT_TRUE(b.Options.DefaultLastenteredcalculation);
        EXPECT_TRUE(b.Options.DefaultPublishers);
        EXPECT_EQ(b.Options.PromptFileCaption, "&Prompt File Path:");
        b.Options.DefaultLastenteredcalculation = false;
        b.Options.DefaultDefaults = true;
        b.Options.DefaultPromptFileText = "/nowhere/p.nwp";
        b.WriteOptions();
        TbufNetWorth again(&store);
        EXPECT_FALSE(again.Options.DefaultLastenteredcalculation);
        EXPECT_TRUE(again.Options.DefaultDefaults);
        EXPECT_EQ(again.Options.DefaultPromptFileText, "/nowhere/p.nwp");
    }
    {
        TAppInfoXML store(dir_ / "Garbage.xml", dir_);
        store.WriteString("NetWorth", "DefaultLastenteredcalculation", "maybe");
        store.WriteString("NetWorth", "DefaultDefaults", "\x01\x02");
        // Two of the three prompt sources are set to True at once, a state that normal choices
        // would not leave. Loading has to settle on exactly one of them.
        store.WriteString("NetWorth", "DefaultLocal", "True");
        store.WriteString("NetWorth", "DefaultPublishers", "True");
        store.WriteString("NetWorth", "DefaultPromptFileText", std::string(5000, 'p'));
        TbufNetWorth b(&store);
        // The two start-up choices exclude each other, so whatever the unreadable values turn
        // into, one has to be on and the other off.
        EXPECT_NE(b.Options.DefaultLastenteredcalculation, b.Options.DefaultDefaults);
        // Adding the three flags as integers gives 1 only if exactly one is set, without fixing
        // which one wins.
        EXPECT_EQ(int(b.Options.DefaultLocal) + int(b.Options.DefaultGlobal) + int(b.Options.DefaultPublishers), 1);
        EXPECT_EQ(b.Options.DefaultPromptFileText.size(), 255u);
        // The 5000-character path is cut to 255 and names no file, so the built-in prompts remain.
        EXPECT_EQ(b.Prompts.Prompts[line("IRA")], "&IRAs?:");
    }
}

TEST_F(NetWorth, StartUpPromptFile)
{
    TbufNetWorth writer(nullptr);
    for (int k = 0; k < 35; ++k)
        writer.Prompts.Prompts[k] = "Mine " + std::to_string(k);
    writer.SavePromptFile(path("mine.nwp"));
    FixtureBytes noIra = header(1454, 2, 0);
    // This overwrites the "Header 9" that header() put at byte 388. Slot 9 is the IRA prompt,
    // whose emptiness decides whether the prompts record falls back to the built-in texts.
    noIra.shortString(19 + 41 * 9, 40, "");  // the first retirement slot
    const std::string emptyIra = write("noira.nwp", noIra);
    fs::create_directories(dir_ / "folder.nwp");
    // 3u << 20 is 3,145,728 bytes, far more than the 1454 of an older prompt file.
    std::string huge(3u << 20, 'x');
    const std::string big = write("huge.nwp", huge);
    const std::string text = write("text.nwp", "just some words\n");

    struct Case {
        std::string file;
        std::string ira, iraLabel, iraCaption;
    } cases[] = {
        {path("mine.nwp"), "Mine 15", "Mine 15", "Mine 15"},
        // An empty first retirement prompt: the built-in prompts stand in the prompts record, while the
        // statement keeps what the file gave it.
        {emptyIra, "&IRAs?:", "&IRAs?:", ""},
        {path("folder.nwp"), "&IRAs?:", "&IRAs?:", "&IRAs?:"},
        {big, "&IRAs?:", "&IRAs?:", "&IRAs?:"},
        {text, "&IRAs?:", "&IRAs?:", "&IRAs?:"},
        {path("missing.nwp"), "&IRAs?:", "&IRAs?:", "&IRAs?:"},
    };
    for (const Case& c : cases) {
        // The store file is shared by all cases, and each case overwrites the one key before the
        // constructor reads it. A folder, an oversized file, plain text or a missing file must
        // leave the built-in prompts in place without the constructor raising.
        TAppInfoXML store(dir_ / "Start.xml", dir_);
        store.WriteString("NetWorth", "DefaultPromptFileText", c.file);
        TbufNetWorth b(&store);
        EXPECT_EQ(b.Prompts.Prompts[15], c.ira) << c.file;
        EXPECT_EQ(b.Prompts.PromptLabels[15], c.iraLabel) << c.file;
        EXPECT_EQ(b.Transfer.Captions[15], c.iraCaption) << c.file;
    }
}

TEST_F(NetWorth, DocumentRoundTripKeepsEveryField)
{
    TbufNetWorth b(nullptr);
    example(b);
    for (int k = 0; k < 35; ++k) {
        b.Prompts.Prompts[k] = "P" + std::to_string(k);
        // The ampersands here, and the angle brackets and quotes in the label below, have to be
        // escaped in the XML and come back unchanged.
        b.Transfer.Captions[k] = "Caption & " + std::to_string(k) + "?:";
    }
    b.Transfer.Results[nwNetWorthLabel] = "Worth <&> \"all\":";
    b.Transfer.Amounts[3] = -0.01L;
    b.SaveFile(path("a.nwt"));

    TbufNetWorth r(nullptr);
    r.LoadFile(path("a.nwt"));
    EXPECT_EQ(r.Transfer.Results, b.Transfer.Results);
    EXPECT_EQ(r.Transfer.Captions, b.Transfer.Captions);
    // Amounts are long double but are compared as double, so a difference finer than double
    // precision does not fail the test. The value -0.01 covers the sign and the smallest money
    // unit.
    for (int k = 0; k < 35; ++k)
        EXPECT_EQ(double(r.Transfer.Amounts[k]), double(b.Transfer.Amounts[k])) << k;
    EXPECT_EQ(r.Prompts.Prompts, b.Prompts.Prompts);
}

// An older document is the 1454-byte header followed by the fields of the record, 12230 bytes in
// all. Captions are taken from the header, and the prompts record stays as it was.
TEST_F(NetWorth, OlderDocumentOfVersion10)
{
    FixtureBytes f = header(12230, 1, 0);
    f.shortString(1454, 255, "Total Liabilities:").shortString(1710, 255, "     $201,863.27");
    f.shortString(1966, 255, "Net Worth:").shortString(2222, 255, "     $322,970.91");
    f.shortString(4854, 255, "Total Assets:").shortString(5110, 255, "     $524,834.18");
    // The record has its own IRA prompt too. It is given a different text so that the caption
    // check below shows the header's "Header 9" is the one used.
    f.shortString(6950, 255, "Record's own IRA prompt");
    f.f64(8230, 45000).f64(6902, 300);
    // A length byte of 255 in a slot of 40 keeps 40 characters.
    f.u8(19, 255).raw(20, std::string(60, 'L'));
    ASSERT_EQ(f.size(), 12230u);
    const std::string doc = write("old.nwt", f);

    TbufNetWorth b(nullptr);
    const auto promptsBefore = b.Prompts;
    b.LoadFile(doc);
    EXPECT_EQ(b.Transfer.Amounts[line("IRA")], 45000);
    EXPECT_EQ(b.Transfer.Amounts[line("CashOnHand")], 300);
    EXPECT_EQ(b.Transfer.Captions[line("IRA")], "Header 9");  // the header's, slot 9 at byte 388
    EXPECT_EQ(b.Transfer.Captions[line("CreditCards")], std::string(40, 'L'));
    EXPECT_EQ(b.Transfer.Results[nwNetWorth], "     $322,970.91");
    EXPECT_EQ(b.Prompts, promptsBefore);

    // One byte short, version 2, a text file, "NaN" in an XML document, a folder: 601, nothing changed.
    const auto before = b.Transfer;
    FixtureBytes v2 = f;
    // Byte 17 holds the major version. The rest of the record stays valid, so only the version can
    // cause the refusal.
    v2.u8(17, 2);
    const std::string shortFile = write("short.nwt", std::string(f.data().begin(), f.data().end() - 1));
    TbufNetWorth xml(nullptr);
    // The amount 1 is written as an element with just "1" in it, which gives the search below a
    // spot to replace. The rest of the file stays a well-formed document.
    xml.Transfer.Amounts[0] = 1;
    xml.SaveFile(path("nan.nwt"));
    std::ifstream in(path("nan.nwt"));
    std::string body((std::istreambuf_iterator<char>(in)), {});
    const auto at = body.find(">1<");
    ASSERT_NE(at, std::string::npos);
    body.replace(at, 3, ">NaN<");
    const std::string nan = write("nan2.nwt", body);
    fs::create_directories(dir_ / "dir.nwt");
    // All the files are written before the first load. The last one is a valid prompt file, which
    // must still be refused as a document.
    for (const std::string& bad : {write("v2.nwt", v2), shortFile, write("text.nwt", "hello\r\n"), nan,
                                   path("dir.nwt"), write("prompts.nwp", header(1454, 2, 0))}) {
        EXPECT_EQ(RaisedCode([&] { b.LoadFile(bad); }), 601) << bad;
        EXPECT_EQ(b.Transfer, before) << bad;
        EXPECT_EQ(b.Prompts, promptsBefore) << bad;
    }
}

TEST_F(NetWorth, PromptFilesXmlAndOlderHeaderOfVersion20)
{
    auto shortHeader = [&] {
        const FixtureBytes h = header(1454, 2, 0);
        // Drops the last byte, leaving 1453, to check that a header even one byte short is
        // refused.
        return write("short.nwp", std::string(h.data().begin(), h.data().end() - 1));
    };
    TbufNetWorth b(nullptr);
    for (int k = 0; k < 35; ++k)
        b.Prompts.Prompts[k] = "Saved " + std::to_string(k);
    b.SavePromptFile(path("p.nwp"));
    TbufNetWorth r(nullptr);
    r.LoadPromptFile(path("p.nwp"));
    EXPECT_EQ(r.Prompts.Prompts, b.Prompts.Prompts);
    // Only Prompts was changed before saving, so the saving statement still has its built-in
    // label. Loading therefore sets both the label and the caption from the prompt itself.
    EXPECT_EQ(r.Prompts.PromptLabels[15], "Saved 15");
    EXPECT_EQ(r.Transfer.Captions[15], "Saved 15");

    r.LoadPromptFile(write("old.nwp", header(1454, 2, 0)));
    EXPECT_EQ(r.Prompts.Prompts[line("IRA")], "Header 9");
    EXPECT_EQ(r.Prompts.PromptLabels[line("CashOnHand")], "Header 14");
    EXPECT_EQ(r.Transfer.Captions[line("OtherPerProp")], "Header 34");

    const auto prompts = r.Prompts;
    const auto xfer = r.Transfer;
    // A version 1 header is refused here, though version 1 is what an older document carries.
    // After a refusal both the prompts and the captions must be as they were.
    for (const std::string& bad : {write("v1.nwp", header(1454, 1, 0)), shortHeader(),
                                   write("text.nwp", "words"), path("missing.nwp")}) {
        EXPECT_EQ(RaisedCode([&] { r.LoadPromptFile(bad); }), 601) << bad;
        EXPECT_EQ(r.Prompts, prompts);
        EXPECT_EQ(r.Transfer, xfer);
    }
}

TEST_F(NetWorth, ClipboardTextByteForByte)
{
    TbufNetWorth b(nullptr);
    example(b);
    const std::string t = b.ClipboardText();
    // The text must not be longer than n: the subtraction is unsigned, so a longer one would wrap
    // round to a huge count.
    auto pad = [](std::string s, std::size_t n) { return s + std::string(n - s.size(), ' '); };
    // Asset lines come in pairs, retirement on the left and liquid on the right with a tab
    // between. Each half is a 25-character caption, a blank and the 16-character amount.
    const std::string start = "Net Worth Calculator 1\r\n\r\nAssets\r\n\r\n" + pad("IRAs?:", 25) +
                              " " + "      $45,000.00" + "\t" + pad("Cash On Hand?:", 25) + " " +
                              "         $300.00" + "\r\n";
    EXPECT_EQ(t.substr(0, start.size()), start);
    // Liquid has six lines and retirement five, so the sixth row has an empty left half of 25 + 1
    // + 16 = 42 blanks, which keeps the right half in its column.
    EXPECT_NE(t.find("\r\n" + std::string(42, ' ') + "\tOther Liquid Assets?:"), std::string::npos);
    EXPECT_NE(t.find(pad("TOTAL RETIREMENT ASSETS:", 25) + " " + "     $105,000.00\t" +
                     pad("TOTAL LIQUID ASSETS:", 25) + " " + "      $15,834.18\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(t.find(pad("TOTAL ASSETS:", 25) + " " + "     $524,834.18\r\n\r\n"), std::string::npos);
    EXPECT_NE(t.find("Stocks & Bonds?:"), std::string::npos);
    EXPECT_NE(t.find("\r\n\r\nLiabilities\r\n\r\n" + pad("Credit Cards Due?:", 30) + " " + "       $2,413.27\r\n"),
              std::string::npos);
    const std::string end = pad("Net Worth:", 30) + " " + "     $322,970.91";
    // The text ends with the net worth amount, with no line break after it.
    EXPECT_EQ(t.substr(t.size() - end.size()), end);
}

namespace {

using platform::print::PageDocument;
using platform::print::PageItem;

// Matches the whole text; page 0 means any page. The result points into d.items, so the document
// must outlive it, and it is null when nothing matches.
const PageItem* find(const PageDocument& d, const std::string& text, int page = 0)
{
    for (const PageItem& i : d.items)
        if (i.kind == PageItem::Kind::Text && i.text == text && (page == 0 || i.page == page))
            return &i;
    return nullptr;
}

const PageItem* findStart(const PageDocument& d, const std::string& start)
{
    for (const PageItem& i : d.items)
        if (i.kind == PageItem::Kind::Text && i.text.rfind(start, 0) == 0)
            return &i;
    return nullptr;
}

// Works out where right-aligned text ends, in inches: its left edge plus its width in the item's
// own font.
double rightEnd(const PageItem& i) { return i.x + platform::print::MonospaceMetrics().width(i.text, i.font); }

TAccountInfo fullAccount()
{
    TAccountInfo a;
    a.FName = "Jane";
    a.Initial = "Q";
    a.LName = "Public";
    a.Business = "Public & Co.";
    a.Adrs1 = "1 Main Street";
    a.Adrs2 = "Suite 2";
    a.City = "Springfield";
    a.State = "IL";
    a.Zip = "62701";
    a.Country = "USA";
    a.Phone1 = "217-555-0100";
    a.Phone2 = "217-555-0101";
    a.Extn = "12";
    return a;
}

}  // namespace

TEST_F(NetWorth, StatementPagesColumnsAndLines)
{
    TbufNetWorth b(nullptr);
    example(b);
    TAccountInfo account = fullAccount();
    TNetWorthPrintSettings s;
    // The settings hold only a pointer, so the account has to live until Statement has returned.
    s.Account = &account;
    s.Preparer = "A. Preparer";
    s.Today = *platform::text::encodeDate(2026, 12, 16);

    for (bool withBlock : {false, true}) {
        b.PrintAccountInfo = withBlock;
        const PageDocument d = b.Statement(s);
        // With all ten account lines the block still ends on the title page: two pages.
        EXPECT_EQ(d.pageCount, 2) << withBlock;
        const PageItem* title = find(d, "Net Worth Calculator 1", 1);
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->y, 1.5);
        EXPECT_TRUE(title->font.bold && title->font.underline);
        const PageItem* block = findStart(d, "Prepared For:     ");
        EXPECT_EQ(block != nullptr, withBlock);
        if (block) {
            EXPECT_EQ(block->page, 1);
            EXPECT_DOUBLE_EQ(block->y, 8.5);
            EXPECT_NEAR(block->x, 2.25 + 0.02, 1e-9);  // tab 1 at 4.25 - ReportColumnWidth(10)
        }
        int headers = 0;
        for (const PageItem& i : d.items)
            headers += i.text.rfind("Prepared On:", 0) == 0;
        // The heading with the date is printed once, on page 2; the title page has none.
        EXPECT_EQ(headers, 1);
        const PageItem* on = find(d, "Prepared On: 12/16/26", 2);
        ASSERT_TRUE(on);
        EXPECT_DOUBLE_EQ(on->x, 0.3);
        const PageItem* by = find(d, "Prepared By: A. Preparer", 2);
        ASSERT_TRUE(by);
        EXPECT_NEAR(rightEnd(*by), 7.8, 1e-9);
        EXPECT_TRUE(find(d, "Prepared For: Jane Q. Public", 2));
        EXPECT_TRUE(find(d, "Page  2", 2));

        // Net worth on line 61 of the 63 a page holds at 6 lines an inch above a half-inch margin.
        const PageItem* worth = find(d, "NET WORTH", 2);
        ASSERT_TRUE(worth);
        EXPECT_NEAR(worth->y * 6, 61, 1e-9);
        EXPECT_TRUE(find(d, "$322,970.91", 2));
        EXPECT_TRUE(find(d, "$524,834.18", 2));
        EXPECT_TRUE(find(d, "Stocks & Bonds:", 2));
        EXPECT_TRUE(find(d, "Cash On Hand:", 2));
        const PageItem* inv = find(d, "TOTAL INVESTMENT ASSETS", 2);
        const PageItem* invTotal = find(d, "$44,000.00", 2);
        ASSERT_TRUE(inv && invTotal);
        // The total stands one line, a sixth of an inch, below its heading and ends at the same
        // right edge, 7.8, as "Prepared By".
        EXPECT_NEAR(invTotal->y - inv->y, 1.0 / 6, 1e-9);
        EXPECT_NEAR(rightEnd(*invTotal), 7.8, 1e-9);
        // The groups in the order retirement, investment, liquid, personal, then the liabilities.
        const double order[] = {find(d, "IRAs:", 2)->y, find(d, "US Savings Bonds:", 2)->y,
                                find(d, "Cash On Hand:", 2)->y, find(d, "Principal Residence:", 2)->y,
                                find(d, "Credit Cards Due:", 2)->y};
        EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    }

    // At 12 points the columns are 2.5 inches wide.
    b.PrintAccountInfo = true;
    s.FontSize = 12;
    const auto statement = b.Statement(s);  // the found item points into it
    const PageItem* block = findStart(statement, "Prepared For:     ");
    ASSERT_TRUE(block);
    // The wider column moves the tab left: 4.25 - 2.5 = 1.75, against 4.25 - 2 = 2.25 at the
    // default size. The 0.02 is the same small inset in both.
    EXPECT_NEAR(block->x, 1.75 + 0.02, 1e-9);
}

TEST_F(NetWorth, StatementAccountLines)
{
    TbufNetWorth b(nullptr);
    example(b);
    b.PrintAccountInfo = true;
    // City and state are trimmed and joined by a comma only when both are there. A phone number
    // with blanks and dashes but no digits counts as empty.
    struct Case {
        const char *city, *state, *phone, *expected;
    } cases[] = {
        {"Springfield", "IL", "217-555-0100", "Springfield, IL"},
        {" Springfield ", "", "   -   -    ", "Springfield"},
        {"", "IL", "", "IL"},
        {"", "", "--", ""},
    };
    for (const Case& c : cases) {
        TAccountInfo a = fullAccount();
        a.City = c.city;
        a.State = c.state;
        a.Phone1 = c.phone;
        a.Phone2.clear();
        // A blank initial has to vanish together with its period, giving "Jane Public" in the
        // heading.
        a.Initial = " ";
        TNetWorthPrintSettings s;
        s.Account = &a;
        const PageDocument d = b.Statement(s);
        // The line is 18 + 1 + 30 = 49 characters with the value pushed right, so "Springfield,
        // IL" gets 15 blanks before it within its 30. With neither city nor state, a line of 49
        // blanks is expected.
        const std::string city = platform::text::format("%-18s %30s", {" ", c.expected});
        EXPECT_TRUE(find(d, city, 1)) << c.expected;
        // Looking for a 5 is enough to tell the one real number in the table from the entries of
        // blanks and dashes.
        EXPECT_EQ(findStart(d, "Phone 1:") != nullptr, std::string(c.phone).find('5') != std::string::npos);
        EXPECT_FALSE(findStart(d, "Phone 2:"));
        EXPECT_TRUE(find(d, "Prepared For: Jane Public", 2));
    }
}
