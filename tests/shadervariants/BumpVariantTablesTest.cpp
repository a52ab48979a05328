// BumpVariantTablesTest.cpp -- the variant tables of the bump-mapped kinds bumpspecular,
// bumpspecularenvbump and bumpspecularenvmask: key packing, which entries share a shader, the
// references each shader holds, the programs the kinds have in common and the selection of both
// passes by the kinds' classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "shadervariants/Shaders/fxv_bumpspecular.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvbump.h"
#include "shadervariants/Shaders/fxv_bumpspecularenvmask.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/rshaders.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

// Most tests plan a dry-run build of one kind on one path and compare the shader objects that
// different keys lead to, so sharing shows as equal object numbers and splitting as unequal ones.
// Keys come from one packing helper, pass through the plan's own layout to a table index, and from
// there to an object, a program or a reference count. Object numbers are compared within a single
// build; comparisons between builds or kinds go through program numbers or program text. The last
// test leaves the dry run for a device and checks that the material classes bind what the tables
// hold for every key.
constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

// The arguments land in fixed bit fields: deformation in bits 0-2, option in 3, fog in 6-7, point
// lights in 8-9, packed in 10, shadow in 11 and filter in 12. Bits 4-5 have no argument and stay
// zero. For example Key(4, 1, 2, 3, 1, 1, 1) is 4 + 8 + 128 + 768 + 1024 + 2048 + 4096 = 0x1F8C.
// Nothing is masked, so an argument too large for its field would spill into the next one.
uint32_t Key(int deform = 0, int option = 0, int fog = 0, int lights = 0, int packed = 0, int shadow = 0,
             int filter = 0) {
  return static_cast<uint32_t>(deform | option << 3 | fog << 6 | lights << 8 | packed << 10 | shadow << 11 |
                               filter << 12);
}

// Pairs a plan with its dry run on one active path. The plan is held by reference and has to
// outlive the struct. A build made for a path above 0 can be asked about path 0 as well as its
// own, which is how the tests tell a shader borrowed from path 0 from one the path owns.
struct Tables_t {
  const FXVariantPlan_t& plan;
  test::VariantBuild_t build;
  Tables_t(const FXVariantPlan_t& p, int path) : plan(p), build(test::VariantDryRun(p, path)) {}
  // The table number picks both the layout here and the matching half of the build in the callers,
  // so the two have to agree: a vertex index means nothing in the pixel table.
  int Index(int table, int path, int pass, uint32_t key) const {
    return FXVariantIndex(plan.aLayout[table], path, pass, key);
  }
  // Equal results mean that both keys draw with one shader object; -1 means that the entry holds
  // none. Two missing entries therefore compare equal, so a sharing check proves something only
  // where the object is known to exist.
  int Vs(int path, int pass, uint32_t key) const { return build.Object(VS, Index(VS, path, pass, key)); }
  int Ps(int path, int pass, uint32_t key) const { return build.Object(PS, Index(PS, path, pass, key)); }
  int VsRefs(int path, int pass, uint32_t key) const {
    return build.References(VS, Index(VS, path, pass, key));
  }
  // Goes through the program number rather than the object number, because the version is read
  // from the plan's program.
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
  // The extra 0x30 fills bits 4-5, which Key leaves empty. The index stays 5 + 8 + 64 = 77, so
  // those bits have no weight in the vertex table.
  EXPECT_EQ(FXVariantIndex(bs, 0, 0, Key(5, 0, 1, 2, 0, 0, 0) | 0x30), 5 + 8 + 64) << "the clouds field";
  // 4 x path + shadow + 2 x filter.
  EXPECT_EQ(FXVariantIndex(g_FXVariants_BumpSpecular.aLayout[PS], 2, 0, Key(7, 1, 3, 3, 1, 1, 1)), 8 + 3);
  // The filter bit counts even without the shadow bit, so this key has an entry of its own at 18
  // instead of falling back to 16.
  EXPECT_EQ(FXVariantIndex(g_FXVariants_BumpSpecular.aLayout[PS], 4, 0, Key(0, 0, 0, 0, 0, 0, 1)), 16 + 2);
  EXPECT_EQ(FXVariantIndex(bs, 0, 1, 0), -1) << "one pass";
}

// Deformation 0 is rigid, 1-4 are skinned and 5 is instanced; 6 and 7 have no shaders and are
// checked apart from the loop. Each rule changes one field of the key and holds the others still,
// so a failure points at the field whose sharing has changed.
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
          // Rigid meshes have three distinct light levels (field 0, 1, and 2 with 3), the other
          // deformations two (0, and 1 to 3 together). The reference counts below follow from
          // this.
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
    // A build on a path above 0 fills path 0's entries and its own. Unshadowed entries of both
    // hold the same object, which doubles its count; shadowed ones do not, so those counts have no
    // factor. Rigid, no fog and no lights shares with no other key, which leaves one entry for
    // each path.
    EXPECT_EQ(t.VsRefs(0, 0, Key(0, 0, 0, 0, 0, 0)), copies);
    EXPECT_EQ(t.VsRefs(0, 0, Key(0, 0, 1, 2, 1, 0)), 4 * copies) << "point lights 2-3, fog 1-2";
    EXPECT_EQ(t.VsRefs(0, 0, Key(2, 0, 1, 1, 0, 0)), 12 * copies) << "point lights 1-3, packed 0-1, fog 1-2";
    EXPECT_EQ(t.VsRefs(0, 0, Key(5, 0, 0, 1, 1, 1)), 3) << "shadowed: held by path 0 only";
    if (path > 0) {
      // Three light values, two packed values and two fog values give 12 for a skinned mesh, all
      // in this path's own entries. The rigid key on the next line has no fog and no lights, so it
      // stands alone with 1.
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
    // These are Direct3D version tokens, with the major and minor version in the low two bytes:
    // ps_1_1 on path 0, ps_1_4 on path 1 and ps_2_0 from path 2 up. Path 1 needs its own version
    // only for shadows; unshadowed it keeps the ps_1_1 shader it shares with path 0.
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
  // Program numbers belong to the plan and can be compared across the two builds; object numbers
  // are counted within each build and would say nothing here.
  EXPECT_EQ(t2.build.Program(VS, t2.Index(VS, 2, 0, key)), t4.build.Program(VS, t4.Index(VS, 4, 0, key)));
  EXPECT_EQ(t2.build.Program(PS, t2.Index(PS, 2, 0, key)), t4.build.Program(PS, t4.Index(PS, 4, 0, key)));
}

// The same program, whichever kind carries it: the same version and source after the line that
// names the program.
std::string ProgramText(const FXVariantProgram_t& program) {
  std::string text(reinterpret_cast<const char*>(program.pTokens + 2),
                   (program.uLength - 2) * sizeof(uint32_t));
  text = text.substr(0, text.find('\0'));
  return text.substr(text.find('\n') + 1);
}
// A negative number stands for an entry without a program and never matches, not even another
// negative one, so a kind that lacks an entry fails the comparison instead of passing it. The
// first token is compared separately because ProgramText leaves it out.
bool SameProgram(const FXVariantPlan_t& a, int aProgram, const FXVariantPlan_t& b, int bProgram, int table) {
  if (aProgram < 0 || bProgram < 0) return false;
  const FXVariantProgram_t& x = a.apPrograms[table][aProgram];
  const FXVariantProgram_t& y = b.apPrograms[table][bProgram];
  return x.pTokens[0] == y.pTokens[0] && ProgramText(x) == ProgramText(y);
}

// The worked keys set bits the layouts ignore, to show that they add nothing. The first index
// comes to 1792 + 128 + 96 + 16 + 4 = 2036 although option, packed and filter are all set.
TEST(BumpVariantTables, TwoPassKindsPackPassAndKey) {
  const FXVariantPlan_t& eb = g_FXVariants_BumpSpecularEnvbump;
  const FXVariantPlan_t& em = g_FXVariants_BumpSpecularEnvmask;
  // (pass + path x 2) x 256 + shadow x 128 + point lights x 32 + fog x 8 + deformation; the option,
  // packed and filter bits take no part.
  EXPECT_EQ(FXVariantIndex(eb.aLayout[VS], 3, 1, Key(4, 1, 2, 3, 1, 1, 1)),
            (1 + 6) * 256 + 128 + 96 + 16 + 4);
  EXPECT_EQ(FXVariantIndex(em.aLayout[VS], 1, 0, Key(2, 0, 1, 1, 1, 0, 1)), 2 * 256 + 32 + 8 + 2);
  // envbump pixel: (pass + path x 2) x 8 + filter x 4 + shadow x 2 + option.
  EXPECT_EQ(FXVariantIndex(eb.aLayout[PS], 2, 1, Key(5, 1, 2, 2, 1, 1, 1)), (1 + 4) * 8 + 4 + 2 + 1);
  EXPECT_EQ(FXVariantIndex(eb.aLayout[PS], 0, 0, Key(0, 1)), 1);
  // envmask pixel: 8 x path + 4 x pass + shadow + 2 x filter.
  EXPECT_EQ(FXVariantIndex(em.aLayout[PS], 4, 1, Key(3, 1, 1, 1, 1, 1, 1)), 32 + 4 + 3);
  // The option bit is set here and adds nothing, whereas the envbump key above with only that bit
  // moves from entry 0 to entry 1.
  EXPECT_EQ(FXVariantIndex(em.aLayout[PS], 1, 0, Key(0, 1, 0, 0, 0, 0, 1)), 8 + 2);
  EXPECT_EQ(FXVariantIndex(em.aLayout[VS], 0, 2, 0), -1) << "two passes";
}

// Runs both kinds through one set of rules. They differ in a single expectation, the option bit in
// the second pass's pixel shader, which the envbump flag carries.
TEST(BumpVariantTables, TwoPassKindsShareByTheirRules) {
  for (const FXVariantPlan_t* plan : {&g_FXVariants_BumpSpecularEnvbump, &g_FXVariants_BumpSpecularEnvmask}) {
    const bool envbump = plan == &g_FXVariants_BumpSpecularEnvbump;
    for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const Tables_t t(*plan, path);
      const int copies = path == 0 ? 1 : 2;
      for (int d = 0; d <= 5; ++d) {
        for (int f = 0; f <= 2; ++f) {
          // The reflection: one shader for the point lights and shadow bits of a deformation and
          // fog value, fog 2 drawing as 1, the same on every path.
          const int reflection = t.Vs(0, 1, Key(d, 0, f));
          // The reflection has to exist before it serves as the yardstick; with -1 on both sides
          // the comparisons below would pass without testing anything.
          ASSERT_GE(reflection, 0);
          for (int l = 0; l <= 3; ++l)
            for (int s = 0; s <= 1; ++s) EXPECT_EQ(t.Vs(path, 1, Key(d, 1, f, l, 1, s, 1)), reflection);
          // Four light values times two shadow values give 8 entries without fog. Fog 1 and 2
          // share a shader, which makes 16, and a path above 0 doubles either count because it
          // uses the same object.
          EXPECT_EQ(t.VsRefs(0, 1, Key(d, 0, f)), (f == 0 ? 8 : 16) * copies);
          EXPECT_NE(reflection, t.Vs(0, 0, Key(d, 0, f)));
        }
        EXPECT_NE(t.Vs(0, 1, Key(d, 0, 0)), t.Vs(0, 1, Key(d, 0, 1)));
        for (int s = 0; s <= 1; ++s) {
          for (int l = 0; l <= 3; ++l) {
            EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 2, l, 0, s)), t.Vs(path, 0, Key(d, 0, 1, l, 0, s)));
            EXPECT_NE(t.Vs(path, 0, Key(d, 0, 0, l, 0, s)), t.Vs(path, 0, Key(d, 0, 1, l, 0, s)));
            EXPECT_EQ(t.Vs(path, 0, Key(d, 1, 1, l, 1, s, 1)), t.Vs(path, 0, Key(d, 0, 1, l, 0, s)))
                << "no packed-position bit in the index";
            EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, l, 0, s)) == t.Vs(0, 0, Key(d, 0, 1, l, 0, s)),
                      s == 0 || path == 0);
          }
          EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, 3, 0, s)), t.Vs(path, 0, Key(d, 0, 1, 2, 0, s)));
          EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 1, 2, 0, s)) == t.Vs(path, 0, Key(d, 0, 1, 1, 0, s)), d != 0);
          EXPECT_NE(t.Vs(path, 0, Key(d, 0, 1, 1, 0, s)), t.Vs(path, 0, Key(d, 0, 1, 0, 0, s)));
          EXPECT_NE(t.Vs(path, 0, Key(d, 0, 1, 0, 0, 0)), t.Vs(path, 0, Key(d, 0, 1, 0, 0, 1)));
        }
        EXPECT_EQ(t.Vs(path, 0, Key(d, 0, 3)), -1);
        EXPECT_EQ(t.Vs(path, 1, Key(d, 0, 3)), -1);
      }
      EXPECT_EQ(t.Vs(path, 1, Key(6)), -1);
      EXPECT_EQ(t.VsRefs(0, 0, Key(0, 0, 1, 2, 0, 0)), 4 * copies) << "point lights 2-3, fog 1-2";
      // Light values 1-3 times fog 1-2 give 6, half of what a skinned mesh has in bumpspecular,
      // because the packed bit adds no entries in this table.
      EXPECT_EQ(t.VsRefs(0, 0, Key(4, 0, 1, 1, 0, 1)), 6) << "shadowed: path 0's own";

      // Pixel shaders. Pass 0 as bumpspecular's; the option bit selects nothing there.
      const int plain = t.Ps(path, 0, Key()), shadowed = t.Ps(path, 0, Key(0, 0, 0, 0, 0, 1)),
                filtered = t.Ps(path, 0, Key(0, 0, 0, 0, 0, 1, 1));
      // Without the shadow bit the filter bit changes nothing, so this key still draws with the
      // plain shader.
      EXPECT_EQ(t.Ps(path, 0, Key(0, 1, 0, 0, 0, 0, 1)), plain);
      EXPECT_EQ(t.Ps(path, 0, Key(0, 1, 0, 0, 0, 1, 1)), filtered);
      EXPECT_NE(plain, shadowed);
      EXPECT_EQ(shadowed == filtered, path < 2);
      EXPECT_EQ(plain == t.Ps(0, 0, Key()), path <= 1);
      EXPECT_EQ(t.PsVersion(path, 0, Key(0, 0, 0, 0, 0, 1)), path == 0   ? 0xFFFF0101u
                                                             : path == 1 ? 0xFFFF0104u
                                                                         : 0xFFFF0200u);
      // Pass 1: path 0's shaders on every path; only envbump's option bit selects.
      const int reflection = t.Ps(0, 1, Key());
      for (int s = 0; s <= 1; ++s)
        for (int h = 0; h <= 1; ++h) {
          // Shadow and filter are run through all four combinations because they do have weight in
          // the index: the entries are separate but hold one object.
          EXPECT_EQ(t.Ps(path, 1, Key(0, 0, 0, 0, 0, s, h)), reflection);
          EXPECT_EQ(t.Ps(path, 1, Key(0, 1, 0, 0, 0, s, h)) == reflection, !envbump);
        }
      EXPECT_EQ(t.PsVersion(path, 1, Key(0, 1)), 0xFFFF0101u);
      EXPECT_NE(reflection, plain);
      // Both kinds reach 4 by different routes. In envbump it is the four shadow and filter
      // combinations with the option off, since the option has a shader of its own; in envmask it
      // is the same four because the option has no place in the index.
      EXPECT_EQ(t.build.References(PS, t.Index(PS, 0, 1, Key())), 4 * copies);
    }
  }
  const FXVariantPlan_t& eb = g_FXVariants_BumpSpecularEnvbump;
  const FXVariantPlan_t& em = g_FXVariants_BumpSpecularEnvmask;
  EXPECT_TRUE(HasLabel(test::VariantDryRun(eb, 0), "g_fxBumpSpecularEnvbump_vs_default_p0_c0_0_1_2_1"));
  EXPECT_TRUE(HasLabel(test::VariantDryRun(eb, 0), "g_fxBumpSpecularEnvbump_vs_default_p1_c3_0_1_0_0"));
  EXPECT_TRUE(HasLabel(test::VariantDryRun(eb, 4), "g_fxBumpSpecularEnvbump_vs_ps20_p0_c5_0_0_1_1"));
  const test::VariantBuild_t em0 = test::VariantDryRun(em, 0);
  EXPECT_EQ(em0.labels.front(), "g_fxBumpSpecularEnvmask_vs_default_p0_c0_0_0_0");
  // The first pass on path 0 has 2 fog x 3 light x 2 shadow = 12 shaders for rigid meshes and 2 x
  // 2 x 2 = 8 for each of the other five deformations, 52 in all. Label 51 is therefore the last
  // of that pass, and a change in sharing or in creation order moves it.
  EXPECT_EQ(em0.labels[51], "g_fxBumpSpecularEnvmask_vs_default_p0_c5_1_1_1");
  EXPECT_TRUE(HasLabel(em0, "g_fxBumpSpecularEnvmask_vs_default_p1_c3_1_0_0"));
  EXPECT_TRUE(HasLabel(test::VariantDryRun(em, 1), "g_fxBumpSpecularEnvmask_vs_ps14_p0_c0_0_2_1"));
  EXPECT_TRUE(HasLabel(test::VariantDryRun(em, 2), "g_fxBumpSpecularEnvmask_vs_ps20_p0_c4_1_1_1"));
}

// Each kind numbers its programs within its own plan, so equality between kinds is judged by
// version and text, never by number.
TEST(BumpVariantTables, TheBumpKindsFirstPassesAreOnePrograms) {
  const FXVariantPlan_t& bs = g_FXVariants_BumpSpecular;
  const FXVariantPlan_t& eb = g_FXVariants_BumpSpecularEnvbump;
  const FXVariantPlan_t& em = g_FXVariants_BumpSpecularEnvmask;
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    SCOPED_TRACE("path " + std::to_string(path));
    const Tables_t b(bs, path), e(eb, path), m(em, path);
    // envbump's first-pass vertex programs are envmask's, and for rigid and instanced meshes
    // bumpspecular's with packed positions (the two-pass kinds always read them packed).
    for (uint32_t key = 0; key < 0x1000; ++key) {
      const int ev = e.build.Program(VS, e.Index(VS, path, 0, key));
      // Keys with fog 3 or deformation 6 or 7 have no program and are passed over.
      if (ev < 0) continue;
      EXPECT_TRUE(SameProgram(eb, ev, em, m.build.Program(VS, m.Index(VS, path, 0, key)), VS)) << key;
      const int d = static_cast<int>(key & 7);
      // Skinned deformations are left out of the comparison with bumpspecular. For the others
      // 0x400 sets the packed bit, since bumpspecular has separate programs for packed and
      // unpacked positions there.
      if (d == 0 || d == 5) {
        EXPECT_TRUE(SameProgram(eb, ev, bs, b.build.Program(VS, b.Index(VS, path, 0, key | 0x400)), VS))
            << key;
      }
    }
    // The first-pass pixel programs of all three are bumpspecular's.
    for (uint32_t key : {Key(), Key(0, 0, 0, 0, 0, 1), Key(0, 0, 0, 0, 0, 1, 1)}) {
      const int bp = b.build.Program(PS, b.Index(PS, path, 0, key));
      // Setting the option bit picks a different envbump entry, which must still hold the same
      // first-pass program.
      EXPECT_TRUE(SameProgram(bs, bp, eb, e.build.Program(PS, e.Index(PS, path, 0, key | 8)), PS));
      EXPECT_TRUE(SameProgram(bs, bp, em, m.build.Program(PS, m.Index(PS, path, 0, key)), PS));
    }
  }
}

class BumpSelectionTest : public test::VariantDeviceTest {};

// Walks all 13 key bits, 8192 keys for each pass, including the combinations without shaders. The
// path is started before the tables are fetched and the material made, so that both belong to that
// path.
TEST_F(BumpSelectionTest, BothPassesBindThePlansEntriesForEveryKey) {
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    StartOnPath(path);
    for (const FXVariantPlan_t* plan :
         {&g_FXVariants_BumpSpecularEnvbump, &g_FXVariants_BumpSpecularEnvmask}) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const test::VariantKindTables_t tables = test::VariantTablesOfKind(*plan);
      FXMaterial_c* material = FXMaterialNew(plan->iKind);
      ASSERT_NE(material, nullptr);
      for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t key = 0; key < 0x2000; ++key) {
          // The layout's result is used as an array index unchecked, which holds only because path
          // and pass stay in range; a third pass would give -1.
          RenderVertexShader_c* vertex = tables.ppVertex[FXVariantIndex(plan->aLayout[VS], path, pass, key)];
          RenderPixelShader_c* pixel = tables.ppPixel[FXVariantIndex(plan->aLayout[PS], path, pass, key)];
          // Many neighbouring keys share shaders, so the bindings are forgotten first. Otherwise
          // the checks below could pass on what the previous key had bound.
          RenderForgetShaderBindings();
          // Binding must succeed exactly when both shaders exist. With fog 3, for example, the
          // vertex entry is empty, so the call has to report false and the current shaders are not
          // looked at.
          ASSERT_EQ(material->BindShaders(pass, key), vertex && pixel) << "pass " << pass << " key " << key;
          if (vertex && pixel) {
            ASSERT_EQ(RenderGetCurrentVertexShader(), vertex) << "pass " << pass << " key " << key;
            ASSERT_EQ(RenderGetCurrentPixelShader(), pixel) << "pass " << pass << " key " << key;
          }
        }
      }
      material->Release();
    }
  }
}

}  // namespace
