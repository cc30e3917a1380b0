// bravello settings DIR --manager-password: sets or removes the manager's password, read from
// standard input.
#include <algorithm>
#include <optional>
#include <string>

#include "club_dir.h"
#include "commands.h"
#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "data/manager_password.h"
#include "frame/manager_gate.h"
#include "journal_command.h"
#include "new_password.h"
#include "platform/cp437.h"
#include "secret_input.h"

namespace bravello::tool {

namespace {

// The password as the manager's prompt receives it: the code page 437 codes of the typed
// characters. Refusal for a password the prompt could never take.
std::string AsTyped(const std::string& line) {
  std::optional<std::u32string> chars = DecodeUtf8(line);
  if (!chars) Refuse("the password is not valid UTF-8; nothing was changed");
  std::string codes;
  // One code comes from each character, so this is all the room needed: the string does not grow
  // and leave part of the password in a freed buffer.
  codes.reserve(chars->size());
  try {
    for (char32_t c : *chars) {
      std::optional<std::uint8_t> code = UnicodeToCp437(c);
      if (!code) {
        Refuse(c < 0x20 || c == 0x7F
                   ? "the password holds a control character; nothing was changed"
                   : "the password holds a character the keyboard of the modules cannot type "
                     "(not in code page 437); nothing was changed");
      }
      codes.push_back(static_cast<char>(*code));
    }
    // Counted in codes, not in bytes of the input: "é" is two bytes in UTF-8 but one code here.
    if (codes.size() > kManagerPasswordMaximum) {
      Refuse("the password has more than " + std::to_string(kManagerPasswordMaximum) +
             " characters, more than the manager's prompt takes; nothing was changed");
    }
  } catch (...) {
    // A refusal inside the block passes through here as well, so neither copy keeps the password
    // when the function is left early.
    Wipe(codes);
    std::fill(chars->begin(), chars->end(), U'\0');
    throw;
  }
  std::fill(chars->begin(), chars->end(), U'\0');
  return codes;
}

}  // namespace

// Returns the password in code page 437 codes, or an empty string for an empty line. The caller
// must wipe the result. confirmEmpty says whether an empty answer has to be repeated too: the
// settings command asks for that because it removes a password, init does not.
std::string ReadNewManagerPassword(Console& io, std::string_view prompt, bool confirmEmpty,
                                   std::string_view whatEmptyDoes) {
  // On a terminal a mistyped second answer is asked for again, the pair up to three times.
  constexpr int kRounds = 3;
  for (int round = 1;; ++round) {
    std::optional<std::string> line = ReadSecretLine(io.in, io.inIsTerminal, io.err, prompt);
    // End of input is not an empty line: a closed standard input is refused and cannot remove the
    // password.
    if (!line) {
      Refuse("no password on standard input (" + std::string(whatEmptyDoes) +
             "); nothing was changed");
    }
    Wiped wipeLine{*line};
    std::string password = AsTyped(*line);
    // Piped input is one line and is not asked for twice.
    if (!io.inIsTerminal || (!confirmEmpty && password.empty())) return password;
    std::optional<std::string> again = ReadSecretLine(io.in, true, io.err, "The same again: ");
    std::string repeated = again ? AsTyped(*again) : std::string();
    // Testing again matters when the first answer was empty: at end of input repeated is empty too
    // and would compare equal, confirming a removal nobody repeated.
    const bool same = again && repeated == password;
    if (again) Wipe(*again);
    Wipe(repeated);
    if (same) return password;
    Wipe(password);
    // Rounds count from 1, so differing pairs in rounds 1 and 2 are asked for again and the third
    // is refused. End of input at the second prompt is refused at once, as no more answers can
    // come.
    if (!again || round == kRounds) Refuse("the two passwords differ; nothing was changed");
    io.err << "The two passwords differ; once more.\n";
  }
}

int RunManagerPassword(const std::string& dir, Console& io) {
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  HoldClubDirectory(*files, dir);
  // Checked before the prompt, so nobody types a password for a directory that cannot take it.
  if (!files->Exists(kSettingsFileName)) {
    Refuse(dir + "/" + std::string(kSettingsFileName) + ": no such file (bravello init makes one)");
  }

  std::string password = ReadNewManagerPassword(
      io, "New manager's password (empty to remove it): ", true, "an empty line removes it");
  Wiped wipePassword{password};

  // Has to be read before the new password is set, as the old state is gone afterwards. Both the
  // journal entry and the message depend on it.
  const bool wasSet = ReadManagerPassword(*files).state != ManagerPassword::State::kNone;
  SetManagerPassword(*files, password);
  // An empty password where none was set gets no journal entry.
  if (!password.empty() || wasSet) {
    JournalCommand(*files,
                   ClubEntry(password.empty() ? JournalEvent::kManagerPasswordRemoved
                                              : JournalEvent::kManagerPasswordSet),
                   io);
  }
  if (!password.empty()) {
    io.out << "The manager's password of " << dir << " is " << (wasSet ? "changed" : "set")
           << ": MARDEK asks for it.\n";
  } else if (wasSet) {
    io.out << "The manager's password of " << dir << " is removed.\n";
  } else {
    io.out << dir << " has no manager's password; nothing was changed.\n";
  }
  return kOk;
}

}  // namespace bravello::tool
