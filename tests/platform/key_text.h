// The decoder tests' short names for keys and shift states, and keys as text for their messages.
#pragma once

#include <string>
#include <vector>

#include "platform/keys.h"

namespace bravello::test {

using K = KeyEvent;
constexpr std::uint8_t kShift = shift::kLeftShift;
constexpr std::uint8_t kCtrl = shift::kCtrl;
constexpr std::uint8_t kAlt = shift::kAlt;
constexpr std::uint8_t kNum = shift::kNumLock;
constexpr std::uint8_t kCaps = shift::kCapsLock;

// {character,scan code,shift state} for each key; "" for none.
inline std::string Show(const std::vector<KeyEvent>& keys) {
  std::string out;
  for (const KeyEvent& k : keys) {
    out += "{" + std::to_string(k.ch) + "," + std::to_string(k.scan) + "," +
           std::to_string(k.shift) + "}";
  }
  return out;
}

}  // namespace bravello::test
