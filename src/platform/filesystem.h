// The club directory's files, as the system uses them. Every failure is a RunTimeError with
// the mapped error number. A club file is a regular file of the directory itself: an entry of
// that name that is anything else (a symbolic link, a directory, a pipe, a device) is refused
// with error 54 and never followed, opened or written through.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bravello {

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
