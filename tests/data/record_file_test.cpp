// The random-access record file and the golfer files over a real directory.
#include "data/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "data/golfer_file.h"
#include "harness/error_of.h"
#include "harness/file_faults.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::ErrorOf;
using test::TempClub;

GolferRecord Golfer(std::string_view password, std::int16_t card) {
  GolferRecord r;
  StorePassword(r, password);
  r.lastName.Set("LAST");
  r.cardNumber = card;
  r.addMark = 'A';
  return r;
}

TEST(RecordFile, CreatesAMissingFileAndNumbersRecordsFromOne) {
  TempClub club;
  RecordFile file(club.Files(), "ITEM.001", 4);
  EXPECT_EQ(file.Length(), 0U);
  EXPECT_EQ(club.Read("ITEM.001"), "");
  std::array<std::uint8_t, 4> two = {'B', 'B', 'B', 'B'};
  file.Write(2, two);
  EXPECT_EQ(club.Read("ITEM.001"), std::string("\0\0\0\0BBBB", 8));
  EXPECT_EQ(file.Count(), 2);
}

TEST(RecordFile, ReadsPastTheEndAsZeroBytes) {
  TempClub club;
  club.Write("F", "ABCDEF");  // one record of 4 and a partial one
  RecordFile file(club.Files(), "F", 4);
  EXPECT_EQ(file.Count(), 1);
  std::array<std::uint8_t, 4> buf{};
  file.Read(2, buf);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 4>{'E', 'F', 0, 0}));
  buf.fill(7);
  file.Read(9, buf);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 4>{}));

  std::array<std::uint8_t, 12> block{};
  block.fill(9);
  EXPECT_EQ(file.ReadBlock(1, 3, block), 1);
  EXPECT_EQ(std::string(block.begin(), block.end()), std::string("ABCDEF\0\0\0\0\0\0", 12));
}

TEST(RecordFile, RefusesRecordZeroAndWrongLengths) {
  TempClub club;
  RecordFile file(club.Files(), "F", 4);
  std::array<std::uint8_t, 4> four{};
  std::array<std::uint8_t, 3> three{};
  EXPECT_EQ(ErrorOf([&] { file.Read(0, four); }), err::kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file.Write(-1, four); }), err::kBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file.Write(1, three); }), err::kBadRecordLength);
  EXPECT_EQ(club.Read("F"), "");
}

TEST(GolferFile, PartialTailIsIgnoredAndTheNextRecordOverwritesIt) {
  TempClub club;
  std::string bytes;
  for (int n = 1; n <= 3; ++n) {
    GolferBytes b = EncodeGolfer(Golfer("P" + std::to_string(n), static_cast<std::int16_t>(n)));
    bytes.append(b.begin(), b.end());
  }
  bytes.append(100, 'x');
  club.Write(kGolferFileName, bytes);

  auto file = OpenGolferRecords(club.Files(), kGolferFileName);
  EXPECT_EQ(GolferRecordsIn(file->Length()), 3);
  std::vector<GolferRecord> all = ReadAllGolferRecords(*file);
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(LowerPassword(all[2].password), "P3");

  WriteGolferRecord(*file, 4, Golfer("P4", 4));
  std::string after = club.Read(kGolferFileName);
  ASSERT_EQ(after.size(), 4 * kGolferRecordSize);
  EXPECT_EQ(after.substr(0, 3 * kGolferRecordSize), bytes.substr(0, 3 * kGolferRecordSize));
  EXPECT_EQ(ReadGolferRecord(*file, 4), Golfer("P4", 4));
}

TEST(GolferFile, ReadsAllRecordsAcrossBlocks) {
  TempClub club;
  auto file = OpenGolferRecords(club.Files(), kGolferFileName);
  const int n = 5000;  // more than one block
  std::string bytes;
  for (int k = 1; k <= n; ++k) {
    GolferBytes b = EncodeGolfer(Golfer(std::to_string(k), static_cast<std::int16_t>(k)));
    bytes.append(b.begin(), b.end());
  }
  club.Write(kGolferFileName, bytes);
  std::vector<GolferRecord> all = ReadAllGolferRecords(*file);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(n));
  for (int k : {1, 4096, 4097, n}) {
    EXPECT_EQ(all[static_cast<std::size_t>(k - 1)].cardNumber, k);
    EXPECT_EQ(LowerPassword(all[static_cast<std::size_t>(k - 1)].password), std::to_string(k));
  }
}

// The operating system's failures reach the caller as the classic error numbers.
TEST(RecordFile, OsFailuresCarryTheirErrorNumbers) {
  TempClub club;
  EXPECT_EQ(ErrorOf([&] { OpenGolferRecords(club.Files(), kGolferFileName, OpenMode::kReadOnly); }),
            53);
  std::filesystem::create_directory(club.Path() + "/" + std::string(kGolferFileName));
  EXPECT_EQ(ErrorOf([&] { OpenGolferRecords(club.Files(), kGolferFileName); }), 54);
  EXPECT_EQ(ErrorOf([&] { PosixFileSystem missing(club.Path() + "/no-such-club"); }), 76);
}

// A disk that fills up while a record is written: error 61, and the file as it was before,
// without the part of the record that fitted.
TEST(RecordFile, DiskFullDuringAWriteIsError61AndKeepsTheWholeRecords) {
  TempClub club;
  auto file = OpenGolferRecords(club.Files(), kRemovedFileName);
  WriteGolferRecord(*file, 1, Golfer("ONE", 1));
  WriteGolferRecord(*file, 2, Golfer("TWO", 2));

  struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &old);
      oldHandler = std::signal(SIGXFSZ, SIG_IGN);
      rlimit lower = old;
      lower.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, oldHandler);
    }
  };
  {
    FileSizeLimit limit(2 * kGolferRecordSize + 50);
    EXPECT_EQ(ErrorOf([&] { WriteGolferRecord(*file, 3, Golfer("THREE", 3)); }), 61);
  }
  EXPECT_EQ(file->Count(), 2);
  EXPECT_EQ(file->Length(), 2 * kGolferRecordSize);
  EXPECT_EQ(ReadGolferRecord(*file, 2), Golfer("TWO", 2));
}

// A write that fails part-way (a device error after the first bytes) puts the old bytes of
// the records it replaces back and cuts off what it appended: one record in the middle or past
// the end, or a block of records replacing two and appending two.
TEST(RecordFile, AWriteFailingPartWayLeavesTheFileAsBefore) {
  const struct {
    std::int64_t first, count;
  } cases[] = {{2, 1}, {4, 1}, {2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.count));
    TempClub club;
    {
      auto file = OpenGolferRecords(club.Files(), kGolferFileName);
      for (std::int16_t i = 1; i <= 3; ++i)
        WriteGolferRecord(*file, i, Golfer("G" + std::to_string(i), i));
    }
    const std::string before = club.Read("ITEM.001");
    std::vector<std::uint8_t> block;
    for (std::int64_t i = 0; i < c.count; ++i) {
      GolferBytes b = EncodeGolfer(Golfer("NEW", static_cast<std::int16_t>(9 + i)));
      block.insert(block.end(), b.begin(), b.end());
    }
    // Operation 1 opens the file; the write's own read of the old bytes comes before it. The
    // fault lets 300 bytes through: more than a record.
    test::FaultyFileSystem faulty(club.Files(), test::Fault{c.first < 4 ? 3 : 2, EIO, 300});
    auto file = OpenGolferRecords(faulty, kGolferFileName);
    EXPECT_EQ(ErrorOf([&] { file->WriteBlock(c.first, c.count, block); }), 57);
    EXPECT_EQ(faulty.Failed(), "write ITEM.001");
    EXPECT_EQ(club.Read("ITEM.001"), before);
  }
}

// Appended records reach the file a whole block at a time, and the rest at Flush.
TEST(RecordFile, AnAppenderWritesWholeBlocks) {
  TempClub club;
  auto file = OpenGolferRecords(club.Files(), kPurgeWorkFileName, OpenMode::kCreateNew);
  WriteGolferRecord(*file, 1, Golfer("FIRST", 1));
  RecordAppender appender(*file, 2, 4);
  for (std::int16_t i = 2; i <= 11; ++i) {
    appender.Append(EncodeGolfer(Golfer("G" + std::to_string(i), i)));
    EXPECT_EQ(file->Count(), 1 + (i - 1) / 4 * 4) << i;
  }
  EXPECT_EQ(appender.Next(), 12);
  appender.Flush();
  ASSERT_EQ(file->Count(), 11);
  for (std::int16_t i = 2; i <= 11; ++i)
    EXPECT_EQ(ReadGolferRecord(*file, i), Golfer("G" + std::to_string(i), i));
}

}  // namespace
}  // namespace bravello
