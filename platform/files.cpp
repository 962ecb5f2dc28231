#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

std::string lowerName(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

fs::path ensureFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

}  // namespace

void replaceFile(const fs::path& target, std::string_view bytes)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw EFileError(EFileError::kWrite, "Cannot create file \"" + target.string() + "\". " + std::strerror(errno));
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int why = ok ? errno : err;
        ::unlink(temp.c_str());
        throw EFileError(EFileError::kWrite, "Cannot create file \"" + target.string() + "\". " + std::strerror(why));
    }
}

std::string readFile(const fs::path& file, std::size_t maxBytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw EFileError(EFileError::kRead, "Cannot open file \"" + file.string() + "\".");
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!ec && size > maxBytes)
        throw EFileError(EFileError::kTooLarge, "The file \"" + file.string() + "\" is too large.");
    std::string out;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<std::size_t>(in.gcount()));
        if (out.size() > maxBytes)
            throw EFileError(EFileError::kTooLarge, "The file \"" + file.string() + "\" is too large.");
    }
    if (in.bad())
        throw EFileError(EFileError::kRead, "Cannot read file \"" + file.string() + "\".");
    return out;
}

fs::path userDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/')  // a relative value is ignored, as the XDG rules say
        return ensureFolder(xdg);
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && *home != '\0' ? home : "";
    if (base.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr)
            base = pw->pw_dir;
    }
    if (base.empty())
        return {};
    return ensureFolder(fs::path(base) / ".local" / "share");
}

fs::path appDataFolder()
{
    const fs::path home = userDataHome();
    if (home.empty())
        return {};
    const fs::path folder = home / std::string(kMakerSubFolder);
    if (ensureFolder(folder / "Data").empty())
        return {};
    return folder;
}

fs::path documentsFolder()
{
    const fs::path folder = appDataFolder();
    return folder.empty() ? fs::path() : folder / "Data";
}

fs::path executableFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

std::optional<fs::path> findCaseInsensitive(const fs::path& folder, std::string_view relative)
{
    fs::path at = folder;
    std::error_code ec;
    for (const fs::path& part : fs::path(relative)) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        if (name == ".." || part.is_absolute() || name == "/")
            return std::nullopt;
        if (fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        const std::string wanted = lowerName(name);
        std::optional<fs::path> found;
        for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            if (lowerName(it->path().filename().string()) == wanted) {
                found = it->path();
                break;
            }
        }
        if (!found)
            return std::nullopt;
        at = *found;
    }
    return fs::exists(at, ec) ? std::optional<fs::path>(at) : std::nullopt;
}

std::optional<fs::path> findResource(std::string_view relative)
{
    if (auto p = findCaseInsensitive(executableFolder(), relative))
        return p;
#ifdef TALLYRA_SHAREDIR
    if (auto p = findCaseInsensitive(TALLYRA_SHAREDIR, relative))
        return p;
#endif
    return std::nullopt;
}

std::string accountFullName()
{
    const passwd* pw = ::getpwuid(::getuid());
    if (pw == nullptr)
        return {};
    std::string gecos = pw->pw_gecos != nullptr ? pw->pw_gecos : "";
    gecos = gecos.substr(0, gecos.find(','));
    // "&" in the GECOS name stands for the login name with a capital first letter.
    const std::string login = pw->pw_name != nullptr ? pw->pw_name : "";
    if (const auto amp = gecos.find('&'); amp != std::string::npos && !login.empty()) {
        std::string cap = login;
        cap[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cap[0])));
        gecos.replace(amp, 1, cap);
    }
    return gecos.empty() ? login : gecos;
}

std::string ForceExtension(std::string_view fileName, std::string_view ext)
{
    size_t slash = fileName.find_last_of('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = fileName.find_last_of('.');
    std::string result(fileName);
    if (dot != std::string_view::npos && dot >= nameStart)
        result.resize(dot);
    result += '.';
    result += ext;
    return result;
}

}  // namespace platform::files
