// PvsScriptFuzz.cpp -- fuzz target: a tiled mesh's ".pvs" script on any bytes.
//
// The input is the script file "fuzz.pvs" of the file table, text or compiled; loading it for a
// tiled mesh runs its "pvs_dimension" and "pvs_row_data" lines on the mesh's matrix, which must
// end with whole-byte rows within the side limit.
#include <cstdint>
#include <cstdlib>

#include "core/BitArray.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/ScenePvs.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    ScenePvsCommandsRegister();
    std::atexit([] { ConsoleRemoveAllCommands(); });
    return true;
  }();
  (void)s_ready;
  auto* file = new FuzzInputFile_c("fuzz.pvs", data, size);
  if (!FileHashInsert(file)) std::abort();
  BitMatrix_c matrix;
  ScenePvsLoad(&matrix, "fuzz", kScenePvsTiledMesh);
  if (matrix.GetWidth() % 8 || matrix.GetWidth() > kBitMatrixMaxSide ||
      matrix.GetHeight() > kBitMatrixMaxSide)
    std::abort();
  if (matrix.GetData() && matrix.GetWidth() && matrix.GetHeight())
    (void)matrix.Get(matrix.GetWidth() - 1, matrix.GetHeight() - 1);
  FileRemove(file);  // deletes it
  return 0;
}
