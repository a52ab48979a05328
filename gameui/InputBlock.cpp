// InputBlock.cpp -- the user-input block counts.
#include "gameui/InputBlock.h"

#include "HXParticles/Particles.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/UserInput.h"

namespace {
// Keeps two counters and passes each accepted raise or lowering on to particle updating, the
// current user-input object and, on request, the party members.
int32_t g_iCount = 0;
int32_t g_iCharacterCount = 0;

void BlockInput(bool on) {
  if (AIUserInput_c* input = GetUserInput()) input->Block(on);
}
}  // namespace

void SetInputBlock(bool block, bool alsoCharacters) {
  if (block) {
    ++g_iCount;
  } else {
    if (g_iCount <= 0) return;
    --g_iCount;
  }
  ParticleEnableUpdate(!block);
  BlockInput(block);
  if (!alsoCharacters) return;
  if (block) {
    ++g_iCharacterCount;
  } else {
    if (g_iCharacterCount <= 0) return;
    // With two raises open, the first lowering goes from 2 to 1 and stops here; the second reaches
    // 0 and tells the members. Raises have no such stop.
    if (--g_iCharacterCount > 0) return;
  }
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (NPC_c* member = PartyMember(i); member && !member->m_bDugIn) member->OnInputBlock(block);
}

int32_t InputBlockCount() { return g_iCount; }
int32_t InputBlockCharacterCount() { return g_iCharacterCount; }

bool InputBlocked() {
  const AIUserInput_c* input = GetUserInput();
  return input && input->IsBlocked();
}

void InputBlockReset() {
  g_iCount = 0;
  g_iCharacterCount = 0;
  // The input object keeps a block count of its own, so it is cleared separately.
  if (AIUserInput_c* input = GetUserInput()) input->SetBlockCount(0);
}
