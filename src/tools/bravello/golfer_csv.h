// Golfer records as comma-separated values, one line a record:
// recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,
// totalScores,handicap,lastScore,lastRating,score1,rating1,...,score20,rating20
// with the plain password, texts without their trailing blanks in UTF-8 (each code of the
// screen's character set as its glyph; a text a spreadsheet would take for a formula behind an
// apostrophe) and reals in their shortest form that reads back as the same single; the handicap
// that the record's scores give as the screens show it ("13.68"), which the import reads back
// as the rule's own single.
#pragma once

#include <string>
#include <vector>

#include "data/golfer_record.h"

namespace bravello::tool {

// The fields of a line, in order.
enum GolferCsvField : std::size_t {
  kCsvRecordNumber,
  kCsvPassword,
  kCsvLastName,
  kCsvFirstName,
  kCsvStartDate,
  kCsvCardNumber,
  kCsvAddMark,
  kCsvDeleteMark,
  kCsvTotalScores,
  kCsvHandicap,
  kCsvLastScore,
  kCsvLastRating,
  kCsvFirstSlot,  // score1; rating1 follows, then score2, ...
};
constexpr std::size_t kGolferCsvFields = kCsvFirstSlot + 2 * kScoreSlots;
constexpr std::size_t CsvScoreField(int slot) {
  return kCsvFirstSlot + 2 * static_cast<std::size_t>(slot - 1);
}
constexpr std::size_t CsvRatingField(int slot) { return CsvScoreField(slot) + 1; }

// The names of the fields, in order: the header line's names.
const std::vector<std::string>& GolferCsvNames();

// The header line, without its line end.
std::string GolferCsvHeader();
// The line of record `recordNumber`, without its line end.
std::string GolferCsvLine(int recordNumber, const GolferRecord& record);


}  // namespace bravello::tool
