// The price import's logic: the symbol check, the request's query, the reply's lines and the price files.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_math.h"
#include "platform/files.h"
#include "shell/price_import.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;

namespace {

// Checks the price import in two halves: pure string steps (query, symbol, line splitting) and
// volatility worked out from files on disk. Refusals are compared by number, which CodeOf takes
// from the EOptionsException an action raises. The file tests share a fixture with a per-process
// temporary folder and one calculator object. The stored price file is used twice against the same
// expected volatility, once read directly and once after a trip through PriceLines and
// SavePriceLines.
int CodeOf(auto&& action)
{
    return RaisedCode<EOptionsException>(action);
}

// Spreadsheet: =ROUND(STDEV.S(ROUND(LN(E3:E7/E2:E6),6)),4)*SQRT(252)*100 over the fixture's closes.
constexpr double kFixtureVolatility = 0.0168 * 15.874507866387544 * 100;

TEST(PriceImport, QueryCountsMonthsFromZeroAndEndsYesterday)
{
    // The date passed is today: a, b, c hold the start's month, day and year, d, e, f the end's.
    // The start lies nDays before today, so 5 March 2008 less 365 days crosses 29 February and
    // gives 6 March 2007, with the end on 4 March 2008. Months are padded to two digits, days are
    // not.
    struct Case {
        int y, m, d, nDays;
        const char* query;
    } cases[] = {
        {2008, 3, 5, 365, "s=MSFT&a=02&b=6&c=2007&d=02&e=4&f=2008&g=d"},
        {2008, 12, 1, 30, "s=MSFT&a=10&b=1&c=2008&d=10&e=30&f=2008&g=d"},   // November is 10
        {2008, 2, 1, 31, "s=MSFT&a=00&b=1&c=2008&d=00&e=31&f=2008&g=d"},    // January is 00
        {2008, 3, 1, 1, "s=MSFT&a=01&b=29&c=2008&d=01&e=29&f=2008&g=d"},    // leap day
        {2008, 3, 5, 0, "s=MSFT&a=02&b=6&c=2007&d=02&e=4&f=2008&g=d"},      // no span: the default year
        {2008, 3, 5, -5, "s=MSFT&a=02&b=6&c=2007&d=02&e=4&f=2008&g=d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteQuery("MSFT", date_math::Encode(c.y, c.m, c.d), c.nDays), c.query) << c.y << c.m << c.d;
    EXPECT_EQ(QuoteQuery(CheckedSymbol(" MSFT "), date_math::Encode(2008, 3, 5), 365),
              "s=MSFT&a=02&b=6&c=2007&d=02&e=4&f=2008&g=d");
}

TEST(PriceImport, SymbolsAreCheckedAndEncoded)
{
    EXPECT_EQ(CheckedSymbol("  msft\t"), "msft");
    EXPECT_EQ(CheckedSymbol("^GSPC"), "^GSPC");
    EXPECT_EQ(CheckedSymbol("EURUSD=X"), "EURUSD=X");
    EXPECT_EQ(CheckedSymbol("BRK-B"), "BRK-B");
    EXPECT_EQ(CheckedSymbol(std::string(20, 'A')), std::string(20, 'A'));
    // Text that is empty once trimmed has its own code, 1014; a bad character or more than 20
    // characters gives 1021. The literal before "BC" is split because B and C would otherwise be
    // read as further hex digits of the escape.
    struct Refused {
        std::string typed;
        int code;
    } refused[] = {
        {"", 1014},      {"   ", 1014},        {"MS FT", 1021},  {"A&s=B", 1021}, {"../etc", 1021},
        {"A#B", 1021},   {"\xC3\x84" "BC", 1021}, {std::string(21, 'A'), 1021}, {std::string(500, 'A'), 1021},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(CodeOf([&] { CheckedSymbol(r.typed); }), r.code) << r.typed.size();
    // RFC 3986: unreserved characters stay; section 2.5 encodes U+00C0 as %C3%80.
    EXPECT_EQ(PercentEncoded("^GSPC"), "%5EGSPC");
    EXPECT_EQ(PercentEncoded("EURUSD=X"), "EURUSD%3DX");
    EXPECT_EQ(PercentEncoded("a-b._~c d&e"), "a-b._~c%20d%26e");
    EXPECT_EQ(PercentEncoded("\xC3\x80"), "%C3%80");
    // The caret passes the symbol check unchanged, so the encoding has to happen inside
    // QuoteQuery.
    EXPECT_EQ(QuoteQuery("^GSPC", date_math::Encode(2008, 3, 5), 365).substr(0, 10), "s=%5EGSPC&");
}

TEST(PriceImport, LinesEndAtAnyLineBreak)
{
    // A CR LF pair counts as one break, not as two with an empty line between.
    EXPECT_EQ(PriceLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A closing break starts no further line, while an empty line in the middle is kept.
    EXPECT_EQ(PriceLines("h\r\n1\r\n"), (std::vector<std::string>{"h", "1"}));
    EXPECT_EQ(PriceLines("h\n\n1"), (std::vector<std::string>{"h", "", "1"}));
    EXPECT_TRUE(PriceLines("").empty());
}

class PriceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-prices-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path write(const char* name, const std::string& text)
    {
        // Binary mode keeps the line ends exactly as given, and the temporary stream closes at the
        // end of the statement, so the file is complete before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    fs::path folder;
    THistoricalVolatility hv;
};

TEST_F(PriceFileTest, VolatilityOfASavedFile)
{
    EXPECT_NEAR(VolatilityOfFile(hv, std::string("  ") + TALLYRA_TEST_DATA "/options/prices.csv "), kFixtureVolatility,
                1e-9);
    // A header and two prices: too few for a volatility, which is then 0 and no error.
    const fs::path two = write("two.csv", "Date,Open,High,Low,Close,Volume,Adj Close\r\nd,1,1,1,10,1,1\r\nd,1,1,1,11,1,1\r\n");
    // Two closes give a single log return, ln(11/10), and a sample standard deviation needs at
    // least two.
    EXPECT_EQ(VolatilityOfFile(hv, two.string()), 0);
}

TEST_F(PriceFileTest, BadFilesGiveTheirMessages)
{
    const fs::path html = write("page.csv", "<html>\n<body>Not here</body>\n</html>\n");
    const fs::path empty = write("empty.csv", "");
    const fs::path huge = folder / "huge.csv";
    // The file must exist before resize_file can stretch it.
    std::ofstream(huge).put('x');
    fs::resize_file(huge, kMaxPriceFileBytes + 1);  // sparse: costs no disk
    // Blank names give 1013, a missing file or a folder 1012, and content that yields no prices or
    // is one byte over the limit 1011.
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"", 1013},          {"  ", 1013},          {(folder / "none.csv").string(), 1012}, {folder.string(), 1012},
        {html.string(), 1011}, {empty.string(), 1011}, {huge.string(), 1011},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf([&] { VolatilityOfFile(hv, c.name); }), c.code) << c.name;
    EXPECT_EQ(OptionsErrorMessage(1011), "Volatility Calculation error.");
}

TEST_F(PriceFileTest, SavedLinesEndInCrLfAndReadBack)
{
    const std::vector<std::string> lines = PriceLines(platform::files::readFile(TALLYRA_TEST_DATA "/options/prices.csv", 1 << 20));
    SavePriceLines(folder / "MSFT.csv", lines);
    const std::string saved = platform::files::readFile(folder / "MSFT.csv", 1 << 20);
    // The header is 41 characters, plus two for CR LF.
    EXPECT_EQ(saved.substr(0, 43), "Date,Open,High,Low,Close,Volume,Adj Close\r\n");
    // Two bytes per line on top of its text: the last line must end in CR LF too, and nothing may
    // follow it.
    EXPECT_EQ(saved.size(), [&] { std::size_t n = 0; for (auto& l : lines) n += l.size() + 2; return n; }());
    EXPECT_NEAR(VolatilityOfFile(hv, (folder / "MSFT.csv").string()), kFixtureVolatility, 1e-9);
    // Saving does not create the missing parent folder; it raises 1010.
    EXPECT_EQ(CodeOf([&] { SavePriceLines(folder / "no-folder" / "x.csv", lines); }), 1010);
}

}  // namespace
