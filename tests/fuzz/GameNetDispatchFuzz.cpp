// GameNetDispatchFuzz.cpp -- fuzz target: the three message dispatchers on any packet.
//
// The input is [side] and a packet; the side's dispatcher runs on the packet, held in a block of
// exactly its size. The test messages (tools/NetTestMessages.h) have handlers on every side that
// check what a handler may rely on: the record's id is the packet's, every text ends within its
// buffer, every boolean is 0 or 1 and every array count lies within its array.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/ModuleGameNet.h"
#include "tools/NetTestMessages.h"

namespace {
void CheckText(const char* text, size_t capacity) {
  if (strnlen(text, capacity) >= capacity) std::abort();
}

void CheckFlag(uint8_t flag) {
  if (flag > 1) std::abort();
}

void CheckRecord(const void* record) {
  uint32_t id;
  std::memcpy(&id, record, sizeof(id));
  switch (id) {
    case NET_TEST_DIVIDE:
      CheckFlag(static_cast<const NetTestDivide_t*>(record)->m_bFlag);
      break;
    case NET_TEST_NOTE_ADD: {
      const auto* r = static_cast<const NetTestNoteAdd_t*>(record);
      if (r->m_iArgumentCount < 0 || r->m_iArgumentCount > 4) std::abort();
      break;
    }
    case NET_TEST_NINE_FLAGS:
      for (uint8_t flag : static_cast<const NetTestNineFlags_t*>(record)->m_abFlags) CheckFlag(flag);
      break;
    case NET_TEST_TEN_FLAGS: {
      const auto* r = static_cast<const NetTestTenFlags_t*>(record);
      CheckText(r->m_szName, sizeof(r->m_szName));
      for (uint8_t flag : r->m_abFlagsA) CheckFlag(flag);
      for (uint8_t flag : r->m_abFlagsB) CheckFlag(flag);
      break;
    }
    case NET_TEST_LOBBY_REQUEST:
      CheckText(static_cast<const NetTestLobbyRequest_t*>(record)->m_szText, 256);
      break;
    case NET_TEST_EVERYTHING: {
      const auto* r = static_cast<const NetTestEverything_t*>(record);
      CheckFlag(r->m_bFlag);
      CheckFlag(r->m_bSecondFlag);
      CheckText(r->m_szText, sizeof(r->m_szText));
      CheckText(r->m_szShort, sizeof(r->m_szShort));
      CheckText(r->m_Event.m_szName, sizeof(r->m_Event.m_szName));
      if (r->m_uNote > 24 || r->m_uStat > 5 || r->m_uClass > 10 || r->m_uSubclass != 0) std::abort();
      if (r->m_iIntCount < 0 || r->m_iIntCount > 10 || r->m_iFloatCount < 0 || r->m_iFloatCount > 4 ||
          r->m_iFlagCount < 0 || r->m_iFlagCount > 10)
        std::abort();
      for (int i = 0; i < r->m_iFlagCount; ++i) CheckFlag(r->m_abFlags[i]);
      break;
    }
    case NET_TEST_EMPTY:
      break;
    default:
      std::abort();  // no other id has a handler
  }
}

class CheckClient_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  void Execute(void* record) override { CheckRecord(record); }
};
class CheckServer_c : public ServerMessage_c {
 public:
  using ServerMessage_c::ServerMessage_c;
  void Execute(void* record, int32_t, GameServer_c*) override { CheckRecord(record); }
};
class CheckLobby_c : public LobbyMessage_c {
 public:
  using LobbyMessage_c::LobbyMessage_c;
  void Execute(void* record, int32_t, LobbyServer_c*) override { CheckRecord(record); }
};

bool Setup() {
  if (!GetModuleGameNet()->Init() || !NetTestMessagesRegister()) std::abort();
  for (int32_t id : {NET_TEST_EVERYTHING, NET_TEST_NINE_FLAGS, NET_TEST_DIVIDE, NET_TEST_EMPTY,
                     NET_TEST_LOBBY_REQUEST, NET_TEST_NOTE_ADD, NET_TEST_TEN_FLAGS}) {
    GameNetRegisterClientMessage(new CheckClient_c(id));
    GameNetRegisterServerMessage(new CheckServer_c(id));
    GameNetRegisterLobbyMessage(new CheckLobby_c(id));
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_ready = Setup();
  (void)s_ready;
  if (size < 1 || size > 12001) return 0;
  const int side = data[0] % 3;
  std::vector<uint8_t> packet(data + 1, data + size);
  const int32_t length = static_cast<int32_t>(packet.size());
  bool dispatched;
  if (side == 0)
    dispatched = ClientDispatchMessage(packet.data(), length);
  else if (side == 1)
    dispatched = GameServerDispatchMessage(packet.data(), length, 0, nullptr);
  else
    dispatched = LobbyDispatchMessage(packet.data(), length, 0, nullptr);
  if (dispatched && (length < 2 || !GameNetGetDescriptor(packet[1]))) std::abort();
  return 0;
}
