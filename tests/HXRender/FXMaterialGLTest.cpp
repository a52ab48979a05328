// FXMaterialGLTest.cpp -- a material applied on the OpenGL device (Mesa, off-screen): with a small
// shader pair written to the diffuse kind's registers and stages, a lit, textured quad comes out
// in the colour the constants and the texture make.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

// World position through c15-c18, clip position through c0-c3, the sun through c9 on the normal
// matrix c19-c21; light c27, ambient c26; the diffuse coordinates through the rows c23-c24.
const char* const kVertexShader =
    "in vec4 v_POSITION0;\n"
    "in vec4 v_NORMAL0;\n"
    "in vec4 v_TEXCOORD0;\n"
    "void main() {\n"
    "  vec4 p = vec4(dot(c[15], v_POSITION0), dot(c[16], v_POSITION0), dot(c[17], v_POSITION0),\n"
    "                dot(c[18], v_POSITION0));\n"
    "  oPos = vec4(dot(c[0], p), dot(c[1], p), dot(c[2], p), dot(c[3], p));\n"
    "  vec3 n = vec3(dot(c[19], v_NORMAL0), dot(c[20], v_NORMAL0), dot(c[21], v_NORMAL0));\n"
    "  float sun = max(dot(n, -c[9].xyz), 0.0);\n"
    "  oD0 = vec4(sun * c[27].rgb + c[26].rgb, 1.0);\n"
    "  oT3 = vec4(dot(v_TEXCOORD0.xyz, c[24].xyz) + c[24].z, dot(v_TEXCOORD0.xyz, c[23].xyz) + c[24].w, 0.0, "
    "1.0);\n"
    "}\n";
// The diffuse map on stage 3 times the lit colour; the alpha of the draw in c1.w.
const char* const kPixelShader =
    "layout(binding = 3) uniform sampler2D s3;\n"
    "void main() {\n"
    "  vec4 t = texture(s3, oT3.xy);\n"
    "  oC0 = vec4(clamp(oD0.rgb * t.rgb, 0.0, 1.0), t.a * c[1].w);\n"
    "}\n";

struct Vertex_t {
  float x, y, z;
  float nx, ny, nz, nw;  // packed into 0..1: the scale-bias of the normal matrix unpacks it
  float u, v;            // times 2048
};

class FXMaterialGLTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderPresetMode_t preset = {64, 64, 1};
    RenderSetPresetMode(preset);
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }
};

TEST_F(FXMaterialGLTest, ADiffuseMaterialLightsAndTexturesAQuad) {
  std::vector<DWORD> vsTokens = test::ShaderTokens(D3DVS_VERSION(2, 0), kVertexShader);
  std::vector<DWORD> psTokens = test::ShaderTokens(D3DPS_VERSION(2, 0), kPixelShader);
  RenderVertexShader_c* vs =
      RenderCreateVertexShader(vsTokens.data(), true, 0, "test", static_cast<uint32_t>(vsTokens.size()));
  RenderPixelShader_c* ps =
      RenderCreatePixelShader(psTokens.data(), true, 0, "test", static_cast<uint32_t>(psTokens.size()));
  ASSERT_NE(vs, nullptr);
  ASSERT_NE(ps, nullptr);
  for (auto*& entry : FXMaterial_Diffuse_c::s_apVertexShaders) {
    vs->AddRef();
    entry = vs;
  }
  for (auto*& entry : FXMaterial_Diffuse_c::s_apPixelShaders) {
    ps->AddRef();
    entry = ps;
  }

  auto* material = static_cast<FXMaterial_Diffuse_c*>(FXMaterialNew(4));
  RenderTexture_c* texture = test::MakeTexture(0xFFCCFF80u);  // (0.8, 1.0, 0.5)
  material->SetTextureAt(0, texture);
  const float diffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  material->SetColor("cDiffuse", diffuse);
  material->SetColor("cLuminosity", black);
  material->SetFlags(FX_FLAG_TWO_SIDED);

  const float direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // shining away from the viewer
  const float light[3] = {1.0f, 0.5f, 0.25f};
  const float ambient[3] = {0.2f, 0.2f, 0.2f};
  FXSetLight(direction, light, ambient, 1.0f);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  FXSetViewMatrix(identity);
  FXSetProjectionMatrix(identity);
  FXMeshInstanceInfo_t instance = {};
  instance.m_fMeshScale = 1.0f;
  instance.m_pMatrices = &identity;
  instance.m_iMatrixCount = 1;

  const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                        {0, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_NORMAL, 0},
                                        {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                        D3DDECL_END()};
  auto* declaration = new RenderFormatDeclaration_c(elements);
  // The unit square: the object matrix's scale-bias maps it over the whole screen. The normal
  // (0, 0, -1) faces the viewer.
  const Vertex_t quad[] = {
      {0, 0, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024}, {1, 0, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024},
      {1, 1, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024}, {0, 0, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024},
      {1, 1, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024}, {0, 1, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f, 1024, 1024},
  };

  constexpr int kEdge = 16;
  RenderTarget_c* target = RenderCreateRenderTarget(kEdge, kEdge, D3DFMT_A8R8G8B8, false, false);
  RenderTarget_c* depth = RenderCreateRenderTarget(kEdge, kEdge, D3DFMT_D24S8, true, false);
  RenderSetRenderTarget(target, depth);
  D3DVIEWPORT9 viewport = {0, 0, kEdge, kEdge, 0.0f, 1.0f};
  RenderSetViewport(&viewport);
  RenderClear(1 | 2, 0xFF000000u, 1.0f, 0);
  RenderBeginScene();
  FXSetGlobalConstants();
  FXBeginDraw(false);
  FXSetObjectConstants(instance, false);
  declaration->Bind();
  FXApplyParams_t params = {};
  for (float& c : params.m_vColor) c = 1.0f;
  params.m_iAlpha = 255;
  ASSERT_TRUE(material->Apply(0, material->GetShaderKey(instance), params));
  ASSERT_EQ(g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(Vertex_t)), D3D_OK);
  RenderEndScene();

  RenderOffscreenSurface_c* copy = RenderCreateOffscreenSurface(kEdge, kEdge, D3DFMT_A8R8G8B8);
  ASSERT_EQ(g_pD3DDevice->GetRenderTargetData(target->GetSurface(), copy->GetSurface()), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(copy->GetSurface()->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t centre = static_cast<const uint32_t*>(locked.pBits)[(kEdge / 2) * locked.Pitch / 4 + kEdge / 2];
  copy->GetSurface()->UnlockRect();
  copy->Release();
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  target->Release();
  depth->Release();

  // Lit colour: the sun's (1, 0.5, 0.25) x 0.5 plus the ambient 0.2 x 0.5 = (0.6, 0.35, 0.225),
  // times the texel (0.8, 1.0, 0.5) = (0.48, 0.35, 0.1125). Tolerance 2 per channel.
  EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 122, 2);
  EXPECT_NEAR(static_cast<int>((centre >> 8) & 0xFF), 89, 2);
  EXPECT_NEAR(static_cast<int>(centre & 0xFF), 29, 2);

  FXReleaseShaderTables();
  declaration->Release();
  material->Release();
  texture->Release();
  vs->Release();
  ps->Release();
}

}  // namespace
