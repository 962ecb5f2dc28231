/*
 * Writes calculator records as XML and reads them back, here for the IRR and NPV documents. Saving
 * fills a tree under the root from BeginSave and ends with FinishSave; serialize turns a tree into
 * CRLF lines of Windows-1252 text. Loading an IRR document goes through docframe::parse, which
 * first clears the note of the last refused element, so that RefusalReason speaks of the latest
 * load. One field function per kind serves both directions, with a Writer or a Reader as its io
 * argument. Both loads fill local copies and change the caller's data after the last check.
 */
#include "documents/tlyra_xml_classes.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "documents/calculator_kind.h"
#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "platform/codec.h"
#include "platform/files.h"
#include "platform/intl.h"
#include "platform/xml_doc.h"

using docfields::ReadFailure;

namespace docframe {

namespace {

// Works byte by byte on UTF-8 text. The test against 0x20 needs the cast to unsigned: bytes of
// 0x80 and above would be negative in a signed char and be dropped.
void escape(std::string& out, const char* text, bool attribute)
{
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        // XML readers turn a raw tab or line break in an attribute into a space, so there a tab is
        // written as a reference to character 9; element text keeps it as it is.
        case '\t':
        case '\n':
        case '\r':
            if (attribute)
                out += "&#" + std::to_string(c) + ";";
            else
                out += static_cast<char>(c);
            break;
        default:
            // Other control characters have no place in an XML 1.0 document, not even as references.
            if (c >= 0x20 || c == 0)
                out += static_cast<char>(c);
        }
    }
}

// Writes one element and, by recursion, those below it, one tab deeper per level. An element
// counts as a container or as a text: once it has a child element, text of its own is not written.
void writeElement(std::string& out, const pugi::xml_node& node, int depth)
{
    out.append(static_cast<std::size_t>(depth), '\t');
    out += '<';
    out += node.name();
    for (const auto& a : node.attributes()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        escape(out, a.value(), true);
        out += '"';
    }
    bool hasElements = false;
    for (const auto& c : node.children())
        if (c.type() == pugi::node_element)
            hasElements = true;
    if (hasElements) {
        out += ">\r\n";
        for (const auto& c : node.children())
            if (c.type() == pugi::node_element)
                writeElement(out, c, depth + 1);
        out.append(static_cast<std::size_t>(depth), '\t');
        out += "</";
        out += node.name();
        out += ">\r\n";
        return;
    }
    const char* text = node.text().get();
    if (!*text) {
        out += "/>\r\n";
        return;
    }
    out += '>';
    // A text of blanks alone is written as character references: as plain blanks a reader drops it as
    // the layout between elements, and the text would read back as none.
    if (docfields::trim(text).empty()) {
        for (const char* p = text; *p; ++p)
            if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                out += "&#" + std::to_string(static_cast<unsigned char>(*p)) + ";";
    } else {
        escape(out, text, false);
    }
    out += "</";
    out += node.name();
    out += ">\r\n";
}

}  // namespace

std::string serialize(const pugi::xml_document& doc)
{
    std::string out = std::string(platform::xml::kDeclaration) + "\r\n";
    for (const auto& c : doc.children())
        if (c.type() == pugi::node_element)
            writeElement(out, c, 0);
    return platform::text::utf8ToCp1252(out);
}

bool parse(const std::string& fileName, pugi::xml_document& doc)
{
    doc.reset();
    docfields::ClearRefusal();
    try {
        auto parsed = platform::xml::Document::load(fileName, kMaxDocumentBytes);
        if (!parsed.dom().document_element())
            return false;
        doc = std::move(parsed.dom());
        return true;
    } catch (const platform::xml::EXmlError&) {
        return false;
    }
}

// Meant for the time after a failed load and before the next parse, which clears the refused
// element. The size is looked at first, since a file over the limit is not searched for elements.
// An empty result means no particular reason is known. The error-code form of file_size keeps a
// missing file from throwing.
std::string RefusalReason(const std::string& fileName)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (!ec && size > kMaxDocumentBytes)
        return _("The file is too large to be a calculator document.");
    if (!docfields::RefusedElement().empty())
        return platform::text::format(_("The file's \"%s\" is missing, not a valid value or out of range."),
                                      {docfields::RefusedElement()});
    return {};
}

bool versionAttribute(const pugi::xml_node& root, const char* name, long long& value)
{
    auto attr = root.attribute(name);
    if (!attr)
        return false;
    auto v = docfields::parseInt(attr.value());
    if (!v)
        return false;
    value = *v;
    return true;
}

// The returned node is a handle into `doc`, so it can be used only while `doc` lives unchanged. A
// file whose tag, calculator or version differs gives an empty node and an empty `doc`.
pugi::xml_node openKind(pugi::xml_document& doc, const std::string& fileName, const char* rootTag, const KindInfo& kind)
{
    if (!parse(fileName, doc))
        return {};
    auto root = doc.document_element();
    auto calc = root.attribute("Calculator");
    long long major = 0, minor = 0;
    if (std::string(root.name()) != rootTag || !calc || std::string(calc.value()) != kind.calculator ||
        !versionAttribute(root, "MajorVersion", major) || !versionAttribute(root, "MinorVersion", minor) ||
        major != kind.major || minor != kind.minor) {
        doc.reset();
        return {};
    }
    return root;
}

// Looser than openKind: only the root's tag is compared, and readVersions deals with the version
// later. The document is on the heap so that LoadIRR can keep it in irrDoc_ by moving the pointer,
// with no node changing place.
std::unique_ptr<pugi::xml_document> openOwnDocument(const std::string& fileName, const char* rootTag)
{
    auto doc = std::make_unique<pugi::xml_document>();
    if (!parse(fileName, *doc) || std::string(doc->document_element().name()) != rootTag)
        return nullptr;
    return doc;
}

}  // namespace docframe

TTlyraFileReadWrite::TTlyraFileReadWrite() : TTlyraFileReadWrite(platform::text::current()) {}

TTlyraFileReadWrite::TTlyraFileReadWrite(const platform::text::FormatSettings& format)
    : TDocumentReadWrite(format), importDefinition_(FindImportDefinitionFile())
{
}

TTlyraFileReadWrite::~TTlyraFileReadWrite() = default;

int TTlyraFileReadWrite::CalculatorKindFromExtension(const std::string& fileName)
{
    // The leading :: selects the free function; without it the member would call itself without
    // end.
    return ::CalculatorKindFromExtension(fileName);
}

// ---------------------------------------------------------------------------------------------------
// IRR and NPV

namespace {

// R is a const record when saving and a plain one when loading. An element name changed here
// changes both directions at once, and documents already saved under the old name no longer match.
template <class IO, class R>
void irrFields(IO& io, R& r)
{
    io.num("PVValue", r.InitialInvestment);
    io.num("NumPmtsValue", r.TotalPeriods);
    io.num("IRRValue", r.IRR);
    io.date("StartDateValue", r.StartDate);
    io.num("PYRXfer", r.DefaultFrequency);
    io.num("GuessValue", r.Guess);
    io.num("TotalInvestedValue", r.TotalInvested);
    io.num("TotalReturnValue", r.TotalReturn);
    io.num("NetReturnValue", r.NetCashFlow);
}

template <class IO, class R>
void npvFields(IO& io, R& r)
{
    io.num("PVValue", r.InitialInvestment);
    io.num("DiscountRate", r.DiscountRate);
    io.num("NumPmtsValue", r.TotalPeriods);
    io.date("StartDateValue", r.StartDate);
    io.num("PYRXfer", r.DefaultFrequency);
    io.num("NetPVValue", r.NetPV);
    io.num("TotalInvestedValue", r.TotalInvested);
    io.num("TotalReturnValue", r.TotalReturn);
    io.num("NetReturnValue", r.NetCashFlow);
}

// Entry 0 is the initial investment, which readCashFlows rebuilds from the record's amount and
// start date, so it is left out here. A list of three entries gives two CashFlow elements, and a
// list of one gives no CashFlows element at all.
void writeCashFlows(pugi::xml_node root, const TCashFlowList& flows)
{
    if (flows.size() < 2)
        return;
    auto list = root.append_child("CashFlows");
    for (std::size_t i = 1; i < flows.size(); ++i) {
        docfields::Writer w(list.append_child("CashFlow"));
        w.date("Date", flows[i].Date);
        w.text("Description", flows[i].Description);
        w.num("Amount", flows[i].Amount);
    }
}

// The initial investment rebuilt from the record, then the document's flows in document order.
void readCashFlows(pugi::xml_node root, const platform::text::FormatSettings& format, TDateTime start, double initial,
                   TCashFlowList& out)
{
    out.emplace_back(start, initial);
    for (auto item : root.child("CashFlows").children("CashFlow")) {
        docfields::Reader r(item, format);
        TCashFlowClass flow;
        r.date("Date", flow.Date);
        r.text("Description", flow.Description, std::string::npos);
        r.num("Amount", flow.Amount);
        out.push_back(std::move(flow));
    }
}

// The version attributes of a bound kind: present and numeric, any values, each held in a byte.
void readVersions(pugi::xml_node root, std::uint8_t& major, std::uint8_t& minor)
{
    // Read as wide integers so that 256 or -1 is refused; a direct cast to a byte would turn 256
    // into 0, a minor version for which the loads raise the frequency index.
    long long ma = 0, mi = 0;
    if (!docframe::versionAttribute(root, "MajorVersion", ma) || !docframe::versionAttribute(root, "MinorVersion", mi) ||
        ma < 0 || ma > 255 || mi < 0 || mi > 255)
        throw ReadFailure{};
    major = static_cast<std::uint8_t>(ma);
    minor = static_cast<std::uint8_t>(mi);
}

}  // namespace

void TTlyraFileReadWrite::SaveIRR(const std::string& fileName, const TIRRFileRec& rec, const TCashFlowList& flows)
{
    auto root = BeginSave("IRR", docframe::kIRR);
    docfields::Writer w(root);
    irrFields(w, rec);
    writeCashFlows(root, flows);
    FinishSave(fileName);
}

bool TTlyraFileReadWrite::LoadIRR(const std::string& fileName, TIRRFileRec& rec, TCashFlowList& flows)
{
    try {
        auto doc = docframe::openOwnDocument(fileName, "IRR");
        if (!doc)
            return false;
        auto root = doc->document_element();
        TIRRFileRec read = rec;
        docfields::Reader r(root, format_);
        irrFields(r, read);
        readVersions(root, read.MajorVersion, read.MinorVersion);
        // Documents of version 2.0 store the frequency index one lower.
        if (read.MinorVersion == 0) {
            // An index already at the largest value cannot be raised without overflow and is
            // refused; otherwise a stored 3 becomes 4.
            if (read.DefaultFrequency == std::numeric_limits<std::int32_t>::max())
                return false;
            ++read.DefaultFrequency;
        }
        TCashFlowList readFlows;
        readCashFlows(root, format_, read.StartDate, read.InitialInvestment, readFlows);
        // Every check on the document is behind this line. Until here irrDoc_, the record and the
        // list still hold what they held before the call.
        irrDoc_ = std::move(doc);
        rec = read;
        // The flows are appended, so entries already in the list stay in front; a caller who wants
        // this document's flows alone passes an empty list.
        flows.insert(flows.end(), std::make_move_iterator(readFlows.begin()), std::make_move_iterator(readFlows.end()));
        return true;
    } catch (...) {
        return false;
    }
}

void TTlyraFileReadWrite::SaveNetPV(const std::string& fileName, const TNetPVFileRec& rec,
                                    const TCashFlowList& flows)
{
    auto root = BeginSave("NetPV", docframe::kNPV);
    docfields::Writer w(root);
    npvFields(w, rec);
    writeCashFlows(root, flows);
    FinishSave(fileName);
}

namespace {

// The NPV reader takes its period count as a number cut toward zero.
struct NetPVReader : docfields::Reader {
    using Reader::Reader;
    using Reader::num;
    void num(const char* name, std::int16_t& v)
    {
        // Cut first, then range-checked: 12.9 gives 12 and 32,767.8 still fits as 32,767. The test
        // is a negated range so that NaN, for which both comparisons are false, is refused too.
        double d = std::trunc(real(name));
        if (!(d >= std::numeric_limits<std::int16_t>::min() && d <= std::numeric_limits<std::int16_t>::max()))
            throw ReadFailure{};
        v = static_cast<std::int16_t>(d);
    }
};

}  // namespace

bool TTlyraFileReadWrite::LoadNetPV(const std::string& fileName, TNetPVFileRec& rec, TCashFlowList& flows)
{
    return LoadOwnDocument(fileName, "NetPV", npvDoc_, [&](pugi::xml_node root) {
        TNetPVFileRec read = rec;
        NetPVReader r(root, format_);
        npvFields(r, read);
        // The frequency index is a plain integer, not cut like the period count.
        read.DefaultFrequency = 0;
        // In npvFields, NetPVReader has already taken PYRXfer once and cut it; this second read
        // through the base Reader replaces that value.
        docfields::Reader plain(root, format_);
        plain.num("PYRXfer", read.DefaultFrequency);
        readVersions(root, read.MajorVersion, read.MinorVersion);
        if (read.MinorVersion == 0) {
            if (read.DefaultFrequency == std::numeric_limits<std::int16_t>::max())
                throw ReadFailure{};
            ++read.DefaultFrequency;
        }
        TCashFlowList readFlows;
        readCashFlows(root, format_, read.StartDate, read.InitialInvestment, readFlows);
        rec = read;
        flows.insert(flows.end(), std::make_move_iterator(readFlows.begin()), std::make_move_iterator(readFlows.end()));
    });
}
