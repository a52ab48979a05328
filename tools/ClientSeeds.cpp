// ClientSeeds.cpp -- the seed inputs of the client packet, common receive loop, client serializer
// and game server record fuzz targets.
#include "tools/ClientSeeds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "characters/ObjectIdTables.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "tools/ClientFuzzInputs.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Message(const void* record) {
  uint8_t packet[12000];
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, sizeof(packet));
  if (!GameNetPackMessage(record, &buffer)) return {};
  return Bytes(packet, packet + buffer.m_iPosition);
}

Bytes Chat(uint8_t tag, const char* name, const char* text) {
  uint8_t packet[3 + 255 + 255];
  packet[0] = tag;
  const int32_t size =
      WriteChatPacket(name, text, text ? static_cast<int32_t>(std::strlen(text)) : 0, packet);
  return Bytes(packet, packet + size);
}

Bytes ChatName(uint8_t tag, const char* name) {
  const size_t length = std::strlen(name);
  Bytes packet(2 + length);
  packet[0] = tag, packet[1] = static_cast<uint8_t>(length);
  std::copy(name, name + length, packet.begin() + 2);
  return packet;
}

Bytes Stream(uint8_t first, const std::vector<Bytes>& packets) {
  Bytes stream = {first};
  for (const Bytes& packet : packets) ClientFuzzAppendPacket(&stream, packet);
  return stream;
}

// The messages a logged-in client accepts from the lobby, one of each.
std::vector<Bytes> LobbyMessages() {
  NetMsgNotify_t banned = {NET_MSG_NOTIFY, 2, "profile", ""};
  NetMsgNotify_t account = {NET_MSG_NOTIFY, 8, "", ""};
  NetMsgText_t challenge = {NET_MSG_SERVER_CHALLENGE, "prove it"};
  NetMsgProfileData_t profile = {};
  profile.m_uId = NET_MSG_PROFILE_DATA;
  std::strcpy(profile.m_szName, "hero");
  std::strcpy(profile.m_szTime, "20270101000000");
  NetMsgProfileSaveState_t saved = {NET_MSG_PROFILE_SAVE_STATE, 3};
  NetMsgGameSave_t save = {NET_MSG_GAME_SAVE, "slot", 0, 0, 1, 4, kThumbnailSize};
  NetMsgProfileAutosave_t autosave = {NET_MSG_PROFILE_AUTOSAVE, {1, 2, 3}, 0, 0, 1, 0, 0};
  NetMsgGamesData_t game = {NET_MSG_GAMES_DATA, {"game", "valley", 1, 2, 3, -1.0, 0}};
  NetMsgText_t found = {NET_MSG_GAME_FOUND, "game"};
  NetMsgPlistData_t player = {NET_MSG_PLIST_DATA, {"other", 5}};
  NetMsgText_t chats = {NET_MSG_CHATS_DATA, "tavern"};
  NetMsgText_t members = {NET_MSG_CHAT_CLIENT_DATA, "other"};
  return {Message(&banned), Message(&challenge), Message(&profile), Message(&saved),
          Message(&save),   Message(&autosave),  Message(&game),    Message(&found),
          Message(&player), Message(&chats),     Message(&members), Message(&account)};
}

// The map road and travel in play: the word of a travel, travel within the map and to another map
// without a portal, the server's echo, the start of play, pauses, the clock and a shift with its
// fades, a teleport to the hero, the hero's portal states, a forced travel, the fog's answer, and
// last a new map, which leaves the game when it does not load.
std::vector<Bytes> TravelMessages() {
  const NetMsgBeforeNavigate_t before = {NET_MSG_BEFORE_NAVIGATE, "loc02", "cave"};
  NetMsgNavigateMap_t within = {};
  within.m_uId = NET_MSG_NAVIGATE_MAP;
  std::strcpy(within.m_szMapName, "loc01");
  within.m_iPortal = -1;
  within.m_uSeed = 9;
  NetMsgNavigateMap_t away = within;
  std::strcpy(away.m_szMapName, "loc02");
  const NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED, {1.0f, 2.0f, 3.0f}, 1};
  const NetMsgEmpty_t start = {NET_MSG_START_GAME}, forced = {NET_MSG_NAVIGATE_MAP_FORCED},
                      fog = {NET_MSG_WAR_FOG_RESPONSE};
  const NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 1}, gameplay = {NET_MSG_GAMEPLAY_PAUSE, 1};
  const NetMsgGameTimeOfDay_t time = {NET_MSG_GAME_TIME_OF_DAY, 43200.0};
  const NetMsgTimeShift_t shift = {NET_MSG_TIMESHIFT, 10.0, 6.0, 1};
  const NetMsgTeleportRequest_t teleport = {NET_MSG_TELEPORT_REQUEST, "", 0};
  const NetMsgPortalVisit_t visit = {NET_MSG_PORTAL_VISIT, 0, 0};
  const NetMsgPortalSetLock_t lock = {NET_MSG_PORTAL_SET_LOCK, 0, 1, 1};
  NetMsgMap_t map = {};
  map.m_uId = NET_MSG_MAP;
  std::strcpy(map.m_szMapName, "loc01");
  map.m_uSeed = 5;
  return {Message(&before), Message(&within),   Message(&away),   Message(&generated), Message(&start),
          Message(&pause),  Message(&gameplay), Message(&time),   Message(&shift),     Message(&teleport),
          Message(&visit),  Message(&lock),     Message(&forced), Message(&fog),       Message(&map)};
}

// The stream file of the serializer registry and the object's record.
template <typename T>
Bytes SavedObject(T* object) {
  const std::string path = (std::filesystem::temp_directory_path() / "morquist_client_seed.sav").string();
  {
    Writeable_c out(path.c_str(), 0x10000);
    if (!out.Open()) return {};
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, object);
    if (!out.Close()) return {};
  }
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

Bytes SavedClient() {
  GameClient_c client;
  client.m_szName = "hero";
  client.m_iGameState = GAME_STATE_PLAYING;
  client.m_dLastReplicateTime = 3.5;
  return SavedObject(&client);
}

// A game server of a running game with its teams, the client's owned characters and sight; with
// 'spentIds', every kind of id has been handed out before.
Bytes SavedServer(bool spentIds = false) {
  GameServerSingle_c server("lobby", 0);
  server.m_Game.m_iDifficulty = 2;
  server.m_iGameState = GAME_RUNNING;
  server.m_iEventNamespace = 4;
  // Two used team slots, neither the first nor in order, so a reader that kept the list's order or
  // the slots' places wrong shows.
  *server.m_TeamPool.IndexPoolTake(9) = TeamSlot_t{1, 120};
  *server.m_TeamPool.IndexPoolTake(3) = TeamSlot_t{3, 0};
  server.m_aiTeamEntries[0] = 9;
  server.m_aiTeamEntries[1] = 3;
  GameClient_t& client = server.GetGameClient();
  client.m_iFlags = GAME_CLIENT_REGISTERED | GAME_CLIENT_PLAYING;
  for (uint32_t id : {3u, 8u}) client.m_OwnedIds.Push(id);
  client.m_iOwnedCount = client.m_OwnedIds.Count();
  client.m_Sight.Push(8);
  if (spentIds) {
    server.m_Items.m_uNextId = 120;
    server.m_Characters.m_uNextId = 9;
    server.m_Projectiles.m_uNextId = 14;
    server.m_AttachedCasts.m_uNextId = 3;
    server.m_GameEffects.m_uNextId = 6;
  }
  return SavedObject(&server);
}

class SeedScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  float GetRandom(float low, float) override { return low; }
};
}  // namespace

std::vector<NetSeed_t> MakeClientSeeds() {
  std::vector<NetSeed_t> seeds;
  const Bytes welcome = {0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'};
  const Bytes logout = {1, 1};
  seeds.push_back({"ClientPacket", "login", Stream(0, {welcome, Chat(10, "other", "hello")})});
  seeds.push_back({"ClientPacket", "login_version", Stream(0, {{0, 2, 2, 'h', 'i'}, logout})});
  seeds.push_back({"ClientPacket", "lobby", Stream(1, LobbyMessages())});
  seeds.push_back({"ClientPacket", "travel", Stream(1, TravelMessages())});
  seeds.push_back({"ClientPacket", "packets",
                   Stream(1, {Chat(10, "", "hello"),
                              Chat(13, "other", "psst"),
                              {2, 1, 0, 0, 0},
                              {3, 1, 0, 0, 0},
                              {15, 'r', 'a', 'w'},
                              {4, 0},
                              {14, 200},
                              logout})});

  const Bytes game = [] {
    NetMsgEmpty_t request = {NET_MSG_CHATS_REQUEST};
    return Message(&request);
  }();
  const std::vector<Bytes> routed = {Chat(10, "", "hello all"),
                                     Chat(10, "tavern", "hi"),
                                     ChatName(11, "guild"),
                                     ChatName(12, "tavern"),
                                     Chat(13, "fuzz", "me"),
                                     Chat(13, "other", "psst"),
                                     {15, 'r', 'a', 'w'},
                                     {99, 1},
                                     game,
                                     ChatName(11, "fuzzserver"),
                                     logout};
  seeds.push_back({"CommonReceive", "plain", Stream(0, routed)});
  seeds.push_back(
      {"CommonReceive", "chat_raw", Stream(CLIENT_FUZZ_CHAT_REGISTRY | CLIENT_FUZZ_RAW_RECEIVER, routed)});
  seeds.push_back(
      {"CommonReceive", "bad_logout", Stream(CLIENT_FUZZ_CHAT_REGISTRY, {{1, 1, 1}, Chat(10, "", "late")})});

  ScriptSystem_c* (*const create)() = g_GameClientHooks.m_pfnCreateScriptSystem;
  g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new SeedScripts_c; };
  // The client's record carries the id tables as the game writes them: here empty but for their
  // counters.
  void (*const transferIds)(Serializeable_c&) = g_GameClientHooks.m_pfnTransferObjectIds;
  g_GameClientHooks.m_pfnTransferObjectIds = SerializeObjectIdTables;
  ResetObjectIdTables();
  for (int i = 0; i < 3; ++i) ObjectIdNext(OBJECT_IDS_ITEMS);
  seeds.push_back({"ClientSerializer", "client", SavedClient()});
  ResetObjectIdTables();
  g_GameClientHooks.m_pfnTransferObjectIds = transferIds;
  g_GameClientHooks.m_pfnCreateScriptSystem = create;
  seeds.push_back({"GameServerRecord", "server", SavedServer()});
  seeds.push_back({"GameServerRecord", "server_with_spent_ids", SavedServer(true)});
  return seeds;
}

bool WriteClientSeeds(const std::string& folder) {
  const std::vector<NetSeed_t> seeds = MakeClientSeeds();
  for (const NetSeed_t& seed : seeds)
    if (seed.m_Bytes.empty()) return false;
  return WriteSeedFiles(folder, seeds);
}
