#include "platform/files.h"

namespace platform::files {
void replaceFile(const std::filesystem::path&, std::string_view) {}
std::string readFile(const std::filesystem::path&, std::size_t) { return {}; }
std::filesystem::path userDataHome() { return {}; }
std::filesystem::path appDataFolder() { return {}; }
std::filesystem::path documentsFolder() { return {}; }
std::filesystem::path executableFolder() { return {}; }
std::optional<std::filesystem::path> findResource(std::string_view) { return std::nullopt; }
std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path&, std::string_view) { return std::nullopt; }
std::string accountFullName() { return {}; }
}  // namespace platform::files
