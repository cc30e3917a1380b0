// The memory of `bravello golfers import` over the largest club: 32767 golfers of twenty rounds
// each, from a CSV in the --csv layout. The import reads the file a line at a time and keeps
// only the records it makes, so its peak beyond what the program needs to start (the peak of
// `bravello golfers` over an empty club) should stay near the 186 bytes a golfer that it writes,
// well under the size of the file.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "data/index_types.h"
#include "golfer_csv.h"
#include "records/handicap.h"

namespace {

struct Run {
  int status = -1;
  long peakKiB = 0;
  double seconds = 0;
};

// Runs the program with its output thrown away; its peak resident set from the kernel.
Run RunProgram(const std::vector<std::string>& args) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peakKiB = usage.ru_maxrss;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

bravello::GolferRecord GolferNumber(int i) {
  bravello::GolferRecord r;
  std::string password = "P";
  for (int n = (i * 7919) % 100000, k = 0; k < 5; ++k, n /= 10) password += char('0' + n % 10);
  bravello::StorePassword(r, password);
  r.startDate.Set("03-02-2023");
  r.lastName.Set("Lastname" + std::to_string(i));
  r.firstName.Set("Firstname");
  r.cardNumber = static_cast<std::int16_t>(i);
  r.addMark = 'A';
  r.totalScores = bravello::kScoreSlots;
  for (std::size_t s = 1; s <= bravello::kScoreSlots; ++s) {
    r.scores[s] = static_cast<std::int16_t>(72 + (i + static_cast<int>(s)) % 30);
    r.ratings[s] = 68.5F + static_cast<float>(s % 7) * 0.7F;
  }
  r.lastScore = r.scores[1];
  r.lastRating = r.ratings[1];
  r.handicap = *bravello::HandicapOfScores(r);
  return r;
}

}  // namespace

// Another build's bravello may be given to compare: bench_import_memory [PROGRAM].
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("bravello-import-bench-" + std::to_string(::getpid()));
  fs::create_directories(root);
  const std::string program = argc > 1 ? argv[1] : BRAVELLO_PROGRAM;
  const std::string club = (root / "club").string();
  const std::string empty = (root / "empty").string();
  const std::string csv = (root / "golfers.csv").string();
  {
    std::ofstream out(csv, std::ios::binary);
    out << bravello::tool::GolferCsvHeader() << '\n';
    for (int i = 1; i <= bravello::kMaxGolfers; ++i) {
      out << bravello::tool::GolferCsvLine(i, GolferNumber(i)) << '\n';
    }
  }
  RunProgram({program, "init", club});
  RunProgram({program, "init", empty});
  const Run baseline = RunProgram({program, "golfers", empty});
  const Run import = RunProgram({program, "golfers", club, "import", csv});
  const double fileMiB = static_cast<double>(fs::file_size(csv)) / (1 << 20);
  const double golferMiB = static_cast<double>(fs::file_size(club + "/ITEM.001")) / (1 << 20);
  const double peakMiB = static_cast<double>(import.peakKiB) / 1024;
  const double baseMiB = static_cast<double>(baseline.peakKiB) / 1024;
  std::printf("bravello golfers import, %d golfers of %d rounds (status %d, %.2f s)\n",
              bravello::kMaxGolfers, bravello::kScoreSlots, import.status, import.seconds);
  std::printf("  %-44s %8.1f MiB\n", "CSV file", fileMiB);
  std::printf("  %-44s %8.1f MiB\n", "ITEM.001 written", golferMiB);
  std::printf("  %-44s %8.1f MiB\n", "peak resident set of the import", peakMiB);
  std::printf("  %-44s %8.1f MiB\n", "peak of the program over an empty club", baseMiB);
  std::printf("  %-44s %8.1f MiB  (%.2f x the file; limit about 2 x)\n", "the import's own",
              peakMiB - baseMiB, (peakMiB - baseMiB) / fileMiB);
  fs::remove_all(root);
  return import.status == 0 ? 0 : 1;
}
