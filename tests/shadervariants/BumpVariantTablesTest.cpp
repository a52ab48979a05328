// BumpVariantTablesTest.cpp -- the variant tables of the bump-mapped kinds bumpspecular,
// bumpspecularenvbump and bumpspecularenvmask: key packing, which entries share a shader, the
// references each shader holds and the programs the kinds have in common.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "shadervariants/Shaders/fxv_bumpspecular.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

uint32_t Key(int deform = 0, int option = 0, int fog = 0, int lights = 0, int packed = 0, int shadow = 0,
             int filter = 0) {
  return static_cast<uint32_t>(deform | option << 3 | fog << 6 | lights << 8 | packed << 10 | shadow << 11 |
                               filter << 12);
}

struct Tables_t {
  const FXVariantPlan_t& plan;
  test::VariantBuild_t build;
  Tables_t(const FXVariantPlan_t& p, int path) : plan(p), build(test::VariantDryRun(p, path)) {}
  int Index(int table, int path, int pass, uint32_t key) const {
    return FXVariantIndex(plan.aLayout[table], path, pass, key);
  }
  int Vs(int path, int pass, uint32_t key) const { return build.Object(VS, Index(VS, path, pass, key)); }
  int Ps(int path, int pass, uint32_t key) const { return build.Object(PS, Index(PS, path, pass, key)); }
  int VsRefs(int path, int pass, uint32_t key) const {
    return build.References(VS, Index(VS, path, pass, key));
  }
  uint32_t PsVersion(int path, int pass, uint32_t key) const {
    return test::VariantVersion(plan, PS, build.Program(PS, Index(PS, path, pass, key)));
  }
};

bool HasLabel(const test::VariantBuild_t& build, const char* label) {
  return std::find(build.labels.begin(), build.labels.end(), label) != build.labels.end();
}

TEST(BumpVariantTables, KeysPackIntoIndices) {
  const FXVariantLayout_t& bs = g_FXVariants_BumpSpecular.aLayout[VS];
  // 512 x path + deformation + 8 x fog + 32 x point lights + 128 x packed + 256 x shadow.
  EXPECT_EQ(FXVariantIndex(bs, 3, 0, Key(4, 1, 2, 3, 1, 1, 1)), 3 * 512 + 4 + 16 + 96 + 128 + 256);
  EXPECT_EQ(FXVariantIndex(bs, 0, 0, Key(5, 0, 1, 2, 0, 0, 0) | 0x30), 5 + 8 + 64) << "the clouds field";
  // 4 x path + shadow + 2 x filter.
  EXPECT_EQ(FXVariantIndex(g_FXVariants_BumpSpecular.aLayout[PS], 2, 0, Key(7, 1, 3, 3, 1, 1, 1)), 8 + 3);
  EXPECT_EQ(FXVariantIndex(g_FXVariants_BumpSpecular.aLayout[PS], 4, 0, Key(0, 0, 0, 0, 0, 0, 1)), 16 + 2);
  EXPECT_EQ(FXVariantIndex(bs, 0, 1, 0), -1) << "one pass";
}

TEST(BumpSpecularVariants, SharesByTheKindsRules) {
  const FXVariantPlan_t& plan = g_FXVariants_BumpSpecular;
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const Tables_t t(plan, path);
    for (int d = 0; d <= 5; ++d) {
      const bool skinned = d >= 1 && d <= 4;
      for (int s = 0; s <= 1; ++s) {
        for (int p = 0; p <= 1; ++p) {
          for (int l = 0; l <= 3; ++l) {
            EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 2, l, p, s)), t.Vs(path, 0, Key(d, 0, 1, l, p, s)))
                << "fog field 2 draws as 1";
            EXPECT_NE(t.Vs(path, 0, Key(d, 0, 0, l, p, s)), t.Vs(path, 0, Key(d, 0, 1, l, p, s)));
            EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, l, p, s)) == t.Vs(path, 0, Key(d, 0, 1, l, 1 - p, s)),
                      skinned)
                << "skinned positions are always scaled";
            EXPECT_EQ(t.Vs(path, 0, Key(d, 1, 1, l, p, s, 1)), t.Vs(path, 0, Key(d, 0, 1, l, p, s)))
                << "option and filter bits select nothing";
            // Without the shadow bit every path draws with path 0's shader.
            EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 0, l, p, s)) == t.Vs(0, 0, Key(d, 0, 0, l, p, s)),
                      s == 0 || path == 0);
          }
          // Rigid meshes light eight point lights; skinned and instanced ones four at most.
          EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, 3, p, s)), t.Vs(path, 0, Key(d, 0, 1, 2, p, s)));
          EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, 2, p, s)) == t.Vs(path, 0, Key(d, 0, 1, 1, p, s)), d != 0);
          EXPECT_NE(t.Vs(path, 0, Key(d, 0, 1, 1, p, s)), t.Vs(path, 0, Key(d, 0, 1, 0, p, s)));
        }
      }
      EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 3)), -1) << "fog field 3 never occurs";
    }
    EXPECT_EQ(t.Vs(path, 0, Key(6)), -1);
    EXPECT_EQ(t.Vs(path, 0, Key(7, 0, 1, 1, 0, 1)), -1);

    // References: each program counts every entry holding it, its copies on the active path included.
    const int copies = path == 0 ? 1 : 2;
    EXPECT_EQ(t.VsRefs(0, 0, Key(0, 0, 0, 0, 0, 0)), copies);
    EXPECT_EQ(t.VsRefs(0, 0, Key(0, 0, 1, 2, 1, 0)), 4 * copies) << "point lights 2-3, fog 1-2";
    EXPECT_EQ(t.VsRefs(0, 0, Key(2, 0, 1, 1, 0, 0)), 12 * copies) << "point lights 1-3, packed 0-1, fog 1-2";
    EXPECT_EQ(t.VsRefs(0, 0, Key(5, 0, 0, 1, 1, 1)), 3) << "shadowed: held by path 0 only";
    if (path > 0) {
      EXPECT_EQ(t.VsRefs(path, 0, Key(3, 0, 1, 1, 0, 1)), 12);
      EXPECT_EQ(t.VsRefs(path, 0, Key(0, 0, 0, 0, 1, 1)), 1);
    }

    // Pixel shaders by shadow bit and filter bit.
    const int plain = t.Ps(path, 0, Key()), shadowed = t.Ps(path, 0, Key(0, 0, 0, 0, 0, 1)),
              filtered = t.Ps(path, 0, Key(0, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(t.Ps(path, 0, Key(0, 0, 0, 0, 0, 0, 1)), plain);
    EXPECT_NE(plain, shadowed);
    EXPECT_EQ(shadowed == filtered, path < 2) << "four taps on ps20 only";
    EXPECT_EQ(plain == t.Ps(0, 0, Key()), path <= 1) << "path 1 draws unshadowed with path 0's shader";
    EXPECT_EQ(t.PsVersion(path, 0, Key(0, 0, 0, 0, 0, 1)), path == 0   ? 0xFFFF0101u
                                                           : path == 1 ? 0xFFFF0104u
                                                                       : 0xFFFF0200u);
    EXPECT_EQ(t.PsVersion(path, 0, Key()), path <= 1 ? 0xFFFF0101u : 0xFFFF0200u);
  }
  // Labels the kind names.
  EXPECT_TRUE(HasLabel(test::VariantDryRun(plan, 0), "g_fxBumpSpecular_vs_default_p0_c0_1_2_1_0"));
  EXPECT_TRUE(HasLabel(test::VariantDryRun(plan, 3), "g_fxBumpSpecular_vs_ps20_p0_c5_0_1_1_1"));
  // Paths 3 and 4 create path 2's programs as objects of their own.
  const Tables_t t2(plan, 2), t4(plan, 4);
  const uint32_t key = Key(5, 0, 1, 1, 1, 1);
  EXPECT_EQ(t2.build.Program(VS, t2.Index(VS, 2, 0, key)), t4.build.Program(VS, t4.Index(VS, 4, 0, key)));
  EXPECT_EQ(t2.build.Program(PS, t2.Index(PS, 2, 0, key)), t4.build.Program(PS, t4.Index(PS, 4, 0, key)));
}

}  // namespace
