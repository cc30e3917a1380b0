#include "fuzz_machine.h"

namespace bravello::fuzz {

namespace {
// Looks at an empty keyboard before the program counts as stuck.
constexpr int kMaxEmptyLooks = 10'000;
}  // namespace

std::optional<KeyEvent> FuzzMachine::WaitKey(MonoTime deadline) {
  if (!keys.empty()) {
    KeyEvent k = keys.front();
    keys.pop_front();
    emptyLooks_ = 0;
    return k;
  }
  if (deadline == kForever || ++emptyLooks_ > kMaxEmptyLooks) throw OutOfKeys{};
  if (deadline > now_) now_ = deadline;
  return std::nullopt;
}

}  // namespace bravello::fuzz
