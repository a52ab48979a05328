// FSoundControl.h -- settings and probes of the sound-library stand-in that tests use.
//
// The settings take effect at the next FSOUND_SetOutput or FSOUND_Init and stay until
// FSoundControlReset. With loopback on, every output (the DirectSound kind too) opens OpenAL's
// loopback device and nothing renders by itself: the test renders with FSoundControlRender, so
// what it hears is exactly what the voices played.
#pragma once
#include <cstdint>

// Back to the layer's own behaviour: real devices, OpenAL's drivers, no hardware voices,
// version 3.75.
void FSoundControlReset();
void FSoundControlSetLoopback(bool on);
// The clock by which the unheard output ("no sound", loopback without a test rendering) plays
// on at every FSOUND_Update, in seconds; null for the steady clock. Reset clears it.
void FSoundControlSetClock(double (*clock)());
// The drivers the output reports in place of its own: names and capability flags (count 0: the
// output has no driver, so choosing it fails). A negative count goes back to the output's own.
void FSoundControlSetDrivers(int output, const char* const* names, const unsigned int* caps, int count);
// Hardware voices FSOUND_GetNumHWChannels reports (OpenAL Soft has none).
void FSoundControlSetHardwareChannels(int num2d, int num3d);
void FSoundControlSetVersion(float version);

// Renders frames of interleaved stereo floats at the mix rate from the loopback device, advancing
// every voice; refills streams first as FSOUND_Update does. False without a loopback output.
bool FSoundControlRender(float* stereo, int frames);

// What FSOUND_Init was given last, and the calls around it.
struct FSoundControlState_t {
  int m_iOutput;
  int m_iDriver;
  int m_iMixer;
  int m_iMixRate;
  int m_iMaxChannels;
  unsigned int m_uInitFlags;
  float m_fDistanceFactor;
  float m_fRolloffFactor;
  bool m_bLoopback;  // the open output is the loopback device
};
const FSoundControlState_t& FSoundControlGetState();

// Voices in use (playing or paused), and streams whose open thread still runs.
int FSoundControlVoicesInUse();
int FSoundControlStreamsOpening();
// Holds every non-blocking open until released (a stream then stays at -2), to test what happens
// while a stream opens.
void FSoundControlHoldOpens(bool hold);
