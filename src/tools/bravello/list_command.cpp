// bravello list DIR [--by name|card|handicap] [--format text|csv|html|pdf] [--output FILE]
// [--paper a4|letter] [--print [--printer NAME]]: the club's list for the notice board.
#include "board_forms.h"
#include "board_pdf.h"
#include "club_dir.h"
#include "commands.h"
#include "notice_board.h"
#include "output_file.h"
#include "paper.h"
#include "platform/document_spooler.h"
#include "platform/errors.h"
#include "today.h"

namespace bravello::tool {

namespace {

enum class Form { kText, kCsv, kHtml, kPdf };

constexpr std::string_view kPdfFormat = "application/pdf";

// The optional fields keep "not given" apart from a value. RunList fills the gaps: text for the
// form, the locale's paper for the size and the spooler's default destination for the printer.
struct ListRequest {
  std::string dir;
  BoardOrder order = BoardOrder::kName;
  std::optional<Form> form;
  std::string output;
  std::optional<Paper> paper;
  bool print = false;
  std::optional<std::string> printer;
};

// The value after an option: "--by name" or "--by=name".
std::string ValueOf(const Args& args, std::size_t& i, std::string_view option) {
  const std::string& a = args[i];
  // For "--by=card" the option is 4 long, a[4] is '=' and the value starts at 5: "card". "--by="
  // gives an empty value, which each caller has to deal with itself.
  if (a.size() > option.size() && a[option.size()] == '=') return a.substr(option.size() + 1);
  if (i + 1 >= args.size()) Usage("list: " + std::string(option) + " needs a value");
  // Moves the caller's index onto the value, so that the loop's own ++i steps past it and does not
  // read it as an argument. The value is taken as it stands, even when it starts with a dash.
  return args[++i];
}

// Looks at the character after the option, so a longer word with the same start is not taken for
// it: "--byname" is not "--by".
bool Is(const std::string& arg, std::string_view option) {
  return arg == option ||
         (arg.starts_with(option) && arg.size() > option.size() && arg[option.size()] == '=');
}

ListRequest ParseArgs(const Args& args) {
  // The directory has to come first; the options after it may stand in any order, and a repeated
  // one overrides the earlier.
  if (args.empty() || args[0].starts_with("-")) Usage("list: no directory given");
  ListRequest r;
  r.dir = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (Is(a, "--by")) {
      std::string v = ValueOf(args, i, "--by");
      if (v == "name") {
        r.order = BoardOrder::kName;
      } else if (v == "card") {
        r.order = BoardOrder::kCard;
      } else if (v == "handicap") {
        r.order = BoardOrder::kHandicap;
      } else {
        Usage("list: --by takes name, card or handicap, not '" + v + "'");
      }
    } else if (Is(a, "--format")) {
      std::string v = ValueOf(args, i, "--format");
      if (v == "text") {
        r.form = Form::kText;
      } else if (v == "csv") {
        r.form = Form::kCsv;
      } else if (v == "html") {
        r.form = Form::kHtml;
      } else if (v == "pdf") {
        r.form = Form::kPdf;
      } else {
        Usage("list: --format takes text, csv, html or pdf, not '" + v + "'");
      }
    } else if (Is(a, "--output")) {
      r.output = ValueOf(args, i, "--output");
      if (r.output.empty()) Usage("list: --output needs a file");
    } else if (Is(a, "--paper")) {
      std::string v = ValueOf(args, i, "--paper");
      r.paper = PaperNamed(v);
      if (!r.paper) Usage("list: --paper takes a4 or letter, not '" + v + "'");
    } else if (a == "--print") {
      // Compared whole, since it takes no value: "--print=x" matches neither this nor --printer
      // and ends as an unknown argument.
      r.print = true;
    } else if (Is(a, "--printer")) {
      r.printer = ValueOf(args, i, "--printer");
    } else {
      Usage("list: unknown argument '" + a + "'");
    }
  }
  // These rules join two options, so they wait until all arguments are read; --printer may come
  // before --print.
  if (r.printer && !r.print) Usage("list: --printer goes with --print");
  if (r.print && r.form && *r.form != Form::kPdf) Usage("list: --print prints the PDF");
  // Without this a bare --print would leave the form unset, and RunList would fall back to text.
  if (r.print) r.form = Form::kPdf;
  return r;
}

}  // namespace

int RunList(const Args& args, Console& io) {
  const ListRequest r = ParseArgs(args);
  const Form form = r.form.value_or(Form::kText);
  // Decided from the arguments and the terminal alone, before the club directory is opened. With
  // --output or --print the bytes do not go to standard output, so both are let through.
  if (form == Form::kPdf && r.output.empty() && !r.print && io.outIsTerminal) {
    Refuse("list: a PDF is not for the terminal: give --output FILE, or send it on with > or |");
  }
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(r.dir);
  RequireWholeGolferFile(*files, r.dir, io.err);
  std::optional<std::string> destination;
  if (r.print) {
    // The printer is settled before the list is made, so a wrong name leaves no output file behind
    // when --output is given too. An empty name asks for the default destination; without a
    // spooler the destination stays unset and is refused in the same way.
    if (io.spooler != nullptr) destination = io.spooler->Destination(r.printer.value_or(""));
    if (!destination) {
      Refuse(r.printer ? "list: the print spooler has no destination " + *r.printer
                       : std::string("list: there is no printer (no default destination of the "
                                     "print spooler); name one with --printer"));
    }
    if (!io.spooler->Takes(*destination, kPdfFormat)) {
      Refuse("list: the printer " + *destination +
             " does not take PDF documents (a raw queue, or a driver for raw jobs only): name "
             "one that does with --printer, or write the PDF with --output FILE");
    }
  }
  NoticeBoard board = MakeNoticeBoard(*files, r.order, TodayText());
  // Only the HTML and PDF forms get the trends; text and CSV are made from a board without them.
  if (form == Form::kHtml || form == Form::kPdf) board.trends = BoardTrends(*files, board.golfers);
  const Paper paper = r.paper.value_or(PaperOfLocale());
  std::string bytes;
  switch (form) {
    case Form::kText: bytes = BoardText(board); break;
    case Form::kCsv: bytes = BoardCsv(board); break;
    case Form::kHtml: bytes = BoardHtml(board, paper); break;
    case Form::kPdf: bytes = BoardPdf(board, paper); break;
  }
  // --output and --print can go together: the same bytes are written to the file and then printed.
  // With --print alone nothing but the closing message goes to standard output, which keeps the
  // PDF out of it.
  if (!r.output.empty()) {
    WriteOutputFile(r.dir, r.output, bytes);
  } else if (!r.print) {
    io.out << bytes;
  }
  // Set only with --print. A failure here comes after the output file was written, so that file
  // stays although the command is refused.
  if (destination) {
    try {
      io.spooler->Print(*destination, kPdfFormat, BoardHeading(board).front() + " members", bytes);
    } catch (const RunTimeError& e) {
      // The spooler's own reason, not the number's classic text ("Device fault").
      Refuse("list: " + e.detail + "; the list was not printed");
    }
    io.out << "The list (" << board.golfers.size()
           << (board.golfers.size() == 1 ? " golfer, " : " golfers, ") << PaperName(paper)
           << ") went to the printer " << *destination << ".\n";
  }
  return kOk;
}

}  // namespace bravello::tool
