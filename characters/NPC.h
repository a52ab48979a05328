// NPC.h -- the client's character, as far as replication goes: its network id and name, the owner
// test and exclusion flag of the replicate pass, its replicated own state, its role-playing part
// and the opaque bytes of its brains.
//
// A character is a reference-counted scene object. Its own state has a field table built when the
// first character is made; each character keeps the copy of what it last sent. Main thread only.
#pragma once
#include <cstdint>

#include "characters/NPC_Rpg.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "net/GameNetDataStateObject.h"
#include "net/ReplicateObjects.h"
#include "scene/SceneObject.h"

// Party flag bits.
enum NpcPartyFlag_t : uint8_t {
  NPC_PARTY_SELECTED = 2,
  NPC_PARTY_ACTIVE = 4,
  NPC_PARTY_FOCUS = 8,
};

class NPC_c : public SceneObject_c, public NPC_Rpg_c, public ReplicateCharacter_i {
 public:
  NPC_c(uint32_t networkId, const char* name);

  void OnTransformChanged() override {}

  // True for a character this client owns and replicates.
  virtual bool IsOwner() { return m_bOwnedHere != 0; }
  // Its own state or its role-playing data differs from what it sent last.
  virtual bool NeedsReplicate();

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  SceneObject_c* GetReplicateObject() override { return this; }
  int32_t GetReplicatePriority() override;
  // Writing: the send cycle of its own state (the time since the last send restarts when
  // something was written); reading: its own state's delta, applied.
  bool ReplicateState(GameReplicate_c* replicate) override;
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override {
    return NPC_Rpg_c::ReplicateRpgInfo(replicate);
  }
  // Writing: the brains' bytes; reading: the chunk's body becomes them.
  bool ReplicateBrains(GameReplicate_c* replicate) override;

  uint32_t m_uNetworkId;
  String_T<32> m_szName;
  uint8_t m_bOwnedHere = 1;
  uint8_t m_bExcluded = 0;  // left out of the replicate pass
  uint8_t m_bDugIn = 0;
  uint8_t m_uPartyFlags = 0;
  double m_dLastSendTime;  // engine seconds

  // The replicated own state.
  float m_afPosition[3] = {};
  float m_fDirection = 0.0f;
  int32_t m_iAnimationState = 0;
  uint8_t m_bRunning = 0;
  int32_t m_iTargetId = -1;
  int32_t m_aiWaypoints[10] = {};

  GrowArray_T<uint8_t, 1024> m_Brains;  // the brains' state, opaque here
  GameNetDataStateObject_T<NPC_c> m_NetState;
};
