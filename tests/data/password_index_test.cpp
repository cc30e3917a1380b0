// The password index: build, sort, look-up and walking in order over real golfer files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "harness/error_of.h"
#include "fake_machine.h"
#include "frame/golfers.h"
#include "platform/errors.h"

namespace bravello {
namespace {

using test::ErrorOf;
using test::ModuleOnDisk;

// The last name is made from the password and the card number is given, so a record read from the
// wrong place differs in more than one field.
GolferRecord Golfer(std::string_view password, std::int16_t card) {
  GolferRecord r;
  StorePassword(r, password);
  r.lastName.Set("NAME" + std::string(password));
  r.cardNumber = card;
  r.addMark = 'A';
  return r;
}

// Writes ITEM.001 with one record per password, card numbers 1, 2, 3 ... in file order.
std::string GolferFile(const std::vector<std::string>& passwords) {
  std::string bytes;
  std::int16_t card = 0;
  for (const std::string& p : passwords) {
    // The card number goes up before it is used, so card n is in record n of the file.
    GolferBytes b = EncodeGolfer(Golfer(p, ++card));
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

TEST(PasswordIndex, BuildSortsByPasswordAndEveryGolferIsFound) {
  ModuleOnDisk d;
  // Out of order on purpose, with a blank, an apostrophe, a prefix (AB and ABC) and one password
  // of eight letters. The blank, 32, comes before the letters, so "A B" is before "AB".
  std::vector<std::string> passwords = {"TIGER", "ABC", "O'NEIL", "AB", "9", "A B", "ZZZZZZZZ"};
  d.club.Write(kGolferFileName, GolferFile(passwords));
  BuildIndex(d.m);

  ASSERT_EQ(d.m.recordCount, 7);
  std::vector<std::string> walked;
  // Positions count from 1 in sorted order, not in file order.
  for (int p = 1; p <= d.m.recordCount; ++p) walked.push_back(PasswordAt(d.m, p));
  EXPECT_EQ(walked,
            (std::vector<std::string>{"9", "A B", "AB", "ABC", "O'NEIL", "TIGER", "ZZZZZZZZ"}));
  // The buffer holds the last record of the file.
  EXPECT_EQ(d.m.recordBuffer, Golfer("ZZZZZZZZ", 7));
  EXPECT_TRUE(d.m.kit.screen.Cursor().visible);

  for (std::size_t k = 0; k < passwords.size(); ++k) {
    GolferRecord buffer;
    ASSERT_TRUE(LookUpPassword(d.m, passwords[k], buffer)) << passwords[k];
    // The card number proves that the right record was read from the file, and the found position
    // that the right index entry was hit. The two differ: TIGER is card 1 but stands at position
    // 6.
    EXPECT_EQ(buffer.cardNumber, static_cast<std::int16_t>(k + 1));
    EXPECT_EQ(PasswordAt(d.m, d.m.foundPosition), passwords[k]);
  }
}

TEST(PasswordIndex, NotFoundLeavesBufferAndFoundPositionSoALaterSaveHitsTheRecordFoundBefore) {
  ModuleOnDisk d;
  // Sorted, this is ABLE, CAT, DOG, so ABLE is at position 1 of the index but is record 2 of the
  // file.
  d.club.Write(kGolferFileName, GolferFile({"CAT", "ABLE", "DOG"}));
  BuildIndex(d.m);
  GolferRecord& buffer = d.m.recordBuffer;
  ASSERT_TRUE(LookUpPassword(d.m, "ABLE", buffer));
  const GolferRecord found = buffer;
  const std::int16_t position = d.m.foundPosition;

  // These fall before the first password, between two and after the last, and take in a prefix, a
  // longer word and the empty text. "able" is not found because the look-up does not raise small
  // letters itself.
  for (std::string_view missing : {"BEE", "ABL", "ABLEX", "", "A", "ZEBRA", "able"}) {
    EXPECT_FALSE(LookUpPassword(d.m, missing, buffer)) << missing;
    EXPECT_FALSE(PasswordInUse(d.m, missing)) << missing;
    EXPECT_EQ(buffer, found);
    EXPECT_EQ(d.m.foundPosition, position);
  }

  buffer.firstName.Set("CHANGED");
  // foundPosition counts from 1 and the index from 0, hence the minus 1. The entry gives record 2,
  // so the change lands on ABLE and leaves CAT in record 1 alone.
  WriteGolfer(d.m, d.m.index[static_cast<std::size_t>(d.m.foundPosition - 1)].recordNumber, buffer);
  auto file = OpenGolferRecords(d.m.files(), kGolferFileName);
  EXPECT_EQ(ReadGolferRecord(*file, 2).firstName.Trimmed(), "CHANGED");
  EXPECT_EQ(ReadGolferRecord(*file, 1), Golfer("CAT", 1));
}

TEST(PasswordIndex, PasswordInUseDisturbsNothing) {
  ModuleOnDisk d;
  d.club.Write(kGolferFileName, GolferFile({"AB", "ABC"}));
  BuildIndex(d.m);
  ASSERT_TRUE(LookUpPassword(d.m, "ABC", d.m.recordBuffer));
  const GolferRecord before = d.m.recordBuffer;
  EXPECT_TRUE(PasswordInUse(d.m, "AB"));
  EXPECT_TRUE(PasswordInUse(d.m, "ABC"));
  EXPECT_EQ(d.m.recordBuffer, before);
  // ABC is at position 2. The question about AB, at position 1, must not have moved it, since a
  // later save goes by this position.
  EXPECT_EQ(d.m.foundPosition, 2);
  EXPECT_EQ(PasswordAt(d.m, 1), "AB");
}

TEST(PasswordIndex, OneRecordEmptyAndMissingFiles) {
  ModuleOnDisk d;
  BuildIndex(d.m);  // missing: created empty
  EXPECT_EQ(d.m.recordCount, 0);
  EXPECT_TRUE(d.club.Files().Exists(kGolferFileName));
  // Filled beforehand to show that a failed look-up leaves the buffer alone, and that KEEP is
  // sought in the index and not in the buffer.
  GolferRecord buffer = Golfer("KEEP", 9);
  EXPECT_FALSE(LookUpPassword(d.m, "", buffer));
  EXPECT_FALSE(LookUpPassword(d.m, "KEEP", buffer));
  EXPECT_EQ(buffer, Golfer("KEEP", 9));

  // The 185 bytes after SOLO are less than a record and are not counted.
  d.club.Write(kGolferFileName, GolferFile({"SOLO"}) + std::string(185, 'x'));
  BuildIndex(d.m);
  ASSERT_EQ(d.m.recordCount, 1);
  EXPECT_TRUE(LookUpPassword(d.m, "SOLO", buffer));
  EXPECT_EQ(d.m.foundPosition, 1);
  EXPECT_FALSE(LookUpPassword(d.m, "SOL", buffer));
}

TEST(PasswordIndex, RebuildAfterAnAddWritesOverThePartialTail) {
  ModuleOnDisk d;
  std::string bytes = GolferFile({"B", "A"});
  d.club.Write(kGolferFileName, bytes + std::string(100, 'x'));
  BuildIndex(d.m);
  ASSERT_EQ(d.m.recordCount, 2);

  // The add raises the count by itself; sorting the index is a separate step, done here before the
  // new password is looked up.
  AppendGolfer(d.m, Golfer("C", 3));
  EXPECT_EQ(d.m.recordCount, 3);
  SortIndex(d.m);
  EXPECT_TRUE(PasswordInUse(d.m, "C"));
  BuildIndex(d.m);
  // Record 3 begins where the 100 stray bytes began and covers them all, so the file is exactly
  // three whole records.
  EXPECT_EQ(d.club.Read(kGolferFileName), GolferFile({"B", "A", "C"}));
  GolferRecord buffer;
  ASSERT_TRUE(LookUpPassword(d.m, "C", buffer));
  EXPECT_EQ(d.m.index[2].recordNumber, 3);
}

// Joins the characters of the cells from col onwards, leaving out their colours, which the tests
// check cell by cell.
std::string Text(const TextPage& page, int row, int col, int length) {
  std::string out;
  for (int c = col; c < col + length; ++c) out += static_cast<char>(page.At(row, c).ch);
  return out;
}

TEST(PasswordIndex, ProgressBoxesWithAPauseBetweenWhenTheFlagIsSet) {
  ModuleOnDisk d;
  std::vector<std::string> passwords;
  // P12 down to P1, so the file is not in order, and the count in the second message has two
  // digits.
  for (int k = 12; k >= 1; --k) passwords.push_back("P" + std::to_string(k));
  d.club.Write(kGolferFileName, GolferFile(passwords));
  d.m.progressFlag = true;
  BuildIndex(d.m);

  EXPECT_FALSE(d.m.progressFlag);
  // The pause passes on the machine's clock, not in real time.
  EXPECT_EQ(d.machine.Now(), kMicrosPerSecond);
  ASSERT_EQ(d.machine.presented.size(), 1U);  // the pause: first box shown, second not yet
  const TextPage& during = d.machine.presented[0];
  const std::string first = " Sorting by Password and building the index...";
  EXPECT_EQ(Text(during, 8, 17, static_cast<int>(first.size())), first);
  EXPECT_EQ(during.At(8, 17).fg, 14);
  EXPECT_EQ(during.At(8, 17).bg, 2);
  // The first box reaches from row 7, column 16 to row 9, column 64, with the text inside it on
  // row 8.
  EXPECT_EQ(during.At(7, 16).ch, 201);
  EXPECT_EQ(during.At(7, 16).fg, 11);
  EXPECT_EQ(during.At(9, 64).ch, 188);
  // These two cells belong to the second box, which must still be blank during the pause.
  EXPECT_EQ(during.At(19, 30).ch, ' ');
  EXPECT_EQ(during.At(18, 17).ch, ' ');

  // Taken from the module's own screen, because no wait follows the second box and the machine was
  // therefore never shown it.
  const TextPage& after = d.m.kit.screen.Page(0);
  const std::string second = " 12 records have been sorted and indexed.";
  EXPECT_EQ(Text(after, 19, 19, static_cast<int>(second.size())), second);
  EXPECT_EQ(after.At(19, 19).fg, 11);
  EXPECT_EQ(after.At(19, 19).bg, 3);
  EXPECT_EQ(after.At(18, 17).ch, 201);
  EXPECT_EQ(after.At(20, 63).ch, 188);
  EXPECT_EQ(after.At(18, 17).fg, 15);
  EXPECT_TRUE(d.m.kit.screen.Cursor().visible);

  // Without the flag (and on an empty file even with it) nothing is shown.
  d.machine.presented.clear();
  BuildIndex(d.m);
  EXPECT_TRUE(d.machine.presented.empty());
  // The clock has not moved on since the first build, so there was no second pause either.
  EXPECT_EQ(d.machine.Now(), kMicrosPerSecond);
}

TEST(PasswordIndex, ProgressFlagIsClearedByEveryBuild) {
  ModuleOnDisk d;
  d.m.progressFlag = true;
  BuildIndex(d.m);  // empty: no boxes, flag cleared
  EXPECT_FALSE(d.m.progressFlag);
  EXPECT_EQ(d.m.kit.screen.Page(0).At(8, 20).ch, ' ');
}

TEST(PasswordIndex, SortAgreesWithByteOrderOnManyKeys) {
  ModuleOnDisk d;
  std::vector<std::string> passwords;
  std::uint32_t x = 12345;
  for (int k = 0; k < 3000; ++k) {
    // A fixed start gives the same keys in every run. The unsigned product wraps round at 32 bits,
    // which is well defined, and the remainder keeps each key to eight digits at most.
    x = x * 1103515245U + 12345U;
    passwords.push_back(std::to_string(x % 100000000U));
  }
  std::sort(passwords.begin(), passwords.end());
  // unique removes only neighbours that are equal, so the sort has to come first. Without
  // duplicates each position has just one right password.
  passwords.erase(std::unique(passwords.begin(), passwords.end()), passwords.end());
  std::vector<std::string> shuffled = passwords;
  // The file then runs downwards in its first half and upwards in its second, so the build has
  // real sorting to do.
  std::reverse(shuffled.begin(),
               shuffled.begin() + static_cast<std::ptrdiff_t>(shuffled.size() / 2));
  d.club.Write(kGolferFileName, GolferFile(shuffled));
  BuildIndex(d.m);
  ASSERT_EQ(d.m.recordCount, static_cast<int>(passwords.size()));
  for (int p = 1; p <= d.m.recordCount; ++p) {
    ASSERT_EQ(PasswordAt(d.m, p), passwords[static_cast<std::size_t>(p - 1)]);
  }
  for (const std::string& p : passwords) ASSERT_TRUE(PasswordInUse(d.m, p)) << p;
}

TEST(PasswordIndex, CapacityHoldsTheLargestFileAndRefusesALargerOne) {
  ModuleOnDisk d;
  // 32767 records, then one more: only the first bytes matter for the count.
  std::string bytes(static_cast<std::size_t>(kMaxGolfers) * kGolferRecordSize, ' ');
  for (int n = 0; n < kMaxGolfers; ++n) {
    std::string p = RaisePassword(std::to_string(n));
    // The password stands at the very start of a record; the rest stays blank. Record n + 1 gets
    // the number n as its password.
    std::memcpy(bytes.data() + static_cast<std::size_t>(n) * kGolferRecordSize, p.data(), p.size());
  }
  d.club.Write(kGolferFileName, bytes);
  BuildIndex(d.m);
  EXPECT_EQ(d.m.recordCount, kMaxGolfers);
  EXPECT_TRUE(GolferFileFull(d.m));
  GolferRecord buffer;
  EXPECT_TRUE(LookUpPassword(d.m, "32766", buffer));
  // Password 32766 is in the last record, 32767, so the largest record number still fits its index
  // entry.
  EXPECT_EQ(d.m.index[static_cast<std::size_t>(d.m.foundPosition - 1)].recordNumber, kMaxGolfers);

  // The add is refused before anything is written.
  EXPECT_EQ(ErrorOf([&] { AppendGolfer(d.m, Golfer("NEW", 1)); }), err::kBadRecordNumber);
  EXPECT_EQ(d.m.recordCount, kMaxGolfers);
  EXPECT_EQ(d.club.Read(kGolferFileName).size(), bytes.size());

  // A file that already holds more is refused with the index left empty.
  d.club.Write(kGolferFileName, bytes + std::string(kGolferRecordSize, ' '));
  d.m.progressFlag = true;
  // One record too many: the build fails as a whole, with a count of 0 and not the first 32767
  // records, and it clears the progress flag all the same.
  EXPECT_EQ(ErrorOf([&] { BuildIndex(d.m); }), err::kBadRecordNumber);
  EXPECT_EQ(d.m.recordCount, 0);
  EXPECT_FALSE(PasswordInUse(d.m, "1"));
  EXPECT_FALSE(d.m.progressFlag);
  // An add after the refusal cannot write over record 1.
  EXPECT_EQ(ErrorOf([&] { AppendGolfer(d.m, Golfer("NEW", 1)); }), err::kBadFileNameOrNumber);
  EXPECT_EQ(d.club.Read(kGolferFileName), bytes + std::string(kGolferRecordSize, ' '));
}

}  // namespace
}  // namespace bravello
