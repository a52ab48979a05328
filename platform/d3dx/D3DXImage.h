// D3DXImage.h -- image files decoded to levels in memory, without a device: ".dds" and ".tga".
//
// The texture loaders of D3DXTexture.h stand on this layer, and so do the fuzz targets and the
// media generator. Decoding checks the whole file against its length first: a DDS header
// shorter than 128 bytes, a zero or oversized size, a format not listed below, a mipmap count
// past the full chain, or levels that run past the end of the file; a TGA whose header, colour
// map, pixels or run-length packets run past the end; each gives D3DXERR_INVALIDDATA and
// nothing else. DDS levels point into the caller's bytes, which must outlive the image; TGA
// pixels are decoded into the image's own memory as A8R8G8B8.
//
// DDS formats: DXT1 to DXT5, A8R8G8B8, X8R8G8B8, A8B8G8R8, X8B8G8R8, R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4, X4R4G4B4, A8R3G3B2, R3G3B2, A2R10G10B10, A2B10G10R10, G16R16, A8, L8, A8L8,
// A4L4, L16, A16B16G16R16, and by number R16F, G16R16F, A16B16G16R16F, R32F, G32R32F,
// A32B32G32R32F. Levels are tightly packed rows (rows of 4 x 4 blocks for DXT).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3dx/D3DXTexture.h"

// Bits of the DDS header's flags and second caps word that readers look at.
#define DDSD_CAPS 0x1u
#define DDSD_HEIGHT 0x2u
#define DDSD_WIDTH 0x4u
#define DDSD_PITCH 0x8u
#define DDSD_PIXELFORMAT 0x1000u
#define DDSD_MIPMAPCOUNT 0x20000u
#define DDSD_LINEARSIZE 0x80000u
#define DDSD_DEPTH 0x800000u
#define DDSCAPS_COMPLEX 0x8u
#define DDSCAPS_TEXTURE 0x1000u
#define DDSCAPS_MIPMAP 0x400000u
#define DDSCAPS2_CUBEMAP 0x200u
#define DDSCAPS2_CUBEMAP_ALLFACES 0xFC00u
#define DDSCAPS2_VOLUME 0x200000u

constexpr UINT kDDSHeaderSize = 128;  // the magic and the 124-byte header
constexpr UINT kDDSCaps2Offset = 112;
constexpr UINT kD3DXImageMaxEdge = 16384;

struct D3DXImageLevel_t {
  UINT uWidth, uHeight, uDepth;
  UINT uRowPitch;    // bytes of a row (of blocks, for DXT)
  UINT uSlicePitch;  // bytes of one slice
  const uint8_t* pBits;
};

class D3DXImage_c {
 public:
  D3DXIMAGE_INFO m_Info = {};              // as D3DXGetImageInfoFromFileInMemory reports it
  D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;    // the format of the level bytes
  DWORD m_uHeaderFlags = 0;                // the DDS header's flags; 0 for other files
  UINT m_uFaces = 1;                       // 6 for a cube map
  std::vector<D3DXImageLevel_t> m_Levels;  // face * m_Info.MipLevels + level
  std::vector<uint8_t> m_Decoded;          // decoded pixels (TGA)

  const D3DXImageLevel_t& Level(UINT face, UINT level) const {
    return m_Levels[face * m_Info.MipLevels + level];
  }
};

// Decodes a file held in memory; with infoOnly, checks it whole and fills m_Info and the DDS
// fields but decodes no TGA pixels. D3D_OK, D3DERR_INVALIDCALL for null arguments, or
// D3DXERR_INVALIDDATA for a file that is none of the kinds above or is damaged.
HRESULT D3DXDecodeImage(const void* data, UINT size, D3DXImage_c* image, bool infoOnly = false);
HRESULT D3DXDecodeDDS(const uint8_t* data, UINT size, D3DXImage_c* image);
HRESULT D3DXDecodeTGA(const uint8_t* data, UINT size, D3DXImage_c* image, bool infoOnly);

// Whether the DDS reader and the pixel converters know the format.
bool D3DXIsImageFormat(D3DFORMAT format);

// ---- Building and writing, for the media generator and tests ------------------------------------
// Builds an image of the kind, format and size from A8R8G8B8 texels of its top level (faces, then
// slices, then rows, top first); the smaller levels are made with the box filter. The image owns
// its bytes. False for a format the converters do not know or a size of 0.
bool D3DXBuildImage(D3DRESOURCETYPE type, D3DFORMAT format, UINT width, UINT height, UINT depth, UINT levels,
                    const uint32_t* argb, D3DXImage_c* image);
struct D3DXDDSWriteOptions_t {
  bool bMipCountFlag = true;  // set DDSD_MIPMAPCOUNT when there is more than one level
};
// Writes the image's levels (m_Info gives the kind, size, depth, level count and format) as a
// ".dds" file; false for a format the writer does not know.
bool D3DXWriteDDS(const D3DXImage_c& image, std::vector<uint8_t>* out,
                  const D3DXDDSWriteOptions_t& options = {});
// Writes width x height A8R8G8B8 pixels (rows top first) as a ".tga" file of 32 bits with alpha
// or 24 bits without, bottom-up as TGA stores it, plain or run-length encoded.
bool D3DXWriteTGA(const uint32_t* argb, UINT width, UINT height, bool alpha, bool rle,
                  std::vector<uint8_t>* out);
