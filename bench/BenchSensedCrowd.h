// BenchSensedCrowd.h -- the crowd the AI benchmarks think in: 60 characters close together on a
// small world (every one of the first 50 sees 32 actors, a full list), half good and half evil,
// their health, level and scariness spread by id, and a behaviour that only holds its terms.
#pragma once
#include <cstdint>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "ai/AIPools.h"
#include "ai/BehaviorBase.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"

// A character whose bounds follow it, so the world files it where it stands.
class BenchSensed_c : public NPC_c {
 public:
  BenchSensed_c(uint32_t id, float x, float z) : NPC_c(id, "sensed") {
    m_pSphere = &m_Sphere;
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = float(10 + id % 90);
    rules->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    rules->m_fLevel = float(1 + id % 10);
    rules->m_fScaryPoints = float(id % 13);
    m_pRpgData = rules;
    m_bOnMinimap = 1;
    m_iAlignment = id % 2;  // good and evil
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

// A behaviour that only holds its terms.
class BenchHolder_c : public ai::Behavior_c {
 public:
  BenchHolder_c() : Behavior_c("bench") {}
  ai::Behavior_c* Clone() const override { return new BenchHolder_c(*this); }
};

// The AI pools, the world and its 60 characters for the life of the object.
class BenchSensedCrowd_c {
 public:
  BenchSensedCrowd_c() : m_LandClass(0, &g_SceneObjectClasses) {
    AIPoolsCreate();
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    for (uint32_t i = 0; i < 60; ++i) {
      auto* character = new BenchSensed_c(i + 1, 20.0f + float(i % 8) * 1.2f, 20.0f + float(i / 8) * 1.2f);
      character->SetClass(m_pActors);
      character->EnterWorld();
      m_Characters.push_back(character);
    }
  }
  ~BenchSensedCrowd_c() {
    for (BenchSensed_c* character : m_Characters) character->m_AIContext.SenseReset();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (BenchSensed_c* character : m_Characters) character->Release();
    delete m_pActors;
    AIPoolsRelease();
  }
  BenchSensedCrowd_c(const BenchSensedCrowd_c&) = delete;
  BenchSensedCrowd_c& operator=(const BenchSensedCrowd_c&) = delete;

  std::vector<BenchSensed_c*> m_Characters;

 private:
  TesselObjectClass_LandObject_c m_LandClass;
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_Mesh_c* m_pActors = nullptr;
};
