// The 113-byte course record of ITEM.002.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/fixed_text.h"

namespace bravello {

constexpr std::size_t kCourseRecordSize = 113;
constexpr int kCourseRatings = 6;

struct CourseRecord {
  FixedText<4> courseId;
  std::array<std::uint8_t, 10> extraA{};  // bytes 4-13, the course module's own
  FixedText<34> courseName;
  std::array<std::uint8_t, 41> extraB{};                  // bytes 48-88, the course module's own
  std::array<float, kCourseRatings + 1> courseRatings{};  // ratings 1..6; [0] unused

  friend bool operator==(const CourseRecord&, const CourseRecord&) = default;
};

using CourseBytes = std::array<std::uint8_t, kCourseRecordSize>;

CourseBytes EncodeCourse(const CourseRecord& record);
CourseRecord DecodeCourse(std::span<const std::uint8_t, kCourseRecordSize> bytes);

}  // namespace bravello
