// WarFog.cpp -- the explored-area bit matrices.
#include "net/WarFog.h"

#include <cstddef>

// RowBytes() reads the width just stored: 10 by 3 gives 2 bytes a row, 6 zeroed bytes.
void WarFogMatrix_t::Resize(int32_t width, int32_t height) {
  m_iWidth = width > 0 ? width : 0;
  m_iHeight = height > 0 ? height : 0;
  m_Bits.assign(static_cast<size_t>(RowBytes()) * static_cast<size_t>(m_iHeight), 0);
}

WarFogMatrix_t& SharedWarFog() {
  static WarFogMatrix_t shared;
  return shared;
}
