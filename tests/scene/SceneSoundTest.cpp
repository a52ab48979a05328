// SceneSoundTest.cpp -- sound emitters over the sound module on the stand-in's loopback output:
// creation, the states against distance, looping and refused starts, the update phases, fades,
// deletion when done, the camera and the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneSound.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/sound/SoundTestSupport.h"

using namespace scenetest;

namespace {

constexpr double kFrame = 512.0 / 44100.0;

class SceneSoundTest : public test::SoundTest {
 protected:
  void SetUp() override {
    test::SoundTest::SetUp();
    SceneAttachPoolCreate();
    m_Tables["slots.csv"] += "single3d,1,0,1,0,0.5\n";
    m_Tables["sounds.csv"] =
        "@head,file_name,type,looped,volume,slot,min_dist,max_dist,audible_dist\n"
        "hum,loop.wav,sound,1,1,effects,1,20,10\n"
        "shot,tone.wav,sound,0,1,effects,1,20,10\n"
        "flat,tone.wav,sound,0,1,ui\n"
        "_TEMPLATE_,tone.wav,sound,0,1,effects\n"
        "lonely_loop,lonely_loop.wav,sound,1,1,single3d,1,20,10\n"
        "lonely_shot,lonely_shot.wav,sound,0,1,single3d,1,20,10\n";
    // Samples are shared by file: the single slot's records have files of their own.
    WriteTone(test::SoundTestTone("lonely_loop.wav", 0.25f));
    WriteTone(test::SoundTestTone("lonely_shot.wav", 0.25f));
    Start();
    g_pTesselWorld = &m_World;
  }
  void TearDown() override {
    // The world's objects go while the mixer still exists.
    for (SceneObject_c* object : m_Kept) object->Release();
    m_World.RemoveAllObjects();
    g_pTesselWorld = nullptr;
    CameraFreezeReset();
    SceneAttachPoolFree();
    test::SoundTest::TearDown();
  }

  // An emitter of the record at the place, put into the world (which takes the reference).
  SceneSound_c* Emitter(const char* name, float x, float z) {
    SceneSound_c* emitter = SceneSoundCreateByName(name);
    EXPECT_NE(emitter, nullptr) << name;
    if (!emitter) return nullptr;
    m_World.AddObject(emitter);
    emitter->PlaceAt(D3DXVECTOR4(x, 0, z, 1));
    return emitter;
  }
  static void Listener(float x, float z) {
    // The mixer keeps a four-component listener position.
    const float position[4] = {x, 0, z, 1}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0},
                velocity[3] = {0, 0, 0};
    GetSoundMixer()->SetListener(position, forward, up, velocity);
  }
  // n frames of the class update and the sound module; the rendered output kept when asked.
  void Frames(int n, std::vector<float>* out = nullptr) {
    for (int i = 0; i < n; ++i) {
      m_Class.UpdateList(kFrame, m_World.m_apClassLists[m_Class.m_iIndex]);
      Run(kFrame, out);
    }
  }
  bool Deleted(const SceneObject_c* object) const { return m_World.Count(m_World.m_Deleted, object) > 0; }

  TesselObjectClass_LandObject_c m_LandClass{0, &g_SceneObjectClasses};
  SceneObjectClass_Sound_c m_Class{1, &g_SceneObjectClasses};
  RecordingWorld_c m_World{8, 8};
  std::vector<SceneObject_c*> m_Kept;
};

TEST_F(SceneSoundTest, CreationNeedsAThreeDimensionalRecord) {
  EXPECT_EQ(SceneSoundCreateByName("flat"), nullptr) << "a slot that is not 3D";
  EXPECT_EQ(SceneSoundCreateByName("_TEMPLATE_"), nullptr);
  EXPECT_EQ(SceneSoundCreateByName("nosuch"), nullptr);
  SceneSound_c* a = SceneSoundCreateByName("hum");
  SceneSound_c* b = SceneSoundCreateByName("hum");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->m_iSerial, a->m_iSerial + 1);
  EXPECT_EQ(a->GetState(), SCENE_SOUND_CREATED);
  EXPECT_EQ(a->m_fMaxDistance, 20.0f);
  EXPECT_EQ(a->m_fAudibleDistance, 10.0f);
  EXPECT_EQ(a->m_pSphere->radius, 20.0f);
  EXPECT_EQ(a->GetClass()->m_uFlags, 0x210Au);
  EXPECT_FALSE(a->IsPlaying()) << "state 1 without a sound";
  a->Release();
  b->Release();
}

// Play in and out of range, for looping and one-shot records, with the mixer taking or refusing.
TEST_F(SceneSoundTest, StatesAgainstDistanceLoopingAndRefusal) {
  struct Case {
    const char* record;
    float distance;
    uint32_t state;
    bool sound;
  };
  const Case cases[] = {
      {"hum", 5.0f, SCENE_SOUND_CREATED, true},         // in range: started, the state kept
      {"hum", 15.0f, SCENE_SOUND_OUT_OF_RANGE, false},  // looping: waits
      {"shot", 15.0f, SCENE_SOUND_GIVEN_UP, false},     // one-shot: gives up
      {"shot", 5.0f, SCENE_SOUND_CREATED, true},
  };
  Listener(0, 0);
  for (const Case& c : cases) {
    SceneSound_c* emitter = Emitter(c.record, c.distance, 0);
    ASSERT_NE(emitter, nullptr);
    emitter->Play();
    EXPECT_EQ(emitter->GetState(), c.state) << c.record << " at " << c.distance;
    EXPECT_EQ(emitter->GetSound() != nullptr, c.sound) << c.record << " at " << c.distance;
    EXPECT_EQ(emitter->IsPlaying(), c.sound || c.state == SCENE_SOUND_OUT_OF_RANGE);
    m_World.DeleteObject(emitter);
  }
  // A slot of one: the second start is refused; looping retries after the delay, one-shots give up.
  SceneSound_c* first = Emitter("lonely_loop", 1, 0);
  SceneSound_c* looping = Emitter("lonely_loop", 2, 0);
  SceneSound_c* once = Emitter("lonely_shot", 3, 0);
  first->Play();
  ASSERT_NE(first->GetSound(), nullptr);
  EXPECT_TRUE(looping->Play());
  EXPECT_EQ(looping->GetState(), SCENE_SOUND_RETRYING);
  EXPECT_EQ(looping->m_dRetryTime, kSceneSoundRetryDelay);
  EXPECT_FALSE(once->Play());
  EXPECT_EQ(once->GetState(), SCENE_SOUND_GIVEN_UP);
  // The slot frees; the retry comes once the delay has run out on the emitter's own frames.
  first->Stop();
  EXPECT_EQ(first->GetState(), SCENE_SOUND_READY);
  m_World.DeleteObject(first);
  Frames(5 * static_cast<int>(kSceneSoundRetryDelay / kFrame / 5) - 5);
  EXPECT_EQ(looping->GetSound(), nullptr);
  // Each emitter is updated once in five frames: within five frames of the delay's end.
  Frames(20);
  EXPECT_NE(looping->GetSound(), nullptr);
  EXPECT_EQ(looping->GetState(), SCENE_SOUND_READY);
  EXPECT_EQ(once->GetSound(), nullptr) << "given up for good";
}

// A looping emitter out of range waits and starts on its first update after the listener comes
// near; leaving again releases the sound; a one-shot out of range never starts.
TEST_F(SceneSoundTest, ListenerComingAndGoing) {
  Listener(0, 0);
  SceneSound_c* hum = Emitter("hum", 30, 0);
  SceneSound_c* shot = Emitter("shot", 30, 0);
  hum->Play();
  shot->Play();
  Frames(5);
  EXPECT_EQ(hum->GetSound(), nullptr);
  Listener(25, 0);
  Frames(5);
  ASSERT_NE(hum->GetSound(), nullptr);
  EXPECT_TRUE(hum->GetSound()->IsPlaying());
  EXPECT_EQ(shot->GetSound(), nullptr);
  EXPECT_EQ(shot->GetState(), SCENE_SOUND_GIVEN_UP);
  Listener(0, 0);
  Frames(5);
  EXPECT_EQ(hum->GetSound(), nullptr);
  EXPECT_EQ(hum->GetState(), SCENE_SOUND_OUT_OF_RANGE);
}

// Five emitters of consecutive serial numbers are updated on five different frames, one that
// follows the camera on every frame, and each update covers the frames since the last one.
TEST_F(SceneSoundTest, OneFrameInFiveAndTheCameraEveryFrame) {
  Listener(0, 0);
  std::vector<SceneSound_c*> emitters;
  for (int i = 0; i < 5; ++i) emitters.push_back(Emitter("hum", 50, 0));
  SceneSound_c* follower = Emitter("hum", 50, 0);
  follower->SetFollowsCamera(true);
  follower->Play();
  // The frame's camera record, held as a scene camera holds it, with the eye at (1, 2, 3).
  CameraView_t* camera = CameraFreeze();
  D3DXMatrixTranslation(&camera->m_Camera, 1, 2, 3);
  std::vector<int> frameOfStart(5, -1);
  for (SceneSound_c* e : emitters) e->m_uState = SCENE_SOUND_READY;
  Listener(45, 0);
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    for (int i = 0; i < 5; ++i)
      if (emitters[i]->GetSound() && frameOfStart[i] < 0) frameOfStart[i] = frame;
    EXPECT_NE(follower->GetSound(), nullptr) << "always audible, updated every frame";
  }
  std::vector<int> sorted = frameOfStart;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
  const D3DXMATRIX& m = follower->GetTransform();
  EXPECT_EQ(D3DXVECTOR4(m._41, m._42, m._43, 1), D3DXVECTOR4(1, 2, 3, 1)) << "placed at the eye";
  // A fade over a second ends after a second, for the camera's follower and for the others.
  follower->SetVolume(0.0f, 1.0);
  emitters[0]->SetVolume(0.0f, 1.0);
  Frames(static_cast<int>(0.5 / kFrame));
  EXPECT_NEAR(follower->GetVolume(), 0.5f, 0.05f);
  EXPECT_NEAR(emitters[0]->GetVolume(), 0.5f, 0.1f);
  Frames(static_cast<int>(0.55 / kFrame));
  EXPECT_EQ(follower->GetVolume(), 0.0f);
  EXPECT_EQ(emitters[0]->GetVolume(), 0.0f);
  // Without a camera the follower warns.
  CameraUnfreeze(camera);  // and no camera in a slot
  m_Warnings.clear();
  Frames(1);
  ASSERT_FALSE(m_Warnings.empty());
  EXPECT_EQ(m_Warnings.back(), "trying to bind sound to camera without description");
}

// The sound takes the emitter's volume, scale, pitch and place: at the listener's left only the
// left channel sounds.
TEST_F(SceneSoundTest, TheSoundFollowsTheEmitter) {
  Listener(0, 0);
  SceneSound_c* hum = Emitter("hum", 0, 3);
  hum->SetPitch(1.5f);
  hum->SetVolumeScale(0.5f);
  hum->SetVolume(0.8f, 0.0);
  hum->Play();
  FMSound_c* sound = hum->GetSound();
  ASSERT_NE(sound, nullptr);
  EXPECT_FLOAT_EQ(sound->GetFrequencyScale(), sound->GetBaseFrequency() * 1.5f);
  EXPECT_FLOAT_EQ(sound->GetVolumeScale(), 0.5f);
  EXPECT_FLOAT_EQ(sound->GetFade().m_fValue, 0.8f);
  hum->PlaceAt(D3DXVECTOR4(-5, 0, 0, 1));
  EXPECT_EQ(hum->m_pSphere->centre, D3DXVECTOR4(-5, 0, 0, 1));
  std::vector<float> out;
  Frames(10, &out);
  EXPECT_GT(test::SoundRms(out, 0), 10 * test::SoundRms(out, 1) + 1e-6);
}

// Done emitters are deleted from the world: one that stops when silent once faded out, one set to
// delete itself once its one-shot has ended or when it gave up.
TEST_F(SceneSoundTest, DeletedWhenDone) {
  Listener(0, 0);
  SceneSound_c* fading = Emitter("hum", 1, 0);
  SceneSound_c* once = Emitter("shot", 2, 0);
  SceneSound_c* far = Emitter("shot", 50, 0);
  for (SceneSound_c* e : {fading, once, far}) {
    e->AddRef();
    m_Kept.push_back(e);
    e->Play();
  }
  fading->SetStopWhenSilent(true);
  fading->SetVolume(0.0f, 0.2);
  once->SetAutoDelete(true);
  far->SetAutoDelete(true);
  Frames(5);
  EXPECT_TRUE(Deleted(far)) << "given up";
  EXPECT_FALSE(Deleted(once));
  Frames(static_cast<int>(0.3 / kFrame));
  EXPECT_TRUE(Deleted(fading));
  EXPECT_FALSE(Deleted(once)) << "the tone lasts half a second";
  Frames(static_cast<int>(0.4 / kFrame));
  EXPECT_TRUE(Deleted(once));
}

// An emitter attached to an object follows it; the stored form is the label and the scene object
// part, and an emitter read from it stays silent.
TEST_F(SceneSoundTest, AttachedEmittersAndTheStoredForm) {
  SceneSpotlitClass_c objectClass{"testobject", 3, &g_SceneObjectClasses};
  auto* object = new TestObject_c(&objectClass);
  m_World.AddObject(object);
  SceneSound_c* hum = Emitter("hum", 0, 0);
  hum->m_Offset = D3DXVECTOR4(0, 1, 0, 0);
  ASSERT_TRUE(hum->AttachTo(object));
  object->PlaceAt(D3DXVECTOR4(4, 0, 6, 1));
  EXPECT_EQ(hum->m_pSphere->centre, D3DXVECTOR4(4, 1, 6, 1));

  const std::string path = m_Root + "/emitter.bin";
  {
    Writeable_c stream(path.c_str(), 0x00010000);
    ASSERT_TRUE(stream.Open());
    SerializerTransferRegistry(stream, false);
    SceneObject_c* stored = hum;
    SerializerTransferObject(stream, stored);
    ASSERT_TRUE(stream.Close());
  }
  ASSERT_TRUE(FileRegister(path.c_str()));
  SceneSound_c* read = nullptr;
  {
    SerializerReset();
    Readable_c stream(FileOpen("emitter.bin"), 0x00010000);
    ASSERT_TRUE(stream.Open());
    SerializerTransferRegistry(stream, false);
    SceneObject_c* loaded = nullptr;
    SerializerTransferObject(stream, loaded);
    EXPECT_FALSE(stream.HasError());
    read = static_cast<SceneSound_c*>(loaded);
    SerializerReset();
  }
  ASSERT_NE(read, nullptr);
  const D3DXMATRIX& m = read->GetTransform();
  EXPECT_EQ(D3DXVECTOR4(m._41, m._42, m._43, 1), D3DXVECTOR4(4, 0, 6, 1));
  EXPECT_EQ(read->GetDescription(), nullptr);
  EXPECT_EQ(read->m_pSphere, &read->m_Sphere);
  EXPECT_EQ(read->m_Sphere.centre, D3DXVECTOR4(4, 0, 6, 1)) << "the offset is not stored";
  EXPECT_FALSE(read->Play());
  read->Release();
  m_World.DeleteObject(object);
}

}  // namespace

// A paused emitter is silent and keeps its sound paused; a sound it starts while paused (the
// listener back in range) starts paused; resumed, it is heard again.
TEST_F(SceneSoundTest, APausedEmitterStaysSilentThroughARestart) {
  Listener(0, 0);
  SceneSound_c* hum = Emitter("hum", 5, 0);
  hum->Play();
  Frames(5);
  ASSERT_NE(hum->GetSound(), nullptr);
  hum->SetPaused(true);
  EXPECT_TRUE(hum->GetSound()->IsPaused());
  std::vector<float> out;
  Frames(5, &out);
  EXPECT_LT(test::SoundRms(out, 0) + test::SoundRms(out, 1), 1e-6);
  Listener(40, 0);
  Frames(5);
  EXPECT_EQ(hum->GetSound(), nullptr);
  Listener(0, 0);
  Frames(5);
  ASSERT_NE(hum->GetSound(), nullptr);
  EXPECT_TRUE(hum->GetSound()->IsPaused());
  hum->SetPaused(false);
  EXPECT_FALSE(hum->GetSound()->IsPaused());
  out.clear();
  Frames(5, &out);
  EXPECT_GT(test::SoundRms(out, 0) + test::SoundRms(out, 1), 1e-4);
}
