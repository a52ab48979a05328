// ClientPlaySupport.h -- a scene world of actors for the client's update, brains and save tests:
// each actor is a scene object of the class "actor" that carries a sized client character, and
// the client's actor hook finds it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "net/GameClient.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneTile.h"
#include "scene/SceneWorld.h"
#include "tests/net/SizedCharacter.h"

namespace clientplay {

class ActorWorld_c : public SceneWorld_c {
 public:
  ActorWorld_c() : SceneWorld_c(64, 64, 64, 256) { Init(4, 1, 4); }
  ~ActorWorld_c() override {
    RemoveAllObjects();
    FreeTiles();
  }
  SceneTile_c* NewTile(int32_t x, int32_t y, int32_t z) override { return new SceneTile_c(x, y, z); }
  void DeleteTile(SceneTile_c* tile) override { delete tile; }
  bool DeleteObject(SceneObject_c* object) override {
    RemoveObject(object);
    return true;
  }
};

class Actor_c : public SceneObject_c {
 public:
  Actor_c(SceneObjectClass_c* actorClass, uint32_t id, int32_t bytes, int32_t priority, bool owned)
      : SceneObject_c(actorClass), m_Character(id, bytes, priority), m_bOwned(owned) {}
  void OnTransformChanged() override {}
  SizedCharacter_c m_Character;
  bool m_bOwned;
};

inline ReplicateCharacter_i* ActorCharacter(SceneObject_c* object, bool replicated) {
  Actor_c* actor = static_cast<Actor_c*>(object);
  return replicated && !actor->m_bOwned ? nullptr : &actor->m_Character;
}

// The current scene world with the actors added to it, and the actor hook set.
class ActorScene_c {
 public:
  ActorScene_c() {
    for (int index = 0; index < ObjectClassRegistrator_c::kMaxClasses && !m_pClass; ++index) {
      SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(index);
      if (objectClass && std::string(objectClass->GetName()) == "actor") m_pClass = objectClass;
    }
    int free = 0;
    while (free < ObjectClassRegistrator_c::kMaxClasses - 1 && g_SceneObjectClasses.GetClassByIndex(free))
      ++free;
    if (!m_pClass) {
      m_pClass = new SceneObjectClass_c("actor", free, &g_SceneObjectClasses);
      m_pMadeClass.reset(m_pClass);
    }
    g_pSceneWorld = &m_World;
    g_GameClientHooks.m_pfnActorCharacter = ActorCharacter;
  }
  ~ActorScene_c() {
    g_pSceneWorld = nullptr;
    g_GameClientHooks.m_pfnActorCharacter = nullptr;
  }
  Actor_c* Add(uint32_t id, int32_t bytes, int32_t priority, bool owned) {
    Actor_c* actor = new Actor_c(m_pClass, id, bytes, priority, owned);
    m_World.AddObject(actor);  // the world keeps the reference
    return actor;
  }

  // A class made here leaves the registry after the world and its actors are gone (members end in
  // reverse order), so that a later test finds the slot as it was.
  std::unique_ptr<SceneObjectClass_c> m_pMadeClass;
  ActorWorld_c m_World;
  SceneObjectClass_c* m_pClass = nullptr;
};

}  // namespace clientplay
