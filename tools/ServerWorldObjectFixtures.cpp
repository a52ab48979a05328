// ServerWorldObjectFixtures.cpp -- the server's stored map objects: a game state of one world.
#include "tools/ServerWorldObjectFixtures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/EventManager.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgContainer.h"
#include "spells/ServerTrap.h"
#include "tools/SavedGameSeeds.h"

namespace {

// A server whose world array the fixtures fill.
class FixtureServer_c : public GameServerSingle_c {
 public:
  FixtureServer_c() : GameServerSingle_c("world_objects", -1) {}
  // Opens the base's world array to the fixtures. The first world pushed gets index 0, which the
  // objects and the client below refer to.
  GrowArray_T<GameServerWorld_c*, 16>& Worlds() { return m_Worlds; }
};

constexpr float kLow[3] = {38.0f, 0.0f, 58.0f}, kHigh[3] = {42.0f, 4.0f, 62.0f};

// Needs the world factory installed by ServerWorldObjectFixturesStart; a world of another type
// fails the cast and gives null.
ServerWorld_c* AddWorld(FixtureServer_c* server) {
  auto* world = dynamic_cast<ServerWorld_c*>(GameServerCreateWorld("loc01", 1234, 5, -1));
  if (!world) return nullptr;
  // The grid is set up before the world is handed out, ahead of any AddObject.
  world->InitGrid(16, 16 * 16, 16);
  world->m_iState = SERVER_WORLD_RUNNING;
  server->Worlds().Push(world);
  return world;
}

// The map's objects of the first world: a broken container, a lever, a door resting open in its
// second state (the server's tables own these three), a zone that fired for a character, a trap
// and a spawn place.
bool FillObjects(FixtureServer_c* server, ServerWorld_c* world) {
  // The container, lever and door each take their id from a different table, so all three can be
  // built before any is assigned.
  auto* container = new rpgContainer_c(server->m_Containers.m_uNextId, kLow, kHigh, "barrel_loot", "barrel_broken");
  container->m_bAlive = 0;
  auto* lever = new rpgLever_c(server->m_Levers.m_uNextId, kLow, kHigh, GameNetEvent_t{"gate_open", 3});
  auto* door = new rpgMover_c(server->m_Movers.m_uNextId, kLow, kHigh);
  door->SetState(1);
  // These three live in the server's tables and not in the world, so each carries the index of its
  // world, 0 being the only one.
  container->m_iWorld = lever->m_iWorld = door->m_iWorld = 0;
  AssignNetId(server->m_Containers, static_cast<GameServerWorldObject_i*>(container));
  AssignNetId(server->m_Levers, static_cast<GameServerWorldObject_i*>(lever));
  AssignNetId(server->m_Movers, static_cast<GameServerWorldObject_i*>(door));
  // The zone's box lies around the origin, and the placement matrix carries it to kLow.
  const float zoneMin[3] = {-3.0f, -1.0f, -3.0f}, zoneMax[3] = {3.0f, 5.0f, 3.0f};
  const D3DXMATRIX placement = ServerTriggerPlacement(kLow, 45.0f, 1.0f);
  auto* zone = new ServerEventTrigger_c(ServerObjectBox(zoneMin, zoneMax), &placement,
                                        GameNetEvent_t{"square_enter", -1}, GameNetEvent_t{"square_leave", -1},
                                        true);
  zone->m_Fired.Insert(17, 1);
  world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
  auto* trap = new ServerTrap_c(ServerObjectBox(kLow, kHigh), D3DXVECTOR4(0.0f, 3.0f, 0.0f, 1.0f));
  trap->m_iSpellPage = 4;
  trap->m_iSpellIndex = 2;
  trap->m_fLevel = 3.0f;
  world->AddObject(static_cast<GameServerWorldObject_i*>(trap));
  world->AddObject(static_cast<GameServerWorldObject_i*>(
      new ServerSpawnplace_c(2, kLow, kHigh, kHigh, 90.0f, 512, "spawnplace_gate")));
  return true;
}

// The seeds' zone generator of wolves and villagers half way through a run, with the handlers of
// its start and stop events among the scripts' events; an event generator of the event "ambush"
// of one kind.
bool FillGenerators(FixtureServer_c* server, ServerWorld_c* world) {
  EventManager_c* events = server->m_pScripts ? server->m_pScripts->GetEventManager() : nullptr;
  const int32_t wolf = RpgCharacterRecordFind("wolf"), villager = RpgCharacterRecordFind("villager");
  // Tested before anything is made, so a failure here leaves no half-built generator behind.
  if (!events || wolf < 0 || villager < 0) return false;
  ServerCharacterGeneratorZone_c* zone = MakeSeedGeneratorZone();
  // Of two kinds, and two more a player.
  zone->m_aiKinds[0] = wolf;
  zone->m_aiKinds[1] = villager;
  // Must match the slots filled above, as the zone from MakeSeedGeneratorZone comes without kinds.
  zone->m_iKindCount = 2;
  zone->m_iPerPlayer = 2;
  world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
  zone->RegisterEvents(server);
  // RegisterEvents is expected to leave both handlers set; without them the seed would lack the
  // events it exists to cover, so it counts as failed.
  if (!zone->m_pStartHandler || !zone->m_pStopHandler) return false;
  ServerCharacterGeneratorEvent_c* generator = MakeSeedAmbush(server);
  generator->m_aiKinds[0] = wolf;
  generator->m_iKindCount = 1;
  // This generator is itself an event handler, so it goes to the event manager where the zone went
  // to the world.
  events->AddHandler(generator);
  return true;
}

// The fixture of a server filled as asked, as bytes: the form byte, then the stream; empty on
// failure.
std::vector<unsigned char> Fixture(const std::string& scratch, unsigned char form, bool objects, bool generators) {
  // The cast holds because ServerWorldObjectFixtureServer makes a FixtureServer_c behind its base
  // pointer.
  auto* server = static_cast<FixtureServer_c*>(ServerWorldObjectFixtureServer());
  ServerWorld_c* world = AddWorld(server);
  // Short-circuits on a null world, and an unwanted group counts as made. With both flags false
  // the world stays empty and the fixture still succeeds.
  bool made = world && (!objects || FillObjects(server, world)) && (!generators || FillGenerators(server, world));
  server->GetGameClient().m_iWorld = 0;
  if (made) {
    Writeable_c stream(scratch.c_str(), kSavedGameVersion);
    made = stream.Open() && ServerWorldObjectFixtureTransfer(stream, server);
    // Closed even after a failed transfer, and before the scratch file is read back below.
    made = stream.Close() && made;
  }
  delete server;
  // The serializer's state outlives the stream, so it is reset before the next fixture, on failure
  // too.
  SerializerReset();
  std::vector<unsigned char> bytes;
  if (!made) return bytes;
  std::ifstream in(scratch, std::ios::binary);
  // The form byte stands ahead of the stream and is not part of it, so a reader must take it off
  // before opening the rest.
  bytes.push_back(form);
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

}  // namespace

bool ServerWorldObjectFixturesStart() {
  // A static initialiser runs once, so the hooks, classes and factory are set up a single time and
  // later calls return the first result, even a failure.
  static const bool s_started = [] {
    ServerSetScriptHooks();
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    // FillGenerators looks up "wolf" and "villager" by name and fails if either row is missing.
    static const char kCharacters[] = "@head;Class;Level\nvillager;CIVIL;3\ndefault;CIVIL;1\nwolf;ANIMAL;3\n";
    // The size leaves out the literal's terminating zero.
    return RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1);
  }();
  return s_started;
}

GameServer_c* ServerWorldObjectFixtureServer() {
  auto* server = new FixtureServer_c();
  GameClient_t& client = server->GetGameClient();
  client.m_szName = "loc01";
  client.m_iFlags = GAME_CLIENT_REGISTERED | GAME_CLIENT_PLAYING;
  // A stopped clock at a fixed time keeps the saved time the same from run to run.
  server->m_Clock.m_bRunning = false;
  server->m_Clock.m_dTime = 80000.0;
  server->m_iGameState = GAME_RUNNING;
  return server;
}

// Serves both directions, as the stream decides between writing and reading. The registry must
// stay ahead of the game in both.
bool ServerWorldObjectFixtureTransfer(Serializeable_c& stream, GameServer_c* server) {
  SerializerTransferRegistry(stream, false);
  return SerializeSingleGame(stream, server, 0) && !stream.HasError();
}

void ServerWorldObjectFixtureRun(GameServer_c* server, double seconds) {
  // The count is asked for again on each pass, and empty world entries are skipped.
  for (int32_t i = 0; i < server->GetWorldCount(); ++i)
    if (GameServerWorld_c* world = server->GetWorld(i)) world->Update(server, seconds);
}

bool WriteServerWorldObjectFixtures(const std::string& folder, unsigned char form) {
  if (!ServerWorldObjectFixturesStart()) return false;
  // An existing folder is fine; this overload throws if the folder cannot be made.
  std::filesystem::create_directories(folder);
  // Every seed reuses this one file, which is removed after the last.
  const std::string scratch = folder + "/server.tmp";
  struct Seed_t {
    const char* m_pszName;
    bool m_bObjects, m_bGenerators;
  };
  const Seed_t seeds[] = {{"server_map_objects.bin", true, false},
                          {"server_generators.bin", false, true},
                          {"server_all.bin", true, true},
                          {"server_empty_world.bin", false, false}};
  bool written = true;
  for (const Seed_t& seed : seeds) {
    const std::vector<unsigned char> bytes = Fixture(scratch, form, seed.m_bObjects, seed.m_bGenerators);
    std::ofstream out(folder + "/" + seed.m_pszName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A seed that failed leaves an empty file and makes the result false, but the remaining seeds
    // are still written.
    written = written && !bytes.empty() && out.good();
  }
  std::error_code error;
  // The error code overload does not throw, so a scratch file that was never made does not affect
  // the result.
  std::filesystem::remove(scratch, error);
  return written;
}
