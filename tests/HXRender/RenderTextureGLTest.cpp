// RenderTextureGLTest.cpp -- the texture families on the OpenGL device (Mesa, off-screen): written by
// pixels, by lock and by render, read back through an off-screen surface, and again after a
// device re-creation.
#include <cstring>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

constexpr int kEdge = 8;

struct Vertex322_t {
  float x, y, z;
  DWORD colour;
  float u, v;
};

class RenderTextureGLTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderPresetMode_t preset = {640, 480, 1};
    RenderSetPresetMode(preset);
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }

  // The quad over the whole of an 8 x 8 target, one texel a pixel: Direct3D puts pixel centres on
  // whole coordinates, so it reaches half a pixel left and up.
  static void QuadVertices(Vertex322_t out[4]) {
    const float l = -1.0f - 1.0f / kEdge, r = 1.0f - 1.0f / kEdge, t = 1.0f + 1.0f / kEdge,
                b = -1.0f + 1.0f / kEdge;
    const Vertex322_t quad[4] = {{l, t, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f},
                                 {r, t, 0.5f, 0xFFFFFFFF, 1.0f, 0.0f},
                                 {r, b, 0.5f, 0xFFFFFFFF, 1.0f, 1.0f},
                                 {l, b, 0.5f, 0xFFFFFFFF, 0.0f, 1.0f}};
    std::memcpy(out, quad, sizeof(quad));
  }

  // Draws the texture with the buffers over the whole of the target and reads the target back.
  static std::vector<uint32_t> DrawAndRead(RenderTextureObject_c* texture, RenderTarget_c* target,
                                           RenderVertexBuffer_c* vertices, RenderIndexBuffer_c* indices) {
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    RenderSetTransform(D3DTS_WORLD, &identity);
    RenderSetTransform(D3DTS_VIEW, &identity);
    RenderSetTransform(D3DTS_PROJECTION, &identity);
    RenderSetRenderTarget(target, nullptr);
    D3DVIEWPORT9 viewport = {0, 0, kEdge, kEdge, 0.0f, 1.0f};
    RenderSetViewport(&viewport);
    RenderBeginScene();
    RenderSetRenderState(D3DRS_LIGHTING, FALSE);
    RenderSetRenderState(D3DRS_ZENABLE, FALSE);
    RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    RenderSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    RenderSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    RenderSetPointFilter(0);
    texture->Bind(0);
    g_pD3DDevice->SetFVF(322);
    vertices->Bind(0, 0);
    indices->Bind();
    EXPECT_EQ(g_pD3DDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    RenderEndScene();
    std::vector<uint32_t> pixels = test::ReadRenderTarget(target);
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), nullptr);
    return pixels;
  }
};

std::vector<uint32_t> Checker(uint32_t a, uint32_t b) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) pixels.push_back((x / 2 + y / 2) % 2 ? b : a);
  return pixels;
}

}  // namespace

TEST_F(RenderTextureGLTest, FamiliesAndBuffersDrawBeforeAndAfterDeviceLoss) {
  // Static buffers keep their contents across the re-creation; the dynamic one is refilled.
  RenderVertexBuffer_c* vb = RenderCreateVertexBuffer(4, sizeof(Vertex322_t), 322, false, false);
  QuadVertices(static_cast<Vertex322_t*>(vb->Lock(0, 4, 0)));
  vb->Unlock();
  RenderVertexBuffer_c* dynamicVb = RenderCreateVertexBuffer(4, sizeof(Vertex322_t), 322, true, false);
  RenderIndexBuffer_c* ib = RenderCreateIndexBuffer(6, false);
  const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(ib->Lock(0, 6, 0), order, sizeof(order));
  ib->Unlock();
  RenderTarget_c* target = RenderCreateRenderTarget(kEdge, kEdge, D3DFMT_A8R8G8B8, false, false);
  ASSERT_NE(target->GetTexture(), nullptr);

  // A texture from pixels in memory keeps them across the re-creation.
  std::vector<uint32_t> checker = Checker(0xFFE08020, 0xFF2040C0);
  RenderTexture_c* memory =
      RenderCreateTexture(kEdge, kEdge, D3DFMT_A8R8G8B8, checker.data(), D3DPOOL_MANAGED, 3, 1);
  EXPECT_EQ(DrawAndRead(memory, target, vb, ib), checker);

  // A dynamic texture is written by lock; after the re-creation it is there again, empty.
  RenderDynamicTexture_c* dynamic = RenderCreateDynamicTexture(kEdge, kEdge, D3DFMT_A8R8G8B8, 1);
  int pitch = 0;
  auto* bits = static_cast<uint8_t*>(dynamic->LockRect(0, &pitch));
  ASSERT_NE(bits, nullptr);
  for (int y = 0; y < kEdge; ++y) std::memcpy(bits + y * pitch, &checker[y * kEdge], kEdge * 4);
  dynamic->UnlockRect();
  EXPECT_EQ(DrawAndRead(dynamic, target, vb, ib), checker);

  // A target is written by render and read as a texture by the next draw.
  RenderTarget_c* second = RenderCreateRenderTarget(kEdge, kEdge, D3DFMT_A8R8G8B8, false, false);
  EXPECT_EQ(DrawAndRead(memory, second, vb, ib), checker);
  EXPECT_EQ(DrawAndRead(second, target, vb, ib), checker);

  RenderRecreateDevice();
  ASSERT_NE(target->GetTexture(), nullptr);
  EXPECT_EQ(DrawAndRead(memory, target, vb, ib), checker) << "rebuilt from its pixel copy";
  ASSERT_NE(dynamic->GetTexture(), nullptr);
  ASSERT_NE(second->GetTexture(), nullptr);
  std::vector<uint32_t> cleared = DrawAndRead(second, target, vb, ib);
  ASSERT_EQ(cleared.size(), checker.size());
  EXPECT_EQ(cleared[0], 0u) << "a rebuilt target starts black with alpha 0";
  QuadVertices(static_cast<Vertex322_t*>(dynamicVb->Lock(0, 4, 0)));
  dynamicVb->Unlock();
  EXPECT_EQ(DrawAndRead(memory, target, dynamicVb, ib), checker) << "the dynamic buffer, refilled";
  dynamicVb->Release();
  ib->Release();
  vb->Release();
  second->Release();
  dynamic->Release();
  memory->Release();
  target->Release();
}
