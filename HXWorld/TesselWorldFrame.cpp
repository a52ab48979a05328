// TesselWorldFrame.cpp -- the current level world at a map's end, at shutdown and in each tick.
#include "HXParticles/Particles.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water.h"
#include "scene/Decals.h"
#include "scene/SceneFrame.h"

void TesselWorldClear() {
  DeferredReleaseFlush();
  if (g_pTesselWorld) g_pTesselWorld->RemoveAllObjects();
  ParticleClearAll();
  DecalBatchesClear();
  // The clouds' texture belongs to the map; their animation and kind stay.
  const FXTexGen_t animation = g_LandClouds.m_Animation;
  CloudsSet(nullptr, animation, g_LandClouds.m_bAddsLight);
  LandTileCacheInvalidate();
  WaterFreeCoverage();
}

void TesselWorldInvalidateTileCache() { LandTileCacheInvalidate(); }

void TesselWorldPinAllTiles() {
  if (g_pTesselWorld) g_pTesselWorld->AcquireAllTiles();
}

void TesselWorldSetFrameTime(double timeStep, bool clamp) {
  SceneSetFrameTime(timeStep, clamp);
  ScreenFadeUpdate(g_SceneFrameTime);
}

void TesselWorldStepScene(bool paused) { SceneUpdate(paused, 0xFFFFFFFFu); }
