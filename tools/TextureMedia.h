// TextureMedia.h -- the small ".dds" and ".tga" pictures that tests and the demo media use: plain
// colours, gradients and checkerboards in every format the loaders take, with their levels.
//
// Both the generator program (MakeTextureMedia.cpp) and the tests build their files through
// this code, which writes through the D3DX stand-in's own writers.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3dx/D3DXImage.h"

enum TexturePattern_e {
  TEXPATTERN_SOLID,
  TEXPATTERN_GRADIENT,
  TEXPATTERN_CHECKER,
  TEXPATTERN_WINDOW,      // the minimap's mask: an ellipse of colour A with a rim of B, clear outside
  TEXPATTERN_ICON_CELLS,  // the minimap's icons: 16 cells of a disc of colour A, the third an arrow
  TEXPATTERN_HALVES,      // colour A in the upper half, B in the lower
  // The particles' soft shapes: colour A whose alpha fades to clear at the shape's rim.
  TEXPATTERN_PUFF,    // a lumpy round smoke puff
  TEXPATTERN_SPARK,   // a small bright core with a faint halo and a cross of rays
  TEXPATTERN_STRIP,   // a jagged bolt across the picture from left to right
  TEXPATTERN_GLYPHS,  // a sheet of glyphs, one in each square cell of `cell` texels
};

struct TextureMediaSpec_t {
  const char* pszName;  // ".dds" or ".tga" picks the writer
  D3DRESOURCETYPE eType = D3DRTYPE_TEXTURE;
  D3DFORMAT eFormat = D3DFMT_A8R8G8B8;  // a ".tga" has alpha with A8R8G8B8 only
  UINT uWidth = 4, uHeight = 4, uDepth = 1;
  UINT uLevels = 1;  // 0: a full chain
  TexturePattern_e ePattern = TEXPATTERN_SOLID;
  uint32_t uColourA = 0xFFFFFFFF, uColourB = 0xFF000000;  // A8R8G8B8
  UINT uCell = 2;                                         // checkerboard square edge
  bool bMipCountFlag = true;                              // ".dds": DDSD_MIPMAPCOUNT with several levels
  bool bRle = false;                                      // ".tga": run-length packets
};

// One slice of a pattern, rows top first. Solid is colour A; the gradient runs from A at the left
// to B at the right; the checkerboard starts with A at the top left. The window is the ellipse
// inscribed in the picture, opaque, of colour A and of B in its outer tenth of the radius, and
// transparent black outside; the icon cells are 16 side by side, each a disc of colour A of 0.4 of
// the cell's width in radius, the third (u 0.125 to 0.1875) a triangle wide at the top narrowing to
// the bottom, transparent black around them. The soft shapes scale colour A's alpha: 0 at the
// puff's and the spark's rim, most at their centre; across the strip from its jagged middle line;
// the glyphs are strokes of a 3 x 5 grid in each cell, the same glyph for the same cell in every
// build. The spark and the strip are drawn added to the scene, so their red, green and blue fade
// with the alpha (black where clear); the puff and the glyphs keep colour A's.
std::vector<uint32_t> TexturePatternTexels(TexturePattern_e pattern, UINT width, UINT height, uint32_t a,
                                           uint32_t b, UINT cell);
// The texels of a whole top level: cube faces are the pattern with colour B replaced by the
// face's own (red, green, blue, yellow, cyan, magenta for faces 0 to 5); volume slices fade
// from A to B (gradient) or repeat the pattern.
std::vector<uint32_t> TextureMediaTexels(const TextureMediaSpec_t& spec);
// The file's bytes; false for a combination the writers do not take.
bool TextureMediaBuild(const TextureMediaSpec_t& spec, std::vector<uint8_t>* out);

// The pictures of the demo media folder.
std::vector<TextureMediaSpec_t> TextureMediaDemoSet();
