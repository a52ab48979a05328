// TestMain.cpp -- the main of every test program: a repeatable environment, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/TestSupport.h"

int main(int argc, char** argv) {
  // Each test process gets its own runtime folder, so the single-instance lock of one test
  // never meets another's when ctest runs them in parallel.
  setenv("XDG_RUNTIME_DIR", test::ScratchDir().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (test::ScratchDir() + "/config").c_str(), 1);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  unsetenv("ZELT_MEDIA");
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
