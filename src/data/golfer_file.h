// The golfer file ITEM.001 and the files of the same 186-byte records, record numbering and
// the stored form of passwords.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/club_files.h"
#include "data/fixed_text.h"
#include "data/golfer_record.h"
#include "data/index_types.h"
#include "data/record_file.h"

namespace bravello {

// The width of the password field.
constexpr std::size_t kPasswordWidth = 8;

// Added to every password character before it is stored, the same in every program of the
// suite. 100 lifts every character a password may hold (blank 32 to Z 90) to 132-190: above the
// blank, so that stored passwords compare byte by byte in the order of the plain ones and the
// blank padding can never be mistaken for a raised character; and within one byte for every
// printable ASCII character (126 -> 226), so that nothing a user can type wraps.
constexpr int kPasswordOffset = 100;

// The stored form of a plain password: each character raised by kPasswordOffset (same length).
std::string RaisePassword(std::string_view plain);
// The plain password of a stored field: trailing blanks removed, each character lowered.
std::string LowerPassword(const FixedText<kPasswordWidth>& stored);
// Lowers the stored field into out (at least 8 characters); returns the plain length.
std::size_t LowerPasswordInto(const FixedText<kPasswordWidth>& stored, char* out);
// Puts the plain password, raised, into the record's password field (blank-padded).
void StorePassword(GolferRecord& record, std::string_view plain);
// True when the plain password can be stored and found again: 1 to 8 characters, none a
// control character or a lower-case letter (keys are upper-cased, so it could never be typed),
// and none so high that raising it would leave the byte (above 255 - kPasswordOffset).
bool CanStorePassword(std::string_view plain);

// Records read or written in one go by a pass over a whole file (about 760 KB).
constexpr std::int64_t kGolferBlockRecords = 4096;

// Whole records in a file of this many bytes; a partial tail record does not count.
constexpr std::int64_t GolferRecordsIn(std::uint64_t length) {
  return static_cast<std::int64_t>(length / kGolferRecordSize);
}

// Any file of golfer records (ITEM.001, ITEM.099, ITEM.010, ITEM.050), opened through the
// file system and read or written one whole record at a time. Errors are RunTimeErrors.
std::unique_ptr<RecordFile> OpenGolferRecords(FileSystem& files, std::string_view name,
                                              OpenMode mode = OpenMode::kOpenOrCreate);
// A new, empty work file of golfer records that is to take the place of `replaces` (ITEM.010
// for ITEM.001, ITEM.099.new for ITEM.099): error 58 when `name` is taken, and the mode, group
// and owner of `replaces` (FileSystem::CreateReplacement).
std::unique_ptr<RecordFile> CreateGolferReplacement(FileSystem& files, std::string_view name,
                                                    std::string_view replaces);
// Record n (1-based); a record past the end reads as zero bytes.
GolferRecord ReadGolferRecord(RecordFile& file, std::int64_t n);
void WriteGolferRecord(RecordFile& file, std::int64_t n, const GolferRecord& record);
// Every whole record of the file in file order, read in large blocks, with none half written by
// another program.
std::vector<GolferRecord> ReadAllGolferRecords(RecordFile& file);

// Capacity. recordCount is a 16-bit count, so the system keeps at most kMaxGolfers records.
// - The index build refuses a golfer file of more with RunTimeError 63 (bad record number),
//   which the error trap shows; nothing reads or writes the file then, so no record is lost
//   and the count never wraps.
// - No module writes past record kMaxGolfers: a save or an append refuses it with error 63
//   before anything is written. The add dialog checks that the file is not full first.
constexpr int kGolferCapacity = kMaxGolfers;

// Refuses a record number beyond kMaxGolfers with error 63.
void CheckGolferCapacity(std::int64_t n);

// Saves record n (1..kMaxGolfers) of a golfer file that an index of `recordCount` records
// describes, flushed to the disk before it returns: a save the user has seen done stays done,
// also through a power cut. Error 63, with nothing written, for a number beyond kMaxGolfers or
// a file that no longer holds recordCount records (cut short or grown from outside the suite,
// the record would land at the wrong place).
void SaveGolferRecord(RecordFile& file, std::int64_t n, const GolferRecord& record,
                      std::int64_t recordCount);

// Opens and closes ITEM.099, which leaves an empty one when it is missing (start-up).
void EnsureRemovedFile(FileSystem& files);

}  // namespace bravello
