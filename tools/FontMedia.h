// FontMedia.h -- ".fnt" fonts with their ".dds" pages for tests: a block font of fixed metrics,
// whose numbers tests can work out by hand, and the pieces every font writer shares.
//
// The tests and the demo font's writer (FontMediaRaster.h) write fonts through this code, the
// stream through the engine's Writeable_c and the pages through the D3DX stand-in's DDS writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One size of a block font: every character from 33 to 126 is a solid box of box width on the
// page (a blank is an empty one), with lead-in and lead-out around it.
struct FontMediaSize_t {
  uint32_t uRefWidth = 1024, uRefHeight = 768;
  uint32_t uLineHeight = 8;
  int iLeadIn = 1, iBox = 6, iLeadOut = 1;
  float fExtraSpacing = 0.0f;
};

struct FontMediaSpec_t {
  std::string sName;    // the font's name: "<name>.fnt" and its pages
  uint32_t uMinor = 2;  // versions 1.0, 1.1 or 1.2
  std::vector<FontMediaSize_t> sizes = {FontMediaSize_t()};
  uint32_t uPageEdge = 128;  // square A8R8G8B8 pages, 16 cells a row
};

// Writes "<name>.fnt" and its pages into the folder; false when a file cannot be written.
bool FontMediaWrite(const FontMediaSpec_t& spec, const std::string& folder);
// The small screens' font "block" of the picture tests, made for a screen of edge x edge pixels:
// 4 pixels a character (a box of 3, one after it), 6 a line.
FontMediaSpec_t FontMediaBlockSpec(uint32_t edge);
// The bytes of the font's ".fnt" body after the version word, as FontMediaWrite lays them out.
std::vector<uint8_t> FontMediaBody(const FontMediaSpec_t& spec);

// The pieces every font writer shares: little-endian words, a size header (with the extra
// spacing from version 1.1), the stream of a version 1.minor, an A8R8G8B8 page as ".dds" and the
// page's file name ("<name>.dds", or "<name>_<reference width>.dds" from version 1.2).
void FontMediaPutU32(std::vector<uint8_t>* out, uint32_t v);
void FontMediaPutHeader(std::vector<uint8_t>* out, const FontMediaSize_t& size, bool withSpacing);
bool FontMediaWriteStream(const std::string& path, uint32_t minor, const std::vector<uint8_t>& body);
bool FontMediaWritePage(const std::string& path, uint32_t width, uint32_t height,
                        const std::vector<uint32_t>& texels);
std::string FontMediaPageName(const std::string& name, uint32_t minor, uint32_t refWidth);
