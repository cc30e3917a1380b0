/*
 * Turns operating system failures into the program's numbered errors and those numbers into text.
 * A failed call's errno goes through ThrowErrno, which maps it and throws a RunTimeError;
 * ErrorText later words the number. The mapping is many to one, so the original errno cannot be
 * recovered from the number.
 */
#include "platform/errors.h"

#include <cerrno>

namespace bravello {

// An errno not listed becomes a device I/O error, so the result is always one that ErrorText can
// word.
int ErrorNumberFromErrno(int e) {
  switch (e) {
    case ENOENT: return err::kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return err::kPermissionDenied;
    case EIO: return err::kDeviceIO;
    // Error 76 is for a path component that is not a directory; a missing name is 53 above.
    case ENOTDIR: return err::kPathNotFound;
    case ENOMEM: return err::kOutOfMemory;
    case EEXIST:
    case ENOTEMPTY: return err::kFileAlreadyExists;
    case EBADF: return err::kBadFileNameOrNumber;
    case ENAMETOOLONG:
    case EINVAL: return err::kBadFileName;
    case EISDIR:
    case ELOOP: return err::kPathFileAccess;
    case EBUSY:
    case EAGAIN: return err::kPathFileAccess;
    case ENXIO:
    case ENODEV: return err::kDeviceUnavailable;
    case ETIMEDOUT: return err::kDeviceTimeout;
    case EXDEV: return err::kPathFileAccess;
    case ENOLCK: return err::kPathFileAccess;  // no locks (a share mounted without them)
    case EMFILE:
    case ENFILE: return err::kFileAlreadyOpen;
    default: return err::kDeviceIO;
  }
}

void ThrowErrno(int errnoValue, const std::string& what) {
  throw RunTimeError{ErrorNumberFromErrno(errnoValue), what};
}

// The cases repeat the values of the err constants, so a new constant needs its own case here.
// Some numbers, such as 27 and 54, have a text although no errno maps to them.
const char* ErrorText(int number) {
  switch (number) {
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 24: return "Device timeout";
    case 25: return "Device fault";
    case 27: return "Out of paper";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 59: return "Bad record length";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 63: return "Bad record number";
    case 64: return "Bad file name";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 72: return "Disk-media error";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    default: return "Unprintable error";
  }
}

}  // namespace bravello
