// NPCCasts.cpp -- the attached casts a client character carries.
#include "characters/NPC.h"

void NPC_c::AttachCast(int32_t cast) {
  if (!CarriesCast(cast)) m_AttachedCasts.Push(cast);
}

void NPC_c::DetachCast(int32_t cast) {
  const int index = m_AttachedCasts.Find(cast);
  if (index >= 0) m_AttachedCasts.RemoveAt(index);
}
