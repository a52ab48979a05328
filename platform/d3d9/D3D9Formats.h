// D3D9Formats.h -- sizes of the Direct3D 9 formats: texel bytes, compressed blocks, pitches and levels.
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

struct D3D9FormatInfo_t {
  bool bKnown;
  bool bCompressed;  // 4 x 4 blocks
  bool bDepth;
  bool bStencil;
  UINT uBytes;  // per texel, or per block when compressed
};

D3D9FormatInfo_t D3D9GetFormatInfo(D3DFORMAT format);
// Bytes of one row of a level (a row of blocks when compressed).
UINT D3D9RowPitch(D3DFORMAT format, UINT width);
// Rows of a level in memory (rows of blocks when compressed).
UINT D3D9RowCount(D3DFORMAT format, UINT height);
// Bytes of a whole level of width x height (x depth).
uint64_t D3D9LevelBytes(D3DFORMAT format, UINT width, UINT height, UINT depth = 1);
// The number of levels of a full chain down to 1 x 1 (x 1).
UINT D3D9FullChainLevels(UINT width, UINT height, UINT depth = 1);
inline UINT D3D9LevelSize(UINT size, UINT level) {
  UINT s = level < 32 ? size >> level : 0;
  return s ? s : 1;
}
