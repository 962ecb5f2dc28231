// Fixtures of the advisers' tests: a per-process folder, and older record files built byte by byte
// (a 19-byte header of length-prefixed signature and two version bytes, then the packed image).
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class RecordImage {
public:
    RecordImage(const std::string& signature, int major, int minor, std::size_t imageSize)
        : bytes_(19 + imageSize, 0)
    {
        bytes_[0] = static_cast<char>(signature.size());
        std::memcpy(bytes_.data() + 1, signature.data(), signature.size());
        bytes_[17] = static_cast<char>(major);
        bytes_[18] = static_cast<char>(minor);
    }
    // value at the image offset (after the header)
    template <class T>
    RecordImage& put(std::size_t offset, T value)
    {
        std::memcpy(bytes_.data() + 19 + offset, &value, sizeof value);
        return *this;
    }
    RecordImage& text(std::size_t offset, const std::string& s)
    {
        bytes_[19 + offset] = static_cast<char>(s.size());
        std::memcpy(bytes_.data() + 19 + offset + 1, s.data(), s.size());
        return *this;
    }
    RecordImage& truncate(std::size_t size)
    {
        bytes_.resize(size);
        return *this;
    }
    RecordImage& byte(std::size_t at, char value)
    {
        bytes_[at] = value;
        return *this;
    }
    void write(const std::filesystem::path& path) const
    {
        std::ofstream(path, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }

private:
    std::vector<char> bytes_;
};

// A folder of this process's own, removed with the object.
struct ProcessFolder {
    std::filesystem::path dir;
    explicit ProcessFolder(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~ProcessFolder() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& file) const { return (dir / file).string(); }
};
