// PerceptionReads.cpp -- the reads of characters, targets and the clock that the term families share.
#include "ai/PerceptionReads.h"

#include <cmath>

#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "net/GameClient.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace ai {
// Gives the perception terms one place to read the target, the owner, their role-playing data,
// names and the clock, with a neutral answer where data is missing. Terms usually get a character
// from the context through SenseTargetOf or SenseOwnerOf and pass it on to the other reads. Those
// take numbers straight from the character's m_pRpgData, or go through RpgOf when they need the
// fuller rpgCharacterInfo_c. The special and display names fall back to the tech name.
NPC_c* SenseTargetOf(AIContext* context) {
  // The flag and the pointer must both be set; a pointer without SENSE2_CUSTOM does not count as a
  // selection.
  if (!context || !(context->m_Computed2 & SENSE2_CUSTOM) || !context->m_pCustom) return nullptr;
  // The selected object may be something other than a character, and the cast then gives null.
  return dynamic_cast<NPC_c*>(context->m_pCustom);
}

NPC_c* SenseOwnerOf(AIContext* context) { return context ? context->m_pOwner : nullptr; }

// Dereferences the object, as do the two distance reads built on it, so they need non-null
// objects.
D3DXVECTOR4 PositionOf(const SceneObject_c* object) {
  // The matrix follows the row-vector convention, so the translation is in the fourth row.
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

float DistanceTo(const SceneObject_c* object, const D3DXVECTOR4& point) {
  const D3DXVECTOR4 p = PositionOf(object);
  const float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Saves the square root; compare it with a squared radius. Offsets of 3, 4 and 0 give 25, to be
// held against 5 x 5.
float DistanceSquared(const SceneObject_c* a, const SceneObject_c* b) {
  const D3DXVECTOR4 pa = PositionOf(a), pb = PositionOf(b);
  const float dx = pa.x - pb.x, dy = pa.y - pb.y, dz = pa.z - pb.z;
  return dx * dx + dy * dy + dz * dz;
}

rpgCharacterInfo_c* RpgOf(const NPC_c* character) {
  // A null m_pRpgData passes through dynamic_cast as null, so one test of the result covers both
  // cases.
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

int32_t AlignmentOf(const NPC_c* character) {
  const int32_t alignment = character ? character->m_iAlignment : 2;
  // Keeps the result within 0..3 for callers: a stored 4 or -1 reads 2, just as a null character
  // does.
  return alignment >= 0 && alignment <= 3 ? alignment : 2;
}

int32_t StrategyOf(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetStrategy() : 0;
}

bool IsEnemy(const NPC_c* owner, const NPC_c* other) { return CharacterIsHostile(owner, other); }

float HealthOf(const NPC_c* character) { return CharacterHealth(character); }
float MaxHealthOf(const NPC_c* character) { return CharacterMaxHealth(character); }

float HealthPercentOf(const NPC_c* character) {
  const float maximum = MaxHealthOf(character);
  // Written as a negation so that a NaN maximum also takes this exit, before the division.
  // Otherwise 30 of 120 gives 25, and 150 of 120 is cut from 125 to 100.
  if (!(maximum > 0.0f)) return 100.0f;
  const float percent = HealthOf(character) / maximum * 100.0f;
  return percent < 0.0f ? 0.0f : percent > 100.0f ? 100.0f : percent;
}

float ChiOf(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetMana() : 0.0f;
}
float MaxChiOf(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetMaxMana() : 0.0f;
}

float ScaryPointsOf(const NPC_c* character) {
  return character && character->m_pRpgData ? character->m_pRpgData->GetScariness() : 0.0f;
}

bool IsInParty(const NPC_c* character) {
  return character && character->m_pRpgData && character->m_pRpgData->IsPartyMember();
}

const char* TechNameOf(const NPC_c* character) {
  const rpgCharacterInfo_c* data = RpgOf(character);
  return data && data->m_pCharacterRecord ? data->m_pCharacterRecord->m_szTechName.Get() : "";
}

const char* SpecialNameOf(const NPC_c* character) {
  const rpgCharacterInfo_c* data = RpgOf(character);
  // A quest record with an empty key counts as having no name.
  if (data && data->m_pQuestRecord && data->m_pQuestRecord->m_szKey[0]) return data->m_pQuestRecord->m_szKey;
  return TechNameOf(character);
}

const char* DisplayNameOf(const NPC_c* character) {
  if (character && character->m_szCustomName.Get()[0]) return character->m_szCustomName.Get();
  return TechNameOf(character);
}

const char* BrainNameOf(const NPC_c* character) {
  if (!character || !character->m_pActiveBrain) return "0";
  return character->m_pActiveBrain->GetBrainName();
}

bool GameHour(float* hour) {
  // The caller's hour is left untouched on false, so the result must be checked before using it.
  if (!g_pGameClient) return false;
  const float value = g_pGameClient->m_Clock.GetHourOfDay();
  // The clock keeps its hour below 24; a damaged time reads midnight.
  *hour = value >= 0.0f && value < 24.0f ? value : 0.0f;
  return true;
}

// The -1 lies outside the valid slots 0..5 (hour 23 gives 5), so it cannot be mistaken for
// midnight's 0.
int32_t GameTimeOfDay() { return g_pGameClient ? g_pGameClient->m_Clock.GetTimeOfDay() : -1; }
}  // namespace ai
