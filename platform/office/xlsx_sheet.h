// A one-sheet .xlsx workbook of text and number cells, written with libxlsxwriter.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/office/sheet_sink.h"

namespace platform::office {

// Collects the sheet in memory and writes the whole file in one go at save, so a failed write leaves no
// half-written workbook behind and can simply be tried again.
class XlsxSheet : public RecordedSheet {
public:
    // sheetName: the sheet's tab; empty gives the spreadsheet's own ("Sheet1").
    explicit XlsxSheet(std::string sheetName = {}) : sheetName_(std::move(sheetName)) {}

    // Writes the workbook to a private temporary folder, then puts it in place whole (platform::files).
    // Raises EOfficeError (kWrite) when the library fails, EFileError when the target cannot be written;
    // an existing file at target is then left as it was.
    void save(const std::filesystem::path& target) const;

private:
    std::string sheetName_;
};

}  // namespace platform::office
