// NPC_Rpg.h -- the role-playing part of a client character, whose data the rules layer keeps.
//
// The role-playing data (rpgCharacterInfo_c, with its spell delays and statistics) belongs to the
// rules layer above this one, which implements CharacterRpgData_i; the character owns the data it
// is given and deletes it with itself.
#pragma once
#include <cstdint>

class GameReplicate_c;

class CharacterRpgData_i {
 public:
  virtual ~CharacterRpgData_i() = default;
  // The "server" chunk: the data's delta, then the spell delays, then the statistics.
  virtual bool ReplicateRpgInfo(GameReplicate_c* replicate) = 0;
  // The data differs from what it sent last.
  virtual bool WasRpgChanged() = 0;

  // What the AI's scheduling and senses read of the data; a character without rules data lives
  // with full health and never times out.
  virtual float GetHealth() const { return 1.0f; }
  virtual float GetMaxHealth() const { return 1.0f; }
  // Seconds of life left to a timed character.
  virtual float GetLifeTime() const { return 3.4028235e38f; }
  // Raised from the dead once (a raised corpse is never raised again).
  virtual bool IsRaised() const { return false; }
  // The "Class" and "Strategy" values of its character-table record.
  virtual int32_t GetRpgClass() const { return 0; }
  virtual int32_t GetStrategy() const { return 0; }
  // A member of a player's party.
  virtual bool IsPartyMember() const { return false; }
  // The record's vision range by day or by night.
  virtual float GetVisionRange(bool night) const { return 16.0f; }
};

class NPC_Rpg_c {
 public:
  NPC_Rpg_c() = default;
  virtual ~NPC_Rpg_c() { delete m_pRpgData; }
  NPC_Rpg_c(const NPC_Rpg_c&) = delete;
  NPC_Rpg_c& operator=(const NPC_Rpg_c&) = delete;

  // The client's "server" chunk; false without role-playing data.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) {
    return m_pRpgData && m_pRpgData->ReplicateRpgInfo(replicate);
  }

  CharacterRpgData_i* m_pRpgData = nullptr;  // owned
};
