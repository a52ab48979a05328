// SavedGameSeeds.cpp -- saved games made by GameServerSingle_c::SaveGame for the fuzz corpus.
#include "tools/SavedGameSeeds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "core/Crc32.h"
#include "core/CsvReader.h"
#include "core/EventManager.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/SerializerNumbering.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "scripting/ServerScriptSystem.h"
#include "spells/ServerTrap.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The folder the saves go to while the seeds are made.
std::string& SeedFolder() {
  static std::string folder;
  return folder;
}

bool SeedFilePath(const char* fileName, String256_c* path) {
  const std::string full = SeedFolder() + "/" + fileName;
  if (full.size() > 255) return false;
  *path = full.c_str();
  return true;
}

// A single-play game server whose worlds a seed sets.
class SeedServer_c : public GameServerSingle_c {
 public:
  SeedServer_c() : GameServerSingle_c("seeds", 0) {}
  GrowArray_T<GameServerWorld_c*, 16>& Worlds() { return m_Worlds; }
};

GameServerWorld_c* RunningWorld(const char* map, uint32_t seed, int32_t tiles) {
  GameServerWorld_c* world = GameServerCreateWorld(map, seed, 0, -1);
  world->InitGrid(tiles, tiles * tiles, tiles);
  world->m_iState = SERVER_WORLD_RUNNING;
  return world;
}

// A small item table, read for the world that holds goods and freed after it.
bool ReadItemTables() {
  const char* tables[] = {"@head,inventory_orientation\nWC_SWORD_1H,vertical\n",
                          "@head,item_class,pack\nshort_sword,WC_SWORD_1H,0\n",
                          "@head,item_subclass,Color\nsword,short_sword,WHITE\n"};
  bool (*readers[])(CsvReader_c&) = {ItemClassTableRead, ItemSubclassTableRead, ItemTableRead};
  for (int i = 0; i < 3; ++i) {
    CsvReader_c reader;
    if (!reader.OpenMemory(tables[i], static_cast<uint32_t>(std::strlen(tables[i])), 2) || !readers[i](reader))
      return false;
  }
  return true;
}

// The first world's own objects: a character of the map with a sword, one that lies dead there,
// and the map's kept values of each kind, the object one naming the first character.
constexpr float kZoneMin[3] = {-3.0f, -1.0f, -3.0f}, kZoneMax[3] = {3.0f, 5.0f, 3.0f};

bool FillWorld(SeedServer_c& server) {
  auto* world = dynamic_cast<ServerWorld_c*>(server.Worlds()[0]);
  if (!world || !g_GameServerHooks.m_pfnCreatePlayerCharacter) return false;
  rpgCharacter_c* made[2] = {};
  for (rpgCharacter_c*& character : made) {
    character = dynamic_cast<rpgCharacter_c*>(g_GameServerHooks.m_pfnCreatePlayerCharacter(&server, "villager"));
    if (!character || server.KeepCharacter(character) == kGameServerNoId) return false;
    character->m_bPartyCharacter = 0;
    character->m_iOwner = -1;
    character->SetWorld(0);
    character->SetPosition(D3DXVECTOR4(40.0f, 2.0f, 60.0f, 1.0f));
    character->GetBehaviorStore()->Resize(4);
  }
  rpgServerItem_c* sword = CreateServerItemByName(&server, "sword", 0, 0);
  if (!sword || !made[0]->AddToInventory(sword)) return false;
  made[0]->m_iMoney = 250;
  world->Update(&server, 30.0);
  world->AddCorpse(made[1]);
  const GameServerMapValue_t values[] = {
      {"gold", LuaMetaTable_c::ENTRY_INTEGER, 17, false, "", nullptr},
      {"open", LuaMetaTable_c::ENTRY_BOOLEAN, 0, true, "", nullptr},
      {"stage", LuaMetaTable_c::ENTRY_TEXT, 0, false, "bridge", nullptr},
      {"keeper", LuaMetaTable_c::ENTRY_OBJECT, 0, false, "", made[0]},
  };
  for (const GameServerMapValue_t& value : values) world->m_MapValues.Push(value);
  // The map's objects: a broken container, a lever, a mover at rest in its third state (the
  // server's tables own them), an event zone the first character stands in, a trap and a spawn
  // place (the world holds them).
  const float low[3] = {38.0f, 0.0f, 58.0f}, high[3] = {42.0f, 4.0f, 62.0f};
  auto* container = new rpgContainer_c(server.m_Containers.m_uNextId, low, high, "barrel_loot", "barrel_broken");
  container->m_bAlive = 0;
  const GameNetEvent_t pull = {"gate_open", 3};
  auto* lever = new rpgLever_c(server.m_Levers.m_uNextId, low, high, pull);
  auto* mover = new rpgMover_c(server.m_Movers.m_uNextId, low, high);
  mover->SetState(2);
  container->m_iWorld = lever->m_iWorld = mover->m_iWorld = 0;
  AssignNetId(server.m_Containers, static_cast<GameServerWorldObject_i*>(container));
  AssignNetId(server.m_Levers, static_cast<GameServerWorldObject_i*>(lever));
  AssignNetId(server.m_Movers, static_cast<GameServerWorldObject_i*>(mover));
  const GameNetEvent_t enter = {"square_enter", -1}, leave = {"square_leave", -1};
  const D3DXMATRIX placement = ServerTriggerPlacement(low, 30.0f, 1.0f);
  auto* zone = new ServerEventTrigger_c(ServerObjectBox(kZoneMin, kZoneMax), &placement, enter, leave, false);
  world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
  zone->m_Fired.Insert(made[0]->GetNetworkId(), 1);
  if (!world->NewTriggerLink(zone, made[0])) return false;
  auto* trap = new ServerTrap_c(ServerObjectBox(low, high), D3DXVECTOR4(0.0f, 3.0f, 0.0f, 1.0f));
  trap->m_iSpellPage = 4;
  trap->m_iSpellIndex = 2;
  trap->m_fLevel = 3.0f;
  world->AddObject(static_cast<GameServerWorldObject_i*>(trap));
  world->AddObject(static_cast<GameServerWorldObject_i*>(
      new ServerSpawnplace_c(2, low, high, high, 90.0f, 512, "spawnplace_gate")));
  return true;
}

// The game as GameServerSingle_c::SaveGame writes it, in the older form of the version (a world
// without a grid then wrote no scene world and no world its zones' characters).
bool WriteOlderForm(SeedServer_c& server, GrowArray_T<GameServerCharacter_i*, 8>& party, uint32_t version) {
  String256_c path;
  if (!SeedFilePath("seed.saved", &path)) return false;
  Writeable_c stream(path.Get(), version);
  if (!stream.Open()) return false;
  SerializerTransferRegistry(stream, true);
  char mapName[256] = "loc01";
  stream.Transfer(mapName, sizeof(mapName));
  const bool written = TransferPlayerCharacters(stream, &server, &party) && SerializeSingleGame(stream, &server, 0);
  return stream.Close() && written;
}

// The game on "loc01" with the hero's party as the server saves it; empty on failure. With
// 'more', the hero wears variations, a second character joins and the worlds are "loc01", an empty
// entry and "loc02". With 'spentIds', each kind has handed out ids before (the characters' next id
// well past the party's, whose first ids were given back). With 'objects', the first world holds
// characters, goods, a corpse and map values. With 'older', the second world is "loc02" without a
// grid and the game is written in the form of save version 1.2.
// The first world's generators: a zone half way through a run of three, whose one character made
// stands in the world and whose handlers of its start and stop events wait among the scripts'
// events, and an event generator of the event "ambush" among them.
// Neither names kinds: a reader's character table need not hold them.
bool FillGenerators(SeedServer_c& server) {
  auto* world = dynamic_cast<ServerWorld_c*>(server.Worlds()[0]);
  EventManager_c* events = server.m_pScripts ? server.m_pScripts->GetEventManager() : nullptr;
  if (!world || !events || !g_GameServerHooks.m_pfnCreatePlayerCharacter) return false;
  auto* wolf = dynamic_cast<rpgCharacter_c*>(g_GameServerHooks.m_pfnCreatePlayerCharacter(&server, "wolf"));
  if (!wolf || server.KeepCharacter(wolf) == kGameServerNoId) return false;
  wolf->m_bPartyCharacter = 0;
  wolf->m_iOwner = -1;
  wolf->SetWorld(0);
  wolf->SetPosition(D3DXVECTOR4(100.0f, 0.0f, 100.0f, 1.0f));
  wolf->GetBehaviorStore()->Resize(4);
  ServerCharacterGeneratorZone_c* zone = MakeSeedGeneratorZone();
  world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
  zone->m_Spawned.Push(wolf);
  zone->OnSpawned(wolf);
  // Its two handlers wait among the scripts' events.
  zone->RegisterEvents(&server);
  if (!zone->m_pStartHandler || !zone->m_pStopHandler) return false;
  ServerCharacterGeneratorEvent_c* generator = MakeSeedAmbush(&server);
  events->AddHandler(generator);
  return true;
}

}  // namespace

ServerCharacterGeneratorEvent_c* MakeSeedAmbush(GameServer_c* server) {
  auto* generator = new ServerCharacterGeneratorEvent_c("ambush", server, 0);
  generator->m_iBase = 2;
  generator->m_iSpread = 1;
  generator->m_bSingleKind = true;
  generator->m_Text64 = "an ambush at the ford";
  return generator;
}

ServerCharacterGeneratorZone_c* MakeSeedGeneratorZone() {
  auto* zone = new ServerCharacterGeneratorZone_c(
      BoundingBox_t(D3DXVECTOR4(70.0f, -20.0f, 70.0f, 1.0f), D3DXVECTOR4(130.0f, 20.0f, 130.0f, 1.0f)));
  std::strcpy(zone->m_szStartEvent, "wolves_wake");
  std::strcpy(zone->m_szStopEvent, "wolves_sleep");
  zone->m_bActive = false;
  zone->m_fCentreX = zone->m_fCentreZ = 100.0f;
  zone->m_fRadius = 10.0f;
  zone->m_iBase = 3;
  zone->m_QuestName = "pack_leader";
  zone->m_dFromHour = 20.0;
  zone->m_dToHour = 4.0;
  zone->m_bRespawn = true;
  zone->m_iRespawnRate = 6;
  zone->m_iState = SERVER_GENERATOR_SPAWNING;
  zone->m_iTotal = 3;
  zone->m_iRemaining = 2;
  zone->m_fTimer = 0.05f;
  return zone;
}

namespace {

Bytes SavedGame(bool more, bool spentIds = false, bool scripted = false, bool objects = false, bool older = false,
                bool generators = false) {
  Bytes bytes;
  {
    SeedServer_c server;
    server.Worlds().Push(RunningWorld("loc01", 1234, 32));
    if (older) {
      GameServerWorld_c* gridless = GameServerCreateWorld("loc02", 77, 0, -1);
      gridless->m_iState = SERVER_WORLD_RUNNING;
      server.Worlds().Push(gridless);
    }
    if (more) {
      server.Worlds().Push(nullptr);
      server.Worlds().Push(RunningWorld("loc02", 99, 16));
    }
    GameClient_t& client = server.GetGameClient();
    client.m_szName = "loc01";
    client.m_iWorld = 0;
    client.m_iFlags = GAME_CLIENT_REGISTERED | GAME_CLIENT_PLAYING;
    server.m_Clock.m_bRunning = false;
    server.m_Clock.m_dTime = 50000.0;
    server.m_iGameState = GAME_RUNNING;
    if (spentIds) {
      server.m_Characters.m_uNextId = 7;
      server.m_Items.m_uNextId = 30;
      server.m_Projectiles.m_uNextId = 5;
      server.m_AttachedCasts.m_uNextId = 2;
      server.m_GameEffects.m_uNextId = 11;
    }
    if (!server.BuildParty("hero")) return {};
    GrowArray_T<GameServerCharacter_i*, 8> party;
    for (GameServerCharacter_i* member : client.m_Party) party.Push(member);
    // The hero of the larger game wears three variations.
    if (auto* hero = dynamic_cast<rpgCharacter_c*>(party[0]); more && hero) {
      hero->m_aiVariations[0] = 3;
      hero->m_aiVariations[2] = 1;
      hero->m_iVariationCount = 3;
    }
    if (more && g_GameServerHooks.m_pfnCreatePlayerCharacter) {
      GameServerCharacter_i* friend_ = g_GameServerHooks.m_pfnCreatePlayerCharacter(&server, "aurelia");
      if (!friend_) return {};
      server.KeepCharacter(friend_);
      party.Push(friend_);
    }
    if (server.m_pScripts) {
      const char* script = "stage = 3 hero = 'aurelia'";
      LuaStateMachine_c* machine = server.m_pScripts->GetStateMachine();
      if (!machine->LoadBuffer(script, std::strlen(script), "=seed") || !machine->Run()) return {};
    }
    if (auto* scripts = dynamic_cast<ServerScriptSystem_c*>(server.m_pScripts); scripted && scripts) {
      // The scripts' own state: trigger tables, a handler of the hero's, a world-event demon and a
      // delayed event (which no save keeps).
      const char* tables =
          "quests.village = 1 dialogs.smith = 2 game.gate = true map.gold = 5\n"
          "function on_bell(hero, n) rung = n end";
      LuaStateMachine_c* machine = scripts->GetStateMachine();
      if (!machine->LoadBuffer(tables, std::strlen(tables), "=seed") || !machine->Run()) return {};
      auto* hero = dynamic_cast<rpgCharacter_c*>(party[0]);
      if (!hero || !ServerScriptSystem_c::RegisterCharacterHandler(scripts, hero, "bell", "on_bell"))
        return {};
      auto* demon = new ServerDemon_GenerateWorldEvent_c("chime", server.Worlds()[0]);
      demon->m_dTimeLeft = 20.0;
      demon->m_dPeriod = 30.0;
      demon->m_uCount = 3;
      scripts->GetDemonManager()->Add(demon);
      scripts->QueueEvent(5.0, "later", nullptr);
      scripts->SetCurrentWorld(0);
      scripts->SetCurrentPlayer(0);
    }
    if (spentIds) {
      // A character that came and went: its id is spent, never handed out again.
      rpgCharacter_c gone(kGameServerNoId, "gone");
      server.AssignCharacterId(&gone);
      server.RemoveCharacter(&gone);
    }
    if (objects && !FillWorld(server)) return {};
    if (generators && !FillGenerators(server)) return {};
    for (GameServerCharacter_i* member : party) client.m_OwnedIds.Push(member->GetNetworkId());
    client.m_iOwnedCount = client.m_OwnedIds.Count();
    if (older ? !WriteOlderForm(server, party, 0x00010000 | (kSavedGameWorldZonesMinor - 1))
              : server.SaveGame(0, "seed", nullptr, &party) != 1)
      return {};
  }
  std::ifstream in(SeedFolder() + "/seed.saved", std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return bytes;
}

// Where the first chunk of the label begins, or the file's size.
size_t FindChunk(const Bytes& bytes, const char* label) {
  const uint32_t hash = Crc32(label, std::strlen(label));
  for (size_t at = 0; at + 4 <= bytes.size(); ++at)
    if (std::memcmp(bytes.data() + at, &hash, 4) == 0) return at;
  return bytes.size();
}
}  // namespace

std::vector<NetSeed_t> MakeSavedGameSeeds() {
  // The objects are numbered in the order they are written, not by their addresses, so every run
  // writes the same bytes.
  SerializerNumberInOrder(true);
  const GameServerHooks_t hooks = g_GameServerHooks;
  g_GameServerHooks.m_pfnProfileFilePath = SeedFilePath;
  g_GameServerHooks.m_pfnWriteSaveHeader = nullptr;
  // A folder of this process's own: tests run side by side make seeds at once.
  SeedFolder() = (std::filesystem::temp_directory_path() /
                  ("morquist_saved_game_seeds_" + std::to_string(::getpid())))
                     .string();
  std::error_code error;
  std::filesystem::create_directories(SeedFolder(), error);
  const Bytes whole = SavedGame(false);
  const Bytes more = SavedGame(true);
  const Bytes spent = SavedGame(false, true);
  const Bytes scripted = SavedGame(false, false, true);
  // The server's own worlds and object classes for the world with objects.
  ServerObjectClassesRegister();
  ServerWorldInstallFactory();
  const Bytes objects = ReadItemTables() ? SavedGame(true, false, false, true) : Bytes();
  const Bytes older = SavedGame(false, false, false, false, true);
  const Bytes generators = SavedGame(false, false, false, false, false, true);
  GameServerSetWorldFactory(nullptr);
  ItemTablesFree();
  std::filesystem::remove_all(SeedFolder(), error);
  g_GameServerHooks = hooks;
  SerializerNumberInOrder(false);
  if (whole.empty() || more.empty() || spent.empty() || scripted.empty() || objects.empty() || older.empty() ||
      generators.empty())
    return {};
  // Cut 40 bytes into the client's record.
  const size_t cut = std::min(FindChunk(whole, "SingleServer") + 48, whole.size() - 1);
  return {{"SavedGame", "one_world_one_character.saved", whole},
          {"SavedGame", "cut_in_the_client_record.saved", Bytes(whole.begin(), whole.begin() + cut)},
          {"SavedGame", "two_characters_and_an_empty_world_entry.saved", more},
          {"SavedGame", "ids_spent_before_and_one_given_back.saved", spent},
          {"SavedGame", "scripts_with_handler_demon_and_trigger_tables.saved", scripted},
          {"SavedGame", "world_with_characters_goods_corpse_and_map_values.saved", objects},
          {"SavedGame", "older_form_with_a_world_without_a_grid.saved", older},
          {"SavedGame", "generators_of_a_zone_and_an_event.saved", generators},
          {"SavedGame", "cut_in_the_world_with_objects.saved",
           Bytes(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(FindChunk(objects, "SingleWorlds") + 400,
                                                                 objects.size() - 1)))}};
}

bool WriteSavedGameSeeds(const std::string& folder) {
  const std::vector<NetSeed_t> seeds = MakeSavedGameSeeds();
  return !seeds.empty() && WriteSeedFiles(folder, seeds);
}
