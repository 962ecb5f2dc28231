/*
 * Decodes packed little-endian records out of a byte vector and builds such records again. A read
 * goes through need(), which raises when the field does not fit, and then puts the number together
 * byte by byte, so neither alignment nor the machine's byte order matters. The writers go through
 * at(), which grows the buffer instead of raising, and lay numbers out the way the readers take
 * them apart. A file that cannot be read comes out as LegacyFormatError too, so callers handle one
 * kind of failure.
 */
#include "platform/legacy_records.h"

#include <cmath>
#include <cstring>

#include "platform/codec.h"
#include "platform/files.h"

namespace platform::legacy {

namespace {

// Starts at the last byte, the highest: 34 12 gives 0x12, then 0x1234. It checks no bounds, so
// need() must come first.
uint64_t littleEndian(const uint8_t* p, std::size_t n)
{
    uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = (v << 8) | p[i];
    return v;
}

void putLittleEndian(uint8_t* p, uint64_t v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i, v >>= 8)
        p[i] = static_cast<uint8_t>(v & 0xFF);
}

}  // namespace

Bytes Bytes::readFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    try {
        const std::string s = platform::files::readFile(file, maxBytes);
        return Bytes(std::vector<uint8_t>(s.begin(), s.end()));
    } catch (const platform::files::EFileError& e) {
        throw LegacyFormatError(e.what());
    }
}

void Bytes::need(std::size_t off, std::size_t n) const
{
    // Subtracts rather than adds, because off + n could wrap round for a huge offset; the first
    // test keeps the subtraction from going below zero.
    if (off > data_.size() || n > data_.size() - off)
        throw LegacyFormatError("record ends before offset " + std::to_string(off) + " + " + std::to_string(n));
}

uint8_t Bytes::u8(std::size_t off) const
{
    need(off, 1);
    return data_[off];
}

int8_t Bytes::i8(std::size_t off) const { return static_cast<int8_t>(u8(off)); }

uint16_t Bytes::u16(std::size_t off) const
{
    need(off, 2);
    return static_cast<uint16_t>(littleEndian(data_.data() + off, 2));
}

int16_t Bytes::i16(std::size_t off) const { return static_cast<int16_t>(u16(off)); }

uint32_t Bytes::u32(std::size_t off) const
{
    need(off, 4);
    return static_cast<uint32_t>(littleEndian(data_.data() + off, 4));
}

int32_t Bytes::i32(std::size_t off) const { return static_cast<int32_t>(u32(off)); }

float Bytes::f32(std::size_t off) const
{
    const uint32_t bits = u32(off);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double Bytes::f64(std::size_t off) const
{
    need(off, 8);
    const uint64_t bits = littleEndian(data_.data() + off, 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

long double Bytes::f80(std::size_t off) const
{
    need(off, 10);
    // Eight bytes of mantissa, then sign and exponent in two. For 1.0 the mantissa is 2^63 and the
    // exponent 16383, so ldexp scales by 2^-63 and gives 1.
    const uint64_t mantissa = littleEndian(data_.data() + off, 8);
    const unsigned se = static_cast<unsigned>(littleEndian(data_.data() + off + 8, 2));
    const bool negative = (se & 0x8000) != 0;
    const int exponent = static_cast<int>(se & 0x7FFF);
    long double v;
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
    else  // the integer bit is explicit; exponent 0 is a denormal with the smallest exponent
        v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -v : v;
}

bool Bytes::flag(std::size_t off) const { return u8(off) != 0; }

std::string Bytes::shortString(std::size_t off, std::size_t capacity) const
{
    need(off, capacity + 1);
    return platform::text::xmlSafeUtf8(platform::text::cp1252ToUtf8(signature(off, capacity)));
}

std::string Bytes::signature(std::size_t off, std::size_t capacity) const
{
    // The whole slot must be there, even when the text in it is short.
    need(off, capacity + 1);
    const std::size_t len = std::min<std::size_t>(data_[off], capacity);
    return std::string(reinterpret_cast<const char*>(data_.data() + off + 1), len);
}

TDateTime Bytes::stDate(std::size_t off) const
{
    const int32_t d = i32(off);
    if (d == -1)
        return 0;
    if (d < 0 || d > kStDateMax)
        throw LegacyFormatError("day number " + std::to_string(d) + " out of range");
    // Day 109572 gives 1. Day 109571 gives 0, the same as a stored -1.
    return static_cast<TDateTime>(d - kStDateToDateTime);
}

Header header(const Bytes& bytes)
{
    Header h;
    h.signature = bytes.signature(0, 16);
    h.major = bytes.u8(17);
    h.minor = bytes.u8(18);
    return h;
}

bool headerIs(const Header& h, std::string_view signature, uint8_t major, uint8_t minor)
{
    return h.signature == signature && h.major == major && h.minor == minor;
}

uint8_t* FixtureBytes::at(std::size_t off, std::size_t n)
{
    // The pointer returned is good until the next call that grows the buffer; new bytes are zero.
    if (data_.size() < off + n)
        data_.resize(off + n, 0);
    return data_.data() + off;
}

FixtureBytes& FixtureBytes::u8(std::size_t off, uint8_t v)
{
    *at(off, 1) = v;
    return *this;
}

FixtureBytes& FixtureBytes::i16(std::size_t off, int16_t v)
{
    putLittleEndian(at(off, 2), static_cast<uint16_t>(v), 2);
    return *this;
}

FixtureBytes& FixtureBytes::i32(std::size_t off, int32_t v)
{
    putLittleEndian(at(off, 4), static_cast<uint32_t>(v), 4);
    return *this;
}

FixtureBytes& FixtureBytes::f32(std::size_t off, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLittleEndian(at(off, 4), bits, 4);
    return *this;
}

FixtureBytes& FixtureBytes::f64(std::size_t off, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLittleEndian(at(off, 8), bits, 8);
    return *this;
}

FixtureBytes& FixtureBytes::f80(std::size_t off, long double v)
{
    uint8_t* p = at(off, 10);
    unsigned se = std::signbit(v) ? 0x8000 : 0;
    uint64_t mantissa = 0;
    v = std::fabs(v);
    if (std::isnan(v)) {
        se |= 0x7FFF, mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        se |= 0x7FFF, mantissa = 0x8000000000000000ull;
    } else if (v != 0) {
        // For 1.0 frexp gives 0.5 and e = 1, so the mantissa is 2^63 and the exponent 16383, with
        // the integer bit set as Bytes::f80 expects.
        int e = 0;
        const long double frac = std::frexp(v, &e);  // v = frac * 2^e, frac in [0.5, 1)
        mantissa = static_cast<uint64_t>(std::ldexp(frac, 64));
        se |= static_cast<unsigned>(e - 1 + 16383);
    }
    putLittleEndian(p, mantissa, 8);
    putLittleEndian(p + 8, se, 2);
    return *this;
}

FixtureBytes& FixtureBytes::raw(std::size_t off, std::string_view bytes)
{
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!bytes.empty())
        std::memcpy(at(off, bytes.size()), bytes.data(), bytes.size());
    return *this;
}

FixtureBytes& FixtureBytes::shortString(std::size_t off, std::size_t capacity, std::string_view text)
{
    std::string bytes = platform::text::utf8ToCp1252(text);
    // Cut after the conversion, where a character is one byte, so none is split.
    bytes.resize(std::min(bytes.size(), capacity));
    // Claims the whole slot, so that reading a short text back passes need().
    at(off, capacity + 1);
    u8(off, static_cast<uint8_t>(std::min<std::size_t>(bytes.size(), 255)));
    return raw(off + 1, bytes);
}

FixtureBytes& FixtureBytes::stDate(std::size_t off, TDateTime value)
{
    // The time of day is dropped: 1.75 is written as 109572 and reads back as 1.
    return i32(off, value == 0 ? -1 : static_cast<int32_t>(std::floor(value)) + kStDateToDateTime);
}

FixtureBytes& FixtureBytes::header(std::string_view signature, uint8_t major, uint8_t minor)
{
    shortString(0, 16, signature);
    u8(17, major);
    return u8(18, minor);
}

}  // namespace platform::legacy
