// SharedBlock.h -- blocks of bytes that one end of the in-process link hands the other by a
// message: a behaviour replicate body (NET_MSG_BRAINS) or a save's thumbnail (NET_MSG_GAME_SAVE,
// NET_MSG_PROFILE_AUTOSAVE).
//
// Each kind keeps the last block its sender published in a static buffer (the capacity doubling
// from 32768 bytes) until the next one replaces it; client and servers share the process, so the
// receiver reads the buffer in place. A message's 32-bit integers cannot hold a 64-bit address,
// and a receiver must never take an address from a packet: they hold the serial of the block and
// its byte count, and the receiver reads the block only when both match the last publication.
// Main thread only.
#pragma once
#include <cstdint>

enum SharedBlockKind_t : int32_t {
  SHARED_BLOCK_CLIENT_BRAINS = 0,
  SHARED_BLOCK_SERVER_BRAINS = 1,
  SHARED_BLOCK_CLIENT_THUMBNAIL = 2,
  SHARED_BLOCK_KINDS = 3,
};

// What a message carries of a block.
struct SharedBlockRef_t {
  int32_t m_iSerial;  // never 0
  int32_t m_iLength;
};

// Copies the bytes into the kind's buffer under a new serial.
SharedBlockRef_t SharedBlockPublish(SharedBlockKind_t kind, const uint8_t* bytes, int32_t length);
// The kind's buffer when the serial and the length are those of its last publication; else null.
const uint8_t* SharedBlockFind(SharedBlockKind_t kind, int32_t serial, int32_t length);
