// LandOrigin.h -- the origin effect ("landscape_origin") and the origin groups: an origin picks a
// point in the map's coarse grid of slots, at random among the slots of its group.
//
// The groups are filled anew at each generation and emptied by "landscape_main" and when the land
// module stops. Main thread only.
#pragma once
#include <cstdint>

#include "level/LandCommands.h"
#include "level/LandGenerate.h"

// A slot of the origin grid and how far the point may move from it.
struct LandOriginSlot_t {
  int32_t m_iColumn = 0;
  int32_t m_iRow = 0;
  int32_t m_iOffsetX = 0;  // in hundredths of a slot: 100 reaches its edge
  int32_t m_iOffsetZ = 0;
  int32_t m_iJitter = 0;
};

// Groups 1 .. kLandOriginGroups share out their slots; group 0 or below is none.
class LandEffectOrigin_c : public LandEffect_c {
 public:
  LandEffectOrigin_c() { m_eKind = KIND_ORIGIN; }
  // Arguments 1 .. 5 (after the unused name): column, row, offset x, offset z, jitter, truncated.
  void Setup(const ConArgs_c& args) override;
  // Its point becomes the current origin point.
  void Exec() override;
  void JoinOriginGroup() override;
  // Draws its slot from its group (if any), then its point.
  void PrepareGeneration() override;

  LandOriginSlot_t m_Slot;
  int32_t m_iGroup = 0;
  float m_fRadius = 0.0f;  // kept, not used
  int32_t m_iPointX = 0;
  int32_t m_iPointZ = 0;
};

void LandOriginGroupAppend(int32_t group, const LandOriginSlot_t& slot);
// Takes record index out of the group, the rest keeping their order; false when it has none there.
bool LandOriginGroupRemove(int32_t group, int32_t index, LandOriginSlot_t* slot);
int32_t LandOriginGroupCount(int32_t group);
// A shifted draw from LandRandom over the origin's group takes its slot (an origin without a group
// keeps its own).
void LandOriginDrawSlot(LandEffectOrigin_c* origin);
// The origin's point in its slot of the current region's slot size, jittered by draws from
// LandRandom (x first) when half the jitter is not 0.
void LandOriginPointCompute(LandEffectOrigin_c* origin);
