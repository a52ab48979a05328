// Profiler.cpp -- the profiler's sections, sample stacks, turn folding and report.
#include "core/Profiler.h"

#include <cinttypes>
#include <cstdio>

#include "core/CallbackLists.h"
#include "core/Clock.h"

namespace {
// Built by constant initialisation, so samples work during static construction; the locks are
// made by the initialiser below (before it, entering them does nothing).
constinit ProfilerSection_t g_aSections[PROFILER_SECTIONS];

struct SectionStack_t {
  int32_t m_aiSections[PROFILER_SECTION_STACK_DEPTH] = {};
  int32_t m_iTop = -1;
  int32_t m_iRefused = 0;  // pushes past the depth, undone by their pops
};
constinit SectionStack_t g_SectionStack;

ProfilerOutput_t g_pOutput = nullptr;

// m_Outer is held from a begin to its end, so one thread at a time has samples open in a section;
// m_Inner covers only the short accesses to the record.
struct ProfilerLocksInit_s {
  ProfilerLocksInit_s() {
    for (ProfilerSection_t& section : g_aSections) {
      InitializeCriticalSection(&section.m_Inner);
      InitializeCriticalSection(&section.m_Outer);
    }
  }
} g_profilerLocksInit;

constinit ModuleProfiler_c g_ModuleProfiler;

// With nothing pushed, the current section is 1. The range check comes last because
// ProfilerPushSection stores numbers unchecked.
ProfilerSection_t* Resolve(int section) {
  if (section == PROFILER_CURRENT_SECTION)
    section = g_SectionStack.m_iTop >= 0 ? g_SectionStack.m_aiSections[g_SectionStack.m_iTop] : 1;
  if (section < 0 || section >= PROFILER_SECTIONS) return nullptr;
  return &g_aSections[section];
}

void Output(const char* line) {
  if (g_pOutput)
    g_pOutput(line);
  else
    g_WarningCallbacks.Run(line);
}
}  // namespace

void ProfilerPushSection(int section) {
  SectionStack_t& stack = g_SectionStack;
  // After one refusal all further pushes are refused until the pops have undone them, which keeps
  // pushes and pops paired last in, first out.
  if (stack.m_iRefused > 0 || stack.m_iTop + 1 >= PROFILER_SECTION_STACK_DEPTH) {
    ++stack.m_iRefused;
    return;
  }
  stack.m_aiSections[++stack.m_iTop] = section;
}

void ProfilerPopSection() {
  SectionStack_t& stack = g_SectionStack;
  if (stack.m_iRefused > 0)
    --stack.m_iRefused;
  else if (stack.m_iTop >= 0)
    --stack.m_iTop;
}

void ProfileBegin(int section, int id) {
  ProfilerSection_t* s = Resolve(section);
  if (!s) return;
  // Kept on return and left by the matching ProfileEnd. Nested begins on the same thread re-enter
  // it, one level each; another thread waits here.
  EnterCriticalSection(&s->m_Outer);
  EnterCriticalSection(&s->m_Inner);
  // A refused begin still holds the outer lock and still needs its end. Begins nested inside it
  // are refused too, even with a valid id, so that each end undoes the right begin.
  if (s->m_iRefused > 0 || id < 0 || id >= PROFILER_IDS) {
    ++s->m_iRefused;
  } else if (s->m_iTop >= 0 && s->m_aStack[s->m_iTop].m_uId == static_cast<uint32_t>(id)) {
    // A repeat of the id on top only raises its count; the start time stays that of the first
    // begin.
    ++s->m_aStack[s->m_iTop].m_uCount;
  } else if (s->m_iTop + 1 >= PROFILER_STACK_DEPTH) {
    ++s->m_iRefused;
  } else {
    ProfileSample_t& sample = s->m_aStack[++s->m_iTop];
    sample.m_uId = static_cast<uint32_t>(id);
    sample.m_uNested = 0;
    sample.m_uCount = 1;
    sample.m_uStart = ReadTimeStampCounter();
  }
  LeaveCriticalSection(&s->m_Inner);
}

void ProfileEnd(int section) {
  // Read before any lock is entered, so waiting for the locks is not charged to the sample. The
  // section must resolve to the one used at the begin, so a current-section pair needs the same
  // section on top at both calls.
  const uint64_t now = ReadTimeStampCounter();
  ProfilerSection_t* s = Resolve(section);
  if (!s) return;
  EnterCriticalSection(&s->m_Inner);
  if (s->m_iRefused > 0) {
    --s->m_iRefused;
  } else if (s->m_iTop < 0) {
    // An end without a begin: this thread holds no outer lock of the section to leave.
    LeaveCriticalSection(&s->m_Inner);
    return;
  } else {
    ProfileSample_t& sample = s->m_aStack[s->m_iTop];
    if (--sample.m_uCount == 0) {
      const uint64_t elapsed = now - sample.m_uStart;
      // Own time excludes nested samples. If A runs from 100 to 200 and B inside it from 130 to
      // 180, B gets 50 and A gets 100 - 50 = 50. The comparison keeps the unsigned difference from
      // wrapping.
      const uint64_t own = elapsed > sample.m_uNested ? elapsed - sample.m_uNested : 0;
      s->m_auTotals[sample.m_uId] += own;
      --s->m_iTop;
      // The parent is charged the full elapsed time, not the own time, since deeper samples also
      // ran inside it.
      if (s->m_iTop >= 0) s->m_aStack[s->m_iTop].m_uNested += elapsed;
    }
  }
  LeaveCriticalSection(&s->m_Inner);
  LeaveCriticalSection(&s->m_Outer);
}

void ProfileScopeBegin(ProfileScope_t* marker, int section, int id) {
  marker->m_iSection = section;
  marker->m_iId = id;
  ProfileBegin(section, id);
}

void ProfilerEndSection(int section) {
  ProfilerSection_t* s = Resolve(section);
  if (!s) return;
  // Same lock order as ProfileBegin. This waits until other threads have closed their samples; one
  // still open on the calling thread is counted in the turn in which it ends.
  EnterCriticalSection(&s->m_Outer);
  EnterCriticalSection(&s->m_Inner);
  // The fold comes before this turn's totals are added, so this turn is the first of the new sum
  // and maximum.
  if (++s->m_iTurn >= PROFILER_TURNS) {
    s->m_iTurn = 0;
    for (ProfileIdRecord_t& record : s->m_aIds) {
      record.m_uAverage = record.m_uSum / PROFILER_TURNS;
      record.m_uSum = 0;
      record.m_uMaximum = 0;
    }
  }
  for (int id = 0; id < PROFILER_IDS; ++id) {
    ProfileIdRecord_t& record = s->m_aIds[id];
    const uint64_t total = s->m_auTotals[id];
    // Ids that were not sampled record a 0, so idle turns lower the average.
    record.m_uLatest = total;
    record.m_uSum += total;
    if (total > record.m_uMaximum) record.m_uMaximum = total;
    s->m_auTotals[id] = 0;
  }
  LeaveCriticalSection(&s->m_Inner);
  LeaveCriticalSection(&s->m_Outer);
}

const ProfilerSection_t* ProfilerGetSection(int section) { return Resolve(section); }

void ProfilerSetOutput(ProfilerOutput_t output) { g_pOutput = output; }

void ProfilerReport(int section) {
  if (section < 0 || section >= PROFILER_SECTIONS) return;
  ProfilerSection_t& s = g_aSections[section];
  ProfileIdRecord_t records[PROFILER_IDS];
  EnterCriticalSection(&s.m_Inner);
  // Copied under the lock so that the output callbacks run without m_Inner held.
  for (int id = 0; id < PROFILER_IDS; ++id) records[id] = s.m_aIds[id];
  LeaveCriticalSection(&s.m_Inner);

  char line[160];
  std::snprintf(line, sizeof(line), "Profiler section %d (cycles):", section);
  Output(line);
  for (int id = 0; id < PROFILER_IDS; ++id) {
    const ProfileIdRecord_t& r = records[id];
    // An id idle in the latest turn is still listed while its maximum, average or running sum is
    // not 0.
    if (!r.m_uLatest && !r.m_uMaximum && !r.m_uAverage && !r.m_uSum) continue;
    std::snprintf(line, sizeof(line), "  id %2d: latest %" PRIu64 ", maximum %" PRIu64 ", average %" PRIu64,
                  id, r.m_uLatest, r.m_uMaximum, r.m_uAverage);
    Output(line);
  }
}

Module_c** ModuleProfiler_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleTimer(), nullptr};
  return dependencies;
}

ModuleProfiler_c* GetModuleProfiler() { return &g_ModuleProfiler; }
