// GameNetBrainsMessage.cpp -- the descriptor of NET_MSG_BRAINS.
#include "net/GameNetBrainsMessage.h"

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"

namespace {
class BrainsDescriptor_c : public GameNetMsgHandler_c {
 public:
  // The size passed to the base covers the whole record, m_uId included, but only the serial and
  // the byte count are entered as fields; the id is given separately.
  BrainsDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgBrains_t), NET_MSG_BRAINS, "NET_MSG_BRAINS") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgBrains_t, m_iSerial);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgBrains_t, m_iLength);
  }
};
}  // namespace

bool GameNetRegisterBrainsDescriptor() { return GameNetRegisterDescriptor(new BrainsDescriptor_c); }
