/*
 * Reads the stored settings and decodes them field by field, turning RunTimeError into a refusal
 * or a list of bad fields. Reading and decoding are separate steps, so a caller can replace a
 * value that does not decode. DecodeSettingsRaw builds on DecodeEveryField for callers that need
 * the whole set good.
 */
#include "settings_file.h"

#include "cli.h"
#include "data/golfer_file.h"
#include "platform/errors.h"
#include "setting_names.h"

namespace bravello::tool {

RawSettings ReadSettingsRaw(FileSystem& files, const std::string& path) {
  if (!files.Exists(kSettingsFileName)) Refuse(path + ": no such file (bravello init makes one)");
  std::string bytes = files.ReadAll(kSettingsFileName);
  try {
    return ReadSettingsValues(bytes);
  } catch (const RunTimeError&) {
    Refuse(path + ": holds fewer than " + std::to_string(kSettingsFields) + " values");
  }
}

std::vector<UndecodedField> DecodeEveryField(const RawSettings& raw, Settings& settings) {
  std::vector<UndecodedField> bad;
  // The try sits inside the loop, so one bad field does not hide the later ones.
  for (int field = 0; field < kSettingsFields; ++field) {
    try {
      DecodeSettingsField(field, raw[static_cast<std::size_t>(field)], settings);
    } catch (const RunTimeError& e) {
      // The decoder's detail ends in the reason: "ITEM.003: field 6: empty".
      bad.push_back({field, e.detail.substr(e.detail.rfind(": ") + 2)});
    }
  }
  return bad;
}

Settings DecodeSettingsRaw(const RawSettings& raw, const std::string& path) {
  Settings s;
  std::vector<UndecodedField> bad = DecodeEveryField(raw, s);
  if (!bad.empty()) {
    Refuse(path + ": " + FieldLabel(bad[0].field) + " does not decode: " + bad[0].reason);
  }
  return s;
}

}  // namespace bravello::tool
