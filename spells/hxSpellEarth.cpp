// hxSpellEarth.cpp -- the earth quake's Apply and shake curve, and the stone spire's tosser.
#include "spells/hxSpellEarth.h"

#include <cmath>

#include "HXParticles/SceneFx.h"
#include "HXWorld/EarthQuake.h"
#include "characters/NPC.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/ColWorld.h"
#include "scene/PartyActive.h"
#include "scene/SceneWorld.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxCast.h"
#include "spells/hxSpellShots.h"

EarthQuakeShake_t g_EarthQuakeShake;

namespace {
// At most this many touch effects burst at the spire's target.
constexpr int kSpireEffects = 5;
// The shake at the character: this over one more than the camera's distance.
constexpr float kShakeScale = 50.0f;

D3DXVECTOR4 Translation(const SceneObject_c* object) {
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}
}  // namespace

float EarthQuakeShakeCurve() {
  SceneObject_c* player = PartyGetActive();
  Camera_c* camera = CameraGetCurrent();
  if (!player || !camera) return 0.0f;
  const D3DXVECTOR4 at = Translation(player);
  // A radius that is no number reaches nobody.
  if (!(Distance(g_EarthQuakeShake.m_vCentre, at) <= g_EarthQuakeShake.m_fRadius)) return 0.0f;
  const float shake = kShakeScale / (Distance(camera->GetPosition(), at) + 1.0f);
  return std::isfinite(shake) ? shake : 0.0f;
}

void hxSpell_EarthQuakeBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  if (!cast) return;
  // A trap's quake shakes from where it was cast.
  const D3DXVECTOR4 centre = cast->m_pCaster
                                 ? cast->m_pCaster->GetScenePosition()
                                 : D3DXVECTOR4(cast->m_Point.x, cast->m_Point.y, cast->m_Point.z, 1.0f);
  EarthQuakeStart(centre, kStrength, kDistanceFactor, kPhaseRate, kStrengthChange);
  Camera_c* camera = CameraGetCurrent();
  if (!camera) return;
  g_EarthQuakeShake.m_vCentre = centre;
  g_EarthQuakeShake.m_fRadius = m_pInfo->GetRadius(CastLevelFor(cast, this));
  // The start clears any curve, so the curve comes after it.
  camera->StartShake(kShakeSeconds, kShakeAmplitude);
  camera->SetShakeCurve(EarthQuakeShakeCurve);
}

hxAttachedCast_c* hxSpell_EarthQuakeBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c*) {
  return new hxAC_Earth_Quake_c(cast);
}

bool SpireTargetGrounded(NPC_c* character) {
  if (!character || !character->m_bOnGround) return false;
  auto* world = static_cast<ColWorld_c*>(g_pCurrentColWorld);
  if (!world) return false;
  ColFilter_t filter;
  QueryFilterInit(&filter);
  const D3DXVECTOR4 from = character->GetScenePosition();
  const D3DXVECTOR4 to(from.x, from.y - hxSpell_StoneSpireBase_c::kGroundReach, from.z, 1.0f);
  // The target's own body would be the first thing the segment meets.
  const uint8_t was = SetCollisionDisabled(character, 1);
  ColHit_t hit;
  const bool met = ColRayCast(world, &hit, &filter, &from, &to);
  SetCollisionDisabled(character, was);
  return met;
}

hxAttachedCast_c* hxSpell_StoneSpireBase_c::CreateAttachedCast(hxCast_c* cast, NPC_c* character) {
  if (character) {
    const auto& names = m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH];
    const D3DXVECTOR4 at = character->GetScenePosition();
    for (int i = 0; i < names.Count() && i < kSpireEffects; ++i)
      if (names[i].Get()[0]) SceneFxNew(names[i].Get(), at, 0.0, nullptr, 0);
  }
  auto* tosser = new hxAC_Tosser_c(cast);
  tosser->m_dDuration = SpireTargetGrounded(character) ? kHoldSeconds : 0.0;
  tosser->m_dTossTimer = kTossTimer;
  tosser->m_vToss = D3DXVECTOR4(0.0f, kTossSpeed, 0.0f, 1.0f);
  tosser->m_fGravity = kGravity;
  tosser->m_bStopAnimation = 1;
  return tosser;
}
