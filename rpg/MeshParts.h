// MeshParts.h -- the body parts of character meshes ("meshparts.rpg"): a list of part names with
// their magic slot numbers, whose positions are the body-part indexes of the equipment code.
//
// A row gives a part when its "bodypart" reads as a non-zero integer; the part takes the row's key
// as its name and "magicslot" as its slot (0 without one). The first row of a name wins. Read at
// the role-playing module's start, freed at its stop. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct MeshPart_t {
  String256_c m_szName;
  int32_t m_iMagicSlot;
};

// Reads the file (whitespace-separated, with its "@head" row) into the list, emptied first; false
// (the list empty) when it does not open.
bool MeshPartsLoad(const char* fileName);
// The position of the part of the name (compared without regard to case), or -1.
int32_t MeshPartIndex(const char* name);
const MeshPart_t* MeshPartAt(int32_t index);
// The number of parts, which every character's role-playing data copies.
int32_t MeshPartCount();
void MeshPartsFree();
