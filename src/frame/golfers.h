// The program's golfer file and password index (Module::golferFile, recordCount, index,
// foundPosition): opened and indexed by each main menu's entry, looked up by password, read and
// written by record number. The file formats beneath are data/golfer_file.h and
// data/password_index.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"
#include "frame/club_hold.h"
#include "frame/module.h"

namespace bravello {

// Closes and reopens ITEM.001 (created empty when missing), sets recordCount from its length
// (a partial tail record is ignored), fills the index from every record and sorts it. The
// record buffer ends holding the last record of the file. With the progress flag set (the
// manager's purge) the two progress boxes are shown with a 1-second pause between; the flag is
// always cleared at the end.
// A golfer file of more than kMaxGolfers records is refused with RunTimeError 63: the index
// and recordCount are left empty and nothing else is read, so no operation can touch the file
// (see data/golfer_file.h). File errors are RunTimeErrors for the error trap.
void BuildIndex(Module& m);

// Sorts entries 1 to recordCount by their 8-byte stored keys, byte by byte.
void SortIndex(Module& m);

// Binary search for the plain (typed, upper-case) password, in the index as it follows the file
// (frame/club_watch.h). Found: reads the golfer's record into `buffer`, sets foundPosition and
// returns true. Not found: false, with `buffer` and foundPosition untouched.
bool LookUpPassword(Module& m, std::string_view plainUpper, GolferRecord& buffer);

// The look-up of a read-modify-write operation (a change, a correction): as LookUpPassword, and
// the golfer's record is held for this program in `hold` from its read to the save, so that no
// other program changes it meanwhile; the record is read once it is held. kInUse, with nothing
// read and nothing held, while another program holds it.
enum class Found { kFound, kNotFound, kInUse };
Found LookUpToChange(Module& m, std::string_view plainUpper, GolferRecord& buffer,
                     RecordHold& hold);

// The index position (1..recordCount) the search ends on for the plain password, or 0 when
// it is not in the index. Reads nothing and changes nothing.
int FindPassword(const Module& m, std::string_view plainUpper);

// True when a golfer holds the plain password; disturbs neither the record buffer nor the
// found position.
bool PasswordInUse(const Module& m, std::string_view plainUpper);

// The plain password of the entry at index position 1..recordCount (walking in order: look it
// up to read the record and make the position the found position).
std::string PasswordAt(const Module& m, int position);

// Record n in 1..kMaxGolfers of the open golfer file; a record past the end reads as zero
// bytes. The read leaves `record` unchanged when it fails. Neither meets a record half written
// by another program. The write (inside an operation) first lets the index follow the file; it
// refuses with error 63 when the file does not hold the records the suite's programs wrote
// (cut short or grown from outside), and is on the disk when it returns.
void ReadGolfer(Module& m, int n, GolferRecord& record);
void WriteGolfer(Module& m, int n, const GolferRecord& record);

// The record number of the index entry at the found position (error 63 when there is none).
int FoundRecordNumber(const Module& m);

// Every whole record of the open golfer file in file order, read in large blocks (a pass over
// the whole file, as the purge makes).
std::vector<GolferRecord> ReadAllGolfers(Module& m);

// Writes the record at the record number of the index entry at the found position (error 63
// when no golfer is found there). The program must hold that record (LookUpToChange,
// HoldRecord): a logic error otherwise.
void WriteFoundRecord(Module& m, const GolferRecord& record);

// The save of a change or a correction (the record holding its stored password): written as
// WriteFoundRecord. A password that differs from the one the record had is checked first
// against the golfers there are now, under the append lock; false, with nothing written, when
// another golfer has taken it meanwhile.
bool SaveFoundRecord(Module& m, const GolferRecord& record);

// True when the golfer file holds as many records as the system keeps: an add must be refused.
bool GolferFileFull(const Module& m);

// The add's save (record already holding its stored password), under the append lock with the
// index following the file first: recordCount + 1, the record written there, and index entry
// recordCount set to (recordCount, the stored password). The index is not sorted. Error 63
// with nothing changed when the file is full.
void AppendGolfer(Module& m, const GolferRecord& record);

// AppendGolfer after the check, under the same lock, that no golfer holds the password now
// (another program may have added one meanwhile). False, with nothing written, when one does.
bool AppendNewGolfer(Module& m, const GolferRecord& record);

}  // namespace bravello
