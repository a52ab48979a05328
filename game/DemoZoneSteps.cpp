// DemoZoneSteps.cpp -- the bare yard's zone and trap play step (DemoZoneSteps.h).
#include "game/DemoZoneSteps.h"

#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "collision/BoundingVolumes.h"
#include "core/EventManager.h"
#include "core/ScriptSystem.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/ServerTrap.h"

namespace {
constexpr const char* kYardEnterEvent = "demo_yard_enter";
constexpr double kYardStageSeconds = 10.0;  // a stage that shows nothing by then is given up

struct Yard_t {
  ServerEventTrigger_c* m_pZone = nullptr;
  ServerTrap_c* m_pTrap = nullptr;
  rpgCharacter_c* m_pMember = nullptr;  // the member on the game server
  NPC_c* m_pShown = nullptr;            // and as the client shows it
  D3DXVECTOR4 m_vStart;                 // where the member stood
  float m_fHealth = 0.0f;               // its health as it stepped on the trap
  double m_dStageStart = 0.0;
};
Yard_t g_Yard;

// The yard's zone and the first trap of the client's world on the game server, and the active
// member there; false when one of them is missing.
bool FindYard() {
  g_Yard = Yard_t();
  GameServer_c* server = GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
  NPC_c* shown = PartyGetActiveCharacter() ? PartyGetActiveCharacter() : PartyMember(0);
  if (!server || !shown) return false;
  auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(server->GetGameClient().m_iWorld));
  if (!world) return false;
  for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext) {
    auto* object = static_cast<SceneObject_c*>(link);
    if (auto* zone = dynamic_cast<ServerEventTrigger_c*>(object);
        zone && std::strcmp(zone->m_EnterEvent.m_szName, kYardEnterEvent) == 0)
      g_Yard.m_pZone = zone;
    if (auto* trap = dynamic_cast<ServerTrap_c*>(object); trap && !g_Yard.m_pTrap) g_Yard.m_pTrap = trap;
  }
  g_Yard.m_pShown = shown;
  g_Yard.m_pMember = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(shown->m_uNetworkId));
  g_Yard.m_vStart = *shown->GetPosition();
  return g_Yard.m_pZone && g_Yard.m_pTrap && g_Yard.m_pMember;
}

// The member stands at the place on both sides at once, as a teleport puts it there.
void PlaceMember(const D3DXVECTOR4& at) {
  g_Yard.m_pShown->PlaceAt(at);
  g_Yard.m_pMember->SetPosition(at);
}

// The member stands on the ground at the middle of the box.
void StepInto(const BoundingBox_t& box) {
  const float x = (box.min.x + box.max.x) * 0.5f, z = (box.min.z + box.max.z) * 0.5f;
  PlaceMember(D3DXVECTOR4(x, WorldGetGroundHeight(x, z), z, 1.0f));
}

// The step's next stage, begun now.
bool NextStage(DemoStep_t& step, int32_t value) {
  step.m_iValue = value;
  g_Yard.m_dStageStart = step.m_dStepTime;
  return false;
}
}  // namespace

bool DemoYardZoneAndTrap(DemoStep_t& step) {
  if (step.m_iValue == 0) {
    if (!FindYard()) {
      DemoGameLog("the map has no yard zone and trap for the party");
      return true;
    }
    StepInto(g_Yard.m_pZone->m_Box);
    DemoGameLog("%s steps into the yard", g_Yard.m_pShown->m_szName.Get());
    return NextStage(step, 1);
  }
  const char* name = g_Yard.m_pShown->m_szName.Get();
  const bool timeUp = step.m_dStepTime - g_Yard.m_dStageStart >= kYardStageSeconds;
  const auto giveUp = [&](const char* line) {
    DemoGameLog(line, name);
    PlaceMember(g_Yard.m_vStart);
    return true;
  };
  if (step.m_iValue == 1) {
    if (!g_Yard.m_pZone->IsInside(g_Yard.m_pMember))
      return timeUp ? giveUp("the yard's zone does not notice %s") : false;
    DemoGameLog("the yard's zone holds %s", name);
    g_Yard.m_fHealth = g_Yard.m_pMember->GetHealth();
    StepInto(g_Yard.m_pTrap->m_Box);
    DemoGameLog("%s steps onto the trap", name);
    return NextStage(step, 2);
  }
  if (step.m_iValue == 2) {
    if (!(g_Yard.m_pMember->GetHealth() < g_Yard.m_fHealth))
      return timeUp ? giveUp("the trap's spell does not hurt %s") : false;
    DemoGameLog("the trap's spell burns %s", name);
    // The game server heals what the trap took, so that the rest of the play is the same.
    const float left = g_Yard.m_pMember->GetHealth();
    g_Yard.m_pMember->Heal(g_Yard.m_fHealth - left);
    DemoGameLog("%s kept %.0f of %.0f health and is healed back to %.0f", name, left,
                g_Yard.m_pMember->GetMaxHealth(), g_Yard.m_pMember->GetHealth());
    PlaceMember(g_Yard.m_vStart);
    return NextStage(step, 3);
  }
  if (g_Yard.m_pZone->IsInside(g_Yard.m_pMember)) return timeUp ? giveUp("the yard's zone keeps %s") : false;
  DemoGameLog("%s is back where it stood, out of the yard", name);
  return true;
}

namespace {
constexpr const char* kCallersEvent = "demo_yard_callers";

struct Callers_t {
  uint32_t m_uFirstId = 0;  // the first id a character made after the call takes
  double m_dCalled = 0.0;
};
Callers_t g_Callers;

GameServer_c* DemoServer() {
  return GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
}

// The generator of the callers' event among the game server's script events, or null.
ServerCharacterGeneratorEvent_c* FindCallers(GameServer_c* server) {
  EventManager_c* events = server && server->m_pScripts ? server->m_pScripts->GetEventManager() : nullptr;
  for (int i = 0; events && i < events->GetCount(); ++i)
    if (auto* generator = dynamic_cast<ServerCharacterGeneratorEvent_c*>(events->GetHandler(i));
        generator && std::strcmp(generator->GetName(), kCallersEvent) == 0)
      return generator;
  return nullptr;
}
}  // namespace

bool DemoYardCallers(DemoStep_t& step) {
  GameServer_c* server = DemoServer();
  if (step.m_iValue == 0) {
    ServerCharacterGeneratorEvent_c* generator = FindCallers(server);
    if (!generator) {
      DemoGameLog("the map has no generator for the yard's callers");
      return true;
    }
    DemoGameLog("the yard's generator waits for %s with a run of %d", kCallersEvent,
                generator->m_iBase);
    g_Callers.m_uFirstId = server->m_Characters.m_uNextId;
    g_Callers.m_dCalled = step.m_dStepTime;
    server->FireEvent(kCallersEvent);
    step.m_iValue = 1;
    return false;
  }
  const bool timeUp = step.m_dStepTime - g_Callers.m_dCalled >= kYardStageSeconds;
  if (!server) return true;
  for (uint32_t id = g_Callers.m_uFirstId; id < server->m_Characters.m_uNextId; ++id) {
    auto* made = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(id));
    if (!made || !made->m_pCharacterRecord || std::strcmp(made->m_pCharacterRecord->m_szTechName.Get(), "villager"))
      continue;
    DemoGameLog("the yard's generator makes a villager");
    DemoGameLog("the yard's generator %s the script events", FindCallers(server) ? "stays among" : "leaves");
    return true;
  }
  if (!timeUp) return false;
  DemoGameLog("the yard's generator makes nobody");
  return true;
}
