/*
 * Runs a program against a scripted queue of keys, pauses and checks, on a virtual clock. WaitKey
 * drives it: it takes items from the front of the queue and is the one place where the clock
 * moves, jumping ahead instead of sleeping. The other services read that clock or record what the
 * program shows, sounds and prints for the test to examine. A wait that the script can no longer
 * satisfy throws ScriptExhausted, which ends the run.
 */
#include "harness/headless_machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/errors.h"

namespace bravello::test {

namespace {

// A wait that takes no key and lets no time pass, this many times in a row, is a spinning
// program: the run ends rather than hangs.
constexpr long kMaxIdleWaits = 1'000'000;
// How long timed waits may go on once the script is done.
constexpr MonoTime kGraceAfterScript = 10 * kMicrosPerSecond;

// Jobs append to the machine's one `printed` string, so output of successive jobs runs together;
// the machine must outlive its jobs.
class CapturePrinter final : public PrinterJob {
 public:
  explicit CapturePrinter(HeadlessMachine& m) : m_(m) {}
  // The bytes a printer that takes them as they are would get.
  void SetPitch(int /*cpi*/, std::string_view codes) override { Write(codes); }
  void Write(std::string_view bytes) override {
    // Checked at each write, before anything is appended, so a failure set in the middle of a job
    // keeps the bytes printed so far. Pitch codes come through here and can fail too.
    if (m_.printerFailure) throw RunTimeError{*m_.printerFailure, "printer"};
    m_.printed.append(bytes);
  }
  // Only finished jobs count; one abandoned after an error does not.
  void Finish() override { ++m_.printJobs; }

 private:
  HeadlessMachine& m_;
};

}  // namespace

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it needs this writable copy.
  std::string tmpl = (std::filesystem::temp_directory_path() / "bravello-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A directory whose owner permissions a test took away could not be emptied, so they are added
  // back first. The error_code forms report failures without throwing from the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string TempDir::Read(std::string_view name) const { return ReadFileBytes(File(name)); }

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDir::Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }

HeadlessMachine::HeadlessMachine(const std::string& clubDirectory)
    : files_(clubDirectory), clubDirectory_(clubDirectory) {}

HeadlessMachine& HeadlessMachine::Press(KeyEvent key, double delaySeconds) {
  script_.push_back(Item{key, static_cast<MonoTime>(delaySeconds * kMicrosPerSecond), {}});
  return *this;
}

HeadlessMachine& HeadlessMachine::Type(std::string_view text) {
  for (char c : text) Press(Key(c));
  return *this;
}

HeadlessMachine& HeadlessMachine::Idle(double seconds) {
  script_.push_back(Item{std::nullopt, static_cast<MonoTime>(seconds * kMicrosPerSecond), {}});
  return *this;
}

HeadlessMachine& HeadlessMachine::Then(std::function<void()> check) {
  script_.push_back(Item{std::nullopt, 0, std::move(check)});
  return *this;
}

void HeadlessMachine::Present(const TextPage& page, const CursorState& cursor) {
  ++presents;
  lastPage = page;
  lastCursor = cursor;
}

// The deadline is an absolute time on the virtual clock; one already reached makes the call a
// poll. Example: after Idle(2) and a key with delay 0.5, a wait without deadline from time 0 moves
// the clock to 2 s, then 2.5 s, and returns the key.
std::optional<KeyEvent> HeadlessMachine::WaitKey(MonoTime deadline) {
  // The count goes back to 0 whenever an item is taken or time passes, so only fruitless polls in
  // a row reach the limit.
  if (++idleWaits_ > kMaxIdleWaits) throw ScriptExhausted{"the program spins without waiting"};
  for (;;) {
    // The grace counts from headSince_, when the last item was taken, and later waits do not renew
    // it: with that at 2 s, a deadline of 12 s still runs out, while one of 13 s ends the run.
    if (script_.empty()) {
      if (deadline <= now_) return std::nullopt;
      // A timed wait (a tune, a pause) may still run out; waiting on for a key may not.
      if (deadline != kForever && deadline - headSince_ <= kGraceAfterScript) {
        now_ = deadline;
        idleWaits_ = 0;
        return std::nullopt;
      }
      throw ScriptExhausted{"the program waits and the script has no key left"};
    }
    Item& head = script_.front();
    if (head.check) {
      if (deadline <= now_) return std::nullopt;  // checks run only when the program would wait
      // Moved out and popped before it runs, because a check may clear or extend the script, which
      // would destroy the item or invalidate `head`. The same wait then goes on with whatever the
      // script holds.
      std::function<void()> check = std::move(head.check);
      script_.pop_front();
      headSince_ = now_;
      idleWaits_ = 0;
      check();
      continue;
    }
    MonoTime due = headSince_ + head.delay;
    if (due <= now_) {
      std::optional<KeyEvent> key = head.key;
      script_.pop_front();
      headSince_ = now_;
      idleWaits_ = 0;
      // A pause has no key: the loop goes on to the next item, whose delay starts now.
      if (key) return key;
      continue;
    }
    // headSince_ stays, so the item keeps its due time: with a key due at 3 s, a wait until 1 s
    // returns nothing and leaves 2 s to go. When deadline and due time are equal, the key wins.
    if (deadline < due) {
      if (deadline > now_) {
        now_ = deadline;
        idleWaits_ = 0;
      }
      return std::nullopt;
    }
    now_ = due;
    idleWaits_ = 0;
  }
}

LocalDateTime HeadlessMachine::LocalNow() {
  std::tm tm{};
  tm.tm_year = epoch.year - 1900;
  tm.tm_mon = epoch.month - 1;
  tm.tm_mday = epoch.day;
  tm.tm_hour = epoch.hour;
  tm.tm_min = epoch.minute;
  // Seconds may run far past 59; timegm carries them over. From 10:30:00, a clock at 5400 s gives
  // 12:00:00. timegm works in UTC, so the host's time zone has no effect.
  tm.tm_sec = epoch.second + static_cast<int>(now_ / kMicrosPerSecond);
  ::timegm(&tm);  // normalises the fields
  return LocalDateTime{tm.tm_year + 1900,
                       tm.tm_mon + 1,
                       tm.tm_mday,
                       tm.tm_hour,
                       tm.tm_min,
                       tm.tm_sec,
                       static_cast<int>(now_ % kMicrosPerSecond),
                       epoch.utcOffsetMinutes};
}

double HeadlessMachine::Random() {
  // xorshift64*: repeatable runs.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  // The shift keeps the top 53 bits, as many as a double holds exactly, and the scaling puts the
  // result in [0, 1). The state must never be 0, or it would stay 0.
  return static_cast<double>((random_ * 2685821657736338717ULL) >> 11) * 0x1.0p-53;
}

void HeadlessMachine::Sound(const Tone& tone, MonoTime start) { tones.push_back({tone, start}); }

std::unique_ptr<PrinterJob> HeadlessMachine::OpenPrinter() {
  if (!printerAttached) return nullptr;
  return std::make_unique<CapturePrinter>(*this);
}

std::optional<std::string> HeadlessMachine::FindProgram(std::string_view name, ProgramKind) {
  // The club directory is searched first, so its program hides one of the same name elsewhere.
  std::vector<std::string> dirs{clubDirectory_};
  dirs.insert(dirs.end(), programDirectories.begin(), programDirectories.end());
  for (const std::string& d : dirs) {
    std::string path = d + "/" + std::string(name);
    struct stat st {};
    // A directory or a file its owner may not execute is passed over, and the search goes on.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR))
      return path;
  }
  return std::nullopt;
}

}  // namespace bravello::test
