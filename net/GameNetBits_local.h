// GameNetBits_local.h -- the bit stream of boolean arrays, integer arrays and message bit fields.
//
// Bits are appended least significant first into a byte that fills from bit 0 upward; a full
// byte goes to the buffer at once, and the last partial byte goes with its spare high bits zero.
// The reader takes a byte when it needs more bits and, at the end, requires the spare high bits
// of the last byte it took to be zero.
#pragma once
#include <cstdint>

#include "net/GameNetTypes.h"

class GameNetBitWriter_c {
 public:
  explicit GameNetBitWriter_c(GameNetBuffer_t* buffer) : m_pBuffer(buffer) {}

  // Appends the low bits (0 to 32) of the value.
  bool Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      m_uByte |= ((value >> i) & 1u) << m_iFilled;
      if (++m_iFilled == 8 && !Flush()) return false;
    }
    return true;
  }
  // Writes the partial byte, if any.
  bool Finish() { return m_iFilled == 0 || Flush(); }

 private:
  bool Flush() {
    const uint8_t byte = static_cast<uint8_t>(m_uByte);
    m_uByte = 0;
    m_iFilled = 0;
    return m_pBuffer->WriteBytes(1, &byte);
  }

  GameNetBuffer_t* m_pBuffer;
  uint32_t m_uByte = 0;
  int m_iFilled = 0;
};

class GameNetBitReader_c {
 public:
  explicit GameNetBitReader_c(GameNetBuffer_t* buffer) : m_pBuffer(buffer) {}

  // Takes the next bits (0 to 32) into the low bits of the value.
  bool Get(int bits, uint32_t* value) {
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i) {
      if (m_iLeft == 0) {
        if (!m_pBuffer->ReadBytes(1, &m_uByte)) return false;
        m_iLeft = 8;
      }
      result |= uint32_t{static_cast<uint8_t>(m_uByte >> (8 - m_iLeft)) & 1u} << i;
      --m_iLeft;
    }
    *value = result;
    return true;
  }
  // The unused high bits of the last byte are zero.
  bool Finish() const { return m_iLeft == 0 || (m_uByte >> (8 - m_iLeft)) == 0; }

 private:
  GameNetBuffer_t* m_pBuffer;
  uint8_t m_uByte = 0;
  int m_iLeft = 0;  // bits of m_uByte not yet taken
};
