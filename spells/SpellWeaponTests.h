// SpellWeaponTests.h -- what a caster must wear for the strikes and shots that need an item: the
// first worn weapon (or shield) of its inventory and the tests over it.
//
// Main thread only.
#pragma once
#include <cstdint>

class NPC_c;
class hxItem_c;

// The first of the character's 200 inventory entries that holds an item worn in a slot whose flags
// include the slot (an EQUIP_SLOT_ bit); none when no entry qualifies or for no character. The
// entry's item is none when it is not a client item.
bool CharacterWornItem(const NPC_c* character, int32_t slot, const hxItem_c** item);
// The item class bits of that item; 0 without one or without its class.
uint32_t CharacterWornClasses(const NPC_c* character, int32_t slot);
// The weapon test: a required mask of 0 passes, else the first worn weapon shares a class bit
// with the mask. A caster whose record's strategy is BEAST passes when beasts are let through.
// No caster fails.
bool CasterWeaponFits(const NPC_c* caster, uint32_t requiredClasses, bool beastsPass);
// The shield test: the first worn shield's classes are exactly AC_SHIELD. No caster fails.
bool CasterHoldsShield(const NPC_c* caster);
