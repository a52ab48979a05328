// VariantBuilderTest.cpp -- the kinds' builders fill their tables with shader objects on the device
// for every shading path in turn: one object per program made, one reference per filled entry,
// the plan's tokens used in place, the old objects released when the path changes; the kinds'
// shader selection finds each entry by path, pass and key and refuses an empty one visibly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rshaders.h"
#include "core/CallbackLists.h"
#include "shadervariants/FXVariantBuilder.h"
#include "shadervariants/Shaders/fxv_depth.h"
#include "shadervariants/Shaders/fxv_diffusecolor.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

constexpr int VS = FX_VARIANT_VERTEX;
constexpr int PS = FX_VARIANT_PIXEL;

std::vector<std::string> g_Warnings;

class VariantBuilderTest : public test::VariantDeviceTest {
 protected:
  void SetUp() override {
    VariantDeviceTest::SetUp();
    g_Warnings.clear();
    g_WarningCallbacks.Add([](const char* text) { g_Warnings.push_back(text); });
  }
};

// Compares the tables with the builder's dry run: an entry holds a shader exactly where the plan
// stores one, the same object where the plan stores one object, with one reference per entry, made
// from the plan's tokens in place.
void ExpectTables(const FXVariantPlan_t& plan, int path, RenderVertexShader_c* const* vertex,
                  RenderPixelShader_c* const* pixel) {
  SCOPED_TRACE(std::string(plan.pName) + " on path " + std::to_string(path));
  const test::VariantBuild_t expected = test::VariantDryRun(plan, path);
  for (int t = 0; t < 2; ++t) {
    std::vector<RenderShader_c*> objects(expected.objects[t].size(), nullptr);
    for (int e = 0; e < plan.aLayout[t].iEntries; ++e) {
      RenderShader_c* shader = t == VS ? static_cast<RenderShader_c*>(vertex[e]) : pixel[e];
      const int object = expected.Object(t, e);
      ASSERT_EQ(shader != nullptr, object >= 0) << "table " << t << " entry " << e;
      if (!shader) continue;
      if (!objects[object]) objects[object] = shader;
      EXPECT_EQ(shader, objects[object]) << "table " << t << " entry " << e;
      EXPECT_EQ(shader->GetRefCount(), expected.objects[t][object].iReferences)
          << "table " << t << " entry " << e;
      const FXVariantProgram_t& program = plan.apPrograms[t][expected.objects[t][object].iProgram];
      EXPECT_EQ(shader->GetTokens(), program.pTokens) << "the tokens are used in place";
      EXPECT_FALSE(shader->OwnsTokens());
      EXPECT_EQ(shader->GetTokenCount(), program.uLength);
    }
    // Distinct entries of distinct objects hold distinct shaders.
    for (size_t i = 0; i < objects.size(); ++i)
      for (size_t j = i + 1; j < objects.size(); ++j) EXPECT_NE(objects[i], objects[j]);
  }
}

TEST_F(VariantBuilderTest, EveryKindOnEveryPathHoldsWhatItsPlanSays) {
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    // A new path has the tables built again.
    StartOnPath(path);
    int created[2] = {};
    for (const FXVariantPlan_t* plan : test::VariantPlans()) {
      const test::VariantKindTables_t kind = test::VariantTablesOfKind(*plan);
      if (kind.ppVertex) {
        ExpectTables(*plan, path, kind.ppVertex, kind.ppPixel);
        const test::VariantBuild_t expected = test::VariantDryRun(*plan, path);
        for (int t = 0; t < 2; ++t) created[t] += static_cast<int>(expected.objects[t].size());
      } else {
        test::VariantTables_t tables(*plan);
        tables.Build();
        ExpectTables(*plan, path, tables.vertex.data(), tables.pixel.data());
      }
      EXPECT_EQ(FXMaterialNameFind(plan->pName), plan->iKind);
    }
    // All builders again: the kinds with variants create exactly their objects.
    const int vertexBefore = Count(D3D9CALL_CreateVertexShader),
              pixelBefore = Count(D3D9CALL_CreatePixelShader);
    FXBuildShaderTables();
    EXPECT_EQ(Count(D3D9CALL_CreateVertexShader) - vertexBefore, created[VS]);
    EXPECT_EQ(Count(D3D9CALL_CreatePixelShader) - pixelBefore, created[PS]);
  }
}

TEST_F(VariantBuilderTest, BuildingAgainReleasesTheOldObjectsAndKeepsTheName) {
  StartOnPath(2);
  RenderVertexShader_c* old =
      FXMaterial_depth_c::s_apVertexShaders[2 * 32 + 3];  // ps20, skinned: two entries
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(old->GetRefCount(), 2);
  old->AddRef();
  const int names = g_FXMaterialNames.Count();

  StartOnPath(1);
  EXPECT_EQ(old->GetRefCount(), 1) << "the tables let go of the path-2 object";
  EXPECT_EQ(old->Release(), 0);
  for (int e = 64; e < 96; ++e)
    EXPECT_EQ(FXMaterial_depth_c::s_apVertexShaders[e], nullptr) << "path 2 is empty now";
  EXPECT_NE(FXMaterial_depth_c::s_apVertexShaders[32 + 3], nullptr);
  FXMaterial_depth_c::BuildShaders();
  EXPECT_EQ(g_FXMaterialNames.Count(), names) << "a kind name is entered once";
  EXPECT_EQ(FXMaterialNameFind("depth"), 3);
  EXPECT_EQ(FXMaterialNameFind("Depth"), -1) << "names compare with case";
  EXPECT_EQ(FXMaterialNameFind("landscape"), 12);
}

TEST_F(VariantBuilderTest, SelectionFindsEveryKeyOnEveryPathAndRefusesEmptyEntries) {
  for (int path = 0; path < FX_VARIANT_PATHS; ++path) {
    StartOnPath(path);
    for (const FXVariantPlan_t* plan : test::VariantPlans()) {
      const test::VariantKindTables_t tables = test::VariantTablesOfKind(*plan);
      if (!tables.ppVertex) continue;
      SCOPED_TRACE(std::string(plan->pName) + " on path " + std::to_string(path));
      FXMaterial_c* material = FXMaterialNew(plan->iKind);
      ASSERT_NE(material, nullptr);
      g_Warnings.clear();
      int refused = 0;
      for (int pass = 0; pass < material->GetPassCount(); ++pass) {
        for (uint32_t key = 0; key < 0x2000; ++key) {
          const int v = FXVariantIndex(plan->aLayout[VS], path, pass, key);
          const int p = FXVariantIndex(plan->aLayout[PS], path, pass, key);
          RenderForgetShaderBindings();
          const bool bound = material->BindShaders(pass, key);
          RenderVertexShader_c* vertex = tables.ppVertex[v];
          RenderPixelShader_c* pixel = tables.ppPixel[p];
          ASSERT_EQ(bound, vertex && pixel) << "pass " << pass << " key " << key;
          if (bound) {
            ASSERT_EQ(RenderGetCurrentVertexShader(), vertex) << "pass " << pass << " key " << key;
            ASSERT_EQ(RenderGetCurrentPixelShader(), pixel) << "pass " << pass << " key " << key;
          } else {
            // Deformation 6 or 7, fog field 3 or clouds field 3: nothing is bound.
            EXPECT_EQ(RenderGetCurrentVertexShader(), nullptr);
            EXPECT_EQ(RenderGetCurrentPixelShader(), nullptr);
            ++refused;
          }
        }
      }
      // The kinds whose index has the deformation or the fog field meet keys that never occur;
      // the landscape shadow takes no notice of the key.
      const bool hasEmpty = plan->iKind != 13;
      EXPECT_EQ(refused > 0, hasEmpty);
      EXPECT_EQ(g_Warnings.size(), hasEmpty ? 1u : 0u) << "one message a kind";
      if (!g_Warnings.empty()) {
        EXPECT_NE(
            g_Warnings[0].find(std::string("material kind '") + plan->pName + "' has no shader for path"),
            std::string::npos)
            << g_Warnings[0];
      }
      // Apply fails with it: the draw is skipped.
      FXApplyParams_t params = {};
      params.m_vColor[0] = params.m_vColor[1] = params.m_vColor[2] = params.m_vColor[3] = 1.0f;
      params.m_iAlpha = 255;
      EXPECT_EQ(material->Apply(0, 6 | 3 << 6, params), !hasEmpty)
          << "deformation 6 and fog field 3 never occur";
      EXPECT_TRUE(material->Apply(0, 0, params));
      material->Release();
    }
  }
}

TEST_F(VariantBuilderTest, APlanThatDoesNotFitItsKindIsFatal) {
  test::VariantTables_t tables(g_FXVariants_DiffuseColor);
  EXPECT_EXIT(FXBuildVariantTables(g_FXVariants_DiffuseColor, &tables.kind, tables.vertex.data(), 100,
                                   tables.pixel.data(), 5),
              testing::ExitedWithCode(1), "do not fit the material kind \"diffusecolor\"");
  EXPECT_EXIT(FXBuildVariantTables(g_FXVariants_depth, &tables.kind, tables.vertex.data(), 320,
                                   tables.pixel.data(), 5),
              testing::ExitedWithCode(1), "INTERNAL ERROR: the shader variants of \"depth\"");
}

}  // namespace
