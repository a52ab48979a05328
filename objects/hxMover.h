// hxMover.h -- a mover of the map on the client (the object class "hx_mover"): a mesh that moves
// between the states the level script gave it, each a rotation and a position.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneMeshObject.h"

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

  int32_t m_iCurrentState = 0;
  int32_t m_iTargetState = 0;

 private:
  hxMoverState_t m_aStates[kMoverMaxStates] = {};
  int32_t m_iStateCount = 0;
};
