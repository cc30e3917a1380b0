// A random-access file of fixed-length records, numbered from 1.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/filesystem.h"

namespace bravello {

class RecordFile {
 public:
  RecordFile(FileSystem& files, std::string name, std::size_t recordLength,
             OpenMode mode = OpenMode::kOpenOrCreate);
  // A file opened already (a replacement work file, FileSystem::CreateReplacement).
  RecordFile(std::unique_ptr<FileHandle> handle, std::string name, std::size_t recordLength);

  // Reads record n (1-based) into buf (recordLength bytes); a record past the end reads as
  // zero bytes, as on the PC.
  void Read(std::int64_t n, std::span<std::uint8_t> buf);
  // Writes record n (1-based) from data (recordLength bytes). A write that fails part-way
  // puts back the bytes it replaced and cuts off what it appended, so that the file stays as
  // it was (unless the file cannot be written at all any more).
  void Write(std::int64_t n, std::span<const std::uint8_t> data);
  // Writes `count` records from n on from data (count * recordLength bytes) in one go, put back
  // as Write does when it fails part-way.
  void WriteBlock(std::int64_t n, std::int64_t count, std::span<const std::uint8_t> data);
  // Reads `count` records from n on into buf in one go; returns the whole records read.
  std::int64_t ReadBlock(std::int64_t n, std::int64_t count, std::span<std::uint8_t> buf);
  [[nodiscard]] std::uint64_t Length();
  // Whole records in the file (a partial tail record does not count).
  [[nodiscard]] std::int64_t Count() { return static_cast<std::int64_t>(Length() / recordLength_); }
  void Sync();
  // The file's identity as it is open (data/club_watch.h compares it with the name's).
  FileIdentity Identify() { return handle_->Identify(); }

  // Holds records n to n + count - 1 (count 0: n and all after it) for this open file: shared
  // to read them, exclusive to write them, so that no program reads a record half written.
  // Waits while another program holds them; held only across reads and writes, never across a
  // wait for a key (see RecordsHeld).
  void LockRecords(std::int64_t n, std::int64_t count, LockKind kind);
  void UnlockRecords(std::int64_t n, std::int64_t count);

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::size_t RecordLength() const { return recordLength_; }

 private:
  std::unique_ptr<FileHandle> handle_;
  std::string name_;
  std::size_t recordLength_;
};

// Records of a file locked for as long as it lives (RecordFile::LockRecords).
class RecordsHeld {
 public:
  RecordsHeld(RecordFile& file, std::int64_t n, std::int64_t count, LockKind kind)
      : file_(file), n_(n), count_(count) {
    file_.LockRecords(n, count, kind);
  }
  ~RecordsHeld() {
    try {
      file_.UnlockRecords(n_, count_);
    } catch (const RunTimeError&) {
      // An unlock that fails leaves the lock to the file's closing.
    }
  }
  RecordsHeld(const RecordsHeld&) = delete;
  RecordsHeld& operator=(const RecordsHeld&) = delete;

 private:
  RecordFile& file_;
  std::int64_t n_;
  std::int64_t count_;
};

// Appends records to a file in blocks: they are kept in memory and written `blockRecords` at a
// time, when a block is full and at Flush. Records not flushed are not written.
class RecordAppender {
 public:
  // The first record appended becomes record `next` of the file.
  RecordAppender(RecordFile& file, std::int64_t next, std::size_t blockRecords);
  void Append(std::span<const std::uint8_t> record);
  void Flush();
  // The record number the next record appended gets.
  [[nodiscard]] std::int64_t Next() const { return next_ + Buffered(); }

 private:
  [[nodiscard]] std::int64_t Buffered() const {
    return static_cast<std::int64_t>(buf_.size() / file_.RecordLength());
  }

  RecordFile& file_;
  std::int64_t next_;  // the record number of the first buffered record
  std::size_t blockBytes_;
  std::vector<std::uint8_t> buf_;
};

}  // namespace bravello
