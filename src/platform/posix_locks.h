// Byte-range locks on open files of a POSIX file system: open-file-description locks, which
// belong to the open file rather than to the process, die with it, and are carried between
// machines by NFSv4 and SMB3. And what the file system of a directory lets other machines see of
// them.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace bravello {

// TryLock, Lock and Unlock of FileHandle on descriptor `fd` (the file's name for the errors).
// A file system that does not lock files (ENOLCK, or no open-file-description locks at all) is
// RunTimeError 75; other failures are mapped as usual.
bool TryLockDescriptor(int fd, std::uint64_t start, std::uint64_t length, LockKind kind,
                       std::string_view name);
void LockDescriptor(int fd, std::uint64_t start, std::uint64_t length, LockKind kind,
                    std::string_view name);
void UnlockDescriptor(int fd, std::uint64_t start, std::uint64_t length, std::string_view name);

// The identity of the file open on `fd`, and of a file's status.
FileIdentity IdentifyDescriptor(int fd, std::string_view name);
FileIdentity IdentityOf(const struct stat& st);

// For the directory open on `dirFd`, from its mount in /proc/self/mountinfo.
LockReach ReachOfLocks(int dirFd);
// The verdict for a mount: its file system type and its mount and super options as
// /proc/self/mountinfo gives them.
LockReach ReachOfMount(std::string_view fsType, std::string_view mountOptions,
                       std::string_view superOptions);
// The file system type, mount options and super options of the mount of device
// major:minor in a text of /proc/self/mountinfo; false when it is not there.
bool FindMount(std::string_view mountinfo, unsigned major, unsigned minor, std::string& fsType,
               std::string& mountOptions, std::string& superOptions);

// The variable through which the programs of the suite once handed their one-program hold on
// across exec. No program trusts a descriptor it names: nothing is held at a hand-over (every
// lock is released before exec, and the lock file is closed by it), and every lock is taken
// anew on an open file of the program's own, so a forged hold holds nothing.
inline constexpr const char* kHoldFdVariable = "BRAVELLO_CLUB_HOLD_FD";
// Removes the variable and closes a descriptor it names (3 and above): never used, it would
// only keep alive a lock its open file holds, and pass it on to the programs started later.
void DropInheritedHold();

}  // namespace bravello
