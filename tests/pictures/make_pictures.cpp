// Writes the README's pictures: each screen as DIR/<name>.svg, the printout as
// DIR/printout.svg, and the demo club's first golfer's handicap as bravello history --plot
// draws it, DIR/handicap.svg. Exit status 1 when a script did not reach the screen it was meant
// to show or a command failed.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "commands.h"
#include "harness/headless_machine.h"
#include "printout_svg.h"
#include "scenes.h"
#include "screen_svg.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// bravello init --demo in a directory of its own, then the picture of card 1 into `path`.
bool HandicapPicture(const std::string& path) {
  bravello::test::TempDir dir;
  const std::string club = dir.File("demo");
  for (const bravello::tool::Args& args :
       {bravello::tool::Args{"init", club, "--demo"},
        bravello::tool::Args{"history", club, "--card", "1", "--plot", path}}) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    bravello::tool::Console io{in, out, err};
    if (bravello::tool::RunBravello(args, io) != 0) {
      std::fprintf(stderr, "make_pictures: bravello %s: %s", args[0].c_str(), err.str().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bravello::pictures::Pictures pictures = bravello::pictures::TakePictures();
  for (const std::string& fault : pictures.faults)
    std::fprintf(stderr, "make_pictures: %s\n", fault.c_str());
  bool written = true;
  for (const bravello::pictures::Shot& shot : pictures.shots) {
    const std::string path = dir + "/" + shot.name + ".svg";
    written = WriteFile(path, bravello::pictures::ScreenSvg(shot.page, shot.cursor)) && written;
    std::printf("%s\n", path.c_str());
  }
  if (!pictures.printout.empty()) {
    const std::string path = dir + "/printout.svg";
    written = WriteFile(path, bravello::pictures::PrintoutSvg(pictures.printout)) && written;
    std::printf("%s\n", path.c_str());
  }
  const std::string handicap = dir + "/handicap.svg";
  const bool drawn = HandicapPicture(handicap);
  std::printf("%s\n", handicap.c_str());
  if (!written) std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
  return pictures.faults.empty() && written && drawn ? 0 : 1;
}
