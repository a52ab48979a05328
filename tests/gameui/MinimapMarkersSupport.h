// MinimapMarkersSupport.h -- the characters of the minimap markers' tests: a character with a
// sphere, full health, an alignment and its minimap switch on, whose role-playing record can
// give it a colour of its own.
#pragma once
#include <cstdint>

#include "characters/NPC.h"
#include "collision/BoundingVolumes.h"
#include "rpg/rpgCharacterInfo.h"

namespace markerstest {
enum : int32_t { GOOD = 0, EVIL = 1, NEUTRAL = 2 };

class MarkedRpg_c : public rpgCharacterInfo_c {
 public:
  uint32_t GetMarkColourOverride(int32_t which) const override { return which == 0 ? m_uOverride : 0; }
  uint32_t m_uOverride = 0;
};

class Placed_c : public NPC_c {
 public:
  Placed_c(uint32_t id, int32_t alignment) : NPC_c(id, "n") {
    m_pBox = nullptr;
    m_pSphere = &m_Sphere;
    auto* rpg = new MarkedRpg_c;
    rpg->m_fHealth = 100.0f;
    rpg->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    m_pRpgData = rpg;
    m_iAlignment = alignment;
    m_bOnMinimap = 1;
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  MarkedRpg_c* Rpg() { return static_cast<MarkedRpg_c*>(m_pRpgData); }
  BoundingSphere_t m_Sphere{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f};
};
}  // namespace markerstest
