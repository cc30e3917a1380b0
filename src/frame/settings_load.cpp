/*
 * Puts m.settings back to defaults before reading, so a failed read leaves no old values.
 */
#include "frame/settings_load.h"

#include "data/club_files.h"
#include "data/settings.h"
#include "frame/frame.h"

namespace bravello {

void LoadSettings(Module& m) {
  m.settings = Settings{};
  RawSettings raw = ReadSettingsValues(m.files().ReadAll(kSettingsFileName));
  for (int field = 0; field < kSettingsFields; ++field) {
    // Cleared before decoding: if this field throws, no earlier hot key remains.
    if (field == 6) m.hotKeyScan = 0;
    DecodeSettingsField(field, raw[static_cast<std::size_t>(field)], m.settings);
    if (field == 6) SetHotKey(m);
  }
  m.kit.screen.SetCursorVisible(true);
}

}  // namespace bravello
