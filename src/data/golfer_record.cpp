/*
 * Maps a golfer record to its fixed 186-byte image and back. Both directions use the same offset
 * table and the same little-endian helpers, so a field added or moved has to change in the table,
 * the encoder and the decoder together. The fields lie end to end without padding, which is why
 * they are placed byte by byte instead of copying the struct. Neither direction checks values; the
 * rules for scores and dates are kept elsewhere.
 */
#include "data/golfer_record.h"

#include "data/le_bytes.h"

namespace bravello {

namespace {

// Field offsets of the 186-byte record.
constexpr std::size_t kPassword = 0;
// Each offset is the one before plus that field's width: the 10-character date at 8 ends where the
// last name starts, at 18.
constexpr std::size_t kStartDate = 8;
constexpr std::size_t kLastName = 18;
constexpr std::size_t kFirstName = 36;
constexpr std::size_t kCardNumber = 48;
constexpr std::size_t kAddMark = 50;
// An odd offset, so this 16-bit value is not aligned in the record.
constexpr std::size_t kSpareWord = 51;
constexpr std::size_t kDeleteMark = 53;
constexpr std::size_t kTotalScores = 54;
constexpr std::size_t kHandicap = 56;
constexpr std::size_t kLastScore = 60;
constexpr std::size_t kLastRating = 62;
// Slots count from 1 and take 6 bytes, a 2-byte score and a 4-byte rating: slot 1 is at 66, slot 2
// at 72, slot 20 at 180.
constexpr std::size_t ScoreAt(int slot) { return 66 + 6 * static_cast<std::size_t>(slot - 1); }
constexpr std::size_t RatingAt(int slot) { return ScoreAt(slot) + 2; }
// The last rating starts at 182 and ends at 186; a changed offset or slot count that breaks this
// stops the build.
static_assert(RatingAt(kScoreSlots) + 4 == kGolferRecordSize);

}  // namespace

GolferBytes EncodeGolfer(const GolferRecord& r) {
  GolferBytes bytes{};
  std::span<std::uint8_t> out(bytes);
  le::PutText(out, kPassword, r.password);
  le::PutText(out, kStartDate, r.startDate);
  le::PutText(out, kLastName, r.lastName);
  le::PutText(out, kFirstName, r.firstName);
  le::PutInt16(out, kCardNumber, r.cardNumber);
  out[kAddMark] = static_cast<std::uint8_t>(r.addMark);
  le::PutInt16(out, kSpareWord, r.spareWord);
  out[kDeleteMark] = static_cast<std::uint8_t>(r.deleteMark);
  le::PutInt16(out, kTotalScores, r.totalScores);
  le::PutFloat(out, kHandicap, r.handicap);
  le::PutInt16(out, kLastScore, r.lastScore);
  le::PutFloat(out, kLastRating, r.lastRating);
  for (int i = 1; i <= kScoreSlots; ++i) {
    le::PutInt16(out, ScoreAt(i), r.scores[static_cast<std::size_t>(i)]);
    le::PutFloat(out, RatingAt(i), r.ratings[static_cast<std::size_t>(i)]);
  }
  return bytes;
}

GolferRecord DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize> bytes) {
  std::span<const std::uint8_t> in(bytes);
  GolferRecord r;
  le::GetText(in, kPassword, r.password);
  le::GetText(in, kStartDate, r.startDate);
  le::GetText(in, kLastName, r.lastName);
  le::GetText(in, kFirstName, r.firstName);
  r.cardNumber = le::GetInt16(in, kCardNumber);
  // Taken as it is: an all-zero record gives marks of 0 here, not the blanks of a fresh
  // GolferRecord.
  r.addMark = static_cast<char>(in[kAddMark]);
  r.spareWord = le::GetInt16(in, kSpareWord);
  r.deleteMark = static_cast<char>(in[kDeleteMark]);
  r.totalScores = le::GetInt16(in, kTotalScores);
  r.handicap = le::GetFloat(in, kHandicap);
  r.lastScore = le::GetInt16(in, kLastScore);
  r.lastRating = le::GetFloat(in, kLastRating);
  for (int i = 1; i <= kScoreSlots; ++i) {
    r.scores[static_cast<std::size_t>(i)] = le::GetInt16(in, ScoreAt(i));
    r.ratings[static_cast<std::size_t>(i)] = le::GetFloat(in, RatingAt(i));
  }
  return r;
}

}  // namespace bravello
