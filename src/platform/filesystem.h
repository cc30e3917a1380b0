// The club directory's files, as the system uses them. Every failure is a RunTimeError with
// the mapped error number. A club file is a regular file of the directory itself: an entry of
// that name that is anything else (a symbolic link, a directory, a pipe, a device) is refused
// with error 54 and never followed, opened or written through.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bravello {

enum class LockKind { kShared, kExclusive };

// What tells files apart: one identity is one file, also after a rename; writing a file
// changes its change time (and an append its length).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t length = 0;
  std::int64_t changeTime = 0;  // nanoseconds
  std::int64_t modifyTime = 0;  // nanoseconds

  [[nodiscard]] bool SameFile(const FileIdentity& o) const {
    return device == o.device && inode == o.inode;
  }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether the locks taken in a directory reach every program that shares it.
struct LockReach {
  bool shared = true;             // false: the locks stay on this machine (see why)
  bool cachesAttributes = false;  // a network file system that may show other machines'
                                  // changes late (mounted without noac or actimeo=0)
  std::string fileSystem;         // "nfs4", "cifs", ... ("" for a local file system)
  std::string why;                // what is wrong, for a message
};

// An open file read and written at byte offsets.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads up to buf.size() bytes at offset; returns the count read (short at the end of file).
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buf) = 0;
  // Writes all of data at offset (a short write is an error).
  virtual void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
  virtual std::uint64_t Length() = 0;
  // Cuts the file to `length` bytes.
  virtual void Truncate(std::uint64_t length) = 0;
  // Flushes the file's data to the storage device.
  virtual void Sync() = 0;

  // Byte-range locks on bytes [start, start + length) (length 0: to the end of any file). They
  // belong to this open file, not to the process: two opens of one file conflict as two
  // programs do, also within one process. They go with Unlock, when the file is closed and when
  // the process ends however it ends. Locking bytes this open file already locks replaces that
  // lock (shared becomes exclusive or the other way round). A file system that cannot lock
  // files is RunTimeError 75.
  // TryLock: false, with nothing changed, while another open file holds a conflicting lock.
  virtual bool TryLock(std::uint64_t start, std::uint64_t length, LockKind kind);
  // Lock waits until no other open file holds a conflicting lock: only for locks that every
  // holder keeps for a few system calls, never across a wait for a key.
  virtual void Lock(std::uint64_t start, std::uint64_t length, LockKind kind);
  virtual void Unlock(std::uint64_t start, std::uint64_t length);
  // The identity of the open file (only its length where the file system has no more).
  virtual FileIdentity Identify() { return FileIdentity{.length = Length()}; }
};

enum class OpenMode {
  kOpenOrCreate,  // read and write; created empty when missing
  kCreateNew,     // read and write; a new empty file: error 58 when the name is taken already
  kReadOnly,      // an existing file for reading; missing is error 53
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<FileHandle> Open(std::string_view name, OpenMode mode) = 0;
  // A new work file that is to take the place of `replaces` by a rename: created as kCreateNew
  // creates, with the mode, group and owner of `replaces` as far as the program may set them.
  virtual std::unique_ptr<FileHandle> CreateReplacement(std::string_view name,
                                                        std::string_view replaces) {
    (void)replaces;
    return Open(name, OpenMode::kCreateNew);
  }
  // Opens `name` for reading and writing; one that is missing is made with the mode, group and
  // owner of `like` (as far as the program may set them), never open to others with the rights
  // of this program's umask alone: a file that every program must write.
  virtual std::unique_ptr<FileHandle> OpenOrCreateLike(std::string_view name,
                                                       std::string_view like) {
    (void)like;
    return Open(name, OpenMode::kOpenOrCreate);
  }
  // Whether this program may write the file `name` of the directory (false when it is missing),
  // or with an empty name make files in the directory.
  virtual bool MayWrite(std::string_view name) {
    (void)name;
    return true;
  }
  // True when the directory has an entry of that name, whatever it is.
  virtual bool Exists(std::string_view name) = 0;
  // Renames; fails (error 58) when `to` exists, like the classic NAME statement.
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  // Renames, replacing `to` when it exists (atomic on POSIX file systems).
  virtual void Replace(std::string_view from, std::string_view to) = 0;
  virtual void Remove(std::string_view name) = 0;
  // Makes earlier renames and removals durable.
  virtual void SyncDirectory() = 0;
  // The whole content of a file; error 53 when missing.
  virtual std::string ReadAll(std::string_view name) = 0;
  // Writes the bytes as the whole new content of `name`, through a temporary file that is
  // flushed and renamed into place, so that `name` is always either old or new. The new file
  // keeps the mode, group and owner of the one it replaces.
  virtual void WriteAtomically(std::string_view name, std::string_view bytes) = 0;
  // The identity of the file the name stands for now; nothing when it is missing.
  virtual std::optional<FileIdentity> Identify(std::string_view name);
  // Whether the locks of the directory's files reach every program that shares it (a local
  // file system, or a network file system with locking on).
  virtual LockReach ReachOfLocks() { return {}; }
  // Where a file of the directory is, as a user can find it (the full path where known).
  virtual std::string Location(std::string_view name) { return std::string(name); }

  // Appends `lines` (whole lines, each ended by '\n') to the text file `name`, created when
  // missing, and flushes them to the disk. An unfinished last line (one without its '\n', left
  // by a crash or a full disk while appending) is cut off first; `firstLine` is written before
  // `lines` when the file holds nothing else. An append that fails cuts off what it wrote.
  // Appends of several programs at once never mix (where the file system can lock).
  virtual void AppendLines(std::string_view name, std::string_view lines,
                           std::string_view firstLine = {});
};

}  // namespace bravello
