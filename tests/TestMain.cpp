// TestMain.cpp -- the main of every test program: a repeatable environment, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/ChainedListsRestore.h"
#include "tests/TestSupport.h"

namespace {
// The stream factories and the named generators are static objects that enter their lists once,
// at the program's start; a test that stops the modules or closes the main window empties the
// lists as the program's end does. Each test starts as a program would: with them in place.
class ChainedListsBack_c : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    SerializerListRestore();
    RandomGeneratorListRestore();
  }
};
}  // namespace

// Leak detection stays on for the test programs and the programs they start. The suppressions name
// only outside libraries that keep allocations to the end of the process, never the engine's code.
#define MORQUIST_LSAN_OPTIONS "suppressions=" MORQUIST_TEST_DATA_DIR "/lsan.supp:print_suppressions=0"
extern "C" const char* __lsan_default_options() { return MORQUIST_LSAN_OPTIONS; }
// The address checker does not follow the dynamic thread-local blocks of loaded libraries: its
// tracking of them meets the C library's newer layout and, with the GL driver's blocks, crashed
// the leak check at exit ("Tracer caught signal 11") in GL test programs, by memory layout alone.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

int main(int argc, char** argv) {
  // Each test process gets its own runtime folder, so the single-instance lock of one test
  // never meets another's when ctest runs them in parallel.
  setenv("XDG_RUNTIME_DIR", test::ScratchDir().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (test::ScratchDir() + "/config").c_str(), 1);
  // The player profiles' root.
  setenv("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str(), 1);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("EGL_PLATFORM", "surfaceless", 0);
  // The software renderer draws on the calling thread: its worker threads, still running while
  // the leak check stops the process at exit, could crash the check, and ctest already runs the
  // test programs side by side.
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("LSAN_OPTIONS", MORQUIST_LSAN_OPTIONS, 0);  // for the programs the tests start
  unsetenv("ZELT_MEDIA");
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new ChainedListsBack_c);
  return RUN_ALL_TESTS();
}
