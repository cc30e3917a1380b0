// Settings-file bytes for tests, written out by hand so that fixtures do not come from the
// codec: each field's values are raised by its own constant.
#pragma once

#include <string>
#include <string_view>

#include "data/settings.h"

namespace bravello::test {

constexpr int kConstants[kSettingsFields] = {47, 50, 53, 56, 59, 62, 65, 68, 71,
                                             74, 77, 80, 83, 86, 89, 92, 95, 98};

inline std::string Raise(int field, std::string_view plain) {
  std::string out;
  for (char c : plain) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(c) + kConstants[field]));
  }
  return out;
}
inline std::string RaiseNumber(int field, int value) {
  return std::string(1, static_cast<char>(value + kConstants[field]));
}

}  // namespace bravello::test
