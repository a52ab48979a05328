// rpgCharacterInfoSave.cpp -- the saved form of a character's role-playing data.
//
// The form is a fixed sequence (see Transfer); a reader takes every count and size from the
// stream only after checking it against the bytes left, so a damaged save fails at the stream's
// error flag instead of sizing anything by it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Serialize.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
constexpr uint32_t kKeyBytes = 32;
constexpr uint32_t kOpenSpellBytes = 256;
// The auxiliary integers are written this many times over (the form has always carried them so).
constexpr int32_t kAuxiliaryRepeats = 20;

bool TransferKey(Serializeable_c& stream, char (&key)[kKeyBytes]) {
  const bool moved = stream.Transfer(key, kKeyBytes);
  key[kKeyBytes - 1] = '\0';
  return moved;
}

// A presence byte, then the book's own body.
bool TransferSpellBook(Serializeable_c& stream, rpgCharacterSpells_c* spells) {
  uint8_t present = spells->m_bHasSpellBook;
  if (!stream.TransferValue(present)) return false;
  if (!present) return true;
  spells->m_bHasSpellBook = 1;
  return spells->m_SpellBook.Transfer(stream);
}

bool TransferStatistics(Serializeable_c& stream, rpgCharacterStatsInfo_c** statistics) {
  uint8_t present = *statistics ? 1 : 0;
  if (!stream.TransferValue(present)) return false;
  return !present || rpgCharacterStatsInfoTransfer(&stream, statistics);
}
}  // namespace

bool rpgCharacterInfo_c::Transfer(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("rpgCharacterInfo_c")) return false;
  stream.TransferValue(m_uNetworkId);
  if (!TransferSpellBook(stream, this) || !TransferStatistics(stream, &m_pStatistics)) return false;
  if (!PortalStatesTransfer(&stream, &m_PortalStates) || !QuestJournalTransfer(&stream, &m_pJournal))
    return false;

  char key[kKeyBytes] = {}, literary[kKeyBytes] = {};
  if (!reading) {
    if (m_pCharacterRecord) std::snprintf(key, sizeof(key), "%s", m_pCharacterRecord->m_szTechName.Get());
    if (m_pQuestRecord) std::snprintf(literary, sizeof(literary), "%s", m_pQuestRecord->m_szKey);
  }
  if (!TransferKey(stream, key) || !TransferKey(stream, literary)) return false;
  // A key with neither its record nor "default" would leave the character without one.
  if (reading && !SetupInfo(key, literary, 0.0f, kRpgTimerStopped, true, 0.0f)) {
    stream.SetError();
    return false;
  }

  stream.TransferValue(m_fLevel);
  stream.TransferValue(m_iExperience);
  stream.TransferValue(m_iSpecialization);
  if (reading && !std::isfinite(m_fLevel)) stream.SetError();

  uint32_t opened = static_cast<uint32_t>(m_OpenSpells.Count());
  if (!stream.TransferValue(opened)) return false;
  if (reading) {
    if (!stream.CheckCount(opened, kOpenSpellBytes)) return false;
    m_OpenSpells.Empty();
  }
  for (uint32_t i = 0; i < opened; ++i) {
    char name[kOpenSpellBytes] = {};
    if (!reading) std::snprintf(name, sizeof(name), "%s", m_OpenSpells[static_cast<int32_t>(i)].Get());
    if (!stream.Transfer(name, kOpenSpellBytes)) return false;
    name[kOpenSpellBytes - 1] = '\0';
    if (reading) OpenHiddenSpell(name);
  }

  stream.TransferValue(m_aiStats);
  stream.TransferValue(m_afCharacteristics);
  stream.TransferValue(m_iStatPoints);
  stream.TransferValue(m_iStatStrategy);
  stream.TransferValue(m_uSummoner);
  stream.TransferValue(m_bDeathItemsMade);
  if (stream.HasError()) return false;

  if (reading) AllocLookupTables();
  if (m_pMarks) {
    if (!CharacterMarksTransfer(&stream, m_pMarks.get())) return false;
  } else {
    CharacterMarks_c none;
    if (!CharacterMarksTransfer(&stream, &none)) return false;
  }

  stream.TransferValue(m_iTeamEntry);
  stream.TransferValue(m_bChanged);
  stream.TransferValue(m_fHealth);
  stream.TransferValue(m_fMana);
  stream.TransferValue(m_bAuxiliaryFlag3);
  stream.TransferValue(m_iMoney);
  stream.TransferValue(m_Position);
  stream.TransferValue(m_vAuxiliary1);
  stream.TransferValue(m_Direction);
  stream.TransferValue(m_bDugIn);
  stream.TransferValue(m_bBrainControlled);
  stream.TransferValue(m_uSelection);
  stream.TransferValue(m_iAlignment);
  stream.TransferValue(m_bImmortal);
  stream.TransferValue(m_bInfiniteMana);
  stream.TransferValue(m_bCannotDie);
  stream.TransferValue(m_iSummoned);
  stream.TransferValue(m_aiSelectedAttack[0]);
  stream.TransferValue(m_aiSelectedAttack[1]);
  m_SpellDelays.Transfer(stream);
  m_FullDelays.Transfer(stream);
  stream.TransferValue(m_fLifetime);
  stream.TransferValue(m_fVoiceCooldown);
  stream.TransferValue(m_fScaryPoints);
  stream.TransferValue(m_iAuxiliary2);
  stream.TransferValue(m_iAuxiliary1);
  stream.TransferValue(m_fDeathTimer);
  for (int32_t i = 0; i < kAuxiliaryRepeats; ++i) stream.TransferValue(m_aiAuxiliary);
  if (stream.HasError()) return false;

  if (!m_SeenCharacters.Transfer(stream) || !m_SeenItems.Transfer(stream) || !m_VisitedMaps.Transfer(stream))
    return false;
  stream.TransferValue(m_iCurrentSpellSlot);
  stream.TransferValue(m_bAuxiliaryFlag2);

  uint32_t slots = m_bHasQuickSlots ? kRpgQuickSlots : 0;
  if (!stream.TransferValue(slots)) return false;
  if (reading) {
    if (slots > static_cast<uint32_t>(kRpgQuickSlots)) {
      stream.SetError();
      return false;
    }
    // A count of 1 to 10 makes all ten slots, the ones the form leaves out empty.
    m_bHasQuickSlots = slots > 0 ? 1 : 0;
    if (slots > 0)
      for (auto& slot : m_aaiSpellBelt) std::fill(std::begin(slot), std::end(slot), -1);
  }
  for (uint32_t i = 0; i < slots; ++i) stream.TransferValue(m_aaiSpellBelt[i]);
  stream.TransferValue(m_vAuxiliary2);
  return !stream.HasError();
}

namespace {
float Within(float value, float low, float high) {
  if (!(value >= low)) return low;
  return value > high ? high : value;
}
}  // namespace

void rpgCharacterInfo_c::TransferSaved(Serializeable_c& stream) {
  if (!Transfer(stream) || !stream.IsReading()) return;
  // What a stored character may hold: no level past the last, no health, mana or factor below 0
  // or that is no number.
  m_fLevel = std::min(m_fLevel, 100.0f);
  m_fHealth = Within(m_fHealth, 0.0f, kRpgTimerStopped);
  m_fMana = Within(m_fMana, 0.0f, kRpgTimerStopped);
  m_fSpeedFactor = Within(m_fSpeedFactor, 0.0f, 100.0f);
  m_fVoiceCooldown = Within(m_fVoiceCooldown, 0.0f, 3600.0f);
}
