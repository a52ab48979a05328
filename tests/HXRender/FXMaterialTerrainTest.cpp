// FXMaterialTerrainTest.cpp -- the terrain's kinds on the null device: their records, defaults and
// copies, the shaders their keys select, the registers, constants and stages of every pass on
// every shading path, and the landscape's point-light ranges.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/FXMaterialTestSupport.h"

namespace {

using test::FXMaterialTest;

// Drives the two terrain material kinds, 12 and 13, through the public material interface and
// compares the outcome with hand-written tables. The fixture chooses a shading path, fills the
// kinds' shader tables, and resets bindings and constants before a pass is applied. The tests then
// read the shadow registers, the bound textures, the current shaders and the global register
// choices. Input values are distinct per parameter, so a constant in the wrong register shows up
// as a wrong number. Choosing a path must come before filling the tables, and the reset must come
// before the apply.
struct V4 {
  float v[4];
};

// Pi squared as a float. It is expected in w of the ambient register and in y of the clouds pass's
// last constant.
constexpr float kPi2 = 9.869605f;
const V4 kLight = {{0.5f, 0.75f, 0.25f, 1.0f}};
const V4 kAmbient = {{0.25f, 0.5f, 0.125f, 1.0f}};
const float kShadowTransp = 0.375f;
const float kClouds = 0.625f;
const V4 kSpecular = {{0.9f, 0.8f, 0.7f, 0.25f}};
const float kSpecularPower = 6.0f;
// The register derived from the height scale: z is the scale itself and w its reciprocal, so 2
// gives 2 and 0.5. The parameter's default is 0, which is why the tests that upload constants set
// a scale first.
const V4 kK = {{0.0f, 1.0f, 2.0f, 0.5f}};  // fHeightScale 2

// A vector that tells the parameter apart: k, k + 1/4, k + 1/2, k + 3/4.
V4 Vec(float k) { return {{k, k + 0.25f, k + 0.5f, k + 0.75f}}; }
const char* const kVectors[] = {"vTex0", "vTex1",      "vTex2", "vTex3", "vTex4",
                                "vTex5", "vTexClouds", "vGeo1", "vGeo2", "vGeo3"};
// The position in kVectors decides the value: "vGeo2" is at index 8 and gives Vec(9), that is 9,
// 9.25, 9.5, 9.75. An unknown name records a failure without stopping the test and yields zeros.
// FillLandscape and the expected tables both go through here, so they cannot drift apart.
V4 Param(const std::string& name) {
  for (int i = 0; i < 10; ++i)
    if (name == kVectors[i]) return Vec(static_cast<float>(i + 1));
  ADD_FAILURE() << name;
  return {};
}

// The order matters twice: it is the parameter order (indices 0 to 12) that the defaults test
// checks, and PassCases turns positions into sampler stages.
const char* const kSlots[] = {"texLayer0", "texLayer1", "texLayer2", "texLayer3", "texLayer4",
                              "texLayer5", "texClouds", "texBump0",  "texBump1",  "texBump2",
                              "texBump3",  "texBump4",  "texBump5"};

// Sets all 28 parameters: three floats, ten vectors, the specular pair and thirteen textures. The
// caller keeps one reference to each texture and has to release it. Pass an empty vector, because
// callers rely on textures[i] belonging to kSlots[i].
void FillLandscape(FXMaterial_c* material, std::vector<RenderTexture_c*>* textures) {
  material->SetFloat("fHeightScale", 2.0f);
  material->SetFloat("fShadowTransp", kShadowTransp);
  material->SetFloat("fCloudsIntensity", kClouds);
  for (const char* name : kVectors) material->SetVector(name, Param(name).v);
  material->SetVector("cSpecular", kSpecular.v);
  material->SetFloat("fSpecularPower", kSpecularPower);
  for (const char* name : kSlots) {
    // The size is read before the push, so the colours run from 0xFF000000 to 0xFF00000C and each
    // slot gets a texture object of its own.
    textures->push_back(test::MakeTexture(0xFF000000u | static_cast<uint32_t>(textures->size())));
    material->SetTexture(name, textures->back());
  }
}

template <typename Kind_t>
void FillTables(RenderVertexShader_c* vs, RenderPixelShader_c* ps) {
  // The loop variable is a reference to the table's pointer, so the assignment fills the slot
  // itself. Occupied entries keep their shader. Every filled slot takes a reference of its own,
  // because the table releases its entries one by one.
  for (auto*& entry : Kind_t::s_apVertexShaders) {
    if (!entry) {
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

class FXMaterialTerrainTest : public FXMaterialTest {
 protected:
  void SetUp() override {
    FXMaterialTest::SetUp();
    float down[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    FXSetLight(down, kLight.v, kAmbient.v, 0.5f);  // the landscape ignores the shadow factor
    m_pShadowMap = test::MakeTexture(0xFFFFFFFFu);
    FXSetShadowMap(m_pShadowMap, nullptr);
  }
  void TearDown() override {
    // The global shadow map is cleared before the fixture gives up its reference, and both happen
    // while the render layer is still up. The base TearDown has to come last.
    FXSetShadowMap(nullptr, nullptr);
    RenderObjectRelease(m_pShadowMap);
    FXMaterialTest::TearDown();
  }
  // On a path, with every entry of both kinds' tables holding a shader.
  void OnPath(int path) {
    // SetPath builds the tables again, so filling them earlier would be lost. With no empty entry
    // left, a pass can be applied whatever index its key leads to.
    SetPath(path);
    FillTables<FXMaterial_Landscape_c>(NewVertexShader(), NewPixelShader());
    FillTables<FXMaterial_LandscapeShadow_c>(NewVertexShader(), NewPixelShader());
  }
  // Applies the pass from a clean slate: unknown registers, no bound textures, foreign choices.
  static bool ApplyFresh(FXMaterial_c* material, int pass, uint32_t key = 0) {
    RenderForgetTextureBindings();
    RenderResetShaderConstants();
    // Arbitrary register numbers that a different kind might have left behind. Finding -1
    // afterwards shows that applying the material replaced them, which leftover -1 values could
    // not show.
    SetRegisters(48, 30, 46);
    FXApplyParams_t params = {};
    params.m_iAlpha = 255;
    return material->Apply(pass, key, params);
  }
  static void SetRegisters(int32_t bones, int32_t omni, int32_t range) {
    g_iFXBoneRegister = bones;
    g_iFXOmniRegister = omni;
    g_iFXOmniRangeRegister = range;
  }
  // FLT_MAX is what a register holds after RenderResetShaderConstants, so this only means
  // something if that reset ran earlier in the test. One written component is enough to return
  // false.
  static bool Untouched(const float* reg) {
    for (int i = 0; i < 4; ++i)
      if (reg[i] != FLT_MAX) return false;
    return true;
  }

  RenderTexture_c* m_pShadowMap = nullptr;
};

TEST_F(FXMaterialTerrainTest, RecordsDefaultsAndDescriptors) {
  RenderTextureObject_c* flat = FXGetDefaultTexture();
  // The flat texture is shared by the whole render layer, so the test counts relative to this
  // number: 13 more while the landscape lives, and the same again once both materials are gone.
  const int before = flat->GetRefCount();
  FXMaterial_c* land = FXMaterialNew(12);
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(flat->GetRefCount(), before + 13) << "thirteen slots hold the flat-normal texture";
  EXPECT_STREQ(land->GetKindInfo()->name, "landscape");
  EXPECT_STREQ(land->GetKindInfo()->optionCaption, "Geomorph");
  EXPECT_EQ(FXGetKindInfo(12), land->GetKindInfo());
  EXPECT_EQ(land->GetParamCount(), 28);
  EXPECT_EQ(land->GetMainTextureIndex(), 0);
  // The thirteen textures come first and are the only exposed parameters; the fifteen floats and
  // vectors after them are hidden.
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(land->GetParamName(i));
    EXPECT_STREQ(land->GetParamCaption(i), land->GetParamName(i));
    EXPECT_EQ(land->IsParamExposed(i), i < 13);
    EXPECT_EQ(land->GetParamMin(i)[3], 0.0f);
    EXPECT_EQ(land->GetParamMax(i)[3], 1.0f);
    if (i < 13) {
      EXPECT_STREQ(land->GetParamName(i), kSlots[i]);
      EXPECT_EQ(land->GetParamTexture(i)->m_pTexture, flat);
      EXPECT_EQ(land->GetParamTexture(i)->m_iMode, static_cast<uint32_t>(FX_MAP_PLAIN));
    }
  }
  EXPECT_EQ(land->GetParamType(land->FindParam("cSpecular")), FX_PARAM_VECTOR) << "a vector, not a colour";
  EXPECT_EQ(land->GetParamType(land->FindParam("fSpecularPower")), FX_PARAM_FLOAT);
  EXPECT_EQ(land->GetParamType(land->FindParam("vGeo3")), FX_PARAM_VECTOR);
  const float* specular = land->GetParamFloat(land->FindParam("cSpecular"));
  EXPECT_EQ(specular[0], 1.0f);
  EXPECT_EQ(specular[3], 0.3f);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(specular) % 16, 0u) << "vectors are 16-byte aligned";
  EXPECT_EQ(*land->GetParamFloat(land->FindParam("fSpecularPower")), 4.0f);
  EXPECT_EQ(*land->GetParamFloat(land->FindParam("fHeightScale")), 0.0f);
  EXPECT_EQ(land->GetParamFloat(land->FindParam("vTexClouds"))[2], 0.0f);

  FXMaterial_c* shadow = FXMaterialNew(13);
  ASSERT_NE(shadow, nullptr);
  EXPECT_STREQ(shadow->GetKindInfo()->name, "landscapeshadow");
  EXPECT_EQ(shadow->GetKindInfo()->optionCaption, nullptr);
  EXPECT_EQ(shadow->GetKindInfo()->namedConstants, nullptr);
  EXPECT_EQ(shadow->GetParamCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(shadow->IsParamExposed(i));
  EXPECT_EQ(shadow->GetMainTextureIndex(), -1);
  EXPECT_EQ(shadow->GetMainTexture(), nullptr);

  // Paths 0 and 1 need three passes: two for three layers each and one for the clouds. The later
  // paths do everything in one.
  const int landPasses[FX_PATH_COUNT] = {3, 3, 1, 1, 1};
  for (int path = 0; path < FX_PATH_COUNT; ++path) {
    SetPath(path);
    EXPECT_EQ(land->GetPassCount(), landPasses[path]) << "path " << path;
    EXPECT_EQ(shadow->GetPassCount(), 1) << "path " << path;
  }
  EXPECT_EQ(land->Release(), 0);
  EXPECT_EQ(shadow->Release(), 0);
  EXPECT_EQ(flat->GetRefCount(), before);
}

TEST_F(FXMaterialTerrainTest, CopiesHoldTheirOwnReferences) {
  FXMaterial_c* land = FXMaterialNew(12);
  std::vector<RenderTexture_c*> textures;
  FillLandscape(land, &textures);
  FXMaterial_c* copy = land->Clone();
  for (RenderTexture_c* t : textures) EXPECT_EQ(t->GetRefCount(), 3) << "ours, the source's, the copy's";
  // Releasing the source first proves that the clone does not lean on it: the counts fall from 3
  // to 2 and the clone's parameters still read back.
  EXPECT_EQ(land->Release(), 0);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(copy->GetParamTexture(i)->m_pTexture, textures[static_cast<size_t>(i)]) << kSlots[i];
    EXPECT_EQ(textures[static_cast<size_t>(i)]->GetRefCount(), 2);
  }
  EXPECT_EQ(copy->GetParamFloat(copy->FindParam("vGeo2"))[1], Vec(9).v[1]);
  EXPECT_EQ(*copy->GetParamFloat(copy->FindParam("fSpecularPower")), kSpecularPower);
  EXPECT_EQ(copy->Release(), 0);
  for (RenderTexture_c* t : textures) EXPECT_EQ(t->Release(), 0);

  FXMaterial_c* shadow = FXMaterialNew(13);
  shadow->SetFloat("fHeightScale", 16.0f);
  shadow->SetVector("vGeo3", Vec(3).v);
  FXMaterial_c* shadowCopy = shadow->Clone();
  EXPECT_EQ(*shadowCopy->GetParamFloat(0), 16.0f);
  EXPECT_EQ(shadowCopy->GetParamFloat(3)[3], Vec(3).v[3]);
  shadow->Release();
  shadowCopy->Release();
}

// The key selects the vertex shader by the option bit, the fog field and the point-light groups,
// the pixel shader by the clouds, the shadow bit and the filter bit; the shadow kind by the path.
TEST_F(FXMaterialTerrainTest, TheKeySelectsTheShaders) {
  struct Case {
    int path, pass;
    uint32_t key;
    int vertex, pixel;
  };
  // The vertex index is 128 * path + 32 * pass, plus 1 for bit 3, 2 * the field at bit 6 and 8 *
  // the field at bit 8. The pixel index is 64 * path + 16 * pass, plus the field at bit 4 and 4 *
  // the field at bit 11. The third case, path 1 and pass 2, gives 128 + 64 + 2 + 8 = 202 and 64 +
  // 32 + 2 + 4 = 102.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {0, 1, 1u << 3 | 2u << 6 | 3u << 8, 32 + 1 + 4 + 24, 16},
      {1, 2, 1u << 6 | 1u << 8 | 2u << 4 | 1u << 11, 128 + 64 + 2 + 8, 64 + 32 + 2 + 4},
      {3, 0, 1u << 3 | 1u << 6 | 2u << 8 | 2u << 4 | 3u << 11, 384 + 1 + 2 + 16, 192 + 2 + 12},
      {4, 0, 0x7u | 1u << 10, 512, 256},  // bits 0-2 and 10 enter neither index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << c.path << " pass " << c.pass << " key " << c.key);
    OnPath(c.path);
    // These are new objects, different from the fillers OnPath put in every entry, so the pointer
    // comparison passes only if exactly this index was chosen.
    RenderVertexShader_c* vs = NewVertexShader();
    RenderPixelShader_c* ps = NewPixelShader();
    test::PutShader(FXMaterial_Landscape_c::s_apVertexShaders, c.vertex, vs);
    test::PutShader(FXMaterial_Landscape_c::s_apPixelShaders, c.pixel, ps);
    FXMaterial_c* land = FXMaterialNew(12);
    land->SetFloat("fHeightScale", 16.0f);
    ASSERT_TRUE(ApplyFresh(land, c.pass, c.key));
    EXPECT_EQ(RenderGetCurrentVertexShader(), vs);
    EXPECT_EQ(RenderGetCurrentPixelShader(), ps);
    land->Release();

    RenderVertexShader_c* shadowVs = NewVertexShader();
    RenderPixelShader_c* shadowPs = NewPixelShader();
    test::PutShader(FXMaterial_LandscapeShadow_c::s_apVertexShaders, c.path, shadowVs);
    test::PutShader(FXMaterial_LandscapeShadow_c::s_apPixelShaders, c.path, shadowPs);
    FXMaterial_c* shadow = FXMaterialNew(13);
    // The shadow kind's index is the path alone, so no key, not even one with all thirteen low
    // bits set, may change the shaders.
    for (uint32_t key : {0u, c.key, 0x1FFFu}) {
      ASSERT_TRUE(ApplyFresh(shadow, 0, key));
      EXPECT_EQ(RenderGetCurrentVertexShader(), shadowVs);
      EXPECT_EQ(RenderGetCurrentPixelShader(), shadowPs);
    }
    shadow->Release();
  }
}

struct Register_t {
  bool pixel;
  int reg;
  V4 value;
};

struct PassCase_t {
  int path, pass;
  std::vector<Register_t> constants;
  // One past the last uploaded register. Checking that it is untouched catches an upload that is
  // too long, which comparing the listed values would miss.
  int vertexEnd, pixelEnd;            // the first vertex and pixel registers left alone
  std::map<int, std::string> stages;  // stage: parameter name, or "shadow"
};

// The landscape's vertex constants start at c23. The eleven values of a layer pass therefore fill
// c23 to c33, and c34 is the first one left alone.
std::vector<Register_t> Vertex(const std::vector<V4>& values) {
  std::vector<Register_t> r;
  for (size_t i = 0; i < values.size(); ++i) r.push_back({false, 23 + static_cast<int>(i), values[i]});
  return r;
}
// Appends pixel constants, counted from c0, to a copy of the vertex list, so one list describes a
// whole pass.
std::vector<Register_t> Pixel(std::vector<Register_t> r, const std::vector<V4>& values) {
  for (size_t i = 0; i < values.size(); ++i) r.push_back({true, static_cast<int>(i), values[i]});
  return r;
}

// The order of each list is the register order, so moving an entry changes what is expected.
// Parameter vectors are looked up by name; the ambient colour, light and height scale enter as the
// packed registers M, L and kK.
std::vector<PassCase_t> PassCases() {
  const V4 M = {{kAmbient.v[0], kAmbient.v[1], kAmbient.v[2], kPi2}};
  const V4 L = kLight;
  const std::vector<V4> layers = {Param("vGeo2"),
                                  Param("vTex1"),
                                  M,
                                  Param("vTex5"),
                                  kK,
                                  Param("vTex4"),
                                  Param("vTex0"),
                                  Param("vTex3"),
                                  Param("vGeo1"),
                                  Param("vTex2"),
                                  Param("vGeo3")};
  const std::vector<V4> layersPixel = {
      {{1.0f, 0.0f, 0.0f, 0.0f}}, {{0.0f, 1.0f, 1.0f - kShadowTransp, kShadowTransp}}, L};
  const std::vector<V4> clouds = {
      Param("vGeo2"), Param("vGeo1"), Param("vTexClouds"), kK, Param("vGeo3"), {{kClouds, kPi2, 0.0f, 0.0f}}};
  const std::vector<V4> ps20 = {Param("vGeo2"),
                                Param("vTex1"),
                                M,
                                Param("vTex5"),
                                kK,
                                L,
                                Param("vTex4"),
                                Param("vTex0"),
                                Param("vTex3"),
                                Param("vGeo1"),
                                Param("vTexClouds"),
                                Param("vTex2"),
                                Param("vGeo3")};
  const std::vector<V4> ps20x = {Param("vGeo2"),
                                 Param("vTex1"),
                                 M,
                                 Param("vTex5"),
                                 kK,
                                 Param("vTex4"),
                                 Param("vTex0"),
                                 Param("vTex3"),
                                 Param("vGeo1"),
                                 Param("vTexClouds"),
                                 Param("vTex2"),
                                 Param("vGeo3"),
                                 {{0.0f, 1.0f, 0.5f, 0.0f}}};
  const std::vector<V4> ps20xPixel = {kSpecular,
                                      {{kShadowTransp, 1.0f - kShadowTransp, 0.75f, 0.25f}},
                                      {{0.0f, 1.0f, 2.0f, kSpecularPower}},
                                      {{L.v[0], L.v[1], L.v[2], kClouds}}};
  // On paths 2 to 4 the six layers and the clouds take stages 0 to 6 and the shadow map stage 7.
  // Paths 3 and 4 add the six bump maps on stages 8 to 13.
  std::map<int, std::string> all;
  for (int i = 0; i < 7; ++i) all[i] = kSlots[i];
  all[7] = "shadow";
  std::map<int, std::string> bumped = all;
  for (int i = 0; i < 6; ++i) bumped[8 + i] = kSlots[7 + i];
  std::vector<PassCase_t> cases;
  for (int path : {0, 1}) {
    cases.push_back({path,
                     0,
                     Pixel(Vertex(layers), layersPixel),
                     34,
                     3,
                     {{0, "texLayer0"}, {1, "texLayer1"}, {2, "texLayer2"}, {3, "shadow"}}});
    cases.push_back({path,
                     1,
                     Pixel(Vertex(layers), layersPixel),
                     34,
                     3,
                     {{0, "texLayer3"}, {1, "texLayer4"}, {2, "texLayer5"}, {3, "shadow"}}});
    cases.push_back({path, 2, Vertex(clouds), 29, 0, {{0, "texClouds"}, {3, "shadow"}}});
  }
  cases.push_back(
      {2, 0, Pixel(Vertex(ps20), {{{kShadowTransp, 1.0f - kShadowTransp, kClouds, 0.0f}}}), 36, 1, all});
  for (int path : {3, 4}) cases.push_back({path, 0, Pixel(Vertex(ps20x), ps20xPixel), 36, 4, bumped});
  return cases;
}

TEST_F(FXMaterialTerrainTest, EveryLandscapePassUploadsItsConstantsAndBindsItsStages) {
  for (const PassCase_t& c : PassCases()) {
    SCOPED_TRACE(testing::Message() << "path " << c.path << " pass " << c.pass);
    OnPath(c.path);
    FXMaterial_c* land = FXMaterialNew(12);
    std::vector<RenderTexture_c*> textures;
    FillLandscape(land, &textures);
    ASSERT_TRUE(ApplyFresh(land, c.pass));
    // The landscape has no bones, and with key 0 no point lights, so all three choices must end at
    // -1.
    EXPECT_EQ(g_iFXBoneRegister, -1);
    EXPECT_EQ(g_iFXOmniRegister, -1);
    EXPECT_EQ(g_iFXOmniRangeRegister, -1);
    for (const Register_t& r : c.constants) {
      const float* actual = r.pixel ? PixelRegister(r.reg) : VertexRegister(r.reg);
      for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(actual[i], r.value.v[i])
            << (r.pixel ? "pixel c" : "vertex c") << r.reg << "[" << i << "]";
    }
    EXPECT_TRUE(Untouched(VertexRegister(c.vertexEnd))) << "vertex c" << c.vertexEnd;
    EXPECT_TRUE(Untouched(VertexRegister(22)));
    EXPECT_TRUE(Untouched(PixelRegister(c.pixelEnd))) << "pixel c" << c.pixelEnd;
    // Stages missing from the map must be empty, so a stray binding fails as well as a wrong one.
    for (int stage = 0; stage < 16; ++stage) {
      auto it = c.stages.find(stage);
      RenderTextureObject_c* expected = nullptr;
      if (it != c.stages.end())
        expected = it->second == "shadow"
                       ? m_pShadowMap
                       : land->GetParamTexture(land->FindParam(it->second.c_str()))->m_pTexture;
      EXPECT_EQ(RenderGetBoundTexture(stage), expected)
          << "stage " << stage << " " << (it == c.stages.end() ? "none" : it->second);
    }
    land->Release();
    for (RenderTexture_c* t : textures) t->Release();
  }
}

TEST_F(FXMaterialTerrainTest, PassSlotsWithoutAPassSetNothing) {
  for (const auto& [path, pass] : std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 1}, {3, 2}, {4, 3}}) {
    SCOPED_TRACE(testing::Message() << "path " << path << " pass " << pass);
    OnPath(path);
    FXMaterial_c* land = FXMaterialNew(12);
    land->SetFloat("fHeightScale", 16.0f);
    RenderForgetTextureBindings();
    RenderResetShaderConstants();
    SetRegisters(48, 30, 46);
    // Calls the two steps directly instead of Apply, with pass numbers just past or beyond those
    // the path has. The register choice must stay at 48, not turn to -1: such a call changes
    // nothing at all.
    land->SetPassConstants(pass);
    land->BindTextures(pass);
    EXPECT_EQ(g_iFXBoneRegister, 48);
    EXPECT_TRUE(Untouched(VertexRegister(23)));
    EXPECT_TRUE(Untouched(PixelRegister(0)));
    for (int stage = 0; stage < 16; ++stage) EXPECT_EQ(RenderGetBoundTexture(stage), nullptr) << stage;
    land->Release();
  }
}

TEST_F(FXMaterialTerrainTest, LandscapeShadowUploadsTheHeightUnitOnlyAndTheLookupOnPathOne) {
  for (int path = 0; path < FX_PATH_COUNT; ++path) {
    SCOPED_TRACE(testing::Message() << "path " << path);
    OnPath(path);
    FXMaterial_c* shadow = FXMaterialNew(13);
    shadow->SetFloat("fHeightScale", 2.0f);
    for (const char* name : {"vGeo1", "vGeo2", "vGeo3"}) shadow->SetVector(name, Vec(7).v);
    // All thirteen low key bits are set to show that none of them makes this kind upload or bind
    // more. The three vGeo vectors are set for the same reason: they exist as parameters but must
    // not reach a register.
    ASSERT_TRUE(ApplyFresh(shadow, 0, 0x1FFF));
    EXPECT_EQ(g_iFXBoneRegister, -1);
    EXPECT_EQ(g_iFXOmniRegister, -1);
    EXPECT_EQ(g_iFXOmniRangeRegister, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VertexRegister(23)[i], kK.v[i]);
    for (int reg = 24; reg < 40; ++reg) EXPECT_TRUE(Untouched(VertexRegister(reg))) << "vertex c" << reg;
    EXPECT_TRUE(Untouched(PixelRegister(0)));
    EXPECT_EQ(RenderGetBoundTexture(0), path == 1 ? FXGetLookupTexture() : nullptr);
    if (path == 1) {
      EXPECT_EQ(SamplerState(0, D3DSAMP_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    }
    for (int stage = 1; stage < 16; ++stage) EXPECT_EQ(RenderGetBoundTexture(stage), nullptr) << stage;
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), static_cast<DWORD>(D3DCMP_ALWAYS)) << "no main texture, no cut-out";
    shadow->Release();
  }
}

TEST_F(FXMaterialTerrainTest, PointLightsGoToTheRangesOfThePathAndPass) {
  // Lights are positive and ranges negative, so a mix-up of the two lists is visible. 96 floats
  // fill 24 registers and 12 floats fill 3.
  std::vector<float> lights(96), ranges(12);
  for (size_t i = 0; i < lights.size(); ++i) lights[i] = 1.0f + static_cast<float>(i);
  for (size_t i = 0; i < ranges.size(); ++i) ranges[i] = -0.5f - static_cast<float>(i);
  struct Case {
    int path, pass;
    int omni, range;  // -1: no list
  };
  // The lists follow directly after the pass's own constants: c34 after the eleven layer
  // constants, c36 after the thirteen of the single-pass paths. The ranges start 24 registers
  // later, at c58 or c60. The clouds pass and a pass the path does not have accept neither list.
  const Case cases[] = {{0, 0, 34, 58}, {0, 1, 34, 58}, {1, 1, 34, 58}, {0, 2, -1, -1},
                        {2, 0, 36, 60}, {3, 0, 36, 60}, {4, 1, -1, -1}};
  FXMaterial_c* land = FXMaterialNew(12);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "path " << c.path << " pass " << c.pass);
    // Nothing is drawn or applied here, so the shader tables need no fillers.
    SetPath(c.path);
    RenderResetShaderConstants();
    EXPECT_EQ(land->SetNamedConstant("g_vOmni", c.pass, lights.data()), c.omni >= 0);
    EXPECT_EQ(land->SetNamedConstant("g_vOmniRanges", c.pass, ranges.data()), c.range >= 0);
    if (c.omni < 0) {
      for (int reg = 23; reg < 64; ++reg) EXPECT_TRUE(Untouched(VertexRegister(reg))) << "vertex c" << reg;
      continue;
    }
    EXPECT_TRUE(Untouched(VertexRegister(c.omni - 1)));
    EXPECT_EQ(VertexRegister(c.omni)[0], 1.0f);
    EXPECT_EQ(VertexRegister(c.omni + 23)[3], 96.0f) << "twelve lights of two registers";
    EXPECT_EQ(VertexRegister(c.range)[0], -0.5f);
    EXPECT_EQ(VertexRegister(c.range + 2)[3], -11.5f) << "twelve ranges in three registers";
    EXPECT_TRUE(Untouched(VertexRegister(c.range + 3)));
  }
  land->Release();
  FXMaterial_c* shadow = FXMaterialNew(13);
  // This kind has no named constants, so the call has to report false.
  EXPECT_FALSE(shadow->SetNamedConstant("g_vOmni", 0, lights.data()));
  shadow->Release();
}

}  // namespace
