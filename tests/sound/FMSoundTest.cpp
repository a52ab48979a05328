// FMSoundTest.cpp -- the release marks of a playing sound and its destruction order.
#include <gtest/gtest.h>

#include <string>

#include "sound/FMSound.h"

namespace {
// Destructors append to this and nothing else empties it, so a test must clear it before
// comparing.
std::string g_trace;
struct StreamSound_c : FMSound_c {
  ~StreamSound_c() override { g_trace += "stream released;"; }
};
}  // namespace

TEST(FMSoundTest, MarksStartFalseAndFollowTheirSetters) {
  FMSound_c sound;
  EXPECT_FALSE(sound.IsAutoRelease());
  EXPECT_FALSE(sound.IsReleaseAfterFadeOut());
  sound.SetAutoRelease();
  EXPECT_TRUE(sound.IsAutoRelease());
  // Setting the first mark must leave the second untouched.
  EXPECT_FALSE(sound.IsReleaseAfterFadeOut());
  sound.SetReleaseAfterFadeOut();
  EXPECT_TRUE(sound.IsReleaseAfterFadeOut());
}

TEST(FMSoundTest, DerivedSoundReleasesItsOwnThroughTheBase) {
  g_trace.clear();
  FMSound_c* sound = new StreamSound_c;
  // The static type is the base, so StreamSound_c's destructor runs only because the base
  // destructor is virtual.
  delete sound;
  EXPECT_EQ(g_trace, "stream released;");
}
