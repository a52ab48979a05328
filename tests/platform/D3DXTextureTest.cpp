// D3DXTextureTest.cpp -- the D3DX texture helpers on the null device: textures, cube and volume
// textures from files, resizing, level building, pools, surface loading and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9Control.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"
#include "tests/platform/D3D9TestSupport.h"
#include "tools/TextureMedia.h"

namespace {

// Compares the four bytes of a colour, alpha included. A difference equal to the tolerance still
// passes.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Fixture on the null device, which draws nothing but records calls, can be told to fail one, and
// exposes surface bytes. Tests build a file with Spec and File, create a texture from it, and
// inspect it through locks, ReadLevel or D3D9SurfaceBytes.
class D3DXTexture : public testing::Test {
 protected:
  void SetUp() override {
    // The null device's configuration and the planned failures are set without naming a device, so
    // they are reset before and after each test to keep one test from affecting the next.
    D3D9NullResetConfig();
    D3D9ClearFailures();
    m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_NULL, 320, 240, &m_pD3D);
    ASSERT_NE(m_pDevice, nullptr);
  }
  void TearDown() override {
    if (m_pDevice) {
      // Zero here shows that the test gave back its references to the device.
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pD3D) {
      EXPECT_EQ(m_pD3D->Release(), 0u);
    }
    D3D9ClearFailures();
    D3D9NullResetConfig();
  }

  static std::vector<uint8_t> File(const TextureMediaSpec_t& spec) {
    std::vector<uint8_t> bytes;
    // A function that returns a value cannot use ASSERT_TRUE, so a failed build is reported and
    // the caller still goes on with the bytes.
    EXPECT_TRUE(TextureMediaBuild(spec, &bytes));
    return bytes;
  }
  // Describes a square image with the two colours the tests expect by value. Tests change single
  // fields, such as the height or the square size, before calling File.
  static TextureMediaSpec_t Spec(const char* name, D3DFORMAT format, UINT edge, UINT levels,
                                 TexturePattern_e pattern) {
    TextureMediaSpec_t s;
    s.pszName = name;
    s.eFormat = format;
    s.uWidth = s.uHeight = edge;
    s.uLevels = levels;
    s.ePattern = pattern;
    s.uColourA = 0xFFE08020;
    s.uColourB = 0xFF2040C0;
    s.uCell = 4;
    return s;
  }

  // A level of a lockable texture as A8R8G8B8 texels.
  static std::vector<uint32_t> ReadLevel(IDirect3DTexture9* texture, UINT level) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked;
    std::vector<uint32_t> out;
    // A level that cannot be locked gives an empty vector, so the resampling test asserts the size
    // before it indexes the top level.
    if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
    std::vector<D3DXCOLOR> texels(static_cast<size_t>(desc.Width) * desc.Height);
    // The locked pitch is passed on because rows may be padded. Decoding has to finish before the
    // unlock, after which the pointer is no longer valid.
    D3DXReadTexels(desc.Format, static_cast<const uint8_t*>(locked.pBits), static_cast<UINT>(locked.Pitch),
                   desc.Width, desc.Height, texels.data());
    texture->UnlockRect(level);
    for (const D3DXCOLOR& c : texels) out.push_back(static_cast<DWORD>(c));
    return out;
  }

  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
};

}  // namespace

TEST_F(D3DXTexture, DxtFileWithLevelsKeepsItsBytes) {
  std::vector<uint8_t> file = File(Spec("c.dds", D3DFMT_DXT1, 32, 0, TEXPATTERN_CHECKER));
  IDirect3DTexture9* texture = nullptr;
  D3DXIMAGE_INFO info;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0, 0,
                                                D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(info.Format, D3DFMT_DXT1);
  // An edge of 32 has the levels 32, 16, 8, 4, 2 and 1.
  EXPECT_EQ(texture->GetLevelCount(), 6u);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  // Levels follow the header without gaps, largest first, so the offset grows by the size of each
  // level.
  size_t offset = kDDSHeaderSize;
  for (UINT level = 0; level < 6; ++level) {
    UINT edge = D3D9LevelSize(32, level);
    // DXT1 takes 8 bytes for a 4 x 4 block, and smaller levels still need a whole block: 512, 128,
    // 32, 8, 8 and 8 bytes.
    size_t bytes = D3D9LevelBytes(D3DFMT_DXT1, edge, edge);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(locked.pBits, file.data() + offset, bytes), 0) << level;
    texture->UnlockRect(level);
    offset += bytes;
  }
  texture->Release();
}

TEST_F(D3DXTexture, DefaultPoolTexturesAreFilledThroughSystemMemory) {
  std::vector<uint8_t> file = File(Spec("c.dds", D3DFMT_A8R8G8B8, 8, 1, TEXPATTERN_CHECKER));
  D3D9Recording_c& rec = D3D9GetRecording(m_pDevice);
  // Clears the record just before the load, so that the counts below belong to that call.
  rec.Reset();
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 8, 8,
                                                1, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  // One texture is the staging copy in system memory and the other the result in the default pool;
  // UpdateTexture moves the texels between them.
  EXPECT_EQ(rec.Count(D3D9CALL_CreateTexture), 2);
  EXPECT_EQ(rec.Count(D3D9CALL_UpdateTexture), 1);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  INT pitch = 0;
  // An ordinary default-pool texture cannot be locked, so the bytes are read through the null
  // device's own access.
  const uint8_t* bits = D3D9SurfaceBytes(surface, &pitch);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(std::memcmp(bits, file.data() + kDDSHeaderSize, 8 * 8 * 4), 0);
  surface->Release();
  texture->Release();
}

TEST_F(D3DXTexture, SmallerSizesAreResampledAndMissingLevelsBuilt) {
  // A DXT checkerboard of 8-texel squares at half size keeps 4-texel squares.
  TextureMediaSpec_t big = Spec("c.dds", D3DFMT_DXT1, 64, 1, TEXPATTERN_CHECKER);
  big.uCell = 8;
  std::vector<uint8_t> file = File(big);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 32,
                                                32, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  ASSERT_EQ(texture->GetLevelCount(), 6u);
  std::vector<uint32_t> top = ReadLevel(texture, 0);
  ASSERT_EQ(top.size(), 32u * 32u);
  EXPECT_TRUE(Near(top[0], 0xFFE08020, 8));
  // Texel 4 starts the second square of the first row. The tolerance absorbs the 5- and 6-bit
  // colour steps of DXT1.
  EXPECT_TRUE(Near(top[4], 0xFF2040C0, 8));
  // Level 3 (4 x 4) averages whole squares: every texel the mean of the two colours.
  std::vector<uint32_t> small = ReadLevel(texture, 3);
  // A texel of level 3 covers 8 x 8 texels of the top level, two squares of each colour. The mean
  // is (E0 + 20) / 2 = 80, (80 + 40) / 2 = 60 and (20 + C0) / 2 = 70.
  for (uint32_t t : small) EXPECT_TRUE(Near(t, 0xFF806070, 10)) << std::hex << t;
  texture->Release();

  // A single-level TGA gets its chain, and takes the format asked for.
  TextureMediaSpec_t tga = Spec("g.tga", D3DFMT_A8R8G8B8, 8, 1, TEXPATTERN_CHECKER);
  // Squares of one texel alternate along the row, so texel 1 has the second colour, and a 2 x 2
  // box already averages two texels of each.
  tga.uCell = 1;
  file = File(tga);
  // The top level needs no resampling, so its filter is NONE; the separate mip filter builds the
  // other three levels of the 8 x 8 chain.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0, 0,
                                                0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                D3DX_FILTER_BOX, 0, nullptr, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(texture->GetLevelCount(), 4u);
  EXPECT_TRUE(Near(ReadLevel(texture, 0)[1], 0xFF2040C0, 8));
  EXPECT_TRUE(Near(ReadLevel(texture, 1)[0], 0xFF806070, 8));
  texture->Release();
}

TEST_F(D3DXTexture, DefaultSizesRoundUpToPowersOfTwo) {
  TextureMediaSpec_t spec = Spec("n.tga", D3DFMT_X8R8G8B8, 6, 1, TEXPATTERN_SOLID);
  spec.uHeight = 3;
  std::vector<uint8_t> file = File(spec);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      D3DXCreateTextureFromFileInMemory(m_pDevice, file.data(), static_cast<UINT>(file.size()), &texture),
      D3D_OK);
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  // The default size raises 6 to 8 and 3 to 4, each edge on its own.
  EXPECT_EQ(desc.Width, 8u);
  EXPECT_EQ(desc.Height, 4u);
  // The X8R8G8B8 image is stored in the TGA with 24 bits a pixel, and that is the format a load
  // takes when none is asked for.
  EXPECT_EQ(desc.Format, D3DFMT_R8G8B8);
  texture->Release();
  // D3DX_DEFAULT_NONPOW2 keeps the file's own size, and the explicit format widens the 24-bit
  // texels to 32 bits.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()),
                                                D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                                D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                0, nullptr, nullptr, &texture),
            D3D_OK);
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 6u);
  EXPECT_EQ(desc.Height, 3u);
  // Index 17 is the last of the 6 * 3 texels, so a row lost or shifted in the load would show
  // here. The unused X byte reads as full alpha.
  EXPECT_EQ(ReadLevel(texture, 0)[17], 0xFFE08020u);
  texture->Release();
}

TEST_F(D3DXTexture, CubeAndVolumeTextures) {
  TextureMediaSpec_t cube = Spec("s.dds", D3DFMT_A8R8G8B8, 8, 1, TEXPATTERN_CHECKER);
  cube.eType = D3DRTYPE_CUBETEXTURE;
  std::vector<uint8_t> file = File(cube);
  IDirect3DCubeTexture9* cubeTexture = nullptr;
  ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, file.data(), static_cast<UINT>(file.size()),
                                                  &cubeTexture),
            D3D_OK);
  // The file holds one level, so the remaining three of the 8, 4, 2, 1 chain are built by the
  // load.
  EXPECT_EQ(cubeTexture->GetLevelCount(), 4u);
  const uint32_t faceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  for (UINT face = 0; face < 6; ++face) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(
        cubeTexture->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, D3DLOCK_READONLY),
        D3D_OK);
    const uint32_t* texels = static_cast<const uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0xFFE08020u);
    // Texel 4 starts the second square, which carries a different colour on each face, so faces
    // loaded in the wrong order are detected.
    EXPECT_EQ(texels[4], faceColours[face]);
    cubeTexture->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0);
  }
  cubeTexture->Release();
  // A plain texture file is not a cube map.
  std::vector<uint8_t> flat = File(Spec("f.dds", D3DFMT_A8R8G8B8, 8, 1, TEXPATTERN_SOLID));
  EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, flat.data(), static_cast<UINT>(flat.size()),
                                                  &cubeTexture),
            D3DXERR_INVALIDDATA);
  // The variable still held the address of the released cube texture, so null shows that the
  // failing call cleared it.
  EXPECT_EQ(cubeTexture, nullptr);

  TextureMediaSpec_t volume = Spec("v.dds", D3DFMT_A8R8G8B8, 4, 1, TEXPATTERN_GRADIENT);
  volume.eType = D3DRTYPE_VOLUMETEXTURE;
  volume.uDepth = 4;
  volume.uColourA = 0xFF000000;
  volume.uColourB = 0xFFFFFFFF;
  file = File(volume);
  IDirect3DVolumeTexture9* volumeTexture = nullptr;
  ASSERT_EQ(D3DXCreateVolumeTextureFromFileInMemory(m_pDevice, file.data(), static_cast<UINT>(file.size()),
                                                    &volumeTexture),
            D3D_OK);
  EXPECT_EQ(volumeTexture->GetLevelCount(), 3u);
  D3DLOCKED_BOX box;
  ASSERT_EQ(volumeTexture->LockBox(1, &box, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Level 1 averages slices 0-1 and 2-3: a third of white, then two thirds plus one.
  EXPECT_TRUE(Near(static_cast<const uint32_t*>(box.pBits)[0], 0xFF2B2B2B, 2));
  volumeTexture->UnlockBox(1);
  volumeTexture->Release();
}

TEST_F(D3DXTexture, DamagedFilesCreateNothing) {
  std::vector<uint8_t> file = File(Spec("c.dds", D3DFMT_DXT5, 16, 0, TEXPATTERN_CHECKER));
  // One missing byte cuts short the last, smallest level. The whole file must be refused even
  // though the larger levels are complete.
  file.pop_back();
  D3D9Recording_c& rec = D3D9GetRecording(m_pDevice);
  rec.Reset();
  // A non-null starting value, never dereferenced, so that the null check below proves the call
  // wrote to it.
  IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0, 0,
                                                0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
  // The damage has to be found before the device is asked for a texture, which leaves nothing to
  // undo.
  EXPECT_EQ(rec.Count(D3D9CALL_CreateTexture), 0);
  // Running out of video memory reaches the caller as it is.
  file = File(Spec("c.dds", D3DFMT_DXT5, 16, 0, TEXPATTERN_CHECKER));
  // Makes the next CreateTexture call fail. The file is whole this time, so the device's own error
  // code must come back instead of D3DXERR_INVALIDDATA.
  D3D9FailNext(D3D9CALL_CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0, 0,
                                                0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(D3DXTexture, SurfacesLoadFromMemoryAndLevelsFilter) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_DXT3, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  // Half-transparent white and opaque black alternate texel by texel, so alpha and colour can be
  // checked apart. Both halves of the test use these texels as their source.
  std::vector<uint32_t> checker = TexturePatternTexels(TEXPATTERN_CHECKER, 8, 8, 0x80FFFFFF, 0xFF000000, 1);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  RECT source = {0, 0, 8, 8};
  // The pitch of 32 is 8 texels of 4 bytes. The null rectangle after the surface selects the whole
  // level.
  ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, nullptr, checker.data(), D3DFMT_A8R8G8B8, 32, nullptr,
                                      &source, D3DX_FILTER_NONE, 0),
            D3D_OK);
  surface->Release();
  // Level 0 is the source and stays as loaded; the smaller levels are built from it.
  ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_FILTER_LINEAR), D3D_OK);
  std::vector<uint32_t> top = ReadLevel(texture, 0);
  // DXT3 stores 4 bits of alpha: 80 becomes step 8 of 15, which reads back as 88.
  EXPECT_TRUE(Near(top[0], 0x88FFFFFF, 8));
  EXPECT_TRUE(Near(top[1], 0xFF000000, 8));
  // Alpha averages the stored 88 and FF to about C4, and white and black average to 80. Using the
  // original 80 instead of 88 would give C0.
  for (uint32_t t : ReadLevel(texture, 2)) EXPECT_TRUE(Near(t, 0xC4808080, 10)) << std::hex << t;
  texture->Release();

  // A surface that cannot be locked is written through a copy in system memory.
  ASSERT_EQ(m_pDevice->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &texture, nullptr),
            D3D_OK);
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
  // The lower right 2 x 2 texels of the 4 x 4 target. The load shrinks the 8 x 8 checkerboard to
  // that size, a step of 4 source texels for each one written.
  RECT quarter = {2, 2, 4, 4};
  ASSERT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &quarter, checker.data(), D3DFMT_A8R8G8B8, 32,
                                      nullptr, &source, D3DX_FILTER_POINT, 0),
            D3D_OK);
  INT pitch = 0;
  const uint8_t* bits = D3D9SurfaceBytes(surface, &pitch);
  ASSERT_NE(bits, nullptr);
  uint32_t corner;
  // Row 2, column 2 is the first texel of the written rectangle. The row offset uses the returned
  // pitch, and copying the bytes avoids reading them through a cast pointer.
  std::memcpy(&corner, bits + 2 * pitch + 2 * 4, 4);
  EXPECT_EQ(corner, 0x80FFFFFFu);  // texel (2, 2) of the checkerboard, picked by the point filter
  surface->Release();
  texture->Release();
}
