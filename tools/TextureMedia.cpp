// TextureMedia.cpp -- builds the generated test and demo pictures.
#include "tools/TextureMedia.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Paints 32-bit pictures from simple patterns and packs them as TGA or DDS. TextureMediaBuild gets
// its top-level texels from TextureMediaTexels, which calls TexturePatternTexels once for a flat
// picture, once per face for a cube and once per slice for a volume. There each pixel's colour is
// chosen directly or by Lerp, MinimapTexel or SoftShapeTexel. Nothing is kept between calls, so a
// spec always paints the same texels. TextureMediaDemoSet only lists specs, and its caller builds
// them.
uint32_t Lerp(uint32_t a, uint32_t b, UINT i, UINT n) {
  if (n <= 1) return a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    // Signed arithmetic lets a channel fall as well as rise, and half the divisor is added for
    // rounding: 0 to 255 at step 1 of 3 gives (255 + 1) / 2 = 128.
    int c = ca + ((cb - ca) * static_cast<int>(i) + static_cast<int>(n - 1) / 2) / static_cast<int>(n - 1);
    out |= static_cast<uint32_t>(c) << shift;
  }
  return out;
}

// The window and icon-cell texels of the pixel (x, y).
uint32_t MinimapTexel(TexturePattern_e pattern, UINT x, UINT y, UINT width, UINT height, uint32_t a,
                      uint32_t b) {
  if (pattern == TEXPATTERN_WINDOW) {
    const float nx = (float(x) + 0.5f) / float(width) * 2.0f - 1.0f;
    const float ny = (float(y) + 0.5f) / float(height) * 2.0f - 1.0f;
    const float r2 = nx * nx + ny * ny;
    // The squared radius is compared, so 0.81 means radius 0.9: colour A inside it, a ring of B
    // out to 1, and clear corners.
    return r2 > 1.0f ? 0u : r2 > 0.81f ? b : a;
  }
  // The width is split into 16 cells; the fallback of 1 avoids dividing by zero when the picture
  // is narrower than 16.
  const UINT cellWidth = width / 16 ? width / 16 : 1;
  const float u = (float(x % cellWidth) + 0.5f) / float(cellWidth) - 0.5f;
  const float v = (float(y) + 0.5f) / float(height);
  // Cell 2 is a triangle, full width at the top row and narrowing to a point as y grows. The other
  // cells hold a disc of radius 0.4 of the cell.
  if (x / cellWidth == 2) return u >= -0.5f * (1.0f - v) && u <= 0.5f * (1.0f - v) ? a : 0u;
  const float dv = v - 0.5f;
  return u * u + dv * dv <= 0.16f ? a : 0u;
}

// Colour A with its alpha scaled by the coverage (0 to 1); premultiplied, its red, green and blue
// too, for the shapes that are drawn added to the scene, where only the colour counts.
uint32_t Covered(uint32_t a, float coverage, bool premultiplied = false) {
  // Callers do pass more than 1: the middle of a glyph stroke gives 1.6 * 0.75 = 1.2. Without the
  // clamp a channel could run over into its neighbour's bits.
  const float c = std::clamp(coverage, 0.0f, 1.0f);
  uint32_t out = static_cast<uint32_t>(std::lround(static_cast<float>(a >> 24) * c)) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const float channel = static_cast<float>((a >> shift) & 0xFF) * (premultiplied ? c : 1.0f);
    out |= static_cast<uint32_t>(std::lround(channel)) << shift;
  }
  return out;
}

// The soft shapes' texel at (x, y): a coverage from the pixel's centre in picture units.
uint32_t SoftShapeTexel(TexturePattern_e pattern, UINT x, UINT y, UINT width, UINT height, uint32_t a,
                        UINT cell) {
  const float nx = (float(x) + 0.5f) / float(width) * 2.0f - 1.0f;
  const float ny = (float(y) + 0.5f) / float(height) * 2.0f - 1.0f;
  const float r = std::sqrt(nx * nx + ny * ny);
  switch (pattern) {
    case TEXPATTERN_PUFF: {
      // Lumps round the rim, so that overlapping puffs do not read as discs.
      const float angle = std::atan2(ny, nx);
      // The rim stays between 0.7 and 1, so the puff never leaves the unit circle. Whole multiples
      // of the angle make it join up where atan2 jumps from pi to -pi.
      const float rim = 0.85f + 0.1f * std::sin(5.0f * angle) + 0.05f * std::sin(11.0f * angle + 1.0f);
      const float t = std::clamp(1.0f - r / rim, 0.0f, 1.0f);
      return Covered(a, 0.8f * t * t * (3.0f - 2.0f * t));
    }
    case TEXPATTERN_SPARK: {
      const float core = std::exp(-r * r * 40.0f);
      const float halo = 0.35f * std::clamp(1.0f - r, 0.0f, 1.0f);
      // Two thin bars along the axes, faded by the distance so that they reach zero at radius 1.
      const float rays = 0.5f * std::clamp(1.0f - r, 0.0f, 1.0f) *
                         (std::exp(-nx * nx * 400.0f) + std::exp(-ny * ny * 400.0f));
      return Covered(a, core + halo * halo + rays, true);
    }
    case TEXPATTERN_STRIP: {
      // A zigzag of six legs; its glow fades over a tenth of the height on either side.
      const float u = (float(x) + 0.5f) / float(width) * 6.0f;
      const float leg = u - std::floor(u);
      // Odd legs run backwards so that the line stays joined: u = 1.25 gives 0.75 * 2 - 1 = 0.5.
      // Both ends of the strip sit at -1, so copies side by side meet.
      const float zig = (static_cast<int>(u) % 2 ? 1.0f - leg : leg) * 2.0f - 1.0f;
      const float d = std::fabs(ny - 0.45f * zig);
      return Covered(a, std::exp(-d * d * 300.0f) + 0.3f * std::exp(-d * d * 30.0f), true);
    }
    case TEXPATTERN_GLYPHS: {
      if (cell < 8) cell = 8;
      const UINT index = (y / cell) * (width / cell) + x / cell;
      // Each glyph lights 6 to 12 of the 15 strokes of its grid, chosen from its index.
      uint32_t bits = (index + 1) * 2654435761u;
      // The low bits of the product depend only on the low bits of the index, so the high half is
      // mixed in before the low 15 are used.
      bits ^= bits >> 15;
      // The mask sets eight of the 15 stroke bits, so a glyph that was too sparse ends with at
      // least eight.
      if (__builtin_popcount(bits & 0x7FFFu) < 6) bits |= 0x5A5Au;
      // Half a grid unit is left blank on each side: in an 8-pixel cell, x = 0 gives -0.25, which
      // falls outside the grid.
      const float cx = (float(x % cell) + 0.5f) / float(cell) * 4.0f - 0.5f;  // 0 .. 3 inside
      const float cy = (float(y % cell) + 0.5f) / float(cell) * 6.0f - 0.5f;  // 0 .. 5 inside
      const int gx = static_cast<int>(std::floor(cx)), gy = static_cast<int>(std::floor(cy));
      // The range tests must come before the shift, which would otherwise get a negative count.
      // Bit gy * 3 + gx runs from 0 at the top left to 14 at the bottom right.
      if (gx < 0 || gx > 2 || gy < 0 || gy > 4 || !((bits >> (gy * 3 + gx)) & 1u)) return 0u;
      const float ex = std::fabs(cx - float(gx) - 0.5f), ey = std::fabs(cy - float(gy) - 0.5f);
      return Covered(a, 1.6f * (0.75f - std::max(ex, ey)));
    }
    default:
      return a;
  }
}

constexpr uint32_t kFaceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

}  // namespace

std::vector<uint32_t> TexturePatternTexels(TexturePattern_e pattern, UINT width, UINT height, uint32_t a,
                                           uint32_t b, UINT cell) {
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  // The checker divides by the cell size, so zero becomes 1.
  if (cell == 0) cell = 1;
  for (UINT y = 0; y < height; ++y)
    for (UINT x = 0; x < width; ++x) {
      uint32_t c = a;
      if (pattern == TEXPATTERN_GRADIENT) c = Lerp(a, b, x, width);
      if (pattern == TEXPATTERN_CHECKER) c = ((x / cell) + (y / cell)) % 2 ? b : a;
      if (pattern == TEXPATTERN_HALVES) c = y < height / 2 ? a : b;
      if (pattern == TEXPATTERN_WINDOW || pattern == TEXPATTERN_ICON_CELLS)
        c = MinimapTexel(pattern, x, y, width, height, a, b);
      // This takes TEXPATTERN_PUFF and every pattern with a higher value, so the enum's order
      // matters: a value added after it comes here, and gets plain colour A unless SoftShapeTexel
      // has a case for it.
      if (pattern >= TEXPATTERN_PUFF) c = SoftShapeTexel(pattern, x, y, width, height, a, cell);
      texels[static_cast<size_t>(y) * width + x] = c;
    }
  return texels;
}

std::vector<uint32_t> TextureMediaTexels(const TextureMediaSpec_t& spec) {
  std::vector<uint32_t> all;
  if (spec.eType == D3DRTYPE_CUBETEXTURE) {
    // The face colour takes the place of colour B, so the spec's own B has no effect on a cube.
    // Slices are appended in the table's order.
    for (uint32_t face : kFaceColours) {
      std::vector<uint32_t> slice =
          TexturePatternTexels(spec.ePattern, spec.uWidth, spec.uHeight, spec.uColourA, face, spec.uCell);
      all.insert(all.end(), slice.begin(), slice.end());
    }
  } else if (spec.eType == D3DRTYPE_VOLUMETEXTURE) {
    for (UINT z = 0; z < spec.uDepth; ++z) {
      // In a volume the gradient runs through the depth, not across x, so each slice is one solid
      // colour. With 8 slices from black to white, slice 1 has channels of (255 + 3) / 7 = 36.
      std::vector<uint32_t> slice =
          spec.ePattern == TEXPATTERN_GRADIENT
              ? TexturePatternTexels(TEXPATTERN_SOLID, spec.uWidth, spec.uHeight,
                                     Lerp(spec.uColourA, spec.uColourB, z, spec.uDepth), 0, 1)
              : TexturePatternTexels(spec.ePattern, spec.uWidth, spec.uHeight, spec.uColourA, spec.uColourB,
                                     spec.uCell);
      all.insert(all.end(), slice.begin(), slice.end());
    }
  } else {
    all = TexturePatternTexels(spec.ePattern, spec.uWidth, spec.uHeight, spec.uColourA, spec.uColourB,
                               spec.uCell);
  }
  return all;
}

bool TextureMediaBuild(const TextureMediaSpec_t& spec, std::vector<uint8_t>* out) {
  std::vector<uint32_t> texels = TextureMediaTexels(spec);
  std::string name = spec.pszName ? spec.pszName : "";
  bool tga = name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0;
  if (tga) {
    // Only flat pictures can be written as TGA; cubes and volumes need a name with another ending,
    // which leads to the DDS path.
    if (spec.eType != D3DRTYPE_TEXTURE) return false;
    return D3DXWriteTGA(texels.data(), spec.uWidth, spec.uHeight, spec.eFormat == D3DFMT_A8R8G8B8, spec.bRle,
                        out);
  }
  D3DXImage_c image;
  if (!D3DXBuildImage(spec.eType, spec.eFormat, spec.uWidth, spec.uHeight, spec.uDepth, spec.uLevels,
                      texels.data(), &image))
    return false;
  D3DXDDSWriteOptions_t options;
  options.bMipCountFlag = spec.bMipCountFlag;
  return D3DXWriteDDS(image, out, options);
}

std::vector<TextureMediaSpec_t> TextureMediaDemoSet() {
  std::vector<TextureMediaSpec_t> set;
  auto add = [&](const char* name, D3DRESOURCETYPE type, D3DFORMAT format, UINT w, UINT h, UINT d,
                 UINT levels, TexturePattern_e pattern, uint32_t a, uint32_t b, UINT cell) {
    // Fields not set below, such as bRle and bMipCountFlag, keep the struct's defaults. The name
    // is stored as a bare pointer, so it must outlive the set, as string literals do.
    TextureMediaSpec_t s;
    s.pszName = name;
    s.eType = type;
    s.eFormat = format;
    s.uWidth = w;
    s.uHeight = h;
    s.uDepth = d;
    s.uLevels = levels;
    s.ePattern = pattern;
    s.uColourA = a;
    s.uColourB = b;
    s.uCell = cell;
    set.push_back(s);
  };
  add("checker.dds", D3DRTYPE_TEXTURE, D3DFMT_DXT1, 64, 64, 1, 0, TEXPATTERN_CHECKER, 0xFFC0C0C0, 0xFF404040,
      8);
  add("gradient.dds", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 64, 64, 1, 0, TEXPATTERN_GRADIENT, 0xFF2040A0,
      0xFFE0C060, 1);
  add("grey.tga", D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, 4, 4, 1, 1, TEXPATTERN_SOLID, 0xFF808080, 0, 1);
  add("white.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 4, 4, 1, 1, TEXPATTERN_SOLID, 0xFFFFFFFF, 0, 1);
  // The material kinds' default source map: the flat normal (0, 0, 1) with alpha 1.
  add("fxdefault.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 4, 4, 1, 1, TEXPATTERN_SOLID, 0xFF8080FF, 0, 1);
  // Both colours share their red, green and blue, so only the alpha rises from left to right.
  add("glow.dds", D3DRTYPE_TEXTURE, D3DFMT_DXT5, 32, 32, 1, 0, TEXPATTERN_GRADIENT, 0x00FFE0A0, 0xFFFFE0A0,
      1);
  add("sky.dds", D3DRTYPE_CUBETEXTURE, D3DFMT_A8R8G8B8, 16, 16, 1, 0, TEXPATTERN_GRADIENT, 0xFFFFFFFF, 0, 1);
  add("minimap_mask.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 128, 128, 1, 1, TEXPATTERN_WINDOW, 0xFFFFFFFF,
      0xFF404040, 1);
  add("minimap_icons.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 256, 16, 1, 1, TEXPATTERN_ICON_CELLS,
      0xFFFFFFFF, 0, 1);
  add("noise3d.dds", D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 8, 8, 8, 0, TEXPATTERN_GRADIENT, 0xFF000000,
      0xFFFFFFFF, 1);
  // The demo landscape's layers: soil, grass and rock.
  add("land_soil.dds", D3DRTYPE_TEXTURE, D3DFMT_DXT1, 32, 32, 1, 0, TEXPATTERN_CHECKER, 0xFF8A6A48,
      0xFF7A5C3E, 4);
  add("land_grass.dds", D3DRTYPE_TEXTURE, D3DFMT_DXT1, 32, 32, 1, 0, TEXPATTERN_CHECKER, 0xFF5E9A48,
      0xFF52883E, 4);
  // The particles' soft shapes, drawn blended over the scene.
  add("smoke.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 64, 64, 1, 1, TEXPATTERN_PUFF, 0xFFD8D4CC, 0, 1);
  add("spark.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 32, 32, 1, 1, TEXPATTERN_SPARK, 0xFFA08860, 0, 1);
  add("lightning.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 128, 32, 1, 1, TEXPATTERN_STRIP, 0xFF8098C0, 0, 1);
  // Cells of 8 pixels give 16 by 16 glyphs.
  add("letters.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 128, 128, 1, 1, TEXPATTERN_GLYPHS, 0xFFFFFFFF, 0, 8);
  add("land_rock.dds", D3DRTYPE_TEXTURE, D3DFMT_DXT1, 32, 32, 1, 0, TEXPATTERN_GRADIENT, 0xFF8C8C88,
      0xFF6E6E6C, 1);
  // The demo map's two loading pictures, shown one after the other on successive loads.
  add("load_vale1.tga", D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, 64, 64, 1, 1, TEXPATTERN_GRADIENT, 0xFF305830,
      0xFF90B870, 1);
  add("load_vale2.tga", D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, 64, 64, 1, 1, TEXPATTERN_CHECKER, 0xFF486078,
      0xFF384858, 16);
  // The quick slots' cooldown shade: a dark upper half over a clear lower one.
  add("hud_cooldown.tga", D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, 4, 16, 1, 1, TEXPATTERN_HALVES, 0xB0101018,
      0x00000000, 1);
  return set;
}
