// WaterSetup.cpp -- the active water: applying a settings record, the renderer's start and release.
#include <cctype>
#include <cstring>

#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/SceneWater.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "core/CurrentWorld.h"

// Keeps the water that is being drawn: the settings in force and the resources loaded for them.
// WaterSetup compares a wanted record with m_Active, reloads or rebuilds what differs, and then
// makes the record the active one. WaterInit creates the parts that don't depend on a level's
// textures, WaterSetupLevel applies the level's record, and WaterRelease returns everything to the
// starting state.
WaterRenderer_t g_Water;

namespace {

void Lower(char* text) {
  // The cast matters for characters above 127: a negative char passed to tolower is undefined
  // behaviour.
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

// Takes the pointer by reference so that the owner's slot is cleared too; a second call then does
// nothing.
template <typename T>
void Drop(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

RenderTextureObject_c* Load(const char* name) { return RenderTextureLoadNamed(name, D3DPOOL_MANAGED); }

// A surface or fixed bump texture: reloaded only when its name changed (one that failed to load is
// not tried again).
void SwapOnNewName(char* wanted, char* active, RenderTextureObject_c*& texture) {
  // Both names are lowered in place, so a change of case alone causes no reload, and the caller's
  // record comes back in lower case.
  Lower(wanted);
  Lower(active);
  if (std::strcmp(wanted, active) == 0) return;
  Drop(texture);
  texture = Load(wanted);
}

// Exact comparison of the values that force new foam. The scroll speeds and the texture names are
// left out, so changing only those keeps the existing strips.
bool FoamSettingsDiffer(const WaterSettings_t& a, const WaterSettings_t& b) {
  if (a.fHeight != b.fHeight || a.fFoamTexSpan != b.fFoamTexSpan || a.fFoamMinLength != b.fFoamMinLength ||
      a.fFoamAlpha != b.fFoamAlpha || a.fFoamPeak != b.fFoamPeak || a.fFoamExtend != b.fFoamExtend ||
      a.fFoamWindX != b.fFoamWindX || a.fFoamWindZ != b.fFoamWindZ)
    return true;
  for (int i = 0; i < WaterSettings_t::kFoamLayers; ++i)
    if (a.fFoamWidth[i] != b.fFoamWidth[i] || a.fFoamTexRandom[i] != b.fFoamTexRandom[i]) return true;
  return false;
}

}  // namespace

const WaterSettings_t& WaterGetSettings() { return g_Water.m_Active; }

bool WaterIsActive() { return g_Water.m_pEnvTexture && g_Water.m_pBumpTarget; }

float WaterGetHeight() { return g_Water.m_Active.fHeight; }

bool WaterHeightChanged() { return g_Water.m_bHeightChanged != 0; }

// The order matters: names, foam values and height are all compared with the old m_Active, so it
// may be overwritten only after those tests. The passed record is modified, since its texture
// names are lowered.
void WaterSetup(WaterSettings_t* settings, bool rebuildFoam) {
  WaterRenderer_t& w = g_Water;
  for (int i = 0; i < WaterSettings_t::kFoamLayers; ++i) {
    char* wanted = settings->szFoamTexture[i];
    char* active = w.m_Active.szFoamTexture[i];
    Lower(wanted);
    Lower(active);
    if (std::strcmp(wanted, active) != 0) {
      Drop(w.m_apFoamTextures[i]);
      w.m_apFoamTextures[i] = Load(wanted);
    } else if (!w.m_apFoamTextures[i] && wanted[0]) {
      // The name is unchanged but the layer has no texture, so a failed foam load is tried again
      // at each setup, unlike the surface and bump textures.
      w.m_apFoamTextures[i] = Load(wanted);
    }
  }
  SwapOnNewName(settings->szEnvTexture, w.m_Active.szEnvTexture, w.m_pEnvTexture);
  SwapOnNewName(settings->szBumpTexture, w.m_Active.szBumpTexture, w.m_pBumpTexture);

  TesselWorld_c* world = g_pTesselWorld;
  const int32_t tiles = world ? world->m_aiGridSize[0] * world->m_aiGridSize[2] : 0;
  // A larger world needs a rebuild even with equal settings: a 16 x 16 grid has 256 tiles, too
  // many for tables sized for 64.
  const bool rebuild = rebuildFoam || FoamSettingsDiffer(*settings, w.m_Active) || tiles > w.m_iFoamTableSize;
  w.m_bHeightChanged = settings->fHeight != w.m_Active.fHeight && w.m_pEnvTexture && w.m_pBumpTarget;
  w.m_Active = *settings;
  if (rebuild) WaterBuildFoam(settings->fHeight);
}

// The active water lies 1024 above the level's stored height: 20 becomes 1044, which
// WaterGetHeight then returns. The stored value is put back from a copy, because subtracting 1024
// again would lose precision (0.1 would return as about 0.09998).
void WaterSetupLevel() {
  WaterSettings_t& level = g_WaterLevelSettings;
  const float stored = level.fHeight;
  level.fHeight += 1024.0f;
  WaterSetup(&level, false);
  WaterBuildCoverage(level.fHeight);
  level.fHeight = stored;
}

void WaterInit() {
  WaterCreateBumpResources();
  WaterInitWaves();
  WaterBuildFoam(g_Water.m_Active.fHeight);
  ObjectClassRegistrator_c* registry = &g_SceneObjectClasses;
  SceneObjectClass_Water_c* water = new SceneObjectClass_Water_c(registry->NextIndex(), registry);
  water->m_uFlags = 2;
}

// The active names must be reset together with the textures: SwapOnNewName skips equal names, so a
// name left behind would keep its texture from loading after the next start.
void WaterRelease() {
  WaterRenderer_t& w = g_Water;
  for (auto*& texture : w.m_apFoamTextures) Drop(texture);
  Drop(w.m_pEnvTexture);
  Drop(w.m_pBumpTexture);
  Drop(w.m_pCosine);
  Drop(w.m_pQuad);
  Drop(w.m_pBumpTarget);
  Drop(w.m_pBumpConverted);
  WaterFreeFoam();
  if (w.m_pObject) {
    WorldDeleteObject(w.m_pObject);
    w.m_pObject->Release();
    w.m_pObject = nullptr;
  }
  WaterFreeCoverage();
  // A later start begins from the defaults again, with nothing loaded.
  w.m_Active = WaterSettings_t();
  w.m_bHeightChanged = 0;
}
