// XML documents as the original wrote them: the windows-1252 declaration line, one TAB per level,
// CR LF line ends, elements found or created by name. External entities are never resolved.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/coded_exception.h"

namespace platform::xml {

inline constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="windows-1252"?>)";

class EXmlError : public ECodedException {
public:
    static constexpr int kParse = 1;
    static constexpr int kRead = 2;
    static constexpr int kWrite = 3;
    using ECodedException::ECodedException;
};

// The first child element of that name, created (appended) when missing. parent must not be null.
pugi::xml_node child(pugi::xml_node parent, std::string_view name);
// The first child element of that name, or a null node.
pugi::xml_node findChild(pugi::xml_node parent, std::string_view name);
// The element's text (UTF-8), empty for a null node.
std::string text(pugi::xml_node node);
// Replaces the element's content with one text.
void setText(pugi::xml_node node, std::string_view value);

class Document {
public:
    Document() = default;
    // Parses bytes in windows-1252 (as the declaration says, or when they are not UTF-8) or UTF-8.
    // Raises EXmlError (kParse) with the parser's reason and offset.
    static Document parse(std::string_view bytes);
    // Reads and parses a file of at most maxBytes. Raises EXmlError (kRead, kParse).
    static Document load(const std::filesystem::path& file, std::size_t maxBytes = 64u << 20);

    pugi::xml_document& dom() { return doc_; }
    const pugi::xml_document& dom() const { return doc_; }
    // The top-level element of that name, created when missing.
    pugi::xml_node root(std::string_view name);
    // The document as windows-1252 bytes: the declaration line first, TAB indent, CR LF.
    std::string serialize() const;
    // serialize() written through an atomic replace. Raises EXmlError (kWrite); the old file stays whole.
    void save(const std::filesystem::path& file) const;

private:
    pugi::xml_document doc_;
};

// Lines (UTF-8) as a windows-1252 text with CR LF after every line.
std::string joinLinesCp1252(const std::vector<std::string>& lines);

}  // namespace platform::xml
