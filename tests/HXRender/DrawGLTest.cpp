// DrawGLTest.cpp -- drawing on the OpenGL device (Mesa, off-screen), compared with small reference
// images: immediate-mode primitives, a frame of textured and blended quads through the draw queue,
// and each screen pass on a known picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/HXRender/MeshTestSupport.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and interpolation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

class DrawGL : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    ASSERT_EQ(RenderGetVideoMode()->m_iWidth, kEdge);
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
  }
  void TearDown() override {
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    test::RenderNullTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }

  static std::vector<uint32_t> ReadDisplay() { return test::ReadRenderTarget(RenderDefaultColorBufferObject()); }
  static void ExpectReference(const std::vector<uint32_t>& pixels, const char* name) {
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXRender/reference/") + name, pixels, kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[y * kEdge + x] & 0xFFFFFF;
  }

  // A rectangle in clip coordinates (x right, y up), immediate mode with identity transforms.
  static void Rectangle(float x0, float y0, float x1, float y1, uint32_t argb) {
    DrawColor(&argb);
    DrawPrimBegin(D3DPT_TRIANGLEFAN);
    DrawTexCoord(0, 1);
    DrawVertex3(x0, y0, 0.5f);
    DrawTexCoord(1, 1);
    DrawVertex3(x1, y0, 0.5f);
    DrawTexCoord(1, 0);
    DrawVertex3(x1, y1, 0.5f);
    DrawTexCoord(0, 0);
    DrawVertex3(x0, y1, 0.5f);
    DrawPrimEnd();
  }
  // The known picture of the pass tests into the current target: four coloured quadrants, a white
  // bar across the middle and a black square in the lower right quadrant.
  static void Picture() {
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    DrawBegin();
    DrawSetDefaults();
    DrawSetZFunc(D3DCMP_ALWAYS);
    DrawSetCullMode(D3DCULL_NONE);
    DrawSetBlendFunc(D3DBLEND_ONE, D3DBLEND_ZERO);
    Rectangle(-1, 0, 0, 1, 0xFFC03020u);
    Rectangle(0, 0, 1, 1, 0xFF20A040u);
    Rectangle(-1, -1, 0, 0, 0xFF3050D0u);
    Rectangle(0, -1, 1, 0, 0xFFD0C040u);
    Rectangle(-1, -0.125f, 1, 0.125f, 0xFFFFFFFFu);
    Rectangle(0.375f, -0.75f, 0.75f, -0.375f, 0xFF000000u);
    DrawEnd();
  }
};

// A textured, half-transparent rectangle and lines, drawn in pixels through an orthographic
// projection.
TEST_F(DrawGL, ImmediateLineAndRectangle) {
  const uint32_t checker[4] = {0xFFFFFFFFu, 0xFF404040u, 0xFF404040u, 0xFFFFFFFFu};
  RenderTexture_c* texture = RenderCreateTexture(2, 2, D3DFMT_A8R8G8B8, checker, D3DPOOL_MANAGED, 3, 1);
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102040u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, kEdge, kEdge, 0.0f, -1.0f, 1.0f);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetTexture(texture);
  DrawSetFiltering(false);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  DrawSetAlphaRef(0.0f);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  DrawColorARGB(0x80, 0xFF, 0xC0, 0x80);
  // Edges between pixel centres, so that no pixel lies on an edge.
  const float corners[6][4] = {{7.5f, 7.5f, 0, 0}, {39.5f, 7.5f, 1, 0},  {39.5f, 39.5f, 1, 1},
                               {7.5f, 7.5f, 0, 0}, {39.5f, 39.5f, 1, 1}, {7.5f, 39.5f, 0, 1}};
  for (const float* c : corners) {
    DrawTexCoord(c[2], c[3]);
    DrawVertex3(c[0], c[1], 0.5f);
  }
  DrawPrimEnd();
  DrawSetTexture(nullptr);
  DrawPrimBegin(D3DPT_LINELIST);
  DrawColorARGB(0xFF, 0xFF, 0x20, 0x20);
  DrawVertex3(4.0f, 56.0f, 0.5f);
  DrawVertex3(60.0f, 56.0f, 0.5f);
  DrawColorARGB(0xFF, 0x20, 0xFF, 0x20);
  DrawVertex3(48.0f, 4.0f, 0.5f);
  DrawVertex3(60.0f, 48.0f, 0.5f);
  DrawPrimEnd();
  DrawEnd();
  std::vector<uint32_t> pixels = ReadDisplay();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // Half of the tinted texel over the background, both checker texels.
  EXPECT_NEAR(static_cast<int>(At(pixels, 12, 12) >> 16), (0xFF + 0x10) / 2, 3);
  EXPECT_NEAR(static_cast<int>(At(pixels, 36, 12) >> 16), (0x40 + 0x10) / 2, 3);
  EXPECT_EQ(At(pixels, 20, 56), 0xFF2020u) << "the horizontal line";
  EXPECT_EQ(At(pixels, 2, 2), 0x102040u);
  ExpectReference(pixels, "draw_line_rect.ppm");
  texture->Release();
}

// Opaque textured quads, a blending quad over them and a faded one, through the draw queue with
// the diffuse kind's own shaders, into the display buffer with its depth buffer.
TEST_F(DrawGL, DrawQueueFrameOfTexturedAndBlendedQuads) {
  const uint32_t checker[4] = {0xFFE0E0E0u, 0xFF606060u, 0xFF606060u, 0xFFE0E0E0u};
  RenderTexture_c* stone = RenderCreateTexture(2, 2, D3DFMT_A8R8G8B8, checker, D3DPOOL_MANAGED, 3, 1);
  RenderTexture_c* red = test::NewTexture(0xFFFF4020u);
  RenderTexture_c* blue = test::NewTexture(0xFF3060FFu);

  const float sun[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // shining away from the viewer, onto the quads
  const float light[3] = {0.8f, 0.8f, 0.8f};
  const float ambient[3] = {0.2f, 0.2f, 0.2f};
  FXSetLight(sun, light, ambient, 0.0f);
  D3DXMATRIX viewProjection;
  D3DXMatrixOrthoLH(&viewProjection, 4.0f, 4.0f, 0.0f, 10.0f);
  FXSetViewProjMatrix(viewProjection);
  FXSetCameraPosition(0.0f, 0.0f, -5.0f);

  struct Quad {
    RenderTexture_c* texture;
    uint32_t blend, alpha, opacity;
    float x, y, z;
  };
  const Quad quads[] = {
      {stone, 0, 255, 255, -0.9f, 0.9f, 5.0f},  // opaque, upper left
      {red, 0, 255, 255, 0.9f, 0.9f, 5.0f},     // opaque, upper right
      {stone, 0, 255, 255, 0.0f, -0.9f, 6.0f},  // opaque, below, farther
      {blue, 3, 128, 255, 0.0f, 0.0f, 4.0f},    // alpha blending, in the middle over the others
      {red, 0, 255, 100, 0.5f, -0.9f, 4.5f},    // faded by its opacity, over the lower quad
  };
  std::vector<std::unique_ptr<test::TestMesh_c>> meshes;
  std::vector<std::unique_ptr<test::TestInstance_c>> instances;
  for (const Quad& q : quads) {
    meshes.push_back(std::make_unique<test::TestMesh_c>(static_cast<uint32_t>(meshes.size() + 1)));
    test::TestMesh_c& mesh = *meshes.back();
    for (int i = 0; i < mesh.m_pVertexBuffer->GetItemCount(); ++i) {
      auto* v = static_cast<test::MeshVertex9_t*>(mesh.m_pVertexBuffer->Lock(i, 1, 0));
      // Rigid meshes keep positions packed into 0..1; the object matrix unpacks them to -1..1.
      v->x = (v->x * 0.8f + 1.0f) * 0.5f;
      v->y = (v->y * 0.8f + 1.0f) * 0.5f;
      v->z = 0.5f;
      v->normal = 0xFF808000u;  // (0, 0, -1): towards the viewer (the alpha carries the bias)
      mesh.m_pVertexBuffer->Unlock();
    }
    FXMaterial_c* material = test::NewMaterial(4, q.texture);
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    material->SetColor("cDiffuse", diffuse);
    material->SetColor("cLuminosity", none);
    material->SetFlags(FX_FLAG_TWO_SIDED);
    material->m_iBlend = q.blend;
    material->m_iAlpha = q.alpha;
    mesh.AddMaterial(material);
    RenderObjectRelease(material);
    mesh.AddFragment(0, 6);
    instances.push_back(std::make_unique<test::TestInstance_c>(mesh));
    instances.back()->Translate(q.x, q.y, q.z);
    instances.back()->m_pInstance->m_uColor = q.opacity << 24 | 0xFFFFFF;
  }

  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  for (auto& instance : instances) DrawQueueAddMeshInstance(instance->m_pInstance, 0, 0);
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  MeshDrawBegin();
  DrawQueueFlushOtherLists(false);
  MeshDrawEnd();
  DrawQueueClear();
  std::vector<uint32_t> pixels = ReadDisplay();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  EXPECT_EQ(At(pixels, 1, 1), 0x202020u) << "the background";
  ExpectReference(pixels, "draw_queue_frame.ppm");
  instances.clear();
  meshes.clear();
  stone->Release();
  red->Release();
  blue->Release();
}

TEST_F(DrawGL, ResolveWithRefractionAndGlow) {
  ScreenSetBuffers(SCREEN_FLAG_REFRACTION | SCREEN_FLAG_GLOW);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  Picture();
  // Refraction offsets: the left half shifts the scene by a few pixels, the right half not.
  ScreenSetTarget(SCREEN_REFRACTION_BUFFER);
  RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetBlendFunc(D3DBLEND_ONE, D3DBLEND_ZERO);
  Rectangle(-1, -1, 0, 1, 0xFF060300u);
  DrawEnd();
  // Something bright glows in the upper right.
  ScreenSetTarget(SCREEN_GLOW_BUFFER);
  RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  Rectangle(0.25f, 0.25f, 0.75f, 0.75f, 0xFFFFE080u);
  DrawEnd();
  ScreenResolve(SCREEN_RESOLVE_REFRACTION | SCREEN_RESOLVE_GLOW, nullptr);
  std::vector<uint32_t> pixels = ReadDisplay();
  ExpectReference(pixels, "screen_resolve.ppm");
}

TEST_F(DrawGL, LightningPass) {
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  Picture();
  ScreenLightningPass(g_ScreenLightningParams);
  std::vector<uint32_t> pixels = ReadDisplay();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // The yellow quadrant (luminance 0.72) gets the flash colour (0, 0.4, 0.8) x its level 0.77 x 0.12
  // added; black stays black.
  uint32_t yellow = At(pixels, 40, 40);
  EXPECT_NEAR(static_cast<int>(yellow >> 16), 0xD0, 2);
  EXPECT_NEAR(static_cast<int>((yellow >> 8) & 0xFF), 0xC9, 2);
  EXPECT_NEAR(static_cast<int>(yellow & 0xFF), 0x53, 2);
  EXPECT_EQ(At(pixels, 50, 50), 0u);
  ExpectReference(pixels, "screen_lightning.ppm");
}

TEST_F(DrawGL, ColourCorrectionPass) {
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  Picture();
  ScreenColorCorrectionPass(g_ScreenColorCorrectionParams);
  std::vector<uint32_t> pixels = ReadDisplay();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // f + 0.1 f + 0.1 f^2 of the red quadrant (0.75, 0.19, 0.13).
  uint32_t red = At(pixels, 8, 8);
  EXPECT_NEAR(static_cast<int>(red >> 16), 226, 2);
  EXPECT_NEAR(static_cast<int>((red >> 8) & 0xFF), 54, 2);
  EXPECT_NEAR(static_cast<int>(red & 0xFF), 36, 2);
  ExpectReference(pixels, "screen_colour_correction.ppm");
}

TEST_F(DrawGL, ZoomBlur) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  Picture();
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  const float vector[3] = {0.05f, 0.0f, 0.5f};
  ScreenSetZoomBlurParams(vector, 1.0f, 0.0f);
  const float rectangle[4] = {0.25f, 0.25f, 0.75f, 0.75f};
  ScreenZoomBlur(4, rectangle);
  ExpectReference(ReadDisplay(), "screen_zoom.ppm");
}

TEST_F(DrawGL, GhostBlur) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  Picture();
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ScreenGhostBlur(3, 6.0f, 0.0f, 1.0f);
  ExpectReference(ReadDisplay(), "screen_ghost.ppm");
}

}  // namespace
