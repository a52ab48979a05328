// VariantBuilderTest.cpp -- the builder fills a kind's tables with shader objects on the device for
// every shading path in turn: one object per program made, one reference per filled entry, the
// plan's tokens used in place, the old objects released when the path changes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rshaders.h"
#include "shadervariants/FXVariantBuilder.h"
#include "shadervariants/Shaders/fxv_depth.h"
#include "shadervariants/Shaders/fxv_diffusecolor.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

class VariantBuilderTest : public test::VariantDeviceTest {};

TEST_F(VariantBuilderTest, EveryKindOnEveryPathHoldsWhatItsPlanSays) {
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    StartOnPath(path);
    for (const FXVariantPlan_t* plan : test::VariantPlans()) {
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      const test::VariantBuild_t expected = test::VariantDryRun(*plan, path);
      const int vertexBefore = Count(D3D9CALL_CreateVertexShader);
      const int pixelBefore = Count(D3D9CALL_CreatePixelShader);
      test::VariantTables_t tables(*plan);
      tables.Build();
      EXPECT_EQ(Count(D3D9CALL_CreateVertexShader) - vertexBefore,
                static_cast<int>(expected.objects[VS].size()));
      EXPECT_EQ(Count(D3D9CALL_CreatePixelShader) - pixelBefore,
                static_cast<int>(expected.objects[PS].size()));
      for (int t = 0; t < 2; ++t) {
        std::vector<RenderShader_c*> objects(expected.objects[t].size(), nullptr);
        for (int e = 0; e < plan->aLayout[t].iEntries; ++e) {
          RenderShader_c* shader = tables.At(t, e);
          const int object = expected.Object(t, e);
          ASSERT_EQ(shader != nullptr, object >= 0) << "table " << t << " entry " << e;
          if (!shader) continue;
          // The same object wherever the plan stores one object, another one elsewhere.
          if (!objects[object]) objects[object] = shader;
          EXPECT_EQ(shader, objects[object]) << "table " << t << " entry " << e;
          EXPECT_EQ(shader->GetRefCount(), expected.objects[t][object].iReferences)
              << "table " << t << " entry " << e;
          const FXVariantProgram_t& program = plan->apPrograms[t][expected.objects[t][object].iProgram];
          EXPECT_EQ(shader->GetTokens(), program.pTokens) << "the tokens are used in place";
          EXPECT_FALSE(shader->OwnsTokens());
          EXPECT_EQ(shader->GetTokenCount(), program.uLength);
        }
      }
      EXPECT_EQ(FXMaterialNameFind(plan->pName), plan->iKind);
    }
  }
}

TEST_F(VariantBuilderTest, BuildingAgainReleasesTheOldObjectsAndKeepsTheName) {
  StartOnPath(2);
  const FXVariantPlan_t& depth = g_FXVariants_depth;
  test::VariantTables_t tables(depth);
  tables.Build();
  const int names = g_FXMaterialNames.Count();
  RenderVertexShader_c* old = tables.vertex[2 * 32 + 3];  // ps20, skinned: two entries
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->GetRefCount(), 2);
  old->AddRef();

  StartOnPath(1);
  tables.Build();
  EXPECT_EQ(old->GetRefCount(), 1) << "the tables let go of the path-2 object";
  EXPECT_EQ(old->Release(), 0);
  for (int e = 64; e < 96; ++e) EXPECT_EQ(tables.vertex[e], nullptr) << "path 2's region is empty now";
  EXPECT_NE(tables.vertex[32 + 3], nullptr);
  EXPECT_EQ(g_FXMaterialNames.Count(), names) << "a kind name is entered once";
  EXPECT_EQ(FXMaterialNameFind("depth"), 3);
  EXPECT_EQ(FXMaterialNameFind("Depth"), -1) << "names compare with case";
}

TEST_F(VariantBuilderTest, APlanThatDoesNotFitItsKindIsFatal) {
  test::VariantTables_t tables(g_FXVariants_DiffuseColor);
  EXPECT_EXIT(FXBuildVariantTables(g_FXVariants_DiffuseColor, "diffusecolor", 5, tables.vertex.data(), 100,
                                   tables.pixel.data(), 5),
              testing::ExitedWithCode(1), "do not fit the material kind \"diffusecolor\"");
  EXPECT_EXIT(FXBuildVariantTables(g_FXVariants_DiffuseColor, "diffuse", 5, tables.vertex.data(), 320,
                                   tables.pixel.data(), 5),
              testing::ExitedWithCode(1), "INTERNAL ERROR");
}

}  // namespace
