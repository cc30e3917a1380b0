// bravello golfers DIR reinstate CARD | --record N: a golfer a purge removed goes back into the
// golfer file (data/reinstate.h).
#include "club_dir.h"
#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "data/purge_files.h"
#include "data/reinstate.h"
#include "golfer_list.h"
#include "journal_command.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// Last name first, as UTF-8 for the messages.
std::string Named(const GolferRecord& g) {
  return Cp437ToUtf8(g.lastName.Trimmed() + " " + g.firstName.Trimmed());
}

int WholeNumber(const std::string& text, const std::string& what) {
  // Digits only, so a sign or blank is refused, and at most six of them: the largest value,
  // 999999, fits an int and std::stoi cannot throw. Leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    Usage("golfers: reinstate takes " + what + ", not '" + text + "'");
  }
  return std::stoi(text);
}

// The record of ITEM.099 the arguments name (1-based).
int Chosen(const Args& args, const std::vector<GolferRecord>& removed, const std::string& dir) {
  // args[2] exists because RunReinstate has already refused fewer than three arguments.
  if (args[2] == "--record") {
    if (args.size() != 4) Usage("golfers: reinstate --record takes one record number");
    int n = WholeNumber(args[3], "a record number of ITEM.099");
    // WholeNumber lets 0 through, so the lower bound is needed too: callers index with n - 1.
    if (n < 1 || n > static_cast<int>(removed.size())) {
      Refuse(dir + "/ITEM.099 holds " + std::to_string(removed.size()) +
             (removed.size() == 1 ? " removed golfer" : " removed golfers") + ", no record " +
             std::to_string(n) + "; nothing was changed");
    }
    return n;
  }
  if (args.size() != 3) Usage("golfers: reinstate takes one card number, or --record N");
  const int card = WholeNumber(args[2], "a card number");
  // All matches are collected, not just the first, because a card number may stand on several
  // removed golfers and picking one silently could bring back the wrong person. The numbers are
  // 1-based like those of --record, so removed[0] is record 1.
  std::vector<int> found;
  for (std::size_t i = 0; i < removed.size(); ++i) {
    if (removed[i].cardNumber == card) found.push_back(static_cast<int>(i + 1));
  }
  if (found.empty()) {
    Refuse("no removed golfer of " + dir + " has card " + std::to_string(card) +
           " (bravello golfers DIR --removed lists them); nothing was changed");
  }
  if (found.size() > 1) {
    std::string which;
    for (int n : found) {
      which += (which.empty() ? "" : ", ") + std::to_string(n) + " (" +
               Named(removed[static_cast<std::size_t>(n - 1)]) + ")";
    }
    Refuse("card " + std::to_string(card) + " is on more than one removed golfer: records " +
           which + " of ITEM.099; name one with reinstate --record N; nothing was changed");
  }
  return found[0];
}

}  // namespace

// Every refusal comes before the first change to the golfer files, which is what lets the messages
// say that nothing was changed. A new check belongs above the call of ReinstateRemovedGolfer.
int RunReinstate(const Args& args, Console& io) {
  if (args.size() < 3) Usage("golfers: reinstate takes a card number, or --record N");
  const std::string& dir = args[0];
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  HoldClubDirectory(*files, dir);
  RequireClub(*files, dir);
  // An unfinished purge is refused before the golfers are read, since completing it could still
  // change the files the checks below rely on.
  if (std::optional<std::string> leftovers = DescribePurgeLeftovers(*files)) {
    Refuse(dir + ": " + *leftovers + "; start MARDEK or PELWIN there, which completes the purge, " +
           "then try again; nothing was changed");
  }
  // Both lists are read once, before the change; the counts and record numbers reported at the end
  // are worked out from these earlier states.
  const std::vector<GolferRecord> golfers = ReadGolfers(*files);
  const std::vector<GolferRecord> removed = ReadGolfers(*files, kRemovedFileName);
  const int n = Chosen(args, removed, dir);
  const GolferRecord& wanted = removed[static_cast<std::size_t>(n - 1)];
  // One place must be free for the returning golfer, so a file exactly at the limit is already
  // full.
  if (golfers.size() >= static_cast<std::size_t>(kMaxGolfers)) {
    Refuse(dir + "/ITEM.001 is full: it holds the " + std::to_string(kMaxGolfers) +
           " golfers the system keeps; nothing was changed");
  }
  // A password in use stops the command, while a card number in use only earns a note at the end.
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    if (golfers[i].password == wanted.password) {
      Refuse(Named(wanted) + " cannot come back: the password is now " + Named(golfers[i]) +
             "'s (record " + std::to_string(i + 1) +
             " of ITEM.001), and passwords tell the golfers apart; nothing was changed");
    }
  }
  const GolferRecord back = ReinstateRemovedGolfer(*files, n);
  // Journaled only after the golfer is back, and from the record ReinstateRemovedGolfer returned,
  // not from the copy read earlier.
  JournalCommand(*files, ArrivalEntry(JournalEvent::kReinstate, back), io);
  // With 40 golfers and 2 removed ones read above, this reports record 41 and 1 left; a size of 2
  // before therefore selects the singular wording.
  io.out << "Reinstated " << Named(back) << ", card " << back.cardNumber << ", as record "
         << golfers.size() + 1 << " of " << dir << "/ITEM.001; " << removed.size() - 1
         << (removed.size() == 2 ? " removed golfer is" : " removed golfers are")
         << " left in ITEM.099.\n";
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    // This list was read before the return, so a match is another golfer, not the one just
    // reinstated. Each match gets its own line on the error stream, and the command still ends
    // with kOk.
    if (golfers[i].cardNumber == back.cardNumber) {
      io.err << "bravello: note: card " << back.cardNumber << " is also the card of "
             << Named(golfers[i]) << " (record " << i + 1 << ")\n";
    }
  }
  return kOk;
}

}  // namespace bravello::tool
