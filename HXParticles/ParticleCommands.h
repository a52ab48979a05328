// ParticleCommands.h -- the particle script commands that declare, select and fill effects.
#pragma once
#include "core/Callbacker.h"

// Registers the effect commands (owned by the console) and the 52 operator commands (static).
// A command already registered is left as it is, so a restarted module adds nothing twice.
void ParticleCommandsRegister();

// The notification lists an editing tool may subscribe to; the system itself subscribes nothing.
// "particle_effect_declare" runs the first with the full name of an effect it made; the tool
// commands run theirs with their argument (the bounds list with the six numbers, the activate
// and lock lists with prefix and name). The module's shutdown empties them.
extern Callbacker_T<const char*> g_ParticleDeclareCallbacks;
extern Callbacker_T<const float*> g_ParticleToolBoundsCallbacks;
extern Callbacker_T<const char*> g_ParticleToolMeshCallbacks;
extern Callbacker_T<const char*> g_ParticleToolAnimationCallbacks;
extern Callbacker_T<const char*> g_ParticleToolActivateCallbacks;
extern Callbacker_T<const char*> g_ParticleToolLockCallbacks;

// The renaming hook of an editing tool: given a declared full name that is already taken, it may
// write another name (at most 63 characters) and return true; "particle_effect_declare" then makes
// the effect under that name and keeps the declared one as its alias. None is set by default, and
// the module's shutdown clears it.
using ParticleRenameHook_t = bool (*)(const char* taken, char* renamed64);
extern ParticleRenameHook_t g_pParticleRenameHook;
void ParticleNotificationsClear();
