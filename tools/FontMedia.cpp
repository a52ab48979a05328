// FontMedia.cpp -- the block font writer.
#include "tools/FontMedia.h"

#include <cstdio>
#include <cstring>

#include "core/Serialize.h"
#include "platform/d3dx/D3DXImage.h"

namespace {
constexpr int kCellsPerRow = 16;
constexpr int kFirstGlyph = 32, kLastGlyph = 126;

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutHeader(std::vector<uint8_t>* out, const FontMediaSize_t& size, bool withSpacing) {
  PutU32(out, size.uLineHeight);
  PutU32(out, size.uRefWidth);
  PutU32(out, size.uRefHeight);
  if (withSpacing) {
    uint32_t bits;
    std::memcpy(&bits, &size.fExtraSpacing, 4);
    PutU32(out, bits);
  }
}

// The cell of a character: its top-left corner on the page. Cells keep an empty column on each
// side and an empty row below, so sampling at a glyph's edge never picks up its neighbour.
void CellOf(int c, const FontMediaSize_t& size, uint32_t* x, uint32_t* y) {
  int index = c - kFirstGlyph;
  uint32_t cellWidth = static_cast<uint32_t>(size.iBox) + 2;
  *x = static_cast<uint32_t>(index % kCellsPerRow) * cellWidth + 1;
  *y = static_cast<uint32_t>(index / kCellsPerRow) * (size.uLineHeight + 1);
}

void PutGlyphs(std::vector<uint8_t>* out, const FontMediaSize_t& size) {
  for (int c = 0; c < 256; ++c) {
    uint8_t glyph[7] = {};
    if (c >= kFirstGlyph && c <= kLastGlyph) {
      uint32_t x, y;
      CellOf(c, size, &x, &y);
      glyph[0] = static_cast<uint8_t>(x);
      glyph[1] = static_cast<uint8_t>(x >> 8);
      glyph[2] = static_cast<uint8_t>(y);
      glyph[3] = static_cast<uint8_t>(y >> 8);
      glyph[4] = static_cast<uint8_t>(static_cast<int8_t>(size.iLeadIn));
      glyph[5] = static_cast<uint8_t>(size.iBox);
      glyph[6] = static_cast<uint8_t>(static_cast<int8_t>(size.iLeadOut));
    }
    out->insert(out->end(), glyph, glyph + 7);
  }
}

bool WritePage(const FontMediaSpec_t& spec, const FontMediaSize_t& size, const std::string& path) {
  uint32_t edge = spec.uPageEdge;
  std::vector<uint32_t> texels(static_cast<size_t>(edge) * edge, 0x00FFFFFFu);
  for (int c = kFirstGlyph + 1; c <= kLastGlyph; ++c) {
    uint32_t x0, y0;
    CellOf(c, size, &x0, &y0);
    for (uint32_t y = y0; y < y0 + size.uLineHeight && y < edge; ++y)
      for (uint32_t x = x0; x < x0 + static_cast<uint32_t>(size.iBox) && x < edge; ++x)
        texels[y * edge + x] = 0xFFFFFFFFu;
  }
  D3DXImage_c image;
  std::vector<uint8_t> bytes;
  if (!D3DXBuildImage(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, edge, edge, 1, 1, texels.data(), &image) ||
      !D3DXWriteDDS(image, &bytes))
    return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
}  // namespace

std::vector<uint8_t> FontMediaBody(const FontMediaSpec_t& spec) {
  std::vector<uint8_t> body;
  PutU32(&body, static_cast<uint32_t>(spec.sizes.size()));
  if (spec.uMinor == 0)
    for (const FontMediaSize_t& size : spec.sizes) PutHeader(&body, size, false);
  for (const FontMediaSize_t& size : spec.sizes) {
    if (spec.uMinor != 0) PutHeader(&body, size, true);
    PutGlyphs(&body, size);
  }
  return body;
}

bool FontMediaWrite(const FontMediaSpec_t& spec, const std::string& folder) {
  std::vector<uint8_t> body = FontMediaBody(spec);
  std::string path = folder + "/" + spec.sName + ".fnt";
  Writeable_c stream(path.c_str(), 0x10000u | spec.uMinor);
  bool written = stream.Open() && stream.Transfer(body.data(), static_cast<uint32_t>(body.size()));
  if (!stream.Close() || !written) return false;
  for (const FontMediaSize_t& size : spec.sizes) {
    std::string page = folder + "/" + spec.sName +
                       (spec.uMinor >= 2 ? "_" + std::to_string(size.uRefWidth) : std::string()) + ".dds";
    if (!WritePage(spec, size, page)) return false;
  }
  return true;
}
