// NPC_Rpg.cpp -- the role-playing layer's update, damage numbers, spells and summons.
#include "characters/NPC_Rpg.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "characters/CharacterLinks.h"
#include "core/CurrentWorld.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"

namespace {
// Page 2, index 5 gives 0x00020005. The mask keeps a negative index from spilling over the page
// bits.
uint32_t SpellKey(int32_t page, int32_t index) {
  return static_cast<uint32_t>(page) << 16 | (static_cast<uint32_t>(index) & 0xFFFFu);
}

bool SpellInTables(int32_t page, int32_t index) {
  return page >= 0 && page < kCharacterSpellPages && index >= 0 && index < kCharacterSpellsPerPage;
}

// The first letter lands in the top byte: "cast" becomes 0x63617374. Going through uint8_t keeps a
// signed char from spreading its sign over the other bytes.
uint32_t Code(const char (&text)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}
}  // namespace

NPC_Rpg_c::NPC_Rpg_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass)
    : TesselAnimatedActor_c(instance, objectClass) {}

NPC_Rpg_c::~NPC_Rpg_c() {
  ClearPendingCast();
  delete m_pRpgData;
}

void NPC_Rpg_c::Update(double dt) {
  m_dReplicationTimer += dt;
  m_dDamageDisplayTimer = std::max(0.0, m_dDamageDisplayTimer - dt);
  // Runs outside the living test, so the damage of a killing blow can still show.
  ShowDamageNumbers();
  if (IsLiving()) {
    // No null check is needed: GetHealth is 0 without data, so a living character has it. For the
    // dead the delays stand still and the last position stays.
    m_pRpgData->AdvanceDelays(dt);
    AdvanceSpellDelays(dt);
    // Taken before the base update, so it holds the place from before that step.
    m_vLastPosition = *GetPosition();
  }
  TesselAnimatedActor_c::Update(dt);
}

void NPC_Rpg_c::ShowDamageNumbers() {
  if (m_dDamageDisplayTimer > 0.0) return;
  // The marked kind shows first.
  const int kind = m_afDamageAccumulators[0] > 0.5f ? 0 : m_afDamageAccumulators[1] > 0.5f ? 1 : -1;
  if (kind < 0) return;
  float& accumulator = m_afDamageAccumulators[kind];
  // Rounds to the nearest whole number: 12.4 shows 12 and leaves 0.4 for later, 12.7 shows 13 and
  // leaves 0. The cap keeps a huge sum within the range of the integer.
  const int32_t shown = static_cast<int32_t>(std::min(accumulator + 0.5f, static_cast<float>(INT_MAX / 2)));
  if (g_CharacterLinks.m_pfnShowFloatingText && g_EngineSettings.m_bClLifeBoxes) {
    CharacterFloatingText_t text = {};
    text.m_iKind = 6;
    std::snprintf(text.m_szText, sizeof(text.m_szText), "-%d", shown);
    text.m_uAnchorId = GetFloatingTextId();
    text.m_pszFrame = kind == 0 ? "lifebox_large" : "lifebox_small";
    text.m_uColour = m_pRpgData && m_pRpgData->GetAlignment() == 1 ? 0xFFFFFFFFu : 0xFFFF0000u;
    text.m_fDrift = RandomLcgFloatRange(g_ClientRandomNumberGenerator.State(), -0.06f, -0.02f);
    text.m_fLifetime = 3.0f;
    text.m_fFade = 1.0f;
    g_CharacterLinks.m_pfnShowFloatingText(text);
  }
  // Drained even when no text was shown, so numbers do not pile up while life boxes are off.
  accumulator = std::max(0.0f, accumulator - static_cast<float>(shown));
}

void NPC_Rpg_c::SetHealth(float value) {
  // The living test also guards the data pointer, and it means a dead character cannot be revived
  // through this call.
  if (IsLiving()) m_pRpgData->SetHealthValue(value);
}

void NPC_Rpg_c::AccumulateDamage(const CharacterDamage_t& damage) {
  for (const CharacterDamagePart_t& part : damage.m_aParts) {
    // Written as a negated test so that a NaN is dropped along with zero and negative amounts.
    if (!(part.m_fAmount > 0.0f)) continue;
    m_afDamageAccumulators[(part.m_uFlags & 1u) ? 0 : 1] += part.m_fAmount;
  }
}

void NPC_Rpg_c::OnSummonAdded() {
  m_bProduceRequested = 0;
  ++m_iSummonCount;
}

void NPC_Rpg_c::OnSummonDied() {
  if (m_iSummonCount > 0) --m_iSummonCount;
}

void NPC_Rpg_c::AddSpell(int32_t page, int32_t index) {
  // Refusing duplicates lets RemoveSpell take out a single entry and be done.
  if (!SpellInTables(page, index) || HasSpell(page, index)) return;
  m_SpellSet.Push(SpellKey(page, index));
}

void NPC_Rpg_c::RemoveSpell(int32_t page, int32_t index) {
  if (!SpellInTables(page, index)) return;
  const int at = m_SpellSet.Find(SpellKey(page, index));
  if (at >= 0) m_SpellSet.RemoveAt(at);
}

bool NPC_Rpg_c::HasSpell(int32_t page, int32_t index) const {
  return SpellInTables(page, index) && m_SpellSet.Find(SpellKey(page, index)) >= 0;
}

void NPC_Rpg_c::SetSpell(int32_t page, int32_t index, bool on) {
  if (!SpellInTables(page, index)) return;
  // Switching off acts only on the spell that is selected, so an "off" for another spell leaves
  // the selection alone.
  if (on) {
    m_aiSelectedSpell[0] = page;
    m_aiSelectedSpell[1] = index;
  } else if (m_aiSelectedSpell[0] == page && m_aiSelectedSpell[1] == index) {
    m_aiSelectedSpell[0] = m_aiSelectedSpell[1] = -1;
  }
}

int32_t NPC_Rpg_c::GetReplicationMilliseconds() const {
  const double milliseconds = m_dReplicationTimer * 1000.0;
  // The limit is tested before the cast, which could not hold a larger value; it is reached after
  // about 24.8 days.
  return milliseconds >= INT_MAX ? INT_MAX : std::max(0, static_cast<int32_t>(milliseconds));
}

uint32_t NPC_Rpg_c::CastAnimationOfKind(int32_t kind) {
  static const char kCodes[9][5] = {"bles", "cops", "curs", "wd_i", "i_up", "pent", "proj", "rads", "sumn"};
  return kind >= 0 && kind < 9 ? Code(kCodes[kind]) : Code("atck");
}

uint32_t NPC_Rpg_c::CastAnimationOfStage(int32_t stage) {
  static const char kCodes[4][5] = {"cast", "clps", "strk", "pgrm"};
  // Stages count from 1, so stage 1 gives "cast"; 0 or 5 falls back to "atck".
  return stage >= 1 && stage <= 4 ? Code(kCodes[stage - 1]) : Code("atck");
}

void NPC_Rpg_c::OnMoverContact(SceneObject_c*, bool pushes, const D3DXVECTOR4& carried) {
  if (!pushes || !(GetHealth() > 0.0f)) return;
  // A NaN or infinity would spoil the position for good. The y part goes unchecked because it is
  // not used.
  if (!std::isfinite(carried.x) || !std::isfinite(carried.z)) return;
  const D3DXVECTOR4& at = m_vPosition;
  SetPosition(D3DXVECTOR4(at.x + carried.x, at.y, at.z + carried.z, 1.0f));
  if (IsLinked()) WorldUpdateObject(this);
}
