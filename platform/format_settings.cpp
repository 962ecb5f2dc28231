// The session's format settings: read once from the C library's locale, replaceable by tests.
#include <array>
#include <climits>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <optional>
#include <string>

#include "platform/text_format.h"

namespace platform::text {

namespace {

// January stands at index 0, the order in which settingsOf fills names from MON_1 + i, so an index
// means the same month whichever source filled it.
const std::array<std::string, 12> kLongMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
const std::array<std::string, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// Cuts by bytes, which suits the plain ASCII English names above: "September" gives "Sep" and
// "May" stays whole.
template <std::size_t N>
std::array<std::string, N> abbreviated(const std::array<std::string, N>& names)
{
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = names[i].substr(0, 3);
    return out;
}

struct Territory {
    const char* code;
    int country;
};
constexpr Territory kTerritories[] = {
    {"US", 1},  {"CA", 2},  {"NL", 31}, {"BE", 32},  {"FR", 33},  {"ES", 34},  {"IT", 39},  {"CH", 41},
    {"AT", 43}, {"GB", 44}, {"DK", 45}, {"SE", 46},  {"NO", 47},  {"DE", 49},  {"MX", 52},  {"BR", 55},
    {"AU", 61}, {"NZ", 64}, {"KR", 82}, {"PT", 351}, {"IE", 353}, {"IS", 354}, {"FI", 358}, {"TW", 886},
};

// The original's sixteen negative currency forms from the C library's three fields.
int negCurrFormatOf(int csPrecedes, int sepBySpace, int signPosn)
{
    const bool space = sepBySpace != 0;
    if (csPrecedes) {
        // Zero asks for parentheses, 2 puts the sign after amount and symbol, 4 right after the
        // symbol. Without a space currencyText turns these into "($5)", "$5-" and "$-5".
        switch (signPosn) {
        case 0: return space ? 14 : 0;
        case 2: return space ? 11 : 3;
        case 4: return space ? 12 : 2;
        default: return space ? 9 : 1;  // 1, 3: sign before symbol and quantity
        }
    }
    // With the symbol behind the amount, a sign after the symbol (4) and a sign after both (2)
    // give the same text, so they share a form; 3 puts the sign right before the symbol, as in
    // "5-$".
    switch (signPosn) {
    case 0: return space ? 15 : 4;
    case 2:
    case 4: return space ? 10 : 7;
    case 3: return space ? 13 : 6;
    default: return space ? 8 : 5;
    }
}

// "%m/%d/%Y" -> "MM/dd/yyyy"; "%H:%M:%S" -> "hh:nn:ss".
std::string patternOfStrftime(std::string_view f)
{
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        char c = f[++i];
        // The modifiers E, O and - are stepped over, so "%-d" gives "dd" just as "%d" does.
        if ((c == 'E' || c == 'O' || c == '-') && i + 1 < f.size())
            c = f[++i];
        switch (c) {
        case 'm': out += "MM"; break;
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'Y': out += "yyyy"; break;
        case 'y': out += "yy"; break;
        case 'D': out += "MM/dd/yy"; break;
        case 'F': out += "yyyy-MM-dd"; break;
        case 'H': out += "hh"; break;
        case 'I': out += "h"; break;
        case 'l': out += "h"; break;
        case 'M': out += "nn"; break;
        case 'S': out += "ss"; break;
        case 'p': out += "AMPM"; break;
        case 'r': out += "h:nn:ss AMPM"; break;
        case 'T': out += "hh:nn:ss"; break;
        case 'R': out += "hh:nn"; break;
        case '%': out += '%'; break;
        // A conversion without a counterpart writes nothing, while the text around it stays: "%a
        // %d" gives " dd".
        default: break;
        }
    }
    return out;
}

// Takes the first character that is neither letter nor blank: "dd.MM.yyyy" gives ".", and "hh nn"
// gives the fallback.
std::string firstSeparator(std::string_view pattern, std::string_view fallback)
{
    for (char c : pattern)
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ')
            return std::string(1, c);
    return std::string(fallback);
}

bool isCLocaleName(std::string_view name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
}

// Starts from unitedStates() so that a currency, date or time format the locale leaves empty or
// unspecified keeps a usable value. The separators, the AM and PM texts and the names are taken as
// they come, empty or not.
FormatSettings settingsOf(locale_t loc)
{
    FormatSettings s = unitedStates();
    auto item = [loc](nl_item i) { return std::string(nl_langinfo_l(i, loc)); };
    // These fields are one byte holding a small number, not a digit character; CHAR_MAX in it
    // means that the locale does not say.
    auto number = [loc](nl_item i) { return static_cast<int>(static_cast<unsigned char>(*nl_langinfo_l(i, loc))); };
    s.decimalSeparator = item(RADIXCHAR);
    s.thousandSeparator = item(THOUSEP);
    std::string symbol = item(CURRENCY_SYMBOL);
    if (!symbol.empty())
        s.currencyString = symbol;
    const int precedes = number(P_CS_PRECEDES), sep = number(P_SEP_BY_SPACE);
    // A symbol after the amount with a space has precedes 0 and sep 1, so 1 + 2 = 3, which
    // currencyText writes as "5 €".
    if (precedes != CHAR_MAX && sep != CHAR_MAX)
        s.currencyFormat = (precedes ? 0 : 1) + (sep ? 2 : 0);
    const int nPrecedes = number(N_CS_PRECEDES), nSep = number(N_SEP_BY_SPACE), nPosn = number(N_SIGN_POSN);
    if (nPrecedes != CHAR_MAX && nSep != CHAR_MAX && nPosn != CHAR_MAX)
        s.negCurrFormat = negCurrFormatOf(nPrecedes, nSep, nPosn);
    const int frac = number(FRAC_DIGITS);
    if (frac != CHAR_MAX && frac <= 8)
        s.currencyDecimals = frac;
    const std::string date = patternOfStrftime(item(D_FMT));
    if (!date.empty()) {
        s.shortDateFormat = date;
        s.dateSeparator = firstSeparator(date, "/");
    }
    const std::string time = patternOfStrftime(item(T_FMT));
    if (!time.empty()) {
        s.longTimeFormat = time;
        s.timeSeparator = firstSeparator(time, ":");
    }
    s.timeAMString = item(AM_STR);
    s.timePMString = item(PM_STR);
    for (int i = 0; i < 12; ++i) {
        s.longMonthNames[i] = item(MON_1 + i);
        s.shortMonthNames[i] = item(ABMON_1 + i);
    }
    for (int i = 0; i < 7; ++i) {
        s.longDayNames[i] = item(DAY_1 + i);
        s.shortDayNames[i] = item(ABDAY_1 + i);
    }
    // Becomes 0 when the territory is not in kTerritories, replacing the value that came from
    // unitedStates().
    s.countryCode = countryCodeOfTerritory(item(_NL_ADDRESS_COUNTRY_AB2));
    return s;
}

std::mutex g_mutex;
std::optional<FormatSettings> g_current;

}  // namespace

int countryCodeOfTerritory(std::string_view territory)
{
    for (const auto& t : kTerritories)
        if (territory == t.code)
            return t.country;
    return 0;
}

FormatSettings unitedStates()
{
    FormatSettings s;
    s.longMonthNames = kLongMonths;
    s.shortMonthNames = abbreviated(kLongMonths);
    s.longDayNames = kLongDays;
    s.shortDayNames = abbreviated(kLongDays);
    return s;
}

FormatSettings decimalComma()
{
    FormatSettings s = unitedStates();
    s.decimalSeparator = ",";
    s.thousandSeparator = ".";
    s.currencyString = "\u20AC";
    // Forms 3 and 8 put the symbol behind the amount after a space: "%.2m" writes 1234.5 as
    // "1.234,50 €" and its negative as "-1.234,50 €".
    s.currencyFormat = 3;
    s.negCurrFormat = 8;
    s.shortDateFormat = "dd.MM.yyyy";
    s.dateSeparator = ".";
    s.longTimeFormat = "hh:nn:ss";
    s.countryCode = 49;
    return s;
}

std::optional<FormatSettings> fromLocaleName(const std::string& name)
{
    if (isCLocaleName(name))
        return unitedStates();
    locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return std::nullopt;
    FormatSettings s = settingsOf(loc);
    freelocale(loc);
    return s;
}

FormatSettings fromCLocale()
{
    // A null second argument asks for the name without changing the locale. The numeric category
    // alone decides here whether the session counts as a plain C one.
    const char* numeric = setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || isCLocaleName(numeric))
        return unitedStates();
    // nl_langinfo_l may not be given LC_GLOBAL_LOCALE itself, so a copy is made to read from.
    locale_t loc = duplocale(LC_GLOBAL_LOCALE);
    if (loc == static_cast<locale_t>(nullptr))
        return unitedStates();
    FormatSettings s = settingsOf(loc);
    freelocale(loc);
    return s;
}

// The reference is to g_current itself, so a later setCurrent changes what its holder sees.
const FormatSettings& current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = fromCLocale();
    return *g_current;
}

void setCurrent(const FormatSettings& settings)
{
    std::lock_guard lock(g_mutex);
    g_current = settings;
}

void takeUserFormatFromLocale()
{
    // The settings must be taken before the next line: once LC_NUMERIC is "C", fromCLocale answers
    // unitedStates(). For the same reason a second call would replace the user's settings with the
    // American ones.
    setCurrent(fromCLocale());
    setlocale(LC_NUMERIC, "C");
}

}  // namespace platform::text
