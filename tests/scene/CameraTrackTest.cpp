// CameraTrackTest.cpp -- ".ct" files into the track store, locks across the store's emptying, and
// the player's timing and sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "scene/CameraTrack.h"
#include "tests/TestSupport.h"

namespace {

// Key frames are turned into the bytes of a ".ct" file in memory, then handed either straight to
// CameraTrackParse or, as files in a scratch folder on the search path, to the store's prefetch
// and lock calls and to a CameraTrack_c player. A callback gathers the engine's warnings in
// g_Warnings, so a test can compare their exact text and order, and clears the list between steps.
// TearDown empties the track store and the file system, because both outlive a test and the same
// track names are used again with other contents.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Keys are written as raw memory, so field order and size are the file's layout: 8 floats, 32
// bytes, no padding. The fov stands last so that the 28-byte key of version 1.0 is simply the
// first 28 bytes.
struct Key {
  float q[4];
  float p[3];
  float fov;
};

// The count is written as given and not taken from the keys, which lets a test claim keys that do
// not follow. Two keys make 12 + 2 x 28 = 68 bytes in version 1.0 and 12 + 2 x 32 = 76 in 1.1.
std::string Bytes(uint32_t version, uint32_t fps, uint32_t count, const std::vector<Key>& keys) {
  std::string out;
  auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  u32(version);
  u32(fps);
  u32(count);
  for (const Key& k : keys)
    out.append(reinterpret_cast<const char*>(&k), version == kCameraTrackVersion10 ? 28 : 32);
  return out;
}

// The two keys differ by 10 in x and by a halved fov, so a sample half way between them must give
// 5 and 0.75.
const Key kOrigin{{0, 0, 0, 1}, {0, 0, 0}, 1.0f};
const Key kAhead{{0, 0, 0, 1}, {10, 0, 0}, 0.5f};

class CameraTrackTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    FileSystemClear();
    // The setting is global engine state: its value is kept for TearDown and the test runs with 0.
    m_bFullscreen = g_EngineSettings.m_bRFullscreen;
    g_EngineSettings.m_bRFullscreen = 0;
  }
  void TearDown() override {
    // A track left in the store would answer the next test's lock of "fly" with the old record;
    // the tests give that name frame rates of 30 and of 10.
    CameraTrackFreeAll();
    g_WarningCallbacks.Unregister(CollectWarning);
    FileSystemClear();
    g_EngineSettings.m_bRFullscreen = m_bFullscreen;
  }
  // The folder is named after the running test, so files of the same name from two tests do not
  // mix. A failed ASSERT here leaves this helper alone; the test body goes on.
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    const std::string root =
        test::ScratchDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFile(root + "/" + name, bytes));
    ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  }
  uint8_t m_bFullscreen = 0;
};

TEST(CameraTrackNameTest, NamesWithoutAnExtensionGetCt) {
  char out[256];
  // A dot counts as an extension in the last part of the path alone: the one in "a.b\\fly" does
  // not stop ".ct" from being added.
  const std::pair<const char*, const char*> cases[] = {{"fly", "fly.ct"},
                                                       {"fly.ct", "fly.ct"},
                                                       {"fly.bin", "fly.bin"},
                                                       {"a.b\\fly", "a.b\\fly.ct"},
                                                       {"", ".ct"}};
  for (const auto& [in, expected] : cases) {
    CameraTrackNormaliseName(in, out);
    EXPECT_STREQ(out, expected) << in;
  }
  // The buffer holds 256 characters, so a name of 300 is cut to 255 and the terminator.
  const std::string longName(300, 'x');
  CameraTrackNormaliseName(longName.c_str(), out);
  EXPECT_EQ(std::strlen(out), 255u);
}

TEST(CameraTrackParseTest, FilesOfTheWrongShapeAreRejected) {
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
  };
  // 76 bytes. The size has to match the header's count exactly, so one byte more or less is
  // refused.
  const std::string v11 = Bytes(kCameraTrackVersion11, 30, 2, {kOrigin, kAhead});
  const std::vector<Case> cases = {
      {"1.0 of two keys (68 bytes)", Bytes(kCameraTrackVersion10, 30, 2, {kOrigin, kAhead}), true},
      {"1.1 of two keys", v11, true},
      {"1.1 one byte long", v11 + "x", false},
      {"1.1 one byte short", v11.substr(0, v11.size() - 1), false},
      {"shorter than a header", v11.substr(0, 11), false},
      {"another version", Bytes(0x20000, 30, 2, {kOrigin, kAhead}), false},
      {"frame rate 0", Bytes(kCameraTrackVersion11, 0, 2, {kOrigin, kAhead}), false},
      // 12 + 0x08000000 x 32 is 12 in 32 bits.
      {"a count that wraps the size", Bytes(kCameraTrackVersion11, 30, 0x08000000, {}), false},
      {"no keys", Bytes(kCameraTrackVersion11, 30, 0, {}), true},
  };
  for (const Case& c : cases) {
    CameraTrackRecord_t* record =
        CameraTrackParse("t.ct", reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(record != nullptr, c.loads) << c.what;
    // Rejected cases pass null here, so freeing must accept it.
    CameraTrackRecordFree(record);
  }
  // The shorter key must also be the reading step: key 1's position lies at byte 12 + 28 + 16 =
  // 56, and a step of 32 would miss the 10.
  const std::string v10 = Bytes(kCameraTrackVersion10, 25, 2, {kOrigin, kAhead});
  EXPECT_EQ(v10.size(), 68u);
  CameraTrackRecord_t* record =
      CameraTrackParse("t.ct", reinterpret_cast<const uint8_t*>(v10.data()), v10.size());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_bHasFov, 0);
  EXPECT_EQ(record->m_uFrameRate, 25u);
  // A parsed record starts with one lock, which belongs to whoever asked for it.
  EXPECT_EQ(record->m_iLockCount, 1);
  EXPECT_EQ(record->m_pKeys[1].m_afPosition[0], 10.0f);
  EXPECT_EQ(record->m_pKeys[1].m_fFov, 0.0f);
  EXPECT_EQ(record->m_iKeyCapacity, 32);
  CameraTrackRecordFree(record);
}

TEST_F(CameraTrackTest, LocksLoadWhatWasNotPrefetchedAndWarn) {
  Files({{"fly.ct", Bytes(kCameraTrackVersion11, 30, 2, {kOrigin, kAhead})},
         {"old.ct", Bytes(kCameraTrackVersion10, 20, 1, {kOrigin})}});
  EXPECT_TRUE(CameraTrackPrefetch("fly"));
  // Both spellings normalise to "fly.ct", so the second prefetch finds the first one's record.
  EXPECT_TRUE(CameraTrackPrefetch("fly.ct"));
  EXPECT_EQ(CameraTrackCount(), 1);
  EXPECT_TRUE(g_Warnings.empty());
  CameraTrackRecord_t* fly = CameraTrackLock("fly");
  ASSERT_NE(fly, nullptr);
  // One lock is the store's from the prefetch, the other this caller's. The unlock brings the
  // count back to 1, so the record may still be read.
  EXPECT_EQ(fly->m_iLockCount, 2);
  CameraTrackUnlock(fly);
  EXPECT_EQ(fly->m_iLockCount, 1);

  CameraTrackRecord_t* old = CameraTrackLock("old");
  ASSERT_NE(old, nullptr);
  // A late load succeeds but warns, with the name as the caller wrote it, without ".ct".
  EXPECT_EQ(g_Warnings, (std::vector<std::string>{"Trying to load unprefetched camera track [old]."}));
  g_Warnings.clear();
  EXPECT_EQ(CameraTrackLock("gone"), nullptr);
  EXPECT_EQ(g_Warnings, (std::vector<std::string>{"Trying to load unprefetched camera track [gone].",
                                                  "CameraTrackLock: Can't load cameratrack [gone]!",
                                                  "Camera track not found. [gone]"}));
  g_Warnings.clear();
  // Both tracks are in the store by now, so asking about them gives no warning.
  EXPECT_EQ(CameraTrackGetFPS("fly"), 30u);
  EXPECT_TRUE(CameraTrackHasFov("fly"));
  EXPECT_FALSE(CameraTrackHasFov("old"));
  EXPECT_TRUE(g_Warnings.empty());
  EXPECT_EQ(CameraTrackGetFPS("gone"), 0u);
  EXPECT_EQ(g_Warnings.size(), 2u);
  EXPECT_EQ(g_Warnings[1], "CameraTrackGetFPS: Can't load cameratrack [gone]!");
  CameraTrackUnlock(old);
}

TEST_F(CameraTrackTest, HeldTracksOutliveTheStoresEmptying) {
  Files({{"fly.ct", Bytes(kCameraTrackVersion11, 10, 2, {kOrigin, kAhead})}});
  CameraTrack_c player;
  ASSERT_TRUE(player.SetTrack("fly"));
  CameraTrackRecord_t* record = player.GetTrack();
  CameraTrackFreeAll();
  EXPECT_EQ(CameraTrackCount(), 0);
  // The emptying gave up the store's lock; the record lives on the one the player took in
  // SetTrack.
  EXPECT_EQ(record->m_iLockCount, 1);  // the player's lock
  // At 10 frames a second 0.05 s is key position 0.5, half way from x 0 to x 10.
  player.m_dTime = 0.05;
  D3DXMATRIX pose, projection;
  ASSERT_TRUE(player.Sample(&pose, &projection));  // still readable: ASan would see a freed track
  EXPECT_FLOAT_EQ(pose._41, 5.0f);
  // Unlocking a pointer the store never made changes nothing.
  CameraTrackRecord_t stranger{};
  stranger.m_iLockCount = 5;
  CameraTrackUnlock(&stranger);
  EXPECT_EQ(stranger.m_iLockCount, 5);
  // The local record pointer dangles from here on.
  player.Release();  // the last unlock frees the record
  EXPECT_EQ(player.GetTrack(), nullptr);
  // A new lock loads the track afresh.
  CameraTrackRecord_t* again = CameraTrackLock("fly");
  ASSERT_NE(again, nullptr);
  CameraTrackUnlock(again);
}

TEST_F(CameraTrackTest, PlayersTimeStopAndSample) {
  Files({{"fly.ct", Bytes(kCameraTrackVersion11, 10, 2, {kOrigin, kAhead})},
         {"old.ct", Bytes(kCameraTrackVersion10, 10, 2, {kOrigin, kAhead})},
         {"none.ct", Bytes(kCameraTrackVersion11, 10, 0, {})}});
  CameraTrack_c player;
  ASSERT_TRUE(player.SetTrack("fly"));
  EXPECT_EQ(player.m_fFps, 10.0f);
  // The last key has an interval too, so two keys at 10 a second last 0.2 s and not 0.1.
  EXPECT_DOUBLE_EQ(player.GetDuration(), 0.2);
  player.SetLoop(false);
  ASSERT_TRUE(player.Play());
  player.Advance(0.15);
  EXPECT_TRUE(player.IsPlaying());  // key 1 of 2
  player.Advance(0.05);
  EXPECT_FALSE(player.IsPlaying());  // floor(0.2 x 10) reached the count
  // A stopped player ignores the second added here; its time stays at 0.2.
  player.Advance(1.0);
  EXPECT_DOUBLE_EQ(player.GetTime(), 0.2);

  D3DXMATRIX pose, projection;
  struct Case {
    double time;
    float x;
    float fov;
  } cases[] = {{0.0, 0.0f, 1.0f}, {0.05, 5.0f, 0.75f}, {0.1, 10.0f, 0.5f}, {0.15, 5.0f, 0.75f}};
  // Time is set directly on the stopped player, as Sample does not need it to be playing. 0.15 is
  // key position 1.5, half way from key 1 back to key 0: x 5, fov 0.75.
  for (const Case& c : cases) {
    player.m_dTime = c.time;
    ASSERT_TRUE(player.Sample(&pose, &projection));
    EXPECT_NEAR(pose._41, c.x, 1e-4f) << c.time;  // the last interval blends back to key 0
    // The fov is the full vertical angle in radians: 1.0 gives 1 / tan(0.5), about 1.83. The
    // horizontal scale is that divided by the 4:3 aspect.
    EXPECT_NEAR(projection._22, 1.0f / std::tan(c.fov / 2), 1e-4f) << c.time;
    EXPECT_NEAR(projection._11, projection._22 / 1.3333334f, 1e-4f);
    EXPECT_NEAR(projection._33, 80.0f / 79.0f, 1e-5f);  // near 1, far 80
  }
  player.m_dTime = 1e300;  // no integer overflow on the key index
  EXPECT_TRUE(player.Sample(&pose, &projection));

  ASSERT_TRUE(player.SetTrack("old"));
  player.m_dTime = 0.0;
  ASSERT_TRUE(player.Sample(&pose, &projection));
  EXPECT_NEAR(projection._22, 1.0f / std::tan(1.0471976f / 2), 1e-4f);  // 60 degrees without a fov

  // A track without keys loads and can be set, but it neither plays nor samples.
  ASSERT_TRUE(player.SetTrack("none"));
  EXPECT_FALSE(player.Play());
  EXPECT_FALSE(player.IsPlaying());
  player.Advance(1.0);
  EXPECT_EQ(player.GetTime(), 0.0);
  EXPECT_FALSE(player.Sample(&pose, &projection));
  EXPECT_EQ(player.GetDuration(), 0.0);
}

}  // namespace
