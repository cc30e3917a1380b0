/*
 * Splits a menu bar's bracketed words, in one pass, into a label and the hot letters with their
 * screen columns.
 */
#include "kit/menu_bar.h"

namespace bravello {

MenuBarText LayOutMenuBar(std::string_view words) {
  constexpr int kFirstColumn = 3;
  MenuBarText bar;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != '[') {
      bar.label += words[i];
      continue;
    }
    std::size_t close = words.find(']', i);
    if (close == std::string_view::npos) close = words.size();
    std::string hot(words.substr(i + 1, close - i - 1));
    // The label's length so far gives the column: in "[A]dd  [B]rowse" the B lands at 3 + 5 = 8.
    bar.letters.push_back({kFirstColumn + static_cast<int>(bar.label.size()), hot});
    bar.label.append(hot.size(), ' ');
    i = close;
  }
  return bar;
}

}  // namespace bravello
