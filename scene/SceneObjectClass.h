// SceneObjectClass.h -- object classes (up to 32, by index) and the program's class registry.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class SceneObject_c;

// The scene world's list of every object of one class.
using SceneObjectList_t = PtrArray_T<SceneObject_c>;

// Flag bits of SceneObjectClass_c::m_uFlags that the scene update reads.
enum SceneObjectClassFlag_t : uint32_t {
  SCENE_CLASS_TRACKED = 2,           // visible objects are tracked and updated
  SCENE_CLASS_TRACKED_PAUSED = 4,    // ... also while the update is paused
  SCENE_CLASS_LIST_SKIP_PAUSED = 8,  // UpdateList is skipped while paused
  SCENE_CLASS_LIST_RUN_PAUSED = 16,  // with 8: UpdateList runs while paused all the same
  SCENE_CLASS_REPEAT_NOTIFY = 1024,  // visible objects get repeated notifications
};

class SceneObjectClass_c {
 public:
  explicit SceneObjectClass_c(int index, uint32_t flags = 0)
      : m_iIndex(index), m_uMask(1u << (index & 31)), m_uFlags(flags) {}
  virtual ~SceneObjectClass_c() = default;

  // Updates the objects of the class that were in view in this tick.
  virtual void UpdateArray(double timeStep, SceneObject_c** objects, int count) {}
  // Updates the class through the scene world's list of all its objects.
  virtual void UpdateList(double timeStep, SceneObjectList_t* objects) {}

  int m_iIndex;
  uint32_t m_uMask;
  uint32_t m_uFlags;
};

class ObjectClassRegistrator_c {
 public:
  static constexpr int kMaxClasses = 32;

  constexpr ObjectClassRegistrator_c() = default;
  // Enters the class at its index; false for an index outside 0..31 or a taken index.
  bool Register(SceneObjectClass_c* objectClass);
  void Unregister(SceneObjectClass_c* objectClass);
  // The class at the index, or null for an empty index or one beyond 31.
  SceneObjectClass_c* GetClassByIndex(int index) const;

 private:
  SceneObjectClass_c* m_pClasses[kMaxClasses] = {};
};

// The registry of the scene's object classes.
extern ObjectClassRegistrator_c g_SceneObjectClasses;
