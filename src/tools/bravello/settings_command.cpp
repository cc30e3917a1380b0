// bravello settings DIR [NAME=VALUE...]: shows or changes the settings of ITEM.003.
#include <set>
#include <utility>

#include "club_dir.h"
#include "commands.h"
#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "data/settings.h"
#include "data/settings_edit.h"
#include "journal_command.h"
#include "platform/errors.h"
#include "setting_names.h"
#include "settings_file.h"

namespace bravello::tool {

namespace {

using Change = std::pair<const NamedSetting*, std::string>;

// Compared whole and as a prefix in RunSettings, before any argument is parsed as NAME=VALUE.
constexpr std::string_view kPasswordOption = "--manager-password";

// Starts at 1 because args[0] is the directory. The pointers in the result lead into
// kNamedSettings and stay valid for the whole run.
std::vector<Change> ParseChanges(const Args& args) {
  std::vector<Change> changes;
  std::set<std::string_view> seen;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::size_t eq = a.find('=');
    if (eq == std::string::npos) Usage("settings: '" + a + "' is not NAME=VALUE");
    // The split is at the first '=', so a value may hold more of them: "noticeText=a=b" sets
    // "a=b".
    const NamedSetting* s = FindSetting(std::string_view(a).substr(0, eq));
    if (s == nullptr) {
      Usage("settings: no setting is called '" + a.substr(0, eq) + "'; the nearest is " +
            std::string(ClosestSetting(std::string_view(a).substr(0, eq)).name));
    }
    // The table's spelling goes into the set, not the typed one, so "clubname=A" and "clubName=B"
    // count as the same setting given twice.
    if (!seen.insert(s->name).second) Usage("settings: " + std::string(s->name) + " given twice");
    changes.emplace_back(s, a.substr(eq + 1));
  }
  return changes;
}

}  // namespace

// Everything about the arguments' form is checked before the directory is opened. A change then
// works on the raw stored values, is tested as a whole, and is written once at the end, so a
// refusal on the way leaves the file as it was.
int RunSettings(const Args& args, Console& io) {
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  if (args.empty()) Usage("settings: no directory given");
  // The password is never taken from the command line, nor repeated from it in a message.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == kPasswordOption) {
      // With exactly two arguments the option may stand first or second; 1 - i is the index of the
      // other one, the directory.
      if (args.size() != 2 || args[1 - i].starts_with("-")) {
        Usage("settings: " + std::string(kPasswordOption) + " takes the directory alone");
      }
      return RunManagerPassword(args[1 - i], io);
    }
    // Catches forms such as "--manager-password=..." here, because ParseChanges and the
    // unknown-option message would quote the argument.
    if (args[i].starts_with(kPasswordOption)) {
      Usage(
          "settings: the manager's password is read from standard input, never from the "
          "command line");
    }
  }
  if (args[0].starts_with("-")) Usage("settings: unknown option '" + args[0] + "'");
  std::vector<Change> changes = ParseChanges(args);
  const std::string& dir = args[0];
  const std::string path = dir + "/" + std::string(kSettingsFileName);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  // A change is made while no program of the suite works in the directory.
  if (!changes.empty()) HoldClubDirectory(*files, dir);
  // For a change, the read follows the hold, so the values edited below are not replaced by
  // another program of the suite before they are written back.
  RawSettings raw = ReadSettingsRaw(*files, path);
  // The values before the change, kept for the journal's comparison with the new ones.
  const RawSettings read = raw;

  if (changes.empty()) {
    // Listing needs every field to decode; a change does not, so it can mend a file that no longer
    // loads.
    Settings s = DecodeSettingsRaw(raw, path);
    for (const NamedSetting& n : kNamedSettings) {
      out << n.name << '=' << ShowSetting(n, s) << '\n';
    }
    // Goes to the error stream, so standard output stays pure NAME=VALUE lines.
    if (!IsHotKeyLetter(s.hotKeyLetter)) {
      err << "bravello: warning: hotKeyLetter holds code " << s.hotKeyLetter
          << ", not a letter A to Z: the modules have no hot key\n";
    }
    return kOk;
  }

  // A fresh Settings serves as a carrier: only the fields just assigned are encoded from it, and
  // all other raw values stay exactly as read.
  Settings s;
  std::vector<std::string> warnings;
  for (const auto& [setting, value] : changes) {
    if (std::string w = AssignSetting(*setting, value, s); !w.empty()) warnings.push_back(w);
    std::optional<std::string> stored = EncodeSettingsField(setting->field, s);
    if (!stored) Refuse(std::string(setting->name) + ": the value cannot be stored");
    raw[static_cast<std::size_t>(setting->field)] = std::move(*stored);
  }
  // A file that would still not load is not written: the modules would stop at it as before.
  Settings check;
  // Tests the old and new values together. If hotKeyLetter and field 4 both fail, the message
  // lists both, asks for hotKeyLetter in the same command, and adds the hint for fields without a
  // name.
  if (std::vector<UndecodedField> bad = DecodeEveryField(raw, check); !bad.empty()) {
    std::string fields;
    std::string toSet;
    bool unnamed = false;
    for (const UndecodedField& b : bad) {
      fields += (fields.empty() ? "" : ", ") + FieldLabel(b.field) + " (" + b.reason + ")";
      if (const NamedSetting* n = SettingOfField(b.field)) {
        toSet += (toSet.empty() ? "" : ", ") + std::string(n->name);
      } else {
        unnamed = true;
      }
    }
    std::string mend;
    if (!toSet.empty()) mend = "; set " + toSet + " in the same command";
    if (unnamed) mend += "; S in VESKAL stores a default where a field has no name";
    Refuse(path + " would still not load, not decoding " + fields + mend + "; nothing was changed");
  }
  // The journal entry follows the write, so a write that fails by an exception records no change.
  WriteSettingsFile(*files, raw);
  JournalCommand(*files, SettingsEntries(read, raw), io);
  // Held back until now, so a refused command prints no warnings about values it did not store.
  for (const std::string& w : warnings) err << "bravello: warning: " << w << "\n";
  return kOk;
}

}  // namespace bravello::tool
