// Small shared routines that the original asked of its platform: the settings file's declaration, the
// per-user data folder, the registered owner, the system kind and the number shown in a display text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_format.h"

// Writes the lines (UTF-8) as a windows-1252 file with CR LF line ends, with the declaration line
// <?xml version="1.0" encoding="windows-1252"?> first unless a line already equals it. Atomic replace.
// Raises platform::files::EFileError when the file cannot be written (the old file stays whole).
void EnsureXmlDeclaration(const std::vector<std::string>& lines, const std::filesystem::path& file);

// The per-user application-data folder (the base below which the program keeps its own folder),
// created when missing; empty on failure.
std::string GetAppDataFolder();

// The registered owner: the account's full name; empty when the system has none.
std::string GetRegisteredOwner();
// The registered organization: the configured one (a setting), as given.
std::string GetRegisteredOrganization(std::string_view configured);

// The system kind of the original's table (0-9). This system is a current multi-user one: 9.
int GetWindowsVersionKind();

// The number in a displayed text, read in the format it was written in ("$1,234.50", "1.234,50 €", "12.5%",
// "5-", "($1,234.50)"): around the number the currency string, "%", blanks, one sign ("-" before or after,
// "+" before) or the parentheses of the negative currency form; "Unknown" is dropped; the number itself is
// digits grouped every three by the format's thousands separator left of its decimal separator, or not
// grouped at all, then an optional exponent ("2,5E124"). Empty, a lone "-" or "Unknown" is 0. A separator
// where the format cannot have one ("7.25" in a decimal-comma format, "7,25" in the United States') or a
// sign inside the digits ("1-2") is no number: empty, or EConvertError (kNumber) from the Parse form.
std::optional<double> ReadDisplayedNumber(std::string_view text, const platform::text::FormatSettings& settings);
double ParseDisplayedNumber(std::string_view text, const platform::text::FormatSettings& settings);
double ParseDisplayedNumber(std::string_view text);
