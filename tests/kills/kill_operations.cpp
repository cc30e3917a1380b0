/*
 * Builds the table of operations the kill runs choose from, pairing in each entry the keys a user
 * types with a function that makes the same change to records in memory. Small helpers return
 * pieces of a script, which are joined into whole scripts when the table is made. The club before
 * an operation is generated afresh on request, written to a directory for the real program, and
 * passed through the entry's function to get the expected result. Script and function must
 * describe the same edit, because the files are later compared with that result byte for byte.
 */
#include "kill_operations.h"

#include <algorithm>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "kill_club.h"
#include "records/handicap.h"

namespace bravello::test {

namespace {

// Looked up in the screen row as exact text, so the uneven spacing has to agree with what the
// programs draw.
constexpr const char* kMainMenu = "M A I N   M E N U";
constexpr const char* kManagersMenu = "M A N A G E R ' S    M E N U";
constexpr const char* kPlayersMenu = "P L A Y E R ' S   M E N U";

ScriptStep On(int row, std::string text, std::string keys) {
  return ScriptStep{{ScreenHolds{row, std::move(text)}}, std::move(keys)};
}

// The manager's menu from MARDEK's main menu, then `key` there.
std::vector<ScriptStep> Manager(char key) {
  // The second step waits for the manager's title, so the key cannot land in the main menu.
  return {On(2, kMainMenu, "c"), On(2, kManagersMenu, std::string(1, key))};
}

std::vector<ScriptStep> Joined(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns a reference into the club, so the caller's edits change it directly. The password must
// belong to a golfer in the club and be written in the form LowerPassword returns; the search
// result is not tested for a miss.
GolferRecord& Find(ClubAfter& club, std::string_view password) {
  auto it = std::find_if(club.golfers.begin(), club.golfers.end(), [&](const GolferRecord& r) {
    return LowerPassword(r.password) == password;
  });
  return *it;
}

// Recomputes the handicap from the filled slots only. A golfer without scores keeps the handicap
// already stored; the differentials and the sum are not used afterwards.
void Rehandicap(GolferRecord& r) {
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  const int n = std::min<int>(r.totalScores, kScoreSlots);
  if (n >= 1) r.handicap = Handicap(r.scores, r.ratings, n, differentials, sum);
}

// One round entered through score entry: the slots move down one, the newest in slot 1.
void EnterRound(GolferRecord& r, std::int16_t score, float rating) {
  // Runs from the oldest slot down so that each value is copied before it is overwritten: 90, 85
  // in slots 1 and 2 move to slots 2 and 3. Upwards, slot 1 would be repeated through all the
  // slots. What was in the last slot drops out.
  for (std::size_t i = kScoreSlots; i >= 2; --i) {
    r.scores[i] = r.scores[i - 1];
    r.ratings[i] = r.ratings[i - 1];
  }
  r.scores[1] = score;
  r.ratings[1] = rating;
  r.lastScore = score;
  r.lastRating = rating;
  // Stops at the number of slots: 7 becomes 8, but a full golfer stays full. It must be set before
  // Rehandicap, which reads it.
  r.totalScores = static_cast<std::int16_t>(std::min<int>(r.totalScores + 1, kScoreSlots));
  Rehandicap(r);
}

// The name and password are those AddDialog types. The number passed is taken before the append,
// so it is 7 for a club of six, and the record goes to the end without sorting.
void AddNewGolfer(ClubAfter& club, const std::string& today) {
  GolferRecord r = MakeGolfer("LINKS", "ELS", "ERNIE", static_cast<int>(club.golfers.size()) + 1);
  r.startDate.Set(today);
  club.golfers.push_back(r);
}

// The add dialog's screens in either program, from its first screen on.
std::vector<ScriptStep> AddDialog(const std::string& passwordPrompt, const std::string& lastPrompt,
                                  const std::string& firstPrompt) {
  return {On(2, "A D D   N E W   R E C O R D S", "a"),
          On(7, passwordPrompt, "LINKS\r"),
          On(8, lastPrompt, "ELS\r"),
          On(8, firstPrompt, "ERNIE\r"),
          On(19, "accurate, true, and correct", "y"),
          On(14, "Press any key to continue.", " ")};
}

// Score entry from the change dialog's selection box: one round, no other.
std::vector<ScriptStep> OneRound(const std::string& score, const std::string& rating) {
  return {On(16, "Input adjusted score", score + "\r"),
          On(16, "View existing courses", rating + "\r"), On(13, "Enter another Score", "n")};
}

const char* kSelect = "Select appropriate letter to change";

// An entry's position identifies it, since the timings are indexed the same way, and PlanRun needs
// at least one entry for each operation. Each script ends in a step without keys, so driving it
// finishes only once the closing screen has come.
std::vector<Variant> MakeVariants() {
  std::vector<Variant> v;
  v.push_back({Operation::kAdd, "MARDEK", "add in the manager's module",
               Joined(Joined(Manager('a'),
                             AddDialog("Please Enter User Password", "Please Enter User Last Name",
                                       "Please Enter User First Name")),
                      {On(2, kMainMenu, "")}),
               AddNewGolfer});
  // The closing count of 7 is the kill club's six golfers plus the new one.
  v.push_back({Operation::kAdd, "PELWIN", "a new user registers",
               Joined(Joined({On(3, "New User  Registered Member", "n")},
                             AddDialog("Please Enter A Password", "Please Enter Your Last Name",
                                       "Please Enter Your First Name")),
                      {On(20, "There are currently ***7 records", "")}),
               AddNewGolfer});
  // The selection box shows the same text before and after an edit, so later steps add a second
  // condition: the new name is on the screen, or the question about another score has gone.
  // Without it, keys could be sent too early.
  v.push_back({Operation::kChange, "MARDEK", "new last name and a round",
               Joined(Joined(Manager('c'),
                             {On(7, "Please Enter User Password", "PAR\r"), On(14, kSelect, "L\r"),
                              On(8, "Please Enter A New Last Name", "ARMOUR\r"),
                              ScriptStep{{{14, kSelect}, {0, "ARMOUR"}}, "A\r"}}),
                      Joined(OneRound("88", "71.2"),
                             {ScriptStep{{{14, kSelect}, {13, "Enter another Score", false}}, "\r"},
                              On(3, "Save Record", "S"), On(2, kMainMenu, "")})),
               [](ClubAfter& club, const std::string&) {
                 GolferRecord& r = Find(club, "PAR");
                 r.lastName.Set("ARMOUR");
                 EnterRound(r, 88, 71.2F);
               }});
  v.push_back(
      {Operation::kChange, "PELWIN", "new password and a round over twenty",
       Joined({On(3, "New User  Registered Member", "r"), On(2, kPlayersMenu, "c"),
               On(7, "Please Enter A Password", "TEE\r"), On(14, kSelect, "P\r"),
               On(7, "Please Enter A New Password", "DRIVER\r"),
               ScriptStep{{{14, kSelect}, {7, "Please Enter A New Password", false}}, "A\r"}},
              Joined(OneRound("95", "72"),
                     {ScriptStep{{{14, kSelect}, {13, "Enter another Score", false}}, "\r"},
                      On(3, "Save Record", "S"), On(2, kPlayersMenu, "")})),
       [](ClubAfter& club, const std::string&) {
         // Looked up by the old password, so this has to come before StorePassword replaces it.
         GolferRecord& r = Find(club, "TEE");
         StorePassword(r, "DRIVER");
         EnterRound(r, 95, 72.0F);
       }});
  v.push_back(
      {Operation::kCorrection, "MARDEK", "a score corrected",
       Joined(Manager('r'), {On(7, "Please Enter User Password", "EAGLE\r"),
                             On(14, "S - Change Score(s) Only", "S"),
                             On(6, "Enter # of Golf Score to be corrected", "2\r"),
                             On(7, "Corrected Score is", "101\r"), On(14, "Is this correct", "Y"),
                             On(3, "Save record", "S"), On(2, kMainMenu, "")}),
       [](ClubAfter& club, const std::string&) {
         GolferRecord& r = Find(club, "EAGLE");
         // Slot 2 is not the newest round, yet the last score also becomes 101; the ratings and
         // the count stay as they were.
         r.scores[2] = 101;
         r.lastScore = 101;
         Rehandicap(r);
       }});
  // The step without keys waits for the message to appear; otherwise the last step, which wants it
  // gone, could be met before it was ever shown.
  v.push_back(
      {Operation::kMark, "MARDEK", "a record marked",
       Joined(Manager('v'),
              {On(7, "Please Enter User Password", "HOOK\r"), On(0, "SNEAD", "M"),
               On(19, "Record is now  MARKED  for deletion !", ""),
               ScriptStep{{{7, "Please Enter User Password"}, {19, "Record is now", false}}, ""}}),
       [](ClubAfter& club, const std::string&) { Find(club, "HOOK").deleteMark = '*'; }});
  v.push_back(
      {Operation::kMark, "MARDEK", "a mark taken off",
       Joined(Manager('v'),
              {On(7, "Please Enter User Password", "ACE\r"), On(0, "HOGAN", "U"),
               On(19, "Record is now  UNMARKED  from deletion !", ""),
               ScriptStep{{{7, "Please Enter User Password"}, {19, "Record is now", false}}, ""}}),
       [](ClubAfter& club, const std::string&) { Find(club, "ACE").deleteMark = ' '; }});
  // Works on a sorted copy because the golfer list is emptied and refilled. With passwords C, A
  // (marked), B in the file, B and C remain in that order and A is appended behind the records
  // removed earlier. Equal passwords keep their file order.
  auto purge = [](ClubAfter& club, const std::string&) {
    std::vector<GolferRecord> sorted = club.golfers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GolferRecord& a, const GolferRecord& b) {
                       return a.password.Text() < b.password.Text();
                     });
    club.golfers.clear();
    for (const GolferRecord& r : sorted)
      (r.deleteMark == '*' ? club.removed : club.golfers).push_back(r);
  };
  v.push_back(
      {Operation::kPurge, "MARDEK", "a purge at the pace of its pauses",
       Joined(Manager('d'), {On(10, "This procedure searches the GOLF.DAT file", "d"),
                             On(14, "Press any key to continue !", " "), On(2, kMainMenu, "")}),
       purge});
  // A key typed ahead ends every pause of the checking loop and the closing note at once.
  v.push_back({Operation::kPurge, "MARDEK", "a purge with a key typed ahead",
               Joined(Manager('d'), {On(10, "This procedure searches the GOLF.DAT file", "d "),
                                     On(2, kMainMenu, "")}),
               purge});
  // The final true selects the large club; the same function serves, as it depends on no
  // particular golfer.
  v.push_back({Operation::kPurge, "MARDEK", "a large club's purge with a key typed ahead",
               Joined(Manager('d'), {On(10, "This procedure searches the GOLF.DAT file", "d "),
                                     On(2, kMainMenu, "")}),
               purge, true});
  return v;
}

}  // namespace

// PlanRun compares its operation filter with these names, so changing one changes what the filter
// accepts.
const char* OperationName(Operation op) {
  switch (op) {
    case Operation::kAdd: return "add";
    case Operation::kChange: return "change";
    case Operation::kCorrection: return "correction";
    case Operation::kMark: return "mark";
    case Operation::kPurge: return "purge";
  }
  return "?";
}

// Built on the first call and kept, so references to its entries stay valid between calls.
const std::vector<Variant>& Variants() {
  static const std::vector<Variant> variants = MakeVariants();
  return variants;
}

ClubAfter Before(const Variant& v) {
  if (v.largeClub) return ClubAfter{LargeClubGolfers(), LargeClubRemoved()};
  return ClubAfter{KillClubGolfers(), KillClubRemoved()};
}

void WriteBefore(const TempDir& dir, const Variant& v) {
  const ClubAfter club = Before(v);
  WriteKillClub(dir, club.golfers, club.removed);
}

// The date is passed in so that a run crossing midnight can be compared with the results for both
// days.
ClubAfter After(const Variant& v, const std::string& today) {
  ClubAfter club = Before(v);
  v.apply(club, today);
  return club;
}

}  // namespace bravello::test
