// ObjectRandomPlace.cpp -- the search for a free random place of a world object.
#include "characters/ObjectRandomPlace.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/MoveController.h"
#include "characters/NavGrid.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "scene/ColMesh.h"
#include "scene/ColWorld.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
constexpr int32_t kTries = 500;
constexpr int32_t kForcedTries = 10000;
constexpr int32_t kTriesPerGrowth = 16;
constexpr float kGroundLift = 0.1f;
constexpr float kRayDepth = 5.0f;
constexpr float kFullTurn = 6.2831855f;

// Every draw advances the shared g_LandRandom state, so the number and order of draws here affect
// whatever draws from it next.
float Draw(float low, float high) { return RandomLcgFloatRange(g_LandRandom.State(), low, high); }

uint32_t ClassMask(const char* name) {
  const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
  return objectClass ? objectClass->m_uMask : 0;
}

// The lowest point of the collision mesh's vertices; the box's floor without a mesh or vertices.
float LowestPoint(const SceneStaticMesh_c& object, const BoundingBox_t& box) {
  const ColMesh_t* mesh = object.GetCollisionMesh();
  float lowest = FLT_MAX;
  if (mesh)
    for (const ColMeshPart_t* part : mesh->parts) {
      if (!part || !part->vertices) continue;
      for (uint32_t i = 0; i < part->vertexCount; ++i) lowest = std::min(lowest, part->vertices[i][1]);
    }
  // FLT_MAX still standing means no vertex was seen.
  return lowest == FLT_MAX ? box.min.y : lowest;
}

// The object's own box, in its own frame.
BoundingBox_t LocalBox(const SceneStaticMesh_c& object) {
  const MeshInstance_c* instance = object.GetInstance();
  return instance ? instance->GetLocalBounds() : object.GetBox();
}

// Nothing under the centre within the depth, or the land first.
bool GroundBelow(const D3DXVECTOR4& centre) {
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  const D3DXVECTOR4 end(centre.x, centre.y - kRayDepth, centre.z, 1.0f);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  ColHit_t hit = {};
  if (!ColRayCast(world, &hit, &filter, &centre, &end)) return true;
  // A hit without an owner or class counts as something other than land, so the place is refused.
  const SceneObjectClass_c* kind = hit.owner ? hit.owner->GetClass() : nullptr;
  return kind && std::strcmp(kind->GetName(), "landobject") == 0;
}
}  // namespace

D3DXMATRIX ObjectPlaceMatrix(const D3DXVECTOR4& position, float yaw) {
  D3DXMATRIX matrix;
  // The rotation fills the whole matrix, so the position goes into the fourth row after it.
  D3DXMatrixRotationY(&matrix, yaw);
  matrix._41 = position.x;
  matrix._42 = position.y;
  matrix._43 = position.z;
  return matrix;
}

// The early refusals leave position and yaw unwritten. Once the search has run, both hold the last
// candidate, even when the answer is false.
bool FindObjectRandomPos(SceneStaticMesh_c* object, D3DXVECTOR4* position, float* yaw, float minHeight,
                         float maxHeight, bool force, float x, float z, float halfX, float halfZ) {
  const SceneWorld_c* world = g_pSceneWorld;
  if (!object || !position || !yaw || !world || !g_pCurrentColWorld) return false;
  if (!std::isfinite(x) || !std::isfinite(z) || !std::isfinite(halfX) || !std::isfinite(halfZ)) return false;
  // The last allowed coordinate is one unit short of the world's extent: 8 tiles of 128 units give
  // 1023.
  const float maxX = std::max(0.0f, float(world->m_aiGridSize[0]) * float(world->m_aiTileSize[0]) - 1.0f);
  const float maxZ = std::max(0.0f, float(world->m_aiGridSize[2]) * float(world->m_aiTileSize[2]) - 1.0f);
  // A negative half size is taken as positive, which keeps each low bound at or below its high
  // one.
  halfX = std::fabs(halfX), halfZ = std::fabs(halfZ);
  float x0 = x - halfX, x1 = x + halfX, z0 = z - halfZ, z1 = z + halfZ;
  const BoundingBox_t box = LocalBox(*object);
  if (BoxIsEmpty(&box)) return false;
  // Added to the land's height, this puts the lowest point 0.1 above it. With a lowest point of
  // -0.5 the lift is 0.6: on land at 10 the origin is at 10.6 and the lowest point at 10.1.
  // Turning about Y changes no height, so one lift serves every yaw.
  const float lift = kGroundLift - LowestPoint(*object, box);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  // Items and actors do not block a place. A class that is not registered gives mask 0 and leaves
  // the filter unchanged.
  filter.classMask &= ~(ClassMask("hx_item") | ClassMask("actor"));
  const bool gridded = NavGridLayerCells(0) != nullptr;
  const int32_t tries = force ? kForcedTries : kTries;
  D3DXVECTOR4 candidate(x, 0.0f, z, 1.0f);
  float turn = 0.0f;
  // The object's own collision, should it have any, is not in the way.
  const uint8_t was = SetCollisionDisabled(object, 1);
  bool found = false;
  for (int32_t attempt = 1; attempt <= tries && !found; ++attempt) {
    const float px = Draw(x0, x1), pz = Draw(z0, z1);
    turn = Draw(0.0f, kFullTurn);
    const float h = LandGetHeight(px, pz);
    candidate = D3DXVECTOR4(px, h + lift, pz, 1.0f);
    ColTurnedBox_t turned;
    // The order matters: the range and height tests come before the collision queries, and
    // ColTurnedBoxSet must succeed before the later tests read the turned box. The range test is
    // needed because the starting rectangle is not clamped to the world.
    found = px >= 0.0f && px <= maxX && pz >= 0.0f && pz <= maxZ && h >= minHeight && h <= maxHeight &&
            ColTurnedBoxSet(&turned, box, ObjectPlaceMatrix(candidate, turn)) &&
            !ColTestTurnedBox(nullptr, &filter, &turned) &&
            GroundBelow((turned.bounds.min + turned.bounds.max) * 0.5f) &&
            (!gridded || BoxAreaFree(turned.bounds.min, turned.bounds.max));
    // Each 16 failed tries widen the rectangle by one unit per side, within the world. An unforced
    // search of 500 tries can widen 31 times.
    if (!found && attempt % kTriesPerGrowth == 0) {
      x0 = std::clamp(x0 - 1.0f, 0.0f, maxX), x1 = std::clamp(x1 + 1.0f, 0.0f, maxX);
      z0 = std::clamp(z0 - 1.0f, 0.0f, maxZ), z1 = std::clamp(z1 + 1.0f, 0.0f, maxZ);
    }
  }
  // Puts back the earlier value instead of 0, so an object whose collision was already disabled
  // stays so. The loop has no return, so this is always reached.
  SetCollisionDisabled(object, was);
  *position = candidate;
  *yaw = turn;
  // A forced search answers true even when every try failed; the place is then the last one drawn,
  // which did not pass the tests.
  return found || force;
}
