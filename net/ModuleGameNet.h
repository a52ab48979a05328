// ModuleGameNet.h -- the message module: the descriptor table and the three handler tables,
// packing a record into a message packet and dispatching a received one.
//
// ModuleGameNet_c owns every descriptor and handler object: Init enters the catalogue's
// descriptors (GameNetRegisterDescriptors), the client and server modules then register their
// handlers, and Shutdown deletes them all and empties the tables, so a dispatch after shutdown
// finds nothing. The tables are written only during module start and shutdown; packing and
// dispatch run on the main thread.
#pragma once
#include <cstdint>

#include "core/Module.h"
#include "core/String.h"
#include "net/GameNetDescriptor.h"
#include "net/NetworkMessage.h"

// The tag byte of a message packet.
constexpr uint8_t kGameNetMessageTag = 14;

// Enters the descriptor; false, deleting it, when its table is not sound or its id is taken.
bool GameNetRegisterDescriptor(GameNetMsgHandler_c* descriptor);
// Enters the message catalogue's descriptors; false when one is refused.
bool GameNetRegisterDescriptors();
// Deletes every descriptor and handler and empties the four tables.
void GameNetClearTables();
// The handler tables: a handler replaces (and deletes) the one registered before under its id.
// False, deleting the handler, for an id outside 0..196.
bool GameNetRegisterClientMessage(ClientMessage_c* handler);
bool GameNetRegisterServerMessage(ServerMessage_c* handler);
bool GameNetRegisterLobbyMessage(LobbyMessage_c* handler);

// The entries of an id, null for none or an id outside 0..196.
GameNetMsgHandler_c* GameNetGetDescriptor(int32_t id);
ClientMessage_c* GameNetGetClientMessage(int32_t id);
ServerMessage_c* GameNetGetServerMessage(int32_t id);
LobbyMessage_c* GameNetGetLobbyMessage(int32_t id);

// Appends the message packet of the record (whose first member is the id) to the buffer: the tag,
// the id, then the descriptor's fields. False when the id is above 196 or has no descriptor, or
// a field fails; the caller then drops the buffer.
bool GameNetPackMessage(const void* record, GameNetBuffer_t* buffer);
// The descriptor's name; "[invalid message code]" above 196, "[not implemented]" without one.
String256_c GameNetMessageName(int32_t id);

// A received message packet (tag, id, fields) of the length to its side's handler: false for a
// packet under 2 bytes, an id above 196, an id without handler or descriptor on that side, or a
// packet that does not unpack exactly; each but the first is logged on the side's channel.
// The client's handler runs inside the profiler's sample of messages (section 3, id 5): one per
// batch while a batch is open, else one per message.
bool ClientDispatchMessage(const uint8_t* packet, int32_t length);
// A batch of client messages: one profiler sample covers every message dispatched until End.
// Batches do not nest; main thread only.
void ClientDispatchBatchBegin();
void ClientDispatchBatchEnd();
bool GameServerDispatchMessage(const uint8_t* packet, int32_t length, int32_t clientSlot,
                               GameServer_c* server);
bool LobbyDispatchMessage(const uint8_t* packet, int32_t length, int32_t clientSlot, LobbyServer_c* server);

class ModuleGameNet_c : public Module_c {
 public:
  constexpr ModuleGameNet_c() : Module_c("ModuleGameNet_c") {}
  // Empties the tables and enters the descriptors; a refused descriptor fails the start.
  bool Init() override;
  // Deletes every descriptor and handler and empties the tables.
  void Shutdown() override;
};

ModuleGameNet_c* GetModuleGameNet();
