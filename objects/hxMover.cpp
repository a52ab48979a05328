// hxMover.cpp -- the client's movers, their states and their moves.
#include "objects/hxMover.h"

#include <strings.h>


#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/EventHandler.h"
#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"
#include "core/Path.h"
#include "core/String.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "scene/Animation.h"
#include "scene/ColMesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneFrame.h"
#include "scene/SceneSound.h"
#include "scene/SceneWorld.h"
#include "sound/FMSample.h"

namespace {
// Moves a mesh between up to eight poses and keeps its transform equal to the current pose times
// the base matrix. GoToState records the start pose, the target, the time left and the speed;
// Update then advances the progress, blends the pose, looks for a character in the way and either
// commits the step or rolls it back. SetStateImmediate sets the pose without a blend. Collision
// leaves the world when a move starts from a state that has it and returns on arrival in one that
// has it.
constexpr float kMoverAnimationFps = 30.0f;
}  // namespace

hxMover_c::hxMover_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_mover")) {
  D3DXMatrixIdentity(&m_mState);
  D3DXMatrixIdentity(&m_mBase);
  m_uRenderFlags |= kMoverRenderFlag;
}

hxMover_c::~hxMover_c() {
  // Its id goes back to the table, unless the table holds another object under it.
  const auto id = static_cast<uint32_t>(m_iId);
  if (m_iId != -1 && ObjectIdFind(OBJECT_IDS_MOVERS, id) == this) ObjectIdUnregister(OBJECT_IDS_MOVERS, id);
  for (hxMoverState_t& state : m_aStates) {
    if (state.m_pArrivalSound) SoundInfoReleaseSamples(state.m_pArrivalSound);
    if (state.m_pDepartureSound) SoundInfoReleaseSamples(state.m_pDepartureSound);
  }
}

hxMover_c* hxMover_c::CreateByName(const char* meshName) {
  if (!meshName || !*meshName) return nullptr;
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  if (!instance) return nullptr;
  auto* mover = new hxMover_c(instance);
  String256_c extension;
  // The comparison ignores case, so "Gate.HXA" looks for "Gate.bsa" too. When no animation can be
  // made the mover is still returned, without one.
  if (strcasecmp(PathGetExtension(meshName, extension).Get(), ".hxa") == 0) {
    String256_c animation(meshName);
    PathSetExtension(animation, ".bsa");
    if (Animation_c* made = AnimationCreate(animation.Get())) mover->SetAnimation(made, kMoverAnimationFps, false);
  }
  return mover;
}

bool hxMover_c::AddState(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position) {
  hxMoverState_t state;
  state.m_qRotation = rotation;
  state.m_vPosition = position;
  return AddState(state);
}

bool hxMover_c::AddState(const hxMoverState_t& state) {
  if (m_iStateCount >= kMoverMaxStates) return false;
  m_aStates[m_iStateCount++] = state;
  return true;
}

const hxMoverState_t* hxMover_c::GetState(int32_t state) const {
  return state >= 0 && state < m_iStateCount ? &m_aStates[state] : nullptr;
}

bool hxMover_c::ValidState(int32_t state, const char* operation) const {
  // The bound is the size of the array, not m_iStateCount. With two states added, state 5 passes
  // here and uses its default pose and one-second move time, while GetState(5) returns null.
  if (state >= 0 && state < kMoverMaxStates) return true;
  Warning("mover %d has no state %d [%s]", m_iId, state, operation);
  return false;
}

void hxMover_c::PoseAt(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position) {
  m_qCurrent = rotation;
  m_vCurrent = position;
  D3DXMatrixRotationQuaternion(&m_mState, &m_qCurrent);
  // The rotation call fills the whole matrix and leaves no translation, so the position has to be
  // written after it.
  m_mState._41 = m_vCurrent.x;
  m_mState._42 = m_vCurrent.y;
  m_mState._43 = m_vCurrent.z;
}

bool hxMover_c::SetStateImmediate(int32_t state) {
  if (!ValidState(state, "SetStateImmediate")) return false;
  m_iCurrentState = m_iTargetState = state;
  m_bMoving = false;
  m_dMoveTime = 0.0;
  m_fProgress = m_fProgressTarget = 0.0f;
  m_qFrom = m_aStates[state].m_qRotation;
  m_vFrom = m_aStates[state].m_vPosition;
  PoseAt(m_qFrom, m_vFrom);
  ApplyTransform();
  return true;
}

void hxMover_c::GoToState(int32_t state) {
  if (!ValidState(state, "GoToState")) return;
  if (!m_bMoving) {
    if (state == m_iCurrentState) return;
    const hxMoverState_t& from = m_aStates[m_iCurrentState];
    m_qFrom = from.m_qRotation;
    m_vFrom = from.m_vPosition;
    m_iTargetState = state;
    m_bMoving = true;
    m_fProgress = 0.0f;
    PlaySound(from.m_pDepartureSound);
    // The way is open while it moves.
    if (from.m_bCollision) RemoveCollision();
    SetMovingFlag(true);
  } else {
    if (state == m_iTargetState) return;
    // Turned from where the mover is now.
    m_qFrom = m_qCurrent;
    m_vFrom = m_vCurrent;
    m_iTargetState = state;
    // The progress starts again at 0 from the present pose, so a turned move takes the full time
    // of its new target, however short the way left is.
    m_dMoveTime = 0.0;
    m_fProgress = m_fProgressTarget = 0.0f;
  }
  // The server keeps the state each move heads for, a turned one too, so that a saved game
  // finds the mover where it went.
  if (g_pGameClient) {
    NetMsgMoverState_t message = {};
    message.m_uId = NET_MSG_MOVER_STATE;
    message.m_iMover = m_iId;
    message.m_iState = m_iTargetState;
    g_pGameClient->SendMessage(&message);
  }
  // The time belongs to the state being entered, not to the one being left.
  const double time = m_aStates[state].m_dMoveTime;
  m_fProgressTarget = 1.0f;
  if (!(time > 0.0)) {
    // At once (a time that is no number too): the next update ends the move.
    m_dMoveTime = 0.0;
    m_fProgress = 1.0f;
  } else {
    m_dMoveTime = time;
    // This is progress per second: a move of 2 seconds from progress 0 gets 0.5, so a frame of 0.1
    // seconds adds 0.05.
    m_fSpeed = static_cast<float>((1.0 - m_fProgress) / time);
  }
}

void hxMover_c::PlaySound(SoundInfoTable_c* sound) {
  // A state without a sound passes null here, and an emitter that cannot be made is passed over,
  // so a missing sound does not stop a move.
  if (!sound) return;
  SceneSound_c* emitter = SceneSoundCreateByName(sound->GetName());
  if (!emitter) return;
  WorldAddObject(emitter);
  emitter->AttachTo(this);
  emitter->SetAutoDelete(true);
  emitter->Play();
  emitter->Release();
}

void hxMover_c::SetMovingFlag(bool moving) {
  const uint32_t flags = moving ? m_uRenderFlags | kMoverRenderMoving : m_uRenderFlags & ~kMoverRenderMoving;
  if (flags != m_uRenderFlags) SetRenderFlags(flags);
}

void hxMover_c::SetBase(const D3DXMATRIX& base) {
  m_mBase = base;
  ApplyTransform();
}

void hxMover_c::ApplyTransform() {
  D3DXMATRIX transform;
  // D3DX matrices act on row vectors, so the left one applies first: the pose turns and shifts the
  // mesh in the base's space, then the base places it in the map.
  D3DXMatrixMultiply(&transform, &m_mState, &m_mBase);
  SetTransform(transform);
  if (IsLinked()) WorldUpdateObject(this);
}

void hxMover_c::Update(double timeStep) {
  SceneAnimMesh_c::Update(timeStep);
  if (m_bFirstUpdate) {
    // This waits for the first update because states are added, or read from a stream, only after
    // construction, when the constructor cannot yet know whether the resting state has collision.
    if (m_aStates[m_iCurrentState].m_bCollision) AddCollision();
    m_bFirstUpdate = false;
  }
  if (!m_bMoving) return;
  // Everything the step below changes is copied first, so that a blocked frame can be undone
  // whole. Progress and time left must go back together, or the mover would reach its end time
  // before covering the way.
  const float savedProgress = m_fProgress;
  const double savedMoveTime = m_dMoveTime;
  const D3DXQUATERNION savedRotation = m_qCurrent;
  const D3DXVECTOR4 savedPosition = m_vCurrent;
  const D3DXMATRIX savedState = m_mState;
  if (m_dMoveTime > 0.0) {
    if (timeStep >= m_dMoveTime) {
      m_dMoveTime = 0.0;
      // The last step takes the target progress instead of adding to it, so rounding or a long
      // frame cannot overshoot: with 0.05 seconds left and a step of 0.1, the progress becomes
      // exactly 1.
      m_fProgress = m_fProgressTarget;
    } else {
      m_dMoveTime -= timeStep;
      m_fProgress += static_cast<float>(timeStep) * m_fSpeed;
    }
  }
  const hxMoverState_t& target = m_aStates[m_iTargetState];
  const float p = m_fProgress;
  D3DXQUATERNION rotation;
  D3DXQuaternionSlerp(&rotation, &m_qFrom, &target.m_qRotation, p);
  const D3DXVECTOR4 position(m_vFrom.x + p * (target.m_vPosition.x - m_vFrom.x),
                             m_vFrom.y + p * (target.m_vPosition.y - m_vFrom.y),
                             m_vFrom.z + p * (target.m_vPosition.z - m_vFrom.z), 1.0f);
  PoseAt(rotation, position);
  D3DXMATRIX transform;
  // The new placement is only tried here. GetTransform() still gives the last one applied, which
  // the carry below needs for comparison.
  D3DXMatrixMultiply(&transform, &m_mState, &m_mBase);
  if (NPC_c* blocker = FindBlockingCharacter(transform)) {
    // Where the mover would have carried the point the character stands on.
    const D3DXMATRIX& previous = GetTransform();
    D3DXMATRIX back, step;
    D3DXVECTOR4 carried(0.0f, 0.0f, 0.0f, 0.0f);
    if (D3DXMatrixInverse(&back, nullptr, &previous)) {
      // Undoing the old placement and applying the new one gives the motion of this step alone.
      // For a mover sliding 0.2 along x, the character's origin is carried by (0.2, 0, 0); for a
      // turning one the result depends on where the character stands. If the old placement has no
      // inverse, the carry stays zero.
      D3DXMatrixMultiply(&step, &back, &transform);
      const D3DXMATRIX& at = blocker->GetTransform();
      const D3DXVECTOR3 point(at._41, at._42, at._43);
      D3DXVECTOR4 moved;
      D3DXVec3Transform(&moved, &point, &step);
      carried = D3DXVECTOR4(moved.x - point.x, moved.y - point.y, moved.z - point.z, 0.0f);
    }
    blocker->OnMoverContact(this, m_bPushesCharacters != 0, carried);
    m_fProgress = savedProgress;
    m_dMoveTime = savedMoveTime;
    m_qCurrent = savedRotation;
    m_vCurrent = savedPosition;
    m_mState = savedState;
    return;
  }
  // No time left means arrival, which also covers a move that GoToState set to end at once.
  if (m_dMoveTime <= 0.0) {
    PlaySound(target.m_pArrivalSound);
    m_bMoving = false;
    SetMovingFlag(false);
    m_iCurrentState = m_iTargetState;
    m_fProgress = m_fProgressTarget = 0.0f;
    // The final transform is applied before the collision goes back in, so the mover is already at
    // its resting place by then.
    ApplyTransform();
    if (target.m_bCollision) AddCollision();
    return;
  }
  ApplyTransform();
}

NPC_c* hxMover_c::FindBlockingCharacter(const D3DXMATRIX& transform) const {
  SceneWorld_c* world = g_pSceneWorld;
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  // With no collision mesh, world, actor class or tile index there is nothing to test against, and
  // the mover counts as unblocked.
  if (!m_pColMesh || !world || !actors || !world->GetTileIndex()) return nullptr;
  D3DXMATRIX inverse;
  if (!D3DXMatrixInverse(&inverse, nullptr, &transform)) return nullptr;
  D3DXVECTOR4 centre;
  GetCenter(&centre);
  SceneObject_c* found[kMoverMaxBlockers];
  const BoundingSphere_t reach(centre, GetRadius());
  const int32_t count = world->FindObjectsInSphere(reach, found, kMoverMaxBlockers, actors->m_uMask);
  for (int32_t i = 0; i < count; ++i) {
    auto* character = dynamic_cast<NPC_c*>(found[i]);
    int spheres = 0;
    // A found object that is no NPC_c leaves body null, which skips the inner loop.
    const BoundingSphere_t* body = character ? character->GetCollisionSpheres(&spheres) : nullptr;
    for (int j = 0; body && j < spheres; ++j) {
      BoundingSphere_t local;
      // The body sphere is brought into the mover's local space to meet the collision mesh there.
      // One inverse thus serves every character, and the mesh itself need not be transformed.
      SphereTransformScaled(&local, &body[j], &inverse);
      if (ColMeshTestSphere(&local, m_pColMesh, 0xFFFFFFFFu, nullptr)) return character;
    }
  }
  return nullptr;
}

void hxMover_c::UpdateInList(double timeStep) {
  const uint32_t frame = SceneGetUpdateCounter();
  // The mover can be reached more than once in a frame; without the stamp a second call here would
  // step the move again and run it too fast.
  if (m_uFrameStamp == frame) return;
  m_uFrameStamp = frame;
  Update(timeStep);
}

bool hxMover_c::Click(NPC_c* character) {
  ScriptSystem_c* scripts = g_pGameClient ? g_pGameClient->m_pScripts : nullptr;
  if (m_szClickEvent.IsEmpty() || !scripts) return false;
  String64_c name;
  // An event "OnGate" in state 1 fires "OnGate1". During a move the number is still that of the
  // state being left, since Update changes m_iCurrentState only on arrival.
  name.Format("%s%d", m_szClickEvent.Get(), m_iCurrentState);
  LuaFuncArgs_c arguments;
  arguments.AddNPC(character);
  arguments.AddInt(m_iCurrentState);
  scripts->HandleEvent(ScriptEventMake(name, static_cast<uint32_t>(m_iClickEventScope)), &arguments);
  return true;
}
