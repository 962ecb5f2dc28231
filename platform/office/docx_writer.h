// A word-processor document (.docx) built in memory and written whole: page width and side margins, a
// header with the page number at the right, a footer, typed paragraphs and bordered tables.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::office {

enum class Alignment { Left, Right };

struct TableSpec {
    Alignment alignment = Alignment::Left;
    // Auto-fitted columns take the width their text needs; fixed ones share the text width evenly.
    bool autoFit = true;
    // The column count; 0 takes the longest row. Shorter rows are padded with empty cells, longer ones cut.
    std::size_t columns = 0;
};

// The page width, in points, for a schedule's column layout code; none (the default page) for other codes.
std::optional<double> pageWidthForLayout(int layoutCode);

class DocxWriter {
public:
    struct Paragraph {
        std::string text;  // may hold tabs
    };
    struct Table {
        std::vector<std::vector<std::string>> rows;  // padded to the column count; row 0 is the heading
        TableSpec spec;
    };
    using Block = std::variant<Paragraph, Table>;

    // Page width (none keeps the default letter width) and left and right margins, all in points.
    void page(std::optional<double> widthPt, double leftPt, double rightPt);
    // The header's text (a CR or LF starts a new paragraph), and a right-aligned page number on every page.
    void header(std::string_view text, bool pageNumberRight);
    void footer(std::string_view text);
    // Text typed at the end of the document: a CR (or CR LF, or LF) ends the paragraph, a tab stays a tab.
    void type(std::string_view text);
    // A table at the end of the document; typing goes on in a paragraph after it.
    void table(std::vector<std::vector<std::string>> rows, const TableSpec& spec);

    // The finished paragraphs and tables, the paragraph being typed last (when it holds text).
    std::vector<Block> blocks() const;
    // The .docx file's bytes. Raises EOfficeError (kWrite) when the package cannot be built.
    std::string package() const;
    // Writes the package whole (platform::files) or not at all; raises EFileError when it cannot.
    void save(const std::filesystem::path& target) const;

    // Each part of the package by name, as written into it.
    std::vector<std::pair<std::string, std::string>> parts() const;

private:
    std::optional<double> widthPt_;
    double leftPt_ = 72, rightPt_ = 72;
    std::string header_, footer_;
    bool pageNumberRight_ = false;
    std::vector<Block> blocks_;
    std::string open_;
};

}  // namespace platform::office
