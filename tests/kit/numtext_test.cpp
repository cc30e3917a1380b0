#include "kit/numtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace bravello {
namespace {

TEST(NumberText, IntegersAloneAndJoined) {
  struct Case {
    int value;
    const char* alone;
    const char* joined;
  };
  const Case cases[] = {
      {1, " 1 ", " 1"},
      {-1, "-1 ", "-1"},
      {0, " 0 ", " 0"},
      {32767, " 32767 ", " 32767"},
      {INT_MIN, "-2147483648 ", "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.alone) << c.value;
    EXPECT_EQ(JoinedNumber(c.value), c.joined) << c.value;
  }
}

TEST(NumberText, RealsShowAtMostSevenDigits) {
  struct Case {
    float value;
    const char* joined;
  };
  const Case cases[] = {
      {70.3f, " 70.3"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {-1.5f, "-1.5"},
      {0.0f, " 0"},
      {-0.0f, " 0"},  // no negative zero
      {100.0f, " 100"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      // Seven digits before the point stay fixed; eight go to the exponent form.
      {9999999.0f, " 9999999"},
      {1234567.5f, " 1234568"},  // exact tie, away from zero
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {9999999.5f * 1.0f, " 1E+07"},  // rounds up into the exponent form
      // Seven digits after the point stay fixed; eight go to the exponent form.
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {1e-7f, " .0000001"},
      {1.1e-7f, " 1.1E-07"},
      {1e-8f, " 1E-08"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinedNumber(c.value), c.joined) << c.value;
    EXPECT_EQ(NumberText(c.value), std::string(c.joined) + " ") << c.value;
  }
}

TEST(FormatMask, DigitPlacesPointStarsAndOverflow) {
  struct Case {
    const char* mask;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"##.##", 7.68f, " 7.68"},
      {"##.##", 36, "36.00"},
      {"##.##", -7.68f, "-7.68"},
      {"##.#", 0, " 0.0"},
      {"##.#", 70.3f, "70.3"},
      // Rounding of the exact binary value, half away from zero.
      {"##.#", 9.95f, " 9.9"},   // stored as 9.9499998...
      {"##.#", 70.25f, "70.3"},  // exact tie
      {"##", 2.5, " 3"},
      {"##", -2.5, "-3"},
      {"#.##", 0.125, "0.13"},
      {"##.#", 0.05f, " 0.1"},   // stored as 0.0500000007...
      {"##.#", -0.04f, " 0.0"},  // no negative zero
      // Star fill: two more digit places; the minus sign takes one.
      {"**##", 0, "***0"},
      {"**##", 7, "***7"},
      {"**##", 12, "**12"},
      {"**##", 123, "*123"},
      {"**##", -7, "**-7"},
      {"**##", -123, "-123"},
      // Too wide, also after rounding: printed in full behind "%".
      {"##.##", 100.5f, "%100.50"},
      {"**##", 12345, "%12345"},
      {"**##", -1234, "%-1234"},
      {"##.##", -10.5, "%-10.50"},
      {"##.#", 99.96f, "%100.0"},
      {"##.##", 99.995f, "%100.00"},  // stored as 99.9950027...
      {".##", 0.5, ".50"},
      // Literal text around the field.
      {"Course Rating: ##.#", 70.3f, "Course Rating: 70.3"},
      {"Current Handicap is: ##.##", 12.5f, "Current Handicap is: 12.50"},
      {"Current Handicap is: ##.##", 123.4f, "Current Handicap is: %123.40"},
      {"No. ## in line", 5, "No.  5 in line"},
      {"## *", 5, " 5 *"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMask(c.mask, c.value), c.text) << '"' << c.mask << "\" " << c.value;
  }
}

TEST(ReadNumber, TypedText) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.2.3", 1.2}, {"12-3", 12},  {"-", 0},        {"--5", 0},
      {".5", 0.5},    {"5.", 5},     {"", 0},         {" - 1 2 . 5 ", -12.5},
      {"+7", 7},      {"abc", 0},    {"3x4", 3},      {"70.3", 70.3},
      {"1E3", 1},     {"00012", 12}, {"-.25", -0.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_FALSE(std::signbit(ReadNumber("-0")));
  EXPECT_FALSE(std::signbit(ReadNumber("-")));
  EXPECT_EQ(ReadNumber(std::string(400, '9')), HUGE_VAL);
  EXPECT_EQ(ReadNumber("." + std::string(400, '0') + "1"), 0);
}

TEST(RoundToInt16, HalvesToEvenAndNothingOutsideTheRange) {
  struct Case {
    double value;
    std::optional<std::int16_t> result;
  };
  const Case cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-2.5, -2},
      {-1.5, -2},
      {-0.5, 0},
      {2.4999, 2},
      {2.6, 3},
      {32767, 32767},
      {32767.4, 32767},
      {32767.5, std::nullopt},  // the even neighbour 32768 does not fit
      {-32768, -32768},
      {-32768.5, -32768},
      {-32768.6, std::nullopt},
      {40000, std::nullopt},
      {-1e10, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt16(c.value), c.result) << c.value;
  }
  EXPECT_EQ(RoundToInt16(ReadNumber("40000")), std::nullopt);
}

}  // namespace
}  // namespace bravello
