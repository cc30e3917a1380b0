/*
 * Builds an index of stored passwords in memory and searches it. The entries are filled in file
 * order, must then be sorted by their stored bytes, and only after that can be searched. The
 * search compares plain text made from each key, so it relies on the stored keys and their plain
 * forms having the same order.
 */
#include "data/password_index.h"

#include <algorithm>
#include <cstring>

#include "data/golfer_file.h"

namespace bravello {

namespace {

// Records per block read during the build (about 760 KB).
constexpr std::int64_t kBuildBlock = 4096;

// The 8-byte key as one number whose order is the keys' byte-by-byte order.
std::uint64_t KeyOrder(const FixedText<kPasswordWidth>& key) {
  std::uint64_t order = 0;
  // The first byte ends up in the top bits and so weighs most. Without the cast a character above
  // 0x7F could be sign-extended and overwrite the bytes before it.
  for (char c : key.Bytes()) order = (order << 8) | static_cast<unsigned char>(c);
  return order;
}

}  // namespace

void ReadIndexEntries(RecordFile& golferFile, int count, std::vector<IndexEntry>& entries,
                      GolferRecord& last) {
  // Old entries are discarded. With a count of 0 the loop does not run and `last` stays as it was.
  entries.assign(static_cast<std::size_t>(count), IndexEntry{});
  std::vector<std::uint8_t> block(
      static_cast<std::size_t>(std::min<std::int64_t>(kBuildBlock, count)) * kGolferRecordSize);
  for (std::int64_t first = 1; first <= count; first += kBuildBlock) {
    // The last block may be short: a count of 5000 reads 4096 records, then 904.
    std::int64_t want = std::min<std::int64_t>(kBuildBlock, count - first + 1);
    golferFile.ReadBlock(first, want, block);  // a record past the end reads as zero bytes
    for (std::int64_t k = 0; k < want; ++k) {
      IndexEntry& e = entries[static_cast<std::size_t>(first - 1 + k)];
      // Record numbers are kept in 16 bits, so the count must not pass 32767.
      e.recordNumber = static_cast<std::int16_t>(first + k);
      // The stored password is the first field of a record, so the copy starts at the record's
      // first byte.
      std::memcpy(e.key.Bytes().data(),
                  block.data() + k * static_cast<std::int64_t>(kGolferRecordSize), kPasswordWidth);
    }
    // True for the final block only: with 5000 records, 4097 + 904 is 5001.
    if (first + want > count) {
      const std::uint8_t* at =
          block.data() + (want - 1) * static_cast<std::int64_t>(kGolferRecordSize);
      last = DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(at, kGolferRecordSize));
    }
  }
}

void SortIndexEntries(std::span<IndexEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return KeyOrder(a.key) < KeyOrder(b.key);
  });
}

// Among equal keys the result is the one the halving meets first, not necessarily the lowest: of
// three equal entries it is position 2.
int FindPasswordIn(std::span<const IndexEntry> entries, std::string_view typed) {
  int low = 1;
  int high = static_cast<int>(entries.size());
  while (low <= high) {
    int middle = (low + high) / 2;
    char plain[kPasswordWidth];
    std::string_view key(
        plain, LowerPasswordInto(entries[static_cast<std::size_t>(middle - 1)].key, plain));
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

}  // namespace bravello
