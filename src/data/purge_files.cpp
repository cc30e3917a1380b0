#include "data/purge_files.h"

#include "data/golfer_file.h"

namespace bravello {

namespace {

constexpr std::string_view kGolfers = kGolferFileName;
constexpr std::string_view kOld = kOldGolferFileName;
constexpr std::string_view kWork = kPurgeWorkFileName;

bool IsEmptyFile(FileSystem& files, std::string_view name) {
  return files.Open(name, OpenMode::kReadOnly)->Length() == 0;
}

void Durably(FileSystem& files, auto&& step) {
  step();
  files.SyncDirectory();
}

}  // namespace

PurgeState ReadPurgeState(FileSystem& files) {
  bool golfers = files.Exists(kGolfers);
  bool old = files.Exists(kOld);
  bool work = files.Exists(kWork);
  if (golfers && old && work) return PurgeState::kAmbiguous;
  if (golfers && old) return PurgeState::kNotCleanedUp;
  if (golfers && work) return PurgeState::kNotCommitted;
  if (old && work) return PurgeState::kBetweenRenames;
  if (old) return PurgeState::kWorkFileLost;
  if (work) return PurgeState::kWorkFileOnly;
  return PurgeState::kClean;
}

std::optional<std::string> DescribePurgeLeftovers(FileSystem& files) {
  switch (ReadPurgeState(files)) {
    case PurgeState::kClean:
      return std::nullopt;
    case PurgeState::kNotCommitted:
      return "ITEM.010 left by a purge cut off before its renames (ITEM.001 is whole)";
    case PurgeState::kBetweenRenames:
      return "ITEM.001 missing, ITEM.050 and ITEM.010 left by a purge cut off between its renames";
    case PurgeState::kNotCleanedUp:
      return "ITEM.050 left by a purge cut off after its renames";
    case PurgeState::kWorkFileLost:
      return "ITEM.001 missing, ITEM.050 left by an interrupted purge";
    case PurgeState::kWorkFileOnly:
      return "ITEM.001 missing, ITEM.010 left by an interrupted purge";
    case PurgeState::kAmbiguous:
      return "ITEM.050 and ITEM.010 left beside ITEM.001 by an interrupted purge";
  }
  return std::nullopt;
}

void RecoverInterruptedPurge(FileSystem& files) {
  switch (ReadPurgeState(files)) {
    case PurgeState::kClean:
      return;
    case PurgeState::kNotCommitted:
      Durably(files, [&] { files.Remove(kWork); });
      return;
    case PurgeState::kAmbiguous:
      if (IsEmptyFile(files, kGolfers)) {
        Durably(files, [&] { files.Remove(kGolfers); });
        RecoverInterruptedPurge(files);
      } else {
        Durably(files, [&] { files.Remove(kWork); });
      }
      return;
    case PurgeState::kBetweenRenames:
      Durably(files, [&] { files.Rename(kWork, kGolfers); });
      Durably(files, [&] { files.Remove(kOld); });
      return;
    case PurgeState::kNotCleanedUp:
      Durably(files, [&] { files.Remove(kOld); });
      return;
    case PurgeState::kWorkFileLost:
      Durably(files, [&] { files.Rename(kOld, kGolfers); });
      return;
    case PurgeState::kWorkFileOnly:
      Durably(files, [&] { files.Rename(kWork, kGolfers); });
      return;
  }
}

void CommitPurge(FileSystem& files) {
  // The work file's directory entry is durable before the old golfer file moves aside: from the
  // first rename on, ITEM.050 beside ITEM.010 always means a complete work file.
  files.SyncDirectory();
  files.Rename(kGolfers, kOld);
  try {
    Durably(files, [&] { files.Rename(kWork, kGolfers); });
    Durably(files, [&] { files.Remove(kOld); });
  } catch (...) {
    try {
      RecoverInterruptedPurge(files);
    } catch (...) {
      // The start of the next main loop or of the next program tries again.
    }
    throw;
  }
}

}  // namespace bravello
