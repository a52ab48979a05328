// GameNetBrainsMessage.h -- the record of NET_MSG_BRAINS, which hands the other side the behaviour
// replicate of a world's characters.
//
// The record names the sender's published behaviour buffer by its serial and byte count
// (SharedBlock.h), never by an address.
#pragma once
#include <cstdint>

constexpr int32_t NET_MSG_BRAINS = 35;

struct NetMsgBrains_t {
  uint32_t m_uId;
  int32_t m_iSerial;
  int32_t m_iLength;
};

// Enters the descriptor; false when it is refused.
bool GameNetRegisterBrainsDescriptor();
