// FontMedia.cpp -- the block font writer.
#include "tools/FontMedia.h"

#include <cstdio>
#include <cstring>

#include "core/Serialize.h"
#include "platform/d3dx/D3DXImage.h"

namespace {
constexpr int kCellsPerRow = 16;
constexpr int kFirstGlyph = 32, kLastGlyph = 126;

// The cell of a character: its top-left corner on the page. Cells keep an empty column on each
// side and an empty row below, so sampling at a glyph's edge never picks up its neighbour.
void CellOf(int c, const FontMediaSize_t& size, uint32_t* x, uint32_t* y) {
  // The character must not be below kFirstGlyph. With a box of 3 and a line height of 6, 'A' (65)
  // has index 33, so column 1 and row 2: x = 1 * 5 + 1 = 6, y = 2 * 7 = 14.
  int index = c - kFirstGlyph;
  uint32_t cellWidth = static_cast<uint32_t>(size.iBox) + 2;
  *x = static_cast<uint32_t>(index % kCellsPerRow) * cellWidth + 1;
  *y = static_cast<uint32_t>(index / kCellsPerRow) * (size.uLineHeight + 1);
}

void PutGlyphs(std::vector<uint8_t>* out, const FontMediaSize_t& size) {
  // The table has no character codes: an entry's place is its code, so characters without a glyph
  // still take seven zero bytes, and each size takes 256 * 7 = 1792 bytes.
  for (int c = 0; c < 256; ++c) {
    uint8_t glyph[7] = {};
    if (c >= kFirstGlyph && c <= kLastGlyph) {
      uint32_t x, y;
      CellOf(c, size, &x, &y);
      glyph[0] = static_cast<uint8_t>(x);
      glyph[1] = static_cast<uint8_t>(x >> 8);
      glyph[2] = static_cast<uint8_t>(y);
      glyph[3] = static_cast<uint8_t>(y >> 8);
      // Lead-in and lead-out are signed bytes, so -1 is stored as 0xFF; the box width is unsigned.
      glyph[4] = static_cast<uint8_t>(static_cast<int8_t>(size.iLeadIn));
      glyph[5] = static_cast<uint8_t>(size.iBox);
      glyph[6] = static_cast<uint8_t>(static_cast<int8_t>(size.iLeadOut));
    }
    out->insert(out->end(), glyph, glyph + 7);
  }
}

bool WriteBlockPage(const FontMediaSpec_t& spec, const FontMediaSize_t& size, const std::string& path) {
  uint32_t edge = spec.uPageEdge;
  // The background is white with zero alpha, so blending at a box's edge changes the alpha and not
  // the colour.
  std::vector<uint32_t> texels(static_cast<size_t>(edge) * edge, 0x00FFFFFFu);
  // The blank is skipped here but keeps its table entry, with the same box width as the others.
  for (int c = kFirstGlyph + 1; c <= kLastGlyph; ++c) {
    uint32_t x0, y0;
    CellOf(c, size, &x0, &y0);
    for (uint32_t y = y0; y < y0 + size.uLineHeight && y < edge; ++y)
      for (uint32_t x = x0; x < x0 + static_cast<uint32_t>(size.iBox) && x < edge; ++x)
        texels[y * edge + x] = 0xFFFFFFFFu;
  }
  return FontMediaWritePage(path, edge, edge, texels);
}
}  // namespace

void FontMediaPutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void FontMediaPutHeader(std::vector<uint8_t>* out, const FontMediaSize_t& size, bool withSpacing) {
  FontMediaPutU32(out, size.uLineHeight);
  FontMediaPutU32(out, size.uRefWidth);
  FontMediaPutU32(out, size.uRefHeight);
  if (withSpacing) {
    // The float goes out as its raw bit pattern, through the same little-endian path as the
    // integers.
    uint32_t bits;
    std::memcpy(&bits, &size.fExtraSpacing, 4);
    FontMediaPutU32(out, bits);
  }
}

bool FontMediaWriteStream(const std::string& path, uint32_t minor, const std::vector<uint8_t>& body) {
  // Minor 2 gives the version 0x10002. It goes to the stream here, so the body must not contain
  // it.
  Writeable_c stream(path.c_str(), 0x10000u | minor);
  // Transfer goes both ways; a writeable stream only reads the bytes.
  bool written =
      stream.Open() && stream.Transfer(const_cast<uint8_t*>(body.data()), static_cast<uint32_t>(body.size()));
  // Close runs even when opening or the transfer failed, because it stands first in the test.
  return stream.Close() && written;
}

bool FontMediaWritePage(const std::string& path, uint32_t width, uint32_t height,
                        const std::vector<uint32_t>& texels) {
  D3DXImage_c image;
  std::vector<uint8_t> bytes;
  // The size is checked first because the image builder gets a bare pointer without a length. The
  // file is opened only once the DDS bytes are complete, so a failure here leaves an existing page
  // alone.
  if (texels.size() != static_cast<size_t>(width) * height ||
      !D3DXBuildImage(D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, width, height, 1, 1, texels.data(), &image) ||
      !D3DXWriteDDS(image, &bytes))
    return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string FontMediaPageName(const std::string& name, uint32_t minor, uint32_t refWidth) {
  std::string page = name;
  // From minor 2 the reference width tells the pages of one font apart, so its sizes need
  // different widths; below that the name is the same for each size.
  if (minor >= 2) {
    page += '_';
    page += std::to_string(refWidth);
  }
  page += ".dds";
  return page;
}

std::vector<uint8_t> FontMediaBody(const FontMediaSpec_t& spec) {
  std::vector<uint8_t> body;
  FontMediaPutU32(&body, static_cast<uint32_t>(spec.sizes.size()));
  // Version 1.0 puts all the headers ahead of all the glyph tables; later versions put each header
  // directly before its own table. One size at minor 2 takes 4 + 16 + 1792 = 1812 bytes.
  if (spec.uMinor == 0)
    for (const FontMediaSize_t& size : spec.sizes) FontMediaPutHeader(&body, size, false);
  for (const FontMediaSize_t& size : spec.sizes) {
    if (spec.uMinor != 0) FontMediaPutHeader(&body, size, true);
    PutGlyphs(&body, size);
  }
  return body;
}

FontMediaSpec_t FontMediaBlockSpec(uint32_t edge) {
  FontMediaSpec_t font;
  font.sName = "block";
  // The spec starts with one default size, so sizes[0] exists; the page edge stays at 128, which
  // holds the 80 by 42 texels of cells.
  font.sizes[0].uRefWidth = font.sizes[0].uRefHeight = edge;
  font.sizes[0].uLineHeight = 6;
  font.sizes[0].iLeadIn = 0;
  font.sizes[0].iBox = 3;
  font.sizes[0].iLeadOut = 1;
  return font;
}

bool FontMediaWrite(const FontMediaSpec_t& spec, const std::string& folder) {
  if (!FontMediaWriteStream(folder + "/" + spec.sName + ".fnt", spec.uMinor, FontMediaBody(spec)))
    return false;
  for (const FontMediaSize_t& size : spec.sizes)
    if (!WriteBlockPage(spec, size,
                        folder + "/" + FontMediaPageName(spec.sName, spec.uMinor, size.uRefWidth)))
      return false;
  return true;
}
