/*
 * Draws pages through the renderer, feeds the bytes to a libvterm terminal and compares what it
 * shows with the page. Tests of whole screens check the result cell by cell; tests of small
 * changes fix the exact bytes, so a change in how moves, colours or erasures are chosen shows up
 * there even when the screen is right. The renderer writes only what differs from its last frame,
 * so a terminal that misses one frame's output goes wrong from then on. Rig therefore ties one
 * renderer to one terminal and passes each frame on at once.
 */
#include "platform/real/renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "vt_model.h"

namespace bravello::test {

namespace {

const ColourMode kModes[] = {ColourMode::kTrueColour, ColourMode::k256, ColourMode::k16,
                             ColourMode::k16Bold};

const char* Name(ColourMode m) {
  switch (m) {
    case ColourMode::kTrueColour: return "truecolour";
    case ColourMode::k256: return "256";
    case ColourMode::k16: return "16";
    case ColourMode::k16Bold: return "16 bold";
  }
  return "";
}

// Every code and every colour pair, some blinking.
TextPage VariedPage() {
  // The divisors are chosen against the 2000 cells of the page. A foreground lasts 7 cells, so its
  // cycle is 112 cells, and a background lasts 113, so each stretch of one background meets all 16
  // foregrounds. 2000 / 113 is over 17 stretches, enough for the 8 backgrounds twice. Blinking
  // takes 29 cells out of 145.
  TextPage page;
  int i = 0;
  for (Cell& c : page.cells) {
    c.ch = static_cast<std::uint8_t>(i % 256);
    c.fg = static_cast<std::uint8_t>((i / 7) % 16);
    c.bg = static_cast<std::uint8_t>((i / 113) % 8);
    c.blink = (i / 29) % 5 == 0;
    ++i;
  }
  return page;
}

// Model and renderer start at the same size and do not tell each other about a later change: a
// test that resizes has to call both.
struct Rig {
  explicit Rig(ColourMode mode, TerminalSize size = {}) : vt(size.rows, size.cols), renderer(mode) {
    renderer.SetSize(size);
  }
  // Returns the bytes of this frame alone, "" when nothing had to be written. The model has
  // already read them, so a caller must not write them again. Without a cursor argument the cursor
  // is hidden.
  std::string Draw(const TextPage& page, const CursorState& cursor = {1, 1, false}) {
    std::string out;
    renderer.Render(page, cursor, out);
    vt.Write(out);
    return out;
  }
  VtModel vt;
  Renderer renderer;
};

TEST(RendererTest, FirstFrameShowsEveryCellInEveryColourMode) {
  const TextPage page = VariedPage();
  for (ColourMode mode : kModes) {
    Rig rig(mode);
    rig.Draw(page, {12, 40, true});
    // The difference comes as text, so a failure prints the cells that are wrong, not just that
    // some are.
    EXPECT_EQ(rig.vt.DiffWithPage(page, mode), "") << Name(mode);
    EXPECT_EQ(rig.vt.CursorRow(), 12);
    EXPECT_EQ(rig.vt.CursorCol(), 40);
    EXPECT_TRUE(rig.vt.CursorVisible());
  }
}

// Many frames of random changes: after each one the terminal shows exactly the page.
TEST(RendererTest, EveryFrameOfRandomChangesIsShownExactly) {
  for (ColourMode mode : kModes) {
    // A fixed seed for each mode: a failing frame number leads to the same page on the next run.
    std::mt19937 rng(static_cast<unsigned>(mode) + 11);
    Rig rig(mode);
    // Declared outside the frame loop, so the changes pile up and each frame is drawn as a
    // difference from the one before.
    TextPage page;
    CursorState cursor;
    for (int frame = 0; frame < 300; ++frame) {
      const int changes = static_cast<int>(rng() % 40);
      for (int i = 0; i < changes; ++i) {
        int row = 1 + static_cast<int>(rng() % kRows), col = 1 + static_cast<int>(rng() % kCols);
        int run = 1 + static_cast<int>(rng() % 12);
        // Blanks often, in runs long enough to be erased.
        auto glyph = [&] { return static_cast<std::uint8_t>(rng() % 3 == 0 ? ' ' : rng() % 256); };
        // One run in four is stretched, to 72 at most, so that erasing to the end of the row comes
        // up as well as short runs.
        if (rng() % 4 == 0) run *= 6;
        Cell cell{glyph(), static_cast<std::uint8_t>(rng() % 16),
                  static_cast<std::uint8_t>(rng() % 8), rng() % 6 == 0};
        // The end is included, so a run of 1 at column 10 changes columns 10 and 11; at column 78
        // a run of 12 stops at 80.
        for (int c = col; c <= std::min(kCols, col + run); ++c) {
          page.At(row, c) = cell;
          if (rng() % 3 == 0) cell.ch = glyph();
          if (rng() % 8 == 0) cell.fg = static_cast<std::uint8_t>(rng() % 16);
        }
      }
      cursor = CursorState{1 + static_cast<int>(rng() % kRows), 1 + static_cast<int>(rng() % kCols),
                           rng() % 2 == 0};
      rig.Draw(page, cursor);
      // ASSERT, not EXPECT: later frames build on this one, so after a first mismatch they would
      // only repeat it.
      ASSERT_EQ(rig.vt.DiffWithPage(page, mode), "") << Name(mode) << ", frame " << frame;
      ASSERT_EQ(rig.vt.CursorVisible(), cursor.visible);
      // A hidden cursor may be left wherever the last write ended, so its position is compared
      // only when it shows.
      if (cursor.visible) {
        ASSERT_EQ(rig.vt.CursorRow(), cursor.row);
        ASSERT_EQ(rig.vt.CursorCol(), cursor.col);
      }
    }
  }
}

// Blanks take the colours they need and no more: a run of them is erased in its background
// (ECH, or EL to the end of the row) where the terminal erases so, and a blank keeps the
// foreground there is, except under a visible cursor, which some terminals draw in it.
TEST(RendererTest, RunsOfBlanksAreErasedInTheirBackground) {
  TextPage page;
  // Background 1 is blue. The 19 blanks after the A share it but differ in foreground, so they
  // form one run only if the foreground of a blank is ignored.
  page.At(1, 1) = {'A', 14, 1, false};
  for (int c = 2; c <= 20; ++c) page.At(1, c) = {' ', static_cast<std::uint8_t>(c % 16), 1, false};
  page.At(1, 21) = {'B', 14, 1, false};
  page.At(2, 1) = {' ', 3, 1, false};
  page.At(2, 2) = {'C', 14, 1, false};
  for (ColourMode mode : kModes) {
    Rig rig(mode);
    rig.Draw(page);
    EXPECT_EQ(rig.vt.DiffWithPage(page, mode), "") << Name(mode);
  }
  Rig rig(ColourMode::k16);
  // Page colours become ANSI ones: 14 is 93, background 1 is 44. ECH leaves the cursor where it
  // is, so 19X is followed by 19C to reach the B in column 21. The single blank at (2,1) is
  // written as a space, without a code for its foreground 3. The expected text is 58 bytes long,
  // hence the substr.
  EXPECT_EQ(rig.Draw(page).substr(0, 58),
            "\x1b[?25l\x1b[H\x1b[0;93;44mA\x1b[19X\x1b[19CB\x1b[40m\x1b[K\r\n\x1b[44m "
            "C\x1b[40m\x1b[K\r\n");

  Rig plain(ColourMode::k16);
  plain.renderer.SetEraseRuns(false);
  const std::string out = plain.Draw(page);
  // No glyph on this page is an X, so an X in the output could only be the end of an ECH.
  EXPECT_EQ(out.find("X"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
  EXPECT_EQ(plain.vt.DiffWithPage(page, ColourMode::k16), "");

  // The cursor comes to an erased blank: it is written again, in its own foreground.
  EXPECT_EQ(rig.Draw(page, {1, 10, true}), "\x1b[1;10H\x1b[92;44m \b\x1b[?25h");
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::k16), "");
  // The blank at (1,10) has foreground 10, sent as 92 above, and the backspace put the cursor back
  // on it after the write. Both are now as asked, so the same frame again writes nothing.
  EXPECT_EQ(rig.Draw(page, {1, 10, true}), "");
}

TEST(RendererTest, AnUnchangedPageWritesNothing) {
  Rig rig(ColourMode::kTrueColour);
  const TextPage page = VariedPage();
  rig.Draw(page);
  EXPECT_EQ(rig.Draw(page), "");
}

TEST(RendererTest, OneChangedCellIsAMoveAndAGlyph) {
  Rig rig(ColourMode::k16);
  TextPage page;
  rig.Draw(page);
  page.At(10, 30).ch = 0xDB;  // the full block, same colours as before
  // The three bytes are U+2588 in UTF-8. No colour code comes before them, as the last frame left
  // the same colours set. The glyph moves the terminal's cursor on to column 31, which is where
  // the next change is.
  EXPECT_EQ(rig.Draw(page), "\x1b[10;30H\xe2\x96\x88");
  page.At(10, 31).ch = 'x';  // the next cell: no move at all
  EXPECT_EQ(rig.Draw(page), "x");
}

TEST(RendererTest, ColourChangesNameOnlyWhatChanged) {
  Rig rig(ColourMode::k16);
  TextPage page;
  for (int c = 1; c <= 3; ++c) page.At(1, c).ch = 'a';
  page.At(1, 2).fg = 14;               // yellow: light brown
  page.At(1, 3) = {'b', 14, 1, true};  // then blue background and blinking
  rig.Draw(page);
  page.At(1, 2) = {'a', 12, 0, true};  // light red, blinking
  page.At(1, 3).blink = false;
  // The first cell names 91 for light red and 5 for blinking, but no background, which is 0
  // already. The second differs from it in all three: 93 for foreground 14, 44 for background 1,
  // 25 to end the blinking.
  EXPECT_EQ(rig.Draw(page), "\x1b[1;2H\x1b[91;5ma\x1b[93;44;25mb");
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::k16), "");
}

TEST(RendererTest, ShortStretchesOfUnchangedCellsAreRewritten) {
  Rig rig(ColourMode::kTrueColour);
  TextPage page;
  rig.Draw(page);
  page.At(5, 10).ch = 'A';
  page.At(5, 13).ch = 'B';  // two unchanged cells between: cheaper to write than to jump
  page.At(5, 40).ch = 'C';  // far away: a jump
  // After the B the cursor is in column 14, so column 40 is 26 to the right: five bytes of CUF
  // instead of 26 blanks. Between A and B two blanks are shorter than the four bytes of a jump.
  EXPECT_EQ(rig.Draw(page), "\x1b[5;10HA  B\x1b[26CC");
}

TEST(RendererTest, NextRowStartsWithCarriageReturnAndLineFeed) {
  Rig rig(ColourMode::kTrueColour);
  TextPage page;
  rig.Draw(page);
  // Column 80 is the last one: after the X the cursor waits at the right margin, still on row 3.
  // The carriage return and line feed then lead to row 4, column 1, and not a row further.
  page.At(3, 80).ch = 'X';
  page.At(4, 1).ch = 'Y';
  EXPECT_EQ(rig.Draw(page), "\x1b[3;80HX\r\nY");
  EXPECT_EQ(rig.vt.RowText(4), "Y");
}

TEST(RendererTest, SynchronizedOutputBracketsWholeFrames) {
  Rig rig(ColourMode::kTrueColour);
  rig.renderer.SetSynchronized(true);
  TextPage page;
  std::string first = rig.Draw(page);
  EXPECT_TRUE(first.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(first.ends_with("\x1b[?2026l"));
  page.At(2, 67).ch = '1';  // a tick of the clock: one short write, nothing to bracket
  EXPECT_EQ(rig.Draw(page), "\x1b[2;67H1");
}

TEST(RendererTest, CursorIsHiddenWhileCellsChange) {
  Rig rig(ColourMode::kTrueColour);
  TextPage page;
  for (int c = 1; c <= 10; ++c) page.At(5, c).ch = '.';
  rig.Draw(page, {5, 5, true});
  page.At(20, 20).ch = 'z';
  // The order is what counts: hide, write, move, show. With the cursor left on, it would be seen
  // beside the z before it reached (5,6).
  EXPECT_EQ(rig.Draw(page, {5, 6, true}), "\x1b[?25l\x1b[20;20Hz\x1b[5;6H\x1b[?25h");
}

TEST(RendererTest, SmallTerminalGetsTheRequestAndTheScreenComesBackWhole) {
  Rig rig(ColourMode::k256);
  const TextPage page = VariedPage();
  rig.Draw(page);
  // The terminal and the renderer must both have the new size before the next Draw.
  rig.vt.Resize(20, 70);
  rig.renderer.SetSize({20, 70});
  std::string request = rig.Draw(page);
  EXPECT_NE(request.find("80 columns and 25 rows"), std::string::npos);
  bool found = false;
  for (int r = 1; r <= 20; ++r)
    found = found || rig.vt.RowText(r).find("Please enlarge") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_FALSE(rig.vt.CursorVisible());
  EXPECT_EQ(rig.Draw(page), "") << "the request is written once";
  rig.vt.Resize(25, 80);
  rig.renderer.SetSize({25, 80});
  // The page is the same as in the first frame, but the request has been written over it, so the
  // renderer must not rely on what it drew before the resize.
  rig.Draw(page);
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::k256), "");
}

// Reads the request off the model's rows. The renderer's own ShowsRequest() is its word for the
// same thing, and the test below checks both.
bool ShowsRequest(const VtModel& vt) {
  for (int r = 1; r <= vt.Rows(); ++r) {
    if (vt.RowText(r).find("Please enlarge the window") != std::string::npos) return true;
  }
  return false;
}

// At 80x24 rows 1-24 show while row 25 shows nothing (blanks of any colour); while something
// is on it, the request; when it is blank again, the whole screen.
TEST(RendererTest, At80x24TheScreenShowsWhileRow25IsBlank) {
  Rig rig(ColourMode::k256, {24, 80});
  TextPage page = VariedPage();
  for (int c = 1; c <= kCols; ++c)
    page.At(kRows, c) = Cell{' ', 7, static_cast<std::uint8_t>(c % 8)};
  page.At(kRows, 80).ch = 255;  // a blank too
  // The model has only 24 rows here, so row 25 has no cells to compare.
  auto row25 = [](int row, int) { return row == kRows; };
  rig.Draw(page, {24, 80, true});
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::k256, row25), "");
  EXPECT_FALSE(rig.renderer.ShowsRequest());

  const struct {
    const char* what;
    std::function<void(TextPage&, CursorState&)> use;
  } uses[] = {
      {"a character", [](TextPage& p, CursorState&) { p.At(kRows, 40).ch = 'x'; }},
      {"the cursor",
       [](TextPage&, CursorState& c) {
         c = {kRows, 1, true};
       }},
  };
  for (const auto& u : uses) {
    TextPage used = page;
    CursorState cursor{1, 1, false};
    u.use(used, cursor);
    rig.Draw(used, cursor);
    EXPECT_TRUE(rig.renderer.ShowsRequest()) << u.what;
    EXPECT_TRUE(ShowsRequest(rig.vt)) << u.what;
    EXPECT_TRUE(rig.vt.Shows("(now 80 x 24)")) << u.what;
    EXPECT_EQ(rig.Draw(used, cursor), "") << u.what << ": the request is written once";
    // The plain page with a hidden cursor ends each round, so the next case starts from the screen
    // and not from the request.
    rig.Draw(page);
    EXPECT_FALSE(rig.renderer.ShowsRequest()) << u.what;
    EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::k256, row25), "") << u.what;
  }
  // A hidden cursor on row 25 is nothing shown.
  rig.Draw(page, {kRows, 1, false});
  EXPECT_FALSE(rig.renderer.ShowsRequest());
}

TEST(RendererTest, AnotherColourModeRedrawsTheWholeScreenInIt) {
  Rig rig(ColourMode::k16);
  const TextPage page = VariedPage();
  rig.Draw(page);
  EXPECT_FALSE(rig.renderer.SetMode(ColourMode::k16));
  EXPECT_EQ(rig.Draw(page), "");
  // SetMode returns whether the mode changed. The page has not changed, so only the new mode can
  // cause the redraw that the comparison then needs.
  EXPECT_TRUE(rig.renderer.SetMode(ColourMode::kTrueColour));
  rig.Draw(page);
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::kTrueColour), "");
}

TEST(RendererTest, LargerTerminalIsClearedAroundTheScreenWithoutClearingIt) {
  Rig rig(ColourMode::kTrueColour, {30, 100});
  std::string junk;
  // Each row is addressed on its own, so a full line of 100 characters never wraps or scrolls the
  // one before it.
  for (int r = 1; r <= 30; ++r) junk += "\x1b[" + std::to_string(r) + "H" + std::string(100, '#');
  rig.vt.Write(junk);
  const TextPage page = VariedPage();
  std::string out = rig.Draw(page);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(rig.vt.DiffWithPage(page, ColourMode::kTrueColour), "");
  for (int r = 1; r <= 30; ++r) {
    // Rows 1 to 25 are checked from column 81, right of the page; rows 26 to 30 from column 1.
    for (int c = (r <= kRows ? kCols + 1 : 1); c <= 100; ++c) {
      ASSERT_EQ(rig.vt.At(r, c).ch, U' ') << r << "," << c;
    }
  }
}

TEST(RendererTest, LeavingHandsTheTerminalBack) {
  Rig rig(ColourMode::kTrueColour, {40, 80});
  TextPage page;
  page.At(12, 30) = {'W', 14, 4, true};
  rig.Draw(page);
  std::string out;
  // Leave only fills the string; as this is not a Draw, the test has to write it to the terminal
  // itself.
  rig.renderer.Leave(true, out);
  rig.vt.Write(out);
  rig.vt.Write("prompt");
  EXPECT_TRUE(rig.vt.CursorVisible());
  EXPECT_EQ(rig.vt.RowText(26), "prompt");
  VtModel::VtCell after = rig.vt.At(26, 1);
  // In true colour the page's cells carry direct colours, so a default foreground here means that
  // the colours were reset before the prompt.
  EXPECT_TRUE(after.fg.isDefault);
  EXPECT_FALSE(after.blink);
  EXPECT_EQ(rig.vt.At(12, 30).ch, U'W') << "the screen stays readable";
}

}  // namespace

}  // namespace bravello::test
