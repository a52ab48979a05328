// ColDisable.cpp -- switching an object's collision off and on around a query.
#include "scene/ColWorld.h"
#include "scene/SceneSpotlitObject.h"

uint8_t SetCollisionDisabled(SceneObject_c* object, uint8_t disabled) {
  SceneSpotlitObject_c* spotlit = object ? object->GetSpotlit() : nullptr;
  if (!spotlit) return 0;
  const uint8_t old = spotlit->m_bCollisionDisabled;
  spotlit->m_bCollisionDisabled = disabled;
  if (auto* proxy = dynamic_cast<ColObject_c*>(spotlit->m_pCollisionProxy)) proxy->m_bDisabled = disabled;
  return old;
}
