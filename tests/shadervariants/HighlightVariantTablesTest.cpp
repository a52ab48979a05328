// HighlightVariantTablesTest.cpp -- the variant tables of the specular kinds as their builders
// fill them: the index of a key, the four-light limit of skinned and instanced meshes, the active
// path's own shadowed shaders beside path 0's, the pixel shaders by shadow and filter bit, and the
// references each shader holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shadervariants/Shaders/fxv_specular.h"
#include "shadervariants/Shaders/fxv_specularenv.h"
#include "shadervariants/Shaders/fxv_specularenvmask.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

uint32_t Key(int deform, int fog = 0, int lights = 0, int shadow = 0, int filter = 0, int option = 0,
             int packed = 0) {
  return static_cast<uint32_t>(deform | option << 3 | fog << 6 | lights << 8 | packed << 10 | shadow << 11 |
                               filter << 12);
}

int Vs(const test::VariantBuild_t& b, const FXVariantPlan_t& plan, int path, int pass, uint32_t key) {
  return b.Object(VS, FXVariantIndex(plan.aLayout[VS], path, pass, key));
}
int Ps(const test::VariantBuild_t& b, const FXVariantPlan_t& plan, int path, int pass, uint32_t key) {
  return b.Object(PS, FXVariantIndex(plan.aLayout[PS], path, pass, key));
}
uint32_t PsVersion(const test::VariantBuild_t& b, const FXVariantPlan_t& plan, int path, int pass,
                   uint32_t key) {
  return test::VariantVersion(plan, PS, b.Program(PS, FXVariantIndex(plan.aLayout[PS], path, pass, key)));
}

// The kinds whose lit pass (pass 0) has the specular kind's layout.
const std::vector<const FXVariantPlan_t*>& LitPlans() {
  static const std::vector<const FXVariantPlan_t*> plans = {&g_FXVariants_Specular, &g_FXVariants_SpecularEnv,
                                                            &g_FXVariants_SpecularEnvmask};
  return plans;
}

TEST(SpecularVariants, KeysPackIntoIndices) {
  struct Case_t {
    const FXVariantPlan_t* pPlan;
    int iTable, iPath, iPass;
    uint32_t uKey;
    int iIndex;
  };
  const uint32_t all = 0x1FFF;
  // 256 x path + deformation + 8 x fog + 32 x lights + 128 x shadow; pixel 4 x path + shadow + 2 x
  // filter. The option, clouds and packed bits take no part.
  const Case_t cases[] = {
      {&g_FXVariants_Specular, VS, 3, 0, Key(5, 2, 3, 1, 1, 1, 1) | 0x30u, 3 * 256 + 5 + 16 + 96 + 128},
      {&g_FXVariants_Specular, VS, 0, 0, Key(2, 1, 1), 2 + 8 + 32},
      {&g_FXVariants_Specular, VS, 4, 0, all, 4 * 256 + 255},
      {&g_FXVariants_Specular, PS, 1, 0, Key(0, 0, 0, 0, 1), 4 + 2},
      {&g_FXVariants_Specular, PS, 2, 0, all, 8 + 3},
      {&g_FXVariants_SpecularEnv, VS, 1, 0, Key(4, 1, 2, 1), 256 + 4 + 8 + 64 + 128},
      {&g_FXVariants_SpecularEnv, PS, 4, 0, Key(0, 0, 0, 1, 1), 16 + 3},
      // specularenvmask: 512 x path + 256 x pass + the same fields; pixel 8 x path + 4 x pass + the
      // same bits.
      {&g_FXVariants_SpecularEnvmask, VS, 2, 1, Key(5, 2, 3, 1, 1, 1, 1), 2 * 512 + 256 + 5 + 16 + 96 + 128},
      {&g_FXVariants_SpecularEnvmask, VS, 4, 0, all, 4 * 512 + 255},
      {&g_FXVariants_SpecularEnvmask, PS, 3, 1, Key(0, 0, 0, 1, 1), 3 * 8 + 4 + 3},
      {&g_FXVariants_SpecularEnvmask, PS, 1, 0, Key(0, 0, 0, 0, 1), 8 + 2},
  };
  for (const Case_t& c : cases) {
    EXPECT_EQ(FXVariantIndex(c.pPlan->aLayout[c.iTable], c.iPath, c.iPass, c.uKey), c.iIndex)
        << c.pPlan->pName << " table " << c.iTable << " key " << c.uKey;
  }
  EXPECT_EQ(FXVariantIndex(g_FXVariants_Specular.aLayout[VS], 0, 1, 0), -1) << "one pass";
  EXPECT_EQ(FXVariantIndex(g_FXVariants_SpecularEnvmask.aLayout[PS], 0, 2, 0), -1) << "two passes";
}

TEST(SpecularVariants, LitPassSharesByLightsShadowAndPath) {
  for (const FXVariantPlan_t* plan : LitPlans()) {
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const test::VariantBuild_t b = test::VariantDryRun(*plan, path);
      for (int d = 0; d <= 7; ++d) {
        for (int f = 0; f <= 3; ++f) {
          if (d >= 6 || f == 3) {
            // Deformations 6 and 7 and fog field 3 never occur.
            for (int l = 0; l <= 3; ++l)
              for (int s = 0; s <= 1; ++s) EXPECT_EQ(Vs(b, *plan, path, 0, Key(d, f, l, s)), -1);
            continue;
          }
          const bool rigid = d == 0;
          for (int s = 0; s <= 1; ++s) {
            const int l0 = Vs(b, *plan, path, 0, Key(d, f, 0, s)),
                      l1 = Vs(b, *plan, path, 0, Key(d, f, 1, s)),
                      l2 = Vs(b, *plan, path, 0, Key(d, f, 2, s)),
                      l3 = Vs(b, *plan, path, 0, Key(d, f, 3, s));
            ASSERT_GE(l0, 0);
            EXPECT_NE(l0, l1);
            // Eight lights on rigid meshes only; value 3 draws as 2.
            EXPECT_EQ(l2 == l1, !rigid);
            EXPECT_EQ(l3, l2);
            // Without the shadow bit every path draws with path 0's shader; with it, the path's own.
            const int zero = Vs(b, *plan, 0, 0, Key(d, f, 1, s));
            EXPECT_EQ(l1 == zero, s == 0 || path == 0);
            // The shadow-filter, option and packed bits select nothing.
            EXPECT_EQ(Vs(b, *plan, path, 0, Key(d, f, 1, s, 1, 1, 1)), l1);
            // References: path 0's shaders of l = 1 on a skinned or instanced mesh serve l = 1-3, in
            // region 0 and, without the shadow bit, the active region.
            const int regions = s == 0 && path > 0 ? 2 : 1;
            EXPECT_EQ(b.References(VS, FXVariantIndex(plan->aLayout[VS], path, 0, Key(d, f, 1, s))),
                      (rigid ? 1 : 3) * regions);
            EXPECT_EQ(b.References(VS, FXVariantIndex(plan->aLayout[VS], path, 0, Key(d, f, 2, s))),
                      (rigid ? 2 : 3) * regions);
          }
          EXPECT_NE(Vs(b, *plan, 0, 0, Key(d, f, 0, 0)), Vs(b, *plan, 0, 0, Key(d, f, 0, 1)));
        }
      }
      // Programs of paths 2, 3 and 4 are the same ("ps20"), made for whichever is active.
      if (path >= 2) {
        const test::VariantBuild_t b2 = test::VariantDryRun(*plan, 2);
        const uint32_t key = Key(3, 2, 1, 1);
        EXPECT_EQ(b.Program(VS, FXVariantIndex(plan->aLayout[VS], path, 0, key)),
                  b2.Program(VS, FXVariantIndex(plan->aLayout[VS], 2, 0, key)));
      }
    }
  }
}

TEST(SpecularVariants, PixelShadersByShadowAndFilterBit) {
  for (const FXVariantPlan_t* plan : LitPlans()) {
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const test::VariantBuild_t b = test::VariantDryRun(*plan, path);
      const int plain = Ps(b, *plan, path, 0, Key(0)),
                plainFiltered = Ps(b, *plan, path, 0, Key(0, 0, 0, 0, 1));
      const int shadowed = Ps(b, *plan, path, 0, Key(0, 0, 0, 1)),
                shadowedFiltered = Ps(b, *plan, path, 0, Key(0, 0, 0, 1, 1));
      const int zeroPlain = Ps(b, *plan, 0, 0, Key(0)), zeroShadowed = Ps(b, *plan, 0, 0, Key(0, 0, 0, 1));
      EXPECT_EQ(plain, plainFiltered);
      EXPECT_NE(plain, shadowed);
      EXPECT_EQ(shadowed == shadowedFiltered, path < 2) << "four taps on ps20 only";
      EXPECT_EQ(plain == zeroPlain, path <= 1) << "path 1 draws unshadowed with path 0's shader";
      EXPECT_EQ(shadowed == zeroShadowed, path == 0);
      EXPECT_EQ(PsVersion(b, *plan, path, 0, Key(0)), path <= 1 ? 0xFFFF0101u : 0xFFFF0200u);
      EXPECT_EQ(PsVersion(b, *plan, path, 0, Key(0, 0, 0, 1)), path == 0   ? 0xFFFF0101u
                                                               : path == 1 ? 0xFFFF0104u
                                                                           : 0xFFFF0200u);
      // A holds its two entries of path 0 and, on path 1, two more; B two; C two; D two; E, F one.
      const int index = FXVariantIndex(plan->aLayout[PS], 0, 0, Key(0));
      EXPECT_EQ(b.References(PS, index), path == 1 ? 4 : 2);
      EXPECT_EQ(b.References(PS, FXVariantIndex(plan->aLayout[PS], path, 0, Key(0, 0, 0, 1))),
                path < 2 ? 2 : 1);
    }
  }
}

TEST(SpecularVariants, ReflectionPassHasOneShaderByDeformationAndFog) {
  const FXVariantPlan_t& plan = g_FXVariants_SpecularEnvmask;
  const test::VariantBuild_t b0 = test::VariantDryRun(plan, 0);
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const test::VariantBuild_t b = test::VariantDryRun(plan, path);
    for (int d = 0; d <= 5; ++d) {
      for (int f = 0; f <= 2; ++f) {
        const int shader = Vs(b, plan, path, 1, Key(d, f));
        ASSERT_GE(shader, 0);
        // The lights, the shadow bit and the path change nothing; fog field 2 fades as 1.
        for (int l = 0; l <= 3; ++l)
          for (int s = 0; s <= 1; ++s) EXPECT_EQ(Vs(b, plan, path, 1, Key(d, f, l, s, 1)), shader);
        EXPECT_EQ(Vs(b, plan, 0, 1, Key(d, f)), shader);
        EXPECT_EQ(shader == Vs(b, plan, path, 1, Key(d, 1)), f >= 1);
        EXPECT_NE(shader, Vs(b, plan, path, 0, Key(d, f))) << "not the lit pass's shader";
        EXPECT_EQ(b.Program(VS, FXVariantIndex(plan.aLayout[VS], path, 1, Key(d, f))),
                  b0.Program(VS, FXVariantIndex(plan.aLayout[VS], 0, 1, Key(d, f))));
        // Eight entries a region for fog 0, sixteen for fog 1 (with fog 2), in one or two regions.
        EXPECT_EQ(b.References(VS, FXVariantIndex(plan.aLayout[VS], path, 1, Key(d, f))),
                  (f == 0 ? 8 : 16) * (path == 0 ? 1 : 2));
      }
      EXPECT_NE(Vs(b, plan, path, 1, Key(d)), Vs(b, plan, path, 1, Key(d == 0 ? 1 : 0)));
    }
    // One ps_1_1 pixel shader G for all of pass 1 on every path.
    const int g = Ps(b, plan, path, 1, Key(0));
    for (int s = 0; s <= 1; ++s)
      for (int f = 0; f <= 1; ++f) EXPECT_EQ(Ps(b, plan, path, 1, Key(0, 0, 0, s, f)), g);
    EXPECT_EQ(Ps(b, plan, 0, 1, Key(0)), g);
    EXPECT_NE(Ps(b, plan, path, 0, Key(0)), g);
    EXPECT_EQ(PsVersion(b, plan, path, 1, Key(0)), 0xFFFF0101u);
    EXPECT_EQ(b.References(PS, FXVariantIndex(plan.aLayout[PS], 0, 1, Key(0))), path == 0 ? 4 : 8);
  }
}

// The lit pass of specularenvmask is the specular kind's: the same programs entry for entry (the
// same source, past the heading line that names the array), created from the kind's own arrays.
// specularenv's programs differ from both by the reflection.
TEST(SpecularVariants, LitPassOfTheMaskKindIsTheSpecularKindsPrograms) {
  const FXVariantPlan_t& specular = g_FXVariants_Specular;
  const FXVariantPlan_t& envmask = g_FXVariants_SpecularEnvmask;
  const FXVariantPlan_t& env = g_FXVariants_SpecularEnv;
  // The version and the source of the comment block after the tag, less its first line.
  auto tokens = [](const FXVariantPlan_t& plan, const test::VariantBuild_t& b, int table, int entry) {
    const FXVariantProgram_t& program = plan.apPrograms[table][b.Program(table, entry)];
    const char* text = reinterpret_cast<const char*>(program.pTokens + 3);
    const std::string source(text);
    return std::to_string(program.pTokens[0]) + source.substr(source.find('\n'));
  };
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const test::VariantBuild_t bs = test::VariantDryRun(specular, path);
    const test::VariantBuild_t bm = test::VariantDryRun(envmask, path);
    const test::VariantBuild_t be = test::VariantDryRun(env, path);
    for (int t = 0; t < 2; ++t) {
      for (int region = 0; region < FX_VARIANT_PATHS; ++region) {
        for (int i = 0; i < specular.aLayout[t].iPathStride; ++i) {
          const int s = region * specular.aLayout[t].iPathStride + i;
          const int m = region * envmask.aLayout[t].iPathStride + i;
          ASSERT_EQ(bs.Object(t, s) >= 0, bm.Object(t, m) >= 0) << "table " << t << " entry " << s;
          ASSERT_EQ(bs.Object(t, s) >= 0, be.Object(t, s) >= 0) << "table " << t << " entry " << s;
          if (bs.Object(t, s) < 0) continue;
          EXPECT_EQ(tokens(specular, bs, t, s), tokens(envmask, bm, t, m)) << "table " << t << " entry " << s;
          EXPECT_NE(tokens(specular, bs, t, s), tokens(env, be, t, s)) << "table " << t << " entry " << s;
        }
      }
    }
  }
  EXPECT_NE(specular.apPrograms[PS][0].pTokens, envmask.apPrograms[PS][0].pTokens);
}

}  // namespace
