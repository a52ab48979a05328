// WarFog.h -- the explored parts of a map: a matrix of one bit per sixteenth of a tile along each
// axis. Each server world keeps its own; on the client's request the world copies its matrix
// into the one shared with the client (client and server share the process), from which the map
// window draws its fog. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

struct WarFogMatrix_t {
  int32_t m_iWidth = 0;         // bits a row
  int32_t m_iHeight = 0;        // rows
  std::vector<uint8_t> m_Bits;  // the rows one after another, each in whole bytes

  // The matrix of that size, every bit clear.
  void Resize(int32_t width, int32_t height);
  int32_t RowBytes() const { return (m_iWidth + 7) / 8; }
};

// The matrix the server shares with the client: the last world's that sent it, at that world's size.
WarFogMatrix_t& SharedWarFog();
