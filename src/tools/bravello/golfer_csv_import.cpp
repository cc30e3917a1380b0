/*
 * Turns the fields of one CSV line into a golfer record and collects what is wrong with them as
 * messages, so that one pass tells as many problems as it can. GolferColumns::FromHeader first
 * maps the header's names to columns; GolferFromCsv then reads each line through a LineReader,
 * which looks fields up by that map. The slots come before the last round and the handicap, which
 * are derived from them. A record is good only if its list of problems is empty, as fields are
 * filled in even when others fail.
 */
#include "golfer_csv_import.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/csv.h"
#include "data/golfer_file.h"
#include "data/golfer_rules.h"
#include "golfer_csv.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "platform/transliterate.h"
#include "records/handicap.h"

namespace bravello::tool {

namespace {

const std::string& NameOf(std::size_t field) { return GolferCsvNames()[field]; }

// A text of the file in a message: in quotes, shown as text (a control code as its glyph or an
// escape), so that nothing of the file acts on the terminal.
std::string Quoted(std::string_view text) { return "\"" + ShownText(text) + "\""; }

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The result points into `text`, so it must not outlive the string it was made from. A text of
// blanks and tabs gives an empty view.
std::string_view Trimmed(std::string_view text) {
  std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

std::string Shown(char32_t c) {
  std::string shown;
  AppendUtf8(c, shown);
  return Quoted(shown);
}

// The code of a character that the screen shows: every code but 0 (a blank) has its own
// glyph, also the control codes 1 to 31 and 127, which the keyboard does not type.
std::optional<std::uint8_t> CodeOf(char32_t c) {
  if (std::optional<std::uint8_t> code = UnicodeToCp437(c)) return code;
  // Runs through 1 to 31, then jumps to 127 and ends.
  for (int k = 1; k < 128; k = k == 31 ? 127 : k + 1) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(k)) == c) return static_cast<std::uint8_t>(k);
  }
  return std::nullopt;
}

// Reads the fields of one line, collecting what is wrong with them.
class LineReader {
 public:
  // The reader keeps references to all four arguments, so they must outlive it.
  LineReader(const GolferColumns& columns, const std::vector<std::string>& fields,
             const CsvImportOptions& options, std::vector<std::string>& problems)
      : columns_(columns), fields_(fields), options_(options), problems_(problems) {}

  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  // The field's text as written; nothing when the line has no column for it.
  std::optional<std::string> Raw(std::size_t field) const {
    // Two cases that callers tell apart: no such column gives nothing, while a line too short to
    // reach the column gives an empty text, as if the field were there and blank.
    std::optional<std::size_t> at = columns_.At(field);
    if (!at) return std::nullopt;
    return *at < fields_.size() ? fields_[*at] : std::string();
  }
  // The same, nothing also when it is empty (or blanks).
  std::optional<std::string> Given(std::size_t field) const {
    // Only the test ignores surrounding blanks; the text is returned as written, so callers trim
    // it themselves and messages can quote it whole.
    std::optional<std::string> raw = Raw(field);
    if (!raw || Trimmed(*raw).empty()) return std::nullopt;
    return raw;
  }

  // The text as codes of the screen's character set; nothing (after a problem) when one of
  // its characters has none.
  std::optional<std::string> Codes(std::size_t field, std::string_view utf8) {
    const std::string text = FromSpreadsheetText(utf8);
    std::optional<std::u32string> chars = DecodeUtf8(text);
    if (!chars) {
      Problem(NameOf(field) + " is not valid UTF-8");
      return std::nullopt;
    }
    std::string codes;
    // A bad character does not end the loop, so one call reports each of them.
    bool ok = true;
    for (char32_t c : *chars) {
      if (std::optional<std::uint8_t> code = CodeOf(c)) {
        codes.push_back(static_cast<char>(*code));
        continue;
      }
      std::optional<std::u32string> near;
      if (options_.transliterate) near = TransliteratedToCp437(c);
      std::string nearCodes;
      // A replacement counts only as a whole: one character of it without a code drops it all. It
      // may be longer than the character it replaces, and Text measures the length after this
      // step.
      for (char32_t n : near ? *near : std::u32string()) {
        std::optional<std::uint8_t> code = UnicodeToCp437(n);
        if (!code) {
          near.reset();
          break;
        }
        nearCodes.push_back(static_cast<char>(*code));
      }
      if (near && !nearCodes.empty()) {
        codes += nearCodes;
        continue;
      }
      ok = false;
      // A control code is named by its number, since it has no readable form to quote. The range
      // covers 0 to 31, 127 and the codes 128 to 159.
      if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        Problem(NameOf(field) + " holds the control code " + code + (c == '\t' ? " (a tab)" : "") +
                ", which no field of a golfer holds");
        continue;
      }
      Problem(NameOf(field) + " holds " + Shown(c) +
              (options_.transliterate
                   ? ", which has no near character in the screen's character set (code page 437)"
                   : ", not a character of the screen (code page 437); --transliterate takes "
                     "the nearest"));
    }
    if (!ok) return std::nullopt;
    return codes;
  }

  template <std::size_t N>
  void Text(std::size_t field, FixedText<N>& out, bool required) {
    // An absent column is read as an empty text, which is a problem only for a required field.
    std::optional<std::string> raw = Raw(field);
    std::optional<std::string> codes = raw ? Codes(field, *raw) : std::string();
    if (!codes) return;
    // The length is that of the codes, not of the UTF-8 bytes: "é" is two bytes in the file but
    // one character here.
    if (codes->size() > N) {
      Problem(NameOf(field) + " has " + std::to_string(codes->size()) + " characters, more than " +
              std::to_string(N));
    } else if (required && codes->find_first_not_of(' ') == std::string::npos) {
      Problem(NameOf(field) + " is empty");
    }
    out.Set(*codes);
  }

  // Gives nothing both for a blank field and for a bad one; only the bad one has left a problem. A
  // caller that must tell them apart also asks Given, as ReadSlots does.
  std::optional<long> Whole(std::size_t field) {
    std::optional<std::string> raw = Given(field);
    if (!raw) return std::nullopt;
    std::string_view text = Trimmed(*raw);
    long n = 0;
    // from_chars takes neither a leading plus nor trailing characters here: "72.0" stops at the
    // point, so `end` falls short and the field is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc::invalid_argument || end != text.data() + text.size()) {
      Problem(NameOf(field) + " " + Quoted(*raw) + " is not a whole number");
      return std::nullopt;
    }
    // from_chars leaves n at 0 when the number does not fit, and 0 would pass for an empty slot.
    // The largest long makes the caller's own range test refuse it instead.
    if (ec == std::errc::result_out_of_range) n = std::numeric_limits<long>::max();
    return n;
  }

  // A real; nothing (after a problem) for a text that is none, one that is no number ("nan",
  // "inf", as the export writes a damaged record's) and one beyond the range of a single.
  std::optional<float> Real(std::size_t field) {
    std::optional<std::string> raw = Given(field);
    if (!raw) return std::nullopt;
    std::string text(Trimmed(*raw));
    // Only the first comma is changed, and only in a text without a point: "13,5" becomes 13.5,
    // while "1,234.5" stays as it is and is refused below because of its comma.
    if (options_.decimalComma && text.find('.') == std::string::npos) {
      if (std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    }
    const char* first = text.data();
    const char* last = first + text.size();
    float f = 0;
    auto [end, ec] = std::from_chars(first, last, f);
    if (ec == std::errc::invalid_argument || end != last) {
      Problem(NameOf(field) + " " + Quoted(*raw) + " is not a number");
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
      double d = 0;
      std::from_chars(first, last, d);
      if (std::fabs(d) > 1) {
        Problem(NameOf(field) + " " + Quoted(*raw) + " is beyond the range of a real");
        return std::nullopt;
      }
      f = static_cast<float>(d);  // below the smallest single: as near to 0 as a single is
    }
    // from_chars reads "nan" and "inf" without an error, so this test is what keeps them out of
    // the record.
    if (!std::isfinite(f)) {
      Problem(NameOf(field) + " " + Quoted(*raw) + " is not a finite number");
      return std::nullopt;
    }
    return f;
  }

 private:
  const GolferColumns& columns_;
  const std::vector<std::string>& fields_;
  const CsvImportOptions& options_;
  std::vector<std::string>& problems_;
};

std::string RealText(float value) { return ShortestReal(value); }

// "19.20": a handicap as the screens show it.
std::string TwoDecimals(float value) {
  std::string text = FormatMask("##.##", value);
  return text.substr(text.find_first_not_of(' '));
}

// A given handicap agrees with the computed one when it is the same single or shows the same
// on the screens (two decimals): "19.2" for the 19.1999988 that one score of 90 on 70 gives.
bool Agrees(float given, float computed) {
  return given == computed || FormatMask("##.##", given) == FormatMask("##.##", computed);
}

void ReadPassword(LineReader& in, GolferRecord& r) {
  std::optional<std::string> raw = in.Raw(kCsvPassword);
  std::optional<std::string> password = in.Codes(kCsvPassword, raw ? *raw : "");
  if (!password) return;
  // CanStorePassword alone decides; the tests below merely choose the wording, from the plainest
  // reason to the most general. A lower-case letter is refused and not raised to a capital.
  if (!CanStorePassword(*password)) {
    bool lower = password->find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
    in.Problem(password->empty()                   ? "the password is empty"
               : password->size() > kPasswordWidth ? "the password has more than 8 characters"
               : lower ? "the password holds a lower-case letter (passwords are typed in capitals)"
                       : "the password holds a character that cannot be stored");
    return;
  }
  StorePassword(r, *password);
}

void ReadStartDate(LineReader& in, GolferRecord& r, const std::string& today) {
  std::optional<std::string> raw = in.Given(kCsvStartDate);
  // A missing or blank date becomes today's. `today` is stored without a check, so the caller must
  // pass it in the form that the record holds.
  if (!raw) {
    r.startDate.Set(today);
    return;
  }
  std::optional<std::string> date = StoredDate(Trimmed(*raw));
  if (!date) {
    // Tells a well-written date that is not in the calendar, such as 02-30-2023, from a text that
    // is no date at all.
    in.Problem("startDate " + Quoted(*raw) +
               (IsDateForm(Trimmed(*raw)) ? " is a day that does not exist"
                                          : " is not a date written mm-dd-yyyy or yyyy-mm-dd"));
    return;
  }
  r.startDate.Set(*date);
}

char ReadMark(LineReader& in, std::size_t field, char absent, char allowed) {
  std::optional<std::string> raw = in.Raw(field);
  // An absent column and an empty field differ: without an addMark column the mark is 'A', with an
  // empty field in it the mark is a blank.
  if (!raw) return absent;
  std::string_view mark = Trimmed(*raw);
  if (mark.empty()) return ' ';
  // The case counts: "a" is not taken for 'A'.
  if (mark.size() == 1 && mark[0] == allowed) return allowed;
  in.Problem(NameOf(field) + " " + Quoted(*raw) + " is neither " + std::string(1, allowed) +
             " nor empty");
  return ' ';
}

// The twenty slots; returns how many hold a round. A slot holds one when its score or its
// rating is given and not 0; the rounds fill the slots from slot 1 on.
int ReadSlots(LineReader& in, GolferRecord& r) {
  // The count includes slots whose round was refused, so it can be relied on only if this call
  // added no problem; GolferFromCsv checks that before it computes a handicap.
  int filled = 0;
  int firstEmpty = 0;
  bool gapTold = false;
  for (int i = 1; i <= kScoreSlots; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    const std::size_t sf = CsvScoreField(i);
    const std::size_t rf = CsvRatingField(i);
    std::optional<long> score = in.Whole(sf);
    std::optional<float> rating = in.Real(rf);
    // Given but without a value means that Whole has reported the field. Such a slot still counts
    // as used: with "9x" and no rating it is neither empty nor told twice about its score, but the
    // missing rating is reported.
    const bool scoreBad = in.Given(sf) && !score;  // told already
    const bool ratingBad = in.Given(rf) && !rating;
    const bool noScore = !scoreBad && score.value_or(0) == 0;
    const bool noRating = !ratingBad && rating.value_or(0) == 0;
    if (noScore && noRating) {
      // Only the first empty slot is remembered and only one gap is told: with slot 2 empty and 3
      // to 5 filled there is a single message, for slot 3.
      if (firstEmpty == 0) firstEmpty = i;
      continue;
    }
    ++filled;
    if (firstEmpty != 0 && !gapTold) {
      gapTold = true;
      in.Problem("slot " + std::to_string(i) + " holds a round after the empty slot " +
                 std::to_string(firstEmpty) + " (slot 1 is the newest)");
    }
    // When neither noScore nor scoreBad holds, the score has a value, so it can be dereferenced.
    // The clamp brings a long into the range of an int before the cast: 70000 is tested as 1000
    // and -500 as -1, which is right only while both limits are themselves unplayable.
    if (noScore) {
      in.Problem(NameOf(rf) + " is given without " + NameOf(sf));
    } else if (!scoreBad && !IsPlayableScore(static_cast<int>(std::clamp(*score, -1L, 1000L)))) {
      in.Problem(NameOf(sf) + " " + std::to_string(*score) + " is outside " + PlayableScoresText());
    } else if (!scoreBad) {
      r.scores[slot] = static_cast<std::int16_t>(*score);
    }
    if (noRating) {
      in.Problem(NameOf(sf) + " is given without " + NameOf(rf));
    } else if (!ratingBad && !IsPlayableRating(*rating)) {
      in.Problem(NameOf(rf) + " " + RealText(*rating) + " is outside " + PlayableRatingsText());
    } else if (!ratingBad) {
      r.ratings[slot] = *rating;
    }
    // The pair is tested only when both halves were stored; a 0 here stands for a half refused
    // above, which already has its message.
    if (r.scores[slot] != 0 && r.ratings[slot] != 0 &&
        !IsPlayableRound(r.scores[slot], r.ratings[slot])) {
      in.Problem(NameOf(sf) + " " + std::to_string(r.scores[slot]) + " and " + NameOf(rf) + " " +
                 RealText(r.ratings[slot]) + " are not of one round (" + PlayableRoundsText() +
                 ")");
    }
  }
  return filled;
}

void ReadLastRound(LineReader& in, GolferRecord& r) {
  // Needs the slots read first: slot 1, the newest round, serves when the file has no column for
  // the last round.
  r.lastScore = r.scores[1];
  r.lastRating = r.ratings[1];
  // Three outcomes: a number is checked and stored, with 0 allowed; a column that is there but
  // blank or unreadable gives 0; no column at all keeps the value of slot 1. The rating below
  // follows the same steps.
  if (std::optional<long> score = in.Whole(kCsvLastScore)) {
    if (*score != 0 && !IsPlayableScore(static_cast<int>(std::clamp<long>(*score, -1, 1000)))) {
      in.Problem("lastScore " + std::to_string(*score) + " is neither 0 nor within " +
                 PlayableScoresText());
    } else {
      r.lastScore = static_cast<std::int16_t>(*score);
    }
  } else if (in.Raw(kCsvLastScore)) {
    r.lastScore = 0;
  }
  if (std::optional<float> rating = in.Real(kCsvLastRating)) {
    if (*rating != 0 && !IsPlayableRating(*rating)) {
      in.Problem("lastRating " + RealText(*rating) + " is neither 0 nor within " +
                 PlayableRatingsText());
    } else {
      r.lastRating = *rating;
    }
  } else if (in.Raw(kCsvLastRating)) {
    r.lastRating = 0;
  }
}

// `rounds` 0: no scores, or scores with problems, from which nothing is computed.
void ReadHandicap(LineReader& in, GolferRecord& r, int rounds, bool keepGiven) {
  std::optional<float> given = in.Real(kCsvHandicap);
  // Applies with or without scores, and before keepGiven is looked at, so --keep-handicaps cannot
  // bring in a value outside the range.
  if (given && (*given < LowestHandicap() || *given > kHighestHandicap)) {
    in.Problem("handicap " + RealText(*given) + " is outside " + HandicapRangeText() +
               ", the handicaps the scores can give");
    return;
  }
  std::optional<float> computed = rounds > 0 ? HandicapOfScores(r) : std::nullopt;
  if (!computed) {
    r.handicap = given.value_or(0.0F);  // with no scores, a handicap brought over as it is
    return;
  }
  // On agreement the computed single is stored, not the given one: "19.2" in the file becomes
  // 19.1999988, the value the rule gives, so later exact comparisons with the scores hold.
  if (!given || Agrees(*given, *computed)) {
    r.handicap = *computed;
  } else if (keepGiven) {
    r.handicap = *given;
  } else {
    in.Problem("handicap " + RealText(*given) + " is not what the scores give (" +
               TwoDecimals(*computed) + "); --keep-handicaps stores it as given");
  }
}

}  // namespace

std::optional<GolferColumns> GolferColumns::FromHeader(const std::vector<std::string>& names,
                                                       std::vector<std::string>& problems) {
  GolferColumns columns;
  // Two maps in opposite directions: at_ goes from a field to its column, unnamed_ from a column
  // to whether its name is blank.
  columns.at_.assign(kGolferCsvFields, std::nullopt);
  columns.unnamed_.assign(names.size(), false);
  // The caller's list may already hold problems, so success is judged by whether it has grown.
  const std::size_t before = problems.size();
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Case and surrounding blanks do not matter: " LASTNAME " is lastName. The columns may stand
    // in any order.
    const std::string name = Lower(Trimmed(FromSpreadsheetText(names[k])));
    if (name.empty()) {
      columns.unnamed_[k] = true;
      continue;
    }
    // The search ends at kGolferCsvFields when no field has this name, which the next test uses as
    // "not found".
    std::size_t field = 0;
    while (field < kGolferCsvFields && Lower(NameOf(field)) != name) ++field;
    const std::string column = "column " + std::to_string(k + 1) + " " + Quoted(names[k]);
    if (field == kGolferCsvFields) {
      problems.push_back(column + " is not a field of a golfer (bravello --help lists them, " +
                         "at golfers --csv)");
    } else if (columns.at_[field]) {
      problems.push_back(column + " names " + NameOf(field) + " a second time");
    } else {
      columns.at_[field] = k;
    }
  }
  // Looked at only while the header has no other problem, since a misspelt "pasword" would
  // otherwise be told twice. The first missing column also ends the search, as its message names
  // all three.
  for (std::size_t field : {kCsvPassword, kCsvLastName, kCsvFirstName}) {
    if (problems.size() == before && !columns.at_[field]) {
      problems.push_back("there is no column " + NameOf(field) +
                         " (password, lastName and firstName are needed)");
    }
  }
  if (problems.size() != before) return std::nullopt;
  return columns;
}

// The index is not checked: `field` must be below kGolferCsvFields and the object must come from
// FromHeader, which sizes the table.
std::optional<std::size_t> GolferColumns::At(std::size_t field) const { return at_[field]; }

CsvGolfer GolferFromCsv(const GolferColumns& columns, const std::vector<std::string>& fields,
                        const CsvImportOptions& options) {
  CsvGolfer g;
  LineReader in(columns, fields, options, g.problems);
  // Values that no named column would take are reported, not dropped silently; blank ones pass, so
  // extra commas at the end of a line do no harm. `beyond` is tested first because Unnamed has an
  // entry only for the header's columns.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const bool beyond = k >= columns.Width();
    if ((beyond || columns.Unnamed(k)) && !Trimmed(fields[k]).empty()) {
      in.Problem("field " + std::to_string(k + 1) + " " + Quoted(fields[k]) +
                 (beyond ? " is beyond the header's " + std::to_string(columns.Width()) + " columns"
                         : " stands in a column without a name"));
    }
  }
  // recordNumber is accepted in the header, but its value is not read for the record.
  GolferRecord& r = g.record;
  ReadPassword(in, r);
  in.Text(kCsvLastName, r.lastName, true);
  in.Text(kCsvFirstName, r.firstName, true);
  ReadStartDate(in, r, options.today);
  // A blank or absent card number is no problem here; cardGiven tells the caller whether the
  // record got one from the file. The range test comes before the cast, so 40000 is refused and
  // not wrapped into a negative number.
  if (std::optional<long> card = in.Whole(kCsvCardNumber)) {
    if (*card < kLowestCardNumber || *card > std::numeric_limits<std::int16_t>::max()) {
      in.Problem("cardNumber " + std::to_string(*card) + " is outside " +
                 std::to_string(kLowestCardNumber) + " to 32767");
    } else {
      r.cardNumber = static_cast<std::int16_t>(*card);
      g.cardGiven = true;
    }
  }
  r.addMark = ReadMark(in, kCsvAddMark, 'A', 'A');
  r.deleteMark = ReadMark(in, kCsvDeleteMark, ' ', '*');
  // Marks the length of the list, so that problems of the slots can be told from those of the
  // fields before them.
  const std::size_t before = g.problems.size();
  const int rounds = ReadSlots(in, r);
  const bool slotsWhole = g.problems.size() == before;
  // The count is optional, and the slots decide: a given total is only compared with them, and the
  // record takes `rounds` in any case.
  if (std::optional<long> total = in.Whole(kCsvTotalScores); total && *total != rounds) {
    in.Problem("totalScores " + std::to_string(*total) + " is not the " + std::to_string(rounds) +
               (rounds == 1 ? " round" : " rounds") + " of the slots");
  }
  r.totalScores = static_cast<std::int16_t>(rounds);
  // Has to follow ReadSlots, whose slot 1 it copies.
  ReadLastRound(in, r);
  if (slotsWhole) {
    ReadHandicap(in, r, rounds, options.keepHandicaps);
  } else {
    // Called only for the message it may add; the value is dropped, as a handicap cannot be
    // compared with slots that are not all good.
    in.Real(kCsvHandicap);  // its own problems still count
  }
  return g;
}

}  // namespace bravello::tool
