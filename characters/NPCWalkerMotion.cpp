// NPCWalkerMotion.cpp -- the walking character's motion step: the states run, the position they
// chose applied, the one-frame requests consumed, the flight of a knock-back and the fall.
#include <algorithm>
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "core/CurrentWorld.h"
#include "characters/CharacterFootprint.h"
#include "characters/NPCWalker.h"
#include "collision/BoundingVolumes.h"
#include "scene/ColWorld.h"
#include "scene/CollideAndSlide.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// The flight's limits: across and up, in units a second.
constexpr float kFlightAcross = 20.0f;
constexpr float kFlightUp = 10.0f;
// A push slower than this upwards does not lift the character.
constexpr float kFlightLift = 0.001f;
constexpr float kMinimalMove = 0.001f;
// The fall: the probe below the body, the sweep's extra reach, gravity, and the height a landing
// on the terrain keeps above it.
constexpr float kFallProbe = 0.025f;
constexpr float kGravity = -9.8f;
constexpr float kSnapAboveLand = 0.15f;
// A move that covers less than this share of the asked distance tries again with a smaller body.
constexpr float kShortMoveShare = 0.2f;
constexpr float kSecondTryRadius = 0.5f;

const char* const kFlightClasses[] = {"hx_lever",   "hx_mover", "hx_container",
                                      "staticmesh", "mesh",     "landobject"};

// The filter of the flight and the fall. The classes are looked up at each use: a world's classes
// may be registered after the first walker moved.
ColFilter_t FlightFilter() {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = 0;
  for (const char* name : kFlightClasses)
    if (const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name))
      filter.classMask |= objectClass->m_uMask;
  filter.partMask = static_cast<uint32_t>(-97);
  filter.category = nullptr;
  filter.partsFromMesh = 0;
  filter.includeMask = 0xFFFF821Fu;
  filter.excludeMask = 0x1000u;
  return filter;
}

float Length2D(float x, float z) { return std::sqrt(x * x + z * z); }
float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
bool Differs(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

// Leaves the character's own body out of the queries while it asks them.
class SelfExcluded_c {
 public:
  explicit SelfExcluded_c(SceneObject_c* self) : m_pSelf(self), m_uWas(SetCollisionDisabled(self, 1)) {}
  ~SelfExcluded_c() { SetCollisionDisabled(m_pSelf, m_uWas); }
  SelfExcluded_c(const SelfExcluded_c&) = delete;
  SelfExcluded_c& operator=(const SelfExcluded_c&) = delete;

 private:
  SceneObject_c* m_pSelf;
  uint8_t m_uWas;
};
}  // namespace

void NPC_Walker_c::MotionStep(double dt) {
  if (m_bResetPose) m_vWalkPos = *GetPosition();
  // The root bone's push (RootBone_Pusher_c's) reaches the walk position through PushBy.
  m_bDrivePose = 0;
  m_bStateChanged = 0;
  RunState(m_MainState, dt);
  RunState(m_SubState, dt);

  const D3DXVECTOR4 at = *GetPosition();
  if (Differs(m_vWalkPos, at)) {
    SetPosition(D3DXVECTOR4(m_vWalkPos.x, m_vWalkPos.y, m_vWalkPos.z, 1.0f));
    WorldUpdateObject(this);
  }

  m_iAnimRequest = 0;
  m_bHitReaction = 0;
  m_bKnockDown = 0;
  m_bTurnRequested = 0;
  m_bPushPending = 0;
  m_vWalkPos = *GetPosition();

  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  D3DXVECTOR4& v = m_vKnockback;
  if (spheres && count > 0 && v.y > kFlightLift) {
    // The flight keeps its direction within its limits across and up.
    const float across = Length2D(v.x, v.z);
    if (across > kFlightAcross) v.x *= kFlightAcross / across, v.z *= kFlightAcross / across;
    if (v.y > kFlightUp) v.y = kFlightUp;
    const BoundingSphere_t body = spheres[0];
    D3DXVECTOR4 displacement(0.0f, 0.0f, 0.0f, 0.0f);
    ColHit_t hit = {};
    const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    const ColFilter_t filter = FlightFilter();
    {
      SelfExcluded_c excluded(this);
      CollideAndSlideSphere(&displacement, &body, static_cast<float>(dt), &filter, 0, 1.0f, &hit, 3, 4, &zero,
                            &v);
    }
    const D3DXVECTOR4 c = body.centre;
    const D3DXVECTOR4 min(c.x + displacement.x - body.radius, c.y + displacement.y - body.radius,
                          c.z + displacement.z - body.radius, 1.0f);
    const D3DXVECTOR4 max(c.x + displacement.x + body.radius, c.y + displacement.y + body.radius,
                          c.z + displacement.z + body.radius, 1.0f);
    const bool allowed = m_MoveCtl.m_bPaused || BoxAreaFree(min, max);
    if (allowed && Length3(displacement) > kMinimalMove) {
      const D3DXVECTOR4& now = *GetPosition();
      SetPosition(D3DXVECTOR4(now.x + displacement.x, now.y + displacement.y, now.z + displacement.z, 1.0f));
      WorldUpdateObject(this);
      m_vWalkPos = *GetPosition();
      const float speed = Length3(v);
      const float slower = std::max(speed - static_cast<float>(dt), 0.0f);
      const float k = speed > 0.0f ? slower / speed : 0.0f;
      v.x *= k, v.y *= k, v.z *= k;
    } else {
      // A flight into a wall or out of the walkable region ends there.
      v = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    }
  }

  // A tossed character falls by its toss's own gravity, never by the fall's as well.
  if (TossStep(dt)) return;
  if (FallStep(dt)) {
    const D3DXVECTOR4& now = *GetPosition();
    SetPosition(D3DXVECTOR4(now.x, LandGetHeight(now.x, now.z) + kSnapAboveLand, now.z, 1.0f));
  }
}

bool NPC_Walker_c::TossStep(double dt) {
  D3DXVECTOR4& v = m_vTossVelocity;
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return false;
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  const float t = static_cast<float>(dt);
  // A toss from a stream or a message that is no number, or a body with nothing to fly, ends.
  if (!spheres || count <= 0 || !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) ||
      !std::isfinite(t) || t < 0.0f) {
    v = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
  }
  const float gravity = std::isfinite(m_fTossGravity) && m_fTossGravity > 0.0f ? m_fTossGravity : -kGravity;
  const BoundingSphere_t body = spheres[0];
  const ColFilter_t filter = FlightFilter();
  ColWorld_c* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  const bool down = v.y < 0.0f;
  D3DXVECTOR4 move(0.0f, 0.0f, 0.0f, 0.0f);
  bool floor = false;
  {
    SelfExcluded_c excluded(this);
    // It slides along what it meets.
    const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    ColHit_t hit = {};
    CollideAndSlideSphere(&move, &body, t, &filter, 0, 1.0f, &hit, 3, 4, &zero, &v);
    // Falling, a floor within this step's fall (and the fall's probe) under the moved body takes
    // it down onto it and lands it.
    if (down && world) {
      BoundingSphere_t moved = body;
      moved.centre.x += move.x, moved.centre.y += move.y, moved.centre.z += move.z;
      const float reach = -v.y * t + 3.0f * kFallProbe;
      const D3DXVECTOR4 probe(0.0f, -reach, 0.0f, 0.0f);
      ColHit_t under = {};
      if (ColSweepSphere(world, &under, &filter, &moved, &probe) && under.normal.y > 0.5f) {
        const float gap = moved.centre.y - (under.point.y + under.normal.y * body.radius);
        move.y -= std::max(0.0f, std::min(reach, gap));
        floor = true;
      }
    }
  }
  // Out of the walkable region it flies up and down only.
  const D3DXVECTOR4 c(body.centre.x + move.x, body.centre.y + move.y, body.centre.z + move.z, 1.0f);
  const D3DXVECTOR4 min(c.x - body.radius, c.y - body.radius, c.z - body.radius, 1.0f);
  const D3DXVECTOR4 max(c.x + body.radius, c.y + body.radius, c.z + body.radius, 1.0f);
  if (!m_MoveCtl.m_bPaused && !BoxAreaFree(min, max)) move.x = move.z = 0.0f, v.x = v.z = 0.0f;
  // On the way down the ground reaching the feet lands it too; on the ground the feet stand on
  // it, as a walk leaves them.
  const D3DXVECTOR4 at = *GetPosition();
  const D3DXVECTOR4 to(at.x + move.x, at.y + move.y, at.z + move.z, 1.0f);
  const float ground = WorldGetGroundHeight(to.x, to.z);
  const bool grounded = down && ground >= to.y;
  SetPosition(D3DXVECTOR4(to.x, grounded ? ground : to.y, to.z, 1.0f));
  WorldUpdateObject(this);
  m_vWalkPos = *GetPosition();
  if (grounded || floor) {
    v = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_bOnGround = 1;
    NavGridMarkCharacter(this, 1);
    return false;
  }
  m_bOnGround = 0;
  v.y -= gravity * t;
  return true;
}

bool NPC_Walker_c::FallStep(double dt) {
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  if (!m_bFalling || !spheres || count <= 0) return false;
  const float t = static_cast<float>(dt);
  D3DXVECTOR4 move(m_vKnockback.x * t, m_vKnockback.y * t, m_vKnockback.z * t, 0.0f);
  const BoundingSphere_t body = spheres[0];
  BoundingSphere_t probe = body;
  probe.centre.y -= kFallProbe;
  SelfExcluded_c excluded(this);
  const ColFilter_t filter = FlightFilter();
  const bool onLand = LandGetHeight(body.centre.x, body.centre.z) >= body.centre.y - body.radius;
  ColWorld_c* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (onLand || (world && ColWorld_c::OverlapSphere(world, nullptr, &filter, &probe))) {
    m_bOnGround = 1;
    if (m_vKnockback.y < 0.0f) m_vKnockback = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
  }
  const float length = Length3(move);
  if (length > 0.0f) {
    const float reach = (length + 3.0f * kFallProbe) / length;
    const D3DXVECTOR4 sweep(move.x * reach, move.y * reach, move.z * reach, 0.0f);
    ColHit_t hit = {};
    if (world && ColSweepSphere(world, &hit, &filter, &body, &sweep)) {
      const D3DXVECTOR4 contact(hit.point.x + hit.normal.x * body.radius - body.centre.x,
                                hit.point.y + hit.normal.y * body.radius - body.centre.y,
                                hit.point.z + hit.normal.z * body.radius - body.centre.z, 0.0f);
      const float shorter = std::max(0.0f, std::min(length - kFallProbe, Length3(contact)));
      const float k = shorter / length;
      move.x *= k, move.y *= k, move.z *= k;
    }
  }
  BoundingSphere_t moved = body;
  moved.centre.x += move.x, moved.centre.y += move.y, moved.centre.z += move.z;
  D3DXVECTOR4 out(0.0f, 0.0f, 0.0f, 0.0f);
  const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
  if (PushOutSphere(&moved, &zero, &filter, 1.0f, &out, 4)) move.x += out.x, move.y += out.y, move.z += out.z;
  if (move.x != 0.0f || move.y != 0.0f || move.z != 0.0f) {
    ClearFootprint();
    const D3DXVECTOR4& now = *GetPosition();
    SetPosition(D3DXVECTOR4(now.x + move.x, now.y + move.y, now.z + move.z, 1.0f));
    WorldUpdateObject(this);
  }
  m_bOnGround = 0;
  m_vKnockback.y += kGravity * t;
  m_vKnockback.w += t;
  return false;
}

bool NPC_Walker_c::CharacterMoveStep(const D3DXVECTOR4& displacement) {
  const D3DXVECTOR4 from = *GetPosition();
  const D3DXVECTOR4 target(from.x + displacement.x, from.y + displacement.y, from.z + displacement.z, 1.0f);
  D3DXVECTOR4 end = target;
  SceneObject_c* hit = nullptr;
  MoveWithCollision(target, &end, &hit);
  const float asked = Length2D(displacement.x, displacement.z);
  const float covered = Length2D(end.x - from.x, end.z - from.z);
  // A character caught on an edge by its whole body tries once more with a body half as wide;
  // one stopped by another object stays stopped.
  int count = 0;
  if (asked > 0.0f && covered < kShortMoveShare * asked && !hit && GetCollisionSpheres(&count) && count > 0) {
    SetPosition(from);
    const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
    BoundingSphere_t smaller = spheres[0];
    smaller.radius *= kSecondTryRadius;
    D3DXVECTOR4 slid(0.0f, 0.0f, 0.0f, 0.0f);
    const D3DXVECTOR4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    ColHit_t second = {};
    const ColFilter_t filter = FlightFilter();
    SelfExcluded_c excluded(this);
    const bool free =
        CollideAndSlideSphere(&slid, &smaller, 1.0f, &filter, 0, 1.0f, &second, 3, 4, &zero, &displacement);
    if (free && !second.owner) end = D3DXVECTOR4(from.x + slid.x, target.y, from.z + slid.z, 1.0f);
  }
  // A walker keeps to the ground (the land or a building's floor) under its feet.
  if (m_bGravity && !m_bFalling) end.y = WorldGetGroundHeight(end.x, end.z);
  if (!Differs(end, from)) return false;
  SetPosition(D3DXVECTOR4(end.x, end.y, end.z, 1.0f));
  WorldUpdateObject(this);
  return true;
}
