// Trails.cpp -- the distortion trail queue.
#include "HXWorld/Trails.h"

namespace {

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
