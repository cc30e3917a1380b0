// The club's member list: every golfer of ITEM.001 in name or card order, and its CSV form
// for other programs (MEMBERS.CSV in the club directory).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/club_files.h"
#include "data/golfer_record.h"

namespace bravello {

class FileSystem;

enum class MemberOrder { kName, kCard };

// Every whole record of ITEM.001 in file order; none when the file is missing.
std::vector<GolferRecord> ReadMembers(FileSystem& files);
// Sorted stably: by last name, first name and card number (kName), or by card number, last
// and first name (kCard); names compared by character code without their trailing blanks.
void SortMembers(std::vector<GolferRecord>& members, MemberOrder order);

// The CSV text: a header line, then one line per golfer with cardNumber, lastName, firstName,
// handicap (two decimals), totalScores, startDate and marked ("*" when marked for deletion,
// else empty); no passwords. In UTF-8 behind a byte order mark, so that spreadsheets take it as
// UTF-8; lines end with CR LF; a field holding a comma, a double quote or a leading or trailing
// blank is quoted, its double quotes doubled; a text a spreadsheet would take for a formula has
// an apostrophe in front.
std::string MemberCsv(const std::vector<GolferRecord>& members);
// Writes MEMBERS.CSV through a new file renamed into place; returns where it is.
std::string WriteMemberCsv(FileSystem& files, const std::vector<GolferRecord>& members);

}  // namespace bravello
