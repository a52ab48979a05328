// VariantTestSupport.cpp -- the plans of every kind and a dry run of a builder.
#include "tests/shadervariants/VariantTestSupport.h"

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

namespace test {

// Gathers the plans of all kinds in one list and simulates building one of them for a shading path
// without a device. VariantDryRun follows the steps that FXVariantWalk delivers and records which
// object each table entry ends up with, so tests can count objects and references. Objects are
// plain indexes into a per-table list, with -1 for an empty entry. The remaining functions read
// from that result or from a plan's program tokens.
const std::vector<const FXVariantPlan_t*>& VariantPlans() {
  static const std::vector<const FXVariantPlan_t*> plans = {
      &g_FXVariants_BumpSpecular,
      &g_FXVariants_BumpSpecularEnvbump,
      &g_FXVariants_BumpSpecularEnvmask,
      &g_FXVariants_depth,
      &g_FXVariants_Diffuse,
      &g_FXVariants_DiffuseColor,
      &g_FXVariants_DiffuseColorEnvmask,
      &g_FXVariants_DiffuseDetail,
      &g_FXVariants_DiffuseEnv,
      &g_FXVariants_DiffuseEnvbump,
      &g_FXVariants_DiffuseEnvmask,
      &g_FXVariants_Freeze,
      &g_FXVariants_Landscape,
      &g_FXVariants_LandscapeShadow,
      &g_FXVariants_Scroll,
      &g_FXVariants_ScrollComposite,
      &g_FXVariants_ScrollMask,
      &g_FXVariants_Shadow,
      &g_FXVariants_Solid,
      &g_FXVariants_Specular,
      &g_FXVariants_SpecularEnv,
      &g_FXVariants_SpecularEnvmask,
  };
  return plans;
}

// Counts the entries from firstEntry up to, but not including, firstEntry + count; each comparison
// adds 0 or 1. With entries {0, -1, 0, 1}, Filled(table, 1, 3) gives 2. The range must lie inside
// the table, as nothing checks it.
int VariantBuild_t::Filled(int table, int firstEntry, int count) const {
  int filled = 0;
  for (int i = firstEntry; i < firstEntry + count; ++i) filled += entries[table][i] >= 0;
  return filled;
}

VariantBuild_t VariantDryRun(const FXVariantPlan_t& plan, int path) {
  VariantBuild_t build;
  // Every entry starts empty at the layout's full size, so the walk can write by index, and an
  // entry that no step reaches stays -1.
  for (int t = 0; t < 2; ++t) build.entries[t].assign(plan.aLayout[t].iEntries, -1);
  FXVariantWalk(plan, path, [&](int table, const FXVariantStep_t& step) {
    int object = -1;
    if (step.iProgram >= 0) {
      // Each step with a program makes a new object, even when an earlier step used the same
      // program. Sharing comes only from steps without one.
      build.objects[table].push_back({step.iProgram, 0});
      object = static_cast<int>(build.objects[table].size()) - 1;
      const char* label = plan.apPrograms[table][step.iProgram].pLabel;
      // A missing label is stored as an empty string, so labels[i] always belongs to vertex object
      // i.
      if (table == FX_VARIANT_VERTEX) build.labels.push_back(label ? label : "");
    } else {
      // The entry shares whatever its source holds at this moment, within the same table. A source
      // that is still empty passes on -1, and no reference is counted.
      object = build.entries[table][step.iSource];
    }
    build.entries[table][step.iEntry] = object;
    if (object >= 0) ++build.objects[table][object].iReferences;
  });
  return build;
}

// Direct3D 9 shader code begins with its version token: the high word is FFFE for vertex and FFFF
// for pixel shaders, the low word holds major and minor version. 0xFFFF0104 is therefore ps_1_4.
uint32_t VariantVersion(const FXVariantPlan_t& plan, int table, int program) {
  return plan.apPrograms[table][program].pTokens[0];
}

}  // namespace test
