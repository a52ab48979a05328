// CharacterClasses.h -- the client's walking characters and the player's characters, as far as the
// network's handlers drive them: creation by the character factory, the party's click and
// interface state, knock-backs, equipment part variations and the current spell slot.
//
// What the characters show (poses, fades, effects) is kept in their members until the scene side
// of the characters exists. Main thread only.
#pragma once
#include <cstdint>

#include "characters/NPC.h"
#include "characters/NPCWalker.h"

// The equipment parts counted from the left-hand part ("lhand" is slot 0).
constexpr int32_t kCharacterParts = 8;

class Player_c : public NPC_Walker_c {
 public:
  using NPC_Walker_c::NPC_Walker_c;

  // The variant of the part "lhand" plus the slot: stored when below the part's variant count;
  // an extra value other than -1 waits as the part's pending triple. False for a slot outside
  // the parts.
  bool SetPartVariation(int32_t slot, int32_t variant, int32_t extra);
  // A new slot is stored (true: its spell is to be applied again); an equal one changes nothing.
  bool SetCurrentSpellSlot(int32_t slot);
  // Takes the member out of play while a living member that is not dug in is selected: its
  // party flags go to another member, it leaves the world and the server is told
  // (NET_MSG_CHARACTER_DIG).
  void Dig();
  // Brings a dug-in member back at the position (2.0 above the ground at the world's centre for
  // a zero position), the party shows it and the server is told (NET_MSG_CHARACTER_DIGUP).
  void DigOut(const D3DXVECTOR4& position);

  int32_t m_iCurrentSpellSlot = -1;
  uint8_t m_bPointsAvailable = 0;
  uint8_t m_bBusy = 0;  // busy with another click
  uint8_t m_bApprovedClick = 0;
  int32_t m_iApprovedTarget = -1;  // the approved click's target, by network id
  int32_t m_aiPartVariantCounts[kCharacterParts] = {};
  int32_t m_aiPartVariants[kCharacterParts] = {};
  int32_t m_aaiPendingVariations[kCharacterParts][3] = {};
  // The interface state the client sends and the server gives back.
  int32_t m_aiUiValues[2] = {};
  uint8_t m_abUiFlags[6] = {};
};

// Takes a party member out of play: hidden from the party (PartyHideMember), out of the world with
// its dug-in id kept, and the server told (NET_MSG_CHARACTER_DIG). Its dug-in flag is the caller's.
void PartyMemberDigIn(NPC_c* character);

// Builds a Player_c (character classes 8 and 9, animation setting 14) or an NPC_Walker_c (setting 2)
// of the tech name (cut to 63 characters), with its custom name, set up from its pers (the body
// mesh, animations, speeds, size and collision radius) and given its role-playing data, filled
// from the character table with the setup value and flag. Null when the pers cannot be locked or
// its body mesh cannot be had.
NPC_c* CreateCharacter(const char* techName, const char* customName, int32_t characterClass, float setupValue,
                       bool setupFlag);
// The pers of a character's name: the name itself, but "tel" is "tel2" once the main hero is in
// the party and the current map is "loc04heightmap.ls" or the hero has visited that map.
String_T<64> CharacterPersName(const char* name);
// Applies the pers to the character: its animations with the walk, run and turn factors, its size
// (non-players spread by up to 5 %), its animation capabilities and the pers's collision radius
// (the largest attack sphere of the body, else the body width).
void CharacterSetupFromPers(Pers_c* pers, NPC_c* character);
// Tests stand characters in for pers files: a name the test accepts whose pers cannot be loaded
// makes a character without a body. Null restores the default (the file system's
// "<tech name>.per", with no stand-ins).
using CharacterDefinitionTest_t = bool (*)(const char* techName);
void SetCharacterDefinitionTest(CharacterDefinitionTest_t test);
