// Little-endian fields of the fixed-length record files.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "data/fixed_text.h"

namespace bravello::le {

// Going through the unsigned type keeps the bits of a negative value for the mask and shift: -2
// becomes 0xFFFE and is stored as FE FF. The span must reach at least to `at + 1`.
inline void PutInt16(std::span<std::uint8_t> out, std::size_t at, std::int16_t value) {
  auto u = static_cast<std::uint16_t>(value);
  out[at] = static_cast<std::uint8_t>(u & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

inline std::int16_t GetInt16(std::span<const std::uint8_t> in, std::size_t at) {
  // Both bytes are promoted to int before the shift, so the high one is kept; the casts then
  // restore the sign, FE FF giving -2 again.
  auto u = static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
  return static_cast<std::int16_t>(u);
}

// The bit pattern is stored, not a converted number, in an order independent of the machine's own:
// 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
inline void PutFloat(std::span<std::uint8_t> out, std::size_t at, float value) {
  auto u = std::bit_cast<std::uint32_t>(value);
  for (std::size_t k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(u >> (8 * k));
}

inline float GetFloat(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t u = 0;
  // Without the cast a byte from 0x80 up would be shifted by 24 into the sign bit of an int.
  for (std::size_t k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(in[at + k]) << (8 * k);
  return std::bit_cast<float>(u);
}

template <std::size_t N>
void PutText(std::span<std::uint8_t> out, std::size_t at, const FixedText<N>& text) {
  std::memcpy(out.data() + at, text.Bytes().data(), N);
}

template <std::size_t N>
void GetText(std::span<const std::uint8_t> in, std::size_t at, FixedText<N>& text) {
  std::memcpy(text.Bytes().data(), in.data() + at, N);
}

template <std::size_t N>
void PutBytes(std::span<std::uint8_t> out, std::size_t at, const std::array<std::uint8_t, N>& b) {
  std::memcpy(out.data() + at, b.data(), N);
}

template <std::size_t N>
void GetBytes(std::span<const std::uint8_t> in, std::size_t at, std::array<std::uint8_t, N>& b) {
  std::memcpy(b.data(), in.data() + at, N);
}

}  // namespace bravello::le
