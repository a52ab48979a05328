// FontMediaRaster.cpp -- the writer of rasterised ".fnt" fonts and of the drawn BDF fonts.
#include "tools/FontMediaRaster.h"

#include <algorithm>
#include <cstdio>

#include "platform/font/FontRaster.h"
#include "tools/FontMedia.h"

namespace {
// This one number must drive the stream version, the page names and the header layout together:
// minor 2 means headers with extra spacing and the reference width in the page's name.
constexpr uint32_t kMinor = 2;
constexpr uint32_t kPageWidth = 256;

// Appends to the vector rather than replacing its contents. An empty file counts as read; a read
// error returns false but leaves the bytes read so far.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    bytes->insert(bytes->end(), buffer, buffer + got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool Drawn(int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

// Rounds up to a power of two: 256 stays 256, 257 becomes 512, and 0 gives 1.
uint32_t PowerOfTwoAtLeast(uint32_t value) {
  uint32_t edge = 1;
  while (edge < value) edge <<= 1;
  return edge;
}

// One size: the glyph table after the header, and its page, glyphs packed in rows of cells with
// an empty column on each side and an empty row below.
bool RasteriseSize(FontRasterFace_t* face, const FontMediaRasterSize_t& size, std::vector<uint8_t>* body,
                   uint32_t* pageHeight, std::vector<uint32_t>* texels, std::string* error) {
  FontRasterMetrics_t metrics;
  if (!FontRasterSetPixelHeight(face, size.iPixels) || !FontRasterGetMetrics(face, &metrics)) {
    *error = "the font takes no size of " + std::to_string(size.iPixels) + " pixels";
    return false;
  }
  const int lineHeight = metrics.m_iLineHeight;
  // The work takes two passes, since the page's height is known only after every glyph has its
  // place. The first pass renders and places, the second writes the table and copies the pixels,
  // so the glyphs are kept between them.
  std::vector<FontRasterGlyph_t> glyphs(256);
  std::vector<bool> present(256, false);
  uint32_t cellX = 0, cellY = 0;
  std::vector<uint32_t> xs(256, 0), ys(256, 0);
  for (int code = 0; code < 256; ++code) {
    // A character the face cannot render is no error: it stays absent and gets an all-zero entry.
    if (!Drawn(code) || !FontRasterRender(face, static_cast<uint32_t>(code), &glyphs[code])) continue;
    const FontRasterGlyph_t& g = glyphs[code];
    // Lead-in, width and lead-out add up to the advance: an advance of 8 with a bearing of 1 and a
    // width of 5 leaves 2. Either side may be negative when a glyph overhangs.
    int lead = g.m_iBearingX, out = g.m_iAdvance - g.m_iBearingX - g.m_iWidth;
    // These limits keep the byte casts in the second pass lossless: the width is one unsigned
    // byte, the leads are signed ones. The cell must also fit an empty row, or wrapping could not
    // help.
    if (g.m_iWidth > 255 || g.m_iWidth + 2 > static_cast<int>(kPageWidth) || lead < -128 || lead > 127 ||
        out < -128 || out > 127) {
      *error = "glyph " + std::to_string(code) + " is too wide for a font table";
      return false;
    }
    // Glyphs 8 wide take cells of 10, so 25 fill 250 columns and the next one, which would end at
    // 260, starts a new row.
    if (cellX + static_cast<uint32_t>(g.m_iWidth) + 2 > kPageWidth) {
      cellX = 0;
      cellY += static_cast<uint32_t>(lineHeight) + 1;
    }
    // The glyph starts one column into its cell; the other spare column falls on its right.
    xs[code] = cellX + 1;
    ys[code] = cellY;
    present[code] = true;
    cellX += static_cast<uint32_t>(g.m_iWidth) + 2;
  }
  *pageHeight = PowerOfTwoAtLeast(cellY + static_cast<uint32_t>(lineHeight) + 1);
  // The limit applies to the rounded height: glyphs needing 4097 rows would round up to 8192 and
  // are refused.
  if (*pageHeight > 4096) {
    *error = "the glyphs do not fit a page";
    return false;
  }
  texels->assign(static_cast<size_t>(kPageWidth) * *pageHeight, 0x00FFFFFFu);
  FontMediaSize_t header;
  header.uLineHeight = static_cast<uint32_t>(lineHeight);
  header.uRefWidth = size.uRefWidth;
  header.uRefHeight = size.uRefHeight;
  // The extra spacing keeps its default of zero. The header must go in before the entries, as the
  // body is only ever appended to.
  FontMediaPutHeader(body, header, true);
  for (int code = 0; code < 256; ++code) {
    uint8_t entry[7] = {};
    if (present[code]) {
      const FontRasterGlyph_t& g = glyphs[code];
      entry[0] = static_cast<uint8_t>(xs[code]);
      entry[1] = static_cast<uint8_t>(xs[code] >> 8);
      entry[2] = static_cast<uint8_t>(ys[code]);
      entry[3] = static_cast<uint8_t>(ys[code] >> 8);
      entry[4] = static_cast<uint8_t>(static_cast<int8_t>(g.m_iBearingX));
      entry[5] = static_cast<uint8_t>(g.m_iWidth);
      entry[6] = static_cast<uint8_t>(static_cast<int8_t>(g.m_iAdvance - g.m_iBearingX - g.m_iWidth));
      // The baseline stands at the ascender below the cell's top; rows outside the line are cut.
      for (int y = 0; y < g.m_iHeight; ++y) {
        // With an ascender of 10 and a glyph top of 7, the glyph's first row lands on row 3 of the
        // cell.
        int row = metrics.m_iAscender - g.m_iTop + y;
        // Without this cut a tall glyph would draw into the cells above or below.
        if (row < 0 || row >= lineHeight) continue;
        for (int x = 0; x < g.m_iWidth; ++x) {
          // Coverage becomes alpha alone; the colour stays white like the background.
          uint32_t alpha = g.m_Coverage[static_cast<size_t>(y) * g.m_iWidth + x];
          (*texels)[(ys[code] + row) * kPageWidth + xs[code] + x] = (alpha << 24) | 0x00FFFFFFu;
        }
      }
    }
    body->insert(body->end(), entry, entry + 7);
  }
  return true;
}
}  // namespace

FontMediaRasterSpec_t FontMediaDemoSpec() {
  FontMediaRasterSpec_t spec;
  spec.sName = "courier_new";
  spec.sFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  // Each size has a reference width of its own, because the page's file name is built from it.
  spec.sizes = {{800, 600, 10}, {1024, 768, 13}, {1280, 1024, 16}, {1600, 1200, 19}};
  return spec;
}

bool FontMediaRasterise(const FontMediaRasterSpec_t& spec, const std::string& folder, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(spec.sFontFile, &bytes)) {
    *error = "cannot read " + spec.sFontFile;
    return false;
  }
  FontRasterFace_t* face = FontRasterOpen(bytes.data(), bytes.size());
  if (!face) {
    *error = spec.sFontFile + " is not a font";
    return false;
  }
  std::vector<uint8_t> body;
  // The count comes first; each RasteriseSize call then appends one header and its table, in the
  // order of the spec, which is the layout of a version 1.2 body.
  FontMediaPutU32(&body, static_cast<uint32_t>(spec.sizes.size()));
  std::vector<std::vector<uint32_t>> pages(spec.sizes.size());
  std::vector<uint32_t> heights(spec.sizes.size());
  bool ok = true;
  // The loop stops at the first size that fails, so the error text is the one that size set.
  for (size_t i = 0; i < spec.sizes.size() && ok; ++i)
    ok = RasteriseSize(face, spec.sizes[i], &body, &heights[i], &pages[i], error);
  // The face is closed before the result is tested, so both outcomes release it.
  FontRasterClose(face);
  if (!ok) return false;
  // Nothing is written until every size has been rasterised, so a bad glyph or size leaves the
  // folder unchanged.
  if (!FontMediaWriteStream(folder + "/" + spec.sName + ".fnt", kMinor, body)) {
    *error = "cannot write " + folder + "/" + spec.sName + ".fnt";
    return false;
  }
  for (size_t i = 0; i < spec.sizes.size(); ++i) {
    std::string page = folder + "/" + FontMediaPageName(spec.sName, kMinor, spec.sizes[i].uRefWidth);
    if (!FontMediaWritePage(page, kPageWidth, heights[i], pages[i])) {
      *error = "cannot write " + page;
      return false;
    }
  }
  return true;
}

std::string FontMediaBdf(int pixels) {
  pixels = std::max(pixels, 4);
  // A size of 16 gives cells 12 wide with 15 rows above the baseline and one below. The minimum of
  // 4 keeps the width at 3, so a frame still has an inside.
  const int width = pixels * 3 / 4, ascent = pixels - 1;
  char line[512];
  std::string out = "STARTFONT 2.1\n";
  std::snprintf(line, sizeof(line),
                "FONT -morquist-drawn-medium-r-normal--%d-%d-75-75-c-%d-iso10646-1\nSIZE %d 75 75\n"
                "FONTBOUNDINGBOX %d %d 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT %d\nFONT_DESCENT 1\n"
                "ENDPROPERTIES\nCHARS 95\n",
                pixels, pixels * 10, width * 10, pixels, width, pixels, ascent);
  out += line;
  // These 95 codes must agree with the CHARS count in the header above.
  for (int code = 32; code <= 126; ++code) {
    std::snprintf(line, sizeof(line),
                  "STARTCHAR c%d\nENCODING %d\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d %d 0 -1\nBITMAP\n", code,
                  code, width * 1000 / pixels, width, width, pixels);
    out += line;
    // A blank stays empty; every other character is a frame with its code's bits inside.
    for (int row = 0; row < pixels; ++row) {
      uint32_t bits = 0;
      if (code != 32) {
        bool edge = row == 0 || row == pixels - 1;
        for (int x = 0; x < width; ++x) {
          // Seven bits hold every code up to 126. 'A' is 65, with bits 0 and 6 set, so inside the
          // frame it lights the pixels where (row + x) % 7 is 0 or 6, as diagonal stripes.
          bool on = edge || x == 0 || x == width - 1 || ((code >> ((row + x) % 7)) & 1);
          if (on) bits |= 0x80000000u >> x;
        }
      }
      // BDF rows are padded to whole bytes: a width of 12 takes two, and its full top row,
      // 0xFFF00000 in bits, is written as FFF0.
      int bytes = (width + 7) / 8;
      for (int b = 0; b < bytes; ++b) {
        std::snprintf(line, sizeof(line), "%02X", (bits >> (24 - 8 * b)) & 0xFF);
        out += line;
      }
      out += "\n";
    }
    out += "ENDCHAR\n";
  }
  out += "ENDFONT\n";
  return out;
}
