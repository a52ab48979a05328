// SceneParticleSystem.h -- particle objects: a particle file's effect running at a place in the
// scene world, and their class "particles".
//
// A particle object owns its system (made stopped, in draw pass 2) and keeps its box equal to the
// system's bounds; it runs the system while it is in view (or enabled) and stops it, clearing its
// particles when clear-on-stop is set, otherwise. Objects come from a pool of 2048 that the scene
// module's start makes (ParticleObjectsCreate); spawned objects delete themselves once their
// effect's lifetime has passed. The class is registered by the layer that registers the scene
// classes. Main thread only.
#pragma once
#include <cstdint>

#include "HXParticles/ModuleParticles.h"
#include "collision/BoundingVolumes.h"
#include "core/Serializer.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

class SceneParticleSystem_c : public SceneSpotlitObject_c {
 public:
  // The system of the record's main effect, stopped, in pass 2; the box from the record's bounds.
  SceneParticleSystem_c(SceneObjectClass_c* objectClass, ParticleFileRecord_t* record);
  ~SceneParticleSystem_c() override;
  // The destructor, then the memory back to the pool.
  void Destroy() override;

  void OnTransformChanged() override;
  Serializer_c* GetSerializer() override;
  void OnVisibilityChanged(bool visible) override { SetVisible(visible); }
  // Deletes a finished spawned object from the current world; else refreshes the bounds and
  // updates the object there.
  void Update(double timeStep) override;
  // Lets the system go (its lingering particles finish on their own).
  void OnDelete() override;

  // Enabled: always running, whatever the view says. Runs while bit 0x10 is set and the object
  // is visible (paused while hidden); otherwise stops, clearing the particles with clear-on-stop.
  void SetVisible(bool visible);
  void SetEnabled(bool on);
  // The box: a zero box at the object's place while the system has no bounds, else the system's;
  // the system takes the object's transform.
  void RefreshBounds();

  Emitter_t* GetSystem() const { return m_pSystem; }
  ParticleFileRecord_t* GetRecord() const { return m_pRecord; }

  // The label, the file's name, the box (registered, then its bytes), the spotlit part, the
  // system's scale and flag word, clear-on-stop. Reading into no object loads the file by name
  // (fatal "Can't load %s particle system" when it does not load); after reading the bounds are
  // refreshed and the live particles cleared.
  static void Serialize(Serializeable_c& stream, SceneParticleSystem_c*& object);
  // The part after the file's name, into an object that exists: what a class built on this one
  // stores after its own label and name.
  static void SerializeBody(Serializeable_c& stream, SceneParticleSystem_c* object);

  uint8_t m_bClearOnStop = 1;
  uint8_t m_bEnabled = 0;
  uint8_t m_bDeleteWhenFinished = 0;
  Emitter_t* m_pSystem = nullptr;
  BoundingBox_t m_Bounds;
  D3DXVECTOR4 m_Position{0, 0, 0, 1};
  ParticleFileRecord_t* m_pRecord = nullptr;

  static void* operator new(size_t size);
  static void operator delete(void* block);
};

// An object of the class "particles" playing the file, or null when the file does not load or the
// class is not registered. The caller owns its reference.
SceneParticleSystem_c* SceneParticleSystemCreate(const char* name);
// Created, added to the current world, placed, updated there and set to delete itself when
// finished; null when it cannot be made. The world holds the reference.
SceneParticleSystem_c* SceneParticleSystemSpawn(const char* name, const D3DXMATRIX& transform);
SceneParticleSystem_c* SceneParticleSystemSpawnAt(const char* name, const D3DXVECTOR4& position);

// Flags 0x50B. Both updates advance the systems of the objects in view (the list only those never
// collected into view) after the spotlit updates.
class SceneObjectClass_ParticleSystem_c : public SceneSpotlitClass_c {
 public:
  SceneObjectClass_ParticleSystem_c(const char* name, int index, ObjectClassRegistrator_c* registry);
  void UpdateArray(double timeStep, SceneObject_c** objects, int count) override;
  void UpdateList(double timeStep, QLink_T<0>* first) override;
};

// The bytes of one object of the pool: room for a particle object and the few members a class
// built on it adds (each such class checks that it fits).
constexpr size_t kParticleObjectBytes = (sizeof(SceneParticleSystem_c) + 16 + 15) & ~size_t{15};

// The object pool, made by the scene module's start and cleared by its shutdown.
void ParticleObjectsCreate();
void ParticleObjectsFree();
