// FSound.h -- the sound-library stand-in: which output it plays through and that output's object.
//
// The output is chosen before the library starts (FSOUND_SetOutput). Its object is what the
// library hands to the movie calls as their sound output; there is none until the sound
// subsystem gives one (FSOUND_SetOutputHandle).
#pragma once

#define FSOUND_OUTPUT_NOSOUND 0
#define FSOUND_OUTPUT_WINMM 1
#define FSOUND_OUTPUT_DSOUND 2

int FSOUND_GetOutput();
// False for an unknown output type.
bool FSOUND_SetOutput(int output);
// The output's object (for DirectSound output, the object movies play through), or null.
void* FSOUND_GetOutputHandle();
void FSOUND_SetOutputHandle(void* handle);
