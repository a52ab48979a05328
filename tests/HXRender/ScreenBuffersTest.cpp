// ScreenBuffersTest.cpp -- the screen layer's targets on the null device: what the flags make and
// release, their sizes and formats, the shadow maps per shading path, the quads, device loss.
#include <gtest/gtest.h>

#include <cstring>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Starts the renderer on a null device with chosen shader versions, switches the screen layer's
// buffer flags on and off, and compares the targets that come out with sizes worked out from the
// video mode. Tests call Init first, since it starts the renderer and then the screen layer and
// reads the mode into m_iWidth and m_iHeight. Expected values are then checked through ExpectSize
// or by comparing target pointers, where an equal pointer means the object was kept. The shadow
// map size outlives a test, so both Init and TearDown put it back to 1024.
class ScreenBuffers : public test::RenderNullTest {
 protected:
  // The capabilities must be in place before RenderInit, because the shading path follows from
  // them. The default versions, 3.0 for both, give path 4; tests of the lower paths pass their
  // own.
  void Init(DWORD vertexVersion = D3DVS_VERSION(3, 0), DWORD pixelVersion = D3DPS_VERSION(3, 0)) {
    D3D9NullConfig().caps = D3D9CapsForShaderModel(vertexVersion, pixelVersion);
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    // Turning shadow maps off forgets their size; an earlier test may have left it so.
    ScreenSetBuffers(0);
    // Set after the flags are cleared and before the layer starts, so a test finds 1024 whatever
    // ran before it.
    ScreenSetShadowMapSize(1024);
    ScreenInit();
    // Read only after RenderInit, from the mode actually in force. The tests derive their sizes
    // from it and don't depend on a particular resolution.
    m_iWidth = RenderGetVideoMode()->m_iWidth;
    m_iHeight = RenderGetVideoMode()->m_iHeight;
  }
  // Targets go first, then the layer, then the base fixture. The size is written last because
  // clearing the shadow map flag resets it to -1.
  void TearDown() override {
    ScreenSetBuffers(0);
    ScreenShutdown();
    ScreenSetShadowMapSize(1024);
    test::RenderNullTest::TearDown();
  }
  // The null check uses ASSERT so that a missing target ends the helper before it is dereferenced.
  // It ends only the helper: the calling test records the failure and goes on.
  static void ExpectSize(RenderTarget_c* target, int width, int height, D3DFORMAT format) {
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), width);
    EXPECT_EQ(target->GetHeight(), height);
    EXPECT_EQ(target->GetFormat(), format);
  }
  int m_iWidth = 0;
  int m_iHeight = 0;
};

constexpr uint32_t kAll =
    SCREEN_FLAG_REFRACTION | SCREEN_FLAG_SHADOW_MAPS | SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY;

// Goes from no flags to all four and back down to none, checking after each step what exists.
TEST_F(ScreenBuffers, FlagsMakeTheirTargetsAtTheirSizes) {
  Init();
  // With no flags set, the scene id and the display id both answer the default colour buffer. Once
  // there is a texture buffer, the scene id moves over to it.
  EXPECT_EQ(ScreenGetSurface(SCREEN_SCENE_BUFFER), RenderDefaultColorBufferObject());
  EXPECT_EQ(ScreenGetSurface(SCREEN_DISPLAY_BUFFER), RenderDefaultColorBufferObject());
  // These ids are known but have no target yet, so the answer is null. An id that is not known at
  // all ends the process instead, as UnknownIdIsFatal shows.
  for (uint32_t id : {2u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 1024u, 2048u})
    EXPECT_EQ(ScreenGetSurface(id), nullptr) << id;
  // The transition texture and the white texture belong to the started layer and need no flag; the
  // lightning pass relies on both.
  ASSERT_NE(g_pTransitionTexture, nullptr);
  ExpectSize(g_pTransitionTexture, m_iWidth, m_iHeight, D3DFMT_A8R8G8B8);
  ASSERT_NE(ScreenGetWhiteTexture(), nullptr);

  ScreenSetBuffers(kAll);
  EXPECT_EQ(ScreenGetBufferFlags(), kAll);
  ExpectSize(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), m_iWidth, m_iHeight, D3DFMT_A8R8G8B8);
  // The scene id is an alias, not a target of its own: it must be the very same object as the
  // texture buffer.
  EXPECT_EQ(ScreenGetSurface(SCREEN_SCENE_BUFFER), ScreenGetSurface(SCREEN_TEXTURE_BUFFER));
  ExpectSize(ScreenGetSurface(SCREEN_REFRACTION_BUFFER), m_iWidth, m_iHeight, D3DFMT_X8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_GLOW_BUFFER), m_iWidth, m_iHeight, D3DFMT_X8R8G8B8);
  // The front copy is halved in each direction, so a 1024 x 768 mode would give 512 x 384.
  ExpectSize(ScreenGetSurface(SCREEN_FRONT_COPY), m_iWidth / 2, m_iHeight / 2, D3DFMT_X8R8G8B8);
  // The glow levels have fixed square sizes that don't depend on the video mode.
  const int levels[4] = {256, 256, 128, 128};
  for (int i = 0; i < 4; ++i) ExpectSize(ScreenGetGlowLevel(i), levels[i], levels[i], D3DFMT_X8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_SHADOW_COLOR), 1024, 1024, D3DFMT_R32F);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_MAP), ScreenGetSurface(SCREEN_SHADOW_COLOR));
  EXPECT_EQ(GetShadowMapSize(), 1024);

  // Clearing the refraction bit while the front copy stays keeps the texture buffer.
  RenderTarget_c* texture = ScreenGetSurface(SCREEN_TEXTURE_BUFFER);
  // The pointer was taken before the change, so equality proves that the buffer was kept and not
  // merely made again at the same size.
  ScreenSetBuffers(kAll & ~SCREEN_FLAG_REFRACTION);
  EXPECT_EQ(ScreenGetSurface(SCREEN_REFRACTION_BUFFER), nullptr);
  EXPECT_EQ(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), texture);
  // Only the shadow maps are still asked for. The listed ids and the glow levels must be released,
  // while the shadow targets live through the change.
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
  for (uint32_t id : {2u, 32u, 64u, 256u}) EXPECT_EQ(ScreenGetSurface(id), nullptr) << id;
  EXPECT_EQ(ScreenGetGlowLevel(0), nullptr);
  EXPECT_NE(ScreenGetSurface(SCREEN_SHADOW_COLOR), nullptr);
  ScreenSetBuffers(0);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_COLOR), nullptr);
  EXPECT_EQ(GetShadowMapSize(), -1) << "turning shadow maps off forgets their size";
}

// The flags are the same in both ScreenSetBuffers calls, so the remake in the second can only come
// from the changed factor.
TEST_F(ScreenBuffers, SupersamplingFactorsSizeTheFullTargetsAndChangesRemakeThem) {
  g_EngineSettings.m_iRFsaa = 1;
  g_EngineSettings.m_fRFsaaHSample = 1.5f;
  g_EngineSettings.m_fRFsaaVSample = 2.0f;
  Init();
  ScreenSetBuffers(kAll);
  // Both sizes follow the horizontal factor: the vertical one is 2.0 here, yet the height is
  // expected at 1.5 times the mode. The cast cuts off fractions, so a width of 1365 would give
  // 2047, not 2047.5.
  const int w15 = static_cast<int>(m_iWidth * 1.5f), h15 = static_cast<int>(m_iHeight * 1.5f);
  ExpectSize(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), w15, h15, D3DFMT_A8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_REFRACTION_BUFFER), w15, h15, D3DFMT_X8R8G8B8);
  // Half of the supersampled size: 1.5 / 2 = 0.75 of the mode, for example 480 for a width of 640.
  ExpectSize(ScreenGetSurface(SCREEN_FRONT_COPY), static_cast<int>(m_iWidth * 0.75f),
             static_cast<int>(m_iHeight * 0.75f), D3DFMT_X8R8G8B8);
  // Kept to show that targets whose size doesn't depend on the factor are left alone by the
  // remake.
  RenderTarget_c* shadow = ScreenGetSurface(SCREEN_SHADOW_COLOR);

  g_EngineSettings.m_fRFsaaHSample = 2.0f;
  ScreenBeginFrame();  // a frame between the change and the next set-up must not hide it
  ScreenEndFrame();
  ScreenSetBuffers(kAll);
  ExpectSize(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), m_iWidth * 2, m_iHeight * 2, D3DFMT_A8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_REFRACTION_BUFFER), m_iWidth * 2, m_iHeight * 2, D3DFMT_X8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_GLOW_BUFFER), m_iWidth * 2, m_iHeight * 2, D3DFMT_X8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_FRONT_COPY), m_iWidth, m_iHeight, D3DFMT_X8R8G8B8);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_COLOR), shadow) << "the shadow maps stay";
  EXPECT_EQ(ScreenGetGlowLevel(0)->GetWidth(), 256) << "the glow levels keep their own sizes";
}

// Each row is a full start and shutdown of the renderer, since the capabilities are set up anew
// for each path.
TEST_F(ScreenBuffers, ShadowMapsFollowTheShadingPath) {
  struct Case {
    // The version pair decides the path. No row leads to path 3.
    DWORD vs, ps;
    int path;
    D3DFORMAT depth, color;
  };
  // Path 0 is the odd one out: there the depth target itself is the shadow map, hence its own
  // depth format and a small colour format beside it. On the other paths the colour target holds
  // the map.
  const Case cases[] = {
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 0, D3DFMT_D24S8, D3DFMT_R5G6B5},
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 1, D3DFMT_D16, D3DFMT_X8R8G8B8},
      {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 2, D3DFMT_D16, D3DFMT_R32F},
      {D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4, D3DFMT_D16, D3DFMT_R32F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Init(c.vs, c.ps);
    ASSERT_EQ(RenderGetShadingPath(), c.path);
    ScreenSetShadowMapSize(512);
    ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
    ExpectSize(ScreenGetSurface(SCREEN_SHADOW_DEPTH), 512, 512, c.depth);
    ExpectSize(ScreenGetSurface(SCREEN_SHADOW_COLOR), 512, 512, c.color);
    EXPECT_TRUE(ScreenGetSurface(SCREEN_SHADOW_DEPTH)->IsDepth());
    EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_MAP),
              ScreenGetSurface(c.path == 0 ? SCREEN_SHADOW_DEPTH : SCREEN_SHADOW_COLOR));
    Recording().Reset();
    // Choosing the map by its alias binds the colour and the depth target together, whichever of
    // the two the alias stands for.
    ScreenSetTarget(SCREEN_SHADOW_MAP);
    EXPECT_EQ(RenderGetColorTarget(), ScreenGetSurface(SCREEN_SHADOW_COLOR));
    EXPECT_EQ(RenderGetDepthTarget(), ScreenGetSurface(SCREEN_SHADOW_DEPTH));
    // 15 is the sum of the four channel bits, 1 + 2 + 4 + 8, so red, green, blue and alpha are all
    // written; 0 writes none.
    EXPECT_EQ(RenderGetStateCache()->m_iRS[D3DRS_COLORWRITEENABLE], c.path == 0 ? 0u : 15u)
        << "on path 0 the shadow map takes depth only";
    // A new size remakes both.
    ScreenSetShadowMapSize(2048);
    // The flag is still on, so the new size takes effect at once, without another
    // ScreenSetBuffers.
    ExpectSize(ScreenGetSurface(SCREEN_SHADOW_COLOR), 2048, 2048, c.color);
    EXPECT_EQ(GetShadowMapSize(), 2048);
    // Shut down in this order so that the next row's Init starts afresh. After the last row
    // TearDown makes the first two calls again, so they must also work on a layer that is already
    // down.
    ScreenSetBuffers(0);
    ScreenShutdown();
    RenderShutdown();
  }
}

// The size is lost when the flag goes off, leaving -1. Turning the flag on again therefore makes
// nothing until a size is given, and giving one while the flag is on creates the targets.
TEST_F(ScreenBuffers, ShadowMapsTurnedOnWithoutASizeMakeNoTarget) {
  Init();
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
  ScreenSetBuffers(0);
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
  EXPECT_EQ(ScreenGetSurface(SCREEN_SHADOW_COLOR), nullptr);
  ScreenSetShadowMapSize(1024);
  EXPECT_NE(ScreenGetSurface(SCREEN_SHADOW_COLOR), nullptr);
}

TEST_F(ScreenBuffers, ALayerStartedAgainHasNoBuffersAndTheDefaultShadowMapSize) {
  Init();
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS | SCREEN_FLAG_GLOW);
  ScreenSetBuffers(SCREEN_FLAG_GLOW);  // forgets the shadow map size
  ScreenShutdown();
  // A restart brings 1024 back without a call to ScreenSetShadowMapSize. Merely toggling the flag,
  // as in the test above, would not.
  ScreenInit();
  EXPECT_EQ(ScreenGetBufferFlags(), 0u);
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
  ExpectSize(ScreenGetSurface(SCREEN_SHADOW_COLOR), 1024, 1024, D3DFMT_R32F);
}

TEST_F(ScreenBuffers, TargetsPickTheirDepthBuffer) {
  Init();
  ScreenSetBuffers(SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  EXPECT_EQ(RenderGetColorTarget(), ScreenGetSurface(SCREEN_TEXTURE_BUFFER));
  // Without supersampling the texture buffer has the size of the mode and shares the default depth
  // buffer.
  EXPECT_EQ(RenderGetDepthTarget(), RenderDefaultZBufferObject());
  EXPECT_EQ(RenderGetStateCache()->m_iRS[D3DRS_COLORWRITEENABLE], 15u);
  ScreenSetTarget(SCREEN_GLOW_BUFFER);
  EXPECT_EQ(RenderGetColorTarget(), ScreenGetSurface(SCREEN_GLOW_BUFFER));
  // A target that was not made leaves the current one.
  ScreenSetTarget(SCREEN_REFRACTION_BUFFER);
  EXPECT_EQ(RenderGetColorTarget(), ScreenGetSurface(SCREEN_GLOW_BUFFER));
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  EXPECT_EQ(RenderGetColorTarget(), RenderDefaultColorBufferObject());
}

TEST_F(ScreenBuffers, SupersamplingTargetsDrawWithTheSupersampledDepthBuffer) {
  g_EngineSettings.m_iRFsaa = 1;
  Init();
  // The supersampled depth buffer has to exist before the scene target is set, or there would be
  // nothing to pick.
  ASSERT_TRUE(RenderUpdateFSAAZBuffer(true));
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  RenderTarget_c* fsaa = RenderGetFSAAZBuffer();
  // The reference taken by the getter is given back at once. From here on the pointer is only
  // compared, never dereferenced.
  RenderObjectRelease(fsaa);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  EXPECT_EQ(RenderGetDepthTarget(), fsaa);
  // The display buffer has the mode's size, so the default depth buffer must come back with it.
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  EXPECT_EQ(RenderGetDepthTarget(), RenderDefaultZBufferObject());
}

TEST_F(ScreenBuffers, DepthTargetsOnlyFromPathTwo) {
  Init(D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4));
  // On path 1 the request is dropped without an error; callers find out through
  // ScreenHasDepthTargets.
  ScreenEnableDepthTargets(true);
  EXPECT_FALSE(ScreenHasDepthTargets());
  // The layer goes down before the renderer, and both before the second Init with its higher
  // versions.
  ScreenShutdown();
  RenderShutdown();
  Init();
  ScreenEnableDepthTargets(true);
  ASSERT_TRUE(ScreenHasDepthTargets());
  ExpectSize(ScreenGetSurface(SCREEN_FLOAT_HALF_A), m_iWidth / 2, m_iHeight / 2, D3DFMT_R32F);
  ExpectSize(ScreenGetSurface(SCREEN_FLOAT_HALF_B), m_iWidth / 2, m_iHeight / 2, D3DFMT_R32F);
  ExpectSize(ScreenGetSurface(SCREEN_COLOR_FULL), m_iWidth, m_iHeight, D3DFMT_A8R8G8B8);
  // This quad comes and goes together with the depth targets.
  EXPECT_NE(ScreenGetColorFullQuad(), nullptr);
  ScreenEnableDepthTargets(false);
  EXPECT_FALSE(ScreenHasDepthTargets());
  EXPECT_EQ(ScreenGetColorFullQuad(), nullptr);
}

TEST_F(ScreenBuffers, QuadsCoverTheScreenAndSampleTexelCentres) {
  Init();
  // One whole frame is run first, as the quads are brought up to date at the frame.
  ScreenBeginFrame();
  EXPECT_TRUE(ScreenIsFrameActive());
  ScreenEndFrame();
  EXPECT_FALSE(ScreenIsFrameActive());
  RenderVertexBuffer_c* quad = ScreenGetFullScreenQuad();
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->GetItemCount(), 6);
  // Four floats of position and four texture coordinate pairs: 16 + 32 = 48 bytes.
  EXPECT_EQ(quad->GetItemSize(), 48);
  const auto* v = reinterpret_cast<const ScreenVertex_t*>(quad->GetSystemCopy());
  const float w = static_cast<float>(m_iWidth), h = static_cast<float>(m_iHeight);
  // Two triangles that share the diagonal from (0, 0) to (w, h).
  const float corners[6][2] = {{0, 0}, {w, 0}, {w, h}, {0, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 6; ++i) {
    // Direct3D 9 puts pixel centres on whole coordinates and texel centres on halves. Moving the
    // quad by half a pixel makes them coincide; at a width of 640 it runs from -0.5 to 639.5.
    EXPECT_EQ(v[i].x, corners[i][0] - 0.5f);
    EXPECT_EQ(v[i].y, corners[i][1] - 0.5f);
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].rhw, 1.0f);
    for (int k = 0; k < 4; ++k) {
      // Texture coordinates come from the unshifted corner, so they run from exactly 0 to 1.
      EXPECT_EQ(v[i].uv[k][0], corners[i][0] / w);
      EXPECT_EQ(v[i].uv[k][1], corners[i][1] / h);
    }
  }
  // Offset quads: pair k one texel diagonally off, at the corners (w, h), (w, 0), (0, 0), (0, 0),
  // (w, h), (0, h).
  RenderVertexBuffer_c* level = ScreenGetGlowLevelQuad(2);
  ASSERT_NE(level, nullptr);
  v = reinterpret_cast<const ScreenVertex_t*>(level->GetSystemCopy());
  EXPECT_EQ(v[0].x, 127.5f);
  EXPECT_EQ(v[0].y, 127.5f);
  EXPECT_EQ(v[2].x, -0.5f);
  EXPECT_EQ(v[5].y, 127.5f);
  // One texel of a 128 level is 1/128. Vertex 0 is the (w, h) corner with base coordinates (1, 1),
  // so pair 0 has u = 0.9921875 and pair 1 has v = 1.0078125. Vertex 2 is the (0, 0) corner.
  EXPECT_EQ(v[0].uv[0][0], 1.0f - 1.0f / 128);
  EXPECT_EQ(v[0].uv[1][1], 1.0f + 1.0f / 128);
  EXPECT_EQ(v[2].uv[2][0], 1.0f / 128);
  EXPECT_EQ(v[2].uv[3][1], 1.0f / 128);
  EXPECT_EQ(ScreenGetShadowMapQuad()->GetItemCount(), 6);
  // No size, no quad (and no division by zero).
  RenderVertexBuffer_c* none = nullptr;
  const float offsets[4][2] = {};
  ScreenBuildOffsetQuad(none, 0, 128, offsets);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ScreenBuffers, TargetsAndQuadsComeBackAfterADeviceLoss) {
  Init();
  ScreenSetBuffers(kAll);
  ScreenBeginFrame();
  ScreenEndFrame();
  RenderTarget_c* targets[] = {ScreenGetSurface(SCREEN_TEXTURE_BUFFER),
                               ScreenGetSurface(SCREEN_REFRACTION_BUFFER),
                               ScreenGetSurface(SCREEN_GLOW_BUFFER),
                               ScreenGetSurface(SCREEN_FRONT_COPY),
                               ScreenGetSurface(SCREEN_SHADOW_COLOR),
                               ScreenGetSurface(SCREEN_SHADOW_DEPTH),
                               ScreenGetGlowLevel(3),
                               g_pTransitionTexture};
  // The old texture is gone after the loss; this pointer serves only for the comparison below.
  IDirect3DTexture9* before = targets[0]->GetTexture();
  D3D9LoseDevice(g_pD3DDevice);
  RenderAcquireDevice();
  for (RenderTarget_c* target : targets) {
    ASSERT_NE(target, nullptr);
    // A target may be backed by a texture or by a plain surface, so either one counts as built.
    EXPECT_TRUE(target->GetTexture() || target->GetSurface()) << "every target is built again";
  }
  EXPECT_NE(targets[0]->GetTexture(), before) << "on the new device";
  // The target object outlives the device and only its device resource is replaced, so pointers to
  // targets held elsewhere stay valid.
  EXPECT_EQ(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), targets[0]);
  ASSERT_NE(ScreenGetFullScreenQuad()->GetBuffer(), nullptr) << "static quads come back from their copies";
}

TEST_F(ScreenBuffers, ANewModeResizesTheTargetsAndTheNextFrameTheQuads) {
  Init();
  ScreenSetBuffers(SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY);
  ScreenBeginFrame();
  ScreenEndFrame();
  RenderTarget_c* texture = ScreenGetSurface(SCREEN_TEXTURE_BUFFER);
  // Starting from a copy of the current mode leaves the fields that are not changed here at
  // working values.
  RenderVideoMode_t mode = *RenderGetVideoMode();
  mode.m_iWidth = 800;
  mode.m_iHeight = 600;
  mode.m_bWindowed = 0;
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  ASSERT_EQ(RenderGetVideoMode()->m_iWidth, 800);
  EXPECT_EQ(ScreenGetSurface(SCREEN_TEXTURE_BUFFER), texture) << "the same object, made again";
  ExpectSize(texture, 800, 600, D3DFMT_A8R8G8B8);
  ExpectSize(ScreenGetSurface(SCREEN_FRONT_COPY), 400, 300, D3DFMT_X8R8G8B8);
  // The targets are resized by the mode change itself, but the quads wait for the next frame.
  // Vertex 2 is the (w, h) corner, hence 800 - 0.5 and 600 - 0.5.
  ScreenBeginFrame();
  ScreenEndFrame();
  const auto* v = reinterpret_cast<const ScreenVertex_t*>(ScreenGetFullScreenQuad()->GetSystemCopy());
  EXPECT_EQ(v[2].x, 799.5f);
  EXPECT_EQ(v[2].y, 599.5f);
}

// The exit happens in a child process, so the test run goes on. Init is not called: the id is
// rejected without a started layer.
TEST_F(ScreenBuffers, UnknownIdIsFatal) {
  EXPECT_EXIT(ScreenGetSurface(3), testing::ExitedWithCode(1), "Unknown buffer in ScreenGetSurface\\(\\)\\.");
}

}  // namespace
