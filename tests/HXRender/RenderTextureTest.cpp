// RenderTextureTest.cpp -- textures from memory, dynamic textures, render targets, cube maps and
// off-screen surfaces on the null device: ids, binding, sizes, device loss and low video memory.
#include <cstring>
#include <vector>

#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/ModuleQrnConfig.h"
#include "platform/d3d9/D3D9Formats.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Creates each kind of texture object on the null device and checks it by three means: the device
// calls recorded since the last Reset, failures armed with D3D9FailNext, and the bytes read
// straight from a surface. Many tests call RenderRecreateDevice halfway and ask for the device
// texture again, because the engine object survives while the Direct3D one is rebuilt. The
// low-memory flag and its notice are global and are set by the tests that run out of memory, so
// they are cleared before the renderer starts and again after it.
class RenderTextureTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    g_bRenderLowMem = 0;
    RenderClearLowMemNotice();
    ASSERT_TRUE(RenderInit());
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    g_bRenderLowMem = 0;
    RenderClearLowMemNotice();
  }

  // Reads one level as 32-bit texels, so it suits formats of four bytes a texel and not the
  // compressed ones. When the surface gives no bytes the result is empty, and a comparison with
  // the expected pixels fails.
  static std::vector<uint32_t> Level(IDirect3DTexture9* texture, UINT level) {
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(level, &desc);
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(level, &surface);
    INT pitch = 0;
    const uint8_t* bits = D3D9SurfaceBytes(surface, &pitch);
    std::vector<uint32_t> texels;
    for (UINT y = 0; bits && y < desc.Height; ++y)
      for (UINT x = 0; x < desc.Width; ++x) {
        uint32_t t;
        // Rows lie pitch bytes apart, which may be more than width * 4.
        std::memcpy(&t, bits + y * pitch + x * 4, 4);
        texels.push_back(t);
      }
    // GetSurfaceLevel added a reference that has to be given back.
    surface->Release();
    return texels;
  }
};

// Squares of one texel, so each 2 x 2 block holds two of a and two of b, and the next smaller
// level has the mean of both everywhere.
std::vector<uint32_t> Checker(int width, int height, uint32_t a, uint32_t b) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back((x + y) % 2 ? b : a);
  return pixels;
}

}  // namespace

TEST_F(RenderTextureTest, IdsStartAtOneAndZeroMeansNoneWasFree) {
  // Textures made at start-up may hold ids already, so the loop fills up from the current count.
  // Id 0 is never handed out as a real one, which leaves RENDER_TEXTURE_IDS - 1 to use.
  int before = RenderGetTextureIdCount();
  std::vector<RenderTexture_c*> textures;
  for (int i = before; i < RENDER_TEXTURE_IDS - 1; ++i)
    textures.push_back(RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, nullptr, D3DPOOL_MANAGED, 3, 1));
  std::vector<bool> seen(RENDER_TEXTURE_IDS, false);
  for (RenderTexture_c* t : textures) {
    ASSERT_GT(t->GetId(), 0);
    ASSERT_FALSE(seen[t->GetId()]);
    seen[t->GetId()] = true;
  }
  RenderTexture_c* extra = RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, nullptr, D3DPOOL_MANAGED, 3, 1);
  EXPECT_EQ(extra->GetId(), 0) << "every id is taken";
  // With every id taken, the one freed here is the only one the next texture can get.
  int freed = textures[5]->GetId();
  textures[5]->Release();
  textures.erase(textures.begin() + 5);
  RenderTexture_c* again = RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, nullptr, D3DPOOL_MANAGED, 3, 1);
  EXPECT_EQ(again->GetId(), freed);
  again->Release();
  extra->Release();
  for (RenderTexture_c* t : textures) t->Release();
  // The texture with id 0 was released as well and must not lower the count, or it would end below
  // its start.
  EXPECT_EQ(RenderGetTextureIdCount(), before);
}

TEST_F(RenderTextureTest, BindingSendsOnceAndADestroyedTextureLeavesEveryStage) {
  RenderTexture_c* texture = RenderCreateTexture(4, 4, D3DFMT_A8R8G8B8, nullptr, D3DPOOL_MANAGED, 3, 1);
  // Drops the calls made while the texture was created, so that the counts belong to Bind alone.
  Recording().Reset();
  texture->Bind(0);
  texture->Bind(0);
  // The second Bind finds the texture already on stage 0 and sends nothing.
  EXPECT_EQ(Count(D3D9CALL_SetTexture), 1);
  EXPECT_EQ(Count(D3D9CALL_SetSamplerState), 1) << "the mip bias goes with the texture";
  texture->Bind(2);
  EXPECT_EQ(RenderGetBoundTexture(2), texture);
  Recording().Reset();
  // This is the last reference. The destructor clears the two stages that hold the texture, 0 and
  // then 2, and sends nothing for the others; field a of a record is the stage.
  texture->Release();
  std::vector<D3D9CallRecord_t> sets = Recording().Calls(D3D9CALL_SetTexture);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].a, 0u);
  EXPECT_EQ(sets[1].a, 2u);
  EXPECT_EQ(RenderGetBoundTexture(0), nullptr);
  EXPECT_EQ(RenderGetBoundTexture(2), nullptr);
}

TEST_F(RenderTextureTest, MemoryTexturesKeepTheirPixelsAcrossDeviceLoss) {
  std::vector<uint32_t> pixels = Checker(8, 8, 0xFF102030, 0xFFF0E0D0);
  RenderTexture_c* texture = RenderCreateTexture(8, 8, D3DFMT_A8R8G8B8, pixels.data(), D3DPOOL_DEFAULT, 3, 0);
  EXPECT_EQ(texture->GetPool(), D3DPOOL_MANAGED) << "pixels in memory make a managed texture";
  ASSERT_NE(texture->GetTexture(), nullptr);
  // A level count of 0 asks for the full chain: 8, 4, 2, 1.
  EXPECT_EQ(texture->GetTexture()->GetLevelCount(), 4u);
  EXPECT_EQ(Level(texture->GetTexture(), 0), pixels);
  uint32_t mean = Level(texture->GetTexture(), 1)[0];
  // The red bytes are 0x10 and 0xF0, so their mean is (16 + 240) / 2 = 128 or 0x80; one step
  // either way is left for rounding.
  EXPECT_NEAR(static_cast<int>((mean >> 16) & 0xFF), 0x80, 1);
  RenderRecreateDevice();
  ASSERT_NE(texture->GetTexture(), nullptr);
  EXPECT_EQ(Level(texture->GetTexture(), 0), pixels);
  // Converted to the format asked for.
  RenderTexture_c* compressed = RenderCreateTexture(8, 8, D3DFMT_DXT1, pixels.data(), D3DPOOL_MANAGED, 3, 1);
  D3DSURFACE_DESC desc;
  compressed->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_DXT1);
  compressed->Release();
  texture->Release();
}

TEST_F(RenderTextureTest, ReducedMemoryTexturesAreFilteredNotCropped) {
  g_EngineSettings.m_iRPicmip = 3;  // quality group 3 drops its top level
  // Half black and half white tells the two ways apart: cropping to the top left 8 x 8 would give
  // black only, while halving gives black in columns 0 to 3 and white in 4 to 7.
  std::vector<uint32_t> pixels(16 * 16, 0xFF000000);
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) pixels[y * 16 + x] = 0xFFFFFFFF;  // the right half white
  RenderTexture_c* texture =
      RenderCreateTexture(16, 16, D3DFMT_X8R8G8B8, pixels.data(), D3DPOOL_MANAGED, 3, 1);
  EXPECT_EQ(texture->GetSkippedLevels(), 1);
  D3DSURFACE_DESC desc;
  texture->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 8u);
  std::vector<uint32_t> top = Level(texture->GetTexture(), 0);
  // The mask drops the top byte, which has no meaning in an X8R8G8B8 texel.
  EXPECT_EQ(top[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(top[7] & 0xFFFFFF, 0xFFFFFFu) << "the whole picture, halved";
  texture->Release();
}

TEST_F(RenderTextureTest, TexturesWithoutPixelsComeBackEmpty) {
  RenderTexture_c* texture = RenderCreateTexture(16, 8, D3DFMT_R5G6B5, nullptr, D3DPOOL_DEFAULT, 3, 1);
  ASSERT_NE(texture->GetTexture(), nullptr);
  RenderRecreateDevice();
  ASSERT_NE(texture->GetTexture(), nullptr);
  D3DSURFACE_DESC desc;
  texture->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 16u);
  EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
  // Without pixels the pool asked for is kept, unlike a texture made from memory, which is moved
  // to the managed pool.
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  texture->Release();
  // Out of video memory the texture moves to the managed pool, and the notice goes on.
  D3D9FailNext(D3D9CALL_CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
  texture = RenderCreateTexture(16, 8, D3DFMT_A8R8G8B8, nullptr, D3DPOOL_DEFAULT, 3, 1);
  texture->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(g_bRenderLowMem, 1);
  EXPECT_TRUE(RenderGetLowMemNotice());
  texture->Release();
}

TEST_F(RenderTextureTest, DynamicTexturesLockOneLevelAtATime) {
  RenderDynamicTexture_c* texture = RenderCreateDynamicTexture(8, 4, D3DFMT_A8R8G8B8, 2);
  int pitch = 0;
  auto* bits = static_cast<uint32_t*>(texture->LockRect(0, &pitch));
  ASSERT_NE(bits, nullptr);
  // 8 texels of 4 bytes.
  EXPECT_EQ(pitch, 32);
  bits[0] = 0xFF00FF00;
  // Level 0 is still locked, so the call returns null and leaves that lock as it was; the unlock
  // below then ends it.
  EXPECT_EQ(texture->LockRect(1), nullptr) << "one level at a time";
  texture->UnlockRect();
  // -1 stands for no locked level.
  EXPECT_EQ(texture->GetLockedLevel(), -1);
  // The result is a number, not a description: level 1 of an 8 x 4 texture is 4 x 2, which gives
  // 8.
  EXPECT_EQ(texture->GetLevelDesc(1), 4 * 2);
  EXPECT_EQ(Level(texture->GetTexture(), 0)[0], 0xFF00FF00u);
  RenderRecreateDevice();
  ASSERT_NE(texture->GetTexture(), nullptr);
  D3DSURFACE_DESC desc;
  texture->GetTexture()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC));
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  texture->Release();
}

TEST_F(RenderTextureTest, TargetsStartClearedAndFollowTheScreen) {
  RenderTarget_c* fixed = RenderCreateRenderTarget(64, 32, D3DFMT_A8R8G8B8, false, true);
  ASSERT_NE(fixed->GetTexture(), nullptr);
  EXPECT_EQ(fixed->GetRestorePriority(), -1);
  EXPECT_EQ(fixed->GetTexture()->GetLevelCount(), 1u);
  RenderTarget_c* screen = RenderCreateScreenRenderTarget(0.5f, 0.5f, D3DFMT_A8R8G8B8, true);
  // Half of the 1024 x 768 screen the test starts with.
  EXPECT_EQ(screen->GetWidth(), 512);
  EXPECT_EQ(screen->GetHeight(), 384);
  EXPECT_NE(screen->GetRenderSurface(), nullptr) << "a multisampled target has its own surface";
  Recording().Reset();
  screen->ResolveToTexture();
  fixed->ResolveToTexture();
  EXPECT_EQ(Count(D3D9CALL_StretchRect), 1) << "only a target with its own surface resolves";
  RenderVideoMode_t mode = *RenderGetVideoMode();
  mode.m_iWidth = 800;
  mode.m_iHeight = 600;
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  // Makes sure the mode really changed, as the size checks below would otherwise pass with the old
  // numbers. They use the mode now in force because the renderer may settle on another one than
  // 800 x 600.
  ASSERT_NE(RenderGetVideoMode()->m_iWidth, 1024);
  EXPECT_EQ(screen->GetWidth(), RenderGetVideoMode()->m_iWidth / 2);
  EXPECT_EQ(screen->GetHeight(), RenderGetVideoMode()->m_iHeight / 2);
  // Binding a target sets its texture; a depth target off path 0 has none and sets nothing.
  RenderTarget_c* depth = RenderCreateRenderTarget(64, 32, D3DFMT_D24S8, true, false);
  EXPECT_EQ(depth->GetTexture(), nullptr);
  EXPECT_NE(depth->GetSurface(), nullptr);
  Recording().Reset();
  depth->Bind(1);
  EXPECT_EQ(Count(D3D9CALL_SetTexture), 0);
  fixed->Bind(1);
  EXPECT_EQ(Count(D3D9CALL_SetTexture), 1);
  // The destroyed target is neither the colour nor the depth target any more.
  RenderSetRenderTarget(fixed, depth);
  EXPECT_EQ(RenderGetColorTarget(), fixed);
  EXPECT_EQ(RenderGetDepthTarget(), depth);
  // Released while still set as the depth target, so the renderer has to drop its own pointer to
  // it; the same goes for fixed below.
  depth->Release();
  EXPECT_EQ(RenderGetDepthTarget(), nullptr);
  fixed->Release();
  EXPECT_EQ(RenderGetColorTarget(), nullptr);
  screen->Release();
}

TEST_F(RenderTextureTest, TargetsOutOfVideoMemoryRecreateTheDeviceOnce) {
  // Counts the lost and found calls, which shows that the whole device was re-created and not just
  // the one texture.
  auto* witness = new test::LoggingRenderObject_c("witness");
  D3D9FailNext(D3D9CALL_CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
  RenderTarget_c* target = RenderCreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, false, false);
  EXPECT_NE(target->GetTexture(), nullptr) << "built again on the new device";
  EXPECT_EQ(witness->m_iLost, 1) << "the whole device was re-created";
  EXPECT_EQ(witness->m_iFound, 1);
  EXPECT_TRUE(RenderGetLowMemNotice());
  EXPECT_EQ(g_bRenderLowMem, 0) << "targets keep to the default pool";
  witness->Release();
  // Running out again while recovering leaves the target without a texture.
  RenderClearLowMemNotice();
  // Armed for two calls: the first failure hits the creation and starts the recovery, the second
  // falls within that recovery. No third attempt follows, and the older target still comes back.
  D3D9FailNext(D3D9CALL_CreateTexture, D3DERR_OUTOFVIDEOMEMORY, 2);
  RenderTarget_c* second = RenderCreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, false, false);
  EXPECT_EQ(second->GetTexture(), nullptr);
  EXPECT_NE(target->GetTexture(), nullptr);
  second->Release();
  target->Release();
}

TEST_F(RenderTextureTest, GetSizeCountsLevelsByFormat) {
  // Levels are counted down to an edge of 4: the 256 x 256 case has 9 levels, but the sum stops at
  // 16 texels and leaves out 2 x 2 and 1 x 1. A 1 x 64 texture is too narrow from the start and
  // gives 0. DXT1 takes half a byte a texel, DXT5 one.
  struct Case_t {
    D3DFORMAT format;
    int width, height, levels;
    uint32_t bytes;
  } cases[] = {
      {D3DFMT_A8R8G8B8, 256, 256, 9, (65536 + 16384 + 4096 + 1024 + 256 + 64 + 16) * 4},
      {D3DFMT_DXT1, 64, 64, 7, (4096 + 1024 + 256 + 64 + 16) / 2},
      {D3DFMT_DXT5, 64, 64, 1, 4096},
      {D3DFMT_L8, 8, 8, 1, 64},
      {D3DFMT_R5G6B5, 8, 8, 1, 128},
      {D3DFMT_A1R5G5B5, 8, 8, 1, 128},
      {D3DFMT_A4R4G4B4, 8, 8, 1, 128},
      {D3DFMT_X4R4G4B4, 8, 8, 1, 128},
      {D3DFMT_R8G8B8, 8, 8, 1, 192},
      {D3DFMT_X8R8G8B8, 8, 8, 1, 256},
      {D3DFMT_R32F, 8, 8, 1, 256},
      {D3DFMT_A32B32G32R32F, 8, 8, 1, 1024},
      {D3DFMT_A8R8G8B8, 1, 64, 1, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.format));
    RenderTexture_c* t =
        RenderCreateTexture(c.width, c.height, c.format, nullptr, D3DPOOL_MANAGED, 3, c.levels);
    EXPECT_EQ(t->GetSize(), c.bytes);
    t->Release();
  }
  RenderTarget_c* depth = RenderCreateRenderTarget(16, 16, D3DFMT_D16, true, false);
  // 16 * 16 texels of 2 bytes.
  EXPECT_EQ(depth->GetSize(), 512u);
  depth->Release();
}

TEST_F(RenderTextureTest, GetSizeOfAnUnknownFormatIsFatal) {
  RenderTexture_c* t = RenderCreateTexture(8, 8, D3DFMT_A8L8, nullptr, D3DPOOL_MANAGED, 3, 1);
  // The texture itself is created without trouble; it is the size query that ends the process.
  // That happens in a child process, so t is still there to be released. 51 is the number of
  // D3DFMT_A8L8.
  EXPECT_EXIT(t->GetSize(), testing::ExitedWithCode(1),
              "Unknown format 51 in RenderTexture_c::GetSize\\(\\)\\.");
  t->Release();
}

TEST_F(RenderTextureTest, NormalizationMapIsGeneratedOnceAndShared) {
  // The material system holds the map it made at start-up; without it the cache has none.
  FXShutdown();
  ASSERT_EQ(RenderTextureCacheFind("normalization-map.dds"), nullptr);
  // An edge of 0 or 1 gives no map. This is asked while the cache is empty, because once a map
  // exists it is shared whatever edge is passed, as the call with 64 shows.
  EXPECT_EQ(RenderGetNormalizationMap(1), nullptr);
  EXPECT_EQ(RenderGetNormalizationMap(0), nullptr);
  // The odd edge of 9 gives each face a true middle texel, at 4, 4.
  RenderCubeMap_c* map = RenderGetNormalizationMap(9);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsGenerated());
  EXPECT_STREQ(map->GetName(), "normalization-map.dds");
  EXPECT_EQ(map->GetTexture()->GetLevelCount(), 4u);
  // The levels are 9, 4, 2 and 1; the last is not counted. 101 texels times 6 faces of 4 bytes
  // make 2424.
  EXPECT_EQ(map->GetSize(), (81u + 16 + 4) * 24);
  RenderCubeMap_c* again = RenderGetNormalizationMap(64);
  EXPECT_EQ(again, map);
  EXPECT_EQ(map->GetRefCount(), 2);
  // The middle texel of each face points along its axis.
  const uint32_t middle[6] = {0x7FFE7F7F, 0x7F007F7F, 0x7F7FFE7F, 0x7F7F007F, 0xFE7F7FFE, 0x007F7F00};
  for (DWORD face = 0; face < 6; ++face) {
    IDirect3DSurface9* surface = nullptr;
    map->GetTexture()->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0, &surface);
    INT pitch = 0;
    const uint8_t* bits = D3D9SurfaceBytes(surface, &pitch);
    uint32_t texel;
    // Row 4 and column 4, at four bytes a texel.
    std::memcpy(&texel, bits + 4 * pitch + 4 * 4, 4);
    EXPECT_EQ(texel, middle[face]) << face;
    surface->Release();
  }
  again->Release();
  RenderRecreateDevice();
  EXPECT_NE(map->GetTexture(), nullptr);
  map->Release();
  EXPECT_EQ(RenderTextureCacheFind("normalization-map.dds"), nullptr)
      << "the cache forgets the destroyed map";
}

TEST_F(RenderTextureTest, OffscreenSurfacesReadTargetsBack) {
  RenderTarget_c* target = RenderCreateRenderTarget(8, 8, D3DFMT_A8R8G8B8, false, false);
  // GetRenderTargetData needs a surface in system memory with the size and format of the target,
  // so both are made alike.
  RenderOffscreenSurface_c* copy = RenderCreateOffscreenSurface(8, 8, D3DFMT_A8R8G8B8);
  ASSERT_NE(copy->GetSurface(), nullptr);
  D3DSURFACE_DESC desc;
  copy->GetSurface()->GetDesc(&desc);
  EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
  target->AcquireSurface();
  ASSERT_EQ(g_pD3DDevice->ColorFill(target->GetSurface(), nullptr, 0xFF336699), D3D_OK);
  ASSERT_EQ(g_pD3DDevice->GetRenderTargetData(target->GetSurface(), copy->GetSurface()), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->GetSurface()->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Texel 9 is the second one of the second row when a row takes 32 bytes; the fill gives all
  // texels the same value.
  EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[9], 0xFF336699u);
  copy->GetSurface()->UnlockRect();
  RenderRecreateDevice();
  EXPECT_NE(copy->GetSurface(), nullptr);
  copy->Release();
  target->Release();
}
