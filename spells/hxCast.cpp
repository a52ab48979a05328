// hxCast.cpp -- casts on the client, buffs, switched spells and the spell selection.
#include "spells/hxCast.h"

#include <algorithm>
#include <cmath>

#include "characters/NPC.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace {
rpgCharacterInfo_c* RpgOf(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}
}  // namespace

hxCast_c::~hxCast_c() {
  if (m_pCaster) m_pCaster->Release();
}

void CastSetSpell(hxCast_c* cast, NPC_c* caster, hxSpell_c* spell, int32_t last) {
  // The new caster's reference is taken before the old one's is released, so binding the same
  // caster again cannot free it in between.
  if (caster) caster->AddRef();
  if (cast->m_pCaster) cast->m_pCaster->Release();
  cast->m_pCaster = caster;
  // The spell is a plain pointer with no reference taken, so it must outlive its use by the cast.
  cast->m_pSpell = spell;
  cast->m_iLast = last;
}

hxAttachedCast_c* CastAttachBuff(hxCast_c* cast, NPC_c* victim) {
  hxSpell_c* spell = cast->m_pSpell;
  if (!spell) return nullptr;
  hxAttachedCast_c* attached = spell->CreateAttachedCast(cast, victim);
  if (!attached) return nullptr;
  const rpgSpellInfo_c& info = *spell->m_pInfo;
  // A duration of 10 seconds at this level with a coefficient of 1.5 plays for 15. A negative
  // product, or one that is not a number, becomes 0.
  const float seconds = info.GetDuration(cast->m_fFirst) * info.EffectCoef(cast->m_iLast);
  // The buff's effects end with the attached effect where it is a scene object.
  spell->PlayBuffEffects(victim, std::isnan(seconds) ? 0.0 : std::max(0.0f, seconds),
                         dynamic_cast<SceneObject_c*>(attached));
  return attached;
}

int32_t SpellBookLevel(NPC_c* character, int32_t page, int32_t index) {
  const rpgCharacterInfo_c* rpg = RpgOf(character);
  return rpg && rpg->m_bHasSpellBook ? static_cast<int32_t>(rpg->m_SpellBook.Level(page, index)) : 0;
}

void SpellSwitch(NPC_c* character, int32_t page, int32_t index, bool on) {
  hxSpell_c* spell = SpellTableGet(page, index);
  if (!spell || !(spell->m_pInfo->m_uFlags & kSpellInfoSwitched)) return;
  // A level of 0, as for a character without a spell book, does not prevent the switch; it is
  // passed on as it is.
  const int32_t level = SpellBookLevel(character, page, index);
  if (on)
    spell->SwitchOn(level, character);
  else
    spell->SwitchOff(level, character);
}

void SetSpell(NPC_c* character, int32_t page, int32_t index, bool on) {
  if (!character) return;
  // The character's own selection, which its orders and the controls read, and its role-playing
  // data's.
  character->SetSpell(page, index, on);
  if (rpgCharacterInfo_c* rpg = RpgOf(character)) rpg->SetSpell(page, index, on);
}

void SelectSpell(NPC_c* character, int32_t page, int32_t index) {
  rpgCharacterInfo_c* rpg = RpgOf(character);
  if (!rpg) return;
  const rpgCharacterSpells_c& spells = *rpg;
  // Compared and sent before SetSpell, since spells refers to the live data and the old selection
  // would be overwritten.
  const bool selected = spells.m_iSelectedPage == page && spells.m_iSelectedSpell == index;
  if (g_pGameClient && !selected) {
    const int32_t id = NPC_c::IdOf(character);
    // Going from page 2, index 3 to page 2, index 5 sends off for 2, 3 and then on for 2, 5. With
    // both values at -1 there is no old spell, and only the on message goes out.
    if (spells.m_iSelectedPage != -1 || spells.m_iSelectedSpell != -1) {
      const NetMsgSpellFlag_t off{NET_MSG_SELECT_SPELL, id, spells.m_iSelectedPage, spells.m_iSelectedSpell,
                                  0};
      g_pGameClient->SendMessage(&off);
    }
    const NetMsgSpellFlag_t on{NET_MSG_SELECT_SPELL, id, page, index, 1};
    g_pGameClient->SendMessage(&on);
  }
  // Runs even when nothing was sent, which brings the character's own selection into line with its
  // role-playing data.
  SetSpell(character, page, index, true);
}
