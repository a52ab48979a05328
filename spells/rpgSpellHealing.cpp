// rpgSpellHealing.cpp -- heals, cures, resurrection, feigned death and summoning on the server.
#include "spells/rpgSpellHealing.h"

#include <algorithm>
#include <cmath>

#include "collision/BoundingVolumes.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "spells/CharacterPasses.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgSpellModifiers.h"

namespace {
// The unofficial poison that the cures end.
constexpr int32_t kPoisonPage = 15;
constexpr int32_t kPoisonIndex = 4;

// The level is the cast's own when the cast is one of this spell, else 0. The cast is read for its
// time of day, so each caller here rules out a null cast first.
float CastParam(const rpgSpell_c* spell, const rpgCast_c* cast, char letter) {
  return spell->GetParam(letter, rpgCast_c::LevelIfSpell(cast, spell), SpellEffectTimeOfDay(cast));
}

struct MassHeal_t {
  rpgCharacter_c* m_pCaster;
  float m_fAmount;
};

// The context must be the MassHeal_t that the mass heal passes along. A friend here is a living
// character of equal alignment; hostility is not asked, unlike in the heal of one target.
void HealIfFriend(rpgCharacter_c* character, rpgCast_c*, void* context) {
  const auto* heal = static_cast<const MassHeal_t*>(context);
  if (character->IsAlive() && character->GetAlignment() == heal->m_pCaster->GetAlignment())
    character->Heal(heal->m_fAmount);
}
}  // namespace

// A chance of 25 passes for draws up to 0.25, and 100 or more passes for any draw. Each call
// advances the shared generator, so adding or reordering calls changes later results.
bool SpellServerChance(float chance) {
  return RandomLcgFloatRange(g_ServerSpellRandom.State(), 0.0f, 1.0f) <= chance * 0.01f;
}

bool SpellHealTarget(rpgSpell_c* spell, rpgCast_c* cast, rpgCharacter_c* target) {
  if (!spell || !cast || !target) return true;
  rpgCharacter_c* caster = cast->m_pCaster;
  // Without a caster nobody counts as an enemy, so the heal goes on. The caster itself is let
  // through before hostility is asked.
  if (caster && target != caster && RpgIsEnemy(caster, target)) return true;
  // The dead gain nothing here; bringing them back goes through Resurrect.
  if (target->GetHealth() > 0.0f) target->Heal(CastParam(spell, cast, 'A'));
  return true;
}

void SpellCurePoison(rpgCharacter_c* character) {
  if (!character) return;
  // Only the first matching effect ends. The walk returns right after it, so no link is followed
  // once Destroy has run.
  for (rpgCastIntersect_t* at = character->m_pCastIntersects; at; at = at->m_pNextCharacter) {
    rpgAttachedCast_c* effect = at->m_pAttached;
    const rpgSpell_c* spell = effect ? effect->GetSpell() : nullptr;
    if (!spell || !spell->m_pInfo || spell->m_pInfo->m_iPage != kPoisonPage ||
        spell->m_pInfo->m_iIndex != kPoisonIndex)
      continue;
    // The extra reference keeps the effect valid while Destroy runs; Release gives it back.
    effect->AddRef();
    effect->Destroy();
    effect->Release();
    return;
  }
}

bool rpgSpell_Water_KissOfEva_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  SpellCurePoison(target);
  return SpellHealTarget(this, cast, target);
}

bool rpgSpell_Tel_EvasPraying_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  SpellHealTarget(this, cast, target);
  // The cure does not depend on the heal: a dead or hostile target can still lose its poison.
  // Without a cast or a target no chance is drawn.
  if (cast && target && SpellServerChance(CastParam(this, cast, 'B'))) SpellCurePoison(target);
  return true;
}

bool rpgSpell_Tel_MassHeal_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  // The caster gives both the centre of the sphere and the alignment to compare, so nothing can be
  // done without one.
  if (!caster || !m_pInfo) return true;
  // The amount is worked out once, so every friend in the sphere is offered the same heal.
  MassHeal_t heal{caster, CastParam(this, cast, 'A')};
  const BoundingSphere_t sphere(caster->GetPosition(),
                                m_pInfo->GetRadius(rpgCast_c::LevelIfSpell(cast, this)));
  rpgCast_c::ForEachCharacterInSphere(sphere, cast, HealIfFriend, &heal);
  return true;
}

bool rpgSpell_Tel_Ressurect_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!cast || !target || !target->IsPartyCharacter() || target->GetHealth() > 0.0f) return true;
  // With A at 30 and a maximum health of 2000, the target rises with 600.
  target->Resurrect(CastParam(this, cast, 'A') * target->GetMaxHealth() / 100.0f);
  return true;
}

bool rpgSpell_SkillCat_Fake_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!cast || !target) return true;
  // The effect outlives the death it feigns: it is what may bring the caster back.
  if (rpgAttachedCast_c* effect = target->AttachCast(cast)) effect->m_bAreaIndependent = 1;
  return true;
}

void rpgSpell_SkillCat_Fake_c::OnAttachedDestroy(rpgCast_c* cast) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  // A caster still alive when the effect ends needs no return, and no chance is drawn for it.
  if (!caster || caster->GetHealth() > 0.0f) return;
  if (!SpellServerChance(CastParam(this, cast, 'A'))) return;
  caster->Resurrect(CastParam(this, cast, 'B') * caster->GetMaxHealth() / 100.0f);
}

bool SpellSummon(rpgSpell_c* spell, rpgCast_c* cast, const D3DXVECTOR4& point) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  const rpgSpellInfo_c* info = spell ? spell->m_pInfo : nullptr;
  ServerWorld_c* world = cast ? cast->m_pWorld : nullptr;
  if (!caster || !info || !world || !caster->m_pServer) return true;
  const float level = rpgCast_c::LevelIfSpell(cast, spell);
  // A count from the tables below 1 summons nobody and ends no summon.
  const int32_t count = info->GetSummonCount(level);
  if (count < 1) return true;
  // The lower bound of 0 keeps a negative duration from reaching the spawn. A duration of 60 at a
  // coefficient of 1.5 gives a life of 90.
  const double life =
      std::max(0.0, static_cast<double>(info->GetDuration(level)) * info->EffectCoef(cast->m_iTimeOfDay));
  // The spell keeps as many creatures as it summons: the oldest make room for the new ones.
  const int32_t excess = caster->m_iSummoned > 0 ? caster->m_iSummoned : 0;
  if (excess > 0) world->KillOldestSummons(caster, excess);
  const int32_t levels = SpellWholeNumber(CastParam(spell, cast, 'A'));
  // The caster is held while its creatures spawn, and released on the one way out after the loop.
  caster->AddRef();
  for (int32_t i = 0; i < count; ++i) {
    rpgCharacter_c* summoned =
        SpawnServerCharacter(caster->m_pServer, world->m_iWorldId, info->GetSummonName(), point, caster,
                             false, 0.0f, static_cast<float>(life));
    // A failed spawn ends the loop. The creatures already made stay, and the spell still reports
    // true.
    if (!summoned) break;
    summoned->AddLevels(static_cast<float>(levels));
  }
  caster->Release();
  return true;
}
