/*
 * Makes club directories with known golfers and judges what is found in one afterwards. The
 * golfers come from fixed formulas, so the same lists can be built again as the expected contents.
 * RecordBytes encodes the removed golfers for writing and the expected ones for comparing, and
 * RecordDifference explains the first mismatch. CheckClubDirectory has the bravello program
 * examine the directory, while PurgeLeftovers looks at its files in this process; both return
 * something empty when there is nothing to report.
 */
#include "kill_club.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "data/golfer_file.h"
#include "data/purge_files.h"
#include "harness/club.h"
#include "platform/posix_filesystem.h"
#include "records/handicap.h"

namespace bravello::test {

namespace {

// A golfer with `n` rounds, the newest first, and the handicap the system computes for them.
GolferRecord Golfer(std::string_view password, std::string_view last, std::string_view first,
                    int card, int n, bool marked = false) {
  GolferRecord r = MakeGolfer(password, last, first, card);
  for (int i = 1; i <= n; ++i) {
    // Scores lie in 80 to 98 and ratings in 68.0 to 73.6: card 1, round 1 gets 80 + 10 % 19 = 90
    // and 69.4. Slots count from 1, so n may not exceed kScoreSlots.
    r.scores[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(80 + (card * 7 + i * 3) % 19);
    r.ratings[static_cast<std::size_t>(i)] = 68.0F + static_cast<float>((card + i) % 9) * 0.7F;
  }
  r.totalScores = static_cast<std::int16_t>(n);
  if (n > 0) {
    r.lastScore = r.scores[1];
    r.lastRating = r.ratings[1];
    ScoreSlots differentials{};
    std::int16_t sum = 0;
    r.handicap = Handicap(r.scores, r.ratings, n, differentials, sum);
  }
  if (marked) r.deleteMark = '*';
  return r;
}

template <std::size_t N>
std::string Field(const FixedText<N>& t) {
  return "\"" + t.Text() + "\"";
}

std::string Describe(const GolferRecord& r) {
  std::string out =
      "password " + Field(r.password) + " (" + LowerPassword(r.password) + ") date " +
      Field(r.startDate) + " last " + Field(r.lastName) + " first " + Field(r.firstName) +
      " card " + std::to_string(r.cardNumber) + " add '" + std::string(1, r.addMark) + "' spare " +
      std::to_string(r.spareWord) + " mark '" + std::string(1, r.deleteMark) + "' total " +
      std::to_string(r.totalScores) + " hcp " + std::to_string(r.handicap) + " last " +
      std::to_string(r.lastScore) + "/" + std::to_string(r.lastRating) + " slots";
  // Shows every slot, also those past the total, since a difference may lie in an unused one.
  for (int i = 1; i <= kScoreSlots; ++i) {
    auto k = static_cast<std::size_t>(i);
    out += " " + std::to_string(r.scores[k]) + "/" + std::to_string(r.ratings[k]);
  }
  return out;
}

}  // namespace

std::vector<GolferRecord> KillClubGolfers() {
  // Cards 3 and 5 carry the delete mark, and the number of rounds runs from 0 to 20.
  return {Golfer("PAR", "PALMER", "ARNOLD", 1, 3),       Golfer("EAGLE", "NICKLAUS", "JACK", 2, 5),
          Golfer("ACE", "HOGAN", "BEN", 3, 0, true),     Golfer("HOOK", "SNEAD", "SAM", 4, 2),
          Golfer("BOGEY", "PLAYER", "GARY", 5, 1, true), Golfer("TEE", "WATSON", "TOM", 6, 20)};
}

std::vector<GolferRecord> KillClubRemoved() {
  return {Golfer("OLD", "VARDON", "HARRY", 9, 4, true)};
}

std::vector<GolferRecord> LargeClubGolfers() {
  std::vector<GolferRecord> out;
  for (int i = 0; i < 300; ++i) {
    // 7 and 300 share no factor, so each n from 0 to 299 comes once: i = 43 gives 301 % 300 = 1,
    // password G001. Every third n is marked, 100 golfers in all.
    const int n = (i * 7) % 300;  // out of password order
    char password[8];
    std::snprintf(password, sizeof password, "G%03d", n);
    out.push_back(Golfer(password, "MEMBER", "CLUB", i + 1, n % 21, n % 3 == 0));
  }
  return out;
}

std::vector<GolferRecord> LargeClubRemoved() {
  // All share one password and the mark; the card numbers 1000 to 4999 tell them apart.
  std::vector<GolferRecord> out;
  for (int i = 0; i < 4000; ++i)
    out.push_back(Golfer("OLD", "LEFT", "LONG AGO", 1000 + i, i % 21, true));
  return out;
}

void WriteKillClub(const TempDir& dir, const std::vector<GolferRecord>& golfers,
                   const std::vector<GolferRecord>& removed) {
  WriteDefaultSettings(dir);
  WriteGolfers(dir, golfers);
  dir.Write("ITEM.099", RecordBytes(removed));
}

std::string RecordBytes(const std::vector<GolferRecord>& records) {
  std::string out;
  // Records lie back to back without a header, so record n, from 0, starts at n *
  // kGolferRecordSize; RecordDifference relies on this.
  for (const GolferRecord& r : records) {
    GolferBytes b = EncodeGolfer(r);
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return out;
}

std::string RecordDifference(const std::string& bytes, const std::vector<GolferRecord>& expected) {
  const std::string want = RecordBytes(expected);
  if (bytes == want) return "";
  std::string out = std::to_string(bytes.size()) + " bytes (" +
                    std::to_string(bytes.size() / kGolferRecordSize) + " records, " +
                    std::to_string(bytes.size() % kGolferRecordSize) + " over), expected " +
                    std::to_string(want.size());
  // Goes to the end of the longer side, so that records absent from or added to the file are found
  // too. With 5 of 6 records, the sixth shows 0 bytes.
  for (std::size_t n = 0; n * kGolferRecordSize < std::max(bytes.size(), want.size()); ++n) {
    const std::size_t at = n * kGolferRecordSize;
    std::string got = at < bytes.size() ? bytes.substr(at, kGolferRecordSize) : "";
    std::string exp = at < want.size() ? want.substr(at, kGolferRecordSize) : "";
    if (got == exp) continue;
    out += "; record " + std::to_string(n + 1) + " differs:";
    // Only a whole record can be decoded; a cut one is reported by its size.
    if (got.size() == kGolferRecordSize) {
      GolferRecord r = DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(
          reinterpret_cast<const std::uint8_t*>(got.data()), kGolferRecordSize));
      out += "\n   file:     " + Describe(r);
    } else {
      out += "\n   file:     " + std::to_string(got.size()) + " bytes";
    }
    out +=
        "\n   expected: " + (n < expected.size() ? Describe(expected[n]) : std::string("nothing"));
    break;
  }
  return out;
}

std::vector<std::string> CheckClubDirectory(const std::string& dir) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {"no pipe for bravello check"};
  const std::string program = std::string(BRAVELLO_PROGRAM_DIR) + "/bravello";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::execl(program.c_str(), program.c_str(), "check", dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  // Reads to the end before waiting, since the child could block on a full pipe.
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // Every line but the count at the end and the warnings names a problem.
  std::vector<std::string> problems;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    std::string line = text.substr(from, at - from);
    if (!line.ends_with(" found.") && line.find(": warning: ") == std::string::npos) {
      problems.push_back("bravello check: " + line);
    }
  }
  // A failure without a problem line must not look like success. The raw wait status is shown:
  // 127, when the program could not be started, appears as 32512.
  if (problems.empty())
    problems.push_back("bravello check ended with wait status " + std::to_string(status) + ": " +
                       text);
  return problems;
}

std::string PurgeLeftovers(const std::string& dir) {
  PosixFileSystem files(dir);
  return DescribePurgeLeftovers(files).value_or("");
}

}  // namespace bravello::test
