// bravello history DIR --card N --plot FILE [--size WxH] [--since YYYY-MM-DD]: the golfer's
// handicap over time as a picture.
#pragma once

#include <optional>
#include <string>

#include "commands.h"
#include "data/journal.h"
#include "platform/filesystem.h"
#include "tools/plot/chart_layout.h"

namespace bravello::tool {

struct PlotRequest {
  std::string dir;  // the club directory
  int card = 0;
  std::string file;  // .svg, .png or .pdf
  plot::ChartSize size;
  std::optional<std::string> since;  // YYYY-MM-DD
};

// Refusal: no golfer has the card, in ITEM.001, ITEM.099 or the journal.
[[noreturn]] void RefuseUnknownCard(int card);

// "800x500" within the sizes a chart takes; nothing for another text.
std::optional<plot::ChartSize> ChartSizeOf(const std::string& text);

// Draws the chart of the card's golfer from the journal and the golfer file into the file.
// Refusal when the card is neither in the golfer files nor in the journal.
int PlotHistory(FileSystem& files, const JournalContents& journal, const PlotRequest& request,
                Console& io);

}  // namespace bravello::tool
