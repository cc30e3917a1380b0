/*
 * Turns the two ways a command can end early into exceptions and holds the text that explains the
 * whole command line. A command calls Usage or Refuse from any depth, and the exception carries
 * the message up to whoever catches it; nothing here prints or ends the program. The help is one
 * fixed text, independent of the arguments and of any club directory. What it says about each
 * command is a promise the commands' own code has to keep, so the two are changed together.
 */
#include "cli.h"

namespace bravello::tool {

// Throws instead of exiting, so that the callers' destructors run on the way out and open files or
// directories are let go. It is declared [[noreturn]] in cli.h: callers go on as if the line after
// it were never reached, as RunCheck does when it reads args[0] after its test of the arguments,
// so no path here may return. UsageError is a plain struct not derived from std::exception, and a
// handler for that type does not catch it.
void Usage(std::string message) { throw UsageError{std::move(message)}; }
// Belongs before the first change a command makes, because a Refusal tells the user that nothing
// was changed. It is not always the end of a command: CheckSettingsFile catches the Refusal for a
// settings file that does not load and reports its message as a problem. That caller cuts the
// file's name and two more characters off the front, so messages about the settings file have to
// keep beginning with the name, a colon and a blank. Like Usage, it must not return.
void Refuse(std::string message) { throw Refusal{std::move(message)}; }

// Makes a new string at each call and reads nothing, so it works without a directory and cannot
// fail on a club's state. The limits in the text (32767 golfers, the 51st course, the score and
// rating ranges, the picture sizes) are typed in, not formatted from constants such as kMaxGolfers
// or kMaxCourses; a changed limit has to be changed here by hand. The same goes for the exit
// statuses at the end, which repeat kOk, kRefused and kUsage of cli.h.
std::string HelpText() {
  // A raw string: line breaks, indents and quotes reach the user exactly as they stand, and a
  // backslash would be printed, not taken as an escape. The text starts right behind the opening
  // parenthesis, so no blank line comes first, and its last line break is part of it. The first
  // closing parenthesis directly followed by a double quote ends the literal, so that pair may not
  // occur inside; a text that needs it needs a delimiter of its own. The paragraph on check sorts
  // problems from warnings as club_check.cpp does: card numbers held twice, for one, are a warning
  // there too.
  return R"(Usage: bravello COMMAND DIR [ARGUMENTS]

Looks after the files of a club directory: ITEM.001 golfers, ITEM.002 courses, ITEM.003
settings, ITEM.004 the manager's password, ITEM.005 the journal, ITEM.099 removed golfers.

  bravello init DIR [--demo]
      Creates DIR if needed and writes the default settings (ITEM.003), an empty course
      file (ITEM.002) and an empty removed-golfers file (ITEM.099). With --demo it also
      writes a few courses and golfers with scores (ITEM.001, ITEM.002). Empty club files
      (as a program started in DIR before leaves them) give way to the new ones. Refuses,
      changing nothing, when DIR holds a club file (a file named ITEM.*) that is not empty,
      or while a program of the suite is inside an operation there. On a terminal it first
      asks for the manager's password (twice, not shown) and writes its hash (ITEM.004);
      Enter alone makes the club without one, with a warning.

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
        hotKeyLetter                         one letter A to Z (G for a new club;
                                             H, I, J and M are taken with a warning:
                                             many terminals send Alt+Backspace, Alt+Tab,
                                             Ctrl+Alt+Enter and Alt+Enter as those)
        exitFlag1, exitFlag2, exitFlag3      -1 (yes) or 0 (no)
      Texts are in the screen's character set (code page 437); a character that cannot be
      stored in its field is refused. A text longer than the screens show is stored with a
      warning. NAME is taken in any case; an unknown one is refused with the nearest name.
      A file that would still not load (a field that does not decode and that the command
      does not set) is refused, naming the fields. Any refusal leaves the file untouched.

  bravello settings DIR --manager-password
      Sets the manager's password, read as one line from standard input (on a terminal it
      is not echoed and is asked twice); an empty line removes it. Only a yescrypt hash of
      it is stored, in ITEM.004. MARDEK asks for it before its main menu. The password is
      never taken from the command line.

  bravello golfers DIR [--csv]
      Lists the golfer records (ITEM.001) in file order, handicaps with two decimals as the
      screens show them. With --csv, as a spreadsheet saves CSV UTF-8 (a byte order mark, CR
      LF), a header line and one line a record:
      recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,
      totalScores,handicap,lastScore,lastRating,score1,rating1,...,score20,rating20; the plain
      password, texts in UTF-8 without trailing blanks, quoted where they hold a comma, a
      quote or a leading or trailing blank, and with an apostrophe in front where they begin
      with = + - or @ (so that a spreadsheet takes no text for a formula); reals in the
      shortest form that reads back as the same value, the handicap the scores give as the
      screens show it (13.68).

  bravello golfers DIR import FILE.csv [--dry-run] [--keep-handicaps] [--transliterate]
      Appends the golfers of a CSV file as spreadsheets write it: a UTF-8 byte order mark is
      skipped (a file saved as UTF-16 is refused: save it as CSV UTF-8); the separator (comma,
      semicolon or tab) is the first one on the header line; with semicolons or tabs a real
      may have a decimal comma. The header line names the columns, in any order and any case,
      with the names of --csv; only password, lastName and firstName are needed, and an empty
      field counts as a missing one. A missing start date is today's; a missing card number
      the next one above every number given before (also to removed golfers); missing scores
      none; a missing handicap the one the suite's rule gives from the scores (0 without
      scores). Dates are mm-dd-yyyy or yyyy-mm-dd. A line is refused when a field holds what
      the modules never write: a password that is empty, longer than 8 characters, holds a
      lower-case letter or is already in use; an empty name or one too long; a card number
      outside 1 to 32767 or already given; a score outside 28 to 134 or a rating outside 26 to
      44 and 64 to 84 (9 and 18 holes); rounds that do not fill the slots from score1 on, or a
      totalScores that is not their number; a handicap that is not a number or outside -53.76
      to 36, or that differs from what the line's scores give (a handicap without scores is
      taken as it is). Every bad field of a line is named, for up to 20 lines, then how many
      more; one bad line, or more golfers than the 32767 the system keeps, refuses the whole
      file and nothing is added.
        --dry-run          checks and lists what would be added, changing nothing
        --keep-handicaps   stores a handicap that differs from what the scores give
        --transliterate    takes the nearest character of code page 437 (l for ł, o for ő)
                           for one outside it, instead of refusing the line

  bravello golfers DIR --find TEXT [--csv]
      The golfers whose name holds TEXT (in any case, accents left aside: "muller" finds
      MÜLLER), or whose card number or password is TEXT, as the list above shows them, with
      their record numbers.

  bravello golfers DIR --removed [--find TEXT] [--csv]
      The golfers that purges removed (ITEM.099), numbered by their records there.

  bravello golfers DIR reinstate CARD
  bravello golfers DIR reinstate --record N
      Puts the removed golfer with that card number (or record N of ITEM.099) back at the end
      of ITEM.001, its mark for deletion taken off, and out of ITEM.099, the two files changed
      together as a purge changes them. Refuses, changing nothing, when another golfer has the
      password now, when ITEM.001 holds the 32767 golfers the system keeps, or when several
      removed golfers have the card (then name the record).

  bravello history DIR [--card N | --find TEXT] [--since YYYY-MM-DD] [--csv]
      The events of the journal (ITEM.005), oldest first: every event, or those of the golfer
      with card N, or of the golfers whose name (now or in the journal) holds TEXT; from a
      date on. A round still in the golfer's record is marked with its slot; handicaps show
      with two decimals, as the screens show them, and each time with its offset from UTC
      where the events shown were not all written at one. --csv: the journal's columns
      (its exact values) and inRecord (the slot), one line an event, written as the list's
      CSV (a byte order mark, CR LF, no text taken for a formula). A card no golfer has
      (in ITEM.001, ITEM.099 or the journal) is refused.

  bravello history DIR --card N --plot FILE [--size WIDTHxHEIGHT] [--since YYYY-MM-DD]
      Draws the golfer's handicap over time into FILE, an SVG, PNG or PDF picture by its
      extension: the handicap after each event, each round's differential, the rounds that
      count now, the cap. --size: 320x240 to 4000x4000, 800x500 unless given (pixels of a PNG,
      points of an SVG or PDF). FILE is never a club file of DIR.

  bravello explain DIR --card N
      How the handicap of the golfer with card N comes from the record's scores, step by step
      as score entry computes it: each score with its rating and differential, the ones that
      count, the sum, the average, the factor 0.96, the cap of 36; and whether the record
      holds what its scores give.

  bravello courses DIR
      Lists the courses of ITEM.002: id, name and the six ratings.

  bravello courses DIR add ID NAME R1 R2 R3 R4 R5 R6
      Adds a course in its place in courseId order. ID is 1 to 4 characters of plain ASCII
      without blanks, NAME 1 to 34 characters of the screen's character set (code page 437,
      typed as UTF-8, as the golfers' names); a rating is 0 (an unused tee), 26 to 44 or 64
      to 84. Refuses an id in use and a 51st course.

  bravello courses DIR remove ID
      Removes the course with that id.

  bravello list DIR [--by name|card|handicap] [--format text|csv|html|pdf] [--output FILE]
          [--paper a4|letter] [--print [--printer NAME]]
      The club's list for the notice board: the club's name and location, the order and the
      date as a heading, then each golfer's card number, last and first name, handicap (two
      decimals, as the screens show it) and number of scores; never a password. In name
      order (case and accents aside, as --find compares) unless --by says otherwise
      (handicap: the lowest first). --format text (the
      default) lines the columns up for the terminal or a text file; csv is for a
      spreadsheet (UTF-8 with a byte order mark, CR LF, no text taken for a formula); html
      is one self-contained page that prints on the --paper (A4 or Letter; by default the
      paper of the locale, LC_PAPER); pdf is a PDF of real text on that paper, the heads of
      the columns on every page. Both have a Trend column when a golfer has two handicaps
      in the journal or more: each such golfer's handicap over time as a small line.
      --output FILE writes it to FILE instead of the standard output (a PDF is never
      written to a terminal; a club file of DIR never). --print sends the PDF to the print
      spooler (CUPS): to the destination --printer names, else to the default one, as lp
      chooses it (LPDEST, PRINTER, the lpoptions default, the server's); a destination
      that does not take PDF (a raw queue) is refused.

  bravello check DIR
      Reads every club file and reports what is wrong: partial records, more golfers or
      courses than the modules keep, passwords no look-up can find or held twice, card numbers
      below 1, start dates not as mm-dd-yyyy, scores and ratings of the rounds held outside
      the limits of both 9 and 18 holes or not of one round length, handicaps that are no
      numbers, outside what scores can give or not what the record's scores give by the
      suite's rule, course ratings that are neither 0 nor within the limits, a course file out
      of courseId order, a settings file that does not load, an ITEM.004 without a yescrypt
      hash (no password opens the manager's module then), an ITEM.007 that does not read, the
      leftovers of an interrupted purge, import or restore, a journal (ITEM.005) that cannot
      be written or holds lines of another form, entries named like club files that are links,
      directories, pipes or devices (the programs refuse them), files with other names
      elsewhere. As warnings, which leave the exit status as it is: card numbers held twice
      (the modules' own add gives such numbers after a purge), a hot-key letter outside A to
      Z, holes per round other than 9 or 18, a journal that ends in an unfinished line, a club
      file changed after the journal's last line (a change that has no line there), no
      manager's password, wrong answers at the manager's password since the last right one
      (ITEM.007). Texts are shown in UTF-8, a control code as its glyph. Exit status 0 when no
      problem is found.

  bravello backup DIR DEST [--keep N]
      Copies the club files (ITEM.001, .002, .003, .004, .005, .007 and .099, and an
      interrupted purge's ITEM.010, ITEM.050 and ITEM.099.new). When DEST does not exist, the
      copy is DEST; when it is a directory, the copy is a new directory in it named by the
      date and time (2026-12-22_103000), so that a daily job keeps every day, and --keep N
      then removes the oldest of those beyond N (the new one always stays; only the user's own
      count, and those dated after the new one are left alone). DEST may not be DIR or inside
      it, nor an existing directory that holds club files itself (a backup made to that name).
      The copy is made whole in a hidden directory beside it and renamed into place, so that
      it is there complete or not at all, also when the backup is ended by SIGTERM, SIGHUP or
      Ctrl+C; what a killed one left is removed by the next (once ten seconds old).

  bravello restore BACKUP DIR
      Puts the files of BACKUP (one backup's directory) in place of DIR's: BACKUP is checked
      as check checks a club first and refused when its files cannot be used as they stand
      (unreadable, not plain files, a partial record, more than the modules keep, courses out
      of order, settings that do not load, ITEM.004 or ITEM.007 that do not read); what single
      records hold (a handicap kept by import --keep-handicaps, a password held twice, ...)
      is restored as it is and named. A BACKUP that is DIR or inside it, or a DIR inside
      BACKUP, is refused. DIR's files are kept as a backup of their own beside
      BACKUP (named by the date and time and -before-restore), and the files are put in
      place so that a crash leaves either the old set or the restored one (the next program
      of the suite to start finishes it). DIR's journal stays, with a line for the restore.

  bravello --help
      Shows this text.

  bravello --version
      Shows the version of the suite.

The commands that change files (init, settings changes, golfers import and reinstate, courses
add and remove, backup, restore) work on them as a whole: they refuse while another program of
the suite is inside an operation in DIR (a view, a browse, a change, a score entry; programs
waiting at a menu or at a password prompt do not count), and no operation starts while they
work. Each file is written whole through a new one, so that it is always either the old file
or the new. Each change gets its line in the journal ITEM.005 (never a password). golfers and
check wait in the same way while a purge or an import runs.

  --wait SECONDS
      Anywhere on the line: wait up to SECONDS for the other programs instead of refusing
      at once.

Exit status: 0 done, 1 refused (nothing was changed) or check found a problem, 2 usage
error.
)";
}

}  // namespace bravello::tool
