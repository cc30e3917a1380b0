#include "frame/golfers.h"

#include <algorithm>
#include <span>

#include "data/golfer_file.h"
#include "data/password_index.h"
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

}  // namespace

void BuildIndex(Module& m) {
  // Every build ends with the flag cleared, also one that a file error cuts short.
  struct ClearFlag {
    Module& m;
    ~ClearFlag() { m.progressFlag = false; }
  } clearFlag{m};
  Screen& screen = m.kit.screen;
  m.golferFile.reset();
  m.index.clear();
  m.recordCount = 0;
  m.golferFile = OpenGolferRecords(m.files(), kGolferFileName);
  std::int64_t count = GolferRecordsIn(m.golferFile->Length());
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
    ReadIndexEntries(*m.golferFile, static_cast<int>(count), m.index, m.recordBuffer);
    m.recordCount = static_cast<std::int16_t>(count);
    SortIndex(m);
    if (m.progressFlag) {
      m.kit.keyboard.Pause(1);
      SecondProgressBox(m.kit, m.recordCount);
    }
  }
  screen.SetCursorVisible(true);
}

void SortIndex(Module& m) { SortIndexEntries(std::span(m.index).first(InUse(m).size())); }

int FindPassword(const Module& m, std::string_view plainUpper) {
  return FindPasswordIn(InUse(m), plainUpper);
}

bool LookUpPassword(Module& m, std::string_view plainUpper, GolferRecord& buffer) {
  int position = FindPassword(m, plainUpper);
  if (position == 0) return false;
  ReadGolfer(m, m.index[static_cast<std::size_t>(position - 1)].recordNumber, buffer);
  m.foundPosition = static_cast<std::int16_t>(position);
  return true;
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
  record = ReadGolferRecord(OpenFile(m), n);
}

std::vector<GolferRecord> ReadAllGolfers(Module& m) { return ReadAllGolferRecords(OpenFile(m)); }

void WriteGolfer(Module& m, int n, const GolferRecord& record) {
  CheckGolferCapacity(n);
  SaveGolferRecord(OpenFile(m), n, record, m.recordCount);
}

void WriteFoundRecord(Module& m, const GolferRecord& record) {
  if (m.foundPosition < 1 || m.foundPosition > m.recordCount) {
    throw RunTimeError{err::kBadRecordNumber,
                       "no golfer found at index position " + std::to_string(m.foundPosition)};
  }
  WriteGolfer(m, m.index[static_cast<std::size_t>(m.foundPosition - 1)].recordNumber, record);
}

bool GolferFileFull(const Module& m) { return m.recordCount >= kMaxGolfers; }

void AppendGolfer(Module& m, const GolferRecord& record) {
  int n = m.recordCount + 1;
  WriteGolfer(m, n, record);
  m.recordCount = static_cast<std::int16_t>(n);
  m.index.resize(static_cast<std::size_t>(n));
  m.index[static_cast<std::size_t>(n - 1)] =
      IndexEntry{static_cast<std::int16_t>(n), record.password};
}

}  // namespace bravello
