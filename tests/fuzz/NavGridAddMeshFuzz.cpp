// NavGridAddMeshFuzz.cpp -- fuzz target: a collision mesh read from a ".cms" file drawn into a
// small navigation grid by any matrix, band and mode (tools/NavGridSeeds.h gives the layout), then
// taken out again and the layers regrown around it. Drawing must stay inside the planes whatever
// the triangles and the matrix (not finite, w = 0, far away, vast); a saturated cell stays
// saturated under mode 4, and a blocked one blocked under modes 4 and 8.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "characters/GridPathSearch.h"
#include "characters/NavGrid.h"
#include "core/FloatToInt.h"
#include "core/Serialize.h"
#include "scene/ColMesh.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tools/NavGridSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kNavMeshSeedHeader + 8) return 0;
  const uint8_t* cms = data + kNavMeshSeedHeader;
  const size_t cmsSize = size - kNavMeshSeedHeader;
  uint32_t version, label;
  std::memcpy(&version, cms, 4);
  std::memcpy(&label, cms + 4, 4);
  // Another major version or a missing label are the stream layer's fatal errors, not the grid's.
  if ((version >> 16) != 2 || label != LabelHash(kColMeshLabel)) return 0;
  uint16_t mode;
  std::memcpy(&mode, data + 2, 2);
  D3DXMATRIX matrix;
  float band[2];
  for (int i = 0; i < 16; ++i) std::memcpy(&matrix.m[i / 4][i % 4], data + 4 + 4 * i, 4);
  std::memcpy(band, data + 68, 8);
  auto* file = new FuzzInputFile_c("fuzz.cms", cms, cmsSize);
  {
    Readable_c stream(file, kColMeshVersion);
    if (stream.Open()) {
      if (ColMesh_t* mesh = ColMeshRead(stream)) {
        NavGridCreate(1 + data[0] % 16, 1 + data[1] % 16);
        uint8_t* cells = NavGridLayerCells(0);
        const int32_t w = NavGridWidth(), h = NavGridHeight();
        cells[0] = kNavCellSaturated;
        cells[w * h - 1] = kNavCellBlocked;
        cells[(h / 2) * w + w / 2] = kNavCellSaturated;
        NavGridAddMesh(mesh, matrix, band[0], band[1], mode);
        NavGridRegrowAround(FloatToInt(matrix._41 * 4.0f), FloatToInt(matrix._43 * 4.0f), 64);
        if ((mode & 0x3) == 0 && (mode & 0x4) && cells[(h / 2) * w + w / 2] != kNavCellSaturated)
          std::abort();
        if ((mode & 0x3) == 0 && cells[w * h - 1] != kNavCellBlocked) std::abort();
        NavGridAddMesh(mesh, matrix, band[0], band[1], NAV_MODE_REMOVE);
        NavGridRegrowRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        if (!NavGridAddMesh(mesh, matrix, band[0], band[1], 0)) std::abort();
        if (!GridLabelsAllZero()) std::abort();
        NavGridFree();
        mesh->Release();
      }
    }
  }
  delete file;
  return 0;
}
