// FXMaterialTestSupport.h -- a started render layer for the material tests, with shader streams,
// textures and warnings to look at.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace test {

// A shader token stream: version, one "GLSL" comment with the text, the end token.
std::vector<DWORD> ShaderTokens(DWORD version, const std::string& text);

// A texture made from pixels that carries the texture lists' alpha flag.
class AlphaTexture_c : public RenderTexture_c {
 public:
  AlphaTexture_c(int width, int height, const uint32_t* pixels, bool alpha);
};
// A 1x1 texture of one colour, with one reference.
RenderTexture_c* MakeTexture(uint32_t argb, bool alpha = false);

// The render layer started on the null device of a shader-model-3 card on a shading path.
class FXMaterialTest : public RenderNullTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Chooses the shading path (0-4) by "r_path"; the kinds' tables are built again for it.
  static void SetPath(int path);
  // Every warning since SetUp.
  static std::vector<std::string>& Warnings();
  // The vertex and pixel shadow registers.
  static const float* VertexRegister(int reg);
  static const float* PixelRegister(int reg);
  // A cached render state (the cache keeps what was last set).
  static DWORD State(D3DRENDERSTATETYPE state);
  static DWORD SamplerState(int stage, D3DSAMPLERSTATETYPE state);
  static DWORD StageState(int stage, D3DTEXTURESTAGESTATETYPE state);

  // Shader objects for the kinds' tables, released at TearDown.
  RenderVertexShader_c* NewVertexShader();
  RenderPixelShader_c* NewPixelShader();

 private:
  std::vector<DWORD> m_VertexTokens;
  std::vector<DWORD> m_PixelTokens;
};

// Puts the shader at the index of a table (the table takes its own reference).
template <typename Shader_t, int N>
void PutShader(Shader_t* (&table)[N], int index, Shader_t* shader) {
  ASSERT_GE(index, 0);
  ASSERT_LT(index, N);
  RenderObjectRelease(table[index]);
  shader->AddRef();
  table[index] = shader;
}

}  // namespace test
