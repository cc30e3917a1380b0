/*
 * Queues keys and checks on the headless machine, lets AddGolfer use them up, and compares the
 * painted screens and the golfer file with what is expected. A check queued with Then sees the
 * screen at its own place in the script, once Run has started the program. The operation runs on
 * the first main-menu entry: returned means that it came back normally, while entries of 2 means
 * that it left for the main menu instead. The manager's and the player's programs are both driven,
 * as they differ in wording, card numbering and box positions.
 */
#include "records/add_golfer.h"

#include <gtest/gtest.h>

#include "data/golfer_record.h"
#include "frame/golfers.h"
#include "records/records_club.h"

namespace bravello::test {
namespace {

// Comparing this with the whole file also proves that no second record was written.
std::string Bytes(const GolferRecord& r) {
  GolferBytes b = EncodeGolfer(r);
  return std::string(b.begin(), b.end());
}

// What the add dialog stores for a golfer on the headless machine's date.
GolferRecord Added(std::string_view password, std::string_view last, std::string_view first,
                   int card) {
  GolferRecord r = MakeGolfer(password, last, first, card);
  // MakeGolfer dates its records 01-15-2026, but an added golfer gets the machine's date.
  r.startDate.Set("12-22-2026");
  return r;
}

void RunAdd(RecordsClub& c, int removed = 0) {
  c.Run([removed](Module& m) {
    // Set after BuildIndex has run, so that the menu's start-up work cannot change the count
    // before AddGolfer reads it.
    m.removedCount = static_cast<std::int16_t>(removed);
    AddGolfer(m, m.recordBuffer);
  });
}

TEST(AddGolferTest, FirstGolferOfAnEmptyFileIsRecordOneCardOne) {
  RecordsClub c(kMardek);
  int found = 0;
  c.keys().Then([&] {
    EXPECT_EQ(c.Text(11, 11, 55), " The information you are about to provide will be used ");
    EXPECT_EQ(c.Text(17, 27, 19), "Welcome to the club");
  });
  // The x is no choice on the first screen and leaves it waiting; the a then opens the password
  // box.
  c.keys().Type("xa").Then([&] { EXPECT_EQ(c.Text(7, 8, 27), " Please Enter User Password"); });
  c.keys().Type("abc\rsmith\rjohn\r").Then([&] {
    EXPECT_EQ(c.Text(13, 27, 10), "12-22-2026");
    EXPECT_EQ(c.Text(9, 44, 12), "JOHN        ");
    EXPECT_EQ(c.Text(13, 43, 31), " The Card Number user has been ");
    EXPECT_EQ(c.Text(14, 44, 16), " assigned is -> ");
    EXPECT_EQ(c.Text(14, 63, 3), " 1 ");
  });
  c.keys().Enter().Idle(1).Then([&] {
    EXPECT_EQ(c.Text(12, 15, 48), " The information you have just provided has been");
    EXPECT_EQ(c.Text(19, 53, 1), " ");  // the frame was drawn afresh
  });
  c.keys().Type(" ");
  c.Run([&](Module& m) {
    // The buffer held a marked record with scores: none of it reaches the new one.
    m.recordBuffer = MakeGolfer("OLD", "MARKED", "M", 9);
    m.recordBuffer.deleteMark = '*';
    m.recordBuffer.totalScores = 5;
    m.recordBuffer.lastScore = 88;
    m.scoreList[3] = 77;
    AddGolfer(m, m.recordBuffer);
    GolferRecord r;
    // The index must already hold the new golfer when AddGolfer returns. foundPosition counts from
    // 1 and the index array from 0, hence the minus one; found stays 0 if the lookup fails.
    if (LookUpPassword(m, "ABC", r))
      found = m.index[static_cast<std::size_t>(m.foundPosition - 1)].recordNumber;
  });
  EXPECT_TRUE(c.returned);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(c.GolferFile(), Bytes(Added("ABC", "SMITH", "JOHN", 1)));
}

TEST(AddGolferTest, CardNumberCountsTheRemovedRecordsInTheManagersModuleOnly) {
  for (const Profile* program : {&kMardek, &kPelwin}) {
    RecordsClub c(*program);
    std::vector<GolferRecord> ten;
    for (int i = 0; i < 10; ++i)
      ten.push_back(MakeGolfer("G" + std::to_string(i), "LAST", "FIRST", i + 1));
    WriteGolfers(c.p.dir, ten);
    // After the a come the three fields, then a bare Enter to confirm and a blank to close the
    // final notice.
    c.keys().Type("aNEW\rLAST\rFIRST\r\r ");
    RunAdd(c, 3);
    const bool manager = program == &kMardek;
    std::vector<GolferRecord> file = ReadGolfers(c.p.dir);
    ASSERT_EQ(file.size(), 11U);
    // Ten records make the next card 11; the manager's program adds the 3 removed ones: 10 + 3 + 1
    // = 14.
    EXPECT_EQ(file[10], Added("NEW", "LAST", "FIRST", manager ? 14 : 11));
  }
}

TEST(AddGolferTest, PasswordInUseStartsOverAndLeavesOneRecord) {
  RecordsClub c(kMardek);
  WriteGolfers(c.p.dir, {MakeGolfer("ABC", "SMITH", "JOHN")});
  const std::string before = c.GolferFile();
  bool message = false;
  c.keys().Type("aABC\r").Then(
      [&] { message = ShowsMessage(c, " You MUST enter a proper password !"); });
  CloseMessage(c.keys());
  c.keys().Then([&] {
    EXPECT_EQ(c.Text(11, 11, 55), " The information you are about to provide will be used ");
  });
  // The refused password led back to the first screen, where q gives up.
  c.keys().Type("q");
  RunAdd(c);
  EXPECT_TRUE(message);
  EXPECT_FALSE(c.returned);
  EXPECT_EQ(c.entries, 2);  // giving up on the first screen enters the main menu afresh
  EXPECT_EQ(c.GolferFile(), before);
}

// A password holds 8 characters and a name 18. One more is refused when Enter is pressed; after a
// key the same field is asked again, and the answers given before it are kept.
TEST(AddGolferTest, NineCharactersAreRefusedAndEightTaken) {
  RecordsClub c(kMardek);
  bool error = false;
  c.keys().Type("aABCDEFGHI\r").Then([&] {
    error = c.Text(17, 8, 56) == " Characters EXCEED maximum !  Press any key to continue.";
  });
  c.keys().Type(" ").Then([&] {
    EXPECT_EQ(c.Text(8, 10, 9), "         ");  // the refused field is blanked
    EXPECT_EQ(c.Text(7, 8, 27), " Please Enter User Password");
  });
  c.keys().Type("ABCDEFGH\r");
  // The same for a name: 19 characters refused, 18 taken.
  c.keys().Type("ABCDEFGHIJKLMNOPQRS\r ABCDEFGHIJKLMNOPQR\rX\r\r ");
  RunAdd(c);
  EXPECT_TRUE(error);
  EXPECT_EQ(c.GolferFile(), Bytes(Added("ABCDEFGH", "ABCDEFGHIJKLMNOPQR", "X", 1)));
}

TEST(AddGolferTest, NoAtTheConfirmationStartsOverWithNothingWritten) {
  RecordsClub c(kPelwin);
  c.keys().Type("aABC\rSMITH\rJOHN\rn").Idle(1).Then([&] {
    EXPECT_EQ(c.Text(12, 11, 55), " to establish a record for you in our golfers database.");
    EXPECT_EQ(c.GolferFile(), "");
  });
  // The n stayed inside the same operation, so this second golfer still becomes the first record,
  // with card 1.
  c.keys().Type("aXYZ\rSMITH\rJOHN\ry ");
  RunAdd(c);
  EXPECT_TRUE(c.returned);
  EXPECT_EQ(c.GolferFile(), Bytes(Added("XYZ", "SMITH", "JOHN", 1)));
}

TEST(AddGolferTest, PlayersPasswordIsMaskedAndNeverShown) {
  RecordsClub c(kPelwin);
  c.keys().Type("aabc").Then([&] { EXPECT_EQ(c.Text(8, 9, 5), " *** "); });
  c.keys().Enter().Then([&] { EXPECT_FALSE(c.Shows("ABC")); });
  c.keys().Type("SMITH\rJOHN\r").Then([&] {
    EXPECT_FALSE(c.Shows("ABC"));
    EXPECT_EQ(c.Text(13, 43, 31), " The Card Number you have been ");
  });
  c.keys().Type("\r ");
  RunAdd(c);
  EXPECT_EQ(c.GolferFile(), Bytes(Added("ABC", "SMITH", "JOHN", 1)));
}

TEST(AddGolferTest, GivingUpEntersTheMainMenuAfresh) {
  struct Case {
    const char* keys;
    const char* message;  // shown before the main menu, if any
  };
  // Esc gives up at once, x is ignored before q gives up, and an empty password shows its message
  // before it leaves too.
  const Case cases[] = {
      {"\x1b", nullptr},
      {"xq", nullptr},
      {"a\r", " You MUST enter a proper password !"},
  };
  for (const Case& k : cases) {
    RecordsClub c(kMardek);
    bool message = false;
    c.keys().Type(k.keys);
    if (k.message) {
      c.keys().Then([&] { message = ShowsMessage(c, k.message); });
      CloseMessage(c.keys());
    }
    RunAdd(c);
    // Where no message is expected the flag stays false, so one comparison serves each case.
    EXPECT_EQ(message, k.message != nullptr) << k.keys;
    EXPECT_FALSE(c.returned) << k.keys;
    EXPECT_EQ(c.entries, 2) << k.keys;
    EXPECT_EQ(c.GolferFile(), "") << k.keys;
  }
}

TEST(AddGolferTest, EmptyNameStartsOver) {
  for (const char* keys : {"aABC\r\r", "aABC\rSMITH\r\r"}) {
    RecordsClub c(kMardek);
    bool message = false;
    c.keys().Type(keys).Then(
        [&] { message = ShowsMessage(c, " You must enter the correct information !"); });
    CloseMessage(c.keys());
    // Typing ABC again shows that the abandoned try did not claim the password; otherwise it would
    // be refused as in use.
    c.keys().Type("aABC\rSMITH\rJOHN\r\r ");
    RunAdd(c);
    EXPECT_TRUE(message) << keys;
    // An empty name stays inside the operation, while an empty password enters the main menu a
    // second time.
    EXPECT_EQ(c.entries, 1);
    EXPECT_EQ(c.GolferFile(), Bytes(Added("ABC", "SMITH", "JOHN", 1)));
  }
}

TEST(AddGolferTest, FullFileIsRefusedBeforeAnythingIsTyped) {
  RecordsClub c(kMardek);
  // The file's size alone makes it full, so blanks will do. The cast comes first so that the
  // product is formed in std::size_t.
  const std::string full(static_cast<std::size_t>(kMaxGolfers) * kGolferRecordSize, ' ');
  c.p.dir.Write(kGolferFileName, full);
  std::string error;
  c.keys().Then([&] { error = c.Row(10); }).Type(" ");
  RunAdd(c);
  EXPECT_NE(error.find("error #:  63"), std::string::npos) << error;
  EXPECT_EQ(c.entries, 2);  // the manager's module goes on at its main menu
  EXPECT_EQ(c.GolferFile().size(), full.size());
}

TEST(AddGolferTest, PlayersBoxesStandWhereTheirOwnTableSays) {
  RecordsClub c(kPelwin);
  const Program& p = c.p;
  // 201 and 188 are the upper-left and lower-right double-line corners of the PC character set;
  // two opposite corners fix a box's place and size.
  auto corners = [&](int top, int left, int bottom, int right) {
    EXPECT_EQ(p.At(top, left).ch, 201) << top << "," << left;
    EXPECT_EQ(p.At(bottom, right).ch, 188) << bottom << "," << right;
  };
  c.keys().Then([&] {
    corners(16, 16, 18, 52);
    EXPECT_EQ(c.Text(17, 24, 19), "Welcome to the club");  // centred in 16..52
  });
  c.keys().Type("a").Then([&] {
    corners(6, 7, 9, 35);
    EXPECT_EQ(c.Text(7, 9, 24), " Please Enter A Password");
  });
  c.keys().Type("ABC\r").Then([&] {
    corners(7, 6, 10, 38);
    EXPECT_EQ(c.Text(8, 8, 28), " Please Enter Your Last Name");
  });
  c.keys().Type("SMITH\r").Then([&] {
    corners(7, 41, 10, 74);
    EXPECT_EQ(c.Text(8, 43, 29), " Please Enter Your First Name");
  });
  c.keys().Type("JOHN\r").Idle(1).Then([&] {
    corners(17, 7, 20, 54);
    EXPECT_EQ(c.Text(18, 10, 42), " Is the information you have just entered ");
    EXPECT_EQ(c.Text(19, 9, 39), " accurate, true, and correct (*Y or N) ");
    // The text starts in column 9, so columns 39 and 40 hold the star and the Y, marked in bright
    // white.
    EXPECT_EQ(p.At(19, 39).fg, 15);
    EXPECT_EQ(p.At(19, 40).fg, 15);
  });
  // A bare Enter counts as yes and writes the Y into the box.
  c.keys().Enter().Then([&] { EXPECT_EQ(c.Text(19, 50, 1), "Y"); });
  c.keys().Type(" ");
  RunAdd(c);
  EXPECT_EQ(c.GolferFile(), Bytes(Added("ABC", "SMITH", "JOHN", 1)));
}

}  // namespace
}  // namespace bravello::test
