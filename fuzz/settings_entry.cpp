// The settings file: whatever ITEM.003 holds, reading and decoding either succeed or fail with
// error 62 (53 for a missing file), and what they give survives writing and reading back.
#include <optional>
#include <string>

#include "data/golfer_file.h"
#include "data/settings.h"
#include "entries.h"
#include "frame/frame.h"
#include "frame/module.h"
#include "frame/profiles.h"
#include "frame/program_main.h"
#include "frame/settings_load.h"
#include "fuzz_machine.h"
#include "manager/main_menu.h"
#include "platform/errors.h"
#include "player/main_menu.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "settings";

void CheckNumber(const RunTimeError& e, int expected, std::string_view step) {
  FUZZ_CHECK(
      kTarget, e.number == expected,
      std::string(step) + " failed with error " + std::to_string(e.number) + ": " + e.detail);
}

// The stored values written as a file and read back are the same values.
void CheckRoundTrip(const RawSettings& raw) {
  std::string text = SettingsFileText(raw);
  RawSettings again;
  try {
    again = ReadSettingsValues(text);
  } catch (const RunTimeError& e) {
    Broken(kTarget, "the written values do not read back: error " + std::to_string(e.number));
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    FUZZ_CHECK(kTarget, again[i] == raw[i],
               "field " + std::to_string(i) + " reads back as another value");
  }
}

// Settings that can be stored decode again into settings that store the same way.
void CheckEncodeDecode(const Settings& settings) {
  std::optional<RawSettings> stored = EncodeSettings(settings);
  if (!stored) return;
  CheckRoundTrip(*stored);
  Settings decoded;
  try {
    DecodeSettings(*stored, decoded);
  } catch (const RunTimeError& e) {
    Broken(kTarget, "encoded settings do not decode: " + e.detail);
  }
  std::optional<RawSettings> again = EncodeSettings(decoded);
  FUZZ_CHECK(kTarget, again && *again == *stored, "decoded settings store differently");
}

// A whole program over a club with these settings and one golfer: the player's main menu
// (club name and location), the add screen (the notice) and the score entry (holes per round,
// default rating) of both modules, left with F10, then F2. Only the shutdown may end it, or,
// when the settings do not load, keys that run out at an error screen.
void RunProgram(std::string_view settingsFile, const Profile& program, bool loads) {
  FuzzMachine machine;
  machine.files.Put(kSettingsFileName, settingsFile);
  GolferRecord ace;
  StorePassword(ace, "ACE");
  ace.lastName.Set("PALMER");
  ace.addMark = 'A';
  GolferBytes b = EncodeGolfer(ace);
  machine.files.Put(kGolferFileName,
                    std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  const bool manager = &program == &kMardek;
  std::string keys = manager ? "caa\x1b\x1b" : "na\x1b\x1b";
  keys += manager ? "ccACE\rA\r90\r" : "rcACE\rA\r90\r";
  for (char c : keys) machine.keys.push_back(CharKey(static_cast<std::uint8_t>(c)));
  machine.keys.push_back(ExtKey(scan::kF10));
  machine.keys.push_back(ExtKey(scan::kF2));
  machine.keys.push_back(CharKey(' '));
  Module m(machine, program);
  try {
    ProgramOutcome out =
        ProgramMain(m, manager ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
    FUZZ_CHECK(kTarget, out.status == 0,
               "the program ended with " + std::to_string(out.status) + ": " + out.report);
  } catch (const OutOfKeys&) {
    // An error screen took keys: the program was waiting, as it should.
    FUZZ_CHECK(kTarget, !loads, "with settings that load, the program waited for more keys");
  }
}

}  // namespace

void SettingsInput(Input bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  std::optional<RawSettings> raw;
  try {
    raw = ReadSettingsValues(text);
  } catch (const RunTimeError& e) {
    CheckNumber(e, err::kInputPastEnd, "reading the values");
  }
  if (raw) {
    CheckRoundTrip(*raw);
    Settings settings;
    try {
      DecodeSettings(*raw, settings);
      CheckEncodeDecode(settings);
    } catch (const RunTimeError& e) {
      CheckNumber(e, err::kInputPastEnd, "decoding");
    }
  }

  // The loader of both modules, which also sets the hot key.
  for (const Profile* program : {&kMardek, &kPelwin}) {
    FuzzMachine machine;
    machine.files.Put(kSettingsFileName, text);
    Module m(machine, *program);
    bool loads = false;
    try {
      LoadSettings(m);
      loads = true;
      FUZZ_CHECK(kTarget, raw.has_value(), "the loader took a file the reader refuses");
    } catch (const RunTimeError& e) {
      CheckNumber(e, err::kInputPastEnd, "loading");
    }
    const int letter = m.settings.hotKeyLetter;
    const bool letterKey = letter >= 'A' && letter <= 'Z';
    FUZZ_CHECK(kTarget, !letterKey || m.hotKeyScan != 0,
               "hot-key letter " + std::to_string(letter) + " without a scan code");
    RunProgram(text, *program, loads);
  }
}

}  // namespace bravello::fuzz
