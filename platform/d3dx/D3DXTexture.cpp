// D3DXTexture.cpp -- textures, cube textures and volume textures from files in memory, and
// mipmap building.
#include "platform/d3dx/D3DXTexture.h"

#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"

namespace {

// The levels of a texture of any kind, locked as boxes (a 2D level has depth 1).
class LevelAccess_c {
 public:
  // The type is asked for once and decides which interface the pointer is cast to in the methods
  // below. The texture is borrowed, not referenced.
  explicit LevelAccess_c(IDirect3DBaseTexture9* texture) : m_pTexture(texture), m_eType(texture->GetType()) {}

  UINT Faces() const { return m_eType == D3DRTYPE_CUBETEXTURE ? 6 : 1; }
  UINT Levels() const { return m_pTexture->GetLevelCount(); }

  // Faces of a cube share one description per level, so no face is asked for.
  HRESULT Describe(UINT level, UINT* width, UINT* height, UINT* depth, D3DFORMAT* format) {
    HRESULT hr;
    if (m_eType == D3DRTYPE_VOLUMETEXTURE) {
      D3DVOLUME_DESC desc;
      hr = static_cast<IDirect3DVolumeTexture9*>(m_pTexture)->GetLevelDesc(level, &desc);
      *width = desc.Width;
      *height = desc.Height;
      *depth = desc.Depth;
      *format = desc.Format;
      return hr;
    }
    D3DSURFACE_DESC desc;
    hr = m_eType == D3DRTYPE_CUBETEXTURE
             ? static_cast<IDirect3DCubeTexture9*>(m_pTexture)->GetLevelDesc(level, &desc)
             : static_cast<IDirect3DTexture9*>(m_pTexture)->GetLevelDesc(level, &desc);
    *width = desc.Width;
    *height = desc.Height;
    *depth = 1;
    *format = desc.Format;
    return hr;
  }

  // Gives the three kinds one shape, a box with a row and a slice pitch, so that the loops in
  // Read, Write and CopyBytes serve them all. The face counts only for cube textures.
  HRESULT Lock(UINT face, UINT level, DWORD flags, D3DLOCKED_BOX* box) {
    if (m_eType == D3DRTYPE_VOLUMETEXTURE)
      return static_cast<IDirect3DVolumeTexture9*>(m_pTexture)->LockBox(level, box, nullptr, flags);
    D3DLOCKED_RECT rect;
    HRESULT hr = m_eType == D3DRTYPE_CUBETEXTURE
                     ? static_cast<IDirect3DCubeTexture9*>(m_pTexture)
                           ->LockRect(static_cast<D3DCUBEMAP_FACES>(face), level, &rect, nullptr, flags)
                     : static_cast<IDirect3DTexture9*>(m_pTexture)->LockRect(level, &rect, nullptr, flags);
    box->RowPitch = rect.Pitch;
    // Zero is enough because Describe reports depth 1 here: the slice loops run for z = 0 only and
    // never step by this pitch.
    box->SlicePitch = 0;
    box->pBits = rect.pBits;
    return hr;
  }

  HRESULT Unlock(UINT face, UINT level) {
    if (m_eType == D3DRTYPE_VOLUMETEXTURE)
      return static_cast<IDirect3DVolumeTexture9*>(m_pTexture)->UnlockBox(level);
    if (m_eType == D3DRTYPE_CUBETEXTURE)
      return static_cast<IDirect3DCubeTexture9*>(m_pTexture)
          ->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), level);
    return static_cast<IDirect3DTexture9*>(m_pTexture)->UnlockRect(level);
  }

  // Reads a whole level as texels.
  HRESULT Read(UINT face, UINT level, std::vector<D3DXCOLOR>* texels, UINT* w, UINT* h, UINT* d) {
    D3DFORMAT format;
    if (HRESULT hr = Describe(level, w, h, d, &format)) return hr;
    D3DLOCKED_BOX box;
    if (HRESULT hr = Lock(face, level, D3DLOCK_READONLY, &box)) return hr;
    // Texels are packed without padding, slice after slice. Texel x, y, z is at (z * h + y) * w +
    // x, the layout that Write expects as well.
    texels->resize(static_cast<size_t>(*w) * *h * *d);
    for (UINT z = 0; z < *d; ++z)
      D3DXReadTexels(format, static_cast<const uint8_t*>(box.pBits) + static_cast<size_t>(z) * box.SlicePitch,
                     box.RowPitch, *w, *h, texels->data() + static_cast<size_t>(z) * *w * *h);
    return Unlock(face, level);
  }

  // Writes texels of the level's size into it.
  HRESULT Write(UINT face, UINT level, const D3DXCOLOR* texels) {
    // The size comes from the texture, not the caller, so the array must hold at least w * h * d
    // texels.
    UINT w, h, d;
    D3DFORMAT format;
    if (HRESULT hr = Describe(level, &w, &h, &d, &format)) return hr;
    D3DLOCKED_BOX box;
    if (HRESULT hr = Lock(face, level, 0, &box)) return hr;
    for (UINT z = 0; z < d; ++z)
      D3DXWriteTexels(format, texels + static_cast<size_t>(z) * w * h, w, h,
                      static_cast<uint8_t*>(box.pBits) + static_cast<size_t>(z) * box.SlicePitch,
                      box.RowPitch);
    return Unlock(face, level);
  }

  // Copies bytes of the level's own format, rows (of blocks) `pitch` apart and slices `slice` apart.
  HRESULT CopyBytes(UINT face, UINT level, const D3DXImageLevel_t& from) {
    UINT w, h, d;
    D3DFORMAT format;
    if (HRESULT hr = Describe(level, &w, &h, &d, &format)) return hr;
    D3DLOCKED_BOX box;
    if (HRESULT hr = Lock(face, level, 0, &box)) return hr;
    // Sizes come from the texture's level, so the source must have the same format, width and
    // height and at least as many slices. FillFromImage checks this before it calls.
    UINT rowBytes = D3D9RowPitch(format, w), rows = D3D9RowCount(format, h);
    // The file's pitches and the device's are independent, hence a copy per row rather than one
    // block.
    for (UINT z = 0; z < d; ++z)
      for (UINT y = 0; y < rows; ++y)
        std::memcpy(
            static_cast<uint8_t*>(box.pBits) + static_cast<size_t>(z) * box.SlicePitch +
                static_cast<size_t>(y) * box.RowPitch,
            from.pBits + static_cast<size_t>(z) * from.uSlicePitch + static_cast<size_t>(y) * from.uRowPitch,
            rowBytes);
    return Unlock(face, level);
  }

 private:
  IDirect3DBaseTexture9* m_pTexture;
  D3DRESOURCETYPE m_eType;
};

// Gives the smallest power of two not below v: 100 gives 128, 64 stays 64 and 0 gives 1. The
// second test stops the shift at the top bit, as one more would turn p into 0 and the loop would
// not end.
UINT RoundUpPow2(UINT v) {
  UINT p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

// The special requests are the largest UINT values, so they must be recognised before the request
// is taken as a size. With a file edge of 100, 0 gives 128, D3DX_FROM_FILE gives 100 and 50 gives
// 50.
UINT ResolveEdge(UINT requested, UINT file) {
  if (requested == 0 || requested == D3DX_DEFAULT) return RoundUpPow2(file);
  if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE) return file;
  return requested;
}

// The file's count is put in first, so it passes through the same limits: a file with 12 levels on
// a texture whose full chain is 9 gives 9. A count of 0 from the file also means the full chain.
UINT ResolveLevels(UINT requested, UINT fileLevels, UINT full) {
  if (requested == D3DX_FROM_FILE) requested = fileLevels;
  if (requested == 0 || requested == D3DX_DEFAULT || requested > full) return full;
  return requested;
}

DWORD ResolveFilter(DWORD filter, DWORD fallback) { return filter == D3DX_DEFAULT ? fallback : filter; }

// Decides only which 32-bit format ResolveFormat falls back to. A format not listed counts as
// having alpha, so no alpha is dropped by mistake.
bool HasAlpha(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_R3G3B2:
    case D3DFMT_L8:
    case D3DFMT_L16:
    case D3DFMT_G16R16:
    case D3DFMT_R16F:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_G32R32F:
      return false;
    default:
      return true;
  }
}

// The format asked for, or the file's; one the device does not take becomes A8R8G8B8 (or
// X8R8G8B8 for a format without alpha), as D3DX picks the nearest the device has.
D3DFORMAT ResolveFormat(IDirect3DDevice9* device, D3DFORMAT requested, D3DFORMAT file, DWORD usage,
                        D3DRESOURCETYPE type) {
  D3DFORMAT format = requested;
  if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE ||
      format == static_cast<D3DFORMAT>(D3DX_DEFAULT))
    format = file;
  IDirect3D9* d3d = nullptr;
  // Without the Direct3D object nothing can be checked, so the format goes on as it is and texture
  // creation gives the verdict.
  if (device->GetDirect3D(&d3d) != D3D_OK || !d3d) return format;
  D3DDISPLAYMODE mode = {};
  device->GetDisplayMode(0, &mode);
  D3DDEVICE_CREATION_PARAMETERS creation = {};
  device->GetCreationParameters(&creation);
  // Asks about the exact usage and resource type, since a format may work for a plain texture and
  // not for a render target or a volume. The adapter's current display format is part of the
  // question.
  auto usable = [&](D3DFORMAT f) {
    return d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format, usage, type,
                                  f) == D3D_OK;
  };
  // The device taking the format is not enough: the pixel code must know it too, because levels
  // may be converted into it. An unsupported R5G6B5 becomes X8R8G8B8.
  if (!usable(format) || !D3DXPixelsKnown(format)) {
    D3DFORMAT fallback = HasAlpha(format) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // When the fallback is refused as well, the first choice is kept and the create call reports
    // the error.
    if (usable(fallback)) format = fallback;
  }
  d3d->Release();
  return format;
}

// Whether a texture of the pool and usage can be locked (otherwise it is filled through a copy
// in system memory).
bool Lockable(D3DPOOL pool, DWORD usage) { return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC); }

// The texels of a file's level, its first `depth` slices, with the colour key applied.
std::vector<D3DXCOLOR> FileTexels(const D3DXImage_c& image, const D3DXImageLevel_t& level, UINT depth,
                                  D3DCOLOR colorKey) {
  // The depth is the caller's, not the level's, so that a 2D texture can take one slice of a
  // volume. It must not exceed the level's own depth.
  std::vector<D3DXCOLOR> texels(static_cast<size_t>(level.uWidth) * level.uHeight * depth);
  for (UINT z = 0; z < depth; ++z)
    D3DXReadTexels(image.m_eFormat, level.pBits + static_cast<size_t>(z) * level.uSlicePitch, level.uRowPitch,
                   level.uWidth, level.uHeight,
                   texels.data() + static_cast<size_t>(z) * level.uWidth * level.uHeight);
  if (colorKey) D3DXApplyColorKey(texels.data(), texels.size(), colorKey);
  return texels;
}

// Fills every level of every face from the file: a file level of the same size is converted
// (or copied as it is, same format and no key), the top level is otherwise resampled with the
// filter, and the levels the file does not give are built from the one above with the mip filter.
HRESULT FillFromImage(IDirect3DBaseTexture9* texture, const D3DXImage_c& image, DWORD filter, DWORD mipFilter,
                      D3DCOLOR colorKey) {
  LevelAccess_c access(texture);
  UINT levels = access.Levels();
  // The texels of the level above are kept per face, so a cube face is never built from its
  // neighbour's colours.
  for (UINT face = 0; face < access.Faces(); ++face) {
    std::vector<D3DXCOLOR> above;  // the texels of the level above, when known
    UINT aw = 0, ah = 0, ad = 0;
    bool aboveKnown = false;
    for (UINT level = 0; level < levels; ++level) {
      UINT w, h, d;
      D3DFORMAT format;
      if (HRESULT hr = access.Describe(level, &w, &h, &d, &format)) return hr;
      const D3DXImageLevel_t* fileLevel = nullptr;
      if (level < image.m_Info.MipLevels) {
        // A file with fewer faces than the texture repeats its first face.
        const D3DXImageLevel_t& l = image.Level(face < image.m_uFaces ? face : 0, level);
        // A 2D or cube texture made from a volume file takes the first slice.
        if (l.uWidth == w && l.uHeight == h && (d == 1 || l.uDepth == d)) fileLevel = &l;
      }
      // The last level has nothing below it, so decoding its texels after a plain copy would be
      // wasted work.
      bool needAbove = level + 1 < levels;
      if (fileLevel && format == image.m_eFormat && !colorKey) {
        if (HRESULT hr = access.CopyBytes(face, level, *fileLevel)) return hr;
        // The copy leaves no texels behind, so they are decoded from the file rather than by
        // locking the texture again. The key is 0 in this branch.
        if (needAbove) above = FileTexels(image, *fileLevel, d, 0);
        aboveKnown = needAbove;
      } else {
        std::vector<D3DXCOLOR> texels;
        if (fileLevel) {
          texels = FileTexels(image, *fileLevel, d, colorKey);
        } else if (level == 0) {
          // The top level differs in size from the file's, for instance 128 x 64 made from 100 x
          // 60. It is resampled from the file's top level, the key having been applied first.
          const D3DXImageLevel_t& top = image.Level(face < image.m_uFaces ? face : 0, 0);
          UINT topDepth = texture->GetType() == D3DRTYPE_VOLUMETEXTURE ? top.uDepth : 1;
          std::vector<D3DXCOLOR> source = FileTexels(image, top, topDepth, colorKey);
          texels.resize(static_cast<size_t>(w) * h * d);
          D3DXResampleTexels(source.data(), top.uWidth, top.uHeight, topDepth, texels.data(), w, h, d,
                             filter);
        } else if (aboveKnown && (mipFilter & 0xFF) != D3DX_FILTER_NONE) {
          texels.resize(static_cast<size_t>(w) * h * d);
          D3DXResampleTexels(above.data(), aw, ah, ad, texels.data(), w, h, d, mipFilter);
        } else {
          // With nothing known above, the levels below cannot be built either, unless the file
          // supplies one that fits.
          aboveKnown = false;
          continue;  // the level keeps what the device gave it
        }
        if (HRESULT hr = access.Write(face, level, texels.data())) return hr;
        // The next level is built from these texels, not from what was stored, so rounding or DXT
        // loss does not add up down the chain. The swap avoids a copy.
        above.swap(texels);
        aboveKnown = true;
      }
      // Size of the level now in above, which the next resampling reads as its source size.
      aw = w;
      ah = h;
      ad = d;
    }
  }
  return D3D_OK;
}

// Creates the device texture (or its copy in system memory for an unlockable pool), fills it
// and hands it over.
template <class Texture_t, class Create_t>
HRESULT CreateFilled(IDirect3DDevice9* device, D3DPOOL pool, DWORD usage, const D3DXImage_c& image,
                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, Create_t create, Texture_t** out) {
  // Holds the texture for the device; target is the one that gets filled. They are the same object
  // when the pool can be locked, which is why the releases below compare them.
  Texture_t* texture = nullptr;
  if (HRESULT hr = create(pool, usage, &texture)) return hr;
  Texture_t* target = texture;
  if (!Lockable(pool, usage)) {
    // The same create call with another pool and no usage gives equal size, level count and
    // format, which UpdateTexture relies on.
    if (HRESULT hr = create(D3DPOOL_SYSTEMMEM, 0, &target)) {
      texture->Release();
      return hr;
    }
  }
  HRESULT hr = FillFromImage(target, image, filter, mipFilter, colorKey);
  if (hr == D3D_OK && target != texture) hr = device->UpdateTexture(target, texture);
  // The copy is released whether or not the fill and the update worked. On failure the texture
  // goes too, and the output is left as the caller set it.
  if (target != texture) target->Release();
  if (hr != D3D_OK) {
    texture->Release();
    return hr;
  }
  *out = texture;
  return D3D_OK;
}

// Folds decoder failures into D3DXERR_INVALIDDATA, except D3DERR_INVALIDCALL, which passes through
// to keep a bad call apart from a bad file.
HRESULT Decode(const void* data, UINT size, D3DXImage_c* image) {
  HRESULT hr = D3DXDecodeImage(data, size, image);
  return hr == D3DERR_INVALIDCALL ? hr : hr ? D3DXERR_INVALIDDATA : D3D_OK;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
  if (!data || !size || !info) return D3DERR_INVALIDCALL;
  D3DXImage_c image;
  // Calls the decoder directly, not through Decode, so its error code reaches the caller
  // unchanged. The info is written only on success.
  HRESULT hr = D3DXDecodeImage(data, size, &image, true);
  if (hr != D3D_OK) return hr;
  *info = image.m_Info;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** texture) {
  if (!device || !data || !size || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  D3DXImage_c image;
  if (HRESULT hr = Decode(data, size, &image)) return hr;
  const D3DXIMAGE_INFO& info = image.m_Info;
  // Width and height are resolved separately: a 100 x 60 file with default sizes gives 128 x 64.
  // The level count must come after, since its limit depends on the final size.
  UINT w = ResolveEdge(width, info.Width), h = ResolveEdge(height, info.Height);
  UINT levels = ResolveLevels(mipLevels, info.MipLevels, D3D9FullChainLevels(w, h));
  D3DFORMAT f = ResolveFormat(device, format, info.Format, usage, D3DRTYPE_TEXTURE);
  // Size, level count and format are fixed here, while pool and usage remain parameters, because
  // CreateFilled may call this a second time for the system-memory copy.
  auto create = [&](D3DPOOL p, DWORD u, IDirect3DTexture9** t) {
    return device->CreateTexture(w, h, levels, u, f, p, t, nullptr);
  };
  HRESULT hr = CreateFilled(device, pool, usage, image,
                            ResolveFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER),
                            ResolveFilter(mipFilter, D3DX_FILTER_BOX), colorKey, create, texture);
  // Describes the file, not the texture: size, format and level count may differ from what was
  // created.
  if (hr == D3D_OK && sourceInfo) *sourceInfo = info;
  return hr;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
  // The managed pool can be locked, so CreateFilled fills the texture directly. The size is
  // rounded up to powers of two, with a full mip chain.
  return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             nullptr, nullptr, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                                UINT edge, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY*,
                                                IDirect3DCubeTexture9** texture) {
  if (!device || !data || !size || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  D3DXImage_c image;
  if (HRESULT hr = Decode(data, size, &image)) return hr;
  const D3DXIMAGE_INFO& info = image.m_Info;
  // Unlike the 2D loader, which takes the first face or slice of other kinds of file, this one
  // refuses a file that is not a cube map.
  if (info.ResourceType != D3DRTYPE_CUBETEXTURE) return D3DXERR_INVALIDDATA;
  // One edge serves both directions, taken from the file's width.
  UINT e = ResolveEdge(edge, info.Width);
  UINT levels = ResolveLevels(mipLevels, info.MipLevels, D3D9FullChainLevels(e, e));
  D3DFORMAT f = ResolveFormat(device, format, info.Format, usage, D3DRTYPE_CUBETEXTURE);
  auto create = [&](D3DPOOL p, DWORD u, IDirect3DCubeTexture9** t) {
    return device->CreateCubeTexture(e, levels, u, f, p, t, nullptr);
  };
  HRESULT hr = CreateFilled(device, pool, usage, image,
                            ResolveFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER),
                            ResolveFilter(mipFilter, D3DX_FILTER_BOX), colorKey, create, texture);
  if (hr == D3D_OK && sourceInfo) *sourceInfo = info;
  return hr;
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture) {
  return D3DXCreateCubeTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                 D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                 0, nullptr, nullptr, texture);
}

HRESULT D3DXCreateVolumeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size,
                                                  UINT width, UINT height, UINT depth, UINT mipLevels,
                                                  DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                                  DWORD mipFilter, D3DCOLOR colorKey,
                                                  D3DXIMAGE_INFO* sourceInfo, PALETTEENTRY*,
                                                  IDirect3DVolumeTexture9** texture) {
  if (!device || !data || !size || !texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  D3DXImage_c image;
  if (HRESULT hr = Decode(data, size, &image)) return hr;
  const D3DXIMAGE_INFO& info = image.m_Info;
  if (info.ResourceType != D3DRTYPE_VOLUMETEXTURE) return D3DXERR_INVALIDDATA;
  // Depth follows the same rule as the other two: a volume 6 slices deep gets 8 by default, and
  // its top level is then resampled in depth as well.
  UINT w = ResolveEdge(width, info.Width), h = ResolveEdge(height, info.Height),
       d = ResolveEdge(depth, info.Depth);
  UINT levels = ResolveLevels(mipLevels, info.MipLevels, D3D9FullChainLevels(w, h, d));
  D3DFORMAT f = ResolveFormat(device, format, info.Format, usage, D3DRTYPE_VOLUMETEXTURE);
  auto create = [&](D3DPOOL p, DWORD u, IDirect3DVolumeTexture9** t) {
    return device->CreateVolumeTexture(w, h, d, levels, u, f, p, t, nullptr);
  };
  HRESULT hr = CreateFilled(device, pool, usage, image,
                            ResolveFilter(filter, D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER),
                            ResolveFilter(mipFilter, D3DX_FILTER_BOX), colorKey, create, texture);
  if (hr == D3D_OK && sourceInfo) *sourceInfo = info;
  return hr;
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                                IDirect3DVolumeTexture9** texture) {
  // The fourth D3DX_DEFAULT is the level count and asks for a full chain; the three before it are
  // width, height and depth.
  return D3DXCreateVolumeTextureFromFileInMemoryEx(
      device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, texture);
}

HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const PALETTEENTRY*, UINT srcLevel, DWORD filter) {
  if (!texture) return D3DERR_INVALIDCALL;
  if (srcLevel == D3DX_DEFAULT) srcLevel = 0;
  filter = ResolveFilter(filter, D3DX_FILTER_BOX);
  LevelAccess_c access(texture);
  UINT levels = access.Levels();
  if (srcLevel >= levels) return D3DERR_INVALIDCALL;
  // Comes after the level check, so a bad srcLevel is an error even when there is nothing to
  // filter.
  if ((filter & 0xFF) == D3DX_FILTER_NONE) return D3D_OK;
  for (UINT face = 0; face < access.Faces(); ++face) {
    std::vector<D3DXCOLOR> above, texels;
    UINT aw, ah, ad;
    // The only level read back from the texture. If it is the last one, the loop below does not
    // run and the texture stays as it was.
    if (HRESULT hr = access.Read(face, srcLevel, &above, &aw, &ah, &ad)) return hr;
    for (UINT level = srcLevel + 1; level < levels; ++level) {
      UINT w, h, d;
      D3DFORMAT format;
      if (HRESULT hr = access.Describe(level, &w, &h, &d, &format)) return hr;
      texels.resize(static_cast<size_t>(w) * h * d);
      D3DXResampleTexels(above.data(), aw, ah, ad, texels.data(), w, h, d, filter);
      if (HRESULT hr = access.Write(face, level, texels.data())) return hr;
      // Each level is built from the unrounded texels of the one before it. The old buffer is used
      // again for the next, smaller level.
      above.swap(texels);
      aw = w;
      ah = h;
      ad = d;
    }
  }
  return D3D_OK;
}
