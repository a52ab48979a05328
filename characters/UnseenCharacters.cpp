// UnseenCharacters.cpp -- the per-frame update of the characters that the scene did not see.
#include "characters/UnseenCharacters.h"

#include "characters/NPC.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

void UpdateUnseenCharacters() {
  if (!g_pSceneWorld || SceneUpdatePaused() || g_SceneFrameTime <= 0.0) return;
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  if (!actors) return;
  const uint32_t frame = SceneGetUpdateCounter();
  // The next object is held across each update: a character may leave the world during its own.
  QLink_T<0>* first = g_pSceneWorld->m_apClassLists[actors->m_iIndex];
  SceneObject_c* object = first ? SceneObjectFromClassLink(first) : nullptr;
  if (object) object->AddRef();
  while (object) {
    SceneObject_c* next = object->m_pNext ? SceneObjectFromClassLink(object->m_pNext) : nullptr;
    if (next) next->AddRef();
    auto* character = dynamic_cast<NPC_c*>(object);
    if (character && character->m_uFrameStamp != frame && !(character->m_uFlags & SCENE_OBJECT_NOT_UPDATED)) {
      character->m_uFrameStamp = frame;
      character->Update(g_SceneFrameTime);
    }
    object->Release();
    object = next;
  }
}
