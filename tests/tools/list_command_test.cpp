// bravello list: the notice-board list of a club in every form, in every order, never with a
// password; to a file, to standard output and to the print spooler.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "members_club.h"
#include "paper.h"
#include "platform/document_spooler.h"
#include "platform/errors.h"
#include "today.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// The print spooler of a test: "golf", its default, takes PDF; "raw" takes raw jobs only;
// "jammed" fails every job. What it was sent.
class FakeSpooler final : public DocumentSpooler {
 public:
  // An empty name stands for the default, so `--print` without `--printer` ends at "golf". Names
  // outside these three give nullopt, from which the "no destination laser" refusal in the
  // printing test follows.
  std::optional<std::string> Destination(const std::string& name) override {
    if (name.empty() || name == "golf") return std::string("golf");
    if (name == "raw" || name == "jammed") return name;
    return std::nullopt;
  }
  // "jammed" passes this question on purpose: its failure has to come from Print, whereas "raw" is
  // turned down here before Print is reached.
  bool Takes(const std::string& destination, std::string_view format) override {
    return destination != "raw" && format == "application/pdf";
  }
  // The throw comes before the push_back, so `jobs` holds only documents that were accepted, and a
  // test can tell from its size that a failed or refused print left nothing behind.
  void Print(const std::string& destination, std::string_view format, std::string_view title,
             std::string_view document) override {
    if (destination == "jammed") {
      throw RunTimeError{err::kDeviceFault, "printer jammed: the printer is jammed"};
    }
    jobs.push_back({destination, std::string(format), std::string(title), std::string(document)});
  }
  // Owns copies of the text, because the string_views given to Print need not outlive that call.
  struct Job {
    std::string destination, format, title, document;
  };
  std::vector<Job> jobs;
};

class ListCommandTest : public ::testing::Test {
 protected:
  // The order matters: `init` makes the club directory, `settings` then names the club, and only
  // after that is ITEM.001 replaced by the test's golfers. A failed ASSERT here keeps the test
  // body from running on half a club.
  void SetUp() override {
    ASSERT_EQ(Bravello({"init", Club()}).status, 0);
    ASSERT_EQ(Bravello({"settings", Club(), "clubName=Dunholt Golf Club",
                        "clubLocation=Dunholt, South Carolina"})
                  .status,
              0);
    // The golfer file is built as encoded records laid end to end, with no separator between them;
    // the tests that add a golfer rely on this when they append one more record.
    std::string bytes;
    for (const GolferRecord& g : MembersClub()) {
      GolferBytes b = EncodeGolfer(g);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    tree.Write("club/ITEM.001", bytes);
  }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  // Runs the command in-process with a Console of its own rather than through Bravello(), so that
  // a test can pretend standard output is a terminal and every print job lands in `spooler`. The
  // club directory is always the first argument after `list`.
  CommandRun List(std::vector<std::string> options, bool outIsTerminal = false) {
    std::vector<std::string> args = {"list", Club()};
    args.insert(args.end(), options.begin(), options.end());
    std::istringstream in;
    std::ostringstream out, err;
    tool::Console io{in, out, err, false};
    io.outIsTerminal = outIsTerminal;
    io.spooler = &spooler;
    CommandRun run;
    run.status = tool::RunBravello(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  // The text pdftotext reads from a PDF, with its layout; nothing where it is not installed.
  std::optional<std::string> PdfText(const std::string& pdf,
                                     const std::string& tool = "pdftotext") {
    // The shell's `command -v` exits with a status other than 0 when the tool is not found, and
    // the nullopt that follows lets the caller skip its check instead of failing on a machine
    // without the tool.
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    tree.Write("list.pdf", pdf);
    // pdftotext writes to a file unless its output is given as "-", and `-layout` keeps the
    // columns of a row on one line. pdfinfo prints to standard output by itself and takes only the
    // path.
    std::string command = tool + (tool == "pdftotext" ? " -layout " : " ") + tree.Path("list.pdf") +
                          (tool == "pdftotext" ? " -" : "");
    FILE* p = ::popen(command.c_str(), "r");
    std::string text;
    char buf[4096];
    // Appends by count, since fread does not end the buffer with a zero; a count of 0 ends the
    // loop.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    ::pclose(p);
    return text;
  }
  TempTree tree;
  FakeSpooler spooler;
};

// The searches for these are case-sensitive, so lower-case words in the HTML such as "space" do
// not match "ACE". Names added to the list must not contain any of them in capitals, or the
// password test fails for the wrong reason.
const char* const kPasswords[] = {"ACE", "BEAR", "IRISH", "ANNE1"};

TEST_F(ListCommandTest, TextInEachOrder) {
  const std::string head = "Dunholt Golf Club\nDunholt, South Carolina\nMembers ";
  // Taken from the tool's own date helper, so the expected heading follows the day of the run.
  const std::string date = tool::TodayText();
  const std::string columns =
      "Card  Last name  First name  Handicap  Scores\n"
      "----  ---------  ----------  --------  ------\n";
  struct Case {
    std::vector<std::string> options;
    std::string order;
    std::string rows;
  };
  // The cases also cover the ways of giving options: none at all (name order, text), a separate
  // value, and `--by=handicap` with an equals sign. In name order the two PALMERs are settled by
  // first name, ANNE before ARNOLD; in card order 12 follows 7, so cards compare as numbers and
  // not as text.
  const Case cases[] = {
      {{},
       "by name",
       "   3  NICKLAUS   JACK            3.20      20\n"
       "  12  O'BRIEN    SEAN           15.00       4\n"
       "   2  PALMER     ANNE           22.40       1\n"
       "   7  PALMER     ARNOLD          7.68      12\n"},
      {{"--by", "card"},
       "by card number",
       "   2  PALMER     ANNE           22.40       1\n"
       "   3  NICKLAUS   JACK            3.20      20\n"
       "   7  PALMER     ARNOLD          7.68      12\n"
       "  12  O'BRIEN    SEAN           15.00       4\n"},
      {{"--by=handicap", "--format", "text"},
       "by handicap",
       "   3  NICKLAUS   JACK            3.20      20\n"
       "   7  PALMER     ARNOLD          7.68      12\n"
       "  12  O'BRIEN    SEAN           15.00       4\n"
       "   2  PALMER     ANNE           22.40       1\n"},
  };
  for (const Case& c : cases) {
    CommandRun run = List(c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, head + c.order + ", " + date + ": 4 golfers\n\n" + columns + c.rows)
        << c.order;
  }
}

TEST_F(ListCommandTest, CsvForASpreadsheet) {
  // One golfer with everything a CSV field can trip over: a leading "=", quotes, a comma, and the
  // byte 0x81, which is ü in code page 437 and must come out as UTF-8.
  GolferRecord odd = MakeGolfer("ODD", "=HYPERLINK(\"x\")", "M\x81ller, Jr", 40);
  // -3.125 is exact in binary, so the tie is real: rounding half to even would print -3.12, where
  // the test wants -3.13.
  odd.handicap = -3.125F;  // a tie at two decimals: rounded away from zero, as the screens do
  GolferBytes b = EncodeGolfer(odd);
  tree.Write("club/ITEM.001", tree.Read("club/ITEM.001") +
                                  std::string(reinterpret_cast<const char*>(b.data()), 186));
  CommandRun run = List({"--format", "csv", "--by", "card"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The byte order mark tells a spreadsheet that the text is UTF-8. The apostrophe before "="
  // makes the cell text instead of a formula, inner quotes are doubled, and the negative handicap
  // stays a bare number without an apostrophe.
  EXPECT_EQ(run.out,
            "\xEF\xBB\xBF"
            "Card,Last name,First name,Handicap,Scores\r\n"
            "2,PALMER,ANNE,22.40,1\r\n"
            "3,NICKLAUS,JACK,3.20,20\r\n"
            "7,PALMER,ARNOLD,7.68,12\r\n"
            "12,O'BRIEN,SEAN,15.00,4\r\n"
            "40,\"'=HYPERLINK(\"\"x\"\")\",\"M\u00fcller, Jr\",-3.13,0\r\n");
}

TEST_F(ListCommandTest, HtmlIsOnePageThatPrints) {
  // The first name already holds "&amp;", which must be shown as typed: its "&" is escaped again
  // to give "&amp;amp;", not passed through as a finished entity.
  GolferRecord odd = MakeGolfer("ODD", "<script>alert", "&amp;\"'", 40);
  GolferBytes b = EncodeGolfer(odd);
  tree.Write("club/ITEM.001", tree.Read("club/ITEM.001") +
                                  std::string(reinterpret_cast<const char*>(b.data()), 186));
  CommandRun run = List({"--format", "html", "--paper", "letter"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& html = run.out;
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n")) << html;
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<h1>Dunholt Golf Club</h1>"), std::string::npos);
  EXPECT_NE(html.find("@media print"), std::string::npos);
  EXPECT_NE(html.find("@page { size: letter;"), std::string::npos);
  EXPECT_NE(html.find("thead { display: table-header-group; }"), std::string::npos);
  EXPECT_NE(html.find("<tr><td class=\"n\">7</td><td>PALMER</td><td>ARNOLD</td><td "
                      "class=\"n\">7.68</td><td class=\"n\">12</td></tr>"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<td>&lt;script&gt;alert</td><td>&amp;amp;&quot;&#39;</td>"),
            std::string::npos)
      << html;
  // Self-contained: nothing is fetched from elsewhere.
  for (const char* outside : {"<script", "<link", "src=", "href=", "url(", "@import"}) {
    // The added golfer's last name starts with "<script>", so the first of these searches also
    // fails if a name reaches the page unescaped.
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
}

TEST_F(ListCommandTest, PdfOfRealTextOnTheChosenPaper) {
  CommandRun run = List({"--format", "pdf", "--by", "card", "--paper", "a4"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Checked before the text is extracted, so the PDF signature is still tested where pdftotext is
  // missing and the rest is skipped.
  ASSERT_TRUE(run.out.starts_with("%PDF-")) << run.out.substr(0, 20);
  std::optional<std::string> text = PdfText(run.out);
  if (!text) GTEST_SKIP() << "no pdftotext (poppler-utils, from scripts/setup.sh)";
  for (const char* shown : {"Dunholt Golf Club", "Dunholt, South Carolina", "by card number",
                            "NICKLAUS", "O'BRIEN", "22.40", "15.00", "Last name", "Handicap"}) {
    EXPECT_NE(text->find(shown), std::string::npos) << shown << "\n" << *text;
  }
  // The rows in their order.
  EXPECT_LT(text->find("ANNE"), text->find("JACK"));
  // By card the rows run 2 ANNE, 3 JACK, 7 ARNOLD, 12 SEAN; positions in the extracted text stand
  // for the order on the page.
  EXPECT_LT(text->find("ARNOLD"), text->find("SEAN"));
  std::optional<std::string> info = PdfText(run.out, "pdfinfo");
  // An ASSERT and not a skip: pdfinfo comes in the same poppler-utils package as pdftotext, which
  // was found above.
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("(A4)"), std::string::npos) << *info;
  const std::size_t pages = info->find("Pages:");
  ASSERT_NE(pages, std::string::npos) << *info;
  // Six is the length of "Pages:"; stoi passes over the blanks that follow and stops at the end of
  // the number.
  EXPECT_EQ(std::stoi(info->substr(pages + 6)), 1) << *info;
  // US Letter is 8.5 by 11 inches, which at 72 points to the inch is 612 by 792.
  EXPECT_NE(PdfText(List({"--format", "pdf", "--paper", "letter"}).out, "pdfinfo")
                ->find("612 x 792 pts (letter)"),
            std::string::npos);
}

TEST_F(ListCommandTest, ALongListGoesOnOverPagesWithTheirNumbers) {
  std::string bytes;
  for (int i = 1; i <= 150; ++i) {
    // Counting from 1001 gives every last name four digits, so none is the beginning of another:
    // with plain numbers, LAST1 would be found inside LAST10 even if its own row were lost.
    GolferRecord g =
        MakeGolfer("P" + std::to_string(i), "LAST" + std::to_string(1000 + i), "FIRST", i);
    GolferBytes b = EncodeGolfer(g);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  tree.Write("club/ITEM.001", bytes);
  CommandRun run = List({"--format", "pdf", "--paper", "a4"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::optional<std::string> text = PdfText(run.out);
  if (!text) GTEST_SKIP() << "no pdftotext (poppler-utils, from scripts/setup.sh)";
  // The first page already names the total, so the number of pages has to be known before its text
  // is finished.
  EXPECT_NE(text->find("Page 1 of 4"), std::string::npos) << *text;
  EXPECT_NE(text->find("Page 4 of 4"), std::string::npos) << *text;
  for (int i = 1; i <= 150; ++i) {
    EXPECT_NE(text->find("LAST" + std::to_string(1000 + i)), std::string::npos) << i;
  }
  // The column heads stand on every page.
  std::size_t heads = 0;
  // `++at` steps past the start of each match, without which find would return the same place for
  // ever. The golfers' own "FIRST" is in capitals and is not counted.
  for (std::size_t at = 0; (at = text->find("First name", at)) != std::string::npos; ++at) ++heads;
  EXPECT_EQ(heads, 4u);
}

TEST_F(ListCommandTest, NeverAPasswordInAnyForm) {
  for (const char* form : {"text", "csv", "html", "pdf"}) {
    CommandRun run = List({"--format", form});
    ASSERT_EQ(run.status, 0) << form << run.err;
    std::string shown = run.out;
    if (std::string(form) == "pdf") {
      // Text inside a PDF may be compressed or encoded, so a search of the raw bytes could miss a
      // password that a reader would see.
      std::optional<std::string> text = PdfText(run.out);
      if (!text) continue;
      shown = *text;
    }
    for (const char* password : kPasswords) {
      EXPECT_EQ(shown.find(password), std::string::npos) << form << ": " << password;
    }
  }
}

TEST_F(ListCommandTest, ToAFileToTheSpoolerOrNotToATerminal) {
  // With `--output` the list goes to the file alone and standard output stays empty.
  CommandRun toFile = List({"--format", "csv", "--output", tree.Path("board.csv")});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_TRUE(tree.Read("board.csv")
                  .starts_with("\xEF\xBB\xBF"
                               "Card,"))
      << tree.Read("board.csv");
  // The directories in this path do not exist. Failures while running give status 1, unlike the
  // status 2 of the usage errors.
  CommandRun unwritable = List({"--output", tree.Path("no/such/dir/board.txt")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("cannot write it"), std::string::npos) << unwritable.err;

  CommandRun onTerminal = List({"--format", "pdf"}, true);
  EXPECT_EQ(onTerminal.status, 1);
  EXPECT_NE(onTerminal.err.find("a PDF is not for the terminal"), std::string::npos);

  // Neither format nor printer is given: `--print` chooses PDF by itself, and the empty printer
  // name resolves to "golf".
  CommandRun printed = List({"--print", "--paper", "letter"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].destination, "golf");
  EXPECT_EQ(spooler.jobs[0].format, "application/pdf");
  EXPECT_TRUE(spooler.jobs[0].document.starts_with("%PDF-"));
  EXPECT_NE(printed.out.find("went to the printer golf"), std::string::npos) << printed.out;

  // `--print` and `--output` together serve both from one list, so the file and the job must match
  // byte for byte.
  CommandRun named = List({"--print", "--printer", "golf", "--output", tree.Path("b.pdf")});
  ASSERT_EQ(named.status, 0) << named.err;
  ASSERT_EQ(spooler.jobs.size(), 2u);
  EXPECT_EQ(spooler.jobs[1].document, tree.Read("b.pdf"));

  CommandRun nowhere = List({"--print", "--printer", "laser"});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("no destination laser"), std::string::npos) << nowhere.err;
  EXPECT_EQ(spooler.jobs.size(), 2u);

  // A destination that does not take PDF is refused before anything goes; a failing job
  // tells the spooler's reason.
  CommandRun raw = List({"--print", "--printer", "raw"});
  EXPECT_EQ(raw.status, 1);
  EXPECT_NE(raw.err.find("the printer raw does not take PDF documents"), std::string::npos)
      << raw.err;
  // This destination exists and takes PDF, so the error comes out of Print itself; the command
  // must catch it, add that the list was not printed and end with status 1.
  CommandRun jammed = List({"--print", "--printer", "jammed"});
  EXPECT_EQ(jammed.status, 1);
  EXPECT_EQ(jammed.err,
            "bravello: list: printer jammed: the printer is jammed; the list was not "
            "printed\n");
  EXPECT_EQ(spooler.jobs.size(), 2u);
}

// Name order folds case and accents, as --find does: a notice board is read by people.
TEST_F(ListCommandTest, NameOrderFoldsCaseAndAccents) {
  std::vector<GolferRecord> golfers;
  int card = 1;
  // The names are in code page 437: 0x81 is ü, 0x90 is É and 0x8E is Ä. The literal for Éclair is
  // split because "c" is a hex digit and would otherwise be read as part of the escape.
  for (const char* last : {"Zeta", "m\x81ller", "Olsen",
                           "\x90"
                           "clair",
                           "O'Brien", "adams", "Muller", "\x8Erger"}) {
    // The first name is the same throughout, so it cannot decide the order. Cards follow the
    // array, which puts müller (2) before Muller (7); the result wants Muller first, so card order
    // does not settle that pair.
    golfers.push_back(MakeGolfer("P" + std::to_string(card), last, "A", card));
    ++card;
  }
  std::string bytes;
  for (const GolferRecord& g : golfers) {
    GolferBytes b = EncodeGolfer(g);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  tree.Write("club/ITEM.001", bytes);
  CommandRun run = List({"--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string order;
  std::istringstream lines(run.out);
  std::getline(lines, order);  // the head
  order.clear();
  for (std::string line; std::getline(lines, line);) {
    // Cuts out the second field: in "6,adams,A," `from` is 2 and the next comma is at 7, which
    // leaves five characters. This holds only while no name contains a comma, since such a field
    // would be quoted.
    const std::size_t from = line.find(',') + 1;
    order += line.substr(from, line.find(',', from) - from) + " ";
  }
  EXPECT_EQ(order, "adams \u00c4rger \u00c9clair Muller m\u00fcller O'Brien Olsen Zeta ");
}

// The output is never a club file of the directory, whichever way the path leads to it: the
// refusal writes nothing and leaves no file behind.
TEST_F(ListCommandTest, NeverWritesOverAClubFile) {
  ASSERT_EQ(::symlink(tree.Path("club/ITEM.001").c_str(), tree.Path("golfers.csv").c_str()), 0);
  // Creating a symlink does not need its target to exist. Opening such a link for writing would
  // create the target inside the club, so the link has to be followed even when nothing is there
  // yet.
  ASSERT_EQ(::symlink(tree.Path("club/ITEM.010").c_str(), tree.Path("dangling.csv").c_str()), 0);
  // A hard link has a path of its own outside the club and nothing to resolve, so only the
  // identity of the file, not its name, shows that it is ITEM.003.
  ASSERT_EQ(::link(tree.Path("club/ITEM.003").c_str(), tree.Path("settings.csv").c_str()), 0);
  // Taken once before the loop and compared after each refusal, so a changed file or a leftover in
  // the club is blamed on the path that caused it.
  const std::map<std::string, std::string> before = tree.Snapshot("club");
  for (const char* output :
       {"club/ITEM.001", "club/./ITEM.002", "club/../club/ITEM.001", "club/ITEM.005",
        "club/ITEM.006", "club/ITEM.010", "club/ITEM.099.new", "club/ITEM.001.restore",
        "club/MEMBERS.CSV", "golfers.csv", "dangling.csv", "settings.csv"}) {
    CommandRun run = List({"--format", "csv", "--output", tree.Path(output)});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_NE(run.err.find("of the club directory"), std::string::npos)
        << output << ": " << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
    EXPECT_EQ(tree.Snapshot("club"), before) << output;
  }
  // Beside the club files, and a name that only looks like one elsewhere, are fine.
  EXPECT_EQ(List({"--format", "csv", "--output", tree.Path("club/board.csv")}).status, 0);
  EXPECT_EQ(List({"--format", "csv", "--output", tree.Path("ITEM.001")}).status, 0);
}

TEST_F(ListCommandTest, UsageErrors) {
  // Besides unknown values and options, this covers options that are wrong only in company:
  // `--printer` without `--print`, and `--print` with a format other than PDF.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--by", "age"},
                                             {"--format", "docx"},
                                             {"--paper", "a3"},
                                             {"--printer", "golf"},
                                             {"--print", "--format", "html"},
                                             {"--output"},
                                             {"--frobnicate"}}) {
    EXPECT_EQ(List(args).status, 2) << args[0];
  }
  // Goes through Bravello() because List() always supplies the directory, and its absence is the
  // error wanted here.
  EXPECT_EQ(Bravello({"list"}).status, 2);
}

TEST(PaperTest, FromTheLocaleOrByName) {
  // Widths are in whole millimetres: Letter is 215.9 wide, which rounds to 216, and A4 is 210.
  EXPECT_EQ(tool::PaperOfWidth(216), tool::Paper::kLetter);
  EXPECT_EQ(tool::PaperOfWidth(210), tool::Paper::kA4);
  EXPECT_EQ(tool::PaperNamed("Letter"), tool::Paper::kLetter);
  EXPECT_EQ(tool::PaperNamed("A4"), tool::Paper::kA4);
  EXPECT_EQ(tool::PaperNamed("legal"), std::nullopt);
  EXPECT_EQ(tool::SizeOf(tool::Paper::kLetter).width, 612);
  // A locale that is named but not installed: its territory says.
  const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_PAPER"), std::getenv("LANG")};
  std::string keep[3];
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. After
  // this loop `saved` is used only to tell whether a variable was set.
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  ::unsetenv("LC_ALL");
  ::setenv("LC_PAPER", "en_US.UTF-8", 1);
  // LC_ALL outranks LC_PAPER, so it had to be unset first or it would decide the answer in its
  // place.
  EXPECT_EQ(tool::PaperOfLocale(), tool::Paper::kLetter);
  ::setenv("LC_PAPER", "de_DE.UTF-8", 1);
  EXPECT_EQ(tool::PaperOfLocale(), tool::Paper::kA4);
  ::setenv("LC_PAPER", "C.UTF-8", 1);
  // "C" has no territory to go by, and the answer is then A4.
  EXPECT_EQ(tool::PaperOfLocale(), tool::Paper::kA4);
  const char* names[3] = {"LC_ALL", "LC_PAPER", "LANG"};
  // Puts the environment back for later tests in the same process; a variable that was unset is
  // removed again, not left as an empty string.
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) {
      ::setenv(names[i], keep[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace bravello::test
