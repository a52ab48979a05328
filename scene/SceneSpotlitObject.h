// SceneSpotlitObject.h -- the scene object that the client draws and updates: flags and stamps,
// an own light that moves with it, a collision proxy, opacity, and the lists that tie it to the
// lights reaching it and to the sound emitters following it.
//
// The own light and the proxy are counted references; the owner is not. The object reaches the
// current scene world through the world hooks of core/CurrentWorld.h and the current collision
// world through g_pCurrentColWorld; while a world is not set, nothing is done for it. Main thread
// only.
#pragma once
#include <cstdint>

#include "scene/SceneObject.h"

class SceneLight_c;

// Writes a collision proxy's flag word (the collision objects are the collision world's, above
// this layer); installed with the collision world, null before.
extern void (*g_pfnColProxySetFlags)(SceneObject_c* proxy, uint32_t flags);

class SceneSpotlitObject_c : public SceneObject_c {
 public:
  // The SceneObject_c part, then flags 0x40, opacity and target 1, everything else clear.
  explicit SceneSpotlitObject_c(SceneObjectClass_c* objectClass);
  // The proxy leaves the collision world and the own light the scene world; attached emitters
  // are detached.
  ~SceneSpotlitObject_c() override;

  // Moves the own light (when its translation differs), the proxy and the attached emitters.
  void OnTransformChanged() override;
  SceneSpotlitObject_c* GetSpotlit() override { return this; }
  // This object as a light, or null.
  virtual SceneLight_c* GetLight() { return nullptr; }

  // Replaces the own light: the old one leaves the current world and is dropped; the new one
  // joins it, is held, takes the object's transform and is re-filed there.
  virtual void SetLight(SceneLight_c* light);
  // Creates and registers the collision proxy; nothing by default.
  virtual void AddCollision() {}
  // Unregisters and drops the collision proxy; nothing by default.
  virtual void RemoveCollision() {}
  // The per-frame update of objects in view; nothing by default.
  virtual void Update(double timeStep) {}
  // The per-frame update of every object of a class list; nothing by default.
  virtual void UpdateInList(double timeStep) {}
  // Called once when the object is deleted from its world; nothing by default.
  virtual void OnDelete() {}
  // The position the lights that reach the object are ranked from: its translation by default.
  virtual void GetLightPosition(D3DXVECTOR4* out) const {
    const D3DXMATRIX& m = GetTransform();
    *out = D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
  }

  float* GetAlpha() { return &m_fOpacity; }
  void GetRenderFlags(uint32_t* flags) const { *flags = m_uRenderFlags; }
  // Stores the word and mirrors it into the collision proxy.
  void SetRenderFlags(uint32_t flags);

  // The stored spotlit part, then the SceneObject_c part, in the stream's direction.
  static void Serialize(Serializeable_c& stream, SceneSpotlitObject_c* object);

  QLink_T<2>* m_pLightLinks = nullptr;        // the links of the lights that reach this object
  uint32_t m_uFrameStamp = 0xFFFFFFFFu;       // the frame of the last Update through UpdateArray
  QLink_T<3>* m_pAttachedEmitters = nullptr;  // the nodes of the emitters that follow this object
  uint32_t m_uBuilderTag = 0;
  SceneObject_c* m_pOwner = nullptr;
  SceneLight_c* m_pOwnLight = nullptr;
  SceneObject_c* m_pCollisionProxy = nullptr;
  uint32_t m_uRenderFlags = 0;
  uint8_t m_bIgnore = 0;                  // skipped by the terrain world's walks and queries
  uint8_t m_bCollisionDisabled = 0;       // skipped by the movement queries
  uint32_t m_uGatherStamp = 0xFFFFFFFFu;  // the last visible-set gathering that took it
  float m_fOpacity = 1.0f;
  float m_fOpacityRate = 0.0f;
  float m_fOpacityTarget = 1.0f;
  double m_dFadeTimeLeft = 0.0;
};
