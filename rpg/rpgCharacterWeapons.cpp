// rpgCharacterWeapons.cpp -- what a server character's casts use of its weapon: the ammunition
// and the weapon's own charges a cast spends, whether the equipped ammunition serves a spell, and
// the chance of a weapon's hit.
#include <algorithm>
#include <climits>
#include <cmath>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"

namespace {
// The clients told of item counts: those in game.
constexpr int32_t kInGameClients = GAME_CLIENT_PLAYING | GAME_CLIENT_PAUSED;

// Units of a cast's amount: the float cut to an integer, held within what a count can lose.
int32_t Units(float amount) {
  return std::isfinite(amount) ? static_cast<int32_t>(std::clamp(amount, 0.0f, 2.0e9f)) : INT32_MAX;
}

void SendCount(GameServer_c* server, const rpgServerItem_c* item) {
  if (!server) return;
  const NetMsgSetItemCount_t count = {NET_MSG_SET_ITEM_COUNT, item->m_iItemId, item->m_iCount};
  server->SendMessageToAll(&count, kInGameClients, -1, -1);
}
}  // namespace

bool rpgCharacter_c::UseAmmunition(float amount) {
  if (!(amount > 0.0f)) return true;
  rpgServerItem_c* weapon = FindItemWithEquipBit(kRpgEquipWeapon);
  const uint32_t needed = weapon && weapon->m_pClass ? weapon->m_pClass->m_uAmmunitionClass : 0;
  if (!needed) return true;
  rpgServerItem_c* ammunition = FindItemWithEquipBit(kRpgEquipAmmunition);
  if (!ammunition || !ammunition->m_pClass || ammunition->m_pClass->m_uClass != needed) return false;
  const int64_t left = int64_t{ammunition->m_iCount} - Units(amount);
  const bool used = left >= 0;
  if (used) ammunition->m_iCount = static_cast<int32_t>(left);
  if (used && left == 0 && m_pServer) m_pServer->FireEvent("out_of_ammo", this, -1, m_iOwner);
  SendCount(m_pServer, ammunition);
  return used;
}

bool rpgCharacter_c::CanUseWeaponCharges(float amount) const {
  if (!(amount > 0.0f)) return true;
  const rpgServerItem_c* weapon = FindItemWithEquipBit(kRpgEquipWeapon);
  return weapon && weapon->m_pClass && weapon->m_pClass->m_bUsedUpByAttacks &&
         int64_t{weapon->m_iCount} - Units(amount) >= 0;
}

bool rpgCharacter_c::UseWeaponCharges(float amount) {
  if (!(amount > 0.0f)) return true;
  rpgServerItem_c* weapon = FindItemWithEquipBit(kRpgEquipWeapon);
  if (!weapon || !weapon->m_pClass || !weapon->m_pClass->m_bUsedUpByAttacks) return false;
  const bool used = CanUseWeaponCharges(amount);
  if (used) weapon->m_iCount -= Units(amount);
  SendCount(m_pServer, weapon);
  return used;
}

float rpgCharacter_c::WeaponHitChance(float attack, float defence) {
  const float chance = ((attack - defence) * 0.5f + 60.0f) / 100.0f;
  return std::isfinite(chance) ? std::clamp(chance, 0.10f, 0.95f) : 0.10f;
}
