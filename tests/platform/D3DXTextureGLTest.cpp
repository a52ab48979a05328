// D3DXTextureGLTest.cpp -- textures loaded by the D3DX stand-in on the OpenGL device (Mesa, off-screen):
// every loader format drawn texel for texel and read back, into the back buffer and into a target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Control.h"
#include "platform/d3dx/D3DXImage.h"
#include "platform/d3dx/D3DXPixels.h"
#include "tests/platform/D3D9TestSupport.h"
#include "tools/TextureMedia.h"

namespace {

// Edge of the back buffer, the render target and the drawn 2D textures. They must stay equal for
// one texel to fall on one pixel, and DrawQuad derives its half-pixel shift from it.
constexpr UINT kEdge = 16;

// DrawPrimitiveUP reads this struct as raw bytes, so the member order and sizes must agree with
// the vertex format that DrawQuad sets.
struct Vertex322_t {
  float x, y, z;
  DWORD colour;
  float u, v;
};

// Fixture that owns a small OpenGL device set up to copy texels unchanged. A test builds a
// texture, draws it with DrawQuad, fetches the pixels through Back or test::ReadTarget, and
// compares them with Expected, which decodes the same file on the CPU. Tests release what they
// create before TearDown checks the reference counts.
class D3DXTextureGL : public testing::Test {
 protected:
  void SetUp() override {
    D3D9ClearFailures();
    m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_GL, kEdge, kEdge, &m_pD3D);
    ASSERT_NE(m_pDevice, nullptr) << "no OpenGL 4.5 device (EGL surfaceless on Mesa)";
    D3DMATRIX identity = {};
    // The initializer zeroes the matrix, so the diagonal completes the identity. With three
    // identity transforms the quad's positions are already clip coordinates.
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    m_pDevice->SetTransform(D3DTS_WORLD, &identity);
    m_pDevice->SetTransform(D3DTS_VIEW, &identity);
    m_pDevice->SetTransform(D3DTS_PROJECTION, &identity);
    // Lighting is on by default in Direct3D 9 and these vertices carry no normals. With culling
    // off the winding of the triangles does not matter.
    m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Selecting the texture argument for colour and alpha keeps the vertex colour out of the
    // result.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Point sampling returns stored texels without blending neighbours, and with no mip filter the
    // draw reads the top level.
    m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    m_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  }
  // Google Test also calls this after a failed assertion in SetUp, so either pointer may still be
  // null.
  void TearDown() override {
    if (m_pDevice) {
      // A test may release its texture while it is still bound to stage 0, so it is unbound before
      // the device's count is checked.
      m_pDevice->SetTexture(0, nullptr);
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pD3D) {
      EXPECT_EQ(m_pD3D->Release(), 0u);
    }
  }

  // Draws the texture over the whole current target, one texel a pixel.
  void DrawQuad(IDirect3DBaseTexture9* texture) {
    // Direct3D puts pixel centres on whole coordinates: half a pixel left and up covers every pixel.
    const float l = -1.0f - 1.0f / kEdge, r = 1.0f - 1.0f / kEdge, t = 1.0f + 1.0f / kEdge,
                b = -1.0f + 1.0f / kEdge;
    // On 16 pixels, l = -1.0625 maps to -0.5 and r = 0.9375 to 15.5. Pixel 0, whose centre is at
    // 0, then gets u = 0.5 / 16, the middle of texel 0. Without the shift, samples would fall on
    // the borders between texels.
    const Vertex322_t quad[] = {
        {l, t, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f}, {r, t, 0.5f, 0xFFFFFFFF, 1.0f, 0.0f},
        {r, b, 0.5f, 0xFFFFFFFF, 1.0f, 1.0f}, {l, t, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f},
        {r, b, 0.5f, 0xFFFFFFFF, 1.0f, 1.0f}, {l, b, 0.5f, 0xFFFFFFFF, 0.0f, 1.0f},
    };
    m_pDevice->SetTexture(0, texture);
    m_pDevice->SetFVF(322);
    // A failed assertion here returns from DrawQuad alone; the calling test goes on and compares
    // whatever the target holds.
    ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
    // Clearing to black makes pixels the quad misses differ from the bright checkerboard.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex322_t)), D3D_OK);
    ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  }

  std::vector<uint32_t> Back() {
    IDirect3DSurface9* back = nullptr;
    m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    UINT w = 0, h = 0;
    std::vector<uint32_t> pixels = test::ReadTarget(m_pDevice, back, &w, &h);
    // GetBackBuffer added a reference, which has to be given back for the device to reach a count
    // of zero in TearDown.
    back->Release();
    return pixels;
  }

  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
};

// The file's top level as the texels a draw should show (colour only: the back buffer has no alpha).
std::vector<uint32_t> Expected(const std::vector<uint8_t>& file) {
  D3DXImage_c image;
  EXPECT_EQ(D3DXDecodeImage(file.data(), static_cast<UINT>(file.size()), &image), D3D_OK);
  // The level is a reference into image, so image has to live until the texels are read.
  const D3DXImageLevel_t& level = image.Level(0, 0);
  std::vector<D3DXCOLOR> texels(static_cast<size_t>(level.uWidth) * level.uHeight);
  // This is the software decoder, so block compression losses appear in the expected texels as
  // well and do not count as drawing errors.
  D3DXReadTexels(image.m_eFormat, level.pBits, level.uRowPitch, level.uWidth, level.uHeight, texels.data());
  std::vector<uint32_t> out;
  for (const D3DXCOLOR& c : texels) out.push_back(static_cast<DWORD>(c) & 0xFFFFFF);
  return out;
}

int WorstChannel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // No channel can differ by more than 255, so 256 fails whatever tolerance the caller allows.
  if (a.size() != b.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      // Both bytes become int before the subtraction; unsigned arithmetic would wrap when the
      // second is larger.
      int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      worst = std::max(worst, d < 0 ? -d : d);
    }
  return worst;
}

}  // namespace

TEST_F(D3DXTextureGL, EveryLoaderFormatDrawsItsTexels) {
  struct Case_t {
    const char* name;
    D3DFORMAT format;
  } cases[] = {
      {"t.dds", D3DFMT_DXT1},     {"t.dds", D3DFMT_DXT3},     {"t.dds", D3DFMT_DXT5},
      {"t.dds", D3DFMT_DXT2},     {"t.dds", D3DFMT_DXT4},     {"t.dds", D3DFMT_A8R8G8B8},
      {"t.dds", D3DFMT_X8R8G8B8}, {"t.dds", D3DFMT_R5G6B5},   {"t.dds", D3DFMT_A4R4G4B4},
      {"t.dds", D3DFMT_L8},       {"t.tga", D3DFMT_A8R8G8B8}, {"t.tga", D3DFMT_X8R8G8B8},
  };
  for (const Case_t& c : cases) {
    // Several cases share a file name, so the format number is what identifies a failing one.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<unsigned>(c.format)));
    TextureMediaSpec_t spec;
    spec.pszName = c.name;
    spec.eFormat = c.format;
    spec.uWidth = spec.uHeight = kEdge;
    spec.uLevels = 0;
    spec.ePattern = TEXPATTERN_CHECKER;
    spec.uColourA = 0xFFE08020;
    spec.uColourB = 0xFF2040C0;
    // Squares of 4 texels line up with the 4 x 4 DXT blocks, so a block holds one colour and
    // compression mixes nothing.
    spec.uCell = 4;
    std::vector<uint8_t> file;
    ASSERT_TRUE(TextureMediaBuild(spec, &file));
    IDirect3DTexture9* texture = nullptr;
    // Size 0 and D3DFMT_UNKNOWN take both from the file. An edge of 16 is already a power of two,
    // so nothing is resampled before the draw.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0,
                                                  0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    DrawQuad(texture);
    std::vector<uint32_t> pixels = Back();
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    // Tolerance 2: the stored values are exact, only the driver's rounding may differ.
    EXPECT_LE(WorstChannel(pixels, Expected(file)), 2);
    texture->Release();
  }
}

TEST_F(D3DXTextureGL, DefaultPoolTexturesAndTargetsReadBack) {
  TextureMediaSpec_t spec;
  spec.pszName = "g.dds";
  spec.eFormat = D3DFMT_DXT1;
  spec.uWidth = spec.uHeight = kEdge;
  spec.uLevels = 0;
  spec.ePattern = TEXPATTERN_GRADIENT;
  spec.uColourA = 0xFF000000;
  spec.uColourB = 0xFFFFFFFF;
  std::vector<uint8_t> file;
  ASSERT_TRUE(TextureMediaBuild(spec, &file));
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, file.data(), static_cast<UINT>(file.size()), 0, 0,
                                                0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  // Drawn into a render target texture, which is read back through system memory.
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(kEdge, kEdge, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* back = nullptr;
  // This adds a reference to the current target, which is kept so that it can be put back after
  // the draw and released at the end.
  m_pDevice->GetRenderTarget(0, &back);
  // Setting a render target also resets the viewport to its full size. The target has the back
  // buffer's edge, so DrawQuad's shift still fits.
  m_pDevice->SetRenderTarget(0, surface);
  DrawQuad(texture);
  // The target is unbound before it is read, and the device no longer holds on to it when it is
  // released.
  m_pDevice->SetRenderTarget(0, back);
  UINT w = 0, h = 0;
  std::vector<uint32_t> pixels = test::ReadTarget(m_pDevice, surface, &w, &h);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  EXPECT_LE(WorstChannel(pixels, Expected(file)), 2);
  // The target's level loads into a managed texture through D3DX as well.
  IDirect3DTexture9* copy = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(kEdge, kEdge, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &copy, nullptr),
            D3D_OK);
  IDirect3DSurface9* copyLevel = nullptr;
  copy->GetSurfaceLevel(0, &copyLevel);
  ASSERT_EQ(
      D3DXLoadSurfaceFromSurface(copyLevel, nullptr, nullptr, surface, nullptr, nullptr, D3DX_FILTER_NONE, 0),
      D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Index kEdge - 1 is the last texel of the first row, so the locked pitch is not needed. Both
  // sides come from the same target, hence the exact comparison.
  EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[kEdge - 1] & 0xFFFFFF, pixels[kEdge - 1]);
  copy->UnlockRect(0);
  copyLevel->Release();
  copy->Release();
  back->Release();
  surface->Release();
  target->Release();
  texture->Release();
}

TEST_F(D3DXTextureGL, CubeAndVolumeFilesSampleTheirFacesAndSlices) {
  // A cube file of one colour per face, and a volume file of two slices.
  const uint32_t faces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  std::vector<uint32_t> cubeTexels;
  // Sixteen texels make one 4 x 4 face, a single DXT1 block. The faces follow Direct3D's order:
  // +X, -X, +Y, -Y, +Z, -Z.
  for (uint32_t face : faces) cubeTexels.insert(cubeTexels.end(), 16, face);
  D3DXImage_c cubeImage;
  ASSERT_TRUE(D3DXBuildImage(D3DRTYPE_CUBETEXTURE, D3DFMT_DXT1, 4, 4, 1, 0, cubeTexels.data(), &cubeImage));
  std::vector<uint8_t> cubeFile;
  ASSERT_TRUE(D3DXWriteDDS(cubeImage, &cubeFile));
  std::vector<uint32_t> volumeTexels = {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233,
                                        0xFF445566, 0xFF445566, 0xFF445566, 0xFF445566};
  D3DXImage_c volumeImage;
  ASSERT_TRUE(
      D3DXBuildImage(D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, 2, 2, 2, 1, volumeTexels.data(), &volumeImage));
  std::vector<uint8_t> volumeFile;
  ASSERT_TRUE(D3DXWriteDDS(volumeImage, &volumeFile));

  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pDevice, cubeFile.data(),
                                                  static_cast<UINT>(cubeFile.size()), &cube),
            D3D_OK);
  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(D3DXCreateVolumeTextureFromFileInMemory(m_pDevice, volumeFile.data(),
                                                    static_cast<UINT>(volumeFile.size()), &volume),
            D3D_OK);
  // Positions are already in pixels, with rhw, so the fixture's transforms do not apply. The third
  // texture coordinate serves as cube direction or volume depth.
  struct Vertex_t {
    float x, y, z, rhw;
    float s, t, r;
  };
  // The six vertices share one coordinate, so the whole quad shows a single sample. The lambda
  // returns a value, which rules out the ASSERT macros inside it.
  auto draw = [&](IDirect3DBaseTexture9* texture, float s, float t, float r) {
    const float e = static_cast<float>(kEdge) - 0.5f;
    const Vertex_t quad[] = {{-0.5f, -0.5f, 0, 1, s, t, r}, {e, -0.5f, 0, 1, s, t, r},
                             {e, e, 0, 1, s, t, r},         {-0.5f, -0.5f, 0, 1, s, t, r},
                             {e, e, 0, 1, s, t, r},         {-0.5f, e, 0, 1, s, t, r}};
    m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    m_pDevice->SetTexture(0, texture);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    EXPECT_EQ(m_pDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex_t)), D3D_OK);
    EXPECT_EQ(m_pDevice->EndScene(), D3D_OK);
    // The centre pixel, 8 * 16 + 8 = 136, lies well away from the edges of the quad.
    return Back()[kEdge / 2 * kEdge + kEdge / 2] & 0xFFFFFF;
  };
  // The direction's largest component picks the face: +X is entry 0 of faces, +Y entry 2 and -Z
  // entry 5.
  EXPECT_EQ(draw(cube, 1, 0, 0), 0xFF0000u) << "the positive X face";
  EXPECT_EQ(draw(cube, 0, 1, 0), 0x0000FFu) << "the positive Y face";
  EXPECT_EQ(draw(cube, 0, 0, -1), 0xFF00FFu) << "the negative Z face";
  // With two slices, depths 0.25 and 0.75 are the slice centres, so neither sample touches the
  // other slice.
  EXPECT_EQ(draw(volume, 0.5f, 0.5f, 0.25f), 0x112233u);
  EXPECT_EQ(draw(volume, 0.5f, 0.5f, 0.75f), 0x445566u);
  m_pDevice->SetTexture(0, nullptr);
  volume->Release();
  cube->Release();
}
