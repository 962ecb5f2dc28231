// Splits a delimited text file into a table of fields, steered by a small definition file: its
// "DATA DESCRIPTION" section's IMPORTFROMROW removes lines after the first, and the number of entries
// of its "SCHEMA" section fixes the number of fields per row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/coded_exception.h"

class EParserError : public ECodedException {
public:
    using ECodedException::ECodedException;
};

using TParserTable = std::vector<std::vector<std::string>>;

class TParser {
public:
    TParser() = default;
    virtual ~TParser() = default;
    void SetDelimiter(const std::string& delimiter)
    {
        if (delimiter != delimiter_)
            delimiter_ = delimiter;
    }
    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return columnCount_; }

protected:
    std::string delimiter_ = ",";
    int importFromRow_ = 2;
    int rowCount_ = 0;
    int columnCount_ = 0;
    std::vector<std::string> data_;
    std::vector<std::string> schema_;
};

class TDelimitedParser : public TParser {
public:
    virtual TParserTable Parse(const std::filesystem::path& definitionFile, const std::filesystem::path& dataFile) = 0;
};

class TTextFileParser : public TDelimitedParser {
public:
    // A missing definition file gives the defaults. Raises EParserError when the data file cannot be
    // read or is too large, and when no line remains and the schema has no entries.
    TParserTable Parse(const std::filesystem::path& definitionFile, const std::filesystem::path& dataFile) override;
};

// The INI reading the parser needs: an integer by section and key (case-insensitive) with a default,
// and the entry lines of a section.
class TIniText {
public:
    explicit TIniText(const std::string& text);
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    std::vector<std::string> SectionEntries(const std::string& section) const;

private:
    struct Entry {
        std::string section, line;
    };
    std::vector<Entry> entries_;
};
