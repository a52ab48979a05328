// CharacterLinks.h -- what the characters reach of the layers above them: the rules' hostility
// and target tests, the spell table, the game scripts' events, the floating damage numbers and
// the maker of a character's role-playing data.
//
// The game's start installs each entry; until it does, an entry is null and the characters go
// without it: nobody is an enemy, no number floats, a character gets no role-playing data. Main
// thread only.
#pragma once
#include <cstdint>

class CharacterRpgData_i;
class LuaFuncArgs_c;
class NPC_c;
class PlayerCerebellum_i;
class Player_c;
class SceneObject_c;
class hxCast_c;

// A text floating over a character, as the damage numbers ask for it.
struct CharacterFloatingText_t {
  int32_t m_iKind;
  char m_szText[32];
  uint32_t m_uAnchorId;  // the network id of the character
  const char* m_pszFrame;
  uint32_t m_uColour;  // ARGB
  float m_fDrift;      // sideways, per second
  float m_fLifetime;
  float m_fFade;
};

// What a walker's attack reads of the spell information of (page, index).
struct CharacterSpellSwing_t {
  int32_t m_iKind = 0;         // the information's kind: 1 and above 9 are melee kinds
  uint8_t m_bNoTrail = 0;      // the swing draws no weapon trail
  int32_t m_iProjectiles = 0;  // projectiles the cast throws
  uint32_t m_uAnimTag = 0;     // the attack animation's tag; 0 for the weapon's
  float m_fCastTime = 0.0f;    // seconds the cast takes for the caster
};

// The effects a cast shows on its caster as it is prepared: up to five names in each of three
// lists (the first where the caster stands, the other two riding it), and whether the caster's
// attachments fade out meanwhile.
constexpr int32_t kCastEffectLists = 3;
constexpr int32_t kCastEffectsPerList = 5;
struct CharacterCastEffects_t {
  const char* m_aapNames[kCastEffectLists][kCastEffectsPerList] = {};
  int32_t m_aiCounts[kCastEffectLists] = {};
  uint8_t m_bFadeAttachments = 0;
};

struct CharacterLinks_t {
  // Whether a character of alignment a is hostile to one of alignment b.
  bool (*m_pfnRpgIsEnemy)(int32_t a, int32_t b);
  // The kind test of the spell of (page, index) cast by the caster on the target.
  bool (*m_pfnRpgIsValidTarget)(NPC_c* caster, int32_t page, int32_t index, NPC_c* target);
  // Whether the rules let the caster cast the spell of (page, index) now (castable, no cast block,
  // its delay run out, learned, the mana for it) and the spell's own test takes the target (or
  // none).
  bool (*m_pfnCastAllowed)(NPC_c* caster, int32_t page, int32_t index, NPC_c* target);
  // The kind and flags of the spell of (page, index); false for no spell there.
  bool (*m_pfnSpellTableGet)(int32_t page, int32_t index, int32_t* kind, uint32_t* flags);
  // A game-script event with its arguments.
  void (*m_pfnClientRaiseEvent)(const char* name, const LuaFuncArgs_c* arguments);
  // Shows the floating text.
  void (*m_pfnShowFloatingText)(const CharacterFloatingText_t& text);
  // The role-playing data of a new character.
  CharacterRpgData_i* (*m_pfnCreateRpgData)();
  // The range of the spell of (page, index) at the caster's level in it; 0 for none.
  float (*m_pfnSpellRange)(NPC_c* caster, int32_t page, int32_t index);
  // The spell of the character's weapon item; false when it carries none.
  bool (*m_pfnWeaponSpell)(NPC_c* character, int32_t* page, int32_t* index);
  // The attack's view of the spell of (page, index) cast by the caster; false for no spell
  // information there.
  bool (*m_pfnSpellSwingInfo)(NPC_c* caster, int32_t page, int32_t index, CharacterSpellSwing_t* swing);
  // The animation tag of the item's class record; 0 for none.
  uint32_t (*m_pfnItemAnimTag)(SceneObject_c* item);
  // Puts an item a character lets go of on the ground at the position by the drop kind (0: thrown
  // out around it); an item in no world yet is added to the current one, which takes the caller's
  // reference.
  void (*m_pfnDropItem)(SceneObject_c* item, const float* position, int32_t kind);
  // The class bits of the item's class record (0x800 a bow); 0 for none.
  uint32_t (*m_pfnItemClassFlags)(SceneObject_c* item);
  // The equipment slot bits of the item's class record (4 a helm, 8 armour, 0x10 boots, 0x40
  // gloves); 0 for none.
  uint32_t (*m_pfnItemEquipSlots)(SceneObject_c* item);
  // The game's pause (true when the pause counter changed), named by the reason.
  bool (*m_pfnGamePause)(bool pause, const char* reason);
  // Raises or lowers the user-input block (counter, particle updating and the input's block).
  void (*m_pfnSetInputBlock)(bool raise);
  // Calls the client script function with the character as its one argument and as the script
  // system's current character; false when there is no such function.
  bool (*m_pfnCallCharacterScript)(const char* function, NPC_c* character);
  // After the character's script of the name ran for it: a character without brains gets its
  // default brain set when the name is that of an initialisation event ("..._init").
  void (*m_pfnStartDefaultBrain)(const char* eventName, NPC_c* character);
  // The state machine that carries out a party member's orders, owned by the member; without
  // one a member takes no orders.
  PlayerCerebellum_i* (*m_pfnCreatePlayerCerebellum)(Player_c* owner);
  // Resets the game controls' state as the key bindings load (loaded true: the hover switches
  // too) or unload.
  void (*m_pfnControlsReset)(bool loaded);
  // The automatic pause of the party's events, with its reason (1..8) and the character it is about.
  void (*m_pfnGameAutoPause)(int32_t reason, NPC_c* character);
  // Every quick slot of the party member that holds the item (to use, equip or ready) gets the
  // weapon attack back.
  void (*m_pfnQuickSlotsForgetItem)(Player_c* player, SceneObject_c* item);
  // A cast of the party member's own was made: the play screen's spell combination, the current
  // quick slot used again and the low-mana pause.
  void (*m_pfnCastReceived)(Player_c* caster, hxCast_c* cast);
  // The effects of the spell of (page, index) as its cast is prepared; false for no spell there.
  bool (*m_pfnSpellCastEffects)(int32_t page, int32_t index, CharacterCastEffects_t* effects);
};

extern CharacterLinks_t g_CharacterLinks;
