// The largest club the system keeps (32767 golfers) in a temporary directory, and a module of
// the manager over it, for the index benchmarks.
#pragma once

#include <random>
#include <set>
#include <string>
#include <vector>

#include "../tests/data/fake_machine.h"
#include "data/golfer_file.h"
#include "data/index_types.h"

namespace bravello::bench {

class LargestClub {
 public:
  LargestClub() : passwords_(Passwords()) {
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
    module_.club.Write(kGolferFileName, bytes);
  }

  Module& M() { return module_.m; }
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

  std::vector<std::string> passwords_;
  test::ModuleOnDisk module_;  // a manager's module over a temporary club directory
};

}  // namespace bravello::bench
