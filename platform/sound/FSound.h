// FSound.h -- the sound-library stand-in: output and driver choice, samples, streams, voices and
// the 3D listener, over OpenAL Soft.
//
// The library is version 3.75. FSOUND_Init opens the chosen output: the DirectSound kind (2)
// plays on the driver chosen from OpenAL's devices, the "no sound" kind (0) on OpenAL's loopback
// device, which nobody hears and which FSOUND_Update renders by the clock so that voices still
// reach their ends (tests render it themselves, FSoundControl.h). There are as many voices as
// FSOUND_Init's software channels, at most 256; a voice handle carries a generation, so a call
// on a voice that has since been reused fails. Playing on FSOUND_FREE takes a free voice or,
// with none, the lowest-priority unreserved voice whose priority is not above the new sound's.
//
// Samples are loaded whole from ".ogg" (Vorbis) or ".wav" bytes into 16-bit PCM; a sample opened
// without FSOUND_2D or FSOUND_HW2D is 3D and mixed down to one channel. Streams read Ogg files
// through the file callbacks; a stream opened with FSOUND_NONBLOCKING opens on a thread of the
// layer (open state -2, then 0 or -3), the file callback's open itself runs in the open call.
// FSOUND_Update refills the playing streams. 3D voices follow the inverse distance law clamped
// between their minimum and maximum distance; the caller's coordinates are left-handed (z into
// the screen), OpenAL's right-handed, so z changes sign at this boundary. 2D voices sit on the
// listener. Everything but the memory and file callbacks runs on the main thread.
#pragma once
#include <cstdint>

#define FSOUND_OUTPUT_NOSOUND 0
#define FSOUND_OUTPUT_WINMM 1
#define FSOUND_OUTPUT_DSOUND 2

#define FSOUND_FREE -1

// Sample and stream modes.
#define FSOUND_LOOP_OFF 0x00000001u
#define FSOUND_LOOP_NORMAL 0x00000002u
#define FSOUND_HW3D 0x00001000u
#define FSOUND_2D 0x00002000u
#define FSOUND_LOADMEMORY 0x00008000u
#define FSOUND_HW2D 0x00080000u
#define FSOUND_NONBLOCKING 0x01000000u

// Driver capability flags.
#define FSOUND_CAPS_HARDWARE 0x1u
#define FSOUND_CAPS_EAX2 0x2u
#define FSOUND_CAPS_EAX3 0x10u

#define FSOUND_MIXER_AUTODETECT 0
#define FSOUND_INIT_GLOBALFOCUS 0x0800u

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FSOUND_DSPUNIT;

// File callbacks: open returns a handle (null when there is no such file); read returns the bytes
// read; seek (mode 0 from the start, 1 from the current place, 2 from the end) returns 0 on
// success.
using FSOUND_OPENCALLBACK = void* (*)(const char* name);
using FSOUND_CLOSECALLBACK = void (*)(void* handle);
using FSOUND_READCALLBACK = int (*)(void* buffer, int size, void* handle);
using FSOUND_SEEKCALLBACK = int (*)(void* handle, int position, signed char mode);
using FSOUND_TELLCALLBACK = int (*)(void* handle);
using FSOUND_ALLOCCALLBACK = void* (*)(unsigned int size);
using FSOUND_REALLOCCALLBACK = void* (*)(void* block, unsigned int size);
using FSOUND_FREECALLBACK = void (*)(void* block);

float FSOUND_GetVersion();
// Before FSOUND_Init. Null callbacks restore the layer's own (plain files, the heap).
void FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell);
bool FSOUND_SetMemorySystem(void* pool, int poolLength, FSOUND_ALLOCCALLBACK alloc,
                            FSOUND_REALLOCCALLBACK realloc, FSOUND_FREECALLBACK free);

int FSOUND_GetOutput();
// False for an unknown output type or while the library is initialised.
bool FSOUND_SetOutput(int output);
// Drivers of the chosen output.
int FSOUND_GetNumDrivers();
const char* FSOUND_GetDriverName(int driver);
bool FSOUND_GetDriverCaps(int driver, unsigned int* caps);
bool FSOUND_SetDriver(int driver);
int FSOUND_GetDriver();
bool FSOUND_SetMixer(int mixer);
// False when the output cannot be opened (the library stays closed).
bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);
// Stops every voice and closes the output; samples and streams stay the caller's to free.
void FSOUND_Close();
bool FSOUND_IsInitialised();
// Refills the playing streams and, on the unheard output, renders the time gone by.
void FSOUND_Update();
bool FSOUND_GetNumHWChannels(int* num2d, int* num3d, int* total);
int FSOUND_GetMaxChannels();

// The output's object (for DirectSound output, the BinkSoundOutput_i that movies play through on
// the layer's voices), or null; FSOUND_Init sets it, FSOUND_Close clears it.
void* FSOUND_GetOutputHandle();
void FSOUND_SetOutputHandle(void* handle);

void FSOUND_3D_SetDistanceFactor(float scale);
void FSOUND_3D_SetRolloffFactor(float scale);
// Position and velocity of 3 floats each (null leaves them); forward (fx, fy, fz) and up.
void FSOUND_3D_Listener_SetAttributes(const float* position, const float* velocity, float fx, float fy,
                                      float fz, float tx, float ty, float tz);

// Only from memory (FSOUND_LOADMEMORY, data and length); index FSOUND_FREE. Null when the bytes
// are no sample this layer reads.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* data, unsigned int mode, int offset, int length);
// Stops the sample's voices and frees it.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// -1 leaves a value as it is.
bool FSOUND_Sample_SetDefaults(FSOUND_SAMPLE* sample, int frequency, int volume, int pan, int priority);
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan, int* priority);
// Frames.
unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);
unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* sample);

// A voice handle, or -1.
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, bool startPaused);
bool FSOUND_StopSound(int channel);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_GetPaused(int channel);
// True from play to the voice's end or stop; a paused voice is still playing.
bool FSOUND_IsPlaying(int channel);
bool FSOUND_SetVolume(int channel, int volume);
int FSOUND_GetVolume(int channel);
// At least 1 Hz.
bool FSOUND_SetFrequency(int channel, int frequency);
int FSOUND_GetFrequency(int channel);
bool FSOUND_SetLoopMode(int channel, unsigned int loopMode);
// The voice's mode bits; 0 for no voice.
unsigned int FSOUND_GetMode(int channel);
bool FSOUND_SetPriority(int channel, int priority);
int FSOUND_GetPriority(int channel);
bool FSOUND_SetReserved(int channel, bool reserved);
bool FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity);
bool FSOUND_3D_SetMinMaxDistance(int channel, float minimum, float maximum);
// Frames played.
unsigned int FSOUND_GetCurrentPosition(int channel);

// Opens an Ogg stream through the file callbacks; null when the file callback finds no file (or,
// without FSOUND_NONBLOCKING, when the file is no Ogg stream).
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned int mode, int offset, int length);
// 0 ready, -2 still opening, -3 failed.
int FSOUND_Stream_GetOpenState(FSOUND_STREAM* stream);
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, FSOUND_DSPUNIT* dsp, bool startPaused);
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);
// False, and nothing happens, while the stream is still opening.
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);
bool FSOUND_Stream_SetLoopMode(FSOUND_STREAM* stream, unsigned int loopMode);
unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* stream);
int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);
int FSOUND_Stream_GetTime(FSOUND_STREAM* stream);
// The stream's format as a sample (its default frequency is the stream's rate); null until ready.
FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM* stream);
