// Readers of the original's packed binary records: bounds-checked little-endian fields at explicit
// offsets, never by casting structures. Any read past the end raises one LegacyFormatError, which each
// caller maps to its own result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::legacy {

struct LegacyFormatError : std::runtime_error {
    using runtime_error::runtime_error;
};

// The last SysTools day number (9999-12-31) and the shift from its day 0 (1600-01-01) to TDateTime's.
inline constexpr int32_t kStDateMax = 3068036;
inline constexpr int32_t kStDateToDateTime = 109571;

class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::vector<uint8_t> data) : data_(std::move(data)) {}
    // The whole file. Raises LegacyFormatError when it cannot be read or is larger than maxBytes.
    static Bytes readFile(const std::filesystem::path& file, std::size_t maxBytes);

    std::size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }
    // Each raises LegacyFormatError when the field does not lie wholly inside the bytes.
    uint8_t u8(std::size_t off) const;
    int8_t i8(std::size_t off) const;
    uint16_t u16(std::size_t off) const;
    int16_t i16(std::size_t off) const;
    uint32_t u32(std::size_t off) const;
    int32_t i32(std::size_t off) const;
    float f32(std::size_t off) const;
    double f64(std::size_t off) const;
    long double f80(std::size_t off) const;  // the 10-byte extended real, decoded without the FPU's layout
    bool flag(std::size_t off) const;        // non-zero is true
    // A ShortString[capacity] (capacity + 1 bytes): length byte clamped to capacity, windows-1252 -> UTF-8.
    // Control bytes other than tab and line breaks are no text: a document drops them when it is written,
    // so they are dropped here, and a text that held nothing else reads as empty, as the document saved
    // from it would.
    std::string shortString(std::size_t off, std::size_t capacity) const;
    // The same bytes exactly as stored, for a signature compared byte for byte.
    std::string signature(std::size_t off, std::size_t capacity) const;
    // A SysTools day number: -1 gives 0, 0..kStDateMax gives d - kStDateToDateTime, anything else raises.
    TDateTime stDate(std::size_t off) const;

private:
    void need(std::size_t off, std::size_t n) const;
    std::vector<uint8_t> data_;
};

// The 19-byte header of the original's files: ShortString[16] signature, major, minor.
struct Header {
    std::string signature;
    uint8_t major = 0;
    uint8_t minor = 0;
};
inline constexpr std::size_t kHeaderSize = 19;
Header header(const Bytes& bytes);
// True when the signature matches exactly (case-sensitive) and the version is the one given.
bool headerIs(const Header& h, std::string_view signature, uint8_t major, uint8_t minor);

// Builds record images at explicit offsets (test fixtures, and writers of the old formats); grows as needed.
class FixtureBytes {
public:
    explicit FixtureBytes(std::size_t size = 0) : data_(size, 0) {}
    FixtureBytes& u8(std::size_t off, uint8_t v);
    FixtureBytes& i16(std::size_t off, int16_t v);
    FixtureBytes& i32(std::size_t off, int32_t v);
    FixtureBytes& f32(std::size_t off, float v);
    FixtureBytes& f64(std::size_t off, double v);
    FixtureBytes& f80(std::size_t off, long double v);
    FixtureBytes& raw(std::size_t off, std::string_view bytes);
    // Length byte then the text (UTF-8 in, windows-1252 written), cut to capacity; the slot is capacity + 1.
    FixtureBytes& shortString(std::size_t off, std::size_t capacity, std::string_view text);
    FixtureBytes& stDate(std::size_t off, TDateTime value);  // 0 is written as -1
    FixtureBytes& header(std::string_view signature, uint8_t major, uint8_t minor);
    std::size_t size() const { return data_.size(); }
    Bytes bytes() const { return Bytes(data_); }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    uint8_t* at(std::size_t off, std::size_t n);
    std::vector<uint8_t> data_;
};

}  // namespace platform::legacy
