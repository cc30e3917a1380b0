// Byte-range locks of open files: the POSIX ones (open-file-description locks), the in-memory
// ones of the memory file system with the same rules, and what a mount says about whether the
// locks reach the other machines that share it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "harness/headless_machine.h"
#include "platform/memory_locks.h"
#include "platform/posix_filesystem.h"
#include "platform/posix_locks.h"

namespace bravello::test {
namespace {

TEST(PosixLocksTest, TwoOpensOfOneFileConflictAsTwoProgramsDo) {
  TempDir dir;
  PosixFileSystem files(dir.Path());
  auto a = files.Open("LOCKS", OpenMode::kOpenOrCreate);
  auto b = files.Open("LOCKS", OpenMode::kOpenOrCreate);
  // The locks belong to the open file and not to the process; with locks owned by the process, a
  // and b would never conflict within this one test.
  ASSERT_TRUE(a->TryLock(10, 1, LockKind::kShared));
  EXPECT_TRUE(b->TryLock(10, 1, LockKind::kShared));
  EXPECT_FALSE(b->TryLock(10, 1, LockKind::kExclusive)) << "a holds it shared";
  EXPECT_TRUE(b->TryLock(11, 1, LockKind::kExclusive)) << "the next byte is free";
  // Length 0 means up to the end of the file, however long it grows, so this range covers byte 11,
  // which b holds exclusively.
  EXPECT_FALSE(a->TryLock(0, 0, LockKind::kShared)) << "to the end: over b's byte 11";
  // Lets go of b's shared byte 10 as well as its byte 11; while b still shared byte 10, a could
  // not make its own lock exclusive.
  b->Unlock(0, 0);
  EXPECT_TRUE(a->TryLock(10, 1, LockKind::kExclusive)) << "its own shared lock becomes exclusive";
  EXPECT_FALSE(b->TryLock(10, 1, LockKind::kShared));
  a.reset();  // closing the file lets go of its locks
  EXPECT_TRUE(b->TryLock(10, 1, LockKind::kExclusive));
}

TEST(PosixLocksTest, AFileKnowsItselfByIdentityAndNotByName) {
  TempDir dir;
  PosixFileSystem files(dir.Path());
  dir.Write("A", "12345");
  auto a = files.Open("A", OpenMode::kReadOnly);
  const FileIdentity open = a->Identify();
  EXPECT_EQ(open.length, 5U);
  ASSERT_TRUE(files.Identify("A"));
  EXPECT_TRUE(files.Identify("A")->SameFile(open));
  dir.Write("B", "x");
  // Moves B over A. The name A now leads to the other file while a still has the first one open,
  // and the name B is gone, so Identify finds nothing there.
  files.Replace("B", "A");
  EXPECT_FALSE(files.Identify("A")->SameFile(open));
  EXPECT_FALSE(files.Identify("B"));
}

TEST(MemoryLocksTest, FollowTheRulesOfOpenFileLocks) {
  MemoryLocks locks;
  // Only the addresses matter: each stands for one open file as the owner of its locks.
  int a = 0, b = 0;
  ASSERT_TRUE(locks.TryLock(&a, 0, 10, LockKind::kShared));
  EXPECT_TRUE(locks.TryLock(&b, 5, 10, LockKind::kShared));
  EXPECT_FALSE(locks.TryLock(&b, 9, 1, LockKind::kExclusive));
  EXPECT_TRUE(locks.TryLock(&b, 10, 5, LockKind::kExclusive)) << "beyond a's bytes";
  // a holds bytes 0 to 9 shared and b shares from byte 5 on, so a can make 0 to 4 exclusive. Its
  // lock is now in two parts, with 5 to 9 still shared.
  EXPECT_TRUE(locks.TryLock(&a, 0, 5, LockKind::kExclusive)) << "a's own bytes only";
  locks.Unlock(&a, 2, 1);  // a hole in a's lock
  EXPECT_TRUE(locks.TryLock(&b, 2, 1, LockKind::kExclusive));
  EXPECT_FALSE(locks.TryLock(&b, 3, 1, LockKind::kShared)) << "the rest of a's lock stays";
  EXPECT_FALSE(locks.TryLock(&b, 0, 0, LockKind::kShared)) << "to the end meets a";
  locks.UnlockAll(&a);
  EXPECT_TRUE(locks.TryLock(&b, 0, 0, LockKind::kExclusive));
}

TEST(LockReachTest, AShareWhoseLocksStayOnThisMachineIsRefused) {
  struct Case {
    const char* fs;
    const char* mountOptions;
    const char* superOptions;
    bool shared;
    bool caches;
  } cases[] = {
      {"ext4", "rw,relatime", "rw,errors=remount-ro", true, false},
      {"tmpfs", "rw", "rw,size=64k", true, false},
      {"nfs4", "rw,relatime", "rw,vers=4.2,hard,proto=tcp,local_lock=none,addr=10.0.0.2", true,
       true},
      {"nfs4", "rw", "rw,vers=4.2,noac,acregmin=0,acregmax=0,acdirmin=0,acdirmax=0,local_lock=none",
       true, false},
      {"nfs", "rw", "rw,vers=3,acregmin=0,acregmax=0,acdirmin=0,acdirmax=0,local_lock=none", true,
       false},
      {"nfs", "rw", "rw,vers=3,nolock,local_lock=all", false, true},
      {"nfs4", "rw", "rw,vers=4.1,local_lock=posix", false, true},
      {"cifs", "rw", "rw,vers=3.1.1,cache=strict,actimeo=1", true, true},
      {"cifs", "rw", "rw,vers=3.1.1,nobrl,actimeo=0", false, false},
      {"fuse.sshfs", "rw", "rw,user_id=1000", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fs) + " " + c.superOptions);
    // NFS counts as caching attributes unless noac or zero times turn that off. Its locks stay on
    // this machine under nolock or a local_lock of posix or all, as those of CIFS do under nobrl.
    // Local file systems pass, since nobody else mounts them.
    LockReach reach = ReachOfMount(c.fs, c.mountOptions, c.superOptions);
    EXPECT_EQ(reach.shared, c.shared);
    EXPECT_EQ(reach.cachesAttributes, c.caches);
    // A reason is given exactly when the mount is refused.
    EXPECT_EQ(reach.why.empty(), c.shared);
  }
}

TEST(LockReachTest, TheMountOfADeviceIsFoundInMountinfo) {
  // The third field is the device, as major:minor. A varying number of optional fields follows the
  // mount options, one in the first line and two in the second, so the type, source and super
  // options can only be found after the lone dash.
  const std::string mountinfo =
      "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
      "95 22 0:52 / /srv/golf rw,relatime shared:50 master:7 - nfs4 fs:/golf "
      "rw,vers=4.2,local_lock=posix\n";
  std::string fs, mountOptions, superOptions;
  ASSERT_TRUE(FindMount(mountinfo, 0, 52, fs, mountOptions, superOptions));
  EXPECT_EQ(fs, "nfs4");
  EXPECT_EQ(mountOptions, "rw,relatime");
  EXPECT_EQ(superOptions, "rw,vers=4.2,local_lock=posix");
  EXPECT_FALSE(FindMount(mountinfo, 0, 53, fs, mountOptions, superOptions));
  // The directory of the tests: a local file system here.
  TempDir dir;
  PosixFileSystem files(dir.Path());
  EXPECT_TRUE(files.ReachOfLocks().shared);
}

// A descriptor named by the variable the suite's programs once handed their hold on with is
// never adopted: the variable goes, and so does the descriptor.
TEST(InheritedHoldTest, ANamedDescriptorIsDroppedNotTrusted) {
  TempDir dir;
  int fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  // Numbers 0 to 2 are the standard streams, one of which the end of this test expects to be left
  // open.
  ASSERT_GE(fd, 3);
  ::setenv(kHoldFdVariable, std::to_string(fd).c_str(), 1);
  DropInheritedHold();
  EXPECT_EQ(std::getenv(kHoldFdVariable), nullptr);
  // fcntl fails with -1 on a number that is no longer open. Nothing may open a file between the
  // drop and this check, as it could be given the same number.
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the descriptor is still open";
  ::setenv(kHoldFdVariable, "1", 1);  // the standard output: left alone
  DropInheritedHold();
  EXPECT_GE(::fcntl(1, F_GETFD), 0);
  EXPECT_EQ(std::getenv(kHoldFdVariable), nullptr);
}

}  // namespace
}  // namespace bravello::test
