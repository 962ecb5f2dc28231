// A document kind written as a newcomer writes one: its own file, on the public frame alone.
#include <string>

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "documents/document_read_write.h"

using namespace doctest;

namespace {

// Years is 16 bits wide, so 32767 is its largest value; the refusal test relies on that limit when
// it puts 40000 in the file.
struct TPaybackRec {
    double Cost = 0;
    std::string Name;
    double Bought = 0;
    std::int16_t Years = 0;
};

// One Fields template serves saving and loading alike, so the two directions can't drift apart. R
// is deduced, which lets the record be const or not. The order of the calls is the order of the
// elements in the expected text, so moving one changes the file layout.
struct PaybackKind {
    static constexpr const char* kRootTag = "Payback";
    static constexpr docframe::KindInfo kInfo{"payback", 1, 0};
    template <class IO, class R>
    static void Fields(IO& io, R& r)
    {
        io.num("Cost", r.Cost);
        io.text("Name", r.Name, 20);
        io.date("Bought", r.Bought);
        io.num("Years", r.Years);
    }
};

class DocumentReadWrite : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, with the current test's info already set, so
    // the folder takes its name from the running test.
    std::filesystem::path dir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string path(const std::string& name) const { return (dir / name).string(); }
    TDocumentReadWrite rw{docfields::fixedForm()};
    // The name holds characters that must be escaped in markup, and 1500.25 is exact in binary, so
    // the read-back can be compared with plain equality.
    const TPaybackRec sample{1500.25, "Pump & <motor>", kJan15_2024, 7};
};

TEST_F(DocumentReadWrite, ANewKindIsWrittenInTheFrameAndReadBack)
{
    docframe::SaveRecordKind<PaybackKind>(rw, path("a.pbk"), sample);
    // The whole file is compared, so a change in tabs, attribute order or escaping fails here even
    // if the record would still read back.
    EXPECT_EQ(readBytes(path("a.pbk")),
              document({"<Payback Calculator=\"payback\" MajorVersion=\"1\" MinorVersion=\"0\">",
                        "\t<Cost>1500.25</Cost>", "\t<Name>Pump &amp; &lt;motor&gt;</Name>",
                        "\t<Bought>01/15/2024</Bought>", "\t<Years>7</Years>", "</Payback>"}));

    TPaybackRec read;
    // A failed load ends the test here, as comparing the fields would then say nothing.
    ASSERT_TRUE(docframe::LoadRecordKind<PaybackKind>(rw, path("a.pbk"), read));
    EXPECT_EQ(read.Cost, sample.Cost);
    EXPECT_EQ(read.Name, sample.Name);
    EXPECT_EQ(read.Bought, sample.Bought);
    EXPECT_EQ(read.Years, sample.Years);
}

// Whatever is wrong with the file, the load says false and the caller's record is as it was.
TEST_F(DocumentReadWrite, ARefusedDocumentLeavesTheRecordAsItWas)
{
    docframe::SaveRecordKind<PaybackKind>(rw, path("good.pbk"), sample);
    const std::string good = readBytes(path("good.pbk"));
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // Each case makes one replacement in a good document, so a refusal can be put down to that
    // change alone. The from text has to match what the save writes.
    const Case cases[] = {
        {"other kind", "Calculator=\"payback\"", "Calculator=\"rnt\""},
        {"other version", "MajorVersion=\"1\"", "MajorVersion=\"2\""},
        {"other root", "<Payback ", "<Rental "},
        {"bad number", "<Cost>1500.25</Cost>", "<Cost>lots</Cost>"},
        {"count out of range", "<Years>7</Years>", "<Years>40000</Years>"},
        {"cut short", "</Payback>", ""},
    };
    for (const auto& c : cases) {
        std::string text = good;
        editText(text, c.from, c.to);
        writeBytes(path("bad.pbk"), text);
        // These values differ from both the defaults and the sample, so a partly loaded or a
        // cleared record would show.
        TPaybackRec kept{1, "kept", 2, 3};
        EXPECT_FALSE(docframe::LoadRecordKind<PaybackKind>(rw, path("bad.pbk"), kept)) << c.name;
        EXPECT_EQ(kept.Name, "kept") << c.name;
        EXPECT_EQ(kept.Cost, 1) << c.name;
        // The same rw serves every case, so text left over from a refused document could reach the
        // next load.
        EXPECT_TRUE(rw.DocumentText().empty()) << c.name;
    }
    TPaybackRec kept{1, "kept", 2, 3};
    EXPECT_FALSE(docframe::LoadRecordKind<PaybackKind>(rw, path("missing.pbk"), kept));
    EXPECT_EQ(kept.Name, "kept");
}

TEST_F(DocumentReadWrite, ASaveThatCannotWriteRaises)
{
    EXPECT_THROW(docframe::SaveRecordKind<PaybackKind>(rw, path("no-such-folder/x.pbk"), sample), EDocumentError);
}

}  // namespace
