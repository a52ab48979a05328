// ClientBrainsHandler.cpp -- the client's handler of NET_MSG_BRAINS: the server's behaviour
// replicate of the world's characters, read from the server's published buffer.
#include "net/ClientReplicate.h"
#include "net/GameNetBrainsMessage.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/ReplicateBrains.h"
#include "net/handlers/ClientMessageHandlers.h"

namespace {
class ClientMessage_NET_MSG_BRAINS_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_BRAINS_c() : ClientMessage_c(NET_MSG_BRAINS) {}
  void Execute(void* record) override {
    const NetMsgBrains_t* brains = static_cast<const NetMsgBrains_t*>(record);
    // Only the server's last publication is read, never an address from the packet.
    const uint8_t* bytes = ReplicateBrainsFind(REPLICATE_BRAINS_SERVER, brains->m_iSerial, brains->m_iLength);
    if (!bytes) {
      NetLogHandlerPrintf(this, "Behavior replicate serial=%i size=%i is not the server's", brains->m_iSerial,
                          brains->m_iLength);
      return;
    }
    GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, bytes, brains->m_iLength);
    if (!ClientReplicateCharBehaviors_c::Apply(&reader))
      NetLogHandlerPrintf(this, "Failed to apply behavior replicate");
  }
};
}  // namespace

void ClientRegisterBrainsHandler() { GameNetRegisterClientMessage(new ClientMessage_NET_MSG_BRAINS_c); }
