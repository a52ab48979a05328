// D3DXImageTest.cpp -- the D3DX stand-in's image layer without a device: DDS and TGA decoding,
// damaged files, pixel formats, DXT blocks and resampling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"
#include "tools/TextureMedia.h"

namespace {

// Checks image decoding and texel conversion on files generated in memory. Spec describes a
// texture, Build turns it into file bytes, and D3DXDecodeImage parses them into an image whose
// header data and levels are compared with the description. Tests of damaged input patch or cut a
// good file and expect an error code. Colours are compared as packed A8R8G8B8, with a tolerance
// per channel where a format loses precision. Build reports a failure without stopping the test,
// so the decode that follows still runs on whatever bytes it returned.
std::vector<uint8_t> Build(const TextureMediaSpec_t& spec) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(TextureMediaBuild(spec, &bytes)) << spec.pszName;
  return bytes;
}

// A level count of 0 asks for the whole mip chain, which is why a 16 x 8 texture is expected to
// have 5 levels. The two colours differ in alpha as well as in red, green and blue, so a pattern
// exercises all four channels.
TextureMediaSpec_t Spec(const char* name, D3DFORMAT format, UINT w, UINT h, UINT levels,
                        TexturePattern_e pattern = TEXPATTERN_CHECKER) {
  TextureMediaSpec_t s;
  s.pszName = name;
  s.eFormat = format;
  s.uWidth = w;
  s.uHeight = h;
  s.uLevels = levels;
  s.ePattern = pattern;
  s.uColourA = 0xFFFF8000;
  s.uColourB = 0x800040FF;
  return s;
}

// Stores the value low byte first, as DDS headers do: 100 becomes 64 00 00 00 in hex. There is no
// bounds check, so at + 3 must lie inside the buffer.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Argb(const D3DXCOLOR& c) { return static_cast<DWORD>(c); }

// Compares channel by channel, so a carry from one channel cannot hide in the next. The limit is
// inclusive: 0x33 against 0x39 passes with tolerance 6 and 0x3A fails.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// The first texel of a decoded level as A8R8G8B8.
uint32_t TexelAt(const D3DXImage_c& image, const D3DXImageLevel_t& level, UINT x, UINT y) {
  // The buffer holds one slice only, so a caller that wants a deeper slice of a volume must first
  // move pBits in a copy of the level.
  std::vector<D3DXCOLOR> texels(static_cast<size_t>(level.uWidth) * level.uHeight);
  D3DXReadTexels(image.m_eFormat, level.pBits, level.uRowPitch, level.uWidth, level.uHeight, texels.data());
  return Argb(texels[static_cast<size_t>(y) * level.uWidth + x]);
}

}  // namespace

TEST(D3DXImage, DdsOfEveryFormatReadsBackWhatWasWritten) {
  const D3DFORMAT formats[] = {
      D3DFMT_DXT1,         D3DFMT_DXT2,         D3DFMT_DXT3,        D3DFMT_DXT4,          D3DFMT_DXT5,
      D3DFMT_A8R8G8B8,     D3DFMT_X8R8G8B8,     D3DFMT_A8B8G8R8,    D3DFMT_X8B8G8R8,      D3DFMT_R8G8B8,
      D3DFMT_R5G6B5,       D3DFMT_X1R5G5B5,     D3DFMT_A1R5G5B5,    D3DFMT_A4R4G4B4,      D3DFMT_X4R4G4B4,
      D3DFMT_A8R3G3B2,     D3DFMT_R3G3B2,       D3DFMT_A2R10G10B10, D3DFMT_A2B10G10R10,   D3DFMT_G16R16,
      D3DFMT_A8,           D3DFMT_L8,           D3DFMT_A8L8,        D3DFMT_A4L4,          D3DFMT_L16,
      D3DFMT_A16B16G16R16, D3DFMT_R16F,         D3DFMT_G16R16F,     D3DFMT_A16B16G16R16F, D3DFMT_R32F,
      D3DFMT_G32R32F,      D3DFMT_A32B32G32R32F};
  for (D3DFORMAT format : formats) {
    SCOPED_TRACE(static_cast<unsigned>(format));
    std::vector<uint8_t> file = Build(Spec("t.dds", format, 16, 8, 0));
    D3DXImage_c image;
    // ASSERT leaves the whole test, because the checks below would read an image that was not
    // filled; the formats after a failing one are then not tried.
    ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
    EXPECT_EQ(image.m_Info.Format, format);
    EXPECT_EQ(image.m_Info.Width, 16u);
    EXPECT_EQ(image.m_Info.Height, 8u);
    // The chain is 16x8, 8x4, 4x2, 2x1, 1x1: the shorter edge stays at 1 while the longer one goes
    // on halving.
    EXPECT_EQ(image.m_Info.MipLevels, 5u);
    EXPECT_EQ(image.m_Info.ResourceType, D3DRTYPE_TEXTURE);
    EXPECT_EQ(image.m_Info.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_TRUE(image.m_uHeaderFlags & DDSD_MIPMAPCOUNT);
    // The file is exactly the header and the levels.
    uint64_t bytes = kDDSHeaderSize;
    // For DXT1 the levels take 64 + 16 + 8 + 8 + 8 bytes, since a level smaller than 4 x 4 still
    // fills a whole block; with the 128-byte header that makes 232.
    for (UINT l = 0; l < 5; ++l) bytes += D3D9LevelBytes(format, D3D9LevelSize(16, l), D3D9LevelSize(8, l));
    EXPECT_EQ(file.size(), bytes);
    EXPECT_EQ(image.Level(0, 4).uWidth, 1u);
    EXPECT_EQ(image.Level(0, 4).uHeight, 1u);
  }
}

TEST(D3DXImage, ConvertedTexelsKeepTheirColours) {
  // A texel through each format and back, within the format's precision.
  struct Case_t {
    D3DFORMAT format;
    // The colour written and the colour expected back, both A8R8G8B8. Channels the format lacks
    // come back as fixed values: X8R8G8B8 turns alpha 0x80 into 0xFF, A8 returns black, and G16R16
    // returns full blue. In A4R4G4B4, alpha 0x80 scales to 128 * 15 / 255 = 7.5, is stored as 8
    // and expands to 0x88.
    uint32_t in, out;
    int tolerance;
  } cases[] = {
      {D3DFMT_A8R8G8B8, 0x80FF4020, 0x80FF4020, 0}, {D3DFMT_X8R8G8B8, 0x80FF4020, 0xFFFF4020, 0},
      {D3DFMT_R8G8B8, 0x80FF4020, 0xFFFF4020, 0},   {D3DFMT_R5G6B5, 0x80FF4020, 0xFFFF4020, 5},
      {D3DFMT_A1R5G5B5, 0x00FF4020, 0x00FF4020, 5}, {D3DFMT_A4R4G4B4, 0x80FF4020, 0x88FF4422, 9},
      {D3DFMT_L8, 0xFF808080, 0xFF808080, 1},       {D3DFMT_A8, 0x80FF4020, 0x80000000, 0},
      {D3DFMT_R32F, 0x80FF4020, 0xFFFFFFFF, 0},     {D3DFMT_A16B16G16R16F, 0x80FF4020, 0x80FF4020, 1},
      {D3DFMT_G16R16, 0x80FF4020, 0xFFFF40FF, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.format));
    uint8_t bytes[16] = {};
    D3DXCOLOR in(c.in), out;
    D3DXWriteTexels(c.format, &in, 1, 1, bytes, 16);
    D3DXReadTexels(c.format, bytes, 16, 1, 1, &out);
    // This case is checked as a float, so its out and tolerance columns are not used.
    if (c.format == D3DFMT_R32F) {
      EXPECT_FLOAT_EQ(out.r, 1.0f);  // red kept as a float, the rest read as Direct3D samples them
      continue;
    }
    EXPECT_TRUE(Near(Argb(out), c.out, c.tolerance)) << std::hex << Argb(out);
  }
}

TEST(D3DXImage, DxtBlocksKeepColoursAndAlpha) {
  D3DXCOLOR solid[16];
  for (D3DXCOLOR& c : solid) c = D3DXCOLOR(0xFF3366CCu);
  // Explicit and interpolated alpha, and DXT1's transparent texels.
  D3DXCOLOR alpha[16];
  // The first two rows are transparent and the last two opaque. Alpha 0 and 255 are exact in all
  // five formats, so the alpha check below needs no tolerance.
  for (int i = 0; i < 16; ++i) alpha[i] = D3DXCOLOR(i < 8 ? 0x00000000u : 0xFFFFFFFFu);
  for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5}) {
    SCOPED_TRACE(static_cast<unsigned>(format));
    // Sized for the largest block: DXT1 fills 8 bytes, the other formats 16.
    uint8_t block[16];
    D3DXCOLOR out[16];
    D3DXEncodeDXTBlock(format, solid, block);
    D3DXDecodeDXTBlock(format, block, out);
    // The tolerance covers the 5:6:5 endpoints: red 0x33 is 51, is stored as 6 of 31 and returns
    // as about 49.
    for (const D3DXCOLOR& c : out) EXPECT_TRUE(Near(Argb(c), 0xFF3366CC, 6)) << std::hex << Argb(c);
    D3DXEncodeDXTBlock(format, alpha, block);
    D3DXDecodeDXTBlock(format, block, out);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Argb(out[i]) >> 24, i < 8 ? 0u : 255u) << i;
    // Only the opaque half is checked for colour, because a transparent DXT1 texel cannot keep a
    // colour of its own.
    for (int i = 8; i < 16; ++i) EXPECT_TRUE(Near(Argb(out[i]), 0xFFFFFFFF, 4)) << i;
  }
}

TEST(D3DXImage, ResamplingFilters) {
  // A 4 x 1 row of black and white halved: box and linear average, point picks.
  D3DXCOLOR row[4] = {D3DXCOLOR(0xFF000000u), D3DXCOLOR(0xFFFFFFFFu), D3DXCOLOR(0xFF000000u),
                      D3DXCOLOR(0xFFFFFFFFu)};
  D3DXCOLOR half[2];
  // Each target texel covers one black and one white source texel, so both come out as 0.5.
  D3DXResampleTexels(row, 4, 1, 1, half, 2, 1, 1, D3DX_FILTER_BOX);
  EXPECT_NEAR(half[0].r, 0.5f, 1e-6);
  EXPECT_NEAR(half[1].g, 0.5f, 1e-6);
  D3DXResampleTexels(row, 4, 1, 1, half, 2, 1, 1, D3DX_FILTER_LINEAR);
  EXPECT_NEAR(half[0].b, 0.5f, 1e-6);
  D3DXResampleTexels(row, 4, 1, 1, half, 2, 1, 1, D3DX_FILTER_POINT);
  // The centre of target texel 0 falls at 0.5 * 4 / 2 = 1.0 in the source, which selects texel 1,
  // a white one.
  EXPECT_EQ(Argb(half[0]), 0xFFFFFFFFu);
  // No filter copies the corner and leaves the rest transparent black.
  D3DXCOLOR wide[6];
  D3DXResampleTexels(row, 4, 1, 1, wide, 6, 1, 1, D3DX_FILTER_NONE);
  // The target is wider than the source: texel 1 is a plain copy of source texel 1, while texel 5
  // lies past the four source texels.
  EXPECT_EQ(Argb(wide[1]), 0xFFFFFFFFu);
  EXPECT_EQ(Argb(wide[5]), 0u);
  // A volume halves in depth too.
  D3DXCOLOR box[8], one;
  // Texels 0 to 3 form the black slice and 4 to 7 the white one, so only averaging across depth
  // can give 0.5.
  for (int i = 0; i < 8; ++i) box[i] = D3DXCOLOR(i < 4 ? 0xFF000000u : 0xFFFFFFFFu);
  D3DXResampleTexels(box, 2, 2, 2, &one, 1, 1, 1, D3DX_FILTER_BOX);
  EXPECT_NEAR(one.r, 0.5f, 1e-6);
}

TEST(D3DXImage, CubeAndVolumeFilesHoldEveryFaceAndSlice) {
  TextureMediaSpec_t cube = Spec("c.dds", D3DFMT_A8R8G8B8, 8, 8, 0, TEXPATTERN_SOLID);
  cube.eType = D3DRTYPE_CUBETEXTURE;
  std::vector<uint8_t> file = Build(cube);
  D3DXImage_c image;
  ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
  EXPECT_EQ(image.m_Info.ResourceType, D3DRTYPE_CUBETEXTURE);
  EXPECT_EQ(image.m_uFaces, 6u);
  EXPECT_EQ(image.m_Info.MipLevels, 4u);
  // 0xFE00 is the cube map bit 0x200 plus the six face bits 0x400 to 0x8000, which add up to
  // 0xFC00. All of them lie in the low 16 bits, so two bytes are enough.
  EXPECT_EQ(file[kDDSCaps2Offset] | (file[kDDSCaps2Offset + 1] << 8), 0xFE00);

  TextureMediaSpec_t volume = Spec("v.dds", D3DFMT_DXT1, 8, 8, 0, TEXPATTERN_GRADIENT);
  volume.eType = D3DRTYPE_VOLUMETEXTURE;
  volume.uDepth = 4;
  volume.uColourA = 0xFF000000;
  volume.uColourB = 0xFFFFFFFF;
  file = Build(volume);
  // Decodes into the image that still holds the cube, so the checks below also show that its type
  // is replaced.
  ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
  EXPECT_EQ(image.m_Info.ResourceType, D3DRTYPE_VOLUMETEXTURE);
  EXPECT_EQ(image.m_Info.Depth, 4u);
  EXPECT_EQ(image.m_Info.MipLevels, 4u);
  const D3DXImageLevel_t& top = image.Level(0, 0);
  EXPECT_EQ(top.uDepth, 4u);
  // The last slice is white, the first black.
  D3DXImageLevel_t last = top;
  // Slices are uSlicePitch bytes apart, so slice 3 is the last of four. The pointer moves in a
  // copy, which leaves the image's own level as it was.
  last.pBits += 3 * top.uSlicePitch;
  EXPECT_TRUE(Near(TexelAt(image, last, 0, 0), 0xFFFFFFFF, 4));
  EXPECT_TRUE(Near(TexelAt(image, top, 0, 0), 0xFF000000, 4));
}

TEST(D3DXImage, DamagedDdsFilesAreRefusedBeforeAnythingIsRead) {
  std::vector<uint8_t> good = Build(Spec("t.dds", D3DFMT_DXT1, 16, 16, 0));
  // 16 x 16 in DXT1 is 16 blocks of 8 bytes, then 4 blocks, then one block for each of the three
  // smallest levels. The cuts and offsets below rely on this layout.
  ASSERT_EQ(good.size(), 128u + 128 + 32 + 8 + 8 + 8);
  struct Case_t {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case_t> cases;
  // Patches one DWORD in a fresh copy of the good file, so each case has a single fault. Offsets
  // count from the start of the file and include the 4-byte magic: height is at 12, width at 16,
  // depth at 24 and the mip count at 28.
  auto with = [&](const char* name, size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    Put32(b, at, value);
    cases.push_back({name, b});
  };
  cases.push_back({"magic only", std::vector<uint8_t>(good.begin(), good.begin() + 4)});
  cases.push_back({"127 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 127)});
  // The header is complete here but no texel follows, so the refusal must come from comparing the
  // level sizes with the file size.
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 128)});
  cases.push_back({"last level cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  with("zero width", 16, 0);
  with("zero height", 12, 0);
  with("huge width", 16, 0xFFFFFFFFu);
  with("width past the edge limit", 16, kD3DXImageMaxEdge + 1);
  // 16 x 16 halves to 1 x 1 in 5 levels, so 6 is the first count that is too high.
  with("more levels than the chain", 28, 6);
  with("header size", 4, 100);
  with("pixel format size", 76, 0);
  with("unknown FourCC", 84, MAKEFOURCC('A', 'B', 'C', 'D'));
  with("DX10 extension", 84, MAKEFOURCC('D', 'X', '1', '0'));
  // 0x400 is a single face bit; a cube map is accepted only with all six.
  with("cube without all faces", 112, DDSCAPS2_CUBEMAP | 0x400);
  with("cube and volume", 112, DDSCAPS2_CUBEMAP | DDSCAPS2_CUBEMAP_ALLFACES | DDSCAPS2_VOLUME);
  with("volume of depth 0", 112, DDSCAPS2_VOLUME);
  {
    std::vector<uint8_t> b = good;
    Put32(b, 112, DDSCAPS2_VOLUME);
    // About 2^31 slices of 128 bytes need some 2^38 bytes, so a size computed in 32 bits would
    // wrap and could appear to fit.
    Put32(b, 24, 0x7FFFFFFF);
    cases.push_back({"volume deeper than its bytes", b});
  }
  {
    std::vector<uint8_t> b = good;
    // Flag 0x40 marks uncompressed RGB, so the format has to be found from the bit count and masks
    // instead of the FourCC.
    Put32(b, 80, 0x40);  // masks of no known format
    Put32(b, 88, 32);
    Put32(b, 92, 0x123);
    cases.push_back({"unknown masks", b});
  }
  {
    std::vector<uint8_t> b = good;
    // The top level alone would need 4096 * 4096 blocks of 8 bytes, 128 MiB, against a file of 312
    // bytes.
    Put32(b, 16, 16384);
    Put32(b, 12, 16384);
    cases.push_back({"levels past the end", b});
  }
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    // Each input in a block of its own size, so a read past it is caught.
    std::vector<uint8_t> exact(c.bytes);
    exact.shrink_to_fit();
    D3DXImage_c image;
    EXPECT_EQ(D3DXDecodeImage(exact.data(), static_cast<UINT>(exact.size()), &image), D3DXERR_INVALIDDATA);
    D3DXIMAGE_INFO info;
    // The info query has to refuse the same files as the full decode, so that a caller never gets
    // a size for an image that cannot be loaded.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(exact.data(), static_cast<UINT>(exact.size()), &info),
              D3DXERR_INVALIDDATA);
  }
  D3DXIMAGE_INFO info;
  // The unpatched file is accepted, which ties the refusals above to the patches. A null pointer
  // is a caller's error and has its own code, apart from bad data.
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(good.data(), static_cast<UINT>(good.size()), &info), D3D_OK);
  EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 10, &info), D3DERR_INVALIDCALL);
}

TEST(D3DXImage, DdsWithoutTheMipCountFlagHoldsOneLevel) {
  TextureMediaSpec_t spec = Spec("t.dds", D3DFMT_A8R8G8B8, 8, 8, 0);
  // The spec asks for the whole chain, 4 levels for 8 x 8, but without the flag in the header the
  // decoder must report just one.
  spec.bMipCountFlag = false;
  std::vector<uint8_t> file = Build(spec);
  D3DXImage_c image;
  ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
  EXPECT_EQ(image.m_Info.MipLevels, 1u);
  EXPECT_FALSE(image.m_uHeaderFlags & DDSD_MIPMAPCOUNT);
}

TEST(D3DXImage, TgaFilesDecodeTopRowFirst) {
  for (bool rle : {false, true})
    for (bool alpha : {false, true}) {
      SCOPED_TRACE(std::string(rle ? "rle " : "plain ") + (alpha ? "32" : "24"));
      TextureMediaSpec_t spec =
          Spec("t.tga", alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, 6, 3, 1, TEXPATTERN_GRADIENT);
      spec.uColourA = 0x80102030;
      spec.uColourB = 0xFFF0E0D0;
      std::vector<uint8_t> file = Build(spec);
      // Paint the top-left texel so the orientation shows.
      D3DXImage_c image;
      ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
      EXPECT_EQ(image.m_Info.ImageFileFormat, D3DXIFF_TGA);
      // m_Info.Format names what the file stores, while m_eFormat is the layout of the decoded
      // texels; 24-bit files are widened to 32 bits.
      EXPECT_EQ(image.m_Info.Format, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8);
      EXPECT_EQ(image.m_eFormat, D3DFMT_A8R8G8B8);
      EXPECT_EQ(image.m_Info.Width, 6u);
      EXPECT_EQ(image.m_Info.Height, 3u);
      EXPECT_EQ(image.m_Info.MipLevels, 1u);
      const D3DXImageLevel_t& level = image.Level(0, 0);
      // The gradient starts with colour A in the top-left corner and ends with colour B in the
      // bottom-right. A 24-bit file drops the alpha 0x80, so the texel reads back as opaque.
      EXPECT_EQ(TexelAt(image, level, 0, 0), alpha ? 0x80102030u : 0xFF102030u);
      EXPECT_EQ(TexelAt(image, level, 5, 2), 0xFFF0E0D0u);
    }
  // A vertical gradient tells the top from the bottom.
  std::vector<uint32_t> rows = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
  std::vector<uint8_t> file;
  ASSERT_TRUE(D3DXWriteTGA(rows.data(), 2, 2, false, false, &file));
  D3DXImage_c image;
  ASSERT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
  // With the rows in the wrong order this texel would be blue.
  EXPECT_EQ(TexelAt(image, image.Level(0, 0), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(TexelAt(image, image.Level(0, 0), 1, 1), 0xFF0000FFu);
}

TEST(D3DXImage, DamagedTgaFilesAreRefused) {
  TextureMediaSpec_t plain = Spec("t.tga", D3DFMT_A8R8G8B8, 8, 8, 1);
  std::vector<uint8_t> good = Build(plain);
  TextureMediaSpec_t packed = plain;
  packed.bRle = true;
  // The packet cut below takes the first 40 bytes of this file, so the pattern must not pack into
  // fewer than that.
  packed.ePattern = TEXPATTERN_GRADIENT;
  std::vector<uint8_t> rle = Build(packed);
  struct Case_t {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // A TGA header is 18 bytes, so 17 cuts it and 18 leaves no pixels. The 8 x 8 image needs 256
  // bytes after it, and the fourth case stops one byte short.
  std::vector<Case_t> cases = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 18)},
      {"pixels cut", std::vector<uint8_t>(good.begin(), good.begin() + 18 + 8 * 8 * 4 - 1)},
      {"packets cut", std::vector<uint8_t>(rle.begin(), rle.begin() + 40)},
  };
  // Patches a single byte. Width is a 16-bit field, but its high byte is already 0 for an 8-texel
  // image, so clearing the low byte makes it zero.
  auto with = [&](const char* name, size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    cases.push_back({name, b});
  };
  with("zero width", 12, 0);
  with("unknown image type", 2, 5);
  with("colour map on a true-colour image", 1, 1);
  with("odd bit depth", 16, 12);
  // An identification field of 255 bytes moves the pixels to offset 18 + 255 = 273, where the 256
  // bytes of texels no longer fit.
  with("identification past the end", 0, 255);
  {
    // A mapped image whose map runs past the end.
    std::vector<uint8_t> b(18 + 4, 0);
    // The header declares 200 map entries of 24 bits, 600 bytes, while only 4 bytes follow it.
    b[1] = 1;
    b[2] = 1;
    b[5] = 200;  // map entries
    b[7] = 24;
    b[12] = 2;
    b[14] = 2;
    b[16] = 8;
    cases.push_back({"colour map cut", b});
  }
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> exact(c.bytes);
    exact.shrink_to_fit();
    D3DXImage_c image;
    // data() of an empty vector may be null. A valid pointer with size 0 makes this case test the
    // length and not the null argument.
    EXPECT_EQ(D3DXDecodeImage(exact.empty() ? reinterpret_cast<const uint8_t*>("") : exact.data(),
                              static_cast<UINT>(exact.size()), &image),
              D3DXERR_INVALIDDATA);
  }
  // A mapped image whose map is all there reads through it.
  std::vector<uint8_t> mapped(18 + 2 * 3 + 4, 0);
  // The file is 28 bytes: the header, two map entries of 3 bytes and four 8-bit indices for a 2 x
  // 2 image.
  mapped[1] = 1;
  mapped[2] = 1;
  mapped[5] = 2;
  mapped[7] = 24;
  mapped[12] = 2;
  mapped[14] = 2;
  mapped[16] = 8;
  mapped[17] = 0x20;                                           // top row first
  const uint8_t map[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};  // red, blue (stored B, G, R)
  std::memcpy(&mapped[18], map, 6);
  // The top row is red, blue and the bottom row blue, red. If the origin bit were ignored, the
  // rows would swap and texel (0, 0) would read blue.
  const uint8_t indices[] = {0, 1, 1, 0};
  std::memcpy(&mapped[24], indices, 4);
  D3DXImage_c image;
  ASSERT_EQ(D3DXDecodeImage(mapped.data(), static_cast<UINT>(mapped.size()), &image), D3D_OK);
  EXPECT_EQ(TexelAt(image, image.Level(0, 0), 0, 0), 0xFFFF0000u);
  EXPECT_EQ(TexelAt(image, image.Level(0, 0), 1, 0), 0xFF0000FFu);
}
