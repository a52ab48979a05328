// hxMover.cpp -- the client's movers and their states.
#include "objects/hxMover.h"

#include "characters/CharacterLinks.h"
#include "core/CurrentWorld.h"
#include "core/LuaFuncArgs.h"

hxMover_c::hxMover_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_mover")) {}

bool hxMover_c::AddState(const D3DXQUATERNION& rotation, const D3DXVECTOR4& position) {
  if (m_iStateCount >= kMoverMaxStates) return false;
  m_aStates[m_iStateCount++] = hxMoverState_t{rotation, position};
  return true;
}

bool hxMover_c::SetStateImmediate(int32_t state) {
  if (state < 0 || state >= m_iStateCount) return false;
  m_iCurrentState = m_iTargetState = state;
  const hxMoverState_t& target = m_aStates[state];
  D3DXMATRIX transform;
  D3DXMatrixRotationQuaternion(&transform, &target.m_qRotation);
  transform._41 = target.m_vPosition.x;
  transform._42 = target.m_vPosition.y;
  transform._43 = target.m_vPosition.z;
  SetTransform(transform);
  if (IsLinked()) WorldUpdateObject(this);
  return true;
}

bool hxMover_c::OnClick(NPC_c* character) {
  if (m_szClickEvent.IsEmpty() || !g_CharacterLinks.m_pfnClientRaiseEvent) return false;
  LuaFuncArgs_c arguments;
  arguments.AddNPC(character);
  g_CharacterLinks.m_pfnClientRaiseEvent(m_szClickEvent.Get(), &arguments);
  return true;
}
