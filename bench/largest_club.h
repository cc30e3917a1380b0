// The largest club the system keeps (32767 golfers) in a temporary directory, and a module of
// the manager over it, for the index benchmarks.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "data/index_types.h"
#include "frame/module.h"
#include "platform/machine.h"
#include "platform/posix_filesystem.h"

namespace bravello::bench {

// A machine that never waits: no keys, no sound, time stands still.
class StillMachine final : public Machine {
 public:
  explicit StillMachine(FileSystem& files) : files_(files) {}
  void Present(const TextPage&, const CursorState&) override {}
  std::optional<KeyEvent> WaitKey(MonoTime) override { return std::nullopt; }
  MonoTime Now() override { return 0; }
  LocalDateTime LocalNow() override { return {}; }
  double Random() override { return 0; }
  void Sound(const Tone&, MonoTime) override {}
  std::unique_ptr<PrinterJob> OpenPrinter() override { return nullptr; }
  FileSystem& Files() override { return files_; }
  std::optional<std::string> FindProgram(std::string_view) override { return std::nullopt; }
  void StartProgram(const std::string&) override {}

 private:
  FileSystem& files_;
};

class LargestClub {
 public:
  LargestClub() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bravello-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    passwords_ = Passwords();
    std::string bytes;
    bytes.reserve(passwords_.size() * kGolferRecordSize);
    int card = 0;
    for (const std::string& p : passwords_) {
      GolferRecord r;
      StorePassword(r, p);
      r.lastName.Set("GOLFER " + p);
      r.firstName.Set("FIRST");
      r.startDate.Set("12-22-2026");
      r.cardNumber = static_cast<std::int16_t>(++card);
      r.addMark = 'A';
      GolferBytes b = EncodeGolfer(r);
      bytes.append(b.begin(), b.end());
    }
    std::ofstream(path_ + "/" + std::string(kGolferFileName), std::ios::binary) << bytes;
    files_ = std::make_unique<PosixFileSystem>(path_);
    machine_ = std::make_unique<StillMachine>(*files_);
    module_ = std::make_unique<Module>(*machine_, ModuleKind::kManager);
  }
  ~LargestClub() {
    module_.reset();
    machine_.reset();
    files_.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  LargestClub(const LargestClub&) = delete;
  LargestClub& operator=(const LargestClub&) = delete;

  Module& M() { return *module_; }
  // The plain passwords in file order (a random order).
  [[nodiscard]] const std::vector<std::string>& PasswordsInFileOrder() const { return passwords_; }

 private:
  // kMaxGolfers distinct passwords of 1 to 8 characters of the typed set, in random order.
  static std::vector<std::string> Passwords() {
    static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::mt19937 random(20261222);
    std::set<std::string> seen;
    std::vector<std::string> out;
    while (static_cast<int>(out.size()) < kMaxGolfers) {
      std::string p(1 + random() % 8, ' ');
      for (char& c : p) c = kChars[random() % kChars.size()];
      if (seen.insert(p).second) out.push_back(p);
    }
    return out;
  }

  std::string path_;
  std::vector<std::string> passwords_;
  std::unique_ptr<PosixFileSystem> files_;
  std::unique_ptr<StillMachine> machine_;
  std::unique_ptr<Module> module_;
};

}  // namespace bravello::bench
