// CharacterFootprint.h -- a character's footprint on the navigation grid: marked where it stands,
// taken off while it moves.
//
// For now the mark is the character's flag and a count the tests read; the cells (or the
// waypoint of the building it stands on) come with the characters' placement. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

// Marks the footprint (mark 1) or takes it off (mark 0).
void NavGridMarkCharacter(NPC_c* character, int32_t mark);

struct CharacterFootprintRecord_t {
  int32_t m_iMarks = 0;
  int32_t m_iClears = 0;
};
CharacterFootprintRecord_t& GetCharacterFootprintRecord();
