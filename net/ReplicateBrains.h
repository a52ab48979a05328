// ReplicateBrains.h -- the behaviour replicate buffers that NET_MSG_BRAINS names.
//
// Each side keeps its last behaviour replicate body in a static buffer of its own (the capacity
// doubling from 32768 bytes) until the next one replaces it; client and servers share the process,
// so the receiving handler reads the other side's buffer in place. The message's two 32-bit
// integers cannot hold a 64-bit address, and a receiver must never take an address from a packet:
// they hold the serial of the sender's buffer and its byte count, and the receiver reads the buffer
// only when both match the sender's last publication. Main thread only.
#pragma once
#include <cstdint>

class GameReplicate_c;

enum ReplicateBrainsSide_t : int32_t {
  REPLICATE_BRAINS_CLIENT = 0,
  REPLICATE_BRAINS_SERVER = 1,
};

// The two integers of NET_MSG_BRAINS.
struct ReplicateBrainsRef_t {
  int32_t m_iSerial;
  int32_t m_iLength;
};

// Copies the replicate's body into the side's buffer under a new serial (never 0).
ReplicateBrainsRef_t ReplicateBrainsPublish(ReplicateBrainsSide_t side, GameReplicate_c* replicate);
// The side's buffer when the serial and the length are those of its last publication; else null.
const uint8_t* ReplicateBrainsFind(ReplicateBrainsSide_t side, int32_t serial, int32_t length);
