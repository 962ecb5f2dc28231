// The small-business buffers: economic order quantity, purchasing power, mark-up and discount,
// permutations and combinations.
#include "calculators/depreciation_business/general_buffers.h"

#include <filesystem>
#include <limits>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/text_format.h"

namespace fs = std::filesystem;

namespace {

// Catches the base type ECodedException. A result of -1 stands for a call that threw nothing,
// which the document tests below also use to say that a load succeeded.
template <typename F>
int CodeOf(F&& f)
{
    try {
        f();
    } catch (const ECodedException& e) {
        return e.Code();
    }
    return -1;
}

// Returns an empty text when nothing is thrown, so comparing with a real message also fails if the
// call wrongly succeeds. It serves the cases where the wording, not the code, tells the refusals
// apart.
template <typename F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class BusinessBufferTest : public ::testing::Test {
protected:
    // Amounts and counts are compared as text, so currency sign and grouping must not depend on
    // the machine's settings.
    void SetUp() override { platform::text::setCurrent(platform::text::unitedStates()); }
};

// Expected figures: sqrt(2 x 50 x 10,000 / 1.00) = 1,000 (the textbook EOQ), and C's printf widths.
TEST_F(BusinessBufferTest, EconomicOrderQuantityAndItsSentence)
{
    TbufEOQ buf;
    buf.SetTitle("Economic Ordering Quantity Calculator");
    TEOQValues in;
    // A price of 10 for one unit at 10 % interest makes a carrying cost of 1.00 per unit and year,
    // the divisor in the formula above.
    in.CostToWrite = 50;
    in.AnnualUnits = 10000;
    in.Price = 10;
    in.UnitLotSize = 1;
    in.Rate = 10;
    buf.SetData(in);
    buf.Calculate();
    EXPECT_NEAR(static_cast<double>(buf.Data().CarryingCost), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(buf.Data().EOQ), 1000.0, 1e-9);
    EXPECT_EQ(buf.Data().OrderSentence, "Order 1,000 units.");
    // The widths as C's printf gives them.
    EXPECT_EQ(buf.ClipboardText(), "Economic Ordering Quantity Calculator\r\n\r\n"
                                   "Cost to Write PO?:                            $50.00\r\n"
                                   "Annual Units Used? (#):                    10,000.00\r\n"
                                   "Purchase Price?:                              $10.00\r\n"
                                   "Price is Per # of Units?:                          1\r\n"
                                   "Annual Interest Rate?:                        10.00%\r\n"
                                   "Per Unit Carrying Cost:                        $1.00\r\n"
                                   "Economic Ordering Quantity:                 1,000.00\r\n"
                                   "Price Per Unit:                               $10.00\r\n"
                                   "\r\n                      Order 1,000 units.");

    // 100 for a lot of 10 is again 10 per unit, so the carrying cost and the quantity stay the
    // same. Just the sentence changes: 1,000 units are ordered as 100 lots.
    in.Price = 100;
    in.UnitLotSize = 10;
    buf.SetData(in);
    buf.Calculate();
    EXPECT_NEAR(static_cast<double>(buf.Data().EOQ), 1000.0, 1e-9);
    EXPECT_EQ(buf.Data().OrderSentence, "Order 100 lots of 10 units.");

    const TEOQValues before = buf.Data();
    // Each refusal starts again from the good inputs and spoils one field, so the code can be
    // traced to that field: 604 for the lot size, 609 for the rate, 605 for the price.
    TEOQValues bad = in;
    bad.UnitLotSize = 0;
    buf.SetData(bad);
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 604);
    bad = in;
    bad.Rate = 0;
    buf.SetData(bad);
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 609);
    bad = in;
    bad.Price = 0;
    buf.SetData(bad);
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 605);  // no division by a zero carrying cost
    // bad was copied from the inputs and holds no results, so equality shows that the refused
    // calculation wrote none and left what was typed.
    EXPECT_EQ(buf.Data(), bad);
    (void)before;
}

// Expected figures: 1,000 x 1.034 x 1.016 x 1.024 = 1,075.76 and 1,000 x 0.966 x 0.984 x 0.976 = 927.73.
TEST_F(BusinessBufferTest, PurchasingPowerOverTheBuiltInRates)
{
    TbufPurchasingPower buf(2024);
    EXPECT_EQ(buf.Data().LastYear, 2002);  // the last year with a built-in rate, not the year before 2024
    // The table covers 1960 to 2059, one row per year, so a year's row is at index year - 1960.
    // Later checks index it that way.
    ASSERT_EQ(buf.YearRates().size(), 100u);
    EXPECT_EQ(buf.YearRates().back().Year, 2059);
    // The fields are the amount, the first and last year, and the two results. Both years count:
    // 2000, 2001 and 2002 each contribute a rate, rising for EqualValue and falling for
    // ActualValue.
    buf.SetData({1000, 2000, 2002, 0, 0});
    buf.Calculate();
    EXPECT_NEAR(buf.Data().EqualValue, 1075.76, 0.005);
    EXPECT_NEAR(buf.Data().ActualValue, 927.73, 0.005);

    buf.SetTitle("Purchasing Power Calculator");
    const std::string text = buf.ClipboardText();
    // The copied text lists the rates of the span alone, so 1999 and 2003 must be missing. The
    // blank after the year limits that search to the start of a rate row.
    EXPECT_NE(text.find("2001                                           1.6\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("1999 "), std::string::npos);
    EXPECT_EQ(text.find("2003 "), std::string::npos);
    EXPECT_NE(text.find("Value Equal to Initial Amount:           $1,075.76\r\n"), std::string::npos) << text;

    // Clearing touches the span only, also at the end of the table.
    buf.SetData({1000, 2058, 2059, 0, 0});
    // 2057 lies just before the span and gets a rate of its own, so that clearing one row too many
    // would show.
    buf.SetRate(2057, 2.0);
    buf.SetRate(2058, 3.0);
    buf.ClearRates();
    // Index 98 is 2058, the first year of the span, and 97 is 2057.
    EXPECT_EQ(buf.YearRates()[98].Rate, 0);
    EXPECT_EQ(buf.YearRates()[97].Rate, 2.0);

    // SetRate reports a year outside the table or a rate that is no number by returning false
    // instead of throwing.
    EXPECT_FALSE(buf.SetRate(2060, 1));
    EXPECT_FALSE(buf.SetRate(2000, std::numeric_limits<double>::quiet_NaN()));
    // A first year before the table gives 603. A last year before the first, or beyond 2059, gives
    // 602.
    struct Span {
        int first, last, code;
    } spans[] = {{1959, 2000, 603}, {2001, 2000, 602}, {2050, 2060, 602}};
    for (const Span& s : spans) {
        buf.SetData({1000, s.first, s.last, 0, 0});
        EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), s.code) << s.first;
    }
}

// 10,000 from 2000 to 2024 once gave 10,757.57 on 0 % for 2003-2024, rates nobody entered. A Calc names the
// years without a rate; a rate typed as 0 is used as typed (10,000 x 1.034 x 1.016 x 1.024 = 10,757.57).
TEST_F(BusinessBufferTest, PurchasingPowerNamesTheYearsWithoutARate)
{
    TbufPurchasingPower buf(2025);
    buf.SetData({10000, 2000, 2024, 0, 0});
    std::string message;
    try {
        buf.Calculate();
    } catch (const ECodedException& e) {
        message = e.what();
    }
    // Neighbouring years without a rate are joined into one range, so the message stays short even
    // for 22 years.
    EXPECT_NE(message.find("2003-2024"), std::string::npos) << message;
    // The refusal comes before any result is stored, so no figure based on assumed zeros can be
    // read from the buffer.
    EXPECT_EQ(buf.Data().EqualValue, 0);
    // A rate of 0 in the table does not tell whether it was entered; RateEntered does. Built-in
    // rates count as entered.
    EXPECT_FALSE(buf.RateEntered(2003));
    EXPECT_TRUE(buf.RateEntered(2002));

    // Three years are left out on purpose: 2010 stands alone and 2012 and 2013 are neighbours, so
    // the message has to show both a single year and a range.
    for (int year = 2003; year <= 2024; ++year)
        if (year != 2010 && year != 2012 && year != 2013)
            buf.SetRate(year, 0);
    try {
        buf.Calculate();
        // Reached when Calculate does not throw. Emptying the text keeps the first message from
        // being mistaken for an answer to this second call.
        message.clear();
    } catch (const ECodedException& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("2010, 2012-2013."), std::string::npos) << message;
    // With the last gaps filled by typed zeros, each of these years multiplies by 1 and the result
    // rests on 2000 to 2002 alone.
    for (int year : {2010, 2012, 2013})
        buf.SetRate(year, 0);
    buf.Calculate();
    EXPECT_NEAR(buf.Data().EqualValue, 10757.57, 0.005);
}

TEST_F(BusinessBufferTest, PurchasingPowerDocumentsRefuseWhatTheTableCannotHold)
{
    const fs::path folder = fs::temp_directory_path() / ("tallyra-purpwr-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    TbufPurchasingPower buf(2024);
    buf.SetData({1000, 2000, 2002, 0, 0});
    // Replaces the built-in 1.6 % for 2001, so a load that lost the entered rate would give a
    // different result.
    buf.SetRate(2001, 5.5);
    buf.Calculate();
    buf.SaveFile((folder / "a.pwr").string());
    TbufPurchasingPower back(2024);
    back.LoadFile((folder / "a.pwr").string());
    EXPECT_NEAR(back.Data().EqualValue, buf.Data().EqualValue, 1e-9);
    EXPECT_EQ(back.Data().FirstYear, 2000);
    // Must hold before the loop, which uses one index for both tables.
    ASSERT_EQ(back.YearRates().size(), buf.YearRates().size());
    for (std::size_t i = 0; i < buf.YearRates().size(); ++i) {
        EXPECT_EQ(back.YearRates()[i].Year, buf.YearRates()[i].Year);
        EXPECT_NEAR(back.YearRates()[i].Rate, buf.YearRates()[i].Rate, 1e-12);  // 15 digits in the file
    }

    // 10,000 rate entries: refused, nothing changed.
    std::ifstream in(folder / "a.pwr");
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const auto at = xml.find("</PurchasePowersRecs>");
    ASSERT_NE(at, std::string::npos);
    std::string extra;
    // The entries are well formed but far more than the table of 100 years has room for, and they
    // name a year outside it.
    for (int i = 0; i < 10000; ++i)
        extra += "<PurchasePowersRec><Year>2100</Year><Rate>1</Rate></PurchasePowersRec>";
    xml.insert(at, extra);
    std::ofstream(folder / "big.pwr") << xml;
    TbufPurchasingPower other(2024);
    EXPECT_EQ(CodeOf([&] { other.LoadFile((folder / "big.pwr").string()); }), 601);
    // The last year is still the one a new buffer starts with, so nothing from the refused file
    // has been taken over.
    EXPECT_EQ(other.Data().LastYear, 2002);
    fs::remove_all(folder);
}

// The project's own sample holds three years: it opens with them, the other years keep the built-in rates;
// a row for a year outside the table, or a year twice, is not one of our documents.
TEST_F(BusinessBufferTest, PurchasingPowerDocumentWithFewerRowsOpens)
{
    const fs::path sample = fs::path(TALLYRA_TEST_DATA) / "documents" / "sample.pwr";
    // builtIn is left alone and serves as the reference for years the document does not mention.
    TbufPurchasingPower builtIn(2024), buf(2024);
    // The document has no row for 1983. The odd rate must be gone after loading, which shows that
    // a load starts from the built-in rates and not from those in the buffer.
    buf.SetRate(1983, 99);
    buf.LoadFile(sample.string());
    EXPECT_EQ(buf.Data().FirstYear, 1980);
    EXPECT_EQ(buf.Data().LastYear, 2022);
    // Works for 1960 to 2059; the index is not checked.
    const auto rate = [](const TbufPurchasingPower& b, int year) { return b.YearRates()[year - 1960].Rate; };
    EXPECT_EQ(rate(buf, 1980), 4.25);
    EXPECT_EQ(rate(buf, 1981), 3.5);
    EXPECT_EQ(rate(buf, 1982), 4.25);
    // Takes both ends of the table, the neighbours of the document's three years, and the last
    // year with a built-in rate.
    for (int year : {1960, 1979, 1983, 2002, 2059})
        EXPECT_EQ(rate(buf, year), rate(builtIn, year)) << year;

    const fs::path folder = fs::temp_directory_path() / ("tallyra-purpwr-rows-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ifstream in(sample);
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    // Each pair spoils the 1981 row in one way: a year that occurs twice, the first year after the
    // table, and the last year before it.
    for (const auto& [from, to] : {std::pair{"<Year>1981</Year>", "<Year>1980</Year>"},
                                   std::pair{"<Year>1981</Year>", "<Year>2060</Year>"},
                                   std::pair{"<Year>1981</Year>", "<Year>1959</Year>"}}) {
        std::string bad = xml;
        // Replaces the first match by a text of equal length. If the sample had no 1981 row, find
        // would return npos and replace would throw.
        bad.replace(bad.find(from), std::string(from).size(), to);
        std::ofstream(folder / "bad.pwr") << bad;
        TbufPurchasingPower other(2024);
        EXPECT_EQ(CodeOf([&] { other.LoadFile((folder / "bad.pwr").string()); }), 601) << to;
        // 1960 is the first year of a new buffer, so the span of the refused document was not
        // kept.
        EXPECT_EQ(other.Data().FirstYear, 1960);
    }
    fs::remove_all(folder);
}

// A span the calculation refuses is the user's to mend: its document opens with the span and no results. A
// year none of the window's four-digit year fields takes is no document of ours.
TEST_F(BusinessBufferTest, PurchasingPowerDocumentOpensWithASpanThatDoesNotCalculate)
{
    const fs::path folder = fs::temp_directory_path() / ("tallyra-purpwr-span-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Years 0 to 9999 open, even reversed or outside the table, while -1 and 10000 lie just past
    // the limits. Opening a document and calculating it follow separate rules for the span.
    struct Case {
        int32_t first, last;
        bool opens;
    } cases[] = {{9999, 1, true}, {1, 9999, true}, {0, 0, true}, {1990, 2100, true},
                 {-1, 2000, false}, {1990, 10000, false}};
    for (const Case& c : cases) {
        TbufPurchasingPower written(2024);
        // 123 and 456 are results that no calculation produced. They are written to the file, so
        // the zeros after loading show that the load dropped them.
        written.SetData({2500, c.first, c.last, 123, 456});
        // Saving does not ask for a valid calculation here, unlike the depreciation buffers, so an
        // unfinished span can be stored.
        written.SaveFile((folder / "span.pwr").string());
        TbufPurchasingPower back(2024);
        const int code = CodeOf([&] { back.LoadFile((folder / "span.pwr").string()); });
        if (c.opens) {
            EXPECT_EQ(code, -1) << c.first << "-" << c.last;
            EXPECT_EQ(back.Data(), (TPurPwrValues{2500, c.first, c.last, 0, 0})) << c.first << "-" << c.last;
        } else {
            EXPECT_EQ(code, 601) << c.first << "-" << c.last;
            // A refused load must leave the buffer equal to a newly made one.
            EXPECT_EQ(back.Data(), TbufPurchasingPower(2024).Data()) << c.first << "-" << c.last;
        }
    }
    fs::remove_all(folder);
}

// A file keeps no mark of a rate entered as 0 %: a document calculated on cleared rates past the built-in
// table opens with its results and calculates again; one saved with results of an older span opens unsolved.
TEST_F(BusinessBufferTest, PurchasingPowerDocumentOnZeroRatesOpensAsItWasSaved)
{
    const fs::path folder = fs::temp_directory_path() / ("tallyra-purpwr-zero-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Lies five years beyond the built-in rates, so the span cannot be calculated until those
    // years have a rate.
    const int32_t past = TbufPurchasingPower::LastBuiltInYear() + 5;
    TbufPurchasingPower cleared(2024);
    cleared.SetData({1000, 1990, past, 0, 0});
    // Must follow SetData, because clearing works on the current span. It also marks the cleared
    // years as entered at 0 %, which is why Calculate accepts them.
    cleared.ClearRates();
    // Comes after the clearing, which would otherwise wipe it. 1990 is then the one year with a
    // rate: 1,000 x 1.10 and 1,000 x 0.90.
    cleared.SetRate(1990, 10);
    cleared.Calculate();
    // 10 % once, then nothing: the published arithmetic, not our own output.
    EXPECT_NEAR(cleared.Data().EqualValue, 1100, 1e-9);
    EXPECT_NEAR(cleared.Data().ActualValue, 900, 1e-9);
    cleared.SaveFile((folder / "zero.pwr").string());
    TbufPurchasingPower back(2024);
    back.LoadFile((folder / "zero.pwr").string());
    // Compares the results too: they are kept because zero rates for the unmarked years reproduce
    // them.
    EXPECT_EQ(back.Data(), cleared.Data());
    // The file itself cannot say that the zeros were entered, so the load has to set the marks
    // again; without them the next Calculate would name these years as missing.
    EXPECT_TRUE(back.RateEntered(past));
    EXPECT_NO_THROW(back.Calculate());

    TbufPurchasingPower stale(2024);
    stale.SetData({1000, 1990, 2000, 0, 0});
    stale.Calculate();
    // Copies the results along with the inputs. Extending the last year afterwards leaves figures
    // that belong to 1990 to 2000 beside a longer span.
    TPurPwrValues extended = stale.Data();
    extended.LastYear = past;
    stale.SetData(extended);
    stale.SaveFile((folder / "stale.pwr").string());
    TbufPurchasingPower unsolved(2024);
    unsolved.LoadFile((folder / "stale.pwr").string());
    // The stored figures cannot belong to the longer span, since 2001 and 2002 alone add 1.6 % and
    // 2.4 %. The results are therefore dropped and the years past the table stay without a rate.
    EXPECT_EQ(unsolved.Data(), (TPurPwrValues{1000, 1990, past, 0, 0}));
    EXPECT_FALSE(unsolved.RateEntered(past));
    fs::remove_all(folder);
}

TEST_F(BusinessBufferTest, MarkupAndDiscount)
{
    // The fields are net, discount, mark-up, gross and amount, and 0 means not known. Any of the
    // four pairs describes one sale: 80 plus 25 % is 100, the difference of 20 is 20 % of the
    // gross.
    struct Case {
        TMarkupValues in;
        long double net, markup, amount, discount, gross;
    } cases[] = {
        {{80, 0, 25, 0, 0}, 80, 25, 20, 20, 100},
        {{0, 20, 0, 100, 0}, 80, 25, 20, 20, 100},
        {{80, 0, 0, 100, 0}, 80, 25, 20, 20, 100},
        {{80, 0, 0, 0, 20}, 80, 25, 20, 20, 100},
    };
    // A new buffer for each case, so that values solved in one cannot count as known in the next.
    for (const Case& c : cases) {
        TbufMarkupDiscount buf;
        buf.SetData(c.in);
        buf.Calculate();
        const TMarkupValues& v = buf.Data();
        EXPECT_NEAR(static_cast<double>(v.NetAmount), static_cast<double>(c.net), 1e-4);
        EXPECT_NEAR(static_cast<double>(v.MarkupPct), static_cast<double>(c.markup), 1e-4);
        EXPECT_NEAR(static_cast<double>(v.Amount), static_cast<double>(c.amount), 1e-4);
        EXPECT_NEAR(static_cast<double>(v.DiscountPct), static_cast<double>(c.discount), 1e-4);
        EXPECT_NEAR(static_cast<double>(v.GrossAmount), static_cast<double>(c.gross), 1e-4);
    }
    TbufMarkupDiscount buf;
    buf.SetTitle("Mark-up and Discount Calculator");
    buf.SetData({80, 0, 25, 0, 0});
    buf.Calculate();
    // The widths as C's printf gives them.
    EXPECT_EQ(buf.ClipboardText(), "Mark-up and Discount Calculator\r\n\r\n"
                                   "Net Amount?:                              $80.00\r\n"
                                   "Mark-up Percentage?:                    25.0000%\r\n"
                                   "Amount Added/Subtracted?:                 $20.00\r\n"
                                   "Discount Percentage?:                   20.0000%\r\n"
                                   "Gross Amount?:                           $100.00\r\n");
    // The refusals in turn: both percentages given (608), a single known value (607), three known
    // values (606) and an amount that is no number (605).
    buf.SetData({80, 10, 25, 0, 0});
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 608);
    buf.SetData({80, 0, 0, 0, 0});
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 607);
    buf.SetData({80, 0, 0, 100, 20});
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 606);
    buf.SetData({std::numeric_limits<long double>::quiet_NaN(), 0, 25, 0, 0});
    EXPECT_EQ(CodeOf([&] { buf.Calculate(); }), 605);
}

// Expected figures: the spreadsheet's PERMUT and COMBIN.
TEST_F(BusinessBufferTest, PermutationsAndCombinationsAreExact)
{
    // 127 is the largest universe accepted. 20! still fits a 64-bit integer and is shown in full,
    // while 60 x 59 x ... x 31 does not and is shown with 15 digits and an exponent. COMBIN(60,
    // 30) has 18 digits, more than a double holds exactly.
    struct Case {
        int n, r;
        const char* permut;
        const char* combin;
    } cases[] = {
        {10, 10, "3628800", "1"},
        {5, 3, "60", "10"},
        {20, 20, "2432902008176640000", "1"},
        {52, 5, "311875200", "2598960"},
        {127, 1, "127", "127"},
        {60, 30, "3.13700184745716E49", "118264581564861424"},
    };
    for (const Case& c : cases) {
        TbufPermutationsCombinations buf;
        // The record takes the subset first and the universe second, the reverse of the order in
        // the table above.
        buf.SetData({c.r, c.n, 0, 0});
        buf.Calculate();
        EXPECT_EQ(buf.PermutationsText(), c.permut) << c.n << " " << c.r;
        EXPECT_EQ(buf.CombinationsText(), c.combin) << c.n << " " << c.r;
    }
    TbufPermutationsCombinations buf;
    buf.SetTitle("Permutations and Combinations Calculator");
    buf.SetData({20, 20, 0, 0});
    buf.Calculate();
    EXPECT_EQ(buf.ClipboardText(), "Permutations and Combinations Calculator\r\n\r\n"
                                   "Elements in Subset?:                          20\r\n"
                                   "From Universe of all Elements?:               20\r\n"
                                   "Number of Combinations:                        1\r\n"
                                   "Number of Permutations:         2432902008176640000\r\n");

    // The order here is subset, then universe. The rows test zero, one above the largest universe,
    // a negative subset, and a subset larger than its universe.
    struct Bad {
        int r, n;
        const char* message;
    } bad[] = {{0, 5, "Value can not be zero."},
               {1, 128, "Value is not within required range"},
               {-56, 100, "Value is not within required range"},
               {6, 5, "Subset Value can not be greater than Universe Value"}};
    for (const Bad& b : bad) {
        TbufPermutationsCombinations one;
        one.SetData({b.r, b.n, 0, 0});
        EXPECT_EQ(MessageOf([&] { one.Calculate(); }), b.message) << b.n;
        // A refusal must leave no count behind.
        EXPECT_EQ(one.Data().Permutations, 0);
    }
}

}  // namespace

// ---- The same calculators as single-screen buffers: what their windows store and start from ----------

#include "calculators/depreciation_business/business_screens.h"
#include "tests/support/key_store.h"

namespace {

// The stored keys and kinds are the settings file's: a count is written as an integer, an amount and a rate as
// floats; a stored value that is no number keeps the default.
TEST_F(BusinessBufferTest, EconomicOrderQuantityScreenStoresItsInputsAndThreeKindsOfLocalDefault)
{
    TbufEOQScreen b;
    // Screen fields are addressed by position: 0 cost of an order, 1 annual units, 2 price, 3 lot
    // size, 4 rate.
    const double inputs[] = {50, 10000, 10, 1, 10};
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        b.SetValue(i, inputs[i]);
    b.Calculate();
    EXPECT_EQ(b.TransferRec.OrderSentence, "Order 1,000 units.");
    EXPECT_NEAR(static_cast<double>(b.TransferRec.EOQ), 1000, 1e-9);
    KeyStore s;
    b.SaveLastCalc(s);
    // The five inputs are stored in field order and the results are not: a window works them out
    // again. The key names are fixed by existing settings files.
    EXPECT_EQ(s.written, (std::vector<std::string>{"CostToWriteText", "AnnualUnitsText", "PriceText",
                                                   "UnitLotSizeText", "lRateText"}));

    ASSERT_EQ(b.DefaultRates.size(), 3u);
    // As a single float this amount would come back as about 1234.56006 and fail the exact
    // comparison below.
    b.DefaultRates[0].Value = 1234.56;  // an amount keeps its cents, not a single float's digits
    b.DefaultRates[1].Value = 12;
    b.DefaultRates[2].Value = 7.5;
    b.SaveOptions(s);
    TbufEOQScreen next;
    // Replaces the stored 7.5 with NaN. The new buffer's own default of 0 must remain, and the
    // other two keys must still be read.
    s.v["DefaultlDefaultRateText"] = std::numeric_limits<double>::quiet_NaN();
    next.LoadOptions(s);
    EXPECT_EQ(next.DefaultRates[0].Value, 1234.56);
    EXPECT_EQ(next.DefaultRates[1].Value, 12);
    EXPECT_EQ(next.DefaultRates[2].Value, 0);
    // Copies the stored defaults into the input fields; loading the options alone does not change
    // what the window shows.
    next.LocalDefaults();
    // The expected figure is the double widened to long double. Written as a long double literal
    // it would be a slightly different number and the exact comparison would fail.
    EXPECT_EQ(next.Value(2), static_cast<long double>(1234.56));
    EXPECT_EQ(next.Value(3), 12);

    TSSGlobals g;
    g.PurchasePrice = 99.5;
    g.PriceUnits = 4;
    g.Rate = 6;
    next.SetGlobals(g);
    // The shared values replace the local ones in the same fields, so the order of the two calls
    // decides which are shown.
    next.GlobalDefaults();
    EXPECT_EQ(next.Value(2), 99.5L);
    EXPECT_EQ(next.Value(3), 4);
    EXPECT_EQ(next.Value(4), 6);
    // A second window takes the inputs and the results, not the sentence.
    TbufEOQScreen second;
    second.CopyLastCalc(b);
    EXPECT_NEAR(static_cast<double>(second.TransferRec.EOQ), 1000, 1e-9);
    EXPECT_TRUE(second.TransferRec.OrderSentence.empty());
}

TEST_F(BusinessBufferTest, MarkupScreenSolvesIntoItsFieldsAndKeepsThemOnAnError)
{
    TbufMarkupDiscountScreen b;
    b.SetValue(0, 80);  // net
    b.SetValue(2, 25);  // mark-up
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(b.TransferRec.GrossAmount), 100, 1e-9);
    EXPECT_NEAR(static_cast<double>(b.TransferRec.DiscountPct), 20, 1e-5);
    // Gross, amount and discount are already filled by the first calculation, because the screen
    // solves into its own fields.
    b.SetValue(1, 10);  // a discount beside the mark-up
    const auto before = b.TransferRec.GrossAmount;
    EXPECT_EQ(CodeOf([&] { b.Calculate(); }), 608);
    // Setting the mark-up to 0 makes it unknown again, but net, discount, amount and gross are
    // still filled. To solve again, a user has to clear the solved fields first.
    b.SetValue(2, 0);  // one percentage, but four values known
    EXPECT_EQ(CodeOf([&] { b.Calculate(); }), 606);
    // Compared exactly, since a refused calculation must not touch the field at all.
    EXPECT_EQ(b.TransferRec.GrossAmount, before);
    ASSERT_EQ(b.DefaultRates.size(), 1u);
    KeyStore s;
    b.SaveOptions(s);
    EXPECT_TRUE(s.v.count("DefaultDiscountPctValue"));
}

TEST_F(BusinessBufferTest, PermutationsScreenCopiesTheExactCounts)
{
    TbufPerCombScreen b;
    EXPECT_EQ(b.DefaultRates.at(0).Value, 1);  // the publisher's default universe
    b.SetTitle("PC");
    // Field 0 is the subset and field 1 the universe.
    b.SetValue(0, 20);
    b.SetValue(1, 20);
    b.Calculate();
    EXPECT_EQ(b.PermutationsText(), "2432902008176640000");  // 20!
    // The blank before and the line end after the figure make sure that it is copied whole,
    // neither rounded nor cut.
    EXPECT_NE(b.ClipboardText().find(" 2432902008176640000\r\n"), std::string::npos) << b.ClipboardText();
    // A universe of 0 is refused with 605.
    b.SetValue(1, 0);
    EXPECT_EQ(CodeOf([&] { b.Calculate(); }), 605);
    // The shared settings offer no universe, so the 0 typed above stays.
    b.GlobalDefaults();
    EXPECT_EQ(b.TransferRec.Universe, 0);
    KeyStore s;
    // Cut to one byte, 300 would turn into 44, a universe that takes the subset of 20 without
    // complaint. Kept whole, it reaches Calculate and is refused as out of range.
    s.v["DefaultDefaultUniverseText"] = 300;  // never wrapped into a byte
    b.LoadOptions(s);
    b.LocalDefaults();
    EXPECT_EQ(MessageOf([&] { b.Calculate(); }), "Value is not within required range");
}

// The copy writes what the window shows: a refused Calc (subset 6 of 4) keeps the counts of 3 of 5 (PERMUT 60,
// COMBIN 10) beside the sizes typed since, whether this window calculated them or a second window took them over.
TEST_F(BusinessBufferTest, PermutationsScreenCopiesTheCountsARefusedCalcKeeps)
{
    // Pads the label to 31 places and sets the figure right in 16 after one blank. The longest
    // label here has exactly 31 characters; a longer one would make the subtraction wrap around.
    const auto row = [](const std::string& label, const std::string& figure) {
        return label + std::string(31 - label.size(), ' ') + " " + std::string(16 - figure.size(), ' ') + figure +
               "\r\n";
    };
    // Mixes the sizes typed last, 6 and 4, with the counts of the earlier 3 of 5. That is what the
    // window shows after the refusal.
    const std::string expected = "PC\r\n\r\n" + row("Elements in Subset?:", "6") +
                                 row("From Universe of all Elements?:", "4") + row("Number of Combinations:", "10") +
                                 row("Number of Permutations:", "60");
    TbufPerCombScreen first;
    first.SetValue(0, 3);
    first.SetValue(1, 5);
    first.Calculate();
    // Runs the same checks on a window that calculated the counts and on one that received them
    // through CopyLastCalc, where the exact texts must arrive along with the values.
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second window" : "calculated");
        TbufPerCombScreen b;
        if (second) {
            b.CopyLastCalc(first);
        } else {
            b.SetValue(0, 3);
            b.SetValue(1, 5);
            b.Calculate();
        }
        b.SetTitle("PC");
        // Field 2 is the permutations and field 3 the combinations, although the copied text lists
        // the combinations first.
        EXPECT_EQ(b.ShownFigure(2), "60");
        b.SetValue(0, 6);
        b.SetValue(1, 4);
        EXPECT_EQ(MessageOf([&] { b.Calculate(); }), "Subset Value can not be greater than Universe Value");
        // The same figures as before the refusal. Working them out from the current fields would
        // fail here, as 6 of 4 has no counts.
        EXPECT_EQ(b.ShownFigure(2), "60");
        EXPECT_EQ(b.ShownFigure(3), "10");
        EXPECT_EQ(b.ClipboardText(), expected);
    }
}

}  // namespace
