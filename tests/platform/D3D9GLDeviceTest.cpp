// D3D9GLDeviceTest.cpp -- the OpenGL Direct3D device off-screen on Mesa: pixels read back after real draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Control.h"
#include "tests/platform/D3D9TestSupport.h"

namespace {

// Draws through the Direct3D 9 interface on its OpenGL device and compares the pixels read back
// with exact colours, a reference picture or a computed coverage. The fixture makes a 64 x 48
// device for each of its tests and holds the back buffer. A test sets its states, draws between
// BeginScene and EndScene, and reads the result with Back. Releasing the device at the end must
// leave no reference, so each test unbinds and releases what it made. The D3D9GLObjects tests
// build their own devices, because they need several or one with other settings.
class D3D9GL : public testing::Test {
 protected:
  void SetUp() override {
    D3D9ClearFailures();
    m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_GL, kWidth, kHeight, &m_pD3D);
    ASSERT_NE(m_pDevice, nullptr) << "no OpenGL 4.5 device (EGL surfaceless on Mesa)";
    // GetBackBuffer hands out a reference of its own, which TearDown has to give back before the
    // device goes.
    m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack);
  }
  void TearDown() override {
    // The pointers are tested because SetUp may have stopped at its assertion. The surface goes
    // first; the device's count must then fall to 0, or the test has left something behind.
    if (m_pBack) m_pBack->Release();
    if (m_pDevice) {
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pD3D) m_pD3D->Release();
  }
  // The size goes unused: the callers index the pixels with kWidth.
  std::vector<uint32_t> Back() {
    UINT w, h;
    return test::ReadTarget(m_pDevice, m_pBack, &w, &h);
  }
  static constexpr UINT kWidth = 64, kHeight = 48;
  IDirect3D9* m_pD3D = nullptr;
  IDirect3DDevice9* m_pDevice = nullptr;
  IDirect3DSurface9* m_pBack = nullptr;
};

TEST_F(D3D9GL, AdapterAndCaps) {
  D3DADAPTER_IDENTIFIER9 id;
  ASSERT_EQ(m_pD3D->GetAdapterIdentifier(0, 0, &id), D3D_OK);
  EXPECT_GT(std::strlen(id.Description), 0u);
  EXPECT_EQ(id.VendorId, 0u);
  EXPECT_EQ(id.DeviceId, 0u);
  // The low word of LowPart is the build number in Direct3D's driver version.
  EXPECT_GE(id.DriverVersion.LowPart & 0xFFFF, 4200u);
  D3DCAPS9 caps;
  m_pDevice->GetDeviceCaps(&caps);
  // The low word of a shader version holds major and minor numbers, so 0x0300 is 3.0.
  EXPECT_EQ(caps.VertexShaderVersion & 0xFFFF, 0x0300u);
  EXPECT_EQ(caps.PixelShaderVersion & 0xFFFF, 0x0300u);
  // With this bit clear, textures need not have sides that are powers of two; the 64 x 48 target
  // texture below depends on it.
  EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
  // The low fourteen bits are the blend factors from D3DPBLENDCAPS_ZERO up to
  // D3DPBLENDCAPS_BLENDFACTOR.
  EXPECT_EQ(caps.SrcBlendCaps & 0x3FFF, 0x3FFFu);
  EXPECT_EQ(caps.DestBlendCaps & 0x3FFF, 0x3FFFu);
  EXPECT_EQ(m_pD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24S8),
            D3D_OK);
  EXPECT_GE(m_pD3D->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 1u);
}

TEST_F(D3D9GL, ClearViewportAndPresentGiveTheExpectedPixels) {
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF204060,
                             1.0f, 0),
            D3D_OK);
  // The viewport covers columns 8 to 23 and rows 4 to 13. The second Clear gives no rectangle and
  // still stays inside it, so the checks take the corner pixels and their neighbours just outside.
  D3DVIEWPORT9 vp = {8, 4, 16, 10, 0.0f, 1.0f};
  ASSERT_EQ(m_pDevice->SetViewport(&vp), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0), D3D_OK);
  D3DRECT rect = {30, 30, 40, 60};  // clipped to the viewport: nothing
  ASSERT_EQ(m_pDevice->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  ASSERT_EQ(pixels.size(), kWidth * kHeight);
  auto at = [&](const std::vector<uint32_t>& p, UINT x, UINT y) { return p[y * kWidth + x]; };
  EXPECT_EQ(at(pixels, 0, 0), 0xFF204060u);
  EXPECT_EQ(at(pixels, 8, 4), 0xFFFF8000u) << "top-left of the viewport: rows run from the top";
  EXPECT_EQ(at(pixels, 23, 13), 0xFFFF8000u);
  EXPECT_EQ(at(pixels, 24, 13), 0xFF204060u);
  EXPECT_EQ(at(pixels, 23, 14), 0xFF204060u);
  EXPECT_EQ(at(pixels, 35, 35), 0xFF204060u);
  ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  // Clearing after Present leaves the presented frame in the front buffer.
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  // GetFrontBufferData delivers the whole screen, not the window, so the surface that receives it
  // must have the size of the display mode.
  D3DDISPLAYMODE mode;
  m_pDevice->GetDisplayMode(0, &mode);
  IDirect3DSurface9* shot = nullptr;
  ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_SYSTEMMEM, &shot, nullptr),
            D3D_OK);
  ASSERT_EQ(m_pDevice->GetFrontBufferData(0, shot), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(shot->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  auto front = [&](UINT x, UINT y) {
    // Pitch is in bytes and may be more than the width times 4, so the row is found on a byte
    // pointer before the cast.
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4);
  };
  EXPECT_EQ(front(0, 0), 0xFF204060u);
  EXPECT_EQ(front(8, 4), 0xFFFF8000u);
  EXPECT_EQ(front(kWidth, 0), 0u) << "outside the window";
  shot->UnlockRect();
  shot->Release();
}

// The layout of FVF 322, which is D3DFVF_XYZ (2), D3DFVF_DIFFUSE (64) and D3DFVF_TEX1 (256): 24
// bytes. The order of the fields is fixed by the format.
struct Vertex322_t {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

// A checkerboard texture: 4 x 4 texels, opaque and half-transparent squares.
IDirect3DTexture9* MakeChecker(IDirect3DDevice9* device) {
  IDirect3DTexture9* texture = nullptr;
  // The caller owns the texture returned here, and gets null when it cannot be created.
  if (device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr) != D3D_OK)
    return nullptr;
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < 4; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    // Squares with an odd x + y get alpha 0x40, or 64, and the others 255, so an alpha test
    // against 127 drops the first kind and keeps the second.
    for (int x = 0; x < 4; ++x) row[x] = ((x + y) & 1) ? 0x40FFFFFFu : 0xFFFFFFFFu;
  }
  texture->UnlockRect(0);
  return texture;
}

TEST_F(D3D9GL, FixedFunctionQuadMatchesTheReference) {
  // A vertex-coloured, textured quad with linear fog and an alpha test, drawn through FVF 322
  // with world, view and projection transforms.
  IDirect3DTexture9* texture = MakeChecker(m_pDevice);
  ASSERT_NE(texture, nullptr);
  D3DMATRIX identity = {};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  D3DMATRIX world = identity;
  world._43 = 2.0f;  // push the quad into the distance: z from 1 (left) to 3 (right)
  D3DMATRIX projection = {};
  // A left-handed perspective of 90 degrees, near 0.5, far 10.
  projection._11 = 1.0f;
  // The target is wider than it is high, so y is stretched by 64 / 48 to keep shapes in
  // proportion.
  projection._22 = static_cast<float>(kWidth) / kHeight;
  // The depth is (10 * z - 5) / 9.5 divided by w, which is z. At z = 0.5 that gives 0, and at z =
  // 10 it gives 95 / 9.5 / 10 = 1.
  projection._33 = 10.0f / 9.5f;
  projection._34 = 1.0f;
  projection._43 = -0.5f * 10.0f / 9.5f;
  m_pDevice->SetTransform(D3DTS_WORLD, &world);
  m_pDevice->SetTransform(D3DTS_VIEW, &identity);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  m_pDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFF808080);
  // The left edge at z = 1 lies before the fog. The right edge at z = 3 keeps (3.5 - 3) / 2 = 0.25
  // of its own colour.
  float start = 1.5f, end = 3.5f;
  DWORD bits;
  // A render state is a DWORD, and the fog distances are expected as the bit pattern of a float. A
  // plain conversion would turn 1.5 into the integer 1.
  std::memcpy(&bits, &start, 4);
  m_pDevice->SetRenderState(D3DRS_FOGSTART, bits);
  std::memcpy(&bits, &end, 4);
  m_pDevice->SetRenderState(D3DRS_FOGEND, bits);
  m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // The vertex alpha is 255, so modulating leaves the texture's alpha as it is: 255 passes and 64
  // is dropped, and those squares show the clear colour.
  m_pDevice->SetRenderState(D3DRS_ALPHAREF, 127);
  m_pDevice->SetTexture(0, texture);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Point sampling keeps the borders of the squares hard, so that drivers' filtering does not
  // enter the comparison.
  m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  // Clockwise on the screen: the front face Direct3D keeps with its default culling.
  const Vertex322_t quad[] = {
      {-1.0f, 0.75f, -1.0f, 0xFFFF0000, 0.0f, 0.0f}, {1.0f, 0.75f, 1.0f, 0xFF00FF00, 1.0f, 0.0f},
      {1.0f, -0.75f, 1.0f, 0xFF0000FF, 1.0f, 1.0f},  {-1.0f, 0.75f, -1.0f, 0xFFFF0000, 0.0f, 0.0f},
      {1.0f, -0.75f, 1.0f, 0xFF0000FF, 1.0f, 1.0f},  {-1.0f, -0.75f, -1.0f, 0xFFFFFF00, 0.0f, 1.0f},
  };
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(
      m_pDevice->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, 322, D3DPOOL_MANAGED, &vb, nullptr),
      D3D_OK);
  void* data = nullptr;
  vb->Lock(0, 0, &data, 0);
  std::memcpy(data, quad, sizeof(quad));
  vb->Unlock();
  m_pDevice->SetFVF(322);
  m_pDevice->SetStreamSource(0, vb, 0, sizeof(Vertex322_t));
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  std::string message;
  // Tolerance 6 per channel: rasterisation and interpolation may differ a little between GL drivers.
  EXPECT_TRUE(test::MatchReference("platform/reference/fixed_function_quad.ppm", pixels, kWidth, kHeight, 6,
                                   &message))
      << message;
  // Unbound before they are released, so that the device no longer refers to the buffer and the
  // texture when the test gives up its own references.
  m_pDevice->SetStreamSource(0, nullptr, 0, 0);
  m_pDevice->SetTexture(0, nullptr);
  vb->Release();
  texture->Release();
}

TEST_F(D3D9GL, ShaderTokenStreamsDrawWithDeviceOwnedConstants) {
  const std::string vs =
      "in vec4 v_POSITION0;\n"
      "in vec4 v_TEXCOORD0;\n"
      "void main() {\n"
      "  oPos = vec4(v_POSITION0.xy * c[4].x, 0.5, 1.0);\n"
      "  oT0 = v_TEXCOORD0;\n"
      "}\n";
  const std::string ps =
      "void main() {\n"
      "  oC0 = vec4(oT0.x, oT0.y, c[2].z, 1.0);\n"
      "}\n";
  // The shaders are GLSL text that test::ShaderStream wraps in a token stream, so they go in
  // through the usual creation calls. Those calls take the number of tokens as a third argument
  // here.
  std::vector<DWORD> vsTokens = test::ShaderStream(D3DVS_VERSION(2, 0), vs);
  std::vector<DWORD> psTokens = test::ShaderStream(D3DPS_VERSION(2, 0), ps);
  IDirect3DVertexShader9* vertexShader = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexShader(vsTokens.data(), &vertexShader, static_cast<UINT>(vsTokens.size())),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreatePixelShader(psTokens.data(), &pixelShader, static_cast<UINT>(psTokens.size())),
            D3D_OK);
  std::string log;
  // Compiled before the draw, so that an error in the source shows up here with its log and not as
  // wrong pixels further down.
  ASSERT_TRUE(D3D9CompileShader(vertexShader, &log)) << log;
  ASSERT_TRUE(D3D9CompileShader(pixelShader, &log)) << log;
  // Constants set before the shaders are bound keep their values.
  const float scale[4] = {1.0f, 0, 0, 0};
  const float blue[4] = {0, 0, 0.5f, 0};
  // Each call sets one register of four floats. The x of c4 is 1 and leaves the positions
  // unscaled; the z of c2 is 0.5 and becomes the blue that the pixel shader writes.
  m_pDevice->SetVertexShaderConstantF(4, scale, 1);
  m_pDevice->SetPixelShaderConstantF(2, blue, 1);
  // The two shorts take 4 bytes, so the texture coordinates start at offset 4; the offsets must
  // follow Vertex_t. SHORT2 is not normalised, so -1 and 1 reach the shader as -1.0 and 1.0.
  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_SHORT2, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 4, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        D3DDECL_END()};
  IDirect3DVertexDeclaration9* decl = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &decl), D3D_OK);
  struct Vertex_t {
    int16_t x, y;
    float u, v;
  };
  // A full-screen pair of triangles given as SHORT2 positions of -1 and 1.
  const Vertex_t quad[] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
  // Both triangles share the diagonal from corner 0 to corner 2.
  const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
  IDirect3DVertexBuffer9* vb = nullptr;
  IDirect3DIndexBuffer9* ib = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(sizeof(quad), D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &vb, nullptr),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(sizeof(indices), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                         &ib, nullptr),
            D3D_OK);
  void* data = nullptr;
  vb->Lock(0, 0, &data, 0);
  std::memcpy(data, quad, sizeof(quad));
  vb->Unlock();
  ib->Lock(0, 0, &data, 0);
  std::memcpy(data, indices, sizeof(indices));
  ib->Unlock();
  m_pDevice->SetVertexDeclaration(decl);
  m_pDevice->SetVertexShader(vertexShader);
  m_pDevice->SetPixelShader(pixelShader);
  m_pDevice->SetStreamSource(0, vb, 0, sizeof(Vertex_t));
  m_pDevice->SetIndices(ib);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  // The 4 is the number of vertices the indices may reach and the 2 the number of triangles; the
  // six indices are not counted anywhere.
  ASSERT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  // Direct3D puts pixel centres on integer coordinates: the quad's corner -1 lands on the centre of
  // pixel 0, so pixel x sees the texture coordinate x / width (the last one (width - 1) / width).
  auto channel = [&](UINT x, UINT y, int shift) {
    return static_cast<int>((pixels[y * kWidth + x] >> shift) & 0xFF);
  };
  // Red carries the horizontal coordinate and green the vertical one, so the first pixel is 0 in
  // both.
  EXPECT_NEAR(channel(0, 0, 16), 0, 1);
  EXPECT_NEAR(channel(0, 0, 8), 0, 1);
  // Pixel (32, 24) sees 32 / 64 and 24 / 48, both 0.5, which is 127.5 of 255. The tolerance of 1
  // lets it round either way.
  EXPECT_NEAR(channel(32, 24, 16), 128, 1);
  EXPECT_NEAR(channel(32, 24, 8), 128, 1);
  // For the last pixel this is 255 * 63 / 64, about 251, and 255 * 47 / 48, about 249.7, in the
  // next check. A quad half a pixel out of place would be about 2 off.
  EXPECT_NEAR(channel(kWidth - 1, kHeight - 1, 16), 255.0 * (kWidth - 1) / kWidth, 1);
  EXPECT_NEAR(channel(kWidth - 1, kHeight - 1, 8), 255.0 * (kHeight - 1) / kHeight, 1);
  EXPECT_NEAR(channel(10, 10, 0), 128, 1) << "pixel constant c2.z";
  m_pDevice->SetStreamSource(0, nullptr, 0, 0);
  m_pDevice->SetIndices(nullptr);
  m_pDevice->SetVertexShader(nullptr);
  m_pDevice->SetPixelShader(nullptr);
  m_pDevice->SetVertexDeclaration(nullptr);
  vb->Release();
  ib->Release();
  decl->Release();
  vertexShader->Release();
  pixelShader->Release();
}

TEST_F(D3D9GL, BrokenShaderSourceFailsToCompileWithALog) {
  std::vector<DWORD> tokens =
      test::ShaderStream(D3DPS_VERSION(2, 0), "void main() { oC0 = undefined_thing; }");
  IDirect3DPixelShader9* ps = nullptr;
  // Creation only takes the tokens in and must succeed. The unknown name comes to light when the
  // source is compiled.
  ASSERT_EQ(m_pDevice->CreatePixelShader(tokens.data(), &ps, static_cast<UINT>(tokens.size())), D3D_OK);
  std::string log;
  EXPECT_FALSE(D3D9CompileShader(ps, &log));
  // Finding the name in the log shows that the failure came from this source and that the
  // compiler's message was passed on.
  EXPECT_NE(log.find("undefined_thing"), std::string::npos) << log;
  ps->Release();
}

}  // namespace

namespace {

// The layout of D3DFVF_XYZRHW | D3DFVF_TEX4: four floats of position and four pairs of
// coordinates, 48 bytes.
struct Vertex1028_t {
  float x, y, z, rhw;
  float uv[4][2];
};

// The screen passes' quad: pre-transformed corners half a pixel up and left, so that every pixel
// samples the centre of its texel.
void DrawScreenQuad(IDirect3DDevice9* device, UINT width, UINT height) {
  // Zeroing the vertices leaves z at 0, the near end of the depth range. The caller must have
  // begun the scene, and the FVF set here stays set afterwards.
  Vertex1028_t quad[6] = {};
  const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    // With a width of 64 the corners lie at -0.5 and 63.5. Pixel x is then x + 0.5 from the left
    // edge, and its coordinate (x + 0.5) / 64 is the centre of texel x.
    quad[i].x = corners[i][0] * width - 0.5f;
    quad[i].y = corners[i][1] * height - 0.5f;
    quad[i].rhw = 1.0f;
    // The format declares four sets of coordinates, so all four are filled, with the same corners.
    for (auto& uv : quad[i].uv) {
      uv[0] = corners[i][0];
      uv[1] = corners[i][1];
    }
  }
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX4);
  // DrawPrimitiveUP has taken the vertices by the time it returns, so the array may live on the
  // stack.
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex1028_t));
}

TEST_F(D3D9GL, RenderTargetTexturesStretchRectAndScreenQuadsCopyTexelForTexel) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* level = nullptr;
  target->GetSurfaceLevel(0, &level);
  // A pattern in the back buffer: four coloured quarters.
  const D3DCOLOR colors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  for (int q = 0; q < 4; ++q) {
    // q % 2 picks the column and q / 2 the row: 1 is the top right quarter, 2 the bottom left. The
    // right and bottom sides are exclusive, so the quarters meet without overlapping.
    D3DRECT r = {(q % 2) * 32, (q / 2) * 24, (q % 2) * 32 + 32, (q / 2) * 24 + 24};
    m_pDevice->Clear(1, &r, D3DCLEAR_TARGET, colors[q], 1.0f, 0);
  }
  ASSERT_EQ(m_pDevice->StretchRect(m_pBack, nullptr, level, nullptr, D3DTEXF_POINT), D3D_OK);
  UINT w, h;
  std::vector<uint32_t> copied = test::ReadTarget(m_pDevice, level, &w, &h);
  ASSERT_EQ(copied.size(), kWidth * kHeight);
  // Three different corners are compared, so a copy that came out upside down or mirrored would
  // fail.
  EXPECT_EQ(copied[0], 0xFFFF0000u);
  EXPECT_EQ(copied[kWidth - 1], 0xFF00FF00u);
  EXPECT_EQ(copied[(kHeight - 1) * kWidth], 0xFF0000FFu);
  // Draw the texture back over a cleared screen with the screen-pass quad and point sampling.
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  m_pDevice->SetTexture(0, target);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  // Under linear filtering a quad half a texel out of place would blend colours where the quarters
  // meet. Clamping keeps the outermost texels from mixing with those of the opposite edge.
  m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  m_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  m_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  DrawScreenQuad(m_pDevice, kWidth, kHeight);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> drawn = Back();
  // Linear filtering at texel centres gives the texels themselves, edges included.
  int differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != copied[i];
  EXPECT_EQ(differing, 0);
  m_pDevice->SetTexture(0, nullptr);
  level->Release();
  target->Release();
}

TEST_F(D3D9GL, CompressedAndMipmappedTexturesUploadAsSampled) {
  // A DXT1 texture of 8 x 8: every block has colour 0 red (5:6:5 0xF800) and colour 1 blue, and
  // selects colour 0 in the top blocks and colour 1 in the bottom ones.
  IDirect3DTexture9* dxt = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(dxt->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // A DXT1 block holds 4 x 4 texels in 8 bytes. The texture is thus two rows of two blocks, and
  // Pitch leads from one row of blocks to the next, not from one row of texels.
  for (int row = 0; row < 2; ++row) {
    auto* block = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch);
    for (int b = 0; b < 2; ++b) {
      // Colour 0 is the larger number of the two, which selects the DXT1 mode without a
      // transparent entry.
      block[b * 4 + 0] = 0xF800;
      block[b * 4 + 1] = 0x001F;
      // Each texel takes two bits, so a 16-bit word covers two rows of four. 0x5555 is the index 1
      // eight times over, and the block needs the word twice.
      uint16_t indices = row == 0 ? 0x0000 : 0x5555;
      block[b * 4 + 2] = indices;
      block[b * 4 + 3] = indices;
    }
  }
  dxt->UnlockRect(0);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  m_pDevice->SetTexture(0, dxt);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  DrawScreenQuad(m_pDevice, kWidth, kHeight);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  // Rows 2 and 45 lie well away from the border between the blocks at row 24. Only the colour is
  // compared here; the alpha is masked off.
  EXPECT_EQ(pixels[2 * kWidth + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(pixels[(kHeight - 3) * kWidth + 5] & 0xFFFFFF, 0x0000FFu);

  // A two-level texture whose small level differs: a minified draw samples it.
  IDirect3DTexture9* mipped = nullptr;
  // Level 0 is 128 x 96 and level 1 is 64 x 48. One is filled with yellow and the other with cyan,
  // so the colour on the screen tells which was sampled.
  ASSERT_EQ(m_pDevice->CreateTexture(128, 96, 2, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &mipped, nullptr),
            D3D_OK);
  for (UINT l = 0; l < 2; ++l) {
    D3DSURFACE_DESC desc;
    mipped->GetLevelDesc(l, &desc);
    mipped->LockRect(l, &locked, nullptr, 0);
    for (UINT y = 0; y < desc.Height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < desc.Width; ++x) row[x] = l == 0 ? 0x00FFFF00 : 0x0000FFFF;  // X: alpha reads 1
    }
    mipped->UnlockRect(l);
  }
  m_pDevice->SetTexture(0, mipped);
  // The default is no mip filter, under which level 0 would be sampled however small the picture.
  m_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_EQUAL);
  // The stored X byte is 0 but must read as full alpha. If the 0 were used, the test would drop
  // every pixel and the red and blue picture from before would still be there.
  m_pDevice->SetRenderState(D3DRS_ALPHAREF, 255);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  DrawScreenQuad(m_pDevice, kWidth, kHeight);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  pixels = Back();
  // Two texels fall on each pixel in both directions, and the base-2 logarithm of 2 picks level 1.
  EXPECT_EQ(pixels[20 * kWidth + 20], 0xFF00FFFFu) << "level 1 (64 x 48) on a 64 x 48 screen";
  m_pDevice->SetTexture(0, nullptr);
  mipped->Release();
  dxt->Release();
}

}  // namespace

namespace {

// Uses no fixture, because the devices have to come and go inside the test. The first part makes
// the same shader on two devices in turn; the second draws with a cube map and then with a volume
// texture on a third.
TEST(D3D9GLObjects, ProgramsSurviveDeviceRecreationAndCubeVolumeAndMultisamplePathsDraw) {
  const std::string vsSource = "in vec4 v_POSITION0;\nvoid main() { oPos = vec4(v_POSITION0.xyz, 1.0); }\n";
  std::vector<DWORD> tokens = test::ShaderStream(D3DVS_VERSION(1, 1), vsSource);
  int compiled = 0;
  for (int round = 0; round < 2; ++round) {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = test::CreateD3D9Device(D3D9_BACKEND_GL, 32, 32, &d3d);
    ASSERT_NE(device, nullptr);
    IDirect3DVertexShader9* vs = nullptr;
    ASSERT_EQ(device->CreateVertexShader(tokens.data(), &vs, static_cast<UINT>(tokens.size())), D3D_OK);
    std::string log;
    ASSERT_TRUE(D3D9CompileShader(vs, &log)) << log;
    // The first round notes how many programs have been compiled. The count must not grow in the
    // second, so compiled programs have to outlast the device they were made on.
    if (round == 0)
      compiled = D3D9ProgramsCompiled();
    else
      EXPECT_EQ(D3D9ProgramsCompiled(), compiled) << "the second device found the program compiled";
    vs->Release();
    // The count of 0 shows that the first device is really gone before the second is made.
    EXPECT_EQ(device->Release(), 0u);
    d3d->Release();
  }

  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = test::CreateD3D9Device(D3D9_BACKEND_GL, 32, 32, &d3d);
  ASSERT_NE(device, nullptr);
  // A cube map with one colour per face, sampled along +Y by pre-transformed vertices.
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
  // The order is that of D3DCUBEMAP_FACES: +X, -X, +Y, -Y, +Z, -Z. Entry 2, blue, is therefore the
  // positive Y face.
  const D3DCOLOR faces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  for (int f = 0; f < 6; ++f) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 4; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (int x = 0; x < 4; ++x) row[x] = faces[f];
    }
    cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0);
  }
  struct Vertex_t {
    float x, y, z, rhw;
    float s, t, r;
  };
  // Each corner carries the direction (0, 1, 0), so the whole quad looks up the same face. The
  // positions run from -0.5 to 31.5 and cover the 32 pixels exactly.
  const Vertex_t quad[] = {{-0.5f, -0.5f, 0, 1, 0, 1, 0}, {31.5f, -0.5f, 0, 1, 0, 1, 0},
                           {31.5f, 31.5f, 0, 1, 0, 1, 0}, {-0.5f, -0.5f, 0, 1, 0, 1, 0},
                           {31.5f, 31.5f, 0, 1, 0, 1, 0}, {-0.5f, 31.5f, 0, 1, 0, 1, 0}};
  // A set of texture coordinates has two floats unless told otherwise. The size flag makes it
  // three, to match the 28 bytes of Vertex_t.
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
  device->SetTexture(0, cube);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex_t)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  UINT w, h;
  std::vector<uint32_t> pixels = test::ReadTarget(device, back, &w, &h);
  EXPECT_EQ(pixels[16 * 32 + 16], 0xFF0000FFu) << "the positive Y face";
  // A volume texture of two slices, sampled in the second.
  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(device->CreateVolumeTexture(2, 2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr),
            D3D_OK);
  D3DLOCKED_BOX box;
  ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), D3D_OK);
  for (int z = 0; z < 2; ++z) {
    for (int y = 0; y < 2; ++y) {
      // A locked volume has two strides in bytes, one from slice to slice and one from row to row,
      // and either may be wider than the texels need.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(box.pBits) + z * box.SlicePitch +
                                              y * box.RowPitch);
      row[0] = row[1] = z == 0 ? 0xFF112233u : 0xFF445566u;
    }
  }
  volume->UnlockBox(0);
  Vertex_t slice[6];
  for (int i = 0; i < 6; ++i) {
    slice[i] = quad[i];
    // The point (0.5, 0.5) lies where the four texels of a slice meet, which does no harm because
    // they all have the same colour.
    slice[i].s = slice[i].t = 0.5f;
    // The centres of two slices lie at 0.25 and 0.75, so this hits the second with nothing of the
    // first mixed in.
    slice[i].r = 0.75f;
  }
  device->SetTexture(0, volume);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, slice, sizeof(Vertex_t)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  pixels = test::ReadTarget(device, back, &w, &h);
  EXPECT_EQ(pixels[16 * 32 + 16], 0xFF445566u);
  device->SetTexture(0, nullptr);
  back->Release();
  volume->Release();
  cube->Release();
  EXPECT_EQ(device->Release(), 0u);
  d3d->Release();
}

TEST(D3D9GLObjects, MultisampledBackBufferPresentsResolved) {
  // The backend is chosen first, for the Direct3DCreate9 call that follows.
  D3D9SetBackend(D3D9_BACKEND_GL);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  if (d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_4_SAMPLES,
                                      nullptr) != D3D_OK) {
    // GTEST_SKIP leaves the test at once, so the one object that exists by now is released before
    // it.
    d3d->Release();
    GTEST_SKIP() << "no 4-sample multisampling";
  }
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = 16;
  p.BackBufferHeight = 16;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.MultiSampleType = D3DMULTISAMPLE_4_SAMPLES;
  // Direct3D allows a multisampled back buffer only with the discard swap effect.
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF336699, 1.0f, 0);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  IDirect3DSurface9* back = nullptr;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  IDirect3DSurface9* copy = nullptr;
  device->CreateOffscreenPlainSurface(16, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
  EXPECT_EQ(device->GetRenderTargetData(back, copy), D3DERR_INVALIDCALL)
      << "a multisampled target is not read";
  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(
      device->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target, nullptr),
      D3D_OK);
  // Copying to a target without multisampling resolves the samples, and the result is one that
  // GetRenderTargetData accepts.
  ASSERT_EQ(device->StretchRect(back, nullptr, target, nullptr, D3DTEXF_NONE), D3D_OK);
  ASSERT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
  D3DLOCKED_RECT locked;
  copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  // The clear gave the whole buffer one colour, so the first texel stands for the rest.
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFF336699u);
  copy->UnlockRect();
  D3DDISPLAYMODE mode;
  device->GetDisplayMode(0, &mode);
  IDirect3DSurface9* shot = nullptr;
  device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &shot,
                                      nullptr);
  // The picture in the front buffer must come out resolved too, without the test copying it first.
  ASSERT_EQ(device->GetFrontBufferData(0, shot), D3D_OK);
  shot->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  EXPECT_EQ(*static_cast<uint32_t*>(locked.pBits), 0xFF336699u);
  shot->UnlockRect();
  shot->Release();
  target->Release();
  copy->Release();
  back->Release();
  EXPECT_EQ(device->Release(), 0u);
  d3d->Release();
}

}  // namespace

namespace {

TEST_F(D3D9GL, PointSpritesTakeTheirSizeAndTexturesFromTheTopLeft) {
  // A texture whose top half is red and bottom half blue.
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < 2; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    row[0] = row[1] = y == 0 ? 0xFFFF0000u : 0xFF0000FFu;
  }
  texture->UnlockRect(0);
  struct Point_t {
    // In an FVF vertex the point size follows the position and comes before the diffuse colour.
    float x, y, z, size;
    D3DCOLOR color;
  };
  // The centre of the screen, pixel (32, 24), and a point of 8 pixels.
  const Point_t point = {0.0f, 0.0f, 0.5f, 8.0f, 0xFFFFFFFF};
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Without this state the whole point would take a single texture coordinate and show one colour.
  m_pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  m_pDevice->SetTexture(0, texture);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(point)), D3D_OK);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  int covered = 0;
  // The background is black and both texture colours are not, so a pixel counts as covered when
  // its colour is not 0.
  for (uint32_t p : pixels) covered += (p & 0xFFFFFF) != 0;
  EXPECT_EQ(covered, 64) << "an 8 x 8 sprite";
  // The sprite reaches 4 pixels to each side of row 24 and fills rows 20 to 27. Row 22 lies in its
  // upper half and row 26 in its lower.
  EXPECT_EQ(pixels[22 * kWidth + 32], 0xFFFF0000u) << "above the centre: the texture's top";
  EXPECT_EQ(pixels[26 * kWidth + 32], 0xFF0000FFu) << "below the centre: its bottom";
  m_pDevice->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace

namespace {

// A triangle in Direct3D's screen coordinates, whose pixel centres lie on the integers.
struct ScreenTriangle_t {
  // Corner i is (x[i], y[i]), in either winding. Whole numbers put the corners on pixel centres
  // and keep the edge arithmetic exact.
  int x[3], y[3];
};

// Direct3D's rule: a pixel is filled when its centre lies inside the triangle, or on a top edge (a
// horizontal edge with the inside below) or a left edge (one with the inside to its right).
bool FilledByTopLeftRule(const ScreenTriangle_t& t, int px, int py) {
  // Twice the signed area, positive when the corners run clockwise with y pointing down. For (2,
  // 2), (10, 10), (2, 10) it is 8 * 8 - 8 * 0 = 64.
  long long area = static_cast<long long>(t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) -
                   static_cast<long long>(t.y[1] - t.y[0]) * (t.x[2] - t.x[0]);
  // A triangle without area fills nothing, not even the centres its edges pass through.
  if (area == 0) return false;
  // A clockwise triangle is walked 0-1, 1-2, 2-0 and the other kind 0-2, 2-1, 1-0, so that the
  // inside lies on the same side of every edge.
  for (int i = 0; i < 3; ++i) {
    // Edges taken clockwise on the screen (y runs down): the inside is where e > 0.
    int a = area > 0 ? i : (3 - i) % 3, b = area > 0 ? (i + 1) % 3 : (5 - i) % 3;
    int dx = t.x[b] - t.x[a], dy = t.y[b] - t.y[a];
    long long e = static_cast<long long>(dx) * (py - t.y[a]) - static_cast<long long>(dy) * (px - t.x[a]);
    // Walked clockwise, an edge that runs level to the right has the inside below it, and one that
    // runs upward has the inside to its right.
    bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
    // In the triangle (2, 2), (10, 10), (2, 10) the centre (2, 5) is on the left edge and is
    // filled, while (5, 5) on the diagonal is not. Neighbours walk a shared edge in opposite
    // directions, so a centre on it belongs to just one of them.
    if (e < 0 || (e == 0 && !topOrLeft)) return false;
  }
  return true;
}

// The triangles are given in the coordinates of the whole target, not relative to the viewport's
// corner.
struct EdgeCase_t {
  const char* name;
  D3DVIEWPORT9 viewport;
  std::vector<ScreenTriangle_t> triangles;
};

// The pixels of a white-on-black drawing of the case whose coverage differs from Direct3D's rule;
// empty when none does.
std::string CoverageDifferences(const EdgeCase_t& c, bool pretransformed, const std::vector<uint32_t>& pixels,
                                UINT width, UINT height) {
  std::string differences;
  int count = 0;
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      bool expected = false;
      // The triangles of a case are drawn together, so a pixel is expected when at least one of
      // them fills it.
      for (const ScreenTriangle_t& t : c.triangles) expected |= FilledByTopLeftRule(t, x, y);
      bool filled = (pixels[y * width + x] & 0xFFFFFF) != 0;
      // The increment stands behind the comparison, so only differing pixels are counted. The
      // first eight are named; the total takes in the rest.
      if (filled != expected && ++count <= 8)
        differences +=
            " (" + std::to_string(x) + ", " + std::to_string(y) + (filled ? ") filled" : ") empty");
    }
  }
  if (count == 0) return "";
  return std::string(c.name) + (pretransformed ? ", pre-transformed: " : ", transformed: ") +
         std::to_string(count) + " pixels differ:" + differences;
}

TEST_F(D3D9GL, EdgesThroughPixelCentresFillAsDirect3DsTopLeftRule) {
  const D3DVIEWPORT9 full = {0, 0, kWidth, kHeight, 0.0f, 1.0f};
  const D3DVIEWPORT9 inner = {8, 4, 32, 24, 0.0f, 1.0f};
  // Splits the rectangle along the diagonal from its top left to its bottom right. Both halves run
  // clockwise, and the centres on the diagonal must be filled by one of them.
  auto quad = [](int left, int top, int right, int bottom) {
    return std::vector<ScreenTriangle_t>{{{left, right, right}, {top, top, bottom}},
                                         {{left, right, left}, {top, bottom, bottom}}};
  };
  // All corners are whole numbers, so edges run through pixel centres, where the rule alone
  // decides. The first quad ends at 64 and 48, one past the last column and row, so it must fill
  // the target to the edge and no centre may be missed at 0.
  const EdgeCase_t cases[] = {
      {"the whole target, -1 to 1", full, quad(0, 0, kWidth, kHeight)},
      {"the whole viewport, -1 to 1", inner, quad(8, 4, 40, 28)},
      {"a quad on pixel centres", full, quad(4, 3, 10, 9)},
      {"right triangles with diagonals through pixel centres",
       full,
       {{{2, 10, 2}, {2, 10, 10}},
        {{22, 22, 14}, {2, 10, 10}},
        {{26, 34, 26}, {2, 2, 10}},
        {{38, 46, 46}, {2, 2, 10}}}},
      {"shallow and steep edges through pixel centres",
       full,
       {{{2, 18, 2}, {20, 28, 28}}, {{40, 40, 44}, {14, 46, 46}}, {{60, 52, 60}, {14, 30, 46}}}},
  };
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Two of the steep triangles run anticlockwise: (40, 14), (40, 46), (44, 46) has a doubled area
  // of -128. Default culling would drop them.
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // The second argument is by default the current colour, which in stage 0 is the vertex's own
  // white, so no texture is needed.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  for (const EdgeCase_t& c : cases) {
    for (bool pretransformed : {true, false}) {
      // Clear keeps to the viewport. Without the full one, the border around the inner viewport
      // would still hold pixels of the case before.
      m_pDevice->SetViewport(&full);
      m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      m_pDevice->SetViewport(&c.viewport);
      struct Vertex_t {
        float x, y, z, rhw;
        D3DCOLOR color;
      };
      std::vector<Vertex_t> vertices;
      for (const ScreenTriangle_t& t : c.triangles) {
        for (int i = 0; i < 3; ++i) {
          float sx = static_cast<float>(t.x[i]), sy = static_cast<float>(t.y[i]);
          // Both forms must land on the same pixels. In the inner viewport (8, 4) becomes (-1, 1)
          // and (40, 28) becomes (1, -1); y is turned round because clip space runs upward.
          if (pretransformed)
            vertices.push_back({sx, sy, 0.5f, 1.0f, 0xFFFFFFFF});
          else  // the clip coordinates that the viewport maps to (sx, sy)
            vertices.push_back({(sx - c.viewport.X) * 2.0f / c.viewport.Width - 1.0f,
                                1.0f - (sy - c.viewport.Y) * 2.0f / c.viewport.Height, 0.5f, 1.0f,
                                0xFFFFFFFF});
        }
      }
      // Both formats are four floats and a colour, so the one struct serves either way.
      m_pDevice->SetFVF(pretransformed ? (D3DFVF_XYZRHW | D3DFVF_DIFFUSE) : (D3DFVF_XYZW | D3DFVF_DIFFUSE));
      ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
      ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(c.triangles.size()),
                                           vertices.data(), sizeof(Vertex_t)),
                D3D_OK);
      ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
      // Comparing with an empty string makes a failure print the case and the pixels that differ.
      EXPECT_EQ(CoverageDifferences(c, pretransformed, Back(), kWidth, kHeight), "");
    }
  }
  m_pDevice->SetViewport(&full);
}

}  // namespace
