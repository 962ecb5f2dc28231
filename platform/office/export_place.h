// Where a spreadsheet or word-processor export goes: the name and folder the Save dialog proposes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::office {

// The schedule's label as a file name with the extension ("xlsx", no dot): control characters and the
// characters a file name cannot hold on any desktop (/ \ : * ? " < > |) give way, blanks and dots at the
// ends go, and a long label is cut. An empty result takes fallback ("Schedule").
std::string proposedExportName(std::string_view label, std::string_view fallback, std::string_view extension);

// The folder the dialog opens in: the setting ("DefaultDirectory") when it names an existing folder,
// else fallback.
std::filesystem::path exportFolder(std::string_view setting, const std::filesystem::path& fallback);

}  // namespace platform::office
