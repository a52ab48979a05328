// ServerChatHandlers.cpp -- the game server's answers to the chat list requests of its client:
// the channel list and the members of a channel, sent piece by piece as the lobby sends them.
#include "net/CommonServer.h"
#include "net/GameNetLobbyMessages.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"

namespace {
class ServerMessage_NET_MSG_CHATS_REQUEST_c : public ServerHandler_c<NetMsgEmpty_t> {
 public:
  ServerMessage_NET_MSG_CHATS_REQUEST_c() : ServerHandler_c(NET_MSG_CHATS_REQUEST) {}
  void Run(NetMsgEmpty_t&, int32_t slot, GameServer_c* server) override { SendChatChannelsTo(server, slot); }
};

class ServerMessage_NET_MSG_CHAT_CLIENT_REQUEST_c : public ServerHandler_c<NetMsgText_t> {
 public:
  ServerMessage_NET_MSG_CHAT_CLIENT_REQUEST_c() : ServerHandler_c(NET_MSG_CHAT_CLIENT_REQUEST) {}
  void Run(NetMsgText_t& r, int32_t slot, GameServer_c* server) override {
    SendChatClientsTo(server, slot, r.m_szText);
  }
};
}  // namespace

void ServerRegisterChatHandlers() {
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_CHATS_REQUEST_c);
  GameNetRegisterServerMessage(new ServerMessage_NET_MSG_CHAT_CLIENT_REQUEST_c);
}
