/*
 * Checks the conversions between windows-1252 and UTF-8, then the XML document built on the same
 * rule: text is UTF-8 in memory and windows-1252 in the file. A character the code page lacks is
 * written as a numeric reference, which parsing turns back into the character. The document tests
 * go from building and serializing through parsing to saving, and the file tests share one scratch
 * folder per process.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/xml_doc.h"

namespace pt = platform::text;
namespace px = platform::xml;
namespace fs = std::filesystem;

namespace {

// Makes the folder but not the file, so a name can also stand for a missing file. The process id
// keeps parallel runs apart.
fs::path scratch(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("tallyra-xml-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

TEST(Codec, Windows1252BothWays)
{
    // Code page 1252 as published: 0x80 euro, 0x93/0x94 curly quotes, 0xE9 e-acute, 0x9F Y-diaeresis.
    EXPECT_EQ(pt::cp1252ToUtf8("\x80\x93x\x94\xE9\x9F"), "\u20AC\u201Cx\u201D\u00E9\u0178");
    // The exact inverse of the line above: six characters, one byte each in the code page.
    EXPECT_EQ(pt::utf8ToCp1252("\u20AC\u201Cx\u201D\u00E9\u0178"), "\x80\x93x\x94\xE9\x9F");
    // Characters outside the code page become character references.
    EXPECT_EQ(pt::utf8ToCp1252("a\u0394b\U0001F600"), "a&#916;b&#128512;");
    // The five unassigned bytes survive a round trip.
    const std::string unassigned = "\x81\x8D\x8F\x90\x9D";
    EXPECT_EQ(pt::utf8ToCp1252(pt::cp1252ToUtf8(unassigned)), unassigned);
    std::string all;
    // Starts at 1, so the NUL byte is not covered; the other 255 values must come back unchanged.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(pt::utf8ToCp1252(pt::cp1252ToUtf8(all)), all);
    EXPECT_TRUE(pt::isValidUtf8(pt::cp1252ToUtf8(all)));
}

TEST(Codec, MalformedUtf8NeverCrashes)
{
    // A lead byte with its continuation byte missing.
    EXPECT_FALSE(pt::isValidUtf8("\xC3"));
    EXPECT_FALSE(pt::isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(pt::isValidUtf8("\xC0\xAF"));      // overlong "/"
    // Bad input is replaced, not raised: the cut-off sequence gives one question mark, and below
    // two stray bytes give two.
    EXPECT_EQ(pt::utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(pt::utf8ToCp1252("\xFF\xFEz"), "??z");
}

TEST(Codec, LeftCutsByCharactersNeverInsideOne)
{
    // The limit counts characters, not bytes. Repair can lengthen the text: cutting a, 0xE9, b to
    // 2 keeps two input bytes but returns four, as the replacement character takes three. That
    // literal is split in the table because b would otherwise be read as a further hex digit of
    // the escape.
    struct Case {
        std::string text;
        std::size_t chars;
        std::string kept;
    } const cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"caf\xC3\xA9s", 4, "caf\xC3\xA9"},             // a two-byte letter kept whole at the cut
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},  // three bytes, one character
        {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
        {"ab", 0, ""},
        {"a\xE9" "b", 2, "a\xEF\xBF\xBD"},  // a stray windows-1252 byte: one character, made well-formed
        {"a\xC3", 5, "a\xEF\xBF\xBD"},   // a character cut off by someone else
    };
    for (const Case& c : cases) {
        const std::string kept = pt::utf8Left(c.text, c.chars);
        EXPECT_EQ(kept, c.kept) << c.text << " to " << c.chars;
        // Holds for malformed input too, even when the text is shorter than the limit and nothing
        // is cut.
        EXPECT_TRUE(pt::isValidUtf8(kept)) << c.text;
    }
}

TEST(XmlDocument, WritesTheOriginalsLayout)
{
    px::Document doc;
    // root and child return the element of that name and create it when it is absent, which is why
    // asking twice adds nothing.
    pugi::xml_node root = doc.root("Tallyra");
    root.append_attribute("MajorVersion") = "2";
    px::setText(px::child(root, "ProgramVersion"), "6.1b");
    px::setText(px::child(px::child(root, "Account"), "City"), "Z\u00FCrich \u0394 & <co>");
    px::child(px::child(root, "Account"), "State");  // found, not added twice
    EXPECT_EQ(doc.root("Tallyra"), root);
    // Compared byte for byte, so line ends, tabs and the space in the empty element all count. The
    // u-umlaut is the single byte 0xFC, while the delta, outside the code page, becomes reference
    // 916.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
        "<Tallyra MajorVersion=\"2\">\r\n"
        "\t<ProgramVersion>6.1b</ProgramVersion>\r\n"
        "\t<Account>\r\n"
        "\t\t<City>Z\xFCrich &#916; &amp; &lt;co&gt;</City>\r\n"
        "\t\t<State />\r\n"
        "\t</Account>\r\n"
        "</Tallyra>\r\n";
    EXPECT_EQ(doc.serialize(), expected);
    // Read back: the same text, and still one declaration when written again.
    px::Document again = px::Document::parse(expected);
    EXPECT_EQ(px::text(px::findChild(px::findChild(again.root("Tallyra"), "Account"), "City")),
              "Z\u00FCrich \u0394 & <co>");
    EXPECT_EQ(again.serialize(), expected);
}

TEST(XmlDocument, ReadsUtf8AndUndeclaredWindows1252)
{
    EXPECT_EQ(px::text(px::Document::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\u20AC</a>").root("a")),
              "\u20AC");
    // With no declaration the byte 0x80 is taken as windows-1252, where it is the euro sign; alone
    // it is not valid UTF-8.
    EXPECT_EQ(px::text(px::Document::parse("<a>\x80</a>").root("a")), "\u20AC");
}

TEST(XmlDocument, NoEntityIsExpandedAndBadTextRaises)
{
    const std::string hostile =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>";
    try {
        px::Document d = px::Document::parse(hostile);
        // If the document is accepted, its text must not hold the marker that the named system
        // file would bring in. findChild is used because root would add a missing element.
        EXPECT_EQ(px::text(px::findChild(d.dom(), "a")).find("root:"), std::string::npos);
    } catch (const px::EXmlError&) {
        SUCCEED();  // refusing the document is as good as leaving the entity alone
    }
    EXPECT_THROW(px::Document::parse("<a><b></a>"), px::EXmlError);
    EXPECT_THROW(px::Document::load(scratch("missing.xml")), px::EXmlError);
}

TEST(XmlDocument, SaveReplacesTheFileWhole)
{
    const fs::path file = scratch("Tallyra.xml");
    {
        // The unnamed stream closes at the end of the statement, so the old text is on disk before
        // the save replaces it.
        std::ofstream(file) << "old";
    }
    px::Document doc;
    px::setText(px::child(doc.root("Tallyra"), "RunTimes"), "3");
    doc.save(file);
    // Reads at most 1 MiB and expects exactly the serialized bytes, with nothing of the old
    // content left.
    EXPECT_EQ(platform::files::readFile(file, 1 << 20), doc.serialize());
    EXPECT_EQ(px::text(px::findChild(px::Document::load(file).root("Tallyra"), "RunTimes")), "3");
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(e.path().filename().string().rfind(".Tallyra.xml.", 0), std::string::npos) << "temporary file left";
    // A save does not create a missing parent folder; it raises.
    EXPECT_THROW(doc.save(file.parent_path() / "no-such-folder" / "x.xml"), px::EXmlError);
    // Removes the whole scratch folder, so it has to come after the last use of a path in it.
    fs::remove_all(file.parent_path());
}

}  // namespace
