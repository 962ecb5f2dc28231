// What the matrix, option pricing, bond and goal planning documents share beyond the common frame: their root check
// accepts exactly version 1.0.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "documents/document_frame.h"
#include "documents/document_records.h"

namespace docframe {

inline constexpr KindInfo kLoanMatrix{"LoanMatrix", 1, 0};
inline constexpr KindInfo kFVMatrix{"FVMatrix", 1, 0};
inline constexpr KindInfo kAnnuityMatrix{"AnnuityMatrix", 1, 0};
inline constexpr KindInfo kEuropeanOptions{"European Options", 1, 0};
inline constexpr KindInfo kAmericanOptions{"American Options", 1, 0};
inline constexpr KindInfo kBondWithCoupons{"bwc", 1, 0};
inline constexpr KindInfo kGoalPlanning{"gpn", 1, 0};

// Parses `fileName` into `doc` and returns its root when the root is `rootTag` with the kind's
// "Calculator" name and versions; otherwise an empty node and an empty document.
inline pugi::xml_node openKind(pugi::xml_document& doc, const std::string& fileName, const char* rootTag,
                               const KindInfo& kind)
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

}  // namespace docframe
