// GameNetDataClass.cpp -- the descriptors' state makers and the shared boolean descriptor.
#include "net/GameNetDataClass.h"

#include "net/GameNetDataState.h"

namespace {
// Turns a descriptor's count, range and step into a new state object, either with no storage given
// or over marks and values the caller supplies. The shared boolean is constant-initialised, so
// GetShared is usable even while other globals are being constructed.
constinit GameNetDataClassBoolean_c g_SharedBoolean;
}  // namespace

GameNetDataClassBoolean_c* GameNetDataClassBoolean_c::GetShared() { return &g_SharedBoolean; }

GameNetDataState_c* GameNetDataClassBoolean_c::CreateState() { return new GameNetDataStateBoolean_c; }

GameNetDataState_c* GameNetDataClassInt_c::CreateState() {
  return new GameNetDataStateInt_c(m_iCount, m_iMinimum, m_iMaximum);
}

GameNetDataState_c* GameNetDataClassFloat_c::CreateState() {
  return new GameNetDataStateFloat_c(m_iCount, m_fMinimum, m_fMaximum, m_fStep);
}

GameNetDataState_c* GameNetDataClassBoolean_c::CreateStateOver(uint8_t* marks, void* known) {
  return new GameNetDataStateBoolean_c(marks, static_cast<uint8_t*>(known));
}

// The caller's block must hold m_iCount marks and, aligned for int32_t, as many values: a count of
// 3 needs 3 mark bytes and 12 value bytes.
GameNetDataState_c* GameNetDataClassInt_c::CreateStateOver(uint8_t* marks, void* known) {
  return new GameNetDataStateInt_c(m_iCount, m_iMinimum, m_iMaximum, marks, static_cast<int32_t*>(known));
}

GameNetDataState_c* GameNetDataClassFloat_c::CreateStateOver(uint8_t* marks, void* known) {
  return new GameNetDataStateFloat_c(m_iCount, m_fMinimum, m_fMaximum, m_fStep, marks,
                                     static_cast<float*>(known));
}
