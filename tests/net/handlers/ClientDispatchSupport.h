// ClientDispatchSupport.h -- a record packed as the game packs a message, and given to the
// client's dispatcher as the server would send it.
#pragma once
#include <cstdint>
#include <vector>

#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"

namespace test {
// The packet of a record (a message's whole packet, tag included); empty when it does not pack.
inline std::vector<uint8_t> PackedMessage(const void* record) {
  uint8_t packet[12000];
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, sizeof(packet));
  if (!GameNetPackMessage(record, &buffer)) return {};
  return std::vector<uint8_t>(packet, packet + buffer.m_iPosition);
}

// False when the record does not pack or the client's dispatcher refuses its packet.
inline bool DispatchToClient(const void* record) {
  const std::vector<uint8_t> packet = PackedMessage(record);
  return !packet.empty() && ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()));
}
}  // namespace test
