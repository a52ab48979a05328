// LandHeightMaps.cpp -- the height-map writer, the demo field and the fuzz seeds.
#include "tools/LandHeightMaps.h"

#include <cmath>
#include <limits>

#include "core/Serialize.h"

bool LandHeightMapWrite(const std::string& path, const std::vector<float>& heights) {
  // Raw floats: the stream is never opened, so no version word is written before them.
  Writeable_c stream(path.c_str(), 0);
  // The stream's transfer serves reading as well as writing and takes a pointer to changeable
  // data, hence the copy of the const input.
  std::vector<float> copy = heights;
  const bool written =
      copy.empty() || stream.Transfer(copy.data(), static_cast<uint32_t>(copy.size() * sizeof(float)));
  // Close is called first so that the stream is closed even when the transfer failed.
  return stream.Close() && written;
}

std::vector<float> LandHeightMapDemo(int32_t cellsX, int32_t cellsZ) {
  std::vector<float> heights(static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ));
  // Half the cell count scales both axes: with 64 cells, x = 0 gives dx = -1, x = 32 gives 0 and x
  // = 63 gives 31/32.
  const float cx = static_cast<float>(cellsX) / 2.0f, cz = static_cast<float>(cellsZ) / 2.0f;
  for (int32_t z = 0; z < cellsZ; ++z)
    for (int32_t x = 0; x < cellsX; ++x) {
      const float dx = (static_cast<float>(x) - cx) / cx, dz = (static_cast<float>(z) - cz) / cz;
      // The crest of 40 lies at dx = 0.5, which is x = 48 of 64, and falls off quickly: at x = 32
      // about 0.7 is left.
      const float ridge = 40.0f * std::exp(-16.0f * (dx - 0.5f) * (dx - 0.5f));
      // The bowl is -20 at the centre, 0 in the middle of an edge and 20 at a corner.
      const float bowl = 20.0f * (dx * dx + dz * dz) - 20.0f;
      heights[static_cast<size_t>(z) * static_cast<size_t>(cellsX) + static_cast<size_t>(x)] = ridge + bowl;
    }
  return heights;
}

bool LandHeightMapWriteSeeds(const std::string& folder) {
  constexpr int32_t kCells = 64;
  const std::vector<float> demo = LandHeightMapDemo(kCells, kCells);
  // Keeps the first 32 of the 64 rows, 2048 floats or 8192 bytes.
  std::vector<float> shortField(demo.begin(), demo.begin() + kCells * kCells / 2);
  std::vector<float> odd = demo;
  const float extremes[] = {-1024.0f,
                            1023.0f,
                            5000.0f,
                            -5000.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            1e30f};
  // The eight values repeat over the whole field, so cell 12 gets entry 4, the NaN, and each value
  // fills 512 of the 4096 cells.
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = extremes[i % (sizeof extremes / sizeof extremes[0])];
  return LandHeightMapWrite(folder + "/demo.bin", demo) &&
         LandHeightMapWrite(folder + "/short.bin", shortField) &&
         LandHeightMapWrite(folder + "/extremes.bin", odd);
}
