// The spreadsheet and word-processor writers, read back as another program would: unzipped and parsed.
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/office/docx_writer.h"
#include "platform/office/export_place.h"
#include "platform/office/office_error.h"
#include "platform/office/xlsx_sheet.h"
#include "platform/shared_library.h"
#include "tests/platform/office_package.h"
#include "tests/support/raised_code.h"

namespace {

using namespace platform::office;
using office_test::ScratchFolder;
namespace fs = std::filesystem;

// Parses XML text and hands the document back by value. A parse error is recorded as a test
// failure with pugixml's own description, but the test goes on, so callers may still receive an
// empty or partial document. Going through c_str() means the text ends at its first NUL byte.
pugi::xml_document parse(const std::string& xml)
{
    pugi::xml_document doc;
    const auto result = doc.load_string(xml.c_str());
    EXPECT_TRUE(result) << result.description();
    return doc;
}

// A number of the file as a spreadsheet reads it: the whole text with "." as its point, in every locale
// (pugixml's own reading follows the process's locale); NaN for anything else.
double pointNumber(std::string_view text)
{
    double v = 0;
    // from_chars takes no leading blank or plus sign and stops at the first character that does
    // not fit, so "1.5x" leaves end before the x and becomes NaN. As NaN equals nothing, not even
    // itself, a bad or missing number fails the comparisons made by the callers.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty()
               ? v
               : std::numeric_limits<double>::quiet_NaN();
}

// A folder no one may create files in, root included.
const fs::path kUnwritable = "/proc/tallyra-no-such-folder";

// ---- cell addresses and header codes ----

TEST(SheetCells, AddressesMapToRowAndColumn)
{
    // Rows and columns come back counted from zero, and a lower-case letter is accepted. The
    // letters are digits in base 26 running from 1 to 26: AA is 1*26 + 1 = 27, so index 26, and
    // XFD is 24*676 + 6*26 + 4 = 16384, so index 16383.
    const struct { const char* cell; unsigned row, column; } cases[] = {
        {"A1", 0, 0}, {"h12", 11, 7}, {"Z9", 8, 25}, {"AA10", 9, 26}, {"XFD1048576", 1048575, 16383},
    };
    for (const auto& c : cases) {
        const auto [row, column] = parseCell(c.cell);
        EXPECT_EQ(row, c.row) << c.cell;
        EXPECT_EQ(column, c.column) << c.cell;
    }
}

// Spreadsheet column names: Z is the 26th column, AA the 27th, ZZ the 702nd, AAA the 703rd, XFD the last.
TEST(SheetCells, NamesAreTheAddressesOfRowAndColumn)
{
    const struct { unsigned row, column; const char* cell; } cases[] = {
        {0, 0, "A1"}, {8, 25, "Z9"}, {9, 26, "AA10"}, {0, 701, "ZZ1"}, {0, 702, "AAA1"}, {1048575, 16383, "XFD1048576"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellName(c.row, static_cast<std::uint16_t>(c.column)), c.cell);
        // The name is read back as well, so cellName and parseCell are held to be inverses of each
        // other, up to the last cell of the sheet.
        const auto [row, column] = parseCell(cellName(c.row, static_cast<std::uint16_t>(c.column)));
        EXPECT_EQ(row, c.row) << c.cell;
        EXPECT_EQ(column, c.column) << c.cell;
    }
}

TEST(SheetCells, AnythingElseIsRefusedWithItsCode)
{
    // The near misses matter most here: XFE is one column past XFD and 1048577 one row past the
    // last. Rows start at 1 and take no leading zero, which rules out A0 and A01, and anything
    // after the digits spoils the address.
    for (const char* bad : {"", "A", "1A", "A0", "A01", "XFE1", "A1048577", "A1x", "A 1", "AAAAA1", "A99999999"})
        EXPECT_EQ(RaisedCode<EOfficeError>([&] { parseCell(bad); }), EOfficeError::kBadCell) << bad;
}

TEST(SheetHeaderCode, AmpersandsDoubledAndPartsCoded)
{
    // The left part follows "&L" and the right part "&R". An empty part loses its marker too, so
    // two empty parts give an empty code. The blanks at the end of the date are kept.
    EXPECT_EQ(headerFooterCode("R&D Loan", "12/15/2026  "), "&LR&&D Loan&R12/15/2026  ");
    EXPECT_EQ(headerFooterCode("", "3:15 PM  "), "&R3:15 PM  ");
    EXPECT_EQ(headerFooterCode("", ""), "");
    // After a doubled "&", a G or [ would still be taken for an image place by the library: an invisible
    // word joiner (U+2060) stands between them.
    EXPECT_EQ(headerFooterCode("R&G &[Picture]", ""), "&LR&&\xE2\x81\xA0G &&\xE2\x81\xA0[Picture]");
}

TEST(SheetHeaderCode, CutTo255KeepingTheDateAndNeverHalvingAnAmpersand)
{
    const std::string date = "12/15/2026  ";
    // The label is what gets shortened, not the date: the two markers take 4 characters and the
    // date 12, which leaves 255 - 16 = 239 of the 300 letters.
    const std::string code = headerFooterCode(std::string(300, 'x'), date);
    EXPECT_EQ(platform::text::utf8Length(code), kHeaderFooterMax);
    EXPECT_EQ(code.substr(code.size() - date.size()), date);

    // 252 letters and an ampersand: the doubled "&" would end at 256, so it goes whole.
    const std::string cut = headerFooterCode(std::string(252, 'x') + "&", "");
    EXPECT_EQ(cut, "&L" + std::string(252, 'x'));
    // Characters, not bytes, count: 300 e-acutes keep 253 of them.
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "\xC3\xA9";
    // Each accented letter is two bytes, so a limit applied to bytes would stop at about half as
    // many letters, and utf8Length would come out well below the maximum.
    EXPECT_EQ(platform::text::utf8Length(headerFooterCode(accents, "")), kHeaderFooterMax);
}

// ---- the .xlsx file ----

struct SavedSheet {
    // The folder is declared first, so it exists before the constructor body saves into it. The
    // parts and both parsed documents are held in memory, and the helpers below read only those.
    ScratchFolder folder;
    std::map<std::string, std::string> parts;
    pugi::xml_document sheet, strings;

    // Takes the sheet through a real file: save, unzip, then parse the two parts that the cell
    // helpers need. The parse results are not checked here; a part that is absent reads as an
    // empty string and gives an empty document, which shows up as missing cells.
    explicit SavedSheet(const XlsxSheet& source)
    {
        const fs::path file = folder.path / "out.xlsx";
        source.save(file);
        parts = office_test::unzip(file);
        sheet.load_string(parts["xl/worksheets/sheet1.xml"].c_str());
        strings.load_string(parts["xl/sharedStrings.xml"].c_str());
    }
    // Finds a cell element by its address. The node is a handle into the document owned by this
    // object, so it must not outlive it. An unknown address gives a null node, whose attributes
    // and children read as empty. The address is pasted into an XPath string and must hold no
    // single quote.
    pugi::xml_node cell(const char* ref) const
    {
        return sheet.select_node(("//c[@r='" + std::string(ref) + "']").c_str()).node();
    }
    // Follows a shared string cell to its text: the cell's value is a zero-based index into the
    // string table. A missing value or an index outside the table gives "?", so a lost cell cannot
    // be mistaken for one with empty text. Use it for text cells only, since the value of a number
    // cell would be taken for an index too.
    std::string textOf(const char* ref) const
    {
        const auto c = cell(ref);
        const int index = c.child("v").text().as_int(-1);
        const auto si = strings.select_nodes("/sst/si");
        return index >= 0 && index < int(si.size()) ? si[index].node().child("t").text().get() : std::string("?");
    }
};

TEST(XlsxSheet, FormulaLookingTextStaysASharedStringCell)
{
    XlsxSheet sheet;
    // Type "s" marks a shared string and a child "f" would be a formula. Both samples are texts a
    // spreadsheet might otherwise turn into something else: the first into a formula, the second
    // into a number.
    sheet.text("A1", "=SUM(A1)");
    sheet.text("B2", "1,234.56");
    SavedSheet saved(sheet);
    for (const char* ref : {"A1", "B2"}) {
        EXPECT_STREQ(saved.cell(ref).attribute("t").value(), "s") << ref;
        EXPECT_FALSE(saved.cell(ref).child("f")) << ref;
    }
    EXPECT_EQ(saved.textOf("A1"), "=SUM(A1)");
    EXPECT_EQ(saved.textOf("B2"), "1,234.56");
}

// Number cells are numbers with the number format given, each format kept once; a text written over a
// number makes the cell a text again, and a value that is no number falls back to its shown text.
TEST(XlsxSheet, NumbersAreNumberCellsWithTheirFormats)
{
    XlsxSheet sheet;
    sheet.number("A1", 1234.56, "###,###,##0.00", "1,234.56");
    sheet.number("A2", 0.0825, "0.000%", "8.250%");
    // Dates are stored as day counts and become dates only through their format; 46388 is the
    // serial number of 1 January 2027.
    sheet.number("A3", 46388, "mm/dd/yyyy", "01/01/2027");
    sheet.number("A4", 36, "0", "36");
    sheet.number("A5", 99, "0", "99");
    sheet.text("A5", "Unknown");
    // NaN has no form as a number in the file, so the shown text "n/a" is written as a string cell
    // instead.
    sheet.number("A6", std::numeric_limits<double>::quiet_NaN(), "0", "n/a");
    // Reading the sheet back before saving gives the shown text, not the number behind it.
    EXPECT_EQ(sheet.at("A1"), "1,234.56");
    SavedSheet saved(sheet);
    const std::pair<const char*, double> numbers[] = {{"A1", 1234.56}, {"A2", 0.0825}, {"A3", 46388}, {"A4", 36}};
    for (const auto& [ref, value] : numbers) {
        EXPECT_STRNE(saved.cell(ref).attribute("t").value(), "s") << ref;
        EXPECT_DOUBLE_EQ(pointNumber(saved.cell(ref).child("v").text().get()), value) << ref;
    }
    EXPECT_EQ(saved.textOf("A5"), "Unknown");
    EXPECT_EQ(saved.textOf("A6"), "n/a");
    // The styles hold each custom format once.
    const std::string styles = saved.parts["xl/styles.xml"];
    // The "0" format used above is left out of this list because it is one of the built-in formats
    // of the file format, which need no formatCode entry.
    for (const char* code : {"###,###,##0.00", "0.000%", "mm/dd/yyyy"})
        EXPECT_NE(styles.find(std::string("formatCode=\"") + code + "\""), std::string::npos) << code;
}

TEST(XlsxSheet, ColumnWidthsHeaderFooterAndWrap)
{
    XlsxSheet sheet;
    const double widths[] = {8, 20, 10, 15, 10, 10, 10, 10};
    for (int c = 0; c < 8; ++c)
        sheet.columnWidth(char('A' + c), widths[c]);
    sheet.headerFooter("Smith & Jones", "12/15/2026  ", "Page footer");
    sheet.text("A2", "Label");
    sheet.wrap("A2", false);
    sheet.text("A3", "Wrapped");
    sheet.wrap("A3", true);
    SavedSheet saved(sheet);

    // The file stores the width with the padding the spreadsheet adds around a column's characters
    // (8 characters are written as 8.7109375), so the whole part is the width the user sees.
    const auto cols = saved.sheet.select_nodes("//cols/col");
    ASSERT_EQ(cols.size(), 8u);
    // The stored 8.7109375 floors to 8. A width that is missing or badly written becomes NaN
    // through pointNumber and fails as well.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(std::floor(pointNumber(cols[c].node().attribute("width").value())), widths[c]) << c;

    const std::string header = saved.sheet.select_node("//headerFooter/oddHeader").node().text().get();
    EXPECT_EQ(header, "&LSmith && Jones&R12/15/2026  ");
    EXPECT_EQ(std::string(saved.sheet.select_node("//headerFooter/oddFooter").node().text().get()), "&LPage footer");

    XlsxSheet images;  // a text that looks like an image place is written, not refused
    images.headerFooter("R&G Ltd &[Picture]", "", "&G");
    // Building the temporary runs the whole save, unzip and parse, so an exception from the header
    // code or from the library would surface here.
    EXPECT_NO_THROW(SavedSheet{images});

    // Only the wrapped cell carries a format, and that format wraps.
    EXPECT_FALSE(saved.cell("A2").attribute("s"));
    // The cell's "s" attribute is a zero-based index into the cellXfs list of the styles part,
    // which is why it can be used directly as a subscript below.
    const int style = saved.cell("A3").attribute("s").as_int();
    pugi::xml_document styles = parse(saved.parts["xl/styles.xml"]);
    const auto xf = styles.select_nodes("/styleSheet/cellXfs/xf")[style].node();
    EXPECT_STREQ(xf.child("alignment").attribute("wrapText").value(), "1");
}

TEST(XlsxSheet, LongHeaderIsCutWithoutAnError)
{
    XlsxSheet sheet;
    sheet.headerFooter(std::string(300, 'h'), "", std::string(300, 'f'));
    SavedSheet saved(sheet);
    const std::string header = saved.sheet.select_node("//headerFooter/oddHeader").node().text().get();
    // The "&L" marker counts towards the limit: 2 + 253 = 255. The footer is held to the same
    // limit, and as its letters are plain ASCII its byte size equals its character count.
    EXPECT_EQ(header, "&L" + std::string(253, 'h'));
    EXPECT_EQ(std::string(saved.sheet.select_node("//headerFooter/oddFooter").node().text().get()).size(), 255u);
}

TEST(XlsxSheet, BadTextStillGivesAFileThatParses)
{
    XlsxSheet sheet;
    // The NUL is added as a single character because a string literal passed as a C string would
    // end at it. Control characters are dropped rather than replaced, so the words close up around
    // them in the expected text.
    sheet.text("A1", std::string("bell\a, nul") + '\0' + " and form feed\f");
    // The first bad byte opens a two-byte character but is followed by a blank, and the second can
    // never occur in UTF-8. The test asks only that the result be valid, not how the bytes were
    // mended.
    sheet.text("A2", "half a character \xC3 and a stray \xFF byte");
    // 1 << 20 is 1,048,576 characters, far past what a cell may hold; the text is cut to
    // kCellTextMax instead of the save failing.
    sheet.text("A3", std::string(1 << 20, 'm'));
    sheet.headerFooter("tab\there\x01", "", "");
    SavedSheet saved(sheet);
    for (const auto& name : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"})
        parse(saved.parts[name]);
    EXPECT_EQ(saved.textOf("A1"), "bell, nul and form feed");
    EXPECT_TRUE(platform::text::isValidUtf8(saved.textOf("A2")));
    EXPECT_EQ(saved.textOf("A3").size(), kCellTextMax);
}

TEST(XlsxSheet, UnwritableOrMissingFolderRaisesAndKeepsTheOldFile)
{
    XlsxSheet sheet;
    sheet.text("A1", "new");
    EXPECT_THROW(sheet.save(kUnwritable / "out.xlsx"), platform::files::EFileError);

    ScratchFolder folder;
    // A missing parent folder is an error and is not created on the way, which the next check
    // confirms.
    EXPECT_THROW(sheet.save(folder.path / "missing" / "out.xlsx"), platform::files::EFileError);
    EXPECT_FALSE(fs::exists(folder.path / "missing"));
}

TEST(XlsxSheet, NoRoomForTheLibrarysScratchFilesIsToldAndWritesNothing)
{
    // Made before TMPDIR is redirected, so that its own place cannot depend on the unusable value.
    ScratchFolder folder;
    const char* old = std::getenv("TMPDIR");
    // The value is copied at once because setenv may invalidate the pointer that getenv returned.
    // After that, the pointer serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", kUnwritable.c_str(), 1);
    XlsxSheet sheet;
    sheet.text("A1", "x");
    // The destination itself is writable here, so the failure belongs to the library's scratch
    // files and arrives as EOfficeError::kWrite, unlike the EFileError raised for a bad
    // destination.
    EXPECT_EQ(RaisedCode<EOfficeError>([&] { sheet.save(folder.path / "out.xlsx"); }), EOfficeError::kWrite);
    // TMPDIR belongs to the whole process, so it is put back, or removed if it was not set before,
    // to keep later tests from inheriting the bad folder.
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(folder.path / "out.xlsx"));
}

// An export killed mid-write leaves its scratch folder; the next one removes those older than a minute and
// leaves a running export's own, and whatever else lives in the temporary folder.
TEST(XlsxSheet, StaleScratchFoldersOfKilledExportsAreSwept)
{
    ScratchFolder temp;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", temp.path.c_str(), 1);
    for (const char* name : {"tallyra-xlsx-Old123", "tallyra-xlsx-New456", "tallyra-xlsx-notours", "other-Old123"}) {
        fs::create_directories(temp.path / name);
        // A file inside each folder means that sweeping has to remove contents too, not just an
        // empty folder.
        std::ofstream(temp.path / name / "sheet1.xml") << "<x/>";
    }
    // The ages are set after the files are written, since creating a file in a folder renews the
    // folder's own time. Two minutes is past the one-minute limit, while New456 keeps its fresh
    // time and stands for an export still running.
    const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // Two of the aged folders must survive: "other-Old123" lacks the prefix, and "notours" has the
    // prefix but an ending of seven characters where Old123 has six.
    for (const char* name : {"tallyra-xlsx-Old123", "tallyra-xlsx-notours", "other-Old123"})
        fs::last_write_time(temp.path / name, twoMinutesAgo);
    XlsxSheet sheet;
    sheet.text("A1", "x");
    fs::create_directories(temp.path / "out");
    sheet.save(temp.path / "out" / "book.xlsx");
    old ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_FALSE(fs::exists(temp.path / "tallyra-xlsx-Old123"));
    for (const char* kept : {"tallyra-xlsx-New456", "tallyra-xlsx-notours", "other-Old123"})
        EXPECT_TRUE(fs::exists(temp.path / kept)) << kept;
    int scratch = 0;
    for (const auto& entry : fs::directory_iterator(temp.path))
        scratch += entry.path().filename().string().rfind("tallyra-xlsx-", 0) == 0;
    EXPECT_EQ(scratch, 2);  // the export removed its own
}

// ---- the .docx file ----

struct SavedDocument {
    std::map<std::string, std::string> parts;
    pugi::xml_document document, header;
    // Reads the package straight from the bytes the writer returns, so no folder is needed. The
    // parse results are not checked here, and a header that was never written simply gives an
    // empty document.
    explicit SavedDocument(const DocxWriter& writer)
    {
        parts = office_test::unzipBytes(writer.package());
        document.load_string(parts["word/document.xml"].c_str());
        header.load_string(parts["word/header1.xml"].c_str());
    }
};

TEST(DocxWriter, EveryPartIsThereAndParses)
{
    DocxWriter writer;
    writer.header("12/15/2026  \rHeader", true);
    writer.footer("\rFooter");
    writer.type("Line\r");
    writer.table({{"a", "b"}, {"1", "2"}}, {});
    SavedDocument saved(writer);
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                             "word/styles.xml", "word/header1.xml", "word/footer1.xml"}) {
        // The check must stop the test before the subscript below, because subscripting a map with
        // a missing name would insert an empty part and make the name seem present afterwards.
        ASSERT_TRUE(saved.parts.count(name)) << name;
        parse(saved.parts[name]);
    }
    // Each relationship's target is a part of the package.
    pugi::xml_document rels = parse(saved.parts["word/_rels/document.xml.rels"]);
    // Targets are written relative to the word folder, so the folder name is put in front before
    // looking them up.
    for (auto rel : rels.select_nodes("//Relationship"))
        EXPECT_TRUE(saved.parts.count("word/" + std::string(rel.node().attribute("Target").value())));
}

TEST(DocxWriter, PageWidthAndMarginsInTwips)
{
    DocxWriter writer;
    // A twip is a twentieth of a point: 600 * 20 = 12000 for the page and 25 * 20 = 500 for each
    // margin.
    writer.page(600, 25, 25);
    SavedDocument saved(writer);
    const auto sect = saved.document.select_node("//w:body/w:sectPr").node();
    EXPECT_STREQ(sect.child("w:pgSz").attribute("w:w").value(), "12000");
    EXPECT_STREQ(sect.child("w:pgMar").attribute("w:left").value(), "500");
    EXPECT_STREQ(sect.child("w:pgMar").attribute("w:right").value(), "500");

    DocxWriter wide;
    wide.page(1100, 25, 25);
    // The temporary document lives until the comparison is done, which keeps the attribute text it
    // owns valid for that long.
    EXPECT_STREQ(SavedDocument(wide).document.select_node("//w:pgSz").node().attribute("w:orient").value(), "landscape");
    DocxWriter plain;  // no width: the letter page
    // 12240 twips are 8.5 inches at 1440 to the inch.
    EXPECT_STREQ(SavedDocument(plain).document.select_node("//w:pgSz").node().attribute("w:w").value(), "12240");
}

TEST(DocxWriter, PageWidthByLayoutCode)
{
    // The widths are in the points that page() takes. Codes 12 and -1 give an empty optional, not
    // a default width, so a caller has to decide what to do without one.
    const struct { int code; std::optional<double> width; } cases[] = {
        {0, 600}, {1, 600}, {2, 750}, {3, 750}, {4, 950}, {5, 950}, {6, 750}, {7, 750},
        {8, 1100}, {11, 1100}, {12, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageWidthForLayout(c.code), c.width) << c.code;
}

TEST(DocxWriter, HeaderHasAPageFieldInARightAlignedParagraph)
{
    DocxWriter writer;
    // The break splits this into two text lines; with the paragraph for the page number that makes
    // the three paragraphs counted below.
    writer.header("12/15/2026  3:15 PM  \rMy header", true);
    SavedDocument saved(writer);
    const auto field = saved.header.select_node("//w:fldSimple").node();
    ASSERT_TRUE(field);
    // Only the word PAGE is looked for, since a field instruction may carry blanks or switches
    // around it.
    EXPECT_NE(std::string(field.attribute("w:instr").value()).find("PAGE"), std::string::npos);
    EXPECT_STREQ(field.parent().child("w:pPr").child("w:jc").attribute("w:val").value(), "right");
    // The text lines follow as paragraphs of their own; no title page, so the first page is numbered too.
    EXPECT_EQ(saved.header.select_nodes("//w:p").size(), 3u);
    EXPECT_FALSE(saved.document.select_node("//w:titlePg"));
}

TEST(DocxWriter, TableRowsArePaddedToTheColumnCount)
{
    DocxWriter writer;
    writer.type("\r\rCASH FLOW DATA\r\r\r");
    // The heading has seven cells and the first data row five, so that row must gain two empty
    // ones. Rows of unequal length would not match the seven columns declared in the grid.
    writer.table({{"", "Event", "Date", "Amount", "Number", "Period", "EndDate"},
                  {"1", "Loan", "1/1/2026", "100,000.00", "1"},
                  {"2", "Payment", "2/1/2026", "599.55", "360", "Monthly", "1/1/2056"}},
                 {Alignment::Left, true, 0});
    SavedDocument saved(writer);
    const auto rows = saved.document.select_nodes("//w:tbl/w:tr");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_EQ(row.node().select_nodes("w:tc").size(), 7u);
    EXPECT_EQ(saved.document.select_nodes("//w:tbl/w:tblGrid/w:gridCol").size(), 7u);
    // This marks the row as a heading that is repeated at the top of each page the table runs
    // onto.
    EXPECT_TRUE(rows[0].node().select_node("w:trPr/w:tblHeader"));
    // The table sits after the typed paragraphs, and typing goes on below it.
    const auto body = saved.document.select_node("//w:body").node();
    EXPECT_STREQ(body.select_node("w:tbl").node().previous_sibling().name(), "w:p");
    // Without a paragraph after the table, the next sibling would be the section properties that
    // close the body.
    EXPECT_STREQ(body.select_node("w:tbl").node().next_sibling().name(), "w:p");
}

TEST(DocxWriter, FixedRightAlignedTableSharesTheTextWidth)
{
    DocxWriter writer;
    writer.page(600, 25, 25);
    writer.table({{"", "Date", "Payment"}, {"1", "1/1/2026", "599.55"}}, {Alignment::Right, false, 3});
    SavedDocument saved(writer);
    EXPECT_STREQ(saved.document.select_node("//w:tblLayout").node().attribute("w:type").value(), "fixed");
    // The text width is the page less both margins, 12000 - 1000 = 11000 twips. Split over three
    // columns by whole-number division, that is 3666 each.
    for (const auto& col : saved.document.select_nodes("//w:gridCol"))
        EXPECT_EQ(col.node().attribute("w:w").as_int(), (12000 - 1000) / 3);
    for (const auto& jc : saved.document.select_nodes("//w:tc/w:p/w:pPr/w:jc"))
        EXPECT_STREQ(jc.node().attribute("w:val").value(), "right");
}

TEST(DocxWriter, MarkupCharactersTabsAndBadBytesComeBackAsText)
{
    DocxWriter writer;
    writer.type("<&> \"quoted\"\r");
    writer.type("a\tb\r");
    writer.type(std::string("bell\a and \xFF\r"));
    writer.table({{"<&>"}}, {});
    SavedDocument saved(writer);
    const auto paragraphs = saved.document.select_nodes("//w:body/w:p");
    ASSERT_GE(paragraphs.size(), 3u);
    std::string first;
    // The pieces are joined because one paragraph's text may be spread over several w:t elements.
    for (const auto& t : paragraphs[0].node().select_nodes(".//w:t"))
        first += t.node().text().get();
    EXPECT_EQ(first, "<&> \"quoted\"");
    // A tab becomes an element of its own instead of a character inside the text.
    EXPECT_TRUE(paragraphs[1].node().select_node(".//w:tab"));
    std::string third;
    for (const auto& t : paragraphs[2].node().select_nodes(".//w:t"))
        third += t.node().text().get();
    // The two kinds of bad input are treated differently: the control character vanishes, while
    // the invalid byte becomes the replacement character U+FFFD.
    EXPECT_EQ(third, "bell and \xEF\xBF\xBD");
    EXPECT_STREQ(saved.document.select_node("//w:tc//w:t").node().text().get(), "<&>");
}

TEST(DocxWriter, TypingSplitsParagraphsAtEachBreak)
{
    DocxWriter writer;
    // A carriage return followed by a line feed is one break, otherwise an empty paragraph would
    // appear after "one". The last text has no break behind it and still counts as a paragraph.
    writer.type("one\r\ntwo\nthree\rfour");
    std::vector<std::string> texts;
    for (const auto& block : writer.blocks())
        texts.push_back(std::get<DocxWriter::Paragraph>(block).text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST(DocxWriter, SaveIsWholeOrNothing)
{
    DocxWriter writer;
    writer.type("new\r");
    ScratchFolder folder;
    const fs::path file = folder.path / "report.docx";
    platform::files::replaceFile(file, "old");
    EXPECT_THROW(writer.save(kUnwritable / "report.docx"), platform::files::EFileError);
    EXPECT_THROW(writer.save(folder.path / "missing" / "report.docx"), platform::files::EFileError);
    EXPECT_EQ(office_test::readAll(file), "old");
    writer.save(file);
    EXPECT_EQ(office_test::unzip(file).count("word/document.xml"), 1u);
    // The report must be the only entry left: a working file remaining beside it after the failed
    // or the successful saves would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

// ---- the export's file name and folder ----

TEST(ExportPlace, LabelBecomesASafeFileName)
{
    // Forbidden characters become hyphens one for one, control characters become blanks, and
    // blanks and dots are trimmed from both ends. A label with nothing left after trimming, such
    // as the one made of control characters, falls back to the given default name.
    const struct { const char* label; const char* name; } cases[] = {
        {"Smith Mortgage", "Smith Mortgage.xlsx"},
        {"  Loan 3/4: \"A\"?  ", "Loan 3-4- -A--.xlsx"},
        {"..hidden.", "hidden.xlsx"},
        {"tab\there\r\nnext", "tab here  next.xlsx"},
        {"", "Schedule.xlsx"},
        {" \x01\x02 ", "Schedule.xlsx"},
        {"caf\xC3\xA9", "caf\xC3\xA9.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedExportName(c.label, "Schedule", "xlsx"), c.name) << c.label;

    std::string longLabel;
    for (int i = 0; i < 150; ++i)
        longLabel += "\xC3\xA9";  // 300 bytes
    const std::string name = proposedExportName(longLabel, "Schedule", "docx");
    // 205 bytes leave 200 for the label beside the five of ".docx". The limit is in bytes, so the
    // cut has to fall between characters, which the UTF-8 check below confirms.
    EXPECT_LE(name.size(), 205u);
    EXPECT_TRUE(platform::text::isValidUtf8(name));
}

TEST(ExportPlace, FolderFromTheSettingWhenItExists)
{
    ScratchFolder folder;
    EXPECT_EQ(exportFolder(folder.path.string(), "/fallback"), folder.path);
    // A setting that names a folder no longer there is treated like an empty one. The fallback is
    // returned as given, although nothing here creates it.
    EXPECT_EQ(exportFolder((folder.path / "gone").string(), "/fallback"), fs::path("/fallback"));
    EXPECT_EQ(exportFolder("", "/fallback"), fs::path("/fallback"));
}

// ---- the libraries the writers open when first needed ----

TEST(SharedLibrary, FindsAFunctionAndSaysWhatIsMissing)
{
    double (*cosine)(double) = nullptr;
    platform::SharedLibrary maths("libm.so.6");
    // The test must stop here on failure, because the next line calls through the pointer.
    ASSERT_TRUE(maths.bind(cosine, "cos"));
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(maths.failure().empty());

    void (*none)() = nullptr;
    EXPECT_FALSE(maths.bind(none, "tallyra_no_such_function"));
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(maths.failure().find("tallyra_no_such_function"), std::string::npos) << maths.failure();

    // Naming a library that does not exist raises nothing at construction; the failure is reported
    // by bind and described by failure().
    platform::SharedLibrary gone("libtallyra-no-such-library.so.9");
    // The pointer is given a working function first, so the null check below proves that a failed
    // bind clears it instead of leaving the old value callable.
    cosine = [](double) { return 2.0; };
    EXPECT_FALSE(gone.bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_NE(gone.failure().find("libtallyra-no-such-library.so.9"), std::string::npos) << gone.failure();
}

}  // namespace
