// ReplicateBrains.h -- the behaviour replicate buffers that NET_MSG_BRAINS names.
//
// Each side keeps its last behaviour replicate body as a shared block (SharedBlock.h) until the
// next one replaces it: the message holds the block's serial and byte count, never an address,
// and the receiver reads the block only when both match. Main thread only.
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
