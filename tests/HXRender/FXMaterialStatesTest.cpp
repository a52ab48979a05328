// FXMaterialStatesTest.cpp -- the render states of a material pass: culling, depth, alpha test,
// blending and fog.
#include <gtest/gtest.h>

#include "HXRender/FXGlobals.h"
#include "HXRender/FogParams.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

// Sets up a material, calls SetRenderStates with a pass and an opacity, and reads the resulting
// device states back. The expected values depend on the material's blend mode and flags, on its
// main texture, and on the global fog and shadow settings. Device states persist from one call to
// the next, so a state that a call leaves alone still shows its earlier value. Tests that change a
// global setting put it back at the end, since the fog check on a plain material relies on fog
// being off.
struct BlendCase_t {
  uint32_t blend;
  int pass;
  uint32_t alpha;
  DWORD enable;
  DWORD op, source, dest;
  DWORD zfunc;
  bool blackFog;
};

// The effective mode: 0 becomes 3 below opacity 255, then 2 after pass 0.
const BlendCase_t kBlendCases[] = {
    {0, 0, 255, FALSE, 0, 0, 0, D3DCMP_LESS, false},
    {0, 0, 254, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCMP_LESS, false},
    {0, 1, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DCMP_EQUAL, true},
    {0, 1, 100, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DCMP_EQUAL, true},
    {1, 0, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, D3DCMP_LESS, true},
    {2, 0, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DCMP_LESS, true},
    {3, 1, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCMP_EQUAL, false},
    {4, 0, 255, TRUE, D3DBLENDOP_REVSUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE, D3DCMP_LESS, true},
    {5, 0, 255, TRUE, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DCMP_LESS, true},
    {6, 0, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCMP_LESS, true},
    {6, 1, 255, TRUE, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCMP_LESS, true},
};

TEST_F(FXMaterialTest, BlendModesDepthAndFogFollowThePass) {
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = 1;
  // Any colour but black will do, so that the modes which force black fog can be told from those
  // which keep the scene's colour.
  fog.m_uColour = 0x00336699u;
  FXSetFog(&fog);
  FXMaterial_c* material = FXMaterialNew(4);
  for (const BlendCase_t& c : kBlendCases) {
    SCOPED_TRACE(testing::Message() << "blend " << c.blend << " pass " << c.pass << " alpha " << c.alpha);
    material->m_iBlend = c.blend;
    // Take the row with blend 0, pass 1 and opacity 100: the low opacity turns mode 0 into 3, then
    // the later pass turns that into 2, so the destination factor is ONE and not INVSRCALPHA.
    material->SetRenderStates(c.pass, c.alpha);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), c.enable);
    // With blending off the operation and factors have no effect, and the zeros in that row are
    // mere fillers.
    if (c.enable) {
      EXPECT_EQ(State(D3DRS_BLENDOP), c.op);
      EXPECT_EQ(State(D3DRS_SRCBLEND), c.source);
      EXPECT_EQ(State(D3DRS_DESTBLEND), c.dest);
    }
    EXPECT_EQ(State(D3DRS_ZFUNC), c.zfunc);
    EXPECT_EQ(State(D3DRS_FOGENABLE), c.pass == 0 ? TRUE : FALSE);
    EXPECT_EQ(State(D3DRS_FOGCOLOR), c.blackFog ? 0u : 0x00336699u);
    // Mode 6 writes depth only in pass 0.
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), c.blend == 6 && c.pass > 0 ? FALSE : TRUE);
  }
  // Modes 7 and above leave the blend states as they were.
  material->m_iBlend = 1;
  // Mode 1 leaves a known destination factor of ONE behind, which the call with mode 7 must not
  // disturb.
  material->SetRenderStates(0, 255);
  material->m_iBlend = 7;
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
  material->Release();
  FXSetFog(nullptr);
}

TEST_F(FXMaterialTest, CullingDepthWritesAndFogOffFollowTheFlags) {
  FXMaterial_c* material = FXMaterialNew(4);
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
  EXPECT_EQ(State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(FALSE));  // fog mode 0
  material->SetFlags(FX_FLAG_TWO_SIDED | FX_FLAG_NO_DEPTH_WRITE);
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
  EXPECT_EQ(State(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
  // Two-sided drawing turns culling off altogether and would hide the change of direction tested
  // next.
  material->SetFlags(0);
  // Drawing into the shadow map in shadow mode 2 turns the default culling round.
  FXEnableShadowMap(2);
  FXBeginDraw(true);
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
  // The shadow mode is still 2 here, so the mode alone doesn't flip the culling; drawing into the
  // map is needed as well.
  FXBeginDraw(false);
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CW));
  FXEnableShadowMap(0);
  material->Release();
}

TEST_F(FXMaterialTest, AlphaTestNeedsAMainTextureWithTheAlphaFlag) {
  FXMaterial_c* material = FXMaterialNew(4);
  material->SetRenderStates(0, 255);  // the default texture carries no alpha flag
  EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_ALWAYS));
  RenderTexture_c* cutout = test::MakeTexture(0x80FFFFFFu, true);
  material->SetTextureAt(0, cutout);
  material->SetRenderStates(0, 255);
  EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATER));
  EXPECT_EQ(State(D3DRS_ALPHAREF), 128u);
  material->SetRenderStates(0, 100);
  // The reference value shrinks with the opacity: 128 * 100 / 255 is about 50.2, stored as 50. A
  // fixed 128 would reject more and more pixels as the material fades.
  EXPECT_EQ(State(D3DRS_ALPHAREF), 50u);
  material->Release();
  cutout->Release();
}

}  // namespace
