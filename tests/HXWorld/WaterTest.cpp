// WaterTest.cpp -- the water on the null device: applying settings (reloads, foam rebuilds, the
// height flag), the water object, the bump waves and their transitions, the frame's tiles and
// passes, the surface pass's constants register by register, the shore foam on small hand-built
// height fields and the shore effect on the hooked clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "HXWorld/SceneWater.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "HXWorld/WorldMirror.h"
#include "HXWorld/WorldView.h"
#include "core/CurrentWorld.h"
#include "core/ModuleQrnConfig.h"
#include "platform/crt/CrtRandom.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Time.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "scene/SceneVisibleSet.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

constexpr float kPi = 3.14159265f;
double g_dNow = 0.0;

class WaterTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    m_pfnEffectAt = g_pfnSceneParticleEffectAt;
    Start("ps20");
    // Textures under names the loader finds in its cache.
    for (const char* name : {"env.dds", "foam0.dds", "bump.dds"}) {
      m_apTextures.push_back(worlddraw::Checker(0xFF204060u, 0xFF6080A0u, 4));
      RenderRegisterTexture(m_apTextures.back(), name);
    }
  }
  void TearDown() override {
    Win32SetClockHook(nullptr);
    g_pfnSceneParticleEffectAt = m_pfnEffectAt;
    g_EngineSettings.m_iRWater = 1;
    RenderTextureCacheClear();
    for (RenderTexture_c* t : m_apTextures) t->Release();
    WorldDrawTest::TearDown();
  }
  // A world whose land rises along x: cell column cx at height cx (plus the base).
  void Slope(int tiles, float base = 0.0f) {
    MakeWorld(tiles, 1, [base](int cx, int) { return base + float(cx); });
  }
  WaterSettings_t Settings(float height, const char* env = "env.dds") {
    WaterSettings_t s;
    s.fHeight = height;
    std::strcpy(s.szEnvTexture, env);
    std::strcpy(s.szFoamTexture[0], "foam0.dds");
    s.bRefraction = 0;  // the null device's screen has no front copy
    return s;
  }
  void Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, kPi / 3.0f, 1.0f, 1.0f, 500.0f);
    WorldViewSetProjection(projection);
    WorldViewSetView(view);
    m_Camera.Set(0, projection, view);
    VisibleSetGather(&m_Camera, 0, &m_Objects, nullptr);
  }
  std::vector<WaterFoamVertex_t> FoamLayer(int layer) {
    std::vector<WaterFoamVertex_t> out(g_Water.m_iFoamTotal);
    if (out.empty()) return out;
    const auto* v = static_cast<const WaterFoamVertex_t*>(
        g_Water.m_pFoamVertices->Lock(layer * g_Water.m_iFoamTotal, g_Water.m_iFoamTotal, D3DLOCK_READONLY));
    std::memcpy(out.data(), v, sizeof(WaterFoamVertex_t) * out.size());
    g_Water.m_pFoamVertices->Unlock();
    return out;
  }
  // The frame's water into the scene texture, as the world view draws it.
  void Draw() {
    WaterDraw(&m_Camera, ScreenGetSurface(SCREEN_TEXTURE_BUFFER), RenderDefaultZBufferObject(), nullptr, 0);
  }
  int SurfaceDraws() {
    int n = 0;
    for (const D3D9DrawRecord_t& d : D3D9GetRecording(g_pD3DDevice).Draws())
      n += d.pVertexShader == RenderGetBuiltinVertexShader(kWaterVsSurface)->GetShader();
    return n;
  }
  int RefractionDraws() {
    int n = 0;
    for (const D3D9DrawRecord_t& d : D3D9GetRecording(g_pD3DDevice).Draws())
      n += d.pVertexShader == RenderGetBuiltinVertexShader(kWaterVsRefraction)->GetShader();
    return n;
  }

  std::vector<RenderTexture_c*> m_apTextures;
  void (*m_pfnEffectAt)(const char*, const D3DXVECTOR4&) = nullptr;
  SceneCameraInfo_t m_Camera;
  SceneObjectArray_t m_Objects;
};

}  // namespace

TEST_F(WaterTest, SetupReloadsByNameAndLowersTheNames) {
  Slope(1, 100.0f);
  WaterSettings_t s = Settings(105.5f, "ENV.dds");
  WaterSetup(&s, false);
  EXPECT_STREQ(s.szEnvTexture, "env.dds");  // the caller's record is lower-cased too
  EXPECT_TRUE(WaterIsActive());
  EXPECT_EQ(WaterGetHeight(), 105.5f);
  RenderTextureObject_c* env = g_Water.m_pEnvTexture;
  // A name that differs only in case loads nothing new.
  std::strcpy(s.szEnvTexture, "Env.DDS");
  WaterSetup(&s, false);
  EXPECT_EQ(g_Water.m_pEnvTexture, env);
  // A surface map that fails is not tried again; a foam texture is.
  WaterSettings_t missing = Settings(105.5f, "nowhere.dds");
  std::strcpy(missing.szFoamTexture[1], "later.dds");
  WaterSetup(&missing, false);
  EXPECT_FALSE(WaterIsActive());
  EXPECT_EQ(g_Water.m_apFoamTextures[1], nullptr);
  RenderTexture_c* later = worlddraw::Checker(0xFF000000u, 0xFFFFFFFFu, 2);
  RenderRegisterTexture(later, "later.dds");
  RenderRegisterTexture(m_apTextures[0], "nowhere.dds");
  WaterSetup(&missing, false);
  EXPECT_NE(g_Water.m_apFoamTextures[1], nullptr);
  EXPECT_FALSE(WaterIsActive());
  later->Release();
}

TEST_F(WaterTest, SetupRebuildsTheFoamOnlyWhenItChanges) {
  Slope(1, 100.0f);
  WaterSettings_t s = Settings(105.5f);
  WaterSetup(&s, false);
  ASSERT_GT(WaterFoamTotal(), 0);
  // A rebuild draws random numbers: the generator's next value tells whether one ran.
  const auto rebuilt = [&](const WaterSettings_t& next) {
    WaterSettings_t copy = next;
    crt::srand(9);
    const int expected = crt::rand();
    crt::srand(9);
    WaterSetup(&copy, false);
    return crt::rand() != expected;
  };
  WaterSettings_t scroll = s;
  scroll.fFoamScroll[2] = 3.0f;
  EXPECT_FALSE(rebuilt(scroll));
  EXPECT_EQ(WaterGetSettings().fFoamScroll[2], 3.0f);  // in effect at once
  WaterSettings_t width = scroll;
  width.fFoamWidth[1] = 0.5f;
  EXPECT_TRUE(rebuilt(width));
  EXPECT_FALSE(rebuilt(width));
  WaterSettings_t wind = width;
  wind.fFoamWindX = -1.0f;
  wind.fFoamWindZ = 0.5f;
  EXPECT_TRUE(rebuilt(wind));
  // A world with more tiles than the tables hold rebuilds.
  SetCurrentTesselWorld(nullptr, false);
  MakeWorld(40, 40, [](int cx, int) { return 100.0f + float(cx % 16); });
  EXPECT_TRUE(rebuilt(wind));
  EXPECT_FALSE(rebuilt(wind));
}

TEST_F(WaterTest, HeightFlagCases) {
  Slope(1, 100.0f);
  const struct {
    const char* what;
    float first, second;
    const char* env;
    bool flag;
  } cases[] = {{"the same height", 105.5f, 105.5f, "env.dds", false},
               {"a new height", 105.5f, 107.0f, "env.dds", true},
               {"a new height without water", 105.5f, 107.0f, "nowhere.dds", false}};
  for (const auto& c : cases) {
    WaterSettings_t first = Settings(c.first, c.env), second = Settings(c.second, c.env);
    WaterSetup(&first, false);
    WaterSetup(&second, false);
    EXPECT_EQ(WaterHeightChanged(), c.flag) << c.what;
  }
}

TEST_F(WaterTest, TheLevelsSettingsAreAppliedAtTheRaisedHeight) {
  MakeWorld(1, 1, [](int cx, int) { return cx < 8 ? 1020.0f : 1030.0f; });
  g_WaterLevelSettings = Settings(0.0f);
  WaterSetupLevel();
  EXPECT_EQ(WaterGetHeight(), 1024.0f);
  EXPECT_EQ(g_WaterLevelSettings.fHeight, 0.0f);  // the level's value restored
  EXPECT_EQ(WaterCoverageByte(0, 0), 255);
  EXPECT_EQ(WaterCoverageByte(1, 0), 0);
  g_WaterLevelSettings = WaterSettings_t();
}

TEST_F(WaterTest, TheWaterObjectFollowsRemovalAndTheHeight) {
  Slope(2, 100.0f);
  WaterSettings_t s = Settings(105.5f);
  WaterSetup(&s, false);
  Camera(D3DXVECTOR3(16, 140, -20), D3DXVECTOR3(16, 100, 8));
  Draw();
  SceneWater_c* water = g_Water.m_pObject;
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->m_Box.min, D3DXVECTOR4(0, 105.4f, 0, 1));
  EXPECT_EQ(water->m_Box.max, D3DXVECTOR4(32, 105.6f, 16, 1));
  EXPECT_EQ(water->GetClass(), g_SceneObjectClasses.GetClass("water"));
  EXPECT_EQ(g_SceneObjectClasses.GetClass("water")->m_uFlags, 2u);

  // A new level: the next update moves the box and the tiles' bounds take it in.
  WaterSettings_t high = Settings(140.0f);
  WaterSetup(&high, false);
  water->Update(0.0);
  EXPECT_FALSE(WaterHeightChanged());
  EXPECT_EQ(water->m_Box.max.y, 140.1f);
  SceneTile_c* tile = m_pWorld->AcquireTile(1, 0, 0);
  EXPECT_GE(tile->m_Bounds.max.y, 140.1f);
  SceneTileRelease(tile, false);

  // Once removed from the world, the next frame makes a new one.
  WorldDeleteObject(water);
  Draw();
  EXPECT_NE(g_Water.m_pObject, nullptr);
  EXPECT_FALSE(g_Water.m_pObject->m_uFlags & SCENE_OBJECT_REMOVED);
}

TEST_F(WaterTest, TheSixteenWaves) {
  const float lengths[kWaterWaves] = {10.24f,  16.384f, 22.528f, 28.672f, 34.816f, 40.96f,  47.104f, 53.248f,
                                      59.392f, 65.536f, 71.68f,  77.824f, 83.968f, 90.112f, 96.256f, 102.4f};
  crt::srand(21);
  WaterInitWaves();
  for (int i = 0; i < kWaterWaves; ++i) {
    const WaterTexWave_t& w = g_aWaterWaves[i];
    EXPECT_EQ(w.kx, std::round(w.kx)) << i;
    EXPECT_GE(w.kz, 2.0f) << i;  // within 15 degrees of +z, at least 2.5 cycles
    const float cycles = std::sqrt(w.kx * w.kx + w.kz * w.kz);
    EXPECT_NEAR(cycles, 256.0f / lengths[i], 0.75f) << i;
    EXPECT_NEAR(w.length, 256.0f / cycles, 1e-3f) << i;
    EXPECT_NEAR(w.dirX * w.dirX + w.dirZ * w.dirZ, 1.0f, 1e-5f) << i;
    EXPECT_EQ(w.fade, 1.0f);
    const float base = 1.0f / std::sqrt(w.length / (2 * kPi * 30.0f)) / 3.0f;
    EXPECT_GE(w.speed, base * 0.9f - 1e-5f) << i;
    EXPECT_LE(w.speed, base * 1.1f + 1e-5f) << i;
  }
  EXPECT_EQ(g_WaterTexState.m_iTransIndex, 0);
  EXPECT_EQ(g_WaterTexState.m_fTransRate, -0.2f);
  // The lookup texture's ends.
  EXPECT_EQ(WaterCosineTexel(0), 0xFFBFBFFFu);
  EXPECT_EQ(WaterCosineTexel(255), 0xFFBFBFFFu);
}

TEST_F(WaterTest, WaveTransitions) {
  crt::srand(4);
  WaterInitWaves();
  // Wave 0 fades out over 5 s; the step that crosses 0 makes it anew at fade 0, fading in.
  g_aWaterWaves[0].fade = 0.1f;
  const WaterTexWave_t before = g_aWaterWaves[0];
  WaterAdvanceWaves(1.0f);
  EXPECT_EQ(g_aWaterWaves[0].fade, 0.0f);
  EXPECT_EQ(g_WaterTexState.m_fTransRate, 0.2f);
  EXPECT_EQ(g_WaterTexState.m_iTransIndex, 0);
  EXPECT_NE(g_aWaterWaves[0].phase, before.phase - before.speed);
  // Crossing 1 clamps, and wave 1 starts to fade out in the same step.
  g_aWaterWaves[0].fade = 0.95f;
  WaterAdvanceWaves(0.5f);
  EXPECT_EQ(g_aWaterWaves[0].fade, 1.0f);
  EXPECT_EQ(g_WaterTexState.m_iTransIndex, 1);
  EXPECT_EQ(g_WaterTexState.m_fTransRate, -0.2f);
  EXPECT_FLOAT_EQ(g_aWaterWaves[1].fade, 0.9f);
  // Wave 15 passes the turn back to 0.
  g_WaterTexState.m_iTransIndex = 15;
  g_WaterTexState.m_fTransRate = 0.2f;
  g_aWaterWaves[15].fade = 0.99f;
  WaterAdvanceWaves(0.1f);
  EXPECT_EQ(g_WaterTexState.m_iTransIndex, 0);
  // Phases stay fractions of a cycle; dt 0 changes nothing.
  for (const WaterTexWave_t& w : g_aWaterWaves) EXPECT_LT(std::fabs(w.phase), 1.0f);
  const WaterTexWave_t still = g_aWaterWaves[7];
  WaterAdvanceWaves(0.0f);
  EXPECT_EQ(g_aWaterWaves[7].phase, still.phase);
}

TEST_F(WaterTest, AFixedBumpMapStopsTheWaves) {
  Slope(2, 100.0f);
  WaterSettings_t s = Settings(105.5f);
  std::strcpy(s.szBumpTexture, "bump.dds");
  WaterSetup(&s, false);
  Camera(D3DXVECTOR3(16, 140, -20), D3DXVECTOR3(16, 100, 8));
  const WaterTexWave_t before = g_aWaterWaves[3];
  SceneSetFrameTime(0.5, false);
  Draw();
  EXPECT_EQ(g_aWaterWaves[3].phase, before.phase);
  std::strcpy(s.szBumpTexture, "");
  WaterSetup(&s, false);
  Draw();
  EXPECT_NE(g_aWaterWaves[3].phase, before.phase);
  SceneSetFrameTime(0.0, false);
}

TEST_F(WaterTest, TilesAndPasses) {
  // Two tiles: the west one dips below the water, the east one lies wholly above it.
  MakeWorld(2, 1, [](int cx, int) { return cx < 16 ? 100.0f + cx : 130.0f; });
  WaterSettings_t s = Settings(105.5f);
  WaterSetup(&s, false);
  Camera(D3DXVECTOR3(16, 160, -30), D3DXVECTOR3(16, 100, 8));
  ASSERT_EQ(m_Camera.m_iVisibleTileCount, 2);
  static WaterTileEntry_t list[kWaterMaxTiles];
  ASSERT_EQ(WaterCollectTiles(m_Camera, nullptr, 0, list), 1);
  EXPECT_EQ(list[0].m_uTileIndex, 0u);
  // Mirror copies skip the plane test: one far behind the camera is still listed.
  WorldMirrorInstance_t mirror{D3DXVECTOR4(-1, 1, 1, 1), D3DXVECTOR4(0, 0, -500, 1),
                               m_Camera.m_apVisibleTiles[0]};
  if (mirror.m_pTile->m_aiPosition[0] != 0) mirror.m_pTile = m_Camera.m_apVisibleTiles[1];
  EXPECT_EQ(WaterCollectTiles(m_Camera, &mirror, 1, list), 2);
  EXPECT_EQ(list[1].m_pMirror, &mirror);

  // The refraction pass needs the screen's front copy: without it no water at all is drawn; with
  // it the copy is taken once and the distorted screen is drawn before the surface.
  const uint32_t buffers = ScreenGetBufferFlags();
  const struct {
    bool copy;
    int rWater;
    bool refraction;
    int surface, refracted;
  } cases[] = {{false, 0, true, 1, 0}, {false, 1, false, 1, 0}, {false, 1, true, 0, 0},
               {true, 0, true, 1, 0},  {true, 1, false, 1, 0},  {true, 1, true, 1, 1}};
  for (const auto& c : cases) {
    ScreenSetBuffers(c.copy ? buffers | SCREEN_FLAG_FRONT_COPY : buffers & ~SCREEN_FLAG_FRONT_COPY);
    ASSERT_EQ(ScreenGetSurface(SCREEN_FRONT_COPY) != nullptr, c.copy);
    g_EngineSettings.m_iRWater = c.rWater;
    s.bRefraction = c.refraction;
    WaterSetup(&s, false);
    D3D9Recording_c& recording = D3D9GetRecording(g_pD3DDevice);
    recording.Reset();
    Draw();
    EXPECT_EQ(SurfaceDraws(), c.surface) << c.copy << c.rWater << c.refraction;
    EXPECT_EQ(RefractionDraws(), c.refracted) << c.copy << c.rWater << c.refraction;
    if (!c.refracted) continue;
    EXPECT_EQ(recording.Count(D3D9CALL_StretchRect), 1) << "the screen is copied once";
    // The refraction pass comes before the surface.
    const std::vector<D3D9DrawRecord_t>& draws = recording.Draws();
    auto first = [&](int shader) {
      const IDirect3DVertexShader9* program = RenderGetBuiltinVertexShader(shader)->GetShader();
      return std::find_if(draws.begin(), draws.end(),
                          [&](const D3D9DrawRecord_t& d) { return d.pVertexShader == program; }) -
             draws.begin();
    };
    EXPECT_LT(first(kWaterVsRefraction), first(kWaterVsSurface));
  }
  ScreenSetBuffers(buffers);
}

TEST_F(WaterTest, TheTileListHoldsAtMost256) {
  MakeWorld(20, 20, [](int, int) { return 100.0f; });
  WaterSettings_t s = Settings(105.5f);
  WaterSetup(&s, false);
  Camera(D3DXVECTOR3(160, 600, 159), D3DXVECTOR3(160, 100, 160));
  ASSERT_GT(m_Camera.m_iVisibleTileCount, 256);
  static WaterTileEntry_t list[kWaterMaxTiles + 1];
  list[kWaterMaxTiles].m_uTileIndex = 12345;
  EXPECT_EQ(WaterCollectTiles(m_Camera, nullptr, 0, list), kWaterMaxTiles);
  EXPECT_EQ(list[kWaterMaxTiles].m_uTileIndex, 12345u);
}

TEST_F(WaterTest, SurfaceConstantsOfOneDraw) {
  Slope(1, 100.0f);
  WaterSettings_t s = Settings(105.5f);
  s.fTexScaleX = 0.25f;
  s.fTexScaleZ = 0.5f;
  s.fBumpScale = 0.2f;
  s.fViewSlope = 0.7f;
  s.fViewBase = 1.2f;
  s.fAlphaDepth = 1.5f;
  s.fColorDepth = 2.5f;
  s.fDepthScale = 0.25f;
  s.vColor[0] = 0.2f;
  s.vColor[1] = 0.4f;
  s.vColor[2] = 0.6f;
  s.bRefraction = 0;
  WaterSetup(&s, false);
  LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  lighting->m_vDiffuse = D3DXVECTOR4(1.0f, 0.8f, 0.6f, 1.0f);
  lighting->m_vAmbient = D3DXVECTOR4(0.2f, 0.2f, 0.2f, 1.0f);
  lighting->m_vLightDirection = D3DXVECTOR4(0.0f, -2.0f, 0.0f, 0.0f);
  lighting->m_Fog = FogParams_t{3, 0xFF808080u, 10.0f, 100.0f, 0.25f, 0.0f};
  Camera(D3DXVECTOR3(8, 130, -20), D3DXVECTOR3(8, 100, 8));
  std::vector<float> recorded;
  D3D9SetDrawObserver(g_pD3DDevice, [&](const D3D9DrawRecord_t& d) {
    if (recorded.empty() && d.pVertexShader == RenderGetBuiltinVertexShader(kWaterVsSurface)->GetShader())
      recorded.assign(RenderGetVertexShaderShadow(), RenderGetVertexShaderShadow() + 33 * 4);
  });
  Draw();
  D3D9SetDrawObserver(g_pD3DDevice, nullptr);
  ASSERT_EQ(recorded.size(), 33u * 4);
  const auto reg = [&](int r) {
    return D3DXVECTOR4(recorded[4 * r], recorded[4 * r + 1], recorded[4 * r + 2], recorded[4 * r + 3]);
  };
  // t = -1: T = (1.2, 1.0, 0.8) / its length.
  const float n = std::sqrt(1.2f * 1.2f + 1.0f + 0.8f * 0.8f);
  const D3DXVECTOR4 tint(1.2f / n, 1.0f / n, 0.8f / n, 0.0f);
  const D3DXVECTOR4& eye = WorldViewGetCameraPos();
  const D3DXVECTOR4 fog = FogParamsGetShaderConstants(&lighting->m_Fog);
  const struct {
    int r;
    D3DXVECTOR4 expected;
  } cases[] = {{0, {1.0f, 0.0625f, 0, 15.9375f}},
               {1, {0.25f, 0, 0, 0}},
               {30, {0, 0, 0.5f, 0}},
               {2, {107.0f, 108.0f, 105.5f, 0.25f}},
               {3, {0, 1, 0.5f, 105.5f}},
               {4, {eye.x, eye.y, eye.z, 0}},
               {12, {0.7f, 0.6f, 1, 0}},
               {13, {0.2f * tint.x, 0.4f * tint.y, 0.6f * tint.z, 0}},
               {27, fog},
               {28, tint},
               {31, {-1.0f / (1e-3f * 1e-3f), 1, 0, 1}},  // an extra of 0 counts as 1e-3
               {32, {1, 1, 0, 0}}};
  for (const auto& c : cases) {
    const D3DXVECTOR4 got = reg(c.r);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR((&got.x)[i], (&c.expected.x)[i], 1e-4f * std::max(1.0f, std::fabs((&c.expected.x)[i])))
          << "c" << c.r << "[" << i << "]";
  }
  EXPECT_NEAR(reg(5).z, 16.0f * kPi * 0.2f, 1e-4f);
  D3DXMATRIX columns;
  D3DXMatrixTranspose(&columns, &m_Camera.m_ViewProj);
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(reg(7 + r)[i], columns.m[r][i]);
}

TEST_F(WaterTest, LightTintStaysFinite) {
  const D3DXVECTOR4 zero(0, 0, 0, 0), white(1, 1, 1, 1);
  EXPECT_EQ(WaterLightTint(white, white, zero),
            D3DXVECTOR4(1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 1));
  EXPECT_EQ(WaterLightTint(zero, zero, D3DXVECTOR4(0, -1, 0, 0)), D3DXVECTOR4(0, 0, 0, 1));
  EXPECT_EQ(WaterLightTint(white, white, D3DXVECTOR4(0, 1, 0, 0)), D3DXVECTOR4(0, 0, 0, 1));
}

TEST_F(WaterTest, ScreenCopyScaleOnThePathZeroAdapters) {
  EXPECT_EQ(WaterScreenCopyScale(), D3DXVECTOR2(1, 1));
  WaterSettings_t s = Settings(1.0f);
  s.fRefraction = 0.25f;
  WaterSetup(&s, false);
  EXPECT_EQ(WaterBumpEnvScale(), 0.25f);
}

TEST_F(WaterTest, FoamOfASlopedQuad) {
  // Land rising one unit a column; the level crosses column 5.5.
  Slope(1);
  WaterSettings_t s = Settings(5.5f);
  crt::srand(3);
  const int r1 = crt::rand();
  crt::srand(3);
  WaterSetup(&s, false);
  // Each of the 16 rows has two triangles that cross the level, six vertices a layer each.
  ASSERT_EQ(WaterFoamTotal(), 16 * 2 * 6);
  const std::vector<WaterFoamVertex_t> layer0 = FoamLayer(0);
  // The first triangle, (A, B, C) of row 0, column 5: its segment from (5.5, 0) to (5.5, 0.5),
  // lengthened by 0.2 of its half at both ends, its normal -x (over the water).
  const float p = 1.3f * static_cast<float>(r1 / 32767.0);
  const struct {
    float x, z, u, v, opacity;
  } expected[6] = {{5.5f, -0.05f, 0, p, 0},
                   {5.5f, 0.55f, 1, p, 0},
                   {5.5f - 0.25f, -0.05f, 0, p + 0.3f, 0.5f},
                   {5.5f - 0.25f, 0.55f, 1, p + 0.3f, 0.5f},
                   {5.5f - 2.5f, -0.05f, 0, p + 3.0f, 0},
                   {5.5f - 2.5f, 0.55f, 1, p + 3.0f, 0}};
  for (int i = 0; i < 6; ++i) {
    const WaterFoamVertex_t want =
        WaterFoamVertex(expected[i].x, expected[i].z, expected[i].u, expected[i].v, expected[i].opacity);
    EXPECT_EQ(layer0[i].x, want.x) << i;
    EXPECT_EQ(layer0[i].z, want.z) << i;
    EXPECT_EQ(layer0[i].u, want.u) << i;
    EXPECT_EQ(layer0[i].v, want.v) << i;
    EXPECT_EQ(layer0[i].opacity, want.opacity) << i;
  }
  EXPECT_EQ(layer0[2].opacity, 127);
  int32_t first = -1, count = -1;
  ASSERT_TRUE(WaterFoamTile(0, &first, &count));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 16 * 2 * 6);
  // The index buffer: groups of six vertices as strips of two quads, joined by repeats.
  const auto* indices = static_cast<const uint16_t*>(g_Water.m_pFoamIndices->Lock(0, 16, D3DLOCK_READONLY));
  const uint16_t strip[16] = {0, 0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 8, 9, 10, 11, 11};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(indices[i], strip[i]) << i;
  g_Water.m_pFoamIndices->Unlock();
}

// The tile table has room past the world's tiles, and a smaller world follows a larger one: the
// entries of tiles the world does not have hold no foam, never a range of an earlier build.
TEST_F(WaterTest, FoamTilesPastTheWorldHoldNone) {
  // Three tiles, each rising from 0 to 15 along x: every one has its shore.
  MakeWorld(3, 1, [](int cx, int) { return float(cx % 16); });
  WaterSettings_t s = Settings(5.5f);
  WaterSetup(&s, true);
  int32_t first = -1, count = -1;
  ASSERT_TRUE(WaterFoamTile(2, &first, &count));
  ASSERT_GT(count, 0);
  // The next level's world, once the first is gone.
  SetCurrentTesselWorld(nullptr, false);
  Slope(1);
  WaterSetup(&s, true);
  const int32_t total = WaterFoamTotal();
  ASSERT_GT(total, 0);
  for (int32_t tile : {1, 2, 3, 1023}) {
    first = count = -1;
    if (WaterFoamTile(tile, &first, &count)) {
      EXPECT_EQ(count, 0) << tile;
      EXPECT_LE(first + count, total) << tile;
    }
  }
}

TEST_F(WaterTest, FoamCases) {
  Slope(1);
  const struct {
    const char* what;
    float level, windX, windZ, minLength;
    int total;
    int opacity;  // of the first peak vertex
  } cases[] = {
      {"corners exactly at the level", 5.0f, 0, 0, 0.2f, 0, 0},
      {"no wind: every shore at full alpha", 5.5f, 0, 0, 0.2f, 192, 127},
      {"a wind against the water side's normal", 5.5f, 1, 0, 0.2f, 0, 0},
      {"a wind along it", 5.5f, -1, 0, 0.2f, 192, 127},
      {"a slanting wind", 5.5f, -1, 1, 0.2f, 192, 90},
      {"segments shorter than the minimum", 5.5f, 0, 0, 0.6f, 0, 0},
  };
  for (const auto& c : cases) {
    WaterSettings_t s = Settings(c.level);
    s.fFoamWindX = c.windX;
    s.fFoamWindZ = c.windZ;
    s.fFoamMinLength = c.minLength;
    WaterSetup(&s, true);
    EXPECT_EQ(WaterFoamTotal(), c.total) << c.what;
    if (c.total) {
      EXPECT_EQ(FoamLayer(0)[2].opacity, c.opacity) << c.what;
    }
  }
  // A segment of no length adds nothing even with no minimum, and never a NaN normal.
  WaterSettings_t s = Settings(5.5f);
  s.fFoamMinLength = -1.0f;
  WaterSetup(&s, false);
  const float v0[3] = {0, 5, 0}, v1[3] = {1, 6, 0}, v2[3] = {0, 6, 1};
  EXPECT_FALSE(WaterFoamAddTriangle(5.5f, v0, v1, v1));
  EXPECT_TRUE(WaterFoamAddTriangle(5.5f, v0, v1, v2));
}

TEST_F(WaterTest, FoamVertexPacking) {
  const WaterFoamVertex_t a = WaterFoamVertex(1.5f, -0.25f, 8.5f, -1.0f, 1.5f);
  EXPECT_EQ(a.x, 1536);
  EXPECT_EQ(a.z, -256);
  EXPECT_EQ(a.u, (272 & 0xFF));  // 8 or more keeps the low 8 bits of its 1/32 value
  EXPECT_EQ(a.v, (-32 & 0xFF));
  EXPECT_EQ(a.opacity, 255);
  EXPECT_EQ(a.zero, 0);
  // Widths from scripts can reach far: positions stay in the 16-bit range.
  const WaterFoamVertex_t far = WaterFoamVertex(1.0e6f, -1.0e6f, 0, 0, -1);
  EXPECT_EQ(far.x, 32767);
  EXPECT_EQ(far.z, -32768);
  EXPECT_EQ(far.opacity, 0);
  const WaterFoamVertex_t nan = WaterFoamVertex(NAN, 0, NAN, 0, NAN);
  EXPECT_EQ(nan.x, 0);
}

TEST_F(WaterTest, ShoreEffectTimes) {
  MakeWorld(2, 1, [](int cx, int) { return float(cx % 16); });
  WaterSettings_t s = Settings(5.5f);
  s.dEffectInterval = 2.0;
  s.fEffectJitter = 0.5f;
  std::strcpy(s.szEffectName, "splash");
  WaterSetup(&s, false);
  g_dNow = 1000.0;
  Win32SetClockHook([] { return static_cast<ULONGLONG>(g_dNow * 1e9); });
  static std::vector<double> times;
  static std::vector<D3DXVECTOR4> places;
  times.clear();
  places.clear();
  g_pfnSceneParticleEffectAt = [](const char* name, const D3DXVECTOR4& at) {
    EXPECT_STREQ(name, "splash");
    times.push_back(g_dNow);
    places.push_back(at);
  };
  static WaterTileEntry_t list[2] = {{0, 0, 0, 0, nullptr}, {16, 0, 0, 1, nullptr}};
  g_Water.m_dNextEffect = 0.0;
  for (int step = 0; step < 400; ++step) {
    WaterShoreEffect(list, 2);
    g_dNow += 0.05;
  }
  // The first pass only schedules: the first effect comes an interval later.
  ASSERT_GE(times.size(), 6u);
  EXPECT_GE(times[0] - 1000.0, 1.5 - 1e-6);
  EXPECT_LE(times[0] - 1000.0, 2.5 + 0.05 + 1e-6);
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 1.5 - 1e-6) << i;
    EXPECT_LE(times[i] - times[i - 1], 2.5 + 0.05 + 1e-6) << i;
  }
  for (const D3DXVECTOR4& at : places) {
    EXPECT_EQ(at.y, 5.5f);
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 32.0f);
  }
}
