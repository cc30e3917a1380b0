/*
 * Keeps each file as a shared string under its name and hands out handles that read and write that
 * string in place. Renaming or removing changes only the map of names, so an open handle goes on
 * with its bytes, while Put gives the name a new string and leaves older handles on the old one.
 * Locks are filed by the string's address in a table of the file system, so handles on the same
 * bytes meet each other's locks, and no handle may outlive the file system.
 */
#include "memory_files.h"

#include <algorithm>
#include <cstring>

#include "platform/errors.h"

namespace bravello::fuzz {

namespace {

// A file larger than this is a disk full, as a small disk would have it.
constexpr std::uint64_t kDiskBytes = 64ULL << 20;

}  // namespace

class MemoryFile final : public FileHandle {
 public:
  MemoryFile(MemoryFileSystem& files, std::shared_ptr<std::string> bytes, bool writable)
      : files_(files), bytes_(std::move(bytes)), writable_(writable) {}
  // The body runs before bytes_ is released, so the address that finds the locks is still this
  // file's, and a later string at that address meets none of this handle's locks.
  ~MemoryFile() override { Locks().UnlockAll(this); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Reads short at the end: 4 bytes asked at offset 8 of a 10-byte file give 2. The first test
  // also keeps the subtraction from wrapping.
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buf) override {
    if (offset >= bytes_->size()) return 0;
    std::size_t n = std::min<std::size_t>(buf.size(), bytes_->size() - offset);
    std::memcpy(buf.data(), bytes_->data() + offset, n);
    return n;
  }
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    if (!writable_) throw RunTimeError{err::kBadFileMode, "write to a file open for reading"};
    if (offset + data.size() > kDiskBytes) throw RunTimeError{err::kDiskFull, "memory disk"};
    // Writing 2 bytes at offset 10 of a 4-byte file makes it 12 long, with zeros in bytes 4 to 9.
    if (bytes_->size() < offset + data.size()) bytes_->resize(offset + data.size(), '\0');
    std::memcpy(bytes_->data() + offset, data.data(), data.size());
  }
  std::uint64_t Length() override { return bytes_->size(); }
  // Only shortens; a length at or beyond the end changes nothing.
  void Truncate(std::uint64_t length) override {
    if (length < bytes_->size()) bytes_->resize(length);
  }
  void Sync() override {}

  bool TryLock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    return Locks().TryLock(this, start, length, kind);
  }
  // One program at a time runs on the memory files: a lock that would wait waits for nothing.
  void Lock(std::uint64_t start, std::uint64_t length, LockKind kind) override {
    if (!Locks().TryLock(this, start, length, kind)) {
      throw RunTimeError{err::kPathFileAccess, "a memory file's lock would wait forever"};
    }
  }
  void Unlock(std::uint64_t start, std::uint64_t length) override {
    Locks().Unlock(this, start, length);
  }

 private:
  MemoryLocks& Locks() { return files_.locks_[bytes_.get()]; }

  MemoryFileSystem& files_;
  std::shared_ptr<std::string> bytes_;
  bool writable_;
};

// The pointer is borrowed: it shows later writes and lasts only while the map or a handle holds
// the string.
const std::string* MemoryFileSystem::Find(std::string_view name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : it->second.get();
}

void MemoryFileSystem::Put(std::string_view name, std::string_view bytes) {
  files_[std::string(name)] = std::make_shared<std::string>(bytes);
}

std::unique_ptr<FileHandle> MemoryFileSystem::Open(std::string_view name, OpenMode mode) {
  auto it = files_.find(name);
  switch (mode) {
    case OpenMode::kReadOnly:
      if (it == files_.end()) throw RunTimeError{err::kFileNotFound, std::string(name)};
      return std::make_unique<MemoryFile>(*this, it->second, false);
    case OpenMode::kCreateNew:
      if (it != files_.end()) throw RunTimeError{err::kFileAlreadyExists, std::string(name)};
      Put(name, {});
      return std::make_unique<MemoryFile>(*this, files_.find(name)->second, true);
    case OpenMode::kOpenOrCreate:
      if (it == files_.end()) Put(name, {});
      // Looked up again because the iterator from before Put is still the end when the file was
      // just made.
      return std::make_unique<MemoryFile>(*this, files_.find(name)->second, true);
  }
  throw RunTimeError{err::kBadFileMode, std::string(name)};
}

std::shared_ptr<std::string> MemoryFileSystem::Take(std::string_view name) {
  auto it = files_.find(name);
  if (it == files_.end()) throw RunTimeError{err::kFileNotFound, std::string(name)};
  std::shared_ptr<std::string> bytes = it->second;
  files_.erase(it);
  return bytes;
}

// Both names are checked before anything moves, so a refused rename changes nothing; renaming a
// file to its own name is refused as existing.
void MemoryFileSystem::Rename(std::string_view from, std::string_view to) {
  if (!Exists(from)) throw RunTimeError{err::kFileNotFound, std::string(from)};
  if (Exists(to)) throw RunTimeError{err::kFileAlreadyExists, std::string(to)};
  files_[std::string(to)] = Take(from);
}

// Taking the source first means a missing one throws with the target untouched.
void MemoryFileSystem::Replace(std::string_view from, std::string_view to) {
  std::shared_ptr<std::string> bytes = Take(from);
  files_[std::string(to)] = std::move(bytes);
}

void MemoryFileSystem::Remove(std::string_view name) { Take(name); }

std::string MemoryFileSystem::ReadAll(std::string_view name) {
  const std::string* bytes = Find(name);
  if (bytes == nullptr) throw RunTimeError{err::kFileNotFound, std::string(name)};
  return *bytes;
}

}  // namespace bravello::fuzz
