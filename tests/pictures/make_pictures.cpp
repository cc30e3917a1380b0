// Writes the README's pictures: each screen as DIR/<name>.svg and the printout as
// DIR/printout.svg. Exit status 1 when a script did not reach the screen it was meant to show.
#include <cstdio>
#include <fstream>
#include <string>

#include "printout_svg.h"
#include "scenes.h"
#include "screen_svg.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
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
  if (!written) std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
  return pictures.faults.empty() && written ? 0 : 1;
}
