// GameServerTestSupport.h -- the single-play lobby, its game server and their handlers over the
// in-process link, with the link's client end playing the client: packets sent and received as
// bytes, messages packed and unpacked, the server log and the game's script events collected.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/ServerList.h"
#include "net/handlers/ServerMessageHandlers.h"

class GameServerTest : public testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    Lines().clear();
    Events().clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(3);
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ServerRegisterMessageHandlers();
    LobbyRegisterMessageHandlers();
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    NetLogOpenChannel(NET_LOG_SERVER, true);
    NetLogOpenChannel(NET_LOG_REPLICATE_SERVER, true);
    m_SavedHooks = g_GameServerHooks;
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*,
                                          int32_t value, int32_t, GameServerCharacter_i*) {
      Events().push_back(value == kNoEventValue ? std::string(event)
                                                : std::string(event) + ":" + std::to_string(value));
    };
    // A map object's event: its name, the namespace, the world, whether a character came and the
    // place given.
    g_GameServerHooks.m_pfnFireWorldEvent = [](GameServer_c*, const char* event, uint32_t kind, int32_t world,
                                               GameServerCharacter_i* character, int32_t,
                                               const D3DXVECTOR4* place) {
      std::string line = std::string(event) + "@" + std::to_string(static_cast<int32_t>(kind)) + " world " +
                         std::to_string(world) + (character ? " by a character" : "");
      if (place) {
        char at[96];
        std::snprintf(at, sizeof(at), " at %g %g %g", place->x, place->y, place->z);
        line += at;
      }
      Events().push_back(line);
    };
    g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
  }
  void TearDown() override {
    DeleteAllServers();
    // A test that installed the server-world factory leaves the plain worlds to the next.
    GameServerSetWorldFactory(nullptr);
    g_GameServerHooks = m_SavedHooks;
    GetModuleGameNet()->Shutdown();
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    NetworkStop();
  }

  static Bytes Pack(const void* record) {
    Bytes data(kNetMaxPacketSize);
    GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, data.data(), kNetMaxPacketSize);
    EXPECT_TRUE(GameNetPackMessage(record, &buffer));
    data.resize(static_cast<size_t>(buffer.m_iPosition));
    return data;
  }
  static void FromClient(const Bytes& packet) {
    ASSERT_TRUE(g_pNetClient->Send(packet.data(), static_cast<int32_t>(packet.size()), true));
  }
  template <typename R>
  static void Send(const R& record) {
    FromClient(Pack(&record));
  }
  static Bytes Login(const std::string& name, uint8_t version = 1) {
    Bytes packet = {NET_PACKET_LOGIN, version, static_cast<uint8_t>(name.size())};
    packet.insert(packet.end(), name.begin(), name.end());
    return packet;
  }
  // Every packet that reached the client since the last call.
  static std::vector<Bytes> ToClient() {
    std::vector<Bytes> packets;
    uint8_t buffer[kNetMaxPacketSize];
    for (int32_t n; (n = g_pNetClient->Receive(buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // The ids of the game messages among the packets.
  static std::vector<int> MessageIds(const std::vector<Bytes>& packets) {
    std::vector<int> ids;
    for (const Bytes& packet : packets)
      if (packet.size() >= 2 && packet[0] == kGameNetMessageTag) ids.push_back(packet[1]);
    return ids;
  }
  // The first game message of the id unpacked into a record.
  template <typename R>
  static bool Unpack(const std::vector<Bytes>& packets, int id, R* record) {
    for (const Bytes& packet : packets) {
      if (packet.size() < 2 || packet[0] != kGameNetMessageTag || packet[1] != id) continue;
      std::memset(static_cast<void*>(record), 0, sizeof(R));
      GameNetBuffer_t buffer =
          GameNetReadBuffer(NET_LOG_CLIENT, packet.data() + 2, static_cast<int32_t>(packet.size()) - 2);
      record->m_uId = static_cast<uint32_t>(id);
      return GameNetGetDescriptor(id)->Read(record, sizeof(R), &buffer);
    }
    return false;
  }
  // One idle step of the lobby and one frame of every game server.
  static void Step(double seconds = kGameServerWorldStep) {
    if (g_pLobbyServer) static_cast<LobbyServer_c*>(g_pLobbyServer)->Step();
    for (int32_t id = 0; id < GetGameServerCount(); ++id)
      if (auto* server = static_cast<GameServer_c*>(GetGameServer(id))) server->Frame(seconds);
  }
  static GameServer_c* Game() { return static_cast<GameServer_c*>(GetGameServer(0)); }

  // The client logs in and starts a game on the map; true when a game server plays it.
  bool StartGame(const char* map = "loc01") {
    FromClient(Login("hero"));
    Step();
    NetMsgText_t start = {};
    start.m_uId = NET_MSG_GAME_START;
    std::strcpy(start.m_szText, map);
    Send(start);
    Step();
    return Game() != nullptr;
  }
  // The generating client reports the map and its grid; the world runs afterwards.
  void GenerateMap(int32_t width = 512, int32_t height = 512) {
    NetMsgMapProperties_t properties = {};
    properties.m_uId = NET_MSG_MAP_PROPERTIES;
    properties.m_iWidth = width;
    properties.m_iHeight = height;
    Send(properties);
    NetMsgMapGenerated_t generated = {};
    generated.m_uId = NET_MSG_MAP_GENERATED;
    Send(generated);
    Step();
  }

  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
  static std::vector<std::string> TakeLines() {
    NetLogDrainAll();
    std::vector<std::string> lines;
    lines.swap(Lines());
    return lines;
  }
  static bool Logged(const std::string& line) {
    for (const std::string& each : TakeLines())
      if (each == line) return true;
    return false;
  }

  LobbyServerSingle_c* m_pLobby = nullptr;
  GameServerHooks_t m_SavedHooks = {};

 private:
  static void Collect(int32_t, const char* line, int32_t length) {
    Lines().emplace_back(line, static_cast<size_t>(length));
  }
};
