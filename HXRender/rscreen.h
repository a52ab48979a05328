// rscreen.h -- the screen layer: the frame's off-screen targets besides the device's own buffers,
// the quads the full-screen passes draw, and the passes themselves.
//
// Design: callers name a target by a one-bit buffer id. ScreenSetBuffers makes the targets its
// flags ask for and releases the rest; the full-size targets follow the screen and the
// anti-aliasing factors, the shadow maps have a size of their own, the landscape's depth targets
// are made on request. A target that was not asked for is null; callers test for it where they
// may run without it. Every target is a render object, so a lost device restores them all; the
// quads are rebuilt by ScreenBeginFrame when the screen size changes. After the scene is drawn
// the passes resolve it to the display buffer (refraction, glow), add the lightning flash and the
// colour correction, and run the zoom and ghost blurs of the world's screen effects. The material
// kinds read the shadow-map size and the front copy from here. Main thread only.
#pragma once
#include <cstdint>

class RenderTarget_c;
class RenderTextureObject_c;
class RenderVertexBuffer_c;

// Buffer ids, one bit each.
constexpr uint32_t SCREEN_SCENE_BUFFER = 1;  // the texture buffer when it exists, else the display buffer
constexpr uint32_t SCREEN_REFRACTION_BUFFER = 2;  // refraction offsets
constexpr uint32_t SCREEN_DISPLAY_BUFFER = 4;     // the device's default colour buffer
constexpr uint32_t SCREEN_SHADOW_MAP = 8;         // path 0: the shadow depth target, else the colour target
constexpr uint32_t SCREEN_SHADOW_COLOR = 16;
constexpr uint32_t SCREEN_GLOW_BUFFER = 32;
constexpr uint32_t SCREEN_FRONT_COPY = 64;  // half-size copy of the texture buffer
constexpr uint32_t SCREEN_SHADOW_DEPTH = 128;
constexpr uint32_t SCREEN_TEXTURE_BUFFER = 256;  // the scene texture
constexpr uint32_t SCREEN_FLOAT_HALF_A = 512;    // landscape depth targets
constexpr uint32_t SCREEN_FLOAT_HALF_B = 1024;
constexpr uint32_t SCREEN_COLOR_FULL = 2048;  // landscape colour target

// Buffer flags of ScreenSetBuffers.
constexpr uint32_t SCREEN_FLAG_REFRACTION = 1;  // the refraction and texture buffers
constexpr uint32_t SCREEN_FLAG_SHADOW_MAPS = 2;
constexpr uint32_t SCREEN_FLAG_GLOW = 4;        // the glow buffer and its four levels
constexpr uint32_t SCREEN_FLAG_FRONT_COPY = 8;  // the front copy and the texture buffer

// Resolve flags.
constexpr uint32_t SCREEN_RESOLVE_REFRACTION = 1;
constexpr uint32_t SCREEN_RESOLVE_GLOW = 4;

constexpr int SCREEN_GLOW_LEVELS = 4;

// A full-frame copy of the last frame (full-screen A8R8G8B8), made by ScreenInit.
extern RenderTarget_c* g_pTransitionTexture;
// Draws the screen transition overlay over the interface; no transition is defined yet, so it
// draws nothing.
void ScreenDrawTransition();
// Advances the transition's hold and then its fade by the frame time (the render module's update);
// with no transition defined it changes nothing.
void ScreenTransitionStep(float seconds);

// ---- Buffers -------------------------------------------------------------------------------------
// The render module's start: the transition texture and the 1x1 white texture.
void ScreenInit();
// ScreenReleaseAll, then the white texture.
void ScreenShutdown();
// Every target and quad of the layer; the stored screen size becomes -1.
void ScreenReleaseAll();
void ScreenSetBuffers(uint32_t flags);
uint32_t ScreenGetBufferFlags();
// The target of the id (no reference added); null while it does not exist. Any other id is fatal.
RenderTarget_c* ScreenGetSurface(uint32_t id);
// The colour target of the id with its depth buffer, and the colour write mask.
void ScreenSetTarget(uint32_t id);
// The shadow-map size in pixels; -1 while shadow maps are off.
int GetShadowMapSize();
void ScreenSetShadowMapSize(int size);
// Both shadow-map targets for the current shading path, while flag bit 1 is set.
void ScreenInitShadowMap();
// The three landscape targets: made on shading path 2 or higher when on, else released.
void ScreenEnableDepthTargets(bool on);
bool ScreenHasDepthTargets();
void ScreenCreateDepthTargets();
// The 1x1 white L8 texture bound where an optional texture is missing.
RenderTextureObject_c* ScreenGetWhiteTexture();

// ---- Quads ---------------------------------------------------------------------------------------
// A pre-transformed vertex: position x, y, z, rhw and four texture-coordinate pairs (format 0x404).
struct ScreenVertex_t {
  float x, y, z, rhw;
  float uv[4][2];
};
static_assert(sizeof(ScreenVertex_t) == 48, "the layout of format 0x404");
constexpr uint32_t SCREEN_QUAD_FVF = 0x404;

// A new quad over the whole screen (the old one released); every pair 0 to 1. The sizes (four
// width and height pairs) do not change the result.
void ScreenBuildQuad(RenderVertexBuffer_c*& quad, const int (*sizes)[2]);
// A new quad over a width x height target; pair k is shifted by offset k texels. A size of 0 or
// less leaves no quad.
void ScreenBuildOffsetQuad(RenderVertexBuffer_c*& quad, int width, int height, const float (*offsets)[2]);
// The layer's quads (null while not built): full screen, glow composite, shadow map, the colour
// target of the landscape and glow level i.
RenderVertexBuffer_c* ScreenGetFullScreenQuad();
RenderVertexBuffer_c* ScreenGetCompositeQuad();
RenderVertexBuffer_c* ScreenGetShadowMapQuad();
RenderVertexBuffer_c* ScreenGetColorFullQuad();
RenderVertexBuffer_c* ScreenGetGlowLevelQuad(int level);
RenderTarget_c* ScreenGetGlowLevel(int level);

// ---- The frame -----------------------------------------------------------------------------------
// Opens the frame's screen work (the device made usable first); rebuilds the quads when the screen
// size or the anti-aliasing factors changed.
void ScreenBeginFrame();
void ScreenEndFrame();
bool ScreenIsFrameActive();
// Clears the once-per-frame front-copy flag; RenderPresent calls it after every frame.
void ScreenClearFrontCopyDone();

// ---- Passes --------------------------------------------------------------------------------------
struct ScreenLightningParams_t {
  float m_vColor[4];
  float m_fK;
  float m_fL;
  float m_fC;
  RenderTextureObject_c* m_pTexture;  // null: the white texture
};

struct ScreenColorCorrectionParams_t {
  float m_vColor[4];  // the fourth is not used
  float m_fFactor;
};

// The parameter records of the world's two flag-driven passes.
extern const ScreenLightningParams_t g_ScreenLightningParams;
extern const ScreenColorCorrectionParams_t g_ScreenColorCorrectionParams;

// Stages 0-3 clamped, linear (or with r_fsaa 1 always linear) or point filtered; then no depth
// writes, depth test always, no culling.
void ScreenSetSamplerDefaults(bool linear);
// Draws the buffer of the id over the target (null: the display buffer); nothing for id 4.
void ScreenCopy(uint32_t id, RenderTarget_c* target);
// One four-tap box-filter pass from the source into the target.
void ScreenBlurPass(RenderTextureObject_c* source, RenderTarget_c* target, RenderVertexBuffer_c* quad,
                    const float* weights);
void ScreenBlurShadowMap();
void ScreenBlurColorFull();
// Brings the scene to the target (null: the display buffer): refraction (bit 0) or a copy of the
// texture buffer, then the glow levels added (bit 2).
void ScreenResolve(uint32_t flags, RenderTarget_c* target);
// The half-size front copy, at most once per frame.
void ScreenCopyFront();
void ScreenLightningPass(const ScreenLightningParams_t& params);
void ScreenColorCorrectionPass(const ScreenColorCorrectionParams_t& params);
// The vector's x, y, z; a and b clamped to 0..1.
void ScreenSetZoomBlurParams(const float* vector, float a, float b);
// n layers of the front copy stretched towards the whole texture from the rectangle (left, top,
// right, bottom).
void ScreenZoomBlur(int layers, const float* rectangle);
// n layers of the front copy shifted both ways by the offset times the scale.
void ScreenGhostBlur(int layers, float dx, float dy, float scale);
void ScreenResetGlowWeights();
