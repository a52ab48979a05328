// GameServerPacketsFuzz.cpp -- fuzz target: a game server in play on its first map reads any
// packets from its client.
//
// The input is a sequence of packets, each a 2-byte little-endian length and its bytes; a fresh
// link, lobby and game server serve each input, whose client has logged in, started the game and
// generated its map, and whose client manages the projectiles 600 to 603 of the first world (a
// damage projectile, a rail, an explosive one and a bullet on one fire cast of its hero); its hero has
// money, the items table has the classes the seeds name, and the game's server scripts have a
// dialogue decision and the "dialogs" trigger set. Every packet goes
// through the game server's receive loop, one frame each.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/LuaStateMachine.h"
#include "core/TriggerSet.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/GameServerObjects.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgStunt.h"
#include "scripting/ServerScriptSystem.h"
#include "tools/CharacterSeeds.h"
#include "tools/MessageSeeds.h"

namespace {

// The item classes the seeds name.
rpgItemClass_t Class(const char* name, bool stackable) {
  rpgItemClass_t itemClass;
  itemClass.m_szName = name;
  itemClass.m_bStackable = stackable;
  return itemClass;
}
rpgItemClass_t g_Potion = Class("potion_life", true), g_Sword = Class("sword", false),
               g_Money = Class("money", true);

bool FindPortal(int32_t index, String256_c* map) {
  if (index < 0 || index > 2) return false;
  *map = index == 0 ? "loc01" : "loc02";
  return true;
}

bool Setup() {
  if (!GetModuleGameNet()->Init()) std::abort();
  ServerRegisterMessageHandlers();
  LobbyRegisterMessageHandlers();
  // The server's own worlds, which hold rule objects, and its spell behaviours.
  ServerObjectClassesRegister();
  ServerWorldInstallFactory();
  if (SpellServerRegisterAll() <= 0) std::abort();
  g_GameServerHooks.m_pfnFindPortal = FindPortal;
  RpgCharacterTableLoadMemory(kCharacterSeedTable, kCharacterSeedTableSize);
  for (const rpgItemClass_t* itemClass : {&g_Potion, &g_Sword, &g_Money}) rpgItemClassRegister(itemClass);
  return true;
}

// The game's own server scripts (which make the "dialogs" trigger set) get a dialogue decision,
// functions the seeds' events reach, and a handler of the hero's.
void PrepareScripts(GameServer_c* server) {
  auto* scripts = dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts);
  if (!scripts) std::abort();
  static const char kScript[] =
      "function smith_has_ore(flag) return not flag end\n"
      "function lever_pulled(who, x, flag, n) pulled = (pulled or 0) + 1 end\n"
      "function hero_rings(hero, ...) rung = select('#', ...) end\n";
  LuaStateMachine_c* machine = scripts->GetStateMachine();
  if (!machine->LoadBuffer(kScript, sizeof(kScript) - 1, "=fuzz") || !machine->Run()) std::abort();
  auto* hero = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(0));
  if (hero) ServerScriptSystem_c::RegisterCharacterHandler(scripts, hero, "bell_rung", "hero_rings");
}

void SendMessage(const void* record) {
  uint8_t packet[kNetMaxPacketSize];
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, kNetMaxPacketSize);
  if (!GameNetPackMessage(record, &buffer)) std::abort();
  g_pNetClient->Send(packet, buffer.m_iPosition, true);
}

void Step() {
  static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
  for (int32_t id = 0; id < GetGameServerCount(); ++id)
    if (auto* server = static_cast<GameServer_c*>(GetGameServer(id))) server->Frame(1.0 / 30.0);
  uint8_t drain[kNetMaxPacketSize];
  while (g_pNetClient->Receive(drain, sizeof(drain)) > 0) {
  }
}

template <typename T>
void Launch(GameServer_c* server, ServerWorld_c* world, rpgCast_c* cast) {
  auto* projectile = new T(server);
  projectile->PlaceAt(D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f));
  projectile->SetCast(cast);
  world->AddObject(static_cast<ServerObject_c*>(projectile));
}

// The projectiles 600 to 603 of a fire cast of the hero, as a projectile spell's Apply makes them.
void LaunchProjectiles(GameServer_c* server) {
  auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(0));
  auto& party = server->GetGameClient().m_Party;
  auto* hero = party.Count() > 0 ? dynamic_cast<rpgCharacter_c*>(party[0]) : nullptr;
  if (!world || !hero) std::abort();
  auto* cast = new rpgCast_c(world, false);
  cast->Setup(2, ServerSpellFindByName("fire_splash"), hero);
  cast->m_fLevel = 3.0f;
  const D3DXVECTOR4 at = hero->GetPosition();
  cast->m_vPosition = D3DXVECTOR3(at.x, at.y, at.z);
  server->m_Projectiles.m_uNextId = 600;
  Launch<rpgProjectile_Damage_c>(server, world, cast);
  Launch<rpgStunt_Rail_c>(server, world, cast);
  Launch<rpgProjectile_ExplosiveDamage_c>(server, world, cast);
  Launch<rpgProjectileWeaponBullet_Damage_c>(server, world, cast);
  cast->Release();
}

void StartGame() {
  const uint8_t login[] = {NET_PACKET_LOGIN, 1, 4, 'h', 'e', 'r', 'o'};
  g_pNetClient->Send(login, sizeof(login), true);
  Step();
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  SendMessage(&start);
  Step();
  NetMsgMapProperties_t properties = {NET_MSG_MAP_PROPERTIES, 512, 512};
  SendMessage(&properties);
  NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED};
  SendMessage(&generated);
  Step();
  if (auto* server = static_cast<GameServer_c*>(GetGameServer(0))) {
    LaunchProjectiles(server);
    // The hero has money to drop.
    auto& party = server->GetGameClient().m_Party;
    if (auto* hero = party.Count() > 0 ? dynamic_cast<rpgCharacter_c*>(party[0]) : nullptr)
      hero->m_iMoney = 1000;
    PrepareScripts(server);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_ready = Setup();
  (void)s_ready;
  if (!NetworkStartLocal() || !g_pNetClient->Connect("127.0.0.1", 0)) std::abort();
  g_pLobbyServer = new LobbyServerSingle_c;
  StartGame();
  SeedStreamForEachPacket(data, size, kNetMaxPacketSize, [](const uint8_t* packet, int32_t length) {
    g_pNetClient->Send(packet, length, true);
    Step();
  });
  DeleteAllServers();
  NetworkStop();
  return 0;
}
