// bravello check's findings on the manager's password (ITEM.004) and its failure record
// (ITEM.007).
#include <optional>
#include <string>

#include "club_check.h"
#include "data/manager_password.h"
#include "data/password_failures.h"
#include "platform/errors.h"
#include "platform/password_hash.h"

namespace bravello::tool {

// An unset password is only a warning, because the module still opens; a file that lets no
// password in is a problem.
FileProblems CheckManagerPasswordFile(FileSystem& files) {
  using State = ManagerPassword::State;
  FileProblems p{std::string(kManagerPasswordFileName), {}, {}, {}};
  const ManagerPassword stored = ReadManagerPassword(files);
  if (stored.state == State::kNone) {
    p.warnings.push_back(
        "no manager's password is set: anybody at the club's terminal reaches the manager's "
        "module with the hot key; bravello settings DIR --manager-password sets one");
  } else if (stored.state == State::kDamaged || !IsUsablePasswordHash(stored.hash)) {
    // A file may read well and still hold an unusable hash. stored.problem is used for the damaged
    // state only, so the other case brings its own text.
    const std::string problem =
        stored.state == State::kDamaged ? stored.problem : "holds a hash no password can match";
    p.problems.push_back(problem +
                         ": no password opens the manager's module until bravello settings DIR "
                         "--manager-password sets one");
  }
  return p;
}

// Gives at most one entry: none without the file, a problem when it cannot be read or parsed, else
// a warning with the count.
FileProblems CheckPasswordFailuresFile(FileSystem& files) {
  FileProblems p{std::string(kPasswordFailuresFileName), {}, {}, {}};
  try {
    if (!files.Exists(kPasswordFailuresFileName)) return p;
    const std::string text = files.ReadAll(kPasswordFailuresFileName);
    std::optional<PasswordFailures> failures = ParsePasswordFailures(text);
    if (!failures) {
      p.problems.push_back(
          "does not read as a count of wrong answers and a time: the manager's prompt takes it "
          "for a failed round just ended, and the right password clears it");
      return p;
    }
    // The time is copied from the file's text, not formatted anew: up to 25 characters after the
    // first blank. With "3 " at the start, the blank is at 1 and the copy begins at 2.
    p.warnings.push_back(std::to_string(failures->wrong) +
                         (failures->wrong == 1 ? " wrong answer" : " wrong answers") +
                         " at the manager's password since the last right one, the last at " +
                         text.substr(text.find(' ') + 1, 25));
  } catch (const RunTimeError& e) {
    // A read error becomes an entry of the result, so it does not end the caller's check of the
    // other files.
    p.problems.push_back(std::string("cannot be read: ") + ErrorText(e.number));
  }
  return p;
}

}  // namespace bravello::tool
