/*
 * Converts passwords between their plain and stored forms, and reads and writes golfer records by
 * number on top of RecordFile. Single records pass through EncodeGolfer or DecodeGolfer on their
 * way to or from the file, while a whole-file read holds a shared lock and decodes from a block
 * buffer. A save runs its capacity and count checks first, then writes, then flushes, so a refused
 * save changes nothing.
 */
#include "data/golfer_file.h"

#include <algorithm>

#include "platform/errors.h"

namespace bravello {

namespace {

// 255 - 100 = 155: a higher character would wrap when raised and could not be told from another
// one.
constexpr int kHighestStorable = 255 - kPasswordOffset;

// Records per block read: large enough that a whole file takes a few system calls.

}  // namespace

std::string RaisePassword(std::string_view plain) {
  std::string out(plain);
  // Goes through unsigned char because plain char may be signed; 'A' (65) becomes 165.
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) + kPasswordOffset);
  return out;
}

// Blanks are trimmed while the bytes are still raised. A blank that belongs to the password is
// stored as 132, so only padding (32) is dropped. No terminating zero is written; the caller has
// to use the returned length.
std::size_t LowerPasswordInto(const FixedText<kPasswordWidth>& stored, char* out) {
  const auto& bytes = stored.Bytes();
  std::size_t n = kPasswordWidth;
  while (n > 0 && bytes[n - 1] == ' ') --n;
  for (std::size_t k = 0; k < n; ++k) {
    out[k] = static_cast<char>(static_cast<unsigned char>(bytes[k]) - kPasswordOffset);
  }
  return n;
}

std::string LowerPassword(const FixedText<kPasswordWidth>& stored) {
  char plain[kPasswordWidth];
  return std::string(plain, LowerPasswordInto(stored, plain));
}

// Set cuts a longer password to 8 characters without a word, so callers that must refuse one ask
// CanStorePassword first.
void StorePassword(GolferRecord& record, std::string_view plain) {
  record.password.Set(RaisePassword(plain));
}

bool CanStorePassword(std::string_view plain) {
  if (plain.empty() || plain.size() > kPasswordWidth) return false;
  return std::all_of(plain.begin(), plain.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    // 127 is the delete control character, which the test against blank does not catch.
    return c >= ' ' && c != 127 && !(c >= 'a' && c <= 'z') && c <= kHighestStorable;
  });
}

std::unique_ptr<RecordFile> OpenGolferRecords(FileSystem& files, std::string_view name,
                                              OpenMode mode) {
  return std::make_unique<RecordFile>(files, std::string(name), kGolferRecordSize, mode);
}

std::unique_ptr<RecordFile> CreateGolferReplacement(FileSystem& files, std::string_view name,
                                                    std::string_view replaces) {
  return std::make_unique<RecordFile>(files.CreateReplacement(name, replaces), std::string(name),
                                      kGolferRecordSize);
}

GolferRecord ReadGolferRecord(RecordFile& file, std::int64_t n) {
  GolferBytes bytes;
  file.Read(n, bytes);
  return DecodeGolfer(bytes);
}

void WriteGolferRecord(RecordFile& file, std::int64_t n, const GolferRecord& record) {
  file.Write(n, EncodeGolfer(record));
}

std::vector<GolferRecord> ReadAllGolferRecords(RecordFile& file) {
  // Taken before the length is read and held until the function returns, so the count and the
  // blocks are read under the same lock.
  RecordsHeld held(file, 1, 0, LockKind::kShared);  // no record is read half written
  std::int64_t count = GolferRecordsIn(file.Length());
  std::vector<GolferRecord> out;
  out.reserve(static_cast<std::size_t>(count));
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kGolferBlockRecords) *
                                  kGolferRecordSize);
  // For 10000 records the blocks start at 1, 4097 and 8193, and the last one wants 1808.
  for (std::int64_t first = 1; first <= count; first += kGolferBlockRecords) {
    std::int64_t want = std::min(kGolferBlockRecords, count - first + 1);
    std::int64_t got = file.ReadBlock(first, want, block);
    for (std::int64_t k = 0; k < got; ++k) {
      auto at = block.data() + static_cast<std::size_t>(k) * kGolferRecordSize;
      out.push_back(
          DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(at, kGolferRecordSize)));
    }
    if (got < want) break;  // the file shrank meanwhile
  }
  return out;
}

void CheckGolferCapacity(std::int64_t n) {
  // Record 32767 still passes; 32768 is the first one refused.
  if (n > kMaxGolfers) {
    throw RunTimeError{err::kBadRecordNumber,
                       std::string(kGolferFileName) + ": record " + std::to_string(n) +
                           " is beyond the " + std::to_string(kMaxGolfers) + " the system keeps"};
  }
}

void SaveGolferRecord(RecordFile& file, std::int64_t n, const GolferRecord& record,
                      std::int64_t recordCount) {
  CheckGolferCapacity(n);
  // The index's count must match the file exactly; a longer file is refused just like a shorter
  // one.
  if (std::int64_t count = file.Count(); count != recordCount) {
    throw RunTimeError{err::kBadRecordNumber, std::string(kGolferFileName) + " holds " +
                                                  std::to_string(count) + " records, the index " +
                                                  std::to_string(recordCount)};
  }
  WriteGolferRecord(file, n, record);
  file.Sync();
}

// The default mode, kOpenOrCreate, does the creating; resetting the returned pointer closes the
// file at once.
void EnsureRemovedFile(FileSystem& files) { OpenGolferRecords(files, kRemovedFileName).reset(); }

}  // namespace bravello
