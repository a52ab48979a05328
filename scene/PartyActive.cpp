// PartyActive.cpp -- the hook of the controlled party character.
#include "scene/PartyActive.h"

namespace {
SceneObject_c* NoActiveCharacter() { return nullptr; }

constinit PartyGetActiveHook_t g_pPartyGetActive = NoActiveCharacter;
}  // namespace

void SetPartyGetActiveHook(PartyGetActiveHook_t hook) { g_pPartyGetActive = hook ? hook : NoActiveCharacter; }

SceneObject_c* PartyGetActive() { return g_pPartyGetActive(); }
