/*
 * Supplies the default behaviour of the file interfaces, built on their virtual operations, for
 * implementations that do not override it. Locking is refused, identity is read from an opened
 * file, and appending first repairs the end of the file.
 */
#include "platform/filesystem.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"

namespace bravello {

namespace {

[[noreturn]] void NoLocks() {
  throw RunTimeError{err::kPathFileAccess, "this file system cannot lock files"};
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Where the whole lines of the file end: behind its last '\n' (0 when it has none).
std::uint64_t WholeLinesEnd(FileHandle& file, std::uint64_t length) {
  constexpr std::uint64_t kChunk = 4096;
  std::vector<std::uint8_t> chunk(kChunk);
  // Searches backwards in chunks, so a long file with a recent line end costs one read. For "a\nb"
  // the newline is at offset 1 and the result is 2.
  for (std::uint64_t end = length; end > 0;) {
    const std::uint64_t start = end > kChunk ? end - kChunk : 0;
    const auto size = static_cast<std::size_t>(end - start);
    const std::size_t got = file.ReadAt(start, std::span(chunk).first(size));
    for (std::size_t i = std::min(got, size); i > 0; --i) {
      if (chunk[i - 1] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

}  // namespace

bool FileHandle::TryLock(std::uint64_t, std::uint64_t, LockKind) { NoLocks(); }
void FileHandle::Lock(std::uint64_t, std::uint64_t, LockKind) { NoLocks(); }
// Nothing to release, since the two defaults above never grant a lock.
void FileHandle::Unlock(std::uint64_t, std::uint64_t) {}

std::optional<FileIdentity> FileSystem::Identify(std::string_view name) {
  if (!Exists(name)) return std::nullopt;
  return Open(name, OpenMode::kReadOnly)->Identify();
}

void FileSystem::AppendLines(std::string_view name, std::string_view lines,
                             std::string_view firstLine) {
  std::unique_ptr<FileHandle> file = Open(name, OpenMode::kOpenOrCreate);
  const std::uint64_t length = file->Length();
  const std::uint64_t end = WholeLinesEnd(*file, length);
  if (end < length) file->Truncate(end);
  std::string bytes;
  // Also true when the file held only an unfinished line, which has just been cut away.
  if (end == 0) bytes = firstLine;
  bytes += lines;
  try {
    file->WriteAt(end, Bytes(bytes));
  } catch (...) {
    try {
      file->Truncate(end);
    } catch (...) {
      // Left unfinished: the next append cuts it off.
    }
    // Passes on the write error, even when the truncation failed too.
    throw;
  }
  file->Sync();
}

}  // namespace bravello
