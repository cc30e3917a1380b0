/*
 * Translates between the bytes of the settings file and a Settings object in two layers.
 * SequentialReader and ReadSettingsValues split the bytes into raw values, and SettingsFileText
 * joins them again. DecodeSettingsField and EncodeSettingsField convert one value by the form and
 * constant that kSettingsLayout gives its field. Decoding reports bad input by throwing, while
 * encoding returns nothing for a setting that cannot be stored.
 */
#include "data/settings.h"

#include <algorithm>

#include "data/club_files.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

namespace bravello {

namespace {

constexpr char kEndOfFile = 26;

// Bad content of every kind gets this one error number, by which ReadStoredSettings tells it from
// a file error.
[[noreturn]] void Fail(const std::string& what) {
  throw RunTimeError{err::kInputPastEnd, std::string(kSettingsFileName) + ": " + what};
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// A code that a stored value may hold.
bool StorableCode(int code) {
  if (code < 0 || code > 255) return false;
  // These codes would not survive a reading: byte 26 ends the data even inside quotes, a double
  // quote closes a quoted value, and the others separate unquoted values or are trimmed from them.
  switch (code) {
    case ' ':
    case ',':
    case '"':
    case '\r':
    case '\n':
    case kEndOfFile: return false;
    default: return true;
  }
}

std::string FieldName(int field) { return "field " + std::to_string(field); }

// Appends the value's characters, each code lowered by the field's constant, to `out`; a
// code below the constant fails with what was appended so far kept.
void AppendLowered(int field, std::string_view raw, std::string& out) {
  const int k = kSettingsLayout[static_cast<std::size_t>(field)].constant;
  for (char c : raw) {
    // Through unsigned char, because raised codes pass 127 and a plain char may be negative: 'z'
    // (122) in field 17 is stored as 220.
    int code = static_cast<unsigned char>(c);
    if (code < k) {
      Fail(FieldName(field) + ": code " + std::to_string(code) + " below " + std::to_string(k));
    }
    // In field 0, with constant 47, a stored 'w' (119) becomes 'H' (72).
    out.push_back(static_cast<char>(code - k));
  }
}

std::optional<std::string> Raised(int field, std::string_view plain) {
  const int k = kSettingsLayout[static_cast<std::size_t>(field)].constant;
  std::string out;
  out.reserve(plain.size());
  for (char c : plain) {
    // Computed as int so that an overflow shows: in field 0 a plain code of 208 gives 255 and is
    // stored, while 209 gives 256 and is refused.
    int code = static_cast<unsigned char>(c) + k;
    if (!StorableCode(code)) return std::nullopt;
    out.push_back(static_cast<char>(code));
  }
  return out;
}

// Where each field's decoded value lives in Settings.
template <typename S>
auto TextSetting(int field, S& s) -> decltype(&s.clubName) {
  // The cases must match the text and one-character fields of kSettingsLayout, since callers use
  // the pointer without a null test. The return type follows S, so a const Settings yields a
  // pointer to const.
  switch (field) {
    case 0: return &s.clubName;
    case 1: return &s.clubLocation;
    case 2: return &s.holesPerRound;
    case 3: return &s.defaultRating;
    case 4: return &s.field4;
    case 5: return &s.field5;
    case 8: return &s.field8;
    case 9: return &s.field9;
    case 14: return &s.field14;
    case 15: return &s.field15;
    case 16: return &s.field16;
    case 17: return &s.noticeText;
    default: return nullptr;
  }
}

// The counterpart for the kNumber fields, with the same need to match kSettingsLayout.
template <typename S>
auto NumberSetting(int field, S& s) -> decltype(&s.hotKeyLetter) {
  switch (field) {
    case 6: return &s.hotKeyLetter;
    case 10: return &s.exitFlag1;
    case 11: return &s.exitFlag2;
    case 12: return &s.exitFlag3;
    case 13: return &s.field13;
    default: return nullptr;
  }
}

}  // namespace

// Keeps a view and no copy, so the bytes must outlive the reader.
SequentialReader::SequentialReader(std::string_view bytes) : data_(bytes) {
  std::size_t end = data_.find(kEndOfFile);
  if (end != std::string_view::npos) data_ = data_.substr(0, end);
}

// Looks ahead without moving pos_. A comma counts as something left, since ReadValue would return
// an empty value for it.
bool SequentialReader::AtEnd() const {
  for (std::size_t i = pos_; i < data_.size(); ++i) {
    if (!IsBlankOrLineEnd(data_[i])) return false;
  }
  return true;
}

void SequentialReader::SkipLeading() {
  while (pos_ < data_.size() && IsBlankOrLineEnd(data_[pos_])) ++pos_;
}

bool SequentialReader::IsLineEnd() const {
  return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n');
}

// Call it only when IsLineEnd is true; CR LF is taken as one line end.
void SequentialReader::SkipLineEnd() {
  if (data_[pos_] == '\r' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
}

std::string SequentialReader::ReadValue() {
  SkipLeading();
  if (pos_ >= data_.size()) Fail("input past end of file");
  std::string value;
  if (data_[pos_] == '"') {
    std::size_t close = data_.find('"', pos_ + 1);
    // Without a closing quote the value runs to the end of the data, and the min below keeps pos_
    // within it.
    if (close == std::string_view::npos) close = data_.size();
    value = std::string(data_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = std::min(close + 1, data_.size());
    while (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;
    // Other text after the closing quote stays unread and begins the next value.
    if (pos_ < data_.size() && data_[pos_] == ',') {
      ++pos_;
    } else if (IsLineEnd()) {
      SkipLineEnd();
    }
    return value;
  }
  // An empty value arises when pos_ is already at a comma: a,,b gives a, an empty value and b.
  std::size_t start = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd()) ++pos_;
  std::size_t end = pos_;
  while (end > start && data_[end - 1] == ' ') --end;
  value = std::string(data_.substr(start, end - start));
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else {
      SkipLineEnd();
    }
  }
  return value;
}

RawSettings ReadSettingsValues(std::string_view bytes) {
  SequentialReader reader(bytes);
  RawSettings raw;
  // Without this test an empty file would pass as 18 empty values.
  if (reader.AtEnd()) Fail("no settings");
  // Each pass overwrites raw, so of 36 values the second 18 count; with 20, the second pass fails
  // at its third value.
  while (!reader.AtEnd()) {
    for (std::string& value : raw) value = reader.ReadValue();
  }
  return raw;
}

void DecodeSettingsField(int field, std::string_view raw, Settings& settings) {
  // at() throws for a field outside the layout, a negative one included, so the unchecked indexing
  // further on is reached with valid fields.
  const SettingsField& f = kSettingsLayout.at(static_cast<std::size_t>(field));
  switch (f.form) {
    case SettingsForm::kText:
    case SettingsForm::kCharacter: {
      std::string& text = *TextSetting(field, settings);
      // Cleared before decoding, so a failure leaves the part decoded so far and not the old text.
      text.clear();
      if (f.form == SettingsForm::kText) {
        AppendLowered(field, raw, text);
      } else {
        if (raw.empty()) Fail(FieldName(field) + ": empty");
        // Characters after the first are ignored here; StoredValuesFor keeps them in the file
        // while the setting is unchanged.
        AppendLowered(field, raw.substr(0, 1), text);
      }
      break;
    }
    // Takes the first character's code less the constant, with no lower limit: in field 10
    // (constant 77) 'L' (76) gives -1, which is yes, and 'M' gives 0.
    case SettingsForm::kNumber:
      if (raw.empty()) Fail(FieldName(field) + ": empty");
      *NumberSetting(field, settings) =
          static_cast<std::int16_t>(static_cast<unsigned char>(raw[0]) - f.constant);
      break;
    case SettingsForm::kReserved: break;
  }
}

void DecodeSettings(const RawSettings& raw, Settings& settings) {
  for (int field = 0; field < kSettingsFields; ++field) {
    DecodeSettingsField(field, raw[static_cast<std::size_t>(field)], settings);
  }
}

std::optional<std::string> EncodeSettingsField(int field, const Settings& settings) {
  const Settings& s = settings;
  const SettingsField& f = kSettingsLayout.at(static_cast<std::size_t>(field));
  switch (f.form) {
    case SettingsForm::kText: return Raised(field, *TextSetting(field, s));
    case SettingsForm::kCharacter: {
      const std::string& text = *TextSetting(field, s);
      if (text.empty()) return std::nullopt;
      return Raised(field, std::string_view(text).substr(0, 1));
    }
    case SettingsForm::kNumber: {
      // The reverse of decoding: a flag of -1 in field 10 gives 76, stored as 'L'.
      int code = *NumberSetting(field, s) + f.constant;
      if (!StorableCode(code)) return std::nullopt;
      return std::string(1, static_cast<char>(code));
    }
    case SettingsForm::kReserved: return std::string();
  }
  return std::nullopt;
}

std::optional<RawSettings> EncodeSettings(const Settings& settings) {
  RawSettings raw;
  for (int field = 0; field < kSettingsFields; ++field) {
    std::optional<std::string> value = EncodeSettingsField(field, settings);
    // One setting that cannot be stored refuses the whole set, so no partial set is returned.
    if (!value) return std::nullopt;
    raw[static_cast<std::size_t>(field)] = std::move(*value);
  }
  return raw;
}

std::string SettingsFileText(const RawSettings& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (i > 0) out.push_back(',');
    // Quotes preserve empty values, commas and blanks at either end. A value with a double quote
    // inside goes out plain, because the reader would end a quoted one at that character.
    if (raw[i].find('"') == std::string::npos) {
      out += '"' + raw[i] + '"';
    } else {
      out += raw[i];
    }
  }
  out += "\r\n";
  return out;
}

void WriteSettingsFile(FileSystem& files, const RawSettings& raw) {
  files.WriteAtomically(kSettingsFileName, SettingsFileText(raw));
}

}  // namespace bravello
