// NPC_Physic.cpp -- a character's body in the collision world: settling, the collide-and-slide
// move, and the overlap and sight tests.
#include "characters/NPC_Physic.h"

#include <algorithm>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "core/CurrentWorld.h"
#include "core/Report.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "scene/CollideAndSlide.h"
#include "scene/MeshInstance.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// The collision classes of the walking move and the sight test.
const char* const kWalkClasses[] = {"hx_lever",   "hx_mover", "hx_container",
                                    "staticmesh", "mesh",     "landobject"};

// An unknown name gives 0. ORed into a mask it adds nothing, while its complement, as in
// SettleOnGround, leaves no class out.
uint32_t ClassMaskOf(const char* name) {
  const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name);
  return objectClass ? objectClass->m_uMask : 0u;
}

// The list has no "actor", so other characters neither stop a walk nor block ViewClear;
// LineToTargetClear adds that class itself.
uint32_t WalkClassMask() {
  uint32_t mask = 0;
  for (const char* name : kWalkClasses) mask |= ClassMaskOf(name);
  return mask;
}

// The character's own body and proxy are left out of a query for its life, then given back their
// previous exclusion.
class ExcludeSelf_c {
 public:
  // The earlier flag is kept so that scopes can nest and a character whose collision was already
  // off stays off afterwards.
  explicit ExcludeSelf_c(SceneObject_c* self) : m_pSelf(self), m_uWas(SetCollisionDisabled(self, 1)) {}
  ~ExcludeSelf_c() { SetCollisionDisabled(m_pSelf, m_uWas); }
  ExcludeSelf_c(const ExcludeSelf_c&) = delete;
  ExcludeSelf_c& operator=(const ExcludeSelf_c&) = delete;

 private:
  SceneObject_c* m_pSelf;
  uint8_t m_uWas;
};

float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }
}  // namespace

NPC_Physic_c::NPC_Physic_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : NPC_Rpg_c(instance, objectClass) {}

void NPC_Physic_c::AddCollision() {
  if (!g_pCurrentColWorld) return;
  // The wish is noted before the checks below, so a character with no mesh or spheres yet still
  // answers yes to WantsCollisionBody. Without a collision world not even the wish is kept.
  m_bWantsBody = 1;
  if (m_pCollisionProxy || !m_pInstance) return;
  if (!g_ColObjectClasses.GetClassByIndex(GetClassIndex())) return;
  int count = 0;
  if (!m_pInstance->GetAttackSpheres(&count) || count <= 0) return;
  // The body is the spheres alone: a collision mesh is never a character's body.
  auto* body = new ColMeshObject_c(this, nullptr, m_pInstance, m_uRenderFlags);
  // Placement box tests look for what the level builder placed, never for characters.
  body->m_uColFlags &= ~COL_FLAG_PLACEMENT;
  // One reference for this character, one for the world.
  body->AddRef();
  m_pCollisionProxy = body;
  // The flag is copied before the body enters the world, so a character whose collision is
  // switched off does not arrive solid.
  body->m_bDisabled = m_bCollisionDisabled;
  g_pCurrentColWorld->AddObject(body);
  OnTransformChanged();
}

void NPC_Physic_c::RemoveCollision() {
  m_bWantsBody = 0;
  NPC_Rpg_c::RemoveCollision();
}

// The count must not be null, as it is written before the body is checked. The spheres are in
// world space, so a caller that moves the character has to fetch them again.
const BoundingSphere_t* NPC_Physic_c::GetCollisionSpheres(int* count) {
  *count = 0;
  return m_pInstance ? m_pInstance->GetAttackSpheres(count) : nullptr;
}

void NPC_Physic_c::MoveBy(const D3DXVECTOR4& offset) {
  const D3DXVECTOR4& at = *GetPosition();
  SetPosition(D3DXVECTOR4(at.x + offset.x, at.y + offset.y, at.z + offset.z, 1.0f));
  WorldUpdateObject(this);
}

bool NPC_Physic_c::SettleOnGround() {
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  if (!spheres || count <= 0) return false;
  const D3DXVECTOR4& at = *GetPosition();
  // Standing at the origin skips the lift alone; the push-out below still runs.
  if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) {
    float lift = 0.0f;
    for (int i = 0; i < count; ++i) {
      const float depth = LandGetHeight(spheres[i].centre.x, spheres[i].centre.z) - spheres[i].centre.y;
      // A sphere counts only when its top is under the land, but the lift then brings its centre
      // up to land height. With land at 5, centre at 2 and radius 1, depth is 3 and 3 - 1 > 0, so
      // the lift is 3. A centre at 4.5 has depth 0.5 and is left to the push-out. The deepest
      // buried sphere decides.
      if (depth - spheres[i].radius > 0.0f) lift = std::max(lift, depth);
    }
    if (lift > 0.0f) {
      MoveBy(D3DXVECTOR4(0.0f, lift, 0.0f, 0.0f));
      spheres = GetCollisionSpheres(&count);
    }
  }
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = ~ClassMaskOf("actor");
  const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < count; ++i) {
    D3DXVECTOR4 out(0.0f, 0.0f, 0.0f, 0.0f);
    if (!PushOutSphere(&spheres[i], &zero, &filter, 1.0f, &out, 4)) continue;
    if (out.x == 0.0f && out.y == 0.0f && out.z == 0.0f) continue;
    MoveBy(out);
    // The push moved the whole body, so the next sphere must be tested from its new place.
    spheres = GetCollisionSpheres(&count);
  }
  return true;
}

// Works out where the move would end and leaves the character's position as it is. Without spheres
// the loop is skipped, the full motion stands and no hit is reported.
bool NPC_Physic_c::MoveWithCollision(const D3DXVECTOR4& target, D3DXVECTOR4* end, SceneObject_c** hit) {
  const D3DXVECTOR4 from = *GetPosition();
  const D3DXVECTOR4 motion(target.x - from.x, target.y - from.y, target.z - from.z, 0.0f);
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = WalkClassMask();
  // A dead character's body only meets what blocks the dead.
  if (!IsLiving()) filter.includeMask = 1;
  ColHit_t found = {};
  bool struck = false;
  D3DXVECTOR4 slid = motion;
  const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
  for (int i = 0; i < count; ++i) {
    D3DXVECTOR4 displacement;
    ColHit_t sphereHit = {};
    const bool free = CollideAndSlideSphere(&displacement, &spheres[i], 1.0f, &filter, 0, 1.0f, &sphereHit, 3,
                                            4, &zero, &slid);
    // A sphere can be stopped with no owner reported; the move then counts as struck though the
    // hit object may stay null. When several spheres hit, the owner met by the last of them goes
    // out.
    if (sphereHit.owner || !free) {
      struck = true;
      if (sphereHit.owner) found = sphereHit;
    }
    // Every later sphere moves no farther than the ones before it.
    slid = displacement;
  }
  D3DXVECTOR4 at(from.x + slid.x, from.y + slid.y, from.z + slid.z, 1.0f);
  if (const SceneWorld_c* world = g_pSceneWorld) {
    // The clamp follows the slide and does not count as a hit. A grid of 64 tiles of size 16
    // allows 0 to 1024 on its axis. Without a scene world the end is not limited.
    at.x = Clamp(at.x, 0.0f,
                 static_cast<float>(world->m_aiGridSize[0]) * static_cast<float>(world->m_aiTileSize[0]));
    at.y = Clamp(at.y, 0.0f,
                 static_cast<float>(world->m_aiGridSize[1]) * static_cast<float>(world->m_aiTileSize[1]));
    at.z = Clamp(at.z, 0.0f,
                 static_cast<float>(world->m_aiGridSize[2]) * static_cast<float>(world->m_aiTileSize[2]));
  }
  // The kind of the path region under the end comes with the navigation grid.
  m_bOnSpecialRegion = 0;
  if (end) *end = at;
  if (hit) *hit = found.owner;
  return struck;
}

bool NPC_Physic_c::ActorOverlapTest(bool wide, const D3DXVECTOR4& position) {
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  if (!spheres || count <= 0) {
    Warning("No collision spheres in '%s' pers", GetPersName());
    return false;
  }
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = ClassMaskOf("actor");
  filter.includeMask = wide ? 16u : 8u;
  const D3DXVECTOR4& at = *GetPosition();
  for (int i = 0; i < count; ++i) {
    // Copies of the spheres are shifted, so a place is tested without moving there. For a
    // character at x 10 asked about x 14, a sphere centred at 10.5 is tested at 14.5.
    const D3DXVECTOR4 offset(position.x - at.x, position.y - at.y, position.z - at.z, 0.0f);
    const BoundingSphere_t placed(spheres[i].centre + offset, spheres[i].radius);
    if (ColWorld_c::OverlapSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), nullptr, &filter, &placed))
      return true;
  }
  return false;
}

// Without spheres nothing can be met and the answer is true. Characters stay in the class mask, so
// they can block this sweep, unlike the walking move.
bool NPC_Physic_c::SweepClear(const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = ~ClassMaskOf("landobject");
  const D3DXVECTOR4& at = *GetPosition();
  const D3DXVECTOR4 motion(to.x - from.x, to.y - from.y, to.z - from.z, 0.0f);
  for (int i = 0; i < count; ++i) {
    const D3DXVECTOR4 offset(from.x - at.x, from.y - at.y, from.z - at.z, 0.0f);
    const BoundingSphere_t placed(spheres[i].centre + offset, spheres[i].radius);
    ColHit_t hit = {};
    if (ColSweepSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &placed, &motion))
      return false;
  }
  return true;
}

D3DXVECTOR4 NPC_Physic_c::GetEyePosition() {
  int count = 0;
  const BoundingSphere_t* eyes = m_pInstance ? m_pInstance->GetSpheresOfKind(1, &count) : nullptr;
  if (eyes && count > 0) return D3DXVECTOR4(eyes[0].centre.x, eyes[0].centre.y, eyes[0].centre.z, 1.0f);
  D3DXVECTOR4 centre;
  GetCenter(&centre);
  centre.w = 1.0f;
  return centre;
}

bool NPC_Physic_c::ViewClear(const D3DXVECTOR4& point) {
  const D3DXVECTOR4 eye = GetEyePosition();
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = WalkClassMask();
  ColHit_t hit = {};
  return !ColRayCast(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &eye, &point);
}

bool NPC_Physic_c::LineToTargetClear(SceneObject_c* target, const D3DXVECTOR4& point, float radius) {
  // This path casts a thin ray, so the radius has no effect without a target.
  if (!target) return ViewClear(point);
  ExcludeSelf_c exclude(this);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = WalkClassMask() | ClassMaskOf("actor");
  D3DXVECTOR4 from = GetEyePosition();
  // Other characters met on the way are passed through, each left out for the rest of the line.
  SceneObject_c* passed[8] = {};
  uint8_t passedWas[8] = {};
  int passedCount = 0;
  bool clear = true;
  for (int step = 0; step < 8; ++step) {
    // Each sweep starts again at the eye. Progress comes from the exclusions: a character passed
    // in one step is left out of the next, which then reaches what lies behind it.
    const D3DXVECTOR4 motion(point.x - from.x, point.y - from.y, point.z - from.z, 0.0f);
    const BoundingSphere_t sphere(from, radius);
    ColHit_t hit = {};
    if (!ColSweepSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &sphere, &motion)) break;
    if (hit.owner == target) break;
    const SceneObjectClass_c* kind = hit.owner ? hit.owner->GetClass() : nullptr;
    // Only an owner whose class is named exactly "actor" may be passed; a hit without an owner or
    // class blocks the line.
    if (!kind || std::strcmp(kind->GetName(), "actor") != 0 || passedCount == 8) {
      clear = false;
      break;
    }
    passed[passedCount] = hit.owner;
    passedWas[passedCount++] = SetCollisionDisabled(hit.owner, 1);
  }
  // Both the breaks and the step limit lead here, so no passed character stays excluded from later
  // queries.
  while (passedCount > 0) {
    --passedCount;
    SetCollisionDisabled(passed[passedCount], passedWas[passedCount]);
  }
  return clear;
}

bool NPC_Physic_c::CharacterLineClear(NPC_Physic_c* other) {
  if (!other) return false;
  D3DXVECTOR4 centre;
  other->GetCenter(&centre);
  centre.w = 1.0f;
  // The other's own body cannot block the ray to its centre, since ViewClear leaves the actor
  // class out.
  return ViewClear(centre);
}
