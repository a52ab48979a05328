// rpgCharacterInfo.cpp -- the character role-playing data's field table, its "server" chunk and
// the saved forms of its story records.
#include "rpg/rpgCharacterInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "rpg/rpgCharacterStatsInfo.h"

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
