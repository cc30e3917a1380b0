#include "manager/purge.h"

#include <vector>

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "data/purge_files.h"
#include "frame/club_hold.h"
#include "frame/club_watch.h"
#include "frame/golfers.h"
#include "frame/journal_log.h"
#include "kit/input.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello {

namespace {

void DrawWarning(Kit& kit) {
  DrawHeader(kit, bar::kDelete, "D E L E T I N G   R E C O R D S");
  DrawBox(kit, 9, 14, 14, 64, kLightRed, kBlue, kBlack, " <><>  W A R N I N G  <><> ");
  PutCentred(kit, 10, 14, 64, kLightRed, kBlue, "   This procedure searches the GOLF.DAT file  ");
  PutCentred(kit, 11, 14, 64, kLightRed, kBlue, " removing all records marked for deletion.    ");
  PutCentred(kit, 12, 14, 64, kLightRed, kBlue, "   These removed records are then added to a  ");
  PutCentred(kit, 13, 14, 64, kLightRed, kBlue, " sequential file named OLD.DAT.               ");
}

// Esc or Q: false; D: true; every other key is ignored.
bool ConfirmPurge(Kit& kit) {
  kit.screen.SetColour(kLightCyan, kBlue);
  for (;;) {
    GetKey(kit);
    if (IsEscOrQ(kit)) return false;
    if (kit.lastKey == "D") return true;
  }
}

// The purge's open work files; closed however the purge ends. A purge abandoned before its
// commit (a trapped key, SIGTERM or SIGHUP at a wait, a file error) leaves no work file behind.
struct PurgeFiles {
  explicit PurgeFiles(Module& module) : m(module) {
    m.workFile = CreateGolferReplacement(m.files(), kPurgeWorkFileName, kGolferFileName);
    try {
      m.removedFile = OpenGolferRecords(m.files(), kRemovedFileName);
    } catch (...) {
      Close();  // a constructor that throws has no destructor run
      throw;
    }
  }
  ~PurgeFiles() { Close(); }
  PurgeFiles(const PurgeFiles&) = delete;
  PurgeFiles& operator=(const PurgeFiles&) = delete;
  Module& m;
  bool written = false;  // every file the commit moves into place is on the disk

 private:
  void Close() {
    m.workFile.reset();
    m.removedFile.reset();
    if (written) return;
    try {
      DropPurgeWorkFiles(m.files());
    } catch (const RunTimeError&) {
      // The next start of a module or of its main loop drops them.
    }
  }
};

// Flushes the work file and writes the removed-records file to be, after the records earlier
// purges left in ITEM.099: everything the commit moves into place is on the disk before it.
void WriteOut(PurgeFiles& files, const std::vector<GolferRecord>& removed) {
  Module& m = files.m;
  m.workFile->Sync();
  WriteNewRemovedFile(m.files(), *m.removedFile, removed);
  files.written = true;
}

}  // namespace

void PurgeMarked(Module& m, GolferRecord& record) {
  Kit& kit = m.kit;
  DrawWarning(kit);
  if (!ConfirmPurge(kit)) return;
  // No other program is inside an operation from here until the index is built again: none
  // reads or writes a record whose number the purge changes. Then the golfers as they are now.
  std::optional<WholeFileHold> alone = StartWholeFile(m);
  if (!alone) return;
  FollowGolferFile(m);

  DrawHeader(kit, bar::kNone, "D E L E T I N G   D A T A");
  kit.screen.SetCursorVisible(false);
  const int n = m.recordCount;
  int keptCount = 0;
  // The removed records reach ITEM.099 only through the commit, so that a purge abandoned before
  // it leaves ITEM.099 and the removed count as they were.
  std::vector<GolferRecord> removed;
  {
    PurgeFiles files(m);
    RecordAppender kept(*m.workFile, 1, static_cast<std::size_t>(kGolferBlockRecords));
    // The golfer file read once, in blocks; the directory is this program's while it runs.
    const std::vector<GolferRecord> golfers = ReadAllGolfers(m);
    for (int i = 1; i <= n; ++i) {
      DrawBox(kit, 13, 17, 15, 52, kLightCyan, kBrown, kBlack, "");
      PutCentred(kit, 14, 19, 50, kYellow, kBrown, "Checking Record Number: " + JoinedNumber(i));
      m.currentPassword = PasswordAt(m, i);
      kit.keyboard.Pause(1);
      // The record of entry i itself: with two records of one password (a damaged file) a
      // look-up by password would find the same one twice and drop the other.
      const int at = m.index[static_cast<std::size_t>(i - 1)].recordNumber;
      if (at >= 1 && at <= static_cast<int>(golfers.size())) {
        record = golfers[static_cast<std::size_t>(at - 1)];
      } else {
        ReadGolfer(m, at, record);  // a file cut short meanwhile: past its end, zero bytes
      }
      m.foundPosition = static_cast<std::int16_t>(i);
      if (record.deleteMark != '*') {
        kept.Append(EncodeGolfer(record));
        continue;
      }
      removed.push_back(record);
      DrawBox(kit, 16, 20, 18, 62, kLightCyan, kWhite, kBlack, "");
      PutCentred(kit, 17, 22, 60, kBlue, kWhite,
                 "Putting " + JoinedNumber(static_cast<int>(removed.size())) + " record(s) in " +
                     std::string(kRemovedFileName));
      kit.keyboard.Pause(1);
    }

    DrawBox(kit, 11, 11, 13, 55, kBrightWhite, kBlue, kBlack, "");
    keptCount = static_cast<int>(kept.Next() - 1);
    PutCentred(
        kit, 12, 14, 53, kLightCyan, kBlue,
        std::string(kGolferFileName) + " now contains " + JoinedNumber(keptCount) + " record(s)");

    // From here to the end of the commit nothing waits, so neither a trapped key nor a signal
    // (acted on at the next wait) can cut it short; a crash is completed or rolled back whole by
    // the next start. A leftover old golfer file would stop the first rename: refuse first.
    if (m.files().Exists(kOldGolferFileName)) {
      throw RunTimeError{err::kFileAlreadyExists,
                         std::string(kOldGolferFileName) + " is in the way of the purge"};
    }
    kept.Flush();
    WriteOut(files, removed);
  }
  m.golferFile.reset();
  CommitPurge(m.files());
  if (!removed.empty()) m.removedCount = static_cast<std::int16_t>(removed.size());
  Journal(m, PurgeEntries(removed, n, keptCount));

  m.progressFlag = true;
  BuildIndex(m);
  alone->End();  // the others go on with the new golfer file while this one waits for a key

  DrawBox(kit, 13, 38, 15, 68, kBrightWhite, kMagenta, kBlack, "");
  PutCentred(kit, 14, 38, 68, Blinking(kYellow), kMagenta, " Press any key to continue !");
  kit.screen.SetColour(kLightCyan, kBlue);
  GetKey(kit);
}

}  // namespace bravello
