// FontMediaRaster.h -- ".fnt" fonts rasterised from font files through the font stand-in: the
// demo font "courier_new" from the system's DejaVu Sans Mono at build time, and small bitmap
// fonts in BDF form drawn here, which the rasteriser's tests and fuzz seeds read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One size: the screen it is made for and the pixel height of the face's em.
struct FontMediaRasterSize_t {
  uint32_t uRefWidth = 1024, uRefHeight = 768;
  int iPixels = 13;
};

struct FontMediaRasterSpec_t {
  std::string sName;      // "<name>.fnt", pages "<name>_<reference width>.dds" (version 1.2)
  std::string sFontFile;  // the font file rasterised
  std::vector<FontMediaRasterSize_t> sizes;
};

// The demo's "courier_new": DejaVu Sans Mono (Debian's fonts-dejavu-core) for 800 x 600 up to
// 1600 x 1200.
FontMediaRasterSpec_t FontMediaDemoSpec();
// Renders codes 32 to 126 and 160 to 255 (as Latin-1) of every size into "<name>.fnt" and its
// pages in the folder; false with the reason in error.
bool FontMediaRasterise(const FontMediaRasterSpec_t& spec, const std::string& folder, std::string* error);
// A BDF bitmap font of the characters 32 to 126, each drawn from the bits of its code, at the
// pixel height given (at least 4).
std::string FontMediaBdf(int pixels);
