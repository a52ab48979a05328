// SceneObjectClass.cpp -- object classes, the spotlit class's updates and the class registries.
#include "scene/SceneObjectClass.h"

#include <cstring>

#include "core/Memory.h"
#include "core/Report.h"
#include "core/String.h"
#include "scene/SceneFrame.h"
#include "scene/SceneSpotlitObject.h"

// Registers object classes in slots by index, finds them by name or index, and updates spotlit
// objects. UpdateArray takes the collected objects and uses a frame stamp to avoid repeats;
// UpdateList walks a class list and keeps its place by holding references. The registry is
// constant-initialised, so classes built during other static initialisation can already enter it.
constinit ObjectClassRegistrator_c g_SceneObjectClasses;

SceneObjectClass_c::SceneObjectClass_c(const char* name, int index, ObjectClassRegistrator_c* registry)
    : m_iIndex(index), m_uMask(0), m_pRegistry(registry) {
  String32_c copy(name);
  std::memcpy(m_szName, copy.Get(), sizeof(m_szName));
  // Checked before the shift and the slot write: index 5 gives mask 0x20, but 32 would shift past
  // the word and write beyond the array.
  if (index < 0 || index >= ObjectClassRegistrator_c::kMaxClasses)
    FatalError("SceneObjectClass_c::SceneObjectClass_c: class \"%s\" gets index %d, outside the %d slots",
               m_szName, index, ObjectClassRegistrator_c::kMaxClasses);
  m_uMask = 1u << index;
  if (m_pRegistry) m_pRegistry->m_apClasses[index] = this;
}

SceneObjectClass_c::~SceneObjectClass_c() {
  // A later class may have taken the same index; its entry must survive this destructor.
  if (m_pRegistry && m_pRegistry->m_apClasses[m_iIndex] == this) m_pRegistry->m_apClasses[m_iIndex] = nullptr;
}

void* SceneObjectClass_c::operator new(size_t size) { return MemAlloc(size); }
void SceneObjectClass_c::operator delete(void* block) { MemFree(block); }

SceneSpotlitClass_c::SceneSpotlitClass_c(const char* name, int index, ObjectClassRegistrator_c* registry)
    : SceneObjectClass_c(name, index, registry) {
  m_uFlags |= SCENE_CLASS_TRACKED | SCENE_CLASS_LIST_SKIP_PAUSED;
}

void SceneSpotlitClass_c::UpdateArray(double timeStep, SceneObject_c** objects, int count) {
  const uint32_t frame = SceneGetUpdateCounter();
  for (int i = 0; i < count; ++i) {
    SceneSpotlitObject_c* object = objects[i] ? objects[i]->GetSpotlit() : nullptr;
    if (!object || object->m_uFrameStamp == frame) continue;
    if (object->m_uFlags & SCENE_OBJECT_NOT_UPDATED) continue;
    if (timeStep == 0.0 && !(object->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED)) continue;
    // Stamped before the call, so a nested pass in the same frame skips the object. Objects
    // skipped above stay unstamped and remain open to a later pass.
    object->m_uFrameStamp = frame;
    object->Update(timeStep);
  }
}

void SceneSpotlitClass_c::UpdateList(double timeStep, QLink_T<0>* first) {
  SceneObject_c* object = first ? SceneObjectFromClassLink(first) : nullptr;
  if (object) object->AddRef();
  while (object) {
    // Read and held before the update, which may unlink the current object. The reference passes
    // to the next turn, which releases it.
    SceneObject_c* next = object->m_pNext ? SceneObjectFromClassLink(object->m_pNext) : nullptr;
    if (next) next->AddRef();
    if (SceneSpotlitObject_c* spotlit = object->GetSpotlit()) spotlit->UpdateInList(timeStep);
    object->Release();
    // A neighbour taken out of the list during the call has no way on; the rest waits a frame.
    if (next && (!next->IsLinked() || (next->m_uFlags & SCENE_OBJECT_REMOVED))) {
      next->Release();
      return;
    }
    object = next;
  }
}

SceneObjectClass_c* ObjectClassRegistrator_c::FindClass(const char* name) const {
  // Of two classes with the same name, the lower index wins.
  for (SceneObjectClass_c* objectClass : m_apClasses)
    if (objectClass && std::strcmp(objectClass->m_szName, name) == 0) return objectClass;
  return nullptr;
}

SceneObjectClass_c* ObjectClassRegistrator_c::GetClass(const char* name) const {
  if (SceneObjectClass_c* objectClass = FindClass(name)) return objectClass;
  FatalError("ObjectClassRegistrator_c::GetClass: no class with name \"%s\"", name);
}

SceneObjectClass_c* ObjectClassRegistrator_c::GetClassByIndex(int index) const {
  if (index < 0 || index >= kMaxClasses) return nullptr;
  return m_apClasses[index];
}

void ObjectClassRegistrator_c::Clear() {
  for (SceneObjectClass_c*& slot : m_apClasses) {
    SceneObjectClass_c* objectClass = slot;
    // Emptied before the delete, so the destructor's slot test fails and it writes nothing.
    slot = nullptr;
    delete objectClass;
  }
  m_iCounter = 0;
}
