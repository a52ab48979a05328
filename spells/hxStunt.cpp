// hxStunt.cpp -- the client's stunts: following the caster, the ray strike and the arrow's flight.
#include "spells/hxStunt.h"

#include <cmath>

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The most ray casts one arrow makes in a frame, which bounds the loop in its Update when many
// characters stand in its path.
constexpr int kArrowRounds = 16;

void Point3(const D3DXVECTOR4& v, float (&out)[3]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The objects a cast or sweep leaves out, given back their marks when it ends.
class LeftOut_c {
 public:
  // The marks go back in reverse order. Were an object added twice, its first saved mark might be
  // 0 and its second 1; undoing the second before the first leaves it at 0, as it was found.
  ~LeftOut_c() {
    while (m_iCount > 0) --m_iCount, SetCollisionDisabled(m_apObjects[m_iCount], m_abWas[m_iCount]);
  }
  // SetCollisionDisabled hands back the previous mark, which is kept for the destructor. No
  // reference is taken on the object, so the list must not outlive the query it serves. False
  // means a null object or a full list.
  bool Add(SceneObject_c* object) {
    if (!object || m_iCount == kMost) return false;
    m_apObjects[m_iCount] = object, m_abWas[m_iCount] = SetCollisionDisabled(object, 1), ++m_iCount;
    return true;
  }

 private:
  // Room for the caster and the 64 characters a ray can strike, 65 in all, so a ray cannot fill
  // it.
  static constexpr int kMost = hxStunt_Ray_c::kMostStruck + 1;
  SceneObject_c* m_apObjects[kMost] = {};
  uint8_t m_abWas[kMost] = {};
  int m_iCount = 0;
};

ColFilter_t StuntFilter() {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = hxProjectile_c::SweepClassMask();
  return filter;
}
}  // namespace

// Stuntman ------------------------------------------------------------------------------------------

hxStuntman_c::hxStuntman_c(const rpgSpellInfo_c* info)
    : hxProjectile_c(info, g_SceneObjectClasses.GetClass("hx_stuntman")) {
  // With an identity placement the stuntman stands exactly at its caster's position.
  D3DXMatrixIdentity(&m_Local);
}

// The effects come before the countdown because they may set the life: a ray sets 0.5 there, and a
// first step of 0.1 then leaves 0.4. A life of exactly 0 lasts one more update.
void hxStuntman_c::FirstFrameAndLife(double timeStep) {
  if (m_bFirstFrame) {
    PlayProjectileEffects();
    m_bFirstFrame = 0;
  }
  m_dLife -= timeStep;
  if (m_dLife < 0.0) SendDestroy(false);
}

void hxStuntman_c::Update(double timeStep) {
  if (m_pCaster) {
    const D3DXVECTOR4 at = m_pCaster->GetScenePosition();
    D3DXMATRIX translation, placed;
    D3DXMatrixTranslation(&translation, at.x, at.y, at.z);
    // The local placement is applied first, then the caster's position; the caster's rotation is
    // not taken over. A local offset of (0, 2, 0) with the caster at (5, 1, 3) gives (5, 3, 3).
    D3DXMatrixMultiply(&placed, &m_Local, &translation);
    SetTransform(placed);
    UpdateBoundsAndWorld();
  }
  FirstFrameAndLife(timeStep);
}

void hxStuntman_c::OnHit(NPC_c* character, const D3DXVECTOR4&, const D3DXVECTOR4&) {
  HitBase(character);
  Remove();
}

// Ray -------------------------------------------------------------------------------------------------

hxStunt_Ray_c::hxStunt_Ray_c(const rpgSpellInfo_c* info, const char* rayEffect, const char* endEffect)
    : hxStuntman_c(info), m_pszRayEffect(rayEffect), m_pszEndEffect(endEffect) {}

// Just stores the line, with w 1 for the point and 0 for the direction. The strike happens later,
// in PlayProjectileEffects on the first frame.
void hxStunt_Ray_c::SetRay(const D3DXVECTOR4& start, const D3DXVECTOR4& direction) {
  m_vRayStart = D3DXVECTOR4(start.x, start.y, start.z, 1.0f);
  m_vRay = D3DXVECTOR4(direction.x, direction.y, direction.z, 0.0f);
}

// Runs once, from FirstFrameAndLife. It settles the line, walks it for characters, then draws the
// beam to where the walk ended.
void hxStunt_Ray_c::PlayProjectileEffects() {
  // 1. The line, 100 units long; one of no length points along the caster's facing.
  float length = Length3(m_vRay);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    m_vRay = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    if (m_pCaster) {
      const D3DXMATRIX& m = m_pCaster->GetTransform();
      const D3DXVECTOR4 forward(m._31, m._32, m._33, 0.0f);
      // An unusable facing is dropped and the z axis set above stays, so the length divided by
      // below is not zero.
      if (Length3(forward) > 0.0f && std::isfinite(Length3(forward))) m_vRay = forward;
    }
    length = Length3(m_vRay);
  }
  m_vRay = D3DXVECTOR4(m_vRay.x / length * kLength, m_vRay.y / length * kLength, m_vRay.z / length * kLength,
                       0.0f);
  const D3DXVECTOR4 end(m_vRayStart.x + m_vRay.x, m_vRayStart.y + m_vRay.y, m_vRayStart.z + m_vRay.z, 1.0f);
  // The full line is the end unless the walk below meets something that is no character.
  m_vRayEnd = end;
  // 2. The strike: each character met is reported and passed; anything else ends the line.
  if (auto* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld)) {
    const ColFilter_t filter = StuntFilter();
    LeftOut_c leftOut;
    // The line starts at the caster's hand or body, so the caster is left out before the first
    // cast or it could be struck by its own ray.
    leftOut.Add(m_pCaster);
    D3DXVECTOR4 from = m_vRayStart;
    for (int struck = 0; struck < kMostStruck; ++struck) {
      ColHit_t hit = {};
      if (!ColRayCast(collision, &hit, &filter, &from, &end)) break;
      // A hit without an owner also gives null here and so ends the line like a wall.
      auto* character = dynamic_cast<NPC_c*>(hit.owner);
      if (!character) {
        m_vRayEnd = D3DXVECTOR4(hit.point.x, hit.point.y, hit.point.z, 1.0f);
        break;
      }
      // The next cast starts at this hit point. Without leaving the character out it would meet
      // the same body again and use up the 64 rounds.
      leftOut.Add(character);
      if (!m_bDestroySent && g_pGameClient) {
        NetMsgProjectileProduceCast_t message = {};
        message.m_uId = NET_MSG_PROJECTILE_PRODUCECAST;
        message.m_iProjectile = m_iNetworkId;
        message.m_iTarget = NPC_c::IdOf(character);
        Point3(m_vRayStart, message.m_afPosition);
        // The message's direction field carries the hit point here, and its position field the
        // start of the ray.
        Point3(hit.point, message.m_afDirection);
        message.m_iValue = 0;
        g_pGameClient->SendMessage(&message);
      }
      from = D3DXVECTOR4(hit.point.x, hit.point.y, hit.point.z, 1.0f);
    }
  }
  // 3. The beam stretched from the start to the end of the line, and the effect at its end.
  const D3DXVECTOR4 span(m_vRayEnd.x - m_vRayStart.x, m_vRayEnd.y - m_vRayStart.y,
                         m_vRayEnd.z - m_vRayStart.z, 0.0f);
  if (SceneFx_c* beam = m_pszRayEffect ? SceneFxNew(m_pszRayEffect, m_vRayStart, 0.0, nullptr, 0) : nullptr) {
    const float spanLength = Length3(span);
    // A line blocked right at its start has no direction to build axes from, so the beam keeps the
    // placement it was made with.
    if (spanLength > 0.0f) {
      // The effect's z axis runs along the line, as long as it; x and y stay unit.
      const D3DXVECTOR4 z(span.x / spanLength, span.y / spanLength, span.z / spanLength, 0.0f);
      // The cross product of the up axis and z: horizontal and at right angles to the line. For a
      // vertical line it is zero, and the world's x axis stands in.
      D3DXVECTOR4 x(z.z, 0.0f, -z.x, 0.0f);
      float xLength = Length3(x);
      if (!(xLength > 0.0f)) x = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), xLength = 1.0f;
      x = D3DXVECTOR4(x.x / xLength, 0.0f, x.z / xLength, 0.0f);
      // The cross product of z and x completes the axes: z (0, 0, 1) gives x (1, 0, 0) and y (0,
      // 1, 0).
      const D3DXVECTOR4 y(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x, 0.0f);
      D3DXMATRIX m;
      D3DXMatrixIdentity(&m);
      m._11 = x.x, m._12 = x.y, m._13 = x.z;
      m._21 = y.x, m._22 = y.y, m._23 = y.z;
      // The whole span goes into the z row, not the unit vector. For a line of 100 units this
      // scales the effect's z by 100, so an effect one unit long reaches the end.
      m._31 = span.x, m._32 = span.y, m._33 = span.z;
      m._41 = m_vRayStart.x, m._42 = m_vRayStart.y, m._43 = m_vRayStart.z;
      beam->SetBaseMatrix(m);
    }
  }
  if (m_pszEndEffect) SceneFxNew(m_pszEndEffect, m_vRayEnd, 0.0, nullptr, 0);
  // 4. The projectile's own effects; half a second to live.
  hxStuntman_c::PlayProjectileEffects();
  m_dLife = 0.5;
}

void hxStunt_Ray_c::ProduceCast(NPC_c* character, int32_t, const D3DXVECTOR4&, const D3DXVECTOR4&) {
  if (character) PlayHitEffects(character);
}

// Arrow -----------------------------------------------------------------------------------------------

hxProjectile_Weapon_Bow_c::hxProjectile_Weapon_Bow_c(const rpgSpellInfo_c* info) : hxStuntman_c(info) {}

hxProjectile_Weapon_Bow_c::~hxProjectile_Weapon_Bow_c() { ReleaseTrail(true); }

// Called on a hit, on deletion and from the destructor. The member is cleared first, so a later
// call finds no trail and the reference is released once.
void hxProjectile_Weapon_Bow_c::ReleaseTrail(bool fade) {
  SceneFx_c* trail = m_pTrail;
  m_pTrail = nullptr;
  if (!trail) return;
  // A trail that has left the world or is already dying keeps its state; starting again would
  // reset its dying time.
  if (fade && !(trail->m_uFlags & SCENE_OBJECT_REMOVED) && !trail->IsDying()) {
    trail->m_dDyingTime = kTrailFade;
    trail->StartDying();
  }
  trail->Release();
}

void hxProjectile_Weapon_Bow_c::OnDelete() {
  ReleaseTrail(true);
  hxStuntman_c::OnDelete();
}

void hxProjectile_Weapon_Bow_c::SetStart(const D3DXVECTOR4& point) {
  PlaceAt(D3DXVECTOR4(point.x, point.y, point.z, 1.0f));
  UpdateBoundsAndWorld();
}

// Update flies by m_vArrowVelocity; the inherited m_vVelocity is kept equal to it.
void hxProjectile_Weapon_Bow_c::SetVelocity(const D3DXVECTOR4& velocity) {
  m_vArrowVelocity = D3DXVECTOR4(velocity.x, velocity.y, velocity.z, 0.0f);
  m_vVelocity = m_vArrowVelocity;
}

void hxProjectile_Weapon_Bow_c::PlayProjectileEffects() {
  const auto* names = m_pInfo ? &m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_PROJECTILE] : nullptr;
  // A spell with no projectile effect, or an empty name for the first, gives an arrow without a
  // trail.
  if (!names || names->Count() == 0 || !(*names)[0].Get()[0]) return;
  SceneFx_c* trail = SceneFxNew((*names)[0].Get(), GetPosition(), 0.0, nullptr, 0);
  if (!trail) return;
  // The arrow's own reference keeps the pointer valid even after the effect has finished and left
  // the world.
  trail->AddRef();
  ReleaseTrail(false);
  m_pTrail = trail;
  // Not repeating: the effect plays its frames once.
  trail->m_iLoopFirst = trail->m_iLoopLast = -1;
  trail->SetBaseMatrix(GetTransform());
}

void hxProjectile_Weapon_Bow_c::Update(double timeStep) {
  // It leaves from where it was placed: it does not follow its caster.
  FirstFrameAndLife(timeStep);
  const float dt = static_cast<float>(timeStep);
  // Taken before the move, so the cast below covers the path flown in this frame. At a velocity of
  // (0, 0, 20) and a step of 0.05 that is one unit along z.
  const D3DXVECTOR4 from = GetPosition();
  const D3DXVECTOR4 step(m_vArrowVelocity.x * dt, m_vArrowVelocity.y * dt, m_vArrowVelocity.z * dt, 0.0f);
  Translate(step);
  UpdateBoundsAndWorld();
  if (m_pTrail && !(m_pTrail->m_uFlags & SCENE_OBJECT_REMOVED)) m_pTrail->SetBaseMatrix(GetTransform());
  auto* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (!collision || Length3(step) == 0.0f) return;
  const ColFilter_t filter = StuntFilter();
  LeftOut_c leftOut;
  leftOut.Add(m_pCaster);
  const D3DXVECTOR4 to(from.x + step.x, from.y + step.y, from.z + step.z, 1.0f);
  for (int round = 0; round < kArrowRounds; ++round) {
    ColHit_t hit = {};
    // Unlike the ray's walk, each round casts again from the same start; the characters already
    // left out let it reach the next one behind them.
    if (!ColRayCast(collision, &hit, &filter, &from, &to)) break;
    // The loop ends when the hit test takes the hit, when the thing met is no character, or when
    // it can't be left out. Otherwise the character is passed and the next is looked for.
    if (HitTest(hit) || !dynamic_cast<NPC_c*>(hit.owner) || !leftOut.Add(hit.owner)) break;
  }
}

void hxProjectile_Weapon_Bow_c::OnHit(NPC_c* character, const D3DXVECTOR4&, const D3DXVECTOR4&) {
  // The trail is let go first so that it fades where the arrow struck while the arrow itself
  // leaves the world.
  ReleaseTrail(true);
  HitBase(character);
  Remove();
}
