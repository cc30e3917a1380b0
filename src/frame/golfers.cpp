/*
 * Finds golfers by password through a sorted index in memory and reads or writes their records in
 * the golfer file. BuildIndex opens the file, and reads and writes throw while it is not open. A
 * search gives an index position counted from 1, and the entry there gives the record number.
 * Writes take the append lock first and then call FollowGolferFile, so that the index they rely on
 * stays true until the record is saved.
 */
#include "frame/golfers.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>

#include "data/golfer_file.h"
#include "data/password_index.h"
#include "frame/club_watch.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello {

namespace {

RecordFile& OpenFile(Module& m) {
  if (!m.golferFile) throw RunTimeError{err::kBadFileNameOrNumber, "golfer file not open"};
  return *m.golferFile;
}

// Entries 1..recordCount: the index positions in use.
std::span<const IndexEntry> InUse(const Module& m) {
  // first() must not be asked for more than the vector holds, so the count is clamped: recordCount
  // 5 with 3 entries gives 3, and a negative count gives none.
  return std::span(m.index).first(static_cast<std::size_t>(
      std::clamp<int>(m.recordCount, 0, static_cast<int>(m.index.size()))));
}

void FirstProgressBox(Kit& kit) {
  DrawBox(kit, 7, 16, 9, 64, kLightCyan, kGreen, kBlack, "");
  PutCentred(kit, 8, 16, 64, kYellow, kGreen, " Sorting by Password and building the index...");
}

void SecondProgressBox(Kit& kit, int count) {
  DrawBox(kit, 18, 17, 20, 63, kBrightWhite, kCyan, kBlack, "");
  PutCentred(kit, 19, 17, 63, kLightCyan, kCyan,
             " " + std::to_string(count) + " records have been sorted and indexed.");
}

// Record n counted and written, held exclusively against the other programs' reads while it
// is. The index describes the file as it is (the caller let it follow under the append
// lock).
void SaveRecord(Module& m, int n, const GolferRecord& record) {
  CheckGolferCapacity(n);
  RecordFile& file = OpenFile(m);
  CountOwnSave(m);  // before the write (data/club_locks.h says why)
  RecordsHeld held(file, n, 1, LockKind::kExclusive);
  SaveGolferRecord(file, n, record, m.recordCount);
}

}  // namespace

void BuildIndex(Module& m) {
  // Every build ends with the flag cleared, also one that a file error cuts short.
  struct ClearFlag {
    Module& m;
    ~ClearFlag() { m.progressFlag = false; }
  } clearFlag{m};
  Screen& screen = m.kit.screen;
  // Taken before the file is opened and noted after the read, so a save that another program
  // counts in between is not marked as already read.
  const ClubCounters before = CountersNow(m);
  m.golferFile.reset();
  m.index.clear();
  m.recordCount = 0;
  m.golferFile = OpenGolferRecords(m.files(), kGolferFileName);
  std::int64_t count = GolferRecordsIn(m.golferFile->Length());
  // Compared while still 64 bits wide: narrowed to int16_t first, a count of 65537 would pass as
  // 1.
  if (count > kMaxGolfers) {
    m.golferFile.reset();  // nothing may read or write a file the index does not describe
    throw RunTimeError{err::kBadRecordNumber,
                       std::string(kGolferFileName) + " holds " + std::to_string(count) +
                           " records, more than the " + std::to_string(kMaxGolfers) +
                           " the system keeps"};
  }
  if (count > 0) {
    screen.SetCursorVisible(false);
    if (m.progressFlag) FirstProgressBox(m.kit);
    {
      RecordsHeld held(*m.golferFile, 1, 0, LockKind::kShared);
      ReadIndexEntries(*m.golferFile, static_cast<int>(count), m.index, m.recordBuffer);
    }
    // Set only once the entries are read, so a read that throws leaves no index position in use.
    // SortIndex needs it set, because it sorts only the first recordCount entries.
    m.recordCount = static_cast<std::int16_t>(count);
    SortIndex(m);
    NoteGolfersRead(m, before);
    if (m.progressFlag) {
      m.kit.keyboard.Pause(1);
      SecondProgressBox(m.kit, m.recordCount);
    }
  } else {
    NoteGolfersRead(m, before);
  }
  screen.SetCursorVisible(true);
}

void SortIndex(Module& m) { SortIndexEntries(std::span(m.index).first(InUse(m).size())); }

int FindPassword(const Module& m, std::string_view plainUpper) {
  return FindPasswordIn(InUse(m), plainUpper);
}

bool LookUpPassword(Module& m, std::string_view plainUpper, GolferRecord& buffer) {
  FollowGolferFile(m);
  int position = FindPassword(m, plainUpper);
  if (position == 0) return false;
  ReadGolfer(m, m.index[static_cast<std::size_t>(position - 1)].recordNumber, buffer);
  m.foundPosition = static_cast<std::int16_t>(position);
  return true;
}

Found LookUpToChange(Module& m, std::string_view plainUpper, GolferRecord& buffer,
                     RecordHold& hold) {
  hold.Release();
  FollowGolferFile(m);
  const int position = FindPassword(m, plainUpper);
  if (position == 0) return Found::kNotFound;
  const int n = m.index[static_cast<std::size_t>(position - 1)].recordNumber;
  if (!HoldRecord(m, n, hold)) return Found::kInUse;
  // Held now: the record as its last save left it (the index may have been a moment old).
  FollowGolferFile(m);
  const int now = FindPassword(m, plainUpper);
  // A sort may have moved the entry, so record numbers are compared and not positions. If the
  // first search gave record 7 and this one gives record 9, the hold on 7 is for the wrong golfer
  // and is dropped.
  if (now == 0 || m.index[static_cast<std::size_t>(now - 1)].recordNumber != n) {
    hold.Release();  // changed to another password meanwhile
    return Found::kNotFound;
  }
  ReadGolfer(m, n, buffer);
  m.foundPosition = static_cast<std::int16_t>(now);
  return Found::kFound;
}

bool PasswordInUse(const Module& m, std::string_view plainUpper) {
  return FindPassword(m, plainUpper) != 0;
}

std::string PasswordAt(const Module& m, int position) {
  if (position < 1 || position > static_cast<int>(InUse(m).size())) {
    throw RunTimeError{err::kBadRecordNumber, "index position " + std::to_string(position)};
  }
  return LowerPassword(m.index[static_cast<std::size_t>(position - 1)].key);
}

void ReadGolfer(Module& m, int n, GolferRecord& record) {
  CheckGolferCapacity(n);
  RecordFile& file = OpenFile(m);
  RecordsHeld held(file, n, 1, LockKind::kShared);
  record = ReadGolferRecord(file, n);
}

std::vector<GolferRecord> ReadAllGolfers(Module& m) { return ReadAllGolferRecords(OpenFile(m)); }

void WriteGolfer(Module& m, int n, const GolferRecord& record) {
  CheckGolferCapacity(n);
  // Shared is enough here: it keeps out appends, which take the lock exclusively, between the
  // follow and the save, while writes to other records may go on.
  AppendHeld appends(m.locks.get(), LockKind::kShared);
  FollowGolferFile(m);
  SaveRecord(m, n, record);
}

int FoundRecordNumber(const Module& m) {
  if (m.foundPosition < 1 || m.foundPosition > m.recordCount) {
    throw RunTimeError{err::kBadRecordNumber,
                       "no golfer found at index position " + std::to_string(m.foundPosition)};
  }
  return m.index[static_cast<std::size_t>(m.foundPosition - 1)].recordNumber;
}

void WriteFoundRecord(Module& m, const GolferRecord& record) {
  AppendHeld appends(m.locks.get(), LockKind::kShared);
  FollowGolferFile(m);
  const int n = FoundRecordNumber(m);
  if (m.locks && !m.locks->HoldsRecord(n)) {
    throw std::logic_error("a found record written without holding it");
  }
  SaveRecord(m, n, record);
}

bool SaveFoundRecord(Module& m, const GolferRecord& record) {
  const int n = FoundRecordNumber(m);
  if (m.index[static_cast<std::size_t>(m.foundPosition - 1)].key == record.password) {
    WriteFoundRecord(m, record);
    return true;
  }
  // A new password: the check and the save under the append lock, which every other check of
  // a password for a change or an add takes as well.
  AppendHeld appends(m.locks.get(), LockKind::kExclusive);
  FollowGolferFile(m);
  const int other = FindPassword(m, LowerPassword(record.password));
  // Finding the golfer's own record is no clash: with n = 7, a hit on record 7 goes on to the save
  // and a hit on record 12 returns false.
  if (other != 0 && m.index[static_cast<std::size_t>(other - 1)].recordNumber != n) return false;
  // WriteFoundRecord takes the append lock again, shared, while it is held exclusively here, so
  // AppendHeld must allow nesting within one program.
  WriteFoundRecord(m, record);
  return true;
}

bool GolferFileFull(const Module& m) { return m.recordCount >= kMaxGolfers; }

void AppendGolfer(Module& m, const GolferRecord& record) {
  AppendHeld appends(m.locks.get(), LockKind::kExclusive);
  FollowGolferFile(m);
  // Worked out after the follow, so records added by other programs are counted: with 12 records
  // now, the new one is 13 and goes into index[12]. When the file is full, SaveRecord refuses the
  // number before it writes.
  int n = m.recordCount + 1;
  SaveRecord(m, n, record);
  // The count and the index grow only after the save, so a write that throws leaves them as they
  // were. The new entry stands at the end whatever its key, and a binary search can miss it until
  // the index is sorted again.
  m.recordCount = static_cast<std::int16_t>(n);
  m.index.resize(static_cast<std::size_t>(n));
  m.index[static_cast<std::size_t>(n - 1)] =
      IndexEntry{static_cast<std::int16_t>(n), record.password};
}

bool AppendNewGolfer(Module& m, const GolferRecord& record) {
  AppendHeld appends(m.locks.get(), LockKind::kExclusive);
  FollowGolferFile(m);
  if (PasswordInUse(m, LowerPassword(record.password))) return false;
  AppendGolfer(m, record);
  return true;
}

}  // namespace bravello
