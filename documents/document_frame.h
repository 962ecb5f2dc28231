// What every calculator document shares: the names and versions written on the root, parsing a file
// into a document and writing a document as the file's text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"

namespace docframe {

// The "Calculator" name and versions of a kind; names are never translated in files.
struct KindInfo {
    const char* calculator;
    int major;
    int minor;
};
inline constexpr KindInfo kIRR{"irr", 2, 2};
inline constexpr KindInfo kNPV{"npv", 2, 2};
inline constexpr KindInfo kMACRS{"MACRS", 2, 0};
inline constexpr KindInfo kDecBal{"dec", 2, 0};
inline constexpr KindInfo kSumOfYears{"sum", 2, 0};
inline constexpr KindInfo kStraightLine{"sld", 2, 0};
inline constexpr KindInfo kPurchasePower{"pwr", 2, 0};
inline constexpr KindInfo kBudget{"Budget", 2, 0};
inline constexpr KindInfo kNetWorth{"Net Worth", 2, 0};
inline constexpr KindInfo kLeaseBuy{"LB", 2, 0};
inline constexpr KindInfo kLoanComparison{"pnt", 2, 0};
inline constexpr KindInfo kRefinance{"ref", 2, 0};
inline constexpr KindInfo kBreakEven{"brk", 2, 0};
inline constexpr KindInfo kRental{"rnt", 2, 0};

// No calculator document comes near this; larger files are refused unread.
inline constexpr std::size_t kMaxDocumentBytes = 32u << 20;

// The file's bytes: the declaration line, one element a line with TAB indentation, CR LF, windows-1252
// (characters outside it as character references).
std::string serialize(const pugi::xml_document& doc);
// False (and an empty document) when the file is missing, too large or not well-formed. No external
// entity or document type is ever fetched.
bool parse(const std::string& fileName, pugi::xml_document& doc);
// Why the file was not taken as a document, when more can be said than "another kind or version": it is too
// large to be one, or the last read named the element whose value it refused. Empty otherwise.
std::string RefusalReason(const std::string& fileName);
bool versionAttribute(const pugi::xml_node& root, const char* name, long long& value);

// Parses `fileName` into `doc` and returns its root when the root is `rootTag` with the kind's
// "Calculator" name and versions; otherwise an empty node and an empty document.
pugi::xml_node openKind(pugi::xml_document& doc, const std::string& fileName, const char* rootTag,
                        const KindInfo& kind);

// A kind that keeps the document it read: the parsed file when its root is `rootTag`, else null.
std::unique_ptr<pugi::xml_document> openOwnDocument(const std::string& fileName, const char* rootTag);

// The preparer's details of the account record, in its order and widths; a reader keeps a field whose
// element is empty.
template <class IO, class A>
void preparedForFields(IO& io, A& account)
{
    for (const auto& field : TAccountInfo::Fields())
        io.textOrKeep(field.elementName, account.*field.member, field.maxLength);
}

}  // namespace docframe
