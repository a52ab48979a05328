// FXMaterialKindsTest.cpp -- per pass each mesh kind names its registers, uploads its constants
// and binds its textures to the stages of its layout.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

// A plain aggregate, so the expected values can be built in braces and its array passed straight
// to setters that take a float pointer.
struct V4 {
  float v[4];
};
// Component by component, w included: the alpha of a product is the product of the alphas. Where a
// register carries A instead, the case says so through WithW.
V4 Mul(V4 a, V4 b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]}}; }
V4 Add(V4 a, V4 b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}}; }
V4 Scale(V4 a, float s) { return {{a.v[0] * s, a.v[1] * s, a.v[2] * s, a.v[3] * s}}; }
V4 WithW(V4 a, float w) { return {{a.v[0], a.v[1], a.v[2], w}}; }

// The inputs of every case.
const V4 kLight = {{0.5f, 0.75f, 0.25f, 1.0f}};
// The light and the ambient colour have a w of 1, so they leave the alpha of the terms below
// unchanged.
const V4 kAmbient = {{0.25f, 0.5f, 0.125f, 1.0f}};
const V4 kColor = {{1.0f, 0.5f, 0.25f, 0.5f}};  // the draw colour C
const uint32_t kAlpha = 51;                     // A = 0.2
// The alpha is given to Apply as a byte and reaches the registers as a fraction: 51 / 255 = 0.2.
const float kA = 51.0f / 255.0f;
const V4 kLuminosity = {{0.1f, 0.2f, 0.3f, 0.4f}};
const V4 kDiffuse = {{0.2f, 0.4f, 0.6f, 0.8f}};
const V4 kSpecular = {{1.0f, 0.5f, 0.25f, 0.125f}};
const V4 kEnv = {{0.3f, 0.6f, 0.9f, 0.7f}};
const V4 kScroll = {{0.9f, 0.8f, 0.7f, 0.6f}};
const V4 kSolid = {{0.15f, 0.25f, 0.35f, 0.45f}};
const float kShadowTransp = 0.5f;  // with a light shadow factor of 1: s = 0.25
// The last two components add up to 1: 0.75 is 1 - s with s = 0.25.
const V4 kS = {{0.0f, 1.0f, 0.75f, 0.25f}};
const float kTexScale = 2.0f;

// Comes to (0.2, 0.2, 0.15, 0.4). The draw colour is applied here on the CPU, so a shader receives
// the finished product.
V4 TermD() { return Mul(kDiffuse, kColor); }
// The luminosity is added before the draw colour is applied, so the colour tints it too. In x that
// is (0.1 + 0.25 * 0.2) * 1 = 0.15, and in w (0.4 + 1 * 0.8) * 0.5 = 0.6; the result is not
// clamped on the way.
V4 TermT() { return Mul(Add(kLuminosity, Mul(kAmbient, kDiffuse)), kColor); }
// Comes to (0.1, 0.15, 0.0375, 0.4); bump kinds replace this w with A, while the lit kinds keep
// it.
V4 TermE() { return Mul(Mul(kLight, kDiffuse), kColor); }
// The diffuse colour has no part in this: in x it is 1 * 0.5 * 1 = 0.5.
V4 TermP() { return Mul(Mul(kSpecular, kLight), kColor); }
V4 ZA() { return {{0.0f, 0.0f, 0.0f, kA}}; }

// A texgen whose rows tell it apart: U = k (1, 2, 3, 4), V = k (5, 6, 7, 8).
FXTexGen_t Texgen(float k) {
  // With k = 10, U is (10, 20, 30, 40) and V is (50, 60, 70, 80). No value occurs twice, so
  // swapping U with V or mixing up components fails the comparison.
  FXTexGen_t t = {};
  for (int i = 0; i < 4; ++i) {
    t.m_vRowU[i] = k * (1.0f + i);
    t.m_vRowV[i] = k * (5.0f + i);
  }
  t.m_iType = 2;  // static rows
  return t;
}
V4 RowU(float k) { return {{k, 2 * k, 3 * k, 4 * k}}; }
V4 RowV(float k) { return {{5 * k, 6 * k, 7 * k, 8 * k}}; }
// Powers of ten keep the four texgens apart: diffuse rows use 1 to 8, mixed 10 to 80, specular 100
// to 800 and scroll 1000 to 8000. A register filled from the wrong texgen cannot match by chance.
const float kTgDiffuse = 1.0f, kTgMixed = 10.0f, kTgSpecular = 100.0f, kTgScroll = 1000.0f;

// Vertex and pixel constants are numbered separately, so c0 of one is not c0 of the other; the
// flag picks the set.
struct Register_t {
  bool pixel;
  int reg;
  V4 value;
};

// What one pass of one kind must leave behind. A register number of -1 means the kind has no such
// constants. The list of constants names just the registers to compare, whereas the stage map is
// complete: of stages 0 to 3, one that is not in it must stay unbound.
struct KindCase_t {
  int kind;
  int path;
  int pass;
  int registers[3];  // bone, omni, omni range
  std::vector<Register_t> constants;
  std::map<int, std::string> stages;  // stage: parameter name, or "shadow", "cube", "lookup"
};

// The vectors shared by several kinds are built first and the table is put together from them. A
// change to one of them changes the expectation for each kind that uses it, so a difference in a
// single kind belongs in that kind's own row.
std::vector<KindCase_t> Cases() {
  // The V rows come before the U rows, and the two texgens alternate. The lit and specular layouts
  // below also put V first, but keep the two rows of a texgen together.
  const V4 bumpPass[] = {RowV(kTgDiffuse), RowV(kTgMixed), RowU(kTgDiffuse), RowU(kTgMixed)};
  std::vector<Register_t> bump0 = {{false, 23, bumpPass[0]},
                                   {false, 24, bumpPass[1]},
                                   {false, 25, bumpPass[2]},
                                   {false, 26, bumpPass[3]},
                                   {true, 0, kS},
                                   {false, 27, TermD()},
                                   {false, 28, TermT()},
                                   {true, 1, WithW(TermE(), kA)},
                                   {true, 2, TermP()}};
  // The second pass weights the environment colour by A in all four components, so kEnv times 0.2
  // is (0.06, 0.12, 0.18, 0.14).
  std::vector<Register_t> reflect1 = {
      {false, 23, RowV(kTgMixed)}, {false, 24, RowU(kTgMixed)}, {false, 25, Scale(kEnv, kA)}};
  std::map<int, std::string> bumpStages = {{0, "shadow"}, {1, "texMixed"}, {2, "cube"}, {3, "texDiffuse"}};
  std::vector<Register_t> lit = {{false, 23, RowV(kTgDiffuse)},
                                 {false, 24, RowU(kTgDiffuse)},
                                 {false, 25, TermD()},
                                 {false, 26, TermT()},
                                 {false, 27, TermE()}};
  // Both arguments are copies, so extending one leaves the shared vector unchanged for the rows
  // after it.
  auto with = [](std::vector<Register_t> a, std::vector<Register_t> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Seven registers, c23 to c29, fill the space right up to the omni lights at c30. There is no
  // room for another constant in this layout without moving the lights.
  std::vector<Register_t> specular = {{false, 23, RowV(kTgDiffuse)},
                                      {false, 24, RowU(kTgDiffuse)},
                                      {false, 25, RowV(kTgSpecular)},
                                      {false, 26, RowU(kTgSpecular)},
                                      {false, 27, TermD()},
                                      {false, 28, TermT()},
                                      {false, 29, TermE()}};
  // The threshold is a byte value brought to the 0..1 range, about 0.502, and travels in w.
  V4 cut = {{0.0f, 0.0f, 0.0f, 128.0f / 255.0f}};
  // Some rows differ by path or pass. Kind 17 uploads its solid colour and binds the lookup
  // texture on path 1, but on path 2 it uploads the cut value and binds the diffuse texture alone.
  // Kind 21 binds the shadow map in pass 0 and the environment textures in pass 1. Kinds 14 and 15
  // have both texgen rows multiplied by fTexScale, so a V row of 5 is expected as 10.
  return {
      {0, 0, 0, {48, 30, 46}, bump0, bumpStages},
      {1, 2, 0, {48, 30, 46}, bump0, bumpStages},
      {1, 2, 1, {48, 30, 46}, reflect1, {{0, "texMixed"}, {1, "texMixed"}, {2, "texMixed"}, {3, "texEnv"}}},
      {2, 0, 1, {48, 30, 46}, reflect1, {{0, "texEnv"}, {1, "texEnvmask"}}},
      {3, 3, 0, {48, -1, -1}, {{true, 0, cut}}, {{0, "texDiffuse"}}},
      {4,
       0,
       0,
       {48, 30, 46},
       with(lit, {{true, 0, kS}, {true, 1, ZA()}}),
       {{0, "shadow"}, {3, "texDiffuse"}}},
      {5,
       4,
       0,
       {48, -1, -1},
       {{false, 23, RowV(kTgDiffuse)}, {false, 24, RowU(kTgDiffuse)}, {false, 25, WithW(TermD(), kA)}},
       {{3, "texDiffuse"}}},
      {6,
       1,
       0,
       {-1, -1, -1},
       {{false, 23, RowV(kTgDiffuse)},
        {false, 24, RowU(kTgDiffuse)},
        {false, 25, TermD()},
        {true, 0, kEnv},
        {true, 1, ZA()}},
       {{1, "texEnvmask"}, {2, "texEnv"}, {3, "texDiffuse"}}},
      {7,
       0,
       0,
       {48, 30, 46},
       with(lit, {{true, 0, kS}, {true, 1, ZA()}}),
       {{0, "shadow"}, {1, "texDetail"}, {3, "texDiffuse"}}},
      {8,
       0,
       0,
       {48, 30, 46},
       with(lit, {{true, 0, kEnv}, {true, 1, kS}, {true, 2, ZA()}}),
       {{0, "shadow"}, {2, "texEnv"}, {3, "texDiffuse"}}},
      {9,
       0,
       0,
       {48, -1, -1},
       {{false, 23, RowV(kTgMixed)},
        {false, 24, kEnv},
        {false, 25, RowU(kTgMixed)},
        {false, 26, WithW(TermD(), kA)}},
       {{0, "texMixed"}, {1, "texMixed"}, {2, "texMixed"}, {3, "texEnv"}}},
      {10,
       0,
       0,
       {48, 30, 46},
       with(lit, {{true, 0, kEnv}, {true, 1, kS}, {true, 2, ZA()}}),
       {{0, "shadow"}, {1, "texEnvmask"}, {2, "texEnv"}, {3, "texDiffuse"}}},
      {11,
       0,
       0,
       {48, -1, -1},
       {{false, 23, Add(kLuminosity, Mul(kAmbient, kDiffuse))},
        {false, 24, RowV(kTgDiffuse)},
        {false, 25, RowU(kTgDiffuse)},
        {false, 26, {{0.05f, 0.0f, 0.0f, 0.0f}}},
        {false, 27, Mul(kSpecular, kLight)},
        {false, 28, Mul(kLight, kDiffuse)},
        {true, 0, kEnv},
        {true, 1, ZA()}},
       {{0, "texBase"}, {1, "texGloss"}, {2, "texEnv"}}},
      {14,
       0,
       0,
       {48, -1, -1},
       {{false, 23, Scale(RowV(kTgDiffuse), kTexScale)},
        {false, 24, Scale(RowU(kTgDiffuse), kTexScale)},
        {true, 0, WithW(kDiffuse, kA)}},
       {{0, "texDiffuse"}, {1, "texDiffuse"}}},
      {15,
       0,
       0,
       {48, -1, -1},
       {{false, 23, Scale(RowV(kTgScroll), kTexScale)},
        {false, 24, Scale(RowU(kTgScroll), kTexScale)},
        {true, 0, kDiffuse},
        {true, 1, kEnv},
        {true, 2, WithW(kScroll, kA)}},
       {{0, "texScroll"}, {1, "texDiffuse"}, {2, "texEnv"}}},
      {16,
       0,
       0,
       {48, -1, -1},
       {{false, 23, RowV(kTgDiffuse)}, {false, 24, RowU(kTgDiffuse)}, {true, 0, WithW(kDiffuse, kA)}},
       {{0, "texDiffuse"}, {1, "texAlpha"}}},
      {17, 1, 0, {48, -1, -1}, {{true, 0, kSolid}}, {{0, "texDiffuse"}, {1, "lookup"}}},
      {17, 2, 0, {48, -1, -1}, {{true, 0, cut}}, {{0, "texDiffuse"}}},
      {18, 0, 0, {48, -1, -1}, {{true, 0, kSolid}}, {{0, "texDiffuse"}}},
      {19,
       0,
       0,
       {48, 30, 46},
       with(specular, {{true, 0, kS}, {true, 1, WithW(TermP(), kA)}}),
       {{0, "shadow"}, {1, "texSpecular"}, {3, "texDiffuse"}}},
      {20,
       0,
       0,
       {48, 30, 46},
       with(specular, {{true, 0, kEnv}, {true, 1, kS}, {true, 2, WithW(TermP(), kA)}}),
       {{0, "shadow"}, {1, "texSpecular"}, {2, "texEnv"}, {3, "texDiffuse"}}},
      {21,
       0,
       0,
       {48, 30, 46},
       with(specular, {{true, 0, kS}, {true, 1, WithW(TermP(), kA)}}),
       {{0, "shadow"}, {1, "texSpecular"}, {3, "texDiffuse"}}},
      {21,
       0,
       1,
       {48, 30, 46},
       {{false, 23, RowV(kTgSpecular)}, {false, 24, RowU(kTgSpecular)}, {false, 25, Scale(kEnv, kA)}},
       {{0, "texEnv"}, {1, "texEnvmask"}}},
  };
}

// Sets every parameter the cases read, and a texture of its own in every plain slot.
void Fill(FXMaterial_c* material, std::vector<RenderTexture_c*>* textures) {
  // The same names are set on a material of any kind, so one function serves the whole table; the
  // results of the calls are not looked at.
  material->SetColor("cLuminosity", kLuminosity.v);
  material->SetColor("cDiffuse", kDiffuse.v);
  material->SetColor("cSpecular", kSpecular.v);
  material->SetColor("cEnv", kEnv.v);
  material->SetColor("cScroll", kScroll.v);
  material->SetColor("cColor", kSolid.v);
  material->SetFloat("fShadowTransp", kShadowTransp);
  material->SetFloat("fTexScale", kTexScale);
  material->SetTexGen("tgDiffuse", Texgen(kTgDiffuse));
  material->SetTexGen("tgMixed", Texgen(kTgMixed));
  material->SetTexGen("tgSpecular", Texgen(kTgSpecular));
  material->SetTexGen("tgScroll", Texgen(kTgScroll));
  for (int i = 0; i < material->GetParamCount(); ++i) {
    FXMap_t* slot = material->GetParamTexture(i);
    // Parameters without a texture slot return null and are passed over, as are slots in source
    // mode, which keep whatever texture they have.
    if (!slot || slot->m_iMode == FX_MAP_SOURCE) continue;
    // A separate object for each slot is what lets the test tell the stages apart, since bindings
    // are compared by pointer. The vector holds the reference from MakeTexture, and the caller has
    // to release it.
    textures->push_back(test::MakeTexture(0xFF000000u | static_cast<uint32_t>(i)));
    material->SetTextureAt(i, textures->back());
  }
}

// Fills the gaps in a kind's two tables and leaves entries that already hold a shader. The whole
// table is covered, so Apply finds a variant whatever the path, pass or key, as long as the index
// is in range.
template <typename Kind_t>
void FillTables(RenderVertexShader_c* vs, RenderPixelShader_c* ps) {
  for (auto*& entry : Kind_t::s_apVertexShaders) {
    if (!entry) {
      // One shader is shared by many entries and each entry holds a reference of its own. Without
      // the AddRef, emptying the table would release the object more often than it was referenced.
      vs->AddRef();
      entry = vs;
    }
  }
  for (auto*& entry : Kind_t::s_apPixelShaders) {
    if (!entry) {
      ps->AddRef();
      entry = ps;
    }
  }
}

// Calling this again is harmless: once the tables are full, the next call finds no empty entry and
// the shaders passed to it are not used. A new kind has to be added here before it gets a row in
// Cases, or its Apply finds no variant.
void FillAllTables(RenderVertexShader_c* vs, RenderPixelShader_c* ps) {
  FillTables<FXMaterial_BumpSpecular_c>(vs, ps);
  FillTables<FXMaterial_BumpSpecularEnvbump_c>(vs, ps);
  FillTables<FXMaterial_BumpSpecularEnvmask_c>(vs, ps);
  FillTables<FXMaterial_depth_c>(vs, ps);
  FillTables<FXMaterial_Diffuse_c>(vs, ps);
  FillTables<FXMaterial_DiffuseColor_c>(vs, ps);
  FillTables<FXMaterial_DiffuseColorEnvmask_c>(vs, ps);
  FillTables<FXMaterial_DiffuseDetail_c>(vs, ps);
  FillTables<FXMaterial_DiffuseEnv_c>(vs, ps);
  FillTables<FXMaterial_DiffuseEnvbump_c>(vs, ps);
  FillTables<FXMaterial_DiffuseEnvmask_c>(vs, ps);
  FillTables<FXMaterial_Freeze_c>(vs, ps);
  FillTables<FXMaterial_Scroll_c>(vs, ps);
  FillTables<FXMaterial_ScrollComposite_c>(vs, ps);
  FillTables<FXMaterial_ScrollMask_c>(vs, ps);
  FillTables<FXMaterial_Shadow_c>(vs, ps);
  FillTables<FXMaterial_Solid_c>(vs, ps);
  FillTables<FXMaterial_Specular_c>(vs, ps);
  FillTables<FXMaterial_SpecularEnv_c>(vs, ps);
  FillTables<FXMaterial_SpecularEnvmask_c>(vs, ps);
}

TEST_F(FXMaterialTest, EachKindUploadsItsConstantsAndBindsItsStages) {
  float down[4] = {0.0f, -1.0f, 0.0f, 0.0f};
  // The shadow factor of 1 in the last argument is what the expected kS is based on; another
  // factor would change its last two components.
  FXSetLight(down, kLight.v, kAmbient.v, 1.0f);
  RenderTexture_c* shadowMap = test::MakeTexture(0xFFFFFFFFu);
  FXSetShadowMap(shadowMap, nullptr);
  FXApplyParams_t params = {};
  for (int i = 0; i < 4; ++i) params.m_vColor[i] = kColor.v[i];
  params.m_iAlpha = kAlpha;

  for (const KindCase_t& c : Cases()) {
    SetPath(c.path);
    FillAllTables(NewVertexShader(), NewPixelShader());
    FXMaterial_c* material = FXMaterialNew(c.kind);
    SCOPED_TRACE(testing::Message() << material->GetKindInfo()->name << " path " << c.path << " pass "
                                    << c.pass);
    std::vector<RenderTexture_c*> textures;
    Fill(material, &textures);
    // Forgetting the bindings and constants of the previous case matters twice: a stage this kind
    // does not use must read as null, and a constant it fails to upload must not pass because an
    // earlier kind left the same value there.
    RenderForgetTextureBindings();
    RenderResetShaderConstants();
    // 12345 is neither a register in the table nor -1, so the checks below prove that Apply sets
    // all three, including the -1 for a kind without lights or bones.
    g_iFXBoneRegister = g_iFXOmniRegister = g_iFXOmniRangeRegister = 12345;
    // Without the variant nothing would be uploaded and the checks below would be noise, so a
    // failure here ends the whole test.
    ASSERT_TRUE(material->Apply(c.pass, 0, params));

    EXPECT_EQ(g_iFXBoneRegister, c.registers[0]);
    EXPECT_EQ(g_iFXOmniRegister, c.registers[1]);
    EXPECT_EQ(g_iFXOmniRangeRegister, c.registers[2]);
    for (const Register_t& r : c.constants) {
      const float* actual = r.pixel ? PixelRegister(r.reg) : VertexRegister(r.reg);
      for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(actual[i], r.value.v[i])
            << (r.pixel ? "pixel c" : "vertex c") << r.reg << "[" << i << "]";
    }
    for (int stage = 0; stage < 4; ++stage) {
      RenderTextureObject_c* bound = RenderGetBoundTexture(stage);
      auto it = c.stages.find(stage);
      // An unexpected texture is a failure too, which catches a kind that binds a stage outside
      // its layout.
      if (it == c.stages.end()) {
        EXPECT_EQ(bound, nullptr) << "stage " << stage;
        continue;
      }
      RenderTextureObject_c* expected = nullptr;
      // Three of the names stand for textures the scene owns. Anything else is the name of a
      // parameter, and the texture is read back from the material's own slot.
      if (it->second == "shadow") {
        expected = shadowMap;
      } else if (it->second == "cube") {
        expected = FXGetNormalizationMap();
      } else if (it->second == "lookup") {
        expected = FXGetLookupTexture();
      } else {
        expected = material->GetParamTexture(material->FindParam(it->second.c_str()))->m_pTexture;
      }
      EXPECT_EQ(bound, expected) << "stage " << stage << " " << it->second;
    }
    // The material goes first, while the test still holds its references to the textures, and the
    // vector's references follow.
    material->Release();
    for (RenderTexture_c* t : textures) t->Release();
  }
  FXSetShadowMap(nullptr, nullptr);
  shadowMap->Release();
}

TEST_F(FXMaterialTest, BindingOrderAddressingAndFilteringFollowTheFlags) {
  FillAllTables(NewVertexShader(), NewPixelShader());
  RenderTexture_c* shadowMap = test::MakeTexture(0xFFFFFFFFu);
  FXSetShadowMap(shadowMap, nullptr);
  FXApplyParams_t params = {};
  params.m_iAlpha = 255;
  FXMaterial_c* material = FXMaterialNew(0);  // bumpspecular: stages 1, 3, 0, 2
  std::vector<RenderTexture_c*> textures;
  Fill(material, &textures);
  // With no remembered bindings, each of the four binds has to reach the device and so appears in
  // the recording.
  RenderForgetTextureBindings();
  // Cleared after the setup, so the list below holds just the calls that Apply makes.
  Recording().Reset();
  material->SetFlags(FX_FLAG_CLAMP | FX_FLAG_POINT_FILTER);
  ASSERT_TRUE(material->Apply(0, 0, params));
  std::vector<uint64_t> order;
  // The first argument recorded for SetTexture is the stage, so this gives the stages in the order
  // they were bound.
  for (const D3D9CallRecord_t& call : Recording().Calls(D3D9CALL_SetTexture)) order.push_back(call.a);
  EXPECT_EQ(order, (std::vector<uint64_t>{1, 3, 0, 2}));
  // Stage 0 holds the shadow map, which is left out because its filtering follows the shadow
  // settings and not the material's flags. Stage 2, the normalization cube, does follow them.
  for (int stage : {1, 2, 3}) {
    EXPECT_EQ(SamplerState(stage, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP)) << stage;
    EXPECT_EQ(SamplerState(stage, D3DSAMP_MINFILTER), static_cast<DWORD>(D3DTEXF_POINT)) << stage;
  }
  material->Release();
  for (RenderTexture_c* t : textures) t->Release();
  FXSetShadowMap(nullptr, nullptr);
  shadowMap->Release();
}

TEST_F(FXMaterialTest, ApplyAlphaOfZeroAndFullAndNoTextureLeaveStagesAlone) {
  FillAllTables(NewVertexShader(), NewPixelShader());
  FXApplyParams_t params = {};
  for (int i = 0; i < 4; ++i) params.m_vColor[i] = 1.0f;
  FXMaterial_c* material = FXMaterialNew(5);  // diffusecolor: vertex c25.w = A
  // The two ends of the range are compared exactly: 0 must give 0.0f and 255 must give 1.0f,
  // without a rounding error that would leave an opaque draw slightly transparent.
  params.m_iAlpha = 0;
  ASSERT_TRUE(material->Apply(0, 0, params));
  EXPECT_EQ(VertexRegister(25)[3], 0.0f);
  params.m_iAlpha = 255;
  ASSERT_TRUE(material->Apply(0, 0, params));
  EXPECT_EQ(VertexRegister(25)[3], 1.0f);
  // A texture from outside the material is put on the diffuse stage first. With the slot empty,
  // Apply must still succeed and must not unbind it: a missing texture means the stage is left
  // alone, not cleared.
  RenderTexture_c* kept = test::MakeTexture(0xFF123456u);
  kept->Bind(3);
  material->SetTextureAt(0, nullptr);
  ASSERT_TRUE(material->Apply(0, 0, params));
  EXPECT_EQ(RenderGetBoundTexture(3), kept);
  material->Release();
  kept->Release();
}

}  // namespace
