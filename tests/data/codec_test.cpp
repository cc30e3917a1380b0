// The record codecs against byte images laid out by hand from the files' offset tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/course_record.h"
#include "data/golfer_file.h"
#include "data/golfer_record.h"

namespace bravello {
namespace {

// Keeps the low eight bits of each value. `at` is a copy, so the caller's offset stays put.
// Nothing checks the end of the array: the offset plus the number of values must stay within N.
template <std::size_t N>
void Put(std::array<std::uint8_t, N>& b, std::size_t at, std::initializer_list<int> bytes) {
  for (int v : bytes) b[at++] = static_cast<std::uint8_t>(v);
}
// Adds neither padding nor a terminator, so a text shorter than its field must bring its own
// blanks.
template <std::size_t N>
void PutChars(std::array<std::uint8_t, N>& b, std::size_t at, std::string_view text) {
  for (char c : text) b[at++] = static_cast<std::uint8_t>(c);
}

// A golfer record image in which every byte is set.
GolferBytes GolferImage() {
  GolferBytes b{};
  PutChars(b, 0, "ABCDEFGH");
  PutChars(b, 8, "03-15-2024");
  PutChars(b, 18, "SMITH-JONES       ");
  PutChars(b, 36, "MARY ANN    ");
  Put(b, 48, {0x34, 0x12});              // cardNumber 0x1234
  PutChars(b, 50, "A");                  // addMark
  Put(b, 51, {0xFE, 0xFF});              // spareWord -2
  PutChars(b, 53, "*");                  // deleteMark
  Put(b, 54, {20, 0});                   // totalScores
  // 12.5 is 1.5625 times 2^3: exponent field 130, bits 0x41480000, stored low byte first.
  Put(b, 56, {0x00, 0x00, 0x48, 0x41});  // handicap 12.5
  Put(b, 60, {85, 0});                   // lastScore
  Put(b, 62, {0x9A, 0x99, 0x8C, 0x42});  // lastRating 70.3
  for (int i = 1; i <= 20; ++i) {
    // A slot is a two-byte score and a four-byte rating: slot 1 starts at 66, slot 20 at 180 and
    // ends at 185.
    auto at = static_cast<std::size_t>(66 + 6 * (i - 1));
    // score: low byte 0x10+i, high byte i; rating 2^(i-10): exponent field 117+i.
    std::uint32_t bits = static_cast<std::uint32_t>(117 + i) << 23;
    // For i = 1 the score bytes 0x11, 0x01 read as 273 and the rating bits are 0x3B000000, which
    // is 2^-9. Distinct values in each slot expose a swapped or shifted one.
    Put(b, at,
        {0x10 + i, i, static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
         static_cast<int>((bits >> 16) & 0xFF), static_cast<int>(bits >> 24)});
  }
  return b;
}

// The same record as GolferImage, written as values; a change to one needs the matching change in
// the other.
GolferRecord GolferValues() {
  GolferRecord r;
  r.password.Set("ABCDEFGH");
  r.startDate.Set("03-15-2024");
  r.lastName.Set("SMITH-JONES");
  r.firstName.Set("MARY ANN");
  r.cardNumber = 0x1234;
  r.addMark = 'A';
  r.spareWord = -2;
  r.deleteMark = '*';
  r.totalScores = 20;
  r.handicap = 12.5F;
  r.lastScore = 85;
  r.lastRating = 70.3F;
  for (int i = 1; i <= 20; ++i) {
    // For i = 1 this gives 256 + 16 + 1 = 273, as in the image. Slots count from 1, so element 0
    // keeps its initial value.
    r.scores[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 256 + 0x10 + i);
    r.ratings[static_cast<std::size_t>(i)] = std::ldexp(1.0F, i - 10);
  }
  return r;
}

// Each direction is checked against the hand-made image, since a plain round trip would miss an
// offset that is wrong in both.
TEST(GolferCodec, DecodesAndEncodesEveryFieldAtItsOffset) {
  GolferBytes image = GolferImage();
  GolferRecord expected = GolferValues();
  EXPECT_EQ(DecodeGolfer(image), expected);
  EXPECT_EQ(EncodeGolfer(expected), image);
}

TEST(GolferCodec, NegativeNumbersAndUntouchedSlots) {
  GolferBytes image{};
  image.fill(' ');
  // Leaves blanks in the text fields and zeros in bytes 48 to 185. The next line then sets the
  // marks at 50 and 53, with the spare word between them still zero.
  std::memset(image.data() + 48, 0, 186 - 48);
  Put(image, 50, {'A', 0, 0, ' '});
  // 0xFFFD is -3 in two's complement, and 0xBFC00000 is -1.5.
  Put(image, 180, {0xFD, 0xFF, 0x00, 0x00, 0xC0, 0xBF});  // slot 20: -3 and -1.5
  GolferRecord r = DecodeGolfer(image);
  EXPECT_EQ(r.scores[20], -3);
  EXPECT_EQ(r.ratings[20], -1.5F);
  EXPECT_EQ(r.scores[19], 0);
  EXPECT_EQ(r.addMark, 'A');
  EXPECT_EQ(r.deleteMark, ' ');
  EXPECT_EQ(EncodeGolfer(r), image);
}

TEST(CourseCodec, DecodesAndEncodesEveryFieldAndKeepsTheCourseModulesBytes) {
  CourseBytes b{};
  PutChars(b, 0, "ABC ");
  for (std::size_t k = 4; k <= 13; ++k) b[k] = static_cast<std::uint8_t>(0xA0 + k);
  PutChars(b, 14, "PINE VALLEY GOLF CLUB             ");
  // The cast keeps the low eight bits: 48 gives 144, while 88 gives 264 and is stored as 8.
  for (std::size_t k = 48; k <= 88; ++k) b[k] = static_cast<std::uint8_t>(k * 3);
  Put(b, 89, {0x9A, 0x99, 0x8C, 0x42});   // 70.3
  Put(b, 93, {0x00, 0x00, 0x90, 0x42});   // 72
  Put(b, 97, {0x00, 0x00, 0x80, 0x3F});   // 1
  Put(b, 101, {0x00, 0x00, 0xC0, 0xBF});  // -1.5
  Put(b, 105, {0x00, 0x00, 0x00, 0x00});  // 0
  Put(b, 109, {0x00, 0x00, 0x00, 0x40});  // 2

  CourseRecord r = DecodeCourse(b);
  EXPECT_EQ(r.courseId.Text(), "ABC ");
  EXPECT_EQ(r.courseName.Trimmed(), "PINE VALLEY GOLF CLUB");
  EXPECT_EQ(r.extraA[0], 0xA4);
  EXPECT_EQ(r.extraA[9], 0xAD);
  EXPECT_EQ(r.extraB[0], 144);
  EXPECT_EQ(r.extraB[40], static_cast<std::uint8_t>(88 * 3));
  const float ratings[] = {70.3F, 72.0F, 1.0F, -1.5F, 0.0F, 2.0F};
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(r.courseRatings[static_cast<std::size_t>(k)], ratings[k - 1]);
  // Re-encoding must also bring back the extraA and extraB bytes, which have no meaning in this
  // record but belong to the file.
  EXPECT_EQ(EncodeCourse(r), b);
}

TEST(Password, EightCharactersFillTheFieldOneIsFollowedByPlainBlanks) {
  GolferRecord r;
  StorePassword(r, "ABCDEFGH");
  GolferBytes b = EncodeGolfer(r);
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(b[k], 'A' + k + kPasswordOffset) << k;
  EXPECT_EQ(LowerPassword(r.password), "ABCDEFGH");

  StorePassword(r, "Z");
  b = EncodeGolfer(r);
  EXPECT_EQ(b[0], 'Z' + kPasswordOffset);
  // Padding is a plain blank, not a raised one. That difference lets LowerPassword drop the
  // padding yet keep a blank typed at the end, as in "A B " below.
  for (std::size_t k = 1; k < 8; ++k) EXPECT_EQ(b[k], ' ') << k;
  EXPECT_EQ(LowerPassword(r.password), "Z");

  // A blank inside (or at the end of) a password is raised like any other character.
  StorePassword(r, "A B ");
  EXPECT_EQ(r.password.Bytes()[1], static_cast<char>(' ' + kPasswordOffset));
  EXPECT_EQ(LowerPassword(r.password), "A B ");
}

// Sorts the plain and the stored forms separately and compares them place by place, so any pair
// that raising or padding put in another order shows up.
TEST(Password, StoredOrderIsThePlainOrder) {
  // Every character a password may hold, in pairs whose order the padding could upset.
  std::vector<std::string> plain = {"AB",  "ABC", "A B", "A",      "Z", "ZZZZZZZZ",
                                    "9",   "0",   ".",   ",",      "'", "O'NEIL",
                                    "A.B", "A,B", "  X", "1234567"};
  std::vector<std::string> stored;
  for (const std::string& p : plain) stored.push_back(FixedText<8>(RaisePassword(p)).Text());
  std::sort(plain.begin(), plain.end());
  // memcmp compares bytes as unsigned, so raised characters above 127 still come after the padding
  // blanks.
  std::sort(stored.begin(), stored.end(), [](const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), 8) < 0;
  });
  for (std::size_t k = 0; k < plain.size(); ++k) {
    EXPECT_EQ(LowerPassword(FixedText<8>(stored[k])), plain[k]);
    EXPECT_GT(static_cast<unsigned char>(stored[k][0]), ' ');
  }
}

// Covers the length limits of one and eight, refused characters such as lower case, tab and 0x7F,
// and the byte limit: 255 - kPasswordOffset is raised to 255 and fits, the next character would
// need 256.
TEST(Password, WhichPasswordsCanBeStored) {
  struct Case {
    std::string plain;
    bool ok;
  } cases[] = {
      {"A", true},
      {"ABCDEFGH", true},
      {"O'NEIL 1", true},
      {"1.2,3", true},
      {"~", true},
      {"", false},
      {"ABCDEFGHI", false},
      {"abc", false},
      {"A\tB", false},
      {std::string(1, '\x7f'), false},
      {std::string(1, static_cast<char>(255 - kPasswordOffset)), true},
      {std::string(1, static_cast<char>(256 - kPasswordOffset)), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanStorePassword(c.plain), c.ok) << c.plain;
}

}  // namespace
}  // namespace bravello
