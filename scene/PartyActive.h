// PartyActive.h -- the party character that the player controls, as the scene's cameras and the
// network's replication ask for it.
//
// The characters layer owns the party and sets the hook when the program starts; without it no
// character is controlled. Main thread only.
#pragma once

class SceneObject_c;

using PartyGetActiveHook_t = SceneObject_c* (*)();

// Null gives back the stand-in, which names no character.
void SetPartyGetActiveHook(PartyGetActiveHook_t hook);
// The controlled character, or null.
SceneObject_c* PartyGetActive();
