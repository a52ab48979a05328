// D3DXImageDDS.cpp -- reads and writes ".dds" files: the header by hand, every level checked
// against the file's length.
#include <cstring>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"

namespace {

// Converts between DDS files in memory and images. Reading checks the header, matches its pixel
// format against two tables and then walks the faces and levels, recording where each one lies; no
// pixels are copied, so the decoded levels point into the caller's buffer, which must outlive
// them. Writing uses the same tables the other way round, fills in the header and appends the rows
// of each level. Both directions keep all levels of one face together before the next face.
constexpr uint32_t kMagic = MAKEFOURCC('D', 'D', 'S', ' ');
constexpr uint32_t kHeaderBytes = 124;
constexpr uint32_t kPixelFormatBytes = 32;

#define DDPF_ALPHAPIXELS 0x1u
#define DDPF_ALPHA 0x2u
#define DDPF_FOURCC 0x4u
#define DDPF_RGB 0x40u
#define DDPF_LUMINANCE 0x20000u

// Offsets in the file (the magic first).
enum : uint32_t {
  kOffSize = 4,
  kOffFlags = 8,
  kOffHeight = 12,
  kOffWidth = 16,
  kOffPitch = 20,
  kOffDepth = 24,
  kOffMipCount = 28,
  kOffPixelFormat = 76,
  kOffPfFlags = 80,
  kOffFourCC = 84,
  kOffBitCount = 88,
  kOffMasks = 92,  // red, green, blue, alpha
  kOffCaps = 108,
  kOffCaps2 = 112,
};
// Stops the build if this table and the offset constant from outside this table ever disagree.
static_assert(kOffCaps2 == kDDSCaps2Offset);

// A pixel format written with masks: the kind flag, the bit count and the red (or luminance),
// green, blue and alpha masks.
struct MaskFormat_t {
  D3DFORMAT eFormat;
  uint32_t uFlags, uBits, uR, uG, uB, uA;
};

// One entry serves both directions: the reader looks for equal kind, bit count and masks, and the
// writer copies the entry's fields into the header. A changed mask therefore changes which files
// are recognised as well as what is written.
constexpr MaskFormat_t kMaskFormats[] = {
    {D3DFMT_A8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {D3DFMT_X8R8G8B8, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_A8B8G8R8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
    {D3DFMT_X8B8G8R8, DDPF_RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0},
    {D3DFMT_R8G8B8, DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R5G6B5, DDPF_RGB, 16, 0xF800, 0x7E0, 0x1F, 0},
    {D3DFMT_X1R5G5B5, DDPF_RGB, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {D3DFMT_A1R5G5B5, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_A4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {D3DFMT_X4R4G4B4, DDPF_RGB, 16, 0xF00, 0xF0, 0xF, 0},
    {D3DFMT_A8R3G3B2, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xE0, 0x1C, 0x3, 0xFF00},
    {D3DFMT_R3G3B2, DDPF_RGB, 8, 0xE0, 0x1C, 0x3, 0},
    {D3DFMT_A2R10G10B10, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000},
    {D3DFMT_A2B10G10R10, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
    {D3DFMT_G16R16, DDPF_RGB, 32, 0xFFFF, 0xFFFF0000, 0, 0},
    {D3DFMT_A8, DDPF_ALPHA, 8, 0, 0, 0, 0xFF},
    {D3DFMT_L8, DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0},
    {D3DFMT_A8L8, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 16, 0xFF, 0, 0, 0xFF00},
    {D3DFMT_A4L4, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 8, 0xF, 0, 0, 0xF0},
    {D3DFMT_L16, DDPF_LUMINANCE, 16, 0xFFFF, 0, 0, 0},
};

// Formats written as a FourCC: the DXT codes and the Direct3D numbers of the others.
constexpr D3DFORMAT kFourCCFormats[] = {
    D3DFMT_DXT1, D3DFMT_DXT2,    D3DFMT_DXT3,          D3DFMT_DXT4, D3DFMT_DXT5,    D3DFMT_A16B16G16R16,
    D3DFMT_R16F, D3DFMT_G16R16F, D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F};

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter. The bytes 44 44 53 20 (hex) give 0x20534444, which is kMagic. The casts come before the
// shifts because a byte promoted to int could overflow when shifted by 24.
uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Store32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

D3DFORMAT PixelFormat(const uint8_t* data) {
  uint32_t flags = Load32(data + kOffPfFlags);
  // A FourCC decides alone: the bit count and masks are not looked at, and an unlisted code is
  // unknown even if the masks would match.
  if (flags & DDPF_FOURCC) {
    uint32_t fourCC = Load32(data + kOffFourCC);
    for (D3DFORMAT f : kFourCCFormats)
      if (fourCC == static_cast<uint32_t>(f)) return f;
    return D3DFMT_UNKNOWN;
  }
  uint32_t bits = Load32(data + kOffBitCount);
  uint32_t r = Load32(data + kOffMasks), g = Load32(data + kOffMasks + 4), b = Load32(data + kOffMasks + 8);
  // The alpha mask counts only when a flag announces it, so leftover bits there do not spoil the
  // match. With flags 0x40, 32 bits and colour masks 0xFF0000, 0xFF00 and 0xFF the result is
  // X8R8G8B8 whatever the alpha field holds; with flags 0x41 and alpha 0xFF000000 it is A8R8G8B8.
  uint32_t a = (flags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? Load32(data + kOffMasks + 12) : 0;
  // DDPF_ALPHAPIXELS is left out of the comparison, since the alpha mask already tells such
  // formats apart.
  uint32_t kind = flags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA);
  for (const MaskFormat_t& m : kMaskFormats) {
    if ((m.uFlags & (DDPF_RGB | DDPF_LUMINANCE | DDPF_ALPHA)) != kind || m.uBits != bits) continue;
    if (m.uR == r && m.uG == g && m.uB == b && m.uA == a) return m.eFormat;
  }
  return D3DFMT_UNKNOWN;
}

uint32_t Levels(uint32_t width, uint32_t height, uint32_t depth) {
  return D3D9FullChainLevels(width, height, depth);
}

}  // namespace

HRESULT D3DXDecodeDDS(const uint8_t* data, UINT size, D3DXImage_c* image) {
  // The whole header is read before any field of it is believed.
  if (size < kDDSHeaderSize || Load32(data) != kMagic) return D3DXERR_INVALIDDATA;
  if (Load32(data + kOffSize) != kHeaderBytes || Load32(data + kOffPixelFormat) != kPixelFormatBytes)
    return D3DXERR_INVALIDDATA;
  uint32_t flags = Load32(data + kOffFlags);
  uint32_t width = Load32(data + kOffWidth), height = Load32(data + kOffHeight);
  uint32_t caps2 = Load32(data + kOffCaps2);
  bool cube = (caps2 & DDSCAPS2_CUBEMAP) != 0;
  bool volume = (caps2 & DDSCAPS2_VOLUME) != 0;
  // The depth field is read for volumes only, so a flat image with zero there is accepted.
  uint32_t depth = volume ? Load32(data + kOffDepth) : 1;
  if (!width || !height || !depth || width > kD3DXImageMaxEdge || height > kD3DXImageMaxEdge ||
      depth > kD3DXImageMaxEdge)
    return D3DXERR_INVALIDDATA;
  // A cube must be square and carry all six faces, because the loop below expects six full chains
  // in a row.
  if (cube && (volume || width != height || (caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES))
    return D3DXERR_INVALIDDATA;
  D3DFORMAT format = PixelFormat(data);
  if (format == D3DFMT_UNKNOWN || !D3DXPixelsKnown(format)) return D3DXERR_INVALIDDATA;
  uint32_t levels = 1;
  if (flags & DDSD_MIPMAPCOUNT) {
    levels = Load32(data + kOffMipCount);
    // A count of zero is read as the top level alone, while a count beyond the full chain is
    // refused.
    if (levels == 0) levels = 1;
    if (levels > Levels(width, height, depth)) return D3DXERR_INVALIDDATA;
  }
  UINT faces = cube ? 6 : 1;

  // Up to here a refusal leaves the image as it was. From here on the fields are overwritten, and
  // a file that proves too short ends with its information set but no levels.
  image->m_Info = {
      width,      height, depth,
      levels,     format, cube ? D3DRTYPE_CUBETEXTURE : volume ? D3DRTYPE_VOLUMETEXTURE : D3DRTYPE_TEXTURE,
      D3DXIFF_DDS};
  image->m_eFormat = format;
  image->m_uHeaderFlags = flags;
  image->m_uFaces = faces;
  image->m_Decoded.clear();
  image->m_Levels.clear();
  uint64_t offset = kDDSHeaderSize;
  for (UINT face = 0; face < faces; ++face) {
    for (UINT level = 0; level < levels; ++level) {
      UINT w = D3D9LevelSize(width, level), h = D3D9LevelSize(height, level), d = D3D9LevelSize(depth, level);
      UINT rowPitch = D3D9RowPitch(format, w);
      // Widened before multiplying, so a large level cannot wrap to a small size and pass the
      // check below.
      uint64_t slice = static_cast<uint64_t>(rowPitch) * D3D9RowCount(format, h);
      uint64_t bytes = slice * d;
      // The first test keeps size - bytes from wrapping below zero. With size 1000, offset 200 and
      // bytes 900, the second test compares 200 with 100 and refuses the file.
      if (bytes > size || offset > size - bytes) {
        image->m_Levels.clear();
        return D3DXERR_INVALIDDATA;
      }
      // Narrowing slice is harmless here, since the level has just been shown to fit in a file
      // whose size is a UINT.
      image->m_Levels.push_back({w, h, d, rowPitch, static_cast<UINT>(slice), data + offset});
      offset += bytes;
    }
  }
  return D3D_OK;
}

bool D3DXWriteDDS(const D3DXImage_c& image, std::vector<uint8_t>* out, const D3DXDDSWriteOptions_t& options) {
  const D3DXIMAGE_INFO& info = image.m_Info;
  D3DFORMAT format = info.Format;
  const MaskFormat_t* mask = nullptr;
  for (const MaskFormat_t& m : kMaskFormats)
    if (m.eFormat == format) mask = &m;
  bool fourCC = false;
  for (D3DFORMAT f : kFourCCFormats)
    if (f == format) fourCC = true;
  bool cube = info.ResourceType == D3DRTYPE_CUBETEXTURE, volume = info.ResourceType == D3DRTYPE_VOLUMETEXTURE;
  UINT faces = cube ? 6 : 1;
  // Refuses a format found in neither table, or an image with fewer levels than its information
  // promises, before out is changed.
  if ((!mask && !fourCC) || !info.MipLevels ||
      image.m_Levels.size() < static_cast<size_t>(faces) * info.MipLevels)
    return false;
  out->assign(kDDSHeaderSize, 0);
  // This pointer holds only until the first insert below, which may move the vector's memory, so
  // the whole header must be stored before any level is appended. Fields not stored stay zero from
  // the assign.
  uint8_t* h = out->data();
  bool compressed = D3DXPixelsIsDXT(format);
  uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  flags |= compressed ? DDSD_LINEARSIZE : DDSD_PITCH;
  if (info.MipLevels > 1 && options.bMipCountFlag) flags |= DDSD_MIPMAPCOUNT;
  if (volume) flags |= DDSD_DEPTH;
  Store32(h, kMagic);
  Store32(h + kOffSize, kHeaderBytes);
  Store32(h + kOffFlags, flags);
  Store32(h + kOffHeight, info.Height);
  Store32(h + kOffWidth, info.Width);
  // The same field has two meanings, told apart by the flag set above: the byte size of the whole
  // top level for DXT formats (2048 for 64x64 DXT1), the bytes of one row for the others.
  Store32(h + kOffPitch, compressed ? static_cast<uint32_t>(D3D9LevelBytes(format, info.Width, info.Height))
                                    : D3D9RowPitch(format, info.Width));
  Store32(h + kOffDepth, volume ? info.Depth : 0);
  Store32(h + kOffMipCount, (flags & DDSD_MIPMAPCOUNT) ? info.MipLevels : 0);
  Store32(h + kOffPixelFormat, kPixelFormatBytes);
  if (mask) {
    Store32(h + kOffPfFlags, mask->uFlags);
    Store32(h + kOffBitCount, mask->uBits);
    Store32(h + kOffMasks, mask->uR);
    Store32(h + kOffMasks + 4, mask->uG);
    Store32(h + kOffMasks + 8, mask->uB);
    Store32(h + kOffMasks + 12, mask->uA);
  } else {
    Store32(h + kOffPfFlags, DDPF_FOURCC);
    // Formats without a DXT code store their Direct3D number here, such as 113 for A16B16G16R16F,
    // which is what PixelFormat compares.
    Store32(h + kOffFourCC, format);
  }
  uint32_t caps = DDSCAPS_TEXTURE;
  // Taken from the real level count, so these bits are set even when the options leave the mip
  // count flag out.
  if (info.MipLevels > 1) caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
  if (cube || volume) caps |= DDSCAPS_COMPLEX;
  Store32(h + kOffCaps, caps);
  Store32(h + kOffCaps2, cube ? DDSCAPS2_CUBEMAP | DDSCAPS2_CUBEMAP_ALLFACES : volume ? DDSCAPS2_VOLUME : 0);
  for (const D3DXImageLevel_t& level : image.m_Levels) {
    UINT rowBytes = D3D9RowPitch(format, level.uWidth);
    UINT rows = D3D9RowCount(format, level.uHeight);
    for (UINT z = 0; z < level.uDepth; ++z)
      for (UINT y = 0; y < rows; ++y) {
        // Steps through the source by its own pitches but copies only rowBytes, so any extra
        // padding in the image's rows stays out of the file. For DXT formats a row is a row of 4x4
        // blocks.
        const uint8_t* row = level.pBits + static_cast<size_t>(z) * level.uSlicePitch +
                             static_cast<size_t>(y) * level.uRowPitch;
        out->insert(out->end(), row, row + rowBytes);
      }
  }
  return true;
}
