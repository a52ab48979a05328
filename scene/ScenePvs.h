// ScenePvs.h -- the tile visibility matrices of tiled meshes, filled from "<mesh>.pvs" scripts.
//
// A ".pvs" script sizes the current mesh's matrix with "pvs_dimension" and fills it a row at a
// time with "pvs_row_data"; the commands act only while such a script runs. The mesh system
// registers the commands at its start and loads each mesh's matrix as it reads the mesh. Main
// thread only.
#pragma once
#include <cstdint>

class BitArray_c;
class BitMatrix_c;

// The mesh flag of tiled meshes, the only ones with a matrix.
constexpr uint32_t kScenePvsTiledMesh = 0x2;

// Fills the row's (width + 7) / 8 bytes from two hexadecimal digits each, high nibble first;
// other characters are skipped and the end of the text gives zero digits.
void ScenePvsParseHexRow(BitArray_c* row, const char* text);

// Registers "pvs_dimension" and "pvs_row_data".
void ScenePvsCommandsRegister();

// Clears the matrix; for a tiled mesh whose "<mesh name>.pvs" fits 255 characters and exists, runs
// that script with the matrix current.
void ScenePvsLoad(BitMatrix_c* matrix, const char* meshName, uint32_t meshFlags);
