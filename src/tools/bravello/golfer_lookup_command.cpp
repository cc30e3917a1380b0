// bravello golfers DIR --find TEXT [--csv]: the golfers whose name holds TEXT, or whose card
// number or password it is.
// bravello golfers DIR --removed [--find TEXT] [--csv]: the golfers purges removed (ITEM.099).
#include <optional>

#include "club_dir.h"
#include "golfer_list.h"
#include "name_search.h"

namespace bravello::tool {

int RunGolferLookup(const Args& args, Console& io) {
  const std::string& dir = args[0];
  std::optional<std::string> find;
  bool removed = false;
  bool csv = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--find") {
      if (i + 1 >= args.size() || find) Usage("golfers: --find takes one text");
      find = args[++i];
      if (find->find_first_not_of(' ') == std::string::npos)
        Usage("golfers: --find needs a text to look for");
    } else if (args[i] == "--removed") {
      removed = true;
    } else if (args[i] == "--csv") {
      csv = true;
    } else {
      Usage("golfers: unknown argument '" + args[i] + "'");
    }
  }
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  RequireWholeGolferFile(*files, dir, io.err);
  const std::vector<GolferRecord> all =
      ReadGolfers(*files, removed ? kRemovedFileName : kGolferFileName);
  std::vector<GolferRecord> shown;
  std::vector<int> numbers;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (find && !GolferMatches(all[i], *find)) continue;
    shown.push_back(all[i]);
    numbers.push_back(static_cast<int>(i + 1));
  }
  if (csv) {
    ListCsv(shown, io.out, numbers);
  } else if (shown.empty() && find) {
    io.out << "No " << (removed ? "removed golfer" : "golfer") << " matches \"" << *find << "\".\n";
  } else if (shown.empty()) {
    io.out << "No removed golfers.\n";
  } else {
    List(shown, io.out, numbers);
  }
  return kOk;
}

}  // namespace bravello::tool
