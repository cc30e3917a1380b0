#include "kit/numtext.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bravello {

namespace {

// A non-negative decimal: value = 0.digits * 10^point, digits without leading or trailing
// zeros (empty for zero). 70.25 is {"7025", 2}; 0.05 is {"5", -1}.
struct Decimal {
  std::string digits;
  int point = 0;
};

void StripTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Digits after the first that the exact decimal expansion of a (finite, non-negative) can
// need: a = m * 2^low with m odd has exactly -low decimal places when low < 0, and its integer
// part at most the digits of a itself. Asking printf for no more keeps it fast; a double never
// needs more than 767.
int ExactPrecision(double a) {
  if (a == 0) return 0;
  int e = 0;
  const double f = std::frexp(a, &e);
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int low = e - 53 + std::countr_zero(m);
  const int places = low < 0 ? -low : 0;
  const int integerDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 0;
  return std::min(integerDigits + places + 1, 800);
}

// The exact decimal expansion of |value| (finite); glibc prints the exact expansion at any
// precision.
Decimal ExactDecimal(double value) {
  char buf[840];
  const double a = std::fabs(value);
  std::snprintf(buf, sizeof buf, "%.*e", ExactPrecision(a), a);
  Decimal d;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  d.point = std::atoi(p + 1) + 1;
  StripTrailingZeros(d);
  if (!d.digits.empty() && d.digits.front() == '0') d = Decimal{};  // zero
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the exact digits.
void RoundDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  StripTrailingZeros(d);
}

// Digit i of the decimal counted from the first place before the point (0 = the place of
// 10^(point-1)); '0' outside the stored digits.
char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                         : '0';
}

std::string SpecialText(double value) {
  if (std::isnan(value)) return " NAN";
  return value < 0 ? "-INF" : " INF";
}

// Standard form without the trailing blank: sign place, at most 7 significant digits, fixed
// while at most 7 digits stand before and after the point, else mantissa and exponent.
std::string JoinedReal(float value) {
  if (!std::isfinite(value)) return SpecialText(value);
  Decimal d = ExactDecimal(value);
  RoundDigits(d, 7);
  if (d.digits.empty()) return " 0";
  std::string out(1, value < 0 ? '-' : ' ');
  const int n = static_cast<int>(d.digits.size());
  const int before = d.point > 0 ? d.point : 0;
  const int after = n - d.point > 0 ? n - d.point : 0;
  if (before <= 7 && after <= 7) {
    for (int i = 0; i < before; ++i) out.push_back(DigitAt(d, i));
    if (after > 0) {
      out.push_back('.');
      for (int i = d.point; i < n; ++i) out.push_back(DigitAt(d, i));
    }
    return out;
  }
  out.push_back(d.digits[0]);
  if (n > 1) out.append(".").append(d.digits, 1);
  const int exponent = d.point - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

// The numeric field of a mask: [**] #... [. #...].
struct MaskField {
  std::size_t begin = 0;
  std::size_t end = 0;
  int placesBefore = 0;
  int decimals = 0;
  bool hasPoint = false;
  bool starFill = false;
};

bool FieldStartsAt(std::string_view mask, std::size_t i) {
  if (mask[i] == '#') return true;
  if (mask.substr(i, 2) == "**") return true;
  return mask[i] == '.' && i + 1 < mask.size() && mask[i + 1] == '#';
}

MaskField ParseField(std::string_view mask, std::size_t begin) {
  MaskField f;
  f.begin = begin;
  std::size_t i = begin;
  if (mask.substr(i, 2) == "**") {
    f.starFill = true;
    f.placesBefore = 2;
    i += 2;
  }
  while (i < mask.size() && mask[i] == '#') {
    ++f.placesBefore;
    ++i;
  }
  if (i < mask.size() && mask[i] == '.') {
    f.hasPoint = true;
    ++i;
    while (i < mask.size() && mask[i] == '#') {
      ++f.decimals;
      ++i;
    }
  }
  f.end = i;
  return f;
}

std::string FormatField(const MaskField& f, double value) {
  if (!std::isfinite(value)) return "%" + SpecialText(value);
  Decimal d = ExactDecimal(value);
  RoundDigits(d, d.point + f.decimals);
  const bool negative = value < 0 && !d.digits.empty();

  std::string body = negative ? "-" : "";
  for (int i = 0; i < d.point; ++i) body.push_back(DigitAt(d, i));
  if (d.point <= 0 && f.placesBefore > 0) body.push_back('0');
  std::string fraction;
  if (f.hasPoint) {
    fraction.push_back('.');
    for (int i = 0; i < f.decimals; ++i) fraction.push_back(DigitAt(d, d.point + i));
  }
  const auto width = static_cast<std::size_t>(f.placesBefore);
  if (body.size() > width) return "%" + body + fraction;
  return std::string(width - body.size(), f.starFill ? '*' : ' ') + body + fraction;
}

}  // namespace

std::string JoinedNumber(int value) {
  const long long v = value;
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

std::string JoinedNumber(float value) { return JoinedReal(value); }

std::string NumberText(int value) { return JoinedNumber(value) + " "; }

std::string NumberText(float value) { return JoinedReal(value) + " "; }

std::string FormatMask(std::string_view mask, double value) {
  std::size_t start = 0;
  while (start < mask.size() && !FieldStartsAt(mask, start)) ++start;
  if (start == mask.size()) return std::string(mask);
  const MaskField field = ParseField(mask, start);
  // Literal text after the field runs up to the next field, which has no value to show.
  std::size_t stop = field.end;
  while (stop < mask.size() && !FieldStartsAt(mask, stop)) ++stop;
  return std::string(mask.substr(0, start)) + FormatField(field, value) +
         std::string(mask.substr(field.end, stop - field.end));
}

double ReadNumber(std::string_view text) {
  std::string digits;  // the number as read, without blanks and sign
  bool negative = false;
  bool signSeen = false;
  bool pointSeen = false;
  bool anyDigit = false;
  for (char c : text) {
    if (c == ' ') continue;
    if ((c == '-' || c == '+') && !signSeen && digits.empty()) {
      signSeen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digits.push_back(c);
      anyDigit = true;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      digits.push_back(c);
    } else {
      break;
    }
    signSeen = true;  // a sign counts only in front
  }
  if (!anyDigit) return 0;
  if (digits.front() == '.') digits.insert(digits.begin(), '0');
  if (digits.back() == '.') digits.pop_back();
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Too many digits before the point overflows; a tiny fraction underflows to 0.
    const std::size_t firstNonZero = digits.find_first_not_of("0.");
    const std::size_t point = digits.find('.');
    const bool large =
        firstNonZero != std::string::npos && (point == std::string::npos || firstNonZero < point);
    value = large ? HUGE_VAL : 0.0;
  }
  if (value == 0) return 0;
  return negative ? -value : value;
}

std::optional<std::int16_t> RoundToInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = std::floor(value);
  const double fraction = value - r;  // exact for every double
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::string HandicapText(float value) {
  if (!std::isfinite(value)) return "";
  const std::string text = FormatMask("#.##", value);
  return text.substr(text.find_first_not_of("% "));
}

std::string ShortestReal(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

}  // namespace bravello
