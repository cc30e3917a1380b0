// Keys typed ahead in bulk: however the terminal's reads split them, MARDEK takes them exactly
// as if they had been typed one at a time.
#include <gtest/gtest.h>

#include <string>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kMardek = std::string(BRAVELLO_PROGRAM_DIR) + "/MARDEK";
const std::string kPgDn = "\x1b[6~";
const std::string kPgUp = "\x1b[5~";

std::string Password(int i) { return "P" + std::to_string(10000 + i).substr(1); }

// Browsing a club of 1000 golfers, 10,000 PgDn and PgUp keys arrive in one write (40,000
// bytes, far more than one read of the terminal takes), and then M marks the record reached.
// A sequence cut at a read boundary and taken for Esc and letters would leave the browse or
// show the improper-selection box, which starts the browse again at the first record.
TEST(TypedAheadEndToEnd, TenThousandKeysInOneWriteDecodeAsTyped) {
  constexpr int kGolfers = 1000;
  TempDir club;
  WriteDefaultSettings(club);
  std::vector<GolferRecord> golfers;
  for (int i = 1; i <= kGolfers; ++i) golfers.push_back(MakeGolfer(Password(i), "Golfer", "A", i));
  WriteGolfers(club, golfers);

  PtySession s(kMardek, club.Path(), {});
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type("b");
  ASSERT_TRUE(s.WaitForRow(22, "Record Number:  1 of  1000")) << s.Screen();

  // Two forward and one back, over and over: 3334 positions forward in all.
  std::string keys;
  int forward = 0;
  for (int i = 0; i < 10'000; ++i) {
    const bool back = i % 3 == 2;
    keys += back ? kPgUp : kPgDn;
    forward += back ? -1 : 1;
  }
  keys += "m";
  s.Send(keys);

  const int position = forward % kGolfers + 1;
  ASSERT_TRUE(s.WaitForRow(19, "Record is now  MARKED  for deletion !", 40)) << s.Screen();
  EXPECT_NE(s.Row(6).find("Password   : " + Password(position)), std::string::npos) << s.Screen();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();

  std::vector<GolferRecord> after = ReadGolfers(club);
  ASSERT_EQ(after.size(), golfers.size());
  for (int i = 1; i <= kGolfers; ++i) {
    EXPECT_EQ(after[static_cast<std::size_t>(i - 1)].deleteMark, i == position ? '*' : ' ')
        << Password(i);
  }
}

}  // namespace
}  // namespace bravello::test
