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

struct CharacterLinks_t {
  // Whether a character of alignment a is hostile to one of alignment b.
  bool (*m_pfnRpgIsEnemy)(int32_t a, int32_t b);
  // The kind test of the spell of (page, index) cast by the caster on the target.
  bool (*m_pfnRpgIsValidTarget)(NPC_c* caster, int32_t page, int32_t index, NPC_c* target);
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
};

extern CharacterLinks_t g_CharacterLinks;
