// rmode_textures.cpp -- the texture base (ids, binding, sizes), textures from files and memory,
// dynamic textures and the low-video-memory switch.
#include "HXRender/rmode_textures.h"

#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/StrNoCase.h"
#include "platform/d3dx/D3DXImage.h"

// Gives each texture object an id and a place in the per-stage binding table, and builds its
// Direct3D part from a file, a pixel copy or bare parameters. Constructors store the parameters
// first and then call DeviceFound, which does nothing while a texture exists or the device is
// absent. DeviceLost drops the Direct3D pointers but keeps the file, pixels and sizes, so the next
// DeviceFound can start over. Building chooses how many top levels to drop before it creates
// anything. The low-memory flag is shared by the movable creation paths: one failure in video
// memory redirects the later ones too.
static const char* const kRenderSourceName = "rmode";

uint8_t g_bRenderLowMem = 0;

namespace {

// One bit per id, 2048 / 32 = 64 words. The bit of id 0 is never set here; TakeTextureId masks it
// out instead.
uint32_t g_auTextureIds[RENDER_TEXTURE_IDS / 32];
int g_iTextureIds = 0;
// Plain pointers without a reference, which is why the destructor must clear the entries of a
// dying texture.
RenderTextureObject_c* g_apBoundTextures[RENDER_SAMPLER_STAGES];
bool g_bLowMemNotice = false;

// The lowest free id from 1; id 0 stays "none", the answer when every id is taken.
int TakeTextureId() {
  // Id 0 is made to look taken in word 0. With ids 1 and 2 in use the word reads binary 111, the
  // lowest zero bit is 3, and the answer is 3. A full word is skipped first because __builtin_ctz
  // of 0 is undefined.
  for (int word = 0; word < RENDER_TEXTURE_IDS / 32; ++word) {
    uint32_t bits = g_auTextureIds[word] | (word == 0 ? 1u : 0u);
    if (bits == 0xFFFFFFFFu) continue;
    int bit = __builtin_ctz(~bits);
    g_auTextureIds[word] |= 1u << bit;
    ++g_iTextureIds;
    return word * 32 + bit;
  }
  return 0;
}

// Ignores id 0, which a texture holds when none was free, and an id whose bit is already clear, so
// the count stays equal to the number of set bits.
void GiveTextureId(int id) {
  if (id <= 0 || id >= RENDER_TEXTURE_IDS) return;
  uint32_t bit = 1u << (id & 31);
  if (!(g_auTextureIds[id / 32] & bit)) return;
  g_auTextureIds[id / 32] &= ~bit;
  --g_iTextureIds;
}

// Takes the pointer by reference and nulls it, so that DeviceLost followed by the destructor
// releases only once, and DeviceFound sees that there is something to rebuild.
template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

bool IsDXT(D3DFORMAT format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
         format == D3DFMT_DXT5;
}

// Creates a texture in the pool (managed under g_bRenderLowMem); out of video memory switches
// the low-memory flag on and tries the managed pool; any other failure is fatal.
IDirect3DTexture9* CreateMovableTexture(UINT width, UINT height, UINT levels, D3DFORMAT format,
                                        D3DPOOL pool) {
  IDirect3DTexture9* texture = nullptr;
  HRESULT hr = g_pD3DDevice->CreateTexture(width, height, levels, 0, format, RenderMovablePool(pool),
                                           &texture, nullptr);
  // The pool really used is tested, not the one asked for: if the flag had already moved the
  // request to the managed pool, a second try there would be the same call again.
  if (hr == D3DERR_OUTOFVIDEOMEMORY && RenderMovablePool(pool) != D3DPOOL_MANAGED) {
    RenderSetLowMemory();
    hr = g_pD3DDevice->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr);
  }
  RENDER_DX(hr);
  return texture;
}

}  // namespace

// ---- The low-video-memory switch -------------------------------------------------------------------

bool RenderGetLowMemNotice() { return g_bLowMemNotice; }
void RenderClearLowMemNotice() { g_bLowMemNotice = false; }
void RenderSetLowMemNotice() { g_bLowMemNotice = true; }

// Clearing the notice later leaves the switch itself on, so textures keep going to the managed
// pool after the notice has been read.
void RenderSetLowMemory() {
  g_bRenderLowMem = 1;
  g_bLowMemNotice = true;
}

// Only the default pool is redirected; a request for system memory or any other pool comes back
// unchanged.
D3DPOOL RenderMovablePool(D3DPOOL pool) {
  return g_bRenderLowMem && pool == D3DPOOL_DEFAULT ? D3DPOOL_MANAGED : pool;
}

// ---- The texture base ------------------------------------------------------------------------------

RenderTextureObject_c::RenderTextureObject_c() { m_iId = TakeTextureId(); }

// Runs after the derived destructor has released its own Direct3D pointers. The device keeps its
// own reference to a bound texture, so clearing the stage is what lets the memory go. The cache
// name may come from m_pFile, so the file object must still exist at this point.
RenderTextureObject_c::~RenderTextureObject_c() {
  GiveTextureId(m_iId);
  // Every stage that holds the texture lets it go, so no stage keeps a dangling object.
  for (DWORD stage = 0; stage < RENDER_SAMPLER_STAGES; ++stage) {
    if (g_apBoundTextures[stage] != this) continue;
    if (g_pD3DDevice) RENDER_DX(g_pD3DDevice->SetTexture(stage, nullptr));
    g_apBoundTextures[stage] = nullptr;
  }
  RenderTextureCacheForget(GetCacheName(), this);
}

const char* RenderTextureObject_c::GetCacheName() const {
  if (m_szOwnName[0]) return m_szOwnName;
  return m_pFile ? m_pFile->GetName() : "";
}

void RenderTextureObject_c::BindTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  // The comparison is by object, not by Direct3D texture, so the table must be forgotten whenever
  // the device's stages change behind it.
  if (stage >= RENDER_SAMPLER_STAGES || g_apBoundTextures[stage] == this || !g_pD3DDevice) return;
  DWORD bias;
  // The sampler state takes the float's bit pattern, not its value converted to an integer: a bias
  // of 1.0 is sent as 0x3F800000.
  std::memcpy(&bias, &m_fMipLodBias, 4);
  RenderSetSamplerState(stage, D3DSAMP_MIPMAPLODBIAS, bias);
  RENDER_DX(g_pD3DDevice->SetTexture(stage, texture));
  g_apBoundTextures[stage] = this;
}

void RenderTextureObject_c::Bind(DWORD stage) { BindTexture(stage, GetBaseTexture()); }

uint32_t RenderTextureObject_c::TextureBytes(int width, int height, int levels, D3DFORMAT format) const {
  uint64_t texels = 0;
  if (width > 1) {
    int w = width, h = height, level = 0;
    // Counts at least one level, then stops once the width falls below 4 or the levels run out;
    // levels less than 2 high add nothing. An 8x8 texture of 4 levels counts 64 + 16 = 80 texels,
    // which is 40 bytes in DXT1.
    do {
      if (h >= 2) texels += static_cast<uint64_t>(w) * h;
      w >>= 1;
      h >>= 1;
      ++level;
    } while (level < levels && w >= 4);
  }
  // DXT1 takes half a byte per texel, the other DXT formats one. A format not listed here is
  // fatal, so a new one needs its case before GetSize is asked about it.
  switch (format) {
    case D3DFMT_DXT1:
      return static_cast<uint32_t>(texels / 2);
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_L8:
      return static_cast<uint32_t>(texels);
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_D16:
      return static_cast<uint32_t>(texels * 2);
    case D3DFMT_R8G8B8:
      return static_cast<uint32_t>(texels * 3);
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_R32F:
      return static_cast<uint32_t>(texels * 4);
    case D3DFMT_A32B32G32R32F:
      return static_cast<uint32_t>(texels * 16);
    default:
      FatalError("Unknown format %d in RenderTexture_c::GetSize().", static_cast<int>(format));
  }
}

uint32_t RenderTextureObject_c::GetSize() {
  return TextureBytes(m_iWidth, m_iHeight, m_iMipLevels, m_eFormat);
}

RenderTextureObject_c* RenderGetBoundTexture(DWORD stage) {
  return stage < RENDER_SAMPLER_STAGES ? g_apBoundTextures[stage] : nullptr;
}

void RenderForgetTextureBinding(DWORD stage) {
  if (stage < RENDER_SAMPLER_STAGES) g_apBoundTextures[stage] = nullptr;
}

// A new device has nothing bound. If the old entries stayed, Bind would take the texture for
// already set and skip the call.
void RenderForgetTextureBindings() {
  for (RenderTextureObject_c*& bound : g_apBoundTextures) bound = nullptr;
}

int RenderGetTextureIdCount() { return g_iTextureIds; }

// ---- Two-dimensional textures ----------------------------------------------------------------------

RenderTexture_c::RenderTexture_c(File_c* file, D3DPOOL pool) : m_ePool(pool) {
  m_pFile = file;
  String256_c base;
  PathGetBaseName(file->GetName(), base);
  const RenderTextureInfo_t* info = RenderTextureInfoFind(base.Get());
  // The full name is tried first, so "dxt_stone" may have a record of its own; only without one is
  // "stone" looked up.
  if (!info && std::strncmp(base.Get(), "dxt_", 4) == 0) info = RenderTextureInfoFind(base.Get() + 4);
  if (info) {
    // These must be set before DeviceFound, which reads the group and the cut-low count to decide
    // the size of the texture. Without a record the defaults stay: group 3, no cut.
    m_iQualityGroup = info->m_uQualityGroup;
    m_iCutLow = info->m_uCutLow;
    m_bAlpha = info->m_bAlpha;
    m_fMipLodBias = info->m_fMipBias;
  }
  RenderAcquireDevice();
  DeviceFound();
}

RenderTexture_c::RenderTexture_c(int width, int height, D3DFORMAT format, const uint32_t* pixels,
                                 D3DPOOL pool, DWORD filter, int mipLevels)
    : m_uFilter(filter), m_ePool(pool) {
  m_iWidth = width;
  m_iHeight = height;
  m_eFormat = format;
  m_iMipLevels = mipLevels;
  // The source is 4 bytes per pixel whatever the format asked for, so 64x64 copies 16384 bytes and
  // the caller may free its own array. The managed pool matters later: FoundFromMemory locks the
  // texture, which a default-pool texture without dynamic usage does not allow.
  if (pixels) {
    size_t bytes = static_cast<size_t>(width) * height * 4;
    m_pPixels = static_cast<uint32_t*>(MemAlloc(bytes));
    std::memcpy(m_pPixels, pixels, bytes);
    m_ePool = D3DPOOL_MANAGED;
    RenderAcquireDevice();
  }
  // A virtual call in a constructor reaches this class's own version. Without pixels no device is
  // waited for; if there is none, the texture stays empty until DeviceFound is called again.
  DeviceFound();
}

RenderTexture_c::~RenderTexture_c() {
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
  if (m_pPixels) MemFree(m_pPixels);
  m_pPixels = nullptr;
}

// The surface is a level of the texture and keeps it alive, so both references have to go. The
// pixel copy and the file stay for the rebuild.
void RenderTexture_c::DeviceLost() {
  ReleaseInterface(m_pSurface);
  ReleaseInterface(m_pTexture);
}

// The reference belongs to this object and is released with it; callers must not release the
// pointer or keep it across DeviceLost.
IDirect3DSurface9* RenderTexture_c::GetSurface() {
  if (!m_pSurface && m_pTexture) RENDER_DX(m_pTexture->GetSurfaceLevel(0, &m_pSurface));
  return m_pSurface;
}

const char* RenderTexture_c::GetName() const { return m_pFile ? m_pFile->GetName() : ""; }

void RenderTexture_c::GetBaseName(char* out, int capacity) const {
  if (capacity <= 0) return;
  out[0] = 0;
  if (!m_pFile) return;
  String256_c base;
  PathGetBaseName(m_pFile->GetName(), base);
  // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
  std::strncpy(out, base.Get(), static_cast<size_t>(capacity - 1));
  out[capacity - 1] = 0;
}

void RenderTexture_c::DeviceFound() {
  if (m_pTexture || !g_pD3DDevice) return;
  if (g_EngineSettings.m_iRPicmip <= 0) g_EngineSettings.m_iRPicmip = 0;
  int picmip = g_EngineSettings.m_iRPicmip;
  m_iSkippedLevels = 0;
  // A texture is reduced when its group is at or below r_picmip. Group 1 with a cut-low count of 2
  // drops one level at r_picmip 1 and two at 2; the default group 3 drops nothing until r_picmip
  // is 3. Group 0 drops a level even at 0.
  if (m_iQualityGroup <= picmip) m_iSkippedLevels = picmip == 2 ? m_iCutLow : 1;
  if (m_pPixels) {
    FoundFromMemory();
  } else if (m_pFile) {
    FoundFromFile();
  } else {
    FoundEmpty();
  }
}

void RenderTexture_c::FoundEmpty() {
  // There is no picture to reduce, and whoever asked for the texture expects exactly the size
  // given.
  m_iSkippedLevels = 0;
  m_pTexture = CreateMovableTexture(m_iWidth, m_iHeight, m_iMipLevels, m_eFormat, m_ePool);
}

void RenderTexture_c::FoundFromMemory() {
  // A reduction past the last texel is no reduction.
  while (m_iSkippedLevels > 0 &&
         ((m_iWidth >> m_iSkippedLevels) == 0 || (m_iHeight >> m_iSkippedLevels) == 0))
    --m_iSkippedLevels;
  // The reduced size stays local: m_iWidth and m_iHeight must go on describing the pixel copy,
  // which every rebuild reads in full. A 64x4 picture asked to drop 3 levels has been cut back to
  // 2 by now, giving 16x1.
  UINT width = static_cast<UINT>(m_iWidth >> m_iSkippedLevels),
       height = static_cast<UINT>(m_iHeight >> m_iSkippedLevels);
  // Built in a 32-bit format first, so that the pixels can be copied without conversion; other
  // formats are converted at the end.
  D3DFORMAT stored = m_eFormat == D3DFMT_X8R8G8B8 ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
  RENDER_DX(
      g_pD3DDevice->CreateTexture(width, height, m_iMipLevels, 0, stored, m_ePool, &m_pTexture, nullptr));
  if (m_iSkippedLevels) {
    IDirect3DSurface9* surface = nullptr;
    RENDER_DX(m_pTexture->GetSurfaceLevel(0, &surface));
    // The whole picture, filtered down to the reduced size.
    RECT source = {0, 0, static_cast<LONG>(m_iWidth), static_cast<LONG>(m_iHeight)};
    RENDER_DX(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, m_pPixels, D3DFMT_A8R8G8B8,
                                        static_cast<UINT>(m_iWidth) * 4, nullptr, &source, m_uFilter, 0));
    surface->Release();
  } else {
    D3DLOCKED_RECT locked;
    RENDER_DX(m_pTexture->LockRect(0, &locked, nullptr, 0));
    // Row by row, since the driver's pitch may be wider than the picture's own row.
    for (int y = 0; y < m_iHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                  m_pPixels + static_cast<size_t>(y) * m_iWidth, static_cast<size_t>(m_iWidth) * 4);
    RENDER_DX(m_pTexture->UnlockRect(0));
  }
  // Asks the texture rather than m_iMipLevels, because a request for 0 levels makes a full chain.
  // The lower levels are filtered from level 0.
  if (m_pTexture->GetLevelCount() > 1) RENDER_DX(D3DXFilterTexture(m_pTexture, nullptr, 0, m_uFilter));
  if (m_eFormat != D3DFMT_A8R8G8B8 && m_eFormat != D3DFMT_X8R8G8B8) {
    // RenderTextureConvertFormat: every level copied into a texture of the wanted format.
    IDirect3DTexture9* converted = nullptr;
    // Levels match in size, so nothing is scaled and only the format changes. Both surfaces carry
    // a reference from GetSurfaceLevel and are released each round, or the old texture would
    // outlive its release below.
    UINT levels = m_pTexture->GetLevelCount();
    RENDER_DX(g_pD3DDevice->CreateTexture(width, height, levels, 0, m_eFormat, m_ePool, &converted, nullptr));
    for (UINT level = 0; level < levels; ++level) {
      IDirect3DSurface9* from = nullptr;
      IDirect3DSurface9* to = nullptr;
      RENDER_DX(m_pTexture->GetSurfaceLevel(level, &from));
      RENDER_DX(converted->GetSurfaceLevel(level, &to));
      RENDER_DX(
          D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_FILTER_NONE, 0));
      to->Release();
      from->Release();
    }
    m_pTexture->Release();
    m_pTexture = converted;
  }
}

void RenderTexture_c::FoundFromFile() {
  // A file that cannot be read has been reported through the file-error list; the texture
  // stays without its device part.
  if (!FileAddRef(m_pFile)) return;
  // The bytes are used only between FileAddRef and the FileClose at the end; both branches copy
  // them into the texture.
  const uint8_t* data = m_pFile->m_pData;
  UINT size = m_pFile->m_uSize;
  m_uFileSize = size;
  D3DXIMAGE_INFO info;
  RENDER_DX(D3DXGetImageInfoFromFileInMemory(data, size, &info));
  // Small pictures keep all their levels whatever the quality settings say. For larger ones the
  // count is lowered until neither side shifts to 0.
  if (info.Width <= 32 && info.Height <= 32) m_iSkippedLevels = 0;
  while (m_iSkippedLevels > 0 &&
         ((info.Width >> m_iSkippedLevels) == 0 || (info.Height >> m_iSkippedLevels) == 0))
    --m_iSkippedLevels;
  // Unlike textures from memory, the reduced size is stored. That does not add up over rebuilds,
  // as it is worked out from the file's header each time.
  m_iWidth = static_cast<int32_t>(info.Width >> m_iSkippedLevels);
  m_iHeight = static_cast<int32_t>(info.Height >> m_iSkippedLevels);
  m_eFormat = info.Format;
  m_iDepth = static_cast<int32_t>(info.Depth);
  m_iMipLevels = static_cast<int32_t>(info.MipLevels);
  String256_c extension;
  PathGetExtension(m_pFile->GetName(), extension);
  D3DPOOL pool = RenderMovablePool(m_ePool);
  bool dds = StrEqualNoCase(extension.Get(), ".dds");
  bool levelFormat = IsDXT(info.Format) || info.Format == D3DFMT_A8R8G8B8 || info.Format == D3DFMT_X8R8G8B8;
  // The flags of a DDS header, a little-endian value after the magic and the size field; 0 for a
  // file too short to have one, which rules out the branch below.
  uint32_t headerFlags = size >= kDDSHeaderSize
                             ? static_cast<uint32_t>(data[8]) | (static_cast<uint32_t>(data[9]) << 8) |
                                   (static_cast<uint32_t>(data[10]) << 16) |
                                   (static_cast<uint32_t>(data[11]) << 24)
                             : 0;
  // Reuses the stored levels when the file has enough of them in a format handled here. A 256x256
  // DXT1 file of 9 levels with 1 to drop gives a 128x128 texture of 8: the first 64 * 8 * 64 =
  // 32768 bytes are passed over and file level 1 becomes level 0.
  if (m_iSkippedLevels && dds && levelFormat && (headerFlags & DDSD_MIPMAPCOUNT) &&
      static_cast<int>(info.MipLevels) > m_iSkippedLevels) {
    // Drop the stored top levels: the file's smaller levels become the texture's.
    m_iMipLevels = static_cast<int32_t>(info.MipLevels) - m_iSkippedLevels;
    m_pTexture = CreateMovableTexture(m_iWidth, m_iHeight, m_iMipLevels, info.Format, m_ePool);
    bool compressed = IsDXT(info.Format);
    UINT block = info.Format == D3DFMT_DXT1 ? 8 : 16;
    UINT w = info.Width, h = info.Height;
    uint64_t offset = kDDSHeaderSize;
    for (int level = 0; level < static_cast<int>(info.MipLevels); ++level) {
      // DXT data comes in 4x4 blocks, so sizes round up: a 2x2 level still takes one whole block,
      // 8 bytes in DXT1.
      UINT pitch = compressed ? ((w + 3) / 4) * block : w * 4;
      uint64_t bytes =
          compressed ? static_cast<uint64_t>(pitch) * ((h + 3) / 4) : static_cast<uint64_t>(pitch) * h;
      if (offset + bytes > size) break;  // the image information has checked the file already
      if (level >= m_iSkippedLevels) {
        IDirect3DSurface9* surface = nullptr;
        RENDER_DX(m_pTexture->GetSurfaceLevel(level - m_iSkippedLevels, &surface));
        RECT source = {0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
        RENDER_DX(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, data + offset, info.Format, pitch,
                                            nullptr, &source, D3DX_FILTER_NONE, 0));
        surface->Release();
      }
      // Advances for dropped levels too, since the offset of a level is the sum of those before
      // it. A side stops at 1 while the other goes on halving: 8x2, 4x1, 2x1, 1x1.
      offset += bytes;
      w = w > 1 ? w / 2 : 1;
      h = h > 1 ? h / 2 : 1;
    }
  } else {
    // Other files are scaled by D3DX to the reduced size, and the level count of 0 asks for a full
    // chain, which is why m_iMipLevels is read back from the texture afterwards.
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(g_pD3DDevice, data, size, m_iWidth, m_iHeight, 0, 0,
                                                     info.Format, pool, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                     nullptr, nullptr, &m_pTexture);
    if (hr == D3DERR_OUTOFVIDEOMEMORY && pool != D3DPOOL_MANAGED) {
      RenderSetLowMemory();
      hr = D3DXCreateTextureFromFileInMemoryEx(g_pD3DDevice, data, size, m_iWidth, m_iHeight, 0, 0,
                                               info.Format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, &m_pTexture);
    }
    RENDER_DX(hr);
    m_iMipLevels = static_cast<int32_t>(m_pTexture->GetLevelCount());
  }
  FileClose(m_pFile);
}

RenderTexture_c* RenderCreateTexture(int width, int height, D3DFORMAT format, const uint32_t* pixels,
                                     D3DPOOL pool, DWORD filter, int mipLevels) {
  return new RenderTexture_c(width, height, format, pixels, pool, filter, mipLevels);
}

// ---- Dynamic textures ------------------------------------------------------------------------------

RenderDynamicTexture_c::RenderDynamicTexture_c(int width, int height, D3DFORMAT format, int mipLevels) {
  m_iWidth = width;
  m_iHeight = height;
  m_eFormat = format;
  m_iMipLevels = mipLevels;
  DeviceFound();
}

RenderDynamicTexture_c::~RenderDynamicTexture_c() { ReleaseInterface(m_pTexture); }

void RenderDynamicTexture_c::DeviceLost() {
  // The lock ends with the texture; left recorded, it would make LockRect refuse every call on the
  // rebuilt one.
  ReleaseInterface(m_pTexture);
  m_iLockedLevel = -1;
}

void RenderDynamicTexture_c::DeviceFound() {
  if (m_pTexture || !g_pD3DDevice) return;
  // Dynamic usage is not allowed in the managed pool, so the low-memory switch does not apply
  // here. The texture comes back without its old contents.
  RENDER_DX(g_pD3DDevice->CreateTexture(m_iWidth, m_iHeight, m_iMipLevels, D3DUSAGE_DYNAMIC, m_eFormat,
                                        D3DPOOL_DEFAULT, &m_pTexture, nullptr));
}

void* RenderDynamicTexture_c::LockRect(int level, int* pitch) {
  // One level may be locked at a time; a second request gets null until UnlockRect has run.
  if (!m_pTexture || m_iLockedLevel >= 0 || level < 0 ||
      level >= static_cast<int>(m_pTexture->GetLevelCount()))
    return nullptr;
  D3DLOCKED_RECT locked;
  RENDER_DX(m_pTexture->LockRect(level, &locked, nullptr, D3DLOCK_NOSYSLOCK));
  m_iLockedLevel = level;
  if (pitch) *pitch = locked.Pitch;
  return locked.pBits;
}

// Unlocks the level that LockRect recorded, so a call without a lock, or after DeviceLost, does
// nothing.
void RenderDynamicTexture_c::UnlockRect() {
  if (!m_pTexture || m_iLockedLevel < 0) return;
  RENDER_DX(m_pTexture->UnlockRect(m_iLockedLevel));
  m_iLockedLevel = -1;
}

// Returns a texel count, not a description: level 1 of a 64x32 texture gives 32 * 16 = 512.
int RenderDynamicTexture_c::GetLevelDesc(int level) {
  if (!m_pTexture || level < 0 || level >= static_cast<int>(m_pTexture->GetLevelCount())) return 0;
  D3DSURFACE_DESC desc;
  RENDER_DX(m_pTexture->GetLevelDesc(level, &desc));
  return static_cast<int>(desc.Width * desc.Height);
}

RenderDynamicTexture_c* RenderCreateDynamicTexture(int width, int height, D3DFORMAT format, int mipLevels) {
  return new RenderDynamicTexture_c(width, height, format, mipLevels);
}
