// NavGridSeeds.cpp -- seeds of the navigation grid's fuzz targets: meshes placed by matrices, and
// small grids with their ends.
#include "tools/NavGridSeeds.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/CollisionMeshes.h"

namespace {
// A failed open leaves the stream in its failed state, so the single test at the end covers both
// opening and writing. Binary mode keeps 0x0A bytes from being expanded on Windows.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Appends the float's bit pattern in the machine's own byte order.
void PutFloat(std::vector<uint8_t>& bytes, float value) {
  uint8_t raw[4];
  std::memcpy(raw, &value, 4);
  bytes.insert(bytes.end(), raw, raw + 4);
}

// Shifting puts the low byte first whatever the machine's byte order; -1 becomes FF FF.
void PutShort(std::vector<uint8_t>& bytes, int16_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A mesh seed: the header, then the ".cms" file the project's writer makes of the parts.
bool MeshSeed(const std::string& path, uint8_t landW, uint8_t landH, uint16_t mode, const D3DXMATRIX& m,
              float minHeight, float maxHeight,
              const std::vector<std::pair<uint32_t, CollisionSoup_t>>& parts) {
  // The mesh writer wants a path, so the mesh takes a detour through a temporary file beside the
  // seed, which is read back and removed.
  const std::string cms = path + ".cms";
  if (!CollisionMeshWrite(cms, CollisionMeshBuild(kColMeshVersion, parts))) return false;
  std::ifstream in(cms, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Windows refuses to delete a file that is still open, so the stream is closed before the
  // removal.
  in.close();
  std::filesystem::remove(cms);
  // Two size bytes, two mode bytes (0x102 is stored as 02 01), 64 matrix bytes and 8 band bytes
  // add up to kNavMeshSeedHeader, 76.
  std::vector<uint8_t> bytes = {landW, landH, static_cast<uint8_t>(mode & 0xFF),
                                static_cast<uint8_t>(mode >> 8)};
  for (int i = 0; i < 16; ++i) PutFloat(bytes, m.m[i / 4][i % 4]);
  PutFloat(bytes, minHeight);
  PutFloat(bytes, maxHeight);
  bytes.insert(bytes.end(), file.begin(), file.end());
  return WriteBytes(path, bytes);
}

// With row vectors the product reads left to right: scale, turn, then move. The move comes last so
// that it is neither scaled nor turned, and the mesh's origin lands at (x, 0, z).
D3DXMATRIX Placed(float x, float z, float angle, float scale) {
  D3DXMATRIX turn, size, move, out;
  D3DXMatrixRotationY(&turn, angle);
  D3DXMatrixScaling(&size, scale, scale, scale);
  D3DXMatrixTranslation(&move, x, 0.0f, z);
  D3DXMatrixMultiply(&out, &size, &turn);
  D3DXMatrixMultiply(&out, &out, &move);
  return out;
}

// A grid seed from a picture ('#' blocked, digits their cost, anything else free) in every layer.
bool GridSeed(const std::string& path, const std::vector<std::string>& picture, uint8_t layer, uint8_t budget,
              int16_t sx, int16_t sy, int16_t gx, int16_t gy) {
  // The first row sets the width, so the picture needs at least one row and no row may be shorter
  // than the first.
  const int32_t w = static_cast<int32_t>(picture[0].size()), h = static_cast<int32_t>(picture.size());
  // A land cell is 4 grid cells wide, and the reader adds 1 to each byte. A 12 by 5 picture gives
  // 2 and 1, hence a grid of 12 by 8.
  const uint8_t landW = static_cast<uint8_t>((w + 3) / 4 - 1), landH = static_cast<uint8_t>((h + 3) / 4 - 1);
  std::vector<uint8_t> bytes = {landW, landH, layer, budget};
  PutShort(bytes, sx);
  PutShort(bytes, sy);
  PutShort(bytes, gx);
  PutShort(bytes, gy);
  const int32_t gridW = (landW + 1) * 4, gridH = (landH + 1) * 4;
  // Layers 0 up to the searched one all get the same picture; later layers are left out and read
  // as 0.
  for (int32_t k = 0; k <= layer; ++k)
    for (int32_t y = 0; y < gridH; ++y)
      for (int32_t x = 0; x < gridW; ++x) {
        // Cells added by rounding up to whole land cells are blocked.
        const char c = y < h && x < w ? picture[y][x] : '#';
        // S and G only mark the spots for the reader of the picture: they count as free, and the
        // real ends are the coordinates passed in.
        bytes.push_back(c == '#' ? 255 : (c >= '1' && c <= '9') ? static_cast<uint8_t>(c - '0') : 0);
      }
  return WriteBytes(path, bytes);
}
}  // namespace

bool NavGridWriteSeeds(const std::string& folder) {
  const std::string meshes = folder + "/NavGridAddMesh", grids = folder + "/GridPathFind";
  std::filesystem::create_directories(meshes);
  std::filesystem::create_directories(grids);
  const CollisionSoup_t box =
      CollisionSoupBox(D3DXVECTOR3(-0.5f, 0.0f, -0.5f), D3DXVECTOR3(0.5f, 1.0f, 0.5f));
  const CollisionSoup_t wall = CollisionSoupWall(-2.0f, 2.0f, 0.0f, 0.0f, 2.5f, 0.25f);
  const CollisionSoup_t floor = CollisionSoupRamp(-2.0f, 2.0f, 0.0f, 0.1f, -2.0f, 2.0f);
  const CollisionSoup_t terrain = CollisionSoupTerrain(4, 4, 7);
  D3DXMATRIX skewed = Placed(5.0f, 6.0f, 0.3f, 1.0f);
  // A vertex at x = 4 gets w = 1 + 4 * 0.05 = 1.2.
  skewed._14 = 0.05f;  // a perspective row: vertices are divided by w
  bool ok = true;
  // The first failure stops the chain, and the later seeds are not written.
  ok = ok &&
       MeshSeed(meshes + "/box_add.bin", 7, 7, 0x4, Placed(4.0f, 4.0f, 0.0f, 1.0f), 0.4f, 0.0f, {{1, box}});
  ok = ok && MeshSeed(meshes + "/box_remove.bin", 7, 7, 0x8, Placed(4.0f, 4.0f, 0.7f, 2.0f), 0.4f, 0.0f,
                      {{2, box}});
  ok = ok && MeshSeed(meshes + "/wall_block.bin", 11, 5, 0x102, Placed(6.0f, 3.0f, 1.1f, 1.0f), 0.4f, 2.5f,
                      {{3, wall}});
  ok = ok && MeshSeed(meshes + "/floor_weights.bin", 9, 9, 0x202, Placed(5.0f, 5.0f, 0.0f, 1.5f), 0.4f, 2.5f,
                      {{4, floor}, {1, box}});
  ok = ok && MeshSeed(meshes + "/terrain_clear.bin", 15, 15, 0x1, skewed, 0.0f, 0.0f, {{3, terrain}});
  const std::vector<std::string> room = {
      "################", "#S.....#.......#", "#......#...#...#", "#..##..#...#...#",
      "#..#.......#.G.#", "#..#...3...#...#", "#.......#.......", "################",
  };
  const std::vector<std::string> open = {"........", "........", "........", "........"};
  // All eight neighbours of G at (7, 2) are blocked, so not even a diagonal step reaches it.
  const std::vector<std::string> enclosed = {"############", "#S....#####.", "#.....#G#...", "#.....###...",
                                             "############"};
  ok = ok && GridSeed(grids + "/room.bin", room, 0, 255, 1, 1, 13, 4);
  ok = ok && GridSeed(grids + "/room_budget.bin", room, 1, 3, 1, 1, 13, 4);
  ok = ok && GridSeed(grids + "/open_border.bin", open, 0, 255, 0, 0, 7, 3);
  ok = ok && GridSeed(grids + "/enclosed.bin", enclosed, 3, 255, 1, 1, 7, 2);
  return ok;
}
