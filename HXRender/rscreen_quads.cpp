// rscreen_quads.cpp -- the pre-transformed quads the screen passes draw: one over the whole
// screen, and offset quads over a target whose four coordinate pairs sample around each texel.
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rscreen_local.h"

// Builds vertex buffers of two triangles each, with positions already in pixels, and keeps them in
// g_Screen. ScreenBuildQuads makes them from the current screen, target and glow sizes, so it has
// to run again when one of these changes. Each builder drops the old buffer before it makes a new
// one. The getters hand out the stored pointers without adding a reference, so a pointer taken
// earlier must not be used after a rebuild or ScreenReleaseQuads.
const float g_aScreenBlurOffsets[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};

namespace {

// Fills a new static buffer of six vertices; null when it cannot be locked.
RenderVertexBuffer_c* NewQuad(const ScreenVertex_t (&vertices)[6]) {
  RenderVertexBuffer_c* quad =
      RenderCreateVertexBuffer(6, sizeof(ScreenVertex_t), SCREEN_QUAD_FVF, false, false);
  if (!quad) return nullptr;
  auto* bits = static_cast<ScreenVertex_t*>(quad->Lock(0, 6, 0));
  if (bits) {
    for (int i = 0; i < 6; ++i) bits[i] = vertices[i];
    quad->Unlock();
  }
  return quad;
}

// A vertex at (x, y) of a w x h area: positions shifted by half a pixel, so that texel centres
// fall on pixel centres.
ScreenVertex_t Corner(float x, float y) {
  ScreenVertex_t v = {};
  v.x = x - 0.5f;
  v.y = y - 0.5f;
  v.z = 0.0f;
  // With rhw 1 there is no perspective effect, so texture coordinates run linearly across the
  // quad.
  v.rhw = 1.0f;
  return v;
}

}  // namespace

// Takes its size from ScreenGetSize; sizes is not read. The four coordinate pairs of a vertex are
// equal, so every texture stage samples the same point.
void ScreenBuildQuad(RenderVertexBuffer_c*& quad, const int (*sizes)[2]) {
  (void)sizes;
  // Released before the size check, so an empty screen leaves the quad null rather than out of
  // date.
  RenderObjectRelease(quad);
  quad = nullptr;
  int width, height;
  ScreenGetSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Two triangles that share the diagonal from (0, 0) to (w, h) and wind the same way.
  const float corners[6][2] = {{0, 0}, {w, 0}, {w, h}, {0, 0}, {w, h}, {0, h}};
  ScreenVertex_t vertices[6];
  for (int i = 0; i < 6; ++i) {
    vertices[i] = Corner(corners[i][0], corners[i][1]);
    for (auto& pair : vertices[i].uv) {
      pair[0] = corners[i][0] / w;
      pair[1] = corners[i][1] / h;
    }
  }
  quad = NewQuad(vertices);
}

// offsets must hold four pairs, in texels of the target. For a width of 256, an offset of -1 moves
// u by -1/256, so the right edge gets 0.99609375 while its position stays at 255.5.
void ScreenBuildOffsetQuad(RenderVertexBuffer_c*& quad, int width, int height, const float (*offsets)[2]) {
  RenderObjectRelease(quad);
  quad = nullptr;
  // Also keeps the divisions by w and h below from dividing by zero.
  if (width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Unit corners serve directly as texture coordinates and, scaled by the size, as positions.
  const float corners[6][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 0}, {1, 1}, {0, 1}};
  ScreenVertex_t vertices[6];
  for (int i = 0; i < 6; ++i) {
    vertices[i] = Corner(corners[i][0] * w, corners[i][1] * h);
    for (int k = 0; k < 4; ++k) {
      vertices[i].uv[k][0] = corners[i][0] + offsets[k][0] / w;
      vertices[i].uv[k][1] = corners[i][1] + offsets[k][1] / h;
    }
  }
  quad = NewQuad(vertices);
}

void ScreenBuildQuads() {
  ScreenState_t& s = g_Screen;
  ScreenBuildQuad(s.m_pFullScreenQuad, nullptr);
  ScreenBuildOffsetQuad(s.m_pShadowMapQuad, s.m_iShadowMapSize, s.m_iShadowMapSize, g_aScreenBlurOffsets);
  // The size is read from the target itself, so the target has to be created before this call.
  if (s.m_pColorFull)
    ScreenBuildOffsetQuad(s.m_pColorFullQuad, s.m_pColorFull->GetWidth(), s.m_pColorFull->GetHeight(),
                          g_aScreenBlurOffsets);
  ScreenBuildQuad(s.m_pCompositeQuad, nullptr);
  for (int i = 0; i < SCREEN_GLOW_LEVELS; ++i)
    ScreenBuildOffsetQuad(s.m_apGlowLevelQuads[i], g_aScreenGlowLevelSizes[i], g_aScreenGlowLevelSizes[i],
                          g_aScreenBlurOffsets);
}

void ScreenReleaseQuads() {
  ScreenState_t& s = g_Screen;
  // Addresses of the members, so that the null written in the loop lands in g_Screen and not in a
  // local copy.
  RenderVertexBuffer_c** quads[] = {&s.m_pFullScreenQuad, &s.m_pShadowMapQuad, &s.m_pColorFullQuad,
                                    &s.m_pCompositeQuad};
  for (RenderVertexBuffer_c** quad : quads) {
    RenderObjectRelease(*quad);
    *quad = nullptr;
  }
  for (RenderVertexBuffer_c*& quad : s.m_apGlowLevelQuads) {
    RenderObjectRelease(quad);
    quad = nullptr;
  }
}

RenderVertexBuffer_c* ScreenGetFullScreenQuad() { return g_Screen.m_pFullScreenQuad; }
RenderVertexBuffer_c* ScreenGetCompositeQuad() { return g_Screen.m_pCompositeQuad; }
RenderVertexBuffer_c* ScreenGetShadowMapQuad() { return g_Screen.m_pShadowMapQuad; }
RenderVertexBuffer_c* ScreenGetColorFullQuad() { return g_Screen.m_pColorFullQuad; }
// A level out of range gives null instead of reading past the array.
RenderVertexBuffer_c* ScreenGetGlowLevelQuad(int level) {
  return level >= 0 && level < SCREEN_GLOW_LEVELS ? g_Screen.m_apGlowLevelQuads[level] : nullptr;
}
RenderTarget_c* ScreenGetGlowLevel(int level) {
  return level >= 0 && level < SCREEN_GLOW_LEVELS ? g_Screen.m_apGlowLevels[level] : nullptr;
}
