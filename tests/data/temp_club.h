// A temporary club directory with its file system, for the data tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix_filesystem.h"

namespace bravello::test {

class TempClub {
 public:
  TempClub() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bravello-data-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so pattern has to be a writable
    // string.
    path_ = mkdtemp(pattern.data());
    files_ = std::make_unique<PosixFileSystem>(path_);
  }
  ~TempClub() {
    // The file system goes first, while its directory still exists.
    files_.reset();
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time.
  TempClub(const TempClub&) = delete;
  TempClub& operator=(const TempClub&) = delete;

  PosixFileSystem& Files() { return *files_; }
  [[nodiscard]] const std::string& Path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(path_ + "/" + std::string(name), std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string Read(std::string_view name) const {
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path_ + "/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path_;
  std::unique_ptr<PosixFileSystem> files_;
};

}  // namespace bravello::test
