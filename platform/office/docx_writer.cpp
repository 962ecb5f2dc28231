/*
 * Builds a word-processing document in memory and writes it out as a ZIP package of XML parts.
 * Text and tables collect as finished blocks while one paragraph stays open for further typing.
 * Page size, margins, header and footer are read only when output is made, so they can be set
 * before or after the text. Saving runs parts(), which turns this state into XML strings, then
 * package(), which zips them through libzip, then a file replacement. Output leaves the state
 * unchanged, so typing can go on afterwards.
 */
#include "platform/office/docx_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <pugixml.hpp>
#include <zip.h>

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/office/office_error.h"
#include "platform/shared_library.h"

namespace platform::office {

namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr int kTwipsPerPoint = 20;
constexpr int kLetterWidth = 12240, kLetterHeight = 15840;  // 8.5 x 11 inches
constexpr int kCellMargins = 2 * 108 + 80;  // the default left and right cell margins, and a little air
constexpr int kTwipsPerChar = 130;  // a character of the 10-point body font, with room for wide letters and bold

int twips(double points) { return static_cast<int>(std::lround(points * kTwipsPerPoint)); }

// Splits on CR LF, CR or LF.
std::vector<std::string> lines(std::string_view text)
{
    // Starting with one empty string means empty text still gives one line, and a closing break
    // gives an empty last one: "a", CR LF, "b", LF becomes "a", "b" and "". addTable() relies on
    // this, because a table cell must hold at least one paragraph.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    return out;
}

std::string serialise(const pugi::xml_document& doc)
{
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
    } writer;
    // The documents passed in already hold a node from declare(), so pugixml does not add its own
    // declaration, which would lack the encoding and standalone attributes. Raw format puts no
    // indents or line breaks between elements.
    doc.save(writer, "", pugi::format_raw);
    // The string is a member of a local, not a local itself, so without std::move it would be
    // copied.
    return std::move(writer.out);
}

void declare(pugi::xml_document& doc)
{
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
}

pugi::xml_node start(pugi::xml_document& doc, const char* root)
{
    declare(doc);
    auto node = doc.append_child(root);
    node.append_attribute("xmlns:w") = kW;
    node.append_attribute("xmlns:r") = kR;
    return node;
}

void attr(pugi::xml_node node, const char* name, const char* value) { node.append_attribute(name) = value; }
void attr(pugi::xml_node node, const char* name, int value) { node.append_attribute(name) = value; }

// Runs for a text: tabs become tab elements, blanks are kept as typed.
void addRuns(pugi::xml_node paragraph, std::string_view text, bool bold)
{
    // One run is made per stretch between tabs, and the tab closes its run. For "a", tab, "b" the
    // first pass writes "a" and a tab element and moves on to 2, the second writes "b" and moves
    // on to 4, past the size of 3, which ends the loop.
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t tab = std::min(text.find('\t', from), text.size());
        auto run = paragraph.append_child("w:r");
        if (bold)
            run.append_child("w:rPr").append_child("w:b");
        if (tab > from) {
            auto t = run.append_child("w:t");
            attr(t, "xml:space", "preserve");
            t.text().set(std::string(text.substr(from, tab - from)).c_str());
        }
        // Text that ends in a tab brings one more pass with nothing left to write, and the run
        // made for it is taken out again.
        if (tab < text.size())
            run.append_child("w:tab");
        else if (tab == from && from != 0)
            paragraph.remove_child(run);
        from = tab + 1;
    }
}

pugi::xml_node addParagraph(pugi::xml_node parent, std::string_view text, const char* style = nullptr,
                            const char* jc = nullptr, bool bold = false)
{
    // Child order matters to the schema: w:pPr comes before the runs, and w:pStyle before w:jc
    // inside it. Empty text gives a paragraph without runs, which still takes up a line.
    auto p = parent.append_child("w:p");
    if (style || jc) {
        auto pPr = p.append_child("w:pPr");
        if (style)
            attr(pPr.append_child("w:pStyle"), "w:val", style);
        if (jc)
            attr(pPr.append_child("w:jc"), "w:val", jc);
    }
    if (!text.empty())
        addRuns(p, text, bold);
    return p;
}

void addBorders(pugi::xml_node tblPr)
{
    auto borders = tblPr.append_child("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        auto b = borders.append_child(side);
        attr(b, "w:val", "single");
        // Border widths count in eighths of a point, so 4 is a half-point line.
        attr(b, "w:sz", 4);
        attr(b, "w:space", 0);
        attr(b, "w:color", "808080");
    }
}

std::vector<int> columnWidths(const DocxWriter::Table& table, int textWidth)
{
    // Needs at least one row with at least one cell, both for front() and for the division below.
    // DocxWriter::table() drops tables that have neither.
    const std::size_t n = table.rows.front().size();
    // Without autofit the columns share the width equally and the remainder is lost: 9360 twips
    // over 7 columns gives 1337 each, with 1 twip unused.
    std::vector<int> widths(n, textWidth / static_cast<int>(n));
    if (!table.spec.autoFit)
        return widths;
    long total = 0;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t chars = 1;
        // The heading is bold, so it needs a little more room than its letters.
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            chars = std::max(chars, text::utf8Length(table.rows[r][c]) + (r == 0 ? 2 : 0));
        // At most 200 characters count, so one very long cell cannot claim more than 26296 twips
        // before scaling. A ten-letter heading over shorter cells counts as 12 and gets 12 * 130 +
        // 296 = 1856.
        widths[c] = static_cast<int>(std::min<std::size_t>(chars, 200)) * kTwipsPerChar + kCellMargins;
        total += widths[c];
    }
    // Columns that are too wide together shrink in proportion: 26296 and 1856 in a text width of
    // 9360 become 8742 and 617. None goes below 426 twips, the margins plus one character. Columns
    // that fit are not stretched.
    if (total > textWidth)
        for (int& w : widths)
            w = std::max(kCellMargins + kTwipsPerChar, static_cast<int>(w * static_cast<long>(textWidth) / total));
    return widths;
}

void addTable(pugi::xml_node body, const DocxWriter::Table& table, int textWidth)
{
    const std::vector<int> widths = columnWidths(table, textWidth);
    auto tbl = body.append_child("w:tbl");
    auto tblPr = tbl.append_child("w:tblPr");
    auto tblW = tblPr.append_child("w:tblW");
    // For autofit, width 0 with type auto leaves the table width to the word processor, and the
    // column widths are then only preferred values. Otherwise the table is fixed at the full text
    // width.
    attr(tblW, "w:w", table.spec.autoFit ? 0 : textWidth);
    attr(tblW, "w:type", table.spec.autoFit ? "auto" : "dxa");
    addBorders(tblPr);
    attr(tblPr.append_child("w:tblLayout"), "w:type", table.spec.autoFit ? "autofit" : "fixed");
    auto grid = tbl.append_child("w:tblGrid");
    for (int w : widths)
        attr(grid.append_child("w:gridCol"), "w:w", w);
    const char* jc = table.spec.alignment == Alignment::Right ? "right" : "left";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // The first row is always the heading: bold, shaded, and marked to repeat at the top of
        // each page the table runs on to.
        const bool heading = r == 0;
        auto tr = tbl.append_child("w:tr");
        if (heading)
            tr.append_child("w:trPr").append_child("w:tblHeader");
        for (std::size_t c = 0; c < widths.size(); ++c) {
            auto tc = tr.append_child("w:tc");
            auto tcPr = tc.append_child("w:tcPr");
            auto tcW = tcPr.append_child("w:tcW");
            attr(tcW, "w:w", widths[c]);
            attr(tcW, "w:type", "dxa");
            if (heading) {
                auto shd = tcPr.append_child("w:shd");
                attr(shd, "w:val", "clear");
                attr(shd, "w:color", "auto");
                attr(shd, "w:fill", "E0E0E0");
            }
            const std::vector<std::string> cellLines = lines(table.rows[r][c]);
            for (const auto& line : cellLines)
                addParagraph(tc, line, nullptr, jc, heading);
        }
    }
}

std::string headerPart(const char* root, std::string_view text, const char* style, bool pageNumberRight)
{
    pugi::xml_document doc;
    auto node = start(doc, root);
    if (pageNumberRight) {
        auto p = addParagraph(node, {}, style, "right");
        auto field = p.append_child("w:fldSimple");
        attr(field, "w:instr", " PAGE ");
        // The "1" is only the stored result of the field; the word processor replaces it with the
        // real number when it lays out the page.
        field.append_child("w:r").append_child("w:t").text().set("1");
    }
    if (!text.empty())
        for (const auto& line : lines(text))
            addParagraph(node, line, style);
    // A header or footer needs at least one paragraph, so an empty one stands in when there is
    // neither text nor page number.
    if (!node.first_child())
        addParagraph(node, {}, style);
    return serialise(doc);
}

std::string stylesPart()
{
    pugi::xml_document doc;
    auto styles = start(doc, "w:styles");
    auto rPr = styles.append_child("w:docDefaults").append_child("w:rPrDefault").append_child("w:rPr");
    auto fonts = rPr.append_child("w:rFonts");
    for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"})
        attr(fonts, a, "Arial");
    // Font sizes count in half points, so 20 is 10 points. kTwipsPerChar is set for this size, so
    // a change here needs a change there, or autofit columns come out too narrow or too wide.
    attr(rPr.append_child("w:sz"), "w:val", 20);
    attr(rPr.append_child("w:szCs"), "w:val", 20);
    auto spacing = styles.child("w:docDefaults").append_child("w:pPrDefault").append_child("w:pPr").append_child("w:spacing");
    attr(spacing, "w:after", 0);
    // With the "auto" rule this counts in 240ths of a line, so 240 is single spacing.
    attr(spacing, "w:line", 240);
    attr(spacing, "w:lineRule", "auto");
    const struct { const char* type; const char* id; const char* name; bool isDefault; } list[] = {
        {"paragraph", "Normal", "Normal", true},
        {"paragraph", "Header", "header", false},
        {"paragraph", "Footer", "footer", false},
        {"table", "TableNormal", "Normal Table", true},
    };
    // The ids Header and Footer must match the style names parts() hands to headerPart(); both
    // inherit from Normal.
    for (const auto& s : list) {
        auto style = styles.append_child("w:style");
        attr(style, "w:type", s.type);
        if (s.isDefault)
            attr(style, "w:default", 1);
        attr(style, "w:styleId", s.id);
        attr(style.append_child("w:name"), "w:val", s.name);
        if (std::string_view(s.type) == "paragraph" && !s.isDefault)
            attr(style.append_child("w:basedOn"), "w:val", "Normal");
    }
    return serialise(doc);
}

std::string relationships(std::initializer_list<std::array<const char*, 3>> rels)
{
    pugi::xml_document doc;
    declare(doc);
    auto root = doc.append_child("Relationships");
    attr(root, "xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (const auto& [id, type, target] : rels) {
        auto rel = root.append_child("Relationship");
        attr(rel, "Id", id);
        attr(rel, "Type", type);
        attr(rel, "Target", target);
    }
    return serialise(doc);
}

std::string contentTypes()
{
    pugi::xml_document doc;
    declare(doc);
    auto types = doc.append_child("Types");
    attr(types, "xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    auto def = types.append_child("Default");
    attr(def, "Extension", "rels");
    attr(def, "ContentType", "application/vnd.openxmlformats-package.relationships+xml");
    def = types.append_child("Default");
    attr(def, "Extension", "xml");
    attr(def, "ContentType", "application/xml");
    // These entries override the plain XML default for the parts that have a more exact type. A
    // new part in parts() that needs its own type must be listed here under the same path, with a
    // leading slash.
    for (const auto& [part, kind] : {std::pair{"/word/document.xml", "document.main+xml"},
                                     std::pair{"/word/styles.xml", "styles+xml"},
                                     std::pair{"/word/header1.xml", "header+xml"},
                                     std::pair{"/word/footer1.xml", "footer+xml"}}) {
        auto o = types.append_child("Override");
        attr(o, "PartName", part);
        attr(o, "ContentType", (wml + kind).c_str());
    }
    return serialise(doc);
}

[[noreturn]] void zipFailed(const char* what)
{
    throw EOfficeError(EOfficeError::kWrite, std::string("The document could not be packed: ") + what);
}

// libzip, opened at the first document rather than at every start of the program.
#define LIBZIP_FUNCTIONS(F) \
    F(zip_error_init) \
    F(zip_source_buffer_create) \
    F(zip_error_strerror) \
    F(zip_source_keep) \
    F(zip_open_from_source) \
    F(zip_source_free) \
    F(zip_source_buffer) \
    F(zip_file_add) \
    F(zip_strerror) \
    F(zip_discard) \
    F(zip_close) \
    F(zip_source_stat) \
    F(zip_source_open) \
    F(zip_source_error) \
    F(zip_source_read) \
    F(zip_source_close)

TALLYRA_LIBRARY_TABLE(ZipApi, LIBZIP_FUNCTIONS);

const ZipApi& libzip()
{
    // Loaded once, on the first call. If loading throws, the static stays uninitialised and the
    // next call tries again.
    static const ZipApi loaded =
        platform::OpenLibrary<ZipApi>(TALLYRA_LIBZIP_SONAME, [](const std::string& why) { zipFailed(why.c_str()); });
    return loaded;
}

// Drops one reference to a libzip source on every way out of a scope, exceptions included. It must
// not be copied, as each copy would drop the same reference. The library is already loaded by the
// time package() makes one, so the destructor does not trigger loading.
struct ZipSource {
    zip_source_t* p;
    ~ZipSource() { libzip().zip_source_free(p); }
};

}  // namespace

std::optional<double> pageWidthForLayout(int layoutCode)
{
    static constexpr double kWidths[] = {600, 600, 750, 750, 950, 950, 750, 750, 1100, 1100, 1100, 1100};
    // Valid codes are 0 to 11: code 4 gives 950, while -1 and 12 give no value, which page() takes
    // as letter width.
    if (layoutCode < 0 || layoutCode >= static_cast<int>(std::size(kWidths)))
        return std::nullopt;
    return kWidths[layoutCode];
}

void DocxWriter::page(std::optional<double> widthPt, double leftPt, double rightPt)
{
    // A width or margin that would leave no room for text keeps the page as it was.
    const double width = widthPt.value_or(kLetterWidth / double(kTwipsPerPoint));
    // The finite checks come first because comparisons with NaN are false and would let it
    // through. Width 612 with margins of 72 leaves 468 and is accepted; margins of 300 and 290
    // leave 22, so the call changes nothing. This keeps the text width in parts() positive.
    if (!std::isfinite(width) || !std::isfinite(leftPt) || !std::isfinite(rightPt) || leftPt < 0 || rightPt < 0 ||
        width > 1584 || width - leftPt - rightPt < 36)
        return;
    widthPt_ = widthPt;
    leftPt_ = leftPt;
    rightPt_ = rightPt;
}

void DocxWriter::header(std::string_view text, bool pageNumberRight)
{
    // Line breaks stay in the stored text; headerPart() splits them into paragraphs.
    header_ = text::xmlSafeUtf8(text);
    pageNumberRight_ = pageNumberRight;
}

void DocxWriter::footer(std::string_view text) { footer_ = text::xmlSafeUtf8(text); }

void DocxWriter::type(std::string_view text)
{
    const std::string clean = text::xmlSafeUtf8(text);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == '\r' || clean[i] == '\n') {
            if (clean[i] == '\r' && i + 1 < clean.size() && clean[i + 1] == '\n')
                ++i;
            // A break finishes the open paragraph, even an empty one, so two breaks in a row give
            // a blank line. Text after the last break stays in open_, where the next call carries
            // on. The clear() puts the moved-from string back into a known state.
            blocks_.push_back(Paragraph{std::move(open_)});
            open_.clear();
        } else {
            open_ += clean[i];
        }
    }
}

void DocxWriter::table(std::vector<std::vector<std::string>> rows, const TableSpec& spec)
{
    // A column count of 0 means the widest row decides: rows of 2 and 3 cells give 3 columns.
    std::size_t columns = spec.columns;
    if (columns == 0)
        for (const auto& row : rows)
            columns = std::max(columns, row.size());
    // Returning before the open paragraph is closed means a dropped table does not split the text
    // being typed.
    if (rows.empty() || columns == 0)
        return;
    for (auto& row : rows) {
        // Short rows are filled with empty cells and longer ones are cut. columnWidths() and
        // addTable() index every row by the same column count, so they depend on this.
        row.resize(columns);
        for (auto& cell : row)
            cell = text::xmlSafeUtf8(cell);
    }
    // Text typed before the table stays in its own paragraph above it.
    if (!open_.empty()) {
        blocks_.push_back(Paragraph{std::move(open_)});
        open_.clear();
    }
    blocks_.push_back(Table{std::move(rows), spec});
    // The stored spec carries the count actually used, so readers of blocks() do not see a 0.
    std::get<Table>(blocks_.back()).spec.columns = columns;
}

std::vector<DocxWriter::Block> DocxWriter::blocks() const
{
    // Works on a copy, so the open paragraph stays open. Unlike parts(), it leaves that paragraph
    // out when it is empty.
    std::vector<Block> out = blocks_;
    if (!open_.empty())
        out.push_back(Paragraph{open_});
    return out;
}

std::vector<std::pair<std::string, std::string>> DocxWriter::parts() const
{
    // Each measure is rounded to twips on its own, with the same calls as for w:pgSz and w:pgMar
    // below, so tables fit the page as written. Letter width with margins of 72 points gives 12240
    // - 1440 - 1440 = 9360.
    const int pageWidth = widthPt_ ? twips(*widthPt_) : kLetterWidth;
    const int textWidth = pageWidth - twips(leftPt_) - twips(rightPt_);

    pugi::xml_document doc;
    auto body = start(doc, "w:document").append_child("w:body");
    for (const auto& block : blocks_) {
        if (const auto* p = std::get_if<Paragraph>(&block))
            addParagraph(body, p->text);
        else
            addTable(body, std::get<Table>(block), textWidth);
    }
    // The document always ends in a paragraph: the one being typed, empty or not.
    addParagraph(body, open_);
    // The section properties must be the last child of the body, so new content has to be added
    // above this point.
    auto sect = body.append_child("w:sectPr");
    auto ref = sect.append_child("w:headerReference");
    attr(ref, "w:type", "default");
    // This id and the footer's must match those in word/_rels/document.xml.rels below, or the
    // header and footer are not found.
    attr(ref, "r:id", "rIdHeader1");
    ref = sect.append_child("w:footerReference");
    attr(ref, "w:type", "default");
    attr(ref, "r:id", "rIdFooter1");
    auto size = sect.append_child("w:pgSz");
    attr(size, "w:w", pageWidth);
    attr(size, "w:h", kLetterHeight);
    // The height is fixed, so only a width above 15840 twips (792 points) makes the page
    // landscape.
    if (pageWidth > kLetterHeight)
        attr(size, "w:orient", "landscape");
    auto margins = sect.append_child("w:pgMar");
    attr(margins, "w:top", 1440);
    attr(margins, "w:right", twips(rightPt_));
    attr(margins, "w:bottom", 1440);
    attr(margins, "w:left", twips(leftPt_));
    attr(margins, "w:header", 720);
    attr(margins, "w:footer", 720);
    attr(margins, "w:gutter", 0);

    // The c_str() pointers below belong to temporaries that live until the return expression is
    // complete; relationships() has built its string by then.
    const std::string rel = kRelTypes;
    return {
        {"[Content_Types].xml", contentTypes()},
        {"_rels/.rels", relationships({{"rId1", (rel + "officeDocument").c_str(), "word/document.xml"}})},
        {"word/document.xml", serialise(doc)},
        {"word/_rels/document.xml.rels",
         relationships({{"rIdStyles", (rel + "styles").c_str(), "styles.xml"},
                        {"rIdHeader1", (rel + "header").c_str(), "header1.xml"},
                        {"rIdFooter1", (rel + "footer").c_str(), "footer1.xml"}})},
        {"word/styles.xml", stylesPart()},
        {"word/header1.xml", headerPart("w:hdr", header_, "Header", pageNumberRight_)},
        {"word/footer1.xml", headerPart("w:ftr", footer_, "Footer", false)},
    };
}

std::string DocxWriter::package() const
{
    // Must outlive zip_close(): libzip is given pointers into these strings, not copies, and reads
    // them only when the archive is closed.
    const auto files = parts();
    zip_error_t error;
    libzip().zip_error_init(&error);
    ZipSource buffer{libzip().zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer.p)
        zipFailed(libzip().zip_error_strerror(&error));
    // A successful open hands one reference to the archive, which drops it on closing. The extra
    // one keeps the buffer alive so the packed bytes can be read back.
    libzip().zip_source_keep(buffer.p);
    zip_t* archive = libzip().zip_open_from_source(buffer.p, ZIP_TRUNCATE, &error);
    if (!archive) {
        libzip().zip_source_free(buffer.p);  // the extra reference taken above
        zipFailed(libzip().zip_error_strerror(&error));
    }
    for (const auto& [name, bytes] : files) {
        zip_source_t* part = libzip().zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // Once added, the part belongs to the archive; if adding fails it is still ours to free.
        if (!part || libzip().zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0) {
            if (part)
                libzip().zip_source_free(part);
            // The message belongs to the archive, so it is copied before the archive is discarded.
            const std::string why = libzip().zip_strerror(archive);
            libzip().zip_discard(archive);
            zipFailed(why.c_str());
        }
    }
    // Compression and writing happen here. A failed close leaves the archive open, so it still has
    // to be discarded.
    if (libzip().zip_close(archive) < 0) {
        const std::string why = libzip().zip_strerror(archive);
        libzip().zip_discard(archive);
        zipFailed(why.c_str());
    }
    // The buffer now holds the finished package, and its size tells how much to read.
    zip_stat_t stat;
    if (libzip().zip_source_stat(buffer.p, &stat) < 0 || libzip().zip_source_open(buffer.p) < 0)
        zipFailed(libzip().zip_error_strerror(libzip().zip_source_error(buffer.p)));
    std::string out(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = libzip().zip_source_read(buffer.p, out.data(), out.size());
    libzip().zip_source_close(buffer.p);
    // Catches both an error, reported as -1, and a short read.
    if (read != static_cast<zip_int64_t>(out.size()))
        zipFailed("the packed bytes could not be read back");
    return out;
}

// The package is complete before replaceFile() is called, so a packing failure leaves the target
// untouched.
void DocxWriter::save(const std::filesystem::path& target) const { files::replaceFile(target, package()); }

}  // namespace platform::office
