// The settings file ITEM.003: a sequential text file of 18 stored values, each the plain value
// with every character's code raised by its field's constant.
//
// Field constants: field i has constant 47 + 3i (47, 50, ..., 98). The settings hold printable
// characters (codes 32 to 126), so a stored text or one-character value lies within 79..224:
// never a blank, comma, double quote, CR, LF or byte 26, and always within one byte. The number
// fields (6, 10 to 13) have constants 65, 77, 80, 83 and 86, so every number from -19 up to 169
// stores as a code from 46 to 255; the flags' -1 and 0 and the letter codes 65 to 90 all fit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/settings_types.h"

namespace bravello {

class FileSystem;

// Reads the values of a sequential text file: leading blanks and line ends are skipped; an
// unquoted value ends at a comma or a line end (CR, LF or CR LF) and loses its trailing blanks;
// a quoted value runs to the next double quote and may hold commas, and a comma or line end
// after it is consumed; byte 26 ends the file.
class SequentialReader {
 public:
  explicit SequentialReader(std::string_view bytes);
  // True when no value is left: only blanks and line ends remain.
  [[nodiscard]] bool AtEnd() const;
  // The next value; RunTimeError 62 when there is none.
  std::string ReadValue();

 private:
  void SkipLeading();
  [[nodiscard]] bool IsLineEnd() const;
  void SkipLineEnd();

  std::string_view data_;
  std::size_t pos_ = 0;
};

enum class SettingsForm : std::uint8_t { kText, kCharacter, kNumber, kReserved };

struct SettingsField {
  SettingsForm form;
  std::uint8_t constant;
};

// The 18 fields in file order.
inline constexpr std::array<SettingsField, kSettingsFields> kSettingsLayout = [] {
  constexpr SettingsForm T = SettingsForm::kText;
  constexpr SettingsForm C = SettingsForm::kCharacter;
  constexpr SettingsForm N = SettingsForm::kNumber;
  constexpr SettingsForm R = SettingsForm::kReserved;
  constexpr std::array<SettingsForm, kSettingsFields> forms = {T, T, T, T, C, C, N, R, C,
                                                               T, N, N, N, N, T, T, T, T};
  std::array<SettingsField, kSettingsFields> layout{};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    layout[i] = {forms[i], static_cast<std::uint8_t>(47 + 3 * i)};
  }
  return layout;
}();

// A flag setting is yes only when it is -1.
constexpr bool IsYes(std::int16_t flag) { return flag == -1; }

// The stored values of one set of 18, as they stand in the file.
using RawSettings = std::array<std::string, kSettingsFields>;

// The last complete set of 18 values of the file's bytes; RunTimeError 62 when the file ends
// within a set (or holds none).
RawSettings ReadSettingsValues(std::string_view bytes);

// Decodes one stored value into its setting (field 7 is left alone). RunTimeError 62 for an
// empty one-character or number value, or a text or one-character value with a code below the
// field's constant.
void DecodeSettingsField(int field, std::string_view raw, Settings& settings);
// All fields in order, into `settings` (which keeps the fields decoded before a failure).
void DecodeSettings(const RawSettings& raw, Settings& settings);

// The stored form of a field's setting; nothing when a character cannot be stored (it would
// become a blank, comma, double quote, CR, LF or byte 26, or go beyond one byte), or for an
// empty one-character setting. Field 7 stores empty.
std::optional<std::string> EncodeSettingsField(int field, const Settings& settings);
// Every field of `settings`; nothing when one cannot be stored.
std::optional<RawSettings> EncodeSettings(const Settings& settings);

// The file's bytes for one set of stored values: each value quoted (plain where it holds a
// double quote), separated by commas, the line ended by CR LF. Reading them back gives the
// same values, for every value that the reader or the encoder gives.
std::string SettingsFileText(const RawSettings& raw);
// Writes ITEM.003 through a new file renamed into place.
void WriteSettingsFile(FileSystem& files, const RawSettings& raw);

}  // namespace bravello
