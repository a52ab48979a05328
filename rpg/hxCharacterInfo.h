// hxCharacterInfo.h -- the role-playing data of a client character: the rules' data with the
// client's ammunition check, made for every character the client creates.
#pragma once
#include <cstdint>

#include "rpg/rpgCharacterInfo.h"

// The action kind of a ranged attack.
constexpr int32_t kRpgActionRangedAttack = 5;

class hxCharacterInfo_c : public rpgCharacterInfo_c {
 public:
  // False for a ranged attack of a positive cost while the equipped ranged weapon cannot use the
  // ammunition the character carries.
  bool CheckAmmo(int32_t kind, float cost) override {
    return !(kind == kRpgActionRangedAttack && cost > 0.0f && !m_bAmmoUsable);
  }

  uint8_t m_bAmmoUsable = 1;  // the equipped ranged weapon takes the carried ammunition
};

// The factory of the characters' role-playing data.
CharacterRpgData_i* hxCharacterInfoCreate();
