// Run-time errors of files, devices and memory, carried by their classic error numbers.
#pragma once

#include <string>

namespace bravello {

namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIO = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kBadRecordLength = 59;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr int kBadFileName = 64;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMedia = 72;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

// A failure with its error number. Not derived from std::exception on purpose: only the
// program's top level catches it and hands it to the error trap.
struct RunTimeError {
  int number = 0;
  std::string detail;  // what failed, for the report of an unhandled error; never shown on screen
};

// The error number for an OS errno value.
int ErrorNumberFromErrno(int errnoValue);

// Throws RunTimeError for the errno value, with `what` as detail.
[[noreturn]] void ThrowErrno(int errnoValue, const std::string& what);

// The standard text of an error number ("File not found"); "Unprintable error" when unknown.
const char* ErrorText(int number);

}  // namespace bravello
