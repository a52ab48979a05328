// AdsrEnvelopeTest.cpp -- envelope values and stages over time, and stretching the sustain.
#include <gtest/gtest.h>

#include <cfloat>

#include "scene/AdsrEnvelope.h"

namespace {

// Checks the envelope by moving fresh copies to a single time and comparing level and stage with a
// table, then by stretching the sustain to a wanted total length. Each row holds one envelope, one
// time and the expected result, so the rows do not depend on one another. Stages read 1 attack, 2
// decay, 3 sustain, 4 release and 0 outside the envelope.
struct EnvelopeCase {
  const char* what;
  AdsrEnvelope_t envelope;
  double time;
  float value;
  int stage;
};

// Takes the length of each stage, not its end: 0.5, 0.5, 1.0 and 0.5 end at 0.5, 1.0, 2.0 and 2.5.
AdsrEnvelope_t Spans(float peak, float sustain, double a, double d, double s, double r) {
  AdsrEnvelope_t e(peak, sustain);
  e.SetTimes(a, d, s, r);
  return e;
}

TEST(AdsrEnvelopeTest, ValuesAndStages) {
  const AdsrEnvelope_t standard = Spans(1.0f, 0.5f, 0.5, 0.5, 1.0, 0.5);
  const EnvelopeCase cases[] = {
      {"default at 0", AdsrEnvelope_t(), 0.0, 0.0f, 1},
      {"default half way up", AdsrEnvelope_t(), 0.5, 0.5f, 1},
      {"default over at 1", AdsrEnvelope_t(), 1.0, 0.0f, 0},
      {"forever at 0", AdsrEnvelopeForever(), 0.0, 1.0f, 3},
      {"forever after a year", AdsrEnvelopeForever(), 3.0e7, 1.0f, 3},
      {"attack", standard, 0.25, 0.5f, 1},
      {"decay", standard, 0.75, 0.75f, 2},
      {"sustain", standard, 1.5, 0.5f, 3},
      {"release", standard, 2.25, 0.25f, 4},
      {"ended", standard, 2.5, 0.0f, 0},
      {"long after", standard, 9.0, 0.0f, 0},
      {"negative time", standard, -0.1, 0.0f, 0},
      // A release beyond the float range holds the sustain level instead of giving NaN.
      {"endless release", Spans(1.0f, 0.5f, 0, 0, 1.0, DBL_MAX), 2.0, 0.5f, 4},
  };
  for (const EnvelopeCase& c : cases) {
    // The table is const, so each row works on a copy.
    AdsrEnvelope_t e = c.envelope;
    e.Rewind();
    e.Advance(c.time);
    EXPECT_FLOAT_EQ(e.GetValue(), c.value) << c.what;
    EXPECT_EQ(e.GetStage(), c.stage) << c.what;
  }
}

TEST(AdsrEnvelopeTest, StretchSustain) {
  struct Case {
    double total;
    bool result;
    double sustainEnd, releaseEnd;
  } const cases[] = {
      {5.0, true, 4.0, 5.0},   // spans 1, 1, 1, 1: sustain 2
      {3.0, true, 2.0, 3.0},   // sustain 0
      {2.0, false, 3.0, 4.0},  // too short: unchanged
  };
  for (const Case& c : cases) {
    AdsrEnvelope_t e = Spans(1, 0.5f, 1, 1, 1, 1);
    EXPECT_EQ(e.StretchSustain(c.total), c.result) << c.total;
    EXPECT_DOUBLE_EQ(e.m_dSustainEnd, c.sustainEnd) << c.total;
    EXPECT_DOUBLE_EQ(e.m_dReleaseEnd, c.releaseEnd) << c.total;
  }
  // Attack, decay and release take 1.5 s here, so a total of 3.0 leaves 1.5 for the sustain, while
  // the 1.0 below is shorter than those three and changes nothing.
  AdsrEnvelope_t e = Spans(1, 0.5f, 0.5, 0.5, 1, 0.5);
  EXPECT_TRUE(e.StretchSustain(3.0));
  EXPECT_DOUBLE_EQ(e.m_dSustainEnd - e.m_dDecayEnd, 1.5);
  EXPECT_DOUBLE_EQ(e.m_dReleaseEnd, 3.0);
  AdsrEnvelope_t kept = Spans(1, 0.5f, 0.5, 0.5, 1, 0.5);
  EXPECT_FALSE(kept.StretchSustain(1.0));
  EXPECT_DOUBLE_EQ(kept.m_dReleaseEnd, 2.5);
}

}  // namespace
