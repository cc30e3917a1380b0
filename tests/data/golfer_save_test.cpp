#include <gtest/gtest.h>

#include "data/golfer_file.h"
#include "frame/golfers.h"
#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/scenario.h"

namespace bravello::test {
namespace {

// A save is flushed to the disk before the operation reports it done: after the last write of
// ITEM.001 comes a sync of it.
TEST(GolferSave, EverySaveReachesTheDiskBeforeItReturns) {
  Program p(kMardek);
  WriteGolfers(p.dir, {MakeGolfer("ALPHA", "Adams", "Ann", 1)});
  std::vector<FileOp> ops;
  HookedFileSystem hooked(p.machine.Posix(), [&](const FileOp& op) { ops.push_back(op); });
  p.machine.SetFileSystem(&hooked);
  BuildIndex(p.module);

  auto syncedAfterLastWrite = [&] {
    bool pending = false;
    for (const FileOp& op : ops) {
      if (op.name != kGolferFileName) continue;
      if (op.kind == FileOpKind::kWrite) pending = true;
      if (op.kind == FileOpKind::kSync) pending = false;
    }
    return !pending;
  };
  AppendGolfer(p.module, MakeGolfer("BRAVO", "Brown", "Bob", 2));
  EXPECT_TRUE(syncedAfterLastWrite()) << "an added golfer";
  ops.clear();
  WriteGolfer(p.module, 1, MakeGolfer("ALPHA", "Adams", "Anne", 1));
  EXPECT_TRUE(syncedAfterLastWrite()) << "a changed golfer";
  ASSERT_EQ(ReadGolfers(p.dir).size(), 2U);
}

}  // namespace
}  // namespace bravello::test
