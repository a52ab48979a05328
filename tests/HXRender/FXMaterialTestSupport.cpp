// FXMaterialTestSupport.cpp -- the started render layer of the material tests.
#include "tests/HXRender/FXMaterialTestSupport.h"

#include <cstring>

#include "HXRender/FXShaderTables.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "core/CallbackLists.h"
#include "core/ModuleQrnConfig.h"
#include "platform/crt/CrtRandom.h"

namespace test {

namespace {
// Starts the render layer on the null device for each material test and hands out shaders,
// textures and views of the cached state. Shaders made by the fixture are collected in one list
// shared by the whole process, and TearDown releases and empties it. A test therefore borrows
// these shaders, while the tables add references of their own.
std::vector<RenderObject_c*>& Created() {
  static std::vector<RenderObject_c*> created;
  return created;
}
}  // namespace

std::vector<DWORD> ShaderTokens(DWORD version, const std::string& text) {
  // Rounds the text plus its terminating zero up to whole tokens: 14 characters give (14 + 1 + 3)
  // / 4 = 4. The zero fill supplies the terminator and the padding.
  std::vector<DWORD> body((text.size() + 1 + 3) / 4, 0);
  // The comment's length counts the "GLSL" tag as well as the body, hence the + 1.
  std::memcpy(body.data(), text.data(), text.size());
  std::vector<DWORD> tokens{version, D3DSHADER_COMMENT(static_cast<DWORD>(body.size() + 1)),
                            static_cast<DWORD>(MAKEFOURCC('G', 'L', 'S', 'L'))};
  tokens.insert(tokens.end(), body.begin(), body.end());
  tokens.push_back(D3DSIO_END);
  return tokens;
}

AlphaTexture_c::AlphaTexture_c(int width, int height, const uint32_t* pixels, bool alpha)
    : RenderTexture_c(width, height, D3DFMT_A8R8G8B8, pixels, D3DPOOL_MANAGED, 3, 1) {
  m_bAlpha = alpha ? 1 : 0;
}

// The address of the parameter is valid only during this call, so the pixel has to be read while
// the texture is constructed.
RenderTexture_c* MakeTexture(uint32_t argb, bool alpha) { return new AlphaTexture_c(1, 1, &argb, alpha); }

std::vector<std::string>& FXMaterialTest::Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

void FXMaterialTest::SetUp() {
  RenderNullTest::SetUp();
  // The list is static and outlives a test, so messages of the previous one are dropped here.
  // Being static also lets the callback below reach it without capturing the fixture.
  Warnings().clear();
  g_WarningCallbacks.Add([](const char* text) { Warnings().push_back(text); });
  // The caps and the path name must be in place before RenderInit, which chooses the path from
  // them.
  D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  std::strcpy(g_EngineSettings.m_szRPath, "ps11");
  ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  ASSERT_EQ(RenderGetShadingPath(), 0);
  m_VertexTokens = ShaderTokens(D3DVS_VERSION(1, 1), "void main() { gl_Position = vec4(0.0); }");
  m_PixelTokens = ShaderTokens(D3DPS_VERSION(1, 1), "void main() {}");
  crt::srand(1);
}

void FXMaterialTest::TearDown() {
  // Table entries hold references besides those in Created(), so a shader goes away only after
  // both steps. The render layer is shut down last.
  FXReleaseShaderTables();  // the kinds' tables let their shaders go first
  for (RenderObject_c* object : Created()) RenderObjectRelease(object);
  Created().clear();
  RenderNullTest::TearDown();
}

void FXMaterialTest::SetPath(int path) {
  std::strcpy(g_EngineSettings.m_szRPath, RenderShadingPathName(path));
  RenderChooseShadingPath(&D3D9NullConfig().identifier, &D3D9NullConfig().caps);
  // Fails if the choice settles on a path other than the one asked for.
  ASSERT_EQ(RenderGetShadingPath(), path);
}

// A register is four floats, so c23 begins at float 92.
const float* FXMaterialTest::VertexRegister(int reg) { return RenderGetVertexShaderShadow() + 4 * reg; }
const float* FXMaterialTest::PixelRegister(int reg) { return RenderGetPixelShaderShadow() + 4 * reg; }

DWORD FXMaterialTest::State(D3DRENDERSTATETYPE state) { return RenderGetStateCache()->m_iRS[state]; }
DWORD FXMaterialTest::SamplerState(int stage, D3DSAMPLERSTATETYPE state) {
  return RenderGetStateCache()->m_iSMP[stage][state];
}
DWORD FXMaterialTest::StageState(int stage, D3DTEXTURESTAGESTATETYPE state) {
  return RenderGetStateCache()->m_iTSS[stage][state];
}

RenderVertexShader_c* FXMaterialTest::NewVertexShader() {
  RenderVertexShader_c* shader = RenderCreateVertexShader(m_VertexTokens.data(), false, 0, "test",
                                                          static_cast<uint32_t>(m_VertexTokens.size()));
  Created().push_back(shader);
  return shader;
}

RenderPixelShader_c* FXMaterialTest::NewPixelShader() {
  RenderPixelShader_c* shader = RenderCreatePixelShader(m_PixelTokens.data(), false, 0, "test",
                                                        static_cast<uint32_t>(m_PixelTokens.size()));
  Created().push_back(shader);
  return shader;
}

}  // namespace test
