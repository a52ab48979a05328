// TestSupport.cpp -- fixture paths, scratch folders, processes, reference images and the allocation
// counter of the test programs.
#include "tests/TestSupport.h"

#include "tests/AllocationCounter.h"

#include <cstdio>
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

// Gives tests their fixture paths, child processes, image checks and allocation counts. The
// scratch folder is made on first use, and the output files of started programs go into it;
// RunProcess chains start, wait and read. MatchReference loads its reference through ReadPPM and,
// on a mismatch, saves the actual image through WritePPM. The scratch record, the process number
// and the count are plain statics without a lock.
extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define MORQUIST_TEST_ALLOCATION_HOOKS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace test {

namespace {
// The counter of the one live AllocationCounter, counted on the thread that made it.
thread_local long* t_pAllocations = nullptr;
#ifdef MORQUIST_TEST_ALLOCATION_HOOKS
// Runs inside the allocator, so it must not allocate. The pointer is null on other threads and
// outside a counter's life, and those allocations go uncounted.
void CountAllocation(const volatile void*, size_t) {
  if (t_pAllocations) ++*t_pAllocations;
}
// The hooks are installed as a pair; frees do not change the count.
void PassFree(const volatile void*) {}
#endif
long g_iAllocations = 0;
}  // namespace

AllocationCounter::AllocationCounter() {
#ifdef MORQUIST_TEST_ALLOCATION_HOOKS
  // The hooks stay installed: the sanitizer takes them once for the program's life.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, PassFree) != 0;
  (void)installed;
#endif
  // Zeroed before the pointer is set, and after the hooks are in, so installing them is not
  // counted. A second counter would restart the first one's count.
  g_iAllocations = 0;
  t_pAllocations = &g_iAllocations;
}

AllocationCounter::~AllocationCounter() { t_pAllocations = nullptr; }

long AllocationCounter::Count() const { return g_iAllocations; }

bool AllocationCounter::Available() {
#ifdef MORQUIST_TEST_ALLOCATION_HOOKS
  return true;
#else
  // Without the hooks Count() stays 0, so a test has to ask here before it relies on a count.
  return false;
#endif
}

std::string DataPath(const std::string& relative) {
  return std::string(MORQUIST_TEST_DATA_DIR) + "/" + relative;
}

namespace {
struct Scratch {
  std::string path;
  pid_t owner = 0;
  ~Scratch() {
    // A forked child inherits this record; the owner check keeps its exit from deleting the
    // parent's folder.
    if (!path.empty() && owner == getpid()) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }
};
Scratch g_scratch;
}  // namespace

std::string ScratchDir() {
  // After a fork the owner no longer matches, so the child makes a folder of its own.
  if (g_scratch.path.empty() || g_scratch.owner != getpid()) {
    // The folder is removed with everything in it at exit, so it is only ever one made here: a
    // shared temporary folder in its place would be emptied for every program on the machine.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::filesystem::create_directories(base, ec);
    std::string templ = (base / "morquist-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so templ then holds the real name.
    if (!mkdtemp(templ.data())) {
      std::fprintf(stderr, "no scratch folder can be made in %s\n", base.c_str());
      std::abort();
    }
    g_scratch.path = templ;
    g_scratch.owner = getpid();
  }
  return g_scratch.path;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // An error here is ignored: if the folder is missing, opening the stream fails and the result
  // says so.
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
  // The pointers borrow the caller's strings, which outlive the spawn; a null entry must end the
  // array.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, process.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Must follow the open of descriptor 1. Both descriptors then share one file offset, so output
  // and errors do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // There is no PATH search, so the first argument must be a path to the program. A failed spawn
  // leaves -1, which WaitProcess answers at once.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  process.pid = pid;
  return process;
}

int WaitProcess(const Process& process, double timeoutSeconds) {
  // Also keeps 0 and negative values from waitpid and kill, where they mean groups of processes.
  if (process.pid <= 0) return -1;
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  while (waitpid(process.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(process.pid, SIGKILL);
      // Reaps the killed child, so no zombie is left.
      waitpid(process.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunProcess(const std::vector<std::string>& arguments, double timeoutSeconds, std::string* output) {
  Process process = StartProcess(arguments);
  int code = WaitProcess(process, timeoutSeconds);
  if (output) *output = ReadFile(process.outputPath);
  return code;
}

bool WritePPM(const std::string& path, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (uint32_t p : argb) {
    // 0xFF102030 becomes the bytes 10 20 30 in hex; alpha is dropped.
    bytes.push_back(static_cast<char>((p >> 16) & 0xFF));
    bytes.push_back(static_cast<char>((p >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(p & 0xFF));
  }
  return WriteFile(path, bytes);
}

namespace {

bool ReadPPM(const std::string& path, std::vector<uint32_t>* rgb, uint32_t* width, uint32_t* height) {
  std::string bytes = ReadFile(path);
  unsigned w = 0, h = 0, maxValue = 0;
  int consumed = 0;
  // %n does not add to sscanf's result, so three means all the numbers were read. The outputs are
  // set only on success.
  if (std::sscanf(bytes.c_str(), "P6 %u %u %u%n", &w, &h, &maxValue, &consumed) != 3 || maxValue != 255)
    return false;
  // One whitespace byte ends the header: for "P6 2 1 255" consumed is 10, and the pixels begin at
  // 11.
  size_t offset = static_cast<size_t>(consumed) + 1;
  // Widened before multiplying, so large sizes do not wrap at 32 bits. Extra bytes at the end are
  // accepted.
  if (bytes.size() < offset + static_cast<size_t>(w) * h * 3) return false;
  rgb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb->size(); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + offset + i * 3);
    (*rgb)[i] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace

bool MatchReference(const std::string& relativePath, const std::vector<uint32_t>& argb, uint32_t width,
                    uint32_t height, int tolerance, std::string* message) {
  std::string path = DataPath(relativePath);
  // Cuts the last four characters, so the name needs an extension such as ".ppm": "a.ppm" gives
  // "a.actual.ppm".
  std::string actual = path.substr(0, path.size() - 4) + ".actual.ppm";
  std::vector<uint32_t> reference;
  uint32_t rw = 0, rh = 0;
  if (!ReadPPM(path, &reference, &rw, &rh) || rw != width || rh != height) {
    WritePPM(actual, argb, width, height);
    *message = "no reference of that size at " + path + "; actual image written to " + actual;
    return false;
  }
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (uint32_t i = 0; i < width * height; ++i) {
    // Visits blue, green and red, never alpha at shift 24.
    for (int shift = 0; shift <= 16; shift += 8) {
      int a = static_cast<int>((argb[i] >> shift) & 0xFF);
      int b = static_cast<int>((reference[i] >> shift) & 0xFF);
      // With a tolerance of 2, 100 against 102 passes and 100 against 103 differs.
      if (std::abs(a - b) > tolerance) {
        if (differing == 0) {
          // Index 7 in an image 5 wide is the pixel (2, 1).
          firstX = static_cast<int>(i % width);
          firstY = static_cast<int>(i / width);
        }
        ++differing;
        // A pixel counts once, however many of its channels differ.
        break;
      }
    }
  }
  // On a match the message is left untouched and no image is written.
  if (differing == 0) return true;
  WritePPM(actual, argb, width, height);
  *message = std::to_string(differing) + " pixels differ from " + path + " (first at " +
             std::to_string(firstX) + ", " + std::to_string(firstY) + "); actual image written to " + actual;
  return false;
}

}  // namespace test
