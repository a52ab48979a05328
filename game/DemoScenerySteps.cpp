// DemoScenerySteps.cpp -- the demo's play step of the hen's clucking, and the look at the map's
// random containers.
#include "game/DemoScenerySteps.h"

#include "core/Path.h"
#include "game/LandPlacement.h"
#include "level/ScatterSounds.h"
#include "net/GameServer.h"
#include "objects/hxContainer.h"
#include "rpg/rpgContainer.h"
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

// The random containers the client holds and those of them the server filed under their ids.
int32_t g_iRandomContainers = 0;
int32_t g_iRandomContainersFiled = 0;
GameServer_c* g_pContainerServer = nullptr;

// A container whose server twin has no break event was dropped at random: the map's building
// containers all name one.
void CountRandomContainer(SceneObject_c* object) {
  auto* container = dynamic_cast<hxContainer_c*>(object);
  if (!container || container->m_iId < 0) return;
  auto* twin = dynamic_cast<rpgContainer_c*>(
      FindById(g_pContainerServer->m_Containers, static_cast<uint32_t>(container->m_iId)));
  if (twin && twin->m_EventName.Get()[0]) return;
  ++g_iRandomContainers;
  if (twin) ++g_iRandomContainersFiled;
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

void DemoLogRandomContainers(GameServer_c* server) {
  if (!server) return;
  g_iRandomContainers = g_iRandomContainersFiled = 0;
  g_pContainerServer = server;
  ForEachClassObject("hx_container", CountRandomContainer);
  g_pContainerServer = nullptr;
  if (g_iRandomContainers == 0) {
    DemoGameLog("the map has no random container");
    return;
  }
  DemoGameLog("the map holds %d random containers, %d of them filed at the game server", g_iRandomContainers,
              g_iRandomContainersFiled);
}
