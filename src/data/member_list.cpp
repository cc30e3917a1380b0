#include "data/member_list.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "data/golfer_file.h"
#include "platform/filesystem.h"

namespace bravello {

namespace {

std::string CsvField(std::string_view value) {
  bool quote = value.find_first_of(",\"\r\n") != std::string_view::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string Decimals2(float value) {
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  return std::string(buf, end);
}

}  // namespace

std::vector<GolferRecord> ReadMembers(FileSystem& files) {
  if (!files.Exists(kGolferFileName)) return {};
  auto file = OpenGolferRecords(files, kGolferFileName, OpenMode::kReadOnly);
  return ReadAllGolferRecords(*file);
}

void SortMembers(std::vector<GolferRecord>& members, MemberOrder order) {
  auto names = [](const GolferRecord& r) {
    return std::make_tuple(r.lastName.Trimmed(), r.firstName.Trimmed());
  };
  std::stable_sort(members.begin(), members.end(),
                   [&](const GolferRecord& a, const GolferRecord& b) {
                     if (order == MemberOrder::kName) {
                       return std::tuple_cat(names(a), std::make_tuple(a.cardNumber)) <
                              std::tuple_cat(names(b), std::make_tuple(b.cardNumber));
                     }
                     return std::tuple_cat(std::make_tuple(a.cardNumber), names(a)) <
                            std::tuple_cat(std::make_tuple(b.cardNumber), names(b));
                   });
}

std::string MemberCsv(const std::vector<GolferRecord>& members) {
  std::string out = "cardNumber,lastName,firstName,handicap,totalScores,startDate,marked\r\n";
  for (const GolferRecord& r : members) {
    out += std::to_string(r.cardNumber) + ',' + CsvField(r.lastName.Trimmed()) + ',' +
           CsvField(r.firstName.Trimmed()) + ',' + Decimals2(r.handicap) + ',' +
           std::to_string(r.totalScores) + ',' + CsvField(r.startDate.Trimmed()) + ',' +
           (r.deleteMark == '*' ? "*" : "") + "\r\n";
  }
  return out;
}

std::string WriteMemberCsv(FileSystem& files, const std::vector<GolferRecord>& members) {
  files.WriteAtomically(kMemberCsvName, MemberCsv(members));
  return files.Location(kMemberCsvName);
}

}  // namespace bravello
