// Profiler.h -- timed samples in sections: 0 frame, 1 idle, 2 sound-library threads, 3 current.
//
// Code marks a sample with ProfileBegin (section, id) and ProfileEnd (section); time is counted
// in cycles of the time-stamp counter, nothing is allocated. Each section keeps a stack of open
// samples, so a sample's time excludes the samples opened inside it; at the end of each turn of
// a section (ProfilerEndSection) its per-id totals are folded into the latest value, the largest
// value and an average over 32 turns. Section 3 stands for the section that the main thread is
// running now: the top of the section stack that the message loop pushes (0 for a frame, 1 for
// an idle turn), or section 1 when the stack is empty.
//
// Threads: sections 0 and 1 belong to the main thread, section 2 to the sound library's threads.
// Each section has an outer lock, held from ProfileBegin to the matching ProfileEnd, so one
// thread at a time has samples open in it, and an inner lock around the stack and the totals.
// Both are recursive. The section stack is the main thread's alone.
//
// Samples nested deeper than 32, ids outside 0-16 and sections outside 0-3 are refused: they
// write nothing, and the matching ProfileEnd closes the refused sample, not an outer one.
#pragma once
#include <cstdint>

#include "core/Module.h"
#include "platform/win32/Win32Thread.h"

constexpr int PROFILER_SECTIONS = 3;
constexpr int PROFILER_CURRENT_SECTION = 3;
constexpr int PROFILER_IDS = 17;
constexpr int PROFILER_STACK_DEPTH = 32;
constexpr int PROFILER_TURNS = 32;
constexpr int PROFILER_SECTION_STACK_DEPTH = 32;

struct ProfileIdRecord_t {
  uint64_t m_uLatest;   // cycles of the last turn
  uint64_t m_uMaximum;  // largest turn since the last average
  uint64_t m_uAverage;  // average of the last 32 turns
  uint64_t m_uSum;      // sum of the current 32 turns
};

struct ProfileSample_t {
  uint32_t m_uId;
  uint64_t m_uStart;   // time-stamp at the open
  uint64_t m_uNested;  // cycles of the samples closed inside this one
  uint32_t m_uCount;   // nesting count of the same id
};

struct ProfilerSection_t {
  ProfileIdRecord_t m_aIds[PROFILER_IDS] = {};
  ProfileSample_t m_aStack[PROFILER_STACK_DEPTH] = {};
  uint64_t m_auTotals[PROFILER_IDS] = {};  // the current turn
  int32_t m_iTop = -1;
  int32_t m_iTurn = 0;
  CRITICAL_SECTION m_Inner = {};
  CRITICAL_SECTION m_Outer = {};
  int32_t m_iRefused = 0;  // open samples that were refused, innermost on top of the stack
};

// A marker that remembers the section and id of an open sample for its owner's ProfileEnd.
struct ProfileScope_t {
  int32_t m_iSection;
  int32_t m_iId;
};

void ProfilerPushSection(int section);
void ProfilerPopSection();
void ProfileBegin(int section, int id);
void ProfileEnd(int section);
void ProfileScopeBegin(ProfileScope_t* marker, int section, int id);
// Folds the section's turn; the message loop calls it after each frame run (0) and idle run (1).
void ProfilerEndSection(int section);

// The section a section number stands for (3: the current one); null for an invalid number.
const ProfilerSection_t* ProfilerGetSection(int section);

// Where the profiler's report lines go: the console's output once the console plugs itself in,
// until then the warning listeners (g_WarningCallbacks). Null restores the warning listeners.
using ProfilerOutput_t = void (*)(const char* line);
void ProfilerSetOutput(ProfilerOutput_t output);
// Writes the per-id records of a section (0 to 2), one line per id that has taken time.
void ProfilerReport(int section);

class ModuleProfiler_c : public Module_c {
 public:
  constexpr ModuleProfiler_c() : Module_c("ModuleProfiler_c") {}
  Module_c** GetDependencies() override;
};

ModuleProfiler_c* GetModuleProfiler();
