// PortalStates.cpp -- a character's portal states and their saved form.
#include "characters/PortalStates.h"

#include "characters/PortalTable.h"
#include "core/Serialize.h"

namespace {
// The bytes of one saved state: index, locked, visited.
constexpr uint32_t kStateBytes = 4 + 1 + 1;

// The state of the record's portal, or null.
PortalState_t* Find(PortalStates_t* states, const PortalRecord_t* portal) {
  // A null portal is an ordinary input here, since PortalIsVisited passes on the result of a
  // failed name lookup unchecked.
  if (!states || !portal) return nullptr;
  for (PortalState_t& state : *states)
    if (state.m_iPortal == portal->m_iIndex) return &state;
  return nullptr;
}
}  // namespace

PortalState_t* PortalStateGet(PortalStates_t* states, const PortalRecord_t* portal) {
  if (!states || !portal) return nullptr;
  if (PortalState_t* state = Find(states, portal)) return state;
  // The values follow the struct's field order: index, visited (0), locked. The pointer returned
  // below leads into the array itself, so it should not be kept across a later push or clear.
  const int index = states->Push(PortalState_t{portal->m_iIndex, 0, portal->m_bLocked});
  return &(*states)[index];
}

PortalState_t* PortalStateGet(const char* name, PortalStates_t* states) {
  return PortalStateGet(states, name ? PortalInfoFind(name) : nullptr);
}

bool PortalIsLocked(PortalStates_t* states, const char* name) {
  const PortalRecord_t* portal = name ? PortalInfoFind(name) : nullptr;
  if (!portal) return true;
  // The character's own state overrides the record's default. Asking makes no state, unlike
  // PortalStateGet.
  if (const PortalState_t* state = Find(states, portal)) return state->m_bLocked != 0;
  return portal->m_bLocked != 0;
}

bool PortalIsVisited(const char* name, PortalStates_t* states) {
  const PortalState_t* state = Find(states, name ? PortalInfoFind(name) : nullptr);
  return state && state->m_bVisited != 0;
}

void PortalStatesClear(PortalStates_t* states) {
  if (states) states->Free();
}

bool PortalStatesTransfer(Serializeable_c* stream, PortalStates_t* states) {
  uint8_t present = 1;
  if (!stream->TransferValue(present)) return false;
  // A present byte of 0 ends the block: nothing more is read and the states stay as they were.
  if (!present) return true;
  // This value matters only when writing; reading overwrites it.
  uint32_t count = static_cast<uint32_t>(states->Count());
  if (!stream->TransferValue(count)) return false;
  if (!stream->IsReading()) {
    for (PortalState_t& state : *states) {
      uint32_t portal = static_cast<uint32_t>(state.m_iPortal);
      if (!stream->TransferValue(portal) || !stream->TransferValue(state.m_bLocked) ||
          !stream->TransferValue(state.m_bVisited))
        return false;
    }
    return true;
  }
  // Checked before the loop so that a damaged count cannot drive it: 100 states need 600 bytes.
  if (!stream->CheckCount(count, kStateBytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t portal = 0;
    PortalState_t state = {};
    // The order of the fields must match the writing branch above.
    if (!stream->TransferValue(portal) || !stream->TransferValue(state.m_bLocked) ||
        !stream->TransferValue(state.m_bVisited))
      return false;
    state.m_iPortal = static_cast<int32_t>(portal);
    // Appended without a search for duplicates. Find returns the first match, so a state already
    // in the array would hide the one read for the same portal.
    states->Push(state);
  }
  return true;
}
