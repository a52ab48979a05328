// CharacterLinks.cpp -- the characters' entries into the layers above them, null until set.
#include "characters/CharacterLinks.h"

#include "core/LinkList.h"

CharacterLinks_t g_CharacterLinks = {};

// What the characters ask of the layers above them, in the one list of links; the game's start
// fills each.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_CharacterLinks.m_pfnRpgIsEnemy),
    LINK_ENTRY(g_CharacterLinks.m_pfnRpgIsValidTarget),
    LINK_ENTRY(g_CharacterLinks.m_pfnCastAllowed),
    LINK_ENTRY(g_CharacterLinks.m_pfnSpellTableGet),
    LINK_ENTRY(g_CharacterLinks.m_pfnClientRaiseEvent),
    LINK_ENTRY(g_CharacterLinks.m_pfnShowFloatingText),
    LINK_ENTRY(g_CharacterLinks.m_pfnCreateRpgData),
    LINK_ENTRY(g_CharacterLinks.m_pfnSpellRange),
    LINK_ENTRY(g_CharacterLinks.m_pfnWeaponSpell),
    LINK_ENTRY(g_CharacterLinks.m_pfnSpellSwingInfo),
    LINK_ENTRY(g_CharacterLinks.m_pfnItemAnimTag),
    LINK_ENTRY(g_CharacterLinks.m_pfnDropItem),
    LINK_ENTRY(g_CharacterLinks.m_pfnItemClassFlags),
    LINK_ENTRY(g_CharacterLinks.m_pfnItemEquipSlots),
    LINK_ENTRY(g_CharacterLinks.m_pfnGamePause),
    LINK_ENTRY(g_CharacterLinks.m_pfnSetInputBlock),
    LINK_ENTRY(g_CharacterLinks.m_pfnCallCharacterScript),
    LINK_ENTRY(g_CharacterLinks.m_pfnStartDefaultBrain),
    LINK_ENTRY(g_CharacterLinks.m_pfnCreatePlayerCerebellum),
    LINK_ENTRY(g_CharacterLinks.m_pfnControlsReset),
    LINK_ENTRY(g_CharacterLinks.m_pfnGameAutoPause),
    LINK_ENTRY(g_CharacterLinks.m_pfnQuickSlotsForgetItem),
    LINK_ENTRY(g_CharacterLinks.m_pfnCastReceived),
    LINK_ENTRY(g_CharacterLinks.m_pfnSpellCastEffects),
};
}  // namespace
