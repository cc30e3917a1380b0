// The manager's password: a yescrypt hash alone in its own file, ITEM.004. No file means no
// password is set and the manager's module opens as before. A file that is there but holds
// no hash (empty, unreadable, anything else) fails closed: no password opens the module until
// a new one is set.
#pragma once

#include <string>
#include <string_view>

#include "data/club_files.h"
#include "platform/filesystem.h"

namespace bravello {

struct ManagerPassword {
  enum class State {
    kNone,     // no ITEM.004
    kSet,      // `hash` is the password's
    kDamaged,  // ITEM.004 is there and holds no hash: `problem` says why
  };
  State state = State::kNone;
  std::string hash;
  std::string problem;  // "is empty", "cannot be read (Permission denied)", ...
};

// What ITEM.004 holds. File errors make it kDamaged, never kNone.
ManagerPassword ReadManagerPassword(FileSystem& files);

// Sets the password (stored as a fresh hash, written atomically); an empty password removes
// it. Passwords hold no line ends.
void SetManagerPassword(FileSystem& files, std::string_view password);

// True when a password is set and `password` is it.
bool IsManagerPassword(FileSystem& files, std::string_view password);

}  // namespace bravello
