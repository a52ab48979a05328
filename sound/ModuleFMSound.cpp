// ModuleFMSound.cpp -- the sound module's start, frame and stop; the library's callbacks.
#include "sound/ModuleFMSound.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "HXRender/FMVPlayer.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/LinkList.h"
#include "core/MemoryPool.h"
#include "core/ModuleConsole.h"
#include "core/ModuleFile.h"
#include "core/ModuleLog.h"
#include "core/ModuleQrnConfig.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "platform/movie/BinkSound.h"
#include "platform/sound/FSound.h"
#include "sound/FMSample.h"
#include "sound/FMSoundArray.h"
#include "sound/FMSoundStream.h"
#include "sound/FMSoundWave.h"
#include "sound/SoundDebugDrawHook.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"

namespace {

// Brings the sound library up, drives it each frame and takes it down again. Init installs the
// file and memory callbacks, opens an output, then makes the sound pool, the tables and the mixer.
// Update passes a capped frame time to the mixer and then updates the library. Shutdown deletes
// the sounds while the mixer, the library and the pool they depend on still exist. The pool and
// mixer pointers are null outside that span, and the free functions here test for it.
constexpr int kProfileSection = 2;  // the library's threads
constexpr int kProfileId = 14;

ModuleFMSound_c g_Module;
RandomGenerator_c g_Random(0);
StaticMemoryPool_c* g_pPool = nullptr;
SoundMixer_c* g_pMixer = nullptr;
SoundModuleGetter_t g_pDebugDrawGetter = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pDebugDrawGetter),
};
}  // namespace

// Sizes go up to the next multiple of 16: 100 gives 115 / 16 = 7, so 112, while 96 stays 96.
constexpr int RoundTo16(size_t size) { return static_cast<int>((size + 15) / 16 * 16); }

// The pool's groups: waves, sound arrays, 3D sound arrays, streams, 3D streams.
constexpr int kWaveSize = RoundTo16(std::max(sizeof(FMSound_Wave_c), sizeof(FMSound_Wave3d_c)));
constexpr int kArraySize = RoundTo16(sizeof(FMSound_SoundArray_c));
constexpr int kArray3dSize = RoundTo16(sizeof(FMSound_SoundArray3d_c));
constexpr int kStreamSize = RoundTo16(sizeof(FMSound_Stream_c));
constexpr int kStream3dSize = RoundTo16(sizeof(FMSound_Stream3d_c));
// A request takes the first group it fits, so each family lands in its own group only while
// the sizes rise.
static_assert(kWaveSize < kArraySize && kArraySize < kArray3dSize && kArray3dSize < kStreamSize &&
                  kStreamSize < kStream3dSize,
              "the sound pool's groups grow in size");

struct PoolGroup_t {
  int itemSize;
  int count;
};
// The order fixes the group numbers that SoundPoolUsed takes, from 0 for waves to 4 for 3D
// streams.
constexpr PoolGroup_t kPoolGroups[] = {
    {kWaveSize, 128}, {kArraySize, 128}, {kArray3dSize, 128}, {kStreamSize, 64}, {kStream3dSize, 64}};

// File callbacks over the file table's streams; each runs in a profiler sample of its own section.
struct ProfileSample_c {
  // Begin and end are tied to scope, so the early returns in the callbacks still close their
  // sample.
  ProfileSample_c() { ProfileBegin(kProfileSection, kProfileId); }
  ~ProfileSample_c() { ProfileEnd(kProfileSection); }
};

void* OnFileOpen(const char* name) {
  ProfileSample_c sample;
  return FileOpenStream(name);
}

void OnFileClose(void* handle) {
  ProfileSample_c sample;
  if (handle) static_cast<FileStored_c*>(handle)->Close();
}

int OnFileRead(void* buffer, int size, void* handle) {
  ProfileSample_c sample;
  if (!handle || size <= 0) return 0;
  return static_cast<int>(static_cast<FileStored_c*>(handle)->Read(buffer, 1, static_cast<uint32_t>(size)));
}

int OnFileSeek(void* handle, int position, signed char mode) {
  ProfileSample_c sample;
  return handle && static_cast<FileStored_c*>(handle)->Seek(position, mode) ? 0 : -1;
}

int OnFileTell(void* handle) {
  ProfileSample_c sample;
  return handle ? static_cast<int>(static_cast<FileStored_c*>(handle)->Tell()) : -1;
}

void* OnAlloc(unsigned int size) {
  ProfileSample_c sample;
  // malloc(0) may return null, which would look like a failed allocation, so at least one byte is
  // asked for.
  return std::malloc(size ? size : 1);
}

void* OnRealloc(void* block, unsigned int size) {
  ProfileSample_c sample;
  // A size of 0 could free the block instead of resizing it, hence the minimum of 1.
  return std::realloc(block, size ? size : 1);
}

void OnFree(void* block) {
  ProfileSample_c sample;
  std::free(block);
}

// One output: its kind, the best driver (or the forced one), the mixer setting and the start.
bool TryOutput(int output) {
  // The output is chosen first because the driver list belongs to it.
  if (!FSOUND_SetOutput(output)) return false;
  int drivers = FSOUND_GetNumDrivers();
  if (drivers < 1) return false;
  int best = 0, bestScore = -1;
  for (int i = 0; i < drivers; ++i) {
    unsigned int caps = 0;
    FSOUND_GetDriverCaps(i, &caps);
    // Hardware outweighs both EAX bits together: 4 against 1 + 2 = 3. On a tie the lower driver
    // index stays, as only a higher score replaces it.
    int score = ((caps & FSOUND_CAPS_HARDWARE) ? 4 : 0) + ((caps & FSOUND_CAPS_EAX2) ? 1 : 0) +
                ((caps & FSOUND_CAPS_EAX3) ? 2 : 0);
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  int forced = g_EngineSettings.m_iClForceSoundcard;
  // -1 leaves the choice to the score. Other values are clamped to the list: with 3 drivers, 7
  // becomes 2 and -5 becomes 0.
  if (forced != -1) best = forced < 0 ? 0 : forced > drivers - 1 ? drivers - 1 : forced;
  if (!FSOUND_SetDriver(best)) return false;
  FSOUND_SetMixer(FSOUND_MIXER_AUTODETECT);
  // Global focus keeps the library sounding when the window loses focus; pausing is left to
  // OnActivate and the mixer.
  return FSOUND_Init(44100, 256, FSOUND_INIT_GLOBALFOCUS);
}

void OnActivate(bool active) {
  if (g_pMixer) g_pMixer->SetPaused(!active);
}

void OnStreamClose(FSOUND_STREAM* stream) {
  if (g_pMixer) g_pMixer->DeferStreamClose(stream);
}

}  // namespace

ModuleFMSound_c* GetModuleFMSound() { return &g_Module; }

SoundMixer_c* GetSoundMixer() { return g_pMixer; }

RandomGenerator_c& GetSoundRandom() { return g_Random; }

void SoundSetDebugDrawModuleGetter(SoundModuleGetter_t getter) { g_pDebugDrawGetter = getter; }

// Caps a long frame: after a hitch of 0.5 s the mixer advances by 0.066 s only.
double ClampFrameTime(double dt) { return dt > 0.066 ? 0.066 : dt; }

void* SoundPoolAlloc(size_t size) {
  if (!g_pPool) FatalError("FMSound: a sound made while the sound module is not started");
  return g_pPool->Alloc(static_cast<int>(size));
}

void SoundPoolFree(void* block) {
  if (!block) return;
  // Each pooled sound has to be freed before Shutdown drops the pool; a later free ends in the
  // fatal error.
  if (!g_pPool || !g_pPool->Free(block)) FatalError("Not a StaticMemoryPool_T pointer");
}

int SoundPoolUsed(int group) {
  if (!g_pPool || group < 0 || group >= g_pPool->GetGroupCount()) return 0;
  return g_pPool->GetGroup(group)->GetAllocCount();
}

Module_c** ModuleFMSound_c::GetDependencies() {
  // The array is static and filled on the first call, so a debug-draw getter set after that does
  // not change the list. Without a getter its place holds null.
  static Module_c* dependencies[] = {GetModuleFile(), GetModuleLog(), GetModuleConsole(),
                                     g_pDebugDrawGetter ? g_pDebugDrawGetter() : nullptr, nullptr};
  return dependencies;
}

bool ModuleFMSound_c::Init() {
  g_Random.SetSeed(static_cast<uint32_t>(ReadTimeStampCounter()));
  if (FSOUND_GetVersion() < 3.75f) return false;
  FSOUND_File_SetCallbacks(OnFileOpen, OnFileClose, OnFileRead, OnFileSeek, OnFileTell);
  // The memory callbacks have to be in place before FSOUND_Init, which TryOutput calls.
  FSOUND_SetMemorySystem(nullptr, 0, OnAlloc, OnRealloc, OnFree);
  int first = g_EngineSettings.m_bClSound ? FSOUND_OUTPUT_DSOUND : FSOUND_OUTPUT_NOSOUND;
  // If the wanted output fails, the silent one is tried, and Init goes on whatever that returns.
  if (!TryOutput(first)) TryOutput(FSOUND_OUTPUT_NOSOUND);
  FSOUND_3D_SetDistanceFactor(1.0f);
  FSOUND_3D_SetRolloffFactor(1.0f);
  g_pPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("FMSound");
  for (const PoolGroup_t& group : kPoolGroups) g_pPool->AddGroup(group.itemSize, group.count);
  SoundTablesLoad();
  g_pMixer = new (MemAlloc(sizeof(SoundMixer_c))) SoundMixer_c();
  g_ActivateCallbacks.Add(OnActivate);
  SoundSetStreamCloseHook(OnStreamClose);
  return Module_c::Init();
}

void ModuleFMSound_c::Update(double seconds) {
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfileId);
  // The mixer goes first, so that what it sets this frame is there when the library updates its 3D
  // sound.
  if (g_pMixer) g_pMixer->Update(ClampFrameTime(seconds));
  FSOUND_Update();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void ModuleFMSound_c::Shutdown() {
  g_ActivateCallbacks.Unregister(OnActivate);
  if (g_pMixer) {
    // The close hook is still set here, so streams caught while opening are handed to the mixer,
    // and the next call closes them.
    g_pMixer->DeleteSounds(false);
    g_pMixer->CloseDeferredStreams();
    // Streams deleted from here on wait for their own open.
    SoundSetStreamCloseHook(nullptr);
    // The mixer was built by placement new in MemAlloc memory, so its destructor and MemFree are
    // called separately.
    g_pMixer->~SoundMixer_c();
    MemFree(g_pMixer);
    g_pMixer = nullptr;
  }
  // Samples are library objects and have to go before FSOUND_Close.
  FreeAllSamples();
  // Movies route their sound once; the output they were routed to goes with the library.
  BinkResetSoundSystem();
  FMVForgetSoundRouting();
  FSOUND_Close();
  SoundTablesFree();
  // The pool goes after the sounds and the mixer, because SoundPoolFree needs it to take their
  // blocks back.
  if (g_pPool) {
    g_pPool->~StaticMemoryPool_c();
    MemFree(g_pPool);
    g_pPool = nullptr;
  }
  Module_c::Shutdown();
}
