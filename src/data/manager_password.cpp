#include "data/manager_password.h"

#include "platform/errors.h"
#include "platform/password_hash.h"

namespace bravello {

std::optional<std::string> ReadManagerPasswordHash(FileSystem& files) {
  if (!files.Exists(kManagerPasswordFileName)) return std::nullopt;
  std::string text = files.ReadAll(kManagerPasswordFileName);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.empty()) return std::nullopt;
  return text;
}

void SetManagerPassword(FileSystem& files, std::string_view password) {
  if (password.find_first_of("\r\n") != std::string_view::npos) {
    throw RunTimeError{err::kIllegalFunctionCall, "a password holds no line end"};
  }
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
  std::optional<std::string> hash = ReadManagerPasswordHash(files);
  return hash && VerifyPassword(password, *hash);
}

}  // namespace bravello
