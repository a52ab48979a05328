// FSound.cpp -- the sound-library stand-in's library calls: outputs, drivers, start, close,
// update, listener, callbacks and the test controls.
#include "platform/sound/FSound.h"

#include <AL/alext.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sound/FSoundControl.h"
#include "platform/sound/FSoundLocal.h"

namespace fsound {
namespace {

// A null member means the layer's own function is used. The setters below fill the five file
// members together and the three memory members together, so each group is either wholly the
// caller's or wholly the layer's.
struct Callbacks_t {
  FSOUND_OPENCALLBACK open = nullptr;
  FSOUND_CLOSECALLBACK close = nullptr;
  FSOUND_READCALLBACK read = nullptr;
  FSOUND_SEEKCALLBACK seek = nullptr;
  FSOUND_TELLCALLBACK tell = nullptr;
  FSOUND_ALLOCCALLBACK alloc = nullptr;
  FSOUND_REALLOCCALLBACK realloc = nullptr;
  FSOUND_FREECALLBACK free = nullptr;
};
Callbacks_t g_Callbacks;

// Holds what the test controls have set. The default values are the normal behaviour, which is why
// FSoundControlReset only has to assign a fresh object. The arrays are indexed by output type, 0
// to 2.
struct Control_t {
  bool bLoopback = false;
  // Tells a list deliberately set empty (an output without drivers) from no list set at all, since
  // the vectors are empty in both cases.
  bool bDriversSet[3] = {};
  std::vector<std::string> driverNames[3];
  std::vector<unsigned int> driverCaps[3];
  int iHw2D = 0;
  int iHw3D = 0;
  float fVersion = 3.75f;
  double (*pfnClock)() = nullptr;  // the unheard output's clock; null: the steady clock
};
Control_t g_Control;
// Written whole by each successful FSOUND_Init, while the two 3D factor setters update their own
// fields at any time. Neither FSOUND_Close nor FSoundControlReset clears it.
FSoundControlState_t g_State = {};

// The drivers an output offers: OpenAL's playback devices for the heard outputs, one for the
// unheard one.
std::vector<std::string> g_DriverNames;
// Runs parallel to g_DriverNames: one driver number indexes both, so an entry must be added to the
// two lists together.
std::vector<unsigned int> g_DriverCaps;

// Extension entry points, looked up by the first OpenLoopback and kept across later closes and
// starts.
LPALCLOOPBACKOPENDEVICESOFT g_pLoopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT g_pRender = nullptr;

// Rebuilds both lists for the output chosen now; a list set by the tests wins over the output's
// own. Rebuilding invalidates the pointers FSOUND_GetDriverName gave out, because they point into
// these strings.
void ListDrivers() {
  g_DriverNames.clear();
  g_DriverCaps.clear();
  int output = Lib().m_iOutput;
  if (g_Control.bDriversSet[output]) {
    g_DriverNames = g_Control.driverNames[output];
    g_DriverCaps = g_Control.driverCaps[output];
    return;
  }
  if (output == FSOUND_OUTPUT_NOSOUND) {
    g_DriverNames.push_back("NoSound");
    g_DriverCaps.push_back(0);
    return;
  }
  const ALCchar* list = nullptr;
  // The extension's list is preferred; the plain device list is the fallback when the extension is
  // absent or returns null.
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
    list = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER);
  if (!list) list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  // A double-NUL-terminated list of names.
  for (const ALCchar* name = list; name && *name; name += std::string(name).size() + 1) {
    // With the names "A" and "BC" the loop steps 2 characters, then 3, and lands on the closing
    // NUL, so two drivers are stored.
    g_DriverNames.push_back(name);
    g_DriverCaps.push_back(0);
  }
  // An empty name stands for the default device, which OpenDevice asks for with a null name. It
  // also keeps the count at 1, so FSOUND_Init gets as far as trying to open it.
  if (g_DriverNames.empty()) {
    g_DriverNames.push_back("");
    g_DriverCaps.push_back(0);
  }
}

// A failure can leave the device set without a context; FSOUND_Init then calls CloseDevice, which
// clears up either state.
bool OpenLoopback(int rate, int sources) {
  if (!g_pLoopbackOpen) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    g_pLoopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    g_pRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!g_pLoopbackOpen || !g_pRender) return false;
  }
  Library_t& lib = Lib();
  lib.m_pDevice = g_pLoopbackOpen(nullptr);
  if (!lib.m_pDevice) return false;
  // Fixes the render format at two floats per frame, the layout RenderLoopback's buffers rely on.
  // HRTF and the limiter are requested off so that neither alters the mixed samples. The 0 ends
  // the list.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               ALC_MONO_SOURCES,
                               sources,
                               ALC_STEREO_SOURCES,
                               sources,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               ALC_FALSE,
                               0};
  lib.m_pContext = alcCreateContext(lib.m_pDevice, attributes);
  lib.m_bLoopback = true;
  return lib.m_pContext != nullptr;
}

bool OpenDevice(int rate, int sources) {
  Library_t& lib = Lib();
  const char* name = nullptr;
  // A driver number outside the list, or an empty name, leaves the name null, and alcOpenDevice
  // then opens the default device.
  if (lib.m_iDriver >= 0 && lib.m_iDriver < static_cast<int>(g_DriverNames.size()) &&
      !g_DriverNames[lib.m_iDriver].empty())
    name = g_DriverNames[lib.m_iDriver].c_str();
  lib.m_pDevice = alcOpenDevice(name);
  if (!lib.m_pDevice) return false;
  // Asks for the full voice count of both source kinds, since the voices may play mono or stereo
  // sounds in any mix.
  const ALCint attributes[] = {ALC_FREQUENCY, rate, ALC_MONO_SOURCES, sources, ALC_STEREO_SOURCES,
                               sources,       0};
  lib.m_pContext = alcCreateContext(lib.m_pDevice, attributes);
  lib.m_bLoopback = false;
  return lib.m_pContext != nullptr;
}

// Copes with a half-opened output. The context must stop being current before it is destroyed, and
// must be gone before its device closes. The cleared pointers make a second call harmless.
void CloseDevice() {
  Library_t& lib = Lib();
  if (lib.m_pContext) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(lib.m_pContext);
  }
  if (lib.m_pDevice) alcCloseDevice(lib.m_pDevice);
  lib.m_pContext = nullptr;
  lib.m_pDevice = nullptr;
  lib.m_bLoopback = false;
}

}  // namespace

// Built on the first call, so callers don't depend on the order in which static objects are
// constructed.
Library_t& Lib() {
  static Library_t library;
  return library;
}

// The heap path turns size 0 into 1 because malloc(0) may return null, which would look like a
// failure.
void* Alloc(size_t size) {
  if (g_Callbacks.alloc) return g_Callbacks.alloc(static_cast<unsigned int>(size));
  return std::malloc(size ? size : 1);
}

// The function is picked by the callback installed now, not the one in force at allocation, so a
// block must be freed under the memory system it came from.
void Free(void* block) {
  if (!block) return;
  if (g_Callbacks.free)
    g_Callbacks.free(block);
  else
    std::free(block);
}

// The layer's own file callbacks read plain files.
void* FileOpen(const char* name) {
  if (g_Callbacks.open) return g_Callbacks.open(name);
  return std::fopen(name, "rb");
}

void FileClose(void* handle) {
  if (g_Callbacks.close)
    g_Callbacks.close(handle);
  else
    std::fclose(static_cast<FILE*>(handle));
}

int FileRead(void* buffer, int size, void* handle) {
  if (g_Callbacks.read) return g_Callbacks.read(buffer, size, handle);
  // An element size of 1 makes fread count bytes, so a read cut short by the end of the file
  // returns the bytes it did get.
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), static_cast<FILE*>(handle)));
}

int FileSeek(void* handle, int position, int mode) {
  if (g_Callbacks.seek) return g_Callbacks.seek(handle, position, static_cast<signed char>(mode));
  return std::fseek(static_cast<FILE*>(handle), position,
                    mode == 1   ? SEEK_CUR
                    : mode == 2 ? SEEK_END
                                : SEEK_SET);
}

int FileTell(void* handle) {
  if (g_Callbacks.tell) return g_Callbacks.tell(handle);
  return static_cast<int>(std::ftell(static_cast<FILE*>(handle)));
}

// Only the difference between two readings means anything; the starting point of the clock is
// arbitrary.
double ClockSeconds() {
  if (g_Control.pfnClock) return g_Control.pfnClock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The buffer must hold frames * 2 floats. Rendering is what moves the voices on. The function
// pointer is set whenever m_bLoopback is, because OpenLoopback looks it up first.
bool RenderLoopback(float* stereo, int frames) {
  Library_t& lib = Lib();
  if (!lib.m_bInitialised || !lib.m_bLoopback || frames <= 0) return false;
  g_pRender(lib.m_pDevice, stereo, frames);
  return true;
}

}  // namespace fsound

using namespace fsound;

float FSOUND_GetVersion() { return g_Control.fVersion; }

void FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell) {
  // One null drops the other four as well: a handle from the caller's open could not be passed to
  // fread or fclose, nor a FILE to the caller's functions.
  bool all = open && close && read && seek && tell;
  g_Callbacks.open = all ? open : nullptr;
  g_Callbacks.close = all ? close : nullptr;
  g_Callbacks.read = all ? read : nullptr;
  g_Callbacks.seek = all ? seek : nullptr;
  g_Callbacks.tell = all ? tell : nullptr;
}

// The pool arguments are not used; without all three callbacks, blocks come from the heap.
bool FSOUND_SetMemorySystem(void* pool, int poolLength, FSOUND_ALLOCCALLBACK alloc,
                            FSOUND_REALLOCCALLBACK realloc, FSOUND_FREECALLBACK free) {
  if (Lib().m_bInitialised) return false;
  bool all = alloc && realloc && free;
  g_Callbacks.alloc = all ? alloc : nullptr;
  g_Callbacks.realloc = all ? realloc : nullptr;
  g_Callbacks.free = all ? free : nullptr;
  return true;
}

int FSOUND_GetOutput() { return Lib().m_iOutput; }

bool FSOUND_SetOutput(int output) {
  // The range check also keeps m_iOutput a valid index into the three-element arrays of Control_t.
  if (output < FSOUND_OUTPUT_NOSOUND || output > FSOUND_OUTPUT_DSOUND || Lib().m_bInitialised) return false;
  Lib().m_iOutput = output;
  // A driver number only has meaning within one output's list, so the choice goes back to the
  // first driver.
  Lib().m_iDriver = 0;
  ListDrivers();
  return true;
}

int FSOUND_GetNumDrivers() {
  // Lists the drivers on first use if FSOUND_SetOutput has not done so. The other driver calls
  // check their number through this function, so the lists are filled before they are indexed.
  if (g_DriverNames.empty() && !g_Control.bDriversSet[Lib().m_iOutput]) ListDrivers();
  return static_cast<int>(g_DriverNames.size());
}

const char* FSOUND_GetDriverName(int driver) {
  if (driver < 0 || driver >= FSOUND_GetNumDrivers()) return nullptr;
  return g_DriverNames[driver].c_str();
}

bool FSOUND_GetDriverCaps(int driver, unsigned int* caps) {
  if (driver < 0 || driver >= FSOUND_GetNumDrivers() || !caps) return false;
  *caps = g_DriverCaps[driver];
  return true;
}

bool FSOUND_SetDriver(int driver) {
  if (Lib().m_bInitialised || driver < 0 || driver >= FSOUND_GetNumDrivers()) return false;
  Lib().m_iDriver = driver;
  return true;
}

int FSOUND_GetDriver() { return Lib().m_iDriver; }

bool FSOUND_SetMixer(int mixer) {
  if (Lib().m_bInitialised) return false;
  Lib().m_iMixer = mixer;
  return true;
}

bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags) {
  Library_t& lib = Lib();
  // Counting the drivers also fills the list in which OpenDevice looks up the name.
  if (lib.m_bInitialised || mixRate < 8000 || mixRate > 192000 || FSOUND_GetNumDrivers() < 1) return false;
  // Clamps instead of failing: 0 gives 1 voice, and a request above kMaxVoices gives kMaxVoices.
  int voices = maxSoftwareChannels < 1            ? 1
               : maxSoftwareChannels > kMaxVoices ? kMaxVoices
                                                  : maxSoftwareChannels;
  bool loopback = g_Control.bLoopback || lib.m_iOutput == FSOUND_OUTPUT_NOSOUND;
  bool opened = loopback ? OpenLoopback(mixRate, voices) : OpenDevice(mixRate, voices);
  if (!opened || !alcMakeContextCurrent(lib.m_pContext)) {
    CloseDevice();
    return false;
  }
  // The distance model belongs to the current context, so it is set again at every start, once the
  // context is current.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  lib.m_bInitialised = true;
  lib.m_bListenerSet = false;  // a new context starts from its own listener
  // Both the unheard output and the tests' loopback set m_bLoopback; this flag marks the tests'
  // case, in which FSOUND_Update must not render.
  lib.m_bManualRender = g_Control.bLoopback;
  lib.m_iMixRate = mixRate;
  lib.m_iVoiceCount = voices;
  lib.m_uInitFlags = flags;
  // Time counts from here, or the first FSOUND_Update would render time from before the output
  // opened.
  lib.m_dLastRender = ClockSeconds();
  for (Voice_t& voice : lib.m_aVoices) {
    // The generation outlives the reset and moves on, say from 4 to 5, so a voice handle from an
    // earlier session no longer matches.
    uint32_t generation = voice.m_uGeneration;
    voice = Voice_t();
    voice.m_uGeneration = generation + 1;
  }
  lib.m_pOutputHandle = lib.m_iOutput == FSOUND_OUTPUT_NOSOUND ? nullptr : TrackOutput();
  g_State = {lib.m_iOutput, lib.m_iDriver,         lib.m_iMixer,         mixRate,        voices,
             flags,         lib.m_fDistanceFactor, lib.m_fRolloffFactor, lib.m_bLoopback};
  return true;
}

// The order matters: OpenAL will not delete a buffer still attached to a source, so the voices'
// sources go before the sample buffers. The device closes last because the al calls need a current
// context.
void FSOUND_Close() {
  Library_t& lib = Lib();
  if (!lib.m_bInitialised) return;
  TracksCloseAll();
  for (int i = 0; i < lib.m_iVoiceCount; ++i) {
    Voice_t& voice = lib.m_aVoices[i];
    ReleaseVoice(&voice);
    voice.m_bReserved = false;
    ++voice.m_uGeneration;
    if (voice.m_uSource) alDeleteSources(1, &voice.m_uSource);
    voice.m_uSource = 0;
  }
  // Only the OpenAL buffers go; the sample objects stay in the list. The zeroed id keeps a later
  // close from deleting a buffer of a context that is gone.
  for (FSOUND_SAMPLE* sample : lib.m_Samples) {
    if (sample->m_uBuffer) alDeleteBuffers(1, &sample->m_uBuffer);
    sample->m_uBuffer = 0;
  }
  for (FSOUND_STREAM* stream : lib.m_Streams) StreamForgetBuffers(stream);
  CloseDevice();
  lib.m_bInitialised = false;
  lib.m_pOutputHandle = nullptr;
}

bool FSOUND_IsInitialised() { return Lib().m_bInitialised; }

void FSOUND_Update() {
  Library_t& lib = Lib();
  if (!lib.m_bInitialised) return;
  // Comes before the render so that the streams have data for the frames about to be played, and
  // before the return below because heard outputs need it too.
  RefillStreams();
  if (!lib.m_bLoopback || lib.m_bManualRender) return;
  // The unheard output keeps time: what has played since the last update is rendered and
  // dropped, a quarter second at most.
  // The part of a frame an update leaves is carried to the next, or updates that come often
  // (a fraction of a frame to a few frames apart) would drop most of the time and every voice,
  // streams first, would lag the clock.
  double now = ClockSeconds();
  double elapsed = now - lib.m_dLastRender;
  // After a 2 second stall only the last 0.25 seconds are rendered; moving m_dLastRender up drops
  // the other 1.75 instead of leaving them to be caught up.
  if (elapsed > 0.25) {
    elapsed = 0.25;
    lib.m_dLastRender = now - elapsed;
  }
  // Rounds down to whole frames: 0.01001 seconds at 44100 Hz is 441.441, so 441 frames. A clock
  // that went backwards gives 0.
  int frames = elapsed > 0.0 ? static_cast<int>(elapsed * lib.m_iMixRate) : 0;
  if (frames <= 0) return;
  // Advances by the time rendered, not to now: the 441 frames count as 0.01 seconds, and the
  // remaining 0.00001 waits for the next update.
  lib.m_dLastRender += static_cast<double>(frames) / lib.m_iMixRate;
  // Static so that its memory is reused between updates; the rendered sound in it is never read.
  static std::vector<float> scratch;
  scratch.resize(static_cast<size_t>(frames) * 2 + 2);
  RenderLoopback(scratch.data(), frames);
}

bool FSOUND_GetNumHWChannels(int* num2d, int* num3d, int* total) {
  if (num2d) *num2d = g_Control.iHw2D;
  if (num3d) *num3d = g_Control.iHw3D;
  if (total) *total = g_Control.iHw2D + g_Control.iHw3D;
  return true;
}

int FSOUND_GetMaxChannels() { return Lib().m_bInitialised ? Lib().m_iVoiceCount : 0; }

void* FSOUND_GetOutputHandle() { return Lib().m_pOutputHandle; }

void FSOUND_SetOutputHandle(void* handle) { Lib().m_pOutputHandle = handle; }

void FSOUND_3D_SetDistanceFactor(float scale) {
  Lib().m_fDistanceFactor = scale;
  g_State.m_fDistanceFactor = scale;
}

void FSOUND_3D_SetRolloffFactor(float scale) {
  Lib().m_fRolloffFactor = scale;
  g_State.m_fRolloffFactor = scale;
  Library_t& lib = Lib();
  // The factor is stored even while closed, but only an open output has sources to pass it on to.
  if (!lib.m_bInitialised) return;
  for (int i = 0; i < lib.m_iVoiceCount; ++i)
    if (lib.m_aVoices[i].m_uSource) alSourcef(lib.m_aVoices[i].m_uSource, AL_ROLLOFF_FACTOR, scale);
}

void FSOUND_3D_Listener_SetAttributes(const float* position, const float* velocity, float fx, float fy,
                                      float fz, float tx, float ty, float tz) {
  Library_t& lib = Lib();
  if (!lib.m_bInitialised) return;
  // Most frames hand over the same listener: OpenAL is told only of a change.
  const float* p = position ? position : lib.m_afListener;
  const float* v = velocity ? velocity : lib.m_afListener + 3;
  // Same order as m_afListener: position, velocity, forward, up. A null argument takes the stored
  // values, so it does not count as a change.
  const float now[12] = {p[0], p[1], p[2], v[0], v[1], v[2], fx, fy, fz, tx, ty, tz};
  // The flag lets the first call after a start through even when the values equal the stored ones,
  // since the new context has not seen them.
  if (lib.m_bListenerSet && std::memcmp(now, lib.m_afListener, sizeof(now)) == 0) return;
  std::memcpy(lib.m_afListener, now, sizeof(now));
  lib.m_bListenerSet = true;
  float scale = lib.m_fDistanceFactor;
  // Scaled by the distance factor, with z negated for OpenAL: at factor 2, (1, 2, 3) becomes (2,
  // 4, -6).
  if (position) alListener3f(AL_POSITION, position[0] * scale, position[1] * scale, -position[2] * scale);
  if (velocity) alListener3f(AL_VELOCITY, velocity[0] * scale, velocity[1] * scale, -velocity[2] * scale);
  const ALfloat orientation[6] = {fx, fy, -fz, tx, ty, -tz};
  // A NaN or infinity in any of the six makes the sum non-finite, so one test covers them all;
  // OpenAL then keeps its previous orientation.
  if (std::isfinite(fx + fy + fz + tx + ty + tz)) alListenerfv(AL_ORIENTATION, orientation);
}

// ---------------------------------------------------------------------------------------------
// Test controls

void FSoundControlReset() {
  g_Control = Control_t();
  g_DriverNames.clear();
  g_DriverCaps.clear();
}

void FSoundControlSetLoopback(bool on) { g_Control.bLoopback = on; }

void FSoundControlSetClock(double (*clock)()) { g_Control.pfnClock = clock; }

void FSoundControlSetDrivers(int output, const char* const* names, const unsigned int* caps, int count) {
  if (output < 0 || output > 2) return;
  // Count 0 sets the flag with an empty list, meaning no drivers; -1 clears the flag, and the loop
  // below adds nothing.
  g_Control.bDriversSet[output] = count >= 0;
  g_Control.driverNames[output].clear();
  g_Control.driverCaps[output].clear();
  for (int i = 0; i < count; ++i) {
    g_Control.driverNames[output].push_back(names && names[i] ? names[i] : "");
    g_Control.driverCaps[output].push_back(caps ? caps[i] : 0);
  }
  // The lists hold only the current output's drivers; a change to another output is picked up when
  // FSOUND_SetOutput chooses it.
  if (output == Lib().m_iOutput) ListDrivers();
}

void FSoundControlSetHardwareChannels(int num2d, int num3d) {
  g_Control.iHw2D = num2d;
  g_Control.iHw3D = num3d;
}

void FSoundControlSetVersion(float version) { g_Control.fVersion = version; }

bool FSoundControlRender(float* stereo, int frames) {
  if (!Lib().m_bInitialised) return false;
  RefillStreams();
  return RenderLoopback(stereo, frames);
}

// Refers to the live record, so a later FSOUND_Init changes what the caller sees; copy it to
// compare before and after.
const FSoundControlState_t& FSoundControlGetState() { return g_State; }

int FSoundControlVoicesInUse() {
  Library_t& lib = Lib();
  int n = 0;
  // m_iVoiceCount keeps its value after FSOUND_Close, so the initialised flag is what makes the
  // count 0 then.
  for (int i = 0; i < lib.m_iVoiceCount && lib.m_bInitialised; ++i)
    if (VoiceAlive(&lib.m_aVoices[i])) ++n;
  return n;
}
