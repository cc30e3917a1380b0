/*
 * Runs the settings menu as a loop over one Editor, which holds the settings as last read beside
 * an edited copy. Letter keys change the copy, and each pass redraws the box from it, so an edit
 * shows at once but reaches the file only through Save. Save checks under a whole-file hold that
 * the file still matches what was read, writes it and reads it back. The manager's password stands
 * apart: its dialog stores it directly and does not touch the changed flag.
 */
#include "tools/veskal/settings_editor.h"

#include <functional>
#include <string>

#include "data/journal_events.h"
#include "data/manager_password.h"
#include "data/program_names.h"
#include "data/settings_edit.h"
#include "frame/club_hold.h"
#include "frame/frame.h"
#include "frame/journal_log.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "tools/common/tool_frame.h"
#include "tools/common/tool_screen.h"
#include "tools/veskal/manager_password_dialog.h"

namespace bravello {

namespace {

std::string ManagerPasswordText(ManagerPassword::State state) {
  switch (state) {
    case ManagerPassword::State::kSet: return "set (ITEM.004)";
    case ManagerPassword::State::kDamaged: return "damaged (ITEM.004)";
    // Leaves the switch instead of returning, so a value outside the enumeration also ends in a
    // text.
    case ManagerPassword::State::kNone: break;
  }
  return "none";
}

constexpr int kPromptRow = 15;
constexpr int kPromptCol = 6;

// `read` keeps the source and raw values that Save needs for its comparison and for the journal,
// so edits must go to `edited` alone. `changed` is set when a value differs from the one before
// it; typing the old value back does not clear it, only Save does.
struct Editor {
  Module& m;
  StoredSettings read;
  Settings edited;
  bool changed = false;
  std::string note{};  // said once by the next drawing, before the notes of the state

  // Something is not yet in ITEM.003 as shown.
  [[nodiscard]] bool Unsaved() const {
    // Defaults shown in place of a missing or unreadable file count as unsaved even without an
    // edit, so leaving asks first.
    return changed || read.source != StoredSettings::Source::kFile;
  }
};

// A stored 75 gives Ctrl+Alt+K. A number that is no hot-key letter is shown as its code, so the
// operator sees what is stored.
std::string HotKeyText(int letter) {
  if (IsHotKeyLetter(letter)) return "Ctrl+Alt+" + std::string(1, static_cast<char>(letter));
  return "none (code" + JoinedNumber(letter) + ")";
}

// Shows at most one note, the first that applies: the pending one, unsaved changes, a missing or
// unreadable file, then the hot-key warning. The password state is read again at each drawing,
// which is how a change made by the password dialog appears here.
void DrawEditor(Editor& e) {
  Kit& kit = e.m.kit;
  const Settings& s = e.edited;
  DrawToolHeader(
      kit, "S E T T I N G S   E D I T O R",
      {"Club", "Location", "Holes", "Rating", "Key", "Exit", "Notice", "Password", "Save"});
  DrawFieldBox(
      kit, 5, 6, 74, " Club Settings ",
      {{'C', "Club Name", s.clubName},
       {'L', "Club Location", s.clubLocation},
       {'H', "Holes per Round", s.holesPerRound},
       {'R', "Default Rating", s.defaultRating},
       {'K', "Manager's Hot Key", HotKeyText(s.hotKeyLetter)},
       {'E', "Player's Exit", std::string(ExitProgram(s))},
       {'N', "Notice", s.noticeText},
       {'P', "Manager's Password", ManagerPasswordText(ReadManagerPassword(e.m.files()).state)}},
      18);
  if (!e.note.empty()) {
    ShowNote(kit, e.note);
    e.note.clear();
  } else if (e.changed) {
    ShowNote(kit, " Changes not yet saved: S saves them. ");
  } else if (e.read.source == StoredSettings::Source::kMissing) {
    ShowNote(kit, " ITEM.003 not found: the defaults are shown. S writes them. ");
  } else if (e.read.source == StoredSettings::Source::kUnreadable) {
    ShowNote(kit, " ITEM.003 could not be read: the defaults are shown. S writes them. ");
  } else if (const std::string w = HotKeyWarning(s.hotKeyLetter); !w.empty()) {
    ShowNote(kit, " " + w + ". ");
  }
}

void Set(Editor& e, std::string& setting, const std::string& value) {
  if (setting != value) e.changed = true;
  setting = value;
}

// How a text setting is asked for. Enter alone gives `enterValue`, or keeps the setting when
// that is empty; Esc keeps it. `valid` checks a typed value; `why` says what is wrong with one
// it refuses.
struct TextField {
  std::string_view prompt;
  std::string_view name;  // as the box labels it
  std::size_t maximum = 0;
  int helpCode = help::kNone;
  std::string enterValue{};
  // Left empty, the field accepts any printable text.
  std::function<bool(const std::string&)> valid{};
  std::string_view why{};
  std::string_view hint{};  // a note shown while the field is typed
};

// Asks again after each refusal and returns once a value is taken or the old one is kept.
// `setting` has to be a member of e.edited, since both the drawing and Save work from that copy.
void EditText(Editor& e, std::string& setting, const TextField& f) {
  Kit& kit = e.m.kit;
  for (;;) {
    DrawEditor(e);
    if (!f.hint.empty()) {
      ShowNote(kit, f.hint);
    } else if (!f.enterValue.empty()) {
      ShowNote(kit, " Enter alone gives \"" + f.enterValue + "\";  Esc keeps the setting. ");
    }
    FieldAnswer answer = AskToolField(kit, kPromptRow, kPromptCol, f.prompt,
                                      static_cast<int>(f.maximum), f.helpCode);
    if (answer.escaped || (!answer.typed && f.enterValue.empty())) {
      e.note = " " + std::string(f.name) + " kept as it was. ";
      return;
    }
    // The Enter-alone value passes through the same checks as typed text, so a default that failed
    // them would be refused too.
    std::string value = answer.typed ? answer.text : f.enterValue;
    if (!IsPrintableText(value)) {
      Refuse(kit, " Letters, digits, blanks and keyboard signs only. ");
      continue;
    }
    if (f.valid && !f.valid(value)) {
      Refuse(kit, f.why);
      continue;
    }
    Set(e, setting, value);
    return;
  }
}

void EditHotKey(Editor& e) {
  Kit& kit = e.m.kit;
  for (;;) {
    DrawEditor(e);
    WriteAt(kit, kPromptRow, kPromptCol, kBrightWhite, kBlue,
            " Hot-key letter, pressed with Ctrl+Alt (A-Z, Esc keeps it): ");
    GetKey(kit);
    // Esc alone leaves here, unlike in EditExit, because Q is itself a letter the operator may
    // choose.
    if (kit.lastKey == keycode::kEsc) {
      e.note = " Manager's Hot Key kept as it was. ";
      return;
    }
    // The length is checked first because a key may be held as more or less than one character.
    if (kit.lastKey.size() == 1 && IsHotKeyLetter(kit.lastKey[0])) {
      // Compared before the assignment below, which would hide the difference.
      if (e.edited.hotKeyLetter != kit.lastKey[0]) e.changed = true;
      e.edited.hotKeyLetter = static_cast<std::int16_t>(kit.lastKey[0]);
      // Kept, but said: three seconds, or until a key.
      if (const std::string w = HotKeyWarning(e.edited.hotKeyLetter); !w.empty()) {
        // With unsaved changes DrawEditor shows that note and not the hot-key warning, so the
        // warning is put up separately after the box has the new letter.
        DrawEditor(e);
        ShowNote(kit, " " + w + ". ");
        kit.keyboard.Pause(3);
      }
      return;
    }
    Refuse(kit, " The hot key is Ctrl+Alt and a letter from A to Z. ");
  }
}

void EditExit(Editor& e) {
  Kit& kit = e.m.kit;
  for (;;) {
    DrawEditor(e);
    WriteAt(kit, kPromptRow, kPromptCol, kBrightWhite, kBlue,
            " Leaving PELWIN starts:  1 QUORAN  2 DOMVAR  3 SIVREL   (Esc keeps it) ");
    GetKey(kit);
    if (IsEscOrQ(kit)) {
      e.note = " Player's Exit kept as it was. ";
      return;
    }
    static constexpr std::string_view kPrograms[] = {program::kQuoran, program::kDomvar,
                                                     program::kSivrel};
    if (kit.lastKey.size() == 1 && kit.lastKey[0] >= '1' && kit.lastKey[0] <= '3') {
      // The range check above keeps the index within 0 to 2: '2' - '1' is 1, which picks
      // program::kDomvar.
      std::string_view program = kPrograms[kit.lastKey[0] - '1'];
      if (ExitProgram(e.edited) != program) e.changed = true;
      SetExitProgram(e.edited, program);
      return;
    }
    Refuse(kit, " Press 1, 2 or 3. ");
  }
}

// Converts the settings before taking the hold, so a value that cannot be stored ends the attempt
// with nothing held. A declined confirmation, a refused field or a missing hold keeps the edits
// for another try; a change made by another program replaces them with the file's settings.
void Save(Editor& e) {
  Kit& kit = e.m.kit;
  DrawEditor(e);
  if (!Confirm(kit, kPromptRow, " Write these settings to ITEM.003 ?")) return;
  int bad = -1;
  std::optional<RawSettings> raw = StoredValuesFor(e.read, e.edited, &bad);
  if (!raw) {
    DrawEditor(e);
    Refuse(kit, " Field" + JoinedNumber(bad) + " of the settings cannot be stored. ");
    return;
  }
  std::optional<WholeFileHold> alone = StartWholeFile(e.m);
  if (!alone) return;
  // Another program's change since the settings were read (a second VESKAL, bravello settings)
  // is not written over: nothing is saved, and the settings show as they are now.
  StoredSettings now = ReadStoredSettings(e.m.files());
  // The source is compared as well as the raw values, so a file that appeared, vanished or became
  // unreadable since the last read counts as a change even when the values agree.
  if (now.source != e.read.source || now.raw != e.read.raw) {
    alone->End();
    e.read = std::move(now);
    e.edited = e.read.settings;
    e.changed = false;
    DrawEditor(e);
    Refuse(kit, " Another program changed the settings meanwhile: nothing is saved. ");
    return;
  }
  WriteSettingsFile(e.m.files(), *raw);
  alone->End();
  // Needs the old raw values, so it comes before e.read is replaced.
  Journal(e.m, SettingsEntries(e.read.raw, *raw));
  // Reading back makes the file's present content the base for the next Save; otherwise that one
  // would take this write for another program's change.
  e.read = ReadStoredSettings(e.m.files());
  e.edited = e.read.settings;
  e.changed = false;
  DrawEditor(e);
  ShowDone(kit, " The settings are saved. They take effect when a module starts. ");
}

}  // namespace

void SettingsEditorMenu(Module& m) {
  Kit& kit = m.kit;
  Editor e{m, ReadStoredSettings(m.files()), {}, false};
  e.edited = e.read.settings;
  // Offered for Enter alone on the name, location and rating. Holes and notice give no enterValue,
  // so Enter alone keeps them.
  const Settings defaults = DefaultSettings();
  for (;;) {
    ArmMainMenuTraps(m);
    DrawEditor(e);
    GetKey(kit);
    const std::string key = kit.lastKey;
    if (IsEscOrQ(kit)) {
      // The question comes up only when something is unsaved, and Enter alone means no. Declining
      // goes round the loop with the edits intact.
      if (!e.Unsaved() ||
          Confirm(kit, kPromptRow, " Leave without saving the settings ?", /*enterMeansNo=*/true)) {
        LeaveTool(m);
      }
    } else if (key == "C") {
      EditText(e, e.edited.clubName,
               {.prompt = " Club name: ",
                .name = "Club Name",
                .maximum = kClubNameMax,
                .helpCode = help::kCourseName,
                .enterValue = defaults.clubName});
    } else if (key == "L") {
      EditText(e, e.edited.clubLocation,
               {.prompt = " Club location: ",
                .name = "Club Location",
                .maximum = kClubLocationMax,
                .helpCode = help::kCourseLocation,
                .enterValue = defaults.clubLocation});
    } else if (key == "H") {
      EditText(e, e.edited.holesPerRound,
               {.prompt = " Holes per round: ",
                .name = "Holes per Round",
                .maximum = 2,
                .valid = [](const std::string& v) { return IsHolesPerRound(v); },
                .why = " A round has 9 or 18 holes. ",
                .hint = " 9 or 18;  Enter alone or Esc keeps the setting. "});
    } else if (key == "R") {
      EditText(e, e.edited.defaultRating,
               {.prompt = " Default course rating: ",
                .name = "Default Rating",
                .maximum = kDefaultRatingMax,
                .helpCode = help::kCourseRating,
                .enterValue = defaults.defaultRating,
                .valid = [](const std::string& v) { return IsDefaultRating(v); },
                .why = " A rating is 26 to 44 for 9 holes, 64 to 84 for 18. "});
    } else if (key == "K") {
      EditHotKey(e);
    } else if (key == "E") {
      EditExit(e);
    } else if (key == "N") {
      EditText(e, e.edited.noticeText,
               {.prompt = " Notice: ",
                .name = "Notice",
                .maximum = kNoticeTextMax,
                .hint = " Enter alone or Esc keeps the notice;  blanks alone clear it. "});
    } else if (key == "P") {
      // The callback lets the dialog redraw this screen without knowing Editor; capturing by
      // reference is enough because it is used during the call.
      EditManagerPassword(
          m, [&] { DrawEditor(e); }, kPromptRow, kPromptCol);
    } else if (key == "S") {
      Save(e);
    } else {
      ShowMessage(kit, msg::kImproperSelection);
    }
  }
}

}  // namespace bravello
