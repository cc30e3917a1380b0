// Entries a member of the club's group plants in the shared club directory under the names of
// club files: symbolic links (to a file only the manager may write, or to nowhere), a
// directory, a named pipe, a socket, a name taken before a work file is made. The programs run
// as the manager (root, where the tests run as root) over what an unprivileged group member
// (user nobody) planted; no write of theirs may reach a file outside the directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "data/golfer_file.h"
#include "fault_sweep.h"
#include "harness/club.h"
#include "harness/error_of.h"
#include "in_child.h"
#include "manager/main_menu.h"
#include "platform/errors.h"
#include "platform/posix_filesystem.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOutsideBytes = "the manager's own file\n";

// A file outside the club directory that only the manager may write, and a name where none is.
struct Outside {
  Outside() { dir.Write("victim", kOutsideBytes); }
  [[nodiscard]] std::string Victim() const { return dir.File("victim"); }
  [[nodiscard]] std::string Nowhere() const { return dir.File("made-by-the-link"); }
  // True when neither was written nor made.
  [[nodiscard]] bool Untouched() const {
    return dir.Read("victim") == kOutsideBytes && !fs::exists(fs::symlink_status(Nowhere()));
  }
  TempDir dir;
};

// Runs `plant` in a child process as an unprivileged member of the club's group: the directory
// becomes theirs (it is the group's, mode 2770, in the club's set-up), and they may write it.
void AsGroupMember(const TempDir& club, const std::function<void()>& plant) {
  ChildOutcome out = InChild([&] {
    BecomeUnprivileged(club.Path());
    plant();
    return std::string();
  });
  if (out.skipped) GTEST_SKIP() << out.text;
  ASSERT_EQ(out.text, "");
}

enum class Kind { kLinkToFile, kDanglingLink, kDirectory, kPipe, kSocket };

struct KindCase {
  Kind kind;
  const char* what;
};
constexpr KindCase kKinds[] = {{Kind::kLinkToFile, "a symbolic link"},
                               {Kind::kDanglingLink, "a symbolic link"},
                               {Kind::kDirectory, "a directory"},
                               {Kind::kPipe, "a named pipe"},
                               {Kind::kSocket, "a socket"}};

void Plant(Kind kind, const std::string& path, const Outside& outside) {
  switch (kind) {
    case Kind::kLinkToFile: ::symlink(outside.Victim().c_str(), path.c_str()); break;
    case Kind::kDanglingLink: ::symlink(outside.Nowhere().c_str(), path.c_str()); break;
    case Kind::kDirectory: ::mkdir(path.c_str(), 0770); break;
    case Kind::kPipe: ::mkfifo(path.c_str(), 0660); break;
    case Kind::kSocket: {
      int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      path.copy(addr.sun_path, sizeof addr.sun_path - 1);
      ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
      ::close(s);
      break;
    }
  }
}

// Every way the file layer opens, creates or replaces a club file refuses an entry that is not
// a regular file with error 54 (never following it, never waiting on a pipe), and a work file
// whose name is taken with error 58; the entry stays as it was planted.
TEST(PlantedEntries, NoClubFileIsOpenedThroughALinkOrAsAnythingButAFile) {
  struct Operation {
    const char* name;
    std::function<void(PosixFileSystem&)> run;
    int error;  // for an entry that is not a regular file
  };
  const std::vector<Operation> operations = {
      {"open or create", [](PosixFileSystem& f) { f.Open("ITEM.099", OpenMode::kOpenOrCreate); },
       54},
      {"open to read", [](PosixFileSystem& f) { f.Open("ITEM.099", OpenMode::kReadOnly); }, 54},
      {"read whole", [](PosixFileSystem& f) { f.ReadAll("ITEM.099"); }, 54},
      {"replace whole", [](PosixFileSystem& f) { f.WriteAtomically("ITEM.099", "new"); }, 54},
      {"work file for it", [](PosixFileSystem& f) { f.CreateReplacement("ITEM.010", "ITEM.099"); },
       54},
      {"new work file", [](PosixFileSystem& f) { f.Open("ITEM.099", OpenMode::kCreateNew); }, 58},
  };
  for (const KindCase& k : kKinds) {
    for (const Operation& op : operations) {
      SCOPED_TRACE(std::string(k.what) + " (" + std::to_string(static_cast<int>(k.kind)) + "), " +
                   op.name);
      TempDir club;
      Outside outside;
      AsGroupMember(club, [&] { Plant(k.kind, club.File("ITEM.099"), outside); });
      if (HasFatalFailure() || IsSkipped()) return;
      struct stat before {};
      ASSERT_EQ(::lstat(club.File("ITEM.099").c_str(), &before), 0);
      PosixFileSystem files(club.Path());
      EXPECT_TRUE(files.Exists("ITEM.099"));
      EXPECT_EQ(ErrorOf([&] { op.run(files); }), op.error);
      EXPECT_TRUE(outside.Untouched());
      struct stat after {};
      ASSERT_EQ(::lstat(club.File("ITEM.099").c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_FALSE(club.Exists("ITEM.010"));
    }
  }
}

// An exclusive work file never takes the place of a file already there, and a whole-file
// replacement goes on over the temporary file a write cut off left behind.
TEST(PlantedEntries, WorkFilesAreNewAndAReplacementGoesOnOverALeftover) {
  TempDir club;
  club.Write("ITEM.010", "left");
  club.Write("ITEM.003.new", "cut off");
  PosixFileSystem files(club.Path());
  EXPECT_EQ(ErrorOf([&] { files.Open("ITEM.010", OpenMode::kCreateNew); }), 58);
  EXPECT_EQ(ErrorOf([&] { files.CreateReplacement("ITEM.010", "ITEM.001"); }), 58);
  EXPECT_EQ(club.Read("ITEM.010"), "left");
  files.WriteAtomically("ITEM.003", "settings");
  EXPECT_EQ(club.Read("ITEM.003"), "settings");
  EXPECT_FALSE(club.Exists("ITEM.003.new"));
}

// What a run of a module showed: the error screen's number, and the programs it started.
struct ModuleRun {
  std::string error;  // "error #:  54", or "" when no error screen showed
  std::vector<std::string> started;
};

// Runs the module over the club: the keys `before`, a look at the screen, then `after` and F2.
ModuleRun RunModule(const Profile& program, const TempDir& club,
                    const std::function<void(HeadlessMachine&)>& before, std::string_view after) {
  ModuleRun run;
  Program p(program, club);
  if (before) before(p.machine);
  p.machine.Idle(1).Then([&] {
    std::string row = p.Row(10);
    std::size_t at = row.find("error #:");
    if (at != std::string::npos) run.error = row.substr(at, 12);
  });
  p.machine.Type(after).Idle(1).Press(Key(' ')).Ext(scan::kF2).Press(Key(' '));
  p.Run(&program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
  run.started = p.machine.started;
  return run;
}

// A golfer file linked to the manager's own file: the kiosk neither registers into it nor
// appends to it; every entry of the main menu shows error 54. A dangling link as the
// removed-records file makes nothing outside at start-up.
TEST(PlantedEntries, TheModulesRefuseALinkedClubFileWithErrorFiftyFour) {
  struct Case {
    const char* file;
    Kind kind;
    const Profile& program;
  } cases[] = {
      {"ITEM.001", Kind::kLinkToFile, kPelwin},   {"ITEM.001", Kind::kLinkToFile, kMardek},
      {"ITEM.099", Kind::kDanglingLink, kMardek}, {"ITEM.002", Kind::kPipe, kPelwin},
      {"ITEM.003", Kind::kPipe, kMardek},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + std::string(c.program.name));
    TempDir club;
    MakeFaultClub(club);
    Outside outside;
    AsGroupMember(club, [&] {
      ::unlink(club.File(c.file).c_str());
      Plant(c.kind, club.File(c.file), outside);
    });
    if (HasFatalFailure() || IsSkipped()) return;
    // The player's registration, where it gets that far.
    ModuleRun run = RunModule(c.program, club, {}, "NAEVE\rEVANS\rEVA\ry");
    EXPECT_EQ(run.error, "error #:  54");
    EXPECT_TRUE(outside.Untouched());
    EXPECT_TRUE(fs::is_symlink(club.File(c.file)) || c.kind != Kind::kLinkToFile);
  }
}

// A link planted as the purge's work file while the manager's module runs: the purge stops
// with error 58 before it writes anything, and ITEM.001 stays the golfer file it was.
TEST(PlantedEntries, ALinkPlantedAsThePurgesWorkFileStopsThePurge) {
  TempDir club;
  MakeFaultClub(club);
  Outside outside;
  const std::string golfers = club.Read("ITEM.001");
  bool planted = false;
  ModuleRun run = RunModule(
      kMardek, club,
      [&](HeadlessMachine& m) {
        m.Type("c").Then([&] {
          AsGroupMember(club, [&] { Plant(Kind::kLinkToFile, club.File("ITEM.010"), outside); });
          planted = fs::is_symlink(club.File("ITEM.010"));
        });
        m.Type("dd");
      },
      "");
  if (IsSkipped()) return;
  ASSERT_TRUE(planted);
  EXPECT_EQ(run.error, "error #:  58");
  EXPECT_TRUE(outside.Untouched());
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(club.File("ITEM.001"))));
  EXPECT_EQ(club.Read("ITEM.001"), golfers);
  EXPECT_FALSE(club.Exists("ITEM.050"));
}

// Links planted as the temporary files of `bravello settings`: the settings and the manager's
// password are written, into the club directory, and the files the links point at stay as
// they were.
TEST(PlantedEntries, BravelloNeverWritesThroughAPlantedTemporaryFile) {
  TempDir club;
  MakeFaultClub(club);
  TempDir victims;
  victims.Write("settings", kOutsideBytes);
  victims.Write("password", kOutsideBytes);
  AsGroupMember(club, [&] {
    ::symlink(victims.File("settings").c_str(), club.File("ITEM.003.new").c_str());
    ::symlink(victims.File("password").c_str(), club.File("ITEM.004.new").c_str());
  });
  if (IsSkipped()) return;
  auto bravello = [&](const std::string& args) {
    std::string command = std::string(BRAVELLO_PROGRAM) + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(bravello("settings " + club.Path() + " clubName=Elsewhere"), 0);
  victims.Write("typed", "Fore!2026\n");
  EXPECT_EQ(bravello("settings " + club.Path() + " --manager-password <" + victims.File("typed")),
            0);
  EXPECT_EQ(victims.Read("settings"), kOutsideBytes);
  EXPECT_EQ(victims.Read("password"), kOutsideBytes);
  for (const char* file : {"ITEM.003", "ITEM.004"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(club.File(file)))) << file;
    EXPECT_FALSE(fs::exists(fs::symlink_status(club.File(std::string(file) + ".new")))) << file;
  }
  EXPECT_EQ(club.Read("ITEM.004").rfind("$y$", 0), 0U);
}

}  // namespace
}  // namespace bravello::test
