/*
 * Drives the settings editor, SettingsEditorMenu, with scripted keys and checks its prompts, its
 * notes and the settings file ITEM.003 it leaves. A test writes a settings file or leaves it
 * missing, queues keys and screen looks on p.machine, and then lets p.Run play them. The file is
 * read back in two ways: LoadedSettings gives the decoded settings, StoredValues the values as
 * they stand in the file. An answer at a prompt changes only the editor's copy; the file follows
 * when "s" is confirmed, so many scripts end with "s", Enter and Esc.
 */
#include <gtest/gtest.h>

#include "data/manager_password.h"
#include "data/settings.h"
#include "data/settings_edit.h"
#include "harness/club.h"
#include "tool_bench.h"
#include "tools/veskal/settings_editor.h"

namespace bravello::test {
namespace {

constexpr int kValueCol = 32;   // values of the settings box
// The question asked on leaving with unsaved changes stands one row lower, at kPromptRow + 1.
constexpr int kPromptRow = 15;  // the prompts and questions

// Opens the directory with a file system of its own, so it can also be called from a Then callback
// while the editor is running, to see what has reached the disk so far.
Settings LoadedSettings(const TempDir& dir) {
  PosixFileSystem files(dir.Path());
  Settings s;
  DecodeSettings(ReadSettingsValues(files.ReadAll("ITEM.003")), s);
  return s;
}

// Skips the decoding, so a stored value that was rewritten in another form shows up even if both
// forms mean the same setting.
RawSettings StoredValues(const TempDir& dir) {
  PosixFileSystem files(dir.Path());
  return ReadSettingsValues(files.ReadAll("ITEM.003"));
}

// A club whose unused fields hold values of their own, to see that they are kept.
Settings ClubWithOwnFields() {
  Settings s = DefaultSettings();
  s.field4 = "Y";
  s.field5 = "B";
  s.field8 = "Z";
  s.field9 = "LEAGUE 7";
  s.field13 = 42;
  s.field14 = "alpha";
  s.field15 = "beta, gamma";
  s.field16 = "x";
  // A save that turned this 1 into 0 would keep its meaning but change the stored value, and the
  // field comparison would catch it.
  s.exitFlag2 = 1;  // counts as no
  return s;
}

TEST(VeskalTest, ChangesNameAndHotKeyAndKeepsEveryOtherStoredValue) {
  ToolRun p("VESKAL");
  WriteSettings(p.dir, ClubWithOwnFields());
  // Taken after the file is written and before the run, as the reference for the fields that must
  // not change.
  RawSettings before = StoredValues(p.dir);
  std::string shown;
  // Reads 12 characters from the value column, the length of "The Bravello", before a key is
  // pressed.
  p.machine.Then([&] { shown = p.Text(6, kValueCol, 12); });
  p.machine.Type("c").Type("Pine Ridge Golf Club").Enter();
  // The hot key prompt takes a single letter without Enter, and the small letter is stored as a
  // capital.
  p.machine.Type("k").Type("g");
  p.machine.Type("s").Enter();  // Enter answers yes
  p.machine.Esc();
  p.Run(SettingsEditorMenu);

  EXPECT_EQ(shown, "The Bravello");
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  Settings after = LoadedSettings(p.dir);
  EXPECT_EQ(after.clubName, "Pine Ridge Golf Club");
  EXPECT_EQ(after.hotKeyLetter, 'G');
  RawSettings stored = StoredValues(p.dir);
  for (int f = 0; f < kSettingsFields; ++f) {
    // Fields 0 and 6 are the club name and the hot key, the two settings this script edits.
    if (f == 0 || f == 6) continue;
    EXPECT_EQ(stored[static_cast<std::size_t>(f)], before[static_cast<std::size_t>(f)])
        << "field " << f;
  }
  // No temporary file may be left beside the settings after a save.
  EXPECT_FALSE(p.dir.Exists("ITEM.003.tmp"));
}

TEST(VeskalTest, EnterAloneGivesTheDefaultsTheHelpNames) {
  ToolRun p("VESKAL");
  Settings s = DefaultSettings();
  // The three values differ from the defaults, so a default found afterwards can only have come
  // from Enter.
  s.clubName = "Old Name";
  s.clubLocation = "Old Place";
  s.defaultRating = "68";
  WriteSettings(p.dir, s);
  std::string help;
  p.machine.Type("c").Then([&] { help = p.Row(19); }).Enter();
  p.machine.Type("l").Enter().Type("r").Enter();
  // Here "y" confirms the save; other tests confirm the same question with Enter.
  p.machine.Type("s").Type("y").Esc();
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(Shows(help, " <Enter> = The Bravello ")) << help;
  Settings after = LoadedSettings(p.dir);
  EXPECT_EQ(after.clubName, "The Bravello");
  EXPECT_EQ(after.clubLocation, "Dunholt, South Carolina");
  EXPECT_EQ(after.defaultRating, "70");
}

// Each refused entry: the keys that lead to it, what the screen must show, and the keys that
// then leave the field alone.
struct Refusal {
  const char* what;
  std::string keys;
  // Screen row of the message: 17 when the entry is too long, 18 when its value is refused.
  int row;
  std::string text;
  std::string escape;  // back to the menu without a change
};

TEST(VeskalTest, RefusesWhatTheModulesCannotUse) {
  // The escape keys depend on the prompt. Enter alone would set the default name, location or
  // rating, so those cases type the old value again; at the holes prompt Enter keeps the setting.
  // The hot key and exit prompts take one key and are left with Esc.
  const Refusal cases[] = {
      {"name too long", "c" + std::string(35, 'x') + "\r", 17, " Characters EXCEED maximum !",
       "Old Name\r"},
      {"location too long", "l" + std::string(35, 'y') + "\r", 17, " Characters EXCEED maximum !",
       "Old Place\r"},
      {"hot key not a letter", "k5", 18, " The hot key is Ctrl+Alt and a letter from A to Z. ",
       "\x1b"},
      {"holes neither 9 nor 18", "h12\r", 18, " A round has 9 or 18 holes. ", "\r"},
      {"rating outside the limits", "r50\r", 18,
       " A rating is 26 to 44 for 9 holes, 64 to 84 for 18. ", "72\r"},
      {"rating not a number", "r7o\r", 18, " A rating is 26 to 44 for 9 holes, 64 to 84 for 18. ",
       "72\r"},
      {"rating too long", "r70.25\r", 17, " Characters EXCEED maximum !", "72\r"},
      {"exit program unknown", "e4", 18, " Press 1, 2 or 3. ", "\x1b"},
  };
  for (const Refusal& c : cases) {
    ToolRun p("VESKAL");
    Settings s = DefaultSettings();
    // Old values unlike the defaults reveal both a refused entry that got through and a default
    // that slipped in.
    s.clubName = "Old Name";
    s.clubLocation = "Old Place";
    s.defaultRating = "72";
    WriteSettings(p.dir, s);
    std::string shown;
    // The key that closes the box, then the field again (or the menu) with the old value.
    p.machine.Type(c.keys).Then([&] { shown = p.Row(c.row); }).Press(Key(' '));
    // The settings are saved after the refusal, so the checks below would see a refused value that
    // had stayed in the editor's copy.
    p.machine.Type(c.escape).Type("s").Enter().Esc();
    p.Run(SettingsEditorMenu);
    EXPECT_TRUE(Shows(shown, c.text)) << c.what << "\n" << shown;
    ASSERT_TRUE(p.WentToManager()) << c.what << "\n" << p.Dump();
    Settings after = LoadedSettings(p.dir);
    EXPECT_EQ(after.clubName, s.clubName) << c.what;
    EXPECT_EQ(after.clubLocation, s.clubLocation) << c.what;
    EXPECT_EQ(after.holesPerRound, s.holesPerRound) << c.what;
    EXPECT_EQ(after.defaultRating, "72") << c.what;
    EXPECT_EQ(after.hotKeyLetter, s.hotKeyLetter) << c.what;
    // SIVREL is the exit program of the default settings, which the refused key 4 must not change.
    EXPECT_EQ(ExitProgram(after), "SIVREL") << c.what;
  }
}

TEST(VeskalTest, ExitProgramIsStoredThroughTheFlags) {
  // In the flags -1 is yes and 0 is no. With flags 2 and 3 both yes the exit is QUORAN, so key 1
  // can leave them as they are. Key 2 has to clear flag 2 but keeps flag 3, and key 3 clears both.
  struct Case {
    char key;
    std::int16_t flag1, flag2, flag3;
  };
  // Start: exitFlag2 yes (QUORAN), exitFlag3 yes.
  const Case cases[] = {{'1', 0, -1, -1}, {'2', 0, 0, -1}, {'3', 0, 0, 0}};
  for (const Case& c : cases) {
    ToolRun p("VESKAL");
    Settings s = DefaultSettings();
    // Both flags start as yes, so a flag expected as 0 must really have been cleared by the
    // choice.
    s.exitFlag2 = -1;
    s.exitFlag3 = -1;
    WriteSettings(p.dir, s);
    p.machine.Type("e").Press(Key(c.key)).Type("s").Enter().Esc();
    p.Run(SettingsEditorMenu);
    Settings after = LoadedSettings(p.dir);
    EXPECT_EQ(after.exitFlag1, c.flag1) << c.key;
    EXPECT_EQ(after.exitFlag2, c.flag2) << c.key;
    EXPECT_EQ(after.exitFlag3, c.flag3) << c.key;
  }
}

// Ctrl+Alt+M is what many terminals send for Alt+Enter: the letter is taken, the choice is said
// for three seconds, and the editor says it while the setting stands.
TEST(VeskalTest, WarnsOfAHotKeyLetterWithATwin) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  const std::string warning = "Alt+Enter sends Ctrl+Alt+M in many terminals: a hot key by mistake.";
  std::string before, chosen, unsaved, saved;
  p.machine.Then([&] { before = p.NoteLine(); });
  // The note is read directly after the letter is taken; the three idle seconds then let it run
  // out, so that the next look finds the reminder about unsaved changes.
  p.machine.Type("k").Type("m").Then([&] { chosen = p.NoteLine(); }).Idle(3);
  p.machine.Then([&] { unsaved = p.NoteLine(); });
  // Once the change is saved the reminder is gone and the warning about the letter is back on the
  // note line.
  p.machine.Type("s").Enter().Idle(1).Then([&] { saved = p.NoteLine(); }).Esc();
  p.Run(SettingsEditorMenu);
  EXPECT_FALSE(Shows(before, "hot key")) << before;
  EXPECT_TRUE(Shows(chosen, warning)) << chosen;
  EXPECT_TRUE(Shows(unsaved, "Changes not yet saved")) << unsaved;
  EXPECT_TRUE(Shows(saved, warning)) << saved;
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  EXPECT_EQ(LoadedSettings(p.dir).hotKeyLetter, 'M');
}

// No settings file is written first. The defaults shown then count as unsaved, so Esc asks before
// leaving although nothing was edited.
TEST(VeskalTest, MissingFileShowsTheDefaultsAndWritesThem) {
  ToolRun p("VESKAL");
  std::string note;
  std::string leave;
  p.machine.Then([&] { note = p.NoteLine(); }).Esc();
  // The question is read before it is answered; "n" stays in the editor, where "s" then creates
  // the file.
  p.machine.Then([&] { leave = p.Row(16); }).Type("n");  // stay
  p.machine.Type("s").Enter().Esc();
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(Shows(note, "ITEM.003 not found")) << note;
  EXPECT_TRUE(Shows(leave, "Leave without saving")) << leave;
  ASSERT_TRUE(p.WentToManager());
  Settings after = LoadedSettings(p.dir);
  EXPECT_EQ(after.clubName, "The Bravello");
  EXPECT_EQ(after.hotKeyLetter, 'G');
  // The modules' loader takes the file as it is.
  Program manager(kMardek, p.dir);
  // Counts the calls of the function below. Without the count, a loader that never reached it
  // would skip the check inside and the test would still pass.
  int entries = 0;
  manager.Run([&](Module& m) {
    ++entries;
    EXPECT_EQ(m.settings.clubName, "The Bravello");
    // Ends the manager as soon as the settings have been checked, so it needs no keys.
    throw ProgramEndSignal{0};
  });
  EXPECT_EQ(entries, 1);
}

TEST(VeskalTest, ChangesAreLostOnlyWhenLeavingIsConfirmed) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  std::string before = p.dir.Read("ITEM.003");
  // "9" is accepted in the editor's copy only; "y" at the question on leaving discards it, and the
  // file must stay the same byte for byte.
  p.machine.Type("h9\r").Esc().Type("y");
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(p.WentToManager());
  EXPECT_EQ(p.dir.Read("ITEM.003"), before);

  ToolRun q("VESKAL");
  WriteDefaultSettings(q.dir);
  // Declining the save keeps the change in the editor but not in the file, which the note
  // confirms.
  q.machine.Type("h9\r").Type("s").Type("n");  // not written
  q.machine.Then([&] { EXPECT_TRUE(Shows(q.NoteLine(), "not yet saved")); });
  // F10 leaves with the change still unsaved and without asking: no key is left in the script to
  // answer a question.
  q.machine.Press(ExtKey(scan::kF10));
  q.Run(SettingsEditorMenu);
  EXPECT_TRUE(q.WentToManager());
  EXPECT_EQ(LoadedSettings(q.dir).holesPerRound, "18");
}

// Every prompt of the editor stays inside the frame, and Esc leaves it with the setting as it
// was, which the note then says (the password prompt says so beforehand).
TEST(VeskalTest, EscLeavesEveryPromptKeepingTheSettingAndNoPromptCutsTheFrame) {
  struct Case {
    char key;
    const char* kept;
  };
  const Case cases[] = {{'c', " Club Name kept as it was. "},
                        {'l', " Club Location kept as it was. "},
                        {'h', " Holes per Round kept as it was. "},
                        {'r', " Default Rating kept as it was. "},
                        {'k', " Manager's Hot Key kept as it was. "},
                        {'e', " Player's Exit kept as it was. "},
                        {'n', " Notice kept as it was. "},
                        {'p', " Esc keeps the club without a manager's password. "}};
  for (const Case& c : cases) {
    ToolRun p("VESKAL");
    WriteDefaultSettings(p.dir);
    const std::string before = p.dir.Read("ITEM.003");
    std::string prompt;
    std::string note;
    // The hot key and exit prompts act on a single key, so nothing is typed there. At the other
    // prompts "ab" is left unfinished, so that Esc has an entry to drop.
    p.machine.Press(Key(c.key)).Type(c.key == 'k' || c.key == 'e' ? "" : "ab").Then([&] {
      prompt = p.Row(kPromptRow);
      // The password note is shown while its prompt is open, so it is read here; the other notes
      // appear only after Esc and are read below.
      if (c.key == 'p') note = p.NoteLine();
    });
    p.machine.Esc();
    if (c.key != 'p') p.machine.Then([&] { note = p.NoteLine(); });
    p.machine.Esc();  // unchanged: the editor is left at once
    p.Run(SettingsEditorMenu);
    // 186 is the double vertical line of code page 437, the right side of the frame at column 77.
    // The cast is needed where char is signed, since the byte would then read as -70.
    EXPECT_EQ(static_cast<unsigned char>(prompt[77]), 186) << c.key << "\n" << prompt;
    EXPECT_TRUE(Shows(note, c.kept)) << c.key << "\n" << note;
    EXPECT_TRUE(p.WentToManager()) << c.key << "\n" << p.Dump();
    EXPECT_EQ(p.dir.Read("ITEM.003"), before) << c.key;
  }
}

// Where Enter alone gives the help's value, the note under the prompt says so beforehand.
TEST(VeskalTest, TheNoteSaysWhatEnterAloneGives) {
  const std::pair<char, const char*> cases[] = {
      {'c', " Enter alone gives \"The Bravello\";  Esc keeps the setting. "},
      {'l', " Enter alone gives \"Dunholt, South Carolina\";  Esc keeps the setting. "},
      {'r', " Enter alone gives \"70\";  Esc keeps the setting. "}};
  for (const auto& [key, expected] : cases) {
    ToolRun p("VESKAL");
    WriteDefaultSettings(p.dir);
    std::string note;
    // The note is read with the prompt still open; the first Esc leaves the prompt and the second
    // the editor.
    p.machine.Press(Key(key)).Then([&] { note = p.NoteLine(); }).Esc().Esc();
    p.Run(SettingsEditorMenu);
    EXPECT_TRUE(Shows(note, expected)) << key << "\n" << note;
  }
}

// The length error box leaves the last row of its shadow; the prompt asked again blanks it.
TEST(VeskalTest, ATooLongAnswerLeavesNoShadowUnderThePromptAskedAgain) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  std::string shadowRow;
  // "123" is too long for the holes. A blank closes the error box and "9" goes into the prompt
  // asked again, so row 19 is read after that prompt has been drawn.
  p.machine.Type("h123\r").Press(Key(' ')).Type("9").Then([&] { shadowRow = p.Row(19); });
  p.machine.Enter().Type("s").Enter().Esc();
  p.Run(SettingsEditorMenu);
  // Columns 1 to 76 lie between the two sides of the frame, so only the frame itself is left out.
  EXPECT_EQ(shadowRow.substr(1, 76), std::string(76, ' ')) << shadowRow;
  EXPECT_EQ(LoadedSettings(p.dir).holesPerRound, "9");
}

TEST(VeskalTest, EnterAtLeaveWithoutSavingStaysInTheEditor) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  std::string question;
  p.machine.Type("h9\r").Esc().Then([&] { question = p.Row(kPromptRow + 1); }).Enter();
  // Esc brings the question up again each time, so three ways of staying are tried in one run:
  // Enter, "n" and Esc.
  p.machine.Esc().Press(Key('n'));  // N stays too
  p.machine.Esc().Esc();            // Esc answers no
  // The 9 can be saved only if the editor was never left and the change survived all three
  // questions.
  p.machine.Type("s").Enter().Esc();
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(Shows(question, "Leave without saving the settings ? (Y or *N)")) << question;
  EXPECT_TRUE(p.WentToManager()) << p.Dump();
  EXPECT_EQ(LoadedSettings(p.dir).holesPerRound, "9");
}

TEST(VeskalTest, NoticeKeptByEnterClearedByBlanks) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  std::string note;
  // Enter alone at the notice keeps the text instead of clearing it; the callback below confirms
  // this on disk before the second edit.
  p.machine.Type("n\r").Then([&] { note = p.NoteLine(); }).Type("s").Enter();
  p.machine.Then([&] { EXPECT_EQ(LoadedSettings(p.dir).noticeText, "Welcome to the club"); });
  // Two blanks before Enter are an answer of their own and are stored as an empty notice.
  p.machine.Type("n  \r").Type("s").Enter().Esc();
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(Shows(note, " Notice kept as it was. ")) << note;
  EXPECT_EQ(LoadedSettings(p.dir).noticeText, "");
}

TEST(VeskalTest, FailedWriteGoesThroughTheErrorTrapToTheManager) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  std::string before = p.dir.Read("ITEM.003");
  // Put in place after the settings file has been written, so the editor can read the file and
  // fails only when it writes.
  FullDisk full(p.machine.Posix());
  p.machine.SetFileSystem(&full);
  std::string errorRow;
  // One key closes the error message and nothing follows it: the error trap itself has to go back
  // to MARDEK, without an Esc.
  p.machine.Type("h9\r").Type("s").Enter().Then([&] { errorRow = p.Row(10); }).Press(Key(' '));
  p.Run(SettingsEditorMenu);
  EXPECT_TRUE(Shows(errorRow, "error #:  61")) << errorRow;
  EXPECT_TRUE(p.WentToManager());
  EXPECT_EQ(p.dir.Read("ITEM.003"), before);
}

TEST(VeskalTest, ManagersPasswordIsSetTypedTwiceAndRemovedAfterAConfirmation) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  // A separate view of the club directory, used by the callbacks during the run and by the checks
  // after it.
  PosixFileSystem files(p.dir.Path());
  std::string masked;
  std::string refused;
  std::string shown;
  // Two different passwords change nothing.
  p.machine.Type("p").Type("fairway").Then([&] { masked = p.Row(15); }).Enter().Type("fairwax\r");
  // The note is read before the key that dismisses it. The callback after it checks that the
  // mismatch created no password file.
  p.machine.Then([&] { refused = p.NoteLine(); }).Press(Key(' '));
  p.machine.Then([&] { EXPECT_FALSE(files.Exists(kManagerPasswordFileName)); });
  // The same twice sets it; Esc at the first prompt then keeps it.
  p.machine.Type("p").Type("fairway\r").Type("fairway\r").Idle(1.5).Then([&] {
    shown = p.Row(13);
  });
  p.machine.Type("p").Esc();
  // Runs after Esc at the password prompt, so it shows that the password set before still holds.
  p.machine.Then([&] { EXPECT_TRUE(IsManagerPassword(files, "fairway")); });
  // Enter alone, confirmed, removes it.
  p.machine.Type("p").Enter().Type("y").Esc();
  p.Run(SettingsEditorMenu);
  // "fairway" has seven letters and is shown as seven asterisks; the next check makes sure the
  // word itself is not in the row.
  EXPECT_TRUE(Shows(masked, "*******")) << masked;
  EXPECT_FALSE(Shows(masked, "fairway"));
  EXPECT_TRUE(Shows(refused, "The two passwords differ")) << refused;
  EXPECT_TRUE(Shows(shown, "Manager's Password: set")) << shown;
  EXPECT_FALSE(files.Exists(kManagerPasswordFileName));
  EXPECT_TRUE(p.WentToManager()) << p.Dump();
}

TEST(VeskalTest, F2ShutsDownAndSystemKeysStayInTheEditor) {
  ToolRun p("VESKAL");
  WriteDefaultSettings(p.dir);
  // The first two keys are system key combinations that must not end the editor, otherwise F2
  // would never be reached. F2 then shuts down, and the blank is the last key of the script.
  p.machine.Press(ExtKey(scan::kScrollLock, shift::kCtrl))
      .Press(ExtKey(scan::kDel, shift::kCtrl | shift::kAlt))
      .Press(ExtKey(scan::kF2))
      .Press(Key(' '));
  ProgramOutcome out = p.Run(SettingsEditorMenu);
  EXPECT_FALSE(p.exhausted) << p.exhaustedWhy;
  EXPECT_EQ(out.status, 0);
  // Unlike the normal way out, the shutdown does not hand over to MARDEK, so no program may have
  // been started.
  EXPECT_TRUE(p.machine.started.empty());
  EXPECT_TRUE(Shows(p.Row(13), " Please TURN OFF Your Computer Now ! "));
}

}  // namespace
}  // namespace bravello::test
