// BrainOneByOne.cpp -- the one-by-one brain's choice of the next state.
#include "ai/BrainOneByOne.h"

namespace ai {
bool BrainOneByOne_c::Think(double, AIContext* context) {
  if (BrainRestartFlagged(this, context)) return true;
  if (m_iIndex >= m_iBehaviorCount || (m_iIndex >= 0 && !m_bDone)) return false;
  ++m_iIndex;
  m_bDone = 0;
  for (; GetCurrent(); ++m_iIndex)
    if (TryCurrent(context)) return true;
  return false;
}
}  // namespace ai
