// VariantPlanTest.cpp -- the kinds' variant tables as their builders fill them on each shading path:
// table shapes, key packing, the programs created, sharing and references, the empty regions and
// the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "shadervariants/Shaders/fxv_bumpspecular.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvbump.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvmask.h"
#include "shadervariants/Shaders/fxv_depth.h"
#include "shadervariants/Shaders/fxv_diffuse.h"
#include "shadervariants/Shaders/fxv_diffusecolor.h"
#include "shadervariants/Shaders/fxv_diffusecolorenvmask.h"
#include "shadervariants/Shaders/fxv_diffusedetail.h"
#include "shadervariants/Shaders/fxv_diffuseenv.h"
#include "shadervariants/Shaders/fxv_diffuseenvbump.h"
#include "shadervariants/Shaders/fxv_diffuseenvmask.h"
#include "shadervariants/Shaders/fxv_freeze.h"
#include "shadervariants/Shaders/fxv_landscape.h"
#include "shadervariants/Shaders/fxv_landscapeshadow.h"
#include "shadervariants/Shaders/fxv_scroll.h"
#include "shadervariants/Shaders/fxv_scrollcomposite.h"
#include "shadervariants/Shaders/fxv_scrollmask.h"
#include "shadervariants/Shaders/fxv_shadow.h"
#include "shadervariants/Shaders/fxv_solid.h"
#include "shadervariants/Shaders/fxv_specular.h"
#include "shadervariants/Shaders/fxv_specularenv.h"
#include "shadervariants/Shaders/fxv_specularenvmask.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

// Checks the contents of the variant tables without drawing anything. Most tests dry-run a plan
// for an active path, turn a path, pass and key into a table index, and compare the object numbers
// found there: equal numbers within one build mean that the entries share one shader. Reference
// counts then confirm how many entries hold an object, and labels tie a created vertex program
// back to the fields it was made for. The shape table gives the expected totals, while the later
// tests state the sharing rules that lead to them. Each test makes its own builds, so the tests
// can run in any order.
constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

// A shader key from its fields.
uint32_t Key(int deform = 0, int option = 0, int clouds = 0, int fog = 0, int lights = 0, int packed = 0,
             int shadow = 0, int filter = 0) {
  // Deformation takes bits 0-2, and the filter is the top one at bit 12. Key(5, 0, 0, 1, 2) is 5 +
  // 64 + 512 = 581. Arguments are not masked, so a value too wide for its field would run into the
  // next one.
  return static_cast<uint32_t>(deform | option << 3 | clouds << 4 | fog << 6 | lights << 8 | packed << 10 |
                               shadow << 11 | filter << 12);
}

// The expected figures of one kind. In the two-element arrays, and in the first dimension of
// aCreated, index 0 is the vertex table and index 1 the pixel table, the same order the test uses
// to index the plan.
struct Shape_t {
  const FXVariantPlan_t* pPlan;
  int iKind;
  const char* pName;
  // Entries are five path strides, as in 2560 = 5 x 512. A pass stride of 0 means that the index
  // has no pass term; otherwise path stride divided by pass stride gives the passes there is room
  // for, 128 / 32 = 4 for landscape.
  int aEntries[2], aPathStride[2], aPassStride[2];
  // The vertex and pixel counts together equal the sum of aVersions: diffuse has 288 + 6 = 294
  // programs, and 288 + 0 + 2 + 1 + 3 is 294 too.
  int aPrograms[2];         // distinct programs over all paths
  // For diffuse on path 0 the vertex count is 3 fog x 3 light x 2 shadow variants, times 8 forms
  // of the position (two each for deformations 0 and 5, one each for 1-4), which is 144. Another
  // active path adds its own 72 shadowed programs and so reaches 216.
  int aCreated[2][5];       // shader objects a builder creates on each active path
  // Counts entries, not objects, so shared shaders count once for each entry. Diffuse fills 6
  // deformations x 3 fog x 4 light x 2 packed x 2 shadow values = 288. Landscape drops from 72 to
  // 24 on paths 2-4 because it fills one pass there instead of three.
  int aFilledRegion[2][2];  // filled vertex and pixel entries of a built region: of paths 0-1, of 2-4
  int aVersions[5];         // programs by version: vs_1_1, vs_2_0, ps_1_1, ps_1_4, ps_2_0
  const char* pRegions;     // the regions filled on each path: "a" all, "0a" path 0 and the
                            // active one, "a1" the active one only
};

// clang-format off
const Shape_t kShapes[] = {
    {&g_FXVariants_BumpSpecular, 0, "bumpspecular", {2560, 20}, {512, 4}, {0, 0}, {144, 6},
     {{72, 108, 108, 108, 108}, {2, 3, 5, 5, 5}}, {{288, 4}, {288, 4}}, {144, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_BumpSpecularEnvbump, 1, "bumpspecularenvbump", {2560, 80}, {512, 16}, {256, 8}, {116, 8},
     {{64, 90, 90, 90, 90}, {4, 5, 7, 7, 7}}, {{288, 16}, {288, 16}}, {116, 0, 4, 1, 3}, "0a"},
    {&g_FXVariants_BumpSpecularEnvmask, 2, "bumpspecularenvmask", {2560, 40}, {512, 8}, {256, 4}, {116, 7},
     {{64, 90, 90, 90, 90}, {3, 4, 6, 6, 6}}, {{288, 8}, {288, 8}}, {116, 0, 3, 1, 3}, "0a"},
    {&g_FXVariants_depth, 3, "depth", {160, 10}, {32, 2}, {0, 0}, {24, 3},
     {{8, 8, 16, 16, 16}, {1, 1, 2, 2, 2}}, {{24, 2}, {24, 2}}, {24, 0, 1, 0, 2}, "a1"},
    {&g_FXVariants_Diffuse, 4, "diffuse", {2560, 20}, {512, 4}, {0, 0}, {288, 6},
     {{144, 216, 216, 216, 216}, {2, 3, 5, 5, 5}}, {{288, 4}, {288, 4}}, {288, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_DiffuseColor, 5, "diffusecolor", {320, 5}, {64, 1}, {0, 0}, {24, 1},
     {{24, 24, 24, 24, 24}, {1, 1, 1, 1, 1}}, {{36, 1}, {36, 1}}, {24, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_DiffuseColorEnvmask, 6, "diffusecolorenvmask", {40, 5}, {8, 1}, {0, 0}, {6, 1},
     {{6, 6, 6, 6, 6}, {1, 1, 1, 1, 1}}, {{6, 1}, {6, 1}}, {6, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_DiffuseDetail, 7, "diffusedetail", {2560, 20}, {512, 4}, {0, 0}, {288, 6},
     {{144, 216, 216, 216, 216}, {2, 3, 5, 5, 5}}, {{288, 4}, {288, 4}}, {288, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_DiffuseEnv, 8, "diffuseenv", {2560, 20}, {512, 4}, {0, 0}, {288, 6},
     {{144, 216, 216, 216, 216}, {2, 3, 5, 5, 5}}, {{288, 4}, {288, 4}}, {288, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_DiffuseEnvbump, 9, "diffuseenvbump", {160, 5}, {32, 1}, {0, 0}, {12, 1},
     {{12, 12, 12, 12, 12}, {1, 1, 1, 1, 1}}, {{18, 1}, {18, 1}}, {12, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_DiffuseEnvmask, 10, "diffuseenvmask", {2560, 20}, {512, 4}, {0, 0}, {288, 6},
     {{144, 216, 216, 216, 216}, {2, 3, 5, 5, 5}}, {{288, 4}, {288, 4}}, {288, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_Freeze, 11, "freeze", {320, 5}, {64, 1}, {0, 0}, {24, 1},
     {{24, 24, 24, 24, 24}, {1, 1, 1, 1, 1}}, {{36, 1}, {36, 1}}, {24, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_Landscape, 12, "landscape", {640, 320}, {128, 64}, {32, 16}, {104, 24},
     {{36, 72, 52, 52, 52}, {4, 6, 13, 13, 13}}, {{72, 36}, {24, 12}}, {72, 32, 4, 2, 18}, "0a"},
    {&g_FXVariants_LandscapeShadow, 13, "landscapeshadow", {5, 5}, {1, 1}, {0, 0}, {3, 3},
     {{1, 2, 2, 2, 2}, {1, 2, 2, 2, 2}}, {{1, 1}, {1, 1}}, {2, 1, 1, 1, 1}, "0a"},
    {&g_FXVariants_Scroll, 14, "scroll", {320, 5}, {64, 1}, {0, 0}, {24, 1},
     {{24, 24, 24, 24, 24}, {1, 1, 1, 1, 1}}, {{36, 1}, {36, 1}}, {24, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_ScrollComposite, 15, "scrollcomposite", {320, 5}, {64, 1}, {0, 0}, {24, 1},
     {{24, 24, 24, 24, 24}, {1, 1, 1, 1, 1}}, {{36, 1}, {36, 1}}, {24, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_ScrollMask, 16, "scrollmask", {320, 5}, {64, 1}, {0, 0}, {24, 1},
     {{24, 24, 24, 24, 24}, {1, 1, 1, 1, 1}}, {{36, 1}, {36, 1}}, {24, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_Shadow, 17, "shadow", {160, 10}, {32, 2}, {0, 0}, {32, 5},
     {{8, 16, 24, 24, 24}, {2, 3, 4, 4, 4}}, {{24, 2}, {24, 2}}, {32, 0, 2, 1, 2}, "0a"},
    {&g_FXVariants_Solid, 18, "solid", {40, 5}, {8, 1}, {0, 0}, {6, 1},
     {{6, 6, 6, 6, 6}, {1, 1, 1, 1, 1}}, {{6, 1}, {6, 1}}, {6, 0, 1, 0, 0}, "a"},
    {&g_FXVariants_Specular, 19, "specular", {1280, 20}, {256, 4}, {0, 0}, {156, 6},
     {{78, 117, 117, 117, 117}, {2, 3, 5, 5, 5}}, {{144, 4}, {144, 4}}, {156, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_SpecularEnv, 20, "specularenv", {1280, 20}, {256, 4}, {0, 0}, {156, 6},
     {{78, 117, 117, 117, 117}, {2, 3, 5, 5, 5}}, {{144, 4}, {144, 4}}, {156, 0, 2, 1, 3}, "0a"},
    {&g_FXVariants_SpecularEnvmask, 21, "specularenvmask", {2560, 40}, {512, 8}, {256, 4}, {168, 7},
     {{90, 129, 129, 129, 129}, {3, 4, 6, 6, 6}}, {{288, 8}, {288, 8}}, {168, 0, 3, 1, 3}, "0a"},
};
// clang-format on

TEST(VariantTables, ShapesProgramsAndRegionsOfEveryKind) {
  // Stops a kind from being added to the plans without a row here. Only the number is compared, so
  // the row must still name the right plan.
  ASSERT_EQ(test::VariantPlans().size(), std::size(kShapes));
  for (const Shape_t& s : kShapes) {
    SCOPED_TRACE(s.pName);
    const FXVariantPlan_t& plan = *s.pPlan;
    EXPECT_STREQ(plan.pName, s.pName);
    EXPECT_EQ(plan.iKind, s.iKind);
    // One tally for both tables of the kind, since vertex and pixel versions fall into separate
    // slots. It must start at zero for each kind.
    int versions[5] = {};
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(plan.aLayout[t].iEntries, s.aEntries[t]);
      EXPECT_EQ(plan.aLayout[t].iPathStride, s.aPathStride[t]);
      EXPECT_EQ(plan.aLayout[t].iPassStride, s.aPassStride[t]);
      EXPECT_EQ(plan.aiProgramCount[t], s.aPrograms[t]);
      for (int p = 0; p < plan.aiProgramCount[t]; ++p) {
        // The high half of the token tells a vertex shader (0xFFFE) from a pixel shader (0xFFFF),
        // and the low half holds major and minor version: 0xFFFF0104 is ps_1_4. The slots follow
        // the order of aVersions.
        switch (test::VariantVersion(plan, t, p)) {
          case 0xFFFE0101u:
            ++versions[0];
            break;
          case 0xFFFE0200u:
            ++versions[1];
            break;
          case 0xFFFF0101u:
            ++versions[2];
            break;
          case 0xFFFF0104u:
            ++versions[3];
            break;
          case 0xFFFF0200u:
            ++versions[4];
            break;
          default:
            // An unexpected token is reported but does not end the loop, so the remaining programs
            // are still counted and the totals below show the gap as well.
            ADD_FAILURE() << "an unknown version";
            break;
        }
        // Vertex shaders are created with their label, pixel shaders with none.
        EXPECT_EQ(plan.apPrograms[t][p].pLabel != nullptr, t == VS);
      }
    }
    for (int v = 0; v < 5; ++v) EXPECT_EQ(versions[v], s.aVersions[v]) << "version " << v;

    // Declared outside the path loop because no single path creates the full set: diffuse makes at
    // most 216 of its 288 vertex programs in one build. The union over the five builds is compared
    // after the loop.
    std::set<int> programsSeen[2];
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      SCOPED_TRACE("path " + std::to_string(path));
      const test::VariantBuild_t build = test::VariantDryRun(plan, path);
      for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(static_cast<int>(build.objects[t].size()), s.aCreated[t][path]) << "table " << t;
        // Summed over the table's objects and compared with the filled entries. A reference that
        // was not taken when an entry was shared, or one taken twice, makes the two numbers
        // differ.
        int filledReferences = 0;
        for (const auto& object : build.objects[t]) {
          programsSeen[t].insert(object.iProgram);
          filledReferences += object.iReferences;
        }
        // Each filled entry holds one reference of its own.
        EXPECT_EQ(filledReferences, build.Filled(t, 0, plan.aLayout[t].iEntries));
        // Looks at each path's stretch of the table, including those that the active path should
        // leave empty, so an entry stored in the wrong region is noticed.
        for (int region = 0; region < FX_VARIANT_PATHS; ++region) {
          const std::string rule = s.pRegions;
          // With rule "0a" and active path 2, regions 0 and 2 are built and 1, 3 and 4 must be
          // empty. With "a1" neither test of the rule string matches, so only the active region
          // counts as built.
          const bool built = rule == "a" || region == path || (rule == "0a" && region == 0);
          const int filled =
              build.Filled(t, region * plan.aLayout[t].iPathStride, plan.aLayout[t].iPathStride);
          // The comparison picks the row by the region looked at, not by the active path:
          // landscape on path 3 expects 72 vertex entries in region 0 and 24 in region 3.
          const int expected = built ? s.aFilledRegion[region >= 2][t] : 0;
          EXPECT_EQ(filled, expected) << "table " << t << " region " << region;
        }
      }
    }
    // Over the five paths every program is created somewhere.
    for (int t = 0; t < 2; ++t) EXPECT_EQ(static_cast<int>(programsSeen[t].size()), s.aPrograms[t]);
  }
}

// Pins the packing of keys to numbers worked out by hand, so a layout whose fields are reordered
// or widened fails here even if building and lookup still agree with each other.
TEST(VariantTables, KeysPackIntoIndicesAsTheWorkedExamples) {
  // One lookup: the plan and table choose the layout, the path, pass and key are its input, and
  // iIndex is the entry expected.
  struct Case_t {
    const FXVariantPlan_t* pPlan;
    int iTable, iPath, iPass;
    uint32_t uKey;
    int iIndex;
  };
  // Sets all 13 key bits. A layout must drop the fields it does not use, so diffuse's pixel index
  // on path 4 keeps just bits 11-12 and comes to 16 + 3 = 19.
  const uint32_t all = 0x1FFF;
  // The expected values stay written as sums so that each term can be matched to a field. In the
  // first row fog 2, light 3, packed 1 and shadow 1 make 2 + 12 + 16 + 32 = 62 = 0x3E, which gives
  // 1024 + 496 + 3 = 1523.
  const Case_t cases[] = {
      // diffuse: path x 512 + key bits 6-11 as index bits 3-8 + key bits 0-2; pixel path x 4 + bits 11-12.
      {&g_FXVariants_Diffuse, VS, 2, 0, Key(3, 1, 2, 2, 3, 1, 1, 1), 2 * 512 + (0x3E << 3) + 3},
      {&g_FXVariants_Diffuse, VS, 0, 0, Key(5, 0, 0, 1, 2, 0, 0, 0), 5 + 8 + 64},
      {&g_FXVariants_Diffuse, PS, 3, 0, Key(0, 1, 0, 0, 0, 0, 0, 1), 3 * 4 + 2},
      {&g_FXVariants_Diffuse, PS, 4, 0, all, 4 * 4 + 3},
      // diffusecolor: path x 64 + bit 10 x 32 + bits 6-7 x 8 + bits 0-2; pixel: the path.
      {&g_FXVariants_DiffuseColor, VS, 1, 0, Key(4, 1, 3, 2, 3, 1, 1, 1), 64 + 32 + 16 + 4},
      {&g_FXVariants_DiffuseColor, PS, 4, 0, all, 4},
      // landscape: (pass + path x 4) x 32 + bits 8-9 x 8 + bits 6-7 x 2 + bit 3; pixel (pass +
      // path x 4) x 16 + bit 12 x 8 + bit 11 x 4 + bits 4-5.
      {&g_FXVariants_Landscape, VS, 1, 2, Key(7, 1, 3, 1, 2, 1, 1, 1), (2 + 4) * 32 + 16 + 2 + 1},
      {&g_FXVariants_Landscape, PS, 3, 0, Key(7, 1, 2, 3, 3, 1, 0, 1), 12 * 16 + 8 + 2},
      {&g_FXVariants_Landscape, PS, 0, 2, Key(0, 0, 1, 0, 0, 0, 1, 0), 2 * 16 + 4 + 1},
      // depth and shadow: path x 32 + bits 0-2 + 8 x bit 3 + 16 x bit 10; pixel path x 2 + bit 3.
      {&g_FXVariants_depth, VS, 2, 0, Key(5, 1, 0, 2, 0, 1), 64 + 5 + 8 + 16},
      {&g_FXVariants_Shadow, PS, 4, 0, Key(0, 1), 9},
      // diffusecolorenvmask: path x 8 + fog + 4 x packed; solid: path x 8 + deformation.
      {&g_FXVariants_DiffuseColorEnvmask, VS, 3, 0, Key(5, 1, 0, 2, 2, 1, 1), 24 + 2 + 4},
      {&g_FXVariants_Solid, VS, 2, 0, all, 16 + 7},
      {&g_FXVariants_LandscapeShadow, VS, 3, 0, all, 3},
      // diffuseenvbump: path x 32 + bits 0-2 + 8 x bits 6-7; pixel: the path.
      {&g_FXVariants_DiffuseEnvbump, VS, 3, 0, Key(4, 1, 3, 2, 3, 1, 1, 1), 96 + 4 + 16},
      {&g_FXVariants_DiffuseEnvbump, PS, 2, 0, all, 2},
      // diffusedetail, diffuseenv and diffuseenvmask pack as diffuse.
      {&g_FXVariants_DiffuseDetail, VS, 1, 0, Key(2, 1, 1, 1, 2, 1, 1, 1), 512 + 2 + 8 + 64 + 128 + 256},
      {&g_FXVariants_DiffuseEnv, VS, 4, 0, Key(5, 0, 0, 2, 3, 0, 1), 4 * 512 + 5 + 16 + 96 + 256},
      {&g_FXVariants_DiffuseEnvmask, PS, 2, 0, Key(0, 0, 0, 0, 0, 0, 1, 1), 8 + 3},
  };
  for (const Case_t& c : cases) {
    EXPECT_EQ(FXVariantIndex(c.pPlan->aLayout[c.iTable], c.iPath, c.iPass, c.uKey), c.iIndex)
        << c.pPlan->pName << " table " << c.iTable << " key " << c.uKey;
  }
  // Landscape has room for passes 0-3. Pass 4 would otherwise come to 4 x 32 = 128, the first
  // entry of path 1's region, so it has to be refused.
  EXPECT_EQ(FXVariantIndex(g_FXVariants_Landscape.aLayout[VS], 0, 4, 0), -1) << "four passes a path";
  EXPECT_EQ(FXVariantIndex(g_FXVariants_Diffuse.aLayout[VS], 0, 1, 0), -1) << "no pass term";
  // Paths run from 0 to 4. Path 5 would land just past the 2560 entries and path -1 before the
  // table, and both must give -1 instead of an index.
  EXPECT_EQ(FXVariantIndex(g_FXVariants_Diffuse.aLayout[VS], 5, 0, 0), -1);
  EXPECT_EQ(FXVariantIndex(g_FXVariants_Diffuse.aLayout[VS], -1, 0, 0), -1);
}

// The label a program is named by, from the key fields of the entry it is first stored at.
std::string ExpectedLabel(const FXVariantPlan_t& plan, int path, int pass, uint32_t key) {
  // Cuts one field out of the key with the positions that Key uses. The clouds and filter fields
  // are not read, as no vertex label contains them.
  auto bits = [&](int first, int width) { return static_cast<int>((key >> first) & ((1u << width) - 1u)); };
  const int d = bits(0, 3), g = bits(3, 1), f = bits(6, 2), l = bits(8, 2), p = bits(10, 1), s = bits(11, 1);
  char text[96];
  const std::string name = plan.pName;
  // Paths 2, 3 and 4 share one tag here. Depth and landscape do not follow this split and choose
  // their own tags below.
  const char* tag = path == 0 ? "default" : path == 1 ? "ps14" : "ps20";
  if (name == "bumpspecular") {
    // The path's tag appears only with the shadow bit, because unshadowed entries use the path 0
    // program on each path. The label ends in deformation, fog, light, packed and shadow.
    std::snprintf(text, sizeof(text), "g_fxBumpSpecular_vs_%s_p0_c%d_%d_%d_%d_%d", s ? tag : "default", d, f,
                  l, p, s);
  } else if (name == "bumpspecularenvbump") {
    // Here the tag follows the path even without shadow. The pass is printed, and a constant 0
    // stands between deformation and fog.
    std::snprintf(text, sizeof(text), "g_fxBumpSpecularEnvbump_vs_%s_p%d_c%d_0_%d_%d_%d", tag, pass, d, f, l,
                  s);
  } else if (name == "bumpspecularenvmask") {
    // Takes its tag in the same way as bumpspecularenvbump but has no constant 0, so the two
    // branches cannot be merged.
    std::snprintf(text, sizeof(text), "g_fxBumpSpecularEnvmask_vs_%s_p%d_c%d_%d_%d_%d", tag, pass, d, f, l,
                  s);
  } else if (name == "diffusecolor") {
    std::snprintf(text, sizeof(text), "g_fxDiffuseColor_vs_default_p0_c%d_%d_%d", d, f, p);
  } else if (name == "diffuse") {
    std::snprintf(text, sizeof(text), "g_fxDiffuse_vs_%s_p0_c%d_%d_%d_%d_%d", s ? tag : "default", d, f, l, p,
                  s);
  } else if (name == "diffusecolorenvmask") {
    // Deformation is left out because this kind's index does not contain it; the first number
    // after c is the fog field.
    std::snprintf(text, sizeof(text), "g_fxDiffuseColorEnvmask_vs_default_p0_c%d_%d", f, p);
  } else if (name == "freeze" || name == "scroll" || name == "scrollcomposite" || name == "scrollmask") {
    const char* middle = name == "freeze"            ? "Freeze"
                         : name == "scroll"          ? "Scroll"
                         : name == "scrollcomposite" ? "ScrollComposite"
                                                     : "ScrollMask";
    std::snprintf(text, sizeof(text), "g_fx%s_vs_default_p0_c%d_%d_%d", middle, d, f, p);
  } else if (name == "solid") {
    std::snprintf(text, sizeof(text), "g_fxSolid_vs_default_p0_c%d", d);
  } else if (name == "depth") {
    // Depth splits its paths in two, 0-1 and 2-4, and prints the option bit between deformation
    // and packed.
    std::snprintf(text, sizeof(text), "g_fxdepth_vs_%s_p0_c%d_%d_%d", path < 2 ? "ps11" : "ps20", d, g, p);
  } else if (name == "shadow") {
    std::snprintf(text, sizeof(text), "g_fxShadow_vs_%s_p0_c%d_%d_%d", tag, d, g, p);
  } else if (name == "landscape") {
    // Landscape is the kind here that separates path 2 from paths 3 and 4. The number after c is
    // the option bit, not a deformation, and the two zeros are constant.
    const char* landTag = path == 0 ? "default" : path == 1 ? "ps14" : path == 2 ? "ps20" : "ps20x";
    std::snprintf(text, sizeof(text), "g_fxLandscape_vs_%s_p%d_c%d_0_%d_%d_0", landTag, pass, g, f, l);
  } else if (name.compare(0, 8, "specular") == 0) {
    // The test on the first eight characters catches the three names that begin with specular. The
    // bumpspecular names do not match, as the word is not at their start.
    const char* kind = name == "specular"      ? "Specular"
                       : name == "specularenv" ? "SpecularEnv"
                                               : "SpecularEnvmask";
    // The pass is printed for all three kinds, though only specularenvmask has a pass term; the
    // other two always show p0.
    std::snprintf(text, sizeof(text), "g_fx%s_vs_%s_p%d_c%d_%d_%d_%d", kind, s ? tag : "default", pass, d, f,
                  l, s);
  } else if (name == "diffusedetail" || name == "diffuseenv" || name == "diffuseenvmask") {
    const char* kind = name == "diffusedetail" ? "DiffuseDetail"
                       : name == "diffuseenv"  ? "DiffuseEnv"
                                               : "DiffuseEnvmask";
    std::snprintf(text, sizeof(text), "g_fx%s_vs_%s_p0_c%d_%d_%d_%d_%d", kind, s ? tag : "default", d, f, l,
                  p, s);
  } else if (name == "diffuseenvbump") {
    // Neither the packed bit nor the shadow bit is printed, because neither changes this kind's
    // entry.
    std::snprintf(text, sizeof(text), "g_fxDiffuseEnvbump_vs_default_p0_c%d_%d", d, f);
  } else {
    // What remains is landscapeshadow, whose label stops after c since no key field selects
    // anything. A new kind without a branch of its own would end up here and fail the comparison
    // of labels.
    std::snprintf(text, sizeof(text), "g_fxLandscapeShadow_vs_%s_p0_c", tag);
  }
  return text;
}

// Follows the builder's steps instead of the finished tables, since a shared entry no longer shows
// which variant its program was first made for. The entry of the creating step is turned back into
// path, pass and key, and the label expected for those is compared with the stored one.
TEST(VariantTables, VertexShadersCarryTheirVariantLabels) {
  for (const FXVariantPlan_t* plan : test::VariantPlans()) {
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      const FXVariantLayout_t& layout = plan->aLayout[VS];
      // Fresh for each path: a label may come up again when another path is built, but within one
      // build it must be created once.
      std::set<std::string> seen;
      FXVariantWalk(*plan, path, [&](int table, const FXVariantStep_t& step) {
        // Steps without a program carry no label to compare, and pixel programs have none at all.
        if (table != VS || step.iProgram < 0) return;
        // Back from the entry to its path, pass and key fields.
        const int region = step.iEntry / layout.iPathStride;
        // What is left after the region is first split by the pass stride, if there is one. A
        // stride of 0 means a single pass, and the tests on it also avoid dividing by zero.
        int rest = step.iEntry % layout.iPathStride;
        const int pass = layout.iPassStride ? rest / layout.iPassStride : 0;
        rest = layout.iPassStride ? rest % layout.iPassStride : rest;
        // Undoes the packing: fields lie in the index from the lowest bit in layout order, and
        // each goes back to its own key bit. Diffuse entry 589 is region 1 with 77 left over; 77
        // holds deformation 5, fog 1 and light 2, so the key is 5 + 64 + 512 = 581. Key bits
        // outside the layout stay 0.
        uint32_t key = 0;
        for (int i = 0, bit = 0; i < layout.iFieldCount; bit += layout.aFields[i++].iWidth)
          key |= static_cast<uint32_t>((rest >> bit) & ((1 << layout.aFields[i].iWidth) - 1))
                 << layout.aFields[i].iKeyBit;
        EXPECT_TRUE(region == 0 || region == path) << "programs are made for path 0 or the active path";
        const std::string label = plan->apPrograms[VS][step.iProgram].pLabel;
        EXPECT_EQ(label, ExpectedLabel(*plan, region, pass, key)) << plan->pName << " entry " << step.iEntry;
        // The insert reports false when the label is already in the set, which would mean that two
        // programs of one build carry the same name.
        EXPECT_TRUE(seen.insert(label).second) << label << " created twice on path " << path;
      });
    }
  }
  // Labels of programs the material tables are known to hold.
  const test::VariantBuild_t dc = test::VariantDryRun(g_FXVariants_DiffuseColor, 0);
  // Labels are listed in order of creation. The packed bit varies fastest, so the second label is
  // the packed form of deformation 0 without fog.
  EXPECT_EQ(dc.labels[1], "g_fxDiffuseColor_vs_default_p0_c0_0_1");
  const test::VariantBuild_t depth1 = test::VariantDryRun(g_FXVariants_depth, 1);
  EXPECT_NE(std::find(depth1.labels.begin(), depth1.labels.end(), "g_fxdepth_vs_ps11_p0_c5_0_1"),
            depth1.labels.end());
  const test::VariantBuild_t shadow4 = test::VariantDryRun(g_FXVariants_Shadow, 4);
  EXPECT_NE(std::find(shadow4.labels.begin(), shadow4.labels.end(), "g_fxShadow_vs_ps20_p0_c5_1_1"),
            shadow4.labels.end());
  // With path 3 active, path 0's program is still created first and the active path's second. The
  // latter carries the ps20 tag that paths 2-4 share.
  EXPECT_EQ(
      test::VariantDryRun(g_FXVariants_LandscapeShadow, 3).labels,
      (std::vector<std::string>{"g_fxLandscapeShadow_vs_default_p0_c", "g_fxLandscapeShadow_vs_ps20_p0_c"}));
}

// Gives the number of the object in the vertex entry for this path, pass and key, or -1 when the
// entry is empty. Numbers are handed out within a build, so a comparison between builds of
// different paths uses Program instead.
int VsAt(const test::VariantBuild_t& b, const FXVariantPlan_t& plan, int path, int pass, uint32_t key) {
  return b.Object(VS, FXVariantIndex(plan.aLayout[VS], path, pass, key));
}
// The pixel counterpart takes the same full key; the pixel layout picks out the few bits it needs.
int PsAt(const test::VariantBuild_t& b, const FXVariantPlan_t& plan, int path, int pass, uint32_t key) {
  return b.Object(PS, FXVariantIndex(plan.aLayout[PS], path, pass, key));
}

// These kinds fill the five regions with the same objects whatever path is active. For
// diffusecolor the counts add up: 12 programs held 5 times and 12 held 10 times make 180
// references, the 5 x 36 entries filled.
TEST(VariantTables, DiffuseColorSolidAndEnvmaskShareOneSetOnEveryPath) {
  const FXVariantPlan_t& dc = g_FXVariants_DiffuseColor;
  for (int active = 0; active < FX_VARIANT_PATHS; ++active) {
    const test::VariantBuild_t b = test::VariantDryRun(dc, active);
    for (int d = 0; d <= 5; ++d) {
      for (int f = 0; f <= 2; ++f) {
        for (int p = 0; p <= 1; ++p) {
          const int object = VsAt(b, dc, 0, 0, Key(d, 0, 0, f, 0, p));
          // Must be an assertion that ends the test, because the object number is used as an index
          // into the list of objects below.
          ASSERT_GE(object, 0);
          for (int path = 1; path < FX_VARIANT_PATHS; ++path)
            EXPECT_EQ(VsAt(b, dc, path, 0, Key(d, 1, 2, f, 3, p, 1, 1)), object) << "any path, any other bit";
          // A rigid or instanced program holds 5 references, a skinned one 10 (packed and not).
          EXPECT_EQ(b.objects[VS][object].iReferences, d == 0 || d == 5 ? 5 : 10);
          if (d >= 1 && d <= 4) {
            // Flipping the packed bit reaches the same object for deformations 1-4. That is why
            // their programs count two entries on each of the five paths.
            EXPECT_EQ(VsAt(b, dc, 0, 0, Key(d, 0, 0, f, 0, 1 - p)), object);
          }
        }
      }
      EXPECT_EQ(VsAt(b, dc, 0, 0, Key(d, 0, 0, 3)), -1) << "fog field 3 never occurs";
    }
    // The deformation field is three bits wide and can hold 6 and 7, but the builder fills 0-5.
    EXPECT_EQ(VsAt(b, dc, 2, 0, Key(6)), -1);
    EXPECT_EQ(b.objects[PS].size(), 1u);
    EXPECT_EQ(b.objects[PS][0].iReferences, 5);
  }

  const test::VariantBuild_t solid = test::VariantDryRun(g_FXVariants_Solid, 2);
  const test::VariantBuild_t envmask = test::VariantDryRun(g_FXVariants_DiffuseColorEnvmask, 3);
  for (int d = 0; d <= 5; ++d) {
    // Solid keeps just the deformation, so a key with the other fields set must reach the same
    // object, even in another path's region.
    EXPECT_EQ(VsAt(solid, g_FXVariants_Solid, 0, 0, Key(d)),
              VsAt(solid, g_FXVariants_Solid, 3, 0, Key(d, 1, 3, 2, 3, 1, 1, 1)));
    // Here the deformation is ignored while fog and packed count. Both keys therefore have fog 1
    // and packed 1 and differ in everything else.
    EXPECT_EQ(VsAt(envmask, g_FXVariants_DiffuseColorEnvmask, 1, 0, Key(0, 0, 0, 1, 0, 1)),
              VsAt(envmask, g_FXVariants_DiffuseColorEnvmask, 4, 0, Key(d, 1, 2, 1, 2, 1, 1, 1)));
  }
  EXPECT_NE(VsAt(envmask, g_FXVariants_DiffuseColorEnvmask, 0, 0, Key(0, 0, 0, 1, 0, 0)),
            VsAt(envmask, g_FXVariants_DiffuseColorEnvmask, 0, 0, Key(0, 0, 0, 1, 0, 1)));
  // The unused deformation values stay empty for solid as well.
  EXPECT_EQ(VsAt(solid, g_FXVariants_Solid, 1, 0, Key(6)), -1);
}

// Diffuse shares in three ways: between light values, between packed and unpacked positions of
// skinned shaders, and between paths when no shadow is drawn. Each is checked with equal or
// unequal object numbers first and with reference counts afterwards.
TEST(VariantTables, DiffuseSharesByItsRules) {
  const FXVariantPlan_t& df = g_FXVariants_Diffuse;
  // Kept from path 0 for the reference counts. In a build for another path the unshadowed programs
  // are also held by the active region, which would double the numbers.
  const test::VariantBuild_t b0 = test::VariantDryRun(df, 0);
  for (int active = 0; active < FX_VARIANT_PATHS; ++active) {
    SCOPED_TRACE("active path " + std::to_string(active));
    const test::VariantBuild_t b = test::VariantDryRun(df, active);
    const int path = active;
    for (int d = 0; d <= 5; ++d) {
      for (int f = 0; f <= 2; ++f) {
        for (int s = 0; s <= 1; ++s) {
          const bool skinned = d >= 1 && d <= 4;
          // Point-light value 3 holds the eight-light shader; 0, 1, 2 differ.
          EXPECT_EQ(VsAt(b, df, path, 0, Key(d, 0, 0, f, 3, 0, s)),
                    VsAt(b, df, path, 0, Key(d, 0, 0, f, 2, 0, s)));
          // Comparing 1 with 2 makes sure that the sharing of light values stops at 3 and does not
          // swallow the lower ones.
          EXPECT_NE(VsAt(b, df, path, 0, Key(d, 0, 0, f, 1, 0, s)),
                    VsAt(b, df, path, 0, Key(d, 0, 0, f, 2, 0, s)));
          // Packed positions make no difference to skinned shaders only.
          EXPECT_EQ(VsAt(b, df, path, 0, Key(d, 0, 0, f, 1, 1, s)) ==
                        VsAt(b, df, path, 0, Key(d, 0, 0, f, 1, 0, s)),
                    skinned);
          // Without the shadow bit every path draws with the path-0 shader.
          const int own = VsAt(b, df, path, 0, Key(d, 1, 3, f, 1, 1, s, 1));
          // The key for path 0 leaves out the option, clouds and filter bits that the key above
          // sets, so the comparison also shows that they have no effect.
          const int zero = VsAt(b, df, 0, 0, Key(d, 0, 0, f, 1, 1, s));
          EXPECT_EQ(own == zero, s == 0 || path == 0);
        }
        // References on path 0: an l = 2 program serves l = 3 too, a skinned one also packed.
        const bool skinned = d >= 1 && d <= 4;
        // Light values 2 and 3 give two entries. For a skinned deformation the packed bit doubles
        // that to four.
        EXPECT_EQ(b0.References(VS, FXVariantIndex(df.aLayout[VS], 0, 0, Key(d, 0, 0, f, 2))),
                  skinned ? 4 : 2);
        // Light value 0 is not shared with another value, so the packed bit alone can add a second
        // entry.
        EXPECT_EQ(b0.References(VS, FXVariantIndex(df.aLayout[VS], 0, 0, Key(d, 0, 0, f, 0))),
                  skinned ? 2 : 1);
      }
    }
    if (path >= 1) {
      // Unshadowed path-0 programs are held by both regions.
      EXPECT_EQ(b.References(VS, FXVariantIndex(df.aLayout[VS], 0, 0, Key(0, 0, 0, 0, 0))), 2);
      // A shadowed program belongs to the active path, so region 0 does not hold it and one
      // reference remains.
      EXPECT_EQ(b.References(VS, FXVariantIndex(df.aLayout[VS], path, 0, Key(0, 0, 0, 0, 0, 0, 1))), 1);
      // Deformation 2 is skinned and light value 2 also serves 3, which makes 2 x 2 = 4 entries,
      // all in the active region.
      EXPECT_EQ(b.References(VS, FXVariantIndex(df.aLayout[VS], path, 0, Key(2, 0, 0, 1, 2, 0, 1))), 4);
    }
    // Pixel entries by shadow bit and filter bit.
    const int plain = PsAt(b, df, path, 0, Key()),
              plainFiltered = PsAt(b, df, path, 0, Key(0, 0, 0, 0, 0, 0, 0, 1));
    const int shadowed = PsAt(b, df, path, 0, Key(0, 0, 0, 0, 0, 0, 1, 0));
    const int shadowedFiltered = PsAt(b, df, path, 0, Key(0, 0, 0, 0, 0, 0, 1, 1));
    // Without a shadow there is nothing for the filter bit to choose between, so both entries hold
    // one shader on each path.
    EXPECT_EQ(plain, plainFiltered);
    EXPECT_NE(plain, shadowed);
    EXPECT_EQ(shadowed == shadowedFiltered, path < 2) << "four taps on ps20 only";
    // From path 2 on, the unshadowed pixel shader is the path's own too. Together with the two
    // shadowed ones that makes three, and with path 0's two the five objects expected in the shape
    // table.
    EXPECT_EQ(plain == PsAt(b, df, 0, 0, Key()), path <= 1) << "path 1 draws unshadowed with path 0's shader";
    // The shadowed entry is used because on path 1 the unshadowed one still holds path 0's ps_1_1
    // program and would not show the path's own version.
    const uint32_t version = test::VariantVersion(
        df, PS, b.Program(PS, FXVariantIndex(df.aLayout[PS], path, 0, Key(0, 0, 0, 0, 0, 0, 1))));
    EXPECT_EQ(version, path == 0 ? 0xFFFF0101u : path == 1 ? 0xFFFF0104u : 0xFFFF0200u);
  }
  // Paths 2, 3 and 4 build the same programs, as objects of their own.
  const test::VariantBuild_t b2 = test::VariantDryRun(df, 2), b4 = test::VariantDryRun(df, 4);
  const uint32_t key = Key(1, 0, 0, 2, 1, 0, 1);
  // The entries come from two builds, so program numbers are compared; an object number would only
  // say when the shader was created.
  EXPECT_EQ(b2.Program(VS, FXVariantIndex(df.aLayout[VS], 2, 0, key)),
            b4.Program(VS, FXVariantIndex(df.aLayout[VS], 4, 0, key)));
}

// The two kinds have the same index layout but differ in two points: depth leaves region 0 empty
// when another path is active, and shadow has a separate pixel shader for the option bit on path
// 0. Both are built side by side so that each rule can be checked for both.
TEST(VariantTables, DepthAndShadowBuildTheirPathsOwnForms) {
  const FXVariantPlan_t& depth = g_FXVariants_depth;
  const FXVariantPlan_t& shadow = g_FXVariants_Shadow;
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const test::VariantBuild_t d = test::VariantDryRun(depth, path);
    const test::VariantBuild_t s = test::VariantDryRun(shadow, path);
    for (int deform = 0; deform <= 5; ++deform) {
      const bool skinned = deform >= 1 && deform <= 4;
      for (int packed = 0; packed <= 1; ++packed) {
        // The option bit selects a cut-out only on ps20; the pixel shader of shadow path 0 too.
        EXPECT_EQ(VsAt(d, depth, path, 0, Key(deform, 1, 0, 0, 0, packed)) ==
                      VsAt(d, depth, path, 0, Key(deform, 0, 0, 0, 0, packed)),
                  path < 2);
        // Shadow's vertex shaders follow the same rule as depth's, even though its pixel shaders
        // do not. From path 2 on, the option doubles the 8 programs to 16.
        EXPECT_EQ(VsAt(s, shadow, path, 0, Key(deform, 1, 0, 0, 0, packed)) ==
                      VsAt(s, shadow, path, 0, Key(deform, 0, 0, 0, 0, packed)),
                  path < 2);
        // The unpacked key leaves the option at 0 as well, so the two keys differ in the packed
        // bit alone.
        EXPECT_EQ(VsAt(d, depth, path, 0, Key(deform, 0, 0, 0, 0, 1)) == VsAt(d, depth, path, 0, Key(deform)),
                  skinned);
      }
    }
    EXPECT_EQ(PsAt(d, depth, path, 0, Key(0, 1)) == PsAt(d, depth, path, 0, Key()), path < 2);
    // Shadow has two pixel shaders for the option on paths 0 and 2-4 but one on path 1, so the
    // test is for path 1 exactly and not for the paths below 2.
    EXPECT_EQ(PsAt(s, shadow, path, 0, Key(0, 1)) == PsAt(s, shadow, path, 0, Key()), path == 1);
    // The other keys' bits change nothing.
    EXPECT_EQ(VsAt(d, depth, path, 0, Key(2, 1, 3, 2, 3, 0, 1, 1)), VsAt(d, depth, path, 0, Key(2, 1)));
    if (path != 0) {
      // The first 32 vertex entries are region 0. Path 0 is left out because there it is the
      // active region and is filled.
      EXPECT_EQ(d.Filled(VS, 0, 32), 0) << "depth builds the active path alone";
    }
    // Skinned ps11 programs are held by all four entries of their deformation.
    if (path < 2) {
      // The four are option 0 or 1 with packed 0 or 1. From path 2 on, the option selects another
      // program, so the count would no longer hold.
      EXPECT_EQ(d.References(VS, FXVariantIndex(depth.aLayout[VS], path, 0, Key(3))), 4);
    }
  }
}

// On paths 0 and 1 landscape is drawn in three passes, and on 2-4 in one whose pixel shader also
// depends on the clouds field. Most rules therefore depend on both path and pass.
TEST(VariantTables, LandscapeSharesByItsRules) {
  const FXVariantPlan_t& land = g_FXVariants_Landscape;
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const test::VariantBuild_t b = test::VariantDryRun(land, path);
    // The layout has room for four passes on each path. Looping further would compare empty
    // entries, and the checks for different shaders would fail.
    const int passes = path < 2 ? 3 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (int g = 0; g <= 1; ++g) {
        for (int n = 0; n <= 3; ++n) {
          EXPECT_EQ(VsAt(b, land, path, pass, Key(0, g, 0, 2, n)),
                    VsAt(b, land, path, pass, Key(0, g, 0, 1, n)))
              << "fog field 2 draws as 1";
          // Fog 0 must stay apart from fog 1, so the three filled values lead to two programs.
          EXPECT_NE(VsAt(b, land, path, pass, Key(0, g, 0, 0, n)),
                    VsAt(b, land, path, pass, Key(0, g, 0, 1, n)));
          // In pass 2 the four light values share one program. For path 0 this gives 16 + 16 + 4 =
          // 36 vertex objects: two passes with 2 options x 2 fog x 4 lights, and one with 2 x 2.
          EXPECT_EQ(
              VsAt(b, land, path, pass, Key(0, g, 0, 1, n)) == VsAt(b, land, path, pass, Key(0, g, 0, 1, 0)),
              pass == 2 || n == 0)
              << "the clouds pass lights nothing";
        }
      }
      // Deformation, clouds, packed, shadow and filter are not part of the vertex index; 7 is
      // allowed as a deformation here because the field is dropped.
      EXPECT_EQ(VsAt(b, land, path, pass, Key(7, 0, 3, 0, 2, 1, 1, 1)),
                VsAt(b, land, path, pass, Key(0, 0, 0, 0, 2)));
      for (int c = 0; c <= 2; ++c) {
        for (int s = 0; s <= 1; ++s) {
          // The entry that the next two checks compare with: one turns off the filter, the other
          // takes away the clouds.
          const int filtered = PsAt(b, land, path, pass, Key(0, 0, c, 0, 0, 0, s, 1));
          // The filter matters only for a shadow drawn on paths 2-4. Each clouds value then has
          // three shaders: unshadowed, shadowed and shadowed with the filter.
          EXPECT_EQ(filtered == PsAt(b, land, path, pass, Key(0, 0, c, 0, 0, 0, s, 0)), path < 2 || s == 0);
          // On paths 2-4 the clouds field selects the shader, giving 3 x 3 = 9 pixel objects
          // beside the four from region 0. On paths 0 and 1 it changes nothing.
          EXPECT_EQ(filtered == PsAt(b, land, path, pass, Key(0, 0, 0, 0, 0, 0, s, 1)), path < 2 || c == 0);
        }
      }
    }
    if (path < 2) {
      // Pass 1 draws with the pixel shader of pass 0 when the shadow bit agrees; the clouds value
      // in the first key is there to show that it is ignored.
      EXPECT_EQ(PsAt(b, land, path, 1, Key(0, 0, 1, 0, 0, 0, 1)),
                PsAt(b, land, path, 0, Key(0, 0, 0, 0, 0, 0, 1)));
      EXPECT_NE(PsAt(b, land, path, 2, Key()), PsAt(b, land, path, 0, Key()));
    } else {
      // Skips the 32 vertex entries of pass 0 and covers the other three passes of the region, 3 x
      // 32 = 96. In the pixel table the same range is 3 x 16 = 48.
      EXPECT_EQ(b.Filled(VS, path * 128 + 32, 96), 0) << "one pass on paths 2-4";
      EXPECT_EQ(b.Filled(PS, path * 64 + 16, 48), 0);
    }
    // The index of pass 3 is valid, unlike that of pass 4, so this tests an entry left empty and
    // not a refused lookup.
    EXPECT_EQ(VsAt(b, land, path, 3, Key()), -1) << "no fourth pass";
    if (path == 1) {
      // Unshadowed pixel entries hold path 0's shaders: one reference each for path 0's six entries
      // of pass 0, six of pass 1 and those of path 1's two passes.
      EXPECT_EQ(PsAt(b, land, 1, 0, Key()), PsAt(b, land, 0, 0, Key()));
      EXPECT_EQ(PsAt(b, land, 1, 2, Key()), PsAt(b, land, 0, 2, Key()));
      // Three clouds values x two filter values give 6 entries; with two passes and two regions
      // that is 6 x 2 x 2 = 24.
      EXPECT_EQ(b.References(PS, FXVariantIndex(land.aLayout[PS], 0, 0, Key())), 24);
      EXPECT_EQ(
          test::VariantVersion(
              land, PS, b.Program(PS, FXVariantIndex(land.aLayout[PS], 1, 0, Key(0, 0, 0, 0, 0, 0, 1)))),
          0xFFFF0104u);
    }
  }
  // Paths 3 and 4 must use one set of programs. Path 2 is not included, as its vertex programs
  // have a label tag of their own.
  const test::VariantBuild_t b3 = test::VariantDryRun(land, 3), b4 = test::VariantDryRun(land, 4);
  // The first key sets fields of the vertex index, the second those of the pixel index. Each is
  // looked up in both tables.
  for (uint32_t key : {Key(0, 1, 0, 1, 3), Key(0, 0, 2, 0, 0, 0, 1, 1)}) {
    EXPECT_EQ(b3.Program(VS, FXVariantIndex(land.aLayout[VS], 3, 0, key)),
              b4.Program(VS, FXVariantIndex(land.aLayout[VS], 4, 0, key)));
    EXPECT_EQ(b3.Program(PS, FXVariantIndex(land.aLayout[PS], 3, 0, key)),
              b4.Program(PS, FXVariantIndex(land.aLayout[PS], 4, 0, key)));
  }

  // landscapeshadow: the same two shaders for every key and pass of a path; paths 3 and 4 hold path
  // 2's program.
  const FXVariantPlan_t& ls = g_FXVariants_LandscapeShadow;
  // The index has no key or pass term, so each table has one entry for each path and the entry
  // number is the path itself.
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    const test::VariantBuild_t b = test::VariantDryRun(ls, path);
    EXPECT_EQ(FXVariantIndex(ls.aLayout[VS], path, 0, 0x1FFF), path);
    EXPECT_GE(b.Object(VS, path), 0);
    // Path 0 has program 0 and path 1 program 1, and the three remaining paths share program 2,
    // which accounts for the three programs in each table.
    EXPECT_EQ(b.Program(VS, path), path == 0 ? 0 : path == 1 ? 1 : 2);
    EXPECT_EQ(b.Program(PS, path), path == 0 ? 0 : path == 1 ? 1 : 2);
  }
}

// Uses diffuse as the model: its sharing rules are checked in detail above, so these kinds only
// have to match it entry by entry. Their shader texts must differ all the same, or a kind could
// pass while drawing with diffuse's programs.
TEST(VariantTables, DetailAndEnvironmentKindsFillTheirTablesAsDiffuse) {
  const FXVariantPlan_t* kinds[] = {&g_FXVariants_DiffuseDetail, &g_FXVariants_DiffuseEnv,
                                    &g_FXVariants_DiffuseEnvmask};
  for (const FXVariantPlan_t* plan : kinds) {
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const test::VariantBuild_t b = test::VariantDryRun(*plan, path);
      const test::VariantBuild_t diffuse = test::VariantDryRun(g_FXVariants_Diffuse, path);
      // Entry for entry the same objects, made in the same order from programs of the same place
      // and version, with the same references.
      for (int t = 0; t < 2; ++t) {
        // Object numbers can be compared between these two builds because they are given out in
        // order of creation, and that order is expected to match as well.
        EXPECT_EQ(b.entries[t], diffuse.entries[t]) << "table " << t;
        // Has to end the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(b.objects[t].size(), diffuse.objects[t].size());
        for (size_t o = 0; o < b.objects[t].size(); ++o) {
          EXPECT_EQ(b.objects[t][o].iProgram, diffuse.objects[t][o].iProgram);
          EXPECT_EQ(b.objects[t][o].iReferences, diffuse.objects[t][o].iReferences);
          EXPECT_EQ(test::VariantVersion(*plan, t, b.objects[t][o].iProgram),
                    test::VariantVersion(g_FXVariants_Diffuse, t, diffuse.objects[t][o].iProgram));
        }
      }
    }
  }
  // Labels of the environment-map kinds' programs on path 1.
  const test::VariantBuild_t env1 = test::VariantDryRun(g_FXVariants_DiffuseEnv, 1);
  const test::VariantBuild_t mask1 = test::VariantDryRun(g_FXVariants_DiffuseEnvmask, 1);
  EXPECT_EQ(env1.labels[0], "g_fxDiffuseEnv_vs_default_p0_c0_0_0_0_0");
  EXPECT_EQ(mask1.labels[0], "g_fxDiffuseEnvmask_vs_default_p0_c0_0_0_0_0");
  // Deformation 5, fog 2, light 2, packed and shadowed: the highest variant with a program of its
  // own, as light value 3 reuses that of 2.
  EXPECT_NE(std::find(env1.labels.begin(), env1.labels.end(), "g_fxDiffuseEnv_vs_ps14_p0_c5_2_2_1_1"),
            env1.labels.end());
  EXPECT_NE(std::find(mask1.labels.begin(), mask1.labels.end(), "g_fxDiffuseEnvmask_vs_ps14_p0_c5_2_2_1_1"),
            mask1.labels.end());
  // The three kinds' programs are their own: another text than diffuse's for the same variant.
  for (const FXVariantPlan_t* plan : kinds) {
    for (int t = 0; t < 2; ++t) {
      for (int i = 0; i < plan->aiProgramCount[t]; ++i) {
        const FXVariantProgram_t& a = plan->apPrograms[t][i];
        // The index runs over the other plan's count and is valid here because the shape table
        // expects 288 and 6 programs for diffuse and these kinds alike.
        const FXVariantProgram_t& d = g_FXVariants_Diffuse.apPrograms[t][i];
        // Lengths are compared first, so the token comparison runs only when both programs are
        // equally long and cannot read past the end of diffuse's.
        EXPECT_FALSE(a.uLength == d.uLength && std::equal(a.pTokens, a.pTokens + a.uLength, d.pTokens))
            << plan->pName << " table " << t << " program " << i;
      }
    }
  }
}

// Six deformations with two fog forms make 12 programs. Their references add up to 6 x 5 + 6 x 10
// = 90, which is 5 regions of 18 filled entries.
TEST(VariantTables, DiffuseEnvbumpHasOneSetForAllPathsAndIgnoresTheOtherBits) {
  const FXVariantPlan_t& deb = g_FXVariants_DiffuseEnvbump;
  for (int active = 0; active < FX_VARIANT_PATHS; ++active) {
    SCOPED_TRACE("active path " + std::to_string(active));
    const test::VariantBuild_t b = test::VariantDryRun(deb, active);
    // Collects the objects over the deformations, so the size check after the loop would notice
    // two deformations sharing a program.
    std::set<int> objects;
    for (int d = 0; d <= 5; ++d) {
      const int fog0 = VsAt(b, deb, 0, 0, Key(d)), fog1 = VsAt(b, deb, 0, 0, Key(d, 0, 0, 1));
      ASSERT_GE(fog0, 0);
      EXPECT_NE(fog0, fog1);
      EXPECT_EQ(VsAt(b, deb, 0, 0, Key(d, 0, 0, 2)), fog1) << "fog field 2 draws with field 1";
      // The layout has two bits for fog, so value 3 has a valid index, but the builder leaves it
      // empty.
      EXPECT_EQ(VsAt(b, deb, 0, 0, Key(d, 0, 0, 3)), -1);
      objects.insert(fog0);
      objects.insert(fog1);
      // Five entries (one a path) hold a fog-0 program, ten a fog-1 program.
      EXPECT_EQ(b.objects[VS][fog0].iReferences, 5);
      // Fog values 1 and 2 each give one entry on five paths.
      EXPECT_EQ(b.objects[VS][fog1].iReferences, 10);
      for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
        for (int f = 0; f <= 2; ++f) {
          // Option, clouds, point lights, packed positions, shadow and filter change nothing.
          EXPECT_EQ(VsAt(b, deb, path, 0, Key(d, 1, 3, f, 3, 1, 1, 1)), VsAt(b, deb, 0, 0, Key(d, 0, 0, f)));
        }
      }
    }
    EXPECT_EQ(objects.size(), 12u);
    // Deformations 6 and 7 are tried on paths other than 0, because the copied regions must have
    // the same gaps.
    EXPECT_EQ(VsAt(b, deb, 1, 0, Key(6)), -1);
    EXPECT_EQ(VsAt(b, deb, 4, 0, Key(7)), -1);
    ASSERT_EQ(b.objects[PS].size(), 1u);
    EXPECT_EQ(b.objects[PS][0].iReferences, 5);
    // Each path's single pixel entry holds object 0, the only one created, whatever bits the key
    // has.
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) EXPECT_EQ(PsAt(b, deb, path, 0, 0x1FFF), 0);
  }
  const test::VariantBuild_t b = test::VariantDryRun(deb, 2);
  EXPECT_EQ(b.labels[0], "g_fxDiffuseEnvbump_vs_default_p0_c0_0");
  // Programs are created by deformation and then by fog form, so the last of the twelve, at index
  // 11, is deformation 5 with fog.
  EXPECT_EQ(b.labels[11], "g_fxDiffuseEnvbump_vs_default_p0_c5_1");
}

// The four kinds have the same tables and differ only in their shader texts. The test therefore
// runs one set of checks over them and compares the texts of the three scroll kinds at the end.
TEST(VariantTables, FreezeAndTheScrollKindsShareOneSetOnEveryPath) {
  const FXVariantPlan_t* plans[] = {&g_FXVariants_Freeze, &g_FXVariants_Scroll, &g_FXVariants_ScrollComposite,
                                    &g_FXVariants_ScrollMask};
  for (const FXVariantPlan_t* plan : plans) {
    SCOPED_TRACE(plan->pName);
    const FXVariantPlan_t& k = *plan;
    // path x 64 + bit 10 x 32 + bits 6-7 x 8 + bits 0-2; pixel: the path. No pass term.
    EXPECT_EQ(FXVariantIndex(k.aLayout[VS], 3, 0, Key(4, 1, 3, 2, 3, 1, 1, 1)), 3 * 64 + 32 + 16 + 4);
    // Fog 1 adds 8 to deformation 5, giving entry 13 in path 0's region.
    EXPECT_EQ(FXVariantIndex(k.aLayout[VS], 0, 0, Key(5, 0, 0, 1)), 8 + 5);
    EXPECT_EQ(FXVariantIndex(k.aLayout[PS], 2, 0, 0x1FFF), 2);
    EXPECT_EQ(FXVariantIndex(k.aLayout[VS], 0, 1, 0), -1) << "one pass";

    // Every program is a program of its own.
    for (int t = 0; t < 2; ++t)
      for (int a = 0; a < k.aiProgramCount[t]; ++a)
        for (int b = a + 1; b < k.aiProgramCount[t]; ++b) {
          const FXVariantProgram_t &pa = k.apPrograms[t][a], &pb = k.apPrograms[t][b];
          // Each pair is compared once, as b starts after a. The equal lengths required first keep
          // the token comparison inside both programs.
          EXPECT_FALSE(pa.uLength == pb.uLength &&
                       std::equal(pa.pTokens, pa.pTokens + pa.uLength, pb.pTokens))
              << "programs " << a << " and " << b << " of table " << t;
        }

    for (int active = 0; active < FX_VARIANT_PATHS; ++active) {
      SCOPED_TRACE("active path " + std::to_string(active));
      const test::VariantBuild_t b = test::VariantDryRun(k, active);
      // Created in the order deformation, fog, packed bit, then the path copies, then the pixel
      // shader: the labels run through d 0-5, f 0-2, p 0-1 with p 1 for d 0 and 5 only.
      std::vector<std::string> order;
      // Gives 2 x 3 x 2 = 12 labels for deformations 0 and 5 and 4 x 3 = 12 for the skinned ones,
      // 24 in all. The skinned ones stop at packed 0 because the packed entry reuses that program.
      for (int d = 0; d <= 5; ++d)
        for (int f = 0; f <= 2; ++f)
          for (int p = 0; p <= (d == 0 || d == 5 ? 1 : 0); ++p)
            order.push_back(ExpectedLabel(k, 0, 0, Key(d, 0, 0, f, 0, p)));
      // Compares the complete lists in order, so an extra program made for another path would fail
      // here as well as a missing one.
      EXPECT_EQ(b.labels, order);
      for (int d = 0; d <= 5; ++d) {
        for (int f = 0; f <= 2; ++f) {
          for (int p = 0; p <= 1; ++p) {
            const int object = VsAt(b, k, 0, 0, Key(d, 0, 0, f, 0, p));
            // Ends the test when the entry is empty, as the object number serves as an index a few
            // lines below.
            ASSERT_GE(object, 0);
            // The option, light, shadow and filter bits change nothing, on any path.
            for (int path = 0; path < FX_VARIANT_PATHS; ++path)
              EXPECT_EQ(VsAt(b, k, path, 0, Key(d, 1, 2, f, 3, p, 1, 1)), object);
            const bool skinned = d >= 1 && d <= 4;
            EXPECT_EQ(b.objects[VS][object].iReferences, skinned ? 10 : 5);
            // For deformations 0 and 5 the flipped packed bit must reach another object, so the
            // equality is expected to fail there.
            EXPECT_EQ(VsAt(b, k, 0, 0, Key(d, 0, 0, f, 0, 1 - p)) == object, skinned);
          }
        }
      }
      for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
        // The 28 are deformations 6 and 7 with 4 fog x 2 packed values, which is 16, and fog 3 for
        // the six used deformations with 2 packed values, which is 12.
        EXPECT_EQ(b.Filled(VS, path * 64, 64), 36) << "28 entries of each region stay empty";
        for (int f = 0; f <= 3; ++f) {
          // Runs through fog 3 too, so that the two unused deformations are checked across the
          // whole width of the field.
          EXPECT_EQ(VsAt(b, k, path, 0, Key(6, 0, 0, f)), -1);
          EXPECT_EQ(VsAt(b, k, path, 0, Key(7, 0, 0, f, 0, 1)), -1);
        }
        EXPECT_EQ(VsAt(b, k, path, 0, Key(0, 0, 0, 3)), -1) << "fog field 3 never occurs";
        EXPECT_EQ(b.Object(PS, path), 0);
      }
      ASSERT_EQ(b.objects[PS].size(), 1u);
      EXPECT_EQ(b.objects[PS][0].iReferences, 5);
    }
  }
  // The scrollmask kind's vertex shaders are the scroll kind's, instruction for instruction;
  // scrollcomposite adds the reflection.
  const FXVariantPlan_t &scroll = g_FXVariants_Scroll, &mask = g_FXVariants_ScrollMask,
                        &composite = g_FXVariants_ScrollComposite;
  // The source after its first line, which names the program.
  auto code = [](const FXVariantProgram_t& program) {
    // The source text lies behind the first three tokens and is read as a string up to its
    // terminating zero.
    const std::string text(reinterpret_cast<const char*>(program.pTokens + 3));
    // Without the cut, the name in the first line would make two otherwise equal shaders differ.
    // If there were no line break, find would give npos, and npos + 1 wraps to 0, so the whole
    // text would be kept.
    return text.substr(text.find('\n') + 1);
  };
  // The 24 vertex programs are paired by number, which works because the three kinds create their
  // variants in the same order.
  for (int p = 0; p < 24; ++p) {
    const FXVariantProgram_t &a = scroll.apPrograms[VS][p], &m = mask.apPrograms[VS][p],
                             &c = composite.apPrograms[VS][p];
    EXPECT_EQ(code(a), code(m)) << a.pLabel;
    // Each composite program has to differ from its scroll counterpart, not just some of them.
    EXPECT_NE(code(a), code(c)) << a.pLabel;
    // Guards the comparisons above: two empty texts would also be equal, so the code must be seen
    // to write the first texture coordinate.
    EXPECT_NE(code(a).find("oT0.xy"), std::string::npos);
  }
  // The last label belongs to deformation 5, fog 2, packed, and the first to all fields 0. The
  // active path 4 in the next check does not change the tag, because these kinds build path 0's
  // programs alone.
  EXPECT_EQ(test::VariantDryRun(scroll, 0).labels.back(), "g_fxScroll_vs_default_p0_c5_2_1");
  EXPECT_EQ(test::VariantDryRun(mask, 4).labels.front(), "g_fxScrollMask_vs_default_p0_c0_0_0");
}

}  // namespace
