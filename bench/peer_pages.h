// The pages the ncurses peer shows, in the file it reads (see ncurses_peer.cpp): each cell as
// its Unicode code point and its colours as entries of the 256-colour palette, as MARDEK
// shows them at 256 colours.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/real/colour.h"

namespace bravello::bench {

inline void WritePeerPages(const std::string& path, const TextPage& main,
                           const TextPage& managers) {
  std::string bytes;
  for (const TextPage* page : {&main, &managers}) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kCols; ++c) {
        const Cell& cell = page->At(r, c);
        const char32_t cp = Cp437ToUnicode(cell.ch);
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((cp >> (8 * i)) & 0xFF);
        bytes += static_cast<char>(Xterm256FromPc(cell.fg & 15));
        bytes += static_cast<char>(Xterm256FromPc(cell.bg & 7));
        bytes += static_cast<char>(cell.blink ? 1 : 0);
      }
    }
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace bravello::bench
