#include "output_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli.h"

namespace bravello::tool {

void WriteOutputFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Refuse(path + ": cannot write it: " + std::strerror(errno));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Refuse(path + ": cannot write it: " + std::strerror(errno));
}

}  // namespace bravello::tool
