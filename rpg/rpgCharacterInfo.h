// rpgCharacterInfo.h -- the role-playing data of a character, client's and server's alike: its
// replicated fields, its spell delays and its statistics, the body of the "server" chunk; and a
// player character's story records: its quest journal, portal states and marks.
//
// The game server writes what the rules decide (level, experience, health, mana, resistances,
// money) and
// the client shows it; the client writes only the choices of its player (the current spell slot),
// which the server takes.
#pragma once
#include <cstdint>
#include <memory>

#include "characters/NPC_Rpg.h"
#include "characters/PortalStates.h"
#include "net/GameNetDataStateObject.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestJournal.h"
#include "rpg/rpgCharacterSpells.h"
#include "rpg/rpgSpellDelays.h"

struct CharacterQuestRecord_t;
struct RpgCharacterRecord_t;
class Serializeable_c;
class rpgCharacterStatsInfo_c;

constexpr int32_t kRpgResistances = 7;

// A kind of character's experience table: entry i is the experience that raises a character from
// level i to level i + 1 (entry 0 is not used). Shared by the characters of the kind.
constexpr int32_t kRpgLevelTableRows = 100;
struct rpgLevelTable_t {
  int32_t m_aiExperience[kRpgLevelTableRows] = {};
};

// The health level a save header and the party show: 0 above 60 % of the maximum, 1 above 20 %,
// 2 above 0, 3 at 0 (and for a health that is not a number). A maximum of 0 or less counts as full.
inline uint32_t RpgHealthLevel(float health, float maximum) {
  if (!(health > 0.0f)) return 3;
  const float share = maximum > 0.0f ? health / maximum : 1.0f;
  return share > 0.6f ? 0 : share > 0.2f ? 1 : 2;
}

// Its spell part (the selected spell, the memorised ones, the spell belt and the spell book) is
// the client's and the server's alike.
class rpgCharacterInfo_c : public CharacterRpgData_i, public rpgCharacterSpells_c {
 public:
  rpgCharacterInfo_c();
  ~rpgCharacterInfo_c() override;

  // The data's delta, then ReplicateSpellDelays, then ReplicateCharacterStatsInfo.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override;
  bool WasRpgChanged() override;
  // The record of the name's row of the character table: its level and alignment; a name without
  // a row keeps the values of a new character.
  void SetupInfo(const char* name, float a, int32_t b, float c, int32_t d, int32_t e) override;
  void Reset() override;
  // The rules' data takes every action; the client's (hxCharacterInfo_c) checks the weapon.
  bool CheckAmmo(int32_t, float) override { return true; }
  // The running spell delays count down to 0.
  void AdvanceDelays(double dt) override;
  void SetHealthValue(float health) override { m_fHealth = health; }
  float GetSpeedFactor() const override { return m_fSpeedFactor; }
  float GetVoiceCooldown() const override { return m_fVoiceCooldown; }
  void SetVoiceCooldown(float seconds) override { m_fVoiceCooldown = seconds; }
  int32_t GetAlignment() const override { return m_iAlignment; }
  void TransferSaved(Serializeable_c& stream) override;
  bool HasRecord() const override { return m_pCharacterRecord != nullptr; }
  bool RecordHasNoKnockback() const override;
  // Whole levels added (the fraction dropped); the level stays within 1..100.
  void AddLevels(float levels);
  // Experience added without bonus; the total stays within 0..2147483647.
  void AddExperience(int32_t experience);
  // The level table's entry of the level; false without a table or for a level outside its rows.
  bool GetLevelExperience(int32_t level, int32_t* experience) const;
  uint32_t GetHealthLevel() const { return RpgHealthLevel(m_fHealth, m_fMaxHealth); }
  float GetHealth() const override { return m_fHealth; }
  float GetMaxHealth() const override { return m_fMaxHealth; }
  float GetLifeTime() const override { return m_fLifetime; }
  // A party character's lookup tables: its marks when it has none.
  void AllocLookupTables();
  // The story records in their saved forms, in order: the journal, the portal states, the marks
  // (made for reading when missing) and the statistics.
  bool TransferStoryRecords(Serializeable_c* stream);

  int32_t m_iLevel = 1;
  int32_t m_iExperience = 0;
  float m_fHealth = 100.0f;
  float m_fMana = 50.0f;
  float m_fMaxHealth = 100.0f;
  float m_fMaxMana = 50.0f;
  int32_t m_aiResistances[kRpgResistances] = {};
  uint8_t m_bLiving = 1;
  int32_t m_iMoney = 0;      // never below 0 on the wire
  int32_t m_iAlignment = 2;  // RpgStrToAlignment's values: 0 good, 1 evil, 2 neutral, 3 chatter
  int32_t m_iCurrentSpellSlot = -1;
  float m_fLifetime = 3.4028235e38f;  // of its corpse, in seconds
  rpgSpellDelays_c m_SpellDelays;
  rpgCharacterStatsInfo_c* m_pStatistics = nullptr;  // owned; made when a replicate brings one
  // A player character's story: its journal (made on first use), its portal states and its marks
  // (a party character's; null for the others).
  std::unique_ptr<QuestJournal_c> m_pJournal;
  PortalStates_t m_PortalStates;
  std::unique_ptr<CharacterMarks_c> m_pMarks;
  GameNetDataStateObject_T<rpgCharacterInfo_c> m_NetState;
  const rpgLevelTable_t* m_pLevelTable = nullptr;            // none: no level is ever gained
  const RpgCharacterRecord_t* m_pCharacterRecord = nullptr;  // its row of "characters.csv"
  const CharacterQuestRecord_t* m_pQuestRecord = nullptr;    // its row of "character_quest.csv", if any
  float m_fSpeedFactor = 1.0f;                               // of the rules' slows and hastes
  float m_fVoiceCooldown = 0.0f;
};
