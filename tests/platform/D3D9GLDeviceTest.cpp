// D3D9GLDeviceTest.cpp -- the OpenGL Direct3D device off-screen on Mesa: pixels read back after real draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9Control.h"
#include "tests/platform/D3D9TestSupport.h"

namespace {

class D3D9GL : public testing::Test {
 protected:
  void SetUp() override {
    D3D9ClearFailures();
    m_pDevice = test::CreateD3D9Device(D3D9_BACKEND_GL, kWidth, kHeight, &m_pD3D);
    ASSERT_NE(m_pDevice, nullptr) << "no OpenGL 4.5 device (EGL surfaceless on Mesa)";
    m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBack);
  }
  void TearDown() override {
    if (m_pBack) m_pBack->Release();
    if (m_pDevice) EXPECT_EQ(m_pDevice->Release(), 0u);
    if (m_pD3D) m_pD3D->Release();
  }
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
  EXPECT_GE(id.DriverVersion.LowPart & 0xFFFF, 4200u);
  D3DCAPS9 caps;
  m_pDevice->GetDeviceCaps(&caps);
  EXPECT_EQ(caps.VertexShaderVersion & 0xFFFF, 0x0300u);
  EXPECT_EQ(caps.PixelShaderVersion & 0xFFFF, 0x0300u);
  EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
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
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4);
  };
  EXPECT_EQ(front(0, 0), 0xFF204060u);
  EXPECT_EQ(front(8, 4), 0xFFFF8000u);
  EXPECT_EQ(front(kWidth, 0), 0u) << "outside the window";
  shot->UnlockRect();
  shot->Release();
}

struct Vertex322_t {
  float x, y, z;
  D3DCOLOR color;
  float u, v;
};

// A checkerboard texture: 4 x 4 texels, opaque and half-transparent squares.
IDirect3DTexture9* MakeChecker(IDirect3DDevice9* device) {
  IDirect3DTexture9* texture = nullptr;
  if (device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr) != D3D_OK)
    return nullptr;
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < 4; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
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
  projection._22 = static_cast<float>(kWidth) / kHeight;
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
  float start = 1.5f, end = 3.5f;
  DWORD bits;
  std::memcpy(&bits, &start, 4);
  m_pDevice->SetRenderState(D3DRS_FOGSTART, bits);
  std::memcpy(&bits, &end, 4);
  m_pDevice->SetRenderState(D3DRS_FOGEND, bits);
  m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  m_pDevice->SetRenderState(D3DRS_ALPHAREF, 127);
  m_pDevice->SetTexture(0, texture);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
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
  std::vector<DWORD> vsTokens = test::ShaderStream(D3DVS_VERSION(2, 0), vs);
  std::vector<DWORD> psTokens = test::ShaderStream(D3DPS_VERSION(2, 0), ps);
  IDirect3DVertexShader9* vertexShader = nullptr;
  IDirect3DPixelShader9* pixelShader = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexShader(vsTokens.data(), &vertexShader, static_cast<UINT>(vsTokens.size())),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreatePixelShader(psTokens.data(), &pixelShader, static_cast<UINT>(psTokens.size())),
            D3D_OK);
  std::string log;
  ASSERT_TRUE(D3D9CompileShader(vertexShader, &log)) << log;
  ASSERT_TRUE(D3D9CompileShader(pixelShader, &log)) << log;
  // Constants set before the shaders are bound keep their values.
  const float scale[4] = {1.0f, 0, 0, 0};
  const float blue[4] = {0, 0, 0.5f, 0};
  m_pDevice->SetVertexShaderConstantF(4, scale, 1);
  m_pDevice->SetPixelShaderConstantF(2, blue, 1);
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
  ASSERT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
  ASSERT_EQ(m_pDevice->EndScene(), D3D_OK);
  std::vector<uint32_t> pixels = Back();
  // Direct3D puts pixel centres on integer coordinates: the quad's corner -1 lands on the centre of
  // pixel 0, so pixel x sees the texture coordinate x / width (the last one (width - 1) / width).
  auto channel = [&](UINT x, UINT y, int shift) {
    return static_cast<int>((pixels[y * kWidth + x] >> shift) & 0xFF);
  };
  EXPECT_NEAR(channel(0, 0, 16), 0, 1);
  EXPECT_NEAR(channel(0, 0, 8), 0, 1);
  EXPECT_NEAR(channel(32, 24, 16), 128, 1);
  EXPECT_NEAR(channel(32, 24, 8), 128, 1);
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
  ASSERT_EQ(m_pDevice->CreatePixelShader(tokens.data(), &ps, static_cast<UINT>(tokens.size())), D3D_OK);
  std::string log;
  EXPECT_FALSE(D3D9CompileShader(ps, &log));
  EXPECT_NE(log.find("undefined_thing"), std::string::npos) << log;
  ps->Release();
}

}  // namespace
