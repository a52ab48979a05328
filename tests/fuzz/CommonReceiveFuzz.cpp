// CommonReceiveFuzz.cpp -- fuzz target: the common server layer's receive loop, with and without
// the chat registry and a raw receiver, reading arbitrary packets of one logged-in client.
//
// Every packet is routed, logged and counted, or logs the client out; the server's replies and
// the long replies it starts stay within the link.
#include <cstdint>

#include "net/CommonServer.h"
#include "net/GameServerChat.h"
#include "net/NetLink.h"
#include "tools/ClientFuzzInputs.h"

namespace {
class FuzzServer_c : public CommonServer_c {
 public:
  FuzzServer_c() : CommonServer_c("fuzzserver", 0, &m_Client) {}
  void Logout(int32_t slot) override { LogoutClient(slot); }
  // Game messages (tag 14) are this server's own.
  bool HandlePacket(int32_t, const uint8_t* packet, int32_t) override { return packet[0] == 14; }
  ServerClient_t m_Client;
};

class FuzzReceiver_c : public GameDataRecvState_c {
 public:
  bool RawInput(const uint8_t* bytes, int32_t length) override {
    m_iTaken += length;
    return m_iTaken < (1 << 20);
  }
  int32_t m_iTaken = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  NetworkStartLocal();
  g_pNetClient->Connect("127.0.0.1", 0);
  g_pNetServer->Poll(0);
  if (data[0] & CLIENT_FUZZ_CHAT_REGISTRY) g_pGameServerChat = new GameServerChat_c;
  FuzzServer_c* server = new FuzzServer_c;
  ServerClient_t& client = server->m_Client;
  client.m_szName = "fuzz";
  client.m_iConnection = 0;
  client.m_iState = SERVER_CLIENT_LOGGED_IN;
  if (data[0] & CLIENT_FUZZ_RAW_RECEIVER) client.m_pRawReceiver = new FuzzReceiver_c;
  if (g_pGameServerChat) JoinChannel(0, "tavern", -1);
  int32_t sent = 0;
  ClientFuzzForEachPacket(data + 1, size - 1, [&sent, server](const uint8_t* packet, int32_t length) {
    if (length > 0) g_pNetClient->Send(packet, length, true);
    // A few packets a frame, as a client sends them.
    if (++sent % 4 == 0) server->ReceiveLoop();
  });
  server->ReceiveLoop();
  uint8_t buffer[12000];
  while (g_pNetClient->Receive(buffer, sizeof(buffer)) > 0) {
  }
  delete server;
  delete g_pGameServerChat;
  g_pGameServerChat = nullptr;
  NetworkStop();
  return 0;
}
