// VariantTotalsTest.cpp -- what the 22 kinds carry and build together: the programs by version
// token, and the shader objects created and the references taken on each active path.
#include <gtest/gtest.h>

#include <set>

#include "tests/shadervariants/VariantTestSupport.h"

namespace {

// Pins the totals over all plans, so that a program or table entry gained or lost in any kind
// shows up as a changed number. The first test sorts the carried programs by version token and
// needs no build. The second dry-runs every plan on paths 0 to 4 and sums the objects and filled
// entries. A deliberate change to the plans means updating these constants as well.
constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

TEST(VariantTotals, TheKindsCarryTheirProgramsByVersion) {
  std::set<int> kinds;
  int total = 0, vs11 = 0, vs20 = 0, ps11 = 0, ps14 = 0, ps20 = 0;
  for (const FXVariantPlan_t* plan : test::VariantPlans()) {
    kinds.insert(plan->iKind);
    for (int t = 0; t < 2; ++t) {
      for (int p = 0; p < plan->aiProgramCount[t]; ++p) {
        ++total;
        switch (test::VariantVersion(*plan, t, p)) {
          case 0xFFFE0101:
            ++vs11;
            break;
          case 0xFFFE0200:
            ++vs20;
            break;
          case 0xFFFF0101:
            ++ps11;
            break;
          case 0xFFFF0104:
            ++ps14;
            break;
          case 0xFFFF0200:
            ++ps20;
            break;
          default:
            ADD_FAILURE() << plan->pName << " program " << p << " has another version";
        }
      }
    }
  }
  // The set drops duplicates, so two plans with the same iKind would leave fewer than 22.
  EXPECT_EQ(kinds.size(), 22u) << "every kind has its plan";
  // The five version counts below add up to this total: 2282 + 33 + 40 + 14 + 53 = 2422.
  EXPECT_EQ(total, 2422);
  // The landscape-shadow vertex shaders of paths 2 to 4 are vs_2_0.
  EXPECT_EQ(vs11, 2282);
  EXPECT_EQ(vs20, 33);
  EXPECT_EQ(ps11, 40);
  EXPECT_EQ(ps14, 14);
  EXPECT_EQ(ps20, 53);
}

TEST(VariantTotals, EachActivePathCreatesItsObjectsAndReferencesTheRest) {
  struct Expected_t {
    int path, vertex, pixel, references;
  };
  const Expected_t kExpected[] = {{0, 1219, 40, 2645},
                                  {1, 1757, 54, 4881},
                                  {2, 1753, 83, 4784},
                                  {3, 1753, 83, 4784},
                                  {4, 1753, 83, 4784}};
  for (const Expected_t& e : kExpected) {
    // The sums start again for each path, since every path is a complete build of its own.
    int created[2] = {}, filled = 0;
    for (const FXVariantPlan_t* plan : test::VariantPlans()) {
      const test::VariantBuild_t build = test::VariantDryRun(*plan, e.path);
      for (int t = 0; t < 2; ++t) {
        created[t] += static_cast<int>(build.objects[t].size());
        filled += build.Filled(t, 0, plan->aLayout[t].iEntries);
      }
    }
    EXPECT_EQ(created[VS], e.vertex) << "path " << e.path;
    EXPECT_EQ(created[PS], e.pixel) << "path " << e.path;
    // Each created object accounts for one filled entry, and the other filled entries share an
    // existing object. On path 0, 3904 filled entries less 1219 vertex and 40 pixel objects leave
    // 2645.
    EXPECT_EQ(filled - created[VS] - created[PS], e.references) << "path " << e.path;
  }
}

}  // namespace
