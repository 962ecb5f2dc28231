// The record buffer over one small calculator's records: what its field lists write to the settings and to
// a document, what a stored value it cannot take does to the last calculation (refused, the inputs kept)
// and to the options (that field kept), and a document of another kind.
#include "shell/record_buffer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/key_store.h"
#include "tests/support/raised_code.h"

namespace fs = std::filesystem;

namespace {

struct TInputs {
    double amount = 0;
    float rate = 0;  // percent
    std::int16_t count = 0;
    std::int32_t frequency = 0;  // into kFrequencies
    std::string name;            // at most 5 characters
    bool operator==(const TInputs&) const = default;
};
struct TOptions {
    TStartSwitches Switches;
    float defaultRate = 0;
    std::int32_t defaultFrequency = 0;
    bool operator==(const TOptions&) const = default;
};
const std::vector<std::string> kFrequencies{"Weekly", "Monthly", "Yearly"};

struct TSmallBuffer : TRecordBuffer<TSmallBuffer, TInputs, TOptions> {
    static constexpr const char* kSection = "Small";
    struct Kind {
        static constexpr const char* kRootTag = "Small";
        static constexpr docframe::KindInfo kInfo{"small", 1, 0};
        template <class IO, class R>
        static void Fields(IO& io, R& r)
        {
            io.num("Amount", r.amount);
            io.num("Rate", r.rate);
            io.num("Count", r.count);
            io.num("Frequency", r.frequency);
            io.text("Name", r.name, 5);
        }
    };
    template <class IO, class R>
    static void LastCalcFields(IO& io, R& r)
    {
        Kind::Fields(io, r);
    }
    template <class IO, class O>
    static void OptionFields(IO& io, O& o)
    {
        io.switches(o.Switches);
        io.num("DefaultRate", o.defaultRate);
        io.choice("DefaultFrequency", o.defaultFrequency, kFrequencies);
    }
    void CheckValues(const TInputs& v) const
    {
        if (v.frequency < 0 || v.frequency >= static_cast<int>(kFrequencies.size()))
            throw ECodedException(7, "no such frequency");
    }

    explicit TSmallBuffer(ISSSettings* s) : TRecordBuffer(s) {}
};

const TInputs kExample{1234.5, 6.25f, 12, 1, "Smith"};

TEST(RecordBuffer, TheFieldListsWriteTheKeysInTheirOrderAndReadThemBack)
{
    KeyStore store;
    TSmallBuffer buffer(&store);
    buffer.SetTransferRec(kExample);
    buffer.SaveLastCalc();
    buffer.SetOptionsRec({{false, true, false, true, false}, 4.5f, 2});
    buffer.SaveOptions();
    EXPECT_EQ(store.written, (std::vector<std::string>{"Amount", "Rate", "Count", "Frequency", "Name",
                                                        "DefaultLastenteredcalculation", "DefaultDefaults",
                                                        "DefaultLocal", "DefaultGlobal", "DefaultPublishers",
                                                        "DefaultRate", "DefaultFrequency"}));
    TSmallBuffer other(&store);
    other.LoadLastCalc();
    other.LoadOptions();
    EXPECT_EQ(other.TransferRec(), kExample);
    EXPECT_EQ(other.OptionsRec(), buffer.OptionsRec());
    // A missing key keeps its field; a text is cut to its field's width.
    store.v.erase("Rate");
    store.texts["Name"] = "Smithson";
    TSmallBuffer third(&store);
    third.SetTransferRec({0, 3.5f, 0, 0, ""});
    third.LoadLastCalc();
    EXPECT_FLOAT_EQ(third.TransferRec().rate, 3.5f);
    EXPECT_EQ(third.TransferRec().name, "Smith");
}

// Each stored value the last calculation cannot take refuses the whole of it: the inputs stay as they were.
TEST(RecordBuffer, AStoredValueTheInputsCannotTakeRefusesTheLastCalculation)
{
    const struct {
        const char* key;
        double stored;
        int code;
    } cases[] = {
        {"Amount", std::numeric_limits<double>::infinity(), ERangeError::kCode},
        {"Amount", std::nan(""), ERangeError::kCode},
        {"Rate", 1e300, ERangeError::kCode},  // beyond a 32-bit float
        {"Count", 40000, ERangeError::kCode},  // beyond 16 bits
        {"Frequency", 3, 7},                   // the calculator's own check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        KeyStore store;
        TSmallBuffer writer(&store);
        writer.SetTransferRec(kExample);
        writer.SaveLastCalc();
        store.v[c.key] = c.stored;
        TSmallBuffer buffer(&store);
        const TInputs held{1, 2, 3, 0, "Held"};
        buffer.SetTransferRec(held);
        EXPECT_EQ(RaisedCode([&] { buffer.LoadLastCalc(); }), c.code);
        EXPECT_EQ(buffer.TransferRec(), held);
    }
}

// An option the calculator cannot use keeps that option; the others are read.
TEST(RecordBuffer, AStoredOptionTheCalculatorCannotUseKeepsItsField)
{
    KeyStore store;
    store.v["DefaultRate"] = std::numeric_limits<double>::infinity();
    store.v["DefaultFrequency"] = 9;
    store.v["DefaultDefaults"] = 1;
    store.v["DefaultLastenteredcalculation"] = 0;
    TSmallBuffer buffer(&store);
    buffer.SetOptionsRec({{}, 4.5f, 2});
    buffer.LoadOptions();
    EXPECT_FLOAT_EQ(buffer.OptionsRec().defaultRate, 4.5f);
    EXPECT_EQ(buffer.OptionsRec().defaultFrequency, 2);
    EXPECT_TRUE(buffer.Switches().Defaults);
}

TEST(RecordBuffer, ADocumentRoundTripsAndAnotherKindIsRefusedWithTheInputsKept)
{
    const fs::path folder = fs::temp_directory_path() / ("tallyra-record-buffer-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    KeyStore store;
    TSmallBuffer buffer(&store);
    buffer.SetTransferRec(kExample);
    buffer.SaveToFile((folder / "a.small").string());
    TSmallBuffer other(&store);
    EXPECT_TRUE(other.LoadFromFile((folder / "a.small").string()));
    EXPECT_EQ(other.TransferRec(), kExample);

    std::ofstream(folder / "b.small") << "<Other Calculator=\"other\"/>";
    const TInputs held{1, 2, 3, 0, "Held"};
    other.SetTransferRec(held);
    EXPECT_FALSE(other.LoadFromFile((folder / "b.small").string()));
    EXPECT_FALSE(other.LoadFromFile((folder / "missing.small").string()));
    EXPECT_EQ(other.TransferRec(), held);
    fs::remove_all(folder);
}

}  // namespace
