/*
 * Plans a run from a seed, plays it out and turns its result into text and back. RunSeveral drives
 * the terminals from one polling loop on one clock, where kills and the import fall due by time.
 * Terminals append their changes to a shared list of operations, each with the time of its save
 * and of its confirmation. When the loop ends the terminals are destroyed first, then a cut-off
 * purge is settled, and then the files are read, because the final check compares the files on
 * disk with that list. Failures are collected as texts in the result rather than thrown.
 */
#include "several_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "kill_club.h"
#include "several_model.h"
#include "several_terminal.h"

// Passed to posix_spawn, so the import runs with this process's environment.
extern char** environ;

namespace bravello::test {

namespace {

// How long the programs have, after the last operation began, to end what they are doing.
constexpr double kSettleSeconds = 90;

// The club a run starts from: twelve golfers with rounds, three of them marked, and the
// removed golfers of an earlier purge.
ClubState StartingClub() {
  ClubState club;
  club.golfers = KillClubGolfers();
  // Copies of the first six golfers under passwords M0 to M5 with cards 10 to 15; i = 0 and i = 3
  // get the delete mark, so a purge has something to remove.
  for (int i = 0; i < 6; ++i) {
    GolferRecord r = club.golfers[static_cast<std::size_t>(i)];
    StorePassword(r, "M" + std::to_string(i));
    r.cardNumber = static_cast<std::int16_t>(10 + i);
    r.deleteMark = i % 3 == 0 ? '*' : ' ';
    club.golfers.push_back(r);
  }
  club.removed = KillClubRemoved();
  return club;
}

// The header has 12 fixed columns and 20 score and rating pairs, 52 in all, and each row must
// write as many in the same order. Fields go out unquoted, so a name must hold no comma.
std::string Csv(const std::vector<GolferRecord>& golfers) {
  std::string csv =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,"
      "totalScores,handicap,lastScore,lastRating";
  for (int i = 1; i <= 20; ++i) csv += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
  csv += "\n";
  for (const GolferRecord& g : golfers) {
    csv += "0," + LowerPassword(g.password) + "," + g.lastName.Trimmed() + "," +
           g.firstName.Trimmed() + "," + g.startDate.Text() + "," + std::to_string(g.cardNumber) +
           ",A, ,0,0,0,0";
    for (int i = 1; i <= 20; ++i) csv += ",0,0";
    csv += "\n";
  }
  return csv;
}

// bravello golfers DIR import FILE, started and left to run.
pid_t StartImport(const std::string& dir, const std::string& file) {
  // Returns the child's process id, or -1 when it could not be started. The caller has to collect
  // the child with waitpid.
  const std::string program = std::string(BRAVELLO_PROGRAM_DIR) + "/bravello";
  std::vector<std::string> args = {program, "--wait", "60", "golfers", dir, "import", file};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until posix_spawn
  // returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // On failure posix_spawn leaves pid unspecified, so it is set back to -1 here.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

SeveralPlan PlanSeveral(std::uint64_t seed, int index, double seconds) {
  // The multiplier is odd, so different indexes under one seed give different generator seeds;
  // index + 1 lets run 0 differ from the bare seed too. The draws below depend on their order: a
  // draw put in between changes the rest of the plan for the same seed.
  std::mt19937_64 random(seed ^ (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(index + 1)));
  SeveralPlan plan;
  plan.index = index;
  plan.seed = random();
  plan.seconds = seconds;
  plan.programs = 2 + static_cast<int>(random() % 7);
  // At least one of each module: with 2 programs the remainder is 0 and there is 1 manager, with 8
  // there are 1 to 7.
  plan.managers = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(plan.programs - 1));
  const int kills = static_cast<int>(random() % 4);
  for (int k = 0; k < kills; ++k) {
    // A kill falls between 2 and seconds - 1, for 12 seconds between 2 and 11, so seconds must be
    // at least 3. The braces fix the order of the two draws.
    plan.kills.push_back(
        {2 + std::uniform_real_distribution<double>(0, seconds - 3)(random), random() % 2 == 0});
  }
  // About one run in three has an import.
  if (random() % 3 == 0) plan.importAt = std::uniform_real_distribution<double>(1, seconds)(random);
  return plan;
}

SeveralResult RunSeveral(const SeveralPlan& plan) {
  SeveralResult result;
  result.index = plan.index;
  result.programs = plan.programs;
  // One counter for each OpKind, indexed by its value; Decode and SeveralSummary use the same size
  // of 8, so a new kind means changing all three.
  result.byKind.assign(8, 0);
  TempDir dir;
  const ClubState start = StartingClub();
  WriteKillClub(dir, start.golfers, start.removed);
  MakeExecutable(dir, "SIVREL");

  // Seeds the terminals and then picks victims and delays. The choices also depend on real timing,
  // so the same plan need not replay identically.
  std::mt19937_64 random(plan.seed);
  std::vector<std::unique_ptr<Terminal>> terminals;
  for (int i = 0; i < plan.programs; ++i) {
    terminals.push_back(std::make_unique<Terminal>(i, i < plan.managers, dir.Path(), random()));
  }
  Known known;
  for (const GolferRecord& g : start.golfers) known.passwords.push_back(LowerPassword(g.password));
  std::vector<Op> ops;

  // The import: two golfers of their own.
  Op import;
  import.kind = OpKind::kImport;
  for (int i = 0; i < 2; ++i) {
    GolferRecord g = MakeGolfer("IM" + std::to_string(i), "IMPORTED", "IAN", 90 + i);
    import.imported.push_back(g);
  }
  dir.Write("import.csv", Csv(import.imported));
  pid_t importer = -1;

  using Clock = std::chrono::steady_clock;
  // Zero of the run's clock: the times in the plan, the terminals and the operations are seconds
  // from here.
  const auto t0 = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  std::size_t nextKill = 0;
  std::vector<SeveralPlan::Kill> kills = plan.kills;
  // nextKill only moves forward, so the kills must be in order of time.
  std::sort(kills.begin(), kills.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  double aimedSince = -1;  // an aimed kill waiting for a save
  for (;;) {
    const double now = elapsed();
    const bool working = now < plan.seconds;
    for (auto& t : terminals) t->Tick(now, working, known, ops, result.problems);
    if (nextKill < kills.size() && now >= kills[nextKill].at) {
      Terminal* victim = nullptr;
      if (!kills[nextKill].aimed) {
        victim = terminals[random() % terminals.size()].get();
      } else {
        // The wait is counted from the first pass that finds the kill due, not from its planned
        // time.
        if (aimedSince < 0) aimedSince = now;
        for (auto& t : terminals) {
          if (t->Saving()) victim = t.get();
        }
        // A few milliseconds into the save, or a random one when none comes.
        if (victim != nullptr) {
          // Up to 20 ms, during which no terminal is polled, so the victim still counts as saving
          // when Kill is called.
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        } else if (now - aimedSince > 8) {
          victim = terminals[random() % terminals.size()].get();
        }
      }
      if (victim != nullptr) {
        // The clock is read again because of the sleep above; the program may start again 0.5 to 2
        // seconds after this pass began.
        victim->Kill(elapsed(), now + 0.5 + std::uniform_real_distribution<double>(0, 1.5)(random),
                     ops, known);
        ++nextKill;
        aimedSince = -1;
      }
    }
    // importer goes back to -1 when the import ends, so keyAt, zero until the start, is what keeps
    // it from being started twice.
    if (plan.importAt >= 0 && importer < 0 && now >= plan.importAt && import.keyAt == 0) {
      import.keyAt = now;
      importer = StartImport(dir.Path(), dir.File("import.csv"));
      if (importer < 0) result.problems.push_back("bravello could not be started");
    }
    if (importer > 0) {
      int status = 0;
      // WNOHANG returns 0 while the import still runs, so the loop goes on ticking the terminals.
      if (::waitpid(importer, &status, WNOHANG) == importer) {
        import.seenAt = elapsed();
        importer = -1;
        // A refused import is reported and left out of the operations, so the replay expects no
        // imported golfers from it.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
          ops.push_back(import);
        } else {
          result.problems.push_back("the import was refused (status " + std::to_string(status) +
                                    ")");
        }
      }
    }
    // Kills not yet carried out keep the run going too. After the working time an aimed one may
    // find no save, but falls back to a random victim after 8 seconds.
    bool idle = importer < 0 && nextKill >= kills.size();
    for (auto& t : terminals) idle = idle && t->Idle();
    if (!working && idle) break;
    // With 12 seconds of work the run is cut off at 102.
    if (now > plan.seconds + kSettleSeconds) {
      result.problems.push_back("the programs did not come back to their menus");
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  // The figures live in the terminals and must be added up before these are destroyed.
  for (const auto& t : terminals) result.figures += t->Figures();
  terminals.clear();  // each program asked to end at its menu

  // A purge cut off by a kill is completed or rolled back by the next start.
  if (!PurgeLeftovers(dir.Path()).empty()) {
    // The session ends with this block, so the program that settles the purge is closed before the
    // files are read.
    PtySession again(std::string(BRAVELLO_PROGRAM_DIR) + "/PELWIN", dir.Path());
    if (!again.WaitForRow(3, "New User  Registered Member", 30)) {
      result.problems.push_back("the start after a cut-off purge did not reach its menu");
    }
  }
  // Operations in doubt stay out of the counts, though the replay below still receives them.
  for (const Op& op : ops) {
    if (op.confirmed) result.byKind[static_cast<std::size_t>(op.kind)]++;
  }
  ClubState end;
  end.golfers = ReadGolfers(dir);
  end.removed = ReadGolfers(dir, "ITEM.099");
  std::string why;
  if (!Explains(start, ops, end, why)) {
    std::string list;
    // Lists each operation with the time of its save and the time it was seen done or cut off, to
    // help work out the order by hand.
    for (const Op& op : ops) {
      list += std::string("\n    ") + OpKindName(op.kind) + " " + op.password + " at " +
              std::to_string(op.keyAt) + "-" + std::to_string(op.seenAt) +
              (op.confirmed ? "" : " (in doubt)");
    }
    result.problems.push_back("no order of the confirmed operations gives the files left: " + why +
                              list);
  }
  for (const std::string& p : CheckClubDirectory(dir.Path())) {
    result.problems.push_back("bravello check: " + p);
  }
  return result;
}

// The first line holds 19 numbers, 11 figures and the 8 counts by kind. The problems follow, each
// closed by the character 1E, since they may hold whole screens with line breaks.
std::string Encode(const SeveralResult& r) {
  std::ostringstream out;
  const TerminalFigures& f = r.figures;
  out << r.index << ' ' << r.programs << ' ' << f.started << ' ' << f.confirmed << ' ' << f.refused
      << ' ' << f.inUse << ' ' << f.waited << ' ' << f.killed << ' ' << f.inDoubt << ' ' << f.views
      << ' ' << f.errors;
  for (int k : r.byKind) out << ' ' << k;
  out << '\n';
  for (const std::string& p : r.problems) out << p << '\x1e';
  return out.str();
}

// Reads the numbers in exactly the order Encode writes them; a figure added to one must be added
// to the other at the same place.
SeveralResult Decode(const std::string& blob) {
  SeveralResult r;
  std::istringstream in(blob);
  TerminalFigures& f = r.figures;
  in >> r.index >> r.programs >> f.started >> f.confirmed >> f.refused >> f.inUse >> f.waited >>
      f.killed >> f.inDoubt >> f.views >> f.errors;
  r.byKind.assign(8, 0);
  for (int& k : r.byKind) in >> k;
  std::string rest;
  // Takes the rest of the number line, so that the next read starts at the first problem and,
  // stopping at a null character instead of a line break, gets them all.
  std::getline(in, rest);
  std::getline(in, rest, '\0');
  std::size_t from = 0;
  // Text without a closing 1E is dropped; two closed problems give two entries, and no text gives
  // none.
  for (std::size_t at; (at = rest.find('\x1e', from)) != std::string::npos; from = at + 1) {
    r.problems.push_back(rest.substr(from, at - from));
  }
  return r;
}

std::string SeveralSummary(const std::vector<SeveralResult>& results) {
  TerminalFigures t;
  std::vector<int> byKind(8, 0);
  int programs = 0;
  for (const SeveralResult& r : results) {
    programs += r.programs;
    t += r.figures;
    // Expects 8 counts in every result, as RunSeveral and Decode leave them.
    for (std::size_t k = 0; k < byKind.size(); ++k) byKind[k] += r.byKind[k];
  }
  std::ostringstream out;
  // The import is run by no terminal, so its count is added to the changes the terminals
  // confirmed.
  out << results.size() << " runs, " << programs << " programs; operations begun " << t.started
      << ", changes confirmed " << t.confirmed + byKind[static_cast<std::size_t>(OpKind::kImport)]
      << " (";
  for (std::size_t k = 0; k < byKind.size(); ++k) {
    out << (k ? ", " : "") << OpKindName(static_cast<OpKind>(k)) << ' ' << byKind[k];
  }
  out << "), views and browses " << t.views << ", given up " << t.refused << " (" << t.inUse
      << " for a record in use at another terminal), waited " << t.waited << ", SIGKILLs "
      << t.killed << " (" << t.inDoubt << " in the middle of a save), error screens after a "
      << "purge cut off " << t.errors;
  return out.str();
}

}  // namespace bravello::test
