// What the about box reports of the user's computer, read from /proc, uname and statvfs.
#pragma once

#include <cstdint>
#include <string>

// "<free> MB": free bytes divided by 1,024,000, whole number.
std::string FreeDiskText(uint64_t freeBytes);
// Free bytes of the file system holding path; 0 when it cannot be read.
uint64_t FreeDiskBytes(const std::string& path);
// "<available KB> of <total KB> in KB" with thousands separators, from a /proc/meminfo text.
std::string MemoryText(const std::string& meminfo);
// The processor's model name from a /proc/cpuinfo text; "Unknown" when it has none.
std::string CpuText(const std::string& cpuinfo);
// Kernel name and release ("Linux 6.1.0"), and the distribution's name from /etc/os-release.
std::string OsVersionText();
std::string OsDetailText();
// The whole text of a small system file; empty when it cannot be read.
std::string ReadSystemFile(const std::string& path);
