// UINames.h -- small readings the windows share: the number at the end of an object's name
// ("belt_spell_3", "combo_dropzone_7"), how an item's class is used from the spell belt, and a
// party portrait's picture number by the character's tech name.
#pragma once
#include <cstdint>

// The position of the name's last underscore, or -1.
int32_t FindLastUnderscore(const char* name);
// The number the digits after the name's last underscore make, or -1 when no digit follows it
// (or there is no underscore). Callers that index by it check its range themselves.
int32_t NumberAfterLastUnderscore(const char* name);
// Whether the name's number is a spell-belt slot 0..9.
bool IsBeltSlotName(const char* name, int32_t* slot);

// How the spell belt takes an item of the class code: 4 a weapon (the single-bit codes 1 to
// 0x20000), 3 a wearable (the single-bit codes 0x40000 to 0x20000000, and 0x40000000 to
// 0x40000002), 2 a potion (0x40000003 and 0x40000004), -1 anything else.
int32_t ItemUsageKind(uint32_t classCode);

// The portrait picture number of a character by its tech name: the main hero's 1, then
// "predelnik" 2, "loy" 3, "reitor" 4, "tel" 5, "rada" 6, "tory" 7, "warrior_in_crimson" 8, any
// other 0.
int32_t PortraitIndexOfTechName(const char* techName, const char* heroTechName);
