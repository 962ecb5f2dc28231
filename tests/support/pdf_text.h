// The text of a PDF that Qt's PDF printer wrote, read back without outside tools: each page's glyphs with
// their positions in points from the page's top left, and the page's lines as text. Qt places every glyph
// on its own ("x y Td <glyph> Tj") and maps the glyphs back to characters through each font's ToUnicode
// table; that is all this reader understands, which is enough to check what a report printed and where.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace pdf_text {

// Recovers placed text from a PDF by scanning its bytes. Read splits the file into numbered
// objects with inflated streams, turns each font's ToUnicode stream into a table from code to
// character, and files those tables under the resource names that pages use. Each page's content
// stream then goes through Interpret, which appends glyphs to the Page, and Lines sorts these into
// rows of text. The order matters: Interpret needs the page height and the font tables, and Lines
// needs the glyphs.
struct Glyph {
    double x = 0, y = 0;  // points; y grows downwards from the page's top edge
    double size = 0;      // the font's size on the page, points
    char32_t ch = 0;
};

// The height has to be set before glyphs are added, because their y is measured down from it.
struct Page {
    double width = 0, height = 0;  // points
    std::vector<Glyph> glyphs;
    std::vector<std::string> lines;  // top to bottom, a blank where glyphs stand apart
    std::string text() const
    {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
};

namespace detail {

struct Object {
    std::string dict;
    std::string stream;  // inflated when it was compressed
};

// Inflates piece by piece until zlib returns something other than Z_OK, be it the end of the
// stream, an error or a lack of input. Output gained before an error is kept, so damaged data
// gives a shorter text and not a failure.
inline std::string Inflate(const std::string& in)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    // zlib declares the input pointer without const but does not write through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    std::array<char, 65536> chunk{};
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - z.avail_out);
    }
    inflateEnd(&z);
    return out;
}

// Finds objects by their text markers, without the cross-reference table. Only generation 0 is
// matched, and an object missing its "endobj" ends the scan.
inline std::map<int, Object> Objects(const std::string& file)
{
    std::map<int, Object> objects;
    std::size_t at = 0;
    while ((at = file.find(" 0 obj", at)) != std::string::npos) {
        std::size_t start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(file[start - 1]))) --start;
        // For "12 0 obj", at is the blank after 12 and start has walked back to the 1, so the
        // number is 12.
        const int number = std::atoi(file.substr(start, at - start).c_str());
        const std::size_t bodyStart = at + 6;
        const std::size_t end = file.find("endobj", bodyStart);
        if (end == std::string::npos) break;
        Object o;
        const std::size_t s = file.find("stream", bodyStart);
        if (s != std::string::npos && s < end) {
            o.dict = file.substr(bodyStart, s - bodyStart);
            // Skips the keyword's six letters; the line end after it is not part of the data
            // either and would spoil the inflating.
            std::size_t data = s + 6;
            if (file.compare(data, 2, "\r\n") == 0) data += 2;
            else if (file[data] == '\n') data += 1;
            std::size_t stop = file.rfind("endstream", end);
            while (stop > data && (file[stop - 1] == '\n' || file[stop - 1] == '\r')) --stop;
            std::string raw = file.substr(data, stop - data);
            o.stream = o.dict.find("/FlateDecode") != std::string::npos ? Inflate(raw) : raw;
        } else {
            o.dict = file.substr(bodyStart, end - bodyStart);
        }
        // A number that occurs again replaces the earlier object.
        objects[number] = std::move(o);
        // Going on from the end of this object keeps bytes in its body from being taken for the
        // start of another.
        at = end;
    }
    return objects;
}

// The object number behind "key N 0 R" in a dictionary, or -1.
inline int Reference(const std::string& dict, const std::string& key)
{
    // The blank belongs to the search, so that "/Font" does not match "/FontName".
    std::size_t at = dict.find(key + " ");
    if (at == std::string::npos) return -1;
    std::istringstream in(dict.substr(at + key.size()));
    int n = -1, g = 0;
    std::string r;
    in >> n >> g >> r;
    // The word read may run on, as in "R/Next" or "R>>", so only its first letter counts. For a
    // plain number or an array r stays empty, and the result is -1.
    return !r.empty() && r[0] == 'R' ? n : -1;
}

inline unsigned Hex(const std::string& s) { return static_cast<unsigned>(std::strtoul(s.c_str(), nullptr, 16)); }

// bfchar and bfrange entries of a ToUnicode table: glyph code -> character.
inline std::map<unsigned, char32_t> CMap(const std::string& text)
{
    std::map<unsigned, char32_t> map;
    // Collects what stands between each pair of angle brackets, in order.
    auto hexes = [](const std::string& s) {
        std::vector<std::string> out;
        for (std::size_t i = 0; (i = s.find('<', i)) != std::string::npos;) {
            const std::size_t j = s.find('>', i);
            if (j == std::string::npos) break;
            out.push_back(s.substr(i + 1, j - i - 1));
            i = j + 1;
        }
        return out;
    };
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        // The section is remembered from line to line, as the entries stand on the lines after the
        // begin marker, one entry to a line.
        if (line.find("beginbfchar") != std::string::npos) section = "char";
        else if (line.find("beginbfrange") != std::string::npos) section = "range";
        else if (line.find("endbf") != std::string::npos) section.clear();
        else if (!section.empty()) {
            const std::vector<std::string> h = hexes(line);
            if (section == "char" && h.size() >= 2) map[Hex(h[0])] = Hex(h[1]);
            if (section == "range" && h.size() >= 3) {
                const unsigned lo = Hex(h[0]), hi = Hex(h[1]);
                const bool list = line.find('[') != std::string::npos;
                // The cap on c - lo ends the loop even if hi is the largest unsigned value, where
                // c <= hi would hold forever.
                for (unsigned c = lo; c <= hi && c - lo < 65536; ++c) {
                    if (list && 2 + (c - lo) >= h.size()) break;
                    // With lo 3 and hi 5, code 4 takes the second hex of a bracketed list, h[3];
                    // without brackets it takes the start plus one, so 0041 gives 0042.
                    map[c] = list ? Hex(h[2 + (c - lo)]) : Hex(h[2]) + (c - lo);
                }
            }
        }
    }
    return map;
}

// The six numbers of a PDF matrix: x becomes a*x + c*y + e and y becomes b*x + d*y + f. The order
// of a product matters: a shift by (10, 20) times a matrix that doubles and shifts by (5, 5) gives
// e = 25 and f = 45.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Matrix operator*(const Matrix& m) const  // this, then m
    {
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, e * m.a + f * m.c + m.e,
                e * m.b + f * m.d + m.f};
    }
};

inline void AppendUtf8(std::string& out, char32_t c)
{
    if (c == 0xFB01) out += "fi";  // the ligatures Qt's shaping puts in
    else if (c == 0xFB02) out += "fl";
    else if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes reach up to 0xFFFF; the euro sign, 0x20AC, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the content stream's text operators; fonts maps a resource name to its ToUnicode table.
inline void Interpret(const std::string& content, const std::map<std::string, std::map<unsigned, char32_t>>& fonts,
                      Page& page)
{
    std::vector<Matrix> stack;
    // tm takes text space to user space and ctm takes that to the page; tlm holds the start of the
    // current text line, from which Td moves.
    Matrix ctm, tm, tlm;
    const std::map<unsigned, char32_t>* font = nullptr;
    double fontSize = 0;
    // Operands come before their operator in a PDF, so they are gathered here until an operator
    // word arrives, which reads them from the back.
    std::vector<std::string> operands;
    // A PDF writes its numbers with "." whatever the reader's locale.
    auto number = [&](std::size_t back) {
        // number(1) is the last operand. Callers check the count first, as a short list would be
        // indexed below 0.
        std::string_view t = operands[operands.size() - back];
        // from_chars does not accept a leading plus sign.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    };
    auto show = [&](const std::string& hex) {
        // Each glyph code is four hex digits, so "00030004" holds the codes 3 and 4.
        for (std::size_t i = 0; i + 4 <= hex.size(); i += 4) {
            // tm is not moved on by a glyph's width, so positions are right only where each string
            // holds a single glyph.
            const Matrix at = tm * ctm;
            Glyph g;
            g.x = at.e;
            // PDF measures y upwards from the bottom: on a page 842 high, 742 becomes 100.
            g.y = page.height - at.f;
            // The root of the determinant is the mean scale: size 10 under a scale of 0.5 both
            // ways gives 10 * sqrt(0.25) = 5. The absolute value allows for a flipped axis.
            g.size = fontSize * std::sqrt(std::abs(at.a * at.d - at.b * at.c));
            const unsigned code = Hex(hex.substr(i, 4));
            g.ch = font && font->count(code) ? font->at(code) : U'?';
            page.glyphs.push_back(g);
        }
    };
    std::size_t i = 0;
    while (i < content.size()) {
        const char ch = content[i];
        if (std::isspace(static_cast<unsigned char>(ch))) { ++i; continue; }
        if (ch == '<' && i + 1 < content.size() && content[i + 1] != '<') {
            const std::size_t j = content.find('>', i);
            std::string hex;
            for (std::size_t k = i + 1; k < j; ++k)
                if (std::isxdigit(static_cast<unsigned char>(content[k]))) hex += content[k];
            // The bracket is kept as a mark, by which Tj and TJ tell strings from numbers.
            operands.push_back("<" + hex);
            i = j + 1;
            continue;
        }
        if (ch == '(') {  // literal strings are not Qt's way of writing text: skipped whole
            int depth = 0;
            for (; i < content.size(); ++i) {
                // An escaped parenthesis must not change the depth, so the character after a
                // backslash is passed over.
                if (content[i] == '\\') { ++i; continue; }
                if (content[i] == '(') ++depth;
                if (content[i] == ')' && --depth == 0) break;
            }
            ++i;
            operands.push_back("(");
            continue;
        }
        // Dropping the brackets flattens a TJ array into the operands, its strings beside its
        // spacing numbers.
        if (ch == '[' || ch == ']' || ch == '<' || ch == '>') { ++i; continue; }
        std::size_t j = i;
        while (j < content.size() && !std::isspace(static_cast<unsigned char>(content[j])) &&
               std::string("[]<>()/").find(content[j]) == std::string::npos)
            ++j;
        if (ch == '/') {
            j = i + 1;
            while (j < content.size() && !std::isspace(static_cast<unsigned char>(content[j])) &&
                   std::string("[]<>()/").find(content[j]) == std::string::npos)
                ++j;
        }
        // At least one character is taken, so a stray delimiter such as ")" cannot hold the loop
        // in place.
        const std::string token = content.substr(i, std::max<std::size_t>(j - i, 1));
        i = std::max(j, i + 1);
        if (token[0] == '/' || token[0] == '-' || token[0] == '.' || std::isdigit(static_cast<unsigned char>(token[0]))) {
            operands.push_back(token);
            continue;
        }
        if (token == "q") stack.push_back(ctm);
        else if (token == "Q" && !stack.empty()) { ctm = stack.back(); stack.pop_back(); }
        else if (token == "cm" && operands.size() >= 6)
            ctm = Matrix{number(6), number(5), number(4), number(3), number(2), number(1)} * ctm;
        else if (token == "BT") tm = tlm = Matrix{};
        else if (token == "Tm" && operands.size() >= 6)
            tm = tlm = Matrix{number(6), number(5), number(4), number(3), number(2), number(1)};
        else if ((token == "Td" || token == "TD") && operands.size() >= 2)
            tm = tlm = Matrix{1, 0, 0, 1, number(2), number(1)} * tlm;
        else if (token == "Tf" && operands.size() >= 2) {
            const auto f = fonts.find(operands[operands.size() - 2].substr(1));
            // Points into the caller's map; with no table the glyphs are recorded as "?".
            font = f == fonts.end() ? nullptr : &f->second;
            fontSize = number(1);
        } else if (token == "Tj" || token == "TJ") {
            for (const std::string& o : operands)
                if (o[0] == '<') show(o.substr(1));
        }
        operands.clear();
    }
}

inline void Lines(Page& page)
{
    // Sorting a copy leaves page.glyphs in the order of drawing.
    std::vector<Glyph> g = page.glyphs;
    std::stable_sort(g.begin(), g.end(), [](const Glyph& l, const Glyph& r) { return l.y < r.y; });
    std::vector<std::vector<Glyph>> rows;
    for (const Glyph& x : g) {
        // Heights are compared with the row's first glyph, so small drifts do not add up. At size
        // 10 a glyph up to 3 points lower still joins the row; the tolerance is never under 1
        // point.
        if (rows.empty() || std::abs(rows.back().front().y - x.y) > std::max(1.0, x.size * 0.3)) rows.emplace_back();
        rows.back().push_back(x);
    }
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Glyph& l, const Glyph& r) { return l.x < r.x; });
        std::string line;
        double last = -1e9;
        // Positions are starts of glyphs: at size 10 a blank goes in when two starts lie more than
        // 11 points apart.
        for (const Glyph& x : row) {
            // An advance wider than the widest letter is a gap between two texts, not a glyph's own width.
            if (!line.empty() && line.back() != ' ' && x.x - last > x.size * 1.1) line += ' ';
            // Qt's fonts give the blank the tab's code.
            AppendUtf8(line, x.ch == U'\t' ? U' ' : x.ch);
            last = x.x;
        }
        page.lines.push_back(line);
    }
}

}  // namespace detail

// The pages of the PDF at path; empty when the file cannot be read.
inline std::vector<Page> Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::map<int, detail::Object> objects = detail::Objects(file);
    // Every "/Name N 0 R" whose object is a font with a ToUnicode table names that font.
    std::map<int, std::map<unsigned, char32_t>> byObject;
    // The tables are built in a pass of their own, since a resource dictionary may have a lower
    // number than the fonts it names.
    for (const auto& [n, o] : objects) {
        const int cmap = detail::Reference(o.dict, "/ToUnicode");
        if (cmap >= 0 && objects.count(cmap)) byObject[n] = detail::CMap(objects.at(cmap).stream);
    }
    // Names are kept for the whole file, not for each page, so a name has to mean the same font
    // throughout.
    std::map<std::string, std::map<unsigned, char32_t>> fonts;
    for (const auto& [n, o] : objects) {
        const std::string& d = o.dict;
        for (std::size_t i = 0; (i = d.find('/', i)) != std::string::npos; ++i) {
            std::size_t j = i + 1;
            while (j < d.size() && std::isalnum(static_cast<unsigned char>(d[j]))) ++j;
            // For "/F7 7 0 R" the key is "/F7" and the reference 7, which files that font's table
            // under "F7".
            const int ref = detail::Reference(d.substr(i, std::string::npos), d.substr(i, j - i));
            if (ref >= 0 && byObject.count(ref) && d.compare(i, 11, "/ToUnicode ") != 0)
                fonts[d.substr(i + 1, j - i - 1)] = byObject[ref];
        }
    }
    std::vector<Page> pages;
    // The map runs by object number, so pages come out in that order and not by the page tree.
    for (const auto& [n, o] : objects) {
        // "/Type /Page" is also the beginning of "/Type /Pages", the tree node, which has to be
        // ruled out.
        if (o.dict.find("/Type /Page") == std::string::npos || o.dict.find("/Type /Pages") != std::string::npos) continue;
        Page page;
        // The last two numbers are the upper right corner, which equals width and height when the
        // box starts at 0 0.
        if (const std::size_t box = o.dict.find("/MediaBox"); box != std::string::npos) {
            std::istringstream b(o.dict.substr(o.dict.find('[', box) + 1));
            double x0, y0;
            b >> x0 >> y0 >> page.width >> page.height;
        }
        // Only a single reference is followed; with an array of streams the page stays without
        // glyphs.
        const int contents = detail::Reference(o.dict, "/Contents");
        if (contents >= 0 && objects.count(contents)) detail::Interpret(objects.at(contents).stream, fonts, page);
        detail::Lines(page);
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace pdf_text
