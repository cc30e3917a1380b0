/*
 * Compares records, settings and course lists from before and after a change and turns the
 * differences into journal entries. EventEntry makes the bare entry and GolferEntry adds the card
 * and names; the other builders put items, values and handicaps on top of these. Record texts are
 * converted from code page 437, since the journal is UTF-8. Time, program and terminal stay empty
 * here, because AppendJournal sets them.
 */
#include "data/journal_events.h"

#include <algorithm>

#include "data/course_list.h"
#include "data/settings_types.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "platform/errors.h"

namespace bravello {

namespace {

template <std::size_t N>
std::string Shown(const FixedText<N>& text) {
  return Cp437ToUtf8(text.Trimmed());
}

JournalEntry EventEntry(JournalEvent event) {
  JournalEntry e;
  e.event = event;
  return e;
}

// Scores and ratings are indexed from 1, and the clamp keeps the index within them: 0 becomes 1,
// and a number above kScoreSlots becomes kScoreSlots.
std::size_t Slot(int slot) { return static_cast<std::size_t>(std::clamp(slot, 1, kScoreSlots)); }

// A decoded setting as text: texts in UTF-8, numbers in digits, the hot key as its letter.
std::string SettingText(int field, const Settings& s) {
  switch (field) {
    case 0: return Cp437ToUtf8(s.clubName);
    case 1: return Cp437ToUtf8(s.clubLocation);
    case 2: return Cp437ToUtf8(s.holesPerRound);
    case 3: return Cp437ToUtf8(s.defaultRating);
    case 4: return Cp437ToUtf8(s.field4);
    case 5: return Cp437ToUtf8(s.field5);
    case 6:
      // Codes outside A to Z are written as numbers: 65 gives "A", 48 gives "48".
      if (s.hotKeyLetter >= 'A' && s.hotKeyLetter <= 'Z') {
        return std::string(1, static_cast<char>(s.hotKeyLetter));
      }
      return std::to_string(s.hotKeyLetter);
    case 8: return Cp437ToUtf8(s.field8);
    case 9: return Cp437ToUtf8(s.field9);
    case 10: return std::to_string(s.exitFlag1);
    case 11: return std::to_string(s.exitFlag2);
    case 12: return std::to_string(s.exitFlag3);
    case 13: return std::to_string(s.field13);
    case 14: return Cp437ToUtf8(s.field14);
    case 15: return Cp437ToUtf8(s.field15);
    case 16: return Cp437ToUtf8(s.field16);
    case 17: return Cp437ToUtf8(s.noticeText);
    default: return "";
  }
}

// The field's stored value decoded as text: "" for none (no settings file), "?" for a value
// that does not decode.
std::string DecodedText(int field, std::string_view raw) {
  if (raw.empty()) return "";
  Settings s;
  // One stored value that does not decode must not stop the entries for the other settings, so the
  // error becomes a "?" here.
  try {
    DecodeSettingsField(field, raw, s);
  } catch (const RunTimeError&) {
    return "?";
  }
  return SettingText(field, s);
}

// "Dunholt Golf Club: 71.2 70.4 69.5 68.8 72.3 73.1"
std::string CourseText(const CourseRecord& c) {
  std::string text = Shown(c.courseName) + ":";
  // Ratings are counted from 1. CourseEntries also compares courses by this text, so whatever is
  // left out of it does not count as a change.
  for (int k = 1; k <= kCourseRatings; ++k) {
    text += " " + ShortestReal(c.courseRatings[static_cast<std::size_t>(k)]);
  }
  return text;
}

// The first match wins. The pointer leads into the caller's vector and holds only while that
// vector is unchanged.
const CourseRecord* WithKey(const std::vector<CourseRecord>& courses, const std::string& key) {
  for (const CourseRecord& c : courses) {
    if (CourseKey(c) == key) return &c;
  }
  return nullptr;
}

}  // namespace

JournalEntry GolferEntry(JournalEvent event, const GolferRecord& golfer) {
  JournalEntry e = EventEntry(event);
  e.card = golfer.cardNumber;
  e.lastName = Shown(golfer.lastName);
  e.firstName = Shown(golfer.firstName);
  return e;
}

JournalEntry ArrivalEntry(JournalEvent event, const GolferRecord& golfer) {
  JournalEntry e = GolferEntry(event, golfer);
  e.newValue = Shown(golfer.startDate);
  // The handicap before stays unset, so that field is empty in the line.
  e.handicapAfter = golfer.handicap;
  return e;
}

std::vector<JournalEntry> ChangeEntries(const GolferRecord& before, const GolferRecord& after,
                                        std::span<const RoundEntered> rounds) {
  std::vector<JournalEntry> out;
  // The order matters to FollowRounds, which puts each round into slot 1 and moves the earlier
  // ones down; the last round listed here ends up in slot 1.
  for (const RoundEntered& round : rounds) {
    JournalEntry e = GolferEntry(JournalEvent::kScore, after);
    e.score = round.score;
    e.rating = round.rating;
    e.handicapBefore = round.handicapBefore;
    e.handicapAfter = round.handicapAfter;
    out.push_back(e);
  }
  // The password is handled apart from the lambda below, which would copy the old and new texts
  // into the entry.
  if (before.password != after.password) out.push_back(GolferEntry(JournalEvent::kPassword, after));
  auto changed = [&](JournalEvent event, const auto& was, const auto& is) {
    if (was == is) return;
    // The names come from the record after the change, so a last name going from A to B shows B in
    // both lastName and newValue, and A only in oldValue.
    JournalEntry e = GolferEntry(event, after);
    e.oldValue = Shown(was);
    e.newValue = Shown(is);
    out.push_back(e);
  };
  changed(JournalEvent::kLastName, before.lastName, after.lastName);
  changed(JournalEvent::kFirstName, before.firstName, after.firstName);
  changed(JournalEvent::kStartDate, before.startDate, after.startDate);
  return out;
}

JournalEntry CorrectionEntry(JournalEvent event, const GolferRecord& before,
                             const GolferRecord& after, int slot, float handicapBefore,
                             float handicapAfter) {
  const std::size_t i = Slot(slot);
  JournalEntry e = GolferEntry(event, after);
  // The clamped slot is written, so the item names the same slot the values are taken from.
  e.item = std::to_string(i);
  // Both score and rating are given whichever was corrected; FollowRounds takes both from the
  // line.
  e.score = after.scores[i];
  e.rating = after.ratings[i];
  if (event == JournalEvent::kScoreCorrection) {
    e.oldValue = std::to_string(before.scores[i]);
    e.newValue = std::to_string(after.scores[i]);
  } else {
    // Any event other than kScoreCorrection is treated as a correction of the rating.
    e.oldValue = ShortestReal(before.ratings[i]);
    e.newValue = ShortestReal(after.ratings[i]);
  }
  e.handicapBefore = handicapBefore;
  e.handicapAfter = handicapAfter;
  return e;
}

std::vector<JournalEntry> PurgeEntries(const std::vector<GolferRecord>& removed, int before,
                                       int kept) {
  std::vector<JournalEntry> out;
  for (const GolferRecord& g : removed) out.push_back(GolferEntry(JournalEvent::kPurge, g));
  // Without this entry a purge that removed nobody would leave no line, as AppendJournal writes
  // nothing for an empty list.
  if (out.empty()) out.push_back(EventEntry(JournalEvent::kPurge));
  // Each line carries the totals of the whole purge: removing 2 of 50 golfers gives two lines,
  // both with 50 and 48.
  for (JournalEntry& e : out) {
    e.oldValue = std::to_string(before);
    e.newValue = std::to_string(kept);
  }
  return out;
}

std::vector<JournalEntry> SettingsEntries(const RawSettings& before, const RawSettings& after) {
  std::vector<JournalEntry> out;
  for (int field = 0; field < kSettingsFields; ++field) {
    const auto f = static_cast<std::size_t>(field);
    // The stored forms are compared, not the decoded ones, so an entry can show the same text as
    // old and new.
    if (before[f] == after[f]) continue;
    JournalEntry e = EventEntry(JournalEvent::kSettings);
    e.item = kSettingsFieldNames[f];
    e.oldValue = DecodedText(field, before[f]);
    e.newValue = DecodedText(field, after[f]);
    out.push_back(e);
  }
  return out;
}

std::vector<JournalEntry> CourseEntries(const std::vector<CourseRecord>& before,
                                        const std::vector<CourseRecord>& after) {
  std::vector<JournalEntry> out;
  auto line = [&](JournalEvent event, const std::string& key) {
    JournalEntry e = EventEntry(event);
    e.item = Cp437ToUtf8(key);
    out.push_back(e);
    // The pointer is good only until the next push_back, which may move the entries, so callers
    // fill in the values at once.
    return &out.back();
  };
  // Removed and changed courses come first, in their old order, and added ones follow from the
  // second loop. Courses are matched by key, so one whose key changed gives a removal and an
  // addition.
  for (const CourseRecord& c : before) {
    const std::string key = CourseKey(c);
    const CourseRecord* now = WithKey(after, key);
    if (now == nullptr) {
      line(JournalEvent::kCourseRemove, key)->oldValue = CourseText(c);
    } else if (CourseText(*now) != CourseText(c)) {
      JournalEntry* e = line(JournalEvent::kCourseChange, key);
      e->oldValue = CourseText(c);
      e->newValue = CourseText(*now);
    }
  }
  for (const CourseRecord& c : after) {
    const std::string key = CourseKey(c);
    if (WithKey(before, key) == nullptr)
      line(JournalEvent::kCourseAdd, key)->newValue = CourseText(c);
  }
  return out;
}

JournalEntry ClubEntry(JournalEvent event, std::string oldValue, std::string newValue) {
  // No card or names are set, so EntriesOfCard does not return this entry for any golfer.
  JournalEntry e = EventEntry(event);
  e.oldValue = std::move(oldValue);
  e.newValue = std::move(newValue);
  return e;
}

}  // namespace bravello
