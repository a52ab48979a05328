// FXMaterialKeyTest.cpp -- the shader key of a draw and each kind's variant indices; a kind
// without the variant a draw needs fails visibly and draws nothing.
#include <gtest/gtest.h>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/FogParams.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

// The remaining fields are zero and there are no matrices, which is enough for computing a key but
// not for uploading an object's constants.
FXMeshInstanceInfo_t Instance(uint32_t keyWord, uint32_t meshFlags) {
  FXMeshInstanceInfo_t instance = {};
  instance.m_iKeyWord = keyWord;
  instance.m_iMeshFlags = meshFlags;
  instance.m_fMeshScale = 1.0f;
  return instance;
}

TEST_F(FXMaterialTest, TheShaderKeyCombinesInstanceMeshMaterialAndGlobalBits) {
  // Four-sample filtering puts 0x1000 into every key, so it is off until the end of the test; the
  // exact comparisons below depend on that.
  g_EngineSettings.m_bRShadowmap4sample = 0;
  // The first check fills the instance word with 0x18CF, which is bits 0-3 (0xF), 6-7 (0xC0), 11
  // (0x800) and 12 (0x1000): exactly the bits an instance may not set. They are dropped, and the
  // 0x40 in the result comes from the global fog field instead.
  FXMaterial_c* material = FXMaterialNew(4);
  // Bits 4-5, 8-10 and those above 12 pass; 0-3, 6-7, 11 and 12 are the key's own.
  EXPECT_EQ(material->GetShaderKey(Instance(0x10000u | 0x700u | 0x30u | 0x18CFu, 0)),
            0x10000u | 0x700u | 0x30u | 0x40u);
  // The low three bits come from the mesh flags: bone matrices with skinning give 5, skinning
  // alone gives 1, and a split mesh gives 0. The instance's own 0x400 is the same in the three
  // cases and does not affect them.
  EXPECT_EQ(material->GetShaderKey(Instance(0x400u, FX_MESH_BONE_MATRICES | FX_MESH_SKINNED)) & 7u, 5u);
  EXPECT_EQ(material->GetShaderKey(Instance(0x400u, FX_MESH_SKINNED)) & 7u, 1u);
  EXPECT_EQ(material->GetShaderKey(Instance(0x400u, FX_MESH_SPLIT)) & 7u, 0u);

  FogParams_t fog;
  FogParamsReset(&fog);
  struct FogCase_t {
    uint32_t mode;
    uint32_t bits;
  };
  // The fog field is bits 6-7. Modes 0 and 1 give 1 (0x40), mode 4 gives 0 and mode 5 gives 2
  // (0x80), so the field is a mapping of the mode and not the mode itself.
  for (FogCase_t c : {FogCase_t{0, 0x40}, FogCase_t{1, 0x40}, FogCase_t{4, 0x00}, FogCase_t{5, 0x80}}) {
    fog.m_uMode = c.mode;
    FXSetFog(&fog);
    EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0xC0u, c.bits) << "fog mode " << c.mode;
  }
  FXSetFog(nullptr);
  EXPECT_EQ(FXGetGlobalKeyWord() & 0xC0u, 0x40u);

  material->SetFlags(FX_FLAG_OPTION);
  EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0x8u, 0x8u);

  // The shadow bit needs shadows on and a shadow map, and the material's consent.
  RenderTexture_c* shadowMap = test::MakeTexture(0xFFFFFFFFu);
  // Shadows are switched on before there is a map, to show that the switch alone does not set the
  // bit.
  FXEnableShadowMap(1);
  EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0x800u, 0u);
  FXSetShadowMap(shadowMap, nullptr);
  EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0x800u, 0x800u);
  // The material can refuse the shadow bit while the global state still offers it.
  material->SetFlags(FX_FLAG_NO_SHADOW);
  EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0x800u, 0u);
  // The global word is read here, not the material's key: this material now refuses shadows, so
  // its key would be 0 in that bit whether or not the switch worked.
  FXEnableShadowMap(0);
  EXPECT_EQ(FXGetGlobalKeyWord() & 0x800u, 0u);
  FXSetShadowMap(nullptr, nullptr);

  g_EngineSettings.m_bRShadowmap4sample = 1;
  EXPECT_EQ(material->GetShaderKey(Instance(0, 0)) & 0x1000u, 0x1000u);
  // With no fog and shadows off, the global bits are just 0x1000 for four-sample filtering plus
  // 0x40 for the fog field, so the whole word can be compared.
  EXPECT_EQ(FXGetGlobalKeyBits(), 0x1040u);
  material->Release();
  shadowMap->Release();
}

// The key of every case below: deformation 5, option bit, fog field 2, one group of lights,
// packed positions, shadow bit, four-sample filtering.
constexpr uint32_t kKey = 5u | 0x8u | (2u << 6) | (1u << 8) | 0x400u | 0x800u | 0x1000u;

// One expected lookup for kKey, which works out to 0x1D8D. The path and the pass are part of the
// index: kind 0 goes from vertex entry 437 on path 0 to 437 + 4 * 512 = 2485 on path 4, and its
// pixel entry from 3 to 3 + 4 * 4 = 19. The strides differ by kind; kind 3 moves 32 vertex entries
// a path, from 61 on path 1 to 157 on path 4.
struct IndexCase_t {
  int kind;
  int path;
  int pass;
  int vertex;
  int pixel;
};

// From the kinds' index rules.
const IndexCase_t kIndexCases[] = {
    {0, 0, 0, 437, 3},    {0, 4, 0, 2485, 19}, {1, 0, 0, 181, 7},    {1, 4, 1, 2485, 79}, {2, 3, 1, 1973, 31},
    {2, 4, 1, 2485, 39},  {3, 1, 0, 61, 3},    {3, 4, 0, 157, 9},    {4, 2, 0, 1461, 11}, {4, 4, 0, 2485, 19},
    {5, 2, 0, 181, 2},    {5, 4, 0, 309, 4},   {6, 4, 0, 38, 4},     {7, 1, 0, 949, 7},   {8, 3, 0, 1973, 15},
    {9, 1, 0, 53, 1},     {9, 4, 0, 149, 4},   {10, 4, 0, 2485, 19}, {11, 3, 0, 245, 3},  {14, 4, 0, 309, 4},
    {15, 0, 0, 53, 0},    {16, 1, 0, 117, 1},  {17, 2, 0, 93, 5},    {17, 4, 0, 157, 9},  {18, 3, 0, 29, 3},
    {19, 4, 0, 1205, 19}, {20, 1, 0, 437, 7},  {21, 4, 1, 2485, 39}, {21, 0, 1, 437, 7},
};

// The tables are static members of the kind's class, so what is put there outlives the material
// objects that use it.
template <typename Kind_t>
void PutVariant(int vertex, int pixel, RenderVertexShader_c* vs, RenderPixelShader_c* ps) {
  test::PutShader(Kind_t::s_apVertexShaders, vertex, vs);
  test::PutShader(Kind_t::s_apPixelShaders, pixel, ps);
}

// The kind is a run-time number while the tables belong to types, so this switch joins the two.
// Kinds 12 and 13 have no entry here and no case in kIndexCases. A new case needs a label here:
// FAIL ends just this function, and the caller goes on to Apply.
void PutVariantOfKind(int kind, int vertex, int pixel, RenderVertexShader_c* vs, RenderPixelShader_c* ps) {
  switch (kind) {
    case 0:
      return PutVariant<FXMaterial_BumpSpecular_c>(vertex, pixel, vs, ps);
    case 1:
      return PutVariant<FXMaterial_BumpSpecularEnvbump_c>(vertex, pixel, vs, ps);
    case 2:
      return PutVariant<FXMaterial_BumpSpecularEnvmask_c>(vertex, pixel, vs, ps);
    case 3:
      return PutVariant<FXMaterial_depth_c>(vertex, pixel, vs, ps);
    case 4:
      return PutVariant<FXMaterial_Diffuse_c>(vertex, pixel, vs, ps);
    case 5:
      return PutVariant<FXMaterial_DiffuseColor_c>(vertex, pixel, vs, ps);
    case 6:
      return PutVariant<FXMaterial_DiffuseColorEnvmask_c>(vertex, pixel, vs, ps);
    case 7:
      return PutVariant<FXMaterial_DiffuseDetail_c>(vertex, pixel, vs, ps);
    case 8:
      return PutVariant<FXMaterial_DiffuseEnv_c>(vertex, pixel, vs, ps);
    case 9:
      return PutVariant<FXMaterial_DiffuseEnvbump_c>(vertex, pixel, vs, ps);
    case 10:
      return PutVariant<FXMaterial_DiffuseEnvmask_c>(vertex, pixel, vs, ps);
    case 11:
      return PutVariant<FXMaterial_Freeze_c>(vertex, pixel, vs, ps);
    case 14:
      return PutVariant<FXMaterial_Scroll_c>(vertex, pixel, vs, ps);
    case 15:
      return PutVariant<FXMaterial_ScrollComposite_c>(vertex, pixel, vs, ps);
    case 16:
      return PutVariant<FXMaterial_ScrollMask_c>(vertex, pixel, vs, ps);
    case 17:
      return PutVariant<FXMaterial_Shadow_c>(vertex, pixel, vs, ps);
    case 18:
      return PutVariant<FXMaterial_Solid_c>(vertex, pixel, vs, ps);
    case 19:
      return PutVariant<FXMaterial_Specular_c>(vertex, pixel, vs, ps);
    case 20:
      return PutVariant<FXMaterial_SpecularEnv_c>(vertex, pixel, vs, ps);
    case 21:
      return PutVariant<FXMaterial_SpecularEnvmask_c>(vertex, pixel, vs, ps);
  }
  FAIL() << "no mesh kind " << kind;
}

TEST_F(FXMaterialTest, EachKindBindsTheVariantOfItsIndexRule) {
  FXApplyParams_t params = {};
  params.m_iAlpha = 255;
  for (const IndexCase_t& c : kIndexCases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " path " << c.path << " pass " << c.pass);
    SetPath(c.path);
    // Fresh shaders for each case make the pointer comparison decisive: an index that is off by
    // one, or that hits an entry left by an earlier case, cannot return this pair.
    RenderVertexShader_c* vs = NewVertexShader();
    RenderPixelShader_c* ps = NewPixelShader();
    PutVariantOfKind(c.kind, c.vertex, c.pixel, vs, ps);
    FXMaterial_c* material = FXMaterialNew(c.kind);
    // SetPath has to come before this call, because Apply works out the index from the current
    // path as well as from the pass and the key.
    EXPECT_TRUE(material->Apply(c.pass, kKey, params));
    EXPECT_EQ(RenderGetCurrentVertexShader(), vs);
    EXPECT_EQ(RenderGetCurrentPixelShader(), ps);
    material->Release();
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FXMaterialTest, AKindWithoutItsVariantFailsOnceVisiblyAndSetsNothing) {
  // The kinds with precompiled variants have them since start-up: empty every table, so that
  // every kind is one without its variant.
  FXReleaseShaderTables();
  FXApplyParams_t params = {};
  params.m_iAlpha = 255;
  int kinds = 0;
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind) {
    FXMaterial_c* material = FXMaterialNew(kind);
    // A kind that could not be created would be passed over quietly here; the count checked after
    // the loop turns that into a failure.
    if (!material) continue;
    ++kinds;
    SCOPED_TRACE(material->GetKindInfo()->name);
    // The count is taken anew for each kind, since warnings from the kinds before it are still in
    // the list.
    size_t warnings = Warnings().size();
    Recording().Reset();
    EXPECT_FALSE(material->Apply(0, 0, params));
    // The second call uses a different key and must fail without a second warning, so a missing
    // variant that is drawn every frame does not flood the log.
    EXPECT_FALSE(material->Apply(0, kKey, params));
    EXPECT_EQ(Warnings().size(), warnings + 1);
    EXPECT_NE(Warnings().back().find(material->GetKindInfo()->name), std::string::npos);
    // Zero calls of these four types mean that Apply looks up its shaders before it touches
    // shaders, vertex constants or textures; a failed draw leaves the device as it was in those
    // respects.
    EXPECT_EQ(Count(D3D9CALL_SetVertexShader), 0);
    EXPECT_EQ(Count(D3D9CALL_SetPixelShader), 0);
    EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 0);
    EXPECT_EQ(Count(D3D9CALL_SetTexture), 0);
    material->Release();
  }
  EXPECT_EQ(kinds, FX_KIND_COUNT);

  // Another key finds the neighbouring entry empty, and a pass past the table is out of its range.
  SetPath(4);
  // For kind 18 the vertex index is the path times 8 plus the low key bits, 4 * 8 + 5 = 37, and
  // the pixel index is the path, 4. Key 5 therefore finds this entry, and key 6 looks at 38, which
  // is empty.
  PutVariant<FXMaterial_Solid_c>(37, 4, NewVertexShader(), NewPixelShader());
  FXMaterial_c* solid = FXMaterialNew(18);
  EXPECT_TRUE(solid->Apply(0, 5, params));
  EXPECT_FALSE(solid->Apply(0, 6, params));
  solid->Release();
  FXMaterial_c* twoPass = FXMaterialNew(21);
  // The path gives 4 * 512 and the pass 2 * 256, which add up to 2560. The index has to be
  // range-checked before the table is read, or this call would read beyond the array.
  EXPECT_FALSE(twoPass->Apply(2, 0, params));  // index 2560: past the table
  twoPass->Release();
}

}  // namespace
