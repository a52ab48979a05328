// D3D9Formats.cpp -- sizes of the Direct3D 9 formats.
#include "platform/d3d9/D3D9Formats.h"

// Gives the memory size of a surface from its format and dimensions. D3D9GetFormatInfo is the
// table the rest builds on: row pitch and row count read it, and their product gives the bytes of
// a level. An unknown format has a size of 0, which makes its pitch and level size 0 too instead
// of failing. The chain length depends on the dimensions alone.
D3D9FormatInfo_t D3D9GetFormatInfo(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_R32F:
    case D3DFMT_G16R16F:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_X8L8V8U8:
      return {true, false, false, false, 4};
    case D3DFMT_R8G8B8:
      return {true, false, false, false, 3};
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_L16:
    case D3DFMT_R16F:
      return {true, false, false, false, 2};
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
      return {true, false, false, false, 1};
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
    case D3DFMT_Q16W16V16U16:
      return {true, false, false, false, 8};
    case D3DFMT_A32B32G32R32F:
      return {true, false, false, false, 16};
    case D3DFMT_DXT1:
      return {true, true, false, false, 8};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      return {true, true, false, false, 16};
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
      return {true, false, true, false, 2};
    case D3DFMT_D15S1:
      return {true, false, true, true, 2};
    case D3DFMT_D24X8:
    case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE:
      return {true, false, true, false, 4};
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D24FS8:
      return {true, false, true, true, 4};
    case D3DFMT_INDEX16:
      return {true, false, false, false, 2};
    case D3DFMT_INDEX32:
      return {true, false, false, false, 4};
    default:
      return {false, false, false, false, 0};
  }
}

// Rows are packed without padding. A partial block counts as a whole one: a DXT1 row 6 texels wide
// is 2 blocks, 16 bytes.
UINT D3D9RowPitch(D3DFORMAT format, UINT width) {
  D3D9FormatInfo_t info = D3D9GetFormatInfo(format);
  if (info.bCompressed) return ((width + 3) / 4) * info.uBytes;
  return width * info.uBytes;
}

UINT D3D9RowCount(D3DFORMAT format, UINT height) {
  return D3D9GetFormatInfo(format).bCompressed ? (height + 3) / 4 : height;
}

// Widened to 64 bits before multiplying, since a 16384 x 16384 level at 16 bytes per texel is 2^32
// bytes, one more than 32 bits can count.
uint64_t D3D9LevelBytes(D3DFORMAT format, UINT width, UINT height, UINT depth) {
  return static_cast<uint64_t>(D3D9RowPitch(format, width)) * D3D9RowCount(format, height) * depth;
}

// The largest side decides, halved and rounded down until it is 1: 640 x 480 goes 640, 320, 160,
// 80, 40, 20, 10, 5, 2, 1, which is 10 levels. A size of 0 still gives 1.
UINT D3D9FullChainLevels(UINT width, UINT height, UINT depth) {
  UINT largest = width > height ? width : height;
  if (depth > largest) largest = depth;
  UINT levels = 1;
  while (largest > 1) {
    largest >>= 1;
    ++levels;
  }
  return levels;
}
