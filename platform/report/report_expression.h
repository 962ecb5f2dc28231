// The "[...]" parts of a memo's text, shared by the loader (which refuses a malformed one with its line)
// and the run (which evaluates them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::report {

struct Segment {
    enum class Kind { Literal, Name, Sum, RunningSum };
    Kind kind = Kind::Literal;
    std::string text;  // the literal text, the name, or the summed field
};

// The text cut into literals and expressions. Assumes a text that expressionFault accepts.
std::vector<Segment> splitExpressions(std::string_view text);
// Why the text's expressions are malformed (an unclosed or nested "[", unbalanced "(" inside one, an
// empty name); empty when they are well formed.
std::optional<std::string> expressionFault(std::string_view text);
// The text without the blanks and tabs at its two ends.
std::string_view trimBlanks(std::string_view text);

}  // namespace platform::report
