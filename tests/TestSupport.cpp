// TestSupport.cpp -- fixture paths and scratch folders for the test programs.
#include "tests/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

Process StartProcess(const std::vector<std::string>& arguments) {
  static int s_count = 0;
  Process process;
  process.outputPath = ScratchDir() + "/process-" + std::to_string(++s_count) + ".out";
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, process.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  process.pid = pid;
  return process;
}

int WaitProcess(const Process& process, double timeoutSeconds) {
  if (process.pid <= 0) return -1;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  while (waitpid(process.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(process.pid, SIGKILL);
      waitpid(process.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProcess(const std::vector<std::string>& arguments, double timeoutSeconds, std::string* output) {
  Process process = StartProcess(arguments);
  int code = WaitProcess(process, timeoutSeconds);
  if (output) *output = ReadFile(process.outputPath);
  return code;
}

}  // namespace test
