/*
 * Moves golfer records in blocks through one buffer, so the buffer stays the same size however
 * long the file is. One function walks a file and hands decoded records to a callback; the other
 * copies raw bytes into a work file, adds records that are already encoded and swaps the result
 * in. The swap comes after the work file is flushed and closed, so a failure before it leaves the
 * golfer file untouched.
 */
#include "data/golfer_append.h"

#include <algorithm>
#include <vector>

#include "data/club_files.h"
#include "data/golfer_file.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// Records a block holds: about 64 KiB.
constexpr std::int64_t kBlockRecords = 352;

}  // namespace

void ForEachGolferRecord(FileSystem& files, std::string_view name,
                         const std::function<void(std::int64_t, const GolferRecord&)>& visit) {
  if (!files.Exists(name)) return;
  std::unique_ptr<RecordFile> file = OpenGolferRecords(files, name, OpenMode::kReadOnly);
  const std::int64_t count = GolferRecordsIn(file->Length());
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kBlockRecords) * kGolferRecordSize);
  for (std::int64_t first = 1; first <= count; first += kBlockRecords) {
    // With 400 records the first block wants 352 and the second, from record 353, only 400 - 353 +
    // 1 = 48.
    const std::int64_t want = std::min(kBlockRecords, count - first + 1);
    const std::int64_t got = file->ReadBlock(first, want, block);
    for (std::int64_t k = 0; k < got; ++k) {
      const std::uint8_t* at = block.data() + static_cast<std::size_t>(k) * kGolferRecordSize;
      // The decoded record is a temporary that lives only for this call, so a visitor that needs
      // it later has to copy it.
      visit(first + k,
            DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(at, kGolferRecordSize)));
    }
    if (got < want) break;  // the file shrank meanwhile
  }
}

void AppendGolfersWhole(FileSystem& files, std::int64_t keep, std::span<const GolferBytes> added) {
  const std::size_t blockBytes = static_cast<std::size_t>(kBlockRecords) * kGolferRecordSize;
  std::vector<std::uint8_t> block(blockBytes);
  // A work file left by an import that was cut off goes first (removing an entry never touches
  // what a link there leads to); the new one is made exclusively, with the golfer file's mode,
  // group and owner.
  if (files.Exists(kNewGolferFileName)) files.Remove(kNewGolferFileName);
  {
    std::unique_ptr<FileHandle> out = files.CreateReplacement(kNewGolferFileName, kGolferFileName);
    try {
      std::uint64_t at = 0;
      // Counted in whole records, so a partial record at the end of the old file is not carried
      // over.
      const std::uint64_t kept = static_cast<std::uint64_t>(keep) * kGolferRecordSize;
      if (kept > 0) {
        std::unique_ptr<FileHandle> in = files.Open(kGolferFileName, OpenMode::kReadOnly);
        while (at < kept) {
          const std::size_t want =
              static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes, kept - at));
          const std::size_t got = in->ReadAt(at, std::span(block.data(), want));
          if (got != want) {
            throw RunTimeError{err::kBadRecordNumber,
                               std::string(kGolferFileName) + " shrank while it was copied"};
          }
          out->WriteAt(at, std::span<const std::uint8_t>(block.data(), got));
          at += got;
        }
      }
      // Writing goes on at the offset the copy reached: after 2 kept records that is byte 372.
      for (std::size_t first = 0; first < added.size();) {
        std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(kBlockRecords), added.size() - first);
        for (std::size_t k = 0; k < n; ++k) {
          std::copy(added[first + k].begin(), added[first + k].end(),
                    block.begin() + static_cast<std::ptrdiff_t>(k * kGolferRecordSize));
        }
        out->WriteAt(at, std::span<const std::uint8_t>(block.data(), n * kGolferRecordSize));
        at += n * kGolferRecordSize;
        first += n;
      }
      out->Sync();
    } catch (...) {
      // Closes the handle before the file is removed; a failed removal is swallowed so that the
      // rethrow below still passes on the first error.
      out.reset();
      try {
        files.Remove(kNewGolferFileName);
      } catch (...) {
      }
      throw;
    }
  }
  files.Replace(kNewGolferFileName, kGolferFileName);
  // Makes the change of name itself last through a power cut, not just the file's contents.
  files.SyncDirectory();
}

}  // namespace bravello
