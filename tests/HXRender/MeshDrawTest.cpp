// MeshDrawTest.cpp -- mesh drawing on the null device: whole instances in their passes, the
// indexed draws of stripped, listed and instanced fragments, light and bone constants, split
// buffers and shadow casters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "tests/HXRender/MeshTestSupport.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

constexpr int kDiffuse = 4;  // sets the light and bone registers
constexpr int kSolid = 18;   // sets the bone register only

class MeshDraw : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    m_pTexture = test::NewTexture(0xFFFFFFFFu);
    m_pMesh = std::make_unique<test::TestMesh_c>(1);
  }
  void TearDown() override {
    m_Instances.clear();
    m_pMesh.reset();
    RenderObjectRelease(m_pTexture);
    test::RenderNullTest::TearDown();
  }
  int Material(int kind, bool texture = true) {
    FXMaterial_c* material = test::NewMaterial(kind, texture ? m_pTexture : nullptr);
    int index = m_pMesh->AddMaterial(material);
    RenderObjectRelease(material);
    return index;
  }
  RenderMeshInstance_c* Instance(int matrices = 1) {
    m_Instances.push_back(std::make_unique<test::TestInstance_c>(*m_pMesh, matrices));
    return m_Instances.back()->m_pInstance;
  }
  // Draws the instance on its own, as the particle renderer does.
  void DrawNow(RenderMeshInstance_c* instance, bool shadowPass = false) {
    Recording().Reset();
    MeshDrawBegin();
    MeshDrawInstanceNow(instance, shadowPass);
    MeshDrawEnd();
  }
  static const float* VertexRegister(int reg) { return RenderGetVertexShaderShadow() + 4 * reg; }

  RenderTexture_c* m_pTexture = nullptr;
  std::unique_ptr<test::TestMesh_c> m_pMesh;
  std::vector<std::unique_ptr<test::TestInstance_c>> m_Instances;
};

TEST_F(MeshDraw, PrimitiveCountsOfStripsListsAndCopies) {
  struct Case {
    bool stripped;
    int indices;
    bool instanced;
    uint32_t copyMask;
    int draws;
    UINT primitives, vertices;
  };
  const Case cases[] = {
      {true, 10, false, 0, 1, 8, 4},           // a strip of 10 indices
      {false, 12, false, 0, 1, 4, 4},          // a list of 12
      {false, 6, true, 0b1011, 1, 6, 4 * 12},  // three copies of two triangles; the range spans all 12
      {false, 6, true, 0, 0, 0, 0},            // no copy in view
      {true, 2, false, 0, 0, 0, 0},            // a strip too short for a triangle
  };
  int material = Material(kDiffuse);
  for (const Case& c : cases) {
    m_pMesh = std::make_unique<test::TestMesh_c>(1);
    material = Material(kDiffuse);
    m_pMesh->AddFragment(material, c.indices);
    m_pMesh->m_Mesh.m_iFlags = c.stripped ? MESH_FLAG_STRIPPED : 0;
    RenderMeshInstance_c* instance = Instance();
    instance->m_bInstanced = c.instanced;
    instance->m_uCopyMask = c.copyMask;
    DrawNow(instance);
    ASSERT_EQ(static_cast<int>(Recording().Draws().size()), c.draws) << c.indices;
    if (!c.draws) continue;
    const D3D9DrawRecord_t& d = Recording().Draws()[0];
    EXPECT_EQ(d.eType, c.stripped ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST);
    EXPECT_EQ(d.uPrimitiveCount, c.primitives);
    EXPECT_EQ(d.uNumVertices, c.vertices);
    EXPECT_EQ(d.pIndices, m_pMesh->m_pIndexBuffer->GetBuffer());
    EXPECT_EQ(d.pStream0, m_pMesh->m_pVertexBuffer->GetBuffer());
    EXPECT_EQ(d.pDeclaration, RenderGetBuiltinFormat(9)->GetDeclaration()) << "the first fragment's format";
    m_Instances.clear();
  }
}

TEST_F(MeshDraw, PassesOfAWholeInstance) {
  m_pMesh->AddFragment(Material(kDiffuse));  // plain: first index 0
  int alpha = Material(kDiffuse);
  m_pMesh->m_Materials[static_cast<size_t>(alpha)]->m_iBlend = 3;
  m_pMesh->AddFragment(alpha);                      // alpha material: first index 6
  m_pMesh->AddFragment(Material(kDiffuse, false));  // no main texture: never drawn
  RenderMeshInstance_c* instance = Instance();
  DrawNow(instance);
  std::vector<UINT> drawn;
  for (const D3D9DrawRecord_t& d : Recording().Draws()) drawn.push_back(d.uStart);
  EXPECT_EQ(drawn, (std::vector<UINT>{0, 6})) << "opaque pass, then the alpha material";

  // At opacity 200 the opaque pass draws nothing; the plain fragment is faded: first its depth
  // with the solid material and no colour, then its colour where the depth is equal.
  instance->m_uColor = 0xC8FFFFFFu;
  DrawNow(instance);
  drawn.clear();
  for (const D3D9DrawRecord_t& d : Recording().Draws()) drawn.push_back(d.uStart);
  EXPECT_EQ(drawn, (std::vector<UINT>{6, 0, 0}));
  std::vector<uint64_t> writes = test::StateAtDraws(Recording(), D3DRS_COLORWRITEENABLE);
  EXPECT_EQ(writes[1], 0u);
  EXPECT_EQ(writes[2], 15u);
  EXPECT_EQ(test::StateAtDraws(Recording(), D3DRS_ZFUNC)[2], static_cast<uint64_t>(D3DCMP_EQUAL));
  EXPECT_EQ(MeshDrawGetMaterial(MESHDRAW_SOLID)->GetMainTexture()->m_pTexture, m_pTexture);
}

TEST_F(MeshDraw, LightsOncePerInstanceAndSection) {
  m_pMesh->AddFragment(Material(kDiffuse));
  m_pMesh->AddFragment(Material(kDiffuse));
  RenderMeshInstance_c* instance = Instance();
  const RenderMeshLight_t red = {{1.0f, 2.0f, 3.0f}, 12.0f, 2.0f, 0x00FF0000u, 2.0f};
  const RenderMeshLight_t pointless = {{0.0f, 0.0f, 0.0f}, 5.0f, 5.0f, 0x00FFFFFFu, 1.0f};
  instance->m_apLights[0] = &red;
  instance->m_apLights[2] = &pointless;
  DrawNow(instance);
  EXPECT_EQ(Recording().Draws().size(), 2u);
  const float* l0 = VertexRegister(30);
  EXPECT_EQ(l0[0], 1.0f);
  EXPECT_EQ(l0[2], 3.0f);
  EXPECT_FLOAT_EQ(l0[3], 0.3f);  // the luminance of pure red
  EXPECT_FLOAT_EQ(VertexRegister(31)[0], 2.0f);
  EXPECT_EQ(VertexRegister(31)[1], 0.0f);
  EXPECT_EQ(VertexRegister(33)[3], 1.0f) << "a missing light";
  EXPECT_EQ(VertexRegister(35)[0], 0.0f) << "a light of no range counts as missing";
  EXPECT_FLOAT_EQ(VertexRegister(46)[0], 1.0f / 100.0f);
  EXPECT_EQ(VertexRegister(46)[1], 1.0f);
  EXPECT_EQ(VertexRegister(46)[2], 1.0f);
  // Another light appears during the section: it takes effect in the next one.
  const RenderMeshLight_t blue = {{9.0f, 9.0f, 9.0f}, 2.0f, 1.0f, 0x000000FFu, 1.0f};
  Recording().Reset();
  MeshDrawBegin();
  MeshDrawInstanceNow(instance, false);
  instance->m_apLights[1] = &blue;
  MeshDrawInstanceNow(instance, false);
  EXPECT_EQ(VertexRegister(32)[0], 0.0f);
  MeshDrawEnd();
  MeshDrawBegin();
  MeshDrawInstanceNow(instance, false);
  EXPECT_EQ(VertexRegister(32)[0], 9.0f);
  MeshDrawEnd();
}

TEST_F(MeshDraw, KindsWithoutLightRegistersUploadNoLights) {
  m_pMesh->AddFragment(Material(kSolid));
  RenderMeshInstance_c* instance = Instance();
  const RenderMeshLight_t light = {{7.0f, 7.0f, 7.0f}, 2.0f, 1.0f, 0x00FFFFFFu, 1.0f};
  instance->m_apLights[0] = &light;
  const float marker[4] = {-5.0f, -5.0f, -5.0f, -5.0f};
  RenderSetVertexShaderConstants(30, marker, 1);
  DrawNow(instance);
  EXPECT_EQ(Recording().Draws().size(), 1u);
  EXPECT_EQ(VertexRegister(30)[0], -5.0f);
}

TEST_F(MeshDraw, BonePalettesFromTheFragment) {
  m_pMesh->AddFragment(Material(kDiffuse));
  m_pMesh->m_Mesh.m_iFlags = MESH_FLAG_SKINNED;
  MeshFragment_t& fragment = m_pMesh->Fragment(0);
  fragment.m_aPalette[0] = 0;   // the identity, whatever matrix 0 is
  fragment.m_aPalette[1] = 2;   // bone 2
  fragment.m_aPalette[2] = 40;  // a bone the instance does not have: the identity
  RenderMeshInstance_c* instance = Instance(3);
  m_Instances.back()->Translate(50.0f, 60.0f, 70.0f, 0);
  m_Instances.back()->Translate(1.0f, 2.0f, 3.0f, 2);
  instance->m_iBoneCount = 3;
  DrawNow(instance);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(VertexRegister(48 + row)[i], identity[row][i]) << "entry 0";
      EXPECT_EQ(VertexRegister(54 + row)[i], identity[row][i]) << "entry 2";
    }
  // Bone 2 as three rows of its first three columns: the translation in w.
  EXPECT_EQ(VertexRegister(51)[0], 1.0f);
  EXPECT_EQ(VertexRegister(51)[3], 1.0f);
  EXPECT_EQ(VertexRegister(52)[3], 2.0f);
  EXPECT_EQ(VertexRegister(53)[3], 3.0f);
}

TEST_F(MeshDraw, SplitBuffersByTheFragmentsIndex) {
  RenderVertexBuffer_c* second = RenderCreateVertexBuffer(64, sizeof(test::MeshVertex9_t), 0, false, false);
  RenderVertexBuffer_c* buffers[2] = {m_pMesh->m_pVertexBuffer, second};
  m_pMesh->m_Mesh.m_iFlags = MESH_FLAG_SPLIT;
  m_pMesh->m_Mesh.m_ppSplitBuffers = buffers;
  m_pMesh->m_Mesh.m_iSplitBufferCount = 2;
  int material = Material(kDiffuse);
  m_pMesh->AddFragment(material);
  m_pMesh->AddFragment(material);
  m_pMesh->AddFragment(material);
  m_pMesh->Fragment(0).m_iVertexBuffer = 1;
  m_pMesh->Fragment(1).m_iVertexBuffer = 7;  // not a buffer of the mesh: not drawn
  m_pMesh->Fragment(2).m_iVertexBuffer = 0;
  m_pMesh->Fragment(0).m_iBaseVertex = 5;
  RenderMeshInstance_c* instance = Instance();
  EXPECT_EQ(instance->m_uKeyWord, 0u) << "split meshes start with key word 0";
  DrawNow(instance);
  ASSERT_EQ(Recording().Draws().size(), 2u);
  EXPECT_EQ(Recording().Draws()[0].pStream0, second->GetBuffer());
  EXPECT_EQ(Recording().Draws()[0].iBaseVertex, 0) << "split fragments start at vertex 0";
  EXPECT_EQ(Recording().Draws()[1].pStream0, m_pMesh->m_pVertexBuffer->GetBuffer());
  RenderObjectRelease(second);
}

// A part of the terrain's shadow kind, which has no texture slot, is drawn in no pass.
TEST_F(MeshDraw, AMaterialWithoutATextureSlotIsNotDrawn) {
  int terrain = Material(13, false);
  ASSERT_EQ(m_pMesh->m_Materials[static_cast<size_t>(terrain)]->GetMainTexture(), nullptr);
  m_pMesh->m_Materials[static_cast<size_t>(terrain)]->SetFlags(FX_FLAG_CASTS_SHADOWS);
  m_pMesh->AddFragment(terrain);
  RenderMeshInstance_c* instance = Instance();
  for (bool shadowPass : {false, true}) {
    DrawNow(instance, shadowPass);
    EXPECT_TRUE(Recording().Draws().empty()) << (shadowPass ? "shadow pass" : "main pass");
  }
  instance->m_uColor = 0x80FFFFFFu;  // faded: the depth sweep would take its main texture
  DrawNow(instance);
  EXPECT_TRUE(Recording().Draws().empty());
}

TEST_F(MeshDraw, ShadowCastersWithTheShadowMaterial) {
  int caster = Material(kDiffuse);
  m_pMesh->m_Materials[static_cast<size_t>(caster)]->SetFlags(FX_FLAG_CASTS_SHADOWS);
  m_pMesh->AddFragment(caster);
  m_pMesh->AddFragment(Material(kDiffuse));
  RenderMeshInstance_c* instance = Instance();
  instance->m_uPartMask = 0;  // the shadow pass ignores the parts' mask
  DrawNow(instance, true);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  EXPECT_EQ(Recording().Draws()[0].uStart, 0u);
  EXPECT_TRUE(MeshDrawIsShadowPass());
  EXPECT_EQ(MeshDrawGetMaterial(MESHDRAW_SHADOW)->GetMainTexture()->m_pTexture, m_pTexture);

  // A mesh with its own shadow fragments and buffers draws those.
  test::TestMesh_c shadowMesh(2);
  MeshFragment_t shadowFragment = m_pMesh->Fragment(0);
  shadowFragment.m_iIndexOffset = 30;
  m_pMesh->m_Mesh.m_bHasShadowFragments = 1;
  m_pMesh->m_Mesh.m_iShadowFragmentCount = 1;
  m_pMesh->m_Mesh.m_pShadowFragments = &shadowFragment;
  m_pMesh->m_Mesh.m_pShadowVertexBuffer = shadowMesh.m_pVertexBuffer;
  m_pMesh->m_Mesh.m_pShadowIndexBuffer = shadowMesh.m_pIndexBuffer;
  DrawNow(instance, true);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  EXPECT_EQ(Recording().Draws()[0].uStart, 30u);
  EXPECT_EQ(Recording().Draws()[0].pIndices, shadowMesh.m_pIndexBuffer->GetBuffer());
  EXPECT_EQ(Recording().Draws()[0].pStream0, shadowMesh.m_pVertexBuffer->GetBuffer());
}

TEST_F(MeshDraw, ColourFactorsAndLuminance) {
  m_pMesh->AddFragment(Material(kDiffuse));
  RenderMeshInstance_c* instance = Instance();
  instance->m_uColor = 0x80FF8000u;
  float f[4];
  MeshInstanceColourFactors(instance, f);
  EXPECT_FLOAT_EQ(f[0], 1.0f);
  EXPECT_FLOAT_EQ(f[1], 128.0f / 255.0f);
  EXPECT_EQ(f[2], 0.0f);
  EXPECT_FLOAT_EQ(f[3], 1.0f) << "255 x s, not the opacity";
  m_pMesh->m_Mesh.m_iFlags = MESH_FLAG_SCENE_COLOUR;
  g_fSceneColorScale = 2.0f / 255.0f;
  MeshInstanceColourFactors(instance, f);
  EXPECT_FLOAT_EQ(f[0], 2.0f);
  EXPECT_FLOAT_EQ(f[3], 2.0f);
  g_fSceneColorScale = 1.0f / 255.0f;
  EXPECT_FLOAT_EQ(ColourLuminance(0x00FFFFFFu), 1.0f);
  EXPECT_FLOAT_EQ(ColourLuminance(0xFF00FF00u), 0.59f);
}

}  // namespace
