// rpgCharacterAttackSelect.cpp -- the choice of a server character's plain attack, beside the spell
// behaviours a switched attack spell tells of its leaving.
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The late notice of a switched spell that the plain attack leaves: (level, no cast, character).
constexpr int32_t kAttackLeftHook = 49;
}  // namespace

void rpgCharacter_c::SelectAttackSpell(int32_t page, int32_t index) {
  if (!SpellPlaceValid(page, index)) page = index = -1;
  const int32_t oldPage = m_aiSelectedAttack[0], oldIndex = m_aiSelectedAttack[1];
  if (oldPage == page && oldIndex == index) return;
  if (oldPage != -1 && oldIndex != -1) {
    rpgSpell_c* spell = ServerSpellGet(oldPage, oldIndex);
    if (spell && spell->m_pInfo && (spell->m_pInfo->m_uFlags & kSpellInfoSwitched)) {
      float level = m_bHasSpellBook ? m_SpellBook.Level(oldPage, oldIndex) : 0.0f;
      spell->LateNotice(kAttackLeftHook, nullptr, &level, this);
      const NetMsgSpellFlag_t left = {NET_MSG_SELECT_SPELL, static_cast<int32_t>(m_uNetworkId), oldPage,
                                      oldIndex, 0};
      if (m_pServer) m_pServer->SendMessageToAll(&left, GAME_CLIENT_IN_GAME, m_iWorld, -1);
    }
  }
  m_aiSelectedAttack[0] = page;
  m_aiSelectedAttack[1] = index;
  UpdateStatsInfo(GetTimeOfDay());
}
