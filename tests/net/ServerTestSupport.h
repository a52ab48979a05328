// ServerTestSupport.h -- a server of one slot over the in-process link for the packet layer and
// chat tests, with the link's client end as every client's far side and a collected server log.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/CommonServer.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/ServerList.h"

class TestServer_c : public CommonServer_c {
 public:
  TestServer_c(const char* name, int32_t id) : CommonServer_c(name, id, &m_Client) {}
  void Logout(int32_t slot) override {
    ++m_iLogouts;
    LogoutClient(slot);
  }
  // Game messages (tag 14) are this server's own.
  bool HandlePacket(int32_t slot, const uint8_t* packet, int32_t length) override {
    if (packet[0] != 14) return false;
    m_Handled.emplace_back(packet, packet + length);
    return true;
  }
  // The slot's record becomes a logged-in client on the link's one connection.
  void LogIn(const char* name) {
    ResetClientRecord(&m_Client);
    m_Client.m_szName = name;
    m_Client.m_iConnection = 0;
    m_Client.m_iState = SERVER_CLIENT_LOGGED_IN;
  }

  ServerClient_t m_Client;
  int m_iLogouts = 0;
  std::vector<std::vector<uint8_t>> m_Handled;
};

class ServerTest : public testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    Lines().clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(3);
    StartLink();
  }
  // A fresh link whose client end is connected to slot 0.
  static void StartLink() {
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    NetLogOpenChannel(NET_LOG_SERVER, true);
  }
  void TearDown() override {
    DeleteAllServers();
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    NetworkStop();
  }

  // A server made on the heap and entered in the server list (the lobby for id -1).
  static TestServer_c* AddServer(const char* name, int32_t id, const char* client = nullptr) {
    TestServer_c* server = new TestServer_c(name, id);
    if (client) server->LogIn(client);
    if (id < 0)
      g_pLobbyServer = server;
    else
      AddGameServer(server);
    return server;
  }
  static void FromClient(const Bytes& packet) {
    ASSERT_TRUE(g_pNetClient->Send(packet.data(), static_cast<int32_t>(packet.size()), true));
  }
  // Every packet that reached the client since the last call.
  static std::vector<Bytes> ToClient() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetClient->Receive(buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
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
  static Bytes Chat(uint8_t tag, const std::string& a, const std::string& b) {
    Bytes packet = {tag, static_cast<uint8_t>(a.size()), static_cast<uint8_t>(b.size())};
    packet.insert(packet.end(), a.begin(), a.end());
    packet.insert(packet.end(), b.begin(), b.end());
    return packet;
  }
  static Bytes Name(uint8_t tag, const std::string& name) {
    Bytes packet = {tag, static_cast<uint8_t>(name.size())};
    packet.insert(packet.end(), name.begin(), name.end());
    return packet;
  }

 private:
  static void Collect(int32_t channel, const char* line, int32_t length) {
    Lines().emplace_back(line, static_cast<size_t>(length));
  }
};
