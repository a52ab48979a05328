// TaggedEffects.cpp -- the effects of tagged objects.
#include "scripting/TaggedEffects.h"

#include "HXParticles/SceneFx.h"
#include "core/PointerArray.h"
#include "scene/SceneLightWorld.h"

namespace {
SceneTagNode_t* FirstTagged(const char* tag) {
  auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld);
  return tag && tag[0] && world ? world->FindTagged(tag) : nullptr;
}
}  // namespace

bool PlayEffectOnTagged(const char* tag, const char* effect) {
  if (!effect || !effect[0]) return false;
  GrowArray_T<SceneObject_c*, 8> tagged;
  for (SceneTagNode_t* node = FirstTagged(tag); node; node = node->Next()) tagged.Push(node->m_pObject);
  return SceneFxCreateAnnounced(-1, effect, tagged.Data(), tagged.Count()) > 0;
}

bool StopEffectOnTagged(const char* tag) {
  SceneTagNode_t* node = FirstTagged(tag);
  if (!node) return false;
  for (; node; node = node->Next()) node->m_pObject->m_uFlags |= SCENE_OBJECT_STOPPED;
  return true;
}
