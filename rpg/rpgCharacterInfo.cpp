// rpgCharacterInfo.cpp -- the character role-playing data's field table, its "server" chunk and
// the saved forms of its story records.
#include "rpg/rpgCharacterInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
void BuildFieldTable(GameNetDataTracker_T<rpgCharacterInfo_c>& table, const rpgCharacterInfo_c* info) {
  table.m_uCurrentFlags = GAMENET_DATA_SERVER_WRITES | GAMENET_DATA_CLIENT_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, 0, 100), info, &info->m_iLevel);
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), info, &info->m_iExperience);
  table.m_uCurrentFlags |= GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000000.0f, 0.5f), info, &info->m_fHealth);
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000000.0f, 0.5f), info, &info->m_fMana);
  table.m_uCurrentFlags &= ~GAMENET_DATA_VOLATILE;
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000000.0f, 0.5f), info, &info->m_fMaxHealth);
  table.PushMember(new GameNetDataClassFloat_c(1, 0.0f, 1000000.0f, 0.5f), info, &info->m_fMaxMana);
  table.PushMember(new GameNetDataClassInt_c(kRpgResistances, 0, 1000), info, info->m_aiResistances);
  table.PushMember(GameNetDataClassBoolean_c::GetShared(), info, &info->m_bLiving);
  table.PushMember(new GameNetDataClassInt_c(1, 0, INT_MAX), info, &info->m_iMoney);
  table.m_uCurrentFlags = GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_ACCEPTS;
  table.PushMember(new GameNetDataClassInt_c(1, -1, 63), info, &info->m_iCurrentSpellSlot);
}
}  // namespace

rpgCharacterInfo_c::rpgCharacterInfo_c() {
  GameNetDataTracker_T<rpgCharacterInfo_c>& table = GameNetDataTrackerOf<rpgCharacterInfo_c>();
  if (table.IsEmpty()) BuildFieldTable(table, this);
}

rpgCharacterInfo_c::~rpgCharacterInfo_c() { rpgCharacterStatsInfoDelete(m_pStatistics); }

bool rpgCharacterInfo_c::ReplicateRpgInfo(GameReplicate_c* replicate) {
  return replicate->TransferDelta(&GameNetDataScratchOf<rpgCharacterInfo_c>(), &m_NetState, this) &&
         ReplicateSpellDelays(replicate, &m_SpellDelays) &&
         ReplicateCharacterStatsInfo(replicate, &m_pStatistics);
}

bool rpgCharacterInfo_c::WasRpgChanged() {
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<rpgCharacterInfo_c>();
  return m_NetState.WasChangedSinceSent(this, &scratch);
}

void rpgCharacterInfo_c::SetupInfo(const char* name, float, int32_t, float, int32_t, int32_t) {
  m_pCharacterRecord = name ? CharacterTableFind(name) : nullptr;
  if (!m_pCharacterRecord) return;
  m_iLevel = std::clamp(static_cast<int32_t>(m_pCharacterRecord->m_fLevel), 1, 100);
  m_iAlignment = m_pCharacterRecord->m_iAlignment;
}

bool rpgCharacterInfo_c::RecordHasNoKnockback() const {
  return m_pCharacterRecord && m_pCharacterRecord->m_bIgnorePushes;
}

void rpgCharacterInfo_c::Reset() {
  m_iLevel = 1;
  m_iExperience = 0;
  m_fHealth = m_fMaxHealth;
  m_fMana = m_fMaxMana;
  for (int32_t& resistance : m_aiResistances) resistance = 0;
}

void rpgCharacterInfo_c::AdvanceDelays(double dt) {
  if (!(dt > 0.0)) return;
  for (auto& table : m_SpellDelays.m_afDelays)
    for (float& delay : table) delay = delay > dt ? static_cast<float>(delay - dt) : 0.0f;
}

namespace {
float Within(float value, float low, float high) {
  if (!(value >= low)) return low;
  return value > high ? high : value;
}
}  // namespace

void rpgCharacterInfo_c::TransferSaved(Serializeable_c& stream) {
  stream.TransferValue(m_iLevel);
  stream.TransferValue(m_iExperience);
  stream.TransferValue(m_fHealth);
  stream.TransferValue(m_fMana);
  stream.TransferValue(m_fMaxHealth);
  stream.TransferValue(m_fMaxMana);
  stream.TransferValue(m_aiResistances);
  stream.TransferValue(m_bLiving);
  stream.TransferValue(m_iMoney);
  stream.TransferValue(m_iAlignment);
  stream.TransferValue(m_iCurrentSpellSlot);
  stream.TransferValue(m_fVoiceCooldown);
  stream.TransferValue(m_fSpeedFactor);
  if (!stream.IsReading()) return;
  // The ranges the wire keeps them in.
  m_iLevel = std::clamp(m_iLevel, 1, 100);
  m_iExperience = std::max(0, m_iExperience);
  m_fHealth = Within(m_fHealth, 0.0f, 1000000.0f);
  m_fMana = Within(m_fMana, 0.0f, 1000000.0f);
  m_fMaxHealth = Within(m_fMaxHealth, 0.0f, 1000000.0f);
  m_fMaxMana = Within(m_fMaxMana, 0.0f, 1000000.0f);
  for (int32_t& resistance : m_aiResistances) resistance = std::clamp(resistance, 0, 1000);
  m_bLiving = m_bLiving ? 1 : 0;
  m_iMoney = std::max(0, m_iMoney);
  m_iAlignment = std::clamp(m_iAlignment, 0, 3);
  m_iCurrentSpellSlot = std::clamp(m_iCurrentSpellSlot, -1, 63);
  m_fVoiceCooldown = Within(m_fVoiceCooldown, 0.0f, 3600.0f);
  m_fSpeedFactor = Within(m_fSpeedFactor, 0.0f, 100.0f);
}

void rpgCharacterInfo_c::AddLevels(float levels) {
  if (!(levels >= 1.0f)) return;
  const double level = std::min(100.0, static_cast<double>(m_iLevel) + std::floor(std::min(levels, 100.0f)));
  m_iLevel = std::max(1, static_cast<int32_t>(level));
}

void rpgCharacterInfo_c::AddExperience(int32_t experience) {
  const int64_t total = std::clamp<int64_t>(int64_t{m_iExperience} + experience, 0, INT_MAX);
  m_iExperience = static_cast<int32_t>(total);
}

bool rpgCharacterInfo_c::GetLevelExperience(int32_t level, int32_t* experience) const {
  if (!m_pLevelTable || level < 0 || level >= kRpgLevelTableRows) return false;
  *experience = m_pLevelTable->m_aiExperience[level];
  return true;
}

void rpgCharacterInfo_c::AllocLookupTables() {
  if (!m_pMarks) m_pMarks = std::make_unique<CharacterMarks_c>();
}

bool rpgCharacterInfo_c::TransferStoryRecords(Serializeable_c* stream) {
  if (stream->IsReading()) AllocLookupTables();
  return QuestJournalTransfer(stream, &m_pJournal) && PortalStatesTransfer(stream, &m_PortalStates) &&
         CharacterMarksTransfer(stream, m_pMarks.get()) &&
         rpgCharacterStatsInfoTransfer(stream, &m_pStatistics);
}
