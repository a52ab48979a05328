// LandHeightMap.cpp -- the height map effect: every cell of the world from a file of raw floats.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/Report.h"
#include "level/LandEffectHooks.h"
#include "level/LandHeightShapes.h"

void LandHeightMap_c::Setup(const ConArgs_c& args) { m_szFileName = args.GetString(0); }

void LandHeightMap_c::Exec() {
  if (!g_pTesselWorld) return;
  // The file is found by its name alone: the folder the script gives is dropped.
  String256_c name;
  PathGetFileName(m_szFileName, name);
  const char* bare = name;
  const int32_t tilesX = g_pTesselWorld->m_aiGridSize[0], tilesZ = g_pTesselWorld->m_aiGridSize[2];
  const size_t cellsX = static_cast<size_t>(tilesX) * kLandTileCells;
  const size_t needed = cellsX * static_cast<size_t>(tilesZ) * kLandTileCells;
  File_c* file = FileOpen(bare);
  if (!file) {
    Warning("Landscape warning: height map \"%s\" not found [LandHeightMap_c::Exec]", bare);
    return;
  }
  // Only what the world needs is read; a file too short for it changes nothing.
  const size_t held = file->m_pData ? file->m_uSize / sizeof(float) : 0;
  if (held < needed) {
    Warning(
        "Landscape warning: height map \"%s\" holds %zu heights, the world needs %zu [LandHeightMap_c::Exec]",
        bare, held, needed);
    FileClose(file);
    return;
  }
  std::vector<float> values(needed);
  std::memcpy(values.data(), file->m_pData, needed * sizeof(float));
  FileClose(file);
  LandPatchRef_t ref;
  for (int32_t tz = 0; tz < tilesZ; ++tz)
    for (int32_t tx = 0; tx < tilesX; ++tx)
      for (int32_t r = 0; r < kLandTileCells; ++r)
        for (int32_t c = 0; c < kLandTileCells; ++c) {
          const int32_t x = kLandTileCells * tx + c, z = kLandTileCells * tz + r;
          const float v = values[static_cast<size_t>(z) * cellsX + static_cast<size_t>(x)];
          float w = v + 1024.0f;
          if (!std::isfinite(w)) w = 1024.0f;
          if (w < 0.0f) w = 0.0f;
          if (w >= 2047.0f) w = 2046.9f;
          ref.SetCellHeight(x, z, w);
        }
  ref.Release();
}

LandEffect_c* LandNewHeightMap() { return new LandHeightMap_c; }
