// WorldRenderTest.cpp -- the world view's frame on the null device: the passes each flag word
// runs, its steps in order with the targets they set, the class mask of the visible set, the clear
// colour, the landscape's levels of detail, its lights and its draws, and a frame without a world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "HXRender/FXMaterialAnim.h"
#include "HXWorld/EarthQuake.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/LandscapeDraw.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "HXWorld/WorldViewHooks.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/LandLighting.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneLight.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

int g_iShadowSetups = 0;

void ShadowSetup(const ShadowRequest_t& request, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow,
                 D3DXMATRIX* texture, bool, D3DXVECTOR4* vector) {
  ++g_iShadowSetups;
  EXPECT_EQ(request.m_iNearBoxSize, 16);
  shadow->Set(0, main->m_Projection, main->m_View);
  D3DXMatrixIdentity(texture);
  *vector = D3DXVECTOR4(0, 0, 0, 1);
  FXEnableShadowMap(1);
}
void WaterFlat(SceneCameraInfo_t*) {}
void Water(SceneCameraInfo_t*, RenderTarget_c*, RenderTarget_c*, const WorldMirrorInstance_t*, int32_t) {}

class WorldRenderTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    g_WorldViewHooks.m_pfnShadowMapSetup = ShadowSetup;
    g_WorldViewHooks.m_pfnWaterDrawFlatPlane = WaterFlat;
    g_WorldViewHooks.m_pfnWaterDraw = Water;
    g_iShadowSetups = 0;
    m_uScreenBuffers = ScreenGetBufferFlags();
  }
  void TearDown() override {
    ScreenFadeReset();
    // The buffers a test asked for (the glow buffer of FlatWorldFromAbove) go with it.
    ScreenSetBuffers(m_uScreenBuffers);
    WorldDrawTest::TearDown();
    g_WorldViewHooks = WorldViewHooks_t();
  }
  // A flat 2 x 2 world seen whole from above.
  void FlatWorldFromAbove() {
    Start("ps11");
    ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_GLOW);
    MakeWorld(2, 2, [](int, int) { return 100.0f; });
    Look(D3DXVECTOR3(16, 200, 15), D3DXVECTOR3(16, 100, 16), 1.2f, 1000.0f);
  }
  void Frame(uint32_t flags, uint32_t clear = 0xFF00003Fu) {
    WorldRender(flags, clear, nullptr, nullptr);
    WorldFrameEnd();
  }
  // The indexed draws of the last frame: the landscape's patches.
  std::vector<D3D9DrawRecord_t> PatchDraws() const {
    std::vector<D3D9DrawRecord_t> draws;
    for (const D3D9DrawRecord_t& d : Recording().Draws())
      if (d.bIndexed && d.uNumVertices == 289) draws.push_back(d);
    return draws;
  }

  uint32_t m_uScreenBuffers = 0;
};

constexpr uint32_t O = WORLD_PASS_OVERLAY, C = WORLD_PASS_COMPOSE, CL = WORLD_PASS_CLEAR,
                   FX = WORLD_PASS_SCENE_FX, PU = WORLD_PASS_PARTICLE_UPDATE, CP = WORLD_PASS_CLASSES,
                   L = WORLD_PASS_LANDSCAPE, FW = WORLD_PASS_FLAT_WATER, W = WORLD_PASS_WATER,
                   G = WORLD_PASS_GLOW, D = WORLD_PASS_DECALS, P = WORLD_PASS_PARTICLES,
                   S = WORLD_PASS_SHADOW;

TEST_F(WorldRenderTest, EachFlagWordRunsItsPasses) {
  FlatWorldFromAbove();
  const uint32_t meshes = SceneMeshClassMaskGet();
  ASSERT_NE(meshes, 0u);
  struct Case_t {
    uint32_t flags;
    uint32_t passes;
    uint32_t landscape;
    bool meshClassesGathered;
  };
  const uint32_t base = O | C | CL | FX | PU | CP | L | W | P;
  const Case_t kCases[] = {
      {0x200012u, base | G, 0, true},                     // the game
      {0x600016u, base | G | S | D, 0, true},             // the game with decals and shadows
      {0x4300482u, O | C | CL | FX | L | FW, 4, false},   // the minimap
      {1u << 6, O | C | CL | FX | PU | CP | P, 0, true},  // no landscape, no water
      {1u << 7, O | C | CL | FX | CP | L | W, 0, true},   // no particles
      {1u << 10, O | C | CL | FX | PU | L | W | P, 0, false},
      {1u << 11, O | C | CL | FX | PU | L | W | P, 0, true},
      {(1u << 10) | (1u << 12), O | C | CL | FX | PU | L | W | P, 0, true},
      {1u << 19, base & ~CL, 0, true},
      {1u << 20, O | C | CL | FX | PU | CP | L | P, 4, true},  // plain landscape, no water surface
      {1u << 26, O | C | CL | FX | PU | CP | L | FW | P, 0, true},
      {1u << 27, base & ~FX, 0, true},
  };
  for (const Case_t& c : kCases) {
    Frame(c.flags);
    EXPECT_EQ(WorldRenderGetPasses(), c.passes) << std::hex << c.flags;
    EXPECT_EQ(WorldRenderGetLandscapeFlags(), c.landscape) << std::hex << c.flags;
    EXPECT_EQ((WorldRenderGetClassMask() & meshes) == meshes, c.meshClassesGathered) << std::hex << c.flags;
    EXPECT_EQ(WorldRenderGetClassMask() & ~meshes, ~meshes) << std::hex << c.flags;
  }
  EXPECT_EQ(g_iShadowSetups, 1);
}

// The frame's steps as they happen: the hooks it calls and the targets it sets and clears, in order.
std::vector<std::pair<size_t, std::string>> g_Steps;
const D3D9Recording_c* g_pRecording = nullptr;
void Step(const char* name) { g_Steps.emplace_back(g_pRecording->Log().size(), name); }

std::string Hex(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof(text), "%08llX", static_cast<unsigned long long>(value));
  return text;
}

// A frame of the flag word runs its steps in their fixed order and sets the targets the word asks
// for: the shadow map first, then the frame's own target (the scene buffer or the caller's) and its
// clear, the glow buffer between the water and the frame's target again, the refraction buffer after
// the transparent lists.
TEST_F(WorldRenderTest, TheFrameRunsItsStepsInOrderIntoTheTargetsOfItsFlags) {
  FlatWorldFromAbove();
  g_pRecording = &Recording();
  ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_REFRACTION);
  RenderTarget_c* caller = RenderCreateRenderTarget(64, 64, D3DFMT_X8R8G8B8, false, false);
  ASSERT_NE(caller, nullptr);
  g_WorldViewHooks.m_pfnLightingUpdate = [](double) { Step("lighting"); };
  g_WorldViewHooks.m_pfnPlaceWeatherParticles = [](TesselWorld_c*, const D3DXVECTOR4&) { Step("weather"); };
  g_WorldViewHooks.m_pfnShadowMapSetup = [](const ShadowRequest_t& request, SceneCameraInfo_t* main,
                                            SceneCameraInfo_t* shadow, D3DXMATRIX* texture, bool path,
                                            D3DXVECTOR4* vector) {
    Step("shadow setup");
    ShadowSetup(request, main, shadow, texture, path, vector);
  };
  g_WorldViewHooks.m_pfnWaterDrawFlatPlane = [](SceneCameraInfo_t*) { Step("flat water"); };
  g_WorldViewHooks.m_pfnWaterDraw = [](SceneCameraInfo_t*, RenderTarget_c*, RenderTarget_c*,
                                       const WorldMirrorInstance_t*, int32_t) { Step("water"); };
  // A texture target's surface is its level 0, which the texture keeps.
  auto surfaceOf = [](RenderTarget_c* target) -> uint64_t {
    if (!target) return 0;
    IDirect3DSurface9* surface = target->GetSurface();
    if (!surface && target->GetTexture() && SUCCEEDED(target->GetTexture()->GetSurfaceLevel(0, &surface)))
      surface->Release();
    return reinterpret_cast<uint64_t>(surface);
  };
  const std::pair<uint32_t, const char*> buffers[] = {
      {SCREEN_SCENE_BUFFER, "scene"},           {SCREEN_GLOW_BUFFER, "glow"},
      {SCREEN_REFRACTION_BUFFER, "refraction"}, {SCREEN_SHADOW_MAP, "shadow"},
      {SCREEN_SHADOW_COLOR, "shadow colour"},   {SCREEN_DISPLAY_BUFFER, "display"}};
  auto name = [&](uint64_t surface) -> std::string {
    if (surface == surfaceOf(caller)) return "caller";
    for (const auto& [id, text] : buffers)
      if (surface == surfaceOf(ScreenGetSurface(id))) return text;
    return "";
  };
  struct Case_t {
    uint32_t flags;
    bool intoCaller;
    std::vector<std::string> steps;  // up to the composition, which the screen layer does
  };
  const Case_t kCases[] = {
      {kWorldGameFlags,
       false,
       {"lighting", "weather", "target scene", "clear FF00003F", "water", "target glow", "clear FF000000",
        "target scene", "compose"}},
      // The shadow pass (its colour target with the shadow map as depth, path 0) comes before the
      // frame's target, cleared white.
      {kWorldGameFlags | WORLD_SHADOWS,
       false,
       {"lighting", "weather", "shadow setup", "target shadow colour", "clear FFFFFFFF", "target scene",
        "clear FF00003F", "water", "target glow", "clear FF000000", "target scene", "compose"}},
      // No clear of the frame; the refraction buffer after the transparent lists.
      {kWorldGameFlags | WORLD_REFRACTION_PARTICLES | WORLD_NO_CLEAR,
       false,
       {"lighting", "weather", "target scene", "water", "target glow", "clear FF000000", "target scene",
        "target refraction", "clear FF000000", "compose"}},
      // The minimap's snapshot stays in the caller's target: the flat plane, no water surface, no
      // glow and no composition.
      {0x4300482u,
       true,
       {"lighting", "weather", "target caller", "clear FF00003F", "flat water", "target caller"}},
  };
  for (const Case_t& c : kCases) {
    g_Steps.clear();
    Recording().Reset();
    WorldRender(c.flags, 0xFF00003Fu, c.intoCaller ? caller : nullptr, nullptr);
    WorldFrameEnd();
    std::vector<std::string> steps;
    const std::vector<D3D9CallRecord_t>& log = Recording().Log();
    size_t hook = 0;
    for (size_t i = 0; i <= log.size(); ++i) {
      for (; hook < g_Steps.size() && g_Steps[hook].first == i; ++hook) steps.push_back(g_Steps[hook].second);
      if (i == log.size()) break;
      if (log[i].eCall == D3D9CALL_SetRenderTarget && log[i].a == 0) {
        // The composition into the display buffer is the screen layer's own business.
        const std::string target = name(log[i].b);
        if (target == "display") {
          steps.push_back("compose");
          break;
        }
        steps.push_back("target " + target);
      }
      if (log[i].eCall == D3D9CALL_Clear) steps.push_back("clear " + Hex(log[i].b));
    }
    EXPECT_EQ(steps, c.steps) << std::hex << c.flags;
  }
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderObjectRelease(caller);
}

TEST_F(WorldRenderTest, WithoutAWorldNothingIsDrawnNotEvenTheFade) {
  Start("ps11");
  ScreenFadeTo(0xFF0000u, 1.0f, 0.0);
  LetterboxShow(0.1f, 0.0);
  Look(D3DXVECTOR3(0, 10, 0), D3DXVECTOR3(1, 0, 1), 1.0f, 100.0f);
  Recording().Reset();
  WorldRender(kWorldGameFlags, 0xFF00003Fu, nullptr, nullptr);
  EXPECT_EQ(Count(D3D9CALL_Clear), 0);
  EXPECT_EQ(
      Count(D3D9CALL_DrawPrimitiveUP) + Count(D3D9CALL_DrawPrimitive) + Count(D3D9CALL_DrawIndexedPrimitive),
      0);
  EXPECT_EQ(SceneGetCameraInfoCount(), 0);
}

TEST_F(WorldRenderTest, TheTargetIsClearedToTheColourTheFogLeaves) {
  FlatWorldFromAbove();
  struct Case_t {
    uint32_t mode;
    float endFactor;
    uint32_t expected;
  };
  // Fog colour 0xFF808080 over the clear colour 0xFF0000FF.
  const Case_t kCases[] = {{0, 0.0f, 0xFF0000FFu},
                           {4, 0.0f, 0xFF808080u},
                           {1, 1.0f, 0xFF0000FFu},
                           {1, 0.0f, 0xFF808080u},
                           {1, 0.5f, 0xFF4040C0u}};
  for (const Case_t& c : kCases) {
    FogParams_t& fog = LandLightingGetCurrent()->m_Fog;
    fog.m_uMode = c.mode;
    fog.m_uColour = 0xFF808080u;
    fog.m_fStart = 10.0f;
    fog.m_fEnd = 2000.0f;
    fog.m_fEndFactor = c.endFactor;
    Recording().Reset();
    Frame(kWorldGameFlags, 0xFF0000FFu);
    std::vector<uint64_t> colours;
    for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_Clear)) colours.push_back(r.b);
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), c.expected) << c.mode << " " << c.endFactor;
  }
}

TEST(LandscapeLod, BoundsTakeTheNextLevel) {
  const std::pair<float, int> kCases[] = {{0.0f, 0},   {95.99f, 0}, {96.0f, 1},  {159.9f, 1},
                                          {160.0f, 2}, {223.9f, 2}, {224.0f, 3}, {5000.0f, 3}};
  for (const auto& [distance, level] : kCases)
    EXPECT_EQ(LandscapeLodForDistance(distance), level) << distance;
}

TEST_F(WorldRenderTest, PatchesAreDrawnAtTheirLevelWithTheStripOfIt) {
  Start("ps11");
  // A long strip of tiles seen from its first tile's end: the far ones at coarser levels.
  MakeWorld(16, 1, [](int, int) { return 100.0f; });
  Look(D3DXVECTOR3(-20, 110, 8), D3DXVECTOR3(256, 100, 8), 1.5f, 2000.0f);
  Recording().Reset();
  Frame(WORLD_NO_PARTICLES);
  std::vector<D3D9DrawRecord_t> draws = PatchDraws();
  ASSERT_EQ(draws.size(), 16u);
  std::sort(draws.begin(), draws.end(), [](const D3D9DrawRecord_t& a, const D3D9DrawRecord_t& b) {
    return a.iBaseVertex < b.iBaseVertex;
  });
  std::vector<UINT> primitives;
  for (const D3D9DrawRecord_t& d : draws) {
    EXPECT_EQ(d.eType, D3DPT_TRIANGLESTRIP);
    primitives.push_back(d.uPrimitiveCount);
  }
  // Strip primitives per level: (n + 3) 2n - 2 for n = 16, 8, 4, 2.
  EXPECT_EQ(primitives.front(), 19u * 32u - 2u);
  EXPECT_EQ(primitives.back(), 5u * 4u - 2u);
  // Each patch from its own cache entry: tile x at 289 x.
  for (size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(draws[i].iBaseVertex, static_cast<INT>(289 * i)) << i;
}

TEST_F(WorldRenderTest, TwoLayerPassesOnlyWithALayerAboveTheThird) {
  FlatWorldFromAbove();
  AddLayer(0, worlddraw::Checker(0xFF202020u, 0xFFE0E0E0u, 4), 8.0f, [](int, int) { return 255; });
  Recording().Reset();
  Frame(WORLD_NO_PARTICLES);
  EXPECT_EQ(PatchDraws().size(), 4u) << "one pass a patch";
  EXPECT_EQ(g_pLandscapeMaterial->m_iAdditionalPass, 0u);
  AddLayer(4, worlddraw::Checker(0xFF202020u, 0xFFE0E0E0u, 4), 8.0f, [](int, int) { return 100; });
  Recording().Reset();
  Frame(WORLD_NO_PARTICLES);
  EXPECT_EQ(PatchDraws().size(), 8u) << "layers 3 to 5 take a second pass on path 1";
  EXPECT_EQ(g_pLandscapeMaterial->m_iAdditionalPass, 1u) << "the second pass is an additional one";
}

TEST_F(WorldRenderTest, PointLightsFillTwelveSlotsByGroupsOfFour) {
  FlatWorldFromAbove();
  struct Case_t {
    int lights;
    int chosen;
  };
  const Case_t kCases[] = {{0, 0}, {3, 3}, {5, 5}, {13, 12}};
  std::vector<SceneLight_c*> lights;
  for (const Case_t& c : kCases) {
    while (static_cast<int>(lights.size()) < c.lights) {
      const float x = 4.0f + 0.5f * static_cast<float>(lights.size());
      auto* light = new SceneLight_c(D3DXVECTOR4(x, 101, 4, 1), 3.0f);
      light->m_bFollowsDayTime = 0;
      light->m_Record.m_fNear = 1.0f;
      light->m_Record.m_uColor = 0xFF336699u;
      light->m_Record.m_fIntensity = 2.0f;
      m_pWorld->AddObject(light);
      lights.push_back(light);
    }
    // Only tile (0, 0) is lit: draw that patch alone.
    WorldRender(WORLD_NO_PARTICLES, 0, nullptr, nullptr);
    SceneCameraInfo_t* camera = SceneCameraInfoAdd();
    camera->Set(0, g_mWorldProjection, g_mWorldView);
    RenderBeginScene();
    RenderSetVertexFormat(12);
    LandscapePatchDraw(0, 0, camera, g_pLandscapeMaterial, 0, nullptr);
    RenderEndScene();
    WorldFrameEnd();
    EXPECT_EQ(LandscapeGetLightCount(), c.chosen) << c.lights;
    const float* ranges = LandscapeGetOmniRanges();
    const float* omni = LandscapeGetOmniConstants();
    for (int i = 0; i < 12; ++i) {
      if (i < c.chosen) {
        EXPECT_FLOAT_EQ(ranges[i], -1.0f / 4.0f) << i;
        EXPECT_FLOAT_EQ(omni[8 * i + 4], 0x33 / 255.0f * 2.0f) << i;
        EXPECT_FLOAT_EQ(omni[8 * i + 1], 101.0f) << i;
      } else {
        EXPECT_EQ(ranges[i], 10000.0f) << i;
        EXPECT_EQ(omni[8 * i + 4], 0.0f) << i;
      }
    }
  }
}

TEST_F(WorldRenderTest, ASnapshotIntoATargetStaysInItAndMissingBuffersClearNothing) {
  Start("ps11");
  MakeWorld(2, 2, [](int, int) { return 100.0f; });
  Look(D3DXVECTOR3(16, 200, 15), D3DXVECTOR3(16, 100, 16), 1.2f, 1000.0f);
  // The minimap's flags with decals: the passes after the water go back to the caller's target.
  RenderTarget_c* target = RenderCreateRenderTarget(64, 64, D3DFMT_X8R8G8B8, false, false);
  WorldRender(0x4300482u | WORLD_DECALS, 0xFF000000u, target, nullptr);
  WorldFrameEnd();
  EXPECT_EQ(RenderGetColorTarget(), target);
  EXPECT_TRUE(WorldRenderGetPasses() & WORLD_PASS_DECALS);
  EXPECT_FALSE(WorldRenderGetPasses() & WORLD_PASS_COMPOSE);
  // Without a glow or refraction buffer their passes clear nothing: the frame keeps its one clear.
  ScreenSetBuffers(ScreenGetBufferFlags() & ~(SCREEN_FLAG_GLOW | SCREEN_FLAG_REFRACTION));
  ASSERT_EQ(ScreenGetSurface(SCREEN_GLOW_BUFFER), nullptr);
  ASSERT_EQ(ScreenGetSurface(SCREEN_REFRACTION_BUFFER), nullptr);
  Recording().Reset();
  Frame(kWorldGameFlags | WORLD_REFRACTION_PARTICLES);
  EXPECT_EQ(Count(D3D9CALL_Clear), 1);
  EXPECT_FALSE(WorldRenderGetPasses() & (WORLD_PASS_GLOW | WORLD_PASS_REFRACTION_PARTICLES));
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderObjectRelease(target);
}

TEST_F(WorldRenderTest, TheLightAndFogQueriesAreSetOnlyWhileTheModuleRuns) {
  EXPECT_EQ(g_pfnWorldLightQuery, nullptr);
  EXPECT_EQ(g_pfnWorldFogQuery, nullptr);
  Start("ps11");
  ASSERT_NE(g_pfnWorldLightQuery, nullptr);
  ASSERT_NE(g_pfnWorldFogQuery, nullptr);
  LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  lighting->m_vDiffuse = D3DXVECTOR4(0.9f, 0.8f, 0.7f, 1.0f);
  lighting->m_Fog.m_uMode = 5;
  lighting->m_Fog.m_fExtra = 77.0f;
  D3DXVECTOR4 diffuse, ambient, direction;
  g_pfnWorldLightQuery(&diffuse, &ambient, &direction);
  EXPECT_EQ(diffuse, lighting->m_vDiffuse);
  EXPECT_EQ(ambient, lighting->m_vAmbient);
  EXPECT_EQ(direction, lighting->m_vLightDirection);
  FogParams_t fog;
  EXPECT_EQ(g_pfnWorldFogQuery(&fog), &fog);
  EXPECT_EQ(fog.m_uMode, 5u);
  EXPECT_EQ(fog.m_fExtra, 77.0f);
  GetModuleTessel()->Shutdown();
  EXPECT_EQ(g_pfnWorldLightQuery, nullptr);
  EXPECT_EQ(g_pfnWorldFogQuery, nullptr);
}

TEST_F(WorldRenderTest, TheViewStateHoldsTheCameraTheCloudsAndTheQuake) {
  Start("ps11");
  Look(D3DXVECTOR3(10, 20, 30), D3DXVECTOR3(10, 0, 40), 1.0f, 100.0f);
  FXTexGen_t animation;
  FXTexGenInit(&animation);
  animation.m_fSpeedU = 0.25f;
  CloudsSet(nullptr, animation, true);
  EarthQuakeStart(D3DXVECTOR4(5, 0, 6, 1), 2.0f, 0.5f, 1.0f, -0.1f);
  WorldViewState_t state;
  WorldViewStateGet(&state);
  EXPECT_EQ(state.m_View, g_mWorldView);
  EXPECT_EQ(state.m_Projection, g_mWorldProjection);
  EXPECT_NEAR(state.m_vCameraPos.x, 10.0f, 1e-4f);
  EXPECT_NEAR(state.m_vCameraPos.y, 20.0f, 1e-4f);
  EXPECT_STREQ(state.m_szCloudsName, "");
  EXPECT_EQ(state.m_CloudsAnimation.m_fSpeedU, 0.25f);
  EXPECT_TRUE(state.m_bCloudsAddLight);
  EXPECT_TRUE(state.m_EarthQuake.m_bActive);
  EXPECT_EQ(state.m_EarthQuake.m_fAmplitude0, 2.0f);
  g_EarthQuake.m_bActive = false;
  CloudsReset();
}

TEST(LandscapeLights, ARangeEqualToItsInnerRangeStaysFinite) {
  EXPECT_FLOAT_EQ(LandscapeLightRangeValue(10.0f, 6.0f), -1.0f / 16.0f);
  const float same = LandscapeLightRangeValue(5.0f, 5.0f);
  EXPECT_TRUE(std::isfinite(same));
  EXPECT_LT(same, -1e11f);
  EXPECT_TRUE(std::isfinite(LandscapeLightRangeValue(3.0f, 7.0f)));
}

}  // namespace

namespace {
// A class that counts its draws.
class CountingClass_c : public SceneObjectClass_c {
 public:
  CountingClass_c(const char* name, int index) : SceneObjectClass_c(name, index, &g_SceneObjectClasses) {}
  void DrawArray(int, void*, SceneObject_c**, int) override { ++m_iDrawn; }
  int m_iDrawn = 0;
};
}  // namespace

// The drawing finds its named classes once and keeps them; a kept class that was deleted since
// (a module stopped) is never read, and the class that took its name is found and drawn.
TEST(WorldRenderClasses, AKeptClassDeletedSinceIsNeverReadAndItsSuccessorIsDrawn) {
  ASSERT_EQ(g_SceneObjectClasses.FindClass("decalbatch"), nullptr);
  const int index = ObjectClassRegistrator_c::kMaxClasses - 1;
  ASSERT_EQ(g_SceneObjectClasses.GetClassByIndex(index), nullptr);
  auto* camera = new SceneCameraInfo_t();
  camera->m_aiClassRange[index][0] = 0;
  camera->m_aiClassRange[index][1] = 1;
  g_aVisibleObjects.Push(nullptr);

  auto* first = new CountingClass_c("decalbatch", index);
  WorldDrawDecals(camera);
  EXPECT_EQ(first->m_iDrawn, 1);
  delete first;
  WorldDrawDecals(camera);  // nothing of that name now
  auto* second = new CountingClass_c("decalbatch", index);
  WorldDrawDecals(camera);
  EXPECT_EQ(second->m_iDrawn, 1);
  delete second;

  g_aVisibleObjects.Empty();
  delete camera;
}
