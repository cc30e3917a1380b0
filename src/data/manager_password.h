// The manager's password: a yescrypt hash alone in its own file, ITEM.004. No file (or an
// empty one) means no password is set and the manager's module opens as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/club_files.h"
#include "platform/filesystem.h"

namespace bravello {

// The stored hash, or nothing when no password is set.
std::optional<std::string> ReadManagerPasswordHash(FileSystem& files);

// Sets the password (stored as a fresh hash, written atomically); an empty password removes
// it. Passwords hold no line ends.
void SetManagerPassword(FileSystem& files, std::string_view password);

// True when `password` is the manager's password.
bool IsManagerPassword(FileSystem& files, std::string_view password);

}  // namespace bravello
