/*
 * Runs the shared single-screen calculator buffer through a small five-line calculator, checking
 * its texts, printed page, stored settings, defaults and range checks. TestBuffer supplies a
 * record, a field table and a simple calculation, and the base class does the rest through that
 * table. Tests address a line by its position in the table, from 0 for the amount to 4 for the
 * interest. MapSettings stands in for the settings store, so a test can seed a damaged value
 * before a load or inspect what a save wrote.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "calculators/single_screen/single_screen_buffer.h"
#include "platform/text_format.h"
#include "tests/support/format_settings.h"
#include "tests/support/point_number.h"

namespace {

// Settings as a map, so that the tests see exactly what the buffer writes.
class MapSettings : public ISSSettings {
public:
    // Keyed by section and key joined with a slash, such as "TestCalc/lPVText"; tests that seed or
    // look up entries must use the same form.
    std::map<std::string, std::string> values;
    double ReadFloat(const std::string& s, const std::string& k, double d) override
    {
        auto it = values.find(s + "/" + k);
        if (it == values.end())
            return d;
        size_t used = 0;
        double v = PointNumber(it->second, &used);  // a non-number raises, as the store does
        return v;
    }
    // A missing key gives the default, but stored text that does not start with a number, or is
    // too big for an int, makes std::stoi throw.
    int ReadInteger(const std::string& s, const std::string& k, int d) override
    {
        auto it = values.find(s + "/" + k);
        return it == values.end() ? d : std::stoi(it->second);
    }
    // Any stored text other than "0" counts as true, even an empty one.
    bool ReadBool(const std::string& s, const std::string& k, bool d) override
    {
        auto it = values.find(s + "/" + k);
        return it == values.end() ? d : it->second != "0";
    }
    // std::to_string writes six decimals, so 5 is stored as "5.000000" and anything finer is lost.
    void WriteFloat(const std::string& s, const std::string& k, double v) override
    {
        values[s + "/" + k] = std::to_string(v);
    }
    void WriteInteger(const std::string& s, const std::string& k, int v) override
    {
        values[s + "/" + k] = std::to_string(v);
    }
    void WriteBool(const std::string& s, const std::string& k, bool v) override { values[s + "/" + k] = v ? "1" : "0"; }
};

// The spec points at these members directly. NumPmts holds 16 bits, so its largest value is
// 32,767, which the range tests rely on.
struct TestRec : TSingleScreenTransferRec {
    double PV = 0;
    float Rate = 0;
    int16_t NumPmts = 0;
    TChoiceField PYR;
    double Interest = 0;
};

// The order fixes the choice indices: 0 is Daily, 1 Weekly and 2 Monthly.
std::vector<std::string> Frequencies() { return {"Daily", "Weekly", "Monthly"}; }

class TestBuffer : public TSingleScreenBuffer<TestRec> {
public:
    // Init is called here and not left to a base constructor, because a virtual call to Spec
    // reaches this class's table only once the base part is built.
    TestBuffer() { Init(); }
    void Calculate() override
    {
        if (TransferRec.PV == 0 && TransferRec.NumPmts == 0)
            throw std::runtime_error("Too many unknowns. Enter only one zero value.");
        // For 1,234.50 at 7.5 this gives 92.5875, which the clipboard text shows as $92.59.
        TransferRec.Interest = TransferRec.PV * TransferRec.Rate / 100;
        solvedCode_ = 1;
    }

protected:
    const TSSSpec<TestRec>& Spec() const override
    {
        // Built once and returned by reference. Reordering the lines would shift every index the
        // tests use. The interest line has a null settings key, as a result is not stored.
        static const TSSSpec<TestRec> spec{
            "TestCalc",
            "Test Calculator",
            {
                {TSSFieldKind::Amount, "PV", "&Amount of Loan?:", &TestRec::PV, 1, "lPVText", 1},
                {TSSFieldKind::Rate, "Rate", "Annual &Rate?:", &TestRec::Rate, 3, "lRateText", 3},
                {TSSFieldKind::Count, "NumPmts", "Ball&oon Due at Period? (#):", &TestRec::NumPmts, 9,
                 "BalloonDueatPaymentNo", 2, 0, 28},
                {TSSFieldKind::Choice, "PYR", "Payme&nt Period?:", &TestRec::PYR, 0, "lPYRText", 4, 16, 24, false,
                 &Frequencies, 2, TSSGlobalChoice::PYR},
                {TSSFieldKind::Amount, "Interest", "Total Interest Paid:", &TestRec::Interest, 0, nullptr, 0, 0, 24,
                 true},
            },
            {{1}},
            {3},
            {},  // the screen keeps the line order
        };
        return spec;
    }
};

class SingleScreenBuffer : public UnitedStatesFormatsTest {};

}  // namespace

TEST_F(SingleScreenBuffer, ClipboardTextAlignsLabelsAndValues)
{
    TestBuffer b;
    b.SetTitle("Test Calculator 1");
    b.SetValue(0, 1234.5);
    b.SetValue(1, 7.5);
    b.SetValue(2, 12);
    b.Calculate();
    // The "&" shortcut marks are gone from the labels, and the values end in one column whatever
    // their length. The period was never set, so Monthly comes from the field's default.
    EXPECT_EQ(b.ClipboardText(),
              "Test Calculator 1\r\n\r\n"
              "Amount of Loan?:                $1,234.50\r\n"
              "Annual Rate?:                       7.50%\r\n"
              "Balloon Due at Period? (#):            12\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Total Interest Paid:               $92.59\r\n");
}

TEST_F(SingleScreenBuffer, PrintedPageUsesTwoColumnsAroundTheCentre)
{
    TestBuffer b;
    b.SetTitle("Test Calculator 1");
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    b.PrintReport(w);
    auto texts = w.document().textsOn(1);
    // One title, then a label and a value for each of the five lines, which makes texts[4] the
    // value of the second line, the rate.
    ASSERT_EQ(texts.size(), 1u + 2 * 5);
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_NEAR(texts[1]->x, 2.27, 1e-9);                   // label in the first column
    EXPECT_NEAR(texts[1]->y, 1.5 + 2.0 / 6, 1e-9);          // two lines below the title
    EXPECT_EQ(texts[4]->text.substr(texts[4]->text.size() - 1), "%");  // rate printed with 4 decimals
    EXPECT_NE(texts[4]->text.find("0.0000"), std::string::npos);
}

TEST_F(SingleScreenBuffer, LastCalculationRoundTripsAndKeepsResultsOut)
{
    MapSettings s;
    TestBuffer a;
    a.SetValue(0, 5000);
    a.SetValue(2, 36);
    a.SetChoice(3, 1, "Weekly");
    a.Calculate();
    a.SaveLastCalc(s);
    EXPECT_EQ(s.values.count("TestCalc/lPVText"), 1u);
    EXPECT_EQ(s.values.count("TestCalc/Interest"), 0u);

    TestBuffer b;
    b.LoadLastCalc(s);
    EXPECT_EQ(b.Value(0), 5000);
    EXPECT_EQ(b.Value(2), 36);
    EXPECT_EQ(b.Choice(3).Index, 1);
    EXPECT_EQ(b.Choice(3).Text, "Weekly");
}

TEST_F(SingleScreenBuffer, GarbageInTheSettingsLeavesTheRecordWhole)
{
    // Each entry fails differently: text that is no number, a choice index past the three
    // frequencies, and a count too big for 16 bits.
    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"TestCalc/lPVText", "lots"}, {"TestCalc/lPYRText", "7"}, {"TestCalc/BalloonDueatPaymentNo", "70000"}}) {
        MapSettings s;
        s.values["TestCalc/lRateText"] = "9";
        s.values[key] = value;
        TestBuffer b;
        b.SetValue(0, 100);
        EXPECT_ANY_THROW(b.LoadLastCalc(s)) << key;
        EXPECT_EQ(b.Value(0), 100) << key;
        // The stored rate of 9 is valid, yet the record still has 0: a load that fails on one
        // field applies none of the others.
        EXPECT_EQ(b.Value(1), 0) << key;
    }
}

TEST_F(SingleScreenBuffer, DefaultsChangeOnlyTheRateAndTheChoices)
{
    TestBuffer b;
    b.SetValue(0, 100);
    b.SetValue(2, 7);
    b.DefaultRates.at(0).Value = 6.5f;
    b.DefaultChoices.at(0).Index = 0;
    b.LocalDefaults();
    EXPECT_FLOAT_EQ(static_cast<float>(b.Value(1)), 6.5f);
    EXPECT_EQ(b.Choice(3).Text, "Daily");
    EXPECT_EQ(b.Value(0), 100);
    EXPECT_EQ(b.Value(2), 7);

    TSSGlobals g;
    g.Rate = 4.25f;
    g.PYRIndex = 1;
    b.SetGlobals(g);
    b.GlobalDefaults();
    EXPECT_FLOAT_EQ(static_cast<float>(b.Value(1)), 4.25f);
    EXPECT_EQ(b.Choice(3).Text, "Weekly");
}

TEST_F(SingleScreenBuffer, OptionsRoundTripUnderTheirKeys)
{
    MapSettings s;
    TestBuffer a;
    a.Flags = {false, true, true, false, false};
    a.DefaultRates.at(0).Value = 5;
    a.DefaultChoices.at(0).Index = 1;
    a.SaveOptions(s);
    EXPECT_EQ(s.values.at("TestCalc/DefaultlDefaultPYRText"), "1");
    // The cleared flag is written out as "0" instead of being omitted, so a later load does not
    // fall back to a default for it.
    EXPECT_EQ(s.values.at("TestCalc/DefaultLastenteredcalculation"), "0");
    TestBuffer b;
    b.LoadOptions(s);
    EXPECT_TRUE(b.Flags.Defaults && b.Flags.Local && !b.Flags.LastCalc);
    EXPECT_EQ(b.DefaultRates.at(0).Value, 5);
    EXPECT_EQ(b.DefaultChoices.at(0).Index, 1);
}

TEST_F(SingleScreenBuffer, SecondInstanceTakesInputsButNotResults)
{
    TestBuffer first;
    first.SetValue(0, 2000);
    first.SetValue(1, 10);
    first.SetValue(2, 3);
    first.Calculate();
    TestBuffer second;
    second.CopyLastCalc(first);
    EXPECT_EQ(second.Value(0), 2000);
    // The first buffer holds 2,000 * 10 / 100 = 200 here, so a copied result would show up as a
    // nonzero value.
    EXPECT_EQ(second.Value(4), 0);
}

TEST_F(SingleScreenBuffer, CountsOutsideTheirFieldAreRefused)
{
    TestBuffer b;
    // 40,000 does not fit the 16-bit count. The refusal must come before the record is touched, so
    // the field still reads 0 afterwards.
    EXPECT_THROW(b.SetValue(2, 40000), ERangeError);
    EXPECT_EQ(b.Value(2), 0);
    try {
        b.SetValue(2, -40000);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Value is not within required range");
    }
}
