// hxProjectile.cpp -- the client's projectiles: their flight, sweeps, reports and hits.
#include "spells/hxProjectile.h"

#include <algorithm>
#include <cmath>

#include "HXParticles/SceneFx.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The rounds of one sweep, the characters one fly-by step and one splash look at.
constexpr int kSweepRounds = 16;
constexpr int kFlyBysPerStep = 16;
// This is also the size of the result array in FindCharacters, so a caller that asks for more
// still gets at most 128.
constexpr int kSplashVictims = 128;
// The effects of a list that play.
constexpr int kEffectsPlayed = 5;

const rpgCharacterInfo_c* RpgOf(NPC_c* character) {
  // A missing character and one whose data is of another type both come out as null, so callers
  // need one test.
  return character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

void Point3(const D3DXVECTOR4& v, float (&out)[3]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

template <typename Record_t>
void Send(const Record_t& record) {
  // Without a client the record is dropped. The callers mark it as sent before they come here, so
  // it is not tried again.
  if (g_pGameClient) g_pGameClient->SendMessage(&record);
}

// The characters of the class "actor" within the sphere, at most max.
int FindCharacters(const D3DXVECTOR4& centre, float radius, NPC_c** out, int max) {
  const uint32_t mask = ProjectileActorMask();
  // The negated comparison refuses a radius that is no number as well as a negative one; a radius
  // of zero still searches.
  if (!g_pTesselWorld || !mask || !(radius >= 0.0f)) return 0;
  SceneObject_c* found[kSplashVictims];
  const int n = g_pTesselWorld->FindObjectsInSphere(BoundingSphere_t(centre, radius), found,
                                                    std::min(max, kSplashVictims), mask);
  int characters = 0;
  // An actor that is no character (a plain animated actor) is passed over.
  for (int i = 0; i < n; ++i)
    if (auto* character = dynamic_cast<NPC_c*>(found[i])) out[characters++] = character;
  return characters;
}

void PlayEffects(const rpgSpellInfo_c* info, rpgSpellEffectList_t list, SceneObject_c* on) {
  if (!info || !on) return;
  const auto& names = info->m_Record.m_aEffects[list];
  // An empty name plays nothing but uses up one of the five places: of A, empty, B, C, D, E only
  // A, B, C and D play.
  for (int i = 0; i < names.Count() && i < kEffectsPlayed; ++i)
    if (names[i].Get()[0]) SceneFxNewAttached(names[i].Get(), on, 0.0, nullptr, 0);
}
}  // namespace

namespace {
// A count rather than a flag, so scopes may nest: when an inner one ends the count goes from 2 to
// 1 and filing stays off.
int g_iUnfiledScopes = 0;
}  // namespace

ProjectileUnfiledScope_c::ProjectileUnfiledScope_c() { ++g_iUnfiledScopes; }
ProjectileUnfiledScope_c::~ProjectileUnfiledScope_c() { --g_iUnfiledScopes; }
bool ProjectileUnfiledScope_c::Active() { return g_iUnfiledScopes > 0; }

uint32_t ProjectileActorMask() {
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  // The index becomes a bit, so index 3 gives 8. An index of 32 or more has no bit in the mask,
  // and shifting by it would be undefined.
  return actors && actors->m_iIndex >= 0 && actors->m_iIndex < 32 ? 1u << actors->m_iIndex : 0u;
}

uint32_t hxProjectile_c::SweepClassMask() { return ~((1u << 5) | (1u << 6)); }

hxProjectile_c::hxProjectile_c(const rpgSpellInfo_c* info, SceneObjectClass_c* objectClass)
    : SceneSpotlitObject_c(objectClass ? objectClass : g_SceneObjectClasses.GetClass("hx_projectile")),
      m_Box(D3DXVECTOR4(-1.0f, -1.0f, -1.0f, -1.0f), D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f)),
      m_pInfo(info) {
  m_pBox = &m_Box;
  // Leaving before ObjectIdNext keeps the id sequence untouched, so projectiles made by a reader
  // do not shift the ids of those made later.
  if (ProjectileUnfiledScope_c::Active()) return;
  const uint32_t id = ObjectIdNext(OBJECT_IDS_PROJECTILES);
  // The member is set only once the table has accepted the projectile; otherwise it stays -1 and
  // the destructor leaves the table alone.
  if (ObjectIdRegister(OBJECT_IDS_PROJECTILES, id, this)) m_iNetworkId = static_cast<int32_t>(id);
}

hxProjectile_c::~hxProjectile_c() {
  // The entry is removed only while it still points here, so another projectile filed under the
  // same id keeps its place.
  if (m_iNetworkId != -1 && ObjectIdFind(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(m_iNetworkId)) == this)
    ObjectIdUnregister(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(m_iNetworkId));
  m_iNetworkId = -1;
  if (m_pCaster) m_pCaster->Release();
}

void hxProjectile_c::SetCaster(NPC_c* caster) {
  // The new caster is counted before the old one is released, so setting the same caster again
  // cannot drop its last reference.
  if (caster) caster->AddRef();
  if (m_pCaster) m_pCaster->Release();
  m_pCaster = caster;
}

D3DXVECTOR4 hxProjectile_c::GetPosition() const {
  const D3DXMATRIX& m = GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

// The speed and the caster are read here, so both must be set before the launch. A later change of
// m_fSpeed does not alter the velocity.
void hxProjectile_c::Launch(const D3DXVECTOR4& start, const D3DXVECTOR4& direction) {
  D3DXVECTOR4 unit(direction.x, direction.y, direction.z, 0.0f);
  float length = std::sqrt(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z);
  // A length that is zero, infinite or no number cannot be divided by, so each takes the fallback
  // direction.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    // No way to go: the caster's forward axis, else straight ahead.
    unit = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    if (m_pCaster) {
      const D3DXMATRIX& m = m_pCaster->GetTransform();
      const float forward = std::sqrt(m._31 * m._31 + m._32 * m._32 + m._33 * m._33);
      if (forward > 0.0f && std::isfinite(forward)) unit = D3DXVECTOR4(m._31, m._32, m._33, 0.0f);
    }
    // The caster's axis may carry a scale, so its length is measured again before the division
    // below.
    length = std::sqrt(unit.x * unit.x + unit.y * unit.y + unit.z * unit.z);
  }
  const float speed = std::isfinite(m_fSpeed) ? m_fSpeed : 0.0f;
  // With direction (3, 0, 4) and speed 10 the length is 5 and the velocity becomes (6, 0, 8).
  m_vVelocity = D3DXVECTOR4(unit.x / length * speed, unit.y / length * speed, unit.z / length * speed, 0.0f);
  PlaceAt(D3DXVECTOR4(start.x, start.y, start.z, 1.0f));
  WorldUpdateObject(this);
}

void hxProjectile_c::UpdateInList(double timeStep) {
  // The extra reference keeps the projectile alive until Update returns, even if the world lets go
  // of it during the step.
  AddRef();
  Update(timeStep);
  Release();
}

bool hxProjectile_c::Targets(NPC_c* character) const {
  const rpgCharacterInfo_c* caster = RpgOf(m_pCaster);
  // A caster without role-playing data has no sides to choose from.
  if (!caster || m_iTargetKind == 0) return true;
  return RpgIsValidTarget(caster, m_iTargetKind, RpgOf(character));
}

bool hxProjectile_c::HitTest(const ColHit_t& hit) {
  // Once a hit or the destroy is reported the sweep ends without a second message; HitBase clears
  // the hit flag when the server answers with a character.
  if (m_bDestroySent || m_bHitSent) return true;
  NPC_c* character = dynamic_cast<NPC_c*>(hit.owner);
  // This returns before the flag is set, so Update can put the character aside and sweep on to
  // what lies behind it.
  if (character && !Targets(character)) return false;
  m_bHitSent = 1;
  NetMsgProjectileHit_t message = {};
  message.m_uId = NET_MSG_PROJECTILE_HIT;
  message.m_iProjectile = m_iNetworkId;
  Point3(hit.point, message.m_afPosition);
  Point3(hit.normal, message.m_afDirection);
  // Anything that is no character, such as scenery, is still a hit and goes out with object -1.
  message.m_iObject = character ? NPC_c::IdOf(character) : -1;
  Send(message);
  return true;
}

void hxProjectile_c::SendDestroy(bool loud) {
  // The first report wins: a projectile whose life ends in the step in which it has also left the
  // world is reported as quiet. Sending does not remove it; Vanish or Explode does that.
  if (m_bDestroySent) return;
  m_bDestroySent = 1;
  Send(NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, m_iNetworkId, static_cast<uint8_t>(loud ? 1 : 0),
                                 static_cast<uint8_t>(loud ? 0 : 1)});
}

void hxProjectile_c::SendFlyBys() {
  if (!m_bFlyBy) return;
  NPC_c* near[kFlyBysPerStep];
  const int n = FindCharacters(GetPosition(), m_fFlyByRadius, near, kFlyBysPerStep);
  for (int i = 0; i < n && !m_bDestroySent; ++i) {
    if (near[i] == m_pCaster) continue;
    const int32_t id = NPC_c::IdOf(near[i]);
    // Each character is reported once in the projectile's life, however many steps it stays within
    // the radius.
    if (m_FlownBy.Find(id) >= 0) continue;
    m_FlownBy.Push(id);
    Send(NetMsgProjectileFlyBy_t{NET_MSG_PROJECTILE_FLYBY, m_iNetworkId, id});
  }
}

void hxProjectile_c::Update(double timeStep) {
  const float dt = static_cast<float>(timeStep);
  const D3DXVECTOR4 position = GetPosition();
  const D3DXVECTOR4 motion(m_vVelocity.x * dt, m_vVelocity.y * dt, m_vVelocity.z * dt, 0.0f);
  // 1. The sweep, the caster and whatever the projectile passes through left out.
  if (auto* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld)) {
    ColFilter_t filter;
    QueryFilterInit(&filter);
    filter.classMask = SweepClassMask();
    // One place for the caster and one for each of the 16 rounds, 17 in all. The earlier collision
    // state is kept beside each object so that it can be put back.
    SceneObject_c* leftOut[kSweepRounds + 1] = {};
    uint8_t was[kSweepRounds + 1] = {};
    int count = 0;
    // The caster is disabled before the first round, since the sweep may start inside its body.
    if (m_pCaster) leftOut[count] = m_pCaster, was[count] = SetCollisionDisabled(m_pCaster, 1), ++count;
    const BoundingSphere_t sphere(position, m_fRadius);
    for (int round = 0; round < kSweepRounds; ++round) {
      ColHit_t hit = {};
      if (!ColSweepSphere(collision, &hit, &filter, &sphere, &motion)) break;
      // A hit without an owner ends the sweep too, because there is no object to disable and the
      // next round would find the same hit again.
      if (HitTest(hit) || !hit.owner || count == kSweepRounds + 1) break;
      // Disabling the passed-over object lets the next round find the one behind it. The loop
      // below undoes this in reverse order, so the oldest saved state is written last.
      leftOut[count] = hit.owner, was[count] = SetCollisionDisabled(hit.owner, 1), ++count;
    }
    while (count > 0) --count, SetCollisionDisabled(leftOut[count], was[count]);
  }
  // 2. The move, turned along the velocity when asked (a velocity of no length keeps the turn).
  const float speed = std::sqrt(m_vVelocity.x * m_vVelocity.x + m_vVelocity.y * m_vVelocity.y +
                                m_vVelocity.z * m_vVelocity.z);
  // The turn uses the velocity that made this step's motion, before the acceleration changes it.
  // The motion is not cut short by a hit.
  if (m_bOrient && speed > 0.0f && std::isfinite(speed)) {
    const D3DXVECTOR3 forward(m_vVelocity.x / speed, m_vVelocity.y / speed, m_vVelocity.z / speed);
    D3DXVECTOR3 side(forward.z, 0.0f, -forward.x);  // up (0, 1, 0) x forward
    float sideLength = std::sqrt(side.x * side.x + side.z * side.z);
    // Flying straight up or down leaves no sideways part, so the x axis stands in: forward (0, 1,
    // 0) gives side (1, 0, 0) and up (0, 0, -1).
    if (!(sideLength > 0.0f)) side = D3DXVECTOR3(1.0f, 0.0f, 0.0f), sideLength = 1.0f;
    side.x /= sideLength, side.z /= sideLength;
    // Forward x side is of unit length already, since the two are perpendicular unit vectors;
    // forward (1, 0, 0) gives side (0, 0, -1) and up (0, 1, 0).
    const D3DXVECTOR3 up(forward.y * side.z - forward.z * side.y, forward.z * side.x - forward.x * side.z,
                         forward.x * side.y - forward.y * side.x);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._11 = side.x, m._12 = side.y, m._13 = side.z;
    m._21 = up.x, m._22 = up.y, m._23 = up.z;
    m._31 = forward.x, m._32 = forward.y, m._33 = forward.z;
    m._41 = position.x + motion.x, m._42 = position.y + motion.y, m._43 = position.z + motion.z;
    SetTransform(m);
  } else {
    Translate(motion);
  }
  UpdateBoundsAndWorld();
  // 3. The acceleration.
  m_vVelocity.x += m_vAcceleration.x * dt, m_vVelocity.y += m_vAcceleration.y * dt;
  // The new velocity counts from the next step: at 10 with acceleration -10 and a step of 0.1, the
  // projectile moves 1.0 and then slows to 9.
  m_vVelocity.z += m_vAcceleration.z * dt;
  // 4. The first frame's effects.
  if (m_bFirstFrame) {
    PlayProjectileEffects();
    m_bFirstFrame = 0;
  }
  // 5. The life; 6. the world; 7. the fly-bys.
  m_dLife -= timeStep;
  // Exactly zero still lives: a life of 10 in steps of 0.5 reaches 0 on step 20 and is reported on
  // step 21.
  if (m_dLife < 0.0) SendDestroy(false);
  if (!QLink_T<0>::IsLinked() || (m_uFlags & SCENE_OBJECT_REMOVED)) SendDestroy(true);
  SendFlyBys();
}

void hxProjectile_c::UpdateBoundsAndWorld() {
  // The box keeps its size around the new position.
  const D3DXVECTOR4 half((m_Box.max.x - m_Box.min.x) * 0.5f, (m_Box.max.y - m_Box.min.y) * 0.5f,
                         (m_Box.max.z - m_Box.min.z) * 0.5f, 0.0f);
  // The position is read after the move, so a box from -1 to 1 on an axis becomes 4 to 6 when the
  // projectile stands at 5.
  const D3DXVECTOR4 at = GetPosition();
  m_Box.min = D3DXVECTOR4(at.x - half.x, at.y - half.y, at.z - half.z, 1.0f);
  m_Box.max = D3DXVECTOR4(at.x + half.x, at.y + half.y, at.z + half.z, 1.0f);
  WorldUpdateObject(this);
}

void hxProjectile_c::PlayProjectileEffects() { PlayEffects(m_pInfo, SPELL_EFFECTS_PROJECTILE, this); }

void hxProjectile_c::PlayHitEffects(NPC_c* character) {
  PlayEffects(m_pInfo, SPELL_EFFECTS_TOUCH, character);
}

void hxProjectile_c::HitBase(NPC_c* character) {
  if (!character) return;
  PlayHitEffects(character);
  // Clearing the flag lets a projectile that stays in the world after a hit report its next one.
  m_bHitSent = 0;
}

void hxProjectile_c::OnHit(NPC_c* character, const D3DXVECTOR4&, const D3DXVECTOR4&) { HitBase(character); }

void hxProjectile_c::Remove() {
  // The test makes a second removal do nothing, for instance when Vanish follows a hit that
  // already took the projectile away.
  if (QLink_T<0>::IsLinked() && !(m_uFlags & SCENE_OBJECT_REMOVED)) WorldDeleteObject(this);
}

void hxProjectile_c::Vanish() { Remove(); }
void hxProjectile_c::Explode() { Remove(); }

void hxProjectile_Damage_c::OnHit(NPC_c* character, const D3DXVECTOR4& position,
                                  const D3DXVECTOR4& direction) {
  HitBase(character);
  // Removal comes last because the world may hold the last reference; no member is touched after
  // it.
  Remove();
}

hxProjectileSplashDamage_c::hxProjectileSplashDamage_c(const rpgSpellInfo_c* info) : hxProjectile_c(info) {
  m_fSpeed = 7.0f;
}

void hxProjectileSplashDamage_c::OnHit(NPC_c* character, const D3DXVECTOR4&, const D3DXVECTOR4&) {
  HitBase(character);
  if (const rpgCharacterInfo_c* caster = character ? RpgOf(m_pCaster) : nullptr) {
    NPC_c* near[kSplashVictims];
    // The sphere is centred on the hit character, not on the reported position. Without a
    // character or caster data the burst is skipped, yet the projectile still leaves.
    const int n = FindCharacters(character->GetScenePosition(), m_fSplashRadius, near, kSplashVictims);
    for (int i = 0; i < n; ++i) {
      const rpgCharacterInfo_c* rpg = RpgOf(near[i]);
      // The hit character is passed over because HitBase has already played its effects.
      if (near[i] != character && rpg && rpg->IsAlive() && RpgIsEnemy(caster, rpg)) PlayHitEffects(near[i]);
    }
  }
  Remove();
}

// HitBase calls this through the virtual table, so the damage kind's OnHit needs no change for
// grenades.
void hxProjectile_Weapon_Grenade_c::PlayHitEffects(NPC_c* character) {
  if (!m_pInfo || !character) return;
  const auto& names = m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH];
  // The place is read once and the effects are not attached, so they stay there when the character
  // moves on.
  const D3DXVECTOR4 at = character->GetScenePosition();
  for (int i = 0; i < names.Count() && i < kEffectsPlayed; ++i)
    if (names[i].Get()[0]) SceneFxNew(names[i].Get(), at, 0.0, nullptr, 0);
}
