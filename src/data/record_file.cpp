/*
 * Maps record numbers to byte offsets in one open file and reads, writes and locks at (n - 1) *
 * recordLength_. Write goes through WriteBlock, which saves the bytes it is about to replace and
 * restores them if the write fails. RecordAppender sits on top: Append gathers records in memory,
 * and Flush hands them to WriteBlock and moves the record number on. The appender keeps a
 * reference to its RecordFile, which must outlive it, and its user must call Flush after the last
 * Append.
 */
#include "data/record_file.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"

namespace bravello {

namespace {

// Has to run before an offset is computed: with n = 0, n - 1 cast to unsigned would become a huge
// offset.
void CheckRecordNumber(std::int64_t n, const std::string& name) {
  if (n < 1) throw RunTimeError{err::kBadRecordNumber, name + ": record " + std::to_string(n)};
}

}  // namespace

// handle_ is declared before name_, so Open gets the name before it is moved from.
RecordFile::RecordFile(FileSystem& files, std::string name, std::size_t recordLength, OpenMode mode)
    : handle_(files.Open(name, mode)), name_(std::move(name)), recordLength_(recordLength) {
  // Count, ReadBlock and RecordAppender divide by this length, so zero is refused at construction.
  if (recordLength_ == 0) throw RunTimeError{err::kBadRecordLength, name_};
}

RecordFile::RecordFile(std::unique_ptr<FileHandle> handle, std::string name,
                       std::size_t recordLength)
    : handle_(std::move(handle)), name_(std::move(name)), recordLength_(recordLength) {
  if (recordLength_ == 0) throw RunTimeError{err::kBadRecordLength, name_};
}

void RecordFile::Read(std::int64_t n, std::span<std::uint8_t> buf) {
  CheckRecordNumber(n, name_);
  if (buf.size() != recordLength_) throw RunTimeError{err::kBadRecordLength, name_};
  auto offset = static_cast<std::uint64_t>(n - 1) * recordLength_;
  std::size_t got = handle_->ReadAt(offset, buf);
  // ReadAt may stop at the end of the file: with 100-byte records in a 250-byte file, record 3
  // gets 50 bytes and then 50 zeros.
  std::fill(buf.begin() + static_cast<std::ptrdiff_t>(got), buf.end(), std::uint8_t{0});
}

void RecordFile::Write(std::int64_t n, std::span<const std::uint8_t> data) {
  if (data.size() != recordLength_) throw RunTimeError{err::kBadRecordLength, name_};
  WriteBlock(n, 1, data);
}

void RecordFile::WriteBlock(std::int64_t n, std::int64_t count,
                            std::span<const std::uint8_t> data) {
  CheckRecordNumber(n, name_);
  // The sign is tested first, because a negative count cast to size_t would turn into a huge one.
  if (count < 0 || data.size() != static_cast<std::size_t>(count) * recordLength_) {
    throw RunTimeError{err::kBadRecordLength, name_};
  }
  if (count == 0) return;
  const auto offset = static_cast<std::uint64_t>(n - 1) * recordLength_;
  // What the write replaces, so that a write that fails part-way (a disk filling up, a device
  // error) can put the file back as it was instead of leaving torn records.
  const std::uint64_t length = handle_->Length();
  std::vector<std::uint8_t> old;
  if (offset < length) {
    // Just the part that exists can be saved: writing 100 bytes at offset 200 of a 250-byte file
    // saves 50.
    old.resize(static_cast<std::size_t>(std::min<std::uint64_t>(data.size(), length - offset)));
    // ReadAt fills the buffer first, then the resize cuts it to the bytes really read.
    old.resize(handle_->ReadAt(offset, old));
  }
  try {
    handle_->WriteAt(offset, data);
  } catch (const RunTimeError&) {
    try {
      if (!old.empty()) handle_->WriteAt(offset, old);
      // Removes what the write added past the old end, including a gap if it began beyond that end
      // (old is then empty).
      if (offset + data.size() > length) handle_->Truncate(length);
    } catch (const RunTimeError&) {
      // The file cannot be put back either; the first failure is the one reported.
    }
    throw;
  }
}

std::int64_t RecordFile::ReadBlock(std::int64_t n, std::int64_t count,
                                   std::span<std::uint8_t> buf) {
  CheckRecordNumber(n, name_);
  if (count < 0 || buf.size() < static_cast<std::size_t>(count) * recordLength_) {
    throw RunTimeError{err::kBadRecordLength, name_};
  }
  auto want = buf.first(static_cast<std::size_t>(count) * recordLength_);
  std::size_t got = handle_->ReadAt(static_cast<std::uint64_t>(n - 1) * recordLength_, want);
  std::fill(want.begin() + static_cast<std::ptrdiff_t>(got), want.end(), std::uint8_t{0});
  // The division drops a partial tail record from the count, though its bytes are in buf: 250
  // bytes of 100-byte records return 2.
  return static_cast<std::int64_t>(got / recordLength_);
}

void RecordFile::LockRecords(std::int64_t n, std::int64_t count, LockKind kind) {
  CheckRecordNumber(n, name_);
  handle_->Lock(static_cast<std::uint64_t>(n - 1) * recordLength_,
                static_cast<std::uint64_t>(count) * recordLength_, kind);
}

void RecordFile::UnlockRecords(std::int64_t n, std::int64_t count) {
  CheckRecordNumber(n, name_);
  handle_->Unlock(static_cast<std::uint64_t>(n - 1) * recordLength_,
                  static_cast<std::uint64_t>(count) * recordLength_);
}

std::uint64_t RecordFile::Length() { return handle_->Length(); }

// A blockRecords of 0 counts as 1, so each Append then writes at once.
RecordAppender::RecordAppender(RecordFile& file, std::int64_t next, std::size_t blockRecords)
    : file_(file),
      next_(next),
      blockBytes_(std::max<std::size_t>(blockRecords, 1) * file.RecordLength()) {
  buf_.reserve(blockBytes_);
}

void RecordAppender::Append(std::span<const std::uint8_t> record) {
  // Keeps buf_ a whole number of records, which Buffered and the size check in WriteBlock rely on.
  if (record.size() != file_.RecordLength())
    throw RunTimeError{err::kBadRecordLength, file_.Name()};
  buf_.insert(buf_.end(), record.begin(), record.end());
  if (buf_.size() >= blockBytes_) Flush();
}

void RecordAppender::Flush() {
  if (buf_.empty()) return;
  const std::int64_t count = Buffered();
  // next_ and buf_ change after the write has succeeded, so when it throws, a later Flush writes
  // the same records to the same place.
  file_.WriteBlock(next_, count, buf_);
  next_ += count;
  buf_.clear();
}

void RecordFile::Sync() { handle_->Sync(); }

}  // namespace bravello
