// Trails.h -- the queue of distortion trails: ribbons through lists of point pairs (the sweep of
// a weapon, for one) that the character code queues every frame and the world frame draws after
// the transparent lists. An owner keeps its point list alive through the reference the queue
// takes; the reference goes when the trail is drawn or the queue is cleared. Process-wide state,
// main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

// One pair of a trail, in a list owned by the caller.
struct TrailPoint_t {
  TrailPoint_t* m_pNext;  // null at the end
  D3DXVECTOR4 m_vA;
  D3DXVECTOR4 m_vB;
  float m_fAlpha;  // opacity of this pair, 0 .. 1
};

// The base of the objects that own trail point lists; Release runs when the count drops to 0.
class TrailOwner_c {
 public:
  virtual ~TrailOwner_c() = default;
  virtual void Release() = 0;

  uint32_t m_uRefCount = 1;
};

// The look of every trail, set by the game at start.
struct TrailParams_t {
  uint32_t m_uColour = 0x00B0B0B0u;  // RGB
  float m_fOffsetU = 0.01f;
  float m_fOffsetV = 0.01f;
  float m_fIntensity = 2.5f;
};

constexpr int kTrailsMax = 256;
constexpr int kTrailPointsMax = 100;

void TrailParamsSet(const TrailParams_t& params);
const TrailParams_t& TrailParamsGet();
// Queues the list with one more reference on its owner; a full queue (256) takes nothing.
void TrailAdd(TrailOwner_c* owner, TrailPoint_t* first);
int TrailCount();
// Forgets every queued trail, dropping each owner's reference (releasing it at 0).
void TrailsClear();

// Draws every queued trail as a strip over the half-size copy of the frame, each vertex sampling
// the copy at its own screen position (through the frame's camera record, CameraComputeView)
// shifted by the look's offsets, then empties the queue (dropping each owner's reference).
// Nothing, and the queue kept, without a queued trail or a camera record.
void TrailsDraw();
// The colour of a pair: alpha held to 0..1, times 255 and the brightness f, truncated, as the
// alpha byte over the look's RGB.
uint32_t TrailPointColour(float alpha, float f, uint32_t rgb);
// The lighting's trail brightness as a byte fraction, times the intensity, held to 0..1.
float TrailBrightness(float brightness, float intensity);
