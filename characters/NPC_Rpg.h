// NPC_Rpg.h -- the role-playing part of a client character, whose data the rules layer keeps.
//
// The role-playing data (rpgCharacterInfo_c, with its spell delays and statistics) belongs to the
// rules layer above this one, which implements CharacterRpgData_i; the character owns the data it
// is given and deletes it with itself.
#pragma once

class GameReplicate_c;

class CharacterRpgData_i {
 public:
  virtual ~CharacterRpgData_i() = default;
  // The "server" chunk: the data's delta, then the spell delays, then the statistics.
  virtual bool ReplicateRpgInfo(GameReplicate_c* replicate) = 0;
  // The data differs from what it sent last.
  virtual bool WasRpgChanged() = 0;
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
