// CharacterFootprint.cpp -- the footprint mark of a character on the navigation grid or on the
// waypoints of the building it stands in.
#include "characters/CharacterFootprint.h"

#include <cmath>

#include "HXWorld/TesselBuildingInfo.h"
#include "characters/MoveRoute.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "scene/Pers.h"

namespace {
CharacterFootprintRecord_t g_FootprintRecord;

// The cells the derived layers are grown again around a changed footprint.
constexpr int32_t kRegrowMargin = 4;
// Counts stop below the saturated value, which only the grid's own drawing sets.
constexpr uint8_t kMarkCeiling = 253;

// A footprint edge in cells; false for a position or radius that gives no sensible cell.
bool EdgeCell(float value, bool upper, int32_t* cell) {
  const double scaled = 4.0 * static_cast<double>(value);
  const double edge = upper ? std::floor(scaled) : std::ceil(scaled);
  if (!std::isfinite(edge) || edge < -1.0e9 || edge > 1.0e9) return false;
  *cell = static_cast<int32_t>(edge);
  return true;
}

void ChangeCells(const D3DXVECTOR4& at, float r, bool mark) {
  int32_t x0, x1, y0, y1;
  if (!EdgeCell(at.x - r, false, &x0) || !EdgeCell(at.x + r, true, &x1) || !EdgeCell(at.z - r, false, &y0) ||
      !EdgeCell(at.z + r, true, &y1))
    return;
  const int32_t width = NavGridWidth(), height = NavGridHeight();
  for (int32_t y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
    for (int32_t x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
      uint8_t* cell = NavGridCell(x, y);
      if (!cell || *cell == kNavCellSaturated || *cell == kNavCellBlocked) continue;
      if (mark && *cell < kMarkCeiling) ++*cell;
      if (!mark && *cell > 0) --*cell;
    }
  NavGridRegrowRect(x0 - kRegrowMargin, y0 - kRegrowMargin, x1 + 1 + kRegrowMargin, y1 + 1 + kRegrowMargin);
}
}  // namespace

float CharacterStoredRadius(const NPC_c* character) {
  Pers_c* pers = character ? character->GetPers() : nullptr;
  return pers ? pers->GetPhysic()->m_fCollisionRadius : 0.0f;
}

void NavGridMarkCharacter(NPC_c* character, int32_t mark) {
  if (!character || !NavGridLayerCells(0)) return;
  const bool on = mark != 0;
  if ((character->m_bGridMarked != 0) == on) return;
  const D3DXVECTOR4 at = *character->GetPosition();
  const float r = CharacterStoredRadius(character);
  if (TesselBuildingInfo_c* building = MoveCtlCurrentBuilding(&character->m_MoveCtl))
    building->BlockWaypointsBySphere(at, r, on ? 0 : 1);
  else
    ChangeCells(at, r, on);
  character->m_bGridMarked = on ? 1 : 0;
  ++(on ? g_FootprintRecord.m_iMarks : g_FootprintRecord.m_iClears);
}

CharacterFootprintRecord_t& GetCharacterFootprintRecord() { return g_FootprintRecord; }
