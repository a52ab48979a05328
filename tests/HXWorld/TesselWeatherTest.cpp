// TesselWeatherTest.cpp -- the level world's weather: the record, its particles made, placed at
// the camera and taken away.
#include <gtest/gtest.h>

#include <cstring>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWeather.h"
#include "HXWorld/TesselWorld.h"
#include "tests/HXParticles/ParticleTestSupport.h"
#include "tools/ParticleFiles.h"

namespace {

// Takes a 1 by 1 level world through setting, placing, creating and removing its weather, and
// checks that the world's particle pointer and its class list agree at each stage. SetUp compiles
// a small rain effect that the tests name as rain.prt, then makes the world current. SetWeather
// replaces the particles, so a pointer taken before it must be fetched again.
class TesselWeatherTest : public test::ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    // Both classes are registered before the world is built, because a world makes its land
    // patches at once and lists them under class 0.
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    m_pParticleClass = new SceneObjectClass_ParticleSystem_c(nullptr, 3, &g_SceneObjectClasses);
    ASSERT_TRUE(
        ParticleCompileScript("particle_effect_declare rain\nparticle_effect rain\n"
                              "particle_emissionrate 1\nparticle_spawn_boxposition 0 2 0 0 0 0",
                              m_sRoot + "/rain.prt"));
    ParticleEffectFreeAll();
    Rescan();
    m_pWorld = new TesselWorld_c(1, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    // The current-world slot took its own reference, so the creator's is dropped here and TearDown
    // ends the world by clearing the slot.
    m_pWorld->Release();
  }
  void TearDown() override {
    // The world goes first, as its objects belong to the classes cleared next.
    SetCurrentTesselWorld(nullptr, false);
    g_SceneObjectClasses.Clear();
    ParticleTest::TearDown();
  }
  // Only the name is filled in; offset and fixed height keep their defaults, (0, 10, 0) and 1. A
  // name too long for the field is cut and still terminated.
  static TesselWeather_t Weather(const char* effect) {
    TesselWeather_t weather;
    std::snprintf(weather.m_szEffect, sizeof(weather.m_szEffect), "%s", effect);
    return weather;
  }
  // Gives the head of the particle class's list, or null when the list is empty.
  SceneObject_c* Listed() const {
    QLink_T<0>* head = m_pWorld->m_apClassLists[m_pParticleClass->m_iIndex];
    return head ? SceneObjectFromClassLink(head) : nullptr;
  }

  SceneObjectClass_c* m_pParticleClass = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(TesselWeatherTest, ARecordIsResetToNoEffectTenUnitsUpAtAFixedHeight) {
  TesselWeather_t weather;
  // All three fields first get values other than their defaults, so Reset has to write each one.
  std::strcpy(weather.m_szEffect, "rain.prt");
  weather.m_vOffset = D3DXVECTOR4(1, 2, 3, 1);
  weather.m_bFixedHeight = 0;
  weather.Reset();
  EXPECT_STREQ(weather.m_szEffect, "");
  EXPECT_EQ(weather.m_vOffset, D3DXVECTOR4(0, 10, 0, 1));
  EXPECT_EQ(weather.m_bFixedHeight, 1);
  EXPECT_STREQ(m_pWorld->m_Weather.m_szEffect, "");
  EXPECT_EQ(m_pWorld->m_pWeatherParticles, nullptr);
}

TEST_F(TesselWeatherTest, ParticlesFollowTheCamera) {
  m_pWorld->SetWeather(Weather("rain.prt"), true);
  SceneParticleSystem_c* particles = m_pWorld->m_pWeatherParticles;
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(Listed(), particles);
  EXPECT_TRUE(particles->m_uFlags & SCENE_OBJECT_NOTIFY_NOW);
  EXPECT_TRUE(particles->m_bEnabled);
  EXPECT_FALSE(particles->GetSystem()->m_uFlags & PSYS_STOPPED);

  // A fixed height: y = 10 + 1024 wherever the camera is.
  for (float cameraY : {0.0f, 1500.0f}) {
    m_pWorld->PlaceWeatherParticles(D3DXVECTOR4(100, cameraY, 40, 1));
    EXPECT_EQ(particles->GetTransform()._41, 100.0f);
    EXPECT_EQ(particles->GetTransform()._42, 1034.0f) << cameraY;
    EXPECT_EQ(particles->GetTransform()._43, 40.0f);
    // The particle system holds a world matrix of its own, which must move along with the scene
    // object's transform.
    EXPECT_EQ(particles->GetSystem()->m_World._42, 1034.0f);
  }

  // Otherwise the offset from the camera.
  TesselWeather_t loose = Weather("rain.prt");
  loose.m_vOffset = D3DXVECTOR4(1, 5, 2, 1);
  loose.m_bFixedHeight = 0;
  m_pWorld->SetWeather(loose, true);
  particles = m_pWorld->m_pWeatherParticles;
  ASSERT_NE(particles, nullptr);
  // Camera plus offset: 8 + 1 = 9, 1500 + 5 = 1505, 8 + 2 = 10. With x and z below 16 the
  // particles stand inside the world's single tile, which the filing check below needs.
  m_pWorld->PlaceWeatherParticles(D3DXVECTOR4(8, 1500, 8, 1));
  EXPECT_EQ(particles->GetTransform()._41, 9.0f);
  EXPECT_EQ(particles->GetTransform()._42, 1505.0f);
  EXPECT_EQ(particles->GetTransform()._43, 10.0f);
  EXPECT_EQ(Listed(), particles) << "the earlier particles left the world";
  EXPECT_EQ(particles->m_pTileEntries->m_pTile, m_pWorld->GetTileIndex()->Get(0, 0, 0))
      << "filed where they stand";
}

TEST_F(TesselWeatherTest, ParticlesComeAndGoWithTheRecordAndTheWorld) {
  // Without create the record waits for a later creation.
  m_pWorld->SetWeather(Weather("rain.prt"), true);
  // The particles of the first call go although the record is the same; the name stays, and
  // CreateWeatherParticles works from it.
  m_pWorld->SetWeather(Weather("rain.prt"), false);
  EXPECT_EQ(m_pWorld->m_pWeatherParticles, nullptr);
  EXPECT_EQ(Listed(), nullptr);
  EXPECT_STREQ(m_pWorld->m_Weather.m_szEffect, "rain.prt");
  m_pWorld->CreateWeatherParticles();
  ASSERT_NE(m_pWorld->m_pWeatherParticles, nullptr);
  m_pWorld->RemoveWeatherParticles();
  EXPECT_EQ(Listed(), nullptr);

  // An effect that does not load, or none, makes no particles.
  for (const char* effect : {"missing.prt", ""}) {
    m_pWorld->SetWeather(Weather(effect), true);
    EXPECT_EQ(m_pWorld->m_pWeatherParticles, nullptr) << effect;
    EXPECT_EQ(Listed(), nullptr) << effect;
    // Placing with no particles must do nothing; getting past this call is the check.
    m_pWorld->PlaceWeatherParticles(D3DXVECTOR4(0, 0, 0, 1));
  }

  // Removing every object takes the particles too.
  m_pWorld->SetWeather(Weather("rain.prt"), true);
  // The pointer has to be cleared along with the lists, or the placing below would reach an object
  // the world has let go.
  m_pWorld->RemoveAllObjects();
  EXPECT_EQ(m_pWorld->m_pWeatherParticles, nullptr);
  EXPECT_EQ(Listed(), nullptr);
  m_pWorld->PlaceWeatherParticles(D3DXVECTOR4(0, 0, 0, 1));
}

}  // namespace
