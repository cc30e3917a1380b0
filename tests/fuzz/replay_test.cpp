// Every file of the committed fuzz corpus, through the entry point of its fuzzer: the inputs
// that found faults stay mended, and the sanitizer builds check them for memory errors too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "entries.h"

namespace bravello::fuzz {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CorpusReplay : public testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputKeepsTheProperties) {
  const std::filesystem::path dir = std::filesystem::path(BRAVELLO_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no corpus in " << dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    std::vector<std::uint8_t> bytes = ReadFile(file);
    GetParam().run(Input(bytes.data(), bytes.size()));  // a broken property aborts with its report
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, CorpusReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bravello::fuzz
