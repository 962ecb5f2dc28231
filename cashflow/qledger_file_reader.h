// The reader of cash-flow schedule files, native (".QJ1") and TValue (".TV5"), into a schedule
// document. A file comes from outside (the TValue program, another user), so every code, count and size
// is checked before it reaches the document, and a file that fails anywhere leaves the open schedule
// as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cashflow/qledger_buffer.h"
#include "platform/xml_doc.h"

class TXMLReadWrite {
public:
    TXMLReadWrite() = default;
    TXMLReadWrite(const TXMLReadWrite&) = delete;
    TXMLReadWrite& operator=(const TXMLReadWrite&) = delete;

    // The whole schedule of the file into doc: first into a fresh document, then, only when every part
    // of the file was read there, into doc (reset first). A refused file raises EQLedgerFileError
    // (kBadFormat, kNewerVersion, kNotSchedule) or platform::xml::EXmlError (kRead: cannot be opened)
    // and doc keeps its schedule untouched.
    void LoadDocument(const std::filesystem::path& fileName, TbufQLedger& doc);

    // The steps of LoadDocument for a caller that builds the lines itself. ReadFile parses the file and
    // copies everything but the lines into Buffer (which the caller resets first); ReadEvents builds the
    // line of event index (0-based), null past the last. running carries the compounding in force from
    // line to line. Both raise on a bad value with what was copied before it left in Buffer.
    void ReadFile(const std::filesystem::path& fileName);
    std::unique_ptr<TBufferInputClass> ReadEvents(int index, std::uint8_t& running);
    // The compounding a line starts with: the Canadian basis under the Canadian method.
    std::uint8_t StartingCompounding() const;

    // A TValue frequency or compounding code as the calculator's own; Monthly for an unknown one.
    static int TValueCodeToCompounding(int code);
    static int SwapAlignmentCode(int code);

    TbufQLedger* Buffer = nullptr;  // not owned
    int DefaultEventType = 8;
    int EventCount = 0;

private:
    void Parse(const std::filesystem::path& fileName);
    void ReadSettings();
    void ReadLayout();
    void ReadHeader();
    void ReadAprDisclosure(pugi::xml_node apr);
    void ReadEventNames(pugi::xml_node names);
    void ReadReportOptions(pugi::xml_node options);
    void ReadReportFonts(pugi::xml_node options);
    void ReadPointsAndFees();
    void ReadAll(TbufQLedger& doc);
    int frequency(const std::string& name, int value) const;

    platform::xml::Document xml_;
    pugi::xml_node root_;
    std::vector<pugi::xml_node> events_;
    bool native_ = true;
};
