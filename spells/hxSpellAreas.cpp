// hxSpellAreas.cpp -- the instant area spells and the storms of the client.
#include "spells/hxSpellAreas.h"

#include <algorithm>
#include <cmath>

#include "HXParticles/SceneFx.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneObjectClass.h"
#include "spells/hxCast.h"
#include "spells/hxSpellShots.h"

namespace {
rpgCharacterInfo_c* RpgOf(SceneObject_c* object) {
  auto* character = dynamic_cast<NPC_c*>(object);
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}
}  // namespace

void hxSpell_AreaTouchBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4&) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  NPC_c* caster = cast ? cast->m_pCaster : nullptr;
  if (!target || !caster || !g_pTesselWorld) return;
  if (!m_uActorBit) {
    // Looked up only once the classes exist; a world without actors has nothing to touch.
    const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
    if (!actors || actors->m_iIndex < 0 || actors->m_iIndex >= 32) return;
    m_uActorBit = 1u << actors->m_iIndex;
  }
  const hxSpell_c* spell = cast->m_pSpell ? cast->m_pSpell : this;
  const float radius = spell->m_pInfo->GetRadius(CastLevelFor(cast, this));
  if (!(radius >= 0.0f)) return;
  const rpgCharacterInfo_c* casterRpg = RpgOf(caster);
  if (!casterRpg) return;
  SceneObject_c* found[kAreaActorsMost];
  const int32_t n = g_pTesselWorld->FindObjectsInSphere(BoundingSphere_t(caster->GetScenePosition(), radius),
                                                        found, kAreaActorsMost, m_uActorBit);
  for (int32_t i = 0; i < n; ++i) {
    SceneObject_c* object = found[i];
    // An actor that is no character has no health or role-playing data to look at.
    const rpgCharacterInfo_c* rpg = object ? RpgOf(object) : nullptr;
    if (!rpg || object == target || !(rpg->GetHealth() > 0.0f) || !RpgIsEnemy(rpg, casterRpg)) continue;
    PlayTouchEffects(cast, object);
  }
}

void hxSpell_StormBase_c::Apply(hxCast_c* cast, NPC_c* target, const D3DXVECTOR4& point) {
  PlayCastEffects(cast);
  PlayTouchEffects(cast, target);
  const float level = CastLevelFor(cast, this);
  const float seconds = m_pInfo->GetDuration(level) * m_pInfo->EffectCoef(cast ? cast->m_iLast : -1);
  const double lifetime = std::isnan(seconds) ? 0.0 : std::max(0.0f, seconds);
  // The effects stand where the target stood; a storm at a place stands at the point.
  const D3DXVECTOR4 at = target ? target->GetScenePosition() : D3DXVECTOR4(point.x, point.y, point.z, 1.0f);
  const auto& names = m_pInfo->m_Record.m_aEffects[SPELL_EFFECTS_TOUCH];
  for (int32_t i = 0; i < names.Count(); ++i) {
    SceneFx_c* fx = SceneFxNew(i <= 4 ? names[i].Get() : "", at, 0.0, nullptr, 0);
    if (fx) fx->SetLifetime(lifetime);
  }
  auto* attached = new hxAttachedCast_c(cast);
  attached->PlaceAt(D3DXVECTOR4(point.x, point.y, point.z, 1.0f));
  WorldAddObject(attached);
  if (!attached->IsLinked()) attached->Release();
}
