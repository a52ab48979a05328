// rpgSpellAttaching.cpp -- whom the attaching spells attach their casts to, and the effects they
// make.
#include "spells/rpgSpellAttaching.h"

#include <algorithm>

#include "collision/BoundingVolumes.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The characters a stone spire considers at most.
constexpr int32_t kSpireCharacters = 32;

float CastLevel(const rpgSpell_c* spell, const rpgCast_c* cast) {
  return rpgCast_c::LevelIfSpell(cast, spell);
}

float CastParam(const rpgSpell_c* spell, const rpgCast_c* cast, char letter) {
  return spell->GetParam(letter, CastLevel(spell, cast),
                         cast ? cast->m_iTimeOfDay : kRpgCastDefaultTimeOfDay);
}

// A cast without a caster is nobody's friend.
bool IsEnemyOfCaster(rpgCharacter_c* caster, rpgCharacter_c* character) {
  return !caster || RpgIsEnemy(caster, character);
}

D3DXVECTOR4 CastPosition(const rpgCast_c* cast) {
  return D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f);
}

void HoldByChance(rpgCharacter_c* character, rpgCast_c* cast, void* context) {
  const auto* spell = static_cast<const rpgSpell_c*>(context);
  if (!character->IsAlive() || !IsEnemyOfCaster(cast->m_pCaster, character)) return;
  if (rpgSpell_c::RollChance(CastParam(spell, cast, 'A'))) character->AttachCast(cast);
}
}  // namespace

bool SpellCarriesEffectOf(const rpgCharacter_c* character, const rpgSpell_c* spell) {
  if (!character || !spell || !spell->m_pInfo) return false;
  for (const rpgCastIntersect_t* at = character->m_pCastIntersects; at; at = at->m_pNextCharacter) {
    const rpgSpell_c* carried = at->m_pAttached ? at->m_pAttached->GetSpell() : nullptr;
    if (carried == spell ||
        (carried && carried->m_pInfo && carried->m_pInfo->m_iPage == spell->m_pInfo->m_iPage &&
         carried->m_pInfo->m_iIndex == spell->m_pInfo->m_iIndex))
      return true;
  }
  return false;
}

bool SpellAttachByChance(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target) {
  if (!spell || !spell->m_pInfo || !cast || !target) return false;
  rpgCharacter_c* caster = cast->m_pCaster;
  const bool valid =
      caster ? RpgIsValidTarget(caster, spell->m_pInfo->m_Record.m_iTarget, target) : target->IsAlive();
  if (!valid || !rpgSpell_c::RollChance(CastParam(spell, cast, 'A'))) return false;
  target->AttachCast(cast);
  return true;
}

bool SpellPrisonApply(rpgSpell_c* spell, rpgCast_c* cast) {
  if (!spell || !spell->m_pInfo || !cast) return true;
  const D3DXVECTOR4 centre = cast->m_pCaster ? cast->m_pCaster->GetPosition() : CastPosition(cast);
  const BoundingSphere_t sphere(centre, spell->m_pInfo->GetRadius(CastLevel(spell, cast)));
  rpgCast_c::ForEachCharacterInSphere(sphere, cast, HoldByChance, spell);
  return true;
}

bool rpgSpell_Tel_Flare_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (cast && target && target->GetHealth() > 0.0f) target->AttachCast(cast);
  return true;
}

rpgAttachedCast_c* rpgSpell_Tel_Flare_c::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  return cast ? new rpgAC_DOT_c(cast->m_pWorld) : nullptr;
}

bool rpgSpell_Unofficial_Stun_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (cast && target) target->AttachCast(cast);
  return true;
}

bool rpgSpell_Unofficial_Freeze_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (cast && target) target->AttachCast(cast);
  return true;
}

bool rpgSpell_Unofficial_Freeze_c::AttachedMovement(rpgCast_c* cast, float* speedTerm) {
  const auto* info = dynamic_cast<const rpgSpellInfoInjectedMagnitude_c*>(m_pInfo);
  if (!info || !speedTerm) return true;
  const float shifted = *speedTerm + 1.0f;
  *speedTerm = shifted - shifted * info->m_fInjectedMagnitude / 100.0f - 1.0f;
  return true;
}

bool SpellAttachOnce(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target) {
  if (!cast || !target || SpellCarriesEffectOf(target, spell)) return true;
  target->AttachCast(cast);
  return true;
}

bool SpellInjectedDamage(const rpgSpellInfo_c* info, rpgDamageRange_t& range) {
  const auto* injected = dynamic_cast<const rpgSpellInfoInjectedDamage_c*>(info);
  if (!injected) return true;
  const int32_t channel = injected->m_iInjectedChannel;
  if (channel < 0 || channel >= kRpgDamageTypes) return true;
  const float amount = static_cast<float>(injected->m_iInjectedAmount);
  range.m_pMin->m_aChannels[channel].m_fValue += amount;
  range.m_pMax->m_aChannels[channel].m_fValue += amount;
  return true;
}

rpgAttachedCast_c* SpellMakeUnofficialDot(rpgCast_c* cast) {
  return cast ? new rpgAC_Unofficial_DOT_c(cast->m_pWorld) : nullptr;
}

rpgAttachedCast_c* rpgSpell_Unofficial_Kill_c::CreateAttachedCast(rpgCast_c* cast, rpgCharacter_c*) {
  return cast ? new rpgAC_Unofficial_Kill_c(cast->m_pWorld) : nullptr;
}

bool SpellQuakeApply(rpgCast_c* cast) {
  if (cast && cast->m_pCaster) cast->m_pCaster->AttachCast(cast);
  return true;
}

rpgAttachedCast_c* SpellMakeQuake(rpgCast_c* cast) {
  if (!cast) return nullptr;
  auto* quake = new rpgAC_Earth_Quake_c(cast->m_pWorld);
  quake->m_dLastTime = 0.0;
  quake->m_dPeriod = 1.0;
  quake->PlaceAt(CastPosition(cast));
  return quake;
}

bool SpellStoneSpireApply(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point) {
  if (!spell || !spell->m_pInfo || !cast || !cast->m_pWorld) return false;
  const BoundingSphere_t sphere(D3DXVECTOR4(point.x, point.y, point.z, 1.0f),
                                spell->m_pInfo->GetRadius(CastLevel(spell, cast)));
  SceneObject_c* found[kSpireCharacters];
  const int32_t count =
      cast->m_pWorld->FindObjectsInSphere(sphere, found, kSpireCharacters, 1u << SERVER_CLASS_CHARACTER);
  // Each is held for the walk: a hit may kill a character and its world let it go.
  for (int32_t i = 0; i < count; ++i) found[i]->AddRef();
  rpgCharacter_c* caster = cast->m_pCaster;
  bool hit = false;
  for (int32_t i = 0; i < count; ++i) {
    auto* character = dynamic_cast<rpgCharacter_c*>(found[i]);
    if (!character || character == caster || !IsEnemyOfCaster(caster, character) || !character->IsAlive())
      continue;
    character->ApplyHostileSpell(cast);
    character->AttachCast(cast);
    hit = true;
  }
  for (int32_t i = 0; i < count; ++i) found[i]->Release();
  return hit;
}

rpgAttachedCast_c* SpellMakeTosser(rpgCast_c* cast) {
  return cast ? new rpgAC_Tosser_c(cast->m_pWorld) : nullptr;
}

rpgAttachedCast_c* SpellPlaceAreaEffect(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point,
                                        rpgAttachedCast_c* effect) {
  if (!effect) return nullptr;
  if (!spell || !spell->m_pInfo || !cast || !cast->m_pWorld) {
    effect->Release();
    return nullptr;
  }
  const rpgSpellInfo_c* info = spell->m_pInfo;
  const float level = CastLevel(spell, cast);
  auto* periodic = dynamic_cast<rpgAC_Periodic_c*>(effect);
  if (periodic) {
    periodic->m_dLastTime = 0.0;
    periodic->m_dPeriod = 1.0;
  }
  effect->Begin(cast);
  effect->PlaceAt(D3DXVECTOR4(point.x, point.y, point.z, 1.0f));
  effect->m_Sphere.radius = info->GetRadius(level);
  effect->OnTransformChanged();
  const double life = static_cast<double>(info->GetDuration(level)) * info->EffectCoef(cast->m_iTimeOfDay);
  effect->m_dRemaining = life > 0.0 ? life : 0.0;
  if (periodic) periodic->m_dPeriod = info->GetEffectFactor(level);
  effect->m_bAreaIndependent = 1;
  cast->m_pWorld->AddObject(static_cast<ServerObject_c*>(effect));
  return effect;
}

bool rpgSpell_Victor_Ultima_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (cast && cast->m_pWorld)
    SpellPlaceAreaEffect(this, cast, point, new rpgAC_Victor_StormOfVengeance_c(cast->m_pWorld));
  return true;
}

bool rpgSpell_Skill_Teleport_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (cast && cast->m_pCaster) cast->m_pCaster->SetPosition(D3DXVECTOR4(point.x, point.y, point.z, 1.0f));
  return true;
}
