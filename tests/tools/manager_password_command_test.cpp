// bravello settings DIR --manager-password: the password from standard input, stored only as a
// yescrypt hash in ITEM.004.
#include <gtest/gtest.h>

#include "data/manager_password.h"
#include "platform/password_hash.h"
#include "platform/posix_filesystem.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// Feeds passwords to the settings command on standard input and checks its messages, its exit
// status and what is left in the club. SetUp makes a fresh club with init; Set runs the command,
// Stored reads ITEM.004 back raw, and Opens asks IsManagerPassword through a newly made file
// system, so a change counts once it is on disk. The hash is salted, so stored text is compared to
// see whether it was replaced, while the password itself is checked by verifying it.
class ManagerPasswordCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Bravello({"init", Club()}).status, 0); }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  [[nodiscard]] bool HasFile() const { return std::filesystem::exists(tree.Path("club/ITEM.004")); }
  [[nodiscard]] std::string Stored() const { return tree.Read("club/ITEM.004"); }
  CommandRun Set(const std::string& input) {
    return Bravello({"settings", Club(), "--manager-password"}, input);
  }
  // True when the password opens the manager's module.
  bool Opens(std::string_view password) {
    PosixFileSystem files(Club());
    return IsManagerPassword(files, password);
  }
  TempTree tree;
};

// ITEM.004 holds one line: a yescrypt hash and nothing else.
void ExpectOnlyAHash(const std::string& stored, std::string_view password) {
  // "$y$" is the prefix crypt gives a yescrypt hash. A failed ASSERT leaves this helper only, and
  // the calling test goes on.
  ASSERT_TRUE(stored.starts_with("$y$")) << stored;
  ASSERT_TRUE(stored.ends_with("\n"));
  // The first line end must also be the last character, which proves there is one line; it is cut
  // off again below because it is not part of the hash.
  EXPECT_EQ(stored.find('\n'), stored.size() - 1);
  EXPECT_EQ(stored.find(password), std::string::npos);
  EXPECT_TRUE(VerifyPassword(password, stored.substr(0, stored.size() - 1)));
}

TEST_F(ManagerPasswordCommandTest, SetsChangesAndRemovesThePassword) {
  CommandRun set = Set("Fore!2026\n");
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "The manager's password of " + Club() + " is set: MARDEK asks for it.\n");
  EXPECT_EQ(set.err, "");
  ExpectOnlyAHash(Stored(), "Fore!2026");
  EXPECT_TRUE(Opens("Fore!2026"));
  EXPECT_FALSE(Opens("fore!2026"));
  const std::string first = Stored();

  // CR LF and a last line without a line end; the same password gets a fresh salt.
  for (const std::string& input : {std::string("Fore!2026\r\n"), std::string("Fore!2026")}) {
    CommandRun again = Set(input);
    ASSERT_EQ(again.status, 0) << again.err;
    // The wording tells a replaced password from a first one, which was reported as "is set"
    // above.
    EXPECT_NE(again.out.find("is changed"), std::string::npos) << again.out;
    EXPECT_NE(Stored(), first);
    EXPECT_TRUE(Opens("Fore!2026"));
  }
  // Only the first line is the password, and the spaces inside it belong to it.
  ASSERT_EQ(Set("Back 9 only\nignored second line\n").status, 0);
  EXPECT_TRUE(Opens("Back 9 only"));
  EXPECT_FALSE(Opens("Fore!2026"));

  CommandRun removed = Set("\n");
  ASSERT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "The manager's password of " + Club() + " is removed.\n");
  EXPECT_FALSE(HasFile());
  // A lone CR LF counts as an empty line too, and removing a password that is not there still
  // succeeds.
  CommandRun none = Set("\r\n");
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("has no manager's password; nothing was changed"), std::string::npos);
  EXPECT_FALSE(HasFile());
}

TEST_F(ManagerPasswordCommandTest, StoresThePasswordAsTheManagersPromptReceivesIt) {
  // The prompt gets the code page 437 codes of the typed keys: u-umlaut is code 129.
  ASSERT_EQ(Set("Gr\u00fcn\u00bd\n").status, 0);
  EXPECT_TRUE(Opens("Gr\x81n\xAB"));
  EXPECT_FALSE(Opens("Gr\u00fcn\u00bd"));
  // The longest password the prompt takes.
  const std::string longest(32, 'L');
  ASSERT_EQ(Set(longest + "\n").status, 0);
  EXPECT_TRUE(Opens(longest));
}

TEST_F(ManagerPasswordCommandTest, RefusalsKeepTheStoredPassword) {
  ASSERT_EQ(Set("Kept\n").status, 0);
  const std::string before = Stored();
  struct Case {
    std::string input;
    const char* message;
  };
  // Input without even a line end is refused, unlike "\n", which removes the password. 33
  // characters is one over the limit, and the euro sign is valid UTF-8 that the code page lacks.
  const std::vector<Case> cases = {
      {"", "no password on standard input (an empty line removes it)"},
      {std::string(33, 'L') + "\n", "more than 32 characters"},
      {"tab\there\n", "holds a control character"},
      {"\xff\xfe\n", "not valid UTF-8"},
      {"\u20ac uro\n", "not in code page 437"},
  };
  for (const Case& c : cases) {
    CommandRun run = Set(c.input);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    EXPECT_EQ(Stored(), before) << c.message;
  }
  {
    OtherProgram program(Club());  // inside an operation
    CommandRun held = Set("Other\n");
    EXPECT_EQ(held.status, 1);
    EXPECT_NE(held.err.find("inside an operation there"), std::string::npos) << held.err;
  }
  EXPECT_EQ(Stored(), before);

  std::filesystem::create_directory(tree.Path("plain"));
  CommandRun plain = Bravello({"settings", tree.Path("plain"), "--manager-password"}, "Pw\n");
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("ITEM.003: no such file"), std::string::npos) << plain.err;
  // A directory that is no club must not gain a file from the refused command.
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("plain")));
}

TEST_F(ManagerPasswordCommandTest, NeverTakesThePasswordFromTheCommandLine) {
  // Each form is a usage error, status 2, rather than a refusal with status 1. Standard input
  // holds a usable password every time, so a missing ITEM.004 shows that it was not stored, and
  // the error must not echo the argument.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"settings", Club(), "--manager-password=Sekrit9"},
           {"settings", Club(), "--manager-passwordSekrit9"},
           {"settings", Club(), "--manager-password", "Sekrit9"},
           {"settings", Club(), "--manager-password", "clubName=Sekrit9"},
           {"settings", "--manager-password"}}) {
    CommandRun run = Bravello(args, "Sekrit9\n");
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.err.find("Sekrit9"), std::string::npos) << run.err;
    EXPECT_FALSE(HasFile());
  }
  // The option may come before the directory.
  EXPECT_EQ(Bravello({"settings", "--manager-password", Club()}, "Pw\n").status, 0);
  EXPECT_TRUE(Opens("Pw"));
}

}  // namespace
}  // namespace bravello::test
