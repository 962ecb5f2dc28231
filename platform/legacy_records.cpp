#include "platform/legacy_records.h"

namespace platform::legacy {
Bytes Bytes::readFile(const std::filesystem::path&, std::size_t) { return {}; }
void Bytes::need(std::size_t, std::size_t) const {}
uint8_t Bytes::u8(std::size_t) const { return 0; }
int8_t Bytes::i8(std::size_t) const { return 0; }
uint16_t Bytes::u16(std::size_t) const { return 0; }
int16_t Bytes::i16(std::size_t) const { return 0; }
uint32_t Bytes::u32(std::size_t) const { return 0; }
int32_t Bytes::i32(std::size_t) const { return 0; }
float Bytes::f32(std::size_t) const { return 0; }
double Bytes::f64(std::size_t) const { return 0; }
long double Bytes::f80(std::size_t) const { return 0; }
bool Bytes::flag(std::size_t) const { return false; }
std::string Bytes::shortString(std::size_t, std::size_t) const { return {}; }
TDateTime Bytes::stDate(std::size_t) const { return 0; }
Header header(const Bytes&) { return {}; }
bool headerIs(const Header&, std::string_view, uint8_t, uint8_t) { return false; }
uint8_t* FixtureBytes::at(std::size_t off, std::size_t n) { if (data_.size() < off + n) data_.resize(off + n); return data_.data() + off; }
FixtureBytes& FixtureBytes::u8(std::size_t, uint8_t) { return *this; }
FixtureBytes& FixtureBytes::i16(std::size_t, int16_t) { return *this; }
FixtureBytes& FixtureBytes::i32(std::size_t, int32_t) { return *this; }
FixtureBytes& FixtureBytes::f32(std::size_t, float) { return *this; }
FixtureBytes& FixtureBytes::f64(std::size_t, double) { return *this; }
FixtureBytes& FixtureBytes::f80(std::size_t, long double) { return *this; }
FixtureBytes& FixtureBytes::raw(std::size_t, std::string_view) { return *this; }
FixtureBytes& FixtureBytes::shortString(std::size_t, std::size_t, std::string_view) { return *this; }
FixtureBytes& FixtureBytes::stDate(std::size_t, TDateTime) { return *this; }
FixtureBytes& FixtureBytes::header(std::string_view, uint8_t, uint8_t) { return *this; }
}  // namespace platform::legacy
