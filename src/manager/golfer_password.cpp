/*
 * Asks for a golfer's password in a small box and keeps the upper-cased answer in the module's
 * currentPassword, where callers find it for their look-up.
 */
#include "manager/golfer_password.h"

#include "data/golfer_file.h"
#include "frame/club_hold.h"
#include "kit/input.h"
#include "kit/screen.h"

namespace bravello {

namespace {

void DrawPasswordBox(Kit& kit) {
  DrawBox(kit, 6, 7, 9, 36, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 7, 7, 36, kLightGreen, kGreen, " Please Enter User Password");
  kit.screen.MoveCursor(8, 9);
}

}  // namespace

std::string AskGolferPassword(Module& m) {
  LetGoAtPrompt(m);
  DrawPasswordBox(m.kit);
  m.currentPassword = UpperKey(ReadLine(m.kit, " "));
  return m.currentPassword;
}

// Esc gives nullopt and leaves currentPassword as it was; an empty line is still an answer and
// replaces it.
std::optional<std::string> AskGolferPasswordOrEsc(Module& m) {
  LetGoAtPrompt(m);
  DrawPasswordBox(m.kit);
  std::optional<std::string> typed = ReadLineOrEsc(m.kit, " ");
  if (!typed) return std::nullopt;
  m.currentPassword = UpperKey(*typed);
  return m.currentPassword;
}

}  // namespace bravello
