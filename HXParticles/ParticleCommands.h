// ParticleCommands.h -- the particle script commands that declare, select and fill effects.
#pragma once

// Registers the effect commands (owned by the console) and the 52 operator commands (static).
// A command already registered is left as it is, so a restarted module adds nothing twice.
void ParticleCommandsRegister();
