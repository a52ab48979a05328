// SceneObjectLights.h -- the choice of the lights that light a drawn object: a ranking of at most
// twelve lights by distance and brightness, of which a mesh object takes the first eight.
//
// The ranking is module state, rebuilt for every object (and for every landscape patch by the
// landscape drawing); it is not kept across calls. Main thread only, not re-entrant.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class MeshInstance_c;
class SceneLight_c;
class SceneObject_c;
class SceneSpotlitObject_c;

struct LightRankEntry_t {
  float m_fScore;
  SceneLight_c* m_pLight;
};

constexpr int kLightRankingSize = 12;
// A mesh instance is lit by at most this many of the ranked lights.
constexpr int kObjectLightCount = 8;

// No lights ranked.
void LightRankingClear();
// Ranks the light by -distance x luminance of its colour from the position. Preferred, a light
// the current world query took (its visit stamp is the current one) is left out when either mode
// is 1 and gains 1000 for each mode that is 2. A light ranks once: ranked again, it keeps the
// better of its two places. The thirteenth best falls out.
void LightRankingAdd(SceneLight_c* light, bool preferred, const D3DXVECTOR4& position);
// The ranking, best first.
const LightRankEntry_t* LightRankingGet(int* count);

// For a mesh object: the lights that reach it (its light links), less hidden ones and those whose
// box misses its instance's bounds, ranked from its light position; the best eight are handed to
// the instance with their records brought up to date. Nothing for another object or a mesh
// object without an instance.
void SceneObjectApplyLights(SceneObject_c* object);
// The same for an instanced mesh, which carries its own box: ranked from the box's centre, lights
// tested against the box.
void SceneBoxObjectApplyLights(SceneObject_c* object);
