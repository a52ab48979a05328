// ProfilerTest.cpp -- samples, nesting, section resolution, turn folding, refusals and report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/CallbackLists.h"
#include "core/Profiler.h"
#include "platform/win32/Win32Time.h"

namespace {
std::atomic<ULONGLONG> g_cycles{0};
ULONGLONG TestCycles() { return g_cycles.load(); }

std::vector<std::string> g_lines;
void CollectLine(const char* line) { g_lines.push_back(line); }

class ProfilerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_cycles = 1000;
    Win32SetClockHook(TestCycles);
    g_lines.clear();
    // Fold away whatever an earlier test left, so every section starts from clear totals.
    for (int s = 0; s < PROFILER_SECTIONS; ++s) ProfilerEndSection(s);
  }
  void TearDown() override {
    Win32SetClockHook(nullptr);
    ProfilerSetOutput(nullptr);
  }
  static uint64_t Latest(int section, int id) {
    ProfilerEndSection(section);
    return ProfilerGetSection(section)->m_aIds[id].m_uLatest;
  }
  // True when another thread can open and close a sample in the section within a second, that
  // is when no lock of the section was left held.
  static bool SectionIsFree(int section) {
    auto done = std::async(std::launch::async, [section] {
      ProfileBegin(section, 0);
      ProfileEnd(section);
    });
    return done.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
  }
};
}  // namespace

TEST_F(ProfilerTest, NestedSamplesExcludeTheTimeOfTheirInnerSamples) {
  ProfileBegin(0, 1);
  g_cycles += 20;
  ProfileBegin(0, 2);
  g_cycles += 30;
  ProfileEnd(0);
  g_cycles += 50;
  ProfileEnd(0);
  ProfilerEndSection(0);
  const ProfilerSection_t* s = ProfilerGetSection(0);
  EXPECT_EQ(s->m_aIds[1].m_uLatest, 70u);
  EXPECT_EQ(s->m_aIds[2].m_uLatest, 30u);
  EXPECT_EQ(s->m_iTop, -1);
}

TEST_F(ProfilerTest, TheSameIdInsideItselfCountsOneSample) {
  ProfileBegin(0, 5);
  g_cycles += 10;
  ProfileBegin(0, 5);
  EXPECT_EQ(ProfilerGetSection(0)->m_iTop, 0);
  EXPECT_EQ(ProfilerGetSection(0)->m_aStack[0].m_uCount, 2u);
  g_cycles += 10;
  ProfileEnd(0);  // only lowers the count
  EXPECT_EQ(ProfilerGetSection(0)->m_iTop, 0);
  g_cycles += 10;
  ProfileEnd(0);
  EXPECT_EQ(Latest(0, 5), 30u);
}

TEST_F(ProfilerTest, SectionThreeIsTheMainThreadsCurrentSection) {
  ProfileBegin(PROFILER_CURRENT_SECTION, 7);  // outside any loop run: the idle section
  g_cycles += 11;
  ProfileEnd(PROFILER_CURRENT_SECTION);
  EXPECT_EQ(Latest(1, 7), 11u);

  ProfilerPushSection(0);
  ProfileBegin(PROFILER_CURRENT_SECTION, 8);
  g_cycles += 13;
  ProfileEnd(PROFILER_CURRENT_SECTION);
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(0));
  ProfilerPopSection();
  EXPECT_EQ(Latest(0, 8), 13u);
  EXPECT_EQ(Latest(1, 8), 0u);
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(1));
  ProfilerPopSection();  // popping an empty stack does nothing
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(1));
}

TEST_F(ProfilerTest, TurnsFoldIntoLatestMaximumAndA32TurnAverage) {
  const ProfilerSection_t* s = ProfilerGetSection(2);
  const int turn = s->m_iTurn;
  // Run turns until the counter wraps, so the next 32 turns make one whole window.
  for (int t = turn; t < PROFILER_TURNS - 1; ++t) ProfilerEndSection(2);
  ProfilerEndSection(2);  // the wrap: a new window starts with this turn
  EXPECT_EQ(s->m_iTurn, 0);
  uint64_t sum = 0, maximum = 0;
  for (int t = 1; t <= PROFILER_TURNS; ++t) {
    const uint64_t cycles = static_cast<uint64_t>(t) * 64;  // this turn's total of id 14
    if (t < PROFILER_TURNS) {
      sum += cycles;
      maximum = std::max(maximum, cycles);
    }
    ProfileBegin(2, 14);
    g_cycles += cycles;
    ProfileEnd(2);
    ProfilerEndSection(2);
    EXPECT_EQ(s->m_aIds[14].m_uLatest, cycles);
    if (t < PROFILER_TURNS) {
      EXPECT_EQ(s->m_aIds[14].m_uMaximum, maximum);
      EXPECT_EQ(s->m_aIds[14].m_uSum, sum);
    }
  }
  // The 32nd fold took the turns of the window (its wrap turn, which had no sample, and the
  // next 31) into the average and started the next window with the 32nd turn's total.
  EXPECT_EQ(s->m_aIds[14].m_uAverage, sum / 32);
  EXPECT_EQ(s->m_aIds[14].m_uSum, 32u * 64);
  EXPECT_EQ(s->m_aIds[14].m_uMaximum, 32u * 64);
}

TEST_F(ProfilerTest, PushesPastTheStackAndIdsPastTheTableAreRefused) {
  for (int depth = 0; depth < PROFILER_STACK_DEPTH + 3; ++depth) {
    ProfileBegin(0, depth % 2);  // alternate, so every begin opens a new sample
    g_cycles += 1;
  }
  EXPECT_EQ(ProfilerGetSection(0)->m_iTop, PROFILER_STACK_DEPTH - 1);
  for (int depth = 0; depth < PROFILER_STACK_DEPTH + 3; ++depth) ProfileEnd(0);
  EXPECT_EQ(ProfilerGetSection(0)->m_iTop, -1);
  EXPECT_EQ(ProfilerGetSection(0)->m_iRefused, 0);
  ProfileEnd(0);  // an end without a begin does nothing
  EXPECT_EQ(ProfilerGetSection(0)->m_iTop, -1);
  EXPECT_TRUE(SectionIsFree(0));

  // An id past the table is refused, and so is what opens inside it; its end closes it and
  // not the sample around it.
  ProfileBegin(1, 3);
  for (int id : {PROFILER_IDS, -1, 1000}) {
    ProfileBegin(1, id);
    ProfileBegin(1, 4);
    g_cycles += 5;
    ProfileEnd(1);
    ProfileEnd(1);
  }
  EXPECT_EQ(ProfilerGetSection(1)->m_iTop, 0);
  g_cycles += 5;
  ProfileEnd(1);
  EXPECT_EQ(Latest(1, 3), 20u);
  EXPECT_EQ(ProfilerGetSection(1)->m_aIds[4].m_uLatest, 0u);
  EXPECT_TRUE(SectionIsFree(1));

  // Sections outside 0-3 are refused outright.
  for (int section : {-1, 4, 99}) {
    ProfileBegin(section, 1);
    ProfileEnd(section);
    ProfilerEndSection(section);
    EXPECT_EQ(ProfilerGetSection(section), nullptr);
  }
}

TEST_F(ProfilerTest, SectionStackPushesPastItsDepthAreRefused) {
  for (int i = 0; i < PROFILER_SECTION_STACK_DEPTH; ++i) ProfilerPushSection(i % 2);
  ProfilerPushSection(0);  // refused: the top stays the 32nd push
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(1));
  ProfilerPopSection();  // undoes the refused push
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(1));
  ProfilerPopSection();
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(0));
  for (int i = 1; i < PROFILER_SECTION_STACK_DEPTH; ++i) ProfilerPopSection();
  ProfilerPushSection(7);  // a number that names no section: samples in section 3 are refused
  ProfileBegin(PROFILER_CURRENT_SECTION, 1);
  ProfileEnd(PROFILER_CURRENT_SECTION);
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), nullptr);
  ProfilerPopSection();
  EXPECT_EQ(ProfilerGetSection(PROFILER_CURRENT_SECTION), ProfilerGetSection(1));
}

TEST_F(ProfilerTest, ThreadsShareASectionOneAtATime) {
  Win32SetClockHook(nullptr);
  auto worker = [] {
    for (int i = 0; i < 2000; ++i) {
      ProfileBegin(2, 14);
      ProfileBegin(2, 15);
      ProfileEnd(2);
      ProfileEnd(2);
    }
  };
  std::thread a(worker), b(worker);
  a.join();
  b.join();
  EXPECT_EQ(ProfilerGetSection(2)->m_iTop, -1);
  EXPECT_EQ(ProfilerGetSection(2)->m_iRefused, 0);
}

TEST_F(ProfilerTest, ReportGoesToTheWarningListenersOrTheOutputSet) {
  ProfileBegin(0, 12);
  g_cycles += 42;
  ProfileEnd(0);
  ProfilerEndSection(0);
  g_WarningCallbacks.Add(CollectLine);
  ProfilerReport(0);
  g_WarningCallbacks.Unregister(CollectLine);
  // Other ids may carry time from earlier tests of this process; id 12 has its own line.
  ASSERT_GE(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], "Profiler section 0 (cycles):");
  int found = 0;
  for (const std::string& line : g_lines)
    if (line.find("  id 12: latest 42, maximum 42") == 0) ++found;
  EXPECT_EQ(found, 1);

  const size_t count = g_lines.size();
  g_lines.clear();
  ProfilerSetOutput(CollectLine);
  ProfilerReport(0);
  EXPECT_EQ(g_lines.size(), count);
  ProfilerReport(5);
  EXPECT_EQ(g_lines.size(), count);
}

TEST_F(ProfilerTest, TheProfilerModuleStartsAfterTheTimer) {
  EXPECT_STREQ(GetModuleProfiler()->GetName(), "ModuleProfiler_c");
  Module_c** dependencies = GetModuleProfiler()->GetDependencies();
  ASSERT_NE(dependencies, nullptr);
  EXPECT_STREQ(dependencies[0]->GetName(), "ModuleTimer_c");
  EXPECT_EQ(dependencies[1], nullptr);
}
