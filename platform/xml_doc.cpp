/*
 * Reads XML from windows-1252 or UTF-8 bytes into a pugixml tree and writes it back as
 * windows-1252. Parsing settles the encoding first and hands the parser UTF-8 in either case, so
 * the tree and the text helpers deal in UTF-8 only. Saving runs the other way: print, drop what
 * XML cannot hold, convert, then set the line ends. File errors on load and save are turned into
 * EXmlError.
 */
#include "platform/xml_doc.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/codec.h"
#include "platform/files.h"

namespace platform::xml {

namespace {

// The encoding named by a leading declaration, lower case; empty when there is none.
std::string declaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const std::string_view decl = bytes.substr(0, bytes.find("?>"));
    const auto at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const auto open = decl.find_first_of("\"'", at);
    if (open == std::string_view::npos)
        return {};
    // The closing quote must be of the kind that opened the name. Without one the name comes out
    // empty and counts as not declared.
    const auto close = decl.find(decl[open], open + 1);
    std::string enc(decl.substr(open + 1, close == std::string_view::npos ? 0 : close - open - 1));
    std::transform(enc.begin(), enc.end(), enc.begin(), [](unsigned char c) { return std::tolower(c); });
    return enc;
}

// Expects bare LF line ends: a CR LF in the input would become CR CR LF.
std::string crlf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

pugi::xml_node findChild(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && name == n.name())
            return n;
    return {};
}

pugi::xml_node child(pugi::xml_node parent, std::string_view name)
{
    if (pugi::xml_node found = findChild(parent, name))
        return found;
    // The copy supplies the terminating zero that a string_view need not have.
    return parent.append_child(std::string(name).c_str());
}

std::string text(pugi::xml_node node)
{
    return node ? std::string(node.text().get()) : std::string();
}

void setText(pugi::xml_node node, std::string_view value)
{
    // Child elements go as well as text; attributes stay.
    while (node.first_child())
        node.remove_child(node.first_child());
    node.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
}

Document Document::parse(std::string_view bytes)
{
    // The byte order mark goes first, because the declaration is looked for at offset 0.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::string enc = declaredEncoding(bytes);
    // UTF-8 needs both a fitting (or no) declaration and valid bytes. A lone E9 byte without a
    // declaration is not valid UTF-8, so it is read as windows-1252 "é"; any other declared
    // encoding is read that way too.
    const bool utf8 = (enc.empty() || enc == "utf-8" || enc == "utf8") && platform::text::isValidUtf8(bytes);
    const std::string text = utf8 ? std::string(bytes) : platform::text::cp1252ToUtf8(bytes);
    Document d;
    // Without parse_doctype a DTD is skipped, so no entity, internal or external, is ever expanded.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    // The explicit encoding overrules the declaration, which may still say windows-1252. An error
    // offset counts in this converted text, not in the file's bytes.
    const pugi::xml_parse_result r = d.doc_.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!r)
        throw EXmlError(EXmlError::kParse,
                        std::string(r.description()) + " at offset " + std::to_string(r.offset) + ".");
    return d;
}

Document Document::load(const std::filesystem::path& file, std::size_t maxBytes)
{
    std::string bytes;
    try {
        bytes = platform::files::readFile(file, maxBytes);
    } catch (const platform::files::EFileError& e) {
        throw EXmlError(EXmlError::kRead, e.what());
    }
    return parse(bytes);
}

pugi::xml_node Document::root(std::string_view name)
{
    return child(doc_, name);
}

std::string Document::serialize() const
{
    // XML 1.0 has no form for most control characters, not even as a reference: they are left out, as is
    // what XML cannot hold at all, so that every parser reads the file and not only our own.
    std::ostringstream out;
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling())
        if (n.type() != pugi::node_declaration)
            n.print(out, "\t", pugi::format_indent | pugi::format_skip_control_chars, pugi::encoding_utf8);
    return std::string(kDeclaration) + "\r\n" +
           crlf(platform::text::utf8ToCp1252(platform::text::xmlSafeUtf8(out.str())));
}

void Document::save(const std::filesystem::path& file) const
{
    try {
        // serialize() finishes before replaceFile starts, so a failure in it leaves the file
        // untouched.
        platform::files::replaceFile(file, serialize());
    } catch (const platform::files::EFileError& e) {
        throw EXmlError(EXmlError::kWrite, e.what());
    }
}

std::string joinLinesCp1252(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += platform::text::utf8ToCp1252(line) + "\r\n";
    return out;
}

}  // namespace platform::xml
