// PortalStates.h -- a player character's states of the portals it has met: visited, and locked
// or open for it.
//
// A state names its portal by the portal record's index; the game flow's portal table (which
// lies above this layer) makes and reads them. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

struct PortalState_t {
  int32_t m_iPortal;  // the portal record's index
  uint8_t m_bVisited;
  uint8_t m_bLocked;
};

using PortalStates_t = GrowArray_T<PortalState_t, 16>;
