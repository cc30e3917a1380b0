// The fuzzers' entry points. Each takes arbitrary bytes, runs them through the system and
// checks what must hold whatever the bytes are; a broken property reports itself and aborts,
// like a sanitizer. The libFuzzer programs and the corpus replay test call the same entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bravello::fuzz {

using Input = std::span<const std::uint8_t>;

// The settings file ITEM.003: reading the values, decoding, encoding, loading at start-up.
void SettingsInput(Input bytes);
// The golfer file ITEM.001 and the course file ITEM.002: record codecs, the index build and
// its look-ups, the course table, the record display, the browse and the course picker.
void ClubFilesInput(Input bytes);
// Music-macro strings through the parser and the tone queue.
void MusicInput(Input bytes);
// Terminal input through the key decoder, in chunks at chosen times.
void KeysInput(Input bytes);
// A golfer CSV through the reader, the line codec and bravello's import.
void CsvImportInput(Input bytes);

struct Target {
  std::string_view name;  // also the name of its corpus folder
  void (*run)(Input);
};
inline constexpr Target kTargets[] = {
    {"settings", SettingsInput}, {"club_files", ClubFilesInput}, {"music", MusicInput},
    {"keys", KeysInput},         {"csv_import", CsvImportInput},
};

// Reports a broken property of the target and aborts.
[[noreturn]] void Broken(std::string_view target, const std::string& what);

}  // namespace bravello::fuzz

#define FUZZ_CHECK(target, condition, what)                   \
  do {                                                        \
    if (!(condition)) ::bravello::fuzz::Broken(target, what); \
  } while (false)
