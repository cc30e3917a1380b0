// The 186-byte golfer record of ITEM.001, ITEM.099, ITEM.010 and ITEM.050.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/fixed_text.h"

namespace bravello {

constexpr std::size_t kGolferRecordSize = 186;
constexpr int kScoreSlots = 20;

struct GolferRecord {
  FixedText<8> password;  // as the field holds it: raised when read from or written to the file
  FixedText<10> startDate;
  FixedText<18> lastName;
  FixedText<12> firstName;
  std::int16_t cardNumber = 0;
  char addMark = ' ';
  std::int16_t spareWord = 0;
  char deleteMark = ' ';
  std::int16_t totalScores = 0;
  float handicap = 0;
  std::int16_t lastScore = 0;
  float lastRating = 0;
  std::array<std::int16_t, kScoreSlots + 1> scores{};  // slots 1..20; [0] unused
  std::array<float, kScoreSlots + 1> ratings{};        // slots 1..20; [0] unused

  friend bool operator==(const GolferRecord&, const GolferRecord&) = default;
};

using GolferBytes = std::array<std::uint8_t, kGolferRecordSize>;

GolferBytes EncodeGolfer(const GolferRecord& record);
GolferRecord DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize> bytes);

}  // namespace bravello
