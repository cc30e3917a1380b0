// The like-for-like peer of the terminal benchmarks: an ncurses program that shows the pages
// of MARDEK's main menu and manager's menu, read from the file the benchmark writes, and keeps
// their clock as MARDEK does, waking when the second changes. C shows the manager's menu, Q
// the main menu again, X ends.
//
// The file holds the two pages, 25 rows of 80 cells each: the Unicode code point (4 bytes,
// little-endian), the foreground and background as entries of the 256-colour palette and the
// blink flag.
#include <curses.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kCellBytes = 7;

struct PeerCell {
  wchar_t ch;
  short fg, bg;
  bool blink;
};

using Page = std::vector<PeerCell>;

bool ReadPages(const char* path, Page& main, Page& managers) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  std::vector<unsigned char> bytes(2 * kRows * kCols * kCellBytes);
  const bool whole = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!whole) return false;
  const unsigned char* p = bytes.data();
  for (Page* page : {&main, &managers}) {
    page->resize(kRows * kCols);
    for (PeerCell& c : *page) {
      c.ch = static_cast<wchar_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
      c.fg = p[4];
      c.bg = p[5];
      c.blink = p[6] != 0;
      p += kCellBytes;
    }
  }
  return true;
}

void Put(int row, int col, const PeerCell& c) {
  const wchar_t text[2] = {c.ch, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, c.blink ? A_BLINK : A_NORMAL, static_cast<short>(alloc_pair(c.fg, c.bg)),
           nullptr);
  mvadd_wch(row, col, &cell);
}

void Draw(const Page& page) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) Put(r, c, page[static_cast<std::size_t>(r * kCols + c)]);
  }
}

// The date and the time on row 2, in the colours of the page's cells there.
void DrawClock(const Page& page, const std::tm& t) {
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                t.tm_year % 100);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100,
                t.tm_sec % 100);
  for (int i = 0; i < 8; ++i) {
    PeerCell d = page[static_cast<std::size_t>(kCols + 3 + i)];
    d.ch = date[i];
    Put(1, 3 + i, d);
    PeerCell h = page[static_cast<std::size_t>(kCols + 67 + i)];
    h.ch = time[i];
    Put(1, 67 + i, h);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Page main, managers;
  if (argc != 2 || !ReadPages(argv[1], main, managers)) {
    std::fprintf(stderr, "usage: ncurses_peer PAGES\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  const Page* shown = &main;
  for (bool drawn = false;;) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    if (!drawn) Draw(*shown);
    drawn = true;
    DrawClock(*shown, local);
    refresh();
    timeout(static_cast<int>(1000 - now.tv_nsec / 1'000'000));
    const int key = getch();
    if (key == 'x' || key == 'X') break;
    if (key == 'c' || key == 'C' || key == 'q' || key == 'Q') {
      shown = (key == 'c' || key == 'C') ? &managers : &main;
      drawn = false;
    }
  }
  endwin();
  return 0;
}
