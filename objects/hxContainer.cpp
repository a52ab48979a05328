// hxContainer.cpp -- the client's containers: idle effects, the broken mesh and the footprint.
#include "objects/hxContainer.h"

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "core/CurrentWorld.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneAttachment.h"

namespace {
// The frames per second of a breaking animation.
constexpr float kBrokenAnimationFps = 30.0f;
}  // namespace

hxContainer_c::hxContainer_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_container")) {}

hxContainer_c::~hxContainer_c() {
  for (SceneObject_c* effect : m_IdleEffects) effect->Release();
  m_IdleEffects.Free();
  SetBroken(nullptr, nullptr);
}

void hxContainer_c::AddIdleEffect(SceneObject_c* effect) {
  effect->AddRef();
  m_IdleEffects.Push(effect);
}

void hxContainer_c::RemoveIdleEffects() {
  // The chain is emptied before the effects go, so an effect's end cannot meet it again.
  GrowArray_T<SceneObject_c*, 4> effects;
  for (SceneObject_c* effect : m_IdleEffects) effects.Push(effect);
  m_IdleEffects.Empty();
  for (SceneObject_c* effect : effects) {
    WorldDeleteObject(effect);
    effect->Release();
  }
}

void hxContainer_c::RemoveBossEffect() {
  const int32_t slot = FxSlotGetIndex("BOSS_CONTAINER", true);
  if (slot < 0 || slot >= kEffectSlots) return;
  if (SceneSpotlitObject_c* effect = m_apEffectSlots[slot]) SceneRemoveObject(effect);
}

void hxContainer_c::SetBroken(MeshInstance_c* instance, Animation_c* animation) {
  if (m_pBrokenInstance && m_pBrokenInstance != instance) m_pBrokenInstance->Release();
  if (m_pBrokenAnimation && m_pBrokenAnimation != animation) m_pBrokenAnimation->Destroy();
  m_pBrokenInstance = instance;
  m_pBrokenAnimation = animation;
}

bool hxContainer_c::ShowBroken() {
  if (!m_pBrokenInstance) return false;
  const D3DXMATRIX transform = GetTransform();
  if (m_pInstance) m_pInstance->Release();
  m_pInstance = m_pBrokenInstance;
  m_pBrokenInstance = nullptr;
  m_pInstance->SetTransform(&transform);
  if (Animation_c* animation = m_pBrokenAnimation) {
    m_pBrokenAnimation = nullptr;
    // A break plays once: the animation's playback mode and frame both go back to 0.
    if (SetAnimation(animation, kBrokenAnimationFps, false)) {
      animation->SetPlaybackMode(ANIM_PLAY_ONCE);
      animation->SetFrame(0.0f);
    }
  }
  return true;
}

void hxContainer_c::UpdateNavFootprint(bool viaBuilding) {
  ++m_iFootprintUpdates;
  AddToNavGridLayer4(viaBuilding);
}

void hxContainer_c::RemoveFromWorld() { RemoveCollision(); }

void hxContainer_c::DetachSounds() {
  while (m_pAttachedEmitters) SceneAttachNodeReturn(SceneAttachNodeFromObjectLink(m_pAttachedEmitters));
}
