// VariantProgramsGLTest.cpp -- every program of every kind's variant tables compiles and links on
// the OpenGL device (one test per kind, so that the kinds compile side by side).
#include <gtest/gtest.h>

#include <string>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

class VariantProgramsGL : public testing::TestWithParam<const FXVariantPlan_t*> {};

TEST_P(VariantProgramsGL, EveryProgramCompilesAndLinks) {
  D3D9SetBackend(D3D9_BACKEND_GL);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = 16;
  p.BackBufferHeight = 16;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  const FXVariantPlan_t* plan = GetParam();
  {
    for (int table = 0; table < 2; ++table) {
      for (int i = 0; i < plan->aiProgramCount[table]; ++i) {
        const FXVariantProgram_t& program = plan->apPrograms[table][i];
        const std::string name = std::string(plan->pName) + (table == 0 ? " vertex " : " pixel ") +
                                 std::to_string(i) +
                                 (program.pLabel ? std::string(" ") + program.pLabel : std::string());
        IUnknown* shader = nullptr;
        if (table == FX_VARIANT_VERTEX) {
          IDirect3DVertexShader9* vs = nullptr;
          ASSERT_EQ(device->CreateVertexShader(program.pTokens, &vs, program.uLength), D3D_OK) << name;
          shader = vs;
        } else {
          IDirect3DPixelShader9* ps = nullptr;
          ASSERT_EQ(device->CreatePixelShader(program.pTokens, &ps, program.uLength), D3D_OK) << name;
          shader = ps;
        }
        std::string log;
        EXPECT_TRUE(D3D9CompileShader(shader, &log)) << name << "\n" << log;
        shader->Release();
      }
    }
  }
  device->Release();
  d3d->Release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariantProgramsGL, testing::ValuesIn(test::VariantPlans()),
                         [](const testing::TestParamInfo<const FXVariantPlan_t*>& info) {
                           return std::string(info.param->pName);
                         });

}  // namespace
