/*
 * Finds the "[...]" expressions in a text and cuts the text into typed segments. expressionFault
 * describes the first malformed expression, and splitExpressions does the cutting for a text that
 * passed it. Both read an expression's body through classify, so the check and the split agree on
 * what is a sum and what is a name.
 */
#include "platform/report/report_expression.h"

#include "platform/intl.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"

namespace platform::report {

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

namespace {

// SUM(field) and RUNSUM(field), any case; everything else is a name.
Segment classify(std::string_view body)
{
    std::string_view b = trimBlanks(body);
    for (auto [word, kind] : {std::pair{std::string_view("SUM("), Segment::Kind::Sum},
                              std::pair{std::string_view("RUNSUM("), Segment::Kind::RunningSum}}) {
        // The word includes its "(", so "sum( Net )" becomes a Sum of "Net" while "SUMMARY" stays
        // a name. The size test keeps the length below from wrapping around.
        if (b.size() > word.size() && sameName(b.substr(0, word.size()), word) && b.back() == ')')
            return {kind, std::string(trimBlanks(b.substr(word.size(), b.size() - word.size() - 1)))};
    }
    return {Segment::Kind::Name, std::string(b)};
}

}  // namespace

std::optional<std::string> expressionFault(std::string_view text)
{
    std::size_t at = 0;
    while ((at = text.find_first_of("[", at)) != std::string_view::npos) {
        // Looking for either bracket catches nesting: in "[a[b]]" the next hit is another "[",
        // which is refused. A "]" outside an expression passes as plain text.
        std::size_t end = text.find_first_of("[]", at + 1);
        if (end == std::string_view::npos || text[end] == '[')
            return text::format(_("the expression at \"%s\" has no closing \"]\""), {std::string(text.substr(at, 40))});
        std::string_view body = text.substr(at + 1, end - at - 1);
        int depth = 0;
        for (char c : body) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            // Stopping below zero refuses ")(", whose count would otherwise end at 0.
            if (depth < 0)
                break;
        }
        if (depth != 0)
            return text::format(_("the brackets of the expression \"[%s]\" do not balance"), {std::string(body)});
        Segment s = classify(body);
        if (s.text.empty())
            return text::format(_("the expression \"[%s]\" names nothing"), {std::string(body)});
        at = end + 1;
    }
    return std::nullopt;
}

std::vector<Segment> splitExpressions(std::string_view text)
{
    std::vector<Segment> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find('[', at);
        std::size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            out.push_back({Segment::Kind::Literal, std::string(text.substr(at))});
            break;
        }
        // "Due [SUM(Net)]." gives the literal "Due ", a Sum of "Net" and the literal "."; empty
        // literals are left out.
        if (open > at)
            out.push_back({Segment::Kind::Literal, std::string(text.substr(at, open - at))});
        out.push_back(classify(text.substr(open + 1, close - open - 1)));
        at = close + 1;
    }
    return out;
}

}  // namespace platform::report
