// hxContainer.h -- a container of the map on the client (the object class "hx_container"): a mesh
// that breaks, its idle effects, the broken mesh and animation that take its place, and the
// destruction that shows what lay inside.
//
// The container holds a reference on each idle effect and owns its broken mesh instance and
// animation until they take the current ones' place, which they do once. The client's container
// table files it by network id; whoever deletes it takes it out of the table first. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "scene/SceneMeshObject.h"

class Animation_c;

class hxContainer_c : public SceneAnimMesh_c {
 public:
  // Takes over the instance; the class "hx_container".
  explicit hxContainer_c(MeshInstance_c* instance);
  // Releases the idle effects and the broken parts it still holds.
  ~hxContainer_c() override;

  // The container holds the effect (a reference of its own is taken).
  void AddIdleEffect(SceneObject_c* effect);
  // Each idle effect deleted from the current world and released; the chain is empty after, so
  // nothing is released twice.
  void RemoveIdleEffects();
  int32_t GetIdleEffectCount() const { return m_IdleEffects.Count(); }

  // The scene effect in the container's "BOSS_CONTAINER" effect slot, when it has one, deleted
  // from the current world (the effect's end clears the slot).
  void RemoveBossEffect();

  // Takes over the broken mesh instance and animation (either may be null), releasing earlier
  // ones.
  void SetBroken(MeshInstance_c* instance, Animation_c* animation);
  MeshInstance_c* GetBrokenInstance() const { return m_pBrokenInstance; }
  // The broken mesh takes the current one's place at the current transform (the current instance
  // released) and the broken animation is set on it, to play once from its first frame; the
  // container holds neither afterwards. False, nothing changed, without a broken mesh.
  bool ShowBroken();

  // The container's footprint on the navigation grid refreshed (through its building when asked
  // and it has one).
  void UpdateNavFootprint(bool viaBuilding);
  // The container's entry in the collision world is given up.
  void RemoveFromWorld();
  // The sounds that follow the container stop following it.
  void DetachSounds();

  uint8_t m_bDestroyed = 0;
  String_T<64> m_szEffectName;  // of container_effects.csv
  int32_t m_iDestructionNumber = 0;
  int32_t m_iFootprintUpdates = 0;

 private:
  GrowArray_T<SceneObject_c*, 4> m_IdleEffects;
  MeshInstance_c* m_pBrokenInstance = nullptr;
  Animation_c* m_pBrokenAnimation = nullptr;
};
