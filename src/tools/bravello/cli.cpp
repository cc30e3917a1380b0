#include "cli.h"

namespace bravello::tool {

void Usage(std::string message) { throw UsageError{std::move(message)}; }
void Refuse(std::string message) { throw Refusal{std::move(message)}; }

std::string HelpText() {
  return R"(Usage: bravello COMMAND DIR [ARGUMENTS]

Looks after the files of a club directory: ITEM.001 golfers, ITEM.002 courses, ITEM.003
settings, ITEM.099 removed golfers.

  bravello init DIR [--demo]
      Creates DIR if needed and writes the default settings (ITEM.003), an empty course
      file (ITEM.002) and an empty removed-golfers file (ITEM.099). With --demo it also
      writes a few courses and golfers with scores (ITEM.001, ITEM.002). Refuses, changing
      nothing, when DIR already holds any club file (a file named ITEM.*) or while a
      program of the suite works in it.

  bravello settings DIR
      Prints the settings, one NAME=VALUE a line: clubName, clubLocation, holesPerRound,
      defaultRating, hotKeyLetter (the letter), exitFlag1, exitFlag2, exitFlag3 (the stored
      numbers: -1 yes, 0 no) and noticeText.

  bravello settings DIR NAME=VALUE...
      Changes those settings and keeps every other field of ITEM.003 as it is; the new file
      replaces the old one only when it is complete. Values:
        clubName, clubLocation, noticeText   any text
        defaultRating                        a course rating of 9 or 18 holes, such as 70
        holesPerRound                        9 or 18
        hotKeyLetter                         one letter A to Z
        exitFlag1, exitFlag2, exitFlag3      -1 (yes) or 0 (no)
      Texts are in the screen's character set (code page 437); a character that cannot be
      stored in its field is refused. A text longer than the screens show is stored with a
      warning. Any refusal leaves the file untouched. Refuses while a program of the suite
      works in DIR.

  bravello --help
      Shows this text.

Exit status: 0 done, 1 refused (nothing was changed), 2 usage error.
)";
}

}  // namespace bravello::tool
