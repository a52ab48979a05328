// CharacterRandomPlace.cpp -- the search for a free random place of a character.
#include "characters/CharacterRandomPlace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/Party.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "scene/ColWorld.h"
#include "scene/SceneWorld.h"

namespace {
// Finds a place by drawing points and rejecting them until one passes every test. Each point may
// first be redirected by FollowerPoint; StandingHeight then turns it into a full position, and
// SpheresFree and the navigation grid test the body there. The height band is compared before the
// collision queries, which run only for points inside it. Both query helpers switch the
// character's own collision off and must restore it on every path.
constexpr int32_t kTries = 1000;
constexpr float kSweepLift = 2.0f;
constexpr float kStandLift = 0.002f;
constexpr float kFollowNear = 20.0f;
constexpr float kFollowFar = 48.0f;

struct Land_t {
  float m_fMaxX;  // the land spans [0, max] on both axes
  float m_fMaxZ;
};

struct Square_t {
  float x0, z0, x1, z1;
  // Clamps all four edges, so a square wholly off the land collapses onto its border instead of
  // inverting: x from -60 to -40 becomes 0 to 0, and the next growth makes it 0 to 1.
  void Clamp(const Land_t& land) {
    x0 = std::clamp(x0, 0.0f, land.m_fMaxX), x1 = std::clamp(x1, 0.0f, land.m_fMaxX);
    z0 = std::clamp(z0, 0.0f, land.m_fMaxZ), z1 = std::clamp(z1, 0.0f, land.m_fMaxZ);
  }
  bool Covers(const Land_t& land) const {
    return x0 <= 0.0f && z0 <= 0.0f && x1 >= land.m_fMaxX && z1 >= land.m_fMaxZ;
  }
};

// Each draw advances the shared generator, so an added or dropped draw shifts the numbers its
// later users get.
float Draw(float low, float high) { return RandomLcgFloatRange(g_CharacterRandom.State(), low, high); }

// The follower's point: out to 20..48 from the active member along the same line, and in front
// of it while it moves.
void FollowerPoint(NPC_c* character, float* px, float* pz) {
  if (!character->m_pRpgData || !character->m_pRpgData->IsPartyFollower()) return;
  NPC_c* active = PartyGetActiveCharacter();
  if (!active || active == character) return;
  const D3DXVECTOR4 a = *active->GetPosition();
  float dx = *px - a.x, dz = *pz - a.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  // Only a point outside the ring is rescaled: an offset of (3, 4) has length 5, so a drawn
  // distance of 30 scales it by 6 to (18, 24).
  if (d < kFollowNear || d > kFollowFar) {
    const float t = Draw(kFollowNear, kFollowFar);
    // A point on the member itself has no line: it goes out along +z.
    if (!(d > 0.0f)) dx = 0.0f, dz = 1.0f;
    const float scale = d > 0.0f ? t / d : t;
    dx *= scale, dz *= scale;
  }
  if (active->m_bMoving) {
    D3DXVECTOR4 heading;
    active->GetDirection(&heading);
    // A negative dot product means the point lies behind the heading; flipping both parts mirrors
    // it through the member at the same distance.
    if (dx * heading.x + dz * heading.z < 0.0f) dx = -dx, dz = -dz;
  }
  *px = a.x + dx, *pz = a.z + dz;
}

// The standing height at (px, pz) where the swept sphere meets a land object first.
bool StandingHeight(NPC_c* character, const BoundingSphere_t& first, float px, float h, float pz, float* y) {
  ColWorld_c* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (!world) return false;
  // The height of the sphere's centre above the character's position. With land at 10, offset 1
  // and radius 0.5, the centre starts at 13 and sweeps 5 down to 8.
  const float offset = first.centre.y - character->GetPosition()->y;
  const float top = h + offset + kSweepLift;
  const BoundingSphere_t sphere(D3DXVECTOR4(px, top, pz, 1.0f), first.radius);
  // Down through the land's height with room for the sphere and its offset.
  const D3DXVECTOR4 motion(0.0f, -(kSweepLift + std::fabs(offset) + 2.0f * first.radius + 1.0f), 0.0f, 0.0f);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  ColHit_t hit = {};
  // The character could otherwise hit itself. The earlier value is kept and put back, so a
  // character whose collision was already off stays that way.
  const uint8_t was = SetCollisionDisabled(character, 1);
  const bool met = ColSweepSphere(world, &hit, &filter, &sphere, &motion);
  SetCollisionDisabled(character, was);
  const SceneObjectClass_c* kind = met && hit.owner ? hit.owner->GetClass() : nullptr;
  // Anything else met first rejects the point, even with land beneath it.
  if (!kind || std::strcmp(kind->GetName(), "landobject") != 0) return false;
  *y = hit.point.y + kStandLift;
  return true;
}

// Every sphere moved to the candidate lies on the land and meets nothing.
bool SpheresFree(NPC_c* character, const BoundingSphere_t* spheres, int count, const D3DXVECTOR4& candidate,
                 const Land_t& land) {
  const D3DXVECTOR4 at = *character->GetPosition();
  const D3DXVECTOR4 offset(candidate.x - at.x, candidate.y - at.y, candidate.z - at.z, 0.0f);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  const uint8_t was = SetCollisionDisabled(character, 1);
  bool free = true;
  // A failure ends the loop rather than returning, so the collision flag below is still restored.
  for (int i = 0; i < count && free; ++i) {
    const BoundingSphere_t placed(spheres[i].centre + offset, spheres[i].radius);
    const float r = placed.radius;
    if (placed.centre.x - r < 0.0f || placed.centre.z - r < 0.0f || placed.centre.x + r > land.m_fMaxX ||
        placed.centre.z + r > land.m_fMaxZ)
      free = false;
    else if (ColWorld_c::OverlapSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), nullptr, &filter,
                                       &placed))
      free = false;
  }
  SetCollisionDisabled(character, was);
  return free;
}
}  // namespace

bool FindCharacterRandomPos(NPC_c* character, float x, float z, float radius, float minHeight,
                            float maxHeight, D3DXVECTOR4* position) {
  if (!character || !position) return false;
  int count = 0;
  const BoundingSphere_t* spheres = character->GetCollisionSpheres(&count);
  if (!spheres || count <= 0) return false;
  const SceneWorld_c* world = g_pSceneWorld;
  if (!world || !g_pCurrentColWorld || !std::isfinite(x) || !std::isfinite(z) || !std::isfinite(radius))
    return false;
  // The outer max keeps the upper bound from going below 0, which std::clamp requires. A grid of
  // 64 tiles of size 4 gives 255.
  const Land_t land = {std::max(0.0f, float(world->m_aiGridSize[0]) * float(world->m_aiTileSize[0]) - 1.0f),
                       std::max(0.0f, float(world->m_aiGridSize[2]) * float(world->m_aiTileSize[2]) - 1.0f)};
  radius = std::max(radius, 0.0f);
  Square_t square = {x - radius, z - radius, x + radius, z + radius};
  square.Clamp(land);
  const bool gridded = NavGridLayerCells(0) != nullptr;
  // The spheres as they stand now, so that a candidate moves them all together.
  const BoundingSphere_t first = spheres[0];
  for (int32_t tries = 1;; ++tries) {
    float px = Draw(square.x0, square.x1), pz = Draw(square.z0, square.z1);
    FollowerPoint(character, &px, &pz);
    // FollowerPoint can push a point off the land; clamping it back may leave it nearer the member
    // than 20.
    px = std::clamp(px, 0.0f, land.m_fMaxX), pz = std::clamp(pz, 0.0f, land.m_fMaxZ);
    const float h = LandGetHeight(px, pz);
    float y = 0.0f;
    if (h >= minHeight && h <= maxHeight && StandingHeight(character, first, px, h, pz, &y)) {
      const D3DXVECTOR4 candidate(px, y, pz, 1.0f);
      spheres = character->GetCollisionSpheres(&count);
      if (SpheresFree(character, spheres, count, candidate, land) &&
          (!gridded || CharacterAreaFree(character, candidate))) {
        *position = candidate;
        return true;
      }
    }
    // Both conditions are needed, so a large land takes longer: from the middle of a span of 3000
    // with radius 0, the square covers it at try 1501. The output is left unwritten on failure.
    if (tries > kTries && square.Covers(land)) break;
    square = {square.x0 - 1.0f, square.z0 - 1.0f, square.x1 + 1.0f, square.z1 + 1.0f};
    square.Clamp(land);
  }
  Warning("FindCharacterRandomPos: can't find position for character %s", character->MarksName());
  return false;
}
