#include "data/reinstate.h"

#include <vector>

#include "data/club_files.h"
#include "data/golfer_file.h"
#include "data/purge_files.h"
#include "data/record_file.h"
#include "platform/errors.h"

namespace bravello {

namespace {

std::vector<GolferRecord> WholeRecords(FileSystem& files, std::string_view name) {
  if (!files.Exists(name)) return {};
  return ReadAllGolferRecords(*OpenGolferRecords(files, name, OpenMode::kReadOnly));
}

// A new work file of the records, written in blocks and flushed.
void WriteWorkFile(FileSystem& files, std::string_view name, std::string_view replaces,
                   const std::vector<GolferRecord>& records) {
  std::unique_ptr<RecordFile> out = CreateGolferReplacement(files, name, replaces);
  RecordAppender appender(*out, 1, static_cast<std::size_t>(kGolferBlockRecords));
  for (const GolferRecord& r : records) appender.Append(EncodeGolfer(r));
  appender.Flush();
  out->Sync();
}

}  // namespace

GolferRecord ReinstateRemovedGolfer(FileSystem& files, std::int64_t n) {
  std::vector<GolferRecord> golfers = WholeRecords(files, kGolferFileName);
  std::vector<GolferRecord> removed = WholeRecords(files, kRemovedFileName);
  if (n < 1 || n > static_cast<std::int64_t>(removed.size())) {
    throw RunTimeError{err::kBadRecordNumber, "ITEM.099 holds no record " + std::to_string(n)};
  }
  // Without ITEM.001 a cut-off reinstate would look like a purge whose golfer file is lost and
  // whose work files are complete: an empty one keeps it one that is rolled back.
  if (!files.Exists(kGolferFileName)) {
    OpenGolferRecords(files, kGolferFileName);
    files.SyncDirectory();
  }
  GolferRecord back = removed[static_cast<std::size_t>(n - 1)];
  back.deleteMark = ' ';
  golfers.push_back(back);
  removed.erase(removed.begin() + (n - 1));
  try {
    WriteWorkFile(files, kPurgeWorkFileName, kGolferFileName, golfers);
    WriteWorkFile(files, kNewRemovedFileName, kRemovedFileName, removed);
  } catch (...) {
    try {
      DropPurgeWorkFiles(files);
    } catch (const RunTimeError&) {
      // The next start of a module drops them.
    }
    throw;
  }
  CommitPurge(files);
  return back;
}

}  // namespace bravello
