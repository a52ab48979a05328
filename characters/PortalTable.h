// PortalTable.h -- the portals between maps ("portals.csv"): one record per row, keyed by its
// lower-cased name and numbered by its row from 0. A character's states of the portals are in
// PortalStates.h.
//
// PortalTableLoad reads the table (a file that does not open leaves it empty); a reload of the
// file reads it again, and records handed out earlier stay alive, unchanged, until
// PortalTableFree (the current map's portal entries keep theirs). The first row of a name is kept.
// Main thread only.
#pragma once
#include <cstdint>

#include "characters/PortalStates.h"

struct PortalRecord_t {
  int32_t m_iIndex;         // the row, from 0: the portal's id
  char m_szName[64];        // the key
  char m_szPortalName[64];  // the portal object on its map
  char m_szMapName[32];     // the map the portal leads to
  uint8_t m_bLocked;
  uint8_t m_bPortal;
  uint8_t m_bInitial;
};

// Empties the table and reads the file; the reload of the file is registered once, however often
// this runs.
void PortalTableLoad(const char* fileName = "portals.csv");
// Frees every record, those replaced by reloads too, and stops reloading the table.
void PortalTableFree();

// The record of the name in any case (63 characters at most), or null.
const PortalRecord_t* PortalInfoFind(const char* name);
// The record after the one given in the table's order (the first for null), or null.
const PortalRecord_t* PortalInfoNext(const PortalRecord_t* previous);
// The record whose id is the index, found by walking the table; null for -1 or when none has it.
const PortalRecord_t* PortalInfoFindById(int32_t index);
