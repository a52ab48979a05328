// VariantProgramsGLTest.cpp -- every program of every kind's variant tables compiles and links on
// the OpenGL device (one test per kind, so that the kinds compile side by side).
#include <gtest/gtest.h>

#include <string>

#include "HXRender/rmode.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantTestSupport.h"

namespace {

// Creates every vertex and pixel program of a variant plan on the Direct3D 9 device and has each
// one compiled, one test instance per plan. The parameter is a plan pointer from
// test::VariantPlans(), and the instantiation at the end names each instance after its plan. A
// program passes through two stages: the device makes a shader object from its tokens, then
// D3D9CompileShader compiles that object and hands back a log for the failure message.
class VariantProgramsGL : public test::VariantGLTest,
                          public testing::WithParamInterface<const FXVariantPlan_t*> {};

TEST_P(VariantProgramsGL, EveryProgramCompilesAndLinks) {
  ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  const FXVariantPlan_t* plan = GetParam();
  for (int table = 0; table < 2; ++table) {
    for (int i = 0; i < plan->aiProgramCount[table]; ++i) {
      const FXVariantProgram_t& program = plan->apPrograms[table][i];
      // Names the program in failure messages: index 2 of the pixel table in a plan called K gives
      // "K pixel 2", followed by the label if there is one.
      const std::string name = std::string(plan->pName) + (table == 0 ? " vertex " : " pixel ") +
                               std::to_string(i) +
                               (program.pLabel ? std::string(" ") + program.pLabel : std::string());
      IUnknown* shader = nullptr;
      if (table == FX_VARIANT_VERTEX) {
        IDirect3DVertexShader9* vs = nullptr;
        ASSERT_EQ(g_pD3DDevice->CreateVertexShader(program.pTokens, &vs, program.uLength), D3D_OK) << name;
        shader = vs;
      } else {
        IDirect3DPixelShader9* ps = nullptr;
        ASSERT_EQ(g_pD3DDevice->CreatePixelShader(program.pTokens, &ps, program.uLength), D3D_OK) << name;
        shader = ps;
      }
      std::string log;
      // A failed compile doesn't end the test, so the shader is still released and the remaining
      // programs are tried. A failed creation above does end it, as there is no object to compile.
      EXPECT_TRUE(D3D9CompileShader(shader, &log)) << name << "\n" << log;
      shader->Release();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariantProgramsGL, testing::ValuesIn(test::VariantPlans()),
                         [](const testing::TestParamInfo<const FXVariantPlan_t*>& info) {
                           // GoogleTest accepts only unique names of letters, digits and
                           // underscores here, so each pName must keep to that.
                           return std::string(info.param->pName);
                         });

}  // namespace
