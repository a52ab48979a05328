// rmode_cubemaps.cpp -- cube textures from files, the generated normalization cube map, and
// volume textures from files.
#include <cmath>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "core/String.h"
#include "platform/d3dx/D3DXTexture.h"

// Creates cube and volume textures from image files in memory, and can compute a normalization
// cube map when none is available as a file. The constructors record the source and name and then
// call DeviceFound, which also rebuilds the texture after a device change. DeviceLost drops only
// the Direct3D texture, so the file pointer, the edge and the generated flag must outlive it. Size
// and format are read again from the file at each rebuild.
static const char* const kRenderSourceName = "rmode";

namespace {

constexpr const char* kNormalizationMapName = "normalization-map.dds";

// Clearing the pointer makes a second call harmless, and it is what DeviceFound tests to see that
// a rebuild is due.
template <typename T>
void ReleaseInterface(T*& pointer) {
  if (pointer) pointer->Release();
  pointer = nullptr;
}

void CopyName(const char* name, char* out) { StringCopyCut(out, RENDER_NAME_SIZE, name); }

// The bytes of a cube map: edge squared over the levels while the edge is above 1, six faces of
// four bytes.
uint32_t CubeBytes(int edge, int levels) {
  uint64_t texels = 0;
  // Edge 4 with 3 levels counts 16 + 4 = 20 texels, or 480 bytes; the 1x1 level is left out.
  for (int level = 0; level < levels && edge > 1; ++level, edge >>= 1)
    texels += static_cast<uint64_t>(edge) * edge;
  return static_cast<uint32_t>(texels * 24);
}

}  // namespace

// ---- Cube maps ---------------------------------------------------------------------------------------

RenderCubeMap_c::RenderCubeMap_c(File_c* file) {
  m_pFile = file;
  CopyName(file->GetName(), m_szName);
  // The base constructor has already put the object on the render-object list, so without a device
  // it stays a shell until the restore walk calls DeviceFound.
  DeviceFound();
}

// The flag and the edge must be set before DeviceFound runs: the flag sends it to Generate, which
// takes the edge from m_iWidth.
RenderCubeMap_c::RenderCubeMap_c(int edge) : m_bGenerated(1) {
  m_iWidth = m_iHeight = m_iDepth = edge;
  m_eFormat = D3DFMT_A8R8G8B8;
  CopyName(kNormalizationMapName, m_szName);
  CopyName(kNormalizationMapName, m_szOwnName);
  DeviceFound();
}

RenderCubeMap_c::~RenderCubeMap_c() { ReleaseInterface(m_pTexture); }

void RenderCubeMap_c::DeviceLost() { ReleaseInterface(m_pTexture); }

void RenderCubeMap_c::DeviceFound() {
  if (m_pTexture || !g_pD3DDevice) return;
  if (m_bGenerated) {
    Generate();
    return;
  }
  // A file that cannot be read has been reported through the file-error list; the texture
  // stays without its device part.
  if (!FileAddRef(m_pFile)) return;
  // The bytes are used only between FileAddRef and FileClose, and both D3DX calls read them, so
  // the file is closed after the second.
  const uint8_t* data = m_pFile->m_pData;
  UINT size = m_pFile->m_uSize;
  D3DXIMAGE_INFO info;
  RENDER_DX(D3DXCreateCubeTextureFromFileInMemory(g_pD3DDevice, data, size, &m_pTexture));
  RENDER_DX(D3DXGetImageInfoFromFileInMemory(data, size, &info));
  FileClose(m_pFile);
  // Cube faces are square, so the width alone gives all three sizes.
  m_iWidth = m_iHeight = m_iDepth = static_cast<int32_t>(info.Width);
  m_eFormat = info.Format;
  m_iMipLevels = static_cast<int32_t>(info.MipLevels);
}

void RenderCubeMap_c::Generate() {
  int edge = m_iWidth;
  // Level count 0 asks for the full mip chain, for example 9 levels for edge 256.
  RENDER_DX(
      g_pD3DDevice->CreateCubeTexture(edge, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture, nullptr));
  m_iMipLevels = static_cast<int32_t>(m_pTexture->GetLevelCount());
  // Spreads the texels so that the first is at -1 and the last at 1: edge 2 gives scale 2 and the
  // values -1 and 1. Edge 1 would divide by zero.
  float scale = 2.0f / static_cast<float>(edge - 1);
  for (DWORD face = 0; face < 6; ++face) {
    D3DLOCKED_RECT locked;
    RENDER_DX(m_pTexture->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0));
    for (int y = 0; y < edge; ++y) {
      // Rows are stepped by the locked pitch, which may be larger than edge * 4.
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                  static_cast<size_t>(y) * locked.Pitch);
      for (int x = 0; x < edge; ++x) {
        float s = static_cast<float>(x) * scale - 1.0f, t = static_cast<float>(y) * scale - 1.0f;
        float v[3];
        // The faces come in Direct3D order: +X, -X, +Y, -Y, +Z, -Z. Each case turns the face
        // position s, t into the direction a lookup at that texel stands for; t grows downwards,
        // hence -t for y on the side faces.
        switch (face) {
          case 0:
            v[0] = 1.0f, v[1] = -t, v[2] = -s;
            break;
          case 1:
            v[0] = -1.0f, v[1] = -t, v[2] = s;
            break;
          case 2:
            v[0] = s, v[1] = 1.0f, v[2] = t;
            break;
          case 3:
            v[0] = s, v[1] = -1.0f, v[2] = -t;
            break;
          case 4:
            v[0] = s, v[1] = -t, v[2] = 1.0f;
            break;
          default:
            v[0] = -s, v[1] = -t, v[2] = -1.0f;
            break;
        }
        float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        uint32_t c[3];
        // Maps -1..1 to 0..254, so 0 becomes 127 and the direction (0, 0, 1) becomes 127, 127,
        // 254. Every value fits a byte, so the shifts below cannot overlap.
        for (int i = 0; i < 3; ++i) c[i] = static_cast<uint32_t>(FloatToInt((v[i] / length + 1.0f) * 127.0f));
        row[x] = (c[2] << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
      }
    }
    RENDER_DX(m_pTexture->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0));
  }
  // Fills the lower levels from level 0, so all six faces must be written and unlocked first.
  RENDER_DX(D3DXFilterTexture(m_pTexture, nullptr, 0, D3DX_FILTER_LINEAR));
}

uint32_t RenderCubeMap_c::GetSize() {
  // Other formats are counted at four bytes a texel.
  if (m_eFormat == D3DFMT_DXT1 || m_eFormat == D3DFMT_DXT5) return m_uFileSize;
  return CubeBytes(m_iWidth, m_iMipLevels);
}

// Tries the file, then the cache, then a new map. The caller gets a reference to release in each
// case; the edge matters only when a new map is made.
RenderCubeMap_c* RenderGetNormalizationMap(int edge) {
  // An edge below 2 has no texel centres to spread over -1..1.
  if (edge < 2) return nullptr;
  if (RenderTextureObject_c* file = RenderTextureLoad(kNormalizationMapName, false, D3DPOOL_DEFAULT)) {
    if (auto* cube = dynamic_cast<RenderCubeMap_c*>(file)) return cube;
    // A texture of another kind under this name gives its reference back before the search goes
    // on.
    file->Release();
  }
  if (auto* cached = dynamic_cast<RenderCubeMap_c*>(RenderTextureCacheFind(kNormalizationMapName))) {
    cached->AddRef();
    return cached;
  }
  auto* map = new RenderCubeMap_c(edge);
  RenderRegisterTexture(map, map->GetCacheName());
  return map;
}

// ---- Volume textures ---------------------------------------------------------------------------------

RenderVolumeTexture_c::RenderVolumeTexture_c(File_c* file) {
  m_pFile = file;
  CopyName(file->GetName(), m_szName);
  DeviceFound();
}

RenderVolumeTexture_c::~RenderVolumeTexture_c() { ReleaseInterface(m_pTexture); }

void RenderVolumeTexture_c::DeviceLost() { ReleaseInterface(m_pTexture); }

// Works like the cube version, but takes width, height and depth separately from the image header.
void RenderVolumeTexture_c::DeviceFound() {
  if (m_pTexture || !g_pD3DDevice) return;
  // A file that cannot be read has been reported through the file-error list; the texture
  // stays without its device part.
  if (!FileAddRef(m_pFile)) return;
  const uint8_t* data = m_pFile->m_pData;
  UINT size = m_pFile->m_uSize;
  D3DXIMAGE_INFO info;
  RENDER_DX(D3DXCreateVolumeTextureFromFileInMemory(g_pD3DDevice, data, size, &m_pTexture));
  RENDER_DX(D3DXGetImageInfoFromFileInMemory(data, size, &info));
  FileClose(m_pFile);
  m_iWidth = static_cast<int32_t>(info.Width);
  m_iHeight = static_cast<int32_t>(info.Height);
  m_iDepth = static_cast<int32_t>(info.Depth);
  m_eFormat = info.Format;
  m_iMipLevels = static_cast<int32_t>(info.MipLevels);
}

uint32_t RenderVolumeTexture_c::GetSize() {
  if (m_eFormat == D3DFMT_DXT1 || m_eFormat == D3DFMT_DXT5) return m_uFileSize;
  // Counts the top level only: 64 x 64 x 64 gives 1048576 bytes. The product is formed in 64 bits.
  return static_cast<uint32_t>(static_cast<uint64_t>(m_iWidth) * m_iHeight * m_iDepth * 4);
}
