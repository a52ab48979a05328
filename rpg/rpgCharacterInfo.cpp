// rpgCharacterInfo.cpp -- the character role-playing data's defaults, set-up, health, delays and
// per-frame update, its field table and "server" chunk, and the story records' saved forms.
#include "rpg/rpgCharacterInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/Report.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "net/MapInfoTable.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/RpgExpTables.h"
#include "rpg/RpgHostility.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
constexpr float kFloatMax = 3.4028235e38f;

GameNetDataClassFloat_c* Floats(int32_t count, float tolerance) {
  return new GameNetDataClassFloat_c(count, -kFloatMax, kFloatMax, tolerance);
}
GameNetDataClassInt_c* Ints(int32_t count, int32_t minimum = INT_MIN) {
  return new GameNetDataClassInt_c(count, minimum, INT_MAX);
}

// A member is pushed under the flags last put in m_uCurrentFlags, so its place among the groups
// decides who may write it. Moving m_fHealth below the last assignment would hand it to the owning
// client.
void BuildFieldTable(GameNetDataTracker_T<rpgCharacterInfo_c>& table, const rpgCharacterInfo_c* info) {
  GameNetDataClassBoolean_c* flag = GameNetDataClassBoolean_c::GetShared();
  // The owning client's place and facing travel both ways in every replicate.
  table.m_uCurrentFlags = 0x1F;
  table.PushMember(Floats(4, 0.015625f), info, &info->m_Position);
  table.PushMember(Floats(3, 0.015625f), info, &info->m_Direction);
  table.PushMember(flag, info, &info->m_bAuxiliaryFlag1);
  table.m_uCurrentFlags = 0xF;
  table.PushMember(flag, info, &info->m_bDugIn);
  table.PushMember(flag, info, &info->m_bBrainControlled);
  // The rules' values: the server's word only.
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  table.PushMember(Ints(1), info, &info->m_iSpecialization);
  table.PushMember(Floats(1, 0.5f), info, &info->m_fLevel);
  table.PushMember(Ints(1), info, &info->m_iExperience);
  table.PushMember(Ints(1), info, &info->m_iStatPoints);
  table.PushMember(Ints(1), info, &info->m_iStatStrategy);
  table.PushMember(Floats(1, 0.5f), info, &info->m_fHealth);
  table.PushMember(Floats(1, 0.5f), info, &info->m_fMana);
  table.PushMember(Ints(1), info, &info->m_iAuxiliary1);
  table.PushMember(Floats(1, 0.5f), info, &info->m_fDeathTimer);
  table.PushMember(Floats(1, 0.01f), info, &info->m_fSpeedFactor);
  table.PushMember(Ints(kRpgInfoStats), info, info->m_aiStats);
  table.PushMember(Ints(kRpgInfoStats), info, info->m_aiLevelStats);
  table.PushMember(Floats(kRpgInfoCharacteristics, 0.0f), info, info->m_afCharacteristics);
  table.PushMember(Floats(kRpgInfoCharacteristics, 0.0f), info, info->m_afBaseCharacteristics);
  table.PushMember(Ints(1, 0), info, &info->m_iMoney);
  table.PushMember(flag, info, &info->m_bAuxiliaryFlag2);
  // The owning client's choices: the server takes them.
  table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_ACCEPTS;
  table.PushMember(Ints(1), info, &info->m_iCurrentSpellSlot);
  table.PushMember(Floats(4, 0.0f), info, &info->m_vAuxiliary2);
  table.PushMember(Floats(1, 0.5f), info, &info->m_fVoiceCooldown);
  table.PushMember(flag, info, &info->m_bAuxiliaryFlag3);
}

// One bad component is enough to refuse the whole vector.
bool IsFiniteVector(const D3DXVECTOR4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// The quest record of SetupInfo's second step, with the warning of the caller's name.
const CharacterQuestRecord_t* FindQuestRecord(const char* caller, const char* key, const char* literaryKey) {
  // A literary key, when given, decides alone: if it finds nothing there is a warning and a null,
  // with no second try by the character's key. It is cut to 31 characters and a terminator before
  // the lookup. Without it, a key that has no quest record gives null silently.
  if (literaryKey && *literaryKey) {
    char cut[32];
    std::snprintf(cut, sizeof(cut), "%s", literaryKey);
    const CharacterQuestRecord_t* quest = CharacterQuestFind(cut);
    if (!quest) Warning("rpgCharacterInfo_c::%s - No quest table for character %s - %s", caller, key, cut);
    return quest;
  }
  return CharacterQuestFind(key);
}

// The result points into the experience table and is not owned. A key with no table gives null,
// which GetLevelExperience answers with false.
const rpgLevelTable_t* LevelTableOf(const char* key) {
  const RpgExpTable_t* table = RpgExpTableGet(key);
  return table ? &table->m_Levels : nullptr;
}
}  // namespace

// The layout instance built here runs the constructor, which calls this function again while the
// table is still empty. s_bBuilding ends that inner call; without it the two would recurse without
// end. Once filled, the table itself turns later calls away.
void RpgCharacterInfoRegisterReplication() {
  GameNetDataTracker_T<rpgCharacterInfo_c>& table = GameNetDataTrackerOf<rpgCharacterInfo_c>();
  if (!table.IsEmpty()) return;
  static bool s_bBuilding = false;
  if (s_bBuilding) return;
  s_bBuilding = true;
  {
    // Any instance gives the members' offsets; the table is filled before it goes.
    const auto layout = std::make_unique<rpgCharacterInfo_c>();
    BuildFieldTable(table, layout.get());
  }
  s_bBuilding = false;
}

// Both sets of characteristics start at 1, regeneration included, and just the two current maxima
// are raised to 100. Registration happens here so that the field table exists before any instance
// is replicated.
rpgCharacterInfo_c::rpgCharacterInfo_c() {
  std::fill(std::begin(m_afCharacteristics), std::end(m_afCharacteristics), 1.0f);
  m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  m_afCharacteristics[RPG_MAX_MP] = 100.0f;
  std::fill(std::begin(m_afBaseCharacteristics), std::end(m_afBaseCharacteristics), 1.0f);
  RpgCharacterInfoRegisterReplication();
}

// m_pStatistics is a raw pointer owned by this object, so it has to be freed by hand.
rpgCharacterInfo_c::~rpgCharacterInfo_c() { rpgCharacterStatsInfoDelete(m_pStatistics); }

// The sum is made in 64 bits and clamped, so 2147483647 plus 5 stays at 2147483647 instead of
// overflowing. The return value is the amount asked for, not the change that fitted.
int32_t rpgCharacterInfo_c::AddStatPoints(int32_t points) {
  const int64_t sum = std::clamp<int64_t>(int64_t{m_iStatPoints} + points, INT32_MIN, INT32_MAX);
  m_iStatPoints = static_cast<int32_t>(sum);
  return points;
}

// Clamps as AddStatPoints does, and likewise returns the amount asked for.
int32_t rpgCharacterInfo_c::AddMoney(int32_t amount) {
  const int64_t sum = std::clamp<int64_t>(int64_t{m_iMoney} + amount, INT32_MIN, INT32_MAX);
  m_iMoney = static_cast<int32_t>(sum);
  return amount;
}

// Spending the last coin is allowed: 50 out of 50 succeeds and leaves 0, while 51 returns false
// and changes nothing. The 64-bit difference keeps the test itself from overflowing.
bool rpgCharacterInfo_c::SpendMoney(int32_t amount) {
  if (int64_t{m_iMoney} - amount < 0) return false;
  m_iMoney -= amount;
  return true;
}

// The same calls serve reading and writing, so both ends go through own fields, spell delays and
// statistics in this order. The first part that fails ends the transfer, and the parts after it
// are not touched.
bool rpgCharacterInfo_c::ReplicateRpgInfo(GameReplicate_c* replicate) {
  // The server's channels take only what the clients write; those values are checked.
  const bool fromClient =
      replicate->IsReading() && GameNetDataReadMask(replicate->GetChannel()) == GAMENET_DATA_SERVER_ACCEPTS;
  // The transfer overwrites the members in place, so the old values are copied first;
  // CheckClientValues puts them back where the client's are refused.
  const D3DXVECTOR4 position = m_Position, direction = m_Direction, second = m_vAuxiliary2;
  const int32_t slot = m_iCurrentSpellSlot;
  if (!replicate->TransferDelta(&GameNetDataScratchOf<rpgCharacterInfo_c>(), &m_NetState, this)) return false;
  if (fromClient) CheckClientValues(position, direction, second, slot);
  return ReplicateSpellDelays(replicate, &m_SpellDelays) &&
         ReplicateCharacterStatsInfo(replicate, &m_pStatistics);
}

// Values are judged one by one: a bad one goes back to its old value while good ones from the same
// replicate stay. The result counts the refusals, so a position holding NaN together with slot -1
// gives 2.
int32_t rpgCharacterInfo_c::CheckClientValues(const D3DXVECTOR4& position, const D3DXVECTOR4& direction,
                                              const D3DXVECTOR4& second, int32_t slot) {
  int32_t refused = 0;
  auto keep = [&](D3DXVECTOR4* value, const D3DXVECTOR4& old, const char* what) {
    if (IsFiniteVector(*value)) return;
    Warning("ZARVE: character %u sent a %s that is not finite", m_uNetworkId, what);
    *value = old;
    ++refused;
  };
  keep(&m_Position, position, "position");
  keep(&m_Direction, direction, "direction");
  keep(&m_vAuxiliary2, second, "second vector");
  if (m_iCurrentSpellSlot < 0 || m_iCurrentSpellSlot >= kRpgQuickSlots) {
    Warning("ZARVE: character %u sent quick slot %i", m_uNetworkId, m_iCurrentSpellSlot);
    m_iCurrentSpellSlot = slot;
    ++refused;
  }
  return refused;
}

bool rpgCharacterInfo_c::WasRpgChanged() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgCharacterInfo_c>();
  return m_NetState.WasChangedSinceSent(this, &scratch);
}

// Asks the same three parts that ReplicateRpgInfo transfers. A part added there must be added here
// and in InvalidateReplicatedState too, or its changes will go unnoticed.
bool rpgCharacterInfo_c::WasReplicatedStateChanged() {
  if (WasRpgChanged()) return true;
  if (m_SpellDelays.m_NetState.WasChangedSinceSent(&m_SpellDelays, &GameNetDataScratchOf<rpgSpellDelays_c>()))
    return true;
  return m_pStatistics && m_pStatistics->m_NetState.WasChangedSinceSent(
                              m_pStatistics, &GameNetDataScratchOf<rpgCharacterStatsInfo_c>());
}

void rpgCharacterInfo_c::InvalidateReplicatedState() {
  m_NetState.ClearStates();
  m_SpellDelays.m_NetState.ClearStates();
  if (m_pStatistics) m_pStatistics->m_NetState.ClearStates();
}

// An unknown or null key falls back to the "default" record. If that is absent as well, the result
// is false, with m_pCharacterRecord null and the other fields as they were. The quest record and
// level table are still looked up by the caller's key, not by "default".
bool rpgCharacterInfo_c::SetupInfo(const char* key, const char* literaryKey, float levelShift, float lifetime,
                                   bool setupFlag, float levelBonus) {
  const RpgCharacterRecord_t* record = key ? CharacterTableFind(key) : nullptr;
  if (!record) record = CharacterTableFind("default");
  m_pCharacterRecord = record;
  if (!record) return false;
  m_pQuestRecord = FindQuestRecord("SetupInfo", key, literaryKey);
  m_pLevelTable = LevelTableOf(key);
  // One unit of levelShift is worth twenty levels: a shift of 1.5 on a level 10 record with a
  // bonus of 2 gives 30 + 10 + 2 = 42. Results under 1 are raised to 1.
  const float level = levelShift * 20.0f + record->m_fLevel + levelBonus;
  m_fLevel = level < 1.0f ? 1.0f : level;
  m_iAlignment = record->m_iAlignment;
  m_iSpecialization = static_cast<int32_t>(record->m_uSpecialization);
  SetTimer(lifetime);
  m_bSetupFlag = setupFlag ? 1 : 0;
  return true;
}

// Draws a record of the wanted class whose own level lies within spread of a target level, both
// ends included. With shift 1, base 5, offset 0 and spread 3 the target is 25, and records of
// level 22 to 28 qualify.
bool rpgCharacterInfo_c::SetupRandomInfo(float levelShift, float baseLevel, int32_t characterClass,
                                         const char* literaryKey, float levelOffset, float spread,
                                         float lifetime) {
  const float target = levelShift * 20.0f + baseLevel + levelOffset;
  const float low = target - spread, high = target + spread;
  GrowArray_T<const RpgCharacterRecord_t*, 16> candidates;
  for (int32_t i = 0; i < RpgCharacterRecordCount(); ++i) {
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(i);
    const float level = record->m_fLevel;
    if (record->m_iClass == characterClass && level >= low && level <= high) candidates.Push(record);
  }
  const RpgCharacterRecord_t* record = nullptr;
  // The draw needs at least one candidate. With none, the "default" record is used whatever its
  // class or level.
  if (candidates.Count() > 0)
    record = candidates[static_cast<int32_t>(
        RandomLcgRange(g_CharacterRandom.State(), 0, static_cast<uint32_t>(candidates.Count())))];
  else
    record = CharacterTableFind("default");
  if (!record) return false;
  m_pCharacterRecord = record;
  // The chosen record's own name is the key from here on, so the quest record and level table
  // belong to the record really used.
  const char* key = record->m_szTechName.Get();
  m_pQuestRecord = FindQuestRecord("SetupRandomInfo", key, literaryKey);
  m_pLevelTable = LevelTableOf(key);
  // baseLevel and levelOffset steer the search above and have no part in the final level, which
  // builds on the found record.
  m_fLevel = record->m_fLevel + levelShift * 20.0f;
  m_iAlignment = record->m_iAlignment;
  m_iSpecialization = static_cast<int32_t>(record->m_uSpecialization);
  SetTimer(lifetime);
  return true;
}

bool rpgCharacterInfo_c::IsPartyFollower() const {
  return m_pCharacterRecord && m_pCharacterRecord->m_bPartyFollower;
}

// Before a record is set the base class answers, so this may be asked ahead of SetupInfo.
// GetStrategy and GetVisionRange follow the same rule.
int32_t rpgCharacterInfo_c::GetRpgClass() const {
  return m_pCharacterRecord ? m_pCharacterRecord->m_iClass : CharacterRpgData_i::GetRpgClass();
}

int32_t rpgCharacterInfo_c::GetStrategy() const {
  return m_pCharacterRecord ? m_pCharacterRecord->m_iStrategy : CharacterRpgData_i::GetStrategy();
}

float rpgCharacterInfo_c::GetVisionRange(bool night) const {
  if (!m_pCharacterRecord) return CharacterRpgData_i::GetVisionRange(night);
  return night ? m_pCharacterRecord->m_fVisionRangeNight : m_pCharacterRecord->m_fVisionRangeDay;
}

bool rpgCharacterInfo_c::RecordHasNoKnockback() const {
  return m_pCharacterRecord && m_pCharacterRecord->m_bIgnorePushes;
}

// Clears progress but keeps the table records, money, characteristics and spell book. With health
// at 0, Update regenerates nothing until health is given back.
void rpgCharacterInfo_c::Reset() {
  m_fLevel = 0.0f;
  m_iExperience = 0;
  std::fill(std::begin(m_aiStats), std::end(m_aiStats), 0);
  m_fHealth = 0.0f;
  m_fMana = 0.0f;
  m_iStatPoints = 0;
  m_iTeamEntry = -1;
}

void rpgCharacterInfo_c::AdvanceDelays(double dt) {
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(dt > 0.0)) return;
  // A double beyond the float range must be capped before the cast, since converting it is
  // undefined.
  m_SpellDelays.Advance(static_cast<float>(std::min(dt, static_cast<double>(kFloatMax))), &m_FullDelays);
}

void rpgCharacterInfo_c::Update(float dt) {
  if (m_fLifetime != kRpgTimerStopped) {
    // No more than the rest is subtracted, so the timer lands on 0 instead of passing it: with
    // 0.02 left and a dt of 0.05, 0.02 is taken and TimerExpired runs in the same update.
    m_fLifetime -= std::min(dt, m_fLifetime);
    if (m_fLifetime <= 0.0f) TimerExpired();
  }
  AdvanceDelays(dt);
  // Regeneration is for those with health left; otherwise a character at 0 would creep back to
  // life without Resurrect. Rates are multiplied by dt and the results stop at the maxima.
  if (m_fHealth > 0.0f) {
    m_fHealth = std::min(m_fHealth + m_afCharacteristics[RPG_HP_REGENERATION] * dt, GetMaxHealth());
    m_fMana = std::min(m_fMana + m_afCharacteristics[RPG_MP_REGENERATION] * dt, GetMaxMana());
  }
}

// 45 of 60 gives 75. A maximum of zero or less counts as full, which also avoids the division. NaN
// is caught before the clamp, because std::clamp would let it through.
float rpgCharacterInfo_c::GetHealthPercent() const {
  const float maximum = GetMaxHealth();
  const float percent = maximum > 0.0f ? 100.0f * m_fHealth / maximum : 100.0f;
  return std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

// Follows GetHealthPercent, so a character with no mana pool reads 100, not 0.
float rpgCharacterInfo_c::GetManaPercent() const {
  const float maximum = GetMaxMana();
  const float percent = maximum > 0.0f ? 100.0f * m_fMana / maximum : 100.0f;
  return std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

// An immortal character is filled up by any call, even from 0. For the others a health of 0 is
// final here, so Resurrect sets m_fHealth before it calls this. A negative amount adds health, up
// to the maximum.
void rpgCharacterInfo_c::ReduceHealth(float amount) {
  if (m_bImmortal) {
    m_fHealth = GetMaxHealth();
    return;
  }
  if (!(m_fHealth > 0.0f)) return;
  m_fHealth -= amount;
  // The negation also catches NaN, which would otherwise pass for living. With m_bCannotDie set, a
  // deadly hit leaves kRpgLeastHealth in place of 0.
  if (!(m_fHealth > 0.0f)) m_fHealth = m_bCannotDie ? kRpgLeastHealth : 0.0f;
  m_fHealth = std::min(m_fHealth, GetMaxHealth());
}

// The channels are added before they are judged, so a negative one offsets the rest: 30 and -10
// cost 20 health. A total of zero or less does nothing, so damage cannot heal.
void rpgCharacterInfo_c::ApplyDamage(const rpgDamageRecord_t& damage) {
  float sum = 0.0f;
  for (const auto& channel : damage.m_aChannels) sum += channel.m_fValue;
  if (sum > 0.0f) ReduceHealth(sum);
}

void rpgCharacterInfo_c::ReduceMana(float amount) {
  if (m_bInfiniteMana) {
    m_fMana = GetMaxMana();
    return;
  }
  const float mana = m_fMana - amount;
  // The inner std::max keeps the upper bound from falling under the lower one when the maximum is
  // negative; std::clamp is undefined with crossed bounds. A NaN result becomes 0.
  m_fMana = std::isnan(mana) ? 0.0f : std::clamp(mana, 0.0f, std::max(0.0f, GetMaxMana()));
}

// The index comes before the page here, the reverse of GetSpellLevel. A fullDelay of 0 means that
// the delay starts whole: 3 and 0 store 3 of 3, while 3 and 10 store 3 of 10. An invalid place
// returns false and stores nothing.
bool rpgCharacterInfo_c::SetSpellDelay(int32_t index, int32_t page, float delay, float fullDelay) {
  if (!SpellPlaceValid(page, index)) return false;
  m_SpellDelays.Set(page, index, delay);
  m_FullDelays.Set(page, index, fullDelay == 0.0f ? delay : fullDelay);
  return true;
}

// Without a book each spell is at level 0, which RpgCanCastNow takes as not castable.
float rpgCharacterInfo_c::GetSpellLevel(int32_t page, int32_t index) const {
  return m_bHasSpellBook ? m_SpellBook.Level(page, index) : 0.0f;
}

// The record's spells are not learnt here: their values are summed and added to the points of kind
// 2. Calling this again would add them again, so GrantInitialSpells checks m_bHasSpellBook first.
void rpgCharacterInfo_c::CreateSpellBook() {
  m_bHasSpellBook = 1;
  if (!m_bHasQuickSlots) {
    for (auto& slot : m_aaiSpellBelt) std::fill(std::begin(slot), std::end(slot), -1);
    m_bHasQuickSlots = 1;
  }
  ResetQuickSlots();
  if (!m_pCharacterRecord) return;
  int32_t points = 0;
  for (int32_t i = 0; i < m_pCharacterRecord->m_Spells.Count(); ++i) {
    int32_t value = 0;
    m_pCharacterRecord->m_Spells.Get(i, nullptr, &value);
    // Clamping at each addition makes the total saturate instead of wrapping.
    points = static_cast<int32_t>(std::clamp<int64_t>(int64_t{points} + value, INT32_MIN, INT32_MAX));
  }
  int32_t* spellPoints = m_SpellBook.FindPoints(2);
  *spellPoints =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{*spellPoints} + points, INT32_MIN, INT32_MAX));
}

// Levels are capped at 20. Asking for the level the spell already has returns before
// OnSpellChanged, so nothing is announced.
void rpgCharacterInfo_c::SetSpellLevel(const rpgSpellInfo_c* info, float level) {
  if (!info || !m_bHasSpellBook) return;
  int32_t page = -1, index = -1;
  g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
  if (!SpellPlaceValid(page, index) || m_SpellBook.Level(page, index) == level) return;
  m_SpellBook.Change(page, index, std::min(level, 20.0f));
  OnSpellChanged(page, index);
}

// The book decides whether the change is possible; when it refuses, nothing is announced. The
// point totals are fetched after the change, so the callbacks get the new ones.
bool rpgCharacterInfo_c::ChangeSpellLevel(int32_t page, int32_t index, bool learn) {
  if (!m_bHasSpellBook || !m_SpellBook.ChangeLevel(page, index, learn)) return false;
  OnSpellChanged(page, index);
  // A page of kind 12 announces perk points alone. Kind 0 announces skill points and then spell
  // points; the remaining kinds announce just spell points.
  if (SpellPagePointKind(page) == 12) {
    OnPerkPointsChanged(*m_SpellBook.FindPoints(12));
    return true;
  }
  if (SpellPagePointKind(page) == 0) OnSkillPointsChanged(*m_SpellBook.FindPoints(0));
  OnSpellPointsChanged(*m_SpellBook.FindPoints(2));
  return true;
}

void rpgCharacterInfo_c::GrantInitialSpells(const InitialSpell_t* spells, int32_t count) {
  if (!m_bHasSpellBook) CreateSpellBook();
  // These three pages are set to exactly 1, which also lowers spells that stood higher. The list
  // is then added on top: an entry of 2 levels on the weapon page ends at 3. On other pages a
  // repeated call adds its levels once more.
  for (const int32_t page : {SPELL_PAGE_WEAPON, SPELL_PAGE_SKILL, SPELL_PAGE_UNOFFICIAL})
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index)
      if (m_SpellBook.Level(page, index) != 1.0f) {
        m_SpellBook.Change(page, index, 1.0f);
        OnSpellChanged(page, index);
      }
  // A null list is allowed and leaves just the basic spells. Entries with an invalid place are
  // skipped without stopping the rest.
  for (int32_t i = 0; spells && i < count; ++i) {
    const InitialSpell_t& spell = spells[i];
    if (!SpellPlaceValid(spell.m_iPage, spell.m_iIndex)) continue;
    const float before = m_SpellBook.Level(spell.m_iPage, spell.m_iIndex);
    const float after = std::min(20.0f, before + spell.m_fLevels);
    if (!(after != before)) continue;  // unchanged, or no number
    m_SpellBook.Change(spell.m_iPage, spell.m_iIndex, after);
    OnSpellChanged(spell.m_iPage, spell.m_iIndex);
  }
}

// A quest character's literary name goes before the record's name. The text belongs to the record
// it came from, and with no record it is empty.
const char* rpgCharacterInfo_c::GetDisplayName() const {
  if (m_pQuestRecord && m_pQuestRecord->m_szLiteraryName[0]) return m_pQuestRecord->m_szLiteraryName;
  return m_pCharacterRecord ? m_pCharacterRecord->m_szName.Get() : "";
}

namespace {
// The map's row of the maps table, or -1.
int32_t MapRow(const char* map) {
  // Rows are matched by address, not by name. A map that is not found gives a null info, so the
  // loop does not run.
  const MapInfo_t* info = FindMapInfo(map);
  for (int32_t i = 0; info && i < MapInfoCount(); ++i)
    if (MapInfoAt(i) == info) return i;
  return -1;
}
}  // namespace

bool rpgCharacterInfo_c::HasVisitedMap(const char* map) const {
  const int32_t row = MapRow(map);
  return row >= 0 && m_VisitedMaps.Get(row);
}

// True just on the first visit; a known or unlisted map gives false. The set is resized first so
// that the row has a place in it. Visits are kept by row number, so reordering the maps table
// would change which maps they mean.
bool rpgCharacterInfo_c::MarkMapVisited(const char* map) {
  m_VisitedMaps.Resize(MapInfoCount());
  const int32_t row = MapRow(map);
  if (row < 0 || m_VisitedMaps.Get(row)) return false;
  m_VisitedMaps.Set(row, true);
  return true;
}

// Each slot gets the weapon page and index 1, but the last entry is 1 for slot 0 and -1 for the
// others. The selected attack is set to the same page and index, so that it agrees with the belt.
void rpgCharacterInfo_c::ResetQuickSlots() {
  for (int32_t i = 0; i < kRpgQuickSlots; ++i) {
    m_aaiSpellBelt[i][0] = SPELL_PAGE_WEAPON;
    m_aaiSpellBelt[i][1] = 1;
    m_aaiSpellBelt[i][2] = -1;
    m_aaiSpellBelt[i][3] = i == 0 ? 1 : -1;
  }
  m_aiSelectedAttack[0] = SPELL_PAGE_WEAPON;
  m_aiSelectedAttack[1] = 1;
}

// Carries over allegiance and the protective flags, not health, level or table records. A copied
// m_bImmortal does not fill health by itself; the next ReduceHealth does.
void rpgCharacterInfo_c::CopyControlState(const rpgCharacterInfo_c& other) {
  m_uSummoner = other.m_uSummoner;
  m_iTeamEntry = other.m_iTeamEntry;
  m_iAlignment = other.m_iAlignment;
  m_bImmortal = other.m_bImmortal;
  m_bInfiniteMana = other.m_bInfiniteMana;
  m_bCannotDie = other.m_bCannotDie;
  m_iSummoned = other.m_iSummoned;
  m_bSetupFlag = other.m_bSetupFlag;
}

// Opening a spell twice returns false the second time, which keeps the list free of duplicates.
bool rpgCharacterInfo_c::OpenHiddenSpell(const char* techName) {
  if (!techName || IsHiddenSpellOpen(techName)) return false;
  m_OpenSpells.Push(String256_c(techName));
  return true;
}

// Names are compared with case, and techName must not be null; OpenHiddenSpell checks that before
// it calls.
bool rpgCharacterInfo_c::IsHiddenSpellOpen(const char* techName) const {
  for (int32_t i = 0; i < m_OpenSpells.Count(); ++i)
    if (std::strcmp(m_OpenSpells[i].Get(), techName) == 0) return true;
  return false;
}

// On false the output is left as it was, so the caller must look at the result first.
bool rpgCharacterInfo_c::GetLevelExperience(int32_t level, int32_t* experience) const {
  if (!m_pLevelTable || level < 0 || level >= kRpgLevelTableRows) return false;
  *experience = m_pLevelTable->m_aiExperience[level];
  return true;
}

void rpgCharacterInfo_c::AllocLookupTables() {
  if (!m_pMarks) m_pMarks = std::make_unique<CharacterMarks_c>();
}

// Reading needs the marks object to exist beforehand, because it is passed as a plain pointer,
// while the journal and statistics are passed by the address of their pointers. Saving and loading
// share this order, so a change to it would misread older saves.
bool rpgCharacterInfo_c::TransferStoryRecords(Serializeable_c* stream) {
  if (stream->IsReading()) AllocLookupTables();
  return QuestJournalTransfer(stream, &m_pJournal) && PortalStatesTransfer(stream, &m_PortalStates) &&
         CharacterMarksTransfer(stream, m_pMarks.get()) &&
         rpgCharacterStatsInfoTransfer(stream, &m_pStatistics);
}

namespace {
// One character: the same record, or two records under one network id. The client's records carry
// no id, so "no id" on both sides never makes two characters one.
bool SameCharacter(const rpgCharacterInfo_c* a, const rpgCharacterInfo_c* b) {
  return a == b || (a->m_uNetworkId != 0xFFFFFFFFu && a->m_uNetworkId == b->m_uNetworkId);
}
}  // namespace

// The identity test comes first, so a character is not its own enemy even if its alignment is
// hostile to itself. Both pointers must be valid.
bool RpgIsEnemy(const rpgCharacterInfo_c* a, const rpgCharacterInfo_c* b) {
  if (SameCharacter(a, b)) return false;
  return RpgIsEnemy(a->m_iAlignment, b->m_iAlignment);
}

// A null target or a kind out of range is refused. The caster is read for self, enemy and friend,
// and must be valid there. Friend means equal alignment, so the caster passes as its own friend;
// the default kinds accept the dead too.
bool RpgIsValidTarget(const rpgCharacterInfo_c* caster, int32_t kind, const rpgCharacterInfo_c* target) {
  if (!target || kind < 0 || kind > RPG_TARGET_PARTY) return false;
  switch (kind) {
    case RPG_TARGET_SELF:
      return SameCharacter(caster, target) && target->IsAlive();
    case RPG_TARGET_ENEMY:
      return RpgIsEnemy(caster, target) && target->IsAlive();
    case RPG_TARGET_FRIEND:
      return target->m_iAlignment == caster->m_iAlignment && target->IsAlive();
    case RPG_TARGET_DEAD:
      return !target->IsAlive();
    // The caster plays no part here: being client-owned, alive and not dug in is enough.
    case RPG_TARGET_PARTY:
      return target->IsOwnedByClient() && target->IsAlive() && !target->m_bDugIn;
    default:  // none, any, area
      return true;
  }
}

// Tests without changing anything. The level is fetched before the mana cost, which depends on it.
// Mana equal to the cost is enough: 30 pays for 30. CanCastSpell has the last word.
bool RpgCanCastNow(const rpgSpellInfo_c* info, rpgCharacterInfo_c* caster, int32_t timeOfDay) {
  if (!info || !(g_RpgSpellLinks.m_pfnFlags(info) & kRpgSpellCastable)) return false;
  if (caster->m_iCastBlock > 0) return false;
  int32_t page = -1, index = -1;
  g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
  if (caster->GetSpellDelay(page, index) > 0.0f) return false;
  const float level = caster->GetSpellLevel(page, index);
  if (!(level > 0.0f)) return false;
  if (g_RpgSpellLinks.m_pfnManaCost(info, level, timeOfDay) > caster->m_fMana) return false;
  return caster->CanCastSpell(info);
}

// A null info gives 0; otherwise the result is at least 0.2, whatever the page.
float RpgCastDelay(const rpgSpellInfo_c* info, const float* itemAttackSpeed, const rpgCharacterInfo_c* caster,
                   float level) {
  if (!info) return 0.0f;
  int32_t page = -1, index = -1;
  g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
  float value;
  if (page == SPELL_PAGE_WEAPON) {
    const float base = itemAttackSpeed ? *itemAttackSpeed : g_RpgSpellLinks.m_pfnDelay(info, level);
    // Each point of attack speed takes 0.005 off the base: 1.5 with 100 points gives 1.0, and with
    // 300 points 0, which is raised to 0.2. Negative speed cannot slow the attack: -40 would make
    // 1.7, cut back to 1.5.
    value = base - 0.005f * caster->m_afCharacteristics[RPG_ATTACK_SPEED];
    if (value < 0.2f)
      value = 0.2f;
    else if (value > base)
      value = base;
  } else {
    value = g_RpgSpellLinks.m_pfnDelay(info, level);
  }
  // A value that is no number is no delay either: the shortest one.
  return value > 0.2f ? value : 0.2f;
}
