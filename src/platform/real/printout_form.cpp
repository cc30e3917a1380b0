/*
 * Chooses raw or text printing for a destination and converts a printout to UTF-8 text, with no
 * state kept between calls.
 */
#include "platform/real/printout_form.h"

#include "platform/cp437.h"

namespace bravello {

PrintoutForm ChoosePrintoutForm(std::string_view forced, std::string_view makeAndModel,
                                bool takesText) {
  if (forced == "raw") return PrintoutForm::kRaw;
  if (forced == "text") return PrintoutForm::kText;
  if (makeAndModel == kRawQueueModel) return PrintoutForm::kRaw;
  return takesText ? PrintoutForm::kText : PrintoutForm::kRaw;
}

std::string PrintoutText(std::string_view printout) {
  std::string text;
  text.reserve(printout.size() + printout.size() / 4);
  while (!printout.empty()) {
    // Only the pair CR LF ends a line, and no line feed is added after the last piece: "A\r\nB"
    // gives "A\nB".
    const std::size_t end = printout.find("\r\n");
    // Any other control code is shown as its glyph, as the screen shows it.
    text += Cp437ToUtf8(printout.substr(0, end));
    if (end == std::string_view::npos) break;
    text += '\n';
    printout.remove_prefix(end + 2);
  }
  return text;
}

}  // namespace bravello
