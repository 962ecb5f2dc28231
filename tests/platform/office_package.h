// Reads the parts of a zipped office file back, for tests that look inside what the writers produced.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <pugixml.hpp>
#include <zip.h>

namespace office_test {

// Every entry of the archive by name; empty when it is not a zip archive.
inline std::map<std::string, std::string> unzipBytes(const std::string& bytes)
{
    std::map<std::string, std::string> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        if (src)
            zip_source_free(src);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, i, 0, &stat);
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        std::string data(stat.size, '\0');
        zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        out[stat.name] = data;
    }
    zip_close(archive);
    return out;
}

inline std::string readAll(const std::filesystem::path& file)
{
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

inline std::map<std::string, std::string> unzip(const std::filesystem::path& file) { return unzipBytes(readAll(file)); }

// A folder of the test's own, removed afterwards.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallyra-office-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace office_test
