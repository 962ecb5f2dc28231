/*
 * Gathers facts about a Linux machine as short display strings. MemoryText and CpuText parse text
 * the caller passes in, while the disk, kernel and distribution functions query the system
 * themselves. Failed lookups yield 0, "Unknown" or an empty string.
 */
#include "shell/system_info.h"

#include <fstream>
#include <sstream>

#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace {

std::string grouped(uint64_t value)
{
    std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes each remaining run of digits divisible by three: 1234567 gets one at
        // index 1 (6 left) and index 4 (3 left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Matching the colon too keeps a key from matching a longer field name; a missing key gives 0.
uint64_t meminfoValue(const std::string& meminfo, const std::string& key)
{
    std::istringstream in(meminfo);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

std::string trimmed(std::string s)
{
    // Quotes go as well as blanks, since os-release may quote its values.
    const auto first = s.find_first_not_of(" \t\"");
    const auto last = s.find_last_not_of(" \t\"");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

}  // namespace

// Division truncates: 1023999 bytes give "0 MB".
std::string FreeDiskText(uint64_t freeBytes) { return std::to_string(freeBytes / 1024000) + " MB"; }

uint64_t FreeDiskBytes(const std::string& path)
{
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0)
        return 0;
    // f_bavail counts blocks open to unprivileged users, in f_frsize units.
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

std::string MemoryText(const std::string& meminfo)
{
    return grouped(meminfoValue(meminfo, "MemAvailable")) + " of " + grouped(meminfoValue(meminfo, "MemTotal")) +
           " in KB";
}

std::string CpuText(const std::string& cpuinfo)
{
    std::istringstream in(cpuinfo);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos)
                return trimmed(line.substr(colon + 1));
        }
    return "Unknown";
}

std::string OsVersionText()
{
    struct utsname u {};
    if (uname(&u) != 0)
        return "Unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string OsDetailText()
{
    std::istringstream in(ReadSystemFile("/etc/os-release"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("PRETTY_NAME=", 0) == 0)
            return trimmed(line.substr(12));
    return {};
}

std::string ReadSystemFile(const std::string& path)
{
    std::ifstream in(path);
    // Streamed to the end because /proc files report size zero.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
