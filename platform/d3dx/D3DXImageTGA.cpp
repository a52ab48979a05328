// D3DXImageTGA.cpp -- reads ".tga" files with stb_image after checking every byte it will read
// is in the file, and writes them with stb_image_write.
#include <cstring>

#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Must stand before the include, as stb_image reads it when compiled; it refuses images with a
// larger edge.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

// Reads TGA files into A8R8G8B8 images, writes them from packed texels, and picks the decoder for
// a file in memory. Reading parses the header, works out the format to report, proves that the
// pixel data lies within the buffer, and only then lets stb_image decode. A caller who wants
// information only gets it after those checks, without any pixels. Data that begins with the DDS
// magic goes to the DDS reader instead.
constexpr UINT kTgaHeaderBytes = 18;

struct TgaHeader_t {
  UINT uIdLength, uMapType, uImageType, uMapStart, uMapLength, uMapBits, uWidth, uHeight, uBits, uDescriptor;
};

UINT Load16(const uint8_t* p) { return static_cast<UINT>(p[0] | (p[1] << 8)); }

// The bytes stb_image reads for one entry of a colour map of this many bits.
UINT EntryBytes(UINT bits) { return bits == 15 ? 2 : (bits + 7) / 8; }

// Checks the header the way stb_image's TGA test does and finds the format D3DX reports.
D3DFORMAT HeaderFormat(const TgaHeader_t& h) {
  bool mapped = h.uMapType == 1;
  if (h.uMapType > 1 || !h.uWidth || !h.uHeight || h.uWidth > kD3DXImageMaxEdge ||
      h.uHeight > kD3DXImageMaxEdge)
    return D3DFMT_UNKNOWN;
  if (mapped) {
    if (h.uImageType != 1 && h.uImageType != 9) return D3DFMT_UNKNOWN;
    if (h.uBits != 8 && h.uBits != 16) return D3DFMT_UNKNOWN;
    if (h.uMapLength == 0) return D3DFMT_UNKNOWN;
    // The pixels of a mapped image are indices, so the format comes from the size of a map entry
    // and not from uBits.
    switch (h.uMapBits) {
      case 8:
        return D3DFMT_L8;
      case 15:
      case 16:
        return D3DFMT_X1R5G5B5;
      case 24:
        return D3DFMT_R8G8B8;
      case 32:
        return D3DFMT_A8R8G8B8;
      default:
        return D3DFMT_UNKNOWN;
    }
  }
  bool grey = h.uImageType == 3 || h.uImageType == 11;
  if (h.uImageType != 2 && h.uImageType != 10 && !grey) return D3DFMT_UNKNOWN;
  switch (h.uBits) {
    case 8:
      return D3DFMT_L8;
    case 15:
      // A 15-bit pixel is accepted for colour only, and 16 bits mean luminance with alpha when
      // grey but 5-bit channels when coloured.
      return grey ? D3DFMT_UNKNOWN : D3DFMT_X1R5G5B5;
    case 16:
      return grey ? D3DFMT_A8L8 : D3DFMT_X1R5G5B5;
    case 24:
      return D3DFMT_R8G8B8;
    case 32:
      return D3DFMT_A8R8G8B8;
    default:
      return D3DFMT_UNKNOWN;
  }
}

// Whether the pixel data from `offset` holds every pixel, plain or run-length coded.
bool PixelsFit(const uint8_t* data, UINT size, uint64_t offset, const TgaHeader_t& h) {
  uint64_t pixels = static_cast<uint64_t>(h.uWidth) * h.uHeight;
  uint64_t bytesPer = h.uBits == 15 ? 2 : h.uBits / 8;
  // Types below 8 are stored plain, so one multiplication settles it. Offset is compared first, or
  // size - offset could wrap.
  if (h.uImageType < 8) return offset <= size && pixels * bytesPer <= size - offset;
  uint64_t covered = 0;
  while (covered < pixels) {
    if (offset >= size) return false;
    uint8_t packet = data[offset++];
    uint64_t count = (packet & 127) + 1;
    // The low seven bits hold the count less one, and the top bit marks a repeated pixel. At 3
    // bytes a pixel, packet 0x83 covers 4 pixels with 3 bytes, while 0x03 covers 4 pixels with 12.
    uint64_t bytes = (packet & 128) ? bytesPer : count * bytesPer;
    if (bytes > size - offset) return false;
    offset += bytes;
    covered += count;
  }
  return true;
}

// stb_image_write may call this many times for one image, so each piece is appended; the caller
// empties the vector first.
void WriteToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

HRESULT D3DXDecodeTGA(const uint8_t* data, UINT size, D3DXImage_c* image, bool infoOnly) {
  if (size < kTgaHeaderBytes) return D3DXERR_INVALIDDATA;
  TgaHeader_t h = {data[0], data[1],           data[2],           Load16(data + 3), Load16(data + 5),
                   data[7], Load16(data + 12), Load16(data + 14), data[16],         data[17]};
  D3DFORMAT format = HeaderFormat(h);
  if (format == D3DFMT_UNKNOWN) return D3DXERR_INVALIDDATA;
  // stb_image skips the identification field, then (mapped images only) as many bytes as the
  // first-entry field says, then reads the map.
  uint64_t offset = kTgaHeaderBytes + static_cast<uint64_t>(h.uIdLength);
  // With no identification field, a first entry of 0 and 256 entries of 24 bits, the pixels start
  // at 18 + 768 = 786.
  if (h.uMapType == 1) offset += h.uMapStart + static_cast<uint64_t>(h.uMapLength) * EntryBytes(h.uMapBits);
  if (!PixelsFit(data, size, offset, h)) return D3DXERR_INVALIDDATA;

  // m_Info keeps the format found in the file, while m_eFormat names the layout of the decoded
  // texels, which is A8R8G8B8 for every TGA.
  image->m_Info = {h.uWidth, h.uHeight, 1, 1, format, D3DRTYPE_TEXTURE, D3DXIFF_TGA};
  image->m_eFormat = D3DFMT_A8R8G8B8;
  image->m_uHeaderFlags = 0;
  image->m_uFaces = 1;
  image->m_Levels.clear();
  image->m_Decoded.clear();
  if (infoOnly) return D3D_OK;

  int w = 0, h2 = 0, comp = 0;
  // Asks for four channels whatever the file has, so the copy below can count on 4 bytes a pixel.
  // The buffer belongs to stb_image and is freed on each path after this.
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h2, &comp, 4);
  if (!rgba) return D3DXERR_INVALIDDATA;
  if (static_cast<UINT>(w) != h.uWidth || static_cast<UINT>(h2) != h.uHeight) {
    stbi_image_free(rgba);
    return D3DXERR_INVALIDDATA;
  }
  size_t count = static_cast<size_t>(w) * h2;
  image->m_Decoded.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {  // RGBA bytes to A8R8G8B8 (B, G, R, A in memory)
    image->m_Decoded[i * 4] = rgba[i * 4 + 2];
    image->m_Decoded[i * 4 + 1] = rgba[i * 4 + 1];
    image->m_Decoded[i * 4 + 2] = rgba[i * 4];
    image->m_Decoded[i * 4 + 3] = rgba[i * 4 + 3];
  }
  stbi_image_free(rgba);
  // Added after the resize, because the level keeps a pointer into m_Decoded.
  image->m_Levels.push_back(
      {h.uWidth, h.uHeight, 1, h.uWidth * 4, h.uWidth * 4 * h.uHeight, image->m_Decoded.data()});
  return D3D_OK;
}

HRESULT D3DXDecodeImage(const void* data, UINT size, D3DXImage_c* image, bool infoOnly) {
  if (!data || !image) return D3DERR_INVALIDCALL;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // A TGA file has no magic at its start, so it is the fallback for everything else. The DDS
  // reader takes no infoOnly, as it copies no pixels anyway.
  if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) return D3DXDecodeDDS(bytes, size, image);
  return D3DXDecodeTGA(bytes, size, image, infoOnly);
}

bool D3DXIsImageFormat(D3DFORMAT format) { return D3DXPixelsKnown(format); }

bool D3DXWriteTGA(const uint32_t* argb, UINT width, UINT height, bool alpha, bool rle,
                  std::vector<uint8_t>* out) {
  // The TGA header stores each edge in 16 bits, hence the limit of 65535.
  if (!argb || !width || !height || width > 65535 || height > 65535) return false;
  int comp = alpha ? 4 : 3;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * comp);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint32_t p = argb[i];
    // stb_image_write expects bytes in R, G, B, A order: 0x80FF4020 becomes FF 40 20, then 80 if
    // alpha is kept.
    rgb[i * comp] = static_cast<uint8_t>(p >> 16);
    rgb[i * comp + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * comp + 2] = static_cast<uint8_t>(p);
    if (alpha) rgb[i * comp + 3] = static_cast<uint8_t>(p >> 24);
  }
  out->clear();
  // This is a variable of the library and not an argument, and it keeps its last value, so it is
  // set before each write.
  stbi_write_tga_with_rle = rle ? 1 : 0;
  return stbi_write_tga_to_func(WriteToVector, out, static_cast<int>(width), static_cast<int>(height), comp,
                                rgb.data()) != 0;
}
