// A random-access file of fixed-length records, numbered from 1.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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
  // Reads `count` records from n on into buf in one go; returns the whole records read.
  std::int64_t ReadBlock(std::int64_t n, std::int64_t count, std::span<std::uint8_t> buf);
  [[nodiscard]] std::uint64_t Length();
  // Whole records in the file (a partial tail record does not count).
  [[nodiscard]] std::int64_t Count() { return static_cast<std::int64_t>(Length() / recordLength_); }
  void Sync();

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::size_t RecordLength() const { return recordLength_; }

 private:
  std::unique_ptr<FileHandle> handle_;
  std::string name_;
  std::size_t recordLength_;
};

}  // namespace bravello
