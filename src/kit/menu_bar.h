// A menu bar of row 3: its code and its words, as the row reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bravello {

// The words as row 3 reads them, each hot letter or key in brackets ("[A]dd  [B]rowse",
// "Co[r]rect", "[PgUp]=Prev", "[EL]ite"). The label is the words with blanks where the hot
// letters stand; the hot letters go over those blanks in another colour. The code names the
// bar among the program's bars (bar:: in kit/screen.h).
struct MenuBar {
  int code;
  std::string_view words;
};

// A hot letter (or key name) and its column on row 3.
struct HotLetter {
  int col;
  std::string text;
};
struct MenuBarText {
  std::string label;  // from column 3
  std::vector<HotLetter> letters;
};
// The label and the hot letters of the words.
MenuBarText LayOutMenuBar(std::string_view words);

}  // namespace bravello
