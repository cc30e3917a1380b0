// The course file ITEM.002 as the modules read it, and the course table over it: (record
// number, course identifier) pairs in file order. How a program keeps its table is
// frame/courses.h; the course picker is records/course_picker.h.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "data/course_record.h"
#include "data/index_types.h"
#include "data/record_file.h"

namespace bravello {

// Capacity. The table holds kMaxCourses courses. A course file of more is not an error (the
// modules only read it): the table takes its first kMaxCourses records in file order and
// courseCount stays at kMaxCourses, so the later courses are neither shown nor found while
// the file itself is left as it is.
constexpr int kCourseCapacity = kMaxCourses;

// ITEM.002, created empty when missing.
std::unique_ptr<RecordFile> OpenCourseFile(FileSystem& files);

// The whole records of the course file that the table takes: at most kMaxCourses.
int CoursesIn(RecordFile& courseFile);

// The table of the file's first `count` records (1 or more), read in one block, and record
// `count` decoded into `last`.
void ReadCourseTable(RecordFile& courseFile, int count, std::vector<CourseEntry>& courses,
                     CourseRecord& last);

// Binary search of the table for the identifier, trailing blanks removed from it and from the
// table's identifiers; it finds a course only while the file is in courseId order. Returns the
// position (1..courses.size()), or 0 when it is not found.
int FindCourseIn(std::span<const CourseEntry> courses, std::string_view id);

// Record n (1-based) of the course file; past the end it reads as zero bytes.
CourseRecord ReadCourseRecord(RecordFile& courseFile, std::int64_t n);

}  // namespace bravello
