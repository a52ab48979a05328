// rpgCharacterInfo.h -- the role-playing data of a character, client's and server's alike: the
// records it was made from, level, experience, health, mana, money, alignment, team, stats and
// characteristics, the two spell delay blocks, the quick slots, its statistics, its replicated
// fields (the body of the "server" chunk) and its saved form; and a player character's story
// records: its quest journal, portal states and marks.
//
// The game server writes what the rules decide (level, experience, health, mana, stats,
// characteristics, money) and the clients show it; the owning client writes only its own place,
// facing and choices (entries 0-4 and 21-24 of the field table), which the server takes after
// checking them. The data owns its journal, marks, statistics, spell book, quick slots, bit arrays
// and opened spells; the records and the level table are shared and outlive it. Main thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "characters/NPC_Rpg.h"
#include "characters/PortalStates.h"
#include "core/BitArray.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "net/GameNetDataStateObject.h"
#include "platform/d3dx/D3DXMath.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestJournal.h"
#include "rpg/rpgCharacterSpells.h"
#include "rpg/rpgSpellDelays.h"
#include "rpg/rpgVocabulary.h"

struct CharacterQuestRecord_t;
struct RpgCharacterRecord_t;
class rpgSpellInfo_c;
class Serializeable_c;
class rpgCharacterStatsInfo_c;

// The characteristics of a character (RpgCharacteristic_t) and its six stats (RpgStat_t).
constexpr int32_t kRpgInfoCharacteristics = kRpgCharacteristics;
constexpr int32_t kRpgInfoStats = kRpgBaseStats;
constexpr int32_t kRpgAuxiliaryInts = 20;
constexpr int32_t kRpgQuickSlots = kSpellBeltSlots;
// The smallest positive normal float: the health a character that cannot die keeps.
constexpr float kRpgLeastHealth = 1.1754944e-38f;
// The largest float: a lifetime timer that does not run.
constexpr float kRpgTimerStopped = 3.4028235e38f;

// A character's experience table: entry L is the experience that raises a character from level L
// to level L + 1 (entry 0 is not used). Shared by the characters of the kind.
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

// The kinds of target a spell aims at.
enum RpgTargetKind_t : int32_t {
  RPG_TARGET_NONE = 0,
  RPG_TARGET_SELF = 1,
  RPG_TARGET_ANY = 2,
  RPG_TARGET_ENEMY = 3,
  RPG_TARGET_AREA = 4,
  RPG_TARGET_FRIEND = 5,
  RPG_TARGET_DEAD = 6,
  RPG_TARGET_PARTY = 7,
};

// A damage record: seven channels of {amount, flags}, then the miss code.
struct rpgDamageRecord_t {
  struct Channel_t {
    float m_fValue = 0.0f;
    uint32_t m_uFlags = 0;
  } m_aChannels[kRpgDamageTypes];
  int32_t m_iMiss = 0;
};

// Its spell part (the selected spell, the memorised ones, the quick slots and the spell book) is
// the client's and the server's alike.
class rpgCharacterInfo_c : public CharacterRpgData_i, public rpgCharacterSpells_c {
 public:
  rpgCharacterInfo_c();
  ~rpgCharacterInfo_c() override;
  rpgCharacterInfo_c(const rpgCharacterInfo_c&) = delete;
  rpgCharacterInfo_c& operator=(const rpgCharacterInfo_c&) = delete;

  // The notification hooks and rules a side fills in; the base's do what the comments say.
  virtual bool IsOwnedByClient() const { return false; }
  // Adds to the free stat points (held within an int32_t); the amount.
  virtual int32_t AddStatPoints(int32_t points);
  // Experience added without bonus (the total within 0..2147483647), then the levels it buys
  // through the level table (rpgCharacterLevels.cpp): their stat points, and with a spell book
  // their skill, spell and perk points.
  virtual void AddExperience(int32_t experience);
  virtual void SetTimer(float seconds) { m_fLifetime = seconds; }
  virtual void TimerExpired() {}
  virtual void OnLevelChanged() {}
  virtual void OnSpellChanged(int32_t page, int32_t index) {}
  virtual void OnSpellMemorized(int32_t page, int32_t index) {}
  virtual void OnSkillPointsChanged(int32_t points) {}
  virtual void OnSpellPointsChanged(int32_t points) {}
  virtual void OnPerkPointsChanged(int32_t points) {}
  // Adds the amount (the purse held within an int32_t); the amount.
  virtual int32_t AddMoney(int32_t amount);
  int32_t GetMoney() const override { return m_iMoney; }
  // False, nothing changed, when the purse would fall below 0.
  virtual bool SpendMoney(int32_t amount);
  // The side's own test of a cast (the client's checks its weapon); true here.
  virtual bool CanCastSpell(const rpgSpellInfo_c* info) { return true; }

  // The data's delta, then the running delays, then the statistics. Read on the server, the
  // owning client's values are checked first (see CheckClientValues).
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override;
  bool WasRpgChanged() override;
  // The role-playing state, the spell delays or the statistics block differ from what they sent
  // last.
  bool WasReplicatedStateChanged();
  // The three replicated parts (the data, the running delays, the statistics) forget what was
  // sent of them, so that the next replicate of each carries it whole.
  void InvalidateReplicatedState();
  // The record of the key, or of "default" (false, the record none and nothing else changed,
  // without either); the quest record of the literary key (a warning when it has none) or, without
  // one, of the key; the key's level table; level levelShift x 20 + the record's + levelBonus, at
  // least 1; alignment and specialization of the record; the lifetime timer and the setup flag.
  bool SetupInfo(const char* key, const char* literaryKey, float levelShift, float lifetime, bool setupFlag,
                 float levelBonus) override;
  // A record of the class whose base level lies within spread of levelShift x 20 + baseLevel +
  // levelOffset, drawn on "CharacterRandom"; "default" without one; false without that either.
  bool SetupRandomInfo(float levelShift, float baseLevel, int32_t characterClass, const char* literaryKey,
                       float levelOffset, float spread, float lifetime);
  // Level 0, experience 0, final stats 0, health 0, mana 0, free points 0, team -1.
  void Reset() override;
  // The rules' data takes every action; the client's (hxCharacterInfo_c) checks the weapon.
  bool CheckAmmo(int32_t, float) override { return true; }
  // The running spell delays count down to 0 (a delay that ends clears its full delay too).
  void AdvanceDelays(double dt) override;
  // The lifetime timer, the spell delays, then regeneration while alive.
  void Update(float dt);
  void SetHealthValue(float health) override { m_fHealth = health; }
  float GetSpeedFactor() const override { return m_fSpeedFactor; }
  float GetVoiceCooldown() const override { return m_fVoiceCooldown; }
  void SetVoiceCooldown(float seconds) override { m_fVoiceCooldown = seconds; }
  int32_t GetAlignment() const override { return m_iAlignment; }
  // The saved form (Transfer) as the character savers call it.
  void TransferSaved(Serializeable_c& stream) override;
  bool HasRecord() const override { return m_pCharacterRecord != nullptr; }
  bool RecordHasNoKnockback() const override;
  bool IsPartyFollower() const override;
  // The record's "Class", "Strategy" and vision ranges (the defaults without a record).
  int32_t GetRpgClass() const override;
  int32_t GetStrategy() const override;
  float GetVisionRange(bool night) const override;
  float GetHealth() const override { return m_fHealth; }
  float GetMaxHealth() const override { return m_afCharacteristics[RPG_MAX_HP]; }
  float GetMana() const override { return m_fMana; }
  float GetLevel() const override { return m_fLevel; }
  float GetScariness() const override { return m_fScaryPoints; }
  float GetMaxMana() const override { return m_afCharacteristics[RPG_MAX_MP]; }
  int32_t GetPerkPoints() const override { return m_SpellBook.m_aiPoints[2]; }
  float GetHealthRegeneration() const override { return m_afCharacteristics[RPG_HP_REGENERATION]; }
  float GetManaRegeneration() const override { return m_afCharacteristics[RPG_MP_REGENERATION]; }
  float GetLifeTime() const override { return m_fLifetime; }
  void SetLifeTime(float seconds) override { m_fLifetime = seconds; }
  bool IsRaised() const override { return m_bRaised != 0; }
  void SetRaised(bool raised) override { m_bRaised = raised ? 1 : 0; }
  // The client keeps the data's place and facing in step with its character before it writes.
  void SetReplicatedPlace(const D3DXVECTOR4& position, const D3DXVECTOR4& direction) override {
    m_Position = position;
    m_Direction = direction;
  }

  // The saved form, both ways; false on the stream's error. Reading needs the key's record or
  // "default", and a finite level.
  bool Transfer(Serializeable_c& stream);

  // The levels added: never below the record's base level nor above 99; the changed flag and
  // OnLevelChanged; the learnable spells updated once when level 12 or 24 is reached.
  void AddLevels(float levels);
  // The level table's entry of the level; false without a table or for a level outside its rows.
  bool GetLevelExperience(int32_t level, int32_t* experience) const;

  bool IsAlive() const { return m_fHealth > 0.0f; }
  // 100 x health / MAX_HP (100 without a maximum), within 0..100; the same of mana.
  float GetHealthPercent() const;
  float GetManaPercent() const;
  uint32_t GetHealthLevel() const { return RpgHealthLevel(m_fHealth, GetMaxHealth()); }
  // The immortal keep MAX_HP; the dead stay at 0; a fall to 0 or less leaves 0, or the least
  // health for one that cannot die; never above MAX_HP. A negative amount heals.
  void ReduceHealth(float amount);
  // The seven channels' sum, when above 0.
  void ApplyDamage(const rpgDamageRecord_t& damage);
  // With infinite mana MAX_MP; else within 0..MAX_MP.
  void ReduceMana(float amount);

  // The running delay of a spell, 0 for a place that names none; ready at 0 or less.
  float GetSpellDelay(int32_t page, int32_t index) const { return m_SpellDelays.Get(page, index); }
  bool IsSpellReady(int32_t page, int32_t index) const { return GetSpellDelay(page, index) <= 0.0f; }
  // The delay and the whole delay it starts from (the delay itself for a full delay of exactly 0);
  // false, nothing changed, for a place that names no spell.
  bool SetSpellDelay(int32_t index, int32_t page, float delay, float fullDelay);
  // The spell book's level of the spell, 0 without a book.
  float GetSpellLevel(int32_t page, int32_t index) const;
  // The spell book and the quick slots when missing; the quick slots reset; the book's spell points
  // grow by the values of the record's "Spells" list.
  void CreateSpellBook();
  // Every quick slot {5, 1, -1, -1}, the first {5, 1, -1, 1}; the plain attack {5, 1}.
  void ResetQuickSlots();
  // Summoner, team, alignment, the three immortality flags, summons and the setup flag.
  void CopyControlState(const rpgCharacterInfo_c& other);
  // The spell's learned level becomes min(level, 20) when the book has another, told through
  // OnSpellChanged; nothing without a book or an information.
  void SetSpellLevel(const rpgSpellInfo_c* info, float level);
  // One level of the spell learned for a point of its page's kind, or given back for one
  // (rpgSpellBook_c::ChangeLevel), told through OnSpellChanged and the points' notices (the skill
  // page tells the skill and the spell points, the perk page the perk points, the others the spell
  // points). False, nothing changed, without a book or outside it.
  bool ChangeSpellLevel(int32_t page, int32_t index, bool learn);
  // The spell book (made when missing) gives level 1 to every weapon, skill and unofficial spell
  // below or above it, then raises each listed spell by its levels up to 20; each change told
  // through OnSpellChanged.
  struct InitialSpell_t {
    int32_t m_iPage, m_iIndex;
    float m_fLevels;
  };
  void GrantInitialSpells(const InitialSpell_t* spells, int32_t count);
  // The quest record's literary name when it has one, else the character record's name; "" without
  // either.
  const char* GetDisplayName() const;
  // The map's bit among the visited maps (a bit per row of the maps table); false for a map the
  // table lacks.
  bool HasVisitedMap(const char* map) const;
  // Sets the map's bit; false when the table lacks the map or the bit was set already.
  bool MarkMapVisited(const char* map);
  // Adds the opened hidden spell's name when it is not there yet; false when it was.
  bool OpenHiddenSpell(const char* techName);
  bool IsHiddenSpellOpen(const char* techName) const;

  // A party character's lookup tables: its marks when it has none.
  void AllocLookupTables();
  // The story records in their saved forms, in order: the journal, the portal states, the marks
  // (made for reading when missing) and the statistics.
  bool TransferStoryRecords(Serializeable_c* stream);
  // The owning client's values just applied over the old ones: a position, direction or second
  // vector that is not finite, or a quick-slot index outside 0..9, keeps the old value, each with
  // a "ZARVE: " warning; the count of values refused.
  int32_t CheckClientValues(const D3DXVECTOR4& position, const D3DXVECTOR4& direction,
                            const D3DXVECTOR4& second, int32_t slot);

  uint8_t m_bDugIn = 0;  // taken out of play: no PARTY target
  uint8_t m_bBrainControlled = 1;
  uint32_t m_uSelection = 1;                                 // party selection bits: 2 selected, 4 active
  const RpgCharacterRecord_t* m_pCharacterRecord = nullptr;  // its row of "characters.csv"
  const CharacterQuestRecord_t* m_pQuestRecord = nullptr;    // its row of "character_quest.csv", if any
  const rpgLevelTable_t* m_pLevelTable = nullptr;            // none: no level is ever gained
  // A player character's story: its journal (made on first use), its portal states and its marks
  // (a party character's; null for the others).
  std::unique_ptr<QuestJournal_c> m_pJournal;
  PortalStates_t m_PortalStates;
  const void* m_pGeometry = nullptr;         // its slot of the geometry table
  GrowArray_T<String256_c, 4> m_OpenSpells;  // tech names of the hidden spells opened to it
  BitArray_c m_SeenCharacters;               // bit arrays 1 and 2
  BitArray_c m_SeenItems;
  BitArray_c m_VisitedMaps;  // a bit per row of the maps table
  uint32_t m_uNetworkId = 0xFFFFFFFFu;
  uint32_t m_uSummoner = 0xFFFFFFFFu;  // the character that summoned it
  D3DXVECTOR4 m_Position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  D3DXVECTOR4 m_vAuxiliary1 = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  D3DXVECTOR4 m_Direction = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f);  // where it faces
  uint8_t m_bAuxiliaryFlag1 = 0;
  D3DXVECTOR4 m_vAuxiliary2 = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);  // written by the owning client
  float m_fLevel = 1.0f;
  int32_t m_iExperience = 0;  // towards the next level
  int32_t m_iAuxiliary1 = 0;
  float m_fHealth = 1.7014117e38f;
  float m_fMana = 1.7014117e38f;
  int32_t m_iMoney = 0;  // never below 0 on the wire
  uint8_t m_bDeathItemsMade = 0;
  uint8_t m_bAuxiliaryFlag2 = 0;
  float m_fScaryPoints = 0.0f;
  int32_t m_iAuxiliary2 = 0;      // the score scripts keep for it: saved, and told with the character
  uint8_t m_bAuxiliaryFlag3 = 1;  // written by the owning client
  float m_fVoiceCooldown = 0.0f;  // the countdown the client counts down
  std::unique_ptr<CharacterMarks_c> m_pMarks;
  uint8_t m_bHasQuickSlots = 0;     // the quick slots are rpgCharacterSpells_c's belt
  int32_t m_iCurrentSpellSlot = 0;  // the selected quick slot, 0..9, written by the owning client
  float m_fSpeedFactor = 1.0f;      // the movement factor of the rules' slows and hastes
  int32_t m_iStatStrategy = 0;      // 0: no spending of free points
  uint8_t m_bImmortal = 0;          // health stays at its maximum
  uint8_t m_bInfiniteMana = 0;      // mana stays at its maximum
  uint8_t m_bCannotDie = 0;         // health never reaches 0
  GameNetDataStateObject_T<rpgCharacterInfo_c> m_NetState;
  int32_t m_aiSelectedAttack[2] = {-1, -1};  // page, index of the plain attack
  rpgSpellDelays_c m_SpellDelays;            // the delay still to run of each spell
  rpgSpellDelays_c m_FullDelays;             // the whole delay each running one started from
  int32_t m_aiAuxiliary[kRpgAuxiliaryInts] = {0,  0,  0,  0,  0,  0,  0,  -1, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t m_iMeshPartCount = 0;
  rpgCharacterStatsInfo_c* m_pStatistics = nullptr;  // owned; made when a replicate brings one
  int32_t m_iSummoned = 0;                           // the characters it summoned that live
  uint8_t m_bSetupFlag = 1;
  uint8_t m_bChanged = 0;  // the level changed; the side clears it
  float m_fDeathTimer = 0.0f;
  int32_t m_iAlignment = 2;   // RpgStrToAlignment's values: 0 good, 1 evil, 2 neutral, 3 chatter
  int32_t m_iTeamEntry = -1;  // its team slot
  int32_t m_aiStats[kRpgInfoStats] = {1, 1, 1, 1, 1, 1};       // final, in quarter points
  int32_t m_aiLevelStats[kRpgInfoStats] = {1, 1, 1, 1, 1, 1};  // from level and spent points
  float m_afCharacteristics[kRpgInfoCharacteristics];
  float m_afBaseCharacteristics[kRpgInfoCharacteristics];
  int32_t m_iSpecialization = -1;
  float m_fLifetime = kRpgTimerStopped;
  uint8_t m_bRaised = 0;      // raised from the dead once
  int32_t m_iStatPoints = 0;  // free
  int32_t m_iCastBlock = 0;   // above 0: no spell can be cast
};

// Fills the data's field table once (later calls do nothing): the 25 entries in their order.
void RpgCharacterInfoRegisterReplication();

// Whether a is hostile to b: a character never to itself (the same record, or one network id on
// both; records without an id, as the client's, are one character only as one record); else EVIL
// to GOOD, GOOD to EVIL and CHATTER to EVIL.
bool RpgIsEnemy(const rpgCharacterInfo_c* a, const rpgCharacterInfo_c* b);
// Whether the target suits a spell aimed at targets of the kind; false for a null target and a
// kind outside 0..7.
bool RpgIsValidTarget(const rpgCharacterInfo_c* caster, int32_t kind, const rpgCharacterInfo_c* target);
// Castable bit, no cast block, the delay run out, a learned level above 0, the mana for the
// level's cost at the time of day (0..5, the side's clock; -1 for none, which costs the plain
// price), then the caster's own CanCastSpell.
bool RpgCanCastNow(const rpgSpellInfo_c* info, rpgCharacterInfo_c* caster, int32_t timeOfDay);
// The delay a cast of the spell at the level starts, never below 0.2 s. A weapon attack (page 5)
// takes the item's attack speed (itemAttackSpeed, when the attack has an item) or the spell's delay,
// shortened by 0.005 s per point of the caster's ATTACK_SPEED down to 0.2 s and never lengthened.
float RpgCastDelay(const rpgSpellInfo_c* info, const float* itemAttackSpeed, const rpgCharacterInfo_c* caster,
                   float level);
