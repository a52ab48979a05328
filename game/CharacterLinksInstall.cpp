// CharacterLinksInstall.cpp -- the characters' links filled by the game: the rules' hostility,
// the spell table, the client's script events and floating texts, the characters' role-playing
// data, and the navigation grid that the static meshes draw themselves into.
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "game/Game.h"
#include "game/GameLinks.h"
#include "gameui/GameProcess.h"
#include "gameui/InputBlock.h"
#include "gameui/FloatingText.h"
#include "gameui/PlayerCerebellum.h"
#include "gameui/PlayerQuickSlots.h"
#include "net/GameClient.h"
#include "objects/hxItem.h"
#include "rpg/RpgHostility.h"
#include "scene/SceneMeshLinks.h"
#include "scripting/ClientScriptSystem.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "spells/hxSpell.h"
#include "spells/SpellWeaponTests.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"

#include <algorithm>
#include <cstdio>

namespace {
void ShowCharacterText(const CharacterFloatingText_t& text) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  CopyFloatingTextFont(text.m_pszFrame, &request);
  request.m_iKind = text.m_iKind;
  request.m_iOwnerId = static_cast<int32_t>(text.m_uAnchorId);
  request.m_uColour = text.m_uColour;
  request.m_fSpeed = text.m_fDrift;
  request.m_fDisplayTime = text.m_fLifetime;
  request.m_fFadeOut = text.m_fFade;
  std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text.m_szText);
  ShowFloatingText(&request);
}

// The spell information's kind is still to come with the spells of each school: every spell
// there is of kind 0.
bool SpellKindAndFlags(int32_t page, int32_t index, int32_t* kind, uint32_t* flags) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  if (!spell) return false;
  if (kind) *kind = 0;
  if (flags) *flags = spell->m_pInfo->m_uFlags;
  return true;
}

// How far the spell of the place reaches when the character casts it: its range at the
// character's book level of it (the table's first level when the book lacks it); 0 for a place
// outside the spell table.
float SpellRangeOf(NPC_c* character, int32_t page, int32_t index) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  if (!spell) return 0.0f;
  const auto* rules = character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  return spell->m_pInfo->GetRange(rules ? rules->GetSpellLevel(page, index) : 0.0f);
}
// A wielded weapon's spell: the weapon page's spell of the weapon's kind (the bow's shot, the
// guns', the plain blow of a sword or an axe); none without a weapon in hand or for a kind the
// table does not hold.
bool WeaponSpellOf(NPC_c* character, int32_t* page, int32_t* index) {
  constexpr int32_t kWeaponSlot = 1;  // EQUIP_SLOT_WEAPON
  const hxItem_c* weapon = nullptr;
  if (!CharacterWornItem(character, kWeaponSlot, &weapon)) return false;
  const int32_t kind = WeaponKindFromItemClass(weapon && weapon->m_pClass ? weapon->m_pClass->m_uClass : 0);
  if (!SpellTableGet(SPELL_PAGE_WEAPON, kind)) return false;
  *page = SPELL_PAGE_WEAPON;
  *index = kind;
  return true;
}

// What an attack reads of a spell: its kind, trail switch, projectiles and cast time come with the
// spell information of each school; until then every spell is of kind 0 (no trail), cast at once.
bool SpellSwingOf(NPC_c*, int32_t page, int32_t index, CharacterSpellSwing_t* swing) {
  if (!SpellTableGet(page, index)) return false;
  *swing = CharacterSpellSwing_t();
  return true;
}

// A cast's effects on its caster: the record's first three effect lists (gathering, extra and
// object effects), five names each at most; a spell that hides the weapon fades the attachments.
bool SpellCastEffectsOf(int32_t page, int32_t index, CharacterCastEffects_t* effects) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  if (!spell) return false;
  *effects = CharacterCastEffects_t();
  const rpgSpellTable_c& record = spell->m_pInfo->m_Record;
  for (int32_t list = 0; list < kCastEffectLists; ++list) {
    const auto& names = record.m_aEffects[list];
    effects->m_aiCounts[list] = std::min(names.Count(), kCastEffectsPerList);
    for (int32_t i = 0; i < effects->m_aiCounts[list]; ++i) effects->m_aapNames[list][i] = names[i].Get();
  }
  effects->m_bFadeAttachments = record.m_bHideWeapon;
  return true;
}

// The items' class records carry no animation tag yet: every weapon swings as the unarmed do.
uint32_t ItemAnimTagOf(SceneObject_c*) { return 0; }

uint32_t ItemClassFlagsOf(SceneObject_c* item) {
  const auto* held = dynamic_cast<const hxItem_c*>(item);
  return held && held->m_pClass ? held->m_pClass->m_uClass : 0;
}

uint32_t ItemEquipSlotsOf(SceneObject_c* item) {
  const auto* held = dynamic_cast<const hxItem_c*>(item);
  return held ? ItemEquipSlots(held->m_pClass) : 0;
}

// A game-script event, while a game client with its scripts exists.
void RaiseScriptEvent(const char* name, const LuaFuncArgs_c* arguments);

// The client's script system, while a game client with its scripts exists.
ClientScriptSystem_c* ClientScripts() {
  return g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
}

// A script function of the character, called with the character as the script system's current
// character for the call's length.
bool CallCharacterScript(const char* function, NPC_c* character) {
  ClientScriptSystem_c* scripts = ClientScripts();
  LuaStateMachine_c* machine = scripts ? scripts->GetStateMachine() : nullptr;
  if (!machine || !function) return false;
  LuaFuncArgs_c arguments;
  arguments.AddNPC(character);
  NPC_c* const before = scripts->m_pEventInitiator;
  scripts->m_pEventInitiator = character;
  const bool called = machine->CallFunction(function, &arguments);
  scripts->m_pEventInitiator = before;
  return called;
}

void StartDefaultBrain(const char* eventName, NPC_c* character) {
  ClientScriptSystem_c* scripts = ClientScripts();
  if (!scripts) return;
  scripts->m_pEventInitiator = character;
  StartDefaultBrainAfterInit(eventName, scripts);
}

void RaiseInputBlock(bool raise) { SetInputBlock(raise); }

void RaiseScriptEvent(const char* name, const LuaFuncArgs_c* arguments) {
  if (ClientScriptSystem_c* scripts = ClientScripts()) scripts->RaiseEvent(name, arguments);
}

// The rules' test of a cast now (over the caster's role-playing data), then
// the spell type's own test of the target.
bool CastAllowed(NPC_c* caster, int32_t page, int32_t index, NPC_c* target) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  auto* rpg = caster ? dynamic_cast<rpgCharacterInfo_c*>(caster->m_pRpgData) : nullptr;
  // The mana cost is the one of the client's time of day (none without a game client).
  const int32_t timeOfDay = g_pGameClient ? g_pGameClient->m_Clock.GetTimeOfDay() : -1;
  if (!spell || !rpg || !RpgCanCastNow(spell->m_pInfo, rpg, timeOfDay)) return false;
  return spell->IsUsableOn(caster, target);
}

// Whether the spell of the place may aim at the target from the caster: its information's target
// kind (an enemy, a friend, the caster itself...) by the role-playing rules.
bool IsValidTarget(NPC_c* caster, int32_t page, int32_t index, NPC_c* target) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  const auto* from = caster ? dynamic_cast<const rpgCharacterInfo_c*>(caster->m_pRpgData) : nullptr;
  const auto* to = target ? dynamic_cast<const rpgCharacterInfo_c*>(target->m_pRpgData) : nullptr;
  return spell && from && to && RpgIsValidTarget(from, spell->m_pInfo->m_Record.m_iTarget, to);
}

// A static mesh placed on the map or taken off it: drawn into layer 0, which is the current layer
// outside the operations that set another and set it back.
void NavGridAddSceneMesh(const ColMesh_t* mesh, const D3DXMATRIX& transform, float height, float base,
                         uint32_t mode) {
  NavGridSetLayer(0);
  NavGridAddMesh(mesh, transform, height, base, mode);
}
// A character's item goes on the ground by the drop kind.
void DropCharacterItem(SceneObject_c* object, const float* position, int32_t kind) {
  auto* item = dynamic_cast<hxItem_c*>(object);
  if (!item) return;
  item->PutOnGround();
  DropItemObject(item, D3DXVECTOR4(position[0], position[1], position[2], 1.0f), kind);
}
}  // namespace

void CharacterLinksInstall() {
  g_CharacterLinks.m_pfnRpgIsEnemy = RpgIsEnemy;
  g_CharacterLinks.m_pfnRpgIsValidTarget = IsValidTarget;
  g_CharacterLinks.m_pfnCastAllowed = CastAllowed;
  g_CharacterLinks.m_pfnSpellTableGet = SpellKindAndFlags;
  g_CharacterLinks.m_pfnClientRaiseEvent = RaiseScriptEvent;
  g_CharacterLinks.m_pfnShowFloatingText = ShowCharacterText;
  g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
  g_CharacterLinks.m_pfnSpellRange = SpellRangeOf;
  g_CharacterLinks.m_pfnWeaponSpell = WeaponSpellOf;
  g_CharacterLinks.m_pfnSpellSwingInfo = SpellSwingOf;
  g_CharacterLinks.m_pfnSpellCastEffects = SpellCastEffectsOf;
  g_CharacterLinks.m_pfnItemAnimTag = ItemAnimTagOf;
  g_CharacterLinks.m_pfnDropItem = DropCharacterItem;
  g_CharacterLinks.m_pfnItemClassFlags = ItemClassFlagsOf;
  g_CharacterLinks.m_pfnItemEquipSlots = ItemEquipSlotsOf;
  g_CharacterLinks.m_pfnGamePause = GamePause;
  g_CharacterLinks.m_pfnSetInputBlock = RaiseInputBlock;
  g_CharacterLinks.m_pfnCallCharacterScript = CallCharacterScript;
  g_CharacterLinks.m_pfnStartDefaultBrain = StartDefaultBrain;
  PlayerCerebellumInstall();
  PlayerQuickSlotsInstall();
  g_CharacterLinks.m_pfnGameAutoPause = GameProcess_c::GameAutoPause;
  g_SceneMeshLinks.m_pfnNavGridAddMesh = NavGridAddSceneMesh;
  g_SceneMeshLinks.m_pfnNavGridRebuildRegion = NavGridRegrowAround;
}
