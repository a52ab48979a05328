// rscreen_passes.cpp -- the full-screen passes between the scene and the present: the resolve
// with refraction and glow, the box blur, the front copy, the lightning flash and the colour
// correction.
#include <cmath>

#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rscreen_local.h"
#include "HXRender/rshaders.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"

// Draws one quad over a whole target per pass, after setting the states, constants and textures
// that the pass needs. ScreenResolve carries the scene to its target, by refraction or by a plain
// copy, then runs the glow buffer through a chain of blurs and adds the results. The lightning and
// colour correction passes read the finished picture, so BeginFramePass first copies the display
// buffer into the transition texture. Targets and quads come from the shared screen state, and a
// pass whose main target or quad is null draws nothing.
static const char* const kRenderSourceName = "HXRender\\rscreen";

// The null texture makes ScreenLightningPass bind the white one. The factors 0.1 and 0.15 stay
// clear of 1 and 0.5, where the level mappings would have a zero denominator.
const ScreenLightningParams_t g_ScreenLightningParams = {
    {0.0f, 0.4f, 0.8f, 1.0f}, 0.1f, 0.12f, 0.15f, nullptr};
const ScreenColorCorrectionParams_t g_ScreenColorCorrectionParams = {{0.1f, 0.1f, 0.1f, 1.0f}, 0.1f};

namespace {

constexpr int kPixelShaderBlur = 2;     // psBlur: four taps weighted by c0-c3
constexpr int kPixelShaderTexture = 4;  // psTexture
constexpr int kPixelShaderLightning = 27;
constexpr int kPixelShaderColorCorrection = 28;

// The weights add up to 1, so a blur keeps the brightness of an even area.
const float kBlurWeights[4] = {0.25f, 0.25f, 0.25f, 0.25f};
// Column i weighs glow level i, and m_iGlowWeightRow picks the row, so it must stay within 0 to 2.
// Row 1 adds up to 2.44 and leans on the last, most blurred level.
const float kGlowWeights[3][4] = {
    {0.2f, 0.36f, 0.4f, 0.3f}, {0.2f, 0.36f, 0.68f, 1.2f}, {0.4f, 0.5f, 1.0f, 1.0f}};

DWORD FloatBits(float value) {
  DWORD bits;
  static_assert(sizeof(bits) == sizeof(value));
  __builtin_memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// Four registers from c0, register i holding weight i in all four components.
void SetWeightConstants(const float* weights) {
  float c[4][4];
  // The weight fills all four components, so that one register scales a whole colour, alpha
  // included.
  for (int i = 0; i < 4; ++i) c[i][0] = c[i][1] = c[i][2] = c[i][3] = weights[i];
  RenderSetPixelShaderConstants(0, c[0], 4);
}

// The full-screen quad on stream 0 as a triangle list of two; the result is not tested.
void DrawQuad(RenderVertexBuffer_c* quad) {
  // Without a quad nothing is drawn, but the states and the scene opened by the caller stay as
  // they are, so the caller still ends its scene.
  if (!quad) return;
  RenderSetFVF(SCREEN_QUAD_FVF);
  quad->Bind(0, 0);
  g_pD3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
}

RenderTarget_c* DisplayBuffer() { return RenderDefaultColorBufferObject(); }

// A target's surface for StretchRect: the own render surface, else its texture's level 0.
IDirect3DSurface9* SurfaceOf(RenderTarget_c* target) {
  target->AcquireSurface();
  return target->GetSurface();
}

// (lum * 4 * w + 4 * z) of the lightning shader maps (x - k) / (1 - k) in two steps; a scale whose
// denominator is 0 becomes the identity rather than a division by zero.
void LevelMapping(float offsetScale, float denominator, float* z, float* w) {
  // With k = 0.1 the denominator is 0.9, z is about -0.0278 and w about 0.2778. A luminance of 0.5
  // then gives 0.5556 - 0.1111 = 0.4444, which is (0.5 - 0.1) / 0.9. The identity is z = 0 and w =
  // 0.25, since lum * 4 * 0.25 is lum.
  if (denominator == 0.0f) {
    *z = 0.0f;
    *w = 0.25f;
    return;
  }
  *z = -0.25f * offsetScale / denominator;
  *w = 0.25f / denominator;
}

}  // namespace

void ScreenSetSamplerDefaults(bool linear) {
  // With r_fsaa 1 the source may be larger than the target, and linear filtering blends
  // neighbouring samples where point filtering would drop some.
  DWORD filter = linear || g_EngineSettings.m_iRFsaa == 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  for (DWORD stage = 0; stage < 4; ++stage) {
    RenderSetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
    RenderSetSamplerState(stage, D3DSAMP_MINFILTER, filter);
    RenderSetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP);
    // A texture transform left on by earlier drawing would move the quad's coordinates.
    RenderSetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  }
  // These three states are not put back here; a pass that needs others afterwards must set them.
  RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void ScreenCopy(uint32_t id, RenderTarget_c* target) {
  if (id == SCREEN_DISPLAY_BUFFER) return;
  RenderTarget_c* source = ScreenGetSurface(id);
  if (!source) return;
  // ScreenResolve passes its own target on, so the copy lands where the glow is added later.
  if (!target) target = DisplayBuffer();
  RenderSetRenderTarget(target, RenderDefaultZBufferObject());
  RenderBeginScene();
  RenderResetPixelShader();
  ScreenSetSamplerDefaults(false);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  // Depth testing is off for this draw only and comes back on at the end.
  RenderSetRenderState(D3DRS_ZENABLE, FALSE);
  RenderBindBuiltinPixelShader(kPixelShaderTexture);
  // Drawing goes to the target's surface while the shader reads its texture, so with anti-aliasing
  // the texture must be filled before the quad is drawn.
  if (g_EngineSettings.m_iRFsaa != 0) source->ResolveToTexture();
  source->Bind(0);
  DrawQuad(g_Screen.m_pFullScreenQuad);
  RenderResetPixelShader();
  RenderEndScene();
  RenderSetRenderState(D3DRS_ZENABLE, TRUE);
}

void ScreenBlurPass(RenderTextureObject_c* source, RenderTarget_c* target, RenderVertexBuffer_c* quad,
                    const float* weights) {
  // Missing targets are normal while a buffer is not asked for, so a null argument skips the pass
  // before any state is touched.
  if (!source || !target || !quad) return;
  // The same source sits on all four stages, and the quad's four coordinate pairs are each shifted
  // by their own offset, so one draw reads four neighbouring points. With weights of 0.25, taps of
  // 0, 0, 1 and 1 give 0.5.
  for (DWORD stage = 0; stage < 4; ++stage) {
    source->Bind(stage);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_CLAMP);
    RenderSetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    RenderSetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    RenderSetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  }
  RenderSetRenderTarget(target, nullptr);
  // Blending must be off, so that the weighted sum replaces what the target held.
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_COLORWRITEENABLE, 15);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  RenderSetTransform(D3DTS_VIEW, nullptr);
  RenderSetTransform(D3DTS_PROJECTION, nullptr);
  RenderSetTransform(D3DTS_WORLD, nullptr);
  SetWeightConstants(weights);
  RenderBindBuiltinPixelShader(kPixelShaderBlur);
  RenderSetFVF(SCREEN_QUAD_FVF);
  RenderBeginScene();
  quad->Bind(0, 0);
  RENDER_DX(g_pD3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2));
  RenderEndScene();
  // Depth writes come back on for whatever is drawn next; the other states set above stay.
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// Does nothing while the colour map or its quad is missing, because ScreenBlurPass returns on
// null.
void ScreenBlurShadowMap() {
  ScreenBlurPass(g_Screen.m_pShadowColor, g_Screen.m_pShadowColor, g_Screen.m_pShadowMapQuad, kBlurWeights);
}

void ScreenBlurColorFull() {
  ScreenBlurPass(g_Screen.m_pColorFull, g_Screen.m_pColorFull, g_Screen.m_pColorFullQuad, kBlurWeights);
}

void ScreenResolve(uint32_t flags, RenderTarget_c* target) {
  ScreenState_t& s = g_Screen;
  // The order matters below: refraction or the copy overwrites the target with blending off, and
  // only then can the glow be added on top.
  if (!target) target = DisplayBuffer();
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  bool refracted = false;
  // Both buffers are needed, the offsets and the scene they bend. If either is missing, refracted
  // stays false and the plain copy takes over.
  if ((flags & SCREEN_RESOLVE_REFRACTION) && s.m_pRefractionBuffer && s.m_pTextureBuffer) {
    RenderSetRenderTarget(target, RenderDefaultZBufferObject());
    RenderBeginScene();
    RenderResetPixelShader();
    ScreenSetSamplerDefaults(true);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    // Stage 0 shows no colour of its own: its texel is an offset that moves the coordinates of
    // stage 1, where the scene is read.
    RenderSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    RenderSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    RenderSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // The matrix scales each offset by 4 and keeps the axes apart: an offset of 0.01 across moves
    // the lookup by 0.04 across and not at all down.
    RenderSetTextureStageState(0, D3DTSS_BUMPENVMAT00, FloatBits(4.0f));
    RenderSetTextureStageState(0, D3DTSS_BUMPENVMAT01, FloatBits(0.0f));
    RenderSetTextureStageState(0, D3DTSS_BUMPENVMAT10, FloatBits(0.0f));
    RenderSetTextureStageState(0, D3DTSS_BUMPENVMAT11, FloatBits(4.0f));
    RenderSetTextureStageState(0, D3DTSS_BUMPENVLSCALE, FloatBits(0.0f));
    RenderSetTextureStageState(0, D3DTSS_BUMPENVLOFFSET, FloatBits(0.0f));
    // Stage 1 passes the shifted scene texel on unchanged, and disabling stage 2 ends the chain
    // there.
    RenderSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    RenderSetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    RenderSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    RenderSetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    RenderSetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // A multisampled scene is read through its texture, which the resolve fills first.
    s.m_pTextureBuffer->ResolveToTexture();
    s.m_pRefractionBuffer->Bind(0);
    s.m_pTextureBuffer->Bind(1);
    DrawQuad(s.m_pFullScreenQuad);
    RenderEndScene();
    refracted = true;
  }
  // Without a texture buffer SCREEN_SCENE_BUFFER means the display buffer, so there is no scene
  // texture to copy.
  if (!refracted && s.m_pTextureBuffer) {
    // Decided once, on the first plain copy. With the front copy flag set the texture buffer has
    // another use, so no warning is due; otherwise it is printed once and the value drops to 0
    // until ScreenShutdown resets it.
    if (s.m_iRefractionWarning < 0) s.m_iRefractionWarning = (s.m_uFlags & SCREEN_FLAG_FRONT_COPY) ? 0 : 1;
    ScreenCopy(SCREEN_TEXTURE_BUFFER, target);
    if (s.m_iRefractionWarning == 1) {
      Warning(
          "PERFORMANCE WARNING: refraction requested (was drawing to texture buffer) but not actually used.");
      s.m_iRefractionWarning = 0;
    }
  }
  if ((flags & SCREEN_RESOLVE_GLOW) && s.m_pGlowBuffer) {
    if (g_EngineSettings.m_iRFsaa != 0) s.m_pGlowBuffer->ResolveToTexture();
    RenderTextureObject_c* source = s.m_pGlowBuffer;
    // Each level is blurred from the one before, glow buffer to 256, 256, 128 and 128, so the glow
    // widens with every step. If a level is null its pass is skipped, and so is the next one,
    // which would read from it.
    for (int i = 0; i < SCREEN_GLOW_LEVELS; ++i) {
      ScreenBlurPass(source, s.m_apGlowLevels[i], s.m_apGlowLevelQuads[i], kBlurWeights);
      source = s.m_apGlowLevels[i];
    }
    RenderSetRenderTarget(target, RenderDefaultZBufferObject());
    RenderBeginScene();
    RenderResetPixelShader();
    ScreenSetSamplerDefaults(true);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    // One and one simply add: a target value of 0.3 and a glow of 0.2 give 0.5, and sums above 1
    // are cut off at 1 in an 8-bit target.
    RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    for (int i = 0; i < SCREEN_GLOW_LEVELS; ++i)
      if (s.m_apGlowLevels[i]) s.m_apGlowLevels[i]->Bind(static_cast<DWORD>(i));
    // The blur shader serves again as a mixer: its four stages now hold four different levels, so
    // row 1 gives 0.2, 0.36, 0.68 and 1.2 times levels 0 to 3.
    SetWeightConstants(kGlowWeights[s.m_iGlowWeightRow]);
    RenderBindBuiltinPixelShader(kPixelShaderBlur);
    DrawQuad(s.m_pCompositeQuad);
    RenderEndScene();
  }
}

void ScreenCopyFront() {
  ScreenState_t& s = g_Screen;
  // When a buffer is missing the done flag stays clear, so a later call in the same frame can
  // still make the copy.
  if (s.m_bFrontCopyDone || !s.m_pTextureBuffer || !s.m_pFrontCopy) return;
  // This may be called in the middle of other drawing, so the current targets are remembered here
  // and bound again after the copy.
  RenderTarget_c* color = RenderGetColorTarget();
  RenderTarget_c* depth = RenderGetDepthTarget();
  RenderSetRenderTarget(DisplayBuffer(), RenderDefaultZBufferObject());
  RenderSetRenderState(D3DRS_COLORWRITEENABLE, 15);
  IDirect3DSurface9* from = SurfaceOf(s.m_pTextureBuffer);
  IDirect3DSurface9* to = SurfaceOf(s.m_pFrontCopy);
  // Null rectangles mean the whole of both surfaces, so the stretch itself does the scaling to
  // half size, with linear filtering.
  RENDER_DX(g_pD3DDevice->StretchRect(from, nullptr, to, nullptr, D3DTEXF_LINEAR));
  RenderSetRenderTarget(color, depth);
  s.m_bFrontCopyDone = true;
}

namespace {

// Steps 1-3 of both flag-driven passes: the frame copied into the transition texture, the display
// buffer as target, stage 0 the copy. False when there is nothing to draw with.
bool BeginFramePass() {
  // Returns before a scene is opened, so on false the caller must just leave. On true the scene is
  // open, and the caller must set its shader, draw and call RenderEndScene.
  if (!g_pTransitionTexture || !g_Screen.m_pFullScreenQuad) return false;
  IDirect3DSurface9* display = SurfaceOf(DisplayBuffer());
  IDirect3DSurface9* copy = SurfaceOf(g_pTransitionTexture);
  // The pass writes to the display buffer and cannot read it as a texture at the same time, so the
  // copy must be made before the draw.
  RENDER_DX(g_pD3DDevice->StretchRect(display, nullptr, copy, nullptr, D3DTEXF_LINEAR));
  RenderSetRenderTarget(DisplayBuffer(), RenderDefaultZBufferObject());
  RenderSetRenderState(D3DRS_COLORWRITEENABLE, 15);
  RenderBeginScene();
  ScreenSetSamplerDefaults(true);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  // With blending off the shader's result replaces the frame, and the blend factors below have no
  // effect.
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  g_pTransitionTexture->Bind(0);
  return true;
}

}  // namespace

void ScreenLightningPass(const ScreenLightningParams_t& params) {
  if (!BeginFramePass()) return;
  RenderTextureObject_c* flash = params.m_pTexture ? params.m_pTexture : g_Screen.m_pWhiteTexture;
  if (flash) flash->Bind(1);
  // Register 0 holds luminance weights that add up to 1, with m_fL in w; register 1 takes the
  // flash colour, and registers 2 and 3 take the two level mappings.
  float c[4][4] = {{0.3f, 0.59f, 0.11f, params.m_fL}, {}, {}, {}};
  for (int i = 0; i < 4; ++i) c[1][i] = params.m_vColor[i];
  LevelMapping(params.m_fK, 1.0f - params.m_fK, &c[2][2], &c[2][3]);
  float z = 0.0f;
  // This mapping cuts the same amount from both ends, (x - c) / (1 - 2c). With c = 0.15 the
  // denominator is 0.7, z is about -0.0536 and w about 0.3571, so 0.15 goes to 0 and 0.85 to 1.
  LevelMapping(params.m_fC, 1.0f - 2.0f * params.m_fC, &z, &c[3][3]);
  c[3][0] = c[3][1] = c[3][2] = z;
  RenderSetPixelShaderConstants(0, c[0], 4);
  RenderBindBuiltinPixelShader(kPixelShaderLightning);
  DrawQuad(g_Screen.m_pFullScreenQuad);
  RenderEndScene();
}

void ScreenColorCorrectionPass(const ScreenColorCorrectionParams_t& params) {
  if (!BeginFramePass()) return;
  // The factor takes the place of the colour's fourth component, so one register carries
  // everything the shader is given.
  const float c0[4] = {params.m_vColor[0], params.m_vColor[1], params.m_vColor[2], params.m_fFactor};
  RenderSetPixelShaderConstants(0, c0, 1);
  RenderBindBuiltinPixelShader(kPixelShaderColorCorrection);
  DrawQuad(g_Screen.m_pFullScreenQuad);
  RenderEndScene();
}

// Row 1 is also the value the state starts with.
void ScreenResetGlowWeights() { g_Screen.m_iGlowWeightRow = 1; }
