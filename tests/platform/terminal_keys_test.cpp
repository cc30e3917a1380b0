// The bytes that eleven real terminal emulators sent for each key (keys.tsv, captured under an
// X server with the keys typed by xdotool): each row decodes to the key its name says, or is
// one of the quirks below, where the terminal makes the key ambiguous or never sends it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "key_text.h"
#include "platform/real/key_decoder.h"

namespace bravello::test {

namespace {

constexpr std::uint8_t kCtrlAlt = kCtrl | kAlt;
const K kHotKey = ExtKey(50, kCtrlAlt);  // Ctrl+Alt+M
const K kEnter{13, 28, 0};

// The key each name (X keysym names, as xdotool takes them) stands for; empty for a lock key,
// which is no key of its own.
const std::map<std::string, std::vector<K>>& KeyOfName() {
  using namespace scan;
  static const std::map<std::string, std::vector<K>> keys = {
      {"c", {CharKey('c')}},
      {"x", {CharKey('x')}},
      {"Escape", {K{27, 1, 0}}},
      {"Return", {kEnter}},
      {"BackSpace", {K{8, 14, 0}}},
      {"F1", {ExtKey(kF1)}},
      {"F2", {ExtKey(kF2)}},
      {"F10", {ExtKey(kF10)}},
      {"Page_Up", {ExtKey(kPgUp)}},
      {"Page_Down", {ExtKey(kPgDn)}},
      {"ctrl+c", {ExtKey(kScrollLock, kCtrl)}},  // Ctrl+Break
      {"ctrl+alt+m", {kHotKey}},
      {"ctrl+alt+M", {ExtKey(50, kCtrlAlt | kShift)}},
      {"alt+m", {ExtKey(50, kAlt)}},
      {"alt+Return", {ExtKey(28, kAlt)}},
      {"ctrl+alt+Delete", {ExtKey(kDel, kCtrlAlt)}},
      {"ctrl+alt+Insert", {ExtKey(kIns, kCtrlAlt)}},
      {"ctrl+Insert", {ExtKey(kIns, kCtrl)}},
      {"alt+Insert", {ExtKey(kIns, kAlt)}},
      {"ctrl+alt+End", {ExtKey(kEnd, kCtrlAlt)}},
      {"Caps_Lock", {}},
      {"Num_Lock", {}},
  };
  return keys;
}

struct Quirk {
  const char* terminal;  // the start of the terminal's label
  const char* key;
  int nth;                 // 0: every row of the key; n: its n-th row only
  bool sent;               // false: the terminal sends nothing for the key
  std::vector<K> decodes;  // what its bytes decode to, when sent
  const char* why;
};

const std::vector<Quirk>& Quirks() {
  static const std::vector<Quirk> quirks = {
      {"rxvt-unicode", "alt+Return", 0, true, {kHotKey}, "Esc CR, as for Ctrl+Alt+M"},
      {"st 0.9", "alt+Return", 0, true, {kHotKey}, "Esc CR, as for Ctrl+Alt+M"},
      {"Konsole", "alt+Return", 0, true, {kHotKey}, "Esc CR, as for Ctrl+Alt+M"},
      {"sakura", "alt+Return", 0, true, {kHotKey}, "Esc CR, as for Ctrl+Alt+M"},
      {"rxvt-unicode", "ctrl+alt+M", 0, true, {kHotKey}, "Esc CR carries no Shift"},
      {"st 0.9", "ctrl+alt+M", 0, true, {kHotKey}, "Esc CR carries no Shift"},
      {"xterm", "ctrl+alt+M", 0, true, {kHotKey}, "eight-bit Meta carries no Shift"},
      {"st 0.9", "ctrl+alt+Delete", 0, true, {ExtKey(scan::kF1)}, "CSI P, which is F1"},
      {"st 0.9", "ctrl+alt+Insert", 0, true, {}, "CSI 4 h (insert mode), no key"},
      {"sakura", "ctrl+alt+Insert", 0, false, {}, "VTE copies"},
      {"sakura", "ctrl+Insert", 0, false, {}, "VTE copies"},
      {"xfce4-terminal", "ctrl+alt+Insert", 0, false, {}, "VTE copies"},
      {"xfce4-terminal", "ctrl+Insert", 0, false, {}, "VTE copies"},
      {"xfce4-terminal", "F1", 0, false, {}, "it opens its help"},
      {"xfce4-terminal", "x", 2, false, {}, "the help that F1 opened had the focus"},
      {"mlterm", "ctrl+alt+m", 0, true, {kEnter}, "a bare CR: Ctrl+Alt+M is Enter"},
      {"mlterm", "alt+Return", 0, true, {kEnter}, "a bare CR: the Alt is lost"},
      {"mlterm", "alt+m", 0, true, {CharKey(0xA1)}, "eight-bit Meta types the text \"í\""},
      {"xterm",
       "alt+m",
       0,
       true,
       {CharKey(0xA1)},
       "eight-bit Meta types the text \"í\" (DECSET 1036 asks for Esc instead while the suite "
       "runs)"},
      {"xterm", "alt+Return", 0, false, {}, "xterm's full-screen toggle"},
  };
  return quirks;
}

struct Row {
  std::string terminal, term, colorterm, key, bytes;
  int line = 0;
};

std::vector<Row> ReadRows() {
  std::ifstream in(BRAVELLO_KEYS_TSV);
  std::vector<Row> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() == 4) f.emplace_back();  // nothing sent
    if (f.size() != 5) {
      ADD_FAILURE() << "line " << n << " has " << f.size() << " fields";
      continue;
    }
    std::string bytes;
    std::stringstream hex(f[4]);
    for (std::string b; hex >> b;) bytes += static_cast<char>(std::stoi(b, nullptr, 16));
    rows.push_back({f[0], f[1], f[2], f[3], bytes, n});
  }
  return rows;
}

TEST(TerminalKeysTest, EveryRowIsItsKeyOrAListedQuirk) {
  const std::vector<Row> rows = ReadRows();
  ASSERT_GE(rows.size(), 120u) << BRAVELLO_KEYS_TSV;
  std::map<std::string, KeyDecoder> decoders;  // one per terminal: its rows in their order
  std::map<std::string, std::uint8_t> locks;   // the lock states the rows have toggled
  std::map<std::pair<std::string, std::string>, int> seen;
  std::vector<int> quirkUses(Quirks().size());
  MonoTime t = 0;
  for (const Row& r : rows) {
    auto [it, fresh] = decoders.try_emplace(r.terminal);
    KeyDecoder& d = it->second;
    const bool enhanced = r.terminal.find("keyboard enhancement pushed") != std::string::npos;
    if (fresh) d.SetLockReports(enhanced);
    const int nth = ++seen[{r.terminal, r.key}];

    t += 1'000'000;
    d.Feed(r.bytes, t);
    d.Expire(t + KeyDecoder::kEscWait);
    std::vector<K> got;
    while (std::optional<K> k = d.TakeKey()) got.push_back(*k);

    const auto name = KeyOfName().find(r.key);
    ASSERT_NE(name, KeyOfName().end()) << "line " << r.line << ": no key named " << r.key;
    std::vector<K> want = name->second;
    for (K& k : want) k.shift |= locks[r.terminal];
    if (r.key == "Caps_Lock") locks[r.terminal] ^= shift::kCapsLock;
    if (r.key == "Num_Lock") locks[r.terminal] ^= shift::kNumLock;

    const std::string where = "line " + std::to_string(r.line) + ", " + r.terminal + ", " + r.key;
    const Quirk* quirk = nullptr;
    for (std::size_t i = 0; i < Quirks().size(); ++i) {
      const Quirk& q = Quirks()[i];
      if (r.terminal.starts_with(q.terminal) && r.key == q.key && (q.nth == 0 || q.nth == nth)) {
        quirk = &q;
        ++quirkUses[i];
      }
    }
    if (quirk == nullptr) {
      EXPECT_EQ(Show(got), Show(want)) << where;
    } else if (!quirk->sent) {
      EXPECT_TRUE(r.bytes.empty()) << where << ": listed as never sent (" << quirk->why << ")";
    } else {
      EXPECT_EQ(Show(got), Show(quirk->decodes)) << where << ": " << quirk->why;
      EXPECT_NE(Show(got), Show(want)) << where << ": listed as a quirk, but it is the key";
    }
  }
  for (std::size_t i = 0; i < Quirks().size(); ++i) {
    EXPECT_GT(quirkUses[i], 0) << "no row for the quirk " << Quirks()[i].terminal << ", "
                               << Quirks()[i].key;
  }
}

}  // namespace

}  // namespace bravello::test
