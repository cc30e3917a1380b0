#include "kill_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

#include "data/journal.h"
#include "kill_club.h"
#include "pty_session.h"

namespace bravello::test {

namespace {

using Clock = std::chrono::steady_clock;

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// No printer and no spooler: nothing of the runs leaves the machine.
std::vector<std::string> Environment(const TempDir& dir) {
  return {"CUPS_SERVER=" + dir.File("no-cupsd.sock"),
          "BRAVELLO_PRINTER_DEVICE=", "LPDEST=", "PRINTER="};
}

bool Holds(PtySession& s, const ScriptStep& step) {
  for (const ScreenHolds& h : step.wait) {
    const bool there =
        h.row == 0 ? s.Vt().Shows(h.text) : s.Row(h.row).find(h.text) != std::string::npos;
    if (there != h.shown) return false;
  }
  return true;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// The screen's title: row 2 without the date and the time the menus show beside it.
std::string Title(std::string row) {
  row = Trimmed(row);
  if (!row.empty() && std::isdigit(static_cast<unsigned char>(row.front())) != 0) {
    row.erase(0, row.find(' ') == std::string::npos ? row.size() : row.find(' '));
  }
  if (!row.empty() && std::isdigit(static_cast<unsigned char>(row.back())) != 0) {
    row.erase(row.rfind(' ') == std::string::npos ? 0 : row.rfind(' '));
  }
  return Trimmed(row);
}

// Drives the script until its end or until `stopAt`; the steps whose keys were all sent.
// A step whose screen does not come is a problem.
int Drive(PtySession& s, const std::vector<ScriptStep>& script, Clock::time_point stopAt,
          std::vector<std::string>& problems) {
  auto due = [&] { return Clock::now() >= stopAt; };
  auto left = [&] { return std::chrono::duration<double>(stopAt - Clock::now()).count(); };
  int done = 0;
  for (const ScriptStep& step : script) {
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    while (!Holds(s, step)) {
      if (due()) return done;
      if (Clock::now() >= giveUp) {
        problems.push_back("step " + std::to_string(done + 1) + ": the screen did not come:\n" +
                           s.Screen());
        return done;
      }
      s.WaitFor([&] { return Holds(s, step); }, std::min(0.5, std::max(0.0, left())));
    }
    for (char c : step.keys) {
      if (due()) return done;
      s.Send(std::string_view(&c, 1));
      s.WaitFor(due, std::min(0.015, std::max(0.0, left())));
    }
    ++done;
  }
  return done;
}

// Records when files of the directory change, from a thread of its own.
class WriteWatch {
 public:
  WriteWatch(const std::string& dir, Clock::time_point start) : start_(start) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(
        fd_, dir.c_str(),
        IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE);
    thread_ = std::thread([this] { Run(); });
  }
  ~WriteWatch() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::vector<double> Times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
  }

 private:
  void Run() {
    alignas(inotify_event) char buf[4096];
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      const double at = SecondsSince(start_);
      ssize_t n = ::read(fd_, buf, sizeof buf);
      for (ssize_t off = 0; off < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
        // Only changes: a file closed after writing is one when it was written.
        if ((e->mask & ~IN_CLOSE_WRITE) != 0 && at > 0) {
          std::lock_guard<std::mutex> lock(mutex_);
          times_.push_back(at);
        }
        off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  Clock::time_point start_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<double> times_;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The terminal as a program that was asked to end must leave it.
void CheckTerminal(PtySession& s, bool modern, std::vector<std::string>& problems) {
  if (!SameModes(s.Mode(), s.InitialMode()))
    problems.push_back("the terminal's modes were not restored");
  if (!s.Vt().CursorVisible()) problems.push_back("the cursor was left hidden");
  if (s.Vt().AltScreen()) problems.push_back("the alternate screen was not left");
  const std::string& out = s.Output();
  if (modern && Count(out, "\x1b[>29u") != Count(out, "\x1b[<u")) {
    problems.push_back("the keyboard enhancement was not popped");
  }
  std::size_t syncOn = out.rfind("\x1b[?2026h");
  if (syncOn != std::string::npos && out.find("\x1b[?2026l", syncOn) == std::string::npos) {
    problems.push_back("a synchronized frame was left open");
  }
}

// Starts the program, lets it reach its main menu and ends it with F2: the start completes or
// rolls back what an interrupted purge left.
void StartAndLeave(const std::string& program, const TempDir& dir,
                   std::vector<std::string>& problems) {
  PtySession s(kProgramDir + "/" + program, dir.Path(), Environment(dir));
  if (!s.WaitForRow(2, "M A I N   M E N U", 15)) {
    problems.push_back(program + " started afterwards did not reach its main menu:\n" + s.Screen());
    return;
  }
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  if (!s.WaitForText("All  Files  Have  Been  CLOSED !")) {
    problems.push_back(program + " started afterwards did not shut down on F2:\n" + s.Screen());
    return;
  }
  s.Char('x');
  std::optional<int> status = s.WaitExit();
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    problems.push_back(program + " started afterwards did not end with status 0");
  }
}

// The golfer file against the states before and after the operation; the removed-records file
// must go with it.
void CompareFiles(const TempDir& dir, const Variant& v, const std::string& today, RunResult& r) {
  const ClubAfter before = Before(v);
  std::vector<ClubAfter> afters{After(v, today)};
  if (Today() != today) afters.push_back(After(v, Today()));
  const std::string golfers = dir.Read("ITEM.001");
  const std::string removed = dir.Read("ITEM.099");
  if (golfers == RecordBytes(before.golfers)) {
    r.outcome = "before";
    if (removed != RecordBytes(before.removed)) {
      r.problems.push_back("the golfer file is as before, but ITEM.099 is not: " +
                           RecordDifference(removed, before.removed));
    }
    return;
  }
  for (const ClubAfter& after : afters) {
    if (golfers != RecordBytes(after.golfers)) continue;
    r.outcome = "after";
    if (removed != RecordBytes(after.removed)) {
      r.problems.push_back("the golfer file is as after, but ITEM.099 is not: " +
                           RecordDifference(removed, after.removed));
    }
    return;
  }
  r.outcome = "neither";
  r.problems.push_back("the golfer file is neither as before nor as after; against after: " +
                       RecordDifference(golfers, afters[0].golfers) +
                       "\n against before: " + RecordDifference(golfers, before.golfers));
}

// The journal's whole lines from the event column on (the time and the terminal differ
// between runs), checking that each is the program's; problems for unreadable lines, and for
// an unfinished last line unless `cut` is given to tell of it.
std::vector<std::string> JournalLines(const TempDir& dir, const std::string& program,
                                      std::vector<std::string>& problems, bool* cut = nullptr) {
  std::vector<std::string> lines;
  if (!dir.Exists("ITEM.005")) return lines;
  const JournalContents journal = ParseJournal(dir.Read("ITEM.005"));
  if (!journal.unreadableLines.empty()) problems.push_back("the journal has unreadable lines");
  if (cut != nullptr) {
    *cut = journal.unfinishedLastLine;
  } else if (journal.unfinishedLastLine) {
    problems.push_back("the journal ends in an unfinished line");
  }
  for (const JournalEntry& e : journal.entries) {
    if (e.program != program) problems.push_back("a journal line of " + e.program);
    JournalEntry rest = e;
    rest.time = "-";
    rest.terminal = "-";
    lines.push_back(FormatJournalLine(rest));
  }
  return lines;
}

// Every line in the journal describes a change that is in the files: the lines are those an
// uninterrupted run writes, and only beside the files as after. They are one append, which a
// kill can cut short (the kernel stops a long write at a fatal signal): then the whole lines
// are the first of them and an unfinished line ends the file, which readers skip and the next
// append cuts off.
void CheckJournal(const TempDir& dir, const Variant& v, const RunPlan& plan, RunResult& r) {
  bool cut = false;
  const std::vector<std::string> lines = JournalLines(dir, v.program, r.problems, &cut);
  r.journalLines = static_cast<int>(lines.size());
  const bool firstOfThem = lines.size() < plan.journal.size() &&
                           std::equal(lines.begin(), lines.end(), plan.journal.begin());
  if (cut && !firstOfThem) r.problems.push_back("the journal ends in an unfinished line");
  if (lines.empty()) return;
  if (lines != plan.journal && !(cut && firstOfThem)) {
    r.problems.push_back("the journal holds " + std::to_string(lines.size()) +
                         " lines, not the operation's " + std::to_string(plan.journal.size()) +
                         ": " + lines[0]);
  }
  if (r.outcome != "after") {
    r.problems.push_back("the journal has the operation's lines, but the files are " + r.outcome);
  }
}

}  // namespace

const char* AimName(Aim aim) {
  switch (aim) {
    case Aim::kAnyMoment: return "any moment";
    case Aim::kFirstWrite: return "first write";
    case Aim::kLastWrite: return "last write";
    case Aim::kLastWriteClosely: return "last write, closely";
  }
  return "?";
}

std::string SignalName(int signo) {
  switch (signo) {
    case SIGKILL: return "SIGKILL";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "signal " + std::to_string(signo);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%Y", &tm);
  return buf;
}

Timing TimeVariant(std::size_t variant) {
  const Variant& v = Variants()[variant];
  Timing t;
  TempDir dir;
  WriteBefore(dir, v);
  const std::string today = Today();
  {
    PtySession s(kProgramDir + "/" + v.program, dir.Path(), Environment(dir));
    if (!s.WaitForRow(2, "M A I N   M E N U", 15)) {
      t.problems.push_back(v.program + " did not reach its main menu:\n" + s.Screen());
      return t;
    }
    const Clock::time_point start = Clock::now();
    {
      WriteWatch watch(dir.Path(), start);
      Drive(s, v.script, Clock::time_point::max(), t.problems);
      t.seconds = SecondsSince(start);
      s.Drain(0.1);
      t.writes = watch.Times();
    }
    ::kill(s.Pid(), SIGTERM);
    if (!s.WaitExit()) t.problems.push_back(v.program + " did not end on SIGTERM");
  }
  RunResult r;
  CompareFiles(dir, v, today, r);
  if (r.outcome != "after") t.problems.push_back("an uninterrupted run ended " + r.outcome);
  t.problems.insert(t.problems.end(), r.problems.begin(), r.problems.end());
  if (t.writes.empty()) t.problems.push_back("the run wrote nothing");
  t.journal = JournalLines(dir, v.program, t.problems);
  if (t.journal.empty()) t.problems.push_back("the run wrote no journal line");
  return t;
}

RunPlan PlanRun(std::uint64_t seed, int index, const std::vector<Timing>& timings,
                const PlanFilter& filter) {
  std::mt19937_64 rng(seed ^ (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(index + 1)));
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  RunPlan p;
  p.index = index;
  // An operation first, then one of its variants, so that each operation gets its share.
  auto op = static_cast<Operation>(pick(5));
  for (int k = 0; k < 5; ++k) {
    if (filter.operation == OperationName(static_cast<Operation>(k)))
      op = static_cast<Operation>(k);
  }
  std::vector<std::size_t> ofOp;
  for (std::size_t i = 0; i < Variants().size(); ++i) {
    if (Variants()[i].op == op) ofOp.push_back(i);
  }
  p.variant = ofOp[pick(ofOp.size())];
  const int signals[] = {SIGKILL, SIGTERM, SIGHUP};
  p.signo = signals[pick(3)];
  if (filter.signo != 0) p.signo = filter.signo;
  // Half the hang-ups come as they do when a terminal window is closed.
  p.hangUp = p.signo == SIGHUP && pick(2) == 1;
  const double draw = uniform(0, 1);
  p.aim = draw < 0.3    ? Aim::kAnyMoment
          : draw < 0.5  ? Aim::kFirstWrite
          : draw < 0.75 ? Aim::kLastWrite
                        : Aim::kLastWriteClosely;
  const Timing& t = timings[p.variant];
  // Around a write: from a little before to a little after, where timing jitter lands; closely,
  // the few milliseconds in which a save or a purge's commit runs.
  if (p.aim == Aim::kAnyMoment || t.writes.empty()) {
    p.killAt = uniform(0, t.seconds * 1.02);
  } else if (p.aim == Aim::kLastWriteClosely) {
    // The burst of changes that ends with the last one (a save; a purge's work files and commit).
    std::size_t first = t.writes.size() - 1;
    while (first > 0 && t.writes[first] - t.writes[first - 1] < 0.005) --first;
    p.killAt = std::max(0.0, uniform(t.writes[first] - 0.003, t.writes.back() + 0.002));
  } else {
    const double at = p.aim == Aim::kFirstWrite ? t.writes.front() : t.writes.back();
    p.killAt = std::max(0.0, at + uniform(-0.03, 0.03));
  }
  p.modernTerminal = pick(2) == 1;
  p.restartWith = pick(2) == 1 ? "PELWIN" : "MARDEK";
  if (pick(2) == 1) p.restartKillAt = uniform(0, 0.04);
  p.journal = t.journal;
  return p;
}

RunResult ExecuteRun(const RunPlan& plan) {
  const Variant& v = Variants()[plan.variant];
  RunResult r;
  r.index = plan.index;
  TempDir dir;
  WriteBefore(dir, v);
  const std::string today = Today();
  {
    PtySession s(kProgramDir + "/" + v.program, dir.Path(), Environment(dir));
    if (plan.modernTerminal) s.AnswerAsModernTerminal();
    if (!s.WaitForRow(2, "M A I N   M E N U", 15)) {
      r.problems.push_back(v.program + " did not reach its main menu:\n" + s.Screen());
      return r;
    }
    const Clock::time_point killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(plan.killAt));
    r.stepsDone = Drive(s, v.script, killAt, r.problems);
    s.WaitFor([&] { return Clock::now() >= killAt; }, 30);
    r.screen = Title(s.Row(2));
    if (plan.hangUp) {
      s.HangUp();
    } else {
      ::kill(s.Pid(), plan.signo);
    }
    std::optional<int> status = s.WaitExit(10);
    if (!status) {
      r.problems.push_back(v.program + " did not end within 10 s of " + SignalName(plan.signo) +
                           ":\n" + s.Screen());
      ::kill(s.Pid(), SIGKILL);
      s.WaitExit(5);
    } else if (plan.signo == SIGKILL) {
      if (!WIFSIGNALED(*status) || WTERMSIG(*status) != SIGKILL)
        r.problems.push_back("not ended by SIGKILL");
    } else {
      if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 128 + plan.signo) {
        r.problems.push_back("ended with wait status " + std::to_string(*status) + " on " +
                             SignalName(plan.signo));
      }
      // A terminal that has gone away has no modes to restore.
      if (!plan.hangUp) CheckTerminal(s, plan.modernTerminal, r.problems);
    }
  }
  r.leftovers = PurgeLeftovers(dir.Path());
  const bool newRemoved = dir.Exists("ITEM.099.new");
  // Only a purge cut off where nothing can act on a signal leaves work files behind.
  if (!r.leftovers.empty() && (plan.signo != SIGKILL || v.op != Operation::kPurge)) {
    r.problems.push_back("left behind: " + r.leftovers);
  }
  for (const std::string& p : CheckClubDirectory(dir.Path())) {
    if (r.leftovers.empty() || p.find(r.leftovers) == std::string::npos) {
      r.problems.push_back("before the next start: " + p);
    }
  }
  if (!r.leftovers.empty() && plan.restartKillAt >= 0) {
    // The start's own completion or roll-back cut short in turn: the next start finishes it.
    PtySession again(kProgramDir + "/" + plan.restartWith, dir.Path(), Environment(dir));
    again.Drain(plan.restartKillAt);
    ::kill(again.Pid(), SIGKILL);
    again.WaitExit(10);
    r.restartKilled = true;
  }
  StartAndLeave(plan.restartWith, dir, r.problems);
  if (newRemoved) r.leftovers += " (and ITEM.099.new)";
  for (const std::string& p : CheckClubDirectory(dir.Path()))
    r.problems.push_back("after the next start: " + p);
  CompareFiles(dir, v, today, r);
  CheckJournal(dir, v, plan, r);
  return r;
}

}  // namespace bravello::test
