// PerceptionInterrupt.cpp -- handing an event on to another brain of the owner and switching to it.
#include "ai/PerceptionInterrupt.h"

#include "characters/NPC.h"
#include "characters/SenseCache.h"

namespace ai {
void InterruptToBrain(AIContext* context, const char* brain, BrainNotice_t event,
                      const CharacterBrainNotice_t& notice) {
  NPC_c* owner = context ? context->m_pOwner : nullptr;
  if (!owner || !brain || !brain[0]) return;
  Brain_c* named = CharacterFindBrain(owner, brain);
  if (!named) return;
  // A brain already handling this event is not handed it again (the fan-out's guard); the
  // switch still happens, so an interrupt naming its own brain keeps it running.
  BrainNotify(named, context, event, notice);
  owner->SwitchToBrain(named->m_szName.Get());
}
}  // namespace ai
