#include "core/common_win32.h"

void EnsureXmlDeclaration(const std::vector<std::string>&, const std::filesystem::path&) {}
std::string GetAppDataFolder() { return {}; }
std::string GetRegisteredOwner() { return {}; }
std::string GetRegisteredOrganization(std::string_view c) { return std::string(c); }
int GetWindowsVersionKind() { return 9; }
double ParseDisplayedNumber(std::string_view, const platform::text::FormatSettings&) { return 0; }
double ParseDisplayedNumber(std::string_view t) { return ParseDisplayedNumber(t, platform::text::current()); }
