// RenderStateCacheTest.cpp -- states reach the device only when they change within a scene.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Drives the state setters against the null device and checks them from two sides: the calls that
// the recording counted, and the values that the device's own Get functions hand back. A state
// that was skipped shows only in the first, a value changed on its way shows in either. The
// fixture starts the render layer and then empties the recording, so counts begin with the test's
// own calls. Tests that depend on device creation shut the layer down and start it again
// themselves. Others reset the recording midway, and their later counts start from there.
class RenderStateCacheTest : public test::RenderNullTest {
 protected:
  // The base has to run first, since it picks the null backend and makes the window that
  // RenderInit uses. The recording belongs to the device, so it can be reset only after
  // RenderInit; the reset drops the states sent while the device was created.
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    Recording().Reset();
  }

  // The values the device got for a render state, in order.
  static std::vector<uint64_t> SentRenderState(D3DRENDERSTATETYPE state) {
    std::vector<uint64_t> values;
    // In a SetRenderState record, a is the state and b the value. Filtering by state keeps other
    // states' calls out of the result, which a plain Count would include.
    for (const D3D9CallRecord_t& call : Recording().Calls(D3D9CALL_SetRenderState))
      if (call.a == state) values.push_back(call.b);
    return values;
  }
};

TEST_F(RenderStateCacheTest, RepeatedValueReachesTheDeviceOncePerScene) {
  RenderBeginScene();
  RenderSetRenderState(D3DRS_ZENABLE, 1);
  RenderSetRenderState(D3DRS_ZENABLE, 1);
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 1);
  RenderSetRenderState(D3DRS_ZENABLE, 0);
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 2);
  RenderEndScene();
  // So far 1 was sent, its repeat skipped and 0 sent, which makes two calls. This 0 equals the
  // last value and still goes out as the third.
  RenderSetRenderState(D3DRS_ZENABLE, 0);  // EndScene forgot every value
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 3);
  RenderPresent(nullptr);
  RenderSetRenderState(D3DRS_ZENABLE, 0);  // and so did Present
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 4);
  RenderBeginScene();
  // The same 0 went out just before RenderBeginScene, so the fifth call shows that beginning a
  // scene forgets the values too.
  RenderSetRenderState(D3DRS_ZENABLE, 0);
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 5);

  RenderSetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE);
  RenderSetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // The cache compares per stage: stage 4 has no value yet, so it is sent although stage 3 already
  // holds the same one. Three calls give two sends.
  RenderSetTextureStageState(4, D3DTSS_COLOROP, D3DTOP_MODULATE);
  EXPECT_EQ(Count(D3D9CALL_SetTextureStageState), 2);
  // Sampler states are sent every time.
  RenderSetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  RenderSetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  EXPECT_EQ(Count(D3D9CALL_SetSamplerState), 2);
  // Although nothing is skipped, the value is still recorded, by sampler and then by state; a
  // snapshot needs it to restore samplers.
  EXPECT_EQ(RenderGetStateCache()->m_iSMP[0][D3DSAMP_ADDRESSU], static_cast<uint32_t>(D3DTADDRESS_CLAMP));
}

TEST_F(RenderStateCacheTest, StatesPastTheCacheGoStraightToTheDevice) {
  // Render states 192 to 209 and stage state 32 lie past the cache's arrays.
  RenderSetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
  RenderSetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);
  EXPECT_EQ(SentRenderState(D3DRS_BLENDOPALPHA).size(), 2u);
  RenderSetTextureStageState(1, D3DTSS_CONSTANT, 0x12345678);
  RenderSetTextureStageState(1, D3DTSS_CONSTANT, 0x12345678);
  EXPECT_EQ(Count(D3D9CALL_SetTextureStageState), 2);
  DWORD value = 0;
  g_pD3DDevice->GetTextureStageState(1, D3DTSS_CONSTANT, &value);
  EXPECT_EQ(value, 0x12345678u);
}

TEST_F(RenderStateCacheTest, BlendFactorsTheCardLacksBecomeOne) {
  // The substitution tables follow the card's capabilities at start-up, so the capabilities are
  // changed between a shutdown and a new RenderInit.
  RenderShutdown();
  D3D9NullConfig().caps.DestBlendCaps &= ~D3DPBLENDCAPS_DESTALPHA;
  D3D9NullConfig().caps.SrcBlendCaps &= ~D3DPBLENDCAPS_INVDESTCOLOR;
  ASSERT_TRUE(RenderInit());
  Recording().Reset();
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
  EXPECT_EQ(SentRenderState(D3DRS_DESTBLEND), std::vector<uint64_t>({D3DBLEND_ONE}));
  // The cache keeps the factor that was sent, not the one asked for. That is why INVDESTCOLOR
  // followed by ONE below makes a single call: the first becomes ONE, and the second then equals
  // the cached value.
  EXPECT_EQ(RenderGetStateCache()->m_iRS[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);  // the same after substitution: not sent again
  EXPECT_EQ(SentRenderState(D3DRS_SRCBLEND), std::vector<uint64_t>({D3DBLEND_ONE}));
  // The tables themselves: 0 and 15 stay, a missing factor becomes ONE.
  EXPECT_EQ(g_abRenderDestBlend[D3DBLEND_DESTALPHA], D3DBLEND_ONE);
  EXPECT_EQ(g_abRenderDestBlend[D3DBLEND_INVDESTALPHA], D3DBLEND_INVDESTALPHA);
  EXPECT_EQ(g_abRenderDestBlend[0], 0);
  EXPECT_EQ(g_abRenderDestBlend[15], 15);
  // With no capability bits at all, each factor from 1 to 14 falls back to ONE, while entry 15 is
  // still passed through.
  RenderBuildBlendTables(0, 0);
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(g_abRenderSrcBlend[i], D3DBLEND_ONE) << i;
  EXPECT_EQ(g_abRenderSrcBlend[15], 15);
}

TEST_F(RenderStateCacheTest, DeviceCreationSetsTheDefaultBlendAndLighting) {
  RenderShutdown();
  ASSERT_TRUE(RenderInit());
  // Read from the device rather than the cache, so the test sees what really arrived there.
  DWORD value = 0;
  g_pD3DDevice->GetRenderState(D3DRS_SRCBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_SRCALPHA));
  g_pD3DDevice->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
  g_pD3DDevice->GetRenderState(D3DRS_LIGHTING, &value);
  EXPECT_EQ(value, 0u);
  g_pD3DDevice->GetRenderState(D3DRS_AMBIENT, &value);
  EXPECT_EQ(value, 0x00FFFFFFu);
}

TEST_F(RenderStateCacheTest, TextureFilterPresets) {
  // Qualities 2 to 5 share the linear filters and differ in anisotropy, which is 1 << (quality -
  // 1): 2 gives 2, 5 gives 16. The last two rows are out-of-range qualities, which fall back to
  // point filtering.
  struct Case {
    int quality;
    DWORD mag, min, mip;
    int anisotropy;  // -1: not set
  } cases[] = {
      {0, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT, -1},
      {1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, -1},
      {2, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 2},
      {3, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 4},
      {4, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 8},
      {5, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 16},
      {7, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT, -1},
      {-1, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT, -1},
  };
  for (const Case& c : cases) {
    // Without this, the search for MAXANISOTROPY below would find calls of the earlier cases.
    Recording().Reset();
    RenderSetTextureFilter(2, c.quality);
    DWORD mag = 0, min = 0, mip = 0;
    g_pD3DDevice->GetSamplerState(2, D3DSAMP_MAGFILTER, &mag);
    g_pD3DDevice->GetSamplerState(2, D3DSAMP_MINFILTER, &min);
    g_pD3DDevice->GetSamplerState(2, D3DSAMP_MIPFILTER, &mip);
    EXPECT_EQ(mag, c.mag) << c.quality;
    EXPECT_EQ(min, c.min) << c.quality;
    EXPECT_EQ(mip, c.mip) << c.quality;
    // Taken from the recording because the device keeps old values: in the case of quality 7 it
    // would still report the 16 set by quality 5. -1 remains when no call set it.
    int anisotropy = -1;
    for (const D3D9CallRecord_t& call : Recording().Calls(D3D9CALL_SetSamplerState))
      if (call.b == D3DSAMP_MAXANISOTROPY) anisotropy = static_cast<int>(call.c);
    EXPECT_EQ(anisotropy, c.anisotropy) << c.quality;
  }
}

TEST_F(RenderStateCacheTest, RestoringASnapshotSendsEveryStateValidAtTheSave) {
  // Beginning the scene empties the cache, so the snapshot holds just the four states set next:
  // two render states, one stage state and one sampler state.
  RenderBeginScene();
  RenderSetRenderState(D3DRS_ZENABLE, 1);
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  RenderSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  RenderSetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  RenderStateCache_c* block = RenderCreateStateBlock();
  RenderSaveStates(block);
  RenderSetRenderState(D3DRS_ZENABLE, 0);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, 1);
  Recording().Reset();
  RenderRestoreStates(block);
  // ZENABLE and CULLMODE. CULLMODE has not changed since the save and is sent all the same,
  // because a restore does not compare with the current values.
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 2);
  EXPECT_EQ(Count(D3D9CALL_SetTextureStageState), 1);
  EXPECT_EQ(Count(D3D9CALL_SetSamplerState), 1);
  DWORD value = 0;
  g_pD3DDevice->GetRenderState(D3DRS_ZENABLE, &value);
  EXPECT_EQ(value, 1u);
  // The cache holds the snapshot: ALPHATESTENABLE is no longer known, so it is sent again.
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, 1);
  // Two calls from the restore and one for ALPHATESTENABLE, although the device already had 1 for
  // it.
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 3);
  // The block belongs to the caller of RenderCreateStateBlock.
  delete block;
}

TEST_F(RenderStateCacheTest, ViewportTransformClearAndScissor) {
  // A null viewport covers the 1024 x 768 render size with the full depth range, not the 640 x 480
  // window.
  RenderSetViewport(nullptr);
  D3DVIEWPORT9 viewport = {};
  g_pD3DDevice->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 1024u);
  EXPECT_EQ(viewport.Height, 768u);
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);
  D3DVIEWPORT9 small = {10, 20, 30, 40, 0.0f, 0.5f};
  RenderSetViewport(&small);
  g_pD3DDevice->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 10u);
  EXPECT_EQ(viewport.MaxZ, 0.5f);

  D3DMATRIX matrix = {};
  // A value that differs from the identity, so that the null matrix after it visibly brings _11
  // back from 5 to 1.
  matrix._11 = 5.0f;
  RenderSetTransform(D3DTS_VIEW, &matrix);
  RenderSetTransform(D3DTS_VIEW, nullptr);
  D3DMATRIX read = {};
  g_pD3DDevice->GetTransform(D3DTS_VIEW, &read);
  EXPECT_EQ(read._11, 1.0f);
  EXPECT_EQ(read._44, 1.0f);
  EXPECT_EQ(read._12, 0.0f);

  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
  // Stops the test before the next line would index an empty list.
  ASSERT_EQ(Recording().Calls(D3D9CALL_Clear).size(), 1u);
  EXPECT_EQ(Recording().Calls(D3D9CALL_Clear)[0].b, 0xFF102030u);

  RECT rect = {1, 2, 3, 4};
  RenderSetScissorRect(&rect);
  DWORD enabled = 0;
  g_pD3DDevice->GetRenderState(D3DRS_SCISSORTESTENABLE, &enabled);
  EXPECT_EQ(enabled, 1u);
  RECT read2 = {};
  g_pD3DDevice->GetScissorRect(&read2);
  EXPECT_EQ(read2.right, 3);
  // Null switches the scissor test off again; a rectangle both sets the area and switches the test
  // on.
  RenderSetScissorRect(nullptr);
  g_pD3DDevice->GetRenderState(D3DRS_SCISSORTESTENABLE, &enabled);
  EXPECT_EQ(enabled, 0u);
}

TEST_F(RenderStateCacheTest, NullDepthTargetSetsNoSurfaceAndKeepsTheRecordedOne) {
  RenderTarget_c* color = RenderGetDefaultColorBuffer();
  RenderTarget_c* depth = RenderGetDefaultZBuffer();
  EXPECT_EQ(RenderGetDepthTarget(), depth);
  Recording().Reset();
  RenderSetRenderTarget(color, nullptr);
  EXPECT_EQ(Count(D3D9CALL_SetRenderTarget), 1);
  EXPECT_EQ(Count(D3D9CALL_SetDepthStencilSurface), 1);
  // A non-null marker that is never dereferenced: finding nullptr afterwards proves that the
  // device wrote the pointer.
  IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
  g_pD3DDevice->GetDepthStencilSurface(&surface);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(RenderGetDepthTarget(), depth);
  RenderSetRenderTarget(color, depth);
  g_pD3DDevice->GetDepthStencilSurface(&surface);
  EXPECT_EQ(surface, depth->GetSurface());
  // GetDepthStencilSurface adds a reference to the surface it returns, and the two default-buffer
  // getters are paired with a Release here as well.
  if (surface) surface->Release();
  color->Release();
  depth->Release();
}

}  // namespace
