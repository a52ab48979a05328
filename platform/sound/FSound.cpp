// FSound.cpp -- the sound-library stand-in's output choice.
#include "platform/sound/FSound.h"

namespace {
int g_iOutput = FSOUND_OUTPUT_NOSOUND;
void* g_pOutputHandle = nullptr;
}  // namespace

int FSOUND_GetOutput() { return g_iOutput; }

bool FSOUND_SetOutput(int output) {
  if (output < FSOUND_OUTPUT_NOSOUND || output > FSOUND_OUTPUT_DSOUND) return false;
  g_iOutput = output;
  return true;
}

void* FSOUND_GetOutputHandle() { return g_pOutputHandle; }

void FSOUND_SetOutputHandle(void* handle) { g_pOutputHandle = handle; }
