// BuiltinShadersGLTest.cpp -- every built-in shader compiles and links on the OpenGL device.
#include <gtest/gtest.h>

#include "HXRender/rshaders_builtin.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Control.h"

namespace {

TEST(BuiltinShadersGL, EveryShaderCompiles) {
  D3D9SetBackend(D3D9_BACKEND_GL);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = 64;
  p.BackBufferHeight = 64;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  for (int i = 1; i < RENDER_BUILTIN_VERTEX_SHADERS; ++i) {
    const RenderBuiltinShader_t& s = g_aRenderBuiltinVertexShaders[i];
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(device->CreateVertexShader(s.pTokens, &shader, *s.pLength), D3D_OK) << s.pName;
    std::string log;
    EXPECT_TRUE(D3D9CompileShader(shader, &log)) << s.pName << "\n" << log;
    shader->Release();
  }
  for (int i = 1; i < RENDER_BUILTIN_PIXEL_SHADERS; ++i) {
    const RenderBuiltinShader_t& s = g_aRenderBuiltinPixelShaders[i];
    if (!s.pTokens) continue;
    IDirect3DPixelShader9* shader = nullptr;
    ASSERT_EQ(device->CreatePixelShader(s.pTokens, &shader, *s.pLength), D3D_OK) << s.pName;
    std::string log;
    EXPECT_TRUE(D3D9CompileShader(shader, &log)) << s.pName << "\n" << log;
    shader->Release();
  }
  device->Release();
  d3d->Release();
}

}  // namespace
