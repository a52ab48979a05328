// KeptEffect.h -- a scene effect a character keeps a reference on: taken as it is made, and
// dropped, out of the world unless its own end took it already.
#pragma once
#include "HXParticles/SceneFx.h"
#include "scene/SceneObject.h"

// The effect is kept in the slot, updated even out of view; nothing for null.
inline void KeptEffectKeep(SceneFx_c*& slot, SceneFx_c* effect) {
  if (!effect) return;
  effect->AddRef();
  effect->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  slot = effect;
}

// The kept effect leaves the world (unless its end took it already) and the reference goes.
inline void KeptEffectDrop(SceneFx_c*& slot) {
  if (!slot) return;
  SceneFx_c* gone = slot;
  slot = nullptr;
  gone->m_uFlags &= ~SCENE_OBJECT_ALWAYS_UPDATED;
  if (!(gone->m_uFlags & SCENE_OBJECT_REMOVED)) SceneRemoveObject(gone);
  gone->Release();
}
