// Whole-file rewrites put a new file in place of the old one by a rename. The new file keeps the
// mode, group and owner of the one it replaces, whatever the umask of whoever ran the rewrite:
// the kiosk's user (here user nobody, where the tests run as root) owns the club's files with
// mode 0660, and the manager rewrites them with umask 022.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "data/manager_password.h"
#include "fault_sweep.h"
#include "harness/club.h"
#include "in_child.h"
#include "manager/main_menu.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {
namespace {

constexpr uid_t kNobody = 65534;

struct Owner {
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  bool operator==(const Owner&) const = default;
};

std::string Text(const Owner& o) {
  std::ostringstream s;
  s << std::oct << o.mode << std::dec << " " << o.uid << ":" << o.gid;
  return s.str();
}

Owner OwnerOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {st.st_mode & 0777, st.st_uid, st.st_gid};
}

// Runs bravello; "" when it succeeded, else what failed.
std::string Bravello(const std::string& args) {
  std::string command = std::string(BRAVELLO_PROGRAM) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "bravello " + args + " failed";
}

// One golfer more, in the layout of `bravello golfers --csv`.
std::string OneGolferCsv() {
  std::string csv =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,"
      "totalScores,handicap,lastScore,lastRating";
  for (int i = 1; i <= 20; ++i) csv += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
  csv += "\n1,NEWBIE,LAST,FIRST,01-15-2026,7,A, ,0,0,0,0";
  for (int i = 1; i <= 20; ++i) csv += ",0,0";
  return csv + "\n";
}

void Purge(const TempDir& club) {
  Program p(kMardek, club);
  p.machine.Type("Old!2025\rcdd").Idle(60).Press(Key(' ')).Ext(scan::kF2).Press(Key(' '));
  p.Run(ManagerMainMenu);
}

TEST(ReplacedFiles, KeepTheModeGroupAndOwnerOfTheFileTheyReplace) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    // "" when the rewrite was done, else what failed.
    std::function<std::string(const TempDir& club, const TempDir& outside)> rewrite;
  };
  const std::vector<Case> cases = {
      {"golfers import",
       {"ITEM.001"},
       [](const TempDir& club, const TempDir& outside) {
         outside.Write("golfers.csv", OneGolferCsv());
         return Bravello("golfers " + club.Path() + " import " + outside.File("golfers.csv"));
       }},
      {"settings",
       {"ITEM.003"},
       [](const TempDir& club, const TempDir&) {
         return Bravello("settings " + club.Path() + " clubName=Elsewhere");
       }},
      {"manager's password",
       {"ITEM.004"},
       [](const TempDir& club, const TempDir& outside) {
         outside.Write("typed", "Fore!2026\n");
         return Bravello("settings " + club.Path() + " --manager-password <" +
                         outside.File("typed"));
       }},
      {"course added",
       {"ITEM.002"},
       [](const TempDir& club, const TempDir&) {
         return Bravello("courses " + club.Path() + " add OAK Oakmont 70 70 70 70 70 70");
       }},
      {"purge",
       {"ITEM.001", "ITEM.099"},
       [](const TempDir& club, const TempDir&) {
         Purge(club);
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir club;
    TempDir outside;
    MakeFaultClub(club);
    {
      PosixFileSystem files(club.Path());
      SetManagerPassword(files, "Old!2025");
    }
    const bool root = ::geteuid() == 0;
    for (const char* file : c.files) {
      ::chmod(club.File(file).c_str(), 0660);
      if (root) {
        ASSERT_EQ(::chown(club.File(file).c_str(), kNobody, kNobody), 0);
      }
    }
    std::vector<Owner> before;
    std::vector<std::string> bytes;
    for (const char* file : c.files) {
      before.push_back(OwnerOf(club.File(file)));
      bytes.push_back(club.Read(file));
    }
    ChildOutcome out = InChild([&] {
      ::umask(022);
      return c.rewrite(club, outside);
    });
    ASSERT_EQ(out.text, "");
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_NE(club.Read(c.files[i]), bytes[i]) << c.files[i] << " was not rewritten";
      EXPECT_EQ(Text(OwnerOf(club.File(c.files[i]))), Text(before[i])) << c.files[i];
    }
  }
}

}  // namespace
}  // namespace bravello::test
