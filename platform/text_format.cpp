#include "platform/text_format.h"

namespace platform::text {

FormatSettings unitedStates() { return {}; }
FormatSettings decimalComma() { return {}; }
FormatSettings fromCLocale() { return {}; }
std::optional<FormatSettings> fromLocaleName(const std::string&) { return std::nullopt; }
int countryCodeOfTerritory(std::string_view) { return 0; }
namespace { FormatSettings g_current; }
const FormatSettings& current() { return g_current; }
void setCurrent(const FormatSettings& s) { g_current = s; }
std::string format(std::string_view, std::initializer_list<Arg>, const FormatSettings&, FormatOptions) { return {}; }
std::string format(std::string_view p, std::initializer_list<Arg> a) { return format(p, a, current()); }
std::string formatFloat(std::string_view, long double, const FormatSettings&) { return {}; }
std::string formatFloat(std::string_view m, long double v) { return formatFloat(m, v, current()); }
std::string floatToStr(double, const FormatSettings&) { return {}; }
std::string floatToStr(double v) { return floatToStr(v, current()); }
std::optional<double> strToFloat(std::string_view, const FormatSettings&) { return std::nullopt; }
std::optional<double> strToFloat(std::string_view t) { return strToFloat(t, current()); }
std::optional<bool> strToBool(std::string_view, const FormatSettings&) { return std::nullopt; }
std::string formatDateTime(std::string_view, TDateTime, const FormatSettings&) { return {}; }
std::string formatDateTime(std::string_view p, TDateTime v) { return formatDateTime(p, v, current()); }
std::optional<TDateTime> strToDate(std::string_view, const FormatSettings&) { return std::nullopt; }
std::optional<TDateTime> strToDate(std::string_view t) { return strToDate(t, current()); }
std::string widenDatePattern(std::string_view, bool) { return {}; }
std::optional<TDateTime> encodeDate(int, int, int) { return std::nullopt; }
CivilDate decodeDate(TDateTime) { return {1899, 12, 30}; }

}  // namespace platform::text
