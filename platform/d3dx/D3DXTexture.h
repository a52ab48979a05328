// D3DXTexture.h -- D3DX's texture helpers: image information, textures from files in memory,
// surface loading with filtering, and mipmap building.
//
// Files are ".dds" (two-dimensional, cube and volume textures with their mipmap chains, DXT1 to
// DXT5 and the uncompressed formats of D3DXImage.h) and ".tga". A file is checked whole against
// its length before anything is created; a damaged file gives D3DXERR_INVALIDDATA. Textures in
// the default pool, which cannot be locked, are filled through a system-memory copy and
// UpdateTexture / UpdateSurface, as D3DX does. Everything runs on the device's thread.
#pragma once
#include "platform/d3d9/D3D9.h"

#define D3DX_DEFAULT static_cast<UINT>(-1)
#define D3DX_DEFAULT_NONPOW2 static_cast<UINT>(-2)
#define D3DX_FROM_FILE static_cast<UINT>(-3)
#define D3DFMT_FROM_FILE static_cast<D3DFORMAT>(-3)

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

// Filters: the low byte picks the kind, the flags above it change the addressing and rounding.
#define D3DX_FILTER_NONE (1u << 0)
#define D3DX_FILTER_POINT 2u
#define D3DX_FILTER_LINEAR 3u
#define D3DX_FILTER_TRIANGLE 4u
#define D3DX_FILTER_BOX 5u
#define D3DX_FILTER_MIRROR_U (1u << 16)
#define D3DX_FILTER_MIRROR_V (2u << 16)
#define D3DX_FILTER_MIRROR_W (4u << 16)
#define D3DX_FILTER_MIRROR (7u << 16)
#define D3DX_FILTER_DITHER (1u << 19)
#define D3DX_FILTER_DITHER_DIFFUSION (2u << 19)
#define D3DX_FILTER_SRGB_IN (1u << 21)
#define D3DX_FILTER_SRGB_OUT (2u << 21)
#define D3DX_FILTER_SRGB (3u << 21)

enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_HDR = 7,
  D3DXIFF_PFM = 8,
  D3DXIFF_FORCE_DWORD = 0x7fffffff
};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);

// Width and height: 0 or D3DX_DEFAULT take the file's size rounded up to a power of two,
// D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE the file's size. Mip levels: 0 or D3DX_DEFAULT a full
// chain, D3DX_FROM_FILE the file's count. Format: D3DFMT_UNKNOWN or D3DFMT_FROM_FILE the file's,
// replaced by the nearest format the device takes. Levels the file does not hold are built with
// the mip filter. A colour key (not 0) makes matching texels transparent black.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture);

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                                UINT edge, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo,
                                                PALETTEENTRY* palette, IDirect3DCubeTexture9** texture);
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture);

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                                  UINT width, UINT height, UINT depth, UINT mipLevels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                  DWORD mipFilter, D3DCOLOR colorKey,
                                                  D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY* palette,
                                                  IDirect3DVolumeTexture9** texture);
HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                                IDirect3DVolumeTexture9** texture);

// Loads a rectangle of pixels in memory (the source rectangle is required) into a rectangle of
// the surface (null: all of it), converting the format and resampling with the filter (D3DX_DEFAULT:
// triangle). DXT rectangles start on block corners. Palettes are not used.
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* destSurface, const PALETTEENTRY* destPalette,
                                  const RECT* destRect, const void* srcMemory, D3DFORMAT srcFormat,
                                  UINT srcPitch, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                  DWORD filter, D3DCOLOR colorKey);
// The same from a lockable surface (null source rectangle: all of it).
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* destSurface, const PALETTEENTRY* destPalette,
                                   const RECT* destRect, IDirect3DSurface9* srcSurface,
                                   const PALETTEENTRY* srcPalette, const RECT* srcRect, DWORD filter,
                                   D3DCOLOR colorKey);

// Builds every level below srcLevel (D3DX_DEFAULT: 0) from the one above it, on every face;
// filter D3DX_DEFAULT is the box filter. The texture must be lockable.
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY* palette, UINT srcLevel,
                          DWORD filter);
