#include "data/password_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "frame/module.h"
#include "kit/screen.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// Records per block read during the build (about 760 KB).
constexpr std::int64_t kBuildBlock = 4096;

// The 8-byte key as one number whose order is the keys' byte-by-byte order.
std::uint64_t KeyOrder(const FixedText<kPasswordWidth>& key) {
  std::uint64_t order = 0;
  for (char c : key.Bytes()) order = (order << 8) | static_cast<unsigned char>(c);
  return order;
}

int InUse(const Module& m) {
  return std::min(static_cast<int>(m.recordCount), static_cast<int>(m.index.size()));
}

void FirstProgressBox(Kit& kit) {
  DrawBox(kit, 7, 16, 9, 64, 11, 2, 0, "");
  PutCentred(kit, 8, 16, 64, 14, 2, " Sorting by Password and building the index...");
}

void SecondProgressBox(Kit& kit, int count) {
  DrawBox(kit, 18, 17, 20, 63, 15, 3, 0, "");
  PutCentred(kit, 19, 17, 63, 11, 3,
             " " + std::to_string(count) + " records have been sorted and indexed.");
}

// Fills entries 1..count from the file. Reading every record into the record buffer in turn
// leaves the same end state as reading blocks, taking each record's key and decoding only the
// last record into the buffer, which costs a few system calls instead of one per record.
void FillIndex(Module& m, int count) {
  RecordFile& file = *m.golferFile;
  m.index.assign(static_cast<std::size_t>(count), IndexEntry{});
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::min<std::int64_t>(kBuildBlock, count)) * kGolferRecordSize);
  for (std::int64_t first = 1; first <= count; first += kBuildBlock) {
    std::int64_t want = std::min<std::int64_t>(kBuildBlock, count - first + 1);
    file.ReadBlock(first, want, block);  // a record past the end reads as zero bytes
    for (std::int64_t k = 0; k < want; ++k) {
      IndexEntry& e = m.index[static_cast<std::size_t>(first - 1 + k)];
      e.recordNumber = static_cast<std::int16_t>(first + k);
      std::memcpy(e.key.Bytes().data(),
                  block.data() + k * static_cast<std::int64_t>(kGolferRecordSize), kPasswordWidth);
    }
    if (first + want > count) {
      const std::uint8_t* last =
          block.data() + (want - 1) * static_cast<std::int64_t>(kGolferRecordSize);
      m.recordBuffer =
          DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(last, kGolferRecordSize));
    }
  }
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
    FillIndex(m, static_cast<int>(count));
    m.recordCount = static_cast<std::int16_t>(count);
    SortIndex(m);
    if (m.progressFlag) {
      m.kit.keyboard.Pause(1);
      SecondProgressBox(m.kit, m.recordCount);
    }
  }
  screen.SetCursorVisible(true);
}

void SortIndex(Module& m) {
  auto end = m.index.begin() + InUse(m);
  std::sort(m.index.begin(), end, [](const IndexEntry& a, const IndexEntry& b) {
    return KeyOrder(a.key) < KeyOrder(b.key);
  });
}

int FindPassword(const Module& m, std::string_view typed) {
  int low = 1;
  int high = InUse(m);
  while (low <= high) {
    int middle = (low + high) / 2;
    char plain[kPasswordWidth];
    std::string_view key(
        plain, LowerPasswordInto(m.index[static_cast<std::size_t>(middle - 1)].key, plain));
    int order = typed.compare(key);  // by character code; a leading part is the smaller
    if (order == 0) return middle;
    if (order > 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return 0;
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
  if (position < 1 || position > InUse(m)) {
    throw RunTimeError{err::kBadRecordNumber, "index position " + std::to_string(position)};
  }
  return LowerPassword(m.index[static_cast<std::size_t>(position - 1)].key);
}

}  // namespace bravello
