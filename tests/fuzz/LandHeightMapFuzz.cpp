// LandHeightMapFuzz.cpp -- fuzz target: the height-map effect ("landscape_height_map") reading any
// bytes as the height field of a 64 x 64 cell world.
//
// The input is the file's content (raw 32-bit floats, as tools/LandHeightMaps.h writes them). A file
// shorter than the world's cells must leave every height as it was; a long enough one must set every
// cell to a height within 0 .. below 2047, whatever the floats (not finite ones included).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/FileTable.h"
#include "level/LandHeightShapes.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "tools/WorldFixtures.h"

namespace {

constexpr int kTiles = 4;
constexpr int kCells = kTiles * TesselWorld_c::kTileSize;
constexpr int16_t kBefore = 0x1234;
// Heights below 2047 are kept as they are, so 16 x 2047 - 1 is the largest stored value.
constexpr int16_t kHighest = 16 * 2047 - 1;

void Quiet(const char*) {}

FuzzMediaFile_c* Setup() {
  static FuzzMediaFile_c file("fuzz_heights.bin");
  g_WarningCallbacks.Add(Quiet);
  FuzzStartNullRender();
  WorldFixtureRegisterClasses();
  auto* world = new TesselWorld_c(kTiles, kTiles);
  SetCurrentTesselWorld(world, false);
  world->Release();
  if (!FileHashInsert(&file)) std::abort();
  std::atexit([] { SetCurrentTesselWorld(nullptr, false); });
  return &file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzMediaFile_c* s_pFile = Setup();
  if (size > (1u << 20)) return 0;
  s_pFile->Set(data, size);
  for (int cz = 0; cz < kCells; ++cz)
    for (int cx = 0; cx < kCells; ++cx) LandGridCell(cx, cz)->m_iHeight = kBefore;
  ConArgs_c args;
  args.AddString("some/folder/fuzz_heights.bin");
  LandHeightMap_c effect;
  effect.Setup(args);
  effect.Exec();
  const bool enough = size / sizeof(float) >= static_cast<size_t>(kCells) * kCells;
  for (int cz = 0; cz < kCells; ++cz)
    for (int cx = 0; cx < kCells; ++cx) {
      const int16_t h = LandGridCell(cx, cz)->m_iHeight;
      if (!enough && h != kBefore) std::abort();
      if (enough && (h < 0 || h > kHighest)) std::abort();
    }
  return 0;
}
