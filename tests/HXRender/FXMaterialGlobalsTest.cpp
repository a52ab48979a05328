// FXMaterialGlobalsTest.cpp -- the scene-wide material values in their registers: the frame
// constants, the per-object constants, and texture binding.
#include <gtest/gtest.h>

#include <cmath>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rscreen.h"
#include "HXRender/FogParams.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

void ExpectRegister(const float* actual, float x, float y, float z, float w, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_FLOAT_EQ(actual[0], x);
  EXPECT_FLOAT_EQ(actual[1], y);
  EXPECT_FLOAT_EQ(actual[2], z);
  EXPECT_FLOAT_EQ(actual[3], w);
}

// Every element differs, so a swapped row or column shows up in the comparison. With base 0,
// m[1][0] is 4 and m[0][1] is 1; uploaded transposed, the first register must read (0, 4, 8, 12),
// not (0, 1, 2, 3).
D3DXMATRIX Matrix(float base) {
  D3DXMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = base + 4.0f * r + c;
  return m;
}

// The setters gather the scene's values and FXSetGlobalConstants writes them out, so the registers
// are read after that call, and a changed value needs another call before it is checked.
TEST_F(FXMaterialTest, FrameConstantsLandInC0ToC14) {
  // The length is 2 and w is 7, so the expected c9 proves two things: xyz is normalized to (0, -1,
  // 0), and the caller's w does not reach the register. c9.w is 0.5 here and again for the
  // all-zero direction below.
  float direction[4] = {0.0f, -2.0f, 0.0f, 7.0f};
  float light[3] = {0.5f, 0.6f, 0.7f};
  float ambient[3] = {0.1f, 0.2f, 0.3f};
  FXSetLight(direction, light, ambient, 0.8f);
  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, -1.0f, -2.0f, -3.0f);  // a camera at (1, 2, 3)
  D3DXMATRIX projection;
  D3DXMatrixScaling(&projection, 2.0f, 3.0f, 4.0f);
  FXSetProjectionMatrix(projection);
  FXSetViewMatrix(view);
  D3DXMATRIX shadow = Matrix(0.0f);
  FXSetShadowMap(nullptr, &shadow);
  FogParams_t fog;
  FogParamsReset(&fog);
  // The expected constants make the fog linear in squared distance. 300 is 20 * 20 - 10 * 10, and
  // c12 gives -0.5/300 * d^2 + 350/300: at distance 10 that is (-50 + 350)/300 = 1, at distance 20
  // it is (-200 + 350)/300 = 0.5, the end factor. The extra distance of 50 gives c13 its 2500, so
  // -d^2/2500 + 1 reaches 0 at 50.
  fog.m_uMode = 1;
  fog.m_uColour = 0x00102030u;
  fog.m_fStart = 10.0f;
  fog.m_fEnd = 20.0f;
  fog.m_fEndFactor = 0.5f;
  fog.m_fExtra = 50.0f;
  FXSetFog(&fog);
  FXSetFramePair(0.25f, 0.75f);
  FXSetFrameVector(1.0f, 2.0f, 3.0f, 4.0f);
  FXSetGlobalConstants();

  // Row vectors are multiplied from the left, so the view comes first. The product's last row is
  // (-2, -6, -12, 1), and c0, its first column, is (2, 0, 0, -2). Transposing lets a shader get
  // one output coordinate from one dot product with one register.
  D3DXMATRIX vp;
  D3DXMatrixMultiply(&vp, &view, &projection);
  for (int column = 0; column < 4; ++column)
    ExpectRegister(VertexRegister(column), vp.m[0][column], vp.m[1][column], vp.m[2][column], vp.m[3][column],
                   "view-projection, one column a register");
  for (int column = 0; column < 4; ++column)
    ExpectRegister(VertexRegister(4 + column), shadow.m[0][column], shadow.m[1][column], shadow.m[2][column],
                   shadow.m[3][column], "the shadow matrix, stored transposed");
  // The z value of 1/512 holds until an object is set: FXSetObjectConstants replaces it with one
  // over the mesh's scale.
  ExpectRegister(VertexRegister(8), 0.0f, 1.0f, 1.0f / 512.0f, 2.0f, "c8");
  ExpectRegister(VertexRegister(9), 0.0f, -1.0f, 0.0f, 0.5f, "c9: the normalized direction");
  ExpectRegister(VertexRegister(10), 0.5f, 0.6f, 0.7f, 255.001f, "c10");
  ExpectRegister(VertexRegister(11), 1.0f, 2.0f, 3.0f, 1.0f / 2048.0f, "c11: the camera");
  ExpectRegister(VertexRegister(12), -0.5f / 300.0f, 350.0f / 300.0f, 0.5f, 0.0f, "c12: the fog's constants");
  ExpectRegister(VertexRegister(13), -1.0f / 2500.0f, 1.0f, 0.25f, 0.75f, "c13");
  ExpectRegister(VertexRegister(14), 1.0f, 2.0f, 3.0f, 4.0f, "c14");
  EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(State(D3DRS_FOGCOLOR), 0x00102030u);
  // The camera's own w is 1, whereas c11.w carries 1/2048, so the register is not a plain copy of
  // this vector.
  D3DXVECTOR4 camera = FXGetCameraPosition();
  EXPECT_FLOAT_EQ(camera.w, 1.0f);

  // A null shadow matrix is the identity; a zero direction, a fog range of 0 and fog mode 4 with
  // no end give finite registers.
  FXSetShadowMap(nullptr, nullptr);
  // Normalizing this would divide by a length of zero; the expected result is a zero direction
  // with w still 0.5.
  float zero[4] = {};
  FXSetLight(zero, light, ambient, 0.8f);
  fog.m_uMode = 4;
  fog.m_fEnd = 0.0f;
  fog.m_fExtra = 0.0f;
  FXSetFog(&fog);
  FXSetGlobalConstants();
  ExpectRegister(VertexRegister(4), 1.0f, 0.0f, 0.0f, 0.0f, "identity c4");
  ExpectRegister(VertexRegister(7), 0.0f, 0.0f, 0.0f, 1.0f, "identity c7");
  ExpectRegister(VertexRegister(9), 0.0f, 0.0f, 0.0f, 0.5f, "zero direction");
  // FLT_EQ checks above pin some registers; this sweep catches an infinity or NaN in the rest of
  // c0 to c14. A single division by a zero range or a zero length would show here.
  for (int reg = 0; reg < 15; ++reg)
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(VertexRegister(reg)[i])) << "c" << reg;
  // One over the squared extra distance has no value when that distance is 0, so the slope must
  // become 0 and the term stays constant.
  EXPECT_FLOAT_EQ(VertexRegister(13)[0], 0.0f);

  // Null fog behaves as mode 0: the render state goes off, and c12 has slope 0 and offset 1, which
  // gives a factor of 1 at any distance.
  FXSetFog(nullptr);
  FXSetGlobalConstants();
  EXPECT_EQ(State(D3DRS_FOGENABLE), static_cast<DWORD>(FALSE));
  ExpectRegister(VertexRegister(12), 0.0f, 1.0f, 1.0f, 0.0f, "fog mode 0");
}

// The two cases that must not upload come first, because they look for a register that has not
// been written. Once the full case has filled c19 and c20, that check would mean nothing.
TEST_F(FXMaterialTest, ShadowSamplingConstantsOnlyWithFourSamplesFromPath2) {
  g_EngineSettings.m_bRShadowmap4sample = 1;
  FXSetGlobalConstants();  // path 0
  // This value marks a register nothing has written yet, hence the exact comparison.
  EXPECT_EQ(PixelRegister(19)[0], 3.4028235e38f);
  SetPath(2);
  g_EngineSettings.m_bRShadowmap4sample = 0;
  FXSetGlobalConstants();
  EXPECT_EQ(PixelRegister(19)[0], 3.4028235e38f);
  g_EngineSettings.m_bRShadowmap4sample = 1;
  FXSetGlobalConstants();
  // The size is read from the renderer, not assumed, and the fatal assertion stops the test before
  // 1/s can divide by zero. For a size of 1024, c19 would hold steps of 1/1024 and c20.x would be
  // 1024.
  float s = static_cast<float>(GetShadowMapSize());
  ASSERT_GT(s, 0.0f);
  ExpectRegister(PixelRegister(19), 1.0f / s, 0.0f, 1.0f / s, 0.0f, "c19");
  ExpectRegister(PixelRegister(20), s, 0.0f, 0.0f, 0.5f, "c20");
}

TEST_F(FXMaterialTest, SkinnedUploadsSkipBonesOutsideTheMask) {
  D3DXMATRIX bones[3];
  // The bones sit at x = 10, 20 and 30, so the translation found in a register tells which bone
  // landed there.
  for (int i = 0; i < 3; ++i) D3DXMatrixTranslation(&bones[i], 10.0f * (i + 1), 0.0f, 0.0f);
  FXMeshInstanceInfo_t instance = {};
  instance.m_iMeshFlags = FX_MESH_BONE_MATRICES;
  instance.m_fMeshScale = 4.0f;
  instance.m_pMatrices = bones;
  instance.m_iMatrixCount = 3;
  // Bits 0 and 2 are set. Bones that pass are packed without gaps, four registers each from c48,
  // so bone 2 takes the second slot, c52, and not c56. A shader's bone index therefore counts the
  // set bits, not the entries of the matrix array.
  instance.m_iBoneMask = 0b101;
  Recording().Reset();
  FXSetObjectConstants(instance, false);
  // Bone 0 at c48-c51, bone 2 at c52-c55: the translation rides in the fourth register.
  ExpectRegister(VertexRegister(51), 10.0f, 0.0f, 0.0f, 1.0f, "bone 0");
  ExpectRegister(VertexRegister(55), 30.0f, 0.0f, 0.0f, 1.0f, "bone 2");
  // S doubles a coordinate and subtracts 1, which takes 0..1 to -1..1. The bone has no rotation,
  // so S's first column comes through unchanged, and the bone's translation stays out of it in
  // c51.
  ExpectRegister(VertexRegister(48), 2.0f, 0.0f, 0.0f, -1.0f, "S x R(B), first column");
  // A third slot would start here; its untouched value proves that exactly two bones went up.
  EXPECT_EQ(VertexRegister(56)[0], 3.4028235e38f);
  ExpectRegister(VertexRegister(8), 0.0f, 1.0f, 0.25f, 2.0f, "c8 with the mesh scale");

  // A zero mesh scale does not divide by zero.
  instance.m_fMeshScale = 0.0f;
  // The shadow form is used as well as the zero scale, so the finite checks cover both the bone
  // registers and the reciprocal in c8.z.
  FXSetObjectConstants(instance, true);
  for (int reg = 48; reg < 56; ++reg)
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(VertexRegister(reg)[i]));
  EXPECT_TRUE(std::isfinite(VertexRegister(8)[2]));
}

TEST_F(FXMaterialTest, RigidObjectsGetTheirWorldAndNormalMatrices) {
  D3DXMATRIX world;
  D3DXMatrixScaling(&world, 2.0f, 2.0f, 2.0f);
  // D3DX matrices keep the translation in the fourth row, so writing _41 to _43 leaves the scale
  // of 2 on the diagonal intact.
  world._41 = 5.0f;
  world._42 = 6.0f;
  world._43 = 7.0f;
  FXMeshInstanceInfo_t instance = {};
  instance.m_fMeshScale = 1.0f;
  instance.m_pMatrices = &world;
  instance.m_iMatrixCount = 1;
  FXSetObjectConstants(instance, false);
  // S's first column (2, 0, 0, -1) times the world's scale of 2 gives (4, 0, 0, -2). The normal
  // matrix below divides that scale out again.
  ExpectRegister(VertexRegister(15), 4.0f, 0.0f, 0.0f, -2.0f, "F(W), c15");
  ExpectRegister(VertexRegister(18), 5.0f, 6.0f, 7.0f, 1.0f, "F(W), the translation");
  // transpose(S x R(W)) / |row 0 of R(W)| = S x 2 / 2.
  ExpectRegister(VertexRegister(19), 2.0f, 0.0f, 0.0f, -1.0f, "normal matrix");
  // A split mesh gets a plain transposed world matrix without S. Its translation moves from c18
  // into the w components, so c15.w is 5 and c18 becomes (0, 0, 0, 1). A shader written for one
  // layout misreads the other.
  instance.m_iMeshFlags = FX_MESH_SPLIT;
  FXSetObjectConstants(instance, false);
  ExpectRegister(VertexRegister(18), 0.0f, 0.0f, 0.0f, 1.0f, "transpose(W), fourth column");
  ExpectRegister(VertexRegister(15), 2.0f, 0.0f, 0.0f, 5.0f, "transpose(W), first column");
}

TEST_F(FXMaterialTest, TexturesBindWithTheirAddressingFilteringAndProjection) {
  RenderTexture_c* texture = test::MakeTexture(0xFFFFFFFFu);
  RenderTexture_c* shadowMap = test::MakeTexture(0xFFFFFFFFu);
  // FXBindTexture treats this texture differently from the first one because it is the scene's
  // current shadow map, so it must be set before the binds below.
  FXSetShadowMap(shadowMap, nullptr);
  FXBindTexture(2, texture, FX_ADDRESS_CLAMP, true);
  EXPECT_EQ(RenderGetBoundTexture(2), texture);
  EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
  EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSW), static_cast<DWORD>(D3DTADDRESS_CLAMP));
  EXPECT_EQ(SamplerState(2, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  EXPECT_EQ(StageState(2, D3DTSS_TEXTURETRANSFORMFLAGS), 0u);
  // The same texture goes to the same stage again with other arguments: the sampler states must
  // follow even though the binding itself does not change.
  FXBindTexture(2, texture, FX_ADDRESS_WRAP, false);
  EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_WRAP));
  EXPECT_EQ(SamplerState(2, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_POINT));

  // The lookup texture is always clamped.
  FXBindTexture(1, FXGetLookupTexture(), FX_ADDRESS_WRAP, true);
  EXPECT_EQ(SamplerState(1, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));

  // The shadow map: projected and filtered (with four samples) on path 0, point-sampled and not
  // projected on path 2.
  g_EngineSettings.m_bRShadowmap4sample = 1;
  // Point filtering is asked for, yet linear is expected: for the shadow map the path and the
  // four-sample setting decide, not the argument.
  FXBindTexture(0, shadowMap, FX_ADDRESS_WRAP, false);
  EXPECT_EQ(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS),
            static_cast<DWORD>(D3DTTFF_COUNT4 | D3DTTFF_PROJECTED));
  EXPECT_EQ(SamplerState(0, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
  SetPath(2);
  // The reverse case: linear is asked for and path 2 still gets point sampling, with the
  // projection flag cleared from the earlier bind of this stage.
  FXBindTexture(0, shadowMap, FX_ADDRESS_WRAP, true);
  EXPECT_EQ(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), 0u);
  EXPECT_EQ(SamplerState(0, D3DSAMP_MAGFILTER), static_cast<DWORD>(D3DTEXF_POINT));

  // A null texture binds nothing.
  Recording().Reset();
  FXBindTexture(3, nullptr, FX_ADDRESS_WRAP, true);
  EXPECT_EQ(Count(D3D9CALL_SetTexture), 0);
  EXPECT_EQ(Count(D3D9CALL_SetSamplerState), 0);
  // The shadow map is a scene-wide setting, so it is cleared before the references go, and does
  // not carry over into another test.
  FXSetShadowMap(nullptr, nullptr);
  texture->Release();
  shadowMap->Release();
}

}  // namespace

namespace {

TEST_F(FXMaterialTest, ShadowPassesCarryTheViewProjectionOnPaths0And1) {
  D3DXMATRIX vp;
  // A uniform scale of 3 with w left at 1 is easy to spot: a register that contains the
  // view-projection is three times the one that does not.
  D3DXMatrixScaling(&vp, 3.0f, 3.0f, 3.0f);
  FXSetViewProjMatrix(vp);
  D3DXMATRIX bone;
  D3DXMatrixIdentity(&bone);
  FXMeshInstanceInfo_t skinned = {};
  skinned.m_iMeshFlags = FX_MESH_BONE_MATRICES;
  skinned.m_fMeshScale = 2.0f;
  skinned.m_pMatrices = &bone;
  skinned.m_iMatrixCount = 1;
  skinned.m_iBoneMask = 1;
  // Path 0: transpose(S x B x VP), S's first column (2, 0, 0, -1) scaled by 3.
  FXSetObjectConstants(skinned, true);
  ExpectRegister(VertexRegister(48), 6.0f, 0.0f, 0.0f, -3.0f, "path 0, bone 0");
  SetPath(2);
  FXSetObjectConstants(skinned, true);
  ExpectRegister(VertexRegister(48), 2.0f, 0.0f, 0.0f, -1.0f, "path 2, bone 0: transpose(S x B)");

  // A rigid mesh's shadow form: transpose(S x W x VP), every element over the mesh's scale.
  FXMeshInstanceInfo_t rigid = skinned;
  // The copy keeps the identity matrix and the scale of 2, so W drops out of the expected values.
  // The path is still 2, which shows that the rigid form includes the view-projection there too,
  // unlike the bones.
  rigid.m_iMeshFlags = 0;
  FXSetObjectConstants(rigid, true);
  // S's first column times 3 is (6, 0, 0, -3), and over the scale of 2 it becomes (3, 0, 0, -1.5).
  // The fourth column is divided as well, 1 / 2 = 0.5, so the division by w cancels the scale and
  // the projected position is unchanged.
  ExpectRegister(VertexRegister(19), 3.0f, 0.0f, 0.0f, -1.5f, "rigid shadow c19");
  ExpectRegister(VertexRegister(22), 0.0f, 0.0f, 0.0f, 0.5f, "rigid shadow c22");
  FXSetViewProjMatrix(FXGetViewMatrix());
}

}  // namespace
