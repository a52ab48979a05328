// PartyHook.cpp -- gives the scene's PartyGetActive the party's controlled character at start.
#include "characters/NPC.h"
#include "characters/Party.h"
#include "scene/PartyActive.h"

namespace {
SceneObject_c* ActivePartyCharacter() { return PartyGetActiveCharacter(); }
}  // namespace

// Set while static objects are made; the executable's check of registering objects looks for it.
bool g_bPartyHookSet = (SetPartyGetActiveHook(ActivePartyCharacter), true);
