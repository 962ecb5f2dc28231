// The frame every calculator document is read and written on: a root named after the calculator with its
// "Calculator" name and versions, one child per field, written whole through a temporary file; read only
// when the root is the kind's own, and committed only when the whole document was read.
//
// A document kind lives in a file of its own in documents/: its KindInfo, its field list (a template over
// docfields::Writer and Reader), and its save and load on this frame, e.g.
//     inline constexpr docframe::KindInfo kPayback{"payback", 1, 0};
//     template <class IO, class R> void paybackFields(IO& io, R& r) { io.num("Cost", r.Cost); ... }
//     void SavePayback(TDocumentReadWrite& rw, const std::string& fileName, const TPaybackRec& rec)
//     {
//         docfields::Writer w(rw.BeginSave("Payback", kPayback));
//         paybackFields(w, rec);
//         rw.FinishSave(fileName);
//     }
//     bool LoadPayback(TDocumentReadWrite& rw, const std::string& fileName, TPaybackRec& rec)
//     {
//         return rw.LoadChecked(fileName, "Payback", kPayback, [&](pugi::xml_node root) {
//             docfields::readInto(root, rw.Format(), rec, [](auto& io, auto& r) { paybackFields(io, r); });
//         });
//     }
// A kind whose document is one record's fields has that pair made by SaveRecordKind and LoadRecordKind below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/common_classes.h"
#include "documents/document_fields.h"
#include "platform/coded_exception.h"
#include "platform/text_format.h"

namespace docframe {
struct KindInfo;
}

// Raised when a document cannot be written; the message names the file.
class EDocumentError : public ECodedException {
public:
    using ECodedException::ECodedException;
};

class TDocumentReadWrite {
public:
    // Dates and numbers are written in the fixed form; `format` (the user's settings, by default the
    // session's) is what reading falls back to.
    TDocumentReadWrite();
    explicit TDocumentReadWrite(const platform::text::FormatSettings& format);
    ~TDocumentReadWrite();
    TDocumentReadWrite(const TDocumentReadWrite&) = delete;
    TDocumentReadWrite& operator=(const TDocumentReadWrite&) = delete;

    void SetFormat(const platform::text::FormatSettings& format) { format_ = format; }
    const platform::text::FormatSettings& Format() const { return format_; }
    // The account record the PreparedFor block is written from and read into: the program's one
    // record, AccountInfo(), unless set.
    void SetAccountInfo(TAccountInfo& account) { account_ = &account; }
    TAccountInfo& Account() const { return *account_; }

    // The object's own document as text (what the next save starts from); empty after a refused load.
    std::string DocumentText() const;

    // ---- The frame a kind's save and load are written on ----
    // Starts the object's document anew: the root with the calculator name and versions given, or the
    // kind's own, or those of the header its buffer copied (Tag, MajorVersion, MinorVersion).
    pugi::xml_node BeginSave(const char* rootTag, const std::string& calculator, int major, int minor);
    pugi::xml_node BeginSave(const char* rootTag, const docframe::KindInfo& kind);
    template <class Header>
    pugi::xml_node BeginSaveAs(const char* rootTag, const Header& header)
    {
        return BeginSave(rootTag, header.Tag, header.MajorVersion, header.MinorVersion);
    }
    // Writes the document begun by BeginSave to the file; raises EDocumentError when it cannot.
    void FinishSave(const std::string& fileName);
    // The root must be `rootTag` with the kind's "Calculator" name and versions; then `read` on the root,
    // which commits the caller's data as its last step and throws (anything) to refuse the document. Any
    // failure empties the object's document and gives false; nothing escapes.
    bool LoadChecked(const std::string& fileName, const char* rootTag, const docframe::KindInfo& kind,
                     const std::function<void(pugi::xml_node)>& read);
    // The same for a kind that keeps the document it read, in `slot` once read: only the root tag is
    // checked, and the kind's `read` checks the versions itself.
    bool LoadOwnDocument(const std::string& fileName, const char* rootTag, std::unique_ptr<pugi::xml_document>& slot,
                         const std::function<void(pugi::xml_node)>& read);
    // Appends the PreparedFor block of `account`; reads the document's block over a copy of `account`.
    static void WritePreparedFor(pugi::xml_node root, const TAccountInfo& account);
    TAccountInfo ReadPreparedFor(pugi::xml_node root, TAccountInfo account) const;

protected:
    void resetDocument();

    platform::text::FormatSettings format_;
    TAccountInfo* account_;
    pugi::xml_document doc_;
};

namespace docframe {

// The save and load of a kind whose document is the root holding one record's fields. Kind gives
//     static constexpr const char* kRootTag; static constexpr KindInfo kInfo;
//     template <class IO, class R> static void Fields(IO& io, R& r);
// The load leaves `rec` as it was unless the whole document was read.
template <class Kind, class Rec>
void SaveRecordKind(TDocumentReadWrite& rw, const std::string& fileName, const Rec& rec)
{
    docfields::Writer w(rw.BeginSave(Kind::kRootTag, Kind::kInfo));
    Kind::Fields(w, rec);
    rw.FinishSave(fileName);
}

template <class Kind, class Rec>
bool LoadRecordKind(TDocumentReadWrite& rw, const std::string& fileName, Rec& rec)
{
    return rw.LoadChecked(fileName, Kind::kRootTag, Kind::kInfo, [&](pugi::xml_node root) {
        docfields::readInto(root, rw.Format(), rec, [](auto& io, auto& r) { Kind::Fields(io, r); });
    });
}

}  // namespace docframe
