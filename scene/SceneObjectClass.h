// SceneObjectClass.h -- object classes (up to 32 per registry, by index) and the class registries.
//
// A class stores itself in the slot of its index of a registry when it is constructed and leaves
// it when it is destroyed; Clear deletes every class a registry holds. A world keeps one object
// list per class index, and the scene update draws and updates objects class by class through the
// class operations. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LinkedList.h"

class SceneObject_c;
class ObjectClassRegistrator_c;

// Flag bits of SceneObjectClass_c::m_uFlags.
enum SceneObjectClassFlag_t : uint32_t {
  SCENE_CLASS_TRACKED = 0x2,           // told of visibility; skipped while paused unless 0x4
  SCENE_CLASS_TRACKED_PAUSED = 0x4,    // UpdateArray also runs while paused, with dt 0
  SCENE_CLASS_LIST_SKIP_PAUSED = 0x8,  // UpdateList is skipped while paused...
  SCENE_CLASS_LIST_RUN_PAUSED = 0x10,  // ... unless this is set too
  SCENE_CLASS_LIT = 0x20,              // objects are linked to the lights that reach their boxes
  SCENE_CLASS_LIGHT = 0x80,            // objects are lights
  SCENE_CLASS_NO_TILE_BOUNDS = 0x100,  // objects do not count toward a tile's bounds
  SCENE_CLASS_WORLD_MESH = 0x200,      // read by the world mesh classes' update
  SCENE_CLASS_REPEAT_NOTIFY = 0x400,   // told again whenever object bit 0x10 differs from 0x20
  SCENE_CLASS_NOT_FILED = 0x2000,      // objects are never filed into tiles
  SCENE_CLASS_NOT_DRAWN = 0x4000,      // DrawArray is never called
};

class SceneObjectClass_c {
 public:
  static constexpr int kNameSize = 32;

  // Index, bit 1 << index, the name (at most 31 characters), flags 0; the class enters the
  // registry's slot of its index. An index outside 0..31 is fatal.
  SceneObjectClass_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  SceneObjectClass_c(const SceneObjectClass_c&) = delete;
  SceneObjectClass_c& operator=(const SceneObjectClass_c&) = delete;
  // Leaves the registry slot when it still holds this class.
  virtual ~SceneObjectClass_c();

  // Draws the class's objects in view; nothing by default.
  virtual void DrawArray(int pass, void* view, SceneObject_c** objects, int count) {}
  // Updates the class's objects in view this frame; nothing by default.
  virtual void UpdateArray(double timeStep, SceneObject_c** objects, int count) {}
  // Updates the class through the world's list of all its objects, from its first link; nothing
  // by default.
  virtual void UpdateList(double timeStep, QLink_T<0>* first) {}

  const char* GetName() const { return m_szName; }

  static void* operator new(size_t size);
  static void operator delete(void* block);

  int32_t m_iIndex;
  uint32_t m_uMask;
  char m_szName[kNameSize];
  uint32_t m_uFlags = 0;

 private:
  ObjectClassRegistrator_c* m_pRegistry;
};

// The class of drawable objects: ORs 0xA into the flags; its UpdateArray updates each object once
// per frame and its UpdateList walks the class list, each object held while it updates.
class SceneSpotlitClass_c : public SceneObjectClass_c {
 public:
  SceneSpotlitClass_c(const char* name, int index, ObjectClassRegistrator_c* registry);

  // Objects stamped this frame are passed over; so are those with flag 0x8000, and those without
  // 0x10000 when dt is exactly 0. The others are stamped with the frame number and Update(dt).
  void UpdateArray(double timeStep, SceneObject_c** objects, int count) override;
  // UpdateInList(dt) of each object, the next one held across the call: an object may remove
  // itself; when the next one was removed meanwhile the walk ends for this frame.
  void UpdateList(double timeStep, QLink_T<0>* first) override;
};

class ObjectClassRegistrator_c {
 public:
  static constexpr int kMaxClasses = 32;

  constexpr ObjectClassRegistrator_c() = default;
  ObjectClassRegistrator_c(const ObjectClassRegistrator_c&) = delete;
  ObjectClassRegistrator_c& operator=(const ObjectClassRegistrator_c&) = delete;

  // The counter of handed-out indices, then counts on.
  int NextIndex() { return m_iCounter++; }
  // The class with the name; fatal when there is none.
  SceneObjectClass_c* GetClass(const char* name) const;
  // The class with the name, or null.
  SceneObjectClass_c* FindClass(const char* name) const;
  // The class at the index, or null for an empty slot or an index outside 0..31.
  SceneObjectClass_c* GetClassByIndex(int index) const;
  // Deletes every class the registry holds and starts the counter again at 0, so that a module
  // started again after its stop hands out the same indices.
  void Clear();

 private:
  friend class SceneObjectClass_c;

  SceneObjectClass_c* m_apClasses[kMaxClasses] = {};
  int32_t m_iCounter = 0;
};

// The registry of the scene's object classes.
extern ObjectClassRegistrator_c g_SceneObjectClasses;
