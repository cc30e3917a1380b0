// The in-memory tables over the golfer file and the course file.
#pragma once

#include <cstdint>
#include <vector>

#include "data/fixed_text.h"

namespace bravello {

// The largest golfer file the system keeps: recordCount is a 16-bit count.
constexpr int kMaxGolfers = 32767;
// The course table's capacity.
constexpr int kMaxCourses = 50;

struct IndexEntry {
  std::int16_t recordNumber = 0;
  FixedText<8> key;  // the stored (raised, blank-padded) password
};

struct CourseEntry {
  std::int16_t recordNumber = 0;
  FixedText<4> courseId;
};

}  // namespace bravello
