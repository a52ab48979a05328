// LandLightingGLTest.cpp -- the small hill landscape on the OpenGL device (Mesa, off-screen) lit by
// the landscape lighting update at a morning and an evening hour, each compared with a small
// reference image. The four lighting sets and the switches come from the level commands, as a
// level script gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "HXWorld/WorldViewHooks.h"
#include "core/ConsoleCommand.h"
#include "scene/LandLighting.h"
#include "scene/SceneDayTime.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and filtering may differ a little between GL drivers: 6 of 255 per channel.
constexpr int kTolerance = 6;

// Morning, noon, evening and night sets with fog, the clock stopped by key 3 and set going slowly.
constexpr const char* kLightingScript[] = {
    "landscape_lighting_key 0 -1521504 -9803144 0.6 0.4 60 220 0 -5199720 60 220 0 -5199720 60 220 0 "
    "-5199720 60 220 0 -5199720 60 220 0 -5199720 0.1 1.0 0.05 -1 4",
    "landscape_lighting_key 1 -16 -9406336 0.5 0.5 60 220 0 -7561032 60 220 0 -7561032 60 220 0 -7561032 "
    "60 220 0 -7561032 60 220 0 -7561032 0.1 1.0 0.05 -1 4",
    "landscape_lighting_key 2 -2060192 -10465184 0.6 0.4 60 220 0 -6784920 60 220 0 -6784920 60 220 0 "
    "-6784920 60 220 0 -6784920 60 220 0 -6784920 0.1 1.0 0.05 -1 4",
    "landscape_lighting_key 3 -12564368 -14669768 0.8 0.2 60 220 0 -15197144 60 220 0 -15197144 60 220 0 "
    "-15197144 60 220 0 -15197144 60 220 0 -15197144 0.1 0.6 0.05 -8355712 4",
    "landscape_lighting 0.1 1 0.5 1.3 0 0 0",
};

class LandLightingGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    WorldDrawGLTest::SetUp();
    SceneDayTimeReset();
    LandLightingReset();
    LandLightingRegisterCommands();
    for (const char* line : kLightingScript) ASSERT_TRUE(ConsoleExecuteLine(line)) << line;
    g_WorldViewHooks.m_pfnLightingUpdate = LandLightingUpdate;
  }
  void TearDown() override {
    g_WorldViewHooks.m_pfnLightingUpdate = nullptr;
    LandLighting_c defaults;
    LandLightingSetParams(&defaults, true);
    SceneDayTimeReset();
    WorldDrawGLTest::TearDown();
  }
  // The hills of the world drawing tests: soil, grass blended in towards +x.
  void HillWorld() {
    MakeWorld(4, 4, [](int cx, int cz) {
      return 100.0f + 3.0f * std::sin(cx * 0.15f) + 2.0f * std::cos(cz * 0.2f);
    });
    AddLayer(0, worlddraw::Checker(0xFF8C6640u, 0xFF735033u, 8), 8.0f, [](int, int) { return 255; });
    AddLayer(1, worlddraw::Checker(0xFF4CA640u, 0xFF338033u, 4), 4.0f,
             [](int cx, int) { return std::min(255, std::max(0, (cx - 16) * 8)); });
  }
  // One frame at the hour with the clock stopped, so the frame's update keeps it.
  void DrawAt(float hour) {
    LandLighting_c lighting = *LandLightingGetParams();
    lighting.m_fHour = hour;
    lighting.m_fTimeSpeed = 0.0f;
    LandLightingSetParams(&lighting, true);
    HillWorld();
    Look(D3DXVECTOR3(32, 135, -10), D3DXVECTOR3(32, 100, 32), 1.2f, 200.0f);
    WorldRender(WORLD_NO_PARTICLES, 0xFF000000u, nullptr, nullptr);
    WorldFrameEnd();
    EXPECT_FLOAT_EQ(LandLightingGetParams()->m_fHour, hour);
  }
  void Check(const char* reference) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXWorld/reference/") + reference, Pixels(), kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }
};

TEST_F(LandLightingGL, LandscapeAtEightInTheMorning) {
  DrawAt(8.0f);
  Check("landlighting_hour8.ppm");
}

TEST_F(LandLightingGL, LandscapeAtEightInTheEvening) {
  DrawAt(20.0f);
  Check("landlighting_hour20.ppm");
}

}  // namespace
