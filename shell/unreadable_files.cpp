// Files the program could not read and keeps for the user.
#include "shell/unreadable_files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".unreadable";
// Enough for every unreadable file a user may meet; past it the folder is not the user's any more.
constexpr int kMostKept = 10000;

fs::path KeptName(const fs::path& file, int n)
{
    fs::path kept = file;
    kept += std::string(kMark) + (n > 1 ? "-" + std::to_string(n) : std::string());
    return kept;
}

bool Taken(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

fs::path UnreadableKeptName(const fs::path& file)
{
    for (int n = 1; n < kMostKept; ++n)
        if (!Taken(KeptName(file, n)))
            return KeptName(file, n);
    return KeptName(file, kMostKept);
}

bool IsKeptUnreadable(const fs::path& file)
{
    const std::string name = file.filename().string();
    const std::size_t at = name.rfind(kMark);
    if (at == std::string::npos || at == 0)
        return false;
    const std::string rest = name.substr(at + kMark.size());
    if (rest.empty())
        return true;
    if (rest.size() < 2 || rest[0] != '-' || rest[1] == '0')
        return false;
    return rest.find_first_not_of("0123456789", 1) == std::string::npos;
}

fs::path KeepUnreadableAside(const fs::path& file)
{
    for (int n = 1; n <= kMostKept; ++n) {
        const fs::path kept = KeptName(file, n);
        if (Taken(kept))
            continue;
        // Never over a file that took the name meanwhile: the kernel refuses to replace one.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            throw fs::filesystem_error("cannot keep the file aside", file, kept,
                                       std::error_code(errno, std::generic_category()));
        // A file system that cannot refuse to replace: the name was free a moment ago.
        fs::rename(file, kept);
        return kept;
    }
    throw fs::filesystem_error("cannot keep the file aside", file, std::make_error_code(std::errc::file_exists));
}
