/*
 * Keeps one password hash in a file and tells whether a typed password matches it. Each check
 * reads the file again, so a changed password counts from the next check on. Only a well-formed
 * hash reaches the verification; the other states refuse before it.
 */
#include "data/manager_password.h"

#include "platform/errors.h"
#include "platform/password_hash.h"

namespace bravello {

ManagerPassword ReadManagerPassword(FileSystem& files) {
  using State = ManagerPassword::State;
  std::string text;
  try {
    // The test for the file stands inside the try, so that a RunTimeError from it also gives
    // kDamaged and not kNone.
    if (!files.Exists(kManagerPasswordFileName)) return {};
    text = files.ReadAll(kManagerPasswordFileName);
  } catch (const RunTimeError& e) {
    return {State::kDamaged, {}, "cannot be read (" + std::string(ErrorText(e.number)) + ")"};
  }
  // Takes off the line end that SetManagerPassword adds; the form check below must see the hash
  // alone.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) return {State::kDamaged, {}, "is empty"};
  if (!IsWellFormedPasswordHash(text)) return {State::kDamaged, {}, "holds no yescrypt hash"};
  return {State::kSet, std::move(text), {}};
}

void SetManagerPassword(FileSystem& files, std::string_view password) {
  if (password.find_first_of("\r\n") != std::string_view::npos) {
    throw RunTimeError{err::kIllegalFunctionCall, "a password holds no line end"};
  }
  // Must return before the hashing below, which would otherwise store a hash of the empty text and
  // leave a password set.
  if (password.empty()) {
    if (files.Exists(kManagerPasswordFileName)) {
      files.Remove(kManagerPasswordFileName);
      files.SyncDirectory();
    }
    return;
  }
  files.WriteAtomically(kManagerPasswordFileName, HashPassword(password) + "\n");
}

bool IsManagerPassword(FileSystem& files, std::string_view password) {
  const ManagerPassword stored = ReadManagerPassword(files);
  return stored.state == ManagerPassword::State::kSet && VerifyPassword(password, stored.hash);
}

}  // namespace bravello
