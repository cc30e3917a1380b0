// The programs in a real xterm with Debian's defaults (TERM=xterm, no COLORTERM, eight-bit
// Meta), the keys typed by xdotool. Skipped where the X server cannot start.
#include <gtest/gtest.h>

#include <algorithm>

#include "first_page.h"
#include "x_terminal.h"

namespace bravello::test {

namespace {

std::size_t Count(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

TEST(RealXtermTest, HotKeyF10AndTheEnlargeRequest) {
  XTerminal x;
  if (!x.Why().empty()) GTEST_SKIP() << x.Why();
  Club club;
  const TextPage pelwin = FirstPage(kPelwin, club.dir);
  const TextPage mardek = FirstPage(kMardek, club.dir);
  // Row 25 is blank on these screens: not there at 80x24.
  auto diff = [&](const TextPage& page) {
    return x.Vt().DiffWithPage(page, ColourMode::kTrueColour,
                               [&](int row, int col) { return row > 24 || IsClock(row, col); });
  };
  // xterm opens at 80x24: rows 1-24 show. Its answers (XTVERSION, the colour probe) bring the
  // 24-bit colours, and modifyOtherKeys is asked for.
  ASSERT_TRUE(x.Start(ProgramPath("PELWIN"), club.dir.Path(), 24, 80)) << x.Why();
  ASSERT_TRUE(x.WaitFor([&] { return diff(pelwin).empty(); })) << diff(pelwin);
  ASSERT_TRUE(x.WaitFor([&] { return x.Output().find("\x1b[>4;2m") != std::string::npos; }));

  x.Key("ctrl+alt+g");  // the hot key of a new club: the manager's module
  ASSERT_TRUE(x.WaitFor([&] { return diff(mardek).empty(); })) << diff(mardek);
  x.Key("c");
  ASSERT_TRUE(x.WaitFor([&] { return x.Vt().Shows("M A N A G E R ' S    M E N U"); }));
  x.Key("F10");
  ASSERT_TRUE(x.WaitFor([&] { return diff(mardek).empty(); })) << diff(mardek);

  // Too small: the request, and a key other than F2 is dropped with a bell.
  x.Resize(20, 70);
  ASSERT_TRUE(x.WaitFor([&] { return x.Vt().Shows("Please enlarge the window"); }));
  const std::size_t bells = Count(x.Output(), '\a');
  x.Key("c");
  ASSERT_TRUE(x.WaitFor([&] { return Count(x.Output(), '\a') > bells; })) << "a bell";
  x.Resize(24, 80);
  ASSERT_TRUE(x.WaitFor([&] { return diff(mardek).empty(); }))
      << "still the main menu: " << diff(mardek);

  x.Key("F2");
  ASSERT_TRUE(x.WaitFor([&] { return x.Vt().Shows("Please TURN OFF Your Computer Now !"); }));
  x.Key("x");
  ASSERT_TRUE(x.WaitExit());
  // Everything asked is given back at the end, after it was last asked.
  const std::string& out = x.Output();
  const std::size_t asked = out.rfind("\x1b[>4;2m");
  for (const char* back : {"\x1b[>4m", "\x1b[?1036l"}) {
    const std::size_t at = out.rfind(back);
    EXPECT_TRUE(at != std::string::npos && at > asked) << "given back: " << back + 1;
  }
}

}  // namespace

}  // namespace bravello::test
