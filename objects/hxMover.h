// hxMover.h -- a mover of the map on the client (the object class "hx_mover"): a mesh that moves
// between the states the level script gave it, each a rotation and a position.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "scene/SceneMeshObject.h"

class NPC_c;

// The states (poses) a mover holds at most; the game server keeps only a state below it.
constexpr int32_t kMoverMaxStates = 8;

struct hxMoverState_t {
  D3DXQUATERNION m_qRotation;
  D3DXVECTOR4 m_vPosition;
};

class hxMover_c : public SceneStaticMesh_c {
 public:
  // Takes over the instance; the class "hx_mover".
  explicit hxMover_c(MeshInstance_c* instance);

  // Appends a state; false when the mover holds kMoverMaxStates.
  bool AddState(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position);
  int32_t GetStateCount() const { return m_iStateCount; }
  // The current and the target state become the state, and the transform the state's rotation
  // and position. False, nothing changed, for a state outside the mover's states.
  bool SetStateImmediate(int32_t state);

  // A character uses the mover: one with a click script event fires it with the character as
  // its argument (through the characters' script link); false when nothing fires.
  bool OnClick(NPC_c* character);

  int32_t m_iCurrentState = 0;
  int32_t m_iTargetState = 0;
  uint8_t m_bUsable = 1;        // the controls offer it to the player
  String_T<64> m_szClickEvent;  // the client script event of a click; empty for none

 private:
  hxMoverState_t m_aStates[kMoverMaxStates] = {};
  int32_t m_iStateCount = 0;
};
