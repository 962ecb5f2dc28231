#include "platform/files.h"

#include <algorithm>
#include <functional>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sys/file.h>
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

// The one name pattern of a save's temporary file: ".tallyra-save." + the target's name + "." + six
// characters of mkstemp. Nothing else the program or a user writes looks like it, so a stale one can be
// removed without asking.
constexpr std::string_view kTempPrefix = ".tallyra-save.";

bool isSaveTemporary(const std::string& name)
{
    if (name.size() < kTempPrefix.size() + 1 + 7 || name.compare(0, kTempPrefix.size(), kTempPrefix) != 0)
        return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - 7);
    return tail[0] == '.' && std::all_of(tail.begin() + 1, tail.end(), [](unsigned char c) { return std::isalnum(c); });
}

// When this program started. A save's temporary lives only while its save runs, so one last written before
// that was left by a save that was killed, unless another instance, started earlier, is writing it right now:
// that save holds a lock on its temporary until it is renamed, which a killed save's lock does not outlive.
const fs::file_time_type kProgramStart = fs::file_time_type::clock::now();

// Removes a killed save's temporary, unless a save runs on it. The name goes while the sweep holds the lock,
// so that a save which takes its lock after the sweep finds its temporary gone and makes another.
void removeUnlessSaveRunsOn(const fs::path& temporary)
{
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(temporary.c_str());
    ::close(fd);
}

// What a killed writer left, last written before `before`: files (or folders, with what they hold) whose
// names `ours` recognises.
void removeStale(const fs::path& folder, bool folders, const std::function<bool(const std::string&)>& ours,
                 fs::file_time_type before)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!ours(name) || (folders ? !it->is_directory(ec) : !it->is_regular_file(ec)) || it->is_symlink(ec))
            continue;
        const auto stamp = it->last_write_time(ec);
        if (!ec && stamp < before) {
            if (folders)
                fs::remove_all(it->path(), ec);
            else
                removeUnlessSaveRunsOn(it->path());
        }
        ec.clear();
    }
}

// The rename is only lasting once the folder's own entry is on the disk. A file system that cannot sync
// a folder still holds the whole new file, so a failure here is not a failed save.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

// The watches of this thread, the newest first.
thread_local WriteFailureWatch* newestWatch = nullptr;

// A write of `named` that failed for `why` (an errno): the watches learn it, and it is raised.
[[noreturn]] void failedWrite(const fs::path& named, int why)
{
    const std::string message = "Cannot create file \"" + named.string() + "\". " + std::strerror(why);
    WriteFailureWatch::Seen(message);
    throw EFileError(EFileError::kWrite, message);
}

}  // namespace

WriteFailureWatch::WriteFailureWatch() : outer_(newestWatch) { newestWatch = this; }
WriteFailureWatch::~WriteFailureWatch() { newestWatch = outer_; }

void WriteFailureWatch::Seen(const std::string& message)
{
    for (WriteFailureWatch* w = newestWatch; w; w = w->outer_)
        w->message_ = message;
}

void removeStaleScratchFolders(const fs::path& parent, std::string_view prefix)
{
    // A scratch folder of another instance lives for a whole export: only an old one is a killed writer's.
    removeStale(
        parent, true,
        [prefix](const std::string& name) {
            return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
                   std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                               [](unsigned char c) { return std::isalnum(c); });
        },
        fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

void removeStaleSaveTemporaries(const fs::path& folder) { removeStale(folder, false, isSaveTemporary, kProgramStart); }

namespace {

// The most links one lookup follows: the kernel's own bound (MAXSYMLINKS), past which an open of the name
// fails with ELOOP. It counts the links followed, so a chain of 40 opens and a 41st link is refused.
constexpr int kMostLinks = 40;

// The file a save of `named` writes: a symbolic link is followed to the end of its chain (a dangling one to
// the file it names), as an open of the name follows it, so that the rename replaces that file and leaves the
// link a link. Raises with ELOOP's text for a chain that an open refuses too.
fs::path linkTarget(const fs::path& named)
{
    fs::path at = named;
    for (int followed = 0;; ++followed) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)))
            return at;
        if (followed == kMostLinks)
            failedWrite(named, ELOOP);
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return at;
        at = next.is_absolute() ? next : (at.has_parent_path() ? at.parent_path() : fs::path(".")) / next;
    }
}

// The longest name the folder takes (NAME_MAX where it does not say).
std::size_t longestName(const fs::path& folder)
{
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? static_cast<std::size_t>(most) : std::size_t{NAME_MAX};
}

// The temporary's name for a save of `name` into the folder: the prefix, as much of the name as the folder's
// longest name leaves room for (cut before a character, never inside one), and mkstemp's six letters. A name
// the folder takes always has a temporary it takes too.
std::string temporaryName(const fs::path& folder, const std::string& name)
{
    constexpr std::size_t kAround = kTempPrefix.size() + std::string_view(".XXXXXX").size();
    const std::size_t most = longestName(folder);
    std::size_t kept = most > kAround + 1 ? std::min(name.size(), most - kAround) : 1;
    while (kept > 1 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return std::string(kTempPrefix) + name.substr(0, kept) + ".XXXXXX";
}

}  // namespace

void replaceFile(const fs::path& named, std::string_view bytes)
{
    const fs::path target = linkTarget(named);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeStaleSaveTemporaries(folder);
    // The lock is held until the rename, so that another instance's sweep of the folder leaves this temporary
    // alone. A sweep that came between the temporary's making and its lock (a file's time stamp may lag the
    // clock by a tick, so a temporary made just now can look older than a newly started instance) has taken
    // its name away: the save then makes another.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = (folder / temporaryName(folder, target.filename().string())).string();
        fd = ::mkstemp(temp.data());
        if (fd < 0)
            failedWrite(named, errno);
        (void)::flock(fd, LOCK_EX);
        struct stat made {};
        if (attempt < 3 && ::fstat(fd, &made) == 0 && made.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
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
        failedWrite(named, why);
    }
    syncFolder(folder);
}

fs::path absolutePath(const fs::path& named)
{
    std::error_code ec;
    const fs::path whole = named.empty() ? named : fs::absolute(named, ec);
    if (ec || whole.empty())
        return named;
    fs::path out;
    for (const fs::path& part : whole) {
        if (part.empty() || part == ".")
            continue;
        if (part == ".." && out == out.root_path())
            continue;
        if (part == ".." && out.filename() != ".." && !fs::is_symlink(fs::symlink_status(out, ec))) {
            out = out.parent_path();
            continue;
        }
        out /= part;
    }
    return out;
}

std::string readFile(const fs::path& file, std::size_t maxBytes) { return readFile(file, maxBytes, {}); }

std::string readFile(const fs::path& file, std::size_t maxBytes, const std::function<void(std::string_view)>& piece)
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
        if (piece)
            piece(out);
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

namespace {
fs::path& resourceFolderOverride()
{
    static fs::path folder;
    return folder;
}
}  // namespace

void setResourceFolder(const fs::path& folder) { resourceFolderOverride() = folder; }

std::optional<fs::path> findResource(std::string_view relative)
{
    if (!resourceFolderOverride().empty())
        return findCaseInsensitive(resourceFolderOverride(), relative);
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
