// D3DXImageBuild.cpp -- images of any format and kind built from A8R8G8B8 texels, with their levels.
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"

// Turns A8R8G8B8 texels into a complete image: one block of bytes for all faces and levels, and a
// list of levels that point into it. Each face starts from its top level as float colours, and
// each smaller level is box-filtered from the one before and then encoded to the target format. A
// refused argument returns false before the image is touched.
bool D3DXBuildImage(D3DRESOURCETYPE type, D3DFORMAT format, UINT width, UINT height, UINT depth, UINT levels,
                    const uint32_t* argb, D3DXImage_c* image) {
  bool cube = type == D3DRTYPE_CUBETEXTURE, volume = type == D3DRTYPE_VOLUMETEXTURE;
  if (!volume) depth = 1;
  if (!argb || !width || !height || !depth || (cube && width != height) || !D3DXPixelsKnown(format))
    return false;
  UINT full = D3D9FullChainLevels(width, height, depth);
  // Zero asks for the full chain, and a larger request is cut down to it.
  if (levels == 0 || levels > full) levels = full;
  UINT faces = cube ? 6 : 1;
  image->m_Info = {width, height, depth, levels, format, type, D3DXIFF_DDS};
  image->m_eFormat = format;
  image->m_uHeaderFlags = 0;
  image->m_uFaces = faces;
  image->m_Levels.clear();
  // Sizes first: the bytes are one block, and the levels point into it.
  uint64_t total = 0;
  for (UINT face = 0; face < faces; ++face)
    for (UINT level = 0; level < levels; ++level)
      total += D3D9LevelBytes(format, D3D9LevelSize(width, level), D3D9LevelSize(height, level),
                              D3D9LevelSize(depth, level));
  image->m_Decoded.assign(static_cast<size_t>(total), 0);
  size_t offset = 0;
  size_t topCount = static_cast<size_t>(width) * height * depth;
  for (UINT face = 0; face < faces; ++face) {
    std::vector<D3DXCOLOR> above(topCount);
    // The faces lie one after another in argb: for a 4x4 cube topCount is 16, so face 2 starts at
    // texel 32.
    for (size_t i = 0; i < topCount; ++i) above[i] = D3DXCOLOR(argb[face * topCount + i]);
    UINT aw = width, ah = height, ad = depth;
    for (UINT level = 0; level < levels; ++level) {
      UINT w = D3D9LevelSize(width, level), h = D3D9LevelSize(height, level), d = D3D9LevelSize(depth, level);
      std::vector<D3DXCOLOR> texels(static_cast<size_t>(w) * h * d);
      if (level == 0)
        texels = above;
      else
        D3DXResampleTexels(above.data(), aw, ah, ad, texels.data(), w, h, d, D3DX_FILTER_BOX);
      UINT rowPitch = D3D9RowPitch(format, w);
      UINT slice = rowPitch * D3D9RowCount(format, h);
      uint8_t* bits = image->m_Decoded.data() + offset;
      for (UINT z = 0; z < d; ++z)
        D3DXWriteTexels(format, texels.data() + static_cast<size_t>(z) * w * h, w, h,
                        bits + static_cast<size_t>(z) * slice, rowPitch);
      image->m_Levels.push_back({w, h, d, rowPitch, slice, bits});
      offset += static_cast<size_t>(slice) * d;
      // Hands this level on as the source of the next without a copy. These are the unencoded
      // float colours, so rounding in a narrow format does not build up down the chain.
      above.swap(texels);
      aw = w;
      ah = h;
      ad = d;
    }
  }
  return true;
}
