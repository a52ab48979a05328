// WaterFoamFuzz.cpp -- fuzz target: the water settings a level script gives ("landscape_water")
// and the shore foam and coverage map built from them over a small world of any heights.
//
// The input is the command's arguments up to the first newline, run as one "landscape_water"
// line (numbers such as 1e39 or -inf, names of any kind), then the heights of the cells of a
// 2 x 2 tile world as little-endian 16-bit words (cells past the input's end keep height 0). The
// level is applied as the level loader does it (WaterSetupLevel): the foam is built at the raised
// level, then every tile's strip range, the coverage at a few points and the release are asked
// for. Every path must end in finite, bounded foam or none, and leave nothing behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water.h"
#include "HXWorld/Water_local.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "tools/WorldFixtures.h"

namespace {

constexpr int kTiles = 2;
constexpr int kCells = kTiles * TesselWorld_c::kTileSize;

void Quiet(const char*) {}

bool Setup() {
  g_WarningCallbacks.Add(Quiet);
  FuzzStartNullRender();
  WaterCommandsRegister();
  WorldFixtureRegisterClasses();
  auto* world = new TesselWorld_c(kTiles, kTiles);
  SetCurrentTesselWorld(world, false);
  world->Release();
  std::atexit([] {
    WaterRelease();
    SetCurrentTesselWorld(nullptr, false);
    ConsoleRemoveAllCommands();
  });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
  const size_t lineLength = newline ? static_cast<size_t>(newline - data) : size;
  // The console reads one line: a line's own end or a zero byte would cut it anyway.
  std::string line = "landscape_water ";
  for (size_t i = 0; i < lineLength && i < 2048; ++i)
    line.push_back(data[i] ? static_cast<char>(data[i]) : ' ');
  const uint8_t* heights = newline ? newline + 1 : data + size;
  const size_t heightBytes = static_cast<size_t>(data + size - heights);
  for (int cz = 0; cz < kCells; ++cz)
    for (int cx = 0; cx < kCells; ++cx) {
      const size_t at = 2 * static_cast<size_t>(cz * kCells + cx);
      uint16_t word = 0;
      if (at + 1 < heightBytes) word = static_cast<uint16_t>(heights[at] | heights[at + 1] << 8);
      LandGridCell(cx, cz)->m_iHeight = static_cast<int16_t>(word);
    }

  g_WaterLevelSettings = WaterSettings_t();
  ConsoleExecuteLine(line.c_str());
  WaterSetupLevel();
  int32_t first = 0, count = 0;
  const int32_t total = WaterFoamTotal();
  for (int32_t tile = -1; tile <= kTiles * kTiles; ++tile)
    if (WaterFoamTile(tile, &first, &count) && (first < 0 || count < 0 || first + count > total))
      std::abort();
  for (float x : {-1.0f, 0.0f, 15.5f, 31.9f, 1e30f}) {
    const float coverage = WaterCoverageAt(x, x * 0.5f);
    if (!(coverage >= 0.0f && coverage <= 1.0f)) std::abort();
  }
  WaterRelease();
  return 0;
}
