// Trails.cpp -- the distortion trail queue.
#include "HXWorld/Trails.h"

#include <algorithm>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "scene/CameraRegistry.h"
#include "scene/LandLighting.h"

namespace {

// Queues trails in a fixed array and draws them as strips that sample a copy of the screen. Adding
// a trail takes a reference on its owner, and drawing or clearing gives it back, so the queue's
// count and the references it holds move together. Texture coordinates are worked out here on the
// CPU by projecting each point with the camera's matrices.
struct QueuedTrail_t {
  TrailPoint_t* m_pFirst;
  TrailOwner_c* m_pOwner;
};

TrailParams_t g_TrailParams;
QueuedTrail_t g_aTrails[kTrailsMax];
int g_iTrailCount = 0;

void Drop(TrailOwner_c* owner) {
  if (owner && --owner->m_uRefCount == 0) owner->Release();
}

}  // namespace

void TrailParamsSet(const TrailParams_t& params) { g_TrailParams = params; }
const TrailParams_t& TrailParamsGet() { return g_TrailParams; }

void TrailAdd(TrailOwner_c* owner, TrailPoint_t* first) {
  // Returns before the reference is taken, so a trail that finds no room leaves its owner's count
  // unchanged.
  if (g_iTrailCount >= kTrailsMax) return;
  if (owner) ++owner->m_uRefCount;
  g_aTrails[g_iTrailCount++] = {first, owner};
}

int TrailCount() { return g_iTrailCount; }

void TrailsClear() {
  for (int i = 0; i < g_iTrailCount; ++i) {
    Drop(g_aTrails[i].m_pOwner);
    g_aTrails[i] = {};
  }
  g_iTrailCount = 0;
}

float TrailBrightness(float brightness, float intensity) {
  // Rounds to the nearest 1/255 step before scaling: 0.2 becomes 51/255, and an intensity of 2.5
  // makes it 0.5. The negated test also sends a NaN to 0.
  float quantised;
  if (brightness >= 1.0f)
    quantised = 1.0f;
  else if (!(brightness > 0.0f))
    quantised = 0.0f;
  else
    quantised = static_cast<float>(static_cast<int>(brightness * 255.0f + 0.5f)) / 255.0f;
  return std::clamp(quantised * intensity, 0.0f, 1.0f);
}

uint32_t TrailPointColour(float alpha, float f, uint32_t rgb) {
  // Held to 0..1 first: a byte above 255 would spill into the colour.
  const float a = std::clamp(alpha, 0.0f, 1.0f) * 255.0f * std::clamp(f, 0.0f, 1.0f);
  const uint32_t byte = a > 0.0f ? std::min(static_cast<uint32_t>(a), 255u) : 0u;
  // An alpha of 0.5 with f at 0.5 gives 63.75, cut to 63, so the top byte is 0x3F.
  return byte << 24 | (rgb & 0x00FFFFFFu);
}

void TrailsDraw() {
  const CameraView_t* camera = g_iTrailCount > 0 ? CameraComputeView() : nullptr;
  if (!camera) return;
  const TrailParams_t& look = g_TrailParams;
  const float f = TrailBrightness(LandLightingGetCurrent()->m_fTrailBrightness, look.m_fIntensity);
  D3DXMATRIX viewProjection;
  D3DXMatrixMultiply(&viewProjection, &camera->m_View, &camera->m_Projection);
  // Copied once, ahead of the loop, so the trails sample the frame as it was before the first of
  // them was drawn.
  ScreenCopyFront();
  RenderTextureObject_c* copy = ScreenGetSurface(SCREEN_FRONT_COPY);
  for (int i = 0; i < g_iTrailCount; ++i) {
    DrawBegin();
    DrawSetDefaults();
    DrawSetTransform(D3DTS_PROJECTION, &camera->m_Projection);
    DrawSetTransform(D3DTS_VIEW, &camera->m_View);
    DrawSetTransform(D3DTS_WORLD, nullptr);
    DrawSetZFunc(D3DCMP_LESSEQUAL);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    DrawSetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    DrawSetAlphaFunc(D3DCMP_ALWAYS);
    DrawSetCullMode(D3DCULL_NONE);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
    DrawSetTextureCombiner(3);
    DrawSetTexture(copy);
    DrawPrimBegin(D3DPT_TRIANGLESTRIP);
    int points = 0;
    auto emit = [&](const D3DXVECTOR4& p) {
      D3DXVECTOR4 clip;
      const D3DXVECTOR4 position(p.x, p.y, p.z, 1.0f);
      D3DXVec4Transform(&clip, &position, &viewProjection);
      const float w = clip.w != 0.0f ? clip.w : 1.0f;
      // Maps clip space -1..1 to 0..1 with y turned over: a point at the screen's centre samples
      // 0.51, 0.51 under the default offsets.
      DrawTexCoord(clip.x / w * 0.5f + 0.5f + look.m_fOffsetU, 0.5f - clip.y / w * 0.5f + look.m_fOffsetV);
      DrawVertex3(p.x, p.y, p.z);
    };
    const TrailPoint_t* first = g_aTrails[i].m_pFirst;
    // The limit also ends the walk on a list whose links never reach null.
    for (const TrailPoint_t* point = first; point && points < kTrailPointsMax;
         point = point->m_pNext, ++points) {
      const uint32_t colour = TrailPointColour(point->m_fAlpha, f, look.m_uColour);
      DrawColor(&colour);
      emit(point->m_vA);
      emit(point->m_vB);
    }
    // A single pair makes no strip of its own: it is given twice.
    if (points == 1) {
      const uint32_t colour = TrailPointColour(first->m_fAlpha, f, look.m_uColour);
      DrawColor(&colour);
      emit(first->m_vA);
      emit(first->m_vB);
    }
    DrawPrimEnd();
    DrawEnd();
    // Dropped only after the strip is finished, because the owner may free the points when its
    // count reaches 0.
    Drop(g_aTrails[i].m_pOwner);
    g_aTrails[i] = {};
  }
  g_iTrailCount = 0;
}
