#include "manager/golfer_password.h"

#include "data/golfer_file.h"
#include "kit/input.h"
#include "kit/screen.h"

namespace bravello {

std::string AskGolferPassword(Module& m) {
  Kit& kit = m.kit;
  DrawBox(kit, 6, 7, 9, 36, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 7, 7, 36, kLightGreen, kGreen, " Please Enter User Password");
  kit.screen.MoveCursor(8, 9);
  m.currentPassword = UpperKey(ReadLine(kit, " "));
  return m.currentPassword;
}

}  // namespace bravello
