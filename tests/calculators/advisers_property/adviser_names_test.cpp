// Names typed with accents in the lease, refinance and break-even advisers: each field holds its number of
// characters, on every way in (the window, the settings, a document), and every text the buffers hand out
// stays well-formed UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calculators/advisers_property/break_even_buffer.h"
#include "calculators/advisers_property/lease_buy_buffer.h"
#include "calculators/advisers_property/refinance_buffer.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "shell/app_info_xml.h"
#include "tests/calculators/advisers_property/adviser_examples.h"
#include "tests/calculators/advisers_property/adviser_files.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"

namespace {

// Sends one name at a time through a buffer and checks what comes out the other end. The test
// walks a table of cases, and the fixture method for the case's buffer fills in a complete
// example, brings the name in by the case's path, saves a document and reads it into a second
// buffer. It then calculates, adds the resulting texts to the shared handedOut list and returns
// the name as kept. The test compares that name with the expected one and scans handedOut, which
// it empties before each case.
enum class Buffer { Lease, Refinance, BreakEven };
enum class Path { Window, Settings, Document };

// `kept` is written out by hand instead of being cut from `name` in the test, so the expectation
// does not depend on the code that does the cutting.
struct Case {
    Buffer buffer;
    Path path;
    std::string name, kept;
};

// 30 characters, 34 bytes: the whole name fits the lease's 30.
const std::string kVehicle = "V\u00E9hicule \u00E9lectrique de soci\u00E9t\u00E9";
// 29 characters whose last two are two bytes each.
const std::string kCafe = "Caf\u00E9 cr\u00E8me" + std::string(17, 'x') + "\u00E9\u00E9";
// 24 characters: within the break-even's 25.
const std::string kElectric = "\u00C9lectricit\u00E9 g\u00E9n\u00E9rale \u00E9t\u00E9";

class AdviserNames : public UnitedStatesFormatsTest {
protected:
    // The cases share this folder and reuse the same file names, so a later case writes over the
    // files of an earlier one.
    ProcessFolder folder{"adviser-names"};
    std::vector<std::string> handedOut;

    // Lays the pages out in memory with fixed-width metrics and copies the text of each item,
    // because the writer and its document end with this call. Pages are numbered from 1.
    void Printed(const std::function<void(platform::print::PageWriter&)>& print)
    {
        platform::print::MonospaceMetrics metrics;
        platform::print::PageWriter w(AdviserPageSetup(), metrics);
        print(w);
        for (int p = 1; p <= w.document().pageCount; ++p)
            for (const auto* item : w.document().textsOn(p)) handedOut.push_back(item->text);
    }

    // The name as the buffer keeps it after the path; what it then saves, read back, must be the same.
    std::string Lease(Path path, const std::string& name)
    {
        TbufLeaseBuy b;
        TadvLeaseBuyTransferRec r = adviser_examples::Van();
        if (path == Path::Window) {
            r.KAssetText = name;
            b.SetInputs(r);
        } else if (path == Path::Settings) {
            // Only the name is put into the store; the van's other inputs are set on the buffer
            // before the load.
            TAppInfoXML store(folder.path("lease.xml"), folder.dir);
            store.WriteString("LeaseVsBuy", "KAssetText", name);
            b.SetInputs(r);
            b.LoadLastInputs(store, "LeaseVsBuy");
        } else {
            TbufLeaseBuy writer;
            writer.SetInputs(r);
            // Assigned straight to the field after SetInputs, so that the overlong name gets past
            // the entry path and the document path has to deal with it.
            writer.Inputs.KAssetText = name;  // a document written elsewhere, holding more than the field
            EXPECT_TRUE(writer.SaveToFile(folder.path("in.lb")));
            b.LoadFromFile(folder.path("in.lb"));
        }
        EXPECT_TRUE(b.SaveToFile(folder.path("out.lb")));
        // A fresh buffer, so the name compared can only have come from the file.
        TbufLeaseBuy read;
        read.LoadFromFile(folder.path("out.lb"));
        EXPECT_EQ(read.Inputs.KAssetText, b.Inputs.KAssetText) << "read back";
        b.Calculate();
        handedOut.push_back(b.ClipboardText(46000));
        for (const auto& input : b.ReportInputs()) handedOut.push_back(input.Value);
        // Wrapped lines are collected one by one, since a break in the middle of a two-byte
        // character would leave both neighbours malformed.
        for (const auto& line : b.WrappedNarrative()) handedOut.push_back(line);
        return b.Inputs.KAssetText;
    }

    std::string Refinance(Path path, const std::string& name)
    {
        KeyStore store;
        TbufRefinance b{&store};
        TAdvRefinTransferClass v = adviser_examples::Refinance();
        if (path == Path::Window) {
            v.CurrentLenderValue = name;
            b.SetTransferRec(v);
        } else if (path == Path::Settings) {
            b.SetTransferRec(v);
            // Saving first gives the store the example's keys; the next line then replaces only
            // the lender's text, and the load reads the long name among otherwise ordinary values.
            b.SaveLastCalc();
            store.texts["lCurrentLenderText"] = name;
            b.LoadLastCalc();
        } else {
            v.CurrentLenderValue = name;
            // Written by the document class directly from the record, so the name does not pass
            // through a buffer's SetTransferRec on its way into the file.
            TTlyraFileReadWrite().SaveRefinance(folder.path("in.rfi"), v);
            b.LoadFromFile(folder.path("in.rfi"));
        }
        b.SaveToFile(folder.path("out.rfi"));
        TbufRefinance read{&store};
        read.LoadFromFile(folder.path("out.rfi"));
        EXPECT_EQ(read.TransferRec().CurrentLenderValue, b.TransferRec().CurrentLenderValue) << "read back";
        b.Calculate();
        handedOut.push_back(b.ClipboardText());
        Printed([&](platform::print::PageWriter& w) { b.PrintPage(w, "Courier New", 10); });
        return b.TransferRec().CurrentLenderValue;
    }

    std::string BreakEven(Path path, const std::string& name)
    {
        KeyStore store;
        TbufBreakEven b{&store};
        // Starts from the buffer's own record and changes only the price, leaving the other fields
        // as they were.
        TadvBrkEvnTransferClass v = b.TransferRec();
        v.PriceValue = 50;
        b.SetTransferRec(v);
        // The named line needs an amount: a list ends at its first 0, so with none the description
        // would not be listed. Here 1,000 / 50 gives 20 units.
        b.SetAmount(blFixed, 0, 1000);
        if (path == Path::Window) {
            b.SetDescription(blFixed, 0, name);
        } else {
            // Changes a copy of the list, since SetDescription would apply the limit before the
            // document is written.
            TBreakEvenCostList fixed = b.Costs(blFixed);
            fixed[0].Description = name;
            TTlyraFileReadWrite().SaveBreakEven(folder.path("in.brk"), b.TransferRec(), b.Costs(blVariable), fixed,
                                                b.Costs(blComponent));
            b.LoadFromFile(folder.path("in.brk"));
        }
        EXPECT_TRUE(b.SaveToFile(folder.path("out.brk")));
        TbufBreakEven read{&store};
        read.LoadFromFile(folder.path("out.brk"));
        EXPECT_EQ(read.Costs(blFixed)[0].Description, b.Costs(blFixed)[0].Description) << "read back";
        b.Calculate();
        handedOut.push_back(b.ClipboardText());
        Printed([&](platform::print::PageWriter& w) { b.PrintPage(w, "Courier New", 10); });
        return b.Costs(blFixed)[0].Description;
    }
};

TEST_F(AdviserNames, FieldsKeepWholeCharactersOnEveryPath)
{
    const std::string lenders = "Cr\u00E9dit Foncier de l'\u00C9tat r\u00E9gional";  // 33 characters
    const std::string costs = "\u00C9lectricit\u00E9 g\u00E9n\u00E9rale \u00E9t\u00E9 \u00E9t\u00E9";  // 28
    // Limits count characters, not bytes. The fourth case has 31 characters and keeps 30; its
    // first 29 bytes end just before a two-byte letter, so a cut at 30 bytes would split it. The
    // 28-character cost name keeps 25, the last being the space after the third word, which must
    // stay.
    const Case cases[] = {
        {Buffer::Lease, Path::Window, kVehicle, kVehicle},
        {Buffer::Lease, Path::Settings, kVehicle + " neuf", kVehicle},
        {Buffer::Lease, Path::Document, kCafe, kCafe},
        {Buffer::Lease, Path::Document, kCafe + "\u00E9\u00E9", kCafe + "\u00E9"},
        {Buffer::Refinance, Path::Window, lenders, "Cr\u00E9dit Foncier de l'\u00C9tat r\u00E9gio"},
        {Buffer::Refinance, Path::Settings, kVehicle, kVehicle},
        {Buffer::Refinance, Path::Document, lenders, "Cr\u00E9dit Foncier de l'\u00C9tat r\u00E9gio"},
        {Buffer::BreakEven, Path::Window, kElectric, kElectric},
        {Buffer::BreakEven, Path::Window, costs, "\u00C9lectricit\u00E9 g\u00E9n\u00E9rale \u00E9t\u00E9 "},
        {Buffer::BreakEven, Path::Document, kElectric, kElectric},
        {Buffer::BreakEven, Path::Document, costs, "\u00C9lectricit\u00E9 g\u00E9n\u00E9rale \u00E9t\u00E9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " by path " + std::to_string(static_cast<int>(c.path)));
        handedOut.clear();
        // BreakEven takes any path other than Window as a document, so a Settings row for it would
        // not test the settings.
        const std::string kept = c.buffer == Buffer::Lease       ? Lease(c.path, c.name)
                                 : c.buffer == Buffer::Refinance ? Refinance(c.path, c.name)
                                                                 : BreakEven(c.path, c.name);
        EXPECT_EQ(kept, c.kept);
        ASSERT_FALSE(handedOut.empty());
        bool named = false;
        for (const std::string& text : handedOut) {
            EXPECT_TRUE(platform::text::isValidUtf8(text)) << text;
            // A substring search, as the name usually stands inside a longer line. It would also
            // match a name left too long, which is why the kept name is compared exactly above.
            named = named || text.find(c.kept) != std::string::npos;
        }
        EXPECT_TRUE(named) << "the kept name is in the texts handed out";
    }
}

}  // namespace
