// DecalsTest.cpp -- decal presets from "decals.vfx", and decal batches drawn on the null device:
// blends, colours, fog by mode, the day-and-night mask, texture scale, long lists and glow.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "scene/Decals.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Seven blocks, of which four become presets. The second blood is a duplicate, one block has no
// name, and bare has no texture. The blend of 7 in broken is accepted at parsing and only shows
// when a batch is drawn.
const char* const kPresets =
    "decal {\n name = \"blood\"\n texture = \"mark.tga\"\n color = { 1 0.5 0 }\n}\n"
    "decal {\n name = \"blood\"\n texture = \"other.tga\"\n blend = 1\n}\n"
    "decal {\n name = \"glowing\"\n texture = \"mark.tga\"\n blend = 1\n glow = 1\n}\n"
    "decal {\n name = \"dark\"\n texture = \"mark.tga\"\n blend = 2\n daynight = 1\n}\n"
    "decal {\n name = \"broken\"\n texture = \"mark.tga\"\n blend = 7\n}\n"
    "decal {\n texture = \"mark.tga\"\n}\n"
    "decal {\n name = \"bare\"\n}\n";

// Fixture that parses the presets above and draws batches on the null device. Results are read in
// two ways: Recording() gives the device calls and Drawn() the vertices themselves, so colours and
// texture coordinates can be checked without a picture.
class DecalsTest : public test::RenderMediaTest {
 protected:
  DecalsTest() : RenderMediaTest("decals", false) {}
  void FillMedia() override {
    Picture("mark.tga");
    Picture("other.tga");
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/decals.vfx", kPresets));
  }
  // The base set-up comes first, since it provides the device and the media folder that
  // SceneDecalParse reads decals.vfx from. The parse leaves its three warnings in the list, so a
  // test that counts later ones must clear it.
  void SetUp() override {
    test::RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    DrawInit();
    m_pClass = new SceneObjectClass_DecalBatch_c(9, &g_SceneObjectClasses);
    SceneDecalParse();
    LandLightingReset();
  }
  // The fog and light queries are global hooks that some tests set, so they are cleared before
  // anything else. The presets, the class and the drawing layer then go in the reverse order of
  // SetUp.
  void TearDown() override {
    g_pfnWorldFogQuery = nullptr;
    g_pfnWorldLightQuery = nullptr;
    SceneDecalShutdown();
    delete m_pClass;
    DrawShutdown();
    test::RenderMediaTest::TearDown();
  }

  // One triangle around (x, 0, z) with texture coordinates 0..1.
  static std::vector<DecalVertex_t> Triangle(float x, float z) {
    return {
        {{x - 1, 0, z - 1, 1}, 0, 0, {}}, {{x + 1, 0, z - 1, 1}, 1, 0, {}}, {{x, 0, z + 1, 1}, 0.5f, 1, {}}};
  }
  // The vertices of every draw while the function runs.
  static std::vector<DrawVertex_t> Drawn(const std::function<void()>& run) {
    // The observer lambda captures nothing, but it can reach a static local, so this pointer leads
    // it to the list of the current call. It is valid only while run executes, and the observer is
    // taken off before the list is returned. Calls must not be nested, as the inner one would
    // redirect the pointer and remove the observer.
    static std::vector<DrawVertex_t>* s_pOut;
    std::vector<DrawVertex_t> out;
    s_pOut = &out;
    D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& draw) {
      void* bits = nullptr;
      auto* vb = static_cast<IDirect3DVertexBuffer9*>(draw.pStream0);
      // Three vertices to a primitive holds for triangle lists, which is what decals are drawn as.
      // The vertices are copied during the draw call, before later drawing can write over the
      // buffer. If the lock fails nothing is added, and the size checks in the tests catch it.
      const UINT count = draw.uPrimitiveCount * 3;
      if (vb->Lock(draw.uStart * sizeof(DrawVertex_t), count * sizeof(DrawVertex_t), &bits,
                   D3DLOCK_READONLY) != D3D_OK)
        return;
      const auto* v = static_cast<const DrawVertex_t*>(bits);
      s_pOut->insert(s_pOut->end(), v, v + count);
      vb->Unlock();
    });
    run();
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    return out;
  }
  // Draws a list of one batch. The view may stay null in tests without fog; FogByMode passes one
  // because its result depends on where the eye is.
  void DrawBatch(DecalBatch_c* batch, const SceneCameraInfo_t* view = nullptr) {
    SceneObject_c* objects[] = {batch};
    m_pClass->DrawArray(1, const_cast<SceneCameraInfo_t*>(view), objects, 1);
  }

  SceneObjectClass_DecalBatch_c* m_pClass = nullptr;
};

TEST_F(DecalsTest, PresetsFromTheFile) {
  EXPECT_EQ(DecalPresetCount(), 4);
  const DecalPreset_s* blood = DecalPresetFind("blood");
  ASSERT_NE(blood, nullptr);
  EXPECT_STREQ(blood->m_szTexture, "mark.tga") << "the first preset of a name wins";
  EXPECT_NE(blood->m_pTexture, nullptr);
  EXPECT_EQ(blood->m_iBlend, 0);
  EXPECT_FLOAT_EQ(blood->m_afColour[1], 0.5f);
  // The file gives only three colour components, so the fourth, alpha, comes from the default of
  // 1. The scale limit, frame count and spin below are defaults too, as no block sets them.
  EXPECT_FLOAT_EQ(blood->m_afColour[3], 1.0f);
  EXPECT_FLOAT_EQ(blood->m_afScale[2], 99999.0f);
  EXPECT_EQ(blood->m_iFrames, -1);
  EXPECT_EQ(blood->m_bRandomSpin, 1);
  EXPECT_EQ(blood->m_bGlow, 0);
  EXPECT_EQ(DecalPresetFind("glowing")->m_bGlow, 1);
  EXPECT_EQ(DecalPresetFind("bare"), nullptr);
  // The warnings come in file order. broken is absent, because its blend value is not checked
  // while parsing.
  const std::vector<std::string> expected = {
      "[CmdDecal_c::ConstructObject] Cannot register decal preset <blood>",
      "[CmdDecal_c::ConstructObject] Unnamed decal preset",
      "[CmdDecal_c::ConstructObject] Decal preset <bare> has no texture",
  };
  EXPECT_EQ(Warnings(), expected);
  SceneDecalParse();
  EXPECT_EQ(DecalPresetCount(), 4) << "a second parse does nothing";
}

TEST_F(DecalsTest, BlendsColoursAndScale) {
  DecalBatch_c* batch = DecalBatchCreate("blood");
  const auto triangle = Triangle(0, 0);
  ASSERT_EQ(batch->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 128, 0.0f), 0);
  std::vector<DrawVertex_t> drawn = Drawn([&] { DrawBatch(batch); });
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].color, 0x80FF8000u) << "alpha 128, colour 1, 0.5, 0";
  // A scale of 0 draws at 0.0001: coordinates stretched 10000 times about the centre.
  EXPECT_FLOAT_EQ(drawn[0].u, 0.5f + 0.5f / 0.0001f);
  EXPECT_FLOAT_EQ(drawn[1].u, 0.5f - 0.5f / 0.0001f);
  // The scale is read at each draw, so a change to a decal already in the batch takes effect at
  // once. The third vertex has v = 1, which gives 0.5 - 0.5 / 2 = 0.25.
  batch->GetDecal(0)->m_Scale.m_fValue = 2.0f;
  drawn = Drawn([&] { DrawBatch(batch); });
  EXPECT_FLOAT_EQ(drawn[2].v, 0.25f);

  // The blend factors by preset, and the warning of an unknown blend at every draw.
  struct Case {
    const char* preset;
    DWORD source, destination;
  } const cases[] = {{"blood", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                     {"glowing", D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                     {"dark", D3DBLEND_ZERO, D3DBLEND_INVSRCALPHA}};
  for (const Case& c : cases) {
    DecalBatch_c* other = DecalBatchCreate(c.preset);
    other->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 255, 1.0f);
    // Cleared for each preset so that only the states of this draw are seen. The loop keeps the
    // last value set for each factor; 0 is no valid blend factor in Direct3D, so a state that was
    // never set cannot pass for D3DBLEND_ZERO, which is 1.
    Recording().Reset();
    DrawBatch(other);
    DWORD source = 0, destination = 0;
    for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetRenderState)) {
      if (r.a == D3DRS_SRCBLEND) source = static_cast<DWORD>(r.b);
      if (r.a == D3DRS_DESTBLEND) destination = static_cast<DWORD>(r.b);
    }
    EXPECT_EQ(source, c.source) << c.preset;
    EXPECT_EQ(destination, c.destination) << c.preset;
    other->Release();
  }
  DecalBatch_c* broken = DecalBatchCreate("broken");
  broken->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 255, 1.0f);
  Warnings().clear();
  // An unknown blend draws nothing at all. This draw and the next one each add a warning, so the
  // count of two shows that the message is not limited to the first time.
  EXPECT_TRUE(Drawn([&] { DrawBatch(broken); }).empty());
  DrawBatch(broken);
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_EQ(Warnings()[0], "[DecalBatch_c::Draw] Invalid decal blend in <broken>");
  broken->Release();
  batch->Release();
}

// The fog hook has no parameter for the test's own data, so each case is handed over through this
// global.
FogParams_t g_Fog;
FogParams_t* Fog(FogParams_t* out) {
  *out = g_Fog;
  return out;
}

TEST_F(DecalsTest, FogByMode) {
  g_pfnWorldFogQuery = Fog;
  SceneCameraInfo_t view;  // the eye at the origin
  DecalBatch_c* batch = DecalBatchCreate("blood");
  const auto triangle = Triangle(0, 10);
  batch->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 2, 10, 1), 255, 1.0f);
  struct Case {
    uint32_t mode;
    float start, end, factor, extra;
    uint32_t colour;
  } const cases[] = {
      {0, 0, 100, 0, 0, 0xFFFF8000u},          // no fog
      {1, 0, 10.0498755f, 0, 0, 0xFF0000FFu},  // the end distance: all fog
      {1, 20, 30, 0, 0, 0xFFFF8000u},          // before the start: none
      {4, 2, 10, 0, 0, 0xFFFF8000u},           // height fog: the decal at its level
  };
  // In the second case the first vertex, (-1, 0, 9), is about 9.06 from the eye and thus short of
  // the end at 10.05, yet it comes out in full fog colour. The distance is therefore not measured
  // at that vertex.
  for (const Case& c : cases) {
    g_Fog = FogParams_t{c.mode, 0xFF0000FFu, c.start, c.end, c.factor, c.extra};
    const std::vector<DrawVertex_t> drawn = Drawn([&] { DrawBatch(batch, &view); });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].color, c.colour) << c.mode << " " << c.start;
  }
  batch->Release();
}

void Light(D3DXVECTOR4* l1, D3DXVECTOR4* l2, D3DXVECTOR4* direction) {
  *l1 = D3DXVECTOR4(1, 0.5f, 1, 1);
  *l2 = D3DXVECTOR4(0, 0, 0.5f, 1);
  *direction = D3DXVECTOR4(0, -2, 0, 0);
}

TEST_F(DecalsTest, DayAndNightMasksTheColour) {
  g_pfnWorldLightQuery = Light;
  DecalBatch_c* dark = DecalBatchCreate("dark");
  DecalBatch_c* plain = DecalBatchCreate("blood");
  const auto triangle = Triangle(0, 0);
  dark->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 200, 1.0f);
  plain->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 200, 1.0f);
  // L1 - ny L2 with ny = -1: (1, 0.5, 1.5): bytes FF, 80, FF ANDed into white.
  EXPECT_EQ(Drawn([&] { DrawBatch(dark); })[0].color, 0xC8FF80FFu);
  EXPECT_EQ(Drawn([&] { DrawBatch(plain); })[0].color, 0xC8FF8000u) << "only presets with day and night";
  dark->Release();
  plain->Release();
}

TEST_F(DecalsTest, LongListsAndGlowBatches) {
  DecalBatch_c* batch = DecalBatchCreate("blood");
  std::vector<DecalVertex_t> many;
  for (int i = 0; i < 2000; ++i) {
    const auto t = Triangle(static_cast<float>(i), 0);
    many.insert(many.end(), t.begin(), t.end());
  }
  ASSERT_GE(batch->AddDecal(many.data(), 2000, D3DXVECTOR4(0, 0, 0, 1), 255, 1.0f), 0);
  Recording().Reset();
  DrawBatch(batch);
  ASSERT_EQ(Recording().Draws().size(), 2u) << "drawn once past 4092 vertices";
  // 1364 triangles fill exactly 4092 vertices, which is not yet past the limit. The next one makes
  // 4095 and sets off the draw, so the first call has 1365 triangles and the second the remaining
  // 635.
  EXPECT_EQ(Recording().Draws()[0].uPrimitiveCount, 1365u);
  EXPECT_EQ(Recording().Draws()[1].uPrimitiveCount, 635u);
  batch->Release();

  // Glow batches after the others, into screen buffer 32 and then back to the scene buffer.
  DecalBatch_c* glow = DecalBatchCreate("glowing");
  DecalBatch_c* plain = DecalBatchCreate("blood");
  const auto triangle = Triangle(0, 0);
  // The alpha serves as a label: 16 marks the glow batch and 255 the plain one. The glow batch is
  // passed first, so seeing 255 first in the output proves that DrawArray changed the order.
  glow->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 16, 1.0f);
  plain->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 255, 1.0f);
  ScreenInit();
  SceneObject_c* objects[] = {glow, plain};
  Recording().Reset();
  const std::vector<DrawVertex_t> drawn = Drawn([&] { m_pClass->DrawArray(1, nullptr, objects, 2); });
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[0].color >> 24, 255u) << "the plain batch first";
  EXPECT_EQ(drawn[3].color >> 24, 16u);
  // The switch to the glow buffer and back is counted only where the device has such a surface.
  // The order of the batches holds either way.
  if (ScreenGetSurface(SCREEN_GLOW_BUFFER)) {
    EXPECT_EQ(Count(D3D9CALL_SetRenderTarget), 2);
  }
  ScreenShutdown();
  glow->Release();
  plain->Release();
}

TEST_F(DecalsTest, AtMost256GlowBatchesInAFrame) {
  // 257 glow batches, the last told apart by its alpha, and a plain one after them.
  std::vector<DecalBatch_c*> batches;
  const auto triangle = Triangle(0, 0);
  // The bound is inclusive, so one batch more than kGlowBatches is made, and only that last one
  // gets alpha 17.
  for (int i = 0; i <= SceneObjectClass_DecalBatch_c::kGlowBatches; ++i) {
    batches.push_back(DecalBatchCreate("glowing"));
    const int alpha = i == SceneObjectClass_DecalBatch_c::kGlowBatches ? 17 : 16;
    ASSERT_GE(batches.back()->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), alpha, 1.0f), 0);
  }
  batches.push_back(DecalBatchCreate("blood"));
  ASSERT_GE(batches.back()->AddDecal(triangle.data(), 1, D3DXVECTOR4(0, 0, 0, 1), 255, 1.0f), 0);
  ScreenInit();
  std::vector<SceneObject_c*> objects(batches.begin(), batches.end());
  const std::vector<DrawVertex_t> drawn =
      Drawn([&] { m_pClass->DrawArray(1, nullptr, objects.data(), static_cast<int>(objects.size())); });
  // Room for 256 glow triangles and the plain one makes 257 * 3 = 771 vertices. The loop below
  // finds 16 everywhere after the plain batch, so the batch that was dropped is the one with 17
  // and not an earlier one.
  ASSERT_EQ(drawn.size(), 3u * (SceneObjectClass_DecalBatch_c::kGlowBatches + 1));
  EXPECT_EQ(drawn[0].color >> 24, 255u) << "the plain batch first, though it came last";
  for (size_t i = 3; i < drawn.size(); ++i) ASSERT_EQ(drawn[i].color >> 24, 16u) << "the 257th left out";
  ScreenShutdown();
  for (DecalBatch_c* batch : batches) batch->Release();
}

}  // namespace
