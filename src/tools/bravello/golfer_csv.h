// Golfer records as comma-separated values, one line a record:
// recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,
// totalScores,handicap,lastScore,lastRating,score1,rating1,...,score20,rating20
// with the plain password, texts without their trailing blanks in UTF-8 (each code of the
// screen's character set as its glyph) and reals in their shortest form that reads back as
// the same value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/golfer_record.h"

namespace bravello::tool {

// The number of fields of a line.
constexpr std::size_t kGolferCsvFields = 12 + 2 * kScoreSlots;

// The header line, without its line end.
std::string GolferCsvHeader();
// The line of record `recordNumber`, without its line end.
std::string GolferCsvLine(int recordNumber, const GolferRecord& record);

// The record of a line's fields (recordNumber ignored), its password stored raised. Nothing
// when a field cannot be stored; then `reason` says which and why.
std::optional<GolferRecord> GolferFromCsv(const std::vector<std::string>& fields,
                                          std::string& reason);

}  // namespace bravello::tool
