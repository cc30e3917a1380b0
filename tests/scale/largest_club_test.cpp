// The largest club the system keeps: 32767 golfers imported with `bravello golfers import`.
// Start-up, the add at the limit, the browse at both ends, a purge of 1000 marked golfers, the
// player's look-up; and a golfer file of one record more, which is refused, never counted
// wrapped.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "data/golfer_file.h"
#include "data/index_types.h"
#include "golfer_csv.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"
#include "records/handicap.h"

namespace bravello::test {
namespace {

constexpr int kMarked = 1000;

// Five-character passwords in an order unlike the file's, every 33rd golfer marked.
std::string PasswordOf(int i) {
  std::string p = "P";
  int n = (i * 7919) % 100000;  // 7919 is prime to 100000: distinct for i below 100000
  for (int k = 0; k < 5; ++k, n /= 10) p.push_back(static_cast<char>('0' + n % 10));
  return p;
}

GolferRecord GolferNumber(int i) {
  GolferRecord r = MakeGolfer(PasswordOf(i), "LAST" + std::to_string(i), "FIRST", i);
  r.deleteMark = (i % 32 == 0 && i / 32 <= kMarked) ? '*' : ' ';
  r.totalScores = 1;
  r.scores[1] = static_cast<std::int16_t>(80 + i % 20);
  r.ratings[1] = 70.5F;
  r.lastScore = r.scores[1];
  r.lastRating = r.ratings[1];
  r.handicap = *HandicapOfScores(r);
  return r;
}

int Bravello(const std::string& args) {
  std::string command = std::string(BRAVELLO_PROGRAM) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A club made by `bravello init` with golfers 1..count imported from a CSV file.
class Club {
 public:
  explicit Club(int count) {
    EXPECT_EQ(Bravello("init " + dir_.Path()), 0);
    std::string csv = tool::GolferCsvHeader() + "\n";
    for (int i = 1; i <= count; ++i) csv += tool::GolferCsvLine(i, GolferNumber(i)) + "\n";
    csvFile_.Write("golfers.csv", csv);
    importStatus_ = Bravello("golfers " + dir_.Path() + " import " + csvFile_.File("golfers.csv"));
  }
  const TempDir& Dir() const { return dir_; }
  int ImportStatus() const { return importStatus_; }

 private:
  TempDir dir_;
  TempDir csvFile_;
  int importStatus_ = -1;
};

class LargestClub : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    club_ = new Club(kMaxGolfers);
    golfers_ = new std::string(club_->Dir().Read("ITEM.001"));
  }
  static void TearDownTestSuite() {
    delete club_;
    delete golfers_;
  }
  // A fresh copy of the imported club for one test.
  void SetUp() override {
    for (const auto& e : std::filesystem::directory_iterator(club_->Dir().Path())) {
      std::filesystem::copy(e.path(), dir_.File(e.path().filename().string()));
    }
  }
  static Club* club_;
  static std::string* golfers_;
  TempDir dir_;
};
Club* LargestClub::club_ = nullptr;
std::string* LargestClub::golfers_ = nullptr;

TEST_F(LargestClub, TheImportWritesEveryGolferInOrder) {
  ASSERT_EQ(club_->ImportStatus(), 0);
  ASSERT_EQ(golfers_->size(), static_cast<std::size_t>(kMaxGolfers) * kGolferRecordSize);
  std::vector<GolferRecord> golfers = ReadGolfers(dir_);
  for (int i : {1, 2, 16384, kMaxGolfers})
    EXPECT_EQ(golfers[static_cast<std::size_t>(i - 1)], GolferNumber(i)) << i;
}

// The manager's module starts, counts 32767, refuses the add at once with error 63 and goes
// on at its main menu; the browse shows the first golfer, wraps back to the last and on to
// the first again.
TEST_F(LargestClub, ManagerStartsRefusesTheAddAndBrowsesBothEnds) {
  std::set<std::string> passwords;
  for (int i = 1; i <= kMaxGolfers; ++i) passwords.insert(PasswordOf(i));
  Program p(kMardek, dir_);
  std::string count, addError, afterAdd, first, last, again;
  p.machine.Type("c").Then([&] { count = p.Row(20); }).Esc();
  p.machine.Type("ca").Then([&] { addError = p.Row(10); }).Type(" ").Then([&] {
    afterAdd = p.Row(2);
  });
  p.machine.Type("cb").Then([&] { first = p.Row(22) + "|" + p.Row(6); });
  p.machine.Ext(scan::kPgUp).Then([&] { last = p.Row(22) + "|" + p.Row(6); });
  p.machine.Ext(scan::kPgDn).Then([&] { again = p.Row(22) + "|" + p.Row(6); }).Esc();
  p.machine.Ext(scan::kF2).Type(" ");
  ProgramOutcome out = p.Run(ManagerMainMenu);
  EXPECT_EQ(out.status, 0) << p.Dump();
  EXPECT_NE(count.find("32767"), std::string::npos) << count;
  EXPECT_NE(addError.find("error #:  63"), std::string::npos) << addError;
  EXPECT_NE(afterAdd.find("M A I N   M E N U"), std::string::npos) << afterAdd;
  EXPECT_NE(first.find(" 1 of  32767"), std::string::npos) << first;
  EXPECT_NE(first.find(*passwords.begin()), std::string::npos) << first;
  EXPECT_NE(last.find(" 32767 of  32767"), std::string::npos) << last;
  EXPECT_NE(last.find(*passwords.rbegin()), std::string::npos) << last;
  EXPECT_EQ(again, first);
  EXPECT_EQ(dir_.Read("ITEM.001"), *golfers_);
}

// The purge takes out the 1000 marked golfers: ITEM.001 keeps the 31767 others, each once,
// in password order; ITEM.099 holds the marked ones.
TEST_F(LargestClub, PurgeOfAThousandMarkedGolfers) {
  Program p(kMardek, dir_);
  std::string done;
  p.machine.Type("cdd").Idle(3.0 * kMaxGolfers).Then([&] { done = p.Row(12); }).Type(" ");
  p.machine.Ext(scan::kF2).Type(" ");
  ProgramOutcome out = p.Run(ManagerMainMenu);
  EXPECT_EQ(out.status, 0) << p.Dump();
  EXPECT_NE(done.find("now contains  31767 record(s)"), std::string::npos) << done;

  std::vector<GolferRecord> kept = ReadGolfers(dir_);
  std::vector<GolferRecord> removed = ReadGolfers(dir_, "ITEM.099");
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(kMaxGolfers - kMarked));
  ASSERT_EQ(removed.size(), static_cast<std::size_t>(kMarked));
  std::map<std::string, GolferRecord> byPassword;
  for (int i = 1; i <= kMaxGolfers; ++i) byPassword[PasswordOf(i)] = GolferNumber(i);
  std::string previous;
  for (const GolferRecord& r : kept) {
    std::string password = LowerPassword(r.password);
    EXPECT_LT(previous, password);
    previous = password;
    EXPECT_EQ(r, byPassword.at(password));
    EXPECT_EQ(r.deleteMark, ' ');
  }
  for (const GolferRecord& r : removed) {
    EXPECT_EQ(r, byPassword.at(LowerPassword(r.password)));
    EXPECT_EQ(r.deleteMark, '*');
  }
}

// The player's module starts over the largest club, finds the last golfer of the file and
// browses back from the first position to the last.
TEST_F(LargestClub, PlayerFindsTheLastGolferAndBrowsesBothEnds) {
  Program p(kPelwin, dir_);
  std::string shown, last;
  p.machine.Type("rv" + PasswordOf(kMaxGolfers) + "\r").Then([&] { shown = p.Dump(); });
  p.machine.Esc().Type("b").Ext(scan::kPgUp).Then([&] { last = p.Row(22); });
  p.machine.Esc().Esc().Ext(scan::kF2).Type(" ");
  p.Run(PlayerMainMenu);
  EXPECT_NE(shown.find("LAST32767"), std::string::npos) << shown;
  EXPECT_NE(last.find("Record Number:  32767 of  32767"), std::string::npos) << last;
}

// One golfer more than the system keeps: the import refuses it whole; a golfer file of 32768
// records written otherwise is refused by the index build with error 63 at every entry of the
// main menu, and left as it is.
TEST_F(LargestClub, OneRecordMoreIsRefusedNeverWrapped) {
  TempDir csv;
  csv.Write("one.csv", tool::GolferCsvHeader() + "\n" +
                           tool::GolferCsvLine(1, MakeGolfer("ONEMORE", "X", "Y", 1)) + "\n");
  EXPECT_EQ(Bravello("golfers " + dir_.Path() + " import " + csv.File("one.csv")), 1);
  EXPECT_EQ(dir_.Read("ITEM.001"), *golfers_);

  GolferBytes extra = EncodeGolfer(MakeGolfer("ONEMORE", "X", "Y", 1));
  const std::string oversized =
      *golfers_ + std::string(reinterpret_cast<const char*>(extra.data()), extra.size());
  dir_.Write("ITEM.001", oversized);
  Program p(kMardek, dir_);
  std::vector<std::string> errors;
  for (int i = 0; i < 2; ++i)
    p.machine.Then([&] { errors.push_back(p.Row(10)); }).Type(" ").Idle(1);
  p.machine.Ext(scan::kF2).Type(" ");
  p.Run(ManagerMainMenu);
  ASSERT_EQ(errors.size(), 2U);
  for (const std::string& e : errors) EXPECT_NE(e.find("error #:  63"), std::string::npos) << e;
  EXPECT_EQ(p.module.recordCount, 0);
  EXPECT_EQ(dir_.Read("ITEM.001"), oversized);
}

}  // namespace
}  // namespace bravello::test
