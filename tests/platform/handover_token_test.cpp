// The manager's authentication across exec: the secret on the inherited descriptor against the
// record of the process, in a directory of the user's alone. An exec keeps the process, so a
// take in the same process stands for the next program's.
#include "platform/real/handover_token.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "harness/headless_machine.h"

namespace bravello::test {
namespace {

namespace fs = std::filesystem;

// The records go into a directory of the test's own.
class HandOverTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    if (before != nullptr) before_ = before;
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  }
  void TearDown() override {
    WithdrawAuthentication();
    if (before_) {
      ::setenv("XDG_RUNTIME_DIR", before_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  [[nodiscard]] std::string Records() const { return runtime.File("bravello"); }
  [[nodiscard]] std::size_t RecordCount() const {
    std::size_t n = 0;
    std::error_code ec;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Records(), ec)) ++n;
    return n;
  }
  // Puts `secret` on an in-memory file of the suite's name, as the variable names it.
  static void Forge(const std::string& secret) {
    int fd = ::memfd_create("bravello-manager", MFD_ALLOW_SEALING);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, secret.data(), secret.size()), static_cast<ssize_t>(secret.size()));
    ::setenv(kTokenFdVariable, std::to_string(fd).c_str(), 1);
  }

  TempDir runtime;

 private:
  std::optional<std::string> before_;
};

TEST_F(HandOverTokenTest, TakenOnceByTheSameProcessAndTheRecordGoes) {
  ASSERT_TRUE(PrepareAuthenticationForExec());
  struct stat st {};
  ASSERT_EQ(::stat(Records().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700U);
  EXPECT_EQ(RecordCount(), 1U);
  EXPECT_TRUE(TakeInheritedAuthentication());
  EXPECT_EQ(std::getenv(kTokenFdVariable), nullptr);
  EXPECT_EQ(RecordCount(), 0U);
  EXPECT_FALSE(TakeInheritedAuthentication());
}

// What a reader of the club files could put on the descriptor (ITEM.004's hash, any secret of
// the right form) opens nothing, with or without a record of the process; and an exec that
// failed leaves nothing to take.
TEST_F(HandOverTokenTest, AForgedDescriptorOpensNothing) {
  Forge("$y$j9T$F5Jx5fExrKuPp53xLKQ..1$X3DX6M94c7o7NnDz9NfcxN6dBQTF4aCZf2glIpgF4s4\n");
  EXPECT_FALSE(TakeInheritedAuthentication());
  Forge(std::string(64, 'a'));
  EXPECT_FALSE(TakeInheritedAuthentication());

  ASSERT_TRUE(PrepareAuthenticationForExec());
  ::close(std::atoi(std::getenv(kTokenFdVariable)));
  Forge(std::string(64, 'a'));
  EXPECT_FALSE(TakeInheritedAuthentication());
  EXPECT_EQ(RecordCount(), 0U) << "the record of the process goes whatever came";

  ASSERT_TRUE(PrepareAuthenticationForExec());
  WithdrawAuthentication();
  EXPECT_EQ(RecordCount(), 0U);
  EXPECT_FALSE(TakeInheritedAuthentication());
}

// Another process, a program started afresh with the descriptor and the variable it inherited,
// has no record: nothing. Records of processes that are gone are removed by the next hand-over.
TEST_F(HandOverTokenTest, NeverValidInAnotherProcess) {
  ASSERT_TRUE(PrepareAuthenticationForExec());
  pid_t child = ::fork();
  if (child == 0) _exit(TakeInheritedAuthentication() ? 1 : 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child took the parent's authentication";

  WithdrawAuthentication();
  child = ::fork();
  if (child == 0) _exit(PrepareAuthenticationForExec() ? 0 : 1);
  ::waitpid(child, &status, 0);
  EXPECT_EQ(RecordCount(), 1U);  // the child's, left as by a program that died before its exec
  ASSERT_TRUE(PrepareAuthenticationForExec());
  EXPECT_EQ(RecordCount(), 1U);
  EXPECT_TRUE(TakeInheritedAuthentication());
}

// The records' directory must be the user's alone; one that others may enter, or that belongs
// to another user, holds no authentication.
TEST_F(HandOverTokenTest, OnlyFromADirectoryOfTheUsersAlone) {
  ASSERT_TRUE(PrepareAuthenticationForExec());
  ::chmod(Records().c_str(), 0755);
  EXPECT_FALSE(TakeInheritedAuthentication());
  EXPECT_FALSE(PrepareAuthenticationForExec());
  ::chmod(Records().c_str(), 0700);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(Records().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(PrepareAuthenticationForExec());
    ASSERT_EQ(::chown(Records().c_str(), 0, 0), 0);
  }
  ASSERT_TRUE(PrepareAuthenticationForExec());
  EXPECT_TRUE(TakeInheritedAuthentication());
}

}  // namespace
}  // namespace bravello::test
