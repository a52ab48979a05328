// ServerHandler.h -- the base of the game server's handlers: the record cast to its type, and the
// sender checks the handlers share.
#pragma once
#include <cstdint>

#include "net/GameServer.h"
#include "net/ModuleGameNet.h"

template <typename Record_t>
class ServerHandler_c : public ServerMessage_c {
 public:
  using ServerMessage_c::ServerMessage_c;
  void Execute(void* record, int32_t slot, GameServer_c* server) override {
    Run(*static_cast<Record_t*>(record), slot, server);
  }

 protected:
  virtual void Run(Record_t& record, int32_t slot, GameServer_c* server) = 0;
  // Logged in as slot 0 with a flag of the mask.
  static bool SenderHas(GameServer_c* server, int32_t slot, int32_t mask) {
    return slot == 0 && server->ClientHasFlags(slot, mask);
  }
};
