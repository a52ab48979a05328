// MakeWaterFoamSeeds.cpp -- writes the seeds of the water foam fuzz target into a folder: water
// settings lines over small worlds with shores, as a level script and its land would give them.
//
// Each seed is the "landscape_water" arguments, a newline, then the heights of the 32 x 32 cells
// of a 2 x 2 tile world as little-endian 16-bit words in sixteenths of a unit (the level loader
// raises the water level by 1024 units, so the shores lie around 16384).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int kCells = 32;

bool WriteSeed(const std::string& path, const std::string& arguments,
               const std::function<float(int cx, int cz)>& height) {
  std::string bytes = arguments + "\n";
  for (int cz = 0; cz < kCells; ++cz)
    for (int cx = 0; cx < kCells; ++cx) {
      const auto word = static_cast<uint16_t>(static_cast<int16_t>(std::lround(height(cx, cz) * 16.0f)));
      bytes.push_back(static_cast<char>(word & 0xFF));
      bytes.push_back(static_cast<char>(word >> 8));
    }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

// Every argument of the command: the level, the surface map, the scales, the wind, the bump and
// view terms, the colour, refraction, the foam's peak, extent, least length, opacity and texture
// span, three layers of texture, width, random offset and scroll, the effect and its interval and
// jitter, and the bump map; the foam values given.
std::string Arguments(const std::string& level, const std::string& foam, const std::string& layers) {
  return level + " \"water_env\" 1 1 0.5 0.25 0.1 0.1 0.8 1 1 1 0.5 0.05 0.1 0.1 0.5 1 " + foam + " " +
         layers + " \"shore_splash\" 2 0.5 \"water_bump\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_water_foam_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string layers = "\"foam_a\" 2.5 1.3 0.4 \"foam_b\" 1.75 1.3 0.15 \"foam_c\" 1 1.3 0.3";
  // A beach rising along x through the level, and a round island in the middle.
  const auto beach = [](int cx, int) { return 1024.0f + 10.0f + 0.5f * static_cast<float>(cx - 16); };
  const auto island = [](int cx, int cz) {
    const float dx = static_cast<float>(cx - 16), dz = static_cast<float>(cz - 16);
    return 1024.0f + 10.0f + 4.0f - 0.05f * (dx * dx + dz * dz);
  };
  bool ok = WriteSeed(folder + "/beach", Arguments("10", "0.1 0.2 0.2 0.5 3", layers), beach);
  ok &= WriteSeed(folder + "/island_wind", Arguments("10", "0.1 0.2 0.2 0.5 3", layers), island);
  // Values past the float range: 1e39 reads as infinity.
  ok &= WriteSeed(folder + "/island_huge",
                  Arguments("10", "1e39 -1e39 1e-39 1e39 1e39",
                            "\"foam_a\" 1e39 1e39 1e39 \"foam_b\" -1e39 0 0 \"foam_c\" 1e-30 -1 1e39"),
                  island);
  ok &= WriteSeed(folder + "/flat_under_water", Arguments("100", "0.1 0.2 0.2 0.5 3", layers),
                  [](int, int) { return 1024.0f; });
  if (!ok) std::fprintf(stderr, "make_water_foam_seeds: a seed could not be written\n");
  return ok ? 0 : 1;
}
