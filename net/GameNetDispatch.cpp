// GameNetDispatch.cpp -- packing a message record into a packet and dispatching received packets
// to the handlers of the client, the game server and the lobby.
#include <emmintrin.h>

#include <cstring>

#include "core/Profiler.h"
#include "net/GameNetTables_local.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"

namespace {
// What distinguishes the three receiving sides.
struct DispatchSide_t {
  int32_t m_iLogChannel;
  const char* m_pInvalidText;
  const char* m_pMissingText;
};

// The profiler's sample of the client's messages, and the open batch that takes it once.
constexpr int kClientMessageSection = 3;
constexpr int kClientMessageId = 5;
bool g_bClientBatchOpen = false;
ProfileScope_t g_ClientBatchScope;

constexpr DispatchSide_t kClientSide = {NET_LOG_CLIENT, "Invalid message tag=%i on client",
                                        "Message with tag=%i not implemented on client"};
constexpr DispatchSide_t kGameServerSide = {NET_LOG_SERVER, "Invalid message tag=%i on game server",
                                            "Message with tag=%i not implemented on game server"};
constexpr DispatchSide_t kLobbySide = {NET_LOG_SERVER, "Invalid message tag=%i on lobby server",
                                       "Message with tag=%i not implemented on lobby server"};

// Zeroes a record at the start of the 16-byte aligned area of 64 KB. Most records are small, and
// a call to the library costs them more than the eight stores that clear the area's first 128
// bytes, whatever the record's size below that.
constexpr int32_t kSmallRecord = 128;
static_assert(kGameNetRecordAreaSize >= kSmallRecord);

void ZeroRecord(uint8_t* record, int32_t size) {
  if (size > kSmallRecord) {
    std::memset(record, 0, static_cast<size_t>(size));
    return;
  }
  // Written out: a loop of them is turned into the library call or a string instruction.
  const __m128i zero = _mm_setzero_si128();
  auto* lanes = reinterpret_cast<__m128i*>(record);
  _mm_store_si128(lanes + 0, zero);
  _mm_store_si128(lanes + 1, zero);
  _mm_store_si128(lanes + 2, zero);
  _mm_store_si128(lanes + 3, zero);
  _mm_store_si128(lanes + 4, zero);
  _mm_store_si128(lanes + 5, zero);
  _mm_store_si128(lanes + 6, zero);
  _mm_store_si128(lanes + 7, zero);
}

// Unpacks the packet into the record area and returns its descriptor, or null after logging why
// the packet is refused; handler is the side's table entry for the packet's id. The record's own
// bytes are zeroed: a handler sees nothing of the area beyond its record, so the rest of the
// 64 KB is left as it is rather than cleared for every message.
GameNetMsgHandler_c* Unpack(const DispatchSide_t& side, const NetworkMessage_c* handler,
                            const uint8_t* packet, int32_t length, uint8_t* record) {
  const int32_t id = packet[1];
  if (id >= kGameNetMessageIds) {
    NetLogPrintf(side.m_iLogChannel, 0, side.m_pInvalidText, id);
    return nullptr;
  }
  GameNetMsgHandler_c* descriptor = g_GameNetTables.m_apDescriptors[id];
  if (!handler || !descriptor) {
    NetLogPrintf(side.m_iLogChannel, 0, side.m_pMissingText, id);
    return nullptr;
  }
  const int32_t recordSize = descriptor->GetRecordSize();
  ZeroRecord(record, recordSize);
  const uint32_t id32 = static_cast<uint32_t>(id);
  std::memcpy(record, &id32, sizeof(id32));
  GameNetBuffer_t buffer = GameNetReadBuffer(side.m_iLogChannel, packet + 2, length - 2);
  if (!descriptor->ReadRecord(record, &buffer) || buffer.m_iPosition != buffer.m_iSize) {
    NetLogPrintf(handler->GetLogChannel(), 0, "%s: Cannot unpack message", descriptor->GetName());
    return nullptr;
  }
  if (NetLogLevelPasses(2)) NetLogPrintf(handler->GetLogChannel(), 2, "%s", descriptor->GetName());
  return descriptor;
}
}  // namespace

bool GameNetPackMessage(const void* record, GameNetBuffer_t* buffer) {
  uint32_t id;
  std::memcpy(&id, record, sizeof(id));
  // Only the id's low byte travels: a larger id would alias another message.
  if (id >= static_cast<uint32_t>(kGameNetMessageIds)) return false;
  GameNetMsgHandler_c* descriptor = g_GameNetTables.m_apDescriptors[id];
  if (!descriptor) return false;
  const uint8_t head[2] = {kGameNetMessageTag, static_cast<uint8_t>(id)};
  if (!buffer->WriteBytes(2, head)) return false;
  if (NetLogLevelPasses(3)) NetLogPrintf(buffer->m_iLogChannel, 3, "Sending %s", descriptor->GetName());
  return descriptor->WriteRecord(record, buffer);
}

String256_c GameNetMessageName(int32_t id) {
  if (!GameNetValidId(id)) return String256_c("[invalid message code]");
  const GameNetMsgHandler_c* descriptor = g_GameNetTables.m_apDescriptors[id];
  return String256_c(descriptor ? descriptor->GetName() : "[not implemented]");
}

bool ClientDispatchMessage(const uint8_t* packet, int32_t length) {
  if (length < 2) return false;
  ClientMessage_c* handler = GameNetValidId(packet[1]) ? g_GameNetTables.m_apClient[packet[1]] : nullptr;
  alignas(16) uint8_t record[kGameNetRecordAreaSize];
  if (!Unpack(kClientSide, handler, packet, length, record)) return false;
  if (g_bClientBatchOpen) {
    handler->Execute(record);
    return true;
  }
  ProfileScope_t scope;
  ProfileScopeBegin(&scope, kClientMessageSection, kClientMessageId);
  handler->Execute(record);
  ProfileEnd(scope.m_iSection);
  return true;
}

void ClientDispatchBatchBegin() {
  if (g_bClientBatchOpen) return;
  ProfileScopeBegin(&g_ClientBatchScope, kClientMessageSection, kClientMessageId);
  g_bClientBatchOpen = true;
}

void ClientDispatchBatchEnd() {
  if (!g_bClientBatchOpen) return;
  g_bClientBatchOpen = false;
  ProfileEnd(g_ClientBatchScope.m_iSection);
}

bool GameServerDispatchMessage(const uint8_t* packet, int32_t length, int32_t clientSlot,
                               GameServer_c* server) {
  if (length < 2) return false;
  ServerMessage_c* handler = GameNetGetServerMessage(packet[1]);
  alignas(16) uint8_t record[kGameNetRecordAreaSize];
  if (!Unpack(kGameServerSide, handler, packet, length, record)) return false;
  handler->Execute(record, clientSlot, server);
  return true;
}

bool LobbyDispatchMessage(const uint8_t* packet, int32_t length, int32_t clientSlot, LobbyServer_c* server) {
  if (length < 2) return false;
  LobbyMessage_c* handler = GameNetGetLobbyMessage(packet[1]);
  alignas(16) uint8_t record[kGameNetRecordAreaSize];
  if (!Unpack(kLobbySide, handler, packet, length, record)) return false;
  handler->Execute(record, clientSlot, server);
  return true;
}
