// rscreen.cpp -- the screen layer's targets: made on request by the buffer flags, sized from the
// screen and the anti-aliasing settings, the shadow maps and the landscape's depth targets.
#include "HXRender/rscreen.h"

#include <cmath>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen_local.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"

// Makes, sizes and releases the render targets that the screen passes draw into and read, all held
// in one shared state record. A caller states its full wish with ScreenSetBuffers, binds a target
// with ScreenSetTarget and looks one up with ScreenGetSurface. The full-size targets follow a key
// built from the anti-aliasing settings, the shadow maps follow their own stored size and the
// shading path, and the landscape targets need shading path 2 or higher. A released pointer
// becomes null at once, and the creation code relies on that to see what is absent.
// ScreenBeginFrame keeps the quads in step with the screen size and the key.
ScreenState_t g_Screen;
RenderTarget_c* g_pTransitionTexture = nullptr;

void ScreenDrawTransition() {}
void ScreenTransitionStep(float) {}
const int g_aScreenGlowLevelSizes[SCREEN_GLOW_LEVELS] = {256, 256, 128, 128};

namespace {

// Takes the pointer by reference so that the caller's own variable becomes null; the tests before
// each creation depend on it.
template <class Object_t>
void Release(Object_t*& object) {
  RenderObjectRelease(object);
  object = nullptr;
}

// The two go together because ScreenSetTarget binds them as a pair and tests only the colour
// target.
void ReleaseShadowMaps() {
  Release(g_Screen.m_pShadowDepth);
  Release(g_Screen.m_pShadowColor);
}

void ReleaseGlowLevels() {
  for (RenderTarget_c*& level : g_Screen.m_apGlowLevels) Release(level);
}

// The quad goes with the targets because it was built from the width and height of the full-size
// colour target.
void ReleaseDepthTargets() {
  Release(g_Screen.m_pFloatHalfA);
  Release(g_Screen.m_pFloatHalfB);
  Release(g_Screen.m_pColorFull);
  Release(g_Screen.m_pColorFullQuad);
}

}  // namespace

// Only r_fsaa 1 changes the size. The vertical factor is capped at the horizontal one: samples 2
// and 3 give 2 x 2, samples 2 and 1 give 2 x 1.
void ScreenGetFullSizeFactors(float* width, float* height) {
  const EngineSettings_t& s = g_EngineSettings;
  *width = 1.0f;
  *height = 1.0f;
  if (s.m_iRFsaa == 1) {
    *width = s.m_fRFsaaHSample;
    *height = s.m_fRFsaaVSample < s.m_fRFsaaHSample ? s.m_fRFsaaVSample : s.m_fRFsaaHSample;
  }
}

// Ten times the horizontal factor, rounded, times the mode: a factor of 1.5 gives 15 in mode 1 and
// 30 in mode 2, and mode 0 gives 0 whatever the factor.
int ScreenGetSizeKey() {
  const EngineSettings_t& s = g_EngineSettings;
  return FloatToInt(std::round(10.0f * s.m_fRFsaaHSample)) * s.m_iRFsaa;
}

// ScreenGhostBlur divides by this size and leaves early when it is zero.
void ScreenGetSize(int* width, int* height) {
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  *width = mode ? mode->m_iWidth : 0;
  *height = mode ? mode->m_iHeight : 0;
}

// ---- Start and stop ------------------------------------------------------------------------------

void ScreenInit() {
  Release(g_pTransitionTexture);
  g_pTransitionTexture = RenderCreateScreenRenderTarget(1.0f, 1.0f, D3DFMT_A8R8G8B8, false);
  Release(g_Screen.m_pWhiteTexture);
  const uint32_t white = 0xFFFFFFFFu;
  // One L8 texel needs a single byte, and every byte of the word is 0xFF, so the texel is white.
  g_Screen.m_pWhiteTexture = RenderCreateTexture(1, 1, D3DFMT_L8, &white, D3DPOOL_MANAGED, 3, 1);
  Release(g_Screen.m_pCompositeQuad);
  for (RenderVertexBuffer_c*& quad : g_Screen.m_apGlowLevelQuads) Release(quad);
}

void ScreenShutdown() {
  ScreenReleaseAll();
  Release(g_Screen.m_pWhiteTexture);
  // A layer started again starts as the program's did: no buffers, the default shadow map size
  // (turning shadow maps off forgot the size), its refraction warning undecided.
  const ScreenState_t start;
  g_Screen.m_uFlags = start.m_uFlags;
  g_Screen.m_iShadowMapSize = start.m_iShadowMapSize;
  g_Screen.m_bFrontCopyDone = start.m_bFrontCopyDone;
  g_Screen.m_iRefractionWarning = start.m_iRefractionWarning;
}

// The flags and the shadow map size stay, so ScreenSetBuffers with the stored flags makes its
// targets again. The transition texture comes back only through ScreenInit.
void ScreenReleaseAll() {
  Release(g_pTransitionTexture);
  ScreenReleaseQuads();
  Release(g_Screen.m_pFrontCopy);
  Release(g_Screen.m_pTextureBuffer);
  Release(g_Screen.m_pRefractionBuffer);
  ReleaseShadowMaps();
  Release(g_Screen.m_pGlowBuffer);
  ReleaseDepthTargets();
  ReleaseGlowLevels();
  // No screen has a size of -1, so the next ScreenBeginFrame sees a change and rebuilds the quads.
  g_Screen.m_iWidth = -1;
  g_Screen.m_iHeight = -1;
}

RenderTextureObject_c* ScreenGetWhiteTexture() { return g_Screen.m_pWhiteTexture; }

// ---- Buffer flags --------------------------------------------------------------------------------

void ScreenSetBuffers(uint32_t flags) {
  // The flags are the whole wish, not an addition: going from refraction and glow (5) to glow
  // alone (4) drops the refraction and texture buffers and keeps the glow buffer.
  ScreenState_t& s = g_Screen;
  // The size is forgotten only on the step from on to off. A size set while the maps are off
  // therefore survives: on at 1024, off (-1), size set to 512, on again gives maps of 512.
  if (!(flags & SCREEN_FLAG_SHADOW_MAPS) && (s.m_uFlags & SCREEN_FLAG_SHADOW_MAPS)) {
    ReleaseShadowMaps();
    s.m_iShadowMapSize = -1;
  }
  if (!(flags & SCREEN_FLAG_REFRACTION)) Release(s.m_pRefractionBuffer);
  // Two flags share the texture buffer, so it goes only when neither is set.
  if (!(flags & (SCREEN_FLAG_REFRACTION | SCREEN_FLAG_FRONT_COPY))) Release(s.m_pTextureBuffer);
  if (!(flags & SCREEN_FLAG_GLOW)) {
    Release(s.m_pGlowBuffer);
    ReleaseGlowLevels();
  }
  if (!(flags & SCREEN_FLAG_FRONT_COPY)) Release(s.m_pFrontCopy);

  // Stored before the shadow maps are made, because ScreenInitShadowMap reads the flag from the
  // state and returns without it.
  s.m_uFlags = flags;
  RenderAcquireDevice();
  if ((flags & SCREEN_FLAG_SHADOW_MAPS) && !s.m_pShadowColor) ScreenInitShadowMap();

  float width, height;
  ScreenGetFullSizeFactors(&width, &height);
  int key = ScreenGetSizeKey();
  // A new key means that the full-size targets were made for other settings. Releasing them lets
  // the null tests below make them anew; the shadow maps do not depend on the key.
  if (key != s.m_iSizeKey) {
    Release(s.m_pTextureBuffer);
    Release(s.m_pRefractionBuffer);
    Release(s.m_pFrontCopy);
    Release(s.m_pGlowBuffer);
    s.m_iSizeKey = key;
  }

  bool multisampled = g_EngineSettings.m_iRFsaa == 2;
  if ((flags & (SCREEN_FLAG_REFRACTION | SCREEN_FLAG_FRONT_COPY)) && !s.m_pTextureBuffer)
    s.m_pTextureBuffer = RenderCreateScreenRenderTarget(width, height, D3DFMT_A8R8G8B8, multisampled);
  if ((flags & SCREEN_FLAG_REFRACTION) && !s.m_pRefractionBuffer)
    s.m_pRefractionBuffer = RenderCreateScreenRenderTarget(width, height, D3DFMT_X8R8G8B8, false);
  if ((flags & SCREEN_FLAG_FRONT_COPY) && !s.m_pFrontCopy) {
    s.m_pFrontCopy = RenderCreateScreenRenderTarget(width * 0.5f, height * 0.5f, D3DFMT_X8R8G8B8, false);
    s.m_bFrontCopyDone = false;  // a new copy holds no frame yet, whatever the old one held
  }
  if ((flags & SCREEN_FLAG_GLOW) && !s.m_pGlowBuffer) {
    s.m_pGlowBuffer = RenderCreateScreenRenderTarget(width, height, D3DFMT_X8R8G8B8, multisampled);
    // A changed key drops the glow buffer but not its levels. They are released here, or the loop
    // would overwrite pointers still held.
    ReleaseGlowLevels();
    for (int i = 0; i < SCREEN_GLOW_LEVELS; ++i)
      s.m_apGlowLevels[i] = RenderCreateRenderTarget(g_aScreenGlowLevelSizes[i], g_aScreenGlowLevelSizes[i],
                                                     D3DFMT_X8R8G8B8, false, false);
  }
}

uint32_t ScreenGetBufferFlags() { return g_Screen.m_uFlags; }

RenderTarget_c* ScreenGetSurface(uint32_t id) {
  const ScreenState_t& s = g_Screen;
  switch (id) {
    case SCREEN_SCENE_BUFFER:
      // With this fallback the scene can be drawn without asking whether a texture buffer exists;
      // SCREEN_TEXTURE_BUFFER gives null in the same case.
      return s.m_pTextureBuffer ? s.m_pTextureBuffer : RenderDefaultColorBufferObject();
    case SCREEN_REFRACTION_BUFFER:
      return s.m_pRefractionBuffer;
    case SCREEN_DISPLAY_BUFFER:
      return RenderDefaultColorBufferObject();
    case SCREEN_SHADOW_MAP:
      return RenderGetShadingPath() == 0 ? s.m_pShadowDepth : s.m_pShadowColor;
    case SCREEN_SHADOW_COLOR:
      return s.m_pShadowColor;
    case SCREEN_GLOW_BUFFER:
      return s.m_pGlowBuffer;
    case SCREEN_FRONT_COPY:
      return s.m_pFrontCopy;
    case SCREEN_SHADOW_DEPTH:
      return s.m_pShadowDepth;
    case SCREEN_TEXTURE_BUFFER:
      return s.m_pTextureBuffer;
    case SCREEN_FLOAT_HALF_A:
      return s.m_pFloatHalfA;
    case SCREEN_FLOAT_HALF_B:
      return s.m_pFloatHalfB;
    case SCREEN_COLOR_FULL:
      return s.m_pColorFull;
    default:
      // The ids are matched whole, so 0 or two ids joined, such as 3, end here too.
      FatalError("Unknown buffer in ScreenGetSurface().");
  }
}

void ScreenSetTarget(uint32_t id) {
  const ScreenState_t& s = g_Screen;
  if (id == SCREEN_SHADOW_MAP || id == SCREEN_SHADOW_COLOR || id == SCREEN_SHADOW_DEPTH) {
    // A target that was not made is not made current: the device would be left without one.
    if (!s.m_pShadowColor) return;
    RenderSetRenderTarget(s.m_pShadowColor, s.m_pShadowDepth);
    // On path 0 the depth target is the map, so no colour is written; 15 enables all four
    // channels.
    RenderSetRenderState(D3DRS_COLORWRITEENABLE, RenderGetShadingPath() >= 1 ? 15 : 0);
    return;
  }
  RenderTarget_c* color = ScreenGetSurface(id);
  if (!color) return;
  RenderTarget_c* depth = nullptr;
  // With r_fsaa 1 the off-screen targets may be larger than the display, and Direct3D 9 does not
  // allow a depth surface smaller than its colour target, so they take a depth buffer of their
  // own.
  if (g_EngineSettings.m_iRFsaa == 1 && id != SCREEN_DISPLAY_BUFFER) {
    depth = RenderGetFSAAZBuffer();
    RenderObjectRelease(depth);  // the render layer keeps it alive
  }
  RenderSetRenderTarget(color, depth ? depth : RenderDefaultZBufferObject());
  RenderSetRenderState(D3DRS_COLORWRITEENABLE, 15);
}

// ---- Shadow maps ---------------------------------------------------------------------------------

int GetShadowMapSize() { return g_Screen.m_iShadowMapSize; }

void ScreenSetShadowMapSize(int size) {
  ScreenState_t& s = g_Screen;
  // While the maps are off the size is only noted, for ScreenSetBuffers to use when it turns them
  // on.
  if (!(s.m_uFlags & SCREEN_FLAG_SHADOW_MAPS)) {
    ReleaseShadowMaps();
    s.m_iShadowMapSize = size;
    return;
  }
  if (s.m_pShadowColor && !s.m_pShadowDepth && size == s.m_iShadowMapSize) {
    s.m_iShadowMapSize = size;
    return;
  }
  // The size must be stored before ScreenInitShadowMap, which reads it from the state. A size of 0
  // or less leaves both targets null.
  s.m_iShadowMapSize = size;
  ReleaseShadowMaps();
  ScreenInitShadowMap();
}

void ScreenInitShadowMap() {
  ScreenState_t& s = g_Screen;
  if (!(s.m_uFlags & SCREEN_FLAG_SHADOW_MAPS)) return;
  int path = RenderGetShadingPath();
  if (path > 4) FatalError("Unimplemented shading path %d in ScreenInitShadowMap().", path);
  // Without pixel shaders (path -1) nothing can read a shadow map; a size of 0 or less (shadow
  // maps turned on again without a size) has no target.
  if (path < 0 || s.m_iShadowMapSize <= 0) return;
  // Path 0 uses the depth target as its map and gets 24 bits of depth with a small colour format
  // that is never written. Path 1 keeps its map in X8R8G8B8, paths 2 to 4 in R32F, and 16 bits of
  // depth serve the drawing.
  D3DFORMAT depth = path == 0 ? D3DFMT_D24S8 : D3DFMT_D16;
  D3DFORMAT color = path == 0 ? D3DFMT_R5G6B5 : path == 1 ? D3DFMT_X8R8G8B8 : D3DFMT_R32F;
  int size = s.m_iShadowMapSize;
  Release(s.m_pShadowDepth);
  Release(s.m_pShadowColor);
  s.m_pShadowDepth = RenderCreateRenderTarget(size, size, depth, true, false);
  s.m_pShadowColor = RenderCreateRenderTarget(size, size, color, false, false);
}

// ---- Landscape depth targets ---------------------------------------------------------------------

void ScreenEnableDepthTargets(bool on) {
  // The first half-size target stands for the whole group. A repeated request keeps the group,
  // unless the shading path has dropped below 2, which releases it.
  bool exist = g_Screen.m_pFloatHalfA != nullptr;
  if (on && !exist) {
    ScreenCreateDepthTargets();
  } else if (exist && (!on || RenderGetShadingPath() < 2)) {
    ReleaseDepthTargets();
  }
}

bool ScreenHasDepthTargets() { return g_Screen.m_pFloatHalfA != nullptr; }

void ScreenCreateDepthTargets() {
  ScreenState_t& s = g_Screen;
  // Released before the path test, so on a path below 2 the group ends up null and not stale.
  ReleaseDepthTargets();
  if (RenderGetShadingPath() < 2) return;
  s.m_pFloatHalfA = RenderCreateScreenRenderTarget(0.5f, 0.5f, D3DFMT_R32F, false);
  s.m_pFloatHalfB = RenderCreateScreenRenderTarget(0.5f, 0.5f, D3DFMT_R32F, false);
  s.m_pColorFull = RenderCreateScreenRenderTarget(1.0f, 1.0f, D3DFMT_A8R8G8B8, false);
  // Comes after the colour target, whose real pixel size sets how far one texel of offset reaches.
  ScreenBuildOffsetQuad(s.m_pColorFullQuad, s.m_pColorFull->GetWidth(), s.m_pColorFull->GetHeight(),
                        g_aScreenBlurOffsets);
}

// ---- The frame -----------------------------------------------------------------------------------

void ScreenBeginFrame() {
  ScreenState_t& s = g_Screen;
  s.m_bFrameActive = true;
  RenderAcquireDevice();
  int width, height;
  ScreenGetSize(&width, &height);
  int key = ScreenGetSizeKey();
  // The quads have a key of their own because ScreenSetBuffers may already have stored the new one
  // in m_iSizeKey, which would hide the change here.
  if (width != s.m_iWidth || height != s.m_iHeight || key != s.m_iQuadSizeKey) {
    s.m_iWidth = width;
    s.m_iHeight = height;
    s.m_iQuadSizeKey = key;
    ScreenBuildQuads();
  }
}

void ScreenEndFrame() { g_Screen.m_bFrameActive = false; }
bool ScreenIsFrameActive() { return g_Screen.m_bFrameActive; }
// The blur effects also call this in mid-frame, to force a new copy of what has been drawn so far.
void ScreenClearFrontCopyDone() { g_Screen.m_bFrontCopyDone = false; }
