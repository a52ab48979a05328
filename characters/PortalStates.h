// PortalStates.h -- a player character's states of the portals it has met: visited, and locked
// or open for it; and their saved form.
//
// A state names its portal by the portal record's index in "portals.csv" and is made on first
// use from the record's lock default. An index that no row has (the table changed since the
// states were saved) stays as it was: the state is saved again unchanged, but finds pass it over.
// The states belong to the character's role-playing data. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class Serializeable_c;
struct PortalRecord_t;

struct PortalState_t {
  int32_t m_iPortal;  // the portal record's index
  uint8_t m_bVisited;
  uint8_t m_bLocked;
};

using PortalStates_t = GrowArray_T<PortalState_t, 16>;

// The character's state of the portal, appended {not visited, locked as the record's default}
// when missing; null without a record (a name not in "portals.csv").
PortalState_t* PortalStateGet(PortalStates_t* states, const PortalRecord_t* portal);
PortalState_t* PortalStateGet(const char* name, PortalStates_t* states);
// Without a state the record's default; an unknown portal counts as locked.
bool PortalIsLocked(PortalStates_t* states, const char* name);
// False without a state.
bool PortalIsVisited(const char* name, PortalStates_t* states);
void PortalStatesClear(PortalStates_t* states);

// The saved form: u8 present (always 1 when writing), u32 count, then per state u32 portal index,
// u8 locked, u8 visited. Reading appends the states; a count the bytes left cannot hold is the
// stream's error.
bool PortalStatesTransfer(Serializeable_c* stream, PortalStates_t* states);
