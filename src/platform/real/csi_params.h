// The numeric parameters of a control sequence, as the key decoder reads them.
#pragma once

#include <array>
#include <string_view>

namespace bravello {

// Numeric parameters: fields split by ';', each with sub-values split by ':'. 0 = absent.
struct Params {
  static constexpr int kFields = 8;
  static constexpr int kSubs = 4;
  std::array<std::array<int, kSubs>, kFields> v{};
  int count = 0;

  [[nodiscard]] int Get(int field, int sub = 0) const {
    if (field >= count) return 0;
    return v[static_cast<std::size_t>(field)][static_cast<std::size_t>(sub)];
  }
};

inline Params ParseParams(std::string_view s) {
  Params p;
  if (s.empty()) return p;
  int field = 0, sub = 0;
  p.count = 1;
  for (char c : s) {
    if (c == ';') {
      field++, sub = 0;
      if (field < Params::kFields) p.count = field + 1;
    } else if (c == ':') {
      sub++;
    } else if (c >= '0' && c <= '9' && field < Params::kFields && sub < Params::kSubs) {
      int& x = p.v[static_cast<std::size_t>(field)][static_cast<std::size_t>(sub)];
      if (x < 10'000'000) x = x * 10 + (c - '0');
    }
  }
  return p;
}

}  // namespace bravello
