// What the matrix, option pricing, bond and goal planning documents share beyond the common frame: their
// kinds' entries (version 1.0) and the advisers' reader and writer.
#pragma once

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include <pugixml.hpp>

#include "documents/business_depreciation_records.h"
#include "documents/document_fields.h"
#include "documents/document_frame.h"

namespace docframe {

inline constexpr KindInfo kLoanMatrix{"LoanMatrix", 1, 0};
inline constexpr KindInfo kFVMatrix{"FVMatrix", 1, 0};
inline constexpr KindInfo kAnnuityMatrix{"AnnuityMatrix", 1, 0};
inline constexpr KindInfo kEuropeanOptions{"European Options", 1, 0};
inline constexpr KindInfo kAmericanOptions{"American Options", 1, 0};
inline constexpr KindInfo kBondWithCoupons{"bwc", 1, 0};
inline constexpr KindInfo kGoalPlanning{"gpn", 1, 0};
inline constexpr KindInfo kDebtAdviser{"DR", 1, 0};

// The advisers' reader: Booleans as "True"/"False" in any case or as a number (0 false), bytes
// range-checked, and texts that may or may not be required.
struct AdviserReader : docfields::Reader {
    using Reader::Reader;
    using Reader::num;
    void required(const char* name, std::string& v, std::size_t width)
    {
        std::string t = raw(name);
        if (t.empty())
            docfields::Refuse(name);
        v = ShortString(t, width);
    }
    void byte(const char* name, std::uint8_t& v)
    {
        long long n = integer(name);
        if (n < 0 || n > std::numeric_limits<std::uint8_t>::max())
            docfields::Refuse(name);
        v = static_cast<std::uint8_t>(n);
    }
    void num(const char* name, bool& v)
    {
        std::string lower;
        for (char c : raw(name))
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "true")
            v = true;
        else if (lower == "false")
            v = false;
        else
            v = real(name) != 0;
    }
};

struct AdviserWriter : docfields::Writer {
    using Writer::Writer;
    void required(const char* name, const std::string& v, std::size_t width) { requiredText(name, v, width); }
    void byte(const char* name, std::uint8_t v) { num(name, static_cast<std::int32_t>(v)); }
};

}  // namespace docframe
