// The numbered message box and the help box.
#pragma once

#include <cstddef>
#include <string_view>

namespace bravello {

struct Kit;

// The message codes; the texts are the kit's (kit/messages.cpp, with those that differ in
// kit/kit_profiles.cpp).
namespace msg {
constexpr int kEnterCorrectInformation = 1;  // " You must enter the correct information !"
constexpr int kEnterProperPassword = 2;      // " You MUST enter a proper password !"
constexpr int kPasswordNotFound = 3;         // " Your  PASSWORD  was not found !  Try again !"
constexpr int kManagerOnly = 4;        // " Only the Course Manager is allowed this function !"
constexpr int kAreaNotChangeable = 5;  // " Changes to this area are not allowed !"
constexpr int kNoRecords = 6;          // " There are NO RECORDS in the database !"
constexpr int kNoPrinter = 7;          // " There is NO PRINTER connected to your system !"
constexpr int kImproperSelection = 8;  // " You have made an improper selection !"
constexpr int kYesOrNo = 9;            // " Your input requires a (Y)es or (N)o response !"
// " Changes to empty areas are not allowed !" (the manager's kit only)
constexpr int kEmptyAreaNotChangeable = 10;
// " The journal ITEM.005 cannot be written !" (the change it was to record stands)
constexpr int kJournalNotWritten = 11;
// " That record is in use at another terminal !": a golfer's record that another program holds
// from its read to its save (a change, a correction, a score entry there).
constexpr int kRecordInUse = 12;
}  // namespace msg

// The help codes: the fields of a course record and of a golfer record.
namespace help {
constexpr int kNone = 0;  // no help box
constexpr int kCourseName = 1;
constexpr int kCourseLocation = 2;
constexpr int kCourseRating = 3;
constexpr int kPassword = 4;
constexpr int kLastName = 5;
constexpr int kFirstName = 6;
}  // namespace help

// Shows message `code` in the flashing message box and returns after a key (consumed).
void ShowMessage(Kit& kit, int code);
// The same box with a text of its own (at most kMessageTextMax characters), for the helper
// programs, whose refusals say their reason.
void ShowMessageText(Kit& kit, std::string_view text);
constexpr std::size_t kMessageTextMax = 54;
// The same over a screen that comes back as it was (its cells, cursor and colour) once the key
// is taken: for a message that no dialog of the screen expects.
void ShowMessageOver(Kit& kit, int code);
// Draws help `code` in the help box and returns at once.
void ShowHelp(Kit& kit, int code);

}  // namespace bravello
