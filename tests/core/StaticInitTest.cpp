// StaticInitTest.cpp -- the fixed construction order of static objects and its reverse at exit.
//
// Two observers stand in groups before and after the random generators' group. This file is
// linked ahead of the engine's libraries, so link order alone would construct them first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/RandomGenerator.h"
#include "core/StaticInit.h"

namespace {
bool g_bReportAtExit = false;

struct Observer {
  const char* m_pName;
  int m_iSeenAtConstruction;
  explicit Observer(const char* name) : m_pName(name), m_iSeenAtConstruction(RandomGeneratorCount()) {}
  ~Observer() {
    if (g_bReportAtExit) std::fprintf(stderr, "%s sees %d generators\n", m_pName, RandomGeneratorCount());
  }
};
}  // namespace

STATIC_INIT(STATIC_INIT_FILES) Observer g_beforeRandom("files");
STATIC_INIT(STATIC_INIT_RENDER) Observer g_afterRandom("render");

TEST(StaticInitTest, GroupsAreConstructedInTheirFixedOrder) {
  EXPECT_EQ(g_beforeRandom.m_iSeenAtConstruction, 0);
  EXPECT_EQ(g_afterRandom.m_iSeenAtConstruction, 23);
}

TEST(StaticInitDeathTest, ExitDestroysInReverseOrder) {
  // The later observer goes first and still sees every generator; then the generators remove
  // their nodes; the earlier observer goes last and sees none.
  EXPECT_EXIT(
      {
        g_bReportAtExit = true;
        std::exit(0);
      },
      testing::ExitedWithCode(0), "render sees 23 generators\nfiles sees 0 generators");
}
