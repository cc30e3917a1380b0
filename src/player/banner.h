// The banner of the player's menu: THE over BRAV and ELLO in block letters.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bravello {

struct Kit;

// The three letter rows of a word in block letters (code page 437), one blank before the first
// letter, two between letters and one after the last. Letters without a shape are left blank.
std::array<std::string, 3> BlockLetters(std::string_view word);

void DrawBanner(Kit& kit);

}  // namespace bravello
