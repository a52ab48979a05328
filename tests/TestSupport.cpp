// TestSupport.cpp -- fixture paths and scratch folders for the test programs.
#include "tests/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace test {

std::string DataPath(const std::string& relative) {
  return std::string(MORQUIST_TEST_DATA_DIR) + "/" + relative;
}

namespace {
struct Scratch {
  std::string path;
  pid_t owner = 0;
  ~Scratch() {
    if (!path.empty() && owner == getpid()) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }
};
Scratch g_scratch;
}  // namespace

std::string ScratchDir() {
  if (g_scratch.path.empty() || g_scratch.owner != getpid()) {
    std::string templ = (std::filesystem::temp_directory_path() / "morquist-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    g_scratch.path = made ? made : "/tmp";
    g_scratch.owner = getpid();
  }
  return g_scratch.path;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test
