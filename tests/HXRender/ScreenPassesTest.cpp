// ScreenPassesTest.cpp -- the full-screen passes on the null device: what each draws, with which
// shaders, textures, constants and states.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "core/CallbackLists.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Runs the full-screen passes one at a time and reads back from the null device's recording which
// draws they made, into which surface, and with what shaders, textures, constants and states.
// SetUp starts the renderer, the drawing layer and the screen layer, opens a frame and clears the
// recording last, so that a test sees only its own calls. Warnings arrive through a callback and
// are kept in this list, which outlives a single test. Vertex data is not part of the draw record,
// so the blur tests install an observer that copies it while the draw is being made.
std::vector<std::string> g_Warnings;
// Stores a copy of the text, so the caller's string need not outlive the call.
void KeepWarning(const char* text) { g_Warnings.push_back(text); }

class ScreenPasses : public test::RenderNullTest {
 protected:
  // The order matters: the drawing and screen layers need a started renderer, and the passes run
  // inside the frame opened here. Resetting the recording any earlier would let start-up calls
  // into the counts.
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    g_Warnings.clear();
    g_WarningCallbacks.Add(KeepWarning);
    Recording().Reset();
  }
  // Closes the frame and takes the layers down in the reverse of the order in which SetUp started
  // them.
  void TearDown() override {
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    test::RenderNullTest::TearDown();
  }
  // The entry must be filled on the current shading path, since it is dereferenced without a
  // check.
  static IDirect3DPixelShader9* PixelShader(int index) {
    return RenderGetBuiltinPixelShader(index)->GetShader();
  }
  static IDirect3DBaseTexture9* TextureOf(RenderTextureObject_c* texture) {
    return texture->GetBaseTexture();
  }
  // Reads the renderer's own copy of the constants. A register is four floats, so register 2
  // begins at float 8.
  static const float* PixelConstant(int reg) { return RenderGetPixelShaderShadow() + 4 * reg; }
  // The last value the device was given for the render state (the cache forgets at EndScene).
  static uint64_t RenderState(D3DRENDERSTATETYPE state) {
    // All bits set means that the state was not recorded. The loop runs to the end on purpose, so
    // a later call replaces an earlier one.
    uint64_t value = ~0ull;
    for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetRenderState))
      if (r.a == static_cast<uint64_t>(state)) value = r.b;
    return value;
  }
  // The surface each draw went to, by the SetRenderTarget calls before it.
  static std::vector<uint64_t> DrawTargets() {
    // Walks the whole log in order, because the target of a draw follows from the calls before it.
    // The log "target A, draw, draw, target B, draw" gives A, A, B. A draw with no target call
    // before it gets 0.
    std::vector<uint64_t> targets;
    uint64_t current = 0;
    for (const D3D9CallRecord_t& r : Recording().Log()) {
      if (r.eCall == D3D9CALL_SetRenderTarget) current = r.b;
      if (r.eCall == D3D9CALL_DrawPrimitive) targets.push_back(current);
    }
    return targets;
  }
  // The surface is acquired before it is read. It is returned as a number because the recorded
  // call arguments are numbers too.
  static uint64_t SurfaceOf(RenderTarget_c* target) {
    target->AcquireSurface();
    return reinterpret_cast<uint64_t>(target->GetSurface());
  }
};

TEST_F(ScreenPasses, CopyDrawsTheBufferWithTheTextureShader) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  ScreenCopy(SCREEN_DISPLAY_BUFFER, nullptr);
  EXPECT_EQ(Recording().Draws().size(), 0u) << "the display buffer is not copied over itself";
  ScreenCopy(SCREEN_TEXTURE_BUFFER, nullptr);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  const D3D9DrawRecord_t& d = Recording().Draws()[0];
  EXPECT_EQ(d.eType, D3DPT_TRIANGLELIST);
  // Two triangles of a list, the six vertices of a screen quad.
  EXPECT_EQ(d.uPrimitiveCount, 2u);
  EXPECT_EQ(d.uFVF, SCREEN_QUAD_FVF);
  EXPECT_EQ(d.pPixelShader, PixelShader(4));
  EXPECT_EQ(d.pTextures[0], TextureOf(ScreenGetSurface(SCREEN_TEXTURE_BUFFER)));
  EXPECT_EQ(DrawTargets()[0], SurfaceOf(RenderDefaultColorBufferObject()));
  // The pass has to unbind its shader, or whatever draws next would still run with it.
  EXPECT_EQ(RenderGetCurrentPixelShader(), nullptr);
  // Depth testing is off for the copy and on again after it.
  bool off = false;
  // The log is searched rather than the state cache, since by now depth testing is on again and
  // the cache could not show that it had been off.
  for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetRenderState))
    if (r.a == D3DRS_ZENABLE && r.b == FALSE) off = true;
  EXPECT_TRUE(off);
  // Switching depth testing back on must be the very last state call of the copy, after all its
  // other states.
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetRenderState).back().a, static_cast<uint64_t>(D3DRS_ZENABLE));
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetRenderState).back().b, static_cast<uint64_t>(TRUE));
}

TEST_F(ScreenPasses, RefractionResolvesOnceWithoutACopy) {
  ScreenSetBuffers(SCREEN_FLAG_REFRACTION);
  ScreenResolve(SCREEN_RESOLVE_REFRACTION, nullptr);
  ASSERT_EQ(Recording().Draws().size(), 1u) << "the refracted scene is not covered by a copy";
  const D3D9DrawRecord_t& d = Recording().Draws()[0];
  // No pixel shader: this pass runs on the fixed-function stages. Stage 0 holds the refraction
  // buffer, whose values shift the coordinates with which stage 1 reads the scene.
  EXPECT_EQ(d.pPixelShader, nullptr);
  EXPECT_EQ(d.pTextures[0], TextureOf(ScreenGetSurface(SCREEN_REFRACTION_BUFFER)));
  EXPECT_EQ(d.pTextures[1], TextureOf(ScreenGetSurface(SCREEN_TEXTURE_BUFFER)));
  bool bump = false, scale = false;
  // Stage states are passed as DWORDs, so a float matrix entry travels as its bit pattern and has
  // to be compared in that form.
  for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetTextureStageState)) {
    if (r.a == 0 && r.b == D3DTSS_COLOROP && r.c == D3DTOP_BUMPENVMAP) bump = true;
    if (r.a == 0 && r.b == D3DTSS_BUMPENVMAT11 && r.c == 0x40800000u) scale = true;  // 4.0f
  }
  EXPECT_TRUE(bump);
  EXPECT_TRUE(scale);
  // Refraction was asked for and also used, so there is nothing to warn about; the next test
  // covers the other case.
  EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(ScreenPasses, UnusedRefractionWarnsOnce) {
  ScreenSetBuffers(SCREEN_FLAG_REFRACTION);
  // No resolve flags although the refraction buffer is on: the scene is still shown by a plain
  // copy, and only the first call warns.
  ScreenResolve(0, nullptr);
  ScreenResolve(0, nullptr);
  EXPECT_EQ(Recording().Draws().size(), 2u) << "without refraction the texture buffer is copied";
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(
      g_Warnings[0],
      "PERFORMANCE WARNING: refraction requested (was drawing to texture buffer) but not actually used.");
}

TEST_F(ScreenPasses, GlowBlursFourLevelsAndAddsThem) {
  ScreenSetBuffers(SCREEN_FLAG_GLOW | SCREEN_FLAG_FRONT_COPY);
  ScreenResolve(SCREEN_RESOLVE_GLOW, nullptr);
  // The copy of the scene, four blur passes, the composite.
  ASSERT_EQ(Recording().Draws().size(), 6u);
  // Targets and draws have the same indices: 0 is the copy, 1 to 4 are the blurs, 5 is the
  // composite.
  std::vector<uint64_t> targets = DrawTargets();
  const D3D9DrawRecord_t* draws = Recording().Draws().data();
  EXPECT_EQ(draws[1].pTextures[0], TextureOf(ScreenGetSurface(SCREEN_GLOW_BUFFER)));
  for (int i = 0; i < 4; ++i) {
    const D3D9DrawRecord_t& blur = draws[1 + i];
    EXPECT_EQ(blur.pPixelShader, PixelShader(2));
    EXPECT_EQ(targets[static_cast<size_t>(1 + i)], SurfaceOf(ScreenGetGlowLevel(i)));
    EXPECT_EQ(blur.pStream0, ScreenGetGlowLevelQuad(i)->GetBuffer());
    // All four stages hold the same source, and the level's quad carries four offset coordinate
    // pairs, so a single draw can take four shifted samples. Level 0 reads the glow buffer and
    // level i reads level i - 1, which makes the order of the passes essential.
    for (int stage = 0; stage < 4; ++stage)
      EXPECT_EQ(blur.pTextures[stage],
                TextureOf(i == 0 ? ScreenGetSurface(SCREEN_GLOW_BUFFER) : ScreenGetGlowLevel(i - 1)));
  }
  const D3D9DrawRecord_t& composite = draws[5];
  EXPECT_EQ(targets[5], SurfaceOf(RenderDefaultColorBufferObject()));
  EXPECT_EQ(composite.pStream0, ScreenGetCompositeQuad()->GetBuffer());
  // Here each stage holds a different level, so one draw adds up all four.
  for (int stage = 0; stage < 4; ++stage)
    EXPECT_EQ(composite.pTextures[stage], TextureOf(ScreenGetGlowLevel(stage)));
  // Register i holds the weight of level i, repeated in its four components. The weights grow with
  // the level and sum to 2.44, so the glow is not normalised.
  const float row1[4] = {0.2f, 0.36f, 0.68f, 1.2f};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PixelConstant(i)[k], row1[i]);
  // With both blend factors at one, the glow is added to the picture already on the display buffer
  // and does not replace it.
  EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<uint64_t>(TRUE));
  EXPECT_EQ(RenderState(D3DRS_SRCBLEND), static_cast<uint64_t>(D3DBLEND_ONE));
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint64_t>(D3DBLEND_ONE));
}

TEST_F(ScreenPasses, BlurWeightsAndTheShadowMap) {
  ScreenSetBuffers(SCREEN_FLAG_SHADOW_MAPS);
  // The frame opened by SetUp began before the shadow maps existed. Beginning again lets the quads
  // follow the targets just made.
  ScreenBeginFrame();
  ScreenBlurShadowMap();
  ASSERT_EQ(Recording().Draws().size(), 1u);
  const D3D9DrawRecord_t& d = Recording().Draws()[0];
  EXPECT_EQ(d.pTextures[3], TextureOf(ScreenGetSurface(SCREEN_SHADOW_COLOR)));
  EXPECT_EQ(d.pStream0, ScreenGetShadowMapQuad()->GetBuffer());
  EXPECT_EQ(DrawTargets()[0], SurfaceOf(ScreenGetSurface(SCREEN_SHADOW_COLOR)));
  // Four samples at 0.25 add up to 1, so the blur does not change the overall level of the stored
  // values.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelConstant(i)[2], 0.25f);
  EXPECT_EQ(Recording().Calls(D3D9CALL_SetDepthStencilSurface).back().a, 0u) << "no depth buffer";
}

TEST_F(ScreenPasses, FrontCopyOncePerFrame) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
  // The second call in the same frame must reuse the first copy, hence one StretchRect for two
  // calls.
  ScreenCopyFront();
  ScreenCopyFront();
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 1);
  EXPECT_EQ(RenderGetColorTarget(), ScreenGetSurface(SCREEN_TEXTURE_BUFFER)) << "the targets come back";
  // Presenting is what makes the copy stale, so the next request copies again.
  RenderPresent(nullptr);
  ScreenCopyFront();
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 2);
}

TEST_F(ScreenPasses, ZoomBlurLayersFadeTowardsTheWholeTexture) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  std::vector<DrawVertex_t> vertices;
  // The observer runs during the draw, when the vertex buffer holds exactly what is drawn; the
  // test keeps its own copy for the checks below.
  D3D9SetDrawObserver(g_pD3DDevice, [&](const D3D9DrawRecord_t& draw) {
    void* bits = nullptr;
    auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
    UINT count = draw.uPrimitiveCount * 3;
    // Vertices are 24 bytes: three floats of position, a packed colour and two floats of texture
    // coordinates. The lock starts at the draw's first vertex, which need not be the start of the
    // buffer.
    ASSERT_EQ(vb->Lock(draw.uStart * 24, count * 24, &bits, D3DLOCK_READONLY), D3D_OK);
    const auto* v = static_cast<const DrawVertex_t*>(bits);
    vertices.assign(v, v + count);
    vb->Unlock();
  });
  const float vector[3] = {0.5f, -0.25f, 2.0f};
  ScreenSetZoomBlurParams(vector, 1.7f, -0.2f);
  // The order is left, top, right, bottom, as the corner checks below show.
  const float rectangle[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  ScreenZoomBlur(4, rectangle);
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 1) << "a fresh front copy";
  ASSERT_EQ(Recording().Draws().size(), 1u);
  const D3D9DrawRecord_t& d = Recording().Draws()[0];
  EXPECT_EQ(d.pPixelShader, PixelShader(13));
  EXPECT_EQ(d.pVertexShader, RenderGetBuiltinVertexShader(18)->GetShader());
  EXPECT_EQ(d.pDeclaration, RenderGetBuiltinFormat(14)->GetDeclaration());
  EXPECT_EQ(d.pTextures[0], TextureOf(ScreenGetSurface(SCREEN_FRONT_COPY)));
  // Four layers of six vertices, all sent in one draw.
  ASSERT_EQ(vertices.size(), 24u);
  // 255 * (1 - layer / 4) gives 255, 191.25, 127.5 and 63.75, rounded to the nearest whole number.
  const uint32_t alphas[4] = {255, 191, 128, 64};
  for (int layer = 0; layer < 4; ++layer) {
    const DrawVertex_t* v = &vertices[static_cast<size_t>(layer) * 6];
    // The shift binds tighter than the or, so alpha lands in the top byte over white: 191 gives
    // 0xBFFFFFFF.
    EXPECT_EQ(v[0].color, alphas[layer] << 24 | 0xFFFFFFu) << layer;
    // t runs 0, 0.25, 0.5, 0.75 and never reaches 1. For layer 2 the left edge is 0.2 * 0.5 = 0.1
    // and the bottom edge 0.8 + 0.2 * 0.5 = 0.9, half way to the edges of the texture.
    float t = layer / 4.0f;
    EXPECT_FLOAT_EQ(v[0].u, 0.2f * (1 - t));  // (-1, -1) takes (left, bottom)
    EXPECT_FLOAT_EQ(v[0].v, 0.8f + 0.2f * t);
    EXPECT_FLOAT_EQ(v[2].u, 0.6f + 0.4f * t);  // (1, 1) takes (right, top)
    EXPECT_FLOAT_EQ(v[2].v, 0.4f * (1 - t));
    EXPECT_EQ(v[0].x, -1.0f);
    EXPECT_EQ(v[2].y, 1.0f);
  }
  const float* c0 = PixelConstant(0);
  // Both parameters are limited to the range 0 to 1 before they reach the constants.
  EXPECT_EQ(c0[2], 0.0f) << "b = -0.2 is stored as 0";
  EXPECT_EQ(c0[3], 0.125f) << "a = 1.7 is stored as 1";
  const float* vc0 = RenderGetVertexShaderShadow();
  // The vector goes unchanged into the first three components of vertex constant 0, and the fourth
  // is zero.
  EXPECT_EQ(vc0[0], 0.5f);
  EXPECT_EQ(vc0[2], 2.0f);
  EXPECT_EQ(vc0[3], 0.0f);
  // The pass must close the drawing section it opened, or the next user of the drawing layer would
  // find one still open.
  EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_SECTION);
}

TEST_F(ScreenPasses, ZoomBlurWithoutARangeOrLayersDividesByNothing) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  const float vector[3] = {};
  const float rectangle[4] = {0, 0, 1, 1};
  // Two equal limits leave a range of zero, and zero layers is the other possible divisor. The
  // constants must stay finite in both cases.
  ScreenSetZoomBlurParams(vector, 0.0f, 0.0f);
  ScreenZoomBlur(0, rectangle);
  EXPECT_EQ(Recording().Draws().size(), 0u);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(PixelConstant(0)[k]));
  // The parameters from the earlier call are still in force, so an empty range must not stop a
  // pass that has layers.
  ScreenZoomBlur(2, rectangle);
  EXPECT_EQ(Recording().Draws().size(), 1u);
}

TEST_F(ScreenPasses, GhostBlurDrawsTwoShiftedQuadsPerLayer) {
  ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
  std::vector<DrawVertex_t> vertices;
  D3D9SetDrawObserver(g_pD3DDevice, [&](const D3D9DrawRecord_t& draw) {
    void* bits = nullptr;
    auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
    UINT count = draw.uPrimitiveCount * 3;
    ASSERT_EQ(vb->Lock(draw.uStart * 24, count * 24, &bits, D3DLOCK_READONLY), D3D_OK);
    vertices.assign(static_cast<const DrawVertex_t*>(bits), static_cast<const DrawVertex_t*>(bits) + count);
    vb->Unlock();
  });
  ScreenGhostBlur(2, 64.0f, -48.0f, 0.5f);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  EXPECT_EQ(Recording().Draws()[0].uFVF, DRAW_FVF);
  EXPECT_EQ(Recording().Draws()[0].pPixelShader, nullptr);
  // Two layers of two quads with six vertices each. Layer 0 starts at vertex 0 and layer 1 at
  // vertex 12, with its second quad at 18.
  ASSERT_EQ(vertices.size(), 24u);
  const float w = static_cast<float>(RenderGetVideoMode()->m_iWidth);
  const float h = static_cast<float>(RenderGetVideoMode()->m_iHeight);
  EXPECT_EQ(vertices[0].color >> 24, 120u);
  // The second of the two layers has half the alpha of the first.
  EXPECT_EQ(vertices[12].color >> 24, 60u);
  EXPECT_EQ(vertices[0].x, 0.0f) << "layer 0 is not shifted";
  // The two quads of a layer move in opposite directions: 0.5 * 0.5 * 64 = 16, so one sits at -16
  // and the other at +16. In y the second moves by 0.25 * -48 = -12.
  EXPECT_FLOAT_EQ(vertices[12].x, -0.5f * 0.5f * 64.0f);
  EXPECT_FLOAT_EQ(vertices[18].x, 0.5f * 0.5f * 64.0f);
  EXPECT_FLOAT_EQ(vertices[18].y, 0.5f * 0.5f * -48.0f);
  // The shift is turned into texture units by dividing by the screen size: at a width of 640, 64 /
  // 640 = 0.1. The far corner would pass the edge of the texture and is held at 1 for u and at 0
  // for v.
  EXPECT_FLOAT_EQ(vertices[0].u, 64.0f / w);
  EXPECT_EQ(vertices[0].v, 1.0f - 48.0f / h);
  EXPECT_EQ(vertices[2].u, 1.0f) << "clamped";
  EXPECT_EQ(vertices[2].v, 0.0f);
  EXPECT_EQ(vertices[0].z, 0.5f);
}

TEST_F(ScreenPasses, LightningAndColourCorrectionUseTheFrameCopy) {
  // No buffer flags are set here: the pass copies the frame into the transition texture, which
  // exists from the start of the layer.
  ScreenLightningPass(g_ScreenLightningParams);
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 1);
  ASSERT_EQ(Recording().Draws().size(), 1u);
  const D3D9DrawRecord_t& lightning = Recording().Draws()[0];
  EXPECT_EQ(lightning.pPixelShader, PixelShader(27));
  EXPECT_EQ(lightning.pTextures[0], TextureOf(g_pTransitionTexture));
  EXPECT_EQ(lightning.pTextures[1], TextureOf(ScreenGetWhiteTexture()));
  // With these values the third register ends in about -0.0278 and 0.2778. Taken as offset and
  // scale they give 0 for an input of 0.1 and 0.25 for 1. The fourth, about -0.0536 and 0.3571,
  // gives 0 for 0.15 and 0.25 for 0.85.
  const float k = 0.1f, c = 0.15f;
  const float expected[4][4] = {
      {0.3f, 0.59f, 0.11f, 0.12f},
      {0.0f, 0.4f, 0.8f, 1.0f},
      {0.0f, 0.0f, -0.25f * k / (1 - k), 0.25f / (1 - k)},
      {-0.25f * c / (1 - 2 * c), -0.25f * c / (1 - 2 * c), -0.25f * c / (1 - 2 * c), 0.25f / (1 - 2 * c)}};
  // Compared with a small tolerance, since the expected values are computed here and may round
  // differently.
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(PixelConstant(r)[i], expected[r][i]) << r << " " << i;
  EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), static_cast<uint64_t>(FALSE));

  ScreenColorCorrectionPass(g_ScreenColorCorrectionParams);
  // The lightning pass has changed the frame, so the second pass needs a fresh copy; the
  // once-per-frame rule of ScreenCopyFront does not apply.
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 2);
  ASSERT_EQ(Recording().Draws().size(), 2u);
  EXPECT_EQ(Recording().Draws()[1].pPixelShader, PixelShader(28));
  // Register 0 now holds this pass's values in place of the lightning pass's.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(PixelConstant(0)[i], 0.1f);
}

}  // namespace
