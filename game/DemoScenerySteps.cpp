// DemoScenerySteps.cpp -- the demo's play step of the hen's clucking.
#include "game/DemoScenerySteps.h"

#include "core/Path.h"
#include "game/LandPlacement.h"
#include "level/ScatterSounds.h"
#include "scene/MeshInstance.h"
#include "scene/SceneScatters.h"
#include "scene/SceneSound.h"
#include "sound/SoundTables.h"

namespace {

// The first scatter with a sound of the scatter sounds, and that sound's record.
SceneScatters_c* g_pFoundScatter = nullptr;
const ScatterSoundRecord_t* g_pFoundRecord = nullptr;
// The sound object of that record.
SceneSound_c* g_pFoundSound = nullptr;

void FindScatter(SceneObject_c* object) {
  auto* scatter = dynamic_cast<SceneScatters_c*>(object);
  if (g_pFoundScatter || !scatter || !scatter->GetInstance()) return;
  String256_c base;
  PathGetBaseName(scatter->GetInstance()->GetMeshName(), base);
  const ScatterSoundRecord_t* record = ScatterSoundFind(base.Get());
  if (!record || !record->m_pSound) return;
  g_pFoundScatter = scatter;
  g_pFoundRecord = record;
}

void FindSound(SceneObject_c* object) {
  auto* sound = dynamic_cast<SceneSound_c*>(object);
  if (!g_pFoundSound && sound && sound->GetDescription() == g_pFoundRecord->m_pSound) g_pFoundSound = sound;
}

}  // namespace

bool DemoScatterSoundPlays(DemoStep_t& step) {
  if (step.m_iFrame == 0) {
    g_pFoundScatter = nullptr;
    g_pFoundRecord = nullptr;
    g_pFoundSound = nullptr;
    ForEachClassObject("scatter", FindScatter);
    if (g_pFoundScatter) ForEachClassObject("sound", FindSound);
    if (!g_pFoundSound) {
      DemoGameLog("the map has no scatter with its sound");
      return true;
    }
    String256_c base;
    PathGetBaseName(g_pFoundScatter->GetInstance()->GetMeshName(), base);
    DemoGameLog("the %s scatter wanders with its sound %s", base.Get(), g_pFoundRecord->m_pSound->GetName());
  }
  // Looked up again each frame: the sound is the world's to keep or let go.
  g_pFoundSound = nullptr;
  ForEachClassObject("sound", FindSound);
  if (g_pFoundSound && g_pFoundSound->IsPlaying()) {
    DemoGameLog("the scatter's sound %s plays", g_pFoundRecord->m_pSound->GetName());
    return true;
  }
  if (step.m_dStepTime < 3.0) return false;
  DemoGameLog("the scatter's sound %s does not play", g_pFoundRecord->m_pSound->GetName());
  return true;
}
