// ServerTrap.cpp -- the game server's trap zones.
#include "spells/ServerTrap.h"

#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

ServerTrap_c::ServerTrap_c(const BoundingBox_t& box, const D3DXVECTOR4& sourceOffset)
    : ServerTrigger_c(box, nullptr), m_vSourceOffset(sourceOffset) {}

void ServerTrap_c::SetSpell(const char* techName, float level) {
  const rpgSpell_c* spell = ServerSpellFindByName(techName ? techName : "");
  if (!spell || !spell->m_pInfo) return;
  m_iSpellPage = spell->m_pInfo->m_iPage;
  m_iSpellIndex = spell->m_pInfo->m_iIndex;
  m_fLevel = level;
}

void ServerTrap_c::OnEnter(ServerObject_c* character) {
  auto* target = dynamic_cast<rpgCharacter_c*>(character);
  rpgSpell_c* spell = m_iSpellPage >= 0 ? ServerSpellGet(m_iSpellPage, m_iSpellIndex) : nullptr;
  if (!target || !spell || !m_pWorld) return;
  const D3DXVECTOR4 source(m_Box.min.x + m_vSourceOffset.x, m_Box.min.y + m_vSourceOffset.y,
                           m_Box.min.z + m_vSourceOffset.z, 1.0f);
  rpgCast_c::CastWithoutCaster(m_pWorld, spell, m_fLevel, target, source, target->GetPosition());
}
