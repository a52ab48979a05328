// CharacterFootprint.h -- a character's footprint on the navigation grid: marked where it stands,
// taken off while it moves, so that others path around a standing character.
//
// The footprint is the square of the character's stored collision radius r around its position:
// cells ceil(4 (x - r)) .. floor(4 (x + r)) by ceil(4 (z - r)) .. floor(4 (z + r)) of cost layer
// 0, each a count of the things over it. A mark raises each cell below 253 by one, a clear lowers
// each cell above 0 by one; cells of 254 (a saturated count) and 255 (blocked for good) are never
// touched, and the derived layers are grown again over the square widened by 4 cells. A character
// standing in a building marks that building's waypoints instead. The character's m_bGridMarked
// tells whether its mark is on, so marking twice changes the grid once. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

// Marks the footprint (mark 1) or takes it off (mark 0); nothing without a grid or when the
// character's flag already tells the same.
void NavGridMarkCharacter(NPC_c* character, int32_t mark);

// The stored collision radius of the character's pers (0 without a pers).
float CharacterStoredRadius(const NPC_c* character);

// The changes of footprints the grid took, for the tests of its callers.
struct CharacterFootprintRecord_t {
  int32_t m_iMarks = 0;
  int32_t m_iClears = 0;
};
CharacterFootprintRecord_t& GetCharacterFootprintRecord();
