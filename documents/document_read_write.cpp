/*
 * Builds a calculator document in memory and replaces its file with the serialized text, or parses
 * a file and hands its root to a kind's callback. A save runs from BeginSave through the caller's
 * field writes to FinishSave, all on the one doc_ that LoadChecked also parses into, so a load
 * between them would discard the pending save.
 */
#include "documents/document_read_write.h"

#include <utility>

#include "documents/document_frame.h"
#include "platform/files.h"

TDocumentReadWrite::TDocumentReadWrite() : TDocumentReadWrite(platform::text::current()) {}

TDocumentReadWrite::TDocumentReadWrite(const platform::text::FormatSettings& format)
    : format_(format), account_(&AccountInfo())
{
}

TDocumentReadWrite::~TDocumentReadWrite() = default;

std::string TDocumentReadWrite::DocumentText() const
{
    if (!doc_.document_element())
        return {};
    return docframe::serialize(doc_);
}

void TDocumentReadWrite::resetDocument() { doc_.reset(); }

pugi::xml_node TDocumentReadWrite::BeginSave(const char* rootTag, const std::string& calculator, int major, int minor)
{
    // Each save writes the whole content anew, whatever an earlier load or save left.
    doc_.reset();
    // The returned node points into doc_, so it is valid only until the next save or load resets
    // it. For kNPV the root carries Calculator "npv", MajorVersion "2" and MinorVersion "2".
    auto root = doc_.append_child(rootTag);
    root.append_attribute("Calculator").set_value(calculator.c_str());
    root.append_attribute("MajorVersion").set_value(std::to_string(major).c_str());
    root.append_attribute("MinorVersion").set_value(std::to_string(minor).c_str());
    return root;
}

pugi::xml_node TDocumentReadWrite::BeginSave(const char* rootTag, const docframe::KindInfo& kind)
{
    return BeginSave(rootTag, kind.calculator, kind.major, kind.minor);
}

void TDocumentReadWrite::FinishSave(const std::string& fileName)
{
    try {
        // Only EFileError is translated; any other exception passes to the caller unchanged.
        platform::files::replaceFile(fileName, docframe::serialize(doc_));
    } catch (const platform::files::EFileError& e) {
        throw EDocumentError(1, e.what());
    }
}

bool TDocumentReadWrite::LoadChecked(const std::string& fileName, const char* rootTag, const docframe::KindInfo& kind,
                                      const std::function<void(pugi::xml_node)>& read)
{
    try {
        if (auto root = docframe::openKind(doc_, fileName, rootTag, kind)) {
            read(root);
            return true;
        }
    } catch (...) {
    }
    // A callback that threw leaves the parsed file in doc_, so it is emptied here.
    resetDocument();
    return false;
}

bool TDocumentReadWrite::LoadOwnDocument(const std::string& fileName, const char* rootTag,
                                          std::unique_ptr<pugi::xml_document>& slot,
                                          const std::function<void(pugi::xml_node)>& read)
{
    try {
        if (auto doc = docframe::openOwnDocument(fileName, rootTag)) {
            read(doc->document_element());
            // Moved only after the callback returns, so a refused file leaves the slot's earlier
            // document in place.
            slot = std::move(doc);
            return true;
        }
    } catch (...) {
    }
    resetDocument();
    return false;
}

void TDocumentReadWrite::WritePreparedFor(pugi::xml_node root, const TAccountInfo& account)
{
    docfields::Writer w(root.append_child("PreparedFor"));
    docframe::preparedForFields(w, account);
}

TAccountInfo TDocumentReadWrite::ReadPreparedFor(pugi::xml_node root, TAccountInfo account) const
{
    // Without a PreparedFor block the node is null, each field reads as empty text, and the
    // account comes back unchanged.
    docfields::Reader r(root.child("PreparedFor"), format_);
    docframe::preparedForFields(r, account);
    return account;
}
