// MeshKindsGLTest.cpp -- mesh kinds drawn through the material system on the OpenGL device: a
// skinned, lit, textured and fogged quad of the diffuse kind; the depth pass with a cut-out; the
// shadow kind writing the shadow map of each path's form and a diffuse quad reading it back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXStartup.h"
#include "HXRender/FogParams.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantMeshSupport.h"

namespace {

using test::Camera;
using test::DrawMesh;
using test::Grid;
using test::Mesh_t;
using test::ObjectConstants;
using test::SkinnedVertex_t;
using test::UploadBones;
using test::White;

// Point light slots at c30 and their range factors at c46 as the mesh drawer fills them: light 0
// as given, the other slots empty.
void UploadLights(const float* position, const float* colour, float range) {
  for (int i = 0; i < 8; ++i) {
    const float p[4] = {i ? 0.0f : position[0], i ? 0.0f : position[1], i ? 0.0f : position[2],
                        i ? 0.0f : 0.30f * colour[0] + 0.59f * colour[1] + 0.11f * colour[2]};
    const float c[4] = {i ? 0.0f : colour[0], i ? 0.0f : colour[1], i ? 0.0f : colour[2], i ? 1.0f : 0.0f};
    RenderSetVertexShaderConstants(30 + 2 * i, p, 1);
    RenderSetVertexShaderConstants(31 + 2 * i, c, 1);
  }
  const float ranges[8] = {1.0f / (range * range), 1, 1, 1, 1, 1, 1, 1};
  RenderSetVertexShaderConstants(46, ranges, 2);
}

class MeshKindsGLTest : public test::VariantGLTest {
 protected:
  static void Begin(D3DCOLOR background) {
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
  }
};

TEST_F(MeshKindsGLTest, DiffuseQuadSkinnedLitTexturedFogged) {
  StartOnPath(2);
  Camera();
  const float sun[4] = {0.3f, -0.4f, 1.0f, 0.0f}, sunColour[4] = {0.9f, 0.8f, 0.6f, 1.0f},
              ambient[4] = {0.15f, 0.15f, 0.2f, 1.0f};
  FXSetLight(sun, sunColour, ambient, 1.0f);
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = 1;
  fog.m_uColour = 0xFF406080;
  fog.m_fStart = 2.5f;
  fog.m_fEnd = 4.5f;
  fog.m_fEndFactor = 0.2f;
  FXSetFog(&fog);
  FXEnableShadowMap(0);

  FXMaterial_c* material = FXMaterialNew(4);
  ASSERT_NE(material, nullptr);
  RenderTexture_c* checks = test::CheckTexture(0xFFE0E0E0, 0xFF905030, 4);
  material->SetTexture("texDiffuse", checks);
  const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f}, luminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f};
  material->SetColor("cDiffuse", diffuse);
  material->SetColor("cLuminosity", luminosity);
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);

  // Two bones: the right edge swung back and up, the quad bending between.
  std::vector<D3DXMATRIX> bones(2);
  D3DXMatrixIdentity(&bones[0]);
  D3DXMATRIX turn, lift;
  D3DXMatrixRotationY(&turn, 0.7f);
  D3DXMatrixTranslation(&lift, 0.2f, 0.25f, 0.1f);
  D3DXMatrixMultiply(&bones[1], &turn, &lift);
  const Mesh_t quad = Grid(8, -1.0f, 1.0f, -0.9f, 0.9f, 0.0f, 2);
  // A reddish point light just before the upper left of the quad, reaching 0.9 far.
  const float lightPosition[3] = {-0.5f, 0.45f, -0.45f}, lightColour[3] = {1.5f, 0.4f, 0.1f};

  // Two bones, the fog field of the fog mode, four point lights (or none).
  auto draw = [&](uint32_t lights, bool fogged) {
    std::vector<uint32_t> pixels;
    FXSetFog(fogged ? &fog : nullptr);
    Begin(0xFF203040);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    ObjectConstants(false);
    const uint32_t key = 2 | (FXGetGlobalKeyWord() & 0xC0u) | lights << 8;
    EXPECT_EQ(key & 0xC0u, 1u << 6) << "fog mode 1 (and no fog) is the squared-distance fog field";
    EXPECT_TRUE(material->Apply(0, key, White()));
    EXPECT_EQ(g_iFXBoneRegister, 48);
    EXPECT_EQ(g_iFXOmniRegister, 30);
    UploadBones(bones);
    UploadLights(lightPosition, lightColour, 0.9f);
    DrawMesh(quad);
    RenderEndScene();
    return test::ReadBackBuffer();
  };
  const std::vector<uint32_t> pixels = draw(1, true);
  test::ExpectReference("diffuse_quad", pixels, test::kGLSize, test::kGLSize, 3);

  // The point light brightens the upper left only, mostly in red; the fog greys the flat left
  // side, farther from the camera, more than the right side that the second bone swings nearer.
  const std::vector<uint32_t> unlit = draw(0, true), clear = draw(1, false);
  auto channel = [](uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); };
  int redder = 0, far = 0;
  for (int y = 0; y < test::kGLSize; ++y) {
    for (int x = 0; x < test::kGLSize; ++x) {
      const int i = y * test::kGLSize + x;
      const int red = channel(pixels[i], 16) - channel(unlit[i], 16);
      const int blue = channel(pixels[i], 0) - channel(unlit[i], 0);
      EXPECT_GE(red, -1);
      if (x < 32 && y < 32 && red > 8) {
        ++redder;
        EXPECT_GE(red, blue) << x << ", " << y;
      }
      // Beyond the light's reach: the right third and the bottom eighth.
      if ((x >= 44 || y >= 56) && red > 1) ++far;
    }
  }
  EXPECT_GT(redder, 100);
  EXPECT_EQ(far, 0);
  auto fogShift = [&](int x, int y) {
    const int i = y * test::kGLSize + x;
    return std::abs(channel(pixels[i], 0) - channel(clear[i], 0)) +
           std::abs(channel(pixels[i], 16) - channel(clear[i], 16));
  };
  EXPECT_GT(fogShift(12, 32), fogShift(50, 32) + 10);

  material->Release();
  checks->Release();
}

TEST_F(MeshKindsGLTest, DepthPassWritesDistancesWithACutOut) {
  StartOnPath(2);
  Camera();
  FXSetFog(nullptr);
  FXEnableShadowMap(0);
  FXMaterial_c* depth = FXMaterialNew(3);
  ASSERT_NE(depth, nullptr);
  // The cut-out texture: opaque checks and holes of alpha 0; the alpha cut is 128.
  RenderTexture_c* holes = test::CheckTexture(0xFFFFFFFF, 0x00FFFFFF, 4);
  depth->m_iAlphaCut = 128;
  depth->SetFlags(depth->GetFlags() | FX_FLAG_TWO_SIDED);
  std::vector<D3DXMATRIX> bones(1);
  D3DXMatrixIdentity(&bones[0]);
  // Distances of about 0.6 (near quad, cut out) and 0.9 (a slanted far quad, whole).
  const Mesh_t near = Grid(2, -0.25f, 0.05f, -0.2f, 0.2f, -2.4f, 1);
  Mesh_t far = Grid(4, -0.1f, 0.35f, -0.3f, 0.3f, -2.3f, 1);
  for (SkinnedVertex_t& v : far.vertices) v.z = static_cast<int16_t>(v.z + v.x / 2);  // farther to the right

  Begin(0xFF000000);
  FXSetGlobalConstants();
  FXBeginDraw(false);
  ObjectConstants(false);
  ASSERT_TRUE(depth->Apply(0, 1, White()));
  UploadBones(bones);
  DrawMesh(far);
  depth->SetTexture("texDiffuse", holes);
  ASSERT_TRUE(depth->Apply(0, 1 | 8, White())) << "the option bit selects the cut-out";
  UploadBones(bones);
  DrawMesh(near);
  RenderEndScene();
  const std::vector<uint32_t> pixels = test::ReadBackBuffer();
  test::ExpectReference("depth_pass", pixels, test::kGLSize, test::kGLSize, 3);
  // The distance is Euclidean in red, green and blue alike.
  for (uint32_t p : pixels) {
    EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
    EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
  }
  depth->Release();
  holes->Release();
}

// The shadow map of a path: the shadow kind draws a caster into it from the sun, then a diffuse
// quad behind the caster reads it back.
void ShadowScene(int path, const char* reference) {
  SCOPED_TRACE(reference);
  const D3DXVECTOR3 sunDirection(0.35f, -0.25f, 1.0f);
  D3DXVECTOR3 sunUnit;
  D3DXVec3Normalize(&sunUnit, &sunDirection);
  const D3DXVECTOR3 centre(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  const D3DXVECTOR3 lightEye = centre - sunUnit * 4.0f;
  D3DXMATRIX lightView, lightProjection, lightViewProjection;
  D3DXMatrixLookAtLH(&lightView, &lightEye, &centre, &up);
  D3DXMatrixOrthoLH(&lightProjection, 3.0f, 3.0f, 1.0f, 8.0f);
  D3DXMatrixMultiply(&lightViewProjection, &lightView, &lightProjection);
  // The depth plane: the distance along the sun from its eye, in eighths.
  const float plane[4] = {sunUnit.x / 8.0f, sunUnit.y / 8.0f, sunUnit.z / 8.0f,
                          -(sunUnit.x * lightEye.x + sunUnit.y * lightEye.y + sunUnit.z * lightEye.z) / 8.0f};

  const int size = 64;
  ScreenSetShadowMapSize(size);
  RenderTarget_c* colour = nullptr;
  RenderTarget_c* depth = nullptr;
  RenderTextureObject_c* map = nullptr;
  if (path == 0) {
    colour = RenderCreateRenderTarget(size, size, D3DFMT_R5G6B5, false, false);
    depth = RenderCreateRenderTarget(size, size, D3DFMT_D24S8, true, false);
    map = depth;
  } else {
    colour = RenderCreateRenderTarget(size, size, path == 1 ? D3DFMT_A8R8G8B8 : D3DFMT_R32F, false, false);
    depth = RenderCreateRenderTarget(size, size, D3DFMT_D16, true, false);
    map = colour;
  }

  // The caster: a small quad between the sun and the receiver.
  FXMaterial_c* shadow = FXMaterialNew(17);
  shadow->SetFlags(shadow->GetFlags() | FX_FLAG_TWO_SIDED);
  const Mesh_t caster = Grid(2, -0.5f, 0.1f, -0.3f, 0.3f, -0.9f, 1);
  std::vector<D3DXMATRIX> bones(1);
  D3DXMatrixIdentity(&bones[0]);
  RenderBeginFrame();
  RenderBeginScene();
  RenderSetRenderTarget(colour, depth);
  RenderSetViewport(nullptr);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
  FXEnableShadowMap(2);
  FXSetViewProjMatrix(lightViewProjection);
  FXSetFrameVector(plane[0], plane[1], plane[2], plane[3]);
  FXSetGlobalConstants();
  FXBeginDraw(true);
  ObjectConstants(true);
  ASSERT_TRUE(shadow->Apply(0, 1, White()));
  UploadBones(bones);
  DrawMesh(caster);

  // The receiver, with the shadow map's texture coordinates, compared depth and w in c4-c7.
  RenderTarget_c* screen = RenderGetDefaultColorBuffer();
  RenderTarget_c* screenDepth = RenderGetDefaultZBuffer();
  RenderSetRenderTarget(screen, screenDepth);
  RenderSetViewport(nullptr);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
  D3DXMATRIX columns;
  D3DXMatrixTranspose(&columns, &lightViewProjection);
  const float* clip = &columns.m[0][0];  // row i: the clip coordinate i
  const float bias = 0.01f;
  D3DXMATRIX texture;  // p x texture = (u, v, compared depth, w)
  for (int i = 0; i < 4; ++i) {
    texture.m[i][0] = 0.5f * clip[i] + 0.5f * clip[12 + i];
    texture.m[i][1] = -0.5f * clip[4 + i] + 0.5f * clip[12 + i];
    texture.m[i][2] = (path == 0 ? clip[8 + i] : plane[i]) - (i == 3 ? bias : 0.0f);
    texture.m[i][3] = clip[12 + i];
  }
  FXSetShadowMap(map, &texture);
  FXEnableShadowMap(1);
  Camera();
  const float sun[4] = {sunUnit.x, sunUnit.y, sunUnit.z, 0.0f}, sunColour[4] = {0.9f, 0.9f, 0.8f, 1.0f},
              ambient[4] = {0.2f, 0.2f, 0.25f, 1.0f};
  FXSetLight(sun, sunColour, ambient, 1.0f);
  FXSetGlobalConstants();
  FXBeginDraw(false);
  ObjectConstants(false);
  FXMaterial_c* receiver = FXMaterialNew(4);
  RenderTexture_c* checks = test::CheckTexture(0xFFF0F0F0, 0xFFB0B0B0, 8);
  receiver->SetTexture("texDiffuse", checks);
  const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f}, luminosity[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  receiver->SetColor("cDiffuse", diffuse);
  receiver->SetColor("cLuminosity", luminosity);
  receiver->SetFloat("fShadowTransp", 0.8f);
  receiver->SetFlags(receiver->GetFlags() | FX_FLAG_TWO_SIDED);
  FXMeshInstanceInfo_t instance = {};
  instance.m_iMeshFlags = FX_MESH_SKINNED;
  const uint32_t key = receiver->GetShaderKey(instance);
  ASSERT_EQ(key & 0x807u, 0x801u) << "one bone and the shadow bit";
  ASSERT_TRUE(receiver->Apply(0, key, White()));
  UploadBones(bones);
  DrawMesh(Grid(6, -1.2f, 1.2f, -1.0f, 1.0f, 0.4f, 1));
  RenderEndScene();
  const std::vector<uint32_t> pixels = test::ReadBackBuffer();
  test::ExpectReference(reference, pixels, test::kGLSize, test::kGLSize, 3);
  // The caster's shadow keeps 1 - 2 x 0.4 of the sun: a patch far darker than the lit checks.
  int dark = 0;
  for (uint32_t p : pixels) dark += p != 0xFF203040u && (p >> 8 & 0xFF) < 0x70;
  EXPECT_GT(dark, 40);
  EXPECT_LT(dark, 400);

  FXSetShadowMap(nullptr, nullptr);
  FXEnableShadowMap(0);
  for (RenderObject_c* object : {static_cast<RenderObject_c*>(shadow), static_cast<RenderObject_c*>(receiver),
                                 static_cast<RenderObject_c*>(checks), static_cast<RenderObject_c*>(colour),
                                 static_cast<RenderObject_c*>(depth), static_cast<RenderObject_c*>(screen),
                                 static_cast<RenderObject_c*>(screenDepth)})
    object->Release();
}

TEST_F(MeshKindsGLTest, ShadowMapOfEachPathDarkensTheReceiver) {
  for (int path : {0, 1, 2}) {
    StartOnPath(path);
    ShadowScene(path, path == 0 ? "shadow_path0" : path == 1 ? "shadow_path1" : "shadow_path2");
  }
}

}  // namespace
