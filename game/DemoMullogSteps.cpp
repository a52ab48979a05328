// DemoMullogSteps.cpp -- the stored Mullog's play step (DemoMullogSteps.h).
#include "game/DemoMullogSteps.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/FileSystem.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/ObjectLinks.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "objects/hxEventsCharacters.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/TesselAnimStorage.h"

namespace {
constexpr const char* kMullogName = "mullog";
constexpr const char* kYardEnterEvent = "demo_yard_enter";
constexpr float kMullogFromYard = 7.0f;      // west of the yard's zone, out of it
constexpr float kMullogWound = 0.6f;         // of its health: below half
constexpr double kMullogStandSeconds = 0.5;  // it stands a while before the wound
constexpr double kMullogStageSeconds = 10.0; // a stage that shows nothing by then is given up

// What the step keeps between frames beside the stage number in the step record. It is cleared
// when the step begins and again by `leave`, so a later run starts without an old twin.
struct Mullog_t {
  rpgCharacter_c* m_pTwin = nullptr;  // the Mullog on the game server
  D3DXVECTOR4 m_vPlace;
  double m_dStageStart = 0.0;
};
Mullog_t g_Mullog;

// The first game server is the one used; null when none runs, which ends the step at once.
GameServer_c* DemoServer() {
  return GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
}

// West of the middle of the yard's zone on the ground; false when the world has no yard.
bool YardPlace(GameServer_c* server, D3DXVECTOR4* place) {
  // The world is the one the client is in. If the cast gives null the loop below has no first
  // link, and the answer is false.
  auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(server->GetGameClient().m_iWorld));
  for (QLink_T<0>* link = world ? world->m_apClassLists[SERVER_CLASS_TRIGGER] : nullptr; link; link = link->m_pNext)
    if (auto* zone = dynamic_cast<ServerEventTrigger_c*>(static_cast<SceneObject_c*>(link));
        zone && std::strcmp(zone->m_EnterEvent.m_szName, kYardEnterEvent) == 0) {
      // Only x is shifted: a zone from x 20 to 30 has its middle at 25, so the place is at x 18,
      // level with the middle in z. The height is then taken from the ground at that shifted
      // point.
      const float x = (zone->m_Box.min.x + zone->m_Box.max.x) * 0.5f - kMullogFromYard;
      const float z = (zone->m_Box.min.z + zone->m_Box.max.z) * 0.5f;
      *place = D3DXVECTOR4(x, WorldGetGroundHeight(x, z), z, 1.0f);
      return true;
    }
  return false;
}

// The stored Mullog read into the character: it leaves the world while its stored form is read
// (the form carries the scene object's own links) and comes back. False when the media lacks the
// file or its stream fails.
bool ReadStoredMullog(NPC_c* character) {
  // Opened before the character is touched, so a missing file leaves it in the world as it was.
  File_c* file = FileOpen(kDemoMullogFile);
  if (!file) return false;
  Readable_c stream(file, kNpcEventsStreamVersion);
  stream.SetRefusesDamage();
  character->LeaveWorldDugIn();
  bool read = false;
  if (stream.Open()) {
    SerializerTransferRegistry(stream, false);
    // The transfer takes the pointer itself and may change it. The reading counts only if it still
    // names the same character afterwards, since the caller goes on using that one.
    NPC_c* into = character;
    SerializerTransferObject(stream, into);
    read = !stream.HasError() && into == character;
  }
  // This and the return to the world run whether or not the reading worked; an early return above
  // them would leave the character out of the world.
  SerializerTableClear();
  character->ReturnToWorld();
  return read;
}

// Answers false so that a stage can end with `return NextStage(...)`: the next stage starts on a
// later frame, with its time counted from now.
bool NextStage(DemoStep_t& step, int32_t value) {
  step.m_iValue = value;
  g_Mullog.m_dStageStart = step.m_dStepTime;
  return false;
}
}  // namespace

// One call handles one stage, chosen by the step's value. True ends the step, whether the Mullog
// went through all its stages or one was given up.
bool DemoStoredMullogCollapses(DemoStep_t& step) {
  GameServer_c* server = DemoServer();
  if (!server) return true;
  if (step.m_iValue == 0) {
    g_Mullog = Mullog_t();
    if (!YardPlace(server, &g_Mullog.m_vPlace)) {
      DemoGameLog("the map has no yard for the Mullog");
      return true;
    }
    g_Mullog.m_pTwin = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kMullogName,
                                            g_Mullog.m_vPlace, nullptr, false, 0.0f, 3.4028235e38f);
    if (!g_Mullog.m_pTwin) {
      DemoGameLog("the character table has no %s", kMullogName);
      return true;
    }
    DemoGameLog("the game server brings in a Mullog beside the yard");
    return NextStage(step, 1);
  }
  rpgCharacter_c* twin = g_Mullog.m_pTwin;
  // Looked up by network id on each call and not kept, because the client's character can appear
  // late or go away between frames.
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, twin->GetNetworkId()));
  // Counted from the start of the stage, not of the step: a stage begun at 3.2 s is given up from
  // 13.2 s on.
  const bool timeUp = step.m_dStepTime - g_Mullog.m_dStageStart >= kMullogStageSeconds;
  // Ends the step early or at its close: the twin is deleted and the record cleared, so callers
  // return its answer at once and use `twin` no more.
  const auto leave = [&](const char* line) {
    DemoGameLog("%s", line);
    twin->Delete(server);
    g_Mullog = Mullog_t();
    return true;
  };
  if (step.m_iValue == 1) {
    if (!shown) return timeUp ? leave("the client never shows the Mullog") : false;
    if (!ReadStoredMullog(shown)) return leave("the stored Mullog cannot be read");
    // Placed again after the reading, so that it stands at the chosen place whatever position the
    // stored form brought.
    shown->PlaceAt(g_Mullog.m_vPlace);
    shown->SettleOnGround();
    auto* events = dynamic_cast<hxEventsMullog_c*>(shown->GetEvents());
    DemoGameLog("the stored Mullog is read into the client's Mullog: its events object %s, %s",
                events ? "hxEventsMullog_c" : "missing", events && events->IsArmed() ? "armed" : "not armed");
    if (!events) return leave("the Mullog stays without its events");
    return NextStage(step, 2);
  }
  // In stage 1 a null only meant not shown yet; from here on it means the character was lost, so
  // there is no waiting.
  if (!shown) return leave("the client's Mullog is gone");
  if (step.m_iValue == 2) {
    if (step.m_dStepTime - g_Mullog.m_dStageStart < kMullogStandSeconds) return false;
    rpgDamageRecord_t wound;
    // A share of the present health: 100 of 100 makes a wound of 60, leaving 40 if all of it
    // counts, which is under half.
    wound.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = twin->GetHealth() * kMullogWound;
    twin->DamageDirect(wound, nullptr, false);
    DemoGameLog("the game server wounds the Mullog below half its health: %.0f of %.0f", twin->GetHealth(),
                twin->GetMaxHealth());
    return NextStage(step, 3);
  }
  if (step.m_iValue == 3) {
    if (shown->m_iAnimPlaying != AnimStateFromString("die1"))
      return timeUp ? leave("the Mullog does not collapse") : false;
    DemoGameLog("the client's Mullog collapses at %.0f of %.0f health: die1", shown->GetHealth(),
                shown->m_pRpgData ? shown->m_pRpgData->GetMaxHealth() : 0.0f);
    const Camera_c* camera = CameraGetCurrent();
    // The curve's function tells this shake from one started by something else.
    if (camera && camera->m_pfnShakeCurve == EventCharacterShakeCurve)
      DemoGameLog("the camera shakes for %.1f s at %.1f by the Mullog's curve, %s", camera->m_fShakeDuration,
                  camera->m_fShakeAmplitude, camera->m_bShakeLocked ? "locked" : "not locked");
    else
      DemoGameLog("the camera does not shake");
    int32_t width = 0, height = 0;
    ObjectLandSize(&width, &height);
    const D3DXVECTOR4 at = *shown->GetPosition();
    const float dx = static_cast<float>(width / 2) - at.x, dz = static_cast<float>(height / 2) - at.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    D3DXVECTOR4 facing;
    shown->GetDirection(&facing);
    // The dot product with the unit direction to the middle, which for a facing of length 1 is the
    // cosine of the angle between them; above 0.999 means within about 2.6 degrees. Standing
    // exactly on the middle gives 0 and so "no", without dividing by zero.
    const float along = length > 0.0f ? (facing.x * dx + facing.z * dz) / length : 0.0f;
    DemoGameLog("the Mullog turns to the land's middle (%d, %d): %s", width / 2, height / 2,
                along > 0.999f ? "yes" : "no");
    return NextStage(step, 4);
  }
  // The last stage waits for the alpha to reach zero, and only then is the twin deleted.
  if (*static_cast<SceneSpotlitObject_c*>(shown)->GetAlpha() > 0.0f) return timeUp ? leave("the Mullog does not fade out") : false;
  const auto* events = dynamic_cast<const hxEventsMullog_c*>(shown->GetEvents());
  DemoGameLog("the Mullog fades out after its collapse, its check %s", events && !events->IsArmed() ? "disarmed" : "armed");
  return leave("the Mullog leaves the game");
}
