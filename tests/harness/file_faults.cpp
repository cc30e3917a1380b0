#include "harness/file_faults.h"

#include <algorithm>

#include "platform/errors.h"

namespace bravello::test {

namespace {

class FaultyFile final : public FileHandle {
 public:
  FaultyFile(std::unique_ptr<FileHandle> inner, FaultyFileSystem& files, std::string name)
      : inner_(std::move(inner)), files_(files), name_(std::move(name)) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buf) override {
    if (files_.Count(FileOpKind::kRead, name_)) files_.Fail();
    return inner_->ReadAt(offset, buf);
  }
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override {
    if (files_.Count(FileOpKind::kWrite, name_)) {
      if (std::optional<std::size_t> first = files_.TheFault().writtenFirst) {
        inner_->WriteAt(offset, data.first(std::min(*first, data.size())));
      }
      files_.Fail();
    }
    inner_->WriteAt(offset, data);
  }
  std::uint64_t Length() override { return inner_->Length(); }
  void Truncate(std::uint64_t length) override { inner_->Truncate(length); }
  void Sync() override {
    if (files_.Count(FileOpKind::kSync, name_)) files_.Fail();
    inner_->Sync();
  }

 private:
  std::unique_ptr<FileHandle> inner_;
  FaultyFileSystem& files_;
  std::string name_;
};

}  // namespace

int MappedError(int errnoValue) { return ErrorNumberFromErrno(errnoValue); }

bool FaultyFileSystem::Count(FileOpKind kind, std::string_view name, std::string_view to) {
  ops_.push_back(FileOp{kind, std::string(name), std::string(to)});
  if (static_cast<int>(ops_.size()) != fault_.at) return false;
  failed_ = Describe(ops_.back());
  if (onFault) onFault();
  return true;
}

void FaultyFileSystem::Fail() const { ThrowErrno(fault_.errnoValue, "injected: " + failed_); }

std::unique_ptr<FileHandle> FaultyFileSystem::Open(std::string_view name, OpenMode mode) {
  if (Count(FileOpKind::kOpen, name)) Fail();
  return std::make_unique<FaultyFile>(inner_.Open(name, mode), *this, std::string(name));
}

void FaultyFileSystem::Rename(std::string_view from, std::string_view to) {
  if (Count(FileOpKind::kRename, from, to)) Fail();
  inner_.Rename(from, to);
}

void FaultyFileSystem::Replace(std::string_view from, std::string_view to) {
  if (Count(FileOpKind::kReplace, from, to)) Fail();
  inner_.Replace(from, to);
}

void FaultyFileSystem::Remove(std::string_view name) {
  if (Count(FileOpKind::kRemove, name)) Fail();
  inner_.Remove(name);
}

void FaultyFileSystem::SyncDirectory() {
  if (Count(FileOpKind::kSyncDirectory, {})) Fail();
  inner_.SyncDirectory();
}

std::string FaultyFileSystem::ReadAll(std::string_view name) {
  if (Count(FileOpKind::kRead, name)) Fail();
  return inner_.ReadAll(name);
}

void FaultyFileSystem::WriteAtomically(std::string_view name, std::string_view bytes) {
  if (Count(FileOpKind::kWrite, name)) Fail();
  inner_.WriteAtomically(name, bytes);
}

}  // namespace bravello::test
