// ScriptDemonTest.cpp -- timed scripts on a test clock: periods, counts, ends and changes mid-walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/ScriptTestSupport.h"

namespace {

int g_demonsDeleted = 0;

// A demon that notes the test clock's time at every firing.
class ClockDemon : public Demon_c {
 public:
  ClockDemon(const double* clock, double period, uint32_t count = kForever) : m_pClock(clock) {
    m_dTimeLeft = period;
    m_dPeriod = period;
    m_uCount = count;
  }
  ~ClockDemon() override { ++g_demonsDeleted; }
  bool Fire(ScriptSystem_c* system) override {
    m_pSystem = system;
    m_Times.push_back(*m_pClock);
    if (m_Action) m_Action();
    return m_bKeep;
  }

  const double* m_pClock;
  std::vector<double> m_Times;
  std::function<void()> m_Action;
  bool m_bKeep = true;
  ScriptSystem_c* m_pSystem = nullptr;
};

class ScriptDemonTest : public testing::Test {
 protected:
  ScriptDemonTest() { g_demonsDeleted = 0; }
  ClockDemon* Add(double period, uint32_t count = Demon_c::kForever) {
    auto* demon = new ClockDemon(&m_dClock, period, count);
    m_System.GetDemonManager()->Add(demon);
    return demon;
  }
  // Advances the test clock in equal steps, updating the system after each.
  void Advance(double step, int steps) {
    for (int i = 0; i < steps; ++i) {
      m_dClock += step;
      m_System.Update(step);
    }
  }

  double m_dClock = 0.0;
  test::RecordingScriptSystem m_System;
};

TEST_F(ScriptDemonTest, ANewDemonFiresEverySecondForEver) {
  Demon_c* fresh = new ClockDemon(&m_dClock, 1.0);
  EXPECT_EQ(fresh->m_dTimeLeft, 1.0);
  EXPECT_EQ(fresh->m_dPeriod, 1.0);
  EXPECT_EQ(fresh->m_uCount, 4294967295u);
  m_System.GetDemonManager()->Add(fresh);
  Advance(0.25, 20);
  EXPECT_EQ(static_cast<ClockDemon*>(fresh)->m_Times, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(static_cast<ClockDemon*>(fresh)->m_pSystem, &m_System);
  EXPECT_EQ(fresh->m_uCount, 4294967295u);
}

TEST_F(ScriptDemonTest, APeriodOfTwoFiresOnEveryFourthHalfSecond) {
  ClockDemon* demon = Add(2.0);
  Advance(0.5, 12);
  EXPECT_EQ(demon->m_Times, (std::vector<double>{2, 4, 6}));
}

TEST_F(ScriptDemonTest, ALongUpdateFiresADemonOnlyOnce) {
  ClockDemon* demon = Add(2.0);
  Advance(10.0, 1);
  EXPECT_EQ(demon->m_Times.size(), 1u);
  EXPECT_EQ(demon->m_dTimeLeft, 2.0);  // the period starts again, nothing is carried over
  Advance(1.0, 2);
  EXPECT_EQ(demon->m_Times, (std::vector<double>{10, 12}));
}

TEST_F(ScriptDemonTest, ACountedDemonEndsAfterItsLastFiring) {
  ClockDemon* demon = Add(1.0, 3);
  Advance(1.0, 2);
  EXPECT_EQ(demon->m_uCount, 1u);
  EXPECT_EQ(g_demonsDeleted, 0);
  Advance(1.0, 1);
  EXPECT_EQ(g_demonsDeleted, 1);
  EXPECT_EQ(m_System.GetDemonManager()->GetCount(), 0);
  Advance(1.0, 3);
  EXPECT_EQ(g_demonsDeleted, 1);

  // A count already at 0 when the demon fires (a save or the game left it so) ends it as well;
  // it does not wrap round to for ever.
  int firings = 0;
  Add(1.0, 0)->m_Action = [&] { ++firings; };
  Advance(1.0, 3);
  EXPECT_EQ(firings, 1);
  EXPECT_EQ(g_demonsDeleted, 2);
}

TEST_F(ScriptDemonTest, ADemonWhoseFireFailsEndsAtOnce) {
  ClockDemon* demon = Add(1.0);
  demon->m_bKeep = false;
  Add(1.0);
  Advance(1.0, 1);
  EXPECT_EQ(g_demonsDeleted, 1);
  EXPECT_EQ(m_System.GetDemonManager()->GetCount(), 1);
}

TEST_F(ScriptDemonTest, NewDemonsGoFirstAndWaitForTheNextUpdate) {
  ClockDemon* old = Add(1.0);
  ClockDemon* added = nullptr;
  old->m_Action = [&] {
    if (!added) added = Add(0.5);
  };
  Advance(1.0, 1);
  EXPECT_EQ(m_System.GetDemonManager()->GetFirst(), added);
  EXPECT_TRUE(added->m_Times.empty());
  Advance(0.5, 1);
  EXPECT_EQ(added->m_Times, (std::vector<double>{1.5}));
}

TEST_F(ScriptDemonTest, ClearingOrDeletingDemonsDuringAnUpdateIsSafe) {
  // The list runs from the newest: third, second, first.
  ClockDemon* first = Add(1.0);
  ClockDemon* second = Add(1.0);
  ClockDemon* third = Add(1.0);
  third->m_Action = [&] { delete second; };  // the next one in the walk, deleted outright
  Advance(1.0, 1);
  EXPECT_EQ(g_demonsDeleted, 1);
  EXPECT_EQ(first->m_Times.size(), 1u);

  first->m_Action = [&] { m_System.ClearScripts(); };
  third->m_Action = nullptr;
  Advance(1.0, 1);
  EXPECT_EQ(g_demonsDeleted, 3);
  EXPECT_EQ(m_System.GetDemonManager()->GetCount(), 0);
}

}  // namespace
