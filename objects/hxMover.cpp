// hxMover.cpp -- the client's movers, their states and their moves.
#include "objects/hxMover.h"

#include "characters/CharacterLinks.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/LuaFuncArgs.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "scene/MeshInstance.h"
#include "scene/SceneFrame.h"
#include "sound/FMSample.h"

hxMover_c::hxMover_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_mover")) {
  D3DXMatrixIdentity(&m_mState);
  D3DXMatrixIdentity(&m_mBase);
}

hxMover_c::~hxMover_c() {
  // Its id goes back to the table, unless the table holds another object under it.
  const auto id = static_cast<uint32_t>(m_iId);
  if (m_iId != -1 && ObjectIdFind(OBJECT_IDS_MOVERS, id) == this) ObjectIdUnregister(OBJECT_IDS_MOVERS, id);
  for (int32_t i = 0; i < m_iStateCount; ++i) {
    if (m_aStates[i].m_pArrivalSound) SoundInfoReleaseSamples(m_aStates[i].m_pArrivalSound);
    if (m_aStates[i].m_pDepartureSound) SoundInfoReleaseSamples(m_aStates[i].m_pDepartureSound);
  }
}

hxMover_c* hxMover_c::CreateByName(const char* meshName) {
  if (!meshName || !*meshName) return nullptr;
  MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
  return instance ? new hxMover_c(instance) : nullptr;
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

void hxMover_c::PoseAt(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position) {
  m_qCurrent = rotation;
  m_vCurrent = position;
  D3DXMatrixRotationQuaternion(&m_mState, &m_qCurrent);
  m_mState._41 = m_vCurrent.x;
  m_mState._42 = m_vCurrent.y;
  m_mState._43 = m_vCurrent.z;
}

bool hxMover_c::SetStateImmediate(int32_t state) {
  if (state < 0 || state >= m_iStateCount) return false;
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
  if (state < 0 || state >= m_iStateCount) return;
  if (!m_bMoving) {
    if (state == m_iCurrentState) return;
    m_qFrom = m_aStates[m_iCurrentState].m_qRotation;
    m_vFrom = m_aStates[m_iCurrentState].m_vPosition;
    m_iTargetState = state;
    m_bMoving = true;
    m_fProgress = 0.0f;
    if (g_pGameClient) {
      NetMsgMoverState_t message = {};
      message.m_uId = NET_MSG_MOVER_STATE;
      message.m_iMover = m_iId;
      message.m_iState = m_iTargetState;
      g_pGameClient->SendMessage(&message);
    }
  } else {
    if (state == m_iTargetState) return;
    // Turned from where the mover is now.
    m_qFrom = m_qCurrent;
    m_vFrom = m_vCurrent;
    m_iTargetState = state;
    m_dMoveTime = 0.0;
    m_fProgress = m_fProgressTarget = 0.0f;
  }
  const double time = m_aStates[state].m_dMoveTime;
  m_fProgressTarget = 1.0f;
  if (time <= 0.0) {
    m_dMoveTime = 0.0;
    m_fProgress = 1.0f;
  } else {
    m_dMoveTime = time;
    m_fSpeed = static_cast<float>((1.0 - m_fProgress) / time);
  }
}

void hxMover_c::SetBase(const D3DXMATRIX& base) {
  m_mBase = base;
  ApplyTransform();
}

void hxMover_c::ApplyTransform() {
  D3DXMATRIX transform;
  D3DXMatrixMultiply(&transform, &m_mState, &m_mBase);
  SetTransform(transform);
  if (IsLinked()) WorldUpdateObject(this);
}

void hxMover_c::Update(double timeStep) {
  SceneStaticMesh_c::Update(timeStep);
  if (!m_bMoving) return;
  if (m_dMoveTime > 0.0) {
    if (timeStep >= m_dMoveTime) {
      m_dMoveTime = 0.0;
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
  if (m_dMoveTime <= 0.0) {
    m_bMoving = false;
    m_iCurrentState = m_iTargetState;
    m_fProgress = m_fProgressTarget = 0.0f;
  }
  ApplyTransform();
}

void hxMover_c::UpdateInList(double timeStep) {
  const uint32_t frame = SceneGetUpdateCounter();
  if (m_uFrameStamp == frame) return;
  m_uFrameStamp = frame;
  Update(timeStep);
}

bool hxMover_c::OnClick(NPC_c* character) {
  if (m_szClickEvent.IsEmpty() || !g_CharacterLinks.m_pfnClientRaiseEvent) return false;
  LuaFuncArgs_c arguments;
  arguments.AddNPC(character);
  g_CharacterLinks.m_pfnClientRaiseEvent(m_szClickEvent.Get(), &arguments);
  return true;
}
