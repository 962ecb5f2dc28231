// What every fuzz target shares: the input written to a file of this process's own, since the readers
// under test take a file name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz {

// A folder of this process under the temporary folder, made once and removed when the run ends
// (libFuzzer leaves through exit(), which runs the destructor).
inline const std::filesystem::path& folder()
{
    struct Owned {
        std::filesystem::path path;
        Owned() : path(std::filesystem::temp_directory_path() / ("tallyra-fuzz-" + std::to_string(::getpid())))
        {
            std::filesystem::create_directories(path);
        }
        ~Owned()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Owned dir;
    return dir.path;
}

inline std::filesystem::path write(const std::string& name, std::string_view bytes)
{
    auto path = folder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
